/*
 * Checks the picture loaders against files written on the spot. Small builders make PNG, ICO, GIF,
 * TIFF and BMP bytes, some by hand through giflib and libtiff and some through the program's own
 * encoders, and write them into a temporary directory. The tests then load, probe and count those
 * paths, comparing pixels, resolutions, frame counts and exact error messages. One parameterised
 * suite feeds truncated, corrupted, oversized and frame-less files to every loader and demands a
 * QzError that names the file. A second suite checks how an extension list becomes a dialog filter
 * string and a default extension.
 */
#include <cctype>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <gif_lib.h>
#include <zlib.h>
#include <tiffio.h>
#include <QBuffer>
#include <QImageWriter>

#include "RasterTestUtil.h"
#include "raster/ImageCodecs.h"
#include "raster/ImageWriters.h"
#include "raster/PictureLoad.h"
#include "raster/RasterCommon.h"

using namespace qzs;
using namespace qzs::test;

namespace {

// Joins with a plain slash; callers pass bare file names, so each path lands inside the temporary
// directory.
QString Path(const QTemporaryDir& dir, const QString& name)
{
    return dir.path() + "/" + name;
}

// Red square on a transparent background.
QImage TransparentPicture()
{
    QImage img(20, 16, QImage::Format_ARGB32);
    // Transparent black fill: every pixel outside the square has alpha 0, so a loader that
    // flattens onto white must turn (0,0) white rather than leave it black.
    img.fill(0x00000000);
    // The square covers x 6..13 and y 4..11, so the tests' probe at (8,8) hits red and (0,0) hits
    // background.
    for (int y = 4; y < 12; ++y)
        for (int x = 6; x < 14; ++x)
            img.setPixel(x, y, qRgba(255, 0, 0, 255));
    return img;
}

void WriteRgbaPng(const QString& name, const QImage& img)
{
    WriteAll(name, codec::EncodePngRgba(img));
}

void WriteIco(const QString& name, const QImage& img)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, "ico");
    // ASSERT_TRUE in a void helper only returns from this helper, so after a failed encode no file
    // is written and the caller's later loads fail instead.
    ASSERT_TRUE(w.write(img)) << w.errorString().toStdString();
    WriteAll(name, b.data());
}

// A GIF with the given frames, each a solid colour index over the whole screen;
// frames may be empty (zero frames).
QByteArray MakeGif(int w, int h, const std::vector<int>& frames, int transparent = -1, int sw = -1, int sh = -1)
{
    QByteArray out;
    int err = 0;
    // giflib calls the lambda with each encoded run instead of writing a file; the lambda reaches
    // `out` through UserData, which EGifOpen sets from its first argument.
    GifFileType* g = EGifOpen(&out,
                              [](GifFileType* gf, const GifByteType* d, int n) {
                                  static_cast<QByteArray*>(gf->UserData)->append(reinterpret_cast<const char*>(d), n);
                                  return n;
                              },
                              &err);
    // Index 0 is white, 1 red, 2 blue and 3 green (0,128,0); the tests' expected 0xFF0000,
    // 0x0000FF and 0x008000 come from these entries.
    GifColorType colors[4] = {{255, 255, 255}, {255, 0, 0}, {0, 0, 255}, {0, 128, 0}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    // The 89a version is requested because graphic control extensions may follow.
    EGifSetGifVersion(g, true);
    // sw and sh override the logical screen while frames stay w x h; HugeGif uses this to announce
    // 65535 x 65535 around a 4 x 4 frame.
    EGifPutScreenDesc(g, sw < 0 ? w : sw, sh < 0 ? h : sh, 8, 0, map);
    std::vector<GifPixelType> line(static_cast<size_t>(w));
    // An empty list writes only header, screen descriptor and trailer, giving a GIF with no image.
    for (int index : frames) {
        if (transparent >= 0) {
            // Each frame gets its own control block naming the transparent index, with unspecified
            // disposal and zero delay.
            GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, transparent};
            GifByteType ext[4];
            EGifGCBToExtension(&gcb, ext);
            EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        }
        // Every frame covers the area from (0,0), is not interlaced and uses the global map.
        EGifPutImageDesc(g, 0, 0, w, h, false, nullptr);
        std::fill(line.begin(), line.end(), GifPixelType(index));
        // Callers pass 0 as the transparent index, so this pixel is transparent then and white
        // otherwise; the rest keeps the frame's colour.
        line[0] = 0; // top-left: index 0 (white, or transparent)
        for (int y = 0; y < h; ++y)
            EGifPutLine(g, line.data(), w);
        line[0] = GifPixelType(index);
    }
    EGifCloseFile(g, &err);
    GifFreeMapObject(map);
    return out;
}

void WriteTiffPages(const QString& name, int pages, int bits)
{
    // libtiff's C API takes an 8-bit path, so the name is encoded to the local form first.
    TIFF* t = TIFFOpen(QFile::encodeName(name).constData(), "w");
    ASSERT_NE(t, nullptr);
    for (int page = 0; page < pages; ++page) {
        // Each page is 16 x 4 in one 4-row strip, min-is-black, with only an x resolution of 300;
        // LoadPictureFrame's returned 300 comes from this tag.
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 16);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, 4);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 4);
        TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0);
        unsigned char row[16];
        for (int y = 0; y < 4; ++y) {
            if (bits == 1) {
                // At 1 bit two bytes hold 16 pixels; 0x0F makes the first four 0, black under
                // min-is-black, and the rest white, so (0,0) is black and (10,0) white.
                row[0] = 0x0F; // left 4 pixels black, then white
                row[1] = 0xFF;
            } else {
                // At 8 bits a page is flat grey 40 + 100 × page: 40 on page 0 and 140 on page 1,
                // read back as red 140 later.
                std::fill(row, row + 16, static_cast<unsigned char>(40 + page * 100));
            }
            TIFFWriteScanline(t, row, y, 0);
        }
        // Ends the current page; the next field settings start a new directory, so `pages`
        // iterations give that many pages.
        TIFFWriteDirectory(t);
    }
    TIFFClose(t);
}

QByteArray BmpWithPpm(quint32 xppm, quint32 yppm)
{
    // The resolution fields are rewritten little-endian at 38 and 42, the info header's horizontal
    // and vertical pixels-per-metre in the standard BMP layout.
    QByteArray d = codec::EncodeBmp(Solid(4, 4, qRgb(0, 0, 255)));
    for (int i = 0; i < 4; ++i) {
        d[38 + i] = char((xppm >> (8 * i)) & 0xFF);
        d[42 + i] = char((yppm >> (8 * i)) & 0xFF);
    }
    return d;
}

} // namespace

TEST(LoadPictureFrame, TransparentPartsComeOutWhiteInEveryFormat)
{
    QTemporaryDir dir;
    const QImage pic = TransparentPicture();
    const QString png = Path(dir, "t.png");
    WriteRgbaPng(png, pic);
    const QString ico = Path(dir, "t.ico");
    WriteIco(ico, pic);
    const QString tif = Path(dir, "t.tif");
    SaveTiffFile(pic, tif, 72, 72); // RGBA
    const QString gif = Path(dir, "t.gif");
    WriteAll(gif, MakeGif(20, 16, {1}, 0));
    const QString keyed = Path(dir, "k.png");
    // The background is black with zero alpha, so once only RGB is kept it matches the black key
    // passed here and must still come out white.
    SavePngFile(To24Bit(TransparentPicture()), keyed, true, clBlack); // black key

    // Five routes to transparency: alpha PNG, ICO, RGBA TIFF, GIF with transparent index 0 and a
    // colour-keyed PNG; each must give RGB32 with white background and red square.
    for (const QString& name : {png, ico, tif, gif, keyed}) {
        QImage bmp;
        LoadPictureFrame(name, bmp, 0);
        ASSERT_EQ(bmp.size(), QSize(20, 16)) << name.toStdString();
        EXPECT_EQ(bmp.format(), QImage::Format_RGB32);
        EXPECT_EQ(bmp.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu) << name.toStdString();
        EXPECT_EQ(bmp.pixel(8, 8) & 0xFFFFFF, 0xFF0000u) << name.toStdString();
        QImage viaGdiplus;
        LoadPictureGdiplus(name, viaGdiplus);
        EXPECT_EQ(viaGdiplus.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu) << name.toStdString();
        EXPECT_EQ(viaGdiplus.pixel(8, 8) & 0xFFFFFF, 0xFF0000u) << name.toStdString();
    }
    QImage viaGif;
    LoadGifFile(gif, viaGif);
    EXPECT_EQ(viaGif.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(viaGif.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
    // LoadGifFile reads only GIF content, so the PNG fails with the load message and path.
    EXPECT_QZERROR(LoadGifFile(png, viaGif), "图像加载失败!" + png);
}

TEST(LoadPictureFrame, BlackAndWhiteTiffIsOneBit)
{
    QTemporaryDir dir;
    const QString name = Path(dir, "bw.tif");
    WriteTiffPages(name, 1, 1);
    QImage bmp;
    EXPECT_FLOAT_EQ(LoadPictureFrame(name, bmp, 0), 300.0f);
    // One-bit pages stay at depth 1; only LoadPictureFile with an explicit format widens them.
    EXPECT_EQ(bmp.depth(), 1);
    EXPECT_EQ(bmp.pixel(0, 0) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(bmp.pixel(10, 0) & 0xFFFFFF, 0xFFFFFFu);
    LoadPictureFile(name, bmp, QImage::Format_RGB32);
    EXPECT_EQ(bmp.format(), QImage::Format_RGB32);
    EXPECT_EQ(bmp.pixel(0, 3) & 0xFFFFFF, 0x000000u);
}

TEST(LoadPictureFrame, SelectsFramesOfTiffAndGif)
{
    QTemporaryDir dir;
    const QString tif = Path(dir, "p.tif");
    WriteTiffPages(tif, 2, 8);
    const QString gif = Path(dir, "a.gif");
    WriteAll(gif, MakeGif(8, 8, {1, 2, 3}));
    EXPECT_EQ(CountImagesInFile(tif), 2);
    EXPECT_EQ(CountImagesInFile(gif), 3);
    QImage bmp;
    LoadPictureFrame(tif, bmp, 1);
    // Page 1 of the TIFF is grey 140 (40 + 100 × 1).
    EXPECT_EQ(qRed(bmp.pixel(5, 2)), 140);
    LoadPictureFrame(gif, bmp, 2);
    // GIF frame 2 used index 3 (green) and frame 1 index 2 (blue); (5,5) avoids the index-0 corner
    // pixel.
    EXPECT_EQ(bmp.pixel(5, 5) & 0xFFFFFF, 0x008000u);
    LoadPictureFrame(gif, bmp, 1);
    EXPECT_EQ(bmp.pixel(5, 5) & 0xFFFFFF, 0x0000FFu);
    // With three frames, index 3 is out of range and the message gives the count.
    EXPECT_QZERROR(LoadPictureFrame(gif, bmp, 3), "文件中图片序号不能大于或等于3\r\n" + gif);
}

TEST(LoadPictureFrame, FrameIndexErrors)
{
    QTemporaryDir dir;
    const QString png = Path(dir, "one.png");
    SavePngFile(SealImage(10), png, false, clWhite);
    QImage bmp = Solid(3, 3, 0xFF000000);
    EXPECT_QZERROR(LoadPictureFrame(png, bmp, 3), "文件中图片序号不能大于或等于1\r\n" + png);
    EXPECT_QZERROR(LoadPictureFrame(png, bmp, -1), "文件中图片序号不能小于0\r\n" + png);
    // After a failed load the output image is null, not the 3 x 3 image it held before.
    EXPECT_TRUE(bmp.isNull());
}

TEST(GetImageInfo, MissingResolutionTakenFromOtherAxisThenScreen)
{
    QTemporaryDir dir;
    const QString a = Path(dir, "a.bmp");
    // 11811 pixels per metre × 0.0254 ≈ 300 dpi; the zero y value is filled from x.
    WriteAll(a, BmpWithPpm(11811, 0));
    TImageInfo info = GetImageInfo(a, 0);
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.dpiX, 300);
    EXPECT_EQ(info.dpiY, 300);
    const QString b = Path(dir, "b.bmp");
    // With both fields zero, both axes fall back to the screen resolution.
    WriteAll(b, BmpWithPpm(0, 0));
    info = GetImageInfo(b, 0);
    EXPECT_EQ(info.dpiX, ScreenPixelsPerInch());
    EXPECT_EQ(info.dpiY, ScreenPixelsPerInch());
    EXPECT_EQ(GetImageDpi(a, 0), 300);
}

TEST(GetImageInfo, JpegDensityUnits)
{
    QTemporaryDir dir;
    const QString name = Path(dir, "d.jpg");
    SaveJpegFile(SealImage(16), name, 90);
    QByteArray d = ReadAll(name);
    // After SOI, APP0 marker and length, "JFIF\0" sits at 6..10, so the unit byte is at 13 and
    // big-endian x and y densities at 14–15 and 16–17.
    ASSERT_EQ(d.mid(6, 5), QByteArray("JFIF\0", 5));
    auto setDensity = [&](int unit, int x, int y) {
        d[13] = char(unit);
        d[14] = char(x >> 8);
        d[15] = char(x & 0xFF);
        d[16] = char(y >> 8);
        d[17] = char(y & 0xFF);
        WriteAll(name, d);
    };
    // A bare 1:1 aspect ratio is no resolution: the screen's is used.
    setDensity(0, 1, 1);
    // ReadImageParams reports the raw density 1, while GetImageInfo replaces a unit-0 value with
    // the screen's.
    EXPECT_EQ(ReadImageParams(name, 0).dpiX, 1);
    EXPECT_EQ(GetImageInfo(name, 0).dpiX, ScreenPixelsPerInch());
    EXPECT_EQ(GetImageInfo(name, 0).dpiY, ScreenPixelsPerInch());
    setDensity(1, 2, 2);
    EXPECT_EQ(GetImageInfo(name, 0).dpiY, 2);
    // With dpi units, a zero y density takes the x value.
    setDensity(1, 150, 0);
    EXPECT_EQ(GetImageInfo(name, 0).dpiY, 150);
    // Dots per centimetre are turned into dots per inch.
    setDensity(2, 118, 118);
    // 118 dots per cm × 2.54 = 299.72, reported as 300.
    EXPECT_EQ(GetImageInfo(name, 0).dpiX, 300);
    EXPECT_EQ(GetImageInfo(name, 0).dpiY, 300);
}

TEST(CountImagesInFile, Messages)
{
    QTemporaryDir dir;
    const QString missing = Path(dir, "missing.png");
    // A missing file is reported before any content is read.
    EXPECT_QZERROR(CountImagesInFile(missing), "文件不存在!" + missing);
    const QString text = Path(dir, "text.png");
    WriteAll(text, "this is no picture\n");
    // The text file is refused by content; this message carries the path twice.
    EXPECT_QZERROR(CountImagesInFile(text), "文件不是合法的图像文件!图像信息获取失败!" + text + "\r\n" + text);
    QImage bmp;
    // Loading words the same file differently, as an unknown picture type.
    EXPECT_QZERROR(LoadPictureFrame(text, bmp, 0), "未知的图片类型!" + text);
    // A real picture under the wrong name is read by its content.
    const QString png = Path(dir, "really-png.jpg");
    // PNG bytes under a .jpg name: the type comes from the content, not the extension.
    SavePngFile(SealImage(12), png, false, clWhite);
    EXPECT_EQ(CountImagesInFile(png), 1);
    EXPECT_EQ(ReadImageParams(png, 0).type, ImageFileType::Png);
}

// Every loader meets broken files with the program's message and nothing worse.
struct BadInput {
    // Used both as the file name suffix and as the label gtest prints for the case.
    const char* name;
    // Builds the bytes of one broken file when the test runs.
    QByteArray (*make)();
};

namespace {

QByteArray ValidPng() { return codec::EncodePng(SealImage(40), true, clWhite); }
QByteArray ValidJpeg() { return codec::EncodeJpeg(SealImage(40), 90); }
QByteArray ValidBmp() { return codec::EncodeBmp(SealImage(40)); }
QByteArray ValidGif() { return MakeGifPicture(SealImage(40), true, clWhite).data; }
QByteArray ValidTiff()
{
    QTemporaryDir dir;
    // The program's writer saves into a throwaway directory; the bytes are read back before the
    // directory is removed on return.
    SaveTiffFile(SealImage(40), dir.path() + "/v.tif", 96, 96);
    return ReadAll(dir.path() + "/v.tif");
}
QByteArray ValidIco()
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    // Converted to ARGB32 first, then encoded by Qt's ico writer into memory.
    QImageWriter(&b, "ico").write(SealImage(32).convertToFormat(QImage::Format_ARGB32));
    return b.data();
}

// Keeps the first half, so headers usually survive while pixel data ends early.
QByteArray Truncated(const QByteArray& d) { return d.left(d.size() / 2); }
QByteArray Corrupt(QByteArray d)
{
    // Flips every seventh byte of the middle third with 0x5A, leaving start and end intact; a
    // 3000-byte file gets bytes 1000, 1007, …, 1994 changed.
    for (qsizetype i = d.size() / 3; i < d.size() * 2 / 3; i += 7)
        d[i] = char(d[i] ^ 0x5A);
    return d;
}
void PutBE32(QByteArray& d, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        d[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
}
void PutLE32(QByteArray& d, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        d[at + i] = char((v >> (8 * i)) & 0xFF);
}

// IHDR width and height sit at 16 and 20; the CRC over type plus 13 data bytes, 17 bytes from
// offset 12, is rewritten at 29 so the size check is reached instead of a CRC error.
QByteArray HugePng()
{
    QByteArray d = ValidPng();
    PutBE32(d, 16, 100000);
    PutBE32(d, 20, 100000);
    PutBE32(d, 29, quint32(crc32(0, reinterpret_cast<const Bytef*>(d.constData() + 12), 17)));
    return d;
}
QByteArray HugeJpeg()
{
    QByteArray d = ValidJpeg();
    // Inside SOF0, after the marker come length (2 bytes) and precision (1), so offsets 5..8 from
    // the marker hold height and width, both set to 65535 here.
    const qsizetype sof = d.indexOf(QByteArray("\xFF\xC0", 2));
    d[sof + 5] = char(0xFF);
    d[sof + 6] = char(0xFF);
    d[sof + 7] = char(0xFF);
    d[sof + 8] = char(0xFF);
    return d;
}
QByteArray HugeBmp()
{
    QByteArray d = ValidBmp();
    // Offsets 18 and 22 are the info header's width and height, 100000 each.
    PutLE32(d, 18, 100000);
    PutLE32(d, 22, 100000);
    return d;
}
QByteArray HugeGif()
{
    return MakeGif(4, 4, {1}, -1, 65535, 65535);
}
QByteArray HugeTiff()
{
    // Width and height tags rewritten in the first directory.
    QByteArray d = ValidTiff();
    const auto* u = reinterpret_cast<const unsigned char*>(d.constData());
    // First directory offset, read little-endian from bytes 4..7 of the header.
    const quint32 ifd = u[4] | u[5] << 8 | u[6] << 16 | quint32(u[7]) << 24;
    const int n = u[ifd] | u[ifd + 1] << 8;
    for (int i = 0; i < n; ++i) {
        const int e = int(ifd) + 2 + i * 12;
        const int tag = u[e] | u[e + 1] << 8;
        // Tags 256 and 257 are width and length; switching their type to LONG lets 100000, too big
        // for a SHORT, fill the 4-byte value field at entry offset 8.
        if (tag == 256 || tag == 257) {
            d[e + 2] = 4; // LONG
            d[e + 3] = 0;
            PutLE32(d, e + 8, 100000);
        }
    }
    return d;
}
QByteArray HugeIco()
{
    QByteArray d = ValidIco();
    const auto* u = reinterpret_cast<const unsigned char*>(d.constData());
    // Image data offset of the first directory entry, read little-endian.
    const quint32 off = u[18] | u[19] << 8 | u[20] << 16 | quint32(u[21]) << 24;
    // A PNG-coded icon gets its IHDR size rewritten; otherwise the bitmap header width at +4 and
    // height at +8 change, height doubled since icon bitmaps count the mask rows.
    if (d.mid(off, 4) == "\x89PNG") {
        PutBE32(d, int(off) + 16, 100000);
        PutBE32(d, int(off) + 20, 100000);
    } else {
        PutLE32(d, int(off) + 4, 100000);
        PutLE32(d, int(off) + 8, 200000);
    }
    return d;
}
QByteArray ZeroFrameGif() { return MakeGif(4, 4, {}); }
QByteArray ZeroFrameIco() { return QByteArray("\0\0\1\0\0\0", 6); }
QByteArray ZeroFrameTiff()
{
    // The first directory offset is 0, so there is no page to read.
    QByteArray d("II*\0\0\0\0\0", 8); // first directory at offset 0
    return d;
}

} // namespace

void PrintTo(const BadInput& b, std::ostream* os) { *os << b.name; }

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, EndsWithTheProgramsError)
{
    QTemporaryDir dir;
    const QString name = Path(dir, QString("bad-") + GetParam().name);
    WriteAll(name, GetParam().make());
    QImage bmp;
    bool failed = false;
    try {
        LoadPictureFrame(name, bmp, 0);
    } catch (const QzError& e) {
        failed = true;
        // The program's words and the file, then the cause.
        EXPECT_TRUE(e.message().contains(name)) << e.message().toStdString();
    }
    EXPECT_TRUE(failed) << GetParam().name;
    // The second loader must refuse the same file with QzError too.
    EXPECT_THROW(LoadPictureGdiplus(name, bmp), QzError);
    // The parameter probe may accept a truncated file; it never crashes.
    try {
        // If either call throws, the message must end with the path; CountImagesInFile is skipped
        // when GetImageInfo already threw.
        GetImageInfo(name, 0);
        CountImagesInFile(name);
    } catch (const QzError& e) {
        EXPECT_TRUE(e.message().endsWith(name));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loaders, BadInputTest,
    ::testing::Values(
        BadInput{"truncated.png", [] { return Truncated(ValidPng()); }},
        BadInput{"corrupt.png", [] { return Corrupt(ValidPng()); }}, BadInput{"huge.png", HugePng},
        BadInput{"truncated.jpg", [] { return Truncated(ValidJpeg()); }},
        BadInput{"huge.jpg", HugeJpeg}, BadInput{"header-only.jpg", [] { return ValidJpeg().left(40); }},
        BadInput{"truncated.bmp", [] { return Truncated(ValidBmp()); }},
        BadInput{"huge.bmp", HugeBmp},
        BadInput{"truncated.gif", [] { return Truncated(ValidGif()); }}, BadInput{"huge.gif", HugeGif},
        BadInput{"zero-frames.gif", ZeroFrameGif},
        BadInput{"truncated.tif", [] { return Truncated(ValidTiff()); }},
        BadInput{"corrupt.tif", [] { return Corrupt(ValidTiff()); }}, BadInput{"huge.tif", HugeTiff},
        BadInput{"zero-frames.tif", ZeroFrameTiff},
        BadInput{"truncated.ico", [] { return Truncated(ValidIco()); }}, BadInput{"huge.ico", HugeIco},
        BadInput{"zero-frames.ico", ZeroFrameIco},
        BadInput{"text.bmp", [] { return QByteArray("BM but not really a bitmap"); }},
        BadInput{"empty.png", [] { return QByteArray(); }}),
    [](const auto& info) {
        // Non-alphanumerics become '_', so "truncated.png" gives the test name "truncated_png".
        std::string s = info.param.name;
        for (char& c : s)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return s;
    });

TEST(CountImagesInFile, ZeroFramesIsNoPicture)
{
    QTemporaryDir dir;
    const QString gif = Path(dir, "empty.gif");
    WriteAll(gif, MakeGif(4, 4, {}));
    // Counting zero frames gives the not-a-picture message; loading frame 0 reports the bound 0.
    EXPECT_QZERROR(CountImagesInFile(gif), "文件不是合法的图像文件!\r\n" + gif);
    QImage bmp;
    EXPECT_QZERROR(LoadPictureFrame(gif, bmp, 0), "文件中图片序号不能大于或等于0\r\n" + gif);
}

struct FilterCase {
    // Input extension list; filter and ext below are the expected outputs for it and defaultExt.
    const char* list;
    const char* defaultExt;
    const char* filter;
    const char* ext;
};

void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << "\"" << c.list << "\" default \"" << c.defaultExt << "\"";
}

class DialogFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(DialogFilterTest, BuildsFilterAndDefaultExtension)
{
    const auto& c = GetParam();
    const TDialogFilter f = SetPictureDialogFilter(QString::fromUtf8(c.list), QString::fromUtf8(c.defaultExt));
    EXPECT_EQ(f.filter.toStdString(), c.filter);
    EXPECT_EQ(f.defaultExt.toStdString(), c.ext);
}

// An empty default takes the list's first extension ("bmp"); an empty list gives empty filter and
// extension even with "png" requested.
INSTANTIATE_TEST_SUITE_P(
    Lists, DialogFilterTest,
    ::testing::Values(
        FilterCase{"*.bmp,*.jpg,*.png,*.gif,*.ico", "",
                   "所有支持类型(*.bmp;*.jpg;*.png;*.gif;*.ico)|*.bmp;*.jpg;*.png;*.gif;*.ico|*.bmp|*.bmp|*.jpg|*.jpg|"
                   "*.png|*.png|*.gif|*.gif|*.ico|*.ico",
                   "bmp"},
        FilterCase{"*.png;*.tif", "tif", "所有支持类型(*.png;*.tif)|*.png;*.tif|*.png|*.png|*.tif|*.tif", "tif"},
        FilterCase{"", "png", "", ""}),
    [](const ::testing::TestParamInfo<FilterCase>& info) {
        // the list's extensions and the default one: "png_tif_default_tif"
        std::string s;
        // Leading separators add nothing and runs of separators collapse to one '_', so
        // "*.png;*.tif" becomes "png_tif".
        for (const char* p = info.param.list; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                s += *p;
            else if (!s.empty() && s.back() != '_')
                s += '_';
        while (!s.empty() && s.back() == '_')
            s.pop_back();
        const std::string ext = info.param.defaultExt;
        // An empty list with default "png" is named "no_types_default_png".
        return (s.empty() ? std::string("no_types") : s) + "_default_" + (ext.empty() ? std::string("none") : ext);
    });
