// Undo and redo of design edits in the running designer.
#include "app/SealController.h"
#include "app/Tf_main.h"
#include "app/UndoStack.h"
#include "formats/FormatStore.h"
#include "raster/ImageWriters.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>

using namespace qzs;

namespace {

struct Designer {
    SealController c;
    Designer()
    {
        // Deletes the format file named for "0" before the window starts, so no test begins from
        // what an earlier run left in it.
        QFile::remove(FormatFileFor("0"));
        c.window().FormShow();
        c.window().finishStartup();
        // Handles the events queued while starting, so the history and the controls are settled
        // before a test takes its first snapshot.
        QCoreApplication::processEvents();
    }
    SealDesign& design() { return c.composition().design(); }
    UndoStack& history() { return c.history(); }
    // Looks a control up by object name and type through the window; the default QWidget type
    // serves controls whose class a test does not need.
    template <class T = QWidget>
    T* control(const char* name) { return c.window().control<T>(name); }
    QAction* action(const char* name) { return c.window().findChild<QAction*>(name); }
    QString shown(const char* box) { return control<QLineEdit>(box)->text(); }
};

// The design's values that the edits of these tests touch.
struct Values {
    QString arc;
    bool transparent;
    int frameKind;
    int width;
    // The defaulted comparison checks all four fields, so EXPECT_EQ can compare whole snapshots in
    // one go.
    bool operator==(const Values&) const = default;
};

// Snapshot of what the design model holds, read without touching the controls.
Values valuesOf(Designer& d)
{
    return {d.design().text("e_hxwz1"), d.design().isChecked("chk_tm"), d.design().value("cb_frame1"),
            d.design().value("e_width")};
}

// Snapshot of what the controls display; e_width is read through its "text" property as a plain
// QWidget, and toInt turns unreadable text into 0.
Values shownValues(Designer& d)
{
    return {d.shown("e_hxwz1"), d.control<QCheckBox>("chk_tm")->isChecked(),
            d.control<QComboBox>("cb_frame1")->currentIndex(), d.c.window().control<QWidget>("e_width")->property("text").toString().toInt()};
}

} // namespace

TEST(Undo, ThreeEditsUndoneOneByOneAndRedoneAgain)
{
    Designer d;
    // Startup itself must leave the history empty, so undo starts disabled.
    ASSERT_FALSE(d.action("N_undo")->isEnabled());
    const Values v0 = valuesOf(d);

    d.control<QLineEdit>("e_hxwz1")->setText("北京测试有限公司");
    // Flushing closes the pending edit, so each of the three changes becomes its own step instead
    // of merging with the next.
    d.history().flush();
    const Values v1 = valuesOf(d);
    d.control<QCheckBox>("chk_tm")->setChecked(!v0.transparent);
    d.history().flush();
    const Values v2 = valuesOf(d);
    d.control<QComboBox>("cb_frame1")->setCurrentIndex(1);
    QCoreApplication::processEvents(); // a finished edit is recorded once control returns
    const Values v3 = valuesOf(d);
    ASSERT_EQ(d.history().undoSteps(), 3);
    EXPECT_TRUE(d.action("N_undo")->isEnabled());
    EXPECT_FALSE(d.action("N_redo")->isEnabled());

    // Taken before undoing, so the check after the loop can show that the undos regenerated the
    // preview.
    const int generations = d.c.composition().generationCount();
    // Undo walks the snapshots back in the reverse of their recording: from v3 to v2, then v1,
    // then v0.
    for (const Values& earlier : {v2, v1, v0}) {
        d.action("N_undo")->trigger();
        EXPECT_EQ(valuesOf(d), earlier);
        EXPECT_EQ(shownValues(d), earlier); // the controls show what the design holds
    }
    EXPECT_FALSE(d.action("N_undo")->isEnabled());
    EXPECT_GT(d.c.composition().generationCount(), generations); // the preview follows
    // Arc 1's caption in the composition must follow the restored e_hxwz1 text, not only the
    // control.
    EXPECT_EQ(d.c.composition().arc(1).Caption(), v0.arc);

    // Redo replays the steps in the order they were recorded.
    for (const Values& later : {v1, v2, v3}) {
        d.action("N_redo")->trigger();
        EXPECT_EQ(valuesOf(d), later);
        EXPECT_EQ(shownValues(d), later);
    }
    EXPECT_FALSE(d.action("N_redo")->isEnabled());

    // A new edit after undoing drops what could be redone.
    d.history().undo();
    d.control<QLineEdit>("e_hxwz1")->setText("另一个");
    d.history().flush();
    EXPECT_FALSE(d.history().canRedo());
    // Worked count: three steps; one undo leaves two and one redo; the new edit brings it back to
    // three and clears the redo.
    EXPECT_EQ(d.history().undoSteps(), 3);
}

TEST(Undo, ColourChangesOutsideTheControlsAreUndoneToo)
{
    // Colours and fonts live in the elements; a command that changes one and refreshes
    // is recorded without telling the history about itself.
    Designer d;
    const TColor before = d.c.composition().frame(1).Pen().Color;
    // Changes the pen colour on the element directly, bypassing every control, so only the refresh
    // can bring the change to the history.
    d.c.composition().frame(1).setPenColor(0x00FF00);
    d.c.window().RefreshSeal();
    QCoreApplication::processEvents();
    ASSERT_EQ(d.history().undoSteps(), 1);
    d.history().undo();
    EXPECT_EQ(d.c.composition().frame(1).Pen().Color, before);
    d.history().redo();
    EXPECT_EQ(d.c.composition().frame(1).Pen().Color, TColor(0x00FF00));
}

TEST(Undo, FormatLoadIsOneStepAndAGenerationNone)
{
    Designer d;
    d.control<QLineEdit>("e_hxwz1")->setText("格式里的");
    d.control<QComboBox>("cb_frame1")->setCurrentIndex(2);
    // Saves the current values into slot 5, so loading it later brings back these values rather
    // than the ones set afterwards.
    d.c.SaveSlot(5, "五号");
    d.history().flush();
    d.control<QLineEdit>("e_hxwz1")->setText("现在的");
    d.control<QComboBox>("cb_frame1")->setCurrentIndex(0);
    d.history().flush();
    const Values now = valuesOf(d);
    const int steps = d.history().undoSteps();

    // Generating again changes nothing, so it is no step.
    d.c.window().generateSeal();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.history().undoSteps(), steps);

    d.c.LoadSlot(5, "格式05:五号");
    // The load is counted as one step at once, before any events run.
    EXPECT_EQ(d.history().undoSteps(), steps + 1);
    EXPECT_EQ(d.design().text("e_hxwz1"), "格式里的");
    QCoreApplication::processEvents();
    // Events that follow from the load must not add a second step.
    EXPECT_EQ(d.history().undoSteps(), steps + 1);

    // One undo takes the whole load back, restoring design and controls to the values set just
    // before it.
    d.history().undo();
    EXPECT_EQ(valuesOf(d), now);
    EXPECT_EQ(shownValues(d), now);
    QFile::remove(FormatFileFor("1"));
}

TEST(Undo, TypingAWordIsOneStepAndCtrlZBelongsToTheDesign)
{
    Designer d;
    QWidget& w = d.c.window();
    w.show();
    // Showing and activating the window lets the box get real keyboard focus; the rounds of events
    // below give the focus change time to arrive.
    QApplication::setActiveWindow(&w);
    auto* box = d.control<QLineEdit>("e_fw2");
    box->setFocus();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    if (QApplication::focusWidget() != box)
        GTEST_SKIP() << "no keyboard focus on this platform";
    const QString before = d.design().text("e_fw2");
    for (QChar ch : QString("财务专用章")) {
        // Key code 0 with text makes each event insert its character as typing would.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(box, &press);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(d.design().text("e_fw2"), before + "财务专用章");
    EXPECT_EQ(d.history().undoSteps(), 0); // still typing
    // The unfinished typing already counts as something to undo.
    EXPECT_TRUE(d.action("N_undo")->isEnabled());

    // Ctrl+Z is not taken by the text box for its own undo.
    QKeyEvent ctrlZ(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
    // A QEvent starts accepted, so it is reset here to let the check afterwards show only whether
    // the box claimed the shortcut.
    ctrlZ.setAccepted(false);
    QCoreApplication::sendEvent(box, &ctrlZ);
    EXPECT_FALSE(ctrlZ.isAccepted());

    d.action("N_undo")->trigger(); // the whole word at once
    EXPECT_EQ(d.design().text("e_fw2"), before);
    EXPECT_EQ(box->text(), before);
    // The five characters come back as one step, now waiting to be redone.
    EXPECT_EQ(d.history().redoSteps(), 1);
    w.hide();
}

TEST(Undo, KeepsAtLeastTwoHundredSteps)
{
    // 210 edits: the oldest may drop out, the last 200 are undone one by one.
    Designer d;
    d.control<QCheckBox>("ck_refresh")->setChecked(false); // edits without drawing
    // Flushed so the checkbox change is a step of its own and does not merge with the first text
    // edit.
    d.history().flush();
    for (int i = 1; i <= 210; ++i) {
        d.control<QLineEdit>("e_fw1")->setText(QString::number(i));
        d.history().flush();
    }
    EXPECT_GE(d.history().undoSteps(), 200);
    // 200 undos: each takes back the edit that wrote i+1, leaving i, from 209 down to 10.
    for (int i = 209; i >= 10; --i) {
        ASSERT_TRUE(d.history().undo()) << "undo back to " << i;
        ASSERT_EQ(d.design().text("e_fw1").toStdString(), std::to_string(i));
    }
    EXPECT_EQ(d.history().redoSteps(), 200);
    ASSERT_TRUE(d.history().redo());
    // Redo reapplies the edit after the one that wrote 10, which wrote 11.
    EXPECT_EQ(d.design().text("e_fw1").toStdString(), "11");
}
