// The sample seals look right at their own 300 dpi and at 96 dpi through the scaling.
#include "seal/SealTestSupport.h"
#include "TestSupport.h"

#include "formats/FormatStore.h"
#include "seal/DesignScaling.h"
#include "seal/SealComposition.h"

#include "InkCompare.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace qzs;
using namespace qzs::test;

namespace {

QString samplesStore() { return QDir::cleanPath(testDataPath("../../data/samples.ini")); }

void loadSample(SealComposition& c, int slot)
{
    LoadFormat(c, TFastIniFile(), "0");
    LoadFormat(c, TFastIniFile(samplesStore()), QString::number(slot));
}

QImage generated(SealComposition& c)
{
    c.Generate();
    EXPECT_FALSE(c.generationFailed());
    return c.storedSeal();
}

// Pieces of ink that touch nowhere (eight neighbours).
int inkPieces(const QImage& img)
{
    std::vector<char> seen(size_t(img.width()) * img.height(), 0);
    auto at = [&](int x, int y) -> char& { return seen[size_t(y) * img.width() + x]; };
    int pieces = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (at(x, y) || !isInk(img.pixel(x, y)))
                continue;
            ++pieces;
            std::vector<QPoint> stack{{x, y}};
            at(x, y) = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = p.x() + dx, yy = p.y() + dy;
                        if (img.valid(xx, yy) && !at(xx, yy) && isInk(img.pixel(xx, yy))) {
                            at(xx, yy) = 1;
                            stack.push_back({xx, yy});
                        }
                    }
            }
        }
    return pieces;
}

// Only arc i of the sample, at the given resolution.
void keepArcAlone(SealComposition& c, int slot, int arc, int dpi)
{
    loadSample(c, slot);
    for (int i = 1; i <= 4; ++i)
        if (i != arc)
            c.design().setText(ArcControls(i).text, "");
    for (int i = 1; i <= 7; ++i)
        c.design().setText(SubTextControls(i).text, "");
    for (bool solid : {true, false}) {
        c.design().setChecked(StarControls(solid).show, false);
        c.ControlChanged(StarControls(solid).show);
    }
    for (int f = 1; f <= 4; ++f) {
        c.design().setText(FrameControls(f).lineWidth, "0");
        c.ControlChanged(FrameControls(f).lineWidth);
    }
    ScaleDesignResolution(c, dpi);
}

QImage arcAlone(int slot, int arc, int dpi)
{
    SealComposition c;
    keepArcAlone(c, slot, arc, dpi);
    return generated(c);
}

} // namespace

TEST(SampleScaling, EverySampleAt96DpiLooksLikeItsOwn300DpiSeal)
{
    const TFastIniFile store(samplesStore());
    int samples = 0;
    for (int slot = 1; slot <= 8; ++slot) {
        SCOPED_TRACE(store.ReadString(QString::number(slot), "name", QString()).toStdString());
        SealComposition c;
        loadSample(c, slot);
        ASSERT_EQ(c.design().value("se_qxd"), 300);
        const QImage fine = generated(c);
        ScaleDesignResolution(c, 96);
        const QImage coarse = generated(c);
        const QImage fineOnCoarse = onCoarseGrid(fine, 300, coarse.size(), 96);
        EXPECT_GE(inkAgreement(coarse, fineOnCoarse), 0.95);
        EXPECT_GE(inkAgreement(fineOnCoarse, coarse), 0.95);
        ++samples;
    }
    EXPECT_EQ(samples, 8);
}

TEST(SampleScaling, TheEnglishLineOfTheDoubleRingSealKeepsItsLettersApart)
{
    // 双圈中英文章: "XULAN TRADING CO LTD" along the bottom, 17 letters; once they ran
    // together into 7 blobs.
    for (int dpi : {96, 300}) {
        SCOPED_TRACE(dpi);
        EXPECT_GE(inkPieces(arcAlone(6, 2, dpi)), 15);
    }
}

TEST(SampleScaling, TheDigitsOfTheFinanceSealAreEvenlySpaced)
{
    // 财务专用章: 13 digits along the bottom of an oval. Arc angles are whole degrees: a
    // step between characters that is not whole makes some steps a degree longer than
    // others, and the digits gather in groups and crowd at the ends.
    for (int dpi : {96, 300}) {
        SCOPED_TRACE(dpi);
        SealComposition c;
        keepArcAlone(c, 3, 4, dpi);
        generated(c);
        TQzArcLabel& arc = c.arc(4);
        const std::vector<ArcGlyph> digits = arc.Layout();
        ASSERT_EQ(digits.size(), 13u);
        // Centres of the turned cells: narrow and wide digits alike.
        auto centre = [](const ArcGlyph& g) {
            return QPointF(g.reference) + QTransform().rotate(-g.turn).map(QPointF(g.extent.width(), g.extent.height()) / 2);
        };
        double lo = 1e9, hi = 0;
        for (size_t i = 1; i < digits.size(); ++i) {
            const QPointF d = centre(digits[i]) - centre(digits[i - 1]);
            lo = std::min(lo, std::hypot(d.x(), d.y()));
            hi = std::max(hi, std::hypot(d.x(), d.y()));
        }
        // An oval spaces equal angles a little closer at the ends; grouped digits were
        // 1.3 to 1.4 apart.
        EXPECT_LT(hi / lo, 1.2) << lo << " .. " << hi;
    }
}
