// The help window's "另存为" and the desktop launcher write through the same safe
// replacement as every other file: a pipe or a read-only file is never replaced, a
// replaced file keeps its mode, a new one follows the umask.
#include "app/DesktopShortcut.h"
#include "app/HelpWindows.h"
#include "app/Tf_mosaic.h"
#include "app/Tf_tmd.h"
#include "elements/QzTypes.h"
#include "seal/Folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace qzs;

namespace {

// Uses lstat, so the path itself is inspected and a pipe is reported as a pipe. A failed call is
// recorded as a test failure naming the path, and the zeroed struct is still returned.
struct stat Lstat(const QString& name)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(name).constData(), &st), 0) << name.toStdString();
    return st;
}

// Reads the whole file and gives an empty array when it cannot be opened, so a missing file never
// matches expected content.
QByteArray Bytes(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SafeWrites, HelpTextSavedAsNeverReplacesAPipeOrAReadOnlyFileAndKeepsTheMode)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.txt");
    // Puts a named pipe at the target path. If it were replaced by a regular file, the S_ISFIFO
    // check below would fail.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QString locked = dir.filePath("locked.txt");
    const QString mine = dir.filePath("mine.txt");
    for (const QString& f : {locked, mine}) {
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("old\r\n");
    }
    // 0444 makes locked.txt read-only, and 0600 on mine.txt is the mode that the replacement must
    // carry over.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(mine).constData(), 0600), 0);

    for (const QString& f : {pipe, locked}) {
        try {
            // Both targets must throw QzError, so reaching the next line means the save went
            // through.
            SaveTextLines("帮助", f);
            ADD_FAILURE() << "replaced " << f.toStdString();
        } catch (const QzError& e) {
            // The message is the fixed text, then CRLF, then the path exactly as passed.
            EXPECT_EQ(e.message(), "文件不能被建立!\r\n" + f);
        }
    }
    EXPECT_TRUE(S_ISFIFO(Lstat(pipe).st_mode));
    EXPECT_EQ(Bytes(locked), QByteArray("old\r\n"));

    SaveTextLines("帮助", mine);
    // The old content is gone completely; the file holds only the saved text and its CRLF.
    EXPECT_EQ(Bytes(mine), QByteArray("\xB0\xEF\xD6\xFA\r\n"));
    // Masking with 07777 keeps the permission and special bits, and the replaced file must still
    // be 0600 rather than follow the umask.
    EXPECT_EQ(Lstat(mine).st_mode & 07777, mode_t(0600));
    // Hidden and system entries are listed too, so a temporary file left by any of the three saves
    // would appear as a fourth name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"locked.txt", "mine.txt", "pipe.txt"}));
}

TEST(SafeWrites, NewLauncherFollowsTheUmaskAndIsMarkedExecutable)
{
    QTemporaryDir dir;
    // umask returns the previous mask, which is put back after the second launcher; the two
    // launchers are made under 022 and 027.
    const mode_t old = ::umask(022);
    const bool made = CreateDesktopShortcutIn(dir.path(), "/opt/qzstampora", "栩岚印坊");
    ::umask(027);
    const bool second = CreateDesktopShortcutIn(dir.path(), "/opt/qzstampora", "其他");
    ::umask(old);
    // The assertion runs only after the mask is restored, so a failure cannot leave the process
    // with a changed umask.
    ASSERT_TRUE(made && second);
    // 0744 is 0644 plus the owner's execute bit, and 0740 is 0640 plus the same bit, so only the
    // group and other bits follow the mask.
    EXPECT_EQ(Lstat(dir.filePath("栩岚印坊.desktop")).st_mode & 07777, mode_t(0744));
    EXPECT_EQ(Lstat(dir.filePath("其他.desktop")).st_mode & 07777, mode_t(0740));
    // Exactly two entries means no temporary file is left next to the launchers.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 2);
}

TEST(SafeWrites, ToolWindowsNeverSaveOverTheStoreOrTheSettings)
{
    // Uses the application's real data folder, because the refusal is tied to the paths the store
    // and settings actually live at.
    const QString data = DataFolder();
    ASSERT_TRUE(QDir().mkpath(data));
    const QString store = data + FormatStoreFileName;
    const QString settings = data + SettingsFileName;
    for (const QString& f : {store, settings}) {
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("[1]\r\nname=mine\r\n");
    }
    QImage seal(60, 60, QImage::Format_RGB32);
    seal.fill(Qt::white);
    seal.setPixel(30, 30, qRgb(255, 0, 0));
    TMosaicSource source;
    source.image = seal;
    source.dpi = 96;
    source.frameWidth = source.frameHeight = 60;
    Tf_mosaic mosaic(source);
    Tf_tmd transparency(seal, 96, QImage());
    ASSERT_TRUE(transparency.ready());
    const auto why = [](const std::function<void()>& save) {
        try {
            save();
        } catch (const QzError& e) {
            return e.message();
        }
        return QString();
    };
    // The second path reaches the settings file through a "./" segment, so a plain string
    // comparison would not catch it.
    for (const QString& f : {store, data + "./" + SettingsFileName}) {
        // The helper returns an empty string when nothing is thrown, and contains then fails, so a
        // save that went through is reported.
        EXPECT_TRUE(why([&] { mosaic.SavePicture(f); }).contains("不能覆盖正在使用的文件")) << f.toStdString();
        EXPECT_TRUE(why([&] { transparency.SavePicture(f); }).contains("不能覆盖正在使用的文件")) << f.toStdString();
    }
    // Both files keep, byte for byte, what was written before the save attempts.
    EXPECT_EQ(Bytes(store), QByteArray("[1]\r\nname=mine\r\n"));
    EXPECT_EQ(Bytes(settings), QByteArray("[1]\r\nname=mine\r\n"));
}
