// Pictures made to hurt: headers announcing more than the file can hold, oversized
// chunks, endless page chains. Each is refused with the program's message before
// anything large is allocated; honest pictures of the same sizes still load.
#include <cstring>
#include <unistd.h>
#include <gtest/gtest.h>
#include <zlib.h>
#include <QDir>
#include <QTemporaryDir>

#include "OrdinaryUser.h"
#include "RasterTestUtil.h"
#include "raster/BitmapOps.h"
#include "raster/ImageCodecs.h"
#include "raster/ImageWriters.h"
#include "raster/PictureLoad.h"
#include "raster/RasterCommon.h"

using namespace qzs;
using namespace qzs::test;

namespace {

void PutBE32(QByteArray& b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (24 - 8 * i));
}

QByteArray Chunk(const char* type, const QByteArray& data, quint32 announced)
{
    QByteArray c(4, '\0');
    PutBE32(c, 0, announced);
    c += QByteArray(type, 4) + data;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(c.constData() + 4), uInt(4 + data.size())));
    QByteArray tail(4, '\0');
    PutBE32(tail, 0, crc);
    return c + tail;
}

// A small PNG of our writer with the size in IHDR changed (CRC made right again).
QByteArray PngAnnouncing(int width, int height)
{
    QByteArray png = codec::EncodePng(SealImage(16), false, clWhite);
    PutBE32(png, 16, quint32(width));
    PutBE32(png, 20, quint32(height));
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17));
    PutBE32(png, 29, crc);
    return png;
}

// A small GIF whose logical screen is made huge; its one frame stays 16 x 16.
QByteArray GifAnnouncing(int width, int height)
{
    QByteArray gif = MakeGifPicture(SealImage(16), false, clWhite).data;
    gif[6] = char(width & 0xFF);
    gif[7] = char(width >> 8);
    gif[8] = char(height & 0xFF);
    gif[9] = char(height >> 8);
    return gif;
}

// A small JPEG whose frame header announces another size.
QByteArray JpegAnnouncing(int width, int height)
{
    QByteArray jpg = codec::EncodeJpeg(SealImage(16), 90);
    const qsizetype sof = jpg.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(sof, 0);
    jpg[sof + 5] = char(height >> 8);
    jpg[sof + 6] = char(height & 0xFF);
    jpg[sof + 7] = char(width >> 8);
    jpg[sof + 8] = char(width & 0xFF);
    return jpg;
}

// A little-endian TIFF of `pages` 1 x 1 grey pages, each directory pointing to the next.
QByteArray TiffChain(int pages)
{
    QByteArray t("II*\0", 4);
    auto put16 = [&t](quint16 v) { t += char(v & 0xFF); t += char(v >> 8); };
    auto put32 = [&t](quint32 v) { for (int i = 0; i < 4; ++i) t += char((v >> (8 * i)) & 0xFF); };
    put32(8);
    const quint16 entries = 8;
    const quint32 ifdSize = 2 + entries * 12 + 4;
    for (int i = 0; i < pages; ++i) {
        const quint32 at = quint32(t.size());
        const quint32 pixel = at + ifdSize;
        put16(entries);
        auto entry = [&](quint16 tag, quint16 type, quint32 value) { put16(tag); put16(type); put32(1); put32(value); };
        entry(256, 3, 1);     // width
        entry(257, 3, 1);     // height
        entry(258, 3, 8);     // bits per sample
        entry(259, 3, 1);     // no compression
        entry(262, 3, 1);     // black is zero
        entry(273, 4, pixel); // strip offset
        entry(278, 3, 1);     // rows per strip
        entry(279, 4, 1);     // strip byte count
        put32(i + 1 < pages ? pixel + 4 : 0);
        put32(0x80); // the pixel, padded to keep directories on word boundaries
    }
    return t;
}

QString LoadError(const QString& file)
{
    QImage img;
    try {
        LoadPictureFrame(file, img, 0);
    } catch (const QzError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(HostileInput, SmallFilesAnnouncingHugePicturesAreRefused)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"huge.png", PngAnnouncing(16000, 16000)},
        {"huge.gif", GifAnnouncing(16000, 16000)},
        {"huge.jpg", JpegAnnouncing(16000, 16000)},
    };
    for (const Case& c : cases) {
        const QString file = dir.filePath(c.name);
        WriteAll(file, c.bytes);
        const QString error = LoadError(file);
        EXPECT_EQ(error, "图像加载失败!" + file + "\r\nfile too small for the size it states") << c.name;
    }
}

TEST(HostileInput, HeadersBeyondTheLimitAreRefused)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"wide.png", PngAnnouncing(40000, 10)},
        {"square.png", PngAnnouncing(25071, 25071)},
        {"wide.jpg", JpegAnnouncing(40000, 10)},
    };
    for (const Case& c : cases) {
        const QString file = dir.filePath(c.name);
        WriteAll(file, c.bytes);
        EXPECT_TRUE(LoadError(file).startsWith("获取图像参数失败!" + file)) << c.name;
    }
}

TEST(HostileInput, TheLargestSealTurnedIsNoHugePicture)
{
    // The program's own widest picture: the largest seal turned by 45°. Its size passes the
    // limit, so a header announcing it is judged by the file's length, not refused outright.
    const TSize turned = RotatedSize(17727, 17727, 45);
    EXPECT_GT(turned.width, 17727);
    EXPECT_TRUE(ImageSizeAllowed(turned.width, turned.height));
    QTemporaryDir dir;
    const QString file = dir.filePath("turned.png");
    WriteAll(file, PngAnnouncing(turned.width, turned.height));
    EXPECT_EQ(LoadError(file), "图像加载失败!" + file + "\r\nfile too small for the size it states");
}

TEST(HostileInput, OversizedTextChunkIsSkippedUnread)
{
    // 58 bytes: IHDR, then a tEXt chunk announcing 2 GiB.
    const QByteArray ihdr = QByteArray::fromHex("00000001000000010802000000");
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr, 13)
        + Chunk("tEXt", QByteArray("Comment\0hello", 13), 0x7FFFFFF0u);
    ASSERT_EQ(png.size(), 58);
    QTemporaryDir dir;
    const QString file = dir.filePath("text.png");
    WriteAll(file, png);
    EXPECT_TRUE(LoadError(file).startsWith("获取图像参数失败!" + file));
    EXPECT_THROW(CountImagesInFile(file), QzError);

    // Real text chunks of any size are no reason to refuse a picture.
    QByteArray good = codec::EncodePng(SealImage(16), false, clWhite);
    good.insert(33, Chunk("tEXt", QByteArray("Comment\0", 8) + QByteArray(300000, 'x'), 8 + 300000));
    WriteAll(file, good);
    EXPECT_EQ(LoadError(file), QString());
}

TEST(HostileInput, HonestLargePicturesStillLoad)
{
    // Blank 2048 x 2048 pictures compress to a few kilobytes: still believable.
    QTemporaryDir dir;
    const QImage blank = Solid(2048, 2048, qRgb(255, 255, 255));
    SavePngFile(blank, dir.filePath("b.png"), false, clWhite);
    SaveJpegFile(blank, dir.filePath("b.jpg"), 100);
    MakeGifPicture(blank, false, clWhite).SaveToFile(dir.filePath("b.gif"));
    SaveTiffFile(blank, dir.filePath("b.tif"), 96, 96);
    for (const char* name : {"b.png", "b.jpg", "b.gif", "b.tif"}) {
        QImage img;
        ASSERT_NO_THROW(LoadPictureFrame(dir.filePath(name), img, 0)) << name;
        EXPECT_EQ(img.size(), QSize(2048, 2048)) << name;
    }
}

TEST(HostileInput, PageCountStopsAtTenThousand)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("pages.tif");
    WriteAll(file, TiffChain(10001));
    EXPECT_EQ(CountImagesInFile(file), 10000);
    WriteAll(file, TiffChain(3));
    EXPECT_EQ(CountImagesInFile(file), 3);
}

TEST(HostileInput, UnreadableFileSaysWhyNotThatItIsNoPicture)
{
    QTemporaryDir dir;
    // others may look into the folder, not read the file
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner | QFileDevice::ExeOther));
    const QString file = dir.filePath("locked.png");
    SavePngFile(SealImage(16), file, false, clWhite);
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
    AsOrdinaryUser user;
    ASSERT_TRUE(AsOrdinaryUser::bound());
    try {
        CountImagesInFile(file);
        ADD_FAILURE() << "read an unreadable file";
    } catch (const QzError& e) {
        EXPECT_EQ(e.message(), "图像信息获取失败!" + file + "\r\nPermission denied");
    }
}
