// The child of the crash-safety test: saves a format, the settings and a large seal in
// a loop, alternating between two versions of each, until it is killed.
// Usage: crash_child FOLDER READY_FD
#include "formats/FormatStore.h"
#include "raster/PictureLoad.h"
#include "seal/ParamTable.h"
#include "seal/SaveSeal.h"
#include "seal/SealComposition.h"

#include <QGuiApplication>
#include <cstdlib>
#include <unistd.h>

using namespace qzs;

SealOutputOptions Version(bool second)
{
    SealOutputOptions o;
    o.crop = false;
    o.opacity = second ? 75 : 100;
    return o;
}

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int ready = std::atoi(argv[2]);
    QImage seal;
    LoadPictureFile(folder + "/source.png", seal, QImage::Format_RGB32);
    SealComposition c;
    if (::write(ready, "r", 1) != 1)
        return 3;
    ::close(ready);
    for (unsigned i = 0;; ++i) {
        const bool second = i & 1;
        c.design().setText(ArcControls(1).text, second ? "乙版" : "甲版");
        SaveFormat(c, "1", second ? "乙" : "甲");
        SaveFormat(c, "0", QString());
        SaveSealImage(seal, folder + "/out/seal.png", Version(second), nullptr);
    }
}
