// qzstampora-cli transparency: the transparency tool's result as an RGBA PNG.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Output.h"

#include "tools/ToolFiles.h"

using namespace qzs;

// Writes IN as an RGBA PNG with every alpha scaled by --opacity percent.
int cmdTransparency(const QStringList& args)
{
    return RunCommand([&] {
        const CommandLine a("transparency", args, {{{"opacity"}, "N"}, {{"format"}, "TYPE"}});
        const int opacity = a.intValue("opacity", 90, 0, 100);
        // Only "png" is offered as the output type.
        const ToolFiles files = ReadToolFiles(a, "transparency", {"png"});
        const InputFile in(files.in);
        TToolPicture picture = LoadToolPicture(in.path());
        // The file name is set to the name given on the command line, not to InputFile's path,
        // before the picture goes to MakeTransparentImage.
        picture.fileName = files.in;
        const QImage result = MakeTransparentImage(picture, opacity);
        // The image is computed first; WriteOutput only receives a writer that saves it to the
        // destination path.
        WriteOutput(files.out,
                    [&](const QString& path) { SaveTransparentPng(result, path, picture.dpi); });
        return 0;
    });
}
