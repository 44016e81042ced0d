/*
 * Shared fixtures for the raster tests: builders of seal-like and solid bitmaps, whole-file read
 * and write helpers that report failures through gtest, an RGB-only comparison, and
 * EXPECT_QZERROR, which checks that a statement throws QzError with an exact message. PrintTo
 * overloads make gtest print sizes and ink rectangles as numbers.
 */
#pragma once
// Fixtures for the raster tests: seal-like bitmaps and file helpers.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

#include "elements/QzTypes.h"

namespace qzs::test {

// A red ring with a few strokes on white, 24-bit.
inline QImage SealImage(int size = 120)
{
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Pen widths scale with size, 1/20 for the ring and 1/40 for the strokes, so at 120 the ring
    // pen is 6 px and small seals still show their shape.
    p.setPen(QPen(QColor(255, 0, 0), size / 20.0));
    p.drawEllipse(QRectF(size * 0.1, size * 0.1, size * 0.8, size * 0.8));
    p.setPen(QPen(QColor(230, 0, 0), size / 40.0));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(size * (0.3 + 0.08 * i), size * 0.35), QPointF(size * (0.3 + 0.08 * i), size * 0.65));
    p.drawLine(QPointF(size * 0.3, size * 0.5), QPointF(size * 0.7, size * 0.5));
    return img;
}

inline QImage Solid(int w, int h, QRgb c, QImage::Format f = QImage::Format_RGB32)
{
    QImage img(w, h, f);
    img.fill(c);
    return img;
}

inline QByteArray ReadAll(const QString& name)
{
    QFile f(name);
    // A failed open is recorded but not fatal; readAll then gives empty bytes.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

inline void WriteAll(const QString& name, const QByteArray& data)
{
    QFile f(name);
    // ASSERT only returns from this helper, so the calling test carries on after a failed write.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

// Same pixels ignoring alpha.
inline bool SameRgb(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    // Both are converted to ARGB32 so different formats compare; alpha is masked off below.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i)
            if ((x.pixel(i, j) & 0xFFFFFF) != (y.pixel(i, j) & 0xFFFFFF))
                return false;
    return true;
}

// Fails if stmt returns normally; an exception of another type is not caught here.
#define EXPECT_QZERROR(stmt, expected)                                                     \
    do {                                                                                   \
        try {                                                                              \
            stmt;                                                                          \
            ADD_FAILURE() << "no error from " #stmt;                                       \
        } catch (const ::qzs::QzError& e) {                                                \
            EXPECT_EQ(e.message().toStdString(), QString(expected).toStdString());         \
        }                                                                                  \
    } while (0)

} // namespace qzs::test

#include "raster/BitmapOps.h"

namespace qzs {
// Sizes and rectangles in a failure read as numbers, not bytes.
inline void PrintTo(const TSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }
inline void PrintTo(const TInkRect& r, std::ostream* os)
{
    *os << "{" << r.left << "," << r.top << " .. " << r.right << "," << r.bottom << "}";
}
} // namespace qzs
