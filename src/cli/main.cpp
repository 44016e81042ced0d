// qzstampora-cli: the headless front end. Renders seals, probes image files and runs
// the image tools without a window.
#include "cli/Commands.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <memory>

static const char* const kUsage =
    "usage:\n"
    "  qzstampora-cli render [-o OUT] [--store FILE --slot N] [--settings FILE] [--set KEY=VALUE]...\n"
    "                        [--no-crop] [--binarize] [--threshold N]\n"
    "  qzstampora-cli info FILE [--frame N]\n"
    "  qzstampora-cli slots --store FILE\n"
    "  qzstampora-cli batch --store FILE --slot N --csv FILE --out-dir DIR [--ext png]\n"
    "  qzstampora-cli mosaic IN OUT [--passes N] [--block N] [--ratio N] [--store FILE --slot N]\n"
    "  qzstampora-cli soften IN OUT [--factor N]\n"
    "  qzstampora-cli transparency IN OUT [--opacity N]\n"
    "\n"
    "render   writes the seal as \"保存图章\" does, without questions; OUT (default seal.png) is\n"
    "         replaced. Its extension chooses the writer: .png, .bmp, .jpg, .tif; any other\n"
    "         extension, .gif included, gets GIF data.\n"
    "         Without --store/--settings the design is the one a first start shows.\n"
    "         --settings FILE loads section \"0\" of that file. KEY is a key of a stored design\n"
    "         (arc_1, ImgQxd, frame_type1, fw_text3, zywz_5 ...); texts are plain UTF-8, other\n"
    "         values in their stored form. White margins are cropped unless --no-crop.\n"
    "info     prints key=value lines: type, width, height, dpi_x, dpi_y, frames, bits, samples.\n"
    "slots    lists the formats of a format store.\n"
    "batch    renders one seal per CSV row (header row = keys as for --set), naming each file\n"
    "         by the row's first column.\n"
    "\n"
    "Exit codes: 0 success, 1 error (the message goes to stderr), 2 usage error.\n";

// The toolkit's own chatter (no runtime folder, font notes) is not for our users;
// our errors are printed by the commands themselves.
static void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", msg.toUtf8().constData());
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    // Only drawing needs fonts and a platform plugin; reading a file's facts starts in a
    // fraction of the time without them. The offscreen screen reports 96 dpi, which is
    // also what a file without a resolution is taken to have without a screen.
    const bool drawing = !(argc > 1 && std::strcmp(argv[1], "info") == 0);
    std::unique_ptr<QCoreApplication> app(drawing ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString command = args.takeFirst();
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "render")
        return cmdRender(args);
    if (command == "info")
        return cmdInfo(args);
    if (command == "slots")
        return cmdSlots(args);
    if (command == "batch")
        return cmdBatch(args);
    std::fprintf(stderr, "qzstampora-cli: unknown command '%s'\n%s", qPrintable(command), kUsage);
    return 2;
}
