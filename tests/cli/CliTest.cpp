/*
 * Checks the command-line program end to end: cli() from CliRun.h starts the built program as a
 * child process and returns its exit code, standard output and standard error. Each test prepares
 * its fixtures in a QTemporaryDir, then asserts on the files written and the messages printed.
 * Stores are made by saving a fresh SealComposition with SaveFormat into a TFastIniFile and
 * flushing it with UpdateFile, either inline or through storeWithSlot. The Csv tests call ParseCsv
 * and DecodeCsvText directly, with no process. Across these tests 0 is success, 1 a failure while
 * running and 2 a usage error.
 */
#include "../../src/cli/Csv.h"
#include "CliRun.h"
#include "formats/FormatStore.h"
#include "formats/GbkText.h"
#include "formats/TFastIniFile.h"
#include "raster/ImageWriters.h"
#include "raster/PictureLoad.h"
#include "seal/SealComposition.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

using namespace qzs;
using namespace qzs::test;

namespace {

} // namespace

TEST(Cli, RenderTheDefaultSealAndProbeIt)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("seal.png");
    const CliRun r = cli({"render", "-o", out});
    // On failure, streaming err into the assertion shows the program's own message in the test
    // log.
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QImage img(out);
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(img.hasAlphaChannel());
    // Without --no-crop the picture is trimmed to the ring. The whole panel at 96 dpi is 161
    // pixels (151 for the frame plus a 5-pixel margin each side), so about 153 shows the crop took
    // place.
    EXPECT_NEAR(img.width(), 153, 2); // cropped to the ring
    // The corner lies outside the ring, so a fully transparent pixel there shows the background
    // was left unpainted.
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    // The first-start design's 96 dpi is written into the PNG.
    EXPECT_EQ(GetImageDpi(out, 0), 96);

    const CliRun info = cli({"info", out});
    EXPECT_EQ(info.code, 0);
    EXPECT_TRUE(info.out.contains("type=png"));
    EXPECT_TRUE(info.out.contains("dpi_x=96"));
    // Four samples per pixel matches the alpha channel checked above: the colour channels plus
    // alpha.
    EXPECT_TRUE(info.out.contains("samples=4"));
}

TEST(Cli, SetKeysChangeTheDesign)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("big.bmp");
    // ImgQxd sets the resolution and --no-crop keeps the whole panel. 40 mm at 300 dpi is 40 /
    // 25.4 × 300 ≈ 472 pixels, and 5 more on each side gives the 482 checked below.
    const CliRun r = cli({"render", "-o", out, "--set", "ImgQxd=300", "--set", "arc_1=上海市测试有限公司",
                       "--set", "tmd=100", "--no-crop"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QImage img(out);
    EXPECT_EQ(img.size(), QSize(482, 482));
    EXPECT_EQ(GetImageDpi(out, 0), 300);

    // Each of these is refused with 2: a key the design lacks, a --set with no '=', a threshold
    // outside its range and an unknown command. --help alone succeeds.
    EXPECT_EQ(cli({"render", "-o", out, "--set", "nosuchkey=1"}).code, 2);
    EXPECT_EQ(cli({"render", "-o", out, "--set", "novalue"}).code, 2);
    EXPECT_EQ(cli({"render", "--threshold", "300"}).code, 2);
    EXPECT_EQ(cli({"frobnicate"}).code, 2);
    EXPECT_EQ(cli({"--help"}).code, 0);
}

TEST(Cli, ErrorsAreTheProgramsOwnMessages)
{
    QTemporaryDir dir;
    // A missing store is a runtime failure (1), reported with the program's name and its own
    // missing-file message.
    const CliRun missing = cli({"render", "-o", dir.filePath("x.png"), "--store", dir.filePath("none.ini"), "--slot", "3"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.startsWith(QString::fromUtf8("qzstampora-cli: 文件不存在!"))) << missing.err.toStdString();
    // Without --slot the same missing store gives 2, not 1, so the arguments are checked before
    // the store is opened.
    EXPECT_EQ(cli({"render", "--store", dir.filePath("none.ini")}).code, 2); // --slot missing

    const CliRun info = cli({"info", dir.filePath("none.png")});
    EXPECT_EQ(info.code, 1);
    EXPECT_FALSE(info.err.isEmpty());

    // A colour that is no number stops the load with its message.
    const QString store = dir.filePath("bad.ini");
    // Slot 4 has a name, so it counts as a format; its colour value cannot be read as an integer.
    writeBytes(store, "[4]\r\nfirst=0\r\nname=x\r\ncolor=abc\r\n");
    const CliRun bad = cli({"render", "-o", dir.filePath("y.png"), "--store", store, "--slot", "4"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.contains("'abc' is not a valid integer value"));
    // The load failure ends the run before anything is drawn, so no picture appears.
    EXPECT_FALSE(QFile::exists(dir.filePath("y.png")));
}

TEST(Cli, SlotsAndBatch)
{
    QTemporaryDir dir;
    const QString store = dir.filePath("QzStampora.ini");
    {
        // UpdateFile puts the section on disk before the program is started to read it.
        SealComposition c;
        TFastIniFile ini(store);
        SaveFormat(c, ini, "2", "合同章");
        ini.UpdateFile();
    }
    const CliRun listing = cli({"slots", "--store", store});
    ASSERT_EQ(listing.code, 0);
    const QStringList lines = listing.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 99);
    EXPECT_EQ(lines[1], QString::fromUtf8("格式02:合同章"));

    const QString csv = dir.filePath("rows.csv");
    // The first heading is a key (fw_text1), and the second row's quoted field holds a comma. The
    // third row's name would leave the output folder, yet the rows around it must still be
    // written.
    writeBytes(csv, "fw_text1,arc_1\r\n甲,\"北京,一号\"\r\n../escape,x\r\n乙,二号\r\n");
    const QString outDir = dir.filePath("out");
    const CliRun batch = cli({"batch", "--store", store, "--slot", "2", "--csv", csv, "--out-dir", outDir});
    // One refused row is enough for code 1, even though the good rows are written.
    EXPECT_EQ(batch.code, 1); // one row failed
    EXPECT_TRUE(batch.err.contains(QString::fromUtf8("文件名无效!")));
    EXPECT_TRUE(QFile::exists(outDir + "/甲.png"));
    EXPECT_TRUE(QFile::exists(outDir + "/乙.png"));
    // Nothing lands in the parent of the output folder, where "../escape" would have pointed.
    EXPECT_FALSE(QFile::exists(dir.filePath("escape.png")));
}

TEST(Csv, QuotesCommasAndLineBreaks)
{
    // The leading bytes are the UTF-8 byte-order mark, which the parser drops. The input mixes
    // CRLF and LF breaks, a quoted comma, doubled quotes standing for one quote, a quoted line
    // break and an empty last field, and it yields three records.
    const QList<QStringList> rows = ParseCsv("\xEF\xBB\xBF" "a,b\r\n\"x,1\",\"say \"\"hi\"\"\"\n\"two\nlines\",\n").rows;
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringList({"a", "b"}));
    EXPECT_EQ(rows[1], QStringList({"x,1", "say \"hi\""}));
    EXPECT_EQ(rows[2], QStringList({"two\nlines", ""}));
}

TEST(Csv, Utf8WithOrWithoutBomElseGbk)
{
    const QString text = QString::fromUtf8("文件名,arc_1\r\n上海,测试\r\n");
    // Plain UTF-8 and UTF-8 after a byte-order mark decode to the same text. GbkFromUnicode gives
    // that text's GBK bytes, which also come back unchanged, so DecodeCsvText falls back to GBK
    // for them.
    EXPECT_EQ(DecodeCsvText(text.toUtf8()), text);
    EXPECT_EQ(DecodeCsvText("\xEF\xBB\xBF" + text.toUtf8()), text);
    EXPECT_EQ(DecodeCsvText(GbkFromUnicode(text)), text);
    // ParseCsv decodes by itself: record 1 (counted from 0) of the GBK bytes is the data row.
    EXPECT_EQ(ParseCsv(GbkFromUnicode(text)).rows.value(1), QStringList({"上海", "测试"}));
}

// How records end: every table below is written by hand, not by the reader.
TEST(Csv, RecordsEndWithCrLfLfALoneCrOrTheEndOfTheFile)
{
    // Each case holds a label for SCOPED_TRACE, the raw bytes and the records expected.
    struct Case {
        const char* name;
        QByteArray csv;
        QList<QStringList> rows;
    } cases[] = {
        {"no break after the last record", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"lone CR", "a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
        {"lone CR, none at the end", "n\rx\ry", {{"n"}, {"x"}, {"y"}}},
        {"CR then LF is one break", "a\r\n\r\nb", {{"a"}, {""}, {"b"}}},
        {"quoted last field, no break", "a,\"b\"\r\nc,\"d,e\"", {{"a", "b"}, {"c", "d,e"}}},
        {"quoted last field with a CR inside", "a,\"b\rc\"\rd,e", {{"a", "b\rc"}, {"d", "e"}}},
        {"quoted empty last field", "a,\"\"", {{"a", ""}}},
        {"empty last field", "a,\n", {{"a", ""}}},
    };
    // In "a\r\n\r\nb" a CR-LF pair is one break, so the empty line between gives a record with a
    // single empty field: {"a"}, {""}, {"b"}.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvTable t = ParseCsv(c.csv);
        EXPECT_EQ(t.rows, c.rows);
        // unterminatedRow is 0 when every quote is closed.
        EXPECT_EQ(t.unterminatedRow, 0);
    }
}

TEST(Csv, SeparatorAndUnterminatedQuote)
{
    // The separator comes from the first line. In "a\tb,c" the tab wins and the comma stays inside
    // the field, and a comma inside quotes does not count. A first line with none of them keeps
    // the comma, even when later lines hold semicolons.
    struct Case {
        QByteArray csv;
        QChar separator;
        QList<QStringList> rows;
        int unterminatedRow;
    } cases[] = {
        {"a;b\nc;\"d;e\"", u';', {{"a", "b"}, {"c", "d;e"}}, 0},
        {"a\tb,c\nd\te", u'\t', {{"a", "b,c"}, {"d", "e"}}, 0},
        {"\"a,b\";c\nd;e", u';', {{"a,b", "c"}, {"d", "e"}}, 0},
        {"a\nb;c", u',', {{"a"}, {"b;c"}}, 0},
        {"a,b\nc,\"d\ne,f\n", u',', {{"a", "b"}, {"c", "d\ne,f\n"}}, 2},
        {"\"a", u',', {{"a"}}, 1},
    };
    // For an unclosed quote, unterminatedRow is the 1-based record where the quote opened. In
    // "a,b\nc,\"d\ne,f\n" it opens in record 2, whose last field takes all the rest of the input,
    // line breaks included.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv.toStdString());
        const CsvTable t = ParseCsv(c.csv);
        EXPECT_EQ(t.separator, c.separator);
        EXPECT_EQ(t.rows, c.rows);
        EXPECT_EQ(t.unterminatedRow, c.unterminatedRow);
    }
}

namespace {

QString storeWithSlot(const QString& folder, int slot)
{
    // The store gets the fixed name QzStampora.ini inside the folder given; tests that need
    // another name rename it afterwards.
    const QString store = folder + "/QzStampora.ini";
    SealComposition c;
    TFastIniFile ini(store);
    SaveFormat(c, ini, QString::number(slot), "批量");
    // UpdateFile writes the slot out before any program run reads the file.
    ini.UpdateFile();
    return store;
}

} // namespace

// Every row makes its file, however the CSV's records end.
TEST(Cli, BatchWritesEveryRowWhateverEndsTheRecords)
{
    QTemporaryDir dir;
    const QString store = storeWithSlot(dir.path(), 1);
    // Each text has the same heading and two rows, in a different record ending; the heading row
    // itself gives no file.
    const QByteArray csvs[] = {
        "文件名,arc_1\r\nr1,A\r\nr2,B",          // no break after the last row
        "文件名,arc_1\rr1,A\rr2,B\r",             // lone CRs
        "文件名,arc_1\nr1,\"A\"\nr2,\"B,C\"",      // quoted last fields, no final break
    };
    for (const QByteArray& text : csvs) {
        SCOPED_TRACE(text.toStdString());
        const QString csv = dir.filePath("rows.csv");
        writeBytes(csv, text);
        const QString outDir = dir.filePath("out");
        // Clearing the folder for each case keeps one case's files from passing the next.
        QDir(outDir).removeRecursively();
        const CliRun r = cli({"batch", "--store", store, "--slot", "1", "--csv", csv, "--out-dir", outDir});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        // QDir::Files lists only files, and sorting makes the comparison independent of directory
        // order.
        QStringList made = QDir(outDir).entryList(QDir::Files);
        made.sort();
        EXPECT_EQ(made, QStringList({"r1.png", "r2.png"}));
    }
}

TEST(Cli, BatchRefusesBadRowsByNumberAndWritesTheRest)
{
    QTemporaryDir dir;
    const QString store = storeWithSlot(dir.path(), 5);
    const QString csv = dir.filePath("rows.csv");
    // Rows are numbered by record with the heading as row 1, so the two-line record is row 7 and
    // the next one is 8. The final empty line is reported nowhere.
    writeBytes(csv, "\xEF\xBB\xBF"
                   "文件名,arc_1\r\n"  // row 1: a free heading for the names
                   "甲,北京一号\r\n"    // 2
                   ",空\r\n"            // 3: no name
                   "a/b,x\r\n"          // 4
                   "..,x\r\n"           // 5
                   "\"tab\tx\",x\r\n"   // 6
                   "\"two\nlines\",x\r\n" // 7 (one record over two lines)
                   "甲,重复\r\n"        // 8: row 2's name again
                   "乙,\"二,号\"\r\n"   // 9
                   "丙\r\n"             // 10: a column short
                   "\r\n");
    const QString outDir = dir.filePath("out");
    const CliRun r = cli({"batch", "--store", store, "--slot", "5", "--csv", csv, "--out-dir", outDir});
    EXPECT_EQ(r.code, 1);
    // Each refused row gets its own line on standard error.
    const QStringList errors = r.err.split('\n', Qt::SkipEmptyParts);
    QStringList rowsReported;
    for (const QString& e : errors)
        rowsReported << e.section(": ", 1, 1);
    EXPECT_EQ(rowsReported, QStringList({"第3行", "第4行", "第5行", "第6行", "第7行", "第8行", "第10行"}))
        << r.err.toStdString();
    // A repeated name is refused, and the message points back at the row that used it first.
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("文件名与第2行重复!甲")));
    // The tab in row 6 appears in the message as \x09, not as itself.
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("文件名无效!tab\\x09x")));
    QStringList made = QDir(outDir).entryList(QDir::Files);
    made.sort();
    QStringList expected = {"甲.png", "乙.png"};
    expected.sort();
    EXPECT_EQ(made, expected);
    // The heading is not a key, and the second column still reached each seal.
    EXPECT_NE(QImage(outDir + "/甲.png"), QImage(outDir + "/乙.png"));
    EXPECT_FALSE(QFile::exists(dir.filePath("a/b.png")));
}

TEST(Cli, BatchReadsGbkAndAppliesAKeyInTheFirstColumn)
{
    QTemporaryDir dir;
    const QString store = storeWithSlot(dir.path(), 1);
    // The headings are in upper case. The first column is a key whose value also names the file.
    const QString csv = dir.filePath("gbk.csv");
    // Keys match without regard to letter case, text keys too.
    writeBytes(csv, GbkFromUnicode("ARC_1,ImgQxd\r\n上海测试公司,300\r\n"));
    const QString outDir = dir.filePath("out");
    const CliRun r = cli({"batch", "--store", store, "--slot", "1", "--csv", csv, "--out-dir", outDir});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString made = outDir + QString::fromUtf8("/上海测试公司.png");
    ASSERT_TRUE(QFile::exists(made)) << QDir(outDir).entryList().join(',').toStdString();
    // The ImgQxd column sets the seal's resolution.
    EXPECT_EQ(GetImageDpi(made, 0), 300);

    // The same seal through render: the name was the main arc's text.
    const QString single = dir.filePath("single.png");
    ASSERT_EQ(cli({"render", "-o", single, "--store", store, "--slot", "1", "--set", "arc_1=上海测试公司",
                   "--set", "ImgQxd=300"})
                  .code,
              0);
    // Pixel equality shows that batch applies each row's keys as render applies --set.
    EXPECT_EQ(QImage(made), QImage(single));

    // A heading that is no key stops the run before anything is written.
    writeBytes(csv, "name,arc_1,nosuchkey\r\nx,y,z\r\n");
    // The first heading may be anything, but an unknown key in a later column stops the run before
    // any row is rendered.
    const CliRun bad = cli({"batch", "--store", store, "--slot", "1", "--csv", csv, "--out-dir", outDir});
    EXPECT_EQ(bad.code, 1);
    // Row 1 is the heading, where the unknown key sits.
    EXPECT_TRUE(bad.err.startsWith(QString::fromUtf8("qzstampora-cli: 第1行: 未知的键!nosuchkey"))) << bad.err.toStdString();
    EXPECT_FALSE(QFile::exists(outDir + "/x.png"));
}

TEST(Cli, BatchNeverWritesOverTheStoreOrTheCsv)
{
    QTemporaryDir dir;
    // A store and a CSV may have any name, one that a seal file would have too.
    const QString store = dir.filePath("QzStampora.gif");
    // The store is renamed to a .gif name, so a row named QzStampora with --ext gif would land on
    // it.
    ASSERT_TRUE(QFile::rename(storeWithSlot(dir.path(), 3), store));
    const QString csv = dir.filePath("names.gif");
    // Rows 2 and 3 would produce the store's and the CSV's own names; row 4 is harmless.
    writeBytes(csv, "文件名,arc_1\r\nQzStampora,x\r\nnames,y\r\nfine,z\r\n");
    const QByteArray storeBefore = bytesOf(store);
    const QByteArray csvBefore = bytesOf(csv);
    // The output folder is the store's folder under another name.
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("linked")));
    // Through the link, the output paths are spelled differently from the store and CSV paths, yet
    // they name the same files.
    const CliRun r = cli({"batch", "--store", store, "--slot", "3", "--csv", csv, "--out-dir",
                          dir.filePath("linked"), "--ext", "gif"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("第2行: 不能覆盖格式文件!"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("第3行: 不能覆盖CSV文件!"))) << r.err.toStdString();
    EXPECT_EQ(bytesOf(store), storeBefore);
    EXPECT_EQ(bytesOf(csv), csvBefore);
    // The harmless row is written, and through the link it appears in the store's folder.
    EXPECT_TRUE(QFile::exists(dir.filePath("fine.gif")));
}

TEST(Cli, PicturePathGbkLacksReachesTheSeal)
{
    QTemporaryDir dir;
    // The folder name holds characters outside GBK, such as the emoji.
    const QString folder = dir.filePath(QString::fromUtf8("Señal 🌟"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage pic(30, 30, QImage::Format_RGB32);
    pic.fill(Qt::white);
    QPainter(&pic).fillRect(3, 3, 24, 24, Qt::black);
    SavePngFile(pic, folder + "/p.png", false, clWhite);
    const QString with = dir.filePath("with.png"), without = dir.filePath("without.png");
    // The two renders differ only in the picture keys, so a changed picture shows the file behind
    // that path was loaded.
    ASSERT_EQ(cli({"render", "-o", without, "--set", "star_visible0=0"}).code, 0);
    const CliRun r = cli({"render", "-o", with, "--set", "star_visible0=0", "--set", "star_bmp=1", "--set",
                          "star_bmp_filename=" + folder + "/p.png"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_NE(QImage(with), QImage(without));
}

// Rows are rendered on several cores: the report still lists them in row order, and each
// seal is the one a single render of its row gives.
TEST(Cli, BatchOnEveryCoreKeepsRowOrderAndPixels)
{
    QTemporaryDir dir;
    const QString store = storeWithSlot(dir.path(), 2);
    // The forty good rows s0..s39 are rows 2 to 41 after the heading, so the bad name is row 42.
    QByteArray csv = "文件名,arc_1\n";
    for (int i = 0; i < 40; ++i)
        csv += QStringLiteral("s%1,第%1号有限公司\n").arg(i).toUtf8();
    csv += "bad/name,x\n";
    writeBytes(dir.filePath("rows.csv"), csv);
    const QString outDir = dir.filePath("out");
    const CliRun r = cli({"batch", "--store", store, "--slot", "2", "--csv", dir.filePath("rows.csv"), "--out-dir", outDir});
    EXPECT_EQ(r.code, 1);
    QStringList expected;
    for (int i = 0; i < 40; ++i)
        expected << QDir(outDir).filePath(QStringLiteral("s%1.png").arg(i));
    // The printed paths must come in row order, s0 to s39, whatever order the renders finish in.
    EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts), expected);
    EXPECT_TRUE(r.err.startsWith(QString::fromUtf8("qzstampora-cli: 第42行: "))) << r.err.toStdString();
    // Rows from the start, middle and end are each rendered alone and compared pixel by pixel.
    for (int i : {0, 17, 39}) {
        const QString single = dir.filePath(QStringLiteral("single%1.png").arg(i));
        ASSERT_EQ(cli({"render", "--store", store, "--slot", "2", "--set", QStringLiteral("arc_1=第%1号有限公司").arg(i),
                       "-o", single}).code, 0);
        EXPECT_EQ(QImage(single), QImage(expected[i])) << i;
    }
}
