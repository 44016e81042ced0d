// GIF writing: libimagequant picks the palette and dithers, giflib compresses.
#include <algorithm>
#include <memory>
#include <vector>
#include <gif_lib.h>
#include <libimagequant.h>

#include "raster/GifEncodeExact.h"
#include "raster/NativePath.h"
#include "raster/ImageWriters.h"
#include "raster/RasterCommon.h"

#include <QCoreApplication>

namespace qzs {

namespace {

// The 20 static colours of the Windows system palette; kept in every GIF palette
// so that pure colours (and white, the usual key) survive quantisation exactly.
constexpr unsigned char kSystemColors[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

// unique_ptr deleters that hand each object back to the library that allocated it.
struct LiqAttrDel { void operator()(liq_attr* p) const { liq_attr_destroy(p); } };
struct LiqImageDel { void operator()(liq_image* p) const { liq_image_destroy(p); } };
struct LiqResultDel { void operator()(liq_result* p) const { liq_result_destroy(p); } };
struct GifMapDel { void operator()(ColorMapObject* p) const { GifFreeMapObject(p); } };

// giflib output goes into a QByteArray through Write. The destructor closes the file only if
// close() was not called, for example when Fail() throws midway.
class GifWriteHandle {
public:
    explicit GifWriteHandle(QByteArray* out)
    {
        int err = 0;
        m_gif = EGifOpen(out, Write, &err);
        if (!m_gif)
            throw QzError(QCoreApplication::translate("qzs", "图像保存失败!"));
    }
    ~GifWriteHandle()
    {
        if (m_gif) {
            int err = 0;
            EGifCloseFile(m_gif, &err);
        }
    }
    GifWriteHandle(const GifWriteHandle&) = delete;
    GifWriteHandle& operator=(const GifWriteHandle&) = delete;
    GifFileType* get() const { return m_gif; }
    // Closing writes the trailer; failing there is a failed save too.
    bool close()
    {
        int err = 0;
        const int rc = EGifCloseFile(m_gif, &err);
        // Cleared so that the destructor does not close the file a second time.
        m_gif = nullptr;
        return rc == GIF_OK;
    }
private:
    static int Write(GifFileType* gif, const GifByteType* data, int len)
    {
        // Every byte is appended and len is reported as written, so giflib never sees a short
        // write.
        static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), len);
        return len;
    }
    GifFileType* m_gif = nullptr;
};

[[noreturn]] void Fail()
{
    throw QzError(QCoreApplication::translate("qzs", "图像保存失败!"));
}

} // namespace

// The system colours go in as fixed extras. If MakeGifExact declines, because of more than 256
// colours or an input it does not take, the quantised writer runs instead.
TGifPicture MakeGifPicture(const QImage& bitmap, bool transparent, TColor keyColor)
{
    const QImage rgb = To24Bit(bitmap);
    if (rgb.isNull() || rgb.width() > 65535 || rgb.height() > 65535)
        Fail();
    // A seal seldom has more than 256 colours: then they are kept exactly.
    if (auto exact = codec::MakeGifExact(rgb, transparent, keyColor, kSystemColors, 20))
        return *std::move(exact);
    return codec::MakeGifQuantised(rgb, transparent, keyColor);
}

TGifPicture codec::MakeGifQuantised(const QImage& bitmap, bool transparent, TColor keyColor)
{
    const QImage rgb = To24Bit(bitmap);
    if (rgb.isNull() || rgb.width() > 65535 || rgb.height() > 65535)
        Fail();
    const int w = rgb.width();
    const int h = rgb.height();
    // RGBX8888 stores R, G, B, 255 in byte order, which is the RGBA row layout libimagequant
    // reads.
    const QImage rgba = rgb.convertToFormat(QImage::Format_RGBX8888);

    std::unique_ptr<liq_attr, LiqAttrDel> attr(liq_attr_create());
    if (!attr)
        Fail();
    liq_set_max_colors(attr.get(), 256);
    // rgba is declared before image, so the rows it points into outlive the liq_image that reads
    // them.
    std::vector<const unsigned char*> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        rows[size_t(y)] = rgba.constScanLine(y);
    std::unique_ptr<liq_image, LiqImageDel> image(
        liq_image_create_rgba_rows(attr.get(), reinterpret_cast<void**>(const_cast<unsigned char**>(rows.data())), w, h, 0));
    if (!image)
        Fail();
    // The 20 fixed colours are added before quantising so that they appear in the palette.
    for (const auto& c : kSystemColors)
        liq_image_add_fixed_color(image.get(), liq_color{c[0], c[1], c[2], 255});
    liq_result* rawResult = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &rawResult) != LIQ_OK || !rawResult)
        Fail();
    // The result is wrapped only after quantising succeeded, so the deleter never sees a null
    // pointer.
    std::unique_ptr<liq_result, LiqResultDel> result(rawResult);
    liq_set_dithering_level(result.get(), 1.0f); // full Floyd-Steinberg
    // One byte per pixel in row-major order; a palette of at most 256 colours fits a byte.
    std::vector<unsigned char> indices(size_t(w) * h);
    if (liq_write_remapped_image(result.get(), image.get(), indices.data(), indices.size()) != LIQ_OK)
        Fail();
    const liq_palette* pal = liq_get_palette(result.get());

    TGifPicture pic;
    pic.width = w;
    pic.height = h;
    const int count = int(pal->count);
    for (int i = 0; i < count; ++i)
        pic.palette.push_back(qRgb(pal->entries[i].r, pal->entries[i].g, pal->entries[i].b));

    // Only a palette entry that some pixel actually uses and that equals the key exactly can
    // become transparent; the lowest such index wins.
    if (transparent) {
        std::vector<bool> used(size_t(count), false);
        for (unsigned char v : indices)
            if (v < count)
                used[v] = true;
        const QRgb key = TColorToRgb(keyColor);
        for (int i = 0; i < count; ++i) {
            if (used[size_t(i)] && pic.palette[i] == key) {
                pic.transparentIndex = i;
                break;
            }
        }
    }

    // The colour table of a GIF holds a power of two entries.
    int tableSize = 2;
    // For example, 20 colours give a 32-entry table and 1 colour gives 2. Entries past count stay
    // black.
    while (tableSize < count)
        tableSize *= 2;
    std::vector<GifColorType> colors(size_t(tableSize), GifColorType{0, 0, 0});
    for (int i = 0; i < count; ++i)
        colors[size_t(i)] = GifColorType{GifByteType(qRed(pic.palette[i])), GifByteType(qGreen(pic.palette[i])),
                                         GifByteType(qBlue(pic.palette[i]))};
    std::unique_ptr<ColorMapObject, GifMapDel> map(GifMakeMapObject(tableSize, colors.data()));
    if (!map)
        Fail();

    GifWriteHandle gif(&pic.data);
    GifFileType* g = gif.get();
    // Marks the file as GIF89a, the version that defines the extensions written below.
    EGifSetGifVersion(g, true);
    // Colour resolution 8 and background index 0, with the power-of-two map as the global table.
    if (EGifPutScreenDesc(g, w, h, 8, 0, map.get()) == GIF_ERROR)
        Fail();
    // Looping extension: NETSCAPE2.0, loop count 0 (for ever).
    static const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType loop[] = {1, 0, 0};
    // Application extension: the 11-byte identifier, then a 3-byte sub-block with 1 and a loop
    // count of 0 stored little-endian.
    if (EGifPutExtensionLeader(g, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR
        || EGifPutExtensionBlock(g, sizeof netscape, netscape) == GIF_ERROR
        || EGifPutExtensionBlock(g, sizeof loop, loop) == GIF_ERROR || EGifPutExtensionTrailer(g) == GIF_ERROR)
        Fail();
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.UserInputFlag = false;
    gcb.DelayTime = 0;
    gcb.TransparentColor = pic.transparentIndex >= 0 ? pic.transparentIndex : NO_TRANSPARENT_COLOR;
    GifByteType gce[4];
    EGifGCBToExtension(&gcb, gce);
    if (EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_ERROR)
        Fail();
    // One frame covering the whole screen, not interlaced, with no local colour map.
    if (EGifPutImageDesc(g, 0, 0, w, h, false, nullptr) == GIF_ERROR)
        Fail();
    // Row y of the indices starts at y * w.
    for (int y = 0; y < h; ++y)
        if (EGifPutLine(g, indices.data() + size_t(y) * w, w) == GIF_ERROR)
            Fail();
    if (!gif.close())
        Fail();
    return pic;
}

void TGifPicture::SaveToFile(const QString& fileName) const
{
    // An empty picture is refused with the file name in the message instead of writing an empty
    // file.
    if (data.isEmpty())
        throw QzError(QCoreApplication::translate("qzs", "图像保存失败!") + DisplayPath(fileName));
    WriteFileAtomic(fileName, data, QCoreApplication::translate("qzs", "图像保存失败!"));
}

} // namespace qzs
