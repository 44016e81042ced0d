#pragma once
// Joins the main window to the core: the window's controls edit the composition's
// design, the generation and the format store run in the core, and the file commands
// of the menus drive them.
#include "app/ResolutionFollower.h"
#include "formats/FormatSlots.h"
#include "formats/Language.h"
#include "seal/SealComposition.h"

#include <QObject>
#include <functional>
#include <memory>

namespace qzs {

class FormatCommands;
class Tf_main;
class UndoStack;

class SealController : public QObject {
    Q_OBJECT
public:
    SealController();
    ~SealController() override;

    Tf_main& window() { return *m_window; }
    SealComposition& composition() { return m_comp; }
    FormatCommands& commands() { return *m_commands; }

    // The file commands; public so that tests can drive them with a chosen name.
    bool SaveSealTo(const QString& fileName);
    void LoadSlot(int slot, const QString& entry);
    void SaveSlot(int slot, const QString& name);
    // Loads one design of another store (a sample) as a slot is loaded.
    void LoadDesign(const QString& storeFile, int slot, const QString& name);

    // Undo and redo of design edits.
    UndoStack& history() { return *m_history; }
    // Loads a design (a sample, a format) into the composition and shows it, as one
    // undo step: `load` changes the composition, the controls and the preview follow.
    void LoadDesignAsStep(const std::function<void(SealComposition&)>& load);

    // "按清晰度缩放图章...": every length of the seal scaled to the new resolution, which
    // the seal then has; one undo step.
    void ScaleToResolution(int dpi);

private:
    void generate();
    void showResult();
    void readSettings();
    // LoadFormat, then the controls show what the design holds, also when the load
    // stopped on an error (which then goes on to the caller).
    void loadDesign(const QString& section);
    void showLoadedDesign();
    void connectMenus();
    void saveSeal();
    void saveSealBinarized();
    void chooseFormat();
    void saveAsFormat();
    void exportFormatStore();
    void importFormatStore();
    void restoreDefaultSettings();
    void printSeal();
    void askResolutionAndScale();
    bool followsResolution() const;
    void showSamples();
    void chooseExternalPicture();
    // "语言/Language": kept in the settings file for the next start.
    void chooseLanguage(LanguageChoice choice);
    void showLanguageChoice(LanguageChoice choice);
    void notice(const QString& text);

    SealComposition m_comp;
    ResolutionFollower m_follower{m_comp};
    std::unique_ptr<Tf_main> m_window;
    FormatCommands* m_commands = nullptr; // owned by the window
    UndoStack* m_history = nullptr;
};

} // namespace qzs
