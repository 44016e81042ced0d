#pragma once
// The "编辑" menu: undo and redo of design edits, and the preview's zoom.
namespace qzs {

class Tf_main;
class UndoStack;

// Adds the menu after "文件" (undo and redo stay disabled until connected) and the
// preview's context menu.
void InstallEditMenu(Tf_main& window);
// Lets the menu's undo and redo drive the history, also while a text box has the focus.
void ConnectUndo(Tf_main& window, UndoStack& history);

} // namespace qzs
