/*
 * Routes every request made through SetMessageBoxHandler to a modal QMessageBox and returns IDOK
 * or IDCANCEL.
 */
#include "app/MessageBoxes.h"

#include "raster/ImageWriters.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace qzs {

void InstallMessageBoxes()
{
    SetMessageBoxHandler([](const QString& text, QObject* owner, const QString& caption, unsigned flags) {
        QWidget* parent = qobject_cast<QWidget*>(owner);
        if (!parent)
            parent = QApplication::activeWindow();
        // Only the low four flag bits choose the buttons: MB_OKCANCEL gives OK and Cancel with a
        // warning icon, anything else a lone OK. Any answer but OK returns IDCANCEL.
        const bool question = (flags & 0xF) == MB_OKCANCEL;
        QMessageBox box(question || (flags & MB_ICONWARNING) == MB_ICONWARNING ? QMessageBox::Warning
                                                                                : QMessageBox::Information,
                        caption, text, question ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, parent);
        if (flags & MB_TOPMOST)
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
        return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
    });
}

} // namespace qzs
