/*
 * Builds the main window's edit menu, then ties its undo and redo actions to an undo history.
 * InstallEditMenu creates the actions under their stored object names and connects the zoom
 * actions to the preview. ConnectUndo looks undo and redo up again by those names, so it must run
 * after InstallEditMenu or it connects nothing. An application-wide event filter lets the undo
 * keys reach the menu while a text box has the focus. Opening any menu flushes the history.
 */
#include "app/EditMenu.h"

#include "app/ControlNames.h"
#include "app/ErrorReport.h"
#include "app/PreviewPane.h"
#include "app/UndoStack.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>

namespace qzs {

namespace Command = Control::Command;

namespace {

// The object name is the stored key by which ConnectUndo later finds the action; an empty key list
// leaves the action without a shortcut.
QAction* addAction(QMenu* menu, const char* name, const QString& caption, const QList<QKeySequence>& keys = {})
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setShortcuts(keys);
    return a;
}

// Ctrl+Z and Ctrl+Y undo design edits even while a text box has the focus: the box
// would otherwise take them for its own undo.
class UndoKeys : public QObject {
public:
    // Parented to the window, the filter is destroyed, and so removed from the application,
    // together with the window.
    UndoKeys(QMainWindow& window, QList<QAction*> actions) : QObject(&window), m_window(window), m_actions(actions)
    {
        qApp->installEventFilter(this);
    }
    ~UndoKeys() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only ShortcutOverride is examined; a text box accepts that event to keep Ctrl+Z for
        // itself, so filtering it out here hands the key to the action's shortcut.
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        // Widgets of other windows, such as the help window, keep their own undo keys.
        if (w->window() != &m_window)
            return false;
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        // Every shortcut of each action is compared, so Ctrl+Shift+Z counts for redo as well as
        // Ctrl+Y.
        for (QAction* a : m_actions)
            for (const QKeySequence& k : a->shortcuts())
                if (k.matches(pressed) == QKeySequence::ExactMatch)
                    return true; // not accepted: the shortcut runs
        return false;
    }

private:
    QMainWindow& m_window;
    QList<QAction*> m_actions;
};

} // namespace

// The menu is one of the main window's: its texts are translated with the others.
void InstallEditMenu(QMainWindow& w, PreviewPane& pane)
{
    QMenuBar* bar = w.menuBar();
    auto* menu = new QMenu(QCoreApplication::translate("qzs::Tf_main", "编辑(&E)"), bar);
    menu->setObjectName(Control::EditMenu);
    // With two or more menus, inserting before the second puts this menu right after the first;
    // with fewer it goes at the end.
    const QList<QAction*> menus = bar->actions();
    // After "文件".
    if (menus.size() > 1)
        bar->insertMenu(menus[1], menu);
    else
        bar->addMenu(menu);

    QAction* undo = addAction(menu, Command::Undo, QCoreApplication::translate("qzs::Tf_main", "撤销"),
                              {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    QAction* redo = addAction(menu, Command::Redo, QCoreApplication::translate("qzs::Tf_main", "重做"),
                              {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Disabled until ConnectUndo sets them from the history's state.
    undo->setEnabled(false);
    redo->setEnabled(false);
    menu->addSeparator();

    QAction* in = addAction(menu, Command::ZoomIn, QCoreApplication::translate("qzs::Tf_main", "放大预览"),
                            {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    QAction* out = addAction(menu, Command::ZoomOut, QCoreApplication::translate("qzs::Tf_main", "缩小预览"),
                             {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    QAction* actual = addAction(menu, Command::ZoomActual, QCoreApplication::translate("qzs::Tf_main", "实际像素"),
                                {QKeySequence(Qt::CTRL | Qt::Key_0)});
    QAction* fit = addAction(menu, Command::ZoomFit, QCoreApplication::translate("qzs::Tf_main", "适合窗口"),
                             {QKeySequence(Qt::CTRL | Qt::Key_9)});
    // One zoom step per trigger: +1 to zoom in, -1 to zoom out.
    QObject::connect(in, &QAction::triggered, &pane, [&pane] { pane.zoomBy(1); });
    QObject::connect(out, &QAction::triggered, &pane, [&pane] { pane.zoomBy(-1); });
    QObject::connect(actual, &QAction::triggered, &pane, &PreviewPane::actualPixels);
    QObject::connect(fit, &QAction::triggered, &pane, &PreviewPane::fitToWindow);

    // The same choices on the preview itself.
    if (QScrollArea* box = pane.box()) {
        // The context menu shows the same four action objects, so shortcuts and handlers are
        // shared with the menu bar.
        box->setContextMenuPolicy(Qt::ActionsContextMenu);
        box->addActions({in, out, actual, fit});
    }
}

void ConnectUndo(QMainWindow& w, UndoStack& history)
{
    auto* undo = w.findChild<QAction*>(Command::Undo);
    auto* redo = w.findChild<QAction*>(Command::Redo);
    if (!undo || !redo)
        return;
    // guarded reports any exception thrown while restoring a design instead of letting it unwind
    // through Qt's dispatch.
    QObject::connect(undo, &QAction::triggered, &history, [&history] { guarded([&] { history.undo(); }); });
    QObject::connect(redo, &QAction::triggered, &history, [&history] { guarded([&] { history.redo(); }); });
    auto update = [undo, redo, &history] {
        undo->setEnabled(history.canUndo());
        redo->setEnabled(history.canRedo());
    };
    // Refreshed on each change of the history, and called once now so the actions match its
    // current state.
    QObject::connect(&history, &UndoStack::changed, undo, update);
    update();
    // The window owns the filter, so no pointer is kept.
    new UndoKeys(w, {undo, redo});

    // Opening a menu ends the edit in progress, so a command is a step of its own.
    for (QMenu* m : w.menuBar()->findChildren<QMenu*>())
        QObject::connect(m, &QMenu::aboutToShow, &history, [&history] { history.flush(); });
}

} // namespace qzs
