/*
 * Checks the unit conversions between millimetres, pixels and points, the hint and label texts
 * built from them, and the folder helpers ForceFolder, DataFolder and ExeFolder.
 */
#include "seal/Folders.h"
#include "seal/Units.h"
#include "elements/QzTypes.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace qzs;

TEST(Units, MillimetresToPixelsAndPanel)
{
    struct Case { int mm, dpi, px, panel; } cases[] = {
        {40, 96, 151, 161}, {40, 300, 472, 482}, {900, 500, 17717, 17727}, {1, 96, 4, 14}, {10, 50, 20, 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MmToPixel(c.mm, c.dpi), c.px) << c.mm << " mm at " << c.dpi;
        EXPECT_EQ(PanelSize(c.mm, c.mm, c.dpi), QSize(c.panel, c.panel));
    }
    EXPECT_DOUBLE_EQ(PixelToMm(96, 96), 25.4);
}

TEST(Units, UnitLineTexts)
{
    struct Case { int dpi; const char* l279; } cases[] = {
        {96, "1毫米=4像素"}, {300, "1毫米=12像素"}, {50, "1毫米=2像素"}};
    for (const Case& c : cases)
        EXPECT_EQ(Label279Text(c.dpi), QString::fromUtf8(c.l279));
    // One point is 96 / 72 pixels and 25.4 / 72 mm, printed to 15 significant digits.
    EXPECT_EQ(Label280Text(96, 96), QString::fromUtf8("字体1磅=1.33333333333333像素=0.352777777777778毫米"));
}

TEST(Units, FontSizeHint)
{
    FontValue f = FontValue::pixels("宋体", 16);
    f.setSize(12);
    // 12 pt is 16 px at 96 dpi, and 16 × 25.4 / 96 = 4.23 rounds to 4 mm.
    EXPECT_EQ(FontSizeHint(f, 96), QString::fromUtf8("12号字体=16像素=4毫米"));
    // 9 pt is 12 px; at 300 dpi one millimetre is 12 pixels.
    f.setSize(9);
    // The pixel figure stays 12 at 300 dpi, so only the millimetre figure follows the dpi
    // argument.
    EXPECT_EQ(FontSizeHint(f, 300), QString::fromUtf8("9号字体=12像素=1毫米"));
}

TEST(Folders, ForceFolderCreatesParentsAndReportsFailures)
{
    QTemporaryDir tmp;
    const QString deep = tmp.path() + "/a/b/c";
    // Surrounding spaces are trimmed, all missing parents are created, and an existing folder is
    // accepted without error.
    ForceFolder("  " + deep + "  ");
    EXPECT_TRUE(QDir(deep).exists());
    ForceFolder(deep); // existing folder accepted

    try {
        ForceFolder("   ");
        FAIL() << "empty name accepted";
    } catch (const QzError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("目录为空!"));
    }

    QFile blocker(tmp.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString under = tmp.path() + "/file/sub";
    try {
        ForceFolder(under);
        FAIL() << "folder under a file accepted";
    } catch (const QzError& e) {
        // When a path cannot be created because a file blocks it, the failing path is appended
        // after CRLF.
        EXPECT_EQ(e.message(), QString::fromUtf8("目录不能被建立!\r\n") + under);
    }
}

TEST(Folders, DataFolderFollowsXdg)
{
    // The data folder is XDG_DATA_HOME followed by a fixed subpath ending in a slash.
    EXPECT_EQ(DataFolder(), qEnvironmentVariable("XDG_DATA_HOME") + "/rerare/QzStampora/");
    EXPECT_TRUE(ExeFolder().endsWith('/'));
}
