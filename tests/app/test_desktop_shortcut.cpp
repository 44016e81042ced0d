#include "app/DesktopShortcut.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qzs;

// Installed under a prefix, the launcher starts the installed program and names the
// theme icon the installation put there.
TEST(DesktopShortcut, InstalledProgramGetsItsThemeIcon)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir prefix(root.path());
    ASSERT_TRUE(prefix.mkpath("usr/bin") && prefix.mkpath("usr/share/icons/hicolor/256x256/apps")
                && prefix.mkpath("Desktop"));
    QFile icon(prefix.filePath("usr/share/icons/hicolor/256x256/apps/qzstampora.png"));
    ASSERT_TRUE(icon.open(QIODevice::WriteOnly));
    icon.close();
    const QString program = prefix.filePath("usr/bin/qzstampora");
    ASSERT_TRUE(CreateDesktopShortcutIn(prefix.filePath("Desktop"), program, "栩岚印坊"));
    QFile f(prefix.filePath("Desktop/栩岚印坊.desktop"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString body = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(body.contains("\nExec=\"" + program + "\"\n")) << body.toStdString();
    EXPECT_TRUE(body.contains("\nIcon=qzstampora\n")) << body.toStdString();

    // elsewhere, without an installed icon beside it, no icon line names a missing file
    ASSERT_TRUE(CreateDesktopShortcutIn(prefix.path(), prefix.filePath("bin/qzstampora"), "other"));
    QFile g(prefix.filePath("other.desktop"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(g.readAll()).contains("Icon="));
}
