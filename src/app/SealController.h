#pragma once
// Joins the main window to the core: the window's controls edit the composition's
// design, the generation and the format store run in the core, and the file commands
// of the menus drive them.
#include "formats/FormatSlots.h"
#include "seal/SealComposition.h"

#include <QObject>
#include <functional>
#include <memory>

namespace qzs {

class Tf_main;
class UndoStack;

class SealController : public QObject {
    Q_OBJECT
public:
    SealController();
    ~SealController() override;

    Tf_main& window() { return *m_window; }
    SealComposition& composition() { return m_comp; }

    // The file commands; public so that tests can drive them with a chosen name.
    bool SaveSealTo(const QString& fileName);
    void LoadSlot(int slot, const QString& entry);
    void SaveSlot(int slot, const QString& name);

    // Undo and redo of design edits.
    UndoStack& history() { return *m_history; }
    // Loads a design (a sample, a format) into the composition and shows it, as one
    // undo step: `load` changes the composition, the controls and the preview follow.
    void LoadDesignAsStep(const std::function<void(SealComposition&)>& load);

private:
    void generate();
    void showResult();
    void readSettings();
    void connectMenus();
    void N2Click();
    void N40Click();
    void N17Click();
    void N16Click();
    void N38Click();
    void N33Click();
    void N13Click();
    void btn_bmpClick();
    void notice(const QString& text);

    SealComposition m_comp;
    std::unique_ptr<Tf_main> m_window;
    UndoStack* m_history = nullptr;
};

} // namespace qzs
