// The command-line contract, rule by rule, through the real program: each table holds
// the cases where a wrong result would show.
#include "CliRun.h"
#include "InkCompare.h"

#include "formats/FormatStore.h"
#include "formats/FormatValues.h"
#include "formats/TFastIniFile.h"
#include "raster/PictureLoad.h"
#include "seal/SealComposition.h"
#include "seal/Units.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <unistd.h>

using namespace qzs;
using namespace qzs::test;

namespace {

// What a file's first bytes say it is.
QString typeOfBytes(const QByteArray& b)
{
    // The type is judged by leading signature bytes: the PNG header, the JPEG start marker, TIFF
    // in either byte order, GIF, BMP and PDF. SVG needs an XML declaration plus an <svg element
    // anywhere in the bytes.
    if (b.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (b.startsWith("\xFF\xD8\xFF"))
        return "jpg";
    if (b.startsWith(QByteArray("II*\0", 4)) || b.startsWith(QByteArray("MM\0*", 4)))
        return "tif";
    if (b.startsWith("GIF8"))
        return "gif";
    if (b.startsWith("BM"))
        return "bmp";
    if (b.startsWith("%PDF"))
        return "pdf";
    if (b.startsWith("<?xml") && b.contains("<svg"))
        return "svg";
    // Empty bytes, which bytesOf gives for a missing file, read as "none"; any other unrecognised
    // content reads as "other".
    return b.isEmpty() ? "none" : "other";
}

// A store with one format in `slot`, under the name given.
QString storeWithSlot(const QString& file, int slot)
{
    // This helper takes the whole path, so a test can choose the store's name and extension.
    SealComposition c;
    TFastIniFile ini(file);
    SaveFormat(c, ini, QString::number(slot), "样式");
    ini.UpdateFile();
    return file;
}

QStringList filesIn(const QString& folder)
{
    // Hidden files are listed too, so an output named like a dot-file would not go unseen. A
    // missing folder gives an empty list.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

} // namespace

TEST(CliContract, OptionsTakeTheirValueEitherWayAndDashDashEndsThem)
{
    QTemporaryDir dir;
    const QString spaced = dir.filePath("spaced.png"), joined = dir.filePath("joined.png");
    // The spaced form gives the reference file. The joined form must give identical bytes,
    // --set=KEY=VALUE included, where only the first '=' ends the option name.
    ASSERT_EQ(cli({"render", "--threshold", "128", "--binarize", "--set", "ImgQxd=120", "-o", spaced}).code, 0);
    const CliRun r = cli({"render", "--threshold=128", "--binarize", "--set=ImgQxd=120", "-o", joined});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(bytesOf(joined), bytesOf(spaced));
    EXPECT_EQ(GetImageDpi(joined, 0), 120);

    // After "--" a name that starts with a dash is a file.
    ASSERT_TRUE(QFile::copy(spaced, dir.filePath("-in.png")));
    // The run happens in the temporary folder, so the relative names resolve there. "--" makes
    // "-in.png" and "-out.png" plain file names.
    const CliRun dashed = cli({"soften", "--factor=3", "--", "-in.png", "-out.png"}, {}, dir.path());
    ASSERT_EQ(dashed.code, 0) << dashed.err.toStdString();
    EXPECT_EQ(typeOfBytes(bytesOf(dir.filePath("-out.png"))), "png");
    // Without "--", "-in.png" is read as an unknown option, which is a usage error.
    EXPECT_EQ(cli({"soften", "-in.png", "x.png"}, {}, dir.path()).code, 2); // an unknown option without "--"
}

TEST(CliContract, VersionAndHelp)
{
    // stdoutHas is matched against the whole standard output; '^' and '$' pin the version to one
    // line.
    struct Case {
        QStringList args;
        int code;
        const char* stdoutHas; // regular expression
    } cases[] = {
        {{"--version"}, 0, "^qzstampora-cli \\(栩岚印坊\\) [0-9]+\\.[0-9]+\\n$"},
        {{"-V"}, 0, "^qzstampora-cli \\(栩岚印坊\\) [0-9]+\\.[0-9]+\\n$"},
        {{"--help"}, 0, "qzstampora-cli age IN OUT"},
        {{"age", "--help"}, 0, "--strength"},
        {{"render", "--help"}, 0, "--dpi N"},
        {{"mosaic", "--help"}, 0, "\\[DESIGN\\]"},
        {{}, 2, "^$"},
    };
    // With no arguments the program fails with 2 and leaves standard output empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        // fromUtf8 is needed because the patterns hold Chinese characters.
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(c.stdoutHas)).match(r.out).hasMatch()) << r.out.toStdString();
    }
}

TEST(CliContract, TheTypeComesFromTheNameInAnyCaseOrFromFormat)
{
    QTemporaryDir dir;
    // The extension picks the type in any letter case: .jpeg, .jpe and .jfif are JPEG, and .tif
    // and .tiff are TIFF. No extension, an unknown one or one hidden behind .txt is a usage error.
    // --format names the type when the extension names none, and a --format that disagrees with a
    // known extension is refused.
    struct Case {
        const char* name;
        const char* format; // nullptr: none
        const char* type;   // what the file holds; "usage": exit 2 and nothing written
    } cases[] = {
        {"a.png", nullptr, "png"},     {"b.PNG", nullptr, "png"},   {"c.bmp", nullptr, "bmp"},
        {"d.jpg", nullptr, "jpg"},     {"e.jpeg", nullptr, "jpg"},  {"f.JPE", nullptr, "jpg"},
        {"g.jfif", nullptr, "jpg"},    {"h.tif", nullptr, "tif"},   {"i.TIFF", nullptr, "tif"},
        {"j.gif", nullptr, "gif"},     {"k.svg", nullptr, "svg"},   {"l.Pdf", nullptr, "pdf"},
        {"m.webp", nullptr, "usage"},  {"n", nullptr, "usage"},     {"o.png.txt", nullptr, "usage"},
        {"p.dat", "jpeg", "jpg"},      {"q", "TIFF", "tif"},        {"r.out", "pdf", "pdf"},
        {"s.png", "jpg", "usage"},     {"t.dat", "webp", "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir.filePath(c.name);
        QStringList args = {"render", "-o", out};
        if (c.format)
            args << "--format" << c.format;
        const CliRun r = cli(args);
        // For a usage error nothing may be written, not even an empty file.
        if (QLatin1String(c.type) == QLatin1String("usage")) {
            EXPECT_EQ(r.code, 2);
            EXPECT_FALSE(QFile::exists(out));
            continue;
        }
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // The content's signature is checked, not the name.
        EXPECT_EQ(typeOfBytes(bytesOf(out)), c.type);
    }
    // The usage error says which names are known.
    const CliRun r = cli({"render", "-o", dir.filePath("x.webp")});
    // The usage message lists all eleven accepted extensions.
    for (const char* ext : {".png", ".bmp", ".jpg", ".jpeg", ".jpe", ".jfif", ".tif", ".tiff", ".gif", ".svg", ".pdf"})
        EXPECT_TRUE(r.err.contains(ext)) << ext;
    // The image tools take the raster types the same way.
    const QString in = dir.filePath("a.png");
    // soften accepts the raster types under the same names.
    for (const auto& [name, type] : {std::pair{"t.jpeg", "jpg"}, {"t.TIFF", "tif"}, {"t.Gif", "gif"}}) {
        ASSERT_EQ(cli({"soften", in, dir.filePath(name)}).code, 0) << name;
        EXPECT_EQ(typeOfBytes(bytesOf(dir.filePath(name))), type) << name;
    }
    // batch's --ext names a type the same way, and the files keep the extension given
    const QString store = storeWithSlot(dir.filePath("formats.ini"), 1);
    const QString csv = dir.filePath("rows.csv");
    writeBytes(csv, "arc_1\nr1\n");
    // --ext JPEG gives JPEG content in a file still named r1.JPEG. Here the CSV has only an arc_1
    // column, whose value names the file.
    ASSERT_EQ(cli({"batch", "--store", store, "--slot", "1", "--csv", csv, "--out-dir", dir.filePath("b"), "--ext", "JPEG"}).code, 0);
    EXPECT_EQ(typeOfBytes(bytesOf(dir.filePath("b/r1.JPEG"))), "jpg");
    // An unknown --ext is refused before the output folder is created.
    EXPECT_EQ(cli({"batch", "--store", store, "--slot", "1", "--csv", csv, "--out-dir", dir.filePath("c"), "--ext", "webp"}).code, 2);
    EXPECT_FALSE(QDir(dir.filePath("c")).exists());
    // soften refuses svg and webp outputs with a usage error and writes nothing.
    EXPECT_EQ(cli({"soften", in, dir.filePath("t.svg")}).code, 2);
    EXPECT_EQ(cli({"soften", in, dir.filePath("t.webp")}).code, 2);
    EXPECT_FALSE(QFile::exists(dir.filePath("t.svg")));
}

TEST(CliContract, DashIsStandardInputAndOutput)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("seal.png");
    // The reference file is an uncropped 200-dpi render.
    ASSERT_EQ(cli({"render", "--no-crop", "--set", "ImgQxd=200", "-o", file}).code, 0);
    const QByteArray png = bytesOf(file);

    // render: the same bytes as the file, of the type --format names; no file "-".
    struct Render {
        QStringList extra;
        const char* type;
    } renders[] = {{{}, "png"}, {{"--format", "jpg"}, "jpg"}, {{"--format", "svg"}, "svg"}, {{"--format", "tiff"}, "tif"}};
    // Each render goes to standard output as "-", and --format picks the type because there is no
    // extension to do so.
    for (const Render& c : renders) {
        SCOPED_TRACE(c.type);
        // Running in the temporary folder means a file literally named "-" would show up there.
        const CliRun r = cli(QStringList{"render", "--no-crop", "--set", "ImgQxd=200", "-o", "-"} + c.extra, {}, dir.path());
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(typeOfBytes(r.raw), c.type);
        // Only the PNG case is compared byte for byte with the file; the others are checked by
        // signature alone.
        if (c.extra.isEmpty())
            EXPECT_EQ(r.raw, png);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("-")));

    // info and the tools read "-" as they read the file.
    const CliRun infoFile = cli({"info", file});
    // The PNG bytes are fed to standard input, and info's report must match the one for the file.
    const CliRun infoPipe = cli({"info", "-"}, png);
    ASSERT_EQ(infoPipe.code, 0) << infoPipe.err.toStdString();
    EXPECT_EQ(infoPipe.out, infoFile.out);
    EXPECT_TRUE(infoPipe.out.contains("dpi_x=200"));
    // Each tool gets fixed options and a seed where it takes one, so a run on the file and a piped
    // run can be compared byte for byte.
    const QStringList tools[] = {{"soften", "--factor", "3"}, {"mosaic", "--seed", "5", "--passes", "9000"},
                                 {"transparency", "--opacity", "40"}, {"age", "--seed", "3"}};
    for (const QStringList& tool : tools) {
        SCOPED_TRACE(tool.first().toStdString());
        const QString out = dir.filePath(tool.first() + ".png");
        ASSERT_EQ(cli(QStringList{tool.first(), file, out} + tool.mid(1)).code, 0);
        // Input and output are both "-": the picture arrives on standard input and the result
        // leaves on standard output.
        const CliRun piped = cli(QStringList{tool.first(), "-", "-"} + tool.mid(1), png, dir.path());
        ASSERT_EQ(piped.code, 0) << piped.err.toStdString();
        EXPECT_EQ(piped.raw, bytesOf(out));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("-")));

    // An error about standard input names it as "-".
    const CliRun bad = cli({"info", "-"}, "no picture");
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.startsWith("qzstampora-cli: ")) << bad.err.toStdString();
    EXPECT_TRUE(bad.err.contains("-")) << bad.err.toStdString();
    EXPECT_FALSE(bad.err.contains(QDir::tempPath())) << bad.err.toStdString();
}

TEST(CliContract, SetValuesAreCheckedAgainstTheirControls)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("s.png");
    // A refused value is a usage error whose message starts with KEY=VALUE as given, except for
    // unknown keys. messageHas lists the range ends or hints the message must also show.
    struct Case {
        QString set;
        bool allowed;
        QStringList messageHas; // besides the key and the value
    } cases[] = {
        {"frame_width1=42.3", false, {"10", "900"}},
        {"frame_width1=abc", false, {"10", "900"}},
        {"frame_width1=9", false, {"10", "900"}},
        {"frame_width1=901", false, {"10", "900"}},
        {"frame_width1=10", true, {}},
        {"FRAME_WIDTH1=900", true, {}},
        {"ImgQxd=49", false, {"50", "500"}},
        {"ImgQxd=500", true, {}},
        {"frame_type1=8", false, {"0", "7", "菱形"}},
        {"frame_type1=7", true, {}},
        {"use_tiaowen=55", false, {"54"}},
        {"tm=2", false, {"0 or 1"}},
        {"tm=0", true, {}},
        {"color=red", false, {"colour"}},
        {"color=255", true, {}},
        {"arc_1=" + QString(121, QChar(u'印')), false, {"120"}},
        {"arc_1=" + QString(120, QChar(u'印')), true, {}},
        {"zywz_1=四个字符", false, {"3"}},
        {"zywz_1=三个字", true, {}},
        {"hxwz_font1=宋体", false, {"font"}},
        {"arc_hxwz_x1=1000", false, {"-99", "999"}},
        {"arc_hxwz_x1=-99", true, {}},
        {"texiao4=-257", false, {"-256", "254"}},
        {"nosuchkey=1", false, {"unknown key"}},
        {"name=x", false, {"unknown key"}},
    };
    // For example, frame_width1 takes integers from 10 to 900, so 9, 901, 42.3 and abc fail, and
    // key case does not matter. arc_1 counts characters: 120 pass and 121 fail, although in UTF-8
    // that is 360 against 363 bytes. name is held in a saved section but is not a key --set
    // accepts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set.toStdString());
        // Removing the file first means the existence check reflects this case only.
        QFile::remove(out);
        const CliRun r = cli({"render", "--set", c.set, "-o", out});
        if (c.allowed) {
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
            continue;
        }
        EXPECT_EQ(r.code, 2);
        EXPECT_FALSE(QFile::exists(out));
        // key is the text before the first '=', and value is everything after it.
        const QString key = c.set.section('=', 0, 0), value = c.set.section('=', 1);
        // For unknown keys, only the program's name is checked as the prefix.
        EXPECT_TRUE(r.err.startsWith("qzstampora-cli: " + (c.messageHas.contains("unknown key") ? "" : key + "=" + value)))
            << r.err.toStdString();
        for (const QString& part : c.messageHas)
            EXPECT_TRUE(r.err.contains(part)) << part.toStdString() << " in " << r.err.toStdString();
    }
}

// Every key a stored design has takes its own stored value: the first-start design given
// key by key renders as the first-start design.
TEST(CliContract, EveryStoredKeyTakesItsStoredValue)
{
    // The ini object is built without a file name and never written out; SaveFormat fills section
    // "k" with the first-start design.
    SealComposition c;
    TFastIniFile ini;
    SaveFormat(c, ini, "k", "k");
    QStringList args = {"render", "--no-crop"};
    int keys = 0;
    for (const QString& key : ini.ReadSection("k")) {
        // name is skipped because --set refuses it, as the previous test shows.
        if (key == "first" || key == "name")
            continue;
        // Text keys and path keys are stored in their own forms, so each is read back through its
        // reader to get the value a user would type.
        const QString value = IsTextKey(key)   ? ReadEncodedText(ini, "k", key)
                              : IsPathKey(key) ? ReadPath(ini, "k", key, {})
                                               : ini.ReadString("k", key, {});
        args << "--set" << key + "=" + value;
        ++keys;
    }
    // More than 1000 keys shows the section holds the whole design, not a few entries.
    ASSERT_GT(keys, 1000);
    QTemporaryDir dir;
    const QString all = dir.filePath("all.png"), plain = dir.filePath("plain.png");
    const CliRun r = cli(args + QStringList{"-o", all});
    // Only the first 2000 characters of standard error go to the log.
    ASSERT_EQ(r.code, 0) << r.err.left(2000).toStdString();
    ASSERT_EQ(cli({"render", "--no-crop", "-o", plain}).code, 0);
    // If any key turned its stored value into something else, the picture would differ from the
    // plain render.
    EXPECT_EQ(QImage(all), QImage(plain));
}

TEST(CliContract, AStoreMustHoldFormatsAndTheSlotOne)
{
    QTemporaryDir dir;
    const QString store = storeWithSlot(dir.filePath("formats.ini"), 3);
    const QString notes = dir.filePath("notes.txt");
    writeBytes(notes, "just some notes\n");
    const QString nameless = dir.filePath("nameless.ini");
    // With its only slot empty, this file is refused as a whole, like the text file.
    writeBytes(nameless, "[1]\r\nfirst=0\r\nImgQxd=300\r\n"); // a section without a name is an empty slot
    const QString picture = dir.filePath("p.png");
    ASSERT_EQ(cli({"render", "--no-crop", "-o", picture}).code, 0);
    const QString csv = dir.filePath("rows.csv");
    writeBytes(csv, "文件名,arc_1\r\nrow,x\r\n");
    const QString out = dir.filePath("out.png"), outDir = dir.filePath("batch");
    // Slots are shown with two digits (2 as 02, 42 as 42). Each command that takes a store
    // (render, slots, mosaic and batch) checks it the same way.
    struct Case {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"render", "--store", notes, "--slot", "1", "-o", out}, "不是格式文件!"},
        {{"render", "--store", nameless, "--slot", "1", "-o", out}, "不是格式文件!"},
        {{"render", "--store", store, "--slot", "42", "-o", out}, "格式42为空!"},
        {{"render", "--store", store, "--slot", "2", "-o", out}, "格式02为空!"},
        {{"slots", "--store", notes}, "不是格式文件!"},
        {{"mosaic", picture, out, "--store", store, "--slot", "4"}, "格式04为空!"},
        {{"mosaic", picture, out, "--store", notes, "--slot", "3"}, "不是格式文件!"},
        {{"batch", "--store", store, "--slot", "9", "--csv", csv, "--out-dir", outDir}, "格式09为空!"},
        {{"batch", "--store", notes, "--slot", "3", "--csv", csv, "--out-dir", outDir}, "不是格式文件!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = cli(c.args);
        // Each refusal is a runtime failure, leaves standard output empty, and writes neither the
        // picture nor any batch file.
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8("qzstampora-cli: ") + QString::fromUtf8(c.message)))
            << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_TRUE(filesIn(outDir).isEmpty());
    }
    // The slot that holds a format renders.
    EXPECT_EQ(cli({"render", "--store", store, "--slot", "3", "-o", out}).code, 0);
}

TEST(CliContract, TheCsvSeparatorIsTheHeaderLines)
{
    QTemporaryDir dir;
    const QString store = storeWithSlot(dir.filePath("formats.ini"), 1);
    // The separator is taken from the heading line: a comma, a semicolon, a tab, or a semicolon
    // outside quotes. Data fields may hold the other separators, and a one-column file's only
    // column is the key arc_1, which also names the file.
    struct Case {
        const char* name;
        QByteArray csv;
        QStringList files;
    } cases[] = {
        {"comma", "文件名,arc_1\r\nr1,A;B\r\nr2,C\r\n", {"r1.png", "r2.png"}},
        {"semicolon", "文件名;arc_1\r\nr1;A,B\r\nr2;\"C;D\"\r\n", {"r1.png", "r2.png"}},
        {"tab", "文件名\tarc_1\nr1\tA;B,C\nr2\tD\n", {"r1.png", "r2.png"}},
        {"quoted heading", "\"文件;名\";arc_1\r\nr1;A\r\n", {"r1.png"}},
        {"one column", "arc_1\r\nr1\r\nr2\r\n", {"r1.png", "r2.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString csv = dir.filePath(QString(c.name) + ".csv");
        writeBytes(csv, c.csv);
        const QString outDir = dir.filePath(c.name);
        const CliRun r = cli({"batch", "--store", store, "--slot", "1", "--csv", csv, "--out-dir", outDir});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(filesIn(outDir), c.files);
    }
    // The texts reached the seals: a semicolon file's second column is the arc text.
    const QString single = dir.filePath("single.png");
    ASSERT_EQ(cli({"render", "--store", store, "--slot", "1", "--set", "arc_1=C;D", "-o", single}).code, 0);
    // The r2 row's quoted "C;D" must reach the arc text whole, which a direct render with
    // arc_1=C;D confirms.
    EXPECT_EQ(QImage(dir.filePath("semicolon/r2.png")), QImage(single));
}

TEST(CliContract, AnUnparsableCsvIsRefusedWholeNamingTheRow)
{
    QTemporaryDir dir;
    const QString store = storeWithSlot(dir.filePath("formats.ini"), 1);
    // An unclosed quote makes the whole file unreadable, and the row named is the one where the
    // quote opened. Rows are counted by record, so the quoted line break in r1's field does not
    // push r2 past row 3.
    struct Case {
        QByteArray csv;
        const char* row;
    } cases[] = {
        {"文件名,arc_1\r\nr1,A\r\nr2,\"B\r\nr3,C\r\nr4,D\r\n", "第3行"},
        {"文件名,arc_1\r\nr1,\"two\nlines\"\r\nr2,\"B\r\n", "第3行"}, // a quoted line break is no new row
        {"\"文件名,arc_1\r\nr1,A\r\n", "第1行"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const QString csv = dir.filePath("rows.csv");
        writeBytes(csv, c.csv);
        const QString outDir = dir.filePath("out");
        const CliRun r = cli({"batch", "--store", store, "--slot", "1", "--csv", csv, "--out-dir", outDir});
        EXPECT_EQ(r.code, 1);
        // The message starts with the row and must also name the CSV's path; nothing is written,
        // not even the output folder.
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8("qzstampora-cli: ") + QString::fromUtf8(c.row) + ": "))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(csv)) << r.err.toStdString();
        EXPECT_FALSE(QDir(outDir).exists());
    }
}

TEST(CliContract, BatchRefusesDotAndDirectionOverridesAndBadValuesByRow)
{
    QTemporaryDir dir;
    const QString store = storeWithSlot(dir.filePath("formats.ini"), 1);
    const QString csv = dir.filePath("rows.csv");
    // Row 4 holds a right-to-left override, row 5 an isolate and row 6 an embedding control, each
    // of which can make a name display differently from its bytes. Row 7's 600 is outside ImgQxd's
    // range of 50 to 500.
    writeBytes(csv, QString::fromUtf8("文件名,arc_1,ImgQxd\r\n"
                                      "ok,A,96\r\n"           // 2
                                      ".,B,96\r\n"            // 3
                                      "gpj.\u202Eevil,C,96\r\n" // 4: shows as "evil.jpg"
                                      "a\u2066b,D,96\r\n"     // 5
                                      "x\u202Ay,E,96\r\n"     // 6
                                      "big,F,600\r\n"         // 7: beyond the resolution's range
                                      "fine,G,300\r\n")       // 8
                         .toUtf8());
    const QString outDir = dir.filePath("out");
    const CliRun r = cli({"batch", "--store", store, "--slot", "1", "--csv", csv, "--out-dir", outDir});
    EXPECT_EQ(r.code, 1);
    QStringList rows;
    for (const QString& line : r.err.split('\n', Qt::SkipEmptyParts))
        rows << line.section(": ", 1, 1);
    // Rows 3 to 7 each get their own line, while rows 2 and 8 are written.
    EXPECT_EQ(rows, QStringList({"第3行", "第4行", "第5行", "第6行", "第7行"})) << r.err.toStdString();
    // The out-of-range value is reported as KEY=VALUE.
    EXPECT_TRUE(r.err.contains("ImgQxd=600")) << r.err.toStdString();
    EXPECT_EQ(filesIn(outDir), QStringList({"fine.png", "ok.png"}));
    // the report shows an override by its code, never as itself
    EXPECT_FALSE(r.err.contains(QChar(0x202E)));
    EXPECT_TRUE(r.err.contains("\\u202e")) << r.err.toStdString();
}

// A command never writes over its store, settings or CSV, however the name is spelled;
// a tool may write over its own picture.
TEST(CliContract, NoOutputIsTheCommandsOwnInput)
{
    QTemporaryDir dir;
    // sub must exist for "sub/../s.ini" to resolve to the store.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    const QString store = storeWithSlot(dir.filePath("s.ini"), 1);
    // link.png is a symbolic link and hard.png a hard link (made with POSIX link) to the store:
    // different names for the same file.
    ASSERT_TRUE(QFile::link(store, dir.filePath("link.png")));
    ASSERT_EQ(::link(QFile::encodeName(store).constData(), QFile::encodeName(dir.filePath("hard.png")).constData()), 0);
    const QString picture = dir.filePath("p.png");
    ASSERT_EQ(cli({"render", "--no-crop", "-o", picture}).code, 0);
    const QByteArray before = bytesOf(store);
    // These names are relative and resolve against the folder the program runs in.
    const QStringList design = {"--store", "s.ini", "--slot", "1"};
    const QStringList settings = {"--settings", "s.ini"};
    // Each case spells the store or settings file another way: plain, "./", through "sub/..", a
    // symbolic link, a hard link or an absolute path. The refusal says which kind of protected
    // file it is.
    struct Case {
        QStringList args;
        const char* message;
    } cases[] = {
        {QStringList{"render", "-o", "s.ini", "--format", "png"} + design, "不能覆盖格式文件!"},
        {QStringList{"render", "-o", "./s.ini", "--format", "gif"} + design, "不能覆盖格式文件!"},
        {QStringList{"render", "-o", "sub/../s.ini", "--format", "pdf"} + design, "不能覆盖格式文件!"},
        {QStringList{"render", "-o", "link.png"} + design, "不能覆盖格式文件!"},
        {QStringList{"render", "-o", "hard.png"} + design, "不能覆盖格式文件!"},
        {QStringList{"render", "-o", "link.png"} + settings, "不能覆盖设置文件!"},
        {QStringList{"render", "-o", dir.filePath("s.ini"), "--format", "bmp"} + settings, "不能覆盖设置文件!"},
        {QStringList{"mosaic", "p.png", "link.png"} + design, "不能覆盖格式文件!"},
        {QStringList{"mosaic", "p.png", "s.ini", "--format", "png"} + settings, "不能覆盖设置文件!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = cli(c.args, {}, dir.path());
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8("qzstampora-cli: ") + QString::fromUtf8(c.message)))
            << r.err.toStdString();
        // The store's bytes stay the same after every case.
        EXPECT_EQ(bytesOf(store), before);
    }
    // The symbolic link itself is not replaced by a new file.
    EXPECT_TRUE(QFileInfo(dir.filePath("link.png")).isSymLink());
    // a tool's result over its own picture is the user's choice
    const CliRun own = cli({"soften", "p.png", "p.png", "--factor", "3"}, {}, dir.path());
    // Using the same picture as input and output is allowed for a tool.
    EXPECT_EQ(own.code, 0) << own.err.toStdString();
}

TEST(CliContract, RenderAtAnotherResolution)
{
    QTemporaryDir dir;
    // A dpi of 0 marks an expected usage error. --dpi takes 50 to 500 and wins over ImgQxd
    // whichever of the two comes first.
    struct Case {
        QStringList extra;
        int dpi; // 0: a usage error
    } cases[] = {
        {{"--dpi", "300"}, 300},
        {{"--dpi=50"}, 50},
        {{"--dpi", "500", "--set", "ImgQxd=72"}, 500},
        {{"--set", "ImgQxd=300", "--dpi", "96"}, 96},
        {{"--dpi", "49"}, 0},
        {{"--dpi", "501"}, 0},
        {{"--dpi", "3x"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra.join(' ').toStdString());
        const QString out = dir.filePath("seal.png");
        QFile::remove(out);
        const CliRun r = cli(QStringList{"render", "--no-crop", "-o", out} + c.extra);
        if (c.dpi == 0) {
            EXPECT_EQ(r.code, 2);
            // The usage message gives both range ends.
            EXPECT_TRUE(r.err.contains("50") && r.err.contains("500")) << r.err.toStdString();
            EXPECT_FALSE(QFile::exists(out));
            continue;
        }
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(GetImageDpi(out, 0), c.dpi);
        // PanelSize(40, 40, dpi) is the whole 40 mm panel at that resolution; at 300 dpi that is
        // 472 pixels plus a 5-pixel margin each side, 482.
        EXPECT_EQ(QImage(out).size(), PanelSize(40, 40, c.dpi)); // the first-start seal is 40 mm
    }
    // At the design's own resolution nothing changes.
    const QString plain = dir.filePath("plain.png"), same = dir.filePath("same.png");
    ASSERT_EQ(cli({"render", "-o", plain}).code, 0);
    ASSERT_EQ(cli({"render", "--dpi", "96", "-o", same}).code, 0);
    // At 96 dpi, the design's own resolution, --dpi changes nothing down to the bytes.
    EXPECT_EQ(bytesOf(same), bytesOf(plain));
}

TEST(CliContract, AgeKeepsResolutionAndTransparencyAndRepeatsBySeed)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("seal.bmp");
    // The input is an uncropped 300-dpi BMP.
    ASSERT_EQ(cli({"render", "--no-crop", "--set", "ImgQxd=300", "--set", "tmd=100", "-o", in}).code, 0);
    const QString a = dir.filePath("a.png"), b = dir.filePath("b.png"), gif = dir.filePath("c.gif");
    ASSERT_EQ(cli({"age", in, a, "--seed", "7", "--strength", "80"}).code, 0);
    ASSERT_EQ(cli({"age", in, b, "--seed=7", "--strength=80"}).code, 0);
    // The same seed and strength, spelled either way, give identical bytes.
    EXPECT_EQ(bytesOf(a), bytesOf(b));
    // The input's resolution is carried into the aged file.
    EXPECT_EQ(GetImageDpi(a, 0), 300);
    const QImage aged(a);
    EXPECT_EQ(aged.size(), QImage(in).size());
    // The corner is blank paper, and the aged PNG leaves it fully transparent.
    EXPECT_EQ(qAlpha(aged.pixel(0, 0)), 0); // white paper stays see-through
    // Without --seed or --strength, age still runs, and it writes GIF when the name says so.
    ASSERT_EQ(cli({"age", in, gif}).code, 0);
    EXPECT_EQ(typeOfBytes(bytesOf(gif)), "gif");
    // A strength outside 0 to 100 and a non-numeric seed are usage errors, and nothing is written
    // for them.
    for (const QStringList& bad : {QStringList{"--strength", "101"}, {"--strength", "-1"}, {"--seed", "x"}}) {
        SCOPED_TRACE(bad.join(' ').toStdString());
        EXPECT_EQ(cli(QStringList{"age", in, dir.filePath("d.png")} + bad).code, 2);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("d.png")));
}

TEST(CliContract, RuntimeErrorsCarryTheProgramsName)
{
    QTemporaryDir dir;
    const QStringList commands[] = {
        {"render", "--settings", dir.filePath("none.ini")},
        {"info", dir.filePath("none.png")},
        {"soften", dir.filePath("none.png"), dir.filePath("o.png")},
        {"age", dir.filePath("none.png"), dir.filePath("o.png")},
        {"slots", "--store", dir.filePath("none.ini")},
    };
    // Each command fails with 1 and the same missing-file message when its input file is missing.
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.first().toStdString());
        const CliRun r = cli(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8("qzstampora-cli: 文件不存在!"))) << r.err.toStdString();
    }
}

// The mosaic's outline is the main frame of the design given, as render takes it.
TEST(CliContract, MosaicWearsTheOutlineOfTheDesignGiven)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("big.bmp");
    // The seal is uncropped at 300 dpi and over 400 pixels wide, leaving room beyond the 96-dpi
    // seal's 161 pixels.
    ASSERT_EQ(cli({"render", "--no-crop", "--set", "ImgQxd=300", "--set", "tmd=100", "-o", in}).code, 0);
    const QImage original = QImage(in).convertToFormat(QImage::Format_RGB32);
    ASSERT_GT(original.width(), 400);
    const QString settings = dir.filePath("settings.ini");
    {
        SealComposition c;
        TFastIniFile ini(settings);
        // Section 0 holds the design, with its resolution overwritten to 300 after SaveFormat.
        SaveFormat(c, ini, "0", "当前设置");
        ini.WriteString("0", "ImgQxd", "300");
        ini.UpdateFile();
    }
    // Each case gives the design another way: none at all (the 96-dpi first-start design), --set
    // spaced or joined, or a settings file.
    struct Case {
        QStringList design;
        bool beyondTheSmallSeal; // worn beyond the 96-dpi seal's 161 pixels
    } cases[] = {
        {{}, false},
        {{"--set", "ImgQxd=300"}, true},
        {{"--set=ImgQxd=300"}, true},
        {{"--settings", settings}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design.join(' ').toStdString());
        const QString out = dir.filePath("worn.bmp");
        // With the same seed, block and passes in every case, the runs differ only in the design
        // given.
        const CliRun r = cli(QStringList{"mosaic", in, out, "--passes", "300000", "--block", "3", "--seed", "4"} + c.design);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QImage worn = QImage(out).convertToFormat(QImage::Format_RGB32);
        int far = 0, near = 0;
        for (int y = 0; y < worn.height(); ++y)
            for (int x = 0; x < worn.width(); ++x)
                if (worn.pixel(x, y) != original.pixel(x, y))
                    ++(x > 200 || y > 200 ? far : near);
        EXPECT_GT(near, 0);
        // Changes inside the small square are required in every case, and changes beyond it
        // exactly when the design is at 300 dpi.
        EXPECT_EQ(far > 0, c.beyondTheSmallSeal) << far;
    }
}

TEST(CliContract, AnotherResolutionKeepsTheLookOfTheSeal)
{
    // Every length follows the resolution, the stars' fonts too: the
    // 300-dpi seal brought down to 96 dpi covers the ink the 96-dpi seal has.
    QTemporaryDir dir;
    const QString small = dir.filePath("96.png"), large = dir.filePath("300.png");
    ASSERT_EQ(cli({"render", "--no-crop", "--set", "tmd=100", "-o", small}).code, 0);
    ASSERT_EQ(cli({"render", "--no-crop", "--set", "tmd=100", "--dpi", "300", "-o", large}).code, 0);
    const QImage a(small), b(large);
    // 161 = 151 + 2 × 5 at 96 dpi, and 482 = 472 + 2 × 5 at 300 dpi.
    ASSERT_EQ(a.size(), QSize(161, 161));
    ASSERT_EQ(b.size(), QSize(482, 482));
    // The panel's margin of 5 pixels stays 5 at every resolution; the frame inside it scales.
    auto onPaper = [](const QImage& seal, int margin, int frame) {
        QImage paper(frame, frame, QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter(&paper).drawImage(0, 0, seal, margin, margin, frame, frame);
        return paper;
    };
    const QImage frameA = onPaper(a, 5, 151);
    // The 472-pixel frame is smoothed down to 151 pixels to match the 96-dpi frame.
    const QImage frameB = onPaper(b, 5, 472).scaled(frameA.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Each seal's ink lies on or beside the other's: a pixel's worth of rounding is allowed.
    EXPECT_GT(inkAgreement(frameA, frameB), 0.95);
    // The check runs both ways, so ink present in only one of the two seals fails one of them.
    EXPECT_GT(inkAgreement(frameB, frameA), 0.95);
}
