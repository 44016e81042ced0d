#include "cli/Commands.h"
#include "cli/CliSupport.h"
#include "cli/Csv.h"

#include "elements/QzTypes.h"
#include "formats/FormatSlots.h"
#include "seal/SealComposition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace qzs;

// A file name from the first column must stay a plain name inside the output folder.
static bool safeFileName(const QString& name)
{
    return !name.trimmed().isEmpty() && !name.contains('/') && !name.contains('\\') && name != "."
        && name != ".." && !name.contains(QChar(0));
}

int cmdBatch(const QStringList& args)
{
    return RunCommand([&] {
        const ArgReader a(args, {"--store", "--slot", "--csv", "--out-dir", "--ext"}, {});
        for (const char* need : {"--store", "--slot", "--csv", "--out-dir"})
            if (!a.has(need))
                throw UsageError{QString("batch needs ") + need};
        const QString slot = QString::number(a.intValue("--slot", 1, 1, SlotCount));
        const QString ext = a.value("--ext", "png").remove(QLatin1Char('.'));
        if (ext.isEmpty() || ext.contains('/') || ext.contains('\\'))
            throw UsageError{"--ext takes an extension such as png"};
        const QString csvFile = a.value("--csv");
        if (!QFileInfo(csvFile).isFile())
            throw QzError("文件不存在!" + csvFile);
        QFile f(csvFile);
        if (!f.open(QIODevice::ReadOnly))
            throw QzError("文件读取失败!" + csvFile);
        const QList<QStringList> rows = ParseCsv(f.readAll());
        if (rows.isEmpty())
            throw QzError("CSV文件为空!" + csvFile);
        const QStringList header = rows.first();
        const QDir outDir(a.value("--out-dir"));
        if (!outDir.exists() && !QDir().mkpath(outDir.path()))
            throw QzError("目录不能被建立!\r\n" + outDir.path());

        int failures = 0;
        for (int r = 1; r < rows.size(); ++r) {
            const QStringList& row = rows[r];
            if (row.size() == 1 && row.first().isEmpty())
                continue; // blank line
            try {
                if (row.size() != header.size())
                    throw QzError(QString("CSV第%1行的列数与标题行不同!").arg(r + 1));
                if (!safeFileName(row.first()))
                    throw QzError("文件名无效!" + row.first());
                std::vector<std::pair<QString, QString>> changes;
                for (int k = 0; k < header.size(); ++k)
                    changes.emplace_back(header[k], row[k]);
                SealComposition c;
                SetUpDesign(c, {}, a.value("--store"), slot, changes);
                const QString out = outDir.filePath(row.first() + "." + ext);
                RenderSealFile(c, out, RenderOptions{});
                std::printf("%s\n", out.toUtf8().constData());
            } catch (const QzError& e) {
                ReportError(e.message());
                ++failures;
            }
        }
        return failures ? 1 : 0;
    });
}
