#pragma once
// Image file output. Every writer writes through a temporary file in the target's
// folder and renames it over the target only when the whole file is written, so a
// failure leaves any earlier file of that name as it was. Failures raise QzError
// with "图像保存失败!" (or "图像加载失败!" for a source that cannot be read) and
// the file name.
#include <functional>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include "elements/QzTypes.h"

namespace qzs {

// 8-bit RGB PNG of a 24-bit copy; with transparent, a tRNS chunk makes keyColor
// transparent.
void SavePngFile(const QImage& bitmap, const QString& fileName, bool transparent, TColor keyColor);
// RGBA PNG of a PNG file: alpha scaled by opacity/100, white fully transparent.
void SavePngWithOpacity(const QString& sourceFile, const QString& targetFile, int opacity);
// The same straight from a bitmap, without the plain PNG in between: the pixels of the
// result are those the file round trip gives.
void SavePngWithOpacity(const QImage& bitmap, const QString& targetFile, int opacity);
// TIFF (RGB, RGBA for a 32-bit bitmap, bilevel for a 1-bit one), LZW, with the
// resolution in inches.
void SaveTiffFile(const QImage& bitmap, const QString& fileName, float dpiX, float dpiY);
// 24-bit colour JFIF at the given quality.
void SaveJpegFile(const QImage& bitmap, const QString& fileName, int quality);
// BMP: BITMAPINFOHEADER, bottom-up, 32-bit for a 32-bit bitmap, otherwise 24-bit.
void SaveBmpFile(const QImage& bitmap, const QString& fileName);

struct ImageFileOptions {
    bool transparent = false; // PNG and GIF: white (GIF: keyColor) drops out
    TColor keyColor = clWhite;
    int opacity = 100;        // PNG below 100: RGBA with alpha scaled, white transparent
    int dpi = 96;             // written into the file while encoding (GIF has no field)
};
// Writes the image by the lower-case extension `ext`: "png", "bmp", "jpg", "tif", and GIF
// data for any other.
void WriteImageFileByType(QImage image, const QString& fileName, const QString& ext, const ImageFileOptions& o);

// The file types the program writes, each by every extension that names it (its own
// first): png; bmp; jpg, jpeg, jpe, jfif; tif, tiff; gif; svg; pdf.
struct ImageTypeName {
    const char* extension;
    const char* type;
};
extern const ImageTypeName kImageTypeNames[11];
// The type an extension (without the dot, any letter case) or a file name names;
// empty for any other.
QString ImageTypeOfExtension(const QString& ext);
QString ImageTypeOfName(const QString& fileName);

// A one-frame GIF ready to be saved.
class TGifPicture {
public:
    int width = 0;
    int height = 0;
    QList<QRgb> palette;        // the colour map as written
    int transparentIndex = -1;  // -1: no transparency
    QByteArray data;            // the whole GIF file
    void SaveToFile(const QString& fileName) const;
};
// At most 256 colours including the 20 static Windows colours, Floyd-Steinberg
// dithering, looping extension, and with transparent the first palette entry that
// equals keyColor and is used by a pixel as the transparent index.
TGifPicture MakeGifPicture(const QImage& bitmap, bool transparent, TColor keyColor);

// Writes dpi into the file's resolution fields (PNG pHYs, JFIF density, TIFF
// resolution of every page, BMP pels per metre); pixels, transparency and pages
// stay as they are. GIF and ICO have no such field and are left unchanged.
void SetImageFileDpi(const QString& fileName, int dpi);

// Deletes a file with retries; true when it is gone. After the last failed attempt
// raises "文件删除失败\r\n" + name when raiseOnFailure, else returns false.
bool DeleteFileRetry(const QString& fileName, bool raiseOnFailure, int attempts);

// Message boxes are shown by the front end; the core only asks.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_TOPMOST = 0x40000,
};
enum : int { IDOK = 1, IDCANCEL = 2 };

using MessageBoxHandler =
    std::function<int(const QString& text, QObject* owner, const QString& caption, unsigned flags)>;
// Installs the front end's message box; an empty handler restores the default,
// which shows nothing and answers IDOK.
void SetMessageBoxHandler(MessageBoxHandler handler);
int ShowMessageBox(const QString& text, QObject* owner = nullptr, const QString& caption = QString(),
                   unsigned flags = MB_OK);

} // namespace qzs
