#pragma once
// The application's error report: an error that escapes a command or a window event is
// shown to the user, and the program goes on with the next event.
#include <QCoreApplication>
#include <QString>
#include <exception>
#include <functional>

namespace qzs {

// The main window's title and the report's caption; AppTitleText() is the one shown.
inline const char* const AppTitle = QT_TRANSLATE_NOOP("qzs", "栩岚印坊 ver:7.71");
QString AppTitleText();

// The text of the report: the message with "." appended, unless it is empty or already
// ends in a character that sorts at or before "." (so "...!" stays as it is).
QString ErrorReportText(const QString& message);

// Shows the report (message box with the application's title, error icon, OK button).
void ShowErrorReport(const QString& message);
// Reports the exception in flight; call from a catch block only.
void ReportCurrentException();

// Tests and the command line replace the message box; an empty function restores it.
using ErrorReporter = std::function<void(const QString& text)>;
void SetErrorReporter(ErrorReporter reporter);

// Runs one handler body; whatever it throws goes to the error report, so that no
// exception ever unwinds through the toolkit's event dispatch.
template <class F>
void guarded(F&& body) noexcept
{
    try {
        body();
    } catch (...) {
        ReportCurrentException();
    }
}

} // namespace qzs
