// qzstampora-cli: the headless front end. Renders seals, probes image files and runs
// the image tools without a window.
#include "cli/CliSupport.h"
#include "cli/Commands.h"

#include "formats/Language.h"
#include "raster/NativePath.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>

#ifndef QZS_VERSION
// Used when the build defines no QZS_VERSION, so --version always has a string to print.
#define QZS_VERSION "unknown"
#endif

namespace {

// One usage text per command; the general help lists exactly these.
struct CommandHelp {
    // Compared exactly with the first argument to choose the command.
    const char* name;
    // Receives the arguments without the command name.
    int (*run)(const QStringList& args);
    // Decides in main whether a QGuiApplication or a plain QCoreApplication is created.
    bool draws; // needs fonts and the platform plugin
    // usage and about are source texts marked with QT_TRANSLATE_NOOP; they are translated only
    // when printed.
    const char* usage;
    const char* about;
};

// The order here is the order of the general help; the lookup in main keeps scanning, so if two
// entries shared a name the later one would win.
const CommandHelp kCommands[] = {
    {"render", cmdRender, true,
     QT_TRANSLATE_NOOP("cli",
                       "qzstampora-cli render [-o OUT|-] [--format TYPE] [--dpi N] [--store FILE --slot N]\n"
                       "                        [--settings FILE] [--set KEY=VALUE]... [--no-crop] [--binarize]\n"
                       "                        [--threshold N]\n"),
     QT_TRANSLATE_NOOP("cli",
                       "writes the seal as \"保存图章\" does, without questions; OUT (default seal.png) is\n"
                       "replaced, and \"-\" is standard output. OUT's extension, in any letter case, chooses\n"
                       "the type: .png, .bmp, .jpg .jpeg .jpe .jfif, .tif .tiff, .gif, .svg, .pdf;\n"
                       "--format TYPE names it otherwise (standard output: PNG unless --format).\n"
                       "Without --store/--settings the design is the one a first start shows.\n"
                       "--settings FILE loads section \"0\" of that file. KEY is a key of a stored design\n"
                       "(arc_1, ImgQxd, frame_type1, fw_text3, zywz_5 ...); texts are plain UTF-8, other\n"
                       "values in their stored form, and each must be one its control can hold.\n"
                       "--dpi N (50-500) renders the design at N dpi with every length scaled along.\n"
                       "White margins are cropped unless --no-crop.\n")},
    {"info", cmdInfo, false, QT_TRANSLATE_NOOP("cli", "qzstampora-cli info FILE|- [--frame N]\n"),
     QT_TRANSLATE_NOOP("cli",
                       "prints key=value lines: type, width, height, dpi_x, dpi_y, frames, bits, samples.\n"
                       "FILE \"-\" reads standard input.\n")},
    {"slots", cmdSlots, false, QT_TRANSLATE_NOOP("cli", "qzstampora-cli slots --store FILE\n"),
     QT_TRANSLATE_NOOP("cli", "lists the formats of a format store.\n")},
    {"batch", cmdBatch, true,
     QT_TRANSLATE_NOOP("cli", "qzstampora-cli batch --store FILE --slot N --csv FILE --out-dir DIR [--ext png]\n"
                              "                        [--age N [--seed N]]\n"),
     QT_TRANSLATE_NOOP("cli",
                       "renders one seal per CSV row (UTF-8 or GBK; the separator is \",\", \";\" or a\n"
                       "tab, as the header line shows). The first column names each file; its heading\n"
                       "is free, or a key that is applied too. Other headings are keys as for --set.\n"
                       "A CSV that cannot be parsed is refused whole, naming the row. Refused or failed\n"
                       "rows are reported by row number (exit 1; after a hundred they are counted).\n"
                       "--ext is a type as for render. --age N (0-100) gives every seal the look of\n"
                       "a real impression as \"age\" does, row R with the seed R + --seed (default 0),\n"
                       "so the set varies and the same batch gives the same files. On a terminal a\n"
                       "batch longer than a second shows its progress on standard error.\n")},
    {"mosaic", cmdMosaic, true,
     QT_TRANSLATE_NOOP("cli",
                       "qzstampora-cli mosaic IN OUT [--passes N] [--block N] [--ratio N] [--seed N]\n"
                       "                        [--format TYPE] [DESIGN]\n"),
     QT_TRANSLATE_NOOP("cli",
                       "\"马赛克处理\": scatters white blocks, and --ratio percent (0-100, default 1) in the\n"
                       "frame colour, inside the main frame's outline of the design, placed at the\n"
                       "top-left corner of IN. DESIGN is --store FILE --slot N, --settings FILE and\n"
                       "--set KEY=VALUE as for render (without them, the first-start design).\n"
                       "--passes is \"马赛克次数\" (1-999999, default 1500): N + 1 passes are made.\n"
                       "--block is \"块大小\" (1-5, default 1). --seed makes the run repeatable.\n"
                       "OUT is written by its type as for render (.png, .bmp, .jpg, .tif, .gif) with\n"
                       "IN's resolution; PNG and GIF keep white transparent. IN and OUT may be \"-\".\n")},
    {"soften", cmdSoften, true, QT_TRANSLATE_NOOP("cli", "qzstampora-cli soften IN OUT [--factor N] [--format TYPE]\n"),
     QT_TRANSLATE_NOOP("cli",
                       "\"柔化处理\": box average over an N x N window (1-20, default 2; even N counts as\n"
                       "N + 1). OUT as for mosaic.\n")},
    {"transparency", cmdTransparency, true,
     QT_TRANSLATE_NOOP("cli", "qzstampora-cli transparency IN OUT [--opacity N] [--format png]\n"),
     QT_TRANSLATE_NOOP("cli",
                       "writes IN as an RGBA PNG with every alpha scaled by N percent (0-100, default 90)\n"
                       "and pure white fully transparent, with IN's resolution. OUT is a PNG file or \"-\".\n")},
    {"age", cmdAge, true, QT_TRANSLATE_NOOP("cli", "qzstampora-cli age IN OUT [--strength N] [--seed N] [--format TYPE]\n"),
     QT_TRANSLATE_NOOP("cli",
                       "\"做旧\": the look of a real impression (uneven ink, clustered gaps, rough edges).\n"
                       "--strength 0-100 (default 50; 0 leaves the picture as it is). --seed N\n"
                       "(0-2147483647, default 0) chooses the impression: the same seed gives the same\n"
                       "file. OUT as for mosaic.\n")},
};

// Prints every usage line first, then every description indented under its name, then the notes on
// options and exit codes.
void printUsage(FILE* to)
{
    std::fputs(QCoreApplication::translate("cli", "usage:\n").toUtf8().constData(), to);
    for (const CommandHelp& c : kCommands)
        std::fprintf(to, "  %s", QCoreApplication::translate("cli", c.usage).toUtf8().constData());
    const QString general = QCoreApplication::translate("cli", "qzstampora-cli --version | --help | COMMAND --help\n");
    std::fprintf(to, "  %s", general.toUtf8().constData());
    std::fputs("\n", to);
    for (const CommandHelp& c : kCommands) {
        // The description, indented under the command's name.
        const QStringList lines = QCoreApplication::translate("cli", c.about).split('\n', Qt::SkipEmptyParts);
        for (int i = 0; i < lines.size(); ++i)
            std::fprintf(to, "%-13s%s\n", i == 0 ? c.name : "", lines[i].toUtf8().constData());
    }
    std::fprintf(to, "\n%s",
                 QCoreApplication::translate("cli", "Options take --opt VALUE or --opt=VALUE; -- ends the options.\n"
                    "Exit codes: 0 success, 1 error (the message goes to stderr), 2 usage error.\n")
                     .toUtf8()
                     .constData());
}

// "--help" or "-h" among the options (not after "--").
bool asksForHelp(const QStringList& args)
{
    // The scan stops at "--", so a "--help" after it stays an ordinary argument; it also checks
    // the command word itself.
    for (const QString& a : args) {
        if (a == QLatin1String("--"))
            return false;
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return true;
    }
    return false;
}

// The toolkit's own chatter (no runtime folder, font notes) is not for our users;
// our errors are printed by the commands themselves.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    // Only critical and fatal messages reach stderr; debug, info and warning messages are dropped.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "qzstampora-cli: %s\n", msg.toUtf8().constData());
}

} // namespace

int main(int argc, char** argv)
{
    // Set before any application object exists so that a QGuiApplication uses the offscreen
    // platform and needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before the application is created so that its start-up messages are filtered too.
    qInstallMessageHandler(quietMessages);
    // File names are bytes: the arguments are taken as given, a name that is no UTF-8
    // included (see NativePath.h), and the toolkit never sees them as options of its own.
    QStringList args;
    // Every argument after the program name is converted by PathFromNative.
    for (int i = 1; i < argc; ++i)
        args << qzs::PathFromNative(argv[i]);
    // Static because Qt keeps referring to argc and argv for the application's whole life; only
    // the program name is passed, so Qt parses none of the user's arguments.
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};

    // value(0) is an empty string when there are no arguments, which matches no command.
    const QString command = args.value(0);
    const CommandHelp* chosen = nullptr;
    for (const CommandHelp& c : kCommands)
        if (command == QLatin1String(c.name))
            chosen = &c;
    // Only drawing needs fonts and a platform plugin; reading a file's facts starts in a
    // fraction of the time without them. The offscreen screen reports 96 dpi, which is
    // also what a file without a resolution is taken to have without a screen.
    std::unique_ptr<QCoreApplication> app(chosen && chosen->draws && !asksForHelp(args)
                                              ? new QGuiApplication(qtArgc, qtArgv)
                                              : new QCoreApplication(qtArgc, qtArgv));
    // Messages follow the messages locale: English under en_*, the program's own texts
    // under zh_* and C.
    qzs::InstallProgramTranslation(qzs::LanguageOfEnvironment());
    // No arguments at all: the usage goes to stderr and the exit code is 2, as for a usage error.
    if (args.isEmpty()) {
        printUsage(stderr);
        return 2;
    }
    // Checked after the translation is installed; the version line itself is not translated.
    if (command == QLatin1String("--version") || command == QLatin1String("-V")) {
        std::printf("qzstampora-cli (栩岚印坊) %s\n", QZS_VERSION);
        return 0;
    }
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        printUsage(stdout);
        return 0;
    }
    // An unknown name is passed to ReportUsage, whose result becomes the exit code.
    if (!chosen)
        return ReportUsage(QCoreApplication::translate("cli", "unknown command '%1'").arg(command));
    // The command name is removed so that the help check and run see only the command's own
    // arguments.
    args.removeFirst();
    // Help after a command prints only that command's usage and description, with exit code 0.
    if (asksForHelp(args)) {
        std::printf("%s  %s%s", QCoreApplication::translate("cli", "usage:\n").toUtf8().constData(),
                    QCoreApplication::translate("cli", chosen->usage).toUtf8().constData(),
                    QCoreApplication::translate("cli", chosen->about).toUtf8().constData());
        return 0;
    }
    // The command's return value is the process exit code.
    return chosen->run(args);
}
