// Where a save may write: never over the program's store or settings, through a link
// only where the kernel's protected-link rule would follow it, never over a file the
// caller may not write, and only our own leftovers are ever swept. Each holds for root
// (as CI runs) and for a plain user.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "formats/SafeFile.h"
#include "formats/TFastIniFile.h"
#include "raster/ImageWriters.h"
#include "raster/RasterCommon.h"
#include "raster/SafeSave.h"
#include "seal/Folders.h"
#include "seal/SaveSeal.h"
#include "seal/SealComposition.h"
#include "tools/ToolFiles.h"

using namespace qzs;

namespace {

// Returns the file's bytes, or the marker "<unreadable>" when it cannot be opened, so a missing
// file never compares equal to any expected content, not even to empty content.
QByteArray Bytes(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// ASSERT_* in a void helper returns only from the helper; the calling test carries on after a
// failed write, and gtest records the failure.
void Write(const QString& name, const QByteArray& data)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    ASSERT_EQ(f.write(data), data.size());
}

QImage Picture()
{
    QImage img(24, 24, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(QRect(6, 6, 12, 12), QColor(200, 0, 0));
    return img;
}

// lstat, unlike stat, reports on a symbolic link itself, so callers can check that a link is still
// a link and read its own mode and owner.
struct stat Lstat(const QString& name)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(name).constData(), &st), 0) << name.toStdString();
    return st;
}

// Hidden and system entries are listed so that dot-named temporaries left beside a target are
// counted. Sorting by name makes the list comparable with a fixed expected list.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs fn in a child process as another user (root only); returns the child's exit code.
int AsOtherUser(uid_t uid, const std::function<int()>& fn)
{
    // In the child, setgid comes before setuid, because once the uid is no longer root the gid can
    // no longer be changed. _exit skips the exit handlers the child inherited from the test
    // process.
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(90);
        ::_exit(fn());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Exit code 90 means dropping privileges failed, and 99 means the child did not exit normally
    // (for example, it was killed by a signal).
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// A bare numeric uid, also used as a gid; root can chown to it and setuid to it without any
// account of that number existing.
constexpr uid_t kStranger = 4321;

} // namespace

TEST(SaveRules, DesignerAndToolsNeverWriteOverTheStoreOrTheSettings)
{
    // DataFolder() is joined to file names with no separator in between, so the extra "/" in one
    // spelling below yields a "//" path.
    const QString data = DataFolder();
    ASSERT_TRUE(QDir().mkpath(data));
    const QString store = data + FormatStoreFileName;
    const QString settings = data + SettingsFileName;
    const QByteArray formats = "[1]\r\nname=我的格式\r\n";
    const QByteArray chosen = "[0]\r\nImgQxd=300\r\n";
    Write(store, formats);
    Write(settings, chosen);
    QTemporaryDir elsewhere;
    // Symbolic links in an unrelated folder, given image names, point at the store and the
    // settings. The hard link shares the store's inode under another name, so comparing names
    // alone would not catch it.
    ASSERT_TRUE(QFile::link(store, elsewhere.filePath("seal.png")));
    ASSERT_TRUE(QFile::link(settings, elsewhere.filePath("seal.svg")));
    ASSERT_EQ(::link(QFile::encodeName(store).constData(), QFile::encodeName(data + "hard.png").constData()), 0);
    const QString folderName = QDir(data).dirName();

    // Every spelling of the two files: as named, through ".", "..", "//", a link, a hard link.
    const QStringList spellings = {
        store,
        data + "./" + FormatStoreFileName,
        data + "../" + folderName + "/" + SettingsFileName,
        data + "/" + SettingsFileName,
        elsewhere.filePath("seal.png"),
        elsewhere.filePath("seal.svg"),
        data + "hard.png",
    };
    SealComposition c;
    c.Generate();
    TToolSaveOptions tool;
    tool.protectedFiles = ProgramOwnFiles();
    const QImage image = Picture();
    // Any save that returns normally is a failure. A refusal must carry the name exactly as the
    // caller spelled it, not the resolved path.
    const auto refused = [](const std::function<void()>& save, const QString& name, const char* who) {
        try {
            save();
            ADD_FAILURE() << who << " wrote over " << name.toStdString();
        } catch (const QzError& e) {
            EXPECT_TRUE(e.message().startsWith("图像保存失败!" + name + "\r\n不能覆盖正在使用的文件:"))
                << who << ": " << e.message().toStdString();
        }
    };
    for (const QString& name : spellings) {
        // The callback accepts every question the save asks, so only the protection of the
        // program's files can stop it.
        refused([&] { SaveSeal(c, name, [](const QString&) { return true; }); }, name, "保存图章");
        refused([&] { SaveToolImage(image, name, tool); }, name, "保存图片");
        refused([&] { SaveTransparentPng(image.convertToFormat(QImage::Format_ARGB32), name, 96, ProgramOwnFiles()); },
                name, "保存调整后图片");
        // Each spelling is checked on its own: after all three writers have tried it, both files
        // still hold their original bytes.
        EXPECT_EQ(Bytes(store), formats) << name.toStdString();
        EXPECT_EQ(Bytes(settings), chosen) << name.toStdString();
    }
    // The refused saves left the link in place rather than replacing it with a regular file.
    EXPECT_TRUE(QFileInfo(elsewhere.filePath("seal.png")).isSymLink());
    // No temporary file is left in the data folder, and the hard link is still there.
    EXPECT_EQ(Entries(data), QStringList({QString(FormatStoreFileName), QString(SettingsFileName), "hard.png"}));

    // A picture of the user's own may still be replaced by its result, and other names are saved.
    const QString own = elsewhere.filePath("own.png");
    // A user's picture that is outside the protected set may be overwritten with its own edited
    // result.
    SavePngFile(image, own, false, clWhite);
    const TToolPicture picture = LoadToolPicture(own);
    EXPECT_NO_THROW(SaveToolImage(picture.image, own, tool));
    EXPECT_TRUE(SaveSeal(c, elsewhere.filePath("new.png"), [](const QString&) { return true; }));
}

TEST(SaveRules, LinksAreFollowedOnlyWhereTheKernelsProtectedLinkRuleWould)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim.ini");
    const QByteArray kept = "[1]\r\nname=kept\r\n";
    const QString shared = dir.filePath("shared");
    ASSERT_TRUE(QDir().mkdir(shared));
    const bool root = ::geteuid() == 0;

    struct Case {
        const char* what;
        mode_t folderMode;
        bool strangerOwnsFolder;
        bool strangerOwnsLink;
        bool followed;
    };
    // Only a stranger's link inside a sticky, world-writable folder that the stranger does not own
    // is refused. Owning the link, a folder that is not sticky, or the link and the folder having
    // the same owner each allows the link to be followed.
    const Case cases[] = {
        {"own link in a sticky world-writable folder", 01777, false, false, true},
        {"stranger's link in a folder that is not sticky", 0777, false, true, true},
        {"link of the sticky folder's owner", 01777, true, true, true},
        {"stranger's link in a sticky world-writable folder", 01777, false, true, false},
    };
    for (const Case& k : cases) {
        // Only root can give a link or a folder to someone else.
        if (!root && (k.strangerOwnsFolder || k.strangerOwnsLink))
            continue;
        SCOPED_TRACE(k.what);
        // The victim is rewritten in every case, because a followed case leaves "[2]" in it.
        Write(victim, kept);
        const QString link = shared + "/seal.png";
        // The old link is removed first, because QFile::link fails when the name already exists.
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(victim, link));
        const QByteArray folderName = QFile::encodeName(shared);
        // Ownership and mode are set on every pass, since the previous case may have given the
        // folder to the stranger.
        ASSERT_EQ(::chown(folderName.constData(), k.strangerOwnsFolder ? kStranger : ::geteuid(), ::getegid()), 0);
        ASSERT_EQ(::chmod(folderName.constData(), k.folderMode), 0);
        if (k.strangerOwnsLink) {
            // lchown changes the owner of the link itself and leaves the victim untouched.
            ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), kStranger, kStranger), 0);
        }

        bool saved = true;
        try {
            SavePngFile(Picture(), link, false, clWhite);
        } catch (const QzError& e) {
            saved = false;
            EXPECT_EQ(e.message(), "图像保存失败!" + link + "\r\n他人在公共目录中的符号链接,不予跟随");
        }
        EXPECT_EQ(saved, k.followed);
        // The store's replacement keeps the same rule.
        EXPECT_EQ(bool(ReplaceFile(link, "[2]\r\n")), k.followed);
        // A followed save writes through the link to its target; the link is never replaced by a
        // file.
        EXPECT_TRUE(S_ISLNK(Lstat(link).st_mode));
        if (!k.followed) {
            EXPECT_EQ(Bytes(victim), kept);
            // A refused save leaves no temporary file in the shared folder.
            EXPECT_EQ(Entries(shared), QStringList({"seal.png"}));
        } else {
            // ReplaceFile's bytes are expected here because it was the last of the two writes to
            // go through.
            EXPECT_EQ(Bytes(victim), QByteArray("[2]\r\n"));
        }
        ::chmod(folderName.constData(), 0755);
    }
}

TEST(SaveRules, TargetsWithoutWritePermissionAreRefusedWithTheSystemsReason)
{
    QTemporaryDir dir;
    const QString image = dir.filePath("read-only.png");
    const QString store = dir.filePath("read-only.ini");
    const QByteArray old = "old content";
    Write(image, old);
    Write(store, "[1]\r\nname=a\r\n");
    // No write bit at all: refused for everyone, root included.
    for (const QString& f : {image, store})
        ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0444), 0);

    try {
        SavePngFile(Picture(), image, false, clWhite);
        ADD_FAILURE() << "replaced a read-only file";
    } catch (const QzError& e) {
        // For images the message is the prefix, the name and then the reason. The store's message
        // below puts the reason before the name.
        EXPECT_EQ(e.message(), "图像保存失败!" + image + "\r\n" + SystemReason(EACCES));
    }
    EXPECT_EQ(Bytes(image), old);
    // The refusal does not touch the mode; the file stays at 0444.
    EXPECT_EQ(Lstat(image).st_mode & 07777, mode_t(0444));
    TFastIniFile ini(store);
    ini.WriteString("1", "name", "b");
    try {
        ini.UpdateFile();
        ADD_FAILURE() << "replaced a read-only store";
    } catch (const QzError& e) {
        EXPECT_EQ(e.message(), "文件保存失败!" + SystemReason(EACCES) + "\r\n" + store);
    }
    EXPECT_EQ(Bytes(store), QByteArray("[1]\r\nname=a\r\n"));
    EXPECT_EQ(Entries(dir.path()), QStringList({"read-only.ini", "read-only.png"}));

    // A write bit is enough for root; the owner's write bit for its owner.
    const QString writable = dir.filePath("writable.png");
    Write(writable, old);
    // The owner can write but not read (0200), so the save must not need to read the old file. The
    // replacement keeps that mode.
    ASSERT_EQ(::chmod(QFile::encodeName(writable).constData(), 0200), 0);
    EXPECT_NO_THROW(SavePngFile(Picture(), writable, false, clWhite));
    EXPECT_EQ(Lstat(writable).st_mode & 07777, mode_t(0200));

    if (::geteuid() == 0) {
        // Another user who may not write a file is refused, even in a folder it may write.
        QTemporaryDir open;
        // The folder is open to everyone, so the stranger could create a temporary and rename it
        // over the target; only the file's own 0644 mode should stop it.
        ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0777), 0);
        const QString roots = open.filePath("roots.png");
        Write(roots, old);
        ASSERT_EQ(::chmod(QFile::encodeName(roots).constData(), 0644), 0);
        // The child reports 0 for the expected refusal, 1 if it saved, and 2 if the refusal had
        // another message.
        const int code = AsOtherUser(kStranger, [&] {
            try {
                SavePngFile(Picture(), roots, false, clWhite);
                return 1;
            } catch (const QzError& e) {
                return e.message() == "图像保存失败!" + roots + "\r\n" + SystemReason(EACCES) ? 0 : 2;
            }
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(Bytes(roots), old);
        // The file is still owned by root, so it was not replaced by a file belonging to the
        // stranger.
        EXPECT_EQ(Lstat(roots).st_uid, 0u);
    }
}

TEST(SaveRules, OnlyLeftoversOfOurOwnAreSwept)
{
    QTemporaryDir dir;
    // A user's files named like ours, and one that an older version would have made.
    const QStringList users = {".qzstampora-mine.tmp", ".qzstampora-AbC123.tmp", ".qzstampora-.tmp",
                               ".qzstampora-AAAAAAAAAAAA.tmp"};
    for (const QString& name : users)
        Write(dir.filePath(name), "the user's own");
    // A name made by the same generator that saves use, standing for what a killed save leaves
    // behind.
    const QString ours = dir.filePath(QString::fromLatin1(NewTemporaryName()));
    Write(ours, "left by a killed save");
    EXPECT_TRUE(IsOurTemporaryName(QFile::encodeName(QFileInfo(ours).fileName()).constData()));

    // Saving any file into the folder triggers the sweep: only the generated leftover is expected
    // to go.
    SavePngFile(Picture(), dir.filePath("seal.png"), false, clWhite);
    QStringList expected = users;
    expected << "seal.png";
    expected.sort();
    EXPECT_EQ(Entries(dir.path()), expected);
    for (const QString& name : users)
        EXPECT_EQ(Bytes(dir.filePath(name)), QByteArray("the user's own")) << name.toStdString();
}
