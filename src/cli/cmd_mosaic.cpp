// qzstampora-cli mosaic / soften: the mosaic tool's two effects on a picture file.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Output.h"

#include "raster/PictureLoad.h"
#include "seal/SealComposition.h"
#include "tools/MosaicEffect.h"
#include "tools/ToolFiles.h"

#include <memory>

using namespace qzs;

// Scatters mosaic blocks over IN inside the outline of the design's main frame and writes the
// result to OUT.
int cmdMosaic(const QStringList& args)
{
    return RunCommand([&] {
        std::vector<OptionSpec> options = {
            {{"passes"}, "N"}, {{"block"}, "N"}, {{"ratio"}, "N"}, {{"seed"}, "N"}, {{"format"}, "TYPE"}};
        // The design options are appended so that one command line carries both the tool's options
        // and the design's.
        options.insert(options.end(), DesignOptionSpecs().begin(), DesignOptionSpecs().end());
        const CommandLine a("mosaic", args, options);
        TMosaicOptions o;
        // cs, kuai and zdbl receive the pass count, block size and ratio, each within the bounds
        // given here.
        o.cs = a.intValue("passes", 1500, 1, 999999);
        o.kuai = a.intValue("block", 1, 1, 5);
        o.zdbl = a.intValue("ratio", 1, 0, 100);
        std::unique_ptr<TToolRandom> random;
        // With --seed the generator starts from that value, so the same seed repeats the run;
        // without it, TSeededRandom's default construction is used.
        if (a.has("seed"))
            random = std::make_unique<TSeededRandom>(std::uint64_t(a.intValue("seed", 0, 0, 2147483647)));
        else
            random = std::make_unique<TSeededRandom>();
        const DesignOptions design = ReadDesignOptions(a);
        const ToolFiles files = ReadToolFiles(a, "mosaic", PictureFileTypes(), design.store, design.settings);

        const InputFile in(files.in);
        TToolPicture picture = LoadToolPicture(in.path());

        // The outline comes from the design's main frame as its last paint left it.
        SealComposition c;
        SetUpDesign(c, design);
        // Frame 1's pen colour, size and vertices are read only after Generate, since the outline
        // must be the one the last paint left.
        c.Generate();
        TShapeEx& frame = c.frame(1);
        o.frameColor = frame.Pen().Color;
        // The region combines the design's cb_frame1 value with the generated frame's width,
        // height and vertex text.
        const TFrameRegion region = TFrameRegion::ForFrame(c.design().value("cb_frame1"), frame.Width(),
                                                           frame.Height(), frame.VerticesText());
        // MosaicBitmap changes picture.image in place; RunToolEffect is given the input name
        // alongside the effect.
        RunToolEffect(files.in, [&] { MosaicBitmap(picture.image, region, o, *random); });
        WriteToolPicture(picture.image, files.out, picture.dpi);
        return 0;
    });
}

// Softens IN with a box average of --factor size and writes it to OUT with IN's resolution.
int cmdSoften(const QStringList& args)
{
    return RunCommand([&] {
        const CommandLine a("soften", args, {{{"factor"}, "N"}, {{"format"}, "TYPE"}});
        const int factor = a.intValue("factor", 2, 1, 20);
        const ToolFiles files = ReadToolFiles(a, "soften", PictureFileTypes());
        const InputFile in(files.in);
        TToolPicture picture = LoadToolPicture(in.path());
        // SoftenBitmap works on picture.image in place, which is then written with the input's
        // dpi.
        RunToolEffect(files.in, [&] { SoftenBitmap(picture.image, factor); });
        WriteToolPicture(picture.image, files.out, picture.dpi);
        return 0;
    });
}
