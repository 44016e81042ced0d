/*
 * Builds the 8 by 8 tiles of the hatch brush styles. Each style is eight row bit masks, either
 * written out or computed by the dithering and diagonal helpers when the table is first used.
 * HatchTile paints the foreground where a bit is set and the background elsewhere, and it softens
 * the three thin diagonal styles. Both public functions clamp the style index, so any integer
 * picks a table entry.
 */
#include "elements/HatchStyles.h"

#include <algorithm>
#include <array>

namespace qzs {

namespace {

using Rows = std::array<std::uint8_t, 8>; // bit 7 is the leftmost pixel

struct Style {
    const char* name;
    Rows rows;
};

// Ordered dither threshold map: a tile of n percent inks the cells below n% of 64.
constexpr std::uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

constexpr Rows percent(int pct)
{
    Rows r{};
    // Integer division sets the threshold, so 25 gives a limit of 16 and 5 gives 3; every cell
    // whose map value lies below the limit is inked.
    const int limit = pct * 64 / 100;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (kBayer[y][x] < limit)
                r[y] |= static_cast<std::uint8_t>(0x80 >> x);
    return r;
}

constexpr Rows diagonal(int period, int width, bool downward)
{
    Rows r{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The double remainder keeps t within 0..period-1 when x - y is negative. Downward
            // lines ink t from 0 up to width-1, and upward lines ink from period-1 down to
            // period-width. With period 8 and width 1, downward inks x == y and upward inks x + y
            // == 7.
            const int t = downward ? ((x - y) % period + period) % period : (x + y) % period;
            const int start = downward ? 0 : period - 1;
            for (int k = 0; k < width; ++k)
                if (t == ((downward ? start + k : start - k) + period) % period)
                    r[y] |= static_cast<std::uint8_t>(0x80 >> x);
        }
    return r;
}

constexpr Rows orRows(Rows a, Rows b)
{
    // A cell is inked when either tile inks it.
    for (int i = 0; i < 8; ++i)
        a[i] |= b[i];
    return a;
}

const std::array<Style, HatchStyleCount>& styles()
{
    // The order fixes each style's number, which smoothed() relies on.
    static const std::array<Style, HatchStyleCount> s = {{
        {"Horizontal", {0xFF, 0, 0, 0, 0, 0, 0, 0}},
        {"Vertical", {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
        {"ForwardDiagonal", diagonal(8, 1, true)},
        {"BackwardDiagonal", diagonal(8, 1, false)},
        {"Cross", {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
        {"DiagonalCross", orRows(diagonal(8, 1, true), diagonal(8, 1, false))},
        {"05Percent", percent(5)},
        {"10Percent", percent(10)},
        {"20Percent", percent(20)},
        {"25Percent", percent(25)},
        {"30Percent", percent(30)},
        {"40Percent", percent(40)},
        {"50Percent", percent(50)},
        {"60Percent", percent(60)},
        {"70Percent", percent(70)},
        {"75Percent", percent(75)},
        {"80Percent", percent(80)},
        {"90Percent", percent(90)},
        {"LightDownwardDiagonal", diagonal(4, 1, true)},
        {"LightUpwardDiagonal", diagonal(4, 1, false)},
        {"DarkDownwardDiagonal", diagonal(4, 2, true)},
        {"DarkUpwardDiagonal", diagonal(4, 2, false)},
        {"WideDownwardDiagonal", diagonal(8, 3, true)},
        {"WideUpwardDiagonal", diagonal(8, 3, false)},
        {"LightVertical", {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}},
        {"LightHorizontal", {0xFF, 0, 0, 0, 0xFF, 0, 0, 0}},
        {"NarrowVertical", {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
        {"NarrowHorizontal", {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0}},
        {"DarkVertical", {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}},
        {"DarkHorizontal", {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0}},
        {"DashedDownwardDiagonal", {0, 0, 0x88, 0x44, 0x22, 0x11, 0, 0}},
        {"DashedUpwardDiagonal", {0, 0, 0x11, 0x22, 0x44, 0x88, 0, 0}},
        {"DashedHorizontal", {0xF0, 0, 0, 0, 0x0F, 0, 0, 0}},
        {"DashedVertical", {0x80, 0x80, 0x80, 0x80, 0x08, 0x08, 0x08, 0x08}},
        {"SmallConfetti", {0x80, 0x10, 0x02, 0x20, 0x01, 0x08, 0x40, 0x04}},
        {"LargeConfetti", {0xB1, 0x30, 0x03, 0x1B, 0xD8, 0xC0, 0x0C, 0x8D}},
        {"ZigZag", {0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18}},
        {"Wave", {0, 0x18, 0x25, 0xC0, 0, 0x18, 0x25, 0xC0}},
        {"DiagonalBrick", {0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81}},
        {"HorizontalBrick", {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08}},
        {"Weave", {0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51}},
        {"Plaid", {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0}},
        {"Divot", {0, 0x20, 0x10, 0x20, 0, 0x02, 0x04, 0x02}},
        {"DottedGrid", {0xAA, 0, 0x80, 0, 0x80, 0, 0x80, 0}},
        {"DottedDiamond", {0x80, 0, 0x22, 0, 0x08, 0, 0x22, 0}},
        {"Shingle", {0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01}},
        {"Trellis", {0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99}},
        {"Sphere", {0x77, 0x89, 0x8F, 0x8F, 0x77, 0x98, 0xF8, 0xF8}},
        {"SmallGrid", {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}},
        {"SmallCheckerBoard", {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33}},
        {"LargeCheckerBoard", {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F}},
        {"OutlinedDiamond", {0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41, 0x80}},
        {"SolidDiamond", {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00}},
    }};
    return s;
}

// Indices 2, 3 and 5 are the forward, backward and crossed one-pixel diagonals of the table.
bool smoothed(int style) { return style == 2 || style == 3 || style == 5; }

QRgb blend(const QColor& a, const QColor& b, double t)
{
    // t is the share of a, so 0.3 gives thirty percent foreground.
    return qRgb(qRound(a.red() * t + b.red() * (1 - t)), qRound(a.green() * t + b.green() * (1 - t)),
                qRound(a.blue() * t + b.blue() * (1 - t)));
}

} // namespace

QImage HatchTile(int style, const QColor& foreground, const QColor& background)
{
    style = std::clamp(style, 0, HatchStyleMax);
    const Rows& rows = styles()[style].rows;
    // Adding 8 before the remainder wraps -1 to 7 and 8 to 0, so neighbour tests see the opposite
    // edge and tiled copies join without seams.
    auto ink = [&](int x, int y) { return (rows[(y + 8) % 8] >> (7 - (x + 8) % 8)) & 1; };
    QImage tile(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            QRgb c = ink(x, y) ? foreground.rgb() : background.rgb();
            if (!ink(x, y) && smoothed(style)) {
                // soften the steps of the thin diagonals, as an anti-aliased line does
                const int n = ink(x - 1, y) + ink(x + 1, y) + ink(x, y - 1) + ink(x, y + 1);
                if (n >= 2)
                    c = blend(foreground, background, 0.3);
            }
            // Alpha is forced opaque, whatever the colours carry.
            tile.setPixel(x, y, c | 0xFF000000u);
        }
    return tile;
}

const char* HatchStyleName(int style)
{
    // The clamp is the same as in HatchTile, so the name always matches the tile drawn for an
    // index.
    return styles()[std::clamp(style, 0, HatchStyleMax)].name;
}

} // namespace qzs
