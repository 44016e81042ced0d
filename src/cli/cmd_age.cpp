// qzstampora-cli age: the look of a real impression ("做旧") on a picture file.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Output.h"

#include "tools/AgeEffect.h"
#include "tools/ToolFiles.h"

using namespace qzs;

int cmdAge(const QStringList& args)
{
    return RunCommand([&] {
        const CommandLine a("age", args, {{{"strength"}, "N"}, {{"seed"}, "N"}, {{"format"}, "TYPE"}});
        TAgeOptions o;
        o.strength = a.intValue("strength", 50, 0, 100);
        // A fixed seed unless one is given: the same command gives the same file.
        o.seed = std::uint64_t(a.intValue("seed", 0, 0, 2147483647));
        const ToolFiles files = ReadToolFiles(a, "age", PictureFileTypes());
        const InputFile in(files.in);
        TToolPicture picture = LoadToolPicture(in.path());
        o.dpi = picture.dpi;
        RunToolEffect(files.in, [&] { AgeBitmap(picture.image, o); });
        WriteToolPicture(picture.image, files.out, picture.dpi);
        return 0;
    });
}
