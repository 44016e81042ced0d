// Window state kept between runs: controls by name with the skip tag, child windows in
// sections of their own, the main window's place, pages and splitter, windows that were
// left on a screen that is gone.
#include "app/FormatDialogs.h"
#include "app/HelpWindows.h"
#include "app/Tf_main.h"
#include "app/WindowState.h"
#include "formats/FormText.h"
#include "formats/TFastIniFile.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qzs;

namespace {

// A window with one control of every kind the state file knows, and a child window.
struct Form {
    // Declared first because every control below is created with it or its child window as parent;
    // members are initialized in declaration order, and the parent owns and deletes them.
    QDialog w;
    QLineEdit* e1 = new QLineEdit(&w);
    QLineEdit* pw = new QLineEdit(&w);
    QCheckBox* chk = new QCheckBox(&w);
    QCheckBox* skipped = new QCheckBox(&w);
    QComboBox* list = new QComboBox(&w);
    QComboBox* editable = new QComboBox(&w);
    QRadioButton* rb = new QRadioButton(&w);
    QSlider* track = new QSlider(&w);
    QSpinBox* spin = new QSpinBox(&w);
    QTabWidget* pages = new QTabWidget(&w);
    QSplitter* splitter = new QSplitter(&w);
    QMenu* popup = new QMenu(&w);
    // Owned by the menu; its key in the file joins the menu's and the item's names.
    QAction* item = popup->addAction("item");
    QToolButton* speed = new QToolButton(&w);
    QButtonGroup* group = new QButtonGroup(&w);
    QColorDialog* colors = new QColorDialog(&w);
    // A window of its own inside w, so its controls are saved under its own name instead of the
    // parent's.
    QDialog* child = new QDialog(&w);
    QLineEdit* childEdit = new QLineEdit(child);

    Form()
    {
        w.setObjectName("f_test");
        // The comma operator below lets several names be set on one line.
        auto name = [](QObject* o, const char* n) { o->setObjectName(n); };
        name(e1, "e1"), name(pw, "e_pw"), name(chk, "chk1"), name(skipped, "chk_skip"), name(list, "cb_list");
        name(editable, "cb_edit"), name(rb, "rb1"), name(track, "TrackBar1"), name(spin, "se1");
        name(pages, "pgc"), name(splitter, "Splitter1"), name(popup, "pm1"), name(item, "mi1");
        name(speed, "SpeedButton1"), name(group, "RadioGroup1"), name(colors, "ColorDialog1");
        name(child, "f_child"), name(childEdit, "e_child");
        // Password echo mode is what makes the saver store this text encoded.
        pw->setEchoMode(QLineEdit::Password);
        // Tag 1 marks this control to be left out of both saving and loading.
        SetTag(skipped, 1);
        SetTag(chk, 99); // another tag (the skin's) is kept as usual
        list->addItems({"a", "b", "c"});
        editable->setEditable(true);
        spin->setRange(0, 500);
        track->setRange(0, 100);
        for (int i = 0; i < 3; ++i)
            pages->addTab(new QWidget, QString::number(i));
        splitter->addWidget(new QWidget);
        splitter->addWidget(new QWidget);
        // Gives the splitter room enough that the two size lists in setValues come out different.
        splitter->resize(300, 100);
        item->setCheckable(true);
        // The group's buttons are unnamed; the group's value is the index of its checked button.
        for (int i = 0; i < 3; ++i)
            group->addButton(new QRadioButton(&w));
    }

    // Any nonzero v sets one full set of values, zero another; every control differs between the
    // two, so a restored value can be told from one that was never touched.
    void setValues(int v)
    {
        e1->setText(v ? "你好 abc" : "");
        pw->setText(v ? "口令123" : "x");
        chk->setChecked(v);
        skipped->setChecked(v);
        list->setCurrentIndex(v ? 2 : 0);
        editable->setCurrentText(v ? "自由文字" : "");
        rb->setChecked(v);
        track->setValue(v ? 37 : 0);
        spin->setValue(v ? 123 : 0);
        pages->setCurrentIndex(v ? 2 : 0);
        splitter->setSizes(v ? QList<int>{200, 100} : QList<int>{100, 200});
        item->setChecked(v);
        speed->setToolTip(v ? "hint" : "");
        // Checks button 2 or button 0, which the group stores by index.
        group->buttons()[v ? 2 : 0]->setChecked(true);
        colors->setCurrentColor(v ? QColor(0x11, 0x22, 0x33) : Qt::white);
        childEdit->setText(v ? "child" : "");
    }
};

} // namespace

TEST(WindowState, RoundTripKeepsEveryKindAndLeavesTheSkippedControl)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("state.ini");
    Form f;
    f.w.move(40, 50);
    f.w.resize(321, 234);
    f.setValues(1);
    const QList<int> sizes1 = f.splitter->sizes();
    SaveFormState(&f.w, file, 1);

    const TFastIniFile ini(file);
    // The section is named after the window's object name, and each key after a control's name.
    EXPECT_EQ(ini.ReadInteger("f_test", "left", -1), 40);
    EXPECT_EQ(ini.ReadInteger("f_test", "width", -1), 321);
    EXPECT_EQ(ini.ReadString("f_test", "e1", {}), "你好 abc");
    // The password is stored encoded, never as it reads.
    const QString stored = ini.ReadString("f_test", "e_pw", {});
    EXPECT_NE(stored, "口令123");
    EXPECT_EQ(DecodeFormText(stored), "口令123");
    // A checked box is stored as the text "1".
    EXPECT_EQ(ini.ReadString("f_test", "chk1", {}), "1");
    EXPECT_FALSE(ini.ValueExists("f_test", "chk_skip"));
    // A list stores its current index, an editable list its text.
    EXPECT_EQ(ini.ReadInteger("f_test", "cb_list", -1), 2);
    EXPECT_EQ(ini.ReadString("f_test", "cb_edit", {}), "自由文字");
    EXPECT_EQ(ini.ReadInteger("f_test", "TrackBar1", -1), 37);
    EXPECT_EQ(ini.ReadString("f_test", "se1", {}), "123");
    EXPECT_EQ(ini.ReadInteger("f_test", "pgc", -1), 2);
    // The menu item's key joins menu and item names with an underscore.
    EXPECT_EQ(ini.ReadString("f_test", "pm1_mi1", {}), "1");
    EXPECT_EQ(ini.ReadString("f_test", "SpeedButton1", {}), "hint");
    EXPECT_EQ(ini.ReadInteger("f_test", "RadioGroup1", -1), 2);
    // Worked number: the colour 0x11, 0x22, 0x33 is stored as the integer 0x332211, red in the
    // lowest byte.
    EXPECT_EQ(ini.ReadInteger("f_test", "ColorDialog1", -1), 0x332211);
    // The child window has a section of its own.
    EXPECT_EQ(ini.ReadString("f_child", "e_child", {}), "child");
    EXPECT_FALSE(ini.ValueExists("f_test", "e_child"));

    // Every value is changed and the window moved, so loading has to bring each one back.
    f.setValues(0);
    const QList<int> sizes0 = f.splitter->sizes();
    // Without different sizes, the later splitter checks could not tell restored sizes from
    // untouched ones.
    ASSERT_NE(sizes0, sizes1);
    f.w.move(5, 5);
    // The default options are used here; the checks after it show which parts they cover.
    ASSERT_TRUE(LoadFormState(&f.w, file, 1));
    EXPECT_EQ(f.e1->text(), "你好 abc");
    EXPECT_EQ(f.pw->text(), "口令123");
    EXPECT_TRUE(f.chk->isChecked());
    EXPECT_FALSE(f.skipped->isChecked()); // skipped: keeps what it holds
    EXPECT_EQ(f.list->currentIndex(), 2);
    EXPECT_EQ(f.editable->currentText(), "自由文字");
    EXPECT_TRUE(f.rb->isChecked());
    EXPECT_EQ(f.track->value(), 37);
    EXPECT_EQ(f.spin->value(), 123);
    EXPECT_TRUE(f.item->isChecked());
    EXPECT_TRUE(f.group->buttons()[2]->isChecked());
    EXPECT_EQ(f.colors->currentColor(), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(f.childEdit->text(), "child");
    // Values only: the place, the pages, the splitter and the speed button's hint stay.
    EXPECT_EQ(f.w.pos(), QPoint(5, 5));
    EXPECT_EQ(f.pages->currentIndex(), 0);
    EXPECT_EQ(f.splitter->sizes(), sizes0);
    EXPECT_EQ(f.speed->toolTip(), "");

    // Bounds brings back the place and size, Layout the current page and the splitter sizes.
    ASSERT_TRUE(LoadFormState(&f.w, file, 1, RestoreOption::Bounds | RestoreOption::Layout));
    EXPECT_EQ(f.w.pos(), QPoint(40, 50));
    EXPECT_EQ(f.w.size(), QSize(321, 234));
    EXPECT_EQ(f.pages->currentIndex(), 2);
    EXPECT_EQ(f.splitter->sizes(), sizes1);
}

TEST(WindowState, UnreadableValuesKeepTheControlsAsTheyAre)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("state.ini");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Each stored value is malformed or out of range for its control: text that is not hex for the
    // password, a negative index, letters for the slider, page 9 of three, a non-number in the
    // splitter list and an empty check state.
    out.write("[f_test]\r\ne_pw=not hex\r\ncb_list=-1\r\nTrackBar1=abc\r\npgc=9\r\nSplitter1=1,x\r\nchk1=\r\n");
    out.close();
    Form f;
    f.setValues(1);
    const QList<int> sizes = f.splitter->sizes();
    // Layout is asked for too, so the page and splitter values are read and must be refused.
    ASSERT_TRUE(LoadFormState(&f.w, file, 1, RestoreOption::Values | RestoreOption::Layout));
    EXPECT_EQ(f.pw->text(), "口令123");
    EXPECT_EQ(f.list->currentIndex(), 0); // a stored -1 counts as 0
    EXPECT_EQ(f.track->value(), 37);
    // Page 9 does not exist among the three tabs, so page 2 stays.
    EXPECT_EQ(f.pages->currentIndex(), 2);
    EXPECT_EQ(f.splitter->sizes(), sizes);
    // An empty value leaves the box as it was, not unchecked.
    EXPECT_TRUE(f.chk->isChecked());

    // A file that does not exist makes the load report failure.
    EXPECT_FALSE(LoadFormState(&f.w, dir.filePath("none.ini"), 1));
    // A bare file name lives in the configuration folder.
    SaveFormState(&f.w, "bare_state.ini", 1);
    EXPECT_TRUE(QFile::exists(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/bare_state.ini"));
}

TEST(WindowState, WindowsLeftOffEveryScreenComeBackOntoTheWorkArea)
{
    // Two work areas side by side: the right one starts at x 1920, where the left ends, and is
    // smaller.
    const QRect left(0, 0, 1920, 1040), right(1920, 0, 1280, 1000);
    const struct {
        const char* what;
        QRect stored;
        QList<QRect> areas;
        QRect expected;
    } cases[] = {
        {"on screen stays", {100, 80, 800, 600}, {left}, {100, 80, 800, 600}},
        {"partly off the bottom comes wholly onto it", {1500, 700, 800, 600}, {left}, {1120, 440, 800, 600}},
        {"second monitor unplugged", {2200, 100, 800, 600}, {left}, {1120, 100, 800, 600}},
        {"second monitor still there", {2200, 100, 800, 600}, {left, right}, {2200, 100, 800, 600}},
        {"title above the screen", {100, -300, 800, 600}, {left}, {100, 0, 800, 600}},
        {"left of every screen", {-900, 200, 800, 600}, {left, right}, {0, 200, 800, 600}},
        {"larger than the work area", {0, 0, 2500, 1400}, {left}, {0, 0, 1920, 1040}},
        {"larger than the smaller screen it is on", {1920, 0, 1600, 1200}, {left, right}, {1920, 0, 1280, 1000}},
    };
    // Worked example for "partly off the bottom": the right edge 1500+800=2300 passes 1920, so x
    // becomes 1920-800=1120; the bottom 700+600=1300 passes 1040, so y becomes 1040-600=440. A
    // window too big for its area is cut to the area's size, as 1600x1200 is cut to 1280x1000 on
    // the right screen.
    for (const auto& c : cases)
        EXPECT_EQ(PlaceOnWorkArea(c.stored, c.areas), c.expected) << c.what;
}

TEST(WindowState, MainWindowComesBackWithItsPlacePagesAndSplitter)
{
    // With no state file, the first window must open over the whole work area.
    QFile::remove(WindowStateFile());
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // A place and size inside the work area, 20 in from each side and 10 from top and bottom, so
    // they can be restored unchanged.
    const QRect bounds(work.left() + 20, work.top() + 10, work.width() - 40, work.height() - 20);
    QList<int> sizes, columnSizes;
    {
        Tf_main w;
        w.show();
        w.finishStartup();
        EXPECT_EQ(w.frameGeometry(), work); // no state yet: the whole work area, frame included
        w.move(bounds.topLeft());
        w.resize(bounds.size());
        // Lets the move and resize take effect before pages and splitters are changed.
        QCoreApplication::processEvents();
        w.control<QTabWidget>("PageControl2")->setCurrentIndex(3);
        w.control<QTabWidget>("PageControl6")->setCurrentIndex(6);
        w.control<QTabWidget>("pgc2")->setCurrentIndex(10);
        auto* splitter = w.control<QSplitter>("Splitter1");
        // Keeps the two panes' total, so the requested sizes fit and come back exactly.
        const int total = splitter->sizes()[0] + splitter->sizes()[1];
        splitter->setSizes({total - 300, 300});
        sizes = splitter->sizes();
        auto* column = w.control<QSplitter>("Splitter2"); // preview over the lower pages
        const int height = column->sizes()[0] + column->sizes()[1];
        column->setSizes({height - 150, 150});
        columnSizes = column->sizes();
        // The window is closed and destroyed at the end of this block, before its state file is
        // read below.
        w.close();
    }
    const TFastIniFile ini(WindowStateFile());
    // The design lives in the settings file: no design control is kept here.
    EXPECT_FALSE(ini.ValueExists("f_main", "e_hxwz1"));
    EXPECT_FALSE(ini.ValueExists("f_main", "chk_tm"));
    EXPECT_FALSE(ini.ValueExists("f_main", "E_path"));

    Tf_main again;
    again.show();
    again.finishStartup();
    QCoreApplication::processEvents();
    EXPECT_EQ(again.pos(), bounds.topLeft());
    EXPECT_EQ(again.size(), bounds.size());
    EXPECT_EQ(again.control<QTabWidget>("PageControl2")->currentIndex(), 3);
    EXPECT_EQ(again.control<QTabWidget>("PageControl6")->currentIndex(), 6);
    EXPECT_EQ(again.control<QTabWidget>("pgc2")->currentIndex(), 10);
    EXPECT_EQ(again.control<QSplitter>("Splitter1")->sizes(), sizes);
    EXPECT_EQ(again.control<QSplitter>("Splitter2")->sizes(), columnSizes);
    again.hide();

    // A place on a screen that is gone: back onto the work area.
    {
        // Writes a place past the work area's right and bottom edges, as a window left on a screen
        // that is gone would have.
        TFastIniFile moved(WindowStateFile());
        moved.WriteInteger("f_main", "left", work.right() + 500);
        moved.WriteInteger("f_main", "top", work.bottom() + 300);
        // Written to disk, and the file object ends with this block, before the next window reads
        // it.
        moved.UpdateFile();
    }
    Tf_main third;
    third.show();
    third.finishStartup();
    // The whole frame, not just its top left corner, must land inside the work area; the position
    // is printed on failure.
    EXPECT_TRUE(work.contains(third.frameGeometry())) << third.pos().x() << "," << third.pos().y();
    third.hide();
    QFile::remove(WindowStateFile());
}

TEST(WindowState, FormatDialogsAndHelpWindowsComeBackWhereTheyWere)
{
    // Removed so the help window starts with no stored place.
    QFile::remove(WindowStateFile());
    QTemporaryDir dir;
    const QString store = dir.filePath("store.ini");
    {
        // Each dialog is destroyed at the end of its block, so the second one can only learn its
        // place from what was stored.
        Tf_gsxz dlg(store);
        dlg.show();
        dlg.move(33, 44);
        dlg.resize(500, 320);
        dlg.hide();
    }
    {
        Tf_gsxz dlg(store);
        dlg.show();
        EXPECT_EQ(dlg.pos(), QPoint(33, 44));
        EXPECT_EQ(dlg.size(), QSize(500, 320));
        dlg.hide();
    }
    {
        Tf_gs_save dlg(store);
        dlg.show();
        dlg.findChild<QLineEdit*>("e_name")->setText("财务章");
        dlg.hide();
        Tf_gs_save next(store);
        next.show();
        EXPECT_EQ(next.findChild<QLineEdit*>("e_name")->text(), ""); // a name is not carried over
        next.hide();
    }
    {
        Tf_help help;
        help.show();
        help.fillWorkArea(); // first time: the whole work area
        help.move(12, 21);
        help.resize(400, 300);
        help.hide();
    }
    Tf_help help;
    help.show();
    // With a place stored, fillWorkArea must not cover it with the whole work area.
    help.fillWorkArea();
    EXPECT_EQ(help.pos(), QPoint(12, 21));
    EXPECT_EQ(help.size(), QSize(400, 300));
    help.hide();
    // Removes the state this test wrote so other tests do not start from it.
    QFile::remove(WindowStateFile());
}
