// batch as a stream: the CSV read in pieces, refusals beyond a hundred counted, a long
// row refused alone, every row its own seed for the impression, a progress line only on
// a terminal, and every file old or new whatever moment the batch is killed at.
#include "CliRun.h"

#include "cli/Csv.h"
#include "formats/FormatStore.h"
#include "formats/TFastIniFile.h"
#include "seal/SealComposition.h"
#include "tools/AgeEffect.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <map>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace qzs;
using namespace qzs::test;

namespace {

QString storeWithSlot(const QString& file, int slot)
{
    SealComposition c;
    TFastIniFile ini(file);
    SaveFormat(c, ini, QString::number(slot), "批量");
    ini.UpdateFile();
    return file;
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList errorRows(const QString& err)
{
    QStringList rows;
    for (const QString& line : err.split('\n', Qt::SkipEmptyParts))
        rows << line.section(": ", 1, 1);
    return rows;
}

} // namespace

// Records that straddle the pieces the file is read in (a CR LF split between two, a
// doubled quote split between two) come out as from one piece.
TEST(CsvStream, RecordsAcrossReadPiecesComeOutWhole)
{
    constexpr int kPiece = 64 * 1024;
    QByteArray csv = "name,text\r\n";
    QList<QStringList> expected = {{"name", "text"}};
    // a record whose CR is the last byte of the first piece
    const QByteArray fill(kPiece - csv.size() - 4, 'a');
    csv += "f1," + fill + "\r\n";
    expected << QStringList{"f1", QString::fromLatin1(fill)};
    ASSERT_EQ(csv.size(), kPiece + 1);
    ASSERT_EQ(csv[kPiece - 1], '\r');
    // a doubled quote whose first half ends the second piece
    const QByteArray fill2(2 * kPiece - csv.size() - 5, 'b');
    csv += "f2,\"" + fill2 + "\"\"c\"\n";
    expected << QStringList{"f2", QString::fromLatin1(fill2) + "\"c"};
    ASSERT_EQ(csv[2 * kPiece - 1], '"');
    ASSERT_EQ(csv[2 * kPiece], '"');
    for (int i = 0; i < 3; ++i) {
        csv += QStringLiteral("第%1行,\"x,y\"\r\n").arg(i).toUtf8();
        expected << QStringList{QStringLiteral("第%1行").arg(i), "x,y"};
    }
    QTemporaryDir dir;
    writeBytes(dir.filePath("rows.csv"), csv);
    CsvReader reader(dir.filePath("rows.csv"));
    EXPECT_TRUE(reader.survey().utf8);
    EXPECT_EQ(reader.survey().records, expected.size());
    EXPECT_EQ(reader.survey().unterminatedRow, 0);
    QList<QStringList> rows;
    CsvReader::Record r;
    while (reader.next(r)) {
        EXPECT_EQ(r.row, rows.size() + 1);
        rows << r.fields;
    }
    EXPECT_EQ(rows, expected);
}

TEST(CliBatch, RefusalsBeyondAHundredAreCountedNotListed)
{
    QTemporaryDir dir;
    const QString store = storeWithSlot(dir.filePath("formats.ini"), 1);
    QByteArray csv = "文件名,arc_1\n";
    for (int i = 0; i < 250; ++i)
        csv += QStringLiteral("bad/%1,x\n").arg(i).toUtf8();
    csv += "good1,A\ngood2,B\n";
    writeBytes(dir.filePath("rows.csv"), csv);
    const QString outDir = dir.filePath("out");
    const CliRun r = cli({"batch", "--store", store, "--slot", "1", "--csv", dir.filePath("rows.csv"), "--out-dir", outDir});
    EXPECT_EQ(r.code, 1);
    const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 101) << r.err.left(400).toStdString();
    QStringList listed;
    for (int row = 2; row <= 101; ++row)
        listed << QStringLiteral("第%1行").arg(row);
    EXPECT_EQ(errorRows(lines.mid(0, 100).join('\n')), listed);
    EXPECT_TRUE(lines.last().contains(QString::fromUtf8("另有150行"))) << lines.last().toStdString();
    EXPECT_EQ(filesIn(outDir), QStringList({"good1.png", "good2.png"}));
}

// One record longer than a row can be is refused by its number; it costs no more memory
// than its limit, and the rows around it are written.
TEST(CliBatch, ARowBeyondItsLimitIsRefusedAlone)
{
    QTemporaryDir dir;
    const QString store = storeWithSlot(dir.filePath("formats.ini"), 1);
    QByteArray csv = "文件名,arc_1\nbefore,A\nhuge,";
    csv += QByteArray(CsvReader::MaxRecordBytes + 10, 'x');
    csv += "\ncommas"; // separators count as well: fields without end
    csv += QByteArray(CsvReader::MaxRecordBytes + 10, ',');
    csv += "\nafter,B\n";
    writeBytes(dir.filePath("rows.csv"), csv);
    const QString outDir = dir.filePath("out");
    const CliRun r = cli({"batch", "--store", store, "--slot", "1", "--csv", dir.filePath("rows.csv"), "--out-dir", outDir});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(errorRows(r.err), QStringList({"第3行", "第4行"})) << r.err.toStdString();
    EXPECT_EQ(r.err.count(QString::fromUtf8("这一行太长!")), 2) << r.err.toStdString();
    EXPECT_EQ(filesIn(outDir), QStringList({"after.png", "before.png"}));
}

TEST(CliBatch, AgeAndSeedAreChecked)
{
    QTemporaryDir dir;
    const QString store = storeWithSlot(dir.filePath("formats.ini"), 1);
    writeBytes(dir.filePath("rows.csv"), "文件名,arc_1\nrow,A\n");
    const QStringList base = {"batch", "--store", store, "--slot", "1", "--csv", dir.filePath("rows.csv"), "--out-dir",
                              dir.filePath("out")};
    struct Case {
        QStringList extra;
        const char* message;
    } cases[] = {
        {{"--age", "101"}, "--age takes a whole number from 0 to 100"},
        {{"--age", "strong"}, "--age takes a whole number"},
        {{"--age", "30", "--seed", "-1"}, "--seed takes a whole number from 0 to 2147483647"},
        {{"--seed", "7"}, "--seed goes with --age"},
        {{"--age", "30", "--ext", "svg"}, "--age ages pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra.join(' ').toStdString());
        const CliRun r = cli(base + c.extra);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_FALSE(QDir(dir.filePath("out")).exists());
    }
    EXPECT_EQ(cli(base + QStringList{"--age", "0", "--seed", "5"}).code, 0);
    EXPECT_EQ(filesIn(dir.filePath("out")), QStringList({"row.png"}));
}

// Row r of `batch --age N --seed S` is the row's plain seal through `age --strength N
// --seed r+S`: each row has a seed of its own, the same for the same row every time.
TEST(CliBatch, AgeGivesEveryRowItsOwnSeed)
{
    QTemporaryDir dir;
    const QString store = storeWithSlot(dir.filePath("formats.ini"), 1);
    // Full opacity keeps the file the pixels themselves (RGB and a transparent white).
    writeBytes(dir.filePath("rows.csv"), "文件名,arc_1,tmd,ImgQxd\nr2,同一家公司,100,300\nr3,同一家公司,100,300\n"
                                         "r4,另一家公司,100,300\n");
    const QStringList base = {"batch", "--store", store, "--slot", "1", "--csv", dir.filePath("rows.csv")};
    ASSERT_EQ(cli(base + QStringList{"--out-dir", dir.filePath("plain")}).code, 0);
    const CliRun aged = cli(base + QStringList{"--out-dir", dir.filePath("aged"), "--age", "60", "--seed", "40"});
    ASSERT_EQ(aged.code, 0) << aged.err.toStdString();
    for (int row : {2, 3, 4}) {
        SCOPED_TRACE(row);
        const QString name = QStringLiteral("r%1.png").arg(row);
        const QString byAge = dir.filePath("byage-" + name);
        ASSERT_EQ(cli({"age", dir.filePath("plain/" + name), byAge, "--strength", "60", "--seed", QString::number(40 + row)})
                      .code,
                  0);
        const QImage batchAged(dir.filePath("aged/" + name));
        ASSERT_FALSE(batchAged.isNull());
        EXPECT_EQ(batchAged, QImage(byAge));
    }
    // Once the effect shows the seed, two rows of one design differ.
    QImage probe(60, 60, QImage::Format_RGB32);
    probe.fill(Qt::white);
    QPainter(&probe).fillRect(10, 10, 40, 40, Qt::red);
    QImage one = probe, two = probe;
    TAgeOptions o;
    o.strength = 60;
    o.dpi = 300;
    o.seed = 1;
    AgeBitmap(one, o);
    o.seed = 2;
    AgeBitmap(two, o);
    if (one != two) {
        EXPECT_NE(QImage(dir.filePath("aged/r2.png")), QImage(dir.filePath("aged/r3.png")));
    }
}

namespace {

// The program with its standard output on a pipe of one page that nobody reads at first
// (so the run lasts as long as the test wants, however fast the machine is), and its
// standard error on a terminal or on a pipe.
struct Child {
    pid_t pid = -1;
    int out = -1, err = -1;
    QByteArray outText, errText;
    int status = -1;

    bool start(const QStringList& args, bool terminal)
    {
        int outPipe[2], errPipe[2] = {-1, -1};
        if (::pipe(outPipe) != 0)
            return false;
        ::fcntl(outPipe[1], F_SETPIPE_SZ, 4096);
        if (terminal ? ::openpty(&errPipe[0], &errPipe[1], nullptr, nullptr, nullptr) != 0 : ::pipe(errPipe) != 0)
            return false;
        std::vector<QByteArray> argv8;
        for (const QString& a : args)
            argv8.push_back(a.toUtf8());
        std::vector<char*> argv;
        for (QByteArray& a : argv8)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid = ::fork();
        if (pid == 0) {
            ::dup2(outPipe[1], STDOUT_FILENO);
            ::dup2(errPipe[1], STDERR_FILENO);
            const int null = ::open("/dev/null", O_RDONLY);
            ::dup2(null, STDIN_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(outPipe[1]);
        ::close(errPipe[1]);
        out = outPipe[0];
        err = errPipe[0];
        return pid > 0;
    }
};

// Reads what the children write until they have all ended.
void drain(std::vector<Child*> children)
{
    for (;;) {
        std::vector<pollfd> fds;
        std::vector<std::pair<int*, QByteArray*>> where;
        for (Child* c : children)
            for (auto [fd, text] : {std::pair{&c->out, &c->outText}, std::pair{&c->err, &c->errText}})
                if (*fd >= 0) {
                    fds.push_back({*fd, POLLIN, 0});
                    where.emplace_back(fd, text);
                }
        if (fds.empty())
            break;
        if (::poll(fds.data(), nfds_t(fds.size()), 60000) <= 0)
            break;
        for (size_t i = 0; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            char buf[4096];
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                where[i].second->append(buf, n);
            } else {
                // the end; a terminal says so with an error once its other side is closed
                ::close(fds[i].fd);
                *where[i].first = -1;
            }
        }
    }
    for (Child* c : children)
        ::waitpid(c->pid, &c->status, 0);
}

} // namespace

// A batch longer than a second shows rows done, rows a second and the time left on a
// terminal, and nothing where standard error is a file or a pipe.
TEST(CliBatch, ProgressOnATerminalOnly)
{
    QTemporaryDir dir;
    const QString store = storeWithSlot(dir.filePath("formats.ini"), 1);
    QByteArray csv = "文件名,arc_1\n";
    for (int i = 0; i < 200; ++i)
        csv += QStringLiteral("s%1,第%1号有限公司\n").arg(i).toUtf8();
    writeBytes(dir.filePath("rows.csv"), csv);
    const auto args = [&](const QString& out) {
        return QStringList{QStringLiteral(QZS_CLI_PATH), "batch", "--store", store, "--slot", "1",
                           "--csv", dir.filePath("rows.csv"), "--out-dir", dir.filePath(out)};
    };
    Child piped, terminal;
    ASSERT_TRUE(piped.start(args("piped"), false));
    ASSERT_TRUE(terminal.start(args("terminal"), true));
    // Both wait on their full standard output for longer than a second, then go on.
    QThread::msleep(1300);
    drain({&piped, &terminal});
    EXPECT_TRUE(WIFEXITED(piped.status) && WEXITSTATUS(piped.status) == 0) << piped.errText.toStdString();
    EXPECT_TRUE(WIFEXITED(terminal.status) && WEXITSTATUS(terminal.status) == 0) << terminal.errText.toStdString();

    EXPECT_EQ(piped.errText, QByteArray());
    EXPECT_EQ(piped.outText.count('\n'), 200);
    EXPECT_EQ(terminal.outText.count('\n'), 200);
    const QString shown = QString::fromUtf8(terminal.errText);
    EXPECT_TRUE(shown.contains(QString::fromUtf8("/200 行,每秒 "))) << terminal.errText.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("还需约 "))) << terminal.errText.toStdString();
    // Drawn over itself, and gone at the end.
    EXPECT_TRUE(terminal.errText.startsWith('\r')) << terminal.errText.toStdString();
    EXPECT_TRUE(terminal.errText.endsWith("\r\033[K")) << terminal.errText.toStdString();
}

// Killed at any moment, a batch leaves each file as it was or as the batch makes it, and
// the next run sweeps what the killed one left.
TEST(CliBatch, KilledAtAnyMomentEveryFileIsOldOrNew)
{
    QTemporaryDir dir;
    const QString store = storeWithSlot(dir.filePath("formats.ini"), 1);
    constexpr int kRows = 40;
    QByteArray oldRows = "文件名,arc_1\n", newRows = "文件名,arc_1\n";
    QStringList names;
    for (int i = 0; i < kRows; ++i) {
        names << QStringLiteral("r%1.png").arg(i, 2, 10, QLatin1Char('0'));
        oldRows += QStringLiteral("r%1,旧版%2\n").arg(i, 2, 10, QLatin1Char('0')).arg(i).toUtf8();
        newRows += QStringLiteral("r%1,新版%2\n").arg(i, 2, 10, QLatin1Char('0')).arg(i).toUtf8();
    }
    writeBytes(dir.filePath("old.csv"), oldRows);
    writeBytes(dir.filePath("new.csv"), newRows);
    const auto batch = [&](const QString& csv, const QString& out) {
        return QStringList{"batch", "--store", store, "--slot", "1", "--csv", dir.filePath(csv), "--out-dir", out};
    };
    ASSERT_EQ(cli(batch("old.csv", dir.filePath("old"))).code, 0);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(cli(batch("new.csv", dir.filePath("new"))).code, 0);
    const int runMs = int(std::max<qint64>(50, clock.elapsed()));
    std::map<QString, std::pair<QByteArray, QByteArray>> versions;
    for (const QString& n : names) {
        versions[n] = {bytesOf(dir.filePath("old/" + n)), bytesOf(dir.filePath("new/" + n))};
        ASSERT_NE(versions[n].first, versions[n].second) << n.toStdString();
    }

    const QString out = dir.filePath("out");
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> delayMs(0, runMs);
    int torn = 0, mixed = 0, leftovers = 0;
    for (int kill = 0; kill < 12; ++kill) {
        QDir(out).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(out));
        for (const QString& n : names)
            ASSERT_TRUE(QFile::copy(dir.filePath("old/" + n), out + "/" + n));
        QProcess p;
        p.start(QStringLiteral(QZS_CLI_PATH), batch("new.csv", out));
        ASSERT_TRUE(p.waitForStarted());
        QThread::msleep(ulong(delayMs(random)));
        p.kill();
        p.waitForFinished();
        int made = 0;
        for (const QString& n : names) {
            const QByteArray now = bytesOf(out + "/" + n);
            if (now == versions[n].second)
                ++made;
            else if (now != versions[n].first)
                ++torn;
        }
        mixed += made > 0 && made < kRows;
        for (const QString& f : filesIn(out)) {
            if (names.contains(f))
                continue;
            EXPECT_TRUE(f.startsWith(".qzstampora-") && f.endsWith(".tmp")) << f.toStdString();
            ++leftovers;
        }
    }
    EXPECT_EQ(torn, 0);
    // The next run finishes the work and sweeps what the last killed one left.
    ASSERT_EQ(cli(batch("new.csv", out)).code, 0);
    EXPECT_EQ(filesIn(out), names);
    for (const QString& n : names)
        EXPECT_EQ(bytesOf(out + "/" + n), versions[n].second) << n.toStdString();
    // Some kills landed while rows were being written.
    EXPECT_GT(mixed + leftovers, 0);
}
