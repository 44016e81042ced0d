// Picks the codec by the file's content, never by its name.
#include "raster/ImageCodecs.h"

#include <QCoreApplication>
#include <cstring>

namespace qzs {

// Unknown breaks out of the switch, so it shares the "unknown" fallback with any value outside the
// enum.
QString ImageFileTypeName(ImageFileType type)
{
    switch (type) {
    case ImageFileType::Bmp: return QStringLiteral("bmp");
    case ImageFileType::Jpeg: return QStringLiteral("jpeg");
    case ImageFileType::Png: return QStringLiteral("png");
    case ImageFileType::Gif: return QStringLiteral("gif");
    case ImageFileType::Tiff: return QStringLiteral("tiff");
    case ImageFileType::Ico: return QStringLiteral("ico");
    case ImageFileType::Unknown: break;
    }
    return QStringLiteral("unknown");
}

namespace codec {

QString FailureReason(const Failure& failure)
{
    // Only this exact text, which DecodeJpeg throws when its QImage cannot be allocated, gets the
    // translated message; any other wording is passed through as UTF-8, untranslated.
    if (std::strcmp(failure.what(), "out of memory") == 0)
        return QCoreApplication::translate("qzs", "内存不足");
    return QString::fromUtf8(failure.what());
}

ImageFileType DetectType(const QByteArray& data)
{
    const auto* d = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype n = data.size();
    // Each test checks the length before reading, so no byte past the end is touched; an empty
    // array falls through every test to Unknown.
    if (n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0)
        return ImageFileType::Png;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF)
        return ImageFileType::Jpeg;
    if (n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0))
        return ImageFileType::Gif;
    if (n >= 4 && (std::memcmp(d, "II*\0", 4) == 0 || std::memcmp(d, "MM\0*", 4) == 0))
        return ImageFileType::Tiff;
    // Two bytes are enough here, so any data starting with "BM" counts as a bitmap whatever
    // follows, and a later decode has to reject what is not one.
    if (n >= 2 && d[0] == 'B' && d[1] == 'M')
        return ImageFileType::Bmp;
    // The first word must be zero and the second word must be 1 or 2 (little-endian), so this test
    // is the only one that accepts data starting with zero bytes.
    if (n >= 6 && d[0] == 0 && d[1] == 0 && (d[2] == 1 || d[2] == 2) && d[3] == 0)
        return ImageFileType::Ico;
    return ImageFileType::Unknown;
}

// Only Gif, Tiff and Ico pass the frame on; the other probes describe their one image whatever
// frame is asked, while Decode rejects a nonzero frame for them.
ImageParams Probe(const QByteArray& data, int frame)
{
    const ImageFileType type = DetectType(data);
    ImageParams p;
    switch (type) {
    case ImageFileType::Png: p = ProbePng(data); break;
    case ImageFileType::Jpeg: p = ProbeJpeg(data); break;
    case ImageFileType::Gif: p = ProbeGif(data, frame); break;
    case ImageFileType::Tiff: p = ProbeTiff(data, frame); break;
    case ImageFileType::Bmp: p = ProbeBmp(data); break;
    case ImageFileType::Ico: p = ProbeIco(data, frame); break;
    // Unknown bytes are not an error here: the default ImageParams comes back with type Unknown
    // and every size zero.
    case ImageFileType::Unknown: return p;
    }
    return p;
}

Frame Decode(const QByteArray& data, int frame)
{
    const ImageFileType type = DetectType(data);
    // single is also true for Unknown, so unknown data with frame 1 fails as "no such frame"
    // before the type is checked; frame -1 fails for every type.
    const bool single = type != ImageFileType::Gif && type != ImageFileType::Tiff && type != ImageFileType::Ico;
    if (frame < 0 || (single && frame != 0))
        throw Failure("no such frame");
    switch (type) {
    case ImageFileType::Png: return DecodePng(data);
    case ImageFileType::Jpeg: return DecodeJpeg(data);
    case ImageFileType::Gif: return DecodeGif(data, frame);
    case ImageFileType::Tiff: return DecodeTiff(data, frame);
    case ImageFileType::Bmp: return DecodeBmp(data);
    case ImageFileType::Ico: return DecodeIco(data, frame);
    case ImageFileType::Unknown: break;
    }
    // Reached only for Unknown data with frame 0.
    throw Failure("unknown image type");
}

} // namespace codec
} // namespace qzs
