// qzstampora-cli batch: one seal per CSV row.
//
// The CSV is read twice, never held: a first pass checks that every record ends (else
// nothing is written) and learns the encoding and the separator; the second feeds the
// rows one by one to workers on every core through a window of a fixed size. The design
// is loaded from the store once; each row starts from a copy of it. Finished files are
// put on disk in groups with one sync each, then renamed in row order, and the reports
// follow the rows' order. What the batch holds does not grow with the CSV's length but
// for the index of names (a few bytes a row) that catches repeated names.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Csv.h"
#include "cli/Output.h"

#include "elements/QzTypes.h"
#include "formats/FormatSlots.h"
#include "formats/FormatStore.h"
#include "formats/SafeFile.h"
#include "formats/TFastIniFile.h"
#include "raster/ImageWriters.h"
#include "raster/NativePath.h"
#include "raster/RasterCommon.h"
#include "raster/SafeSave.h"
#include "seal/SaveSeal.h"
#include "seal/SealComposition.h"
#include "seal/VectorExport.h"
#include "tools/AgeEffect.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHashFunctions>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace qzs;

namespace {

// Rows between the reader and the reports: rendering, or rendered and waiting to be
// taken into a group. Each holds at most one open temporary file, and so does each row
// of the group being committed.
constexpr size_t kWindow = 128;
// A group is committed once it has this many rows, or when its first row has waited this
// long; while one is put on disk the workers go on, and the next group takes every row
// done by then (up to a window), so that a slow disk makes groups larger, not workers
// idle.
constexpr size_t kGroupRows = 48;
constexpr auto kGroupWait = std::chrono::milliseconds(250);
// Refused and failed rows beyond these are counted, not listed.
constexpr qint64 kListedFailures = 100;
// Rows are numbered in 31 bits in the name index and the reports.
constexpr qint64 kMaxRows = 0x7FFFFFFF;

QString rowPrefix(qint64 row) { return QCoreApplication::translate("cli", "第%1行: ").arg(row); }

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

// The names given so far, 16 bytes a row however long the names are: each kept as 96
// bits of two hashes with seeds of this run, so that two names that differ are never
// taken for one (the chance is below one in 10^16 for a million rows).
class NameIndex {
public:
    // The row that gave `name` first, or 0 when none did (the name is then noted as row's).
    qint64 firstRow(const QString& name, qint64 row)
    {
        if ((m_count + 1) * 4 > m_slots.size() * 3)
            grow();
        const size_t seed = QHashSeed::globalSeed();
        const quint64 h1 = qHash(QStringView(name), seed);
        const quint32 h2 = quint32(qHash(QStringView(name), seed ^ size_t(0x9E3779B97F4A7C15ULL)));
        const size_t mask = m_slots.size() - 1;
        size_t i = h1 & mask;
        for (; m_slots[i].row != 0; i = (i + 1) & mask)
            if (m_slots[i].h1 == h1 && m_slots[i].h2 == h2)
                return m_slots[i].row;
        m_slots[i] = Slot{h1, h2, quint32(row)};
        ++m_count;
        return 0;
    }

private:
    struct Slot {
        quint64 h1 = 0;
        quint32 h2 = 0;
        quint32 row = 0; // 0: free
    };
    void grow()
    {
        std::vector<Slot> old(std::max<size_t>(1024, m_slots.size() * 2));
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (const Slot& s : old) {
            if (s.row == 0)
                continue;
            size_t i = s.h1 & mask;
            while (m_slots[i].row != 0)
                i = (i + 1) & mask;
            m_slots[i] = s;
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

// One row to write, or why it is refused.
struct BatchJob {
    qint64 row = 0;
    QString refused;
    QString out;
    std::vector<std::pair<QString, QString>> changes;
};

// What became of a row: its finished temporary file, waiting for the group's sync, or
// the error; and what the save had to say.
struct Outcome {
    QString error;
    std::vector<std::unique_ptr<AtomicFile>> pending;
    QStringList notices;
};

struct AgeSpec {
    int strength = 0; // 0: no ageing
    quint64 seed = 0; // the row number is added
};

// The design every row starts from, made once: the first-start design with the slot
// loaded, and the same saved as the section that each row's keys are written into.
struct BaseDesign {
    SealComposition composition;
    TFastIniFile scratch;
    const QString section = QStringLiteral("set");
};

// Writes the row's seal as render does (crop on), aged when asked; the writer goes by
// the type, whatever letter case or spelling the extension has.
void writeSeal(SealComposition& c, const QString& path, const QString& type, const AgeSpec& age, qint64 row,
               QStringList& notices)
{
    SealOutputOptions opt = OutputOptionsOf(c);
    opt.crop = true;
    c.Generate();
    if (c.generationFailed())
        throw QzError(QCoreApplication::translate("cli", "图章生成失败!"));
    if (type == QLatin1String("svg") || type == QLatin1String("pdf")) {
        SaveVectorSeal(c, path, opt, [&](const QString& text) {
            if (!notices.contains(text))
                notices << text;
        });
        return;
    }
    if (c.storedSeal().isNull())
        throw QzError(QCoreApplication::translate("cli", "图章生成失败!"));
    const QString failed = QCoreApplication::translate("cli", "图像保存失败!");
    ResolveSaveTarget(path, failed);
    try {
        QImage image = PrepareSealImage(c.storedSeal(), opt);
        if (image.isNull())
            throw std::bad_alloc();
        if (age.strength > 0) {
            TAgeOptions a;
            a.strength = age.strength;
            a.seed = age.seed + quint64(row);
            a.dpi = opt.dpi;
            AgeBitmap(image, a);
        }
        ImageFileOptions file;
        file.transparent = opt.transparent;
        file.keyColor = opt.keyColor;
        file.opacity = opt.opacity;
        file.dpi = opt.dpi;
        WriteImageFileByType(std::move(image), path, type, file);
    } catch (const std::bad_alloc&) {
        throw QzError(failed + path + QStringLiteral("\r\n") + QCoreApplication::translate("cli", "内存不足"));
    }
}

// One row's seal, independent of every other row. The file is left finished but not yet
// renamed, in outcome.pending.
void renderRow(const BatchJob& job, const BaseDesign& base, const QString& type, const AgeSpec& age, Outcome& outcome)
{
    try {
        DeferCommits defer(outcome.pending);
        SealComposition c = base.composition;
        if (!job.changes.empty()) {
            TFastIniFile ini = base.scratch;
            for (const auto& [key, value] : job.changes)
                WriteDesignChange(ini, base.section, key, value);
            LoadFormat(c, ini, base.section);
        }
        writeSeal(c, job.out, type, age, job.row, outcome.notices);
        return;
    } catch (const QzError& e) {
        outcome.error = e.message();
    } catch (const UsageError& e) {
        outcome.error = e.message;
    } catch (const std::bad_alloc&) {
        outcome.error = QCoreApplication::translate("cli", "内存不足,图章不能生成!");
    } catch (const std::exception& e) {
        outcome.error = QString::fromUtf8(e.what());
    } catch (...) {
        outcome.error = QCoreApplication::translate("cli", "图章生成失败!");
    }
    outcome.pending.clear(); // nothing half-done stays
}

// The reports, in row order, and a progress line on a terminal.
class Reports {
public:
    explicit Reports(qint64 total) : m_total(total), m_terminal(::isatty(STDERR_FILENO) == 1) { m_clock.start(); }

    void written(const QString& path)
    {
        clearProgress();
        std::printf("%s\n", TerminalText(path).constData());
        ++m_done;
    }
    void failed(qint64 row, const QString& error)
    {
        ++m_failures;
        ++m_done;
        if (m_failures > kListedFailures)
            return;
        std::fflush(stdout);
        clearProgress();
        ReportError(rowPrefix(row) + error);
    }
    void notice(const QString& text)
    {
        if (m_notices.contains(text))
            return;
        m_notices << text;
        std::fflush(stdout);
        clearProgress();
        std::fprintf(stderr, "qzstampora-cli: %s\n", TerminalText(text).constData());
    }
    // Rows done, rows a second and the time left, for batches that run longer than a
    // second, redrawn a few times a second and after the reports of each group.
    void progress(bool afterReports)
    {
        std::fflush(stdout);
        const qint64 ms = m_clock.elapsed();
        if (!m_terminal || ms < 1000 || (!afterReports && ms - m_drawn < 200) || m_done >= m_total)
            return;
        m_drawn = ms;
        const double perSecond = m_done * 1000.0 / double(ms);
        const qint64 left = perSecond > 0 ? qint64((m_total - m_done) / perSecond + 0.5) : 0;
        const QString line = QCoreApplication::translate("cli", "已完成 %1/%2 行,每秒 %3 行,还需约 %4 秒")
                                 .arg(m_done)
                                 .arg(m_total)
                                 .arg(qRound64(perSecond))
                                 .arg(left);
        std::fprintf(stderr, "\r%s\033[K", line.toUtf8().constData());
        std::fflush(stderr);
        m_shown = true;
    }
    void finish()
    {
        std::fflush(stdout);
        clearProgress();
        if (m_failures > kListedFailures)
            ReportError(QCoreApplication::translate("cli", "另有%1行未能写出,不再逐行列出。").arg(m_failures - kListedFailures));
    }
    qint64 failures() const { return m_failures; }

private:
    void clearProgress()
    {
        if (!m_shown)
            return;
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        m_shown = false;
    }

    qint64 m_total;
    bool m_terminal;
    QElapsedTimer m_clock;
    qint64 m_drawn = 0;
    bool m_shown = false;
    qint64 m_done = 0;
    qint64 m_failures = 0;
    QStringList m_notices;
};

// The rows between the reader, the workers and the reports.
class Pipeline {
public:
    Pipeline(const BaseDesign& base, const QString& type, const AgeSpec& age, Reports& reports)
        : m_base(base), m_type(type), m_age(age), m_reports(reports), m_slots(kWindow)
    {
    }

    // Starts the workers and the committer.
    void start()
    {
        const int workers = std::max(1, QThread::idealThreadCount());
        for (int w = 0; w < workers; ++w)
            m_threads.emplace_back([this] { work(); });
        m_threads.emplace_back([this] { commit(); });
    }
    // Hands a row on; waits while the window is full. A refused row needs no worker: it
    // is done as it comes. Threads are woken only when what they wait for has come.
    void add(BatchJob job)
    {
        std::unique_lock guard(m_lock);
        if (m_added - m_collected >= kWindow) {
            ++m_adderWaiting;
            m_ready.notify_one();
            m_space.wait(guard, [&] { return m_added - m_collected < kWindow; });
            --m_adderWaiting;
        }
        const size_t index = m_added++;
        Slot& s = m_slots[index % kWindow];
        s = Slot();
        s.job = std::move(job);
        const bool refused = !s.job.refused.isEmpty();
        if (refused) {
            s.outcome.error = s.job.refused;
            s.done = true;
        } else {
            m_queue.push_back(index);
        }
        // Refused rows wake the reports by the half window, not one by one.
        const bool wake = refused && m_added - m_collected >= kWindow / 2 && m_slots[m_collected % kWindow].done;
        guard.unlock();
        if (wake)
            m_ready.notify_one();
        if (!refused)
            m_work.notify_one();
    }
    // No more rows: waits until every row is written and reported.
    void finish()
    {
        {
            std::lock_guard guard(m_lock);
            m_inputDone = true;
        }
        m_work.notify_all();
        m_ready.notify_all();
        for (std::thread& t : m_threads)
            t.join();
        m_threads.clear();
    }

private:
    struct Slot {
        BatchJob job;
        Outcome outcome;
        bool done = false;
    };
    struct Finished {
        qint64 row;
        QString out;
        Outcome outcome;
    };

    void work()
    {
        for (;;) {
            size_t index;
            {
                std::unique_lock guard(m_lock);
                m_work.wait(guard, [&] { return !m_queue.empty() || m_inputDone; });
                if (m_queue.empty())
                    return;
                index = m_queue.front();
                m_queue.pop_front();
            }
            Slot& s = m_slots[index % kWindow];
            renderRow(s.job, m_base, m_type, m_age, s.outcome);
            bool next;
            {
                std::lock_guard guard(m_lock);
                s.done = true;
                next = m_slots[m_collected % kWindow].done;
            }
            if (next)
                m_ready.notify_one();
        }
    }

    // Takes the rows in order as they are done, puts each group on disk with one sync,
    // renames and reports.
    void commit()
    {
        std::vector<Finished> group;
        auto groupSince = std::chrono::steady_clock::now();
        for (;;) {
            bool end = false, adderWaits = false;
            {
                std::unique_lock guard(m_lock);
                const auto deadline = group.empty() ? std::chrono::steady_clock::now() + kGroupWait : groupSince + kGroupWait;
                m_ready.wait_until(guard, deadline, [&] {
                    return (m_collected < m_added && m_slots[m_collected % kWindow].done)
                        || (m_inputDone && m_collected == m_added);
                });
                const size_t before = group.size();
                while (m_collected < m_added && m_slots[m_collected % kWindow].done && group.size() < kWindow) {
                    Slot& s = m_slots[m_collected % kWindow];
                    group.push_back(Finished{s.job.row, s.job.out, std::move(s.outcome)});
                    s = Slot();
                    ++m_collected;
                }
                if (before == 0 && !group.empty())
                    groupSince = std::chrono::steady_clock::now();
                end = m_inputDone && m_collected == m_added;
                adderWaits = m_adderWaiting > 0 && group.size() > before;
            }
            if (adderWaits)
                m_space.notify_one();
            const bool commitNow = !group.empty()
                && (end || group.size() >= kGroupRows || std::chrono::steady_clock::now() - groupSince >= kGroupWait);
            if (commitNow) {
                commitGroup(group);
                group.clear();
            }
            m_reports.progress(commitNow);
            if (end && group.empty())
                return;
        }
    }

    void commitGroup(std::vector<Finished>& group)
    {
        std::vector<std::unique_ptr<AtomicFile>> files;
        std::vector<size_t> owner;
        for (size_t i = 0; i < group.size(); ++i)
            for (auto& f : group[i].outcome.pending) {
                files.push_back(std::move(f));
                owner.push_back(i);
            }
        std::vector<QString> errors;
        try {
            errors = CommitTogether(files);
        } catch (const std::exception&) {
            // out of memory while committing: what is not renamed yet is removed
            files.clear();
            errors.assign(owner.size(), QCoreApplication::translate("cli", "图像保存失败!") + QCoreApplication::translate("cli", "内存不足"));
        }
        for (size_t k = 0; k < errors.size(); ++k)
            if (!errors[k].isEmpty() && group[owner[k]].outcome.error.isEmpty())
                group[owner[k]].outcome.error = errors[k];
        for (Finished& f : group) {
            for (const QString& n : f.outcome.notices)
                m_reports.notice(n);
            if (f.outcome.error.isEmpty())
                m_reports.written(f.out);
            else
                m_reports.failed(f.row, f.outcome.error);
        }
    }

    const BaseDesign& m_base;
    const QString m_type;
    const AgeSpec m_age;
    Reports& m_reports;

    std::mutex m_lock;
    std::condition_variable m_space, m_work, m_ready;
    std::vector<Slot> m_slots;
    std::deque<size_t> m_queue; // rows for the workers
    size_t m_added = 0, m_collected = 0;
    int m_adderWaiting = 0;
    bool m_inputDone = false;
    std::vector<std::thread> m_threads;
};

} // namespace

int cmdBatch(const QStringList& args)
{
    return RunCommand([&] {
        const CommandLine a("batch", args,
                            {{{"store"}, "FILE"}, {{"slot"}, "N"}, {{"csv"}, "FILE"}, {{"out-dir"}, "DIR"}, {{"ext"}, "EXT"},
                             {{"age"}, "N"}, {{"seed"}, "N"}});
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
        AgeSpec age;
        age.strength = a.intValue("age", 0, 0, 100);
        age.seed = quint64(a.intValue("seed", 0, 0, 2147483647));
        if (a.has("seed") && !a.has("age"))
            throw UsageError{QCoreApplication::translate("cli", "--seed goes with --age")};
        if (a.has("age") && !PictureFileTypes().contains(type))
            throw UsageError{QCoreApplication::translate("cli", "--age ages pictures: --ext %1 is a vector type").arg(ext)};
        QString outDir = a.value("out-dir");
        if (outDir.isEmpty())
            throw UsageError{QCoreApplication::translate("cli", "--out-dir needs a folder")};
        const QString store = a.value("store");
        RequireFormatSlot(store, slot);
        const QString csvFile = a.value("csv");

        // The first pass: nothing is written for a CSV whose records do not all end.
        CsvReader csv(csvFile);
        const CsvReader::Survey& survey = csv.survey();
        if (survey.unterminatedRow != 0)
            throw QzError(rowPrefix(survey.unterminatedRow)
                          + QCoreApplication::translate("cli", "引号没有结束,CSV文件不能读取!") + csvFile);
        if (survey.records > kMaxRows)
            throw QzError(QCoreApplication::translate("cli", "文件太大,不能读取!") + csvFile);
        CsvReader::Record record;
        if (!csv.next(record))
            throw QzError(QCoreApplication::translate("cli", "CSV文件为空!") + csvFile);

        // The header: the first cell is free and, when it is a key, is applied too; every
        // other cell is a key, and a column without a heading is left out.
        if (record.tooLong)
            throw QzError(rowPrefix(1) + QCoreApplication::translate("cli", "这一行太长!"));
        const QStringList header = record.fields;
        for (int k = 1; k < header.size(); ++k)
            if (!header[k].isEmpty() && !IsDesignKey(header[k]))
                throw QzError(rowPrefix(1) + QCoreApplication::translate("cli", "未知的键!") + shown(header[k]));
        const bool nameIsKey = IsDesignKey(header.first());

        while (outDir.size() > 1 && outDir.endsWith('/'))
            outDir.chop(1);
        makeFolder(outDir);

        BaseDesign base;
        SetUpDesign(base.composition, {}, store, slot, {});
        SaveFormat(base.composition, base.scratch, base.section, base.section);

        Reports reports(survey.records - 1 - survey.blankRecords);
        Pipeline pipeline(base, type, age, reports);
        pipeline.start();
        NameIndex named;
        QString readError;
        try {
            while (csv.next(record)) {
                const QStringList& row = record.fields;
                if (std::all_of(row.begin(), row.end(), [](const QString& f) { return f.isEmpty(); }) && !record.tooLong)
                    continue; // a blank line
                BatchJob job;
                job.row = record.row;
                auto refuse = [&](const QString& why) {
                    job.refused = why;
                    pipeline.add(std::move(job));
                };
                if (record.unterminated) {
                    refuse(QCoreApplication::translate("cli", "引号没有结束,CSV文件不能读取!") + csvFile);
                    continue;
                }
                if (record.tooLong) {
                    refuse(QCoreApplication::translate("cli", "这一行太长!"));
                    continue;
                }
                const QString name = row.first();
                if (const QString fault = nameFault(name); !fault.isEmpty()) {
                    refuse(fault);
                    continue;
                }
                if (const qint64 first = named.firstRow(name, record.row); first != 0) {
                    refuse(QCoreApplication::translate("cli", "文件名与第%1行重复!").arg(first) + name);
                    continue;
                }
                if (row.size() != header.size()) {
                    refuse(QCoreApplication::translate("cli", "列数与标题行不同!"));
                    continue;
                }
                job.out = outDir + "/" + name + "." + ext;
                if (SameFile(job.out, store)) {
                    refuse(QCoreApplication::translate("cli", "不能覆盖格式文件!") + job.out);
                    continue;
                }
                if (SameFile(job.out, csvFile)) {
                    refuse(QCoreApplication::translate("cli", "不能覆盖CSV文件!") + job.out);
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
                pipeline.add(std::move(job));
            }
        } catch (const QzError& e) {
            readError = e.message(); // the rows read so far are still written
        }
        pipeline.finish();
        reports.finish();
        if (!readError.isEmpty())
            ReportError(readError);
        return reports.failures() || !readError.isEmpty() ? 1 : 0;
    });
}
