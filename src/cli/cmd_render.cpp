// qzstampora-cli render: the seal of a design, written as "保存图章" writes it.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Output.h"

#include "formats/FormatSlots.h"
#include "seal/DesignScaling.h"
#include "seal/SealComposition.h"

#include <QCoreApplication>
#include <new>

using namespace qzs;

int cmdRender(const QStringList& args)
{
    return RunCommand([&] {
        std::vector<OptionSpec> options = {{{"o"}, "OUT"},       {{"format"}, "TYPE"}, {{"dpi"}, "N"},
                                           {{"no-crop"}, {}},    {{"binarize"}, {}},   {{"threshold"}, "N"}};
        options.insert(options.end(), DesignOptionSpecs().begin(), DesignOptionSpecs().end());
        const CommandLine a("render", args, options);
        if (!a.positional().isEmpty())
            throw UsageError{QCoreApplication::translate("cli", "unexpected argument '%1'").arg(a.positional().first())};
        const DesignOptions design = ReadDesignOptions(a);
        const OutputTarget out = ResolveOutput(a.value("o", "seal.png"), a.value("format"), SealFileTypes());
        RenderOptions o;
        o.noCrop = a.has("no-crop");
        o.binarize = a.has("binarize");
        o.threshold = a.fieldValue("threshold", -1, "se_ezh");
        const int dpi = a.fieldValue("dpi", 0, "se_qxd");
        RefuseOwnInputs(out, design.store, design.settings);

        SealComposition c;
        SetUpDesign(c, design);
        if (dpi != 0) {
            // The seal at another resolution, every length along with it (the free texts
            // and the stars' fonts too, which the design alone does not hold).
            ScaleDesignResolution(c, dpi);
            c.ApplyAllControls();
        }
        if (!design.settings.isEmpty())
            o.cropSetting = ReadAppSettings(design.settings).cut;
        try {
            RenderSealFile(c, out, o);
        } catch (const std::bad_alloc&) {
            // The save names its own file; what is left is the generation.
            throw QzError(QCoreApplication::translate("cli", "内存不足,图章不能生成!"));
        }
        return 0;
    });
}
