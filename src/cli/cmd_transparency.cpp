// qzstampora-cli transparency: the transparency tool's result as an RGBA PNG.
#include "cli/Commands.h"
#include "cli/CliSupport.h"

#include "tools/ToolFiles.h"

using namespace qzs;

int cmdTransparency(const QStringList& args)
{
    return RunCommand([&] {
        const ArgReader a(args, {"--opacity"}, {});
        if (a.positional().size() != 2)
            throw UsageError{"transparency needs IN and OUT"};
        const int opacity = a.intValue("--opacity", 90, 0, 100);
        const QString out = a.positional()[1];
        if (ToolFileExtension(out) != QLatin1String(".png"))
            throw UsageError{"transparency writes PNG files only (OUT must end in .png)"};
        const TToolPicture in = LoadToolPicture(a.positional()[0]);
        SaveTransparentPng(MakeTransparentImage(in, opacity), out, in.dpi);
        return 0;
    });
}
