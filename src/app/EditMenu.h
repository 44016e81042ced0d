#pragma once
// The "编辑" menu: undo and redo of design edits, and the preview's zoom.
class QMainWindow;

namespace qzs {

class PreviewPane;
class UndoStack;

// Adds the menu after "文件" (undo and redo stay disabled until connected) and the
// context menu of the preview, which `pane` zooms.
void InstallEditMenu(QMainWindow& window, PreviewPane& pane);
// Lets the menu's undo and redo drive the history, also while a text box has the focus.
void ConnectUndo(QMainWindow& window, UndoStack& history);

} // namespace qzs
