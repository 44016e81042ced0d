#include "raster/PictureLoad.h"
#include "raster/RasterCommon.h"
#include "seal/SealComposition.h"
#include "tools/AgeEffect.h"
#include "tools/ToolFiles.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace qzs;

namespace {

// The seal of a first start, 40 mm across, generated at the given resolution; its ring
// as drawn (4 pixels) or as thick as given.
QImage DefaultSeal(int dpi, int ringPixels = 0)
{
    SealComposition c;
    c.design().setText("se_qxd", QString::number(dpi));
    if (ringPixels > 0)
        c.design().setText("e_line", QString::number(ringPixels));
    c.ApplyAllControls();
    c.Generate();
    return To24Bit(c.storedSeal());
}

const QImage& Seal96()
{
    static const QImage seal = DefaultSeal(96);
    return seal;
}

const QImage& Seal300()
{
    static const QImage seal = DefaultSeal(300);
    return seal;
}

// A ring of 1 mm at 300 dpi, as many seals have: room for gaps inside the ink.
const QImage& ThickSeal300()
{
    static const QImage seal = DefaultSeal(300, 12);
    return seal;
}

QImage Aged(const QImage& seal, int strength, std::uint64_t seed, double dpi)
{
    QImage out = seal.copy();
    TAgeOptions o;
    o.strength = strength;
    o.seed = seed;
    o.dpi = dpi;
    EXPECT_TRUE(AgeBitmap(out, o));
    return out;
}

// How much ink a pixel holds: its densest channel's distance from white, 0 .. 255.
int Ink(QRgb c)
{
    return 255 - std::min({qRed(c), qGreen(c), qBlue(c)});
}

double TotalInk(const QImage& img)
{
    double sum = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            sum += Ink(img.pixel(x, y));
    return sum;
}

// Solid ink (at least half of full) before.
bool Solid(const QImage& before, int x, int y)
{
    return Ink(before.pixel(x, y)) >= 128;
}

// Pixels that were solid ink and kept less than a quarter of it.
std::vector<bool> RemovedInk(const QImage& before, const QImage& after)
{
    std::vector<bool> removed(size_t(before.width()) * before.height());
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            removed[size_t(y) * before.width() + x]
                = Solid(before, x, y) && Ink(after.pixel(x, y)) * 4 < Ink(before.pixel(x, y));
    return removed;
}

int SolidCount(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += Solid(img, x, y);
    return n;
}

// Sizes of the 8-connected groups of set pixels.
std::vector<int> GroupSizes(std::vector<bool> set, int w, int h)
{
    std::vector<int> sizes;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (!set[size_t(start)])
            continue;
        int n = 0;
        set[size_t(start)] = false;
        stack.push_back(start);
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++n;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = p % w + dx, y = p / w + dy;
                    if (x < 0 || y < 0 || x >= w || y >= h || !set[size_t(y) * w + x])
                        continue;
                    set[size_t(y) * w + x] = false;
                    stack.push_back(y * w + x);
                }
        }
        sizes.push_back(n);
    }
    return sizes;
}

double GapShare(const QImage& before, const QImage& after)
{
    const std::vector<bool> removed = RemovedInk(before, after);
    return double(std::count(removed.begin(), removed.end(), true)) / SolidCount(before);
}

QImage Padded(const QImage& img, int left, int top, int right, int bottom)
{
    QImage out(img.width() + left + right, img.height() + top + bottom, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter(&out).drawImage(left, top, img);
    return out;
}

} // namespace

TEST(AgeEffect, StrengthZeroLeavesEveryPixel)
{
    QImage argb = Seal96().convertToFormat(QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(0, 0, 0, 0));
    for (const QImage& seal : {Seal96(), Seal300(), argb})
        for (int strength : {0, -5}) {
            QImage img = seal.copy();
            TAgeOptions o;
            o.strength = strength;
            o.seed = 3;
            EXPECT_TRUE(AgeBitmap(img, o));
            EXPECT_EQ(img.format(), seal.format());
            EXPECT_EQ(img, seal);
        }
}

TEST(AgeEffect, TheSameSeedGivesTheSamePixelsAndAnotherSeedOthers)
{
    for (int strength : {30, 90}) {
        const QImage a = Aged(Seal300(), strength, 11, 300);
        EXPECT_EQ(Aged(Seal300(), strength, 11, 300), a);
        const QImage b = Aged(Seal300(), strength, 12, 300);
        int inkPixels = 0, differ = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (Ink(Seal300().pixel(x, y)) > 0) {
                    ++inkPixels;
                    differ += a.pixel(x, y) != b.pixel(x, y);
                }
        EXPECT_GT(differ, inkPixels / 4) << strength;
    }
}

// Rows are aged in bands, one per core; where the bands meet, and how much paper lies
// around the seal, must not show.
TEST(AgeEffect, NeitherBandsNorMarginsShow)
{
    const QImage& seal = Seal96(); // 153 rows: two bands on two cores, meeting at row 76
    const QImage padded = Padded(seal, 37, 60, 5, 0); // 213 rows: they meet at seal row 46
    for (std::uint64_t seed : {1, 2}) {
        const QImage alone = Aged(seal, 70, seed, 96);
        const QImage inPadding = Aged(padded, 70, seed, 96);
        EXPECT_EQ(inPadding.copy(37, 60, seal.width(), seal.height()), alone) << seed;
    }
}

// A picture that shares its pixels with another (as a window's copy does) is aged on
// its own pixels, all of them, and the other keeps its own.
TEST(AgeEffect, ASharedPictureAgesWholeAndAlone)
{
    const QImage expected = Aged(Seal300(), 80, 6, 300);
    for (int i = 0; i < 10; ++i) {
        QImage shared = Seal300();
        TAgeOptions o;
        o.strength = 80;
        o.seed = 6;
        o.dpi = 300;
        ASSERT_TRUE(AgeBitmap(shared, o));
        ASSERT_EQ(shared, expected) << i;
    }
    EXPECT_EQ(Seal300(), DefaultSeal(300));
}

TEST(AgeEffect, MoreStrengthLeavesLessInk)
{
    for (int dpi : {96, 300}) {
        const QImage& seal = dpi == 96 ? Seal96() : Seal300();
        for (std::uint64_t seed : {1, 2, 3}) {
            double before = TotalInk(seal);
            for (int strength : {30, 60, 90}) {
                const double now = TotalInk(Aged(seal, strength, seed, dpi));
                EXPECT_LT(now, before * 0.95) << dpi << " dpi, seed " << seed << ", strength " << strength;
                before = now;
            }
        }
    }
}

// Ink soaks a little into the paper, never more than 3 pixels from the seal's own ink;
// paper farther away stays white.
TEST(AgeEffect, NoInkMoreThanThreePixelsOutsideTheSeal)
{
    for (int dpi : {96, 300}) {
        const QImage& seal = dpi == 96 ? Seal96() : Seal300();
        const int w = seal.width(), h = seal.height();
        std::vector<bool> near(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (Ink(seal.pixel(x, y)) > 0)
                    for (int dy = -3; dy <= 3; ++dy)
                        for (int dx = -3; dx <= 3; ++dx)
                            if (dx * dx + dy * dy <= 9 && x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h)
                                near[size_t(y + dy) * w + x + dx] = true;
        for (int strength : {30, 60, 90, 100}) {
            const QImage aged = Aged(seal, strength, 5, dpi);
            int outside = 0, bled = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const bool ink = (aged.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
                    outside += ink && !near[size_t(y) * w + x];
                    bled += ink && Ink(seal.pixel(x, y)) == 0;
                }
            EXPECT_EQ(outside, 0) << dpi << " dpi, strength " << strength;
            if (strength >= 60) {
                EXPECT_GT(bled, 0) << dpi << " dpi, strength " << strength; // it does soak
            }
        }
    }
}

// Ink goes in patches, as where a pad held too little, not in single pixels. Counted
// inside the strokes: at their edges the paper frays them as well.
TEST(AgeEffect, GapsComeInClusters)
{
    const QImage& seal = ThickSeal300();
    const int w = seal.width(), h = seal.height();
    std::vector<bool> inside(size_t(w) * h);
    for (int y = 2; y + 2 < h; ++y)
        for (int x = 2; x + 2 < w; ++x) {
            bool all = true;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    all = all && Solid(seal, x + dx, y + dy);
            inside[size_t(y) * w + x] = all;
        }
    const long long insideCount = std::count(inside.begin(), inside.end(), true);
    for (int strength : {60, 90})
        for (std::uint64_t seed : {1, 2, 3}) {
            std::vector<bool> removed = RemovedInk(seal, Aged(seal, strength, seed, 300));
            for (size_t i = 0; i < removed.size(); ++i)
                removed[i] = removed[i] && inside[i];
            long long total = 0, inGroups = 0;
            for (int s : GroupSizes(removed, w, h)) {
                total += s;
                if (s >= 5)
                    inGroups += s;
            }
            EXPECT_GT(total, insideCount / 20) << strength << ", seed " << seed;
            EXPECT_GT(inGroups, total * 8 / 10) << strength << ", seed " << seed;
        }
}

// What stays is in many strengths, lighter where the stamp pressed less: not the
// original colour with holes in it.
TEST(AgeEffect, RemainingInkComesInManyStrengths)
{
    const QImage& seal = Seal300();
    for (int strength : {60, 90}) {
        const QImage aged = Aged(seal, strength, 4, 300);
        std::array<int, 10> bins{};
        int count = 0;
        for (int y = 0; y < seal.height(); ++y)
            for (int x = 0; x < seal.width(); ++x) {
                const int before = Ink(seal.pixel(x, y));
                const int after = Ink(aged.pixel(x, y));
                if (before < 200 || after * 10 < before)
                    continue; // not solid, or gone
                ++bins[size_t(std::min(9, after * 10 / before))];
                ++count;
            }
        int used = 0;
        for (int b : bins) {
            used += b * 50 >= count; // at least 2 %
            EXPECT_LT(b, count * 6 / 10) << strength;
        }
        EXPECT_GE(used, 4) << strength;
    }
}

// Every size is in millimetres of the seal: the seal at 300 dpi ages like at 96.
TEST(AgeEffect, ASealAgesAlikeAtAnyResolution)
{
    for (int strength : {30, 60, 90})
        for (std::uint64_t seed : {1, 2}) {
            const QImage low = Aged(Seal96(), strength, seed, 96);
            const QImage high = Aged(Seal300(), strength, seed, 300);
            const double leftLow = TotalInk(low) / TotalInk(Seal96());
            const double leftHigh = TotalInk(high) / TotalInk(Seal300());
            EXPECT_NEAR(leftHigh, leftLow, 0.05) << strength << ", seed " << seed;
            const double gapLow = GapShare(Seal96(), low), gapHigh = GapShare(Seal300(), high);
            EXPECT_NEAR(gapHigh, gapLow, 0.02 + 0.2 * gapLow) << strength << ", seed " << seed;
        }
}

// Only the distance from white counts: a blue or green seal ages exactly like the red
// one, and a pale ink loses the same share as a full one.
TEST(AgeEffect, AnyInkColourFadesTowardWhite)
{
    auto map = [](const QImage& img, auto fn) {
        QImage out = img.copy();
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                out.setPixel(x, y, fn(out.pixel(x, y)));
        return out;
    };
    const auto blue = [](QRgb c) { return qRgb(qBlue(c), qGreen(c), qRed(c)); };
    const auto green = [](QRgb c) { return qRgb(qGreen(c), qRed(c), qBlue(c)); };
    const auto pale = [](QRgb c) {
        auto f = [](int v) { return 255 - (255 - v) * 35 / 100; };
        return qRgb(f(qRed(c)), f(qGreen(c)), f(qBlue(c)));
    };
    const QImage red = Aged(Seal300(), 60, 8, 300);
    EXPECT_EQ(Aged(map(Seal300(), blue), 60, 8, 300), map(red, blue));
    EXPECT_EQ(Aged(map(Seal300(), green), 60, 8, 300), map(red, green));

    const QImage paleSeal = map(Seal300(), pale);
    const QImage paleAged = Aged(paleSeal, 60, 8, 300);
    EXPECT_NEAR(TotalInk(paleAged) / TotalInk(paleSeal), TotalInk(red) / TotalInk(Seal300()), 0.05);
    // The pale ink never comes out darker than itself, and keeps its hue.
    const int palest = qGreen(pale(qRgb(255, 0, 0)));
    for (int y = 0; y < paleAged.height(); ++y)
        for (int x = 0; x < paleAged.width(); ++x) {
            const QRgb c = paleAged.pixel(x, y);
            ASSERT_GE(qGreen(c), palest - 1) << x << "," << y;
            ASSERT_EQ(qRed(c), 255) << x << "," << y;
        }
}

// A picture with transparent parts is a seal on paper.
TEST(AgeEffect, TransparentPartsArePaper)
{
    QImage argb(Seal96().size(), QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = Seal96().pixel(x, y);
            argb.setPixel(x, y, (c & 0xFFFFFF) == 0xFFFFFF ? qRgba(0, 0, 0, 0) : c);
        }
    argb.setDotsPerMeterX(3780);
    argb.setDotsPerMeterY(3780);
    const QImage aged = Aged(argb, 60, 9, 96);
    EXPECT_EQ(aged.format(), QImage::Format_RGB32);
    EXPECT_EQ(aged.dotsPerMeterX(), 3780);
    EXPECT_EQ(aged, Aged(Seal96(), 60, 9, 96));
}

// The size stays, and paper is see-through in the files the tools save.
TEST(AgeEffect, SavedFilesKeepTheSizeAndWhiteIsSeeThrough)
{
    QTemporaryDir dir;
    const QImage aged = Aged(Seal300(), 70, 2, 300);
    ASSERT_EQ(aged.size(), Seal300().size());
    for (const char* name : {"aged.png", "aged.gif"}) {
        const QString file = dir.filePath(name);
        TToolSaveOptions o;
        o.transparent = true;
        o.dpi = 300;
        SaveToolImage(aged, file, o);
        const QImage back(file);
        ASSERT_EQ(back.size(), aged.size()) << name;
        int seeThrough = 0;
        for (int y = 0; y < aged.height(); ++y)
            for (int x = 0; x < aged.width(); ++x) {
                const bool white = (aged.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
                ASSERT_EQ(qAlpha(back.pixel(x, y)) == 0, white) << name << " " << x << "," << y;
                seeThrough += white && Ink(Seal300().pixel(x, y)) > 0;
            }
        EXPECT_GT(seeThrough, 0) << name; // the gaps show the paper under the seal
    }
    EXPECT_EQ(GetImageDpi(dir.filePath("aged.png"), 0), 300);
}

TEST(AgeEffect, ReportsProgressAndStopsWhenCancelled)
{
    TToolProgress progress;
    QImage img = Seal300().copy();
    TAgeOptions o;
    o.strength = 50;
    o.dpi = 300;
    EXPECT_TRUE(AgeBitmap(img, o, &progress));
    EXPECT_EQ(progress.total.load(), 2LL * img.height());
    EXPECT_EQ(progress.done.load(), progress.total.load());

    TToolProgress cancelled;
    cancelled.cancel = true;
    QImage other = Seal300().copy();
    EXPECT_FALSE(AgeBitmap(other, o, &cancelled));
}
