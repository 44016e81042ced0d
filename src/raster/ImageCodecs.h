#pragma once
// The codecs behind the picture loaders and the image writers. They work on bytes
// in memory and raise codec::Failure; the file-level functions turn that into the
// program's messages with the file name.
#include <stdexcept>
#include <string>
#include <QByteArray>
#include <QImage>
#include <QString>
#include "elements/QzTypes.h"

namespace qzs {

enum class ImageFileType { Unknown, Bmp, Jpeg, Png, Gif, Tiff, Ico };

// Lower-case short name ("png", "jpeg" ...; "unknown").
QString ImageFileTypeName(ImageFileType type);

// What a file holds, for one image of it.
struct ImageParams {
    ImageFileType type = ImageFileType::Unknown;
    int width = 0;
    int height = 0;
    int bitsPerSample = 0;
    int samplesPerPixel = 0;
    int dpiX = 0; // 0 or less: the file states none
    int dpiY = 0;
    int imageCount = 0;
};

namespace codec {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One decoded image: straight ARGB32, transparent parts still transparent.
struct Frame {
    QImage image;
    double dpiX = 0; // 0: none stated
    double dpiY = 0;
};

// The reason of a failure as the program's messages give it ("内存不足" for a lack of
// memory, the codec's own words otherwise).
QString FailureReason(const Failure& failure);

ImageFileType DetectType(const QByteArray& data);

// Parameters of image `frame` (type Unknown when the bytes are no known format).
ImageParams Probe(const QByteArray& data, int frame);
// Decodes image `frame`; Failure for a bad file or a frame that does not exist.
Frame Decode(const QByteArray& data, int frame);

ImageParams ProbePng(const QByteArray& data);
Frame DecodePng(const QByteArray& data);
ImageParams ProbeJpeg(const QByteArray& data);
Frame DecodeJpeg(const QByteArray& data);
ImageParams ProbeGif(const QByteArray& data, int frame);
Frame DecodeGif(const QByteArray& data, int frame);
ImageParams ProbeTiff(const QByteArray& data, int frame);
Frame DecodeTiff(const QByteArray& data, int frame);
ImageParams ProbeBmp(const QByteArray& data);
Frame DecodeBmp(const QByteArray& data);
ImageParams ProbeIco(const QByteArray& data, int frame);
Frame DecodeIco(const QByteArray& data, int frame);

// Encoders take an optional resolution (dpi > 0) that goes into the file as it is
// written, so a save needs no second pass over the file to stamp it.
// RGB PNG (colour type 2) of a 24-bit image, with the key colour in tRNS if asked.
QByteArray EncodePng(const QImage& image, bool transparent, TColor key, int dpi = 0);
// RGBA PNG (colour type 6) of a straight ARGB32 image.
QByteArray EncodePngRgba(const QImage& image);
QByteArray EncodePngWithOpacity(const QImage& image, int opacity, int dpi = 0);
// 24-bit colour JFIF.
QByteArray EncodeJpeg(const QImage& image, int quality, int dpi = 0);
// BITMAPINFOHEADER, bottom-up, 32-bit for a 32-bit image, else 24-bit.
QByteArray EncodeBmp(const QImage& image, int pelsPerMeter = 0);

// Resolution stamping on encoded bytes; pixels are not touched.
QByteArray SetPngDpi(const QByteArray& png, int dpi);
QByteArray SetJpegDpi(const QByteArray& jpeg, int dpi);
QByteArray SetBmpDpi(const QByteArray& bmp, int dpi);

// The BMP header's pels per metre for a resolution.
int BmpPelsPerMeter(int dpi);
// Dots per inch from pixels per metre, and back.
int PpmToDpi(double ppm);
int DpiToPpm(int dpi);

} // namespace codec
} // namespace qzs
