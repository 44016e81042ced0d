// Renders the program's icon: the seal a first start shows, cropped to its ink, scaled to
// each size and made see-through where it is paper.
#include "cli/CliSupport.h"
#include "raster/BitmapOps.h"
#include "seal/SealComposition.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

using namespace qzs;

// Ink on white to ink over nothing: the alpha is how far the darkest channel is from white,
// and each channel is unblended from white by it.
static QImage Unblend(const QImage& onWhite)
{
    QImage out(onWhite.size(), QImage::Format_ARGB32);
    for (int y = 0; y < onWhite.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(onWhite.constScanLine(y));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < onWhite.width(); ++x) {
            const int r = qRed(in[x]), g = qGreen(in[x]), b = qBlue(in[x]);
            const int a = 255 - std::min({r, g, b});
            auto ink = [a](int c) { return a == 0 ? 0 : std::clamp(255 - (255 - c) * 255 / a, 0, 255); };
            o[x] = qRgba(ink(r), ink(g), ink(b), a);
        }
    }
    return out;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icons OUTDIR SIZE...\n");
        return 2;
    }
    try {
        SealComposition c;
        // the first-start seal without its small digits: an icon has no room for them
        SetUpDesign(c, {}, {}, {},
                    {{"arc_4", ""}});
        c.Generate();
        QImage seal = c.storedSeal().convertToFormat(QImage::Format_RGB32);
        CropWhiteMargins(seal);
        // a small margin, as icons of the desktop's themes have
        const int side = std::max(seal.width(), seal.height()) * 25 / 24;
        QImage square(side, side, QImage::Format_RGB32);
        square.fill(Qt::white);
        QPainter(&square).drawImage((side - seal.width()) / 2, (side - seal.height()) / 2, seal);
        for (int i = 2; i < argc; ++i) {
            const int n = std::atoi(argv[i]);
            const QImage icon = Unblend(square.scaled(n, n, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            const QString file = QString::fromLocal8Bit(argv[1]) + "/qzstampora-" + QString::number(n) + ".png";
            if (!icon.save(file, "PNG")) {
                std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_icons: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "make_icons: the seal could not be made\n");
        return 1;
    }
    return 0;
}
