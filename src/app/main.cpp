// Program entry: the answers that need no window, one instance per user, the main window,
// and the error report for anything a handler lets escape.
#include "app/DesktopIdentity.h"
#include "app/ErrorReport.h"
#include "app/MessageBoxes.h"
#include "app/QtTranslations.h"
#include "app/SealController.h"
#include "app/SingleInstance.h"
#include "app/Tf_main.h"
#include "formats/FormatStore.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ctime>

namespace {

class QzApplication : public QApplication {
public:
    using QApplication::QApplication;

    // Last line of defence: handlers report their own errors through qzs::guarded, but an
    // exception must never unwind through the event loop.
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            qzs::ReportCurrentException();
            return false;
        }
    }
};

const char* const Usage =
    "usage: qzstampora [--screenshot FILE]\n"
    "       qzstampora --version | --help\n"
    "\n"
    "栩岚印坊, the seal designer. Only one designer runs at a time: a second start brings\n"
    "the running window to the front and ends.\n"
    "\n"
    "  --screenshot FILE  saves a picture of the window after start-up (PNG) and ends,\n"
    "                     storing nothing\n"
    "  --version          prints the version\n"
    "  --help             prints this help\n"
    "\n"
    "Seals are rendered without a window by qzstampora-cli.\n";

// --version and --help answer before anything needs a display. Returns the exit code, or
// -1 when the program goes on to open its window.
int answerWithoutWindow(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("qzstampora %s\n", QZS_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--screenshot") == 0)
            ++i; // its file name is no option
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (const int code = answerWithoutWindow(argc, argv); code >= 0)
        return code;

    QzApplication app(argc, argv);
    QApplication::setApplicationName("QzStampora");
    QApplication::setOrganizationName("rerare");
    // No application display name: the window system would append it to every title,
    // "提示" included. The desktop file name ties the windows to the launcher and its icon.
    QApplication::setDesktopFileName(QString::fromUtf8(qzs::DesktopFileId));
    QApplication::setWindowIcon(qzs::ProgramIcon());
    // Before any window: the settings file's "语言/Language" choice, or the system's.
    qzs::InstallTranslations(qzs::FormatFileFor("0"));
    // Menus, message boxes and Qt's own dialogs are windows of their own and do not take the
    // main window's font; without this they fall back to a Latin face with thin CJK glyphs.
    QApplication::setFont(qzs::Tf_main::WindowFont());
    // The stored texts draw their keys from the random generator.
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    qzs::InstallMessageBoxes();

    // Debug aid and the packaging's screenshots: --screenshot FILE saves the window once
    // start-up has run, then closes it without storing anything. Such a run never stays, so
    // it takes no part in the one-instance rule.
    const QStringList args = QApplication::arguments();
    const int shot = args.indexOf("--screenshot");
    const bool screenshot = shot >= 0 && shot + 1 < args.size();

    qzs::SingleInstance instance;
    if (!screenshot && !instance.tryAcquire()) {
        // Another instance runs: it comes to the front, this one ends at once.
        instance.askRunningInstanceToShow();
        return 0;
    }

    std::unique_ptr<qzs::SealController> controller;
    try {
        controller = std::make_unique<qzs::SealController>();
    } catch (...) {
        return 1; // no window to serve
    }
    qzs::Tf_main* window = &controller->window();
    QObject::connect(&instance, &qzs::SingleInstance::showRequested, window, [window] { qzs::BringToFront(window); });

    window->show();
    if (screenshot) {
        const QString file = args[shot + 1];
        QTimer::singleShot(800, window, [window, file] {
            window->grab().save(file);
            window->skipSettings = true;
            window->close();
        });
    }
    return QApplication::exec();
}
