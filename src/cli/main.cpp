// qzstampora-cli: the headless front end. Renders seals, probes image files and runs
// the image tools without a window.
#include "cli/Commands.h"
#include "raster/NativePath.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <memory>

// One usage text per command; the general help lists exactly these.
struct CommandHelp {
    const char* name;
    int (*run)(const QStringList& args);
    const char* usage;
    const char* about;
};

static const CommandHelp kCommands[] = {
    {"render", cmdRender,
     "qzstampora-cli render [-o OUT] [--store FILE --slot N] [--settings FILE] [--set KEY=VALUE]...\n"
     "                        [--no-crop] [--binarize] [--threshold N]\n",
     "writes the seal as \"保存图章\" does, without questions; OUT (default seal.png) is\n"
     "replaced. Its extension chooses the writer: .png, .bmp, .jpg, .tif, .svg, .pdf;\n"
     "any other extension, .gif included, gets GIF data.\n"
     "Without --store/--settings the design is the one a first start shows.\n"
     "--settings FILE loads section \"0\" of that file. KEY is a key of a stored design\n"
     "(arc_1, ImgQxd, frame_type1, fw_text3, zywz_5 ...); texts are plain UTF-8, other\n"
     "values in their stored form. White margins are cropped unless --no-crop.\n"},
    {"info", cmdInfo, "qzstampora-cli info FILE [--frame N]\n",
     "prints key=value lines: type, width, height, dpi_x, dpi_y, frames, bits, samples.\n"},
    {"slots", cmdSlots, "qzstampora-cli slots --store FILE\n", "lists the formats of a format store.\n"},
    {"batch", cmdBatch, "qzstampora-cli batch --store FILE --slot N --csv FILE --out-dir DIR [--ext png]\n",
     "renders one seal per CSV row (UTF-8 or GBK). The first column names each file;\n"
     "its heading is free, or a key that is applied too. Other headings are keys as\n"
     "for --set. Refused or failed rows are reported by row number (exit 1).\n"},
    {"mosaic", cmdMosaic,
     "qzstampora-cli mosaic IN OUT [--passes N] [--block N] [--ratio N] [--seed N] [--store FILE --slot N]\n",
     "\"马赛克处理\": scatters white blocks, and --ratio percent (0-100, default 1) in the\n"
     "frame colour, inside the main frame's outline of the design (the first-start\n"
     "design, or slot N of the store), placed at the top-left corner of IN.\n"
     "--passes is \"马赛克次数\" (1-999999, default 1500): N + 1 passes are made.\n"
     "--block is \"块大小\" (1-5, default 1). --seed makes the run repeatable.\n"
     "OUT is written by its extension (.png, .bmp, .jpg, anything else GIF) with IN's\n"
     "resolution; PNG and GIF keep white transparent.\n"},
    {"soften", cmdSoften, "qzstampora-cli soften IN OUT [--factor N]\n",
     "\"柔化处理\": box average over an N x N window (1-20, default 2; even N counts as\n"
     "N + 1). OUT as for mosaic.\n"},
    {"transparency", cmdTransparency, "qzstampora-cli transparency IN OUT [--opacity N]\n",
     "writes IN as an RGBA PNG with every alpha scaled by N percent (0-100, default 90)\n"
     "and pure white fully transparent, with IN's resolution. OUT must end in .png.\n"},
};

static void printUsage(FILE* to)
{
    std::fputs("usage:\n", to);
    for (const CommandHelp& c : kCommands)
        std::fprintf(to, "  %s", c.usage);
    std::fputs("  qzstampora-cli COMMAND --help\n\n", to);
    for (const CommandHelp& c : kCommands) {
        // The description, indented under the command's name.
        const QString about = QString::fromUtf8(c.about);
        const QStringList lines = about.split('\n', Qt::SkipEmptyParts);
        for (int i = 0; i < lines.size(); ++i)
            std::fprintf(to, "%-13s%s\n", i == 0 ? c.name : "", lines[i].toUtf8().constData());
    }
    std::fputs("\nExit codes: 0 success, 1 error (the message goes to stderr), 2 usage error.\n", to);
}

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
    // File names are bytes: what is no UTF-8 is kept as given (raster/NativePath.h).
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << qzs::PathFromNative(argv[i]);
    if (args.isEmpty()) {
        printUsage(stderr);
        return 2;
    }
    const QString command = args.takeFirst();
    if (command == "--help" || command == "-h" || command == "help") {
        printUsage(stdout);
        return 0;
    }
    for (const CommandHelp& c : kCommands) {
        if (command != QLatin1String(c.name))
            continue;
        if (args.contains("--help") || args.contains("-h")) {
            std::printf("usage:\n  %s\n%s", c.usage, c.about);
            return 0;
        }
        return c.run(args);
    }
    std::fprintf(stderr, "qzstampora-cli: unknown command '%s'\n", qPrintable(command));
    printUsage(stderr);
    return 2;
}
