// Renders a design at another resolution through the design scaling, as "随清晰度缩放"
// does in the designer. Writes what "保存图章" writes (cropped, transparent PNG).
//   render_at_dpi DPI OUT.png                 the seal of a first start
//   render_at_dpi DPI OUT.png STORE SLOT      a stored design (the samples, a format store)
#include "formats/FormatStore.h"
#include "seal/DesignScaling.h"
#include "seal/SaveSeal.h"
#include "seal/SealComposition.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>

using namespace qzs;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: render_at_dpi DPI OUT.png [STORE SLOT]\n");
        return 2;
    }
    try {
        SealComposition c;
        LoadFormat(c, TFastIniFile(), "0");
        if (argc == 5)
            LoadFormat(c, TFastIniFile(QString::fromLocal8Bit(argv[3])), QString::fromLocal8Bit(argv[4]));
        ScaleDesignResolution(c, QString::fromLocal8Bit(argv[1]).toInt());
        c.Generate();
        SaveSeal(c, QString::fromLocal8Bit(argv[2]), [](const QString&) { return true; });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
