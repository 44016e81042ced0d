/*
 * Writes images through the PNG, JPEG, BMP, TIFF and GIF writers and reads them back, mostly with
 * each format's own library, checking headers, colour type, transparency key, resolution and
 * pixels. ReadJpegFacts and ReadGifFacts, along with ReadPngFacts, pull out just the header facts,
 * while LoadBack reads pixels through the program's own loader. Further tests cover opacity PNGs,
 * stamping a DPI into existing files of each format, and the messages raised when saving fails.
 * The last tests cover file deletion with retries and the message box handler.
 */
#include <cerrno>
#include <cstdio>
#include <csetjmp>
#include <vector>
#include <gtest/gtest.h>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <QDir>
#include <QFileInfo>

#include "PngFacts.h"
#include "RasterTestUtil.h"
#include "raster/BitmapOps.h"
#include "raster/ImageWriters.h"
#include "raster/PictureLoad.h"
#include "raster/SafeSave.h"

using namespace qzs;
using namespace qzs::test;

namespace {

QString Path(const QTemporaryDir& dir, const char* name)
{
    return dir.path() + "/" + name;
}

// The defaults describe a file whose header could not be read: ok is false and unit is -1, a value
// the JFIF density unit never takes.
struct JpegFacts {
    bool ok = false;
    int components = 0;
    bool jfif = false;
    int unit = -1, xd = 0, yd = 0;
};

// mgr must stay the first member, so the jpeg_error_mgr pointer that libjpeg hands back can be
// cast to the enclosing JErr to reach its jump buffer.
struct JErr {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

JpegFacts ReadJpegFacts(const QString& name)
{
    JpegFacts f;
    const QByteArray data = ReadAll(name);
    jpeg_decompress_struct c{};
    JErr err{};
    c.err = jpeg_std_error(&err.mgr);
    // Replaces libjpeg's default error exit, which ends the process, with a jump back to the
    // setjmp below.
    err.mgr.error_exit = [](j_common_ptr ci) { std::longjmp(reinterpret_cast<JErr*>(ci->err)->jump, 1); };
    // On a libjpeg error, control returns here with 1. ok stays false, and the decompressor is
    // still destroyed below.
    if (setjmp(err.jump) == 0) {
        jpeg_create_decompress(&c);
        jpeg_mem_src(&c, reinterpret_cast<const unsigned char*>(data.constData()), data.size());
        // Only the header is parsed, which is enough for the component count, the JFIF marker and
        // the density fields.
        jpeg_read_header(&c, TRUE);
        f.ok = true;
        f.components = c.num_components;
        f.jfif = c.saw_JFIF_marker;
        f.unit = c.density_unit;
        f.xd = c.X_density;
        f.yd = c.Y_density;
    }
    jpeg_destroy_decompress(&c);
    return f;
}

QImage LoadBack(const QString& name)
{
    QImage img;
    LoadPictureFrame(name, img, 0);
    return img;
}

// The seal with every pure white pixel turned near-white, so that no pixel matches the white
// transparency key.
QImage SealWithoutWhite()
{
    QImage img = SealImage(80);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                img.setPixel(x, y, qRgb(250, 250, 240));
    return img;
}

} // namespace

TEST(SavePngFile, RgbWithWhiteKeyOnlyWhenTransparent)
{
    QTemporaryDir dir;
    const QImage seal = SealImage();
    for (bool transparent : {true, false}) {
        const QString name = Path(dir, transparent ? "t.png" : "o.png");
        SavePngFile(seal, name, transparent, clWhite);
        const PngFacts f = ReadPngFacts(name);
        EXPECT_EQ(f.colorType, PNG_COLOR_TYPE_RGB);
        // A tRNS chunk appears only when transparency is requested, and then it keys pure white.
        EXPECT_EQ(f.hasTrns, transparent);
        if (transparent) {
            EXPECT_TRUE(f.trns.red == 255 && f.trns.green == 255 && f.trns.blue == 255);
        }
        EXPECT_TRUE(SameRgb(LoadBack(name), seal));
    }
}

TEST(SavePngWithOpacity, InkKeepsScaledAlphaWhiteVanishes)
{
    QTemporaryDir dir;
    // The name ending in a tilde is the plain intermediate PNG that SavePngWithOpacity reads from.
    const QString plain = Path(dir, "seal.png~");
    const QString out = Path(dir, "seal.png");
    QImage img = Solid(10, 10, 0xFFFFFFFF);
    img.setPixel(3, 3, qRgb(255, 0, 0));
    img.setPixel(4, 3, qRgb(10, 20, 30));
    for (bool keyed : {true, false}) {
        SavePngFile(img, plain, keyed, clWhite);
        SavePngWithOpacity(plain, out, 75);
        const PngFacts f = ReadPngFacts(out);
        ASSERT_EQ(f.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
        const auto& row = f.rows[3];
        EXPECT_EQ(row[3 * 4 + 0], 255);
        // Ink alpha is scaled by opacity: 255 × 75 / 100 = 191.25, stored as 191. The red pixel
        // and the dark pixel both get it, and their colour is kept.
        EXPECT_EQ(row[3 * 4 + 3], 191);
        EXPECT_EQ(row[4 * 4 + 2], 30);
        EXPECT_EQ(row[4 * 4 + 3], 191);
        // White pixels, both in row 3 and at the far corner, become fully transparent whether or
        // not the plain PNG carried a white key.
        EXPECT_EQ(row[0 * 4 + 3], 0);
        EXPECT_EQ(f.rows[9][9 * 4 + 3], 0);
    }
    // Opacity 0 makes even the ink fully transparent.
    SavePngWithOpacity(plain, out, 0);
    const PngFacts none = ReadPngFacts(out);
    EXPECT_EQ(none.rows[3][3 * 4 + 3], 0);
}

TEST(SavePngWithOpacity, FromTheBitmapGivesTheSameFileAsThroughAPlainPng)
{
    QTemporaryDir dir;
    QImage img = Solid(16, 12, 0xFFFFFFFF);
    for (int x = 2; x < 14; ++x)
        img.setPixel(x, 5, qRgb(230, x * 10, 8));
    for (int opacity : {0, 40, 75, 100}) {
        SavePngFile(img, Path(dir, "p.png~"), true, clWhite);
        SavePngWithOpacity(Path(dir, "p.png~"), Path(dir, "file.png"), opacity);
        SavePngWithOpacity(img, Path(dir, "direct.png"), opacity);
        // Both routes must give identical decoded rows at every opacity, including 0 and 100.
        EXPECT_EQ(ReadPngFacts(Path(dir, "direct.png")).rows, ReadPngFacts(Path(dir, "file.png")).rows) << opacity;
    }
}

TEST(SaveJpegFile, TwentyFourBitJfif)
{
    QTemporaryDir dir;
    const QString name = Path(dir, "seal.jpg");
    SaveJpegFile(SealImage(), name, 100);
    const JpegFacts f = ReadJpegFacts(name);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.components, 3);
    EXPECT_TRUE(f.jfif);
    const QImage back = LoadBack(name);
    ASSERT_EQ(back.size(), QSize(120, 120));
    EXPECT_GT(qRed(back.pixel(60, 12)), 200); // top of the ring
    EXPECT_LT(qGreen(back.pixel(60, 12)), 60);
    EXPECT_EQ(back.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(SaveBmpFile, HeaderAndBottomUpRows)
{
    QTemporaryDir dir;
    // Five pixels a row: 15 bytes padded to 16 at 24 bits, 20 at 32 bits.
    QImage img = Solid(5, 2, 0xFFFFFFFF);
    img.setPixel(0, 1, qRgb(1, 2, 3)); // bottom-left: first pixel in the file
    for (bool binarized : {false, true}) {
        QImage copy = img;
        // After BinarizeBitmap(copy, 255), the file is expected at 32 bits per pixel with the dark
        // pixel stored as black, as bpp, stride and the checks below require.
        if (binarized)
            BinarizeBitmap(copy, 255);
        const QString name = Path(dir, "a.bmp");
        SaveBmpFile(copy, name);
        const QByteArray d = ReadAll(name);
        const auto u = [&](int at) { return quint8(d[at]); };
        const int bpp = binarized ? 32 : 24;
        const int stride = binarized ? 20 : 16;
        EXPECT_EQ(d.left(2), QByteArray("BM"));
        // Fixed offsets of the standard BMP headers: 14 holds the info header size 40, 18 the
        // width 5, 22 the height 2 and 28 the bits per pixel, while 10 holds the pixel data offset
        // 54 = 14 + 40.
        EXPECT_EQ(u(14), 40);
        EXPECT_EQ(u(18), 5);
        EXPECT_EQ(u(22), 2);
        EXPECT_EQ(u(28), bpp);
        // With no palette, the file is the 54 header bytes plus two padded rows: 54 + 2 × 16 = 86
        // at 24 bits, and 54 + 2 × 20 = 94 at 32 bits.
        EXPECT_EQ(d.size(), 54 + 2 * stride);
        if (binarized) {
            EXPECT_EQ(u(54), 0); // black, blue first
            EXPECT_EQ(u(57), 255);
        } else {
            // Pixels are stored blue, green, red, so qRgb(1, 2, 3) appears as 3, 2, 1.
            EXPECT_EQ(u(54), 3);
            EXPECT_EQ(u(55), 2);
            EXPECT_EQ(u(56), 1);
            EXPECT_EQ(u(54 + 15), 0); // the row's padding
        }
        // The top row begins one stride later, white.
        EXPECT_EQ(u(54 + stride), 255);
        EXPECT_EQ(u(54 + stride + 1), 255);
        EXPECT_EQ(u(54 + stride + 2), 255);
        EXPECT_EQ(u(10), 54);
        EXPECT_TRUE(SameRgb(LoadBack(name), copy));
    }
}

TEST(SaveTiffFile, RgbWithResolutionInInches)
{
    QTemporaryDir dir;
    const QString name = Path(dir, "seal.tif");
    const QImage seal = SealImage();
    SaveTiffFile(seal, name, 96.0f, 96.0f);
    // The file is reopened with libtiff directly, so the stored tags are checked rather than the
    // program's reading of them.
    TIFF* t = TIFFOpen(QFile::encodeName(name).constData(), "r");
    ASSERT_NE(t, nullptr);
    float xr = 0, yr = 0;
    uint16_t unit = 0, spp = 0;
    TIFFGetField(t, TIFFTAG_XRESOLUTION, &xr);
    TIFFGetField(t, TIFFTAG_YRESOLUTION, &yr);
    TIFFGetField(t, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetField(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFClose(t);
    EXPECT_FLOAT_EQ(xr, 96.0f);
    EXPECT_FLOAT_EQ(yr, 96.0f);
    EXPECT_EQ(unit, RESUNIT_INCH);
    // Three samples per pixel means RGB with no alpha channel.
    EXPECT_EQ(spp, 3);
    EXPECT_TRUE(SameRgb(LoadBack(name), seal));
}

struct GifFacts {
    int colorCount = 0;
    std::vector<QRgb> colors;
    bool netscapeLoop0 = false;
    int transparent = -2; // -2: no graphic control extension
    std::vector<unsigned char> pixels;
};

GifFacts ReadGifFacts(const QString& name)
{
    GifFacts f;
    int err = 0;
    GifFileType* g = DGifOpenFileName(QFile::encodeName(name).constData(), &err);
    // If opening or reading fails, the facts keep their defaults: colorCount 0 and transparent -2.
    if (!g || DGifSlurp(g) != GIF_OK)
        return f;
    f.colorCount = g->SColorMap ? g->SColorMap->ColorCount : 0;
    for (int i = 0; i < f.colorCount; ++i) {
        const auto& c = g->SColorMap->Colors[i];
        f.colors.push_back(qRgb(c.Red, c.Green, c.Blue));
    }
    const SavedImage& im = g->SavedImages[0];
    // RasterBits holds one palette index per pixel of the first image, row by row.
    f.pixels.assign(im.RasterBits, im.RasterBits + im.ImageDesc.Width * im.ImageDesc.Height);
    for (int i = 0; i < im.ExtensionBlockCount; ++i) {
        const ExtensionBlock& e = im.ExtensionBlocks[i];
        // The NETSCAPE2.0 application block is followed by a sub-block holding 1 and then a
        // little-endian loop count; a count of 0 means loop forever.
        if (e.Function == APPLICATION_EXT_FUNC_CODE && e.ByteCount == 11
            && std::memcmp(e.Bytes, "NETSCAPE2.0", 11) == 0 && i + 1 < im.ExtensionBlockCount) {
            const ExtensionBlock& sub = im.ExtensionBlocks[i + 1];
            f.netscapeLoop0 = sub.ByteCount == 3 && sub.Bytes[0] == 1 && sub.Bytes[1] == 0 && sub.Bytes[2] == 0;
        }
    }
    GraphicsControlBlock gcb;
    // The graphics control block of image 0 gives the transparent index. giflib reports
    // NO_TRANSPARENT_COLOR (-1) when none is set, which differs from -2 for a missing block.
    if (DGifSavedExtensionToGCB(g, 0, &gcb) == GIF_OK)
        f.transparent = gcb.TransparentColor;
    DGifCloseFile(g, &err);
    return f;
}

TEST(MakeGifPicture, LoopingFrameWithWhiteTransparentAndSystemColours)
{
    QTemporaryDir dir;
    const QString name = Path(dir, "seal.gif");
    const QImage seal = SealImage();
    const TGifPicture pic = MakeGifPicture(seal, true, clWhite);
    pic.SaveToFile(name);
    const GifFacts f = ReadGifFacts(name);
    ASSERT_GT(f.colorCount, 0);
    EXPECT_LE(f.colorCount, 256);
    EXPECT_TRUE(f.netscapeLoop0);
    ASSERT_GE(f.transparent, 0);
    EXPECT_EQ(f.colors[size_t(f.transparent)] & 0xFFFFFF, 0xFFFFFFu);
    // Pixel 0 is the top-left corner, which is white in the seal, so it must carry the transparent
    // index.
    EXPECT_EQ(f.pixels[0], f.transparent); // a white corner
    // Each listed colour must be present in the global palette alongside the seal's own colours.
    for (QRgb sys : {qRgb(0, 0, 0), qRgb(128, 0, 0), qRgb(192, 220, 192), qRgb(166, 202, 240), qRgb(255, 251, 240),
                     qRgb(255, 0, 0), qRgb(255, 255, 255)})
        EXPECT_NE(std::find(f.colors.begin(), f.colors.end(), sys), f.colors.end()) << std::hex << sys;
    // Read through our loader, the transparent background is white and the ring red.
    const QImage back = LoadBack(name);
    EXPECT_EQ(back.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GT(qRed(back.pixel(60, 12)), 200);
    EXPECT_LT(qBlue(back.pixel(60, 12)), 60);
}

TEST(MakeGifPicture, NoTransparencyWithoutWhitePixelsOrWhenOff)
{
    QTemporaryDir dir;
    const QString a = Path(dir, "a.gif");
    MakeGifPicture(SealWithoutWhite(), true, clWhite).SaveToFile(a);
    EXPECT_EQ(ReadGifFacts(a).transparent, NO_TRANSPARENT_COLOR);
    const QString b = Path(dir, "b.gif");
    MakeGifPicture(SealImage(), false, clWhite).SaveToFile(b);
    EXPECT_EQ(ReadGifFacts(b).transparent, NO_TRANSPARENT_COLOR);
}

TEST(SetImageFileDpi, StampsEveryFormatAndKeepsPixels)
{
    QTemporaryDir dir;
    const QImage seal = SealImage();

    const QString png = Path(dir, "s.png");
    SavePngFile(seal, png, true, clWhite);
    SetImageFileDpi(png, 300);
    SetImageFileDpi(png, 300); // a second stamp replaces, not adds
    const PngFacts pf = ReadPngFacts(png);
    EXPECT_TRUE(pf.hasPhys);
    // 300 dots per inch is 300 / 0.0254 ≈ 11811 dots per metre, the unit PNG stores.
    EXPECT_EQ(pf.physX, 11811u);
    EXPECT_EQ(pf.physY, 11811u);
    EXPECT_EQ(pf.physUnit, PNG_RESOLUTION_METER);
    // The white tRNS key from the save must survive the stamp.
    EXPECT_TRUE(pf.hasTrns);
    EXPECT_TRUE(SameRgb(LoadBack(png), seal));

    const QString bmp = Path(dir, "s.bmp");
    SaveBmpFile(seal, bmp);
    SetImageFileDpi(bmp, 300);
    const QByteArray bd = ReadAll(bmp);
    const auto le32 = [&](int at) {
        return quint32(quint8(bd[at])) | quint32(quint8(bd[at + 1])) << 8 | quint32(quint8(bd[at + 2])) << 16
            | quint32(quint8(bd[at + 3])) << 24;
    };
    // Offsets 38 and 42 (14 + 24 and 14 + 28) are the info header's horizontal and vertical pixels
    // per metre, so they hold the same 11811.
    EXPECT_EQ(le32(38), 11811u);
    EXPECT_EQ(le32(42), 11811u);
    EXPECT_TRUE(SameRgb(LoadBack(bmp), seal));

    const QString jpg = Path(dir, "s.jpg");
    SaveJpegFile(seal, jpg, 100);
    const QImage jpegPixels = LoadBack(jpg);
    const qint64 jpegSize = QFileInfo(jpg).size();
    SetImageFileDpi(jpg, 300);
    const JpegFacts jf = ReadJpegFacts(jpg);
    // Density unit 1 means dots per inch in JFIF.
    EXPECT_EQ(jf.unit, 1);
    EXPECT_EQ(jf.xd, 300);
    EXPECT_EQ(jf.yd, 300);
    EXPECT_EQ(QFileInfo(jpg).size(), jpegSize); // patched, not re-encoded
    EXPECT_EQ(LoadBack(jpg), jpegPixels);
    // The program's own info reader must report the stamped resolution as well.
    EXPECT_EQ(GetImageInfo(jpg, 0).dpiX, 300);

    const QString tif = Path(dir, "s.tif");
    SaveTiffFile(seal, tif, 96.0f, 96.0f);
    SetImageFileDpi(tif, 300);
    const TImageInfo ti = GetImageInfo(tif, 0);
    EXPECT_EQ(ti.dpiX, 300);
    EXPECT_EQ(ti.dpiY, 300);
    EXPECT_TRUE(SameRgb(LoadBack(tif), seal));

    const QString gif = Path(dir, "s.gif");
    MakeGifPicture(seal, true, clWhite).SaveToFile(gif);
    const QByteArray before = ReadAll(gif);
    SetImageFileDpi(gif, 300);
    // GIF has no resolution field, so the file must stay byte-for-byte unchanged.
    EXPECT_EQ(ReadAll(gif), before);

    // GIF data under a name no format claims is still GIF data and stays as it is.
    const QString odd = Path(dir, "s.jpeg");
    MakeGifPicture(seal, true, clWhite).SaveToFile(odd);
    SetImageFileDpi(odd, 300);
    // The GIF signature is still at the start, so the file was not rewritten as JPEG despite its
    // extension.
    EXPECT_EQ(ReadAll(odd).left(6), QByteArray("GIF89a"));
}

TEST(SetImageFileDpi, InsertsJfifHeaderWhenMissing)
{
    QTemporaryDir dir;
    const QString name = Path(dir, "nojfif.jpg");
    // Drop our writer's APP0 segment (18 bytes after SOI).
    QByteArray d;
    {
        SaveJpegFile(SealImage(40), name, 90);
        d = ReadAll(name);
        // Byte 3 must be the APP0 marker code 0xE0 right after SOI, or the 18-byte removal would
        // cut the wrong segment.
        ASSERT_EQ(quint8(d[3]), 0xE0);
        d.remove(2, 18);
        WriteAll(name, d);
    }
    EXPECT_FALSE(ReadJpegFacts(name).jfif);
    const QImage before = LoadBack(name);
    SetImageFileDpi(name, 200);
    const JpegFacts f = ReadJpegFacts(name);
    EXPECT_TRUE(f.jfif);
    EXPECT_EQ(f.unit, 1);
    EXPECT_EQ(f.xd, 200);
    // Inserting the header must leave the decoded pixels unchanged.
    EXPECT_EQ(LoadBack(name), before);
}

TEST(SetImageFileDpi, EveryPageOfAMultiPageTiff)
{
    QTemporaryDir dir;
    const QString name = Path(dir, "pages.tif");
    // Writes a three-page 8×4 greyscale TIFF by hand, filling page n with n × 100 (0, 100, 200);
    // TIFFWriteDirectory closes each page.
    TIFF* t = TIFFOpen(QFile::encodeName(name).constData(), "w");
    ASSERT_NE(t, nullptr);
    for (int page = 0; page < 3; ++page) {
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 8);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, 4);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 4);
        unsigned char row[8];
        std::fill(row, row + 8, static_cast<unsigned char>(page * 100));
        for (int y = 0; y < 4; ++y)
            TIFFWriteScanline(t, row, y, 0);
        TIFFWriteDirectory(t);
    }
    TIFFClose(t);
    SetImageFileDpi(name, 300);
    EXPECT_EQ(CountImagesInFile(name), 3);
    for (int page = 0; page < 3; ++page) {
        const TImageInfo info = GetImageInfo(name, page);
        EXPECT_EQ(info.dpiX, 300) << page;
        EXPECT_EQ(info.dpiY, 300) << page;
        QImage img;
        LoadPictureFrame(name, img, page);
        // A grey value read as red equals that page's fill, so each page's pixels survived the
        // rewrite.
        EXPECT_EQ(qRed(img.pixel(3, 2)), page * 100) << page;
    }
}

TEST(ImageWriters, FailureLeavesEarlierFileAndNoTemporary)
{
    QTemporaryDir dir;
    const QString name = Path(dir, "keep.png");
    WriteAll(name, "earlier");
    // A null image fails with only the file name and no system reason appended, and the earlier
    // content is left in place.
    EXPECT_QZERROR(SavePngFile(QImage(), name, true, clWhite), "图像保存失败!" + name);
    EXPECT_QZERROR(SaveBmpFile(QImage(), name), "图像保存失败!" + name);
    EXPECT_QZERROR(SaveTiffFile(QImage(), name, 96, 96), "图像保存失败!" + name);
    EXPECT_EQ(ReadAll(name), QByteArray("earlier"));
    // Only keep.png remains, so the failed saves left no temporary file; Hidden includes dot-named
    // files in the listing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    const QString nowhere = Path(dir, "missing/seal.jpg");
    // A missing folder fails with the system's ENOENT reason appended after CRLF.
    EXPECT_QZERROR(SaveJpegFile(SealImage(20), nowhere, 100), "图像保存失败!" + nowhere + "\r\n" + SystemReason(ENOENT));
    // Stamping a missing file raises a different message from saving, with no system reason.
    EXPECT_QZERROR(SetImageFileDpi(nowhere, 300), "文件不存在!" + nowhere);
    // A missing source for the opacity PNG is reported as a load failure with ENOENT.
    EXPECT_QZERROR(SavePngWithOpacity(Path(dir, "none.png"), Path(dir, "x.png"), 75),
                   "图像加载失败!" + Path(dir, "none.png") + "\r\n" + SystemReason(ENOENT));
}

TEST(DeleteFileRetry, DeletesOrReports)
{
    QTemporaryDir dir;
    // A file that does not exist counts as deleted.
    EXPECT_TRUE(DeleteFileRetry(Path(dir, "absent"), true, 3));
    const QString file = Path(dir, "seal.png~");
    WriteAll(file, "x");
    // A read-only file is still deleted, and the name padded with spaces still reaches it.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    EXPECT_TRUE(DeleteFileRetry("  " + file + " ", true, 3));
    EXPECT_FALSE(QFileInfo::exists(file));
    // A folder is not a file that can be deleted.
    const QString folder = Path(dir, "folder");
    QDir().mkpath(folder);
    // A folder is not deleted. With the second argument false the call returns false; with it true
    // the call throws a message naming the folder.
    EXPECT_FALSE(DeleteFileRetry(folder, false, 2));
    EXPECT_QZERROR(DeleteFileRetry(folder, true, 1), "文件删除失败\r\n" + folder);
}

TEST(ShowMessageBox, AsksTheInstalledHandlerOnTop)
{
    // With no handler installed, the box answers IDOK.
    EXPECT_EQ(ShowMessageBox("存盘成功!"), IDOK);
    QString seenCaption;
    unsigned seenFlags = 0;
    // The handler records the caption and flags, and its return value becomes ShowMessageBox's
    // result.
    SetMessageBoxHandler([&](const QString&, QObject*, const QString& caption, unsigned flags) {
        seenCaption = caption;
        seenFlags = flags;
        return IDCANCEL;
    });
    EXPECT_EQ(ShowMessageBox("存盘成功!"), IDCANCEL);
    EXPECT_EQ(seenCaption, QString("提示"));
    // A default caption is used, and MB_TOPMOST is added even though no flags were passed.
    EXPECT_TRUE(seenFlags & MB_TOPMOST);
    ShowMessageBox("只有保存为gif或png格式,图章才透明,继续?", nullptr, "警告", MB_OKCANCEL);
    EXPECT_EQ(seenCaption, QString("警告"));
    // The caller's flags are passed through along with the topmost bit.
    EXPECT_EQ(seenFlags & MB_OKCANCEL, unsigned(MB_OKCANCEL));
    // An empty handler restores the default, so later calls get IDOK again.
    SetMessageBoxHandler({});
}
