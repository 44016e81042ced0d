#pragma once
// Small things every raster file needs: colour conversion between the stored
// 0x00BBGGRR form and Qt's ARGB, the "24-bit" bitmap form, decoding limits and
// atomic file output.
#include <QByteArray>
#include <QImage>
#include <QString>
#include "elements/QzTypes.h"

namespace qzs {

// Stored colour 0x00BBGGRR -> opaque QRgb 0xFFRRGGBB.
inline QRgb TColorToRgb(TColor c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
inline TColor RgbToTColor(QRgb rgb)
{
    return TColor(qRed(rgb)) | (TColor(qGreen(rgb)) << 8) | (TColor(qBlue(rgb)) << 16);
}

// "24-bit": no alpha. Converting just drops alpha, as setting a bitmap's pixel
// format does; transparent pixels keep their colour values.
QImage To24Bit(const QImage& image);
// "32-bit": straight (non-premultiplied) ARGB.
QImage To32Bit(const QImage& image);
bool Is32Bit(const QImage& image);
// A white 24-bit bitmap of the given size ("a freshly sized bitmap is white").
// Sizes below 1 give an empty (null) bitmap.
QImage NewWhiteBitmap(int width, int height);

// Limits for pictures from outside: a header may announce anything, we only
// allocate what fits below these.
constexpr int kMaxImageSide = 32767;
// The largest seal the program itself makes (900 mm at 500 dpi) must read back.
constexpr long long kMaxImagePixels = 17727LL * 17727;
constexpr long long kMaxImageFileBytes = 1024LL * 1024 * 1024;
bool ImageSizeAllowed(long long width, long long height);

// Pixels per inch of the screen, used where a file states no resolution.
int ScreenPixelsPerInch();

// Writes a file through a temporary file in the same folder that is renamed over
// the target only on commit(); an uncommitted temporary is removed.
class AtomicFile {
public:
    explicit AtomicFile(const QString& target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Local path of the temporary file (for libraries that open by name).
    const QString& tempPath() const { return m_temp; }
    void commit();
private:
    QString m_target;
    QString m_temp;
    bool m_done = false;
};

// Whole-file helpers; both raise the message given with the file name appended.
QByteArray ReadWholeFile(const QString& fileName, const QString& failMessage);
void WriteFileAtomic(const QString& fileName, const QByteArray& data, const QString& failMessage);

} // namespace qzs
