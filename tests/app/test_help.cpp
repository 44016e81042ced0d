/*
 * Tests the help unit. SaveTextLines writes lines as GBK bytes ending in CRLF, and replaces any
 * earlier file. It raises QzError when the file cannot be created. The help window fills the
 * screen's work area once fillWorkArea is called, and the about window has a fixed size.
 */
#include "app/HelpWindows.h"
#include "elements/QzTypes.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

using namespace qzs;

TEST(HelpText, SavedAsAnsiLinesAndReplacedOnTheSecondSave)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("help.txt");
    SaveTextLines("第一行\n第二行 abc", file);
    // This second, shorter save must leave none of the first save's bytes behind.
    SaveTextLines("帮助\n二", file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // GBK: 帮 = B0EF, 助 = D6FA, 二 = B6FE
    EXPECT_EQ(f.readAll(), QByteArray("\xB0\xEF\xD6\xFA\r\n\xB6\xFE\r\n"));
}

TEST(HelpText, UnwritableFileRaisesTheFileError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folders do not exist, so creating the file fails. The message puts the path after a
    // CRLF.
    const QString file = dir.filePath("no/such/folder/help.txt");
    try {
        SaveTextLines("x", file);
        FAIL() << "no error";
    } catch (const QzError& e) {
        EXPECT_EQ(e.message(), "文件不能被建立!\r\n" + file);
    }
}

TEST(HelpWindow, CoversTheWorkAreaAndShowsItsText)
{
    Tf_help help;
    EXPECT_EQ(help.windowTitle(), "帮助");
    EXPECT_EQ(help.text(), Tf_help::HelpText());
    help.fillWorkArea();
    const QRect work = help.screen()->availableGeometry();
    EXPECT_EQ(help.geometry().size(), work.size());
    EXPECT_EQ(help.findChild<QWidget*>("Panel1")->height(), 41);

    Tf_about about;
    EXPECT_EQ(about.windowTitle(), "关于......");
    EXPECT_EQ(about.size(), QSize(417, 232));
}
