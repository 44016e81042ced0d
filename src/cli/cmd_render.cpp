#include "cli/Commands.h"
#include "cli/CliSupport.h"

#include "formats/FormatSlots.h"
#include "seal/SealComposition.h"

#include <new>

using namespace qzs;

static QString slotSection(const ArgReader& a)
{
    if (a.has("--store") != a.has("--slot"))
        throw UsageError{"--store and --slot go together"};
    if (!a.has("--slot"))
        return {};
    return QString::number(a.intValue("--slot", 1, 1, SlotCount));
}

int cmdRender(const QStringList& args)
{
    return RunCommand([&] {
        const ArgReader a(args, {"-o", "--store", "--slot", "--settings", "--set", "--threshold"},
                          {"--no-crop", "--binarize"});
        if (!a.positional().isEmpty())
            throw UsageError{"unexpected argument " + a.positional().first()};
        const QString slot = slotSection(a);
        RenderOptions o;
        o.noCrop = a.has("--no-crop");
        o.binarize = a.has("--binarize");
        o.threshold = a.intValue("--threshold", -1, 0, 255);
        const auto changes = ParseSets(a.values("--set"));

        SealComposition c;
        SetUpDesign(c, a.value("--settings"), a.value("--store"), slot, changes);
        if (a.has("--settings"))
            o.cropSetting = ReadAppSettings(a.value("--settings")).cut;
        try {
            RenderSealFile(c, a.value("-o", "seal.png"), o);
        } catch (const std::bad_alloc&) {
            // The save names its own file; what is left is the generation.
            throw QzError("内存不足,图章不能生成!");
        }
        return 0;
    });
}
