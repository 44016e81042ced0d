/*
 * Drives SealController through its window as a user would: start-up, editing a field, saving the
 * seal, and saving, loading and persisting format slots. Boxes stands in for message boxes,
 * recording each as "caption:text" and returning a chosen answer, and startUp runs the window's
 * two start-up calls in order before a test touches any control.
 */
#include "app/ImageView.h"
#include "app/SealController.h"
#include "app/Tf_main.h"
#include "formats/FormatStore.h"
#include "raster/ImageWriters.h"
#include "seal/Folders.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace qzs;

namespace {

// Records the notices and answers questions as told.
struct Boxes {
    QStringList shown;
    int answer = IDOK;
    Boxes()
    {
        SetMessageBoxHandler([this](const QString& text, QObject*, const QString& caption, unsigned) {
            shown << caption + ":" + text;
            return answer;
        });
    }
    // Clearing the handler keeps later tests from calling into a destroyed Boxes.
    ~Boxes() { SetMessageBoxHandler(nullptr); }
};

void startUp(SealController& c)
{
    c.window().FormShow();
    c.window().finishStartup();
}

} // namespace

TEST(Designer, StartUpShowsTheDefaultSealAndEditsRegenerate)
{
    // Removed so a design left by an earlier run cannot replace the default seal.
    QFile::remove(FormatFileFor("0"));
    SealController c;
    startUp(c);
    EXPECT_EQ(c.window().img1()->image().size(), QSize(161, 161));
    const int n = c.composition().generationCount();

    auto* box = c.window().control<QLineEdit>("e_hxwz1");
    ASSERT_NE(box, nullptr);
    box->setText("北京测试有限公司");
    EXPECT_EQ(c.composition().design().text("e_hxwz1"), QString::fromUtf8("北京测试有限公司"));
    // One edit causes exactly one regeneration, and the arc's caption follows the text.
    EXPECT_EQ(c.composition().generationCount(), n + 1);
    EXPECT_EQ(c.composition().arc(1).Caption(), QString::fromUtf8("北京测试有限公司"));
}

TEST(Designer, SaveSealAsksForFormatsWithoutTransparency)
{
    Boxes boxes;
    QTemporaryDir dir;
    SealController c;
    startUp(c);
    ASSERT_TRUE(c.SaveSealTo(dir.filePath("seal.png")));
    EXPECT_EQ(boxes.shown, QStringList({"提示:存盘成功!"}));

    boxes.shown.clear();
    // IDCANCEL answers the transparency warning a BMP name raises, so nothing is written.
    boxes.answer = IDCANCEL;
    EXPECT_FALSE(c.SaveSealTo(dir.filePath("seal.bmp")));
    EXPECT_EQ(boxes.shown, QStringList({"警告:只有保存为gif或png格式,图章才透明,继续?"}));
    EXPECT_FALSE(QFile::exists(dir.filePath("seal.bmp")));
}

TEST(Designer, SlotsLabelTheWindowAndSettingsSurviveARestart)
{
    QFile::remove(FormatFileFor("1"));
    QFile::remove(FormatFileFor("0"));
    {
        SealController c;
        startUp(c);
        c.window().control<QLineEdit>("e_hxwz1")->setText("第一");
        c.SaveSlot(7, "财务章");
        EXPECT_EQ(c.window().control<QLabel>("Label75")->text(), QString::fromUtf8("保存为格式7:财务章"));
        c.window().control<QLineEdit>("e_hxwz1")->setText("第二");
        c.LoadSlot(7, "格式07:财务章");
        EXPECT_EQ(c.window().control<QLineEdit>("e_hxwz1")->text(), QString::fromUtf8("第一"));
        EXPECT_EQ(c.window().control<QLabel>("Label75")->text(), QString::fromUtf8("调用格式07:财务章"));
        c.window().control<QLineEdit>("e_hxwz1")->setText("关闭时");
        // Closing stores the field's last text, which the second controller reads back at
        // start-up.
        c.window().close();
    }
    SealController again;
    startUp(again);
    EXPECT_EQ(again.composition().design().text("e_hxwz1"), QString::fromUtf8("关闭时"));
    EXPECT_EQ(again.window().control<QLineEdit>("e_hxwz1")->text(), QString::fromUtf8("关闭时"));
}
