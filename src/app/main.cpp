// Program entry: one instance per user, the main window, and the error report for
// anything a handler lets escape.
#include "app/ErrorReport.h"
#include "app/MessageBoxes.h"
#include "app/QtTranslations.h"
#include "app/SealController.h"
#include "app/SingleInstance.h"
#include "app/Tf_main.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <cstdlib>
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

} // namespace

int main(int argc, char** argv)
{
    QzApplication app(argc, argv);
    QApplication::setApplicationName("QzStampora");
    QApplication::setOrganizationName("rerare");
    // No application display name: the window system would append it to every title,
    // "提示" included.
    qzs::InstallQtTranslations();
    // Menus, message boxes and Qt's own dialogs are windows of their own and do not take the
    // main window's font; without this they fall back to a Latin face with thin CJK glyphs.
    QApplication::setFont(qzs::Tf_main::WindowFont());
    // The stored texts draw their keys from the random generator.
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    qzs::InstallMessageBoxes();

    qzs::SingleInstance instance;
    if (!instance.tryAcquire())
        return 0; // another instance runs: end silently

    std::unique_ptr<qzs::SealController> controller;
    try {
        controller = std::make_unique<qzs::SealController>();
    } catch (...) {
        return 1; // no window to serve
    }
    qzs::Tf_main* window = &controller->window();

    // Debug aid: --screenshot FILE saves the window once start-up has run, then quits.
    const QStringList args = QApplication::arguments();
    const int shot = args.indexOf("--screenshot");
    window->show();
    if (shot >= 0 && shot + 1 < args.size()) {
        const QString file = args[shot + 1];
        QTimer::singleShot(800, window, [window, file] {
            window->grab().save(file);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
