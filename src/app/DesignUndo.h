#pragma once
// Joins the undo history to the designer: every refresh after an edit or a command is
// offered to the history, the start-up design is its base, and a step is undone by
// loading the earlier design back into the composition and the controls.
namespace qzs {

class SealController;
class UndoStack;

UndoStack* InstallDesignUndo(SealController& controller);

} // namespace qzs
