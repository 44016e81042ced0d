#include "cli/Commands.h"
#include "cli/CliSupport.h"

#include "elements/QzTypes.h"
#include "formats/FormatSlots.h"

#include <QFileInfo>
#include <cstdio>

using namespace qzs;

int cmdSlots(const QStringList& args)
{
    return RunCommand([&] {
        const ArgReader a(args, {"--store"}, {});
        if (!a.has("--store") || !a.positional().isEmpty())
            throw UsageError{"slots needs --store FILE"};
        const QString store = a.value("--store");
        if (!QFileInfo(store).isFile())
            throw QzError("格式文件不存在!" + store);
        for (const QString& entry : SlotEntries(store))
            std::printf("%s\n", entry.toUtf8().constData());
        return 0;
    });
}
