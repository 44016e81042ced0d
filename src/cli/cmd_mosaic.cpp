// qzstampora-cli mosaic / soften: the mosaic tool's two effects on a picture file.
#include "cli/Commands.h"
#include "cli/CliSupport.h"

#include "formats/FormatSlots.h"
#include "raster/PictureLoad.h"
#include "seal/SealComposition.h"
#include "tools/MosaicEffect.h"
#include "tools/ToolFiles.h"

#include <memory>

using namespace qzs;

namespace {

void TwoFiles(const ArgReader& a, const QString& command)
{
    if (a.positional().size() != 2)
        throw UsageError{command + " needs IN and OUT"};
}

// The saved file keeps the input's resolution; PNG and GIF keep white transparent,
// as the tool does with "透明" on.
void SaveLike(const TToolPicture& in, const QImage& image, const QString& out)
{
    TToolSaveOptions o;
    o.dpi = in.dpi;
    SaveToolImage(image, out, o);
}

} // namespace

int cmdMosaic(const QStringList& args)
{
    return RunCommand([&] {
        const ArgReader a(args, {"--passes", "--block", "--ratio", "--seed", "--store", "--slot"}, {});
        TwoFiles(a, "mosaic");
        if (a.has("--store") != a.has("--slot"))
            throw UsageError{"--store and --slot go together"};
        TMosaicOptions o;
        o.cs = a.intValue("--passes", 1500, 1, 999999);
        o.kuai = a.intValue("--block", 1, 1, 5);
        o.zdbl = a.intValue("--ratio", 1, 0, 100);
        const QString slot = a.has("--slot") ? QString::number(a.intValue("--slot", 1, 1, SlotCount)) : QString();
        std::unique_ptr<TToolRandom> random;
        if (a.has("--seed"))
            random = std::make_unique<TSeededRandom>(std::uint64_t(a.intValue("--seed", 0, 0, 2147483647)));
        else
            random = std::make_unique<TSeededRandom>();

        TToolPicture in = LoadToolPicture(a.positional()[0]);

        // The outline comes from the design's main frame as its last paint left it.
        SealComposition c;
        SetUpDesign(c, QString(), a.value("--store"), slot, {});
        c.Generate();
        TShapeEx& frame = c.frame(1);
        o.frameColor = frame.Pen().Color;
        const TFrameRegion region = TFrameRegion::ForFrame(c.design().value("cb_frame1"), frame.Width(),
                                                           frame.Height(), frame.VerticesText());
        RunToolEffect(in.fileName, [&] { MosaicBitmap(in.image, region, o, *random); });
        SaveLike(in, in.image, a.positional()[1]);
        return 0;
    });
}

int cmdSoften(const QStringList& args)
{
    return RunCommand([&] {
        const ArgReader a(args, {"--factor"}, {});
        TwoFiles(a, "soften");
        const int factor = a.intValue("--factor", 2, 1, 20);
        TToolPicture in = LoadToolPicture(a.positional()[0]);
        RunToolEffect(in.fileName, [&] { SoftenBitmap(in.image, factor); });
        SaveLike(in, in.image, a.positional()[1]);
        return 0;
    });
}
