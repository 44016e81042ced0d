#pragma once
// Loading pictures (BMP, JPEG, PNG, GIF, ICO, TIFF) into bitmaps and finding out
// what a picture file holds. The format is told by the content, not the name.
// Transparent parts of a picture come out white.
#include <QImage>
#include <QString>
#include "raster/ImageCodecs.h"

namespace qzs {

// Parameters of image `frame` as the file states them (resolutions 0 when none).
// Raises "图像信息获取失败!" + name when the file cannot be read or is no picture.
ImageParams ReadImageParams(const QString& fileName, int frame);

// bitmap = the frame over white, 1-bit for a 1-bit one-sample picture, else
// 24-bit. Returns the frame's horizontal resolution (the vertical one when the
// horizontal is not stated, the screen's when neither is).
float LoadPictureFrame(const QString& fileName, QImage& bitmap, int frameIndex);
// Frame 0, then converted to format (callers pass QImage::Format_RGB32, "24-bit").
float LoadPictureFile(const QString& fileName, QImage& bitmap, QImage::Format format);
// The first image as the file holds it, transparent parts kept (straight ARGB32).
// Raises "图像加载失败!" + name + the reason.
QImage LoadPictureKeepingAlpha(const QString& fileName);
// Its decoding, on bytes in memory; raises codec::Failure.
QImage DecodePictureKeepingAlpha(const QByteArray& data);
// The first image over white, 24-bit.
void LoadPictureGdiplus(const QString& fileName, QImage& bitmap);
// A GIF's first image over white.
void LoadGifFile(const QString& fileName, QImage& bitmap);

struct TImageInfo {
    int width = 0;
    int height = 0;
    int dpiX = 0;
    int dpiY = 0;
};
// Size and resolution of one image; a missing resolution is taken from the other
// axis, then from the screen.
TImageInfo GetImageInfo(const QString& fileName, int frameIndex);
int GetImageDpi(const QString& fileName, int frameIndex);
// Number of images (at least 1), or an error.
int CountImagesInFile(const QString& fileName);

struct TDialogFilter {
    QString filter;
    QString defaultExt;
    bool operator==(const TDialogFilter&) const = default;
};
// Filter of the open-picture dialog for an extension list such as
// "*.bmp,*.jpg,*.png"; an explicit default extension replaces the derived one.
TDialogFilter SetPictureDialogFilter(const QString& extensions, const QString& defaultExt = QString());

} // namespace qzs
