#pragma once
// Joins the undo history to the designer: every refresh after an edit or a command is
// offered to the history, the start-up design is its base, and a step is undone by
// loading the earlier design back into the composition and the controls.
class QObject;

namespace qzs {

class SealComposition;
class Tf_main;
class UndoStack;

// The history belongs to `owner`; `window` edits the design of `comp`.
UndoStack* InstallDesignUndo(SealComposition& comp, Tf_main& window, QObject* owner);

} // namespace qzs
