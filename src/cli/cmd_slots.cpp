// qzstampora-cli slots: the numbered formats of a format store.
#include "cli/CliSupport.h"
#include "cli/Commands.h"

#include "formats/FormatSlots.h"

#include <QCoreApplication>
#include <cstdio>

using namespace qzs;

// Prints each entry of a format store on its own line on standard output.
int cmdSlots(const QStringList& args)
{
    return RunCommand([&] {
        const CommandLine a("slots", args, {{{"store"}, "FILE"}});
        // --store is required and no positional argument is accepted; either fault is a usage
        // error.
        if (!a.has("store") || !a.positional().isEmpty())
            throw UsageError{QCoreApplication::translate("cli", "slots needs --store FILE")};
        const QString store = a.value("store");
        RequireFormatStore(store);
        // Each entry is passed through TerminalText before printf writes it.
        for (const QString& entry : SlotEntries(store))
            std::printf("%s\n", TerminalText(entry).constData());
        return 0;
    });
}
