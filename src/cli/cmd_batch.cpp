#include "cli/Commands.h"
#include "cli/CliSupport.h"
#include "cli/Csv.h"

#include "elements/QzTypes.h"
#include "formats/FormatSlots.h"
#include "formats/FormatStore.h"
#include "formats/SafeFile.h"
#include "formats/TFastIniFile.h"
#include "seal/SealComposition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstdio>
#include <new>
#include <vector>

using namespace qzs;

namespace {

// A CSV of names and texts is small; anything far larger is not one.
constexpr qint64 MaxCsvSize = 64 * 1024 * 1024;

// One seal to write: the CSV row it comes from, its file and the keys it changes; or
// why the row is refused.
struct BatchJob {
    int row = 0;
    QString refused;
    QString out;
    std::vector<std::pair<QString, QString>> changes;
};

QString rowPrefix(int row) { return QStringLiteral("第%1行: ").arg(row); }

bool isControl(QChar ch)
{
    const auto cat = ch.category();
    return cat == QChar::Other_Control || cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph;
}

// A name as it may be shown on one line of the report.
QString shown(const QString& name)
{
    QString s;
    for (QChar ch : name)
        s += isControl(ch) ? QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0')) : QString(ch);
    return s;
}

// Why a name from the first column cannot be a file of its own in the output folder.
QString nameFault(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("文件名为空!");
    if (name.contains('/') || name.contains('\\') || name.contains(QStringLiteral(".."))
        || std::any_of(name.begin(), name.end(), isControl))
        return QStringLiteral("文件名无效!") + shown(name);
    return {};
}

// Keys of a stored design that a column may set.
class DesignKeys {
public:
    DesignKeys()
    {
        SealComposition c;
        SaveFormat(c, m_ini, "k", "k");
    }
    bool has(const QString& key) const
    {
        return key.compare("first", Qt::CaseInsensitive) != 0 && key.compare("name", Qt::CaseInsensitive) != 0
            && m_ini.ValueExists("k", key);
    }

private:
    TFastIniFile m_ini;
};

QByteArray readCsv(const QString& csvFile)
{
    if (!QFileInfo(csvFile).isFile())
        throw QzError("文件不存在!" + csvFile);
    if (QFileInfo(csvFile).size() > MaxCsvSize)
        throw QzError("文件太大,不能读取!" + csvFile);
    QFile f(csvFile);
    if (!f.open(QIODevice::ReadOnly))
        throw QzError("文件读取失败!" + csvFile);
    const QByteArray bytes = f.read(MaxCsvSize + 1);
    if (f.error() != QFileDevice::NoError)
        throw QzError("文件读取失败!" + csvFile);
    if (bytes.size() > MaxCsvSize)
        throw QzError("文件太大,不能读取!" + csvFile);
    return bytes;
}

// One row's seal, independent of every other row: empty when written, else why not.
QString renderError(const BatchJob& job, const QString& store, const QString& slot)
{
    try {
        SealComposition c;
        SetUpDesign(c, {}, store, slot, job.changes);
        RenderSealFile(c, job.out, RenderOptions{});
        return {};
    } catch (const QzError& e) {
        return e.message();
    } catch (const UsageError& e) {
        return e.message;
    } catch (const std::bad_alloc&) {
        return QStringLiteral("内存不足,图章不能生成!");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("图章生成失败!");
    }
}

} // namespace

int cmdBatch(const QStringList& args)
{
    return RunCommand([&] {
        const ArgReader a(args, {"--store", "--slot", "--csv", "--out-dir", "--ext"}, {});
        for (const char* need : {"--store", "--slot", "--csv", "--out-dir"})
            if (!a.has(need))
                throw UsageError{QString("batch needs ") + need};
        if (!a.positional().isEmpty())
            throw UsageError{"unexpected argument " + a.positional().first()};
        const QString slot = QString::number(a.intValue("--slot", 1, 1, SlotCount));
        const QString ext = a.value("--ext", "png").remove(QLatin1Char('.'));
        if (ext.isEmpty() || ext.contains('/') || ext.contains('\\') || std::any_of(ext.begin(), ext.end(), isControl))
            throw UsageError{"--ext takes an extension such as png"};
        const QString store = a.value("--store");
        if (!QFileInfo(store).isFile())
            throw QzError("文件不存在!" + store);
        const QString csvFile = a.value("--csv");
        const QList<QStringList> rows = ParseCsv(readCsv(csvFile));
        if (rows.isEmpty())
            throw QzError("CSV文件为空!" + csvFile);

        // The header: the first cell is free and, when it is a key, is applied too; every
        // other cell is a key, and a column without a heading is left out.
        const QStringList header = rows.first();
        const DesignKeys keys;
        for (int k = 1; k < header.size(); ++k)
            if (!header[k].isEmpty() && !keys.has(header[k]))
                throw QzError(rowPrefix(1) + QStringLiteral("未知的键!") + shown(header[k]));
        const bool nameIsKey = keys.has(header.first());

        const QDir outDir(a.value("--out-dir"));
        if (!outDir.exists() && !QDir().mkpath(outDir.path()))
            throw QzError("目录不能被建立!\r\n" + outDir.path());

        // Every row is checked before any seal is written.
        std::vector<BatchJob> jobs;
        QHash<QString, int> named; // name -> the row that first gave it
        for (int r = 1; r < rows.size(); ++r) {
            const QStringList& row = rows[r];
            if (std::all_of(row.begin(), row.end(), [](const QString& f) { return f.isEmpty(); }))
                continue; // a blank line
            BatchJob& job = jobs.emplace_back();
            job.row = r + 1;
            const QString name = row.first();
            if (job.refused = nameFault(name); !job.refused.isEmpty())
                continue;
            if (const auto it = named.constFind(name); it != named.constEnd()) {
                job.refused = QStringLiteral("文件名与第%1行重复!").arg(*it) + name;
                continue;
            }
            named.insert(name, job.row);
            if (row.size() != header.size()) {
                job.refused = QStringLiteral("列数与标题行不同!");
                continue;
            }
            job.out = outDir.filePath(name + "." + ext);
            if (SameFile(job.out, store)) {
                job.refused = QStringLiteral("不能覆盖格式文件!") + job.out;
                continue;
            }
            if (SameFile(job.out, csvFile)) {
                job.refused = QStringLiteral("不能覆盖CSV文件!") + job.out;
                continue;
            }
            if (nameIsKey)
                job.changes.emplace_back(header.first(), name);
            for (int k = 1; k < header.size(); ++k)
                if (!header[k].isEmpty())
                    job.changes.emplace_back(header[k], row[k]);
        }

        // Rows are rendered on every core, each worker with compositions of its own; the
        // reports still follow the rows' order, and a failed row does not stop the others.
        struct Outcome {
            bool done = false;
            QString error;
        };
        std::vector<Outcome> outcomes(jobs.size());
        std::mutex lock;
        std::condition_variable finished;
        std::atomic<size_t> next{0};
        auto work = [&] {
            for (size_t i; (i = next++) < jobs.size();) {
                QString error = jobs[i].refused;
                if (error.isEmpty())
                    error = renderError(jobs[i], store, slot);
                std::lock_guard guard(lock);
                outcomes[i] = {true, error};
                finished.notify_all();
            }
        };
        const size_t workers = std::min<size_t>(std::max(1, QThread::idealThreadCount()), jobs.size());
        std::vector<std::thread> pool;
        for (size_t w = 1; w < workers; ++w)
            pool.emplace_back(work);
        // a reporter prints in row order while this thread renders as one of the workers
        std::thread reporter;
        int failures = 0;
        {
            auto report = [&] {
                for (size_t i = 0; i < jobs.size(); ++i) {
                    Outcome o;
                    {
                        std::unique_lock guard(lock);
                        finished.wait(guard, [&] { return outcomes[i].done; });
                        o = outcomes[i];
                    }
                    if (o.error.isEmpty()) {
                        std::printf("%s\n", jobs[i].out.toUtf8().constData());
                        std::fflush(stdout);
                    } else {
                        ReportError(rowPrefix(jobs[i].row) + o.error);
                        ++failures;
                    }
                }
            };
            reporter = std::thread(report);
            work();
            reporter.join();
        }
        for (std::thread& t : pool)
            t.join();
        return failures ? 1 : 0;
    });
}
