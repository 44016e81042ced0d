// The colour and font commands, the free-text editor's buttons, the outline picture, the
// text-box tint, and what saving and loading do after an error, driven through the
// window with the dialogs answered by the test.
#include "app/Choosers.h"
#include "app/ErrorReport.h"
#include "app/FormatCommands.h"
#include "app/HelpWindows.h"
#include "app/SealController.h"
#include "app/SpinField.h"
#include "app/Tf_main.h"
#include "elements/FontMapping.h"
#include "formats/FormatStore.h"
#include "raster/ImageWriters.h"
#include "seal/Folders.h"
#include "seal/Units.h"

#include "formats/Printers.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QCoreApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <map>

using namespace qzs;

namespace {

// Answers the dialogs as the test says and records how they were opened.
struct ScriptedChooser : Chooser {
    // The answer every colour dialog gets; left empty it means "cancel", so a default-built
    // chooser cancels every colour dialog, as CancelledDialogChangesNothing relies on.
    std::optional<TColor> colour;
    // Builds the font answer from the dialog's preset; when unset, chooseFont returns nullopt,
    // which is a cancelled font dialog.
    std::function<std::optional<FontValue>(const FontValue&)> font;
    QString file;
    // One entry per colour dialog opened, so a test can count the dialogs and see whether each was
    // preset with a current colour (has_value) or opened blank.
    QList<std::optional<TColor>> colourPresets;
    QList<FontValue> fontPresets;
    // Counts openFile and saveFile together, so a test can prove that no file dialog of either
    // kind appeared.
    int fileAsks = 0;

    // The chooser is installed globally for its lifetime and removed on destruction, so it must be
    // declared before any Designer that uses it.
    ScriptedChooser() { SetChooser(this); }
    ~ScriptedChooser() override { SetChooser(nullptr); }

    std::optional<TColor> chooseColor(QWidget*, std::optional<TColor> preset) override
    {
        colourPresets << preset;
        return colour;
    }
    std::optional<FontValue> chooseFont(QWidget*, const FontValue& preset) override
    {
        fontPresets << preset;
        return font ? font(preset) : std::nullopt;
    }
    QString openFile(QWidget*, const QString&, const QString&) override
    {
        ++fileAsks;
        return file;
    }
    QString saveFile(QWidget*, const QString&, const QString&, bool) override
    {
        ++fileAsks;
        return file;
    }
};

// Records the message boxes (answering OK) and the error reports.
struct Reports {
    QStringList boxes, errors;
    Reports()
    {
        // Each box is recorded as "caption:text" and answered IDOK, so a command that shows a
        // notice goes on as if the user confirmed.
        SetMessageBoxHandler([this](const QString& text, QObject*, const QString& caption, unsigned) {
            boxes << caption + ":" + text;
            return IDOK;
        });
        SetErrorReporter([this](const QString& text) { errors << text; });
    }
    // Both handlers capture `this`, so they are removed here before the recorded lists go away.
    ~Reports()
    {
        SetMessageBoxHandler(nullptr);
        SetErrorReporter(nullptr);
    }
};

// A started designer that counts the finished commands.
struct Designer {
    SealController c;
    QStringList finished;
    explicit Designer(bool startUp = true)
    {
        // The connection is made before start-up, so a designCommandFinished emitted during
        // start-up is recorded too; the tests clear `finished` before the command they check.
        QObject::connect(&c.window(), &Tf_main::designCommandFinished, &c.window(),
                         [this](const QString& name) { finished << name; });
        if (startUp) {
            c.window().FormShow();
            c.window().finishStartup();
        }
    }
    Tf_main& w() { return c.window(); }
    SealComposition& comp() { return c.composition(); }
    int generations() { return comp().generationCount(); }
    // A menu action of that name wins; otherwise the push button of that name is clicked, which
    // lets one case table mix menu entries and page buttons.
    void click(const QString& name)
    {
        if (QAction* a = w().action(name))
            a->trigger();
        else
            w().control<QPushButton>(name)->click();
    }
};

// Every colour holder of the design, by a short name.
std::map<QString, TColor> colours(SealComposition& c)
{
    // Arc and sub-text entries are keyed by their control names (e_hxwz1, e_fw1 ...), so the same
    // key can look up the text box whose colour must also change.
    std::map<QString, TColor> m;
    // n("frame", 1) gives "frame1".
    const auto n = [](const char* s, int i) { return QString(s) + QString::number(i); };
    m["bg"] = c.backgroundColor();
    for (int i = 1; i <= 4; ++i)
        m[n("frame", i)] = c.frame(i).Pen().Color;
    for (int i = 1; i <= 8; ++i) {
        m[n("linePen", i)] = c.line(i).Pen().Color;
        m[n("lineBrush", i)] = c.line(i).Brush().Color;
    }
    for (int i = 1; i <= 4; ++i)
        m[ArcTextControl(i)] = c.design().boxFont(ArcTextControl(i)).color;
    for (int i = 1; i <= 7; ++i)
        m[SubTextControl(i)] = c.design().boxFont(SubTextControl(i)).color;
    m["solidStar"] = c.solidStar().Font().color;
    m["hollowStar"] = c.hollowStar().Font().color;
    for (int i = 1; i <= FreeTextCount; ++i)
        m[n("free", i)] = c.freeText(i).Font().color;
    m["e_zywz"] = c.design().boxFont("e_zywz").color;
    return m;
}

// The range is inclusive: names("e_fw", 1, 7) yields e_fw1 through e_fw7.
QStringList names(const char* prefix, int from, int to)
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << prefix + QString::number(i);
    return l;
}

// Every control shows what the design holds.
void expectControlsShowTheDesign(Tf_main& w, const SealDesign& d)
{
    // Parameters without a control are skipped; each widget is compared by the property that shows
    // its value: text for fields and line edits, check state for checkable buttons, index for
    // combo boxes, position for sliders.
    for (const ParamDef& def : ParamTable::instance().all()) {
        QWidget* ctl = w.control(def.control);
        if (!ctl)
            continue;
        SCOPED_TRACE(def.control.toStdString());
        if (auto* f = qobject_cast<SpinField*>(ctl)) {
            EXPECT_EQ(f->text(), d.text(def.control));
        } else if (auto* b = qobject_cast<QAbstractButton*>(ctl); b && b->isCheckable()) {
            EXPECT_EQ(b->isChecked(), d.isChecked(def.control));
        } else if (auto* cb = qobject_cast<QComboBox*>(ctl)) {
            // A stored value past the last item is expected to leave the combo box unselected:
            // value 7 in a five-item box expects index -1.
            EXPECT_EQ(cb->currentIndex(), d.value(def.control) < cb->count() ? d.value(def.control) : -1);
        } else if (auto* e = qobject_cast<QLineEdit*>(ctl)) {
            EXPECT_EQ(e->text(), d.text(def.control));
        } else if (auto* s = qobject_cast<QSlider*>(ctl)) {
            EXPECT_EQ(s->value(), d.value(def.control));
        }
    }
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // The parent directory is created first, since a format file may be the first thing written to
    // its folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // Truncate drops any longer earlier content, so no tail of an older file survives behind the
    // new bytes.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

// Each case names a command, the holders it must recolour, and whether its dialog opens with the
// current colour; every other holder must keep its colour.
TEST(ColourCommands, EachRecoloursExactlyItsElementsAndRegeneratesOnce)
{
    const QStringList frames = names("frame", 1, 4);
    const QStringList lines = names("linePen", 1, 8) + names("lineBrush", 1, 8);
    const QStringList arcs = names("e_hxwz", 1, 4);
    const QStringList subTexts = names("e_fw", 1, 7);
    const QStringList stars = {"solidStar", "hollowStar"};
    const QStringList freeTexts = names("free", 1, FreeTextCount);
    const struct {
        const char* command;
        QStringList changed;
        // The BitBtn buttons and btn1 open their dialog without a preset colour; all the others
        // are preset.
        bool preset;
    } cases[] = {
        {"N4", {"bg"}, true},
        {"N11", frames, true},
        {"btn_frame_color3", frames, true},
        {"N15", lines, true},
        {"btn_line_color5", lines, true},
        {"N19", stars, true},
        {"N18", arcs, true},
        {"N20", subTexts, true},
        {"N32", arcs + subTexts + stars + frames + lines + freeTexts, true},
        {"N37", freeTexts + QStringList{"e_zywz"}, true},
        {"btn3", {"solidStar"}, true},
        {"btn4", {"hollowStar"}, true},
        {"BitBtn6", {"e_hxwz1"}, false},
        {"BitBtn15", {"e_hxwz3"}, false},
        {"BitBtn10", {"e_fw3"}, false},
        {"BitBtn14", {"e_fw7"}, false},
        {"btn1", {"free5", "e_zywz"}, false},
    };

    Reports reports;
    ScriptedChooser chooser;
    Designer d;
    // btn1 recolours the selected free-text entry, which is why its case lists "free5".
    d.w().lst1()->setCurrentRow(4); // entry 5 in the free-text editor
    // Each case adds 0x010101 before use (first 0x112131, then 0x122232 ...), so every case sets a
    // colour no earlier case set, and a holder that should not change cannot match it by chance.
    TColor next = 0x102030;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.command);
        const auto before = colours(d.comp());
        const int n = d.generations();
        chooser.colourPresets.clear();
        d.finished.clear();
        next += 0x010101;
        chooser.colour = next;

        d.click(k.command);

        // Exactly one dialog per command, whether it recolours one element or a whole group.
        ASSERT_EQ(chooser.colourPresets.size(), 1);
        EXPECT_EQ(chooser.colourPresets[0].has_value(), k.preset);
        const auto after = colours(d.comp());
        for (const auto& [holder, colour] : after) {
            if (k.changed.contains(holder))
                EXPECT_EQ(colour, next) << holder.toStdString();
            else
                EXPECT_EQ(colour, before.at(holder)) << holder.toStdString();
        }
        // The text boxes show their new colour.
        for (const QString& holder : k.changed)
            if (auto* box = d.w().control<QLineEdit>(holder)) {
                EXPECT_EQ(box->palette().color(QPalette::Text), ToQColor(next)) << holder.toStdString();
            }
        // One regeneration per command, however many holders change.
        EXPECT_EQ(d.generations(), n + 1);
        // The page buttons run the menu's command.
        const QString handler = QString(k.command).startsWith("btn_frame") ? "N11"
                                : QString(k.command).startsWith("btn_line") ? "N15"
                                                                            : k.command;
        EXPECT_EQ(d.finished, QStringList{handler});
        // The window's busy flag must be cleared again once the command ends.
        EXPECT_FALSE(d.w().busy);
    }
    EXPECT_TRUE(reports.errors.isEmpty()) << reports.errors.join('\n').toStdString();
    // "底色" while transparent still sets the colour, after its notice.
    EXPECT_EQ(reports.boxes, QStringList{"提示:设置透明时,底色不起作用!"});
}

TEST(ColourCommands, CancelledDialogChangesNothing)
{
    // Neither colour nor font is set, so every dialog returns "cancel".
    ScriptedChooser chooser; // answers "cancel"
    Designer d;
    const auto before = colours(d.comp());
    const int n = d.generations();
    for (const char* command : {"N4", "N32", "N37", "BitBtn6", "btn1", "N34", "btn2", "b_fw2", "N10"})
        d.click(command);
    EXPECT_EQ(chooser.colourPresets.size() + chooser.fontPresets.size(), 9);
    EXPECT_EQ(colours(d.comp()), before);
    EXPECT_EQ(d.generations(), n);
    EXPECT_TRUE(d.finished.isEmpty());
}

TEST(ColourCommands, CustomTextColourDrawsEveryEntryInTheNewColour)
{
    ScriptedChooser chooser;
    Designer d;
    // Entries 1 and 99 far apart, the rest of the seal out of the way.
    for (const char* box : {"e_hxwz1", "e_hxwz4", "e_fw1"})
        d.w().control<QLineEdit>(box)->setText({});
    d.w().control<QCheckBox>("chk_star_s")->setChecked(false);
    d.comp().design().setText("e_line", "0");
    emit d.w().control<SpinField>("e_line")->edited("e_line");
    for (int entry : {1, 99}) {
        d.w().lst1()->setCurrentRow(entry - 1);
        d.w().control<QLineEdit>("e_zywz")->setText("印");
        auto* x = d.w().control<SpinField>("se4");
        // Entry 1 goes to (10,10) and entry 99 to (100,100), inside the two regions counted below.
        d.comp().design().setText("se4", entry == 1 ? "10" : "100");
        d.comp().design().setText("se5", entry == 1 ? "10" : "100");
        emit x->edited("se4");
        emit x->edited("se5");
    }
    chooser.colour = 0xFF0000; // blue
    const int n = d.generations();
    d.click("N37");
    EXPECT_EQ(d.generations(), n + 1);
    for (int i = 1; i <= FreeTextCount; ++i)
        ASSERT_EQ(d.comp().freeText(i).Font().color, 0xFF0000u) << i;

    const QImage seal = d.comp().storedSeal();
    auto blueIn = [&](QRect r) {
        int count = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = seal.pixelColor(x, y);
                // A pixel counts as blue when its blue channel is above 200 and red and green are
                // both below 60.
                count += c.blue() > 200 && c.red() < 60 && c.green() < 60;
            }
        return count;
    };
    EXPECT_GT(blueIn(QRect(0, 0, 60, 60)), 20);
    EXPECT_GT(blueIn(QRect(95, 95, seal.width() - 95, seal.height() - 95)), 20);
}

TEST(FontCommands, ArcTextFontSetsEveryArcMeasuresTheMainOneAndRegeneratesOnce)
{
    ScriptedChooser chooser;
    FontValue chosen;
    // The callback keeps what it returned in `chosen`, so the design can be compared against the
    // exact font picked.
    chooser.font = [&](const FontValue& preset) {
        chosen = preset;
        chosen.name = QStringLiteral("黑体");
        chosen.setSize(28);
        return chosen;
    };
    Designer d;
    const FontValue mainBefore = d.comp().design().boxFont("e_hxwz1");
    const QSize before = MeasureFont(mainBefore);
    const int n = d.generations();

    d.click("N34");

    ASSERT_EQ(chooser.fontPresets.size(), 1);
    EXPECT_EQ(chooser.fontPresets[0], mainBefore);
    // 28 points at 96 ppi are 37.33 pixels, a character height of 37; "爱" is one em wide
    // and the 黑体 cell one em high.
    const QSize measured(37, 37);
    EXPECT_NE(measured, before);
    const SealDesign& design = d.comp().design();
    for (int a = 1; a <= 4; ++a) {
        SCOPED_TRACE(a);
        EXPECT_EQ(design.boxFont(ArcTextControl(a)), chosen);
        // All four arcs take the width and height measured from the main arc's font, not from
        // their own.
        EXPECT_EQ(design.value(ArcControls(a).width), measured.width());
        EXPECT_EQ(design.value(ArcControls(a).height), measured.height());
        EXPECT_EQ(d.w().control<SpinField>(ArcControls(a).width)->text(), QString::number(measured.width()));
        // 37.33 pixels over the 4 pixels of a millimetre at 96 dpi
        EXPECT_EQ(d.w().control<QPushButton>("b_hx" + QString::number(a))->toolTip(),
                  QStringLiteral("28号字体=37像素=9.33333333333333毫米"));
        // The generated arc element uses the font stored in its box.
        EXPECT_EQ(d.comp().arc(a).Font(), chosen); // the generation took the box's font
    }
    // The text box shows the family that the stored face name maps to.
    EXPECT_EQ(d.w().control<QLineEdit>("e_hxwz1")->font().family(), MapFontFace("黑体").first());
    EXPECT_EQ(d.generations(), n + 1);
    EXPECT_EQ(d.finished, QStringList{"N34"});
    EXPECT_FALSE(d.w().busy);
}

TEST(FontCommands, OneTextButtonsMeasureIntoTheirOwnFieldsOnly)
{
    // Each box's font nine points larger: its "爱" one em square, at 96 ppi.
    const struct {
        const char* button;
        QString box, width, height;
        int side;
        const char* hint;
    } cases[] = {
        {"b_hx3", "e_hxwz3", "e_hxwz_w3", "e_hxwz_h3", 27, "20号字体=27像素=6.66666666666667毫米"}, // 26.67 px
        {"b_fw5", "e_fw5", "e_fw5_w", "e_fw5_h", 31, "23号字体=31像素=7.66666666666667毫米"},       // 30.67 px
        {"btn2", "e_zywz", "se2", "se3", 47, "35号字体=47像素=11.6666666666667毫米"},              // 46.67 px
    };
    ScriptedChooser chooser;
    // Each pick is the preset's size plus nine points, made bold; the test derives the expected
    // side from that.
    chooser.font = [](const FontValue& preset) {
        FontValue f = preset;
        f.setSize(preset.size + 9);
        f.style = fsBold;
        return f;
    };
    Designer d;
    // btn2 applies to the selected free-text entry, here entry 7.
    d.w().lst1()->setCurrentRow(6); // entry 7
    for (const auto& k : cases) {
        SCOPED_TRACE(k.button);
        // A full copy of the design, so after the click every parameter except this button's width
        // and height can be compared with it.
        const SealDesign before = d.comp().design();
        const int n = d.generations();
        chooser.fontPresets.clear();
        d.click(k.button);
        ASSERT_EQ(chooser.fontPresets.size(), 1);
        const FontValue chosen = d.comp().design().boxFont(k.box);
        // The new size is checked against the preset the dialog actually received.
        EXPECT_EQ(chosen.size, chooser.fontPresets[0].size + 9);
        EXPECT_EQ(d.comp().design().value(k.width), k.side);
        EXPECT_EQ(d.comp().design().value(k.height), k.side);
        EXPECT_EQ(d.w().control<QPushButton>(k.button)->toolTip(), QString::fromUtf8(k.hint));
        EXPECT_EQ(d.generations(), n + 1);
        // Nothing else of the design moved.
        for (const ParamDef& p : ParamTable::instance().all())
            if (p.control != k.width && p.control != k.height) {
                EXPECT_EQ(d.comp().design().text(p.control), before.text(p.control)) << p.control.toStdString();
            }
    }
    // The free-text font went to entry 7 with its measured size, and to no other entry.
    EXPECT_EQ(d.comp().freeText(7).Font(), d.comp().design().boxFont("e_zywz"));
    // The measured size from se2 and se3 becomes the entry's word width and height.
    EXPECT_EQ(d.comp().freeText(7).WordWidth(), d.comp().design().value("se2"));
    EXPECT_EQ(d.comp().freeText(7).WordHeight(), d.comp().design().value("se3"));
    // Entry 6 was never selected, so it keeps the default free-text font.
    EXPECT_EQ(d.comp().freeText(6).Font(), DefaultFreeTextFont());
}

TEST(FontCommands, SubTextAndStarAndFreeTextFontsForTheWholeGroup)
{
    ScriptedChooser chooser;
    chooser.font = [](const FontValue& preset) {
        FontValue f = preset;
        f.name = QStringLiteral("楷体");
        f.setSize(14);
        return f;
    };
    Designer d;
    d.click("N35");
    const FontValue sub = d.comp().design().boxFont("e_fw1");
    EXPECT_EQ(sub.name, QString("楷体"));
    for (int i = 2; i <= 7; ++i) {
        EXPECT_EQ(d.comp().design().boxFont(SubTextControl(i)), sub);
        // 14 points at 96 ppi are 18.67 px, which rounds to 19.
        EXPECT_EQ(d.comp().design().value(SubTextControls(i).width), 19); // 14 pt: 18.67 px
    }

    d.click("btn_kxwx");
    EXPECT_EQ(d.comp().hollowStar().Font().name, QString("楷体"));
    // The hollow-star button leaves the solid star's font alone.
    EXPECT_NE(d.comp().solidStar().Font().name, QString("楷体"));
    EXPECT_EQ(d.w().control<QPushButton>("btn_kxwx")->toolTip(), FontSizeHint(d.comp().hollowStar().Font(), 96));

    // N36 changes every entry's font but not the word sizes already forced on them, so the width
    // is recorded to compare.
    const int width1 = d.comp().freeText(1).WordWidth();
    d.click("N36");
    for (int i = 1; i <= FreeTextCount; ++i)
        ASSERT_EQ(d.comp().freeText(i).Font().name, QString("楷体")) << i;
    EXPECT_EQ(d.comp().freeText(1).WordWidth(), width1); // the forced sizes stay
    // The hollow-star button reports itself as "N23".
    EXPECT_EQ(d.finished, QStringList({"N35", "N23", "N36"}));
}

TEST(FontDialog, KeepsTheStoredFaceNameAndTheColour)
{
    // The font round-trips through the dialog: the stored face name comes back even though the
    // dialog shows its mapped family.
    FontValue preset = FontValue::pixels(QStringLiteral("宋体"), 16, 0x00FF00, fsItalic);
    QFont shown = DialogFont(preset);
    EXPECT_EQ(shown.family(), MapFontFace("宋体").first());
    EXPECT_EQ(shown.pointSize(), preset.size);
    shown.setPointSize(20);
    shown.setBold(true);
    const FontValue back = FontFromDialog(shown, preset);
    EXPECT_EQ(back.name, QString("宋体"));
    EXPECT_EQ(back.size, 20);
    // The height is the new pixel size, negated and rounded: 20 points are 26.67 px, stored as
    // -27.
    EXPECT_EQ(back.height, -27);
    // Bold set in the dialog joins the italic carried over from the preset.
    EXPECT_EQ(back.style, fsBold | fsItalic);
    // A QFont holds no colour, so the colour comes from the preset.
    EXPECT_EQ(back.color, 0x00FF00u);

    shown.setFamily(MapFontFace("黑体").first());
    // A family that is not the preset's mapped one is returned as the dialog names it.
    EXPECT_EQ(FontFromDialog(shown, preset).name, MapFontFace("黑体").first());
    // The pipe-separated list holds description and pattern pairs; semicolons in a pattern become
    // spaces, and a description that equals its pattern stays on its own.
    EXPECT_EQ(DialogNameFilters("所有支持类型(*.bmp;*.png)|*.bmp;*.png|*.bmp|*.bmp"),
              QStringList({"所有支持类型(*.bmp;*.png) (*.bmp *.png)", "*.bmp"}));
}

TEST(OutlinePicture, ChosenPictureFillsTheMainFrame)
{
    Reports reports;
    QTemporaryDir dir;
    const QString file = dir.filePath("stripes.png");
    QImage stripes(8, 8, QImage::Format_RGB32);
    stripes.fill(Qt::blue);
    // A real PNG is written, so the outline picture can be loaded from it.
    SavePngFile(stripes, file, false, clWhite);

    ScriptedChooser chooser;
    Designer d;
    d.w().control<QComboBox>("cb_bktc")->setCurrentIndex(54);
    auto* image9 = d.w().control<QLabel>("Image9");
    const int n = d.generations();
    // Double-clicking Image9 opens the file dialog that picks the outline picture.
    auto doubleClick = [image9] {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(image9, &e);
    };

    // A file that does not exist gives one error report and stores no hint.
    chooser.file = dir.filePath("missing.png"); // no picture: nothing changes
    doubleClick();
    EXPECT_EQ(reports.errors.size(), 1);
    EXPECT_EQ(d.comp().design().text("cb_bktc.Hint"), QString());

    chooser.file = file;
    doubleClick();
    // The picture's path is kept in the design, the main frame, and the combo box's tooltip.
    EXPECT_EQ(d.comp().design().text("cb_bktc.Hint"), file);
    EXPECT_EQ(d.comp().frame(1).FillingStripe(), file);
    EXPECT_EQ(d.w().control<QComboBox>("cb_bktc")->toolTip(), file);
    EXPECT_FALSE(image9->pixmap().isNull());
    EXPECT_EQ(d.generations(), n + 1);
    EXPECT_EQ(d.finished, QStringList{"Image9"});

    // An empty path from the dialog counts as cancel, so no generation follows.
    chooser.file.clear(); // cancelled
    doubleClick();
    EXPECT_EQ(d.generations(), n + 1);
}

TEST(TextBoxTint, OpaqueSealTintsTheElevenBoxesWithTheBackground)
{
    ScriptedChooser chooser;
    Reports reports;
    Designer d;
    chooser.colour = 0x80C0FF; // R FF, G C0, B 80
    d.click("N4");
    const QStringList boxes = names("e_hxwz", 1, 4) + names("e_fw", 1, 7);
    // While the seal is transparent, as it is after start-up, the boxes keep a white base even
    // though a background colour was chosen.
    for (const QString& b : boxes)
        EXPECT_EQ(d.w().control<QLineEdit>(b)->palette().color(QPalette::Base), QColor(Qt::white)) << b.toStdString();

    // Turning transparency off tints the four arc boxes and the seven sub-text boxes with the
    // background colour.
    d.w().control<QCheckBox>("chk_tm")->setChecked(false);
    for (const QString& b : boxes)
        EXPECT_EQ(d.w().control<QLineEdit>(b)->palette().color(QPalette::Base), QColor(0xFF, 0xC0, 0x80))
            << b.toStdString();
    // The free-text box is not one of the tinted boxes.
    EXPECT_NE(d.w().control<QLineEdit>("e_zywz")->palette().color(QPalette::Base), QColor(0xFF, 0xC0, 0x80));

    d.w().control<QCheckBox>("chk_tm")->setChecked(true);
    EXPECT_EQ(d.w().control<QLineEdit>("e_fw7")->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST(SaveAfterFailure, FailedRegenerationWritesNothingAndReportsNoSuccess)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("logo.png");
    QImage logo(20, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    SavePngFile(logo, picture, false, clWhite);

    Reports reports;
    ScriptedChooser chooser;
    Designer d;
    // With chk_bmp checked, each generation reads this picture from disk.
    d.comp().design().setText("btn_bmp", picture);
    d.w().control<QCheckBox>("chk_bmp")->setChecked(true);
    ASSERT_FALSE(d.comp().generationFailed());

    // The picture becomes unreadable after the last good seal.
    writeFile(picture, "\x89PNG\r\n\x1a\n not any more");
    // For each of the two commands, the failed regeneration is reported once, no message box or
    // file dialog appears, no file is written, and binarizedSave stays false.
    for (const char* command : {"N2", "N40"}) {
        SCOPED_TRACE(command);
        reports.boxes.clear();
        reports.errors.clear();
        chooser.fileAsks = 0;
        chooser.file = dir.filePath(QString(command) + ".png");
        d.w().action(command)->trigger();
        EXPECT_EQ(reports.errors.size(), 1);
        EXPECT_TRUE(reports.boxes.isEmpty()) << reports.boxes.join('\n').toStdString();
        EXPECT_EQ(chooser.fileAsks, 0);
        EXPECT_FALSE(QFile::exists(chooser.file));
        EXPECT_FALSE(d.comp().binarizedSave);
    }
    // Saving without a new generation refuses the stale seal as well.
    EXPECT_THROW(d.c.SaveSealTo(dir.filePath("direct.png")), QzError);
    EXPECT_FALSE(QFile::exists(dir.filePath("direct.png")));

    // Readable again: the save goes through.
    SavePngFile(logo, picture, false, clWhite);
    reports.boxes.clear();
    chooser.file = dir.filePath("good.png");
    d.w().action("N2")->trigger();
    EXPECT_TRUE(QFile::exists(chooser.file));
    // Once the picture is readable again, the save succeeds and the only box is the success
    // notice.
    EXPECT_EQ(reports.boxes, QStringList{"提示:存盘成功!"});
}

TEST(LoadAfterFailure, StoppedLoadLeavesControlsShowingTheModel)
{
    Reports reports;
    QFile::remove(FormatFileFor("0"));
    // Section 6 holds readable values first, then frame_color2=abc, which is not an integer; tmd
    // and frame_width2 are already in the design when the load stops, and arc_1 after it is never
    // applied.
    writeFile(FormatFileFor("1"),
              "[6]\r\nfirst=0\r\nname=bad\r\ntmd=50\r\ntm=0\r\nframe_width1=50\r\nframe_line_width1=7\r\n"
              "frame_width2=77\r\nframe_color2=abc\r\narc_1=never\r\n");
    Designer d;
    d.w().control<QLineEdit>("e_hxwz1")->setText("加载前");
    const int n = d.generations();

    // The load throws, and the test then checks that everything read before the bad value is kept
    // and shown.
    EXPECT_THROW(d.c.LoadSlot(6, "格式06:bad"), QzError);
    const SealDesign& design = d.comp().design();
    EXPECT_EQ(design.text("e_tmd"), QString("50"));
    EXPECT_EQ(design.text("e_width2"), QString("77"));
    EXPECT_EQ(design.text("e_hxwz1"), QString("加载前"));
    expectControlsShowTheDesign(d.w(), design);
    // A failed load starts no generation and leaves no busy flag set on the composition or the
    // window.
    EXPECT_EQ(d.generations(), n); // no generation after the failed load
    EXPECT_FALSE(d.comp().busy);
    EXPECT_FALSE(d.w().busy);
}

TEST(LoadAfterFailure, FailedStartUpLoadIsNotFollowedByAGeneration)
{
    Reports reports;
    // The start-up format has color=abc, so start-up reports that one error, takes tmd=33, and
    // generates nothing.
    writeFile(FormatFileFor("0"), "[0]\r\nfirst=0\r\nname=当前设置\r\ntmd=33\r\ncolor=abc\r\n");
    Designer d;
    EXPECT_EQ(reports.errors, QStringList{ErrorReportText("'abc' is not a valid integer value")});
    EXPECT_EQ(d.generations(), 0);
    EXPECT_EQ(d.comp().design().text("e_tmd"), QString("33"));
    expectControlsShowTheDesign(d.w(), d.comp().design());
    // The bad start-up file is removed so it does not reach later tests that start a designer.
    QFile::remove(FormatFileFor("0"));
}

TEST(AboutWindow, ShowsASealTheProgramGenerated)
{
    // The about window's picture is a seal generated by the program itself.
    const QImage seal = Tf_about::SealPicture();
    ASSERT_FALSE(seal.isNull());
    int red = 0;
    for (int y = 0; y < seal.height(); ++y)
        for (int x = 0; x < seal.width(); ++x) {
            const QColor c = seal.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    // More than four times the width in red pixels means more than a single stroke was drawn.
    EXPECT_GT(red, seal.width() * 4); // at least the frame, the arc and the star
    Tf_about about;
    auto* image1 = about.findChild<QLabel*>("Image1");
    ASSERT_NE(image1, nullptr);
    EXPECT_FALSE(image1->pixmap().isNull());
}
