#include "app/DesktopIdentity.h"

#include "raster/BitmapOps.h"
#include "seal/SealComposition.h"

#include <QPixmap>

namespace qzs {

namespace {
// The seal a first start shows, without its small digits, white made see-through.
QIcon sealIcon()
{
    try {
        SealComposition c;
        c.design().setText(ArcControls(4).text, QString());
        c.ApplyAllControls();
        c.Generate();
        QImage seal = c.storedSeal().convertToFormat(QImage::Format_RGB32);
        CropWhiteMargins(seal);
        QImage icon = seal.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < icon.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(icon.scanLine(y));
            for (int x = 0; x < icon.width(); ++x)
                if ((row[x] & 0xFFFFFF) == 0xFFFFFF)
                    row[x] = 0;
        }
        return QIcon(QPixmap::fromImage(icon));
    } catch (...) {
        return {}; // a window without an icon still works
    }
}
} // namespace

QIcon ProgramIcon()
{
    const QString name = QString::fromUtf8(IconName);
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : sealIcon();
}

} // namespace qzs
