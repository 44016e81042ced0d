#pragma once
// Helpers for tests that generate seals.
#include "seal/SealComposition.h"

#include <QFile>
#include <QImage>

namespace qzs::test {

// A design with nothing on it but what a test adds: no texts, no star, no frame.
inline void ClearDesign(SealComposition& c)
{
    SealDesign& d = c.design();
    for (int i = 1; i <= 4; ++i)
        d.setText(ArcControls(i).text, "");
    for (int i = 1; i <= 7; ++i)
        d.setText(SubTextControls(i).text, "");
    d.setChecked("chk_star_s", false);
    c.ControlChanged("chk_star_s");
    d.setText("e_line", "0");
    c.ControlChanged("e_line");
}

inline QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool IsWhite(QRgb p) { return (p & 0xFFFFFF) == 0xFFFFFF; }

inline int InkCount(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += !IsWhite(img.pixel(x, y));
    return n;
}

} // namespace qzs::test
