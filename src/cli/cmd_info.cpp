// qzstampora-cli info FILE [--frame N]: what a picture file holds, as key=value lines.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Output.h"

#include "elements/QzTypes.h"
#include "raster/PictureLoad.h"

#include <QCoreApplication>
#include <QTextStream>
#include <climits>

using namespace qzs;

// Prints the facts of one frame of a picture file as key=value lines on standard output; the
// lambda's result or exception is handed to RunCommand.
int cmdInfo(const QStringList& args)
{
    return RunCommand([&] {
        const CommandLine a("info", args, {{{"frame"}, "N"}});
        if (a.positional().size() != 1)
            throw UsageError{QCoreApplication::translate("cli", "info needs one FILE")};
        // The option is read over the whole int range, so a negative frame reaches the check below
        // and gets its own message instead of a range refusal from intValue.
        const int frame = a.intValue("frame", 0, INT_MIN, INT_MAX);
        const InputFile in(a.positional().first());
        const QString file = in.path();
        // The count is taken before the range checks so the upper bound can be named: with 3
        // frames, --frame 3 is refused with the number 3 in the message.
        const int frames = CountImagesInFile(file);
        if (frame < 0)
            throw QzError(QCoreApplication::translate("cli", "文件中图片序号不能小于0") + "\r\n" + file);
        if (frame >= frames)
            throw QzError(QCoreApplication::translate("cli", "文件中图片序号不能大于或等于") + QString::number(frames)
                          + QStringLiteral("\r\n") + file);
        // Both reads use the same frame: ImageParams gives the file type and sample layout,
        // TImageInfo the size and resolution.
        const ImageParams p = ReadImageParams(file, frame);
        const TImageInfo info = GetImageInfo(file, frame);
        QTextStream out(stdout);
        out << "type=" << ImageFileTypeName(p.type) << '\n'
            << "width=" << info.width << '\n'
            << "height=" << info.height << '\n'
            << "dpi_x=" << info.dpiX << '\n'
            << "dpi_y=" << info.dpiY << '\n'
            << "frames=" << frames << '\n'
            << "bits=" << p.bitsPerSample << '\n'
            << "samples=" << p.samplesPerPixel << '\n';
        return 0;
    });
}
