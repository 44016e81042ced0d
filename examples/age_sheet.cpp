// Draws one seal aged at the strengths 0, 30, 60 and 90 side by side, for a person to
// look at (README's docs/age-sheet.png):
//   age_sheet OUT.png [STORE SLOT [SEED]]
// Without a store the first sample seal of data/samples.ini is used.
#include "formats/FormatStore.h"
#include "raster/BitmapOps.h"
#include "raster/RasterCommon.h"
#include "seal/SealComposition.h"
#include "tools/AgeEffect.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

using namespace qzs;

int main(int argc, char** argv)
{
    // The platform must be set before QGuiApplication is built to take effect, so the tool draws
    // with no display attached.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: age_sheet OUT.png [STORE SLOT [SEED]]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString store = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(QZS_SOURCE_DIR "/data/samples.ini");
    const QString slot = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("1");
    // Without a fourth argument the seed is 7; text that strtoull cannot read gives 0.
    const std::uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 7;

    SealComposition c;
    // Slot "0" from a default-constructed TFastIniFile is loaded first, and the chosen slot from
    // the store is loaded over it before Generate.
    LoadFormat(c, TFastIniFile(), "0");
    LoadFormat(c, TFastIniFile(store), slot);
    c.Generate();
    QImage seal = To24Bit(c.storedSeal());
    CropWhiteMargins(seal);
    // The value under "se_qxd" is passed to AgeBitmap as its dpi.
    const double dpi = c.design().value("se_qxd");

    const int strengths[] = {0, 30, 60, 90};
    const int pad = 16, caption = 28;
    // Four cells with a pad on both sides of each and between them: a 500-pixel seal gives
    // 4*500+5*16 = 2080 wide and 500+32+28 = 560 high.
    QImage sheet(4 * seal.width() + 5 * pad, seal.height() + 2 * pad + caption, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(18);
    p.setFont(f);
    p.setPen(QColor(80, 80, 80));
    for (int i = 0; i < 4; ++i) {
        // Each strength ages a fresh copy with the same seed, so the panels differ only by
        // strength; strength 0 still goes through AgeBitmap.
        QImage aged = seal.copy();
        TAgeOptions o;
        o.strength = strengths[i];
        o.seed = seed;
        o.dpi = dpi;
        AgeBitmap(aged, o);
        // For i = 3 and a 500-pixel seal, x = 16+3*516 = 1564, leaving exactly one pad after the
        // last cell.
        const int x = pad + i * (seal.width() + pad);
        p.drawImage(x, pad, aged);
        p.drawText(QRect(x, pad + seal.height(), seal.width(), caption), Qt::AlignCenter,
                   QStringLiteral("做旧 %1").arg(strengths[i]));
    }
    p.end();
    // The format is taken from the suffix of OUT.
    if (!sheet.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
