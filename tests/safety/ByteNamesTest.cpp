// File names are bytes: a name that is not UTF-8 (GBK from an older system) reaches
// the file system exactly as given, in every place the core touches files.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>
#include <set>
#include <string>

#include "formats/FormatValues.h"
#include "formats/SafeFile.h"
#include "formats/TFastIniFile.h"
#include "raster/ImageWriters.h"
#include "raster/NativePath.h"
#include "raster/PictureLoad.h"
#include "raster/RasterCommon.h"
#include "seal/SaveSeal.h"
#include "seal/SealComposition.h"
#include "tools/ToolFiles.h"

using namespace qzs;

namespace {

// GBK bytes: 条纹.png and 纹条.png (no byte of either is part of a UTF-8 sequence, so a
// lossy decoding makes one name of the two), 章印.png, 印章.ini
const QByteArray kFirst = "\xCC\xF5\xCE\xC6.png";
const QByteArray kSecond = "\xCE\xC6\xCC\xF5.png";
const QByteArray kStripe = "\xD5\xC2\xD3\xA1.png";
const QByteArray kStore = "\xD3\xA1\xD5\xC2.ini";

// A temporary folder that removes the names Qt cannot spell when it goes.
struct ByteDir : QTemporaryDir {
    ~ByteDir()
    {
        const QByteArray folder = QFile::encodeName(path());
        if (DIR* d = ::opendir(folder.constData())) {
            while (const dirent* e = ::readdir(d))
                ::unlinkat(::dirfd(d), e->d_name, 0);
            ::closedir(d);
        }
    }
};

// A name in the folder, given as its bytes.
QString Named(const QTemporaryDir& dir, const QByteArray& bytes)
{
    return PathFromNative(QFile::encodeName(dir.path()) + '/' + bytes);
}

// The names in the folder, as the system has them.
std::set<std::string> NamesIn(const QTemporaryDir& dir)
{
    std::set<std::string> names;
    if (DIR* d = ::opendir(QFile::encodeName(dir.path()).constData())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        ::closedir(d);
    }
    return names;
}

QImage Square(int side, QRgb colour)
{
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

} // namespace

TEST(ByteNames, TwoGbkNamesAreTwoFilesThatReadBack)
{
    ByteDir dir;
    const QString first = Named(dir, kFirst);
    const QString second = Named(dir, kSecond);
    ASSERT_NE(NativePath(first), NativePath(second));
    SavePngFile(Square(16, qRgb(200, 0, 0)), first, false, clWhite);
    SaveTiffFile(Square(20, qRgb(0, 0, 200)), second, 300, 300);
    EXPECT_EQ(NamesIn(dir), (std::set<std::string>{kFirst.toStdString(), kSecond.toStdString()}));

    QImage a, b;
    LoadPictureFrame(first, a, 0);
    LoadPictureFrame(second, b, 0);
    EXPECT_EQ(a.size(), QSize(16, 16));
    EXPECT_EQ(b.size(), QSize(20, 20));
    EXPECT_EQ(CountImagesInFile(second), 1);
    EXPECT_EQ(GetImageInfo(second, 0).dpiX, 300);
    SetImageFileDpi(first, 600);
    EXPECT_EQ(GetImageDpi(first, 0), 600);
    const TToolPicture tool = LoadToolPicture(first);
    EXPECT_EQ(tool.image.size(), QSize(16, 16));
    SaveToolImage(tool.image, second, TToolSaveOptions{});
    EXPECT_EQ(NamesIn(dir).size(), 2u);

    // A name that is not there is said so, its foreign bytes shown as such.
    const QString missing = Named(dir, kStripe);
    try {
        CountImagesInFile(missing);
        ADD_FAILURE() << "found a file that is not there";
    } catch (const QzError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("文件不存在!") + QFile::decodeName(QFile::encodeName(dir.path()))
                                   + QStringLiteral("/\uFFFD\uFFFD\u04E1.png"));
    }
}

TEST(ByteNames, StoreAndSettingsAtAGbkNameAreWrittenAndReadThere)
{
    ByteDir dir;
    const QString store = Named(dir, kStore);
    {
        TFastIniFile ini(store);
        ini.WriteString("1", "name", "甲");
        ini.UpdateFile();
    }
    EXPECT_EQ(NamesIn(dir), std::set<std::string>{kStore.toStdString()});
    EXPECT_EQ(TFastIniFile(store).ReadString("1", "name", QString()), "甲");
    const QString copy = Named(dir, kStore + ".bak");
    EXPECT_TRUE(ReplaceFileWithCopy(copy, store));
    EXPECT_TRUE(SameFile(store, store));
    EXPECT_FALSE(SameFile(store, copy));
    EXPECT_EQ(TFastIniFile(copy).ReadString("1", "name", QString()), "甲");

    // A picture path holding such a name is stored so that it comes back byte for byte.
    TFastIniFile ini;
    const QString picture = Named(dir, kStripe);
    WritePath(ini, "1", "tiaowen", picture);
    EXPECT_EQ(NativePath(ReadPath(ini, "1", "tiaowen", QString())), NativePath(picture));
}

TEST(ByteNames, PicturesOfTheDesignAtGbkNamesAreDrawn)
{
    ByteDir dir;
    const QString external = Named(dir, kFirst);
    SavePngFile(Square(30, qRgb(0, 0, 0)), external, false, clWhite);
    const QString stripe = Named(dir, kStripe);
    SavePngFile(Square(8, qRgb(0, 200, 0)), stripe, false, clWhite);

    SealComposition c;
    SealDesign& d = c.design();
    d.setChecked("chk_bmp", true);
    d.setText("btn_bmp", external);
    d.setText("se_bmp_bl", "100");
    d.setText("cb_bktc.Hint", stripe);
    d.setValue("cb_bktc", 54);
    c.ApplyControl("cb_bktc");
    ASSERT_NO_THROW(c.Generate());
    EXPECT_EQ(c.picture().picture.size(), QSize(30, 30));
    EXPECT_TRUE(c.frame(1).HasFillingPicture());
    // The outline is drawn in the picture's green instead of the frame's red.
    const QImage seal = c.storedSeal();
    int green = 0;
    for (int y = 0; y < seal.height(); ++y)
        for (int x = 0; x < seal.width(); ++x)
            green += seal.pixel(x, y) == qRgb(0, 200, 0);
    EXPECT_GT(green, 100);
}
