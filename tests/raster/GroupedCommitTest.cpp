// Grouped commits: while a DeferCommits lives, a finished save stays a held temporary
// file; CommitTogether renames every one of them over its target, reports a failure for
// its own file only, and leaves nothing behind.
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "raster/RasterCommon.h"
#include "raster/SafeSave.h"

using namespace qzs;

namespace {

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 07777;
}

} // namespace

TEST(GroupedCommit, SavesWaitAsHeldTemporariesThenAllReplaceTheirTargets)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.png"), b = dir.filePath("b.png");
    WriteFileAtomic(a, "old a", "failed");
    ASSERT_EQ(::chmod(QFile::encodeName(a).constData(), 0640), 0);

    std::vector<std::unique_ptr<AtomicFile>> pending;
    {
        DeferCommits defer(pending);
        WriteFileAtomic(a, "new a", "failed");
        WriteFileAtomic(b, "new b", "failed");
    }
    ASSERT_EQ(pending.size(), 2u);
    // Nothing is replaced yet, and no sweep takes the waiting files.
    EXPECT_EQ(Bytes(a), "old a");
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_EQ(RemoveStaleTemporaries(dir.path()), 0);
    EXPECT_EQ(FilesIn(dir.path()).size(), 3);

    // Outside the scope a save is a save of its own again.
    const QString c = dir.filePath("c.png");
    WriteFileAtomic(c, "c", "failed");
    EXPECT_EQ(Bytes(c), "c");

    const std::vector<QString> errors = CommitTogether(pending);
    EXPECT_EQ(errors, std::vector<QString>(2));
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(Bytes(a), "new a");
    EXPECT_EQ(Bytes(b), "new b");
    EXPECT_EQ(ModeOf(a), mode_t(0640));
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(ModeOf(b), mode_t(0666 & ~mask));
    EXPECT_EQ(FilesIn(dir.path()), QStringList({"a.png", "b.png", "c.png"}));
}

TEST(GroupedCommit, AFailedRenameIsTheFilesOwnAndLeavesNothing)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.png"), bad = dir.filePath("bad.png");
    std::vector<std::unique_ptr<AtomicFile>> pending;
    {
        DeferCommits defer(pending);
        WriteFileAtomic(bad, "bad", "图像保存失败!");
        WriteFileAtomic(good, "good", "图像保存失败!");
    }
    // While the files wait, a folder takes the one target's name: it cannot be replaced.
    ASSERT_TRUE(QDir().mkdir(bad));
    const std::vector<QString> errors = CommitTogether(pending);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].startsWith(QString::fromUtf8("图像保存失败!") + bad)) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].isEmpty());
    EXPECT_EQ(Bytes(good), "good");
    EXPECT_TRUE(QFileInfo(bad).isDir());
    EXPECT_EQ(FilesIn(dir.path()), QStringList({"good.png"}));
}

TEST(GroupedCommit, FilesNeverCommittedAreRemoved)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("x.png");
    WriteFileAtomic(target, "old", "failed");
    {
        std::vector<std::unique_ptr<AtomicFile>> pending;
        DeferCommits defer(pending);
        WriteFileAtomic(target, "new", "failed");
        EXPECT_EQ(FilesIn(dir.path()).size(), 2);
    }
    EXPECT_EQ(Bytes(target), "old");
    EXPECT_EQ(FilesIn(dir.path()), QStringList({"x.png"}));
}
