/*
 * Round-trips a SealComposition through SaveFormat and LoadFormat on TFastIniFile sections, and
 * checks the FormatSlots store operations: slot labels, app settings, export, and import with its
 * backup. makeEverythingDiffer moves every stored parameter off its default, and Snapshot records
 * what a format holds, so comparing two snapshots shows anything lost or changed. The file tests
 * compare raw bytes with fileBytes, and leftovers checks that no .qzs temporary remains after an
 * operation.
 */
#include "Printers.h"
#include "formats/FormatSlots.h"
#include "formats/FormatStore.h"
#include "formats/TFastIniFile.h"
#include "formats/ValueEncoding.h"
#include "raster/ImageWriters.h"
#include "raster/SafeSave.h"
#include "seal/Folders.h"
#include "seal/SealComposition.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QMap>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qzs;

namespace {

// Fonts come from the font dialog by point size, so their heights follow from it.
FontValue pointFont(const QString& face, int points, TColor colour, int style = 0)
{
    // The pixel constructor only seeds the font. setSize then sets it by points, as the font
    // dialog would, so saved heights follow from the points.
    FontValue f = FontValue::pixels(face, 12, colour, style);
    f.setSize(points);
    return f;
}

// The free-text editor mirrors an entry, and these are not stored in a format.
bool notStored(const QString& control)
{
    // makeEverythingDiffer and Snapshot both skip these controls, so they take no part in the
    // round-trip comparison.
    static const QStringList skip = {"e_zywz", "se1", "se2", "se3", "se4", "se5", "se6", "chk1", "chk2",
                                     "ck_refresh", "chk_cut"};
    return skip.contains(control);
}

// Gives every stored parameter a value other than its default.
void makeEverythingDiffer(SealComposition& c)
{
    SealDesign& d = c.design();
    for (const ParamDef& p : ParamTable::instance().all()) {
        if (notStored(p.control))
            continue;
        switch (p.kind) {
        case ParamKind::Spin:
        case ParamKind::Slider:
            // An unlimited spin moves 7 below its default. A limited one takes minimum+1, or
            // minimum+2 when the default already is minimum+1, so it stays in range and still
            // differs.
            if (!p.limited)
                d.setText(p.control, QString::number(p.defaultValue.toInt() - 7));
            else
                d.setText(p.control, QString::number(p.defaultValue.toInt() == p.minimum + 1 ? p.minimum + 2 : p.minimum + 1));
            break;
        case ParamKind::Check:
            // Each check is set to the opposite of its default.
            d.setChecked(p.control, p.defaultValue != "1");
            break;
        case ParamKind::Radio:
            // Only radios whose default is "0" are switched on, and the others keep their default.
            if (p.defaultValue == "0")
                d.setChecked(p.control, true);
            break;
        case ParamKind::List:
            // Lists take p.maximum, the top of their range.
            d.setText(p.control, QString::number(p.maximum));
            break;
        case ParamKind::Text:
        case ParamKind::Caption:
            // Each text differs per control through its last two characters and carries commas,
            // quotes and a character beyond the BMP.
            d.setText(p.control, "印,章😀" + p.control.right(2) + ",\"x\"");
            break;
        }
    }
    // These keys are set outside the parameter loop: the resolution and both picture paths, whose
    // names hold a comma and non-ASCII characters.
    d.setText("se_qxd", "300");
    d.setText("cb_bktc.Hint", "/tmp/条纹.png");
    d.setText("btn_bmp", "/tmp/图片,1.png");
    // Arc and sub-text fonts go straight into the design boxes, with distinct faces, sizes,
    // colours and styles.
    for (int i = 1; i <= 4; ++i)
        d.setBoxFont(ArcControls(i).text, pointFont("黑体", 20 + i, 0x123456 + i, fsBold | fsItalic));
    for (int i = 1; i <= 7; ++i)
        d.setBoxFont(SubTextControls(i).text, pointFont("楷体", 10 + i, 0x00AA00 + i, fsUnderline));
    // ApplyAllControls runs before the colour setters below, which act directly on the
    // composition's objects.
    c.ApplyAllControls();
    c.setBackgroundColor(0x0000FF00);
    for (int f = 1; f <= 4; ++f)
        c.frame(f).setPenColor(f == 2 ? clWindowText : 0x010203 * f);
    for (int i = 1; i <= 8; ++i) {
        c.line(i).setPenColor(0x102030 + i);
        c.line(i).setBrush({c.line(i).Brush().Style, 0x102030 + TColor(i)});
    }
    c.solidStar().setFont(pointFont("宋体", 37, 0x654321));
    c.hollowStar().setFont(pointFont("黑体", 45, 0x111111, fsStrikeOut));
    // Every free text gets values derived from its index, so a mix-up between entries shows. Every
    // third caption is an emoji with a comma.
    for (int i = 1; i <= FreeTextCount; ++i) {
        TQzLabelEx& t = c.freeText(i);
        t.setCaption(i % 3 == 0 ? "😀," : "字" + QString::number(i));
        t.setFont(pointFont(i % 2 ? "宋体" : "黑体", 8 + i, 0x000100 * i));
        t.setMandatoryWordSize(i % 2);
        t.setWordWidth(10 + i);
        t.setWordHeight(11 + i);
        t.setRotation(i);
        t.setWordWeight(i % 16);
        t.setUseGdiplus(i % 4 == 1);
        t.setLeft(-i);
        t.setTop(i * 3);
    }
}

// Snapshot records every stored text, the eleven box fonts, both star fonts, the colours in a
// fixed order and one line per free text, so two snapshots compare field by field.
struct Snapshot {
    QMap<QString, QString> texts;
    QMap<QString, FontValue> fonts;
    QList<TColor> colours;
    QStringList freeTexts;

    explicit Snapshot(SealComposition& c)
    {
        for (const ParamDef& p : ParamTable::instance().all())
            if (!notStored(p.control))
                texts[p.control] = c.design().text(p.control);
        for (int i = 1; i <= 4; ++i)
            fonts[ArcControls(i).text] = c.design().boxFont(ArcControls(i).text);
        for (int i = 1; i <= 7; ++i)
            fonts[SubTextControls(i).text] = c.design().boxFont(SubTextControls(i).text);
        fonts["solid"] = c.solidStar().Font();
        fonts["hollow"] = c.hollowStar().Font();
        colours << c.backgroundColor();
        for (int f = 1; f <= 4; ++f)
            colours << c.frame(f).Pen().Color;
        for (int i = 1; i <= 8; ++i)
            colours << c.line(i).Pen().Color << c.line(i).Brush().Color;
        for (int i = 1; i <= FreeTextCount; ++i) {
            const TQzLabelEx& t = c.freeText(i);
            // The free-text fields are joined with | so that a mismatch reports the whole entry at
            // once.
            freeTexts << QStringList{t.Caption(), t.Font().name, QString::number(t.Font().height),
                                     QString::number(t.Font().color), QString::number(t.MandatoryWordSize()),
                                     QString::number(t.WordWidth()), QString::number(t.WordHeight()),
                                     QString::number(t.Rotation()), QString::number(t.WordWeight()),
                                     QString::number(t.UseGdiplus()), QString::number(t.Left()),
                                     QString::number(t.Top())}
                             .join('|');
        }
    }
};

} // namespace

TEST(FormatStore, SaveThenLoadGivesBackEveryParameter)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("QzStampora.ini");
    SealComposition a;
    makeEverythingDiffer(a);
    const Snapshot before(a);
    {
        TFastIniFile ini(file);
        SaveFormat(a, ini, "7", "公章,一");
        ini.UpdateFile();
        // A full save writes 1248 keys into section 7, so any change to what is stored changes
        // this count.
        EXPECT_EQ(ini.ReadSection("7").size(), 1248);
    }
    SealComposition b;
    // LoadFormat reads a fresh TFastIniFile on the same file, so the values come from disk and not
    // from the writer's memory.
    LoadFormat(b, TFastIniFile(file), "7");
    const Snapshot after(b);
    for (auto it = before.texts.cbegin(); it != before.texts.cend(); ++it)
        EXPECT_EQ(after.texts.value(it.key()), it.value()) << it.key().toStdString();
    for (auto it = before.fonts.cbegin(); it != before.fonts.cend(); ++it)
        EXPECT_EQ(QString(FontToString(after.fonts.value(it.key()))), QString(FontToString(it.value()))) << it.key().toStdString();
    EXPECT_EQ(after.colours, before.colours);
    EXPECT_EQ(after.freeTexts, before.freeTexts);
    // busy must be false again once the load returns.
    EXPECT_FALSE(b.busy);
    // The editor shows the selected entry.
    EXPECT_EQ(b.design().text("e_zywz"), QString::fromUtf8("字1"));
}

TEST(FormatStore, AbsentSectionChangesExactlyTheMissingKeyDefaults)
{
    SealComposition c;
    makeEverythingDiffer(c);
    const Snapshot before(c);
    // An empty TFastIniFile has no section 42, so every key is missing and LoadFormat falls back
    // to each key's default.
    LoadFormat(c, TFastIniFile(), "42");
    const Snapshot after(c);

    QMap<QString, QString> expected = before.texts;
    // expected starts from the values before the load and is overwritten only for the keys that a
    // missing value resets. Every other text must keep its value.
    auto set = [&](const QString& k, const QString& v) { expected[k] = v; };
    set("chk_tm", "1");
    set("chk_star_s", "1");
    set("chk_star_k", "0");
    set("chk_sxwx1", "0");
    set("chk_sxwx2", "0");
    for (const char* r : {"rb_wxlx1", "rb_wxlx3", "rb_wxlx5"})
        set(r, "1");
    for (const char* r : {"rb_wxlx2", "rb_wxlx4", "rb_wxlx6"})
        set(r, "0");
    set("chk_bmp", "0");
    for (int f = 1; f <= 4; ++f) {
        set("cb_frame" + QString::number(f), "0");
        set("chk_frame_ph" + QString::number(f), "1");
    }
    for (int i = 1; i <= 7; ++i)
        set(SubTextControls(i).smoothing, "0");
    for (int i = 1; i <= 8; ++i)
        set("chk_line" + QString::number(i), "0");
    for (int i = 1; i <= 4; ++i)
        set(ArcControls(i).vArc, i == 4 ? "1" : "0");
    // TrackBar4 falls back to -1, and the other trackbars fall back to 0.
    const char* fx[5] = {"0", "0", "0", "-1", "0"};
    for (int i = 1; i <= 5; ++i)
        set("TrackBar" + QString::number(i), fx[i - 1]);
    set("cb_bktc", "0");
    set("cb_bktc.Hint", "");

    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(after.texts.value(it.key()), it.value()) << it.key().toStdString();
    // Missing keys leave fonts and colours exactly as they were.
    EXPECT_EQ(after.fonts.keys(), before.fonts.keys());
    for (auto it = before.fonts.cbegin(); it != before.fonts.cend(); ++it)
        EXPECT_EQ(QString(FontToString(after.fonts.value(it.key()))), QString(FontToString(it.value()))) << it.key().toStdString();
    EXPECT_EQ(after.colours, before.colours);
    // Free texts drop their caption and sizing to fixed defaults (20 by 30, weight 1) but keep
    // their positions.
    for (int i = 1; i <= FreeTextCount; ++i) {
        const TQzLabelEx& t = c.freeText(i);
        EXPECT_TRUE(t.Caption().isEmpty());
        EXPECT_FALSE(t.MandatoryWordSize());
        EXPECT_EQ(t.WordWidth(), 20);
        EXPECT_EQ(t.WordHeight(), 30);
        EXPECT_EQ(t.WordWeight(), 1);
        EXPECT_EQ(t.Rotation(), 0);
        EXPECT_FALSE(t.UseGdiplus());
        EXPECT_EQ(t.Left(), -i); // positions keep their values
    }
    // With cb_bktc.Hint cleared, the frame's stripe is empty too.
    EXPECT_EQ(c.frame(1).FillingStripe(), QString());
}

TEST(FormatStore, BadColourStopsTheLoadWithTheConversionMessage)
{
    TFastIniFile ini;
    ini.WriteString("3", "first", "0");
    ini.WriteString("3", "tmd", "50");
    // The colour key is not a number, so the load stops there and throws QzError with the
    // conversion text.
    ini.WriteString("3", "color", "abc");
    ini.WriteString("3", "tm", "0");
    SealComposition c;
    try {
        LoadFormat(c, ini, "3");
        FAIL() << "no error";
    } catch (const QzError& e) {
        EXPECT_EQ(e.message(), QString("'abc' is not a valid integer value"));
    }
    // busy is cleared even when the load throws.
    EXPECT_FALSE(c.busy);
    EXPECT_EQ(c.design().text("e_tmd"), "50"); // set before the bad key
    EXPECT_TRUE(c.design().isChecked("chk_tm")); // after it: untouched
    // Editing regenerates again.
    const int n = c.generationCount();
    c.design().setText("e_fw1", "x");
    c.ControlChanged("e_fw1");
    EXPECT_EQ(c.generationCount(), n + 1);
}

TEST(FormatStore, ResolutionAndRangesOnLoad)
{
    TFastIniFile ini;
    ini.WriteString("1", "first", "0");
    ini.WriteString("1", "ImgQxd", "900");       // clamped to 500
    ini.WriteString("1", "frame_width1", "40");
    ini.WriteString("1", "frame_height1", "40");
    ini.WriteString("1", "xzjd", "9999");        // an editor text: put back unclamped
    ini.WriteString("1", "frame_type2", "12");   // outside the list
    ini.WriteString("1", "line_pen3", "500");    // clamped to 100
    ini.WriteString("1", "use_tiaowen", "77");   // no fill
    SealComposition c;
    const TShapeType before = c.frame(2).Shape();
    LoadFormat(c, ini, "1");
    EXPECT_EQ(c.design().value("se_qxd"), 500);
    // 40 mm at 500 dpi is 40 / 25.4 * 500 = 787.4, kept as 787.
    EXPECT_EQ(c.frame(1).Width(), 787); // 40 mm at 500 dpi
    EXPECT_EQ(c.design().text("se_xzjd"), "9999");
    // A frame type outside the list leaves the list value at -1 and the frame shape as it was.
    EXPECT_EQ(c.design().value("cb_frame2"), -1);
    EXPECT_EQ(c.frame(2).Shape(), before);
    EXPECT_EQ(c.design().value("se_line_width3"), 100);
    EXPECT_EQ(c.line(3).Pen().Width, 100);
    EXPECT_EQ(c.frame(1).FillingStripe(), QString());
}

TEST(FormatStore, UnchangedDesignKeepsTheFileBytes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("s.ini");
    SealComposition a;
    makeEverythingDiffer(a);
    {
        TFastIniFile ini(file);
        SaveFormat(a, ini, "2", "甲");
        ini.UpdateFile();
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    // Loading the saved section into a fresh composition and saving it again must mark nothing as
    // modified, so a load and save with no edits changes no byte of the file.
    SealComposition b;
    LoadFormat(b, TFastIniFile(file), "2");
    TFastIniFile ini(file);
    SaveFormat(b, ini, "2", "甲");
    EXPECT_FALSE(ini.Modified());
    ini.UpdateFile();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(FormatSlots, EntriesLabelsAndSettings)
{
    QTemporaryDir dir;
    const QString store = dir.filePath("QzStampora.ini");
    SealComposition c;
    {
        TFastIniFile ini(store);
        // A default composition is saved into slot 7 under a name, which the slot list then shows.
        SaveFormat(c, ini, "7", "财务章");
        ini.UpdateFile();
    }
    const QStringList entries = SlotEntries(store);
    // SlotEntries lists 99 slots with two-digit numbers, and an empty slot ends at the colon.
    ASSERT_EQ(entries.size(), 99);
    EXPECT_EQ(entries[0], QString::fromUtf8("格式01:"));
    EXPECT_EQ(entries[6], QString::fromUtf8("格式07:财务章"));
    // SavedFormatLabel uses the plain number, while ChosenFormatLabel keeps the entry's two-digit
    // text.
    EXPECT_EQ(SavedFormatLabel(7, "财务章"), QString::fromUtf8("保存为格式7:财务章"));
    EXPECT_EQ(ChosenFormatLabel(entries[6]), QString::fromUtf8("调用格式07:财务章"));

    const QString settings = dir.filePath("QzStampora0.ini");
    // A missing settings file reads as noSkin off, with desktop and cut on.
    AppSettings s = ReadAppSettings(settings);
    EXPECT_FALSE(s.noSkin);
    EXPECT_TRUE(s.desktop);
    EXPECT_TRUE(s.cut);
    s.noSkin = true;
    s.cut = false;
    StoreSettingsAtClose(c, settings, s);
    const TFastIniFile back(settings);
    EXPECT_EQ(back.ReadString("0", "name", ""), QString::fromUtf8("当前设置"));
    // The settings file holds exactly the sections 0, system and image, in this order.
    EXPECT_EQ(back.ReadSections(), QStringList({"0", "system", "image"}));
    s = ReadAppSettings(settings);
    EXPECT_TRUE(s.noSkin);
    EXPECT_FALSE(s.cut);

    DeleteSettingsFile(settings);
    // With skipSettings set, StoreSettingsAtClose writes nothing, so the deleted file stays
    // absent.
    c.skipSettings = true;
    StoreSettingsAtClose(c, settings, s);
    EXPECT_FALSE(QFile::exists(settings));
}

TEST(FormatSlots, ExportAndImport)
{
    QTemporaryDir dir;
    const QString store = dir.filePath("QzStampora.ini");
    const QString other = dir.filePath("copy.ini");
    // Exporting a store that does not exist returns the missing-file message.
    EXPECT_EQ(ExportFormatStore(store, other), QString::fromUtf8("格式文件不存在!"));
    {
        QFile f(store);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[1]\r\nname=甲\r\n");
    }
    // A target that differs only by surrounding spaces and letter case counts as the same file and
    // is refused.
    EXPECT_EQ(ExportFormatStore(store, "  " + store.toUpper() + " "),
              QString::fromUtf8("源文件和目标文件相同,无须导出!"));
    EXPECT_EQ(ExportFormatStore(store, other), QString::fromUtf8("导出成功!"));
    EXPECT_EQ(ExportFormatStore(store, other), QString::fromUtf8("导出成功!")); // replaces it

    // A target that cannot be removed.
    const QString blocked = dir.filePath("dir.ini");
    // A folder with the target's name, holding a file, cannot be replaced, so the export gets the
    // cannot-overwrite message.
    QDir(dir.path()).mkdir("dir.ini");
    QFile(blocked + "/keep").open(QIODevice::WriteOnly);
    EXPECT_EQ(ExportFormatStore(store, blocked), QString::fromUtf8("目标文件已存在,不能被覆盖!"));

    {
        QFile::remove(other);
        TFastIniFile ini(other);
        ini.WriteString("3", "name", "乙");
        ini.UpdateFile();
    }
    // Importing the store into itself is refused. Importing another file replaces the store, so
    // slot 3 shows its name and slot 1 is empty.
    EXPECT_EQ(ImportFormatStore(store, store), QString::fromUtf8("源文件和目标文件相同,无须导入!"));
    EXPECT_EQ(ImportFormatStore(store, other), QString::fromUtf8("导入成功!"));
    EXPECT_EQ(SlotEntries(store)[2], QString::fromUtf8("格式03:乙"));
    EXPECT_EQ(SlotEntries(store)[0], QString::fromUtf8("格式01:"));

    // An import whose source cannot be read leaves the old store in place.
    EXPECT_EQ(ImportFormatStore(store, dir.filePath("missing.ini")), QString::fromUtf8("导入失败!"));
    EXPECT_EQ(SlotEntries(store)[2], QString::fromUtf8("格式03:乙"));
}

TEST(FormatStore, PicturePathsGbkLacksSurviveTheStore)
{
    QTemporaryDir dir;
    // The folder name holds characters outside GBK, including an emoji beyond the BMP.
    const QString folder = dir.filePath(QString::fromUtf8("España 도장 🌟"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString picture = folder + "/emblem.png";
    QImage pic(40, 40, QImage::Format_RGB32);
    pic.fill(Qt::white);
    QPainter(&pic).fillRect(5, 5, 30, 30, Qt::black);
    SavePngFile(pic, picture, false, clWhite);
    // The stripe file is never created, and only its path must survive the store.
    const QString pattern = folder + "/stripes.png";

    SealComposition a;
    a.design().setChecked("chk_bmp", true);
    a.design().setText("btn_bmp", picture);
    a.design().setText("cb_bktc.Hint", pattern);
    a.ApplyAllControls();
    a.Generate();
    // storedSeal is the generated image, compared pixel for pixel after the reload.
    const QImage withPicture = a.storedSeal();
    const QString store = dir.filePath("QzStampora.ini");
    {
        TFastIniFile ini(store);
        SaveFormat(a, ini, "4", "pic");
        ini.UpdateFile();
    }

    SealComposition b;
    LoadFormat(b, TFastIniFile(store), "4");
    EXPECT_EQ(b.design().text("btn_bmp"), picture);
    EXPECT_EQ(b.design().text("cb_bktc.Hint"), pattern);
    b.Generate();
    EXPECT_EQ(b.storedSeal(), withPicture);
    // The same seal without its picture differs: the picture really is drawn.
    b.design().setChecked("chk_bmp", false);
    b.Generate();
    EXPECT_NE(b.storedSeal(), withPicture);
}

namespace {

// A file that cannot be opened yields a marker instead of empty bytes, so it never matches
// expected contents by accident.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Nothing of ours is left behind in the folder.
QStringList leftovers(const QString& folder)
{
    // Hidden files are listed too, since the matched names start with a dot.
    return QDir(folder).entryList({".qzs*"}, QDir::Files | QDir::Hidden);
}

} // namespace

TEST(FormatSlots, ExportOntoTheStoreUnderAnotherSpellingIsRefused)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    ASSERT_TRUE(QDir().mkpath(data));
    const QString store = data + "/QzStampora.ini";
    const QByteArray formats = "[1]\r\nname=甲\r\n\r\n[2]\r\nname=乙\r\n";
    writeFile(store, formats);
    ASSERT_TRUE(QFile::link(data, dir.filePath("linked")));
    ASSERT_TRUE(QFile::link(store, dir.filePath("store-link.ini")));

    // The five spellings of the store are a dot segment, doubled slashes, a parent segment, a
    // linked folder and a linked file.
    const QString spellings[] = {
        data + "/./QzStampora.ini",
        dir.path() + "//data//QzStampora.ini",
        data + "/../data/QzStampora.ini",
        dir.filePath("linked/QzStampora.ini"),
        dir.filePath("store-link.ini"),
    };
    for (const QString& t : spellings) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(ExportFormatStore(store, t), QString::fromUtf8("源文件和目标文件相同,无须导出!"));
        EXPECT_EQ(ImportFormatStore(store, t), QString::fromUtf8("源文件和目标文件相同,无须导入!"));
        // Neither refusal may change the store's bytes.
        EXPECT_EQ(fileBytes(store), formats);
    }
    // The store reached through a linked folder is the same file from either side.
    EXPECT_EQ(ExportFormatStore(dir.filePath("linked/QzStampora.ini"), store),
              QString::fromUtf8("源文件和目标文件相同,无须导出!"));
    EXPECT_EQ(fileBytes(store), formats);
    // No .qzs temporary may remain in the data folder.
    EXPECT_TRUE(leftovers(data).isEmpty());
}

TEST(FormatSlots, ExportReplacesTheTargetOnlyWithACompleteCopy)
{
    QTemporaryDir dir;
    const QString store = dir.filePath("QzStampora.ini");
    const QByteArray formats = "[1]\r\nname=甲\r\n";
    writeFile(store, formats);

    // An existing private target keeps its permission bits; a link to it stays a link.
    const QString target = dir.filePath("backup.ini");
    writeFile(target, "old");
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString link = dir.filePath("via-link.ini");
    // The export goes through a symlink. It must write the linked file, leave the link in place
    // and keep the target's mode 0600.
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(ExportFormatStore(store, link), QString::fromUtf8("导出成功!"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fileBytes(target), formats);
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Only root can chown to another owner, so this check runs only then, and the replaced file
    // must keep uid and gid 4321.
    if (geteuid() == 0) {
        // Replaced by the superuser, a user's file stays the user's.
        ASSERT_EQ(chown(QFile::encodeName(target).constData(), 4321, 4321), 0);
        EXPECT_EQ(ExportFormatStore(store, target), QString::fromUtf8("导出成功!"));
        ASSERT_EQ(stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4321u);
    }

    // A target that is no regular file is refused and left alone.
    EXPECT_EQ(ExportFormatStore(store, "/dev/null"), QString::fromUtf8("目标文件已存在,不能被覆盖!"));
    // /dev/null must still exist and still be no regular file after the refusal.
    EXPECT_TRUE(QFileInfo("/dev/null").exists() && !QFileInfo("/dev/null").isFile());

    // A copy that cannot be made leaves the old target: here the folder cannot hold it.
    const QString missingFolder = dir.filePath("no/such/folder/x.ini");
    // The missing folder makes the copy fail, and neither the target nor a temporary may appear.
    EXPECT_EQ(ExportFormatStore(store, missingFolder), QString::fromUtf8("导出失败!"));
    EXPECT_FALSE(QFileInfo::exists(missingFolder));
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
}

TEST(FormatSlots, ImportKeepsTheReplacedStoreAsOneBackup)
{
    QTemporaryDir dir;
    const QString store = dir.filePath("QzStampora.ini");
    const QString backup = dir.filePath("QzStampora.ini.bak");
    // The backup path is the store path with .bak appended, known before any file exists.
    EXPECT_EQ(StoreBackupFile(store), backup);
    const QByteArray mine = "[1]\r\nname=我的格式\r\n";
    writeFile(store, mine);
    const QString junk = dir.filePath("random.ini");
    // The length 21 is passed explicitly so the leading zero byte stays in the contents.
    writeFile(junk, QByteArray("\x00\x01 not a format file", 21));
    const QString other = dir.filePath("other.ini");
    writeFile(other, "[2]\r\nname=other\r\n");

    // Any file is taken as it is; the store it replaced is kept beside it.
    EXPECT_EQ(ImportFormatStore(store, junk), QString::fromUtf8("导入成功!"));
    // The store now holds the junk byte for byte, and the backup holds the old store.
    EXPECT_EQ(fileBytes(store), fileBytes(junk));
    EXPECT_EQ(fileBytes(backup), mine);

    // Importing the backup brings the old store back (and keeps the junk as the backup).
    EXPECT_EQ(ImportFormatStore(store, backup), QString::fromUtf8("导入成功!"));
    EXPECT_EQ(fileBytes(store), mine);
    EXPECT_EQ(fileBytes(backup), fileBytes(junk));

    // One backup only: the next import replaces it.
    EXPECT_EQ(ImportFormatStore(store, other), QString::fromUtf8("导入成功!"));
    // The backup is the store just replaced, so it holds mine again and no longer the junk.
    EXPECT_EQ(fileBytes(backup), mine);
    EXPECT_EQ(SlotEntries(store)[1], QString::fromUtf8("格式02:other"));

    // A source that cannot be read changes neither the store nor the backup.
    EXPECT_EQ(ImportFormatStore(store, dir.filePath("missing.ini")), QString::fromUtf8("导入失败!"));
    EXPECT_EQ(fileBytes(store), fileBytes(other));
    EXPECT_EQ(fileBytes(backup), mine);
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
}

TEST(FormatSlots, StaleTemporariesOfAKilledWriteAreCleanedAtTheNextSave)
{
    QTemporaryDir dir;
    const QString store = dir.filePath("QzStampora.ini");
    // Left by a killed save: nobody holds it. A save still running holds a lock on its own.
    const QString stale = dir.filePath(QString::fromLatin1(NewTemporaryName()));
    const QString running = dir.filePath(QString::fromLatin1(NewTemporaryName()));
    writeFile(stale, "half");
    writeFile(running, "being written");
    // An exclusive flock on running marks a save still in progress.
    const int held = ::open(QFile::encodeName(running).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    TFastIniFile ini(store);
    ini.WriteString("1", "name", "x");
    // UpdateFile removes the unlocked temporary but leaves the locked one.
    ini.UpdateFile();
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(running)); // its writer still runs
    ::close(held);
}
