#pragma once
// A seal-sized bitmap for the benchmarks (40 mm at 3000 dpi is 4724 pixels square): a red
// ring on white, with whatever a benchmark draws inside it.
#include <QImage>
#include <QPainter>

namespace qzs::bench {

constexpr int kSealSide = 4724;

template <class Inside>
QImage RingSeal(const Inside& inside)
{
    QImage img(kSealSide, kSealSide, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 0, 0), kSealSide / 30.0));
    p.drawEllipse(QRectF(kSealSide * 0.05, kSealSide * 0.05, kSealSide * 0.9, kSealSide * 0.9));
    inside(p);
    return img;
}

} // namespace qzs::bench
