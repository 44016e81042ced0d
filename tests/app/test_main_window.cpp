/*
 * Tests the main window Tf_main: its caption, program folder, every menu action and every
 * parameter control with its caption and default, the fixed buttons and areas, how SpinField
 * handles typing and stepping, how edits reach the design and when they regenerate, start-up,
 * error reporting, desktop launchers and a data folder that cannot be made. The helpers below
 * deliver key presses and focus loss with sendEvent, which runs synchronously, so each assertion
 * sees the widget's reaction at once. Running builds a window whose hooks count generations and
 * record applied control names instead of drawing, and marks start-up as done.
 */
#include "app/DesktopShortcut.h"
#include "app/ErrorReport.h"
#include "app/SpinField.h"
#include "app/Tf_main.h"
#include "seal/Folders.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace qzs;

namespace {

// Sends one key press per character with key code 0 and the character as its text, so the widget
// treats it as typed text rather than a named key; no key releases are sent.
void typeInto(QWidget* w, const QString& s)
{
    for (QChar c : s) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
    }
}

// Sends a named key such as Backspace, with no text.
void pressKey(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// Simulates tabbing out of the field without moving real focus; SpinField applies its range only
// at this point, as the typing tests show.
void leaveField(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &out);
}

// A running window: start-up completed, generations counted instead of drawn.
struct Running {
    // Number of calls to the generate hook; the tests compare it before and after an edit to see
    // whether that edit regenerated.
    int generations = 0;
    // Names of the controls passed to applyParameter, in call order.
    QStringList applied;
    std::unique_ptr<Tf_main> w;
    Running()
    {
        Tf_mainHooks h;
        // The lambdas capture this, so a moved Running would leave them pointing at the old
        // object; the hooks are filled in before the window is built so the window gets them.
        h.generate = [this] { ++generations; };
        h.applyParameter = [this](const QString& c) { applied << c; };
        w = std::make_unique<Tf_main>(h);
        // Set directly instead of calling finishStartup, so the last design is not loaded and the
        // free-text list is not filled, yet edits already regenerate.
        w->startupComplete = true;
    }
    SpinField* spin(const QString& name) { return w->control<SpinField>(name); }
};

// Finds the caption of a field as the label whose buddy is that field; the first match among all
// descendants wins, and null comes back when no label names the field, which callers assert
// against before reading the text.
QLabel* captionOf(const Tf_main& w, QWidget* field)
{
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->buddy() == field)
            return l;
    return nullptr;
}

} // namespace

TEST(MainWindow, CaptionAndProgramFolder)
{
    Tf_main w;
    w.FormShow();
    EXPECT_EQ(w.windowTitle(), "栩岚印坊 ver:7.71");
    // No display name is set: the window system would append it to every message box title.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    auto* path = w.control<QLineEdit>("E_path");
    ASSERT_NE(path, nullptr);
    // The path box shows the program's folder and cannot be edited.
    EXPECT_EQ(path->text(), ExeFolder());
    EXPECT_TRUE(path->isReadOnly());
    EXPECT_EQ(path->toolTip(), "双击打开路径所在目录");
    // Building the window also creates the data folder; the last test in this file covers the case
    // where that fails.
    EXPECT_TRUE(QFileInfo(DataFolder()).isDir());
}

TEST(MainWindow, EveryMenuItemWithItsCaption)
{
    Tf_main w;
    const struct {
        const char *menu, *name, *caption;
    } items[] = {
        {"文件(&F)", "N2", "保存图章"}, {"文件(&F)", "N42", "打印图章"},
        {"文件(&F)", "N40", "按指定阀值对图章进行二值化保存"}, {"文件(&F)", "N17", "调用格式"},
        {"文件(&F)", "N16", "保存为格式"}, {"文件(&F)", "N38", "格式文件另存"},
        {"文件(&F)", "N33", "导入格式文件"}, {"文件(&F)", "b_close", "退出"},
        {"格式(&O)", "N4", "底色"}, {"格式(&O)", "N11", "边框颜色"}, {"格式(&O)", "N15", "线颜色"},
        {"格式(&O)", "N34", "弧形文字字体"}, {"格式(&O)", "N35", "副文文字字体"},
        {"格式(&O)", "N10", "实心五星字体"}, {"格式(&O)", "N23", "空心五星字体"},
        {"格式(&O)", "N36", "自定义文字字体"}, {"格式(&O)", "N19", "五星颜色"},
        {"格式(&O)", "N18", "弧形文字颜色"}, {"格式(&O)", "N20", "副文文字颜色"},
        {"格式(&O)", "N37", "自定义文字颜色"},
        {"格式(&O)", "N32", "五星/边框/线/弧形文字/副文/自定义文字颜色"},
        {"系统(&S)", "N26", "不使用皮肤外观"}, {"系统(&S)", "N30", "生成桌面快捷图标"},
        {"系统(&S)", "N13", "恢复默认设置"},
        {"帮助(&H)", "N9", "帮助"}, {"帮助(&H)", "N39", "印章知识"}, {"帮助(&H)", "N24", "软件许可协议"},
        {"帮助(&H)", "N7", "关于"},
    };
    // Each row pairs an action's object name with its text and the title of its menu; the menu is
    // found as the action's QObject parent, so an action shown in a menu but parented elsewhere
    // fails here.
    for (const auto& it : items) {
        QAction* a = w.findChild<QAction*>(it.name);
        ASSERT_NE(a, nullptr) << it.name;
        EXPECT_EQ(a->text(), it.caption) << it.name;
        auto* menu = qobject_cast<QMenu*>(a->parent());
        ASSERT_NE(menu, nullptr) << it.name;
        EXPECT_EQ(menu->title(), it.menu) << it.name;
    }
    // N26 starts unchecked and N30 checked; the start-up test unchecks N30 before calling
    // finishStartup.
    EXPECT_TRUE(w.action("N26")->isCheckable());
    EXPECT_FALSE(w.action("N26")->isChecked());
    EXPECT_TRUE(w.action("N30")->isCheckable());
    EXPECT_TRUE(w.action("N30")->isChecked());
}

TEST(MainWindow, EveryParameterHasItsControlWithCaptionAndDefault)
{
    Tf_main w;
    // Checks every table entry against its widget by kind: buttons by text and checked state, spin
    // fields and text boxes by text plus buddied label, lists by index, item count and label,
    // sliders by value, caption buttons by text.
    for (const ParamDef& p : ParamTable::instance().all()) {
        SCOPED_TRACE(p.control.toStdString());
        // This entry names a property of a control rather than a control, so it cannot be looked
        // up by name and is checked through the pattern list's tooltip instead.
        if (p.control == "cb_bktc.Hint") {
            // The custom outline picture's file name is the hint of the pattern list.
            ASSERT_NE(w.control<QComboBox>("cb_bktc"), nullptr);
            EXPECT_EQ(w.control<QComboBox>("cb_bktc")->toolTip(), p.defaultValue);
            continue;
        }
        QWidget* c = w.control(p.control);
        ASSERT_NE(c, nullptr);
        switch (p.kind) {
        case ParamKind::Check:
        case ParamKind::Radio: {
            auto* b = qobject_cast<QAbstractButton*>(c);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->text(), p.caption);
            // A default of "1" means checked; any other string means unchecked.
            EXPECT_EQ(b->isChecked(), p.defaultValue == "1");
            break;
        }
        case ParamKind::Spin:
            EXPECT_EQ(qobject_cast<SpinField*>(c)->text(), p.defaultValue);
            ASSERT_NE(captionOf(w, c), nullptr);
            EXPECT_EQ(captionOf(w, c)->text(), p.caption);
            break;
        case ParamKind::List:
            EXPECT_EQ(qobject_cast<QComboBox*>(c)->currentIndex(), p.defaultValue.toInt());
            // The maximum is the highest index, so the list holds maximum + 1 items; a maximum of
            // 3 means items 0 to 3, four in all.
            EXPECT_EQ(qobject_cast<QComboBox*>(c)->count(), p.maximum + 1);
            ASSERT_NE(captionOf(w, c), nullptr);
            EXPECT_EQ(captionOf(w, c)->text(), p.caption);
            break;
        case ParamKind::Text:
            EXPECT_EQ(qobject_cast<QLineEdit*>(c)->text(), p.defaultValue);
            if (p.control != "e_hxwz1") { // the main arc box sits along the bottom
                ASSERT_NE(captionOf(w, c), nullptr);
                EXPECT_EQ(captionOf(w, c)->text(), p.caption);
            }
            break;
        case ParamKind::Slider:
            EXPECT_EQ(qobject_cast<QSlider*>(c)->value(), p.defaultValue.toInt());
            break;
        case ParamKind::Caption:
            EXPECT_EQ(qobject_cast<QPushButton*>(c)->text(), p.defaultValue);
            break;
        }
    }
    // Never shown, but kept.
    EXPECT_TRUE(w.control("chk_cut")->isHidden());
    EXPECT_TRUE(w.control("chk_ezh")->isHidden());
    EXPECT_TRUE(w.control("TrackBar4")->isHidden());
    // Label274 stays visible and reads 0 while its hidden slider TrackBar4 sits at its default of
    // -1: the label shows the slider value plus one, as the reset test confirms with 30 shown as
    // 31.
    EXPECT_FALSE(w.control("Label274")->isHidden());
    EXPECT_EQ(w.control<QLabel>("Label274")->text(), "饱和度(0)");
    EXPECT_EQ(w.control<QComboBox>("cb_bktc")->itemText(54), "自定义填充图片");
    // At the default 96 dpi, 96 / 25.4 = 3.78 pixels per millimetre, shown rounded as 4.
    EXPECT_EQ(w.control<QLabel>("Label279")->text(), "1毫米=4像素");
}

TEST(MainWindow, WindowAreasAndButtons)
{
    Tf_main w;
    const struct {
        const char *name, *caption;
    } buttons[] = {{"BitBtn1", "退出"}, {"btn_Input", "生成图章"}, {"SpeedButton3", "恢复默认设置"},
                   {"btn1", "文字颜色"}, {"btn2", "..."}, {"b_hx1", "文字字体"}, {"b_fw7", "文字字体"},
                   {"BitBtn6", "文字颜色"}, {"BitBtn14", "文字颜色"}, {"btn3", "文字颜色"},
                   {"btn_sxwx", "字体"}, {"btn_kxwx", "字体"}};
    for (const auto& b : buttons) {
        auto* pb = w.control<QPushButton>(b.name);
        ASSERT_NE(pb, nullptr) << b.name;
        EXPECT_EQ(pb->text(), b.caption) << b.name;
    }
    // Fixed heights of the top panel, the bottom text box and the status bar.
    EXPECT_EQ(w.control("Panel2")->height(), 41);
    EXPECT_EQ(w.control("e_hxwz1")->height(), 75);
    EXPECT_EQ(w.control("pnl1")->height(), 28);
    // Only existence is checked for these containers, labels and images.
    for (const char* name : {"pgc1", "pgc2", "PageControl2", "ScrollBox", "pnlMainPanel", "img1", "Panel3",
                             "Label75", "Label280", "lbl6", "Image9"})
        EXPECT_NE(w.control(name), nullptr) << name;
    auto* memo = w.findChild<QWidget*>("Memo1");
    ASSERT_NE(memo, nullptr);
    // Memo1 is found as a plain QWidget and read through its plainText property, so the test does
    // not depend on its concrete class; it lists the ten full-width digits, one per line.
    EXPECT_EQ(memo->property("plainText").toString(), "０\n１\n２\n３\n４\n５\n６\n７\n８\n９");
    // Default seal: 40 mm at 96 dpi is a panel of 161 x 161 pixels.
    EXPECT_EQ(w.pnlMainPanel()->size(), QSize(161, 161));
}

TEST(SpinFieldRules, TypedValueCountsUntilTheFieldIsLeft)
{
    Running r;
    // Typing updates the design on every keystroke, but the range is applied only when the field
    // is left: 999 stays in both box and design until leaveField clamps it to the maximum of 900.
    SpinField* f = r.spin("e_width");
    f->selectAll();
    typeInto(f, "999");
    EXPECT_EQ(f->text(), "999");
    EXPECT_EQ(r.w->design().value("e_width"), 999);
    typeInto(f, "9"); // beyond the typing limit of three characters
    EXPECT_EQ(f->text(), "999");
    leaveField(f);
    EXPECT_EQ(f->text(), "900");
    EXPECT_EQ(r.w->design().text("e_width"), "900");
    // The panel follows every value typed.
    EXPECT_EQ(r.w->pnlMainPanel()->width(), 3412); // 900 mm at 96 dpi: 3401.6 pixels, and the margin
}

TEST(SpinFieldRules, EmptyFieldIsIncompleteAndHoldsBackGeneration)
{
    // Emptying a field marks it incomplete and holds everything back: neither applyParameter nor
    // generate runs, and leaving does not refill it; the first digit typed afterwards applies the
    // control once and generates once.
    Running r;
    SpinField* f = r.spin("se_line3_w");
    f->selectAll();
    pressKey(f, Qt::Key_Backspace);
    EXPECT_EQ(f->text(), "");
    EXPECT_TRUE(r.w->design().isIncomplete("se_line3_w"));
    EXPECT_TRUE(r.w->design().anyNumberFieldEmpty());
    EXPECT_EQ(r.generations, 0);
    EXPECT_TRUE(r.applied.isEmpty());
    leaveField(f); // still empty: leaving does not fill it
    EXPECT_EQ(f->text(), "");
    typeInto(f, "7");
    EXPECT_EQ(r.w->design().value("se_line3_w"), 7);
    EXPECT_EQ(r.applied, QStringList{"se_line3_w"});
    EXPECT_EQ(r.generations, 1);
}

TEST(SpinFieldRules, ArrowsStepWithinTheRange)
{
    Running r;
    const struct {
        const char* control;
        QString start;
        int steps;
        QString expected;
    } cases[] = {
        {"e_width", "900", 1, "900"},   // at the maximum
        {"e_width", "900", -1, "899"},
        {"e_line", "0", -1, "0"},       // at the minimum
        {"se_qxd", "abc", 1, "51"},     // a non-number reads as the minimum
        {"e_hx1_x", "999", 1, "1000"},  // arc offsets have no range
        {"e_hx1_x", "-99", -1, "-100"},
    };
    for (const auto& c : cases) {
        SpinField* f = r.spin(c.control);
        // The design is set first and syncFromDesign copies it into the field, so stepBy starts
        // from the given text, a non-number included; the result must match in both the box and
        // the design.
        r.w->design().setText(c.control, c.start);
        f->syncFromDesign();
        f->stepBy(c.steps);
        EXPECT_EQ(f->text(), c.expected) << c.control << " " << c.start.toStdString();
        EXPECT_EQ(r.w->design().text(c.control), c.expected);
    }
}

TEST(SpinFieldRules, ArcOffsetKeepsAnyTypedNumberAfterLeaving)
{
    Running r;
    // Arc offsets have no range, so leaving keeps -99 where a ranged field would clamp it.
    SpinField* f = r.spin("e_hx2_y");
    f->selectAll();
    typeInto(f, "-99");
    leaveField(f);
    EXPECT_EQ(f->text(), "-99");
    EXPECT_EQ(r.w->design().value("e_hx2_y"), -99);
}

TEST(MainWindow, EditsReachTheDesignAndRegenerateOnlyWhenAllowed)
{
    // Changes made through each widget's own setter reach the design; some controls regenerate on
    // change, others are read when used, and none regenerate while busy is set.
    Running r;
    auto* tm = r.w->control<QCheckBox>("chk_tm");
    tm->setChecked(false);
    EXPECT_FALSE(r.w->design().isChecked("chk_tm"));
    // The box starts checked, so unchecking it fires the change handler and the first generation.
    EXPECT_EQ(r.generations, 1);

    r.w->control<QComboBox>("cb_frame2")->setCurrentIndex(7);
    EXPECT_EQ(r.w->design().value("cb_frame2"), 7);
    EXPECT_EQ(r.generations, 2);

    // Read when used: no regeneration.
    r.spin("se_ezh")->stepBy(1);
    // One step up from a default of 180.
    EXPECT_EQ(r.w->design().value("se_ezh"), 181);
    EXPECT_EQ(r.generations, 2);

    // busy suppresses generation while the design is still updated; it is cleared again so the
    // following steps regenerate.
    r.w->busy = true;
    r.w->control<QLineEdit>("e_fw2")->setText("副文");
    EXPECT_EQ(r.w->design().text("e_fw2"), "副文");
    EXPECT_EQ(r.generations, 2);
    r.w->busy = false;

    // Checking one radio button unchecks its sibling in the widget group and in the design, with a
    // single generation for the pair.
    auto* own = r.w->findChild<QAbstractButton*>("rb_wxlx2");
    own->setChecked(true);
    EXPECT_TRUE(r.w->design().isChecked("rb_wxlx2"));
    EXPECT_FALSE(r.w->design().isChecked("rb_wxlx1"));
    EXPECT_FALSE(r.w->findChild<QAbstractButton*>("rb_wxlx1")->isChecked());
    EXPECT_EQ(r.generations, 3);

    r.spin("se_qxd")->selectAll();
    typeInto(r.spin("se_qxd"), "300");
    // 300 / 25.4 = 11.8 pixels per millimetre, shown as 12; the panel becomes 472.4 rounded to
    // 472, plus the 10-pixel margin, giving 482.
    EXPECT_EQ(r.w->control<QLabel>("Label279")->text(), "1毫米=12像素");
    EXPECT_EQ(r.w->pnlMainPanel()->size(), QSize(482, 482));
}

TEST(MainWindow, TextBoxRefusesTypingBeyondItsLengthButShowsALongerLoadedText)
{
    Running r;
    // Typing stops at the box's limit of three characters, while text loaded from the design
    // bypasses the limit and shows the 130 characters in full.
    auto* e = r.w->control<QLineEdit>("e_zywz");
    typeInto(e, "中华人民");
    EXPECT_EQ(e->text(), "中华人");
    EXPECT_EQ(r.w->design().text("e_zywz"), "中华人");

    const QString longText(130, QChar(u'章'));
    r.w->design().setText("e_hxwz1", longText);
    r.w->loadControlsFromDesign();
    EXPECT_EQ(r.w->control<QLineEdit>("e_hxwz1")->text(), longText);
}

TEST(MainWindow, LoadingControlsFromTheDesignRunsNoChangeHandling)
{
    Running r;
    // Every kind of value is written to the design first and pushed to the widgets in one call;
    // both counters must stay at zero, so loading fires none of the change handling that typing or
    // clicking does.
    SealDesign& d = r.w->design();
    d.setText("e_width", "55");
    d.setText("se_qxd", "300");
    d.setChecked("chk_tm", false);
    d.setValue("cb_frame1", 3);
    d.setValue("TrackBar3", -20);
    d.setText("cb_bktc.Hint", "/tmp/stripe.png");
    d.setText("btn_bmp", "/tmp/pic.png");
    d.setChecked("rb_wxlx6", true);
    // The colour 0xFF0000 comes out as QColor(0, 0, 255): its low byte is red and its high byte
    // blue.
    FontValue f = FontValue::pixels("黑体", 40, 0xFF0000, fsBold);
    d.setBoxFont("e_fw3", f);
    r.w->loadControlsFromDesign();

    EXPECT_EQ(r.spin("e_width")->text(), "55");
    EXPECT_FALSE(r.w->control<QCheckBox>("chk_tm")->isChecked());
    EXPECT_EQ(r.w->control<QComboBox>("cb_frame1")->currentIndex(), 3);
    EXPECT_EQ(r.w->control<QSlider>("TrackBar3")->value(), -20);
    // Label273 shows TrackBar3's own value, -20, unlike Label274, which shows its slider's value
    // plus one.
    EXPECT_EQ(r.w->control<QLabel>("Label273")->text(), "对比度(-20)");
    EXPECT_EQ(r.w->control<QComboBox>("cb_bktc")->toolTip(), "/tmp/stripe.png");
    EXPECT_EQ(r.w->control<QPushButton>("btn_bmp")->text(), "/tmp/pic.png");
    EXPECT_TRUE(r.w->findChild<QAbstractButton*>("rb_wxlx6")->isChecked());
    EXPECT_EQ(r.w->control("e_fw3")->font().pixelSize(), 40);
    EXPECT_TRUE(r.w->control("e_fw3")->font().bold());
    EXPECT_EQ(r.w->control("e_fw3")->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(r.w->control<QLabel>("Label279")->text(), "1毫米=12像素");
    EXPECT_EQ(r.w->pnlMainPanel()->size(), QSize(660, 482)); // 55 mm at 300 dpi: 649.6 pixels
    EXPECT_EQ(r.generations, 0);
    EXPECT_TRUE(r.applied.isEmpty());
}

TEST(MainWindow, RestoringEffectDefaultsMovesEverySlider)
{
    // SpeedButton3 puts TrackBar1 back to 0 and TrackBar4 back to -1, and each label follows its
    // slider.
    Running r;
    r.w->control<QSlider>("TrackBar1")->setValue(5);
    r.w->control<QSlider>("TrackBar4")->setValue(30);
    // TrackBar4 at 30 shows as 31.
    EXPECT_EQ(r.w->control<QLabel>("Label274")->text(), "饱和度(31)");
    const int before = r.generations;
    r.w->control<QPushButton>("SpeedButton3")->click();
    EXPECT_EQ(r.w->design().value("TrackBar1"), 0);
    EXPECT_EQ(r.w->design().value("TrackBar4"), -1);
    EXPECT_EQ(r.w->control<QLabel>("Label271")->text(), "高斯模糊(0)");
    EXPECT_EQ(r.w->control<QLabel>("Label274")->text(), "饱和度(0)");
    EXPECT_EQ(r.generations - before, 2); // one per slider that moved
}

TEST(MainWindow, StartupTickFillsTheFreeTextListAndGeneratesOnce)
{
    // Without Running, the hooks here count design loads, generations and free-text selections
    // across finishStartup.
    int generations = 0, loads = 0, selected = 0;
    Tf_mainHooks h;
    h.generate = [&] { ++generations; };
    h.loadLastDesign = [&] { ++loads; };
    h.showFreeText = [&](int) { ++selected; };
    Tf_main w(h);
    w.action("N30")->setChecked(false);
    w.control<QCheckBox>("chk_tm")->setChecked(false); // before start-up: no generation
    EXPECT_EQ(generations, 0);
    // finishStartup sets startupComplete, loads the last design once, generates once and fills
    // lst1 with FreeTextCount entries numbered from 1; selecting row 0 there does not call
    // showFreeText, but a later change of row does.
    w.finishStartup();
    EXPECT_TRUE(w.startupComplete);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(generations, 1);
    ASSERT_EQ(w.lst1()->count(), FreeTextCount);
    EXPECT_EQ(w.lst1()->item(0)->text(), "文字1");
    EXPECT_EQ(w.lst1()->item(98)->text(), "文字99");
    EXPECT_EQ(w.lst1()->currentRow(), 0);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(w.control<QLabel>("pnl1")->text(), Tf_main::statusIdleText());
    auto* pgc1 = w.control<QTabWidget>("pgc1");
    // Tab 1 of pgc1 is hidden but keeps its text.
    EXPECT_FALSE(pgc1->isTabVisible(1));
    EXPECT_EQ(pgc1->tabText(1), "图章示例");
    w.lst1()->setCurrentRow(4);
    EXPECT_EQ(selected, 1);
}

TEST(MainWindow, HandlerErrorsReachTheErrorReport)
{
    // Exceptions thrown by hooks are caught in the window's handlers and passed as text to the
    // installed reporter: a QzError keeps its message unchanged, and a std::exception's what()
    // gets a full stop added.
    QStringList shown;
    SetErrorReporter([&](const QString& t) { shown << t; });
    Tf_mainHooks h;
    h.applyParameter = [](const QString&) { throw QzError("图像加载失败!"); };
    h.generate = [] { throw std::runtime_error("no memory"); };
    Tf_main w(h);
    w.startupComplete = true;
    w.control<QCheckBox>("chk_bmp")->setChecked(true);
    w.control<QPushButton>("btn_Input")->click();
    // Cleared before the list goes out of scope, since the reporter lambda captures it by
    // reference.
    SetErrorReporter({});
    EXPECT_EQ(shown, QStringList({"图像加载失败!", "no memory."}));
}

TEST(DesktopShortcut, LauncherIsWrittenOnceAndAnExistingOneIsLeftAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes a .desktop file named after the caption; Exec is quoted because the path contains a
    // space, and Path is the program's folder.
    ASSERT_TRUE(CreateDesktopShortcutIn(dir.path(), "/opt/my app/qzstampora", "栩岚印坊"));
    QFile f(dir.filePath("栩岚印坊.desktop"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString body = QString::fromUtf8(f.readAll());
    f.close();
    EXPECT_TRUE(body.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(body.contains("\nName=栩岚印坊\n"));
    EXPECT_TRUE(body.contains("\nExec=\"/opt/my app/qzstampora\"\n"));
    EXPECT_TRUE(body.contains("\nPath=/opt/my app\n"));

    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mine");
    f.close();
    // An existing launcher is left as it is and the call still returns true.
    EXPECT_TRUE(CreateDesktopShortcutIn(dir.path(), "/elsewhere/qzstampora", "栩岚印坊"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "mine");
    // No desktop folder: nothing to do, and nothing to report.
    EXPECT_FALSE(CreateDesktopShortcutIn(dir.filePath("missing"), "/x", "栩岚印坊"));
}

TEST(MainWindow, DataFolderThatCannotBeMadeIsReportedAndTheWindowStillOpens)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Saved and restored so that later tests see the original environment; the restore comes
    // before the assertions, so a failing ASSERT cannot skip it.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // With a file in place of XDG_DATA_HOME, the data folder beneath it cannot be made:
    // construction reports one error starting with that path, skips readSettings and leaves E_path
    // empty, yet the window is still built.
    qputenv("XDG_DATA_HOME", dir.filePath("file").toUtf8()); // a file where a folder should be

    QStringList shown;
    SetErrorReporter([&](const QString& t) { shown << t; });
    int settingsRead = 0;
    Tf_mainHooks h;
    h.readSettings = [&] { ++settingsRead; };
    auto w = std::make_unique<Tf_main>(h);
    SetErrorReporter({});
    qputenv("XDG_DATA_HOME", saved);

    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("目录不能被建立!\r\n" + dir.filePath("file")));
    EXPECT_EQ(settingsRead, 0); // the rest of the creation step is skipped
    EXPECT_TRUE(w->control<QLineEdit>("E_path")->text().isEmpty());
}
