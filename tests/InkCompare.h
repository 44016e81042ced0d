#pragma once
// Comparing the ink of two seals drawn at different resolutions.
#include <QImage>
#include <QSize>
#include <cmath>

namespace qzs::test {

// More than a third of a full red.
inline bool isInk(QRgb p) { return 3 * 255 - qRed(p) - qGreen(p) - qBlue(p) >= 170; }

// The finer seal on the pixels of the coarser one: each coarse pixel averages the fine
// pixels whose centres fall into it, found through the same map as the positions (the
// panel lies at (1, 1) of the bitmap and keeps its 5-pixel margin).
inline QImage onCoarseGrid(const QImage& fine, int fineDpi, QSize coarseSize, int coarseDpi)
{
    const double k = double(fineDpi) / coarseDpi;
    auto toFine = [&](double coarse) { return 1 + 5 + (coarse - 1 - 5) * k; };
    QImage out(coarseSize, QImage::Format_RGB32);
    for (int y = 0; y < coarseSize.height(); ++y)
        for (int x = 0; x < coarseSize.width(); ++x) {
            const int x0 = int(std::ceil(toFine(x) - 0.5)), x1 = int(std::ceil(toFine(x + 1) - 0.5));
            const int y0 = int(std::ceil(toFine(y) - 0.5)), y1 = int(std::ceil(toFine(y + 1) - 0.5));
            long r = 0, g = 0, b = 0, n = 0;
            for (int fy = y0; fy < y1; ++fy)
                for (int fx = x0; fx < x1; ++fx) {
                    const QRgb p = fine.valid(fx, fy) ? fine.pixel(fx, fy) : qRgb(255, 255, 255);
                    r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
                }
            out.setPixel(x, y, n ? qRgb(int(r / n), int(g / n), int(b / n)) : qRgb(255, 255, 255));
        }
    return out;
}

// Share of the ink of `ref` that finds ink in `other` within one pixel.
inline double inkAgreement(const QImage& ref, const QImage& other)
{
    long inked = 0, matched = 0;
    for (int y = 0; y < ref.height(); ++y)
        for (int x = 0; x < ref.width(); ++x) {
            if (!isInk(ref.pixel(x, y)))
                continue;
            ++inked;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = other.valid(x + dx, y + dy) && isInk(other.pixel(x + dx, y + dy));
            matched += found;
        }
    return inked ? double(matched) / inked : 0.0;
}

} // namespace qzs::test
