// GIF reading on giflib, from memory. Frames are put together on the logical
// screen as a viewer shows them, honouring each frame's disposal.
#include <algorithm>
#include <cstring>
#include <vector>
#include <gif_lib.h>

#include "raster/ImageCodecs.h"
#include "raster/RasterCommon.h"

namespace qzs::codec {

namespace {

// A read cursor over the caller's bytes: GifReader keeps only this pointer, so the QByteArray must
// stay alive while the reader is used.
struct GifSource {
    const unsigned char* data;
    size_t size;
    size_t pos;
};

// At most the remaining bytes are copied, so a read past the end returns fewer than len bytes. A
// negative len reads nothing.
int ReadFn(GifFileType* gif, GifByteType* out, int len)
{
    auto* src = static_cast<GifSource*>(gif->UserData);
    const size_t n = std::min(size_t(std::max(len, 0)), src->size - src->pos);
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
    return int(n);
}

class GifReader {
public:
    explicit GifReader(const QByteArray& data)
        : m_src{reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()), 0}
    {
        int err = 0;
        m_gif = DGifOpen(&m_src, ReadFn, &err);
        if (!m_gif)
            throw Failure("not a GIF file");
    }
    // Releases giflib's state; the error code of closing is ignored.
    ~GifReader()
    {
        int err = 0;
        DGifCloseFile(m_gif, &err);
    }
    GifReader(const GifReader&) = delete;
    GifReader& operator=(const GifReader&) = delete;
    GifFileType* get() const { return m_gif; }
private:
    GifSource m_src;
    GifFileType* m_gif = nullptr;
};

// Drains a frame's compressed data without decoding it. DGifGetCodeNext sets block to null after
// the last sub-block.
void SkipCode(GifFileType* gif)
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR)
        throw Failure("corrupt GIF image data");
    while (block) {
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR)
            throw Failure("corrupt GIF image data");
    }
}

// Reads an extension, returning the graphic control block if it was one.
bool ReadExtension(GifFileType* gif, GraphicsControlBlock& gcb)
{
    int code = 0;
    GifByteType* ext = nullptr;
    bool isGcb = false;
    if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR)
        throw Failure("corrupt GIF extension");
    // ext[0] is the sub-block length; a graphic control block needs 4 bytes after it.
    if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
        isGcb = DGifExtensionToGCB(4, ext + 1, &gcb) == GIF_OK;
    }
    // The remaining sub-blocks are drained so that the next record type is read from the right
    // place.
    while (ext) {
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR)
            throw Failure("corrupt GIF extension");
    }
    return isGcb;
}

struct ScreenSize {
    int width;
    int height;
};

ScreenSize Screen(GifFileType* gif)
{
    // A zero logical screen is taken from the first image.
    return {gif->SWidth, gif->SHeight};
}

// Stands for a frame without a graphic control extension: no disposal and no transparency.
// NO_TRANSPARENT_COLOR is -1, which no pixel index matches.
GraphicsControlBlock NoGcb()
{
    GraphicsControlBlock g{};
    g.DisposalMode = DISPOSAL_UNSPECIFIED;
    g.TransparentColor = NO_TRANSPARENT_COLOR;
    return g;
}

} // namespace

// Walks every record without decoding pixels and counts the frames. bitsPerSample comes from the
// global map, or is 8 without one. The requested frame's local map, if present, overrides it.
ImageParams ProbeGif(const QByteArray& data, int frame)
{
    GifReader r(data);
    GifFileType* gif = r.get();
    ImageParams p;
    p.type = ImageFileType::Gif;
    p.width = gif->SWidth;
    p.height = gif->SHeight;
    p.samplesPerPixel = 1;
    p.bitsPerSample = gif->SColorMap ? gif->SColorMap->BitsPerPixel : 8;
    GraphicsControlBlock gcb = NoGcb();
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            throw Failure("corrupt GIF file");
        if (type == TERMINATE_RECORD_TYPE)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            ReadExtension(gif, gcb);
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR)
                throw Failure("corrupt GIF image descriptor");
            // A zero screen takes the first image's right and bottom edges; for example, Left 10
            // and Width 90 give a width of 100.
            if (p.imageCount == 0 && (p.width < 1 || p.height < 1)) {
                p.width = gif->Image.Left + gif->Image.Width;
                p.height = gif->Image.Top + gif->Image.Height;
            }
            if (p.imageCount == frame && gif->Image.ColorMap)
                p.bitsPerSample = gif->Image.ColorMap->BitsPerPixel;
            ++p.imageCount;
            SkipCode(gif);
        } else {
            throw Failure("corrupt GIF record");
        }
    }
    // The size check runs only when at least one image was found.
    if (p.imageCount > 0 && !ImageSizeAllowed(p.width, p.height))
        throw Failure("image too large");
    return p;
}

// Composites frames 0 to frame in order on one ARGB canvas, because each frame draws over what
// earlier ones left. It returns as soon as the requested frame is drawn, so later records are
// never read.
Frame DecodeGif(const QByteArray& data, int frame)
{
    if (frame < 0)
        throw Failure("no such frame");
    GifReader r(data);
    GifFileType* gif = r.get();
    ScreenSize screen = Screen(gif);
    QImage canvas;
    QImage previous;
    // gcb holds the last graphic control block read since the previous image and applies to the
    // next image only.
    GraphicsControlBlock gcb = NoGcb();
    int index = 0;
    // Disposal of the frame drawn last, applied before the next one.
    int lastDisposal = DISPOSAL_UNSPECIFIED;
    QRect lastRect;
    std::vector<GifPixelType> line;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            throw Failure("corrupt GIF file");
        if (type == TERMINATE_RECORD_TYPE)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            GraphicsControlBlock g = NoGcb();
            if (ReadExtension(gif, g))
                gcb = g;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            throw Failure("corrupt GIF record");
        if (DGifGetImageDesc(gif) == GIF_ERROR)
            throw Failure("corrupt GIF image descriptor");
        const GifImageDesc& desc = gif->Image;
        if (canvas.isNull()) {
            if (screen.width < 1 || screen.height < 1)
                screen = {desc.Left + desc.Width, desc.Top + desc.Height};
            // 4096 * 8 / 12 is 2730 in integer arithmetic, used as the pixels-per-byte limit.
            if (!ImageSizeAllowed(screen.width, screen.height))
                throw Failure("image too large");
            // An LZW code stands for at most 4096 pixels, and codes of strings that
            // long are 12 bits wide.
            if (!PixelsPlausible(screen.width, screen.height, qint64(data.size()), 4096 * 8 / 12))
                throw Failure("file too small for the size it states");
            canvas = QImage(screen.width, screen.height, QImage::Format_ARGB32);
            if (canvas.isNull())
                throw Failure("out of memory");
            // Filling with 0 makes the whole canvas transparent black before the first frame.
            canvas.fill(0u);
        }
        if (desc.Width < 0 || desc.Height < 0 || desc.Width > 65535 || desc.Height > 65535)
            throw Failure("corrupt GIF image descriptor");

        // The previous frame's disposal runs now. Background clears its rectangle, clipped to the
        // canvas, to transparent. Previous restores the snapshot taken before that frame was
        // drawn.
        if (lastDisposal == DISPOSE_BACKGROUND) {
            const QRect clip = lastRect.intersected(canvas.rect());
            for (int y = clip.top(); y <= clip.bottom(); ++y)
                std::fill_n(reinterpret_cast<QRgb*>(canvas.scanLine(y)) + clip.left(), clip.width(), 0u);
        } else if (lastDisposal == DISPOSE_PREVIOUS && !previous.isNull()) {
            canvas = previous;
        }
        // A snapshot is kept only when the frame about to be drawn asks to be undone afterwards;
        // copy() makes it independent of later drawing on canvas.
        previous = gcb.DisposalMode == DISPOSE_PREVIOUS ? canvas.copy() : QImage();

        // A local colour table wins over the global one. With neither, or with an index past the
        // table, the pixel becomes opaque black.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        const int transparent = gcb.TransparentColor;
        // At least one element, so line.data() stays valid for a zero-width frame.
        line.resize(size_t(std::max(desc.Width, 1)));
        // Interlaced images come in four passes.
        static const int start[4] = {0, 4, 2, 1};
        static const int step[4] = {8, 8, 4, 2};
        std::vector<int> order;
        order.reserve(size_t(desc.Height));
        // Interlaced rows arrive in four passes, and order maps each decoded line to its row. For
        // example, a height of 5 gives the order 0, 4, 2, 1, 3.
        if (desc.Interlace) {
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < desc.Height; y += step[pass])
                    order.push_back(y);
        } else {
            for (int y = 0; y < desc.Height; ++y)
                order.push_back(y);
        }
        for (int y : order) {
            // Lines falling outside the canvas are still read, so the decoder stays in step with
            // the data.
            if (desc.Width > 0 && DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
                throw Failure("corrupt GIF image data");
            const int cy = desc.Top + y;
            if (cy < 0 || cy >= canvas.height())
                continue;
            QRgb* out = reinterpret_cast<QRgb*>(canvas.scanLine(cy));
            for (int x = 0; x < desc.Width; ++x) {
                const int cx = desc.Left + x;
                const int v = line[size_t(x)];
                // Pixels with the transparent index leave whatever the canvas already holds.
                if (cx < 0 || cx >= canvas.width() || v == transparent)
                    continue;
                if (map && v < map->ColorCount) {
                    const GifColorType& c = map->Colors[v];
                    out[cx] = qRgb(c.Red, c.Green, c.Blue);
                } else {
                    out[cx] = qRgb(0, 0, 0);
                }
            }
        }
        // An empty image still has its terminating block to skip.
        if (desc.Width == 0 || desc.Height == 0)
            SkipCode(gif);
        if (index == frame) {
            Frame f;
            f.image = canvas;
            return f;
        }
        ++index;
        // The frame's disposal and rectangle are kept for the next frame. Resetting gcb means a
        // following frame without its own extension gets no transparency or disposal.
        lastDisposal = gcb.DisposalMode;
        lastRect = QRect(desc.Left, desc.Top, desc.Width, desc.Height);
        gcb = NoGcb();
    }
    throw Failure("no such frame");
}

} // namespace qzs::codec
