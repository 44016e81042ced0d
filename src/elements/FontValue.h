#pragma once
// A font as the seal stores it: face, signed height, size, own resolution, pitch,
// character set, style bits and colour. It round-trips exactly through the stored
// font description string and converts to a QFont for drawing.
#include "elements/QzTypes.h"
#include <QFont>
#include <QString>

namespace qzs {

enum FontStyleBits { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct FontValue {
    QString name = QStringLiteral("宋体");
    int height = -13;          // < 0: character height in pixels; > 0: cell height
    int size = 10;             // points
    int pixelsPerInch = 96;    // the font's own resolution
    int pitch = 0;             // 0 default, 1 variable, 2 fixed
    int charset = 134;         // GB2312
    int style = 0;             // FontStyleBits
    TColor color = clRed;

    // Setting one of height and size derives the other at the font's own resolution.
    void setHeight(int h)
    {
        height = h;
        size = -MulDiv(h, 72, pixelsPerInch);
    }
    void setSize(int points)
    {
        size = points;
        height = -MulDiv(points, pixelsPerInch, 72);
    }
    bool bold() const { return style & fsBold; }
    bool italic() const { return style & fsItalic; }

    // A font of the given character height in pixels (negative height), GB2312.
    static FontValue pixels(const QString& face, int px, TColor colour = clRed, int styleBits = 0)
    {
        FontValue f;
        f.name = face;
        f.style = styleBits;
        f.color = colour;
        f.setHeight(-px);
        return f;
    }

    bool operator==(const FontValue&) const = default;
};

} // namespace qzs
