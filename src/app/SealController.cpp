/*
 * Wires the main window, the seal composition and the commands together. The constructor gives
 * Tf_main a set of hooks that call back into this controller, and connectMenus routes each menu
 * action and button through guarded. Settings live in format file "0" and the format store in file
 * "1". A design loaded from a slot, a sample or a resolution scaling goes through
 * LoadDesignAsStep, so it becomes one undo step. Whether a load succeeds or fails, the controls
 * are refreshed from the model; only a successful load triggers a generation. Nothing generates
 * until the window's start-up tick has called loadLastDesign.
 */
#include "app/SealController.h"

#include "app/Choosers.h"
#include "app/ControlNames.h"
#include "app/DesignUndo.h"
#include "app/ErrorReport.h"
#include "app/FormatCommands.h"
#include "app/UndoStack.h"
#include "app/Tf_main.h"
#include "app/FormatDialogs.h"
#include "app/Tf_mosaic.h"
#include "app/Tf_tmd.h"
#include "app/PrintPreview.h"
#include "app/QtTranslations.h"
#include "app/SampleGallery.h"
#include "formats/FormatStore.h"
#include "raster/ImageWriters.h"
#include "raster/PictureLoad.h"
#include "seal/DesignScaling.h"
#include "seal/Folders.h"
#include "seal/SaveSeal.h"

#include <QScopeGuard>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QInputDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace qzs {

namespace Command = Control::Command;

static QString settingsFile() { return FormatFileFor("0"); }
static QString storeFile() { return FormatFileFor("1"); }

SealController::SealController()
{
    // Nothing regenerates before the window's start-up tick has loaded the last design.
    m_comp.startupComplete = false;
    // The hooks capture this, so they may run only while the controller is alive; the window they
    // go into is owned by m_window.
    Tf_mainHooks hooks;
    hooks.loadLastDesign = [this] {
        m_comp.startupComplete = true;
        loadDesign("0");
    };
    // When "图像dpi" changes and the follower has scaled the lengths, the controls and extras are
    // reloaded before the control is applied.
    hooks.applyParameter = [this](const QString& control) {
        if (control == OutputControls().resolution && m_follower.resolutionEdited(followsResolution())) {
            // the lengths changed with it: the controls show them (the resolution's own
            // field keeps what is being typed)
            m_window->loadControlsFromDesign();
            m_commands->ShowDesignExtras();
        }
        m_comp.ApplyControl(control);
    };
    // busy is raised while the entry is put into the editor and the controls are reloaded, then
    // lowered before the seal is refreshed once.
    hooks.showFreeText = [this](int entry) {
        m_comp.busy = true;
        m_comp.ShowFreeTextInEditor(entry);
        m_window->loadControlsFromDesign();
        m_comp.busy = false;
        m_window->RefreshSeal();
    };
    hooks.generate = [this] { guarded([this] { generate(); }); };
    // The composition's skipSettings is copied from the window's, which restoreDefaultSettings
    // raises before it closes the window.
    hooks.storeSettings = [this] {
        AppSettings s;
        s.noSkin = m_window->action(Command::NoSkin)->isChecked();
        s.desktop = m_window->action(Command::DesktopShortcut)->isChecked();
        s.cut = m_comp.design().isChecked(OutputControls().cut);
        s.followResolution = followsResolution();
        m_comp.skipSettings = m_window->skipSettings;
        StoreSettingsAtClose(m_comp, settingsFile(), s);
    };
    // The window is built before FormatCommands and the onStatus callback, since both use it.
    m_window = std::make_unique<Tf_main>(std::move(hooks), nullptr, &m_comp.design());
    m_commands = new FormatCommands(m_comp, *m_window);
    m_comp.onStatus = [this](const QString& text) {
        // The status goes up once the guards have passed: the text boxes take the seal's background.
        if (!text.isEmpty())
            m_commands->TintTextBoxes();
        m_window->setStatus(text);
    };
    m_comp.onGenerated = [this] { showResult(); };
    readSettings();
    connectMenus();
    // The undo history is installed last, after the settings have been read into the controls.
    m_history = InstallDesignUndo(m_comp, *m_window, this);
}

SealController::~SealController() = default;

void SealController::readSettings()
{
    // A failure while reading the settings is reported by guarded, and the language menu below is
    // still set.
    guarded([this] {
        const AppSettings s = ReadAppSettings(settingsFile());
        m_window->action(Command::NoSkin)->setChecked(s.noSkin);
        m_comp.design().setChecked(OutputControls().cut, s.cut);
        m_window->action(Command::DesktopShortcut)->setChecked(s.desktop);
        if (auto* follow = m_window->control<QCheckBox>(Control::FollowResolution))
            follow->setChecked(s.followResolution);
    });
    showLanguageChoice(ReadLanguageChoice(settingsFile()));
}

void SealController::showLanguageChoice(LanguageChoice choice)
{
    const char* name = choice == LanguageChoice::Chinese   ? Command::LanguageChinese
                       : choice == LanguageChoice::English ? Command::LanguageEnglish
                                                           : Command::LanguageAutomatic;
    m_window->action(name)->setChecked(true);
}

void SealController::chooseLanguage(LanguageChoice choice)
{
    const QString file = settingsFile();
    const LanguageChoice kept = ReadLanguageChoice(file);
    // If the write fails, the menu is put back to the choice already on file and the error is
    // passed on.
    try {
        WriteLanguageChoice(file, choice);
    } catch (...) {
        showLanguageChoice(kept); // the menu shows what the next start will take
        throw;
    }
    // The windows are built in one language; the next start builds them in the other.
    // Said in both, since the reader may know only the one to come.
    if (ResolveLanguage(choice) != ShownLanguage())
        notice(QStringLiteral("语言在程序重新启动后切换。\nThe language changes after a restart."));
}

bool SealController::followsResolution() const
{
    const auto* follow = m_window->control<QCheckBox>(Control::FollowResolution);
    return follow && follow->isChecked();
}

void SealController::loadDesign(const QString& section)
{
    // The controls are refreshed on both paths; a failed load rethrows only after doing so.
    try {
        LoadFormat(m_comp, section);
    } catch (...) {
        showLoadedDesign();
        throw;
    }
    showLoadedDesign();
}

void SealController::showLoadedDesign()
{
    // A load that stopped early may have changed entries without reaching the editor step.
    m_comp.ShowFreeTextInEditor(m_comp.selectedFreeText());
    m_window->loadControlsFromDesign();
    m_commands->ShowDesignExtras();
}

void SealController::generate()
{
    // The preview area comes from pnl2's size, with pgc2's height or 0 when there is no pgc2.
    if (QWidget* area = m_window->pnl2())
        m_comp.setPreviewArea(area->size(), m_window->pgc2() ? m_window->pgc2()->height() : 0);
    // The follower is told before generating, so the current resolution becomes the starting point
    // for the next scaling step.
    m_follower.settled();
    m_comp.Generate();
}

void SealController::showResult()
{
    m_window->ShowSeal(m_comp.preview(), m_comp.panelSize(), m_comp.panelPos());
}

void SealController::notice(const QString& text)
{
    ShowMessageBox(text, m_window.get(), QCoreApplication::translate("qzs", "提示"), MB_OK);
}

void SealController::connectMenus()
{
    // Each action's handler is wrapped in guarded, so an exception from a command is reported
    // instead of leaving the slot.
    auto on = [this](const char* name, void (SealController::*handler)()) {
        connect(m_window->action(name), &QAction::triggered, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    on(Command::SaveSeal, &SealController::saveSeal);
    on(Command::SaveSealBinarized, &SealController::saveSealBinarized);
    on(Command::ChooseFormat, &SealController::chooseFormat);
    on(Command::SaveAsFormat, &SealController::saveAsFormat);
    on(Command::ExportFormats, &SealController::exportFormatStore);
    on(Command::ImportFormats, &SealController::importFormatStore);
    on(Command::RestoreDefaults, &SealController::restoreDefaultSettings);
    on(Command::PrintSeal, &SealController::printSeal);
    on(Command::ScaleToResolution, &SealController::askResolutionAndScale);
    for (const auto& [name, choice] : {std::pair{Command::LanguageAutomatic, LanguageChoice::Automatic},
                                       std::pair{Command::LanguageChinese, LanguageChoice::Chinese},
                                       std::pair{Command::LanguageEnglish, LanguageChoice::English}})
        connect(m_window->action(name), &QAction::triggered, this,
                [this, choice] { guarded([&] { chooseLanguage(choice); }); });
    if (auto* b = m_window->control<QPushButton>(PictureControls().file))
        connect(b, &QPushButton::clicked, this, [this] { guarded([this] { chooseExternalPicture(); }); });
    // The tools on the effects page.
    if (auto* b = m_window->control<QPushButton>(Control::MosaicToolButton))
        connect(b, &QPushButton::clicked, this, [this] { guarded([this] { OpenMosaicTool(m_comp, m_window.get()); }); });
    if (auto* b = m_window->control<QPushButton>(Control::TransparencyToolButton))
        connect(b, &QPushButton::clicked, this, [this] { guarded([this] { OpenTransparencyTool(m_comp, *m_window); }); });
    if (auto* b = m_window->control<QPushButton>(Control::SamplesButton))
        connect(b, &QPushButton::clicked, this, [this] { guarded([this] { showSamples(); }); });
}

// The overwrite question counts as yes only for OK. The success notice is shown only when SaveSeal
// returns true.
bool SealController::SaveSealTo(const QString& fileName)
{
    const bool saved = SaveSeal(
        m_comp, fileName,
        [this](const QString& question) {
            return ShowMessageBox(question, m_window.get(), tr("警告"), MB_OKCANCEL | MB_ICONWARNING) == IDOK;
        },
        [this](const QString& text) { notice(text); });
    if (saved)
        notice(QCoreApplication::translate("qzs", kSaveSucceeded));
    return saved;
}

void SealController::saveSeal()
{
    // The first page of pgc1 is shown before the seal is generated.
    m_window->pgc1()->setCurrentIndex(0);
    // Not through the generate hook, which reports and swallows: a failed generation
    // ends the save here, before a name is asked for.
    generate();
    // A generation that left no stored seal ends the save quietly.
    if (m_comp.storedSeal().isNull())
        return;
    const QString file = ActiveChooser().saveFile(m_window.get(), QString::fromUtf8(kSaveFilter), "png");
    if (file.isEmpty())
        return;
    SaveSealTo(file);
}

void SealController::saveSealBinarized()
{
    m_comp.binarizedSave = true;
    // The scope guard lowers the flag on every exit from saveSeal, including early returns and
    // exceptions.
    const auto lower = qScopeGuard([this] { m_comp.binarizedSave = false; });
    saveSeal();
}

void SealController::LoadSlot(int slot, const QString& entry)
{
    // The label changes within the step, so that undoing the load names the design before.
    LoadDesignAsStep([this, slot, entry](SealComposition& c) {
        if (auto* l = m_window->control<QLabel>(Control::FormatLabel))
            l->setText(ChosenFormatLabel(entry));
        LoadFormat(c, QString::number(slot));
    });
}

void SealController::LoadDesignAsStep(const std::function<void(SealComposition&)>& load)
{
    // The whole load, the control refresh and the generation request form one undo step. A load
    // that throws refreshes the controls and rethrows without asking for a generation.
    m_history->runAsOneStep([&] {
        // the controls show what the model holds after any load; a failed one generates nothing
        try {
            load(m_comp);
        } catch (...) {
            showLoadedDesign();
            throw;
        }
        showLoadedDesign();
        m_window->generateSeal();
    });
}

void SealController::SaveSlot(int slot, const QString& name)
{
    m_history->flush(); // an edit still going on is a step under the old name
    // The design keeps its steps; from now on it goes by the name it was saved under.
    const auto renamed = qScopeGuard([this] { m_history->takeAsCurrent(); });
    if (auto* l = m_window->control<QLabel>(Control::FormatLabel))
        l->setText(SavedFormatLabel(slot, name));
    SaveFormat(m_comp, QString::number(slot), name);
}

void SealController::LoadDesign(const QString& storeFile, int slot, const QString& name)
{
    LoadDesignAsStep([&](SealComposition& c) {
        if (auto* l = m_window->control<QLabel>(Control::FormatLabel))
            l->setText(ChosenFormatLabel(name));
        // Loads from the given store file instead of the program's own format store, e.g. the
        // samples store.
        LoadFormat(c, TFastIniFile(storeFile), QString::number(slot));
    });
}

void SealController::chooseFormat()
{
    Tf_gsxz dlg(storeFile(), m_window.get());
    dlg.exec();
    // A result of -1 means the dialog was closed without choosing a slot.
    if (dlg.result() != -1)
        LoadSlot(dlg.result(), dlg.chosenEntry());
}

void SealController::saveAsFormat()
{
    Tf_gs_save dlg(storeFile(), m_window.get());
    dlg.exec();
    if (dlg.result() != -1)
        SaveSlot(dlg.result(), dlg.name());
}

void SealController::exportFormatStore()
{
    // Filters are written as description|pattern pairs. The text that ExportFormatStore returns is
    // shown as the notice.
    const QString file = ActiveChooser().saveFile(m_window.get(), "*.ini|*.ini", "ini");
    if (!file.isEmpty())
        notice(ExportFormatStore(storeFile(), file));
}

void SealController::importFormatStore()
{
    // The second filter finds the backup an import leaves, to bring it back.
    const QString file = ActiveChooser().openFile(m_window.get(), "*.ini|*.ini|*.ini.bak|*.ini.bak", "ini");
    if (!file.isEmpty())
        notice(ImportFormatStore(storeFile(), file));
}

void SealController::restoreDefaultSettings()
{
    // Both skipSettings flags are raised before the window closes; the storeSettings hook then
    // copies the window's flag into the composition.
    DeleteSettingsFile(settingsFile());
    notice(tr("设置成功,退出程序!"));
    m_window->skipSettings = true;
    m_comp.skipSettings = true;
    m_window->close();
}

void SealController::printSeal()
{
    // With no preview yet there is nothing to print, and no dialog opens.
    if (m_comp.preview().isNull())
        return;
    // The outlines print sharp at the printer's resolution; they come from a generation,
    // after which the preview shows the same seal.
    std::optional<PlacedVectorSeal> outlines = RecordPrintSeal(m_comp);
    // The resolution is read from the design, as a number of dots per inch, at the moment of
    // printing.
    const int dpi = m_comp.design().value(OutputControls().resolution);
    ShowPrintPreview(m_comp.preview(), dpi, m_window.get(), {}, std::move(outlines));
}

void SealController::ScaleToResolution(int dpi)
{
    LoadDesignAsStep([dpi](SealComposition& c) { ScaleDesignResolution(c, dpi); });
}

void SealController::askResolutionAndScale()
{
    bool ok = false;
    const ParamDef& qxd = ParamTable::instance().at(OutputControls().resolution);
    // The proposed value is the current resolution, limited to the parameter's own minimum and
    // maximum in steps of 1; Cancel leaves ok false.
    const int dpi = QInputDialog::getInt(m_window.get(), tr("按清晰度缩放图章"), tr("图章的全部尺寸按新的图像dpi缩放:"),
                                         m_comp.design().value(qxd.control), qxd.minimum, qxd.maximum, 1, &ok);
    if (ok)
        ScaleToResolution(dpi);
}

void SealController::showSamples()
{
    const QString store = SamplesFile();
    // With no store found, an error naming the samples file is thrown, and the gallery does not
    // open.
    if (store.isEmpty())
        throw QzError(QCoreApplication::translate("qzs", "文件不存在!") + QString::fromUtf8(SamplesFileName));
    // The callback captures the store path by value, so the gallery loads from the same file it
    // drew its samples from.
    Tf_samples gallery(store, [this, store](int slot, const QString& name) { LoadDesign(store, slot, name); },
                       m_window.get());
    gallery.exec();
}

void SealController::chooseExternalPicture()
{
    const TDialogFilter filter = SetPictureDialogFilter("*.bmp,*.jpg,*.png,*.gif,*.ico");
    const QString file = ActiveChooser().openFile(m_window.get(), filter.filter, filter.defaultExt);
    if (file.isEmpty())
        return;
    // The picture's path is written into the design and shown in the controls, and the seal is
    // refreshed without going through the generate hook.
    m_comp.design().setText(PictureControls().file, file);
    m_window->loadControlsFromDesign();
    m_window->RefreshSeal();
}

} // namespace qzs
