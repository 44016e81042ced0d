// qzstampora-cli batch: one seal per CSV row.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Csv.h"
#include "cli/Output.h"

#include "elements/QzTypes.h"
#include "formats/FormatSlots.h"
#include "formats/SafeFile.h"
#include "raster/NativePath.h"
#include "raster/SafeSave.h"
#include "seal/SealComposition.h"

#include <QCoreApplication>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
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

QString rowPrefix(int row) { return QCoreApplication::translate("cli", "第%1行: ").arg(row); }

// Characters that would make a name show as something else: controls, line breaks and
// the direction overrides and isolates.
bool isControl(QChar ch)
{
    const auto cat = ch.category();
    const char16_t u = ch.unicode();
    return cat == QChar::Other_Control || cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph
        || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// A name as it may be shown on one line of the report.
QString shown(const QString& name)
{
    QString s;
    for (QChar ch : name)
        s += !isControl(ch)         ? QString(ch)
            : ch.unicode() < 0x100 ? QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0'))
                                    : QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
    return s;
}

// Why a name from the first column cannot be a file of its own in the output folder.
QString nameFault(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QCoreApplication::translate("cli", "文件名为空!");
    if (name == QLatin1String(".") || name.contains('/') || name.contains('\\') || name.contains(QStringLiteral(".."))
        || std::any_of(name.begin(), name.end(), isControl))
        return QCoreApplication::translate("cli", "文件名无效!") + shown(name);
    return {};
}

// The CSV's bytes, read by the name's own bytes.
QByteArray readCsv(const QString& csvFile)
{
    const int fd = ::open(NativePath(csvFile).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = errno;
        if (fd >= 0)
            ::close(fd);
        const QString reason = fd < 0 && err != ENOENT ? "\r\n" + SystemReason(err) : QString();
        throw QzError(QCoreApplication::translate("cli", "文件不存在!") + csvFile + reason);
    }
    QByteArray bytes;
    if (st.st_size > MaxCsvSize) {
        ::close(fd);
        throw QzError(QCoreApplication::translate("cli", "文件太大,不能读取!") + csvFile);
    }
    bytes.resize(qsizetype(st.st_size));
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            throw QzError(QCoreApplication::translate("cli", "文件读取失败!") + csvFile + "\r\n" + SystemReason(err));
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    bytes.truncate(got);
    return bytes;
}

// Makes the folder and its parents, by the name's own bytes.
void makeFolder(const QString& folder)
{
    const QByteArray path = NativePath(folder);
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        const QByteArray part = path.left(i);
        struct stat st {};
        if (::stat(part.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST)
            throw QzError(QCoreApplication::translate("cli", "目录不能被建立!") + "\r\n" + folder + "\r\n" + SystemReason(errno));
    }
}

// One row's seal, independent of every other row: empty when written, else why not.
QString renderError(const BatchJob& job, const QString& type, const QString& store, const QString& slot)
{
    try {
        SealComposition c;
        SetUpDesign(c, {}, store, slot, job.changes);
        RenderSealFile(c, OutputTarget{job.out, type}, RenderOptions{});
        return {};
    } catch (const QzError& e) {
        return e.message();
    } catch (const UsageError& e) {
        return e.message;
    } catch (const std::bad_alloc&) {
        return QCoreApplication::translate("cli", "内存不足,图章不能生成!");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QCoreApplication::translate("cli", "图章生成失败!");
    }
}

} // namespace

int cmdBatch(const QStringList& args)
{
    return RunCommand([&] {
        const CommandLine a("batch", args,
                            {{{"store"}, "FILE"}, {{"slot"}, "N"}, {{"csv"}, "FILE"}, {{"out-dir"}, "DIR"}, {{"ext"}, "EXT"}});
        for (const char* need : {"store", "slot", "csv", "out-dir"})
            if (!a.has(need))
                throw UsageError{QCoreApplication::translate("cli", "batch needs --%1").arg(QLatin1String(need))};
        if (!a.positional().isEmpty())
            throw UsageError{QCoreApplication::translate("cli", "unexpected argument '%1'").arg(a.positional().first())};
        const QString slot = QString::number(a.intValue("slot", 1, 1, SlotCount));
        QString ext = a.value("ext", "png");
        if (ext.startsWith('.'))
            ext.remove(0, 1);
        const QString type = FileTypeOfFormat(ext);
        if (type.isEmpty())
            throw UsageError{QCoreApplication::translate("cli", "--ext %1 is no type batch writes; the types are %2")
                                 .arg(ext, QStringLiteral("png, bmp, jpg, jpeg, jpe, jfif, tif, tiff, gif, svg, pdf"))};
        QString outDir = a.value("out-dir");
        if (outDir.isEmpty())
            throw UsageError{QCoreApplication::translate("cli", "--out-dir needs a folder")};
        const QString store = a.value("store");
        RequireFormatSlot(store, slot);
        const QString csvFile = a.value("csv");
        const CsvTable table = ParseCsv(readCsv(csvFile));
        if (table.unterminatedRow != 0)
            throw QzError(rowPrefix(table.unterminatedRow)
                          + QCoreApplication::translate("cli", "引号没有结束,CSV文件不能读取!") + csvFile);
        const QList<QStringList>& rows = table.rows;
        if (rows.isEmpty())
            throw QzError(QCoreApplication::translate("cli", "CSV文件为空!") + csvFile);

        // The header: the first cell is free and, when it is a key, is applied too; every
        // other cell is a key, and a column without a heading is left out.
        const QStringList header = rows.first();
        for (int k = 1; k < header.size(); ++k)
            if (!header[k].isEmpty() && !IsDesignKey(header[k]))
                throw QzError(rowPrefix(1) + QCoreApplication::translate("cli", "未知的键!") + shown(header[k]));
        const bool nameIsKey = IsDesignKey(header.first());

        while (outDir.size() > 1 && outDir.endsWith('/'))
            outDir.chop(1);
        makeFolder(outDir);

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
                job.refused = QCoreApplication::translate("cli", "文件名与第%1行重复!").arg(*it) + name;
                continue;
            }
            named.insert(name, job.row);
            if (row.size() != header.size()) {
                job.refused = QCoreApplication::translate("cli", "列数与标题行不同!");
                continue;
            }
            job.out = outDir + "/" + name + "." + ext;
            if (SameFile(job.out, store)) {
                job.refused = QCoreApplication::translate("cli", "不能覆盖格式文件!") + job.out;
                continue;
            }
            if (SameFile(job.out, csvFile)) {
                job.refused = QCoreApplication::translate("cli", "不能覆盖CSV文件!") + job.out;
                continue;
            }
            if (nameIsKey)
                job.changes.emplace_back(header.first(), name);
            for (int k = 1; k < header.size(); ++k)
                if (!header[k].isEmpty())
                    job.changes.emplace_back(header[k], row[k]);
            for (const auto& [key, value] : job.changes)
                if (job.refused.isEmpty())
                    job.refused = DesignValueFault(key, value);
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
                    error = renderError(jobs[i], type, store, slot);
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
                        std::printf("%s\n", TerminalText(jobs[i].out).constData());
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
