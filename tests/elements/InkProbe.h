/*
 * Provides helpers that tests use to paint an element onto a white RGB32 canvas and then measure
 * its ink. inkBox gives the box that bounds the ink, and inkCount counts ink pixels. Both take an
 * optional area, which is clipped to the image, and a null area means the whole image.
 */
#pragma once
// Pixel probes for the element tests: a white canvas and where the ink fell.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

namespace qzs::test {

inline QImage whiteCanvas(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Anything clearly darker than white counts as ink.
inline bool isInk(QRgb c) { return qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200; }
inline bool isWhite(QRgb c) { return (c & 0xFFFFFF) == 0xFFFFFF; }

inline QRect inkBox(const QImage& img, const QRect& area = QRect())
{
    const QRect r = area.isNull() ? img.rect() : area.intersected(img.rect());
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (isInk(img.pixel(x, y))) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // x1 stays -1 when no pixel is ink, and a null QRect then reports an empty image.
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

inline int inkCount(const QImage& img, const QRect& area = QRect())
{
    const QRect r = area.isNull() ? img.rect() : area.intersected(img.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += isInk(img.pixel(x, y));
    return n;
}

// Element must provide paint(QPainter&). The painter is ended before the image is returned, so the
// drawing is finished.
template <class Element>
QImage render(Element& e, int w, int h)
{
    QImage img = whiteCanvas(w, h);
    QPainter p(&img);
    e.paint(p);
    p.end();
    return img;
}

} // namespace qzs::test
