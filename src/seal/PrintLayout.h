#pragma once
// Where the print image lands on the paper. Everything is in millimetres from the
// paper's top-left corner, so the same layout holds at any printer resolution.
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <functional>

namespace qzs {

// Nine places inside the margins, row by row from the top-left.
enum class PrintPosition { TopLeft, TopCenter, TopRight, CenterLeft, Center, CenterRight, BottomLeft, BottomCenter, BottomRight };
enum class PrintSizeMode { Normal, FitToPage, StretchToPage, SpecifiedSize };

struct PrintSettings {
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10; // mm
    PrintPosition position = PrintPosition::TopLeft;
    PrintSizeMode sizeMode = PrintSizeMode::Normal;
    double width = 40, height = 40; // mm, for SpecifiedSize
    double gamma = 1.0;

    static constexpr double MaxMargin = 1000;
    static constexpr double MinSize = 1, MaxSize = 2000;
    static constexpr double MinGamma = 0.1, MaxGamma = 10;
    // Brings every value into its range (settings read from a file may hold anything).
    void normalise();
    bool operator==(const PrintSettings&) const = default;
};

// Captions of the choices, in enum order, in the user's language.
QStringList PrintPositionNames();
// Normal (true size), fit to page, stretch to page, specified size.
QStringList PrintSizeModeNames(); // "原始大小", "适合页面", "拉伸到页面", "指定大小"

// The image's rectangle on the paper. "Normal" is the image's true size at imageDpi;
// the others fill or fit the area inside the margins, or take the given size. The
// rectangle then sits at the chosen place of that area.
QRectF PrintRectMm(const PrintSettings& s, QSizeF paperMm, QSize imagePixels, int imageDpi);

// The image handed to the printer: the preview as it is shown, on white and without
// alpha (a transparent seal prints on the paper's white).
QImage PrintImage(const QImage& preview);
// out = 255 * (in / 255) ^ (1 / gamma) on each colour channel; 1 leaves the image alone.
QImage ApplyPrintGamma(const QImage& image, double gamma);
// The same on one colour, alpha kept; empty when the gamma changes nothing.
std::function<QRgb(QRgb)> PrintGammaMap(double gamma);

} // namespace qzs
