#include "app/DesignUndo.h"

#include "app/ControlNames.h"
#include "app/EditMenu.h"
#include "app/Tf_main.h"
#include "app/UndoStack.h"
#include "formats/FormatStore.h"
#include "seal/SealComposition.h"

#include <QLabel>
#include <memory>

namespace qzs {

UndoStack* InstallDesignUndo(SealComposition& comp, Tf_main& window, QObject* owner)
{
    // One scratch store for every capture: a text that did not change keeps its stored
    // form, so equal designs give equal bytes.
    auto scratch = std::make_shared<TFastIniFile>();
    const QString section = QStringLiteral("undo");
    auto generating = std::make_shared<bool>(false);

    // The current-format label names the design in use, so it goes back and forth with it.
    auto formatLabel = [&window] { return window.control<QLabel>(Control::FormatLabel); };
    const QString shown = QStringLiteral("shown");

    auto* history = new UndoStack(
        [&comp, scratch, section, shown, formatLabel] {
            SaveFormat(comp, *scratch, section, QString());
            if (QLabel* l = formatLabel())
                scratch->WriteString(shown, l->objectName(), l->text());
            return scratch->Bytes();
        },
        [&comp, &window, section, shown, formatLabel](const QByteArray& design) {
            TFastIniFile ini;
            ini.SetBytes(design);
            if (QLabel* l = formatLabel(); l && ini.ValueExists(shown, l->objectName()))
                l->setText(ini.ReadString(shown, l->objectName(), l->text()));
            LoadFormat(comp, ini, section);
            window.loadControlsFromDesign();
            window.generateSeal();
        },
        owner);
    history->setBusyCheck([&comp, &window, generating] { return *generating || comp.busy || window.busy; });

    Tf_mainHooks& hooks = window.hooks();
    hooks.generate = [generate = hooks.generate, history, generating] {
        *generating = true;
        if (generate)
            generate();
        *generating = false;
        history->designChanged();
    };
    hooks.loadLastDesign = [load = hooks.loadLastDesign, history] {
        // Whatever the start-up load left, failed or not, is where undo stops.
        try {
            if (load)
                load();
        } catch (...) {
            history->setBase();
            throw;
        }
        history->setBase();
    };
    ConnectUndo(window, *history);
    return history;
}

} // namespace qzs
