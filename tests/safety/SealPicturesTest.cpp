// The outline fill picture ("自定义填充图片") and the external picture go through the
// same bounded loader as every picture, are decoded once per file and change, and a
// file that is no picture is reported instead of being passed over.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include "raster/ImageWriters.h"
#include "raster/PictureCache.h"
#include "raster/RasterCommon.h"
#include "seal/SealComposition.h"

using namespace qzs;

namespace {

void Write(const QString& name, const QByteArray& data)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

QImage Square(int side, QRgb colour)
{
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

void PutBE32(QByteArray& out, quint32 v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// A PNG header announcing far more pixels than any picture may have, and no pixels.
QByteArray HugePngHeader()
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr("IHDR");
    PutBE32(ihdr, 40000);
    PutBE32(ihdr, 40000);
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    PutBE32(png, 13);
    png += ihdr;
    PutBE32(png, quint32(crc32(0, reinterpret_cast<const Bytef*>(ihdr.constData()), uInt(ihdr.size()))));
    return png;
}

// The design with the outline picture chosen.
void UseOutlinePicture(SealComposition& c, const QString& file)
{
    c.design().setText("cb_bktc.Hint", file);
    c.design().setValue("cb_bktc", 54);
    c.ApplyControl("cb_bktc");
}

QString Reason(const std::function<void()>& f)
{
    try {
        f();
    } catch (const QzError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(SealPictures, AnOutlinePictureThatIsNoPictureIsReportedLikeTheOthers)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.png");
    Write(broken, "not a picture at all");
    const QString huge = dir.filePath("huge.png");
    Write(huge, HugePngHeader());
    for (const QString& file : {broken, huge}) {
        SealComposition c;
        UseOutlinePicture(c, file);
        const QString message = Reason([&] { c.Generate(); });
        EXPECT_TRUE(message.startsWith("图像加载失败!" + file + "\r\n")) << message.toStdString();
        EXPECT_TRUE(c.generationFailed());
        // The external picture's loader refuses the same file too.
        SealComposition e;
        e.design().setChecked("chk_bmp", true);
        e.design().setText("btn_bmp", file);
        EXPECT_TRUE(Reason([&] { e.Generate(); }).contains(file));
    }
    // A name that is no file draws the plain outline, as before.
    SealComposition c;
    UseOutlinePicture(c, dir.filePath("missing.png"));
    EXPECT_NO_THROW(c.Generate());
    EXPECT_FALSE(c.frame(1).HasFillingPicture());
}

TEST(SealPictures, PicturesAreDecodedOncePerFileAndChange)
{
    QTemporaryDir dir;
    const QString stripe = dir.filePath("stripe.png");
    SavePngFile(Square(8, qRgb(0, 200, 0)), stripe, false, clWhite);
    const QString external = dir.filePath("external.png");
    SavePngFile(Square(30, qRgb(0, 0, 0)), external, false, clWhite);
    SealComposition c;
    UseOutlinePicture(c, stripe);
    c.design().setChecked("chk_bmp", true);
    c.design().setText("btn_bmp", external);
    c.design().setText("se_bmp_bl", "100");

    const int before = PictureCacheDecodes();
    for (int i = 0; i < 3; ++i) {
        c.design().setText("se_bmp_xz", QString::number(i * 10)); // a change that regenerates
        ASSERT_NO_THROW(c.Generate());
    }
    EXPECT_EQ(PictureCacheDecodes() - before, 2); // each picture once
    EXPECT_TRUE(c.frame(1).HasFillingPicture());

    // A new version of a file is decoded again, and drawn.
    SavePngFile(Square(8, qRgb(0, 0, 220)), stripe, false, clWhite);
    ASSERT_NO_THROW(c.Generate());
    EXPECT_EQ(PictureCacheDecodes() - before, 3);
    const QImage seal = c.storedSeal();
    int blue = 0;
    for (int y = 0; y < seal.height(); ++y)
        for (int x = 0; x < seal.width(); ++x)
            blue += seal.pixel(x, y) == qRgb(0, 0, 220);
    EXPECT_GT(blue, 100);
}
