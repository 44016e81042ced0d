#include "app/DesignUndo.h"

#include "app/EditMenu.h"
#include "app/SealController.h"
#include "app/Tf_main.h"
#include "app/UndoStack.h"
#include "formats/FormatStore.h"

#include <QLabel>
#include <memory>

namespace qzs {

UndoStack* InstallDesignUndo(SealController& c)
{
    // One scratch store for every capture: a text that did not change keeps its stored
    // form, so equal designs give equal bytes.
    auto scratch = std::make_shared<TFastIniFile>();
    const QString section = QStringLiteral("undo");
    auto generating = std::make_shared<bool>(false);

    // The current-format label names the design in use, so it goes back and forth with it.
    auto formatLabel = [&c] { return c.window().control<QLabel>("Label75"); };
    const QString shown = QStringLiteral("shown");

    auto* history = new UndoStack(
        [&c, scratch, section, shown, formatLabel] {
            SaveFormat(c.composition(), *scratch, section, QString());
            if (QLabel* l = formatLabel())
                scratch->WriteString(shown, l->objectName(), l->text());
            return scratch->Bytes();
        },
        [&c, section, shown, formatLabel](const QByteArray& design) {
            TFastIniFile ini;
            ini.SetBytes(design);
            if (QLabel* l = formatLabel(); l && ini.ValueExists(shown, l->objectName()))
                l->setText(ini.ReadString(shown, l->objectName(), l->text()));
            LoadFormat(c.composition(), ini, section);
            c.window().loadControlsFromDesign();
            c.window().generateSeal();
        },
        &c);
    history->setBusyCheck([&c, generating] { return *generating || c.composition().busy || c.window().busy; });

    Tf_mainHooks& hooks = c.window().hooks();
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
    ConnectUndo(c.window(), *history);
    return history;
}

} // namespace qzs
