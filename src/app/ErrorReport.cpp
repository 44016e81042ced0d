/*
 * Shows errors to the user through one replaceable reporter, held in a function-local static that
 * exists from first use. When no reporter is set, a modal critical message box opens over the
 * active window.
 */
#include "app/ErrorReport.h"
#include "elements/QzTypes.h"

#include <QApplication>
#include <QMessageBox>

namespace qzs {
namespace {

ErrorReporter& reporter()
{
    static ErrorReporter r;
    return r;
}

} // namespace

QString AppTitleText()
{
    return QCoreApplication::translate("qzs", AppTitle);
}

QString ErrorReportText(const QString& message)
{
    // For example, '!' (0x21) sorts before '.' (0x2E), so "Stop!" is kept, while "Failed" becomes
    // "Failed.".
    if (message.isEmpty() || message.back() <= QChar('.'))
        return message;
    return message + '.';
}

void ShowErrorReport(const QString& message)
{
    const QString text = ErrorReportText(message);
    if (reporter()) {
        reporter()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, AppTitleText(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void ReportCurrentException()
{
    try {
        // Rethrowing the exception in flight lets one try block sort it by type; an unknown type
        // is reported with an empty message.
        throw;
    } catch (const QzError& e) {
        ShowErrorReport(e.message());
    } catch (const std::exception& e) {
        ShowErrorReport(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowErrorReport(QString());
    }
}

void SetErrorReporter(ErrorReporter r)
{
    reporter() = std::move(r);
}

} // namespace qzs
