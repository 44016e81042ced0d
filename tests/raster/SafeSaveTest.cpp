// What a save may replace and how: regular files only, links followed and kept,
// permission bits kept, names of any valid length, stale temporaries swept.
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "RasterTestUtil.h"
#include "raster/ImageWriters.h"
#include "raster/PictureLoad.h"
#include "raster/RasterCommon.h"
#include "raster/SafeSave.h"

using namespace qzs;
using namespace qzs::test;

namespace {

QString Path(const QTemporaryDir& dir, const QString& name)
{
    return dir.path() + "/" + name;
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 07777;
}

bool IsLink(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A saved PNG the loaders read back.
bool HoldsPicture(const QString& path)
{
    QImage img;
    try {
        LoadPictureFrame(path, img, 0);
    } catch (const QzError&) {
        return false;
    }
    return img.width() == 16;
}

} // namespace

TEST(SafeSave, RefusesEverythingButARegularFileAndKeepsIt)
{
    // Everything lives in the test's folder: the system's own /dev/null is never a target.
    QTemporaryDir dir;
    const QString fifo = Path(dir, "pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString folder = Path(dir, "folder.png");
    ASSERT_TRUE(QDir().mkdir(folder));
    // A link to a pipe is followed to the pipe, which is refused; the link stays.
    const QString toPipe = Path(dir, "link.png");
    ASSERT_TRUE(QFile::link("pipe.png", toPipe));
    // A device like /dev/null, where we may make one (root).
    const QString device = Path(dir, "null.png");
    const bool haveDevice = ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;

    const QString notRegular = QStringLiteral("不是普通文件,不能替换");
    std::vector<std::pair<QString, QString>> cases = {
        {fifo, notRegular}, {toPipe, notRegular}, {folder, SystemReason(EISDIR)}};
    if (haveDevice)
        cases.emplace_back(device, notRegular);
    for (const auto& [path, reason] : cases) {
        try {
            SavePngFile(SealImage(16), path, true, clWhite);
            ADD_FAILURE() << "saved over " << path.toStdString();
        } catch (const QzError& e) {
            EXPECT_EQ(e.message(), "图像保存失败!" + path + "\r\n" + reason);
        }
    }
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(IsLink(toPipe));
    if (haveDevice) {
        ASSERT_EQ(::lstat(QFile::encodeName(device).constData(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    // Nothing was left beside them.
    QStringList expected{"link.png", "pipe.png"};
    if (haveDevice)
        expected.insert(1, "null.png");
    EXPECT_EQ(FilesIn(dir.path()), expected);
}

TEST(SafeSave, LinksAreFollowedAndKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkdir(Path(dir, "real")));
    const QString target = Path(dir, "real/seal.png");
    WriteAll(target, "old content");
    const QString link = Path(dir, "seal.png");
    ASSERT_TRUE(QFile::link("real/seal.png", link)); // relative, as users make them
    const QString chain = Path(dir, "chain.png");
    ASSERT_TRUE(QFile::link(link, chain));

    SavePngFile(SealImage(16), chain, true, clWhite);
    EXPECT_TRUE(IsLink(chain));
    EXPECT_TRUE(IsLink(link));
    EXPECT_TRUE(HoldsPicture(target));

    // A dangling link gets its target made.
    const QString dangling = Path(dir, "new.png");
    ASSERT_TRUE(QFile::link("real/made.png", dangling));
    SaveBmpFile(SealImage(16), dangling);
    EXPECT_TRUE(IsLink(dangling));
    EXPECT_TRUE(QFileInfo(Path(dir, "real/made.png")).isFile());

    // A link loop is refused with the system's reason.
    ASSERT_TRUE(QFile::link("loop-b.png", Path(dir, "loop-a.png")));
    ASSERT_TRUE(QFile::link("loop-a.png", Path(dir, "loop-b.png")));
    EXPECT_QZERROR(SavePngFile(SealImage(16), Path(dir, "loop-a.png"), true, clWhite),
                   "图像保存失败!" + Path(dir, "loop-a.png") + "\r\n" + SystemReason(ELOOP));
    EXPECT_EQ(FilesIn(Path(dir, "real")), QStringList({"made.png", "seal.png"}));
}

TEST(SafeSave, ReplacedFileKeepsItsModeNewFileFollowsTheUmask)
{
    QTemporaryDir dir;
    const QString secret = Path(dir, "secret.png");
    WriteAll(secret, "old");
    ASSERT_TRUE(QFile::setPermissions(secret, QFileDevice::ReadOwner | QFileDevice::WriteOwner)); // 0600
    SavePngFile(SealImage(16), secret, true, clWhite);
    EXPECT_EQ(ModeOf(secret), mode_t(0600));
    EXPECT_TRUE(HoldsPicture(secret));

    const mode_t old = ::umask(027);
    SaveJpegFile(SealImage(16), Path(dir, "fresh.jpg"), 100);
    ::umask(old);
    EXPECT_EQ(ModeOf(Path(dir, "fresh.jpg")), mode_t(0640));
}

TEST(SafeSave, LongestNamesSaveAndMessagesNameTheUsersFile)
{
    QTemporaryDir dir;
    // 82 CJK characters of 3 bytes and ".png": 250 bytes, within the 255-byte limit.
    const QString longName = Path(dir, QString(82, QChar(0x5370)) + ".png");
    ASSERT_EQ(QFile::encodeName(QFileInfo(longName).fileName()).size(), 250);
    SavePngFile(SealImage(16), longName, true, clWhite);
    EXPECT_TRUE(HoldsPicture(longName));
    SaveTiffFile(SealImage(16), longName, 300, 300); // the writer that opens by name
    EXPECT_EQ(GetImageDpi(longName, 0), 300);
    EXPECT_EQ(FilesIn(dir.path()).size(), 1);

    // A name over the limit fails with the system's reason and the user's name.
    const QString tooLong = Path(dir, QString(85, QChar(0x5370)) + ".png");
    EXPECT_QZERROR(SavePngFile(SealImage(16), tooLong, true, clWhite),
                   "图像保存失败!" + tooLong + "\r\n" + SystemReason(ENAMETOOLONG));
    EXPECT_EQ(FilesIn(dir.path()).size(), 1);
}

TEST(SafeSave, StaleTemporariesAreSweptOnlyWhenNobodyHoldsThem)
{
    QTemporaryDir dir;
    const QString stale = Path(dir, QString::fromLatin1(NewTemporaryName()));
    WriteAll(stale, "left by a killed save");
    const QString held = Path(dir, QString::fromLatin1(NewTemporaryName()));
    WriteAll(held, "a save in progress");
    const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // Look-alikes that are not ours, and a link named like ours, stay.
    const QString other = Path(dir, ".qzstampora-notes.txt");
    WriteAll(other, "mine");
    const QString keep = Path(dir, "keep.txt");
    WriteAll(keep, "keep");
    const QString link = Path(dir, QString::fromLatin1(NewTemporaryName()));
    ASSERT_TRUE(QFile::link("keep.txt", link));

    EXPECT_EQ(RemoveStaleTemporaries(dir.path()), 1);
    QStringList left{QFileInfo(held).fileName(), QFileInfo(link).fileName(), ".qzstampora-notes.txt", "keep.txt"};
    left.sort();
    EXPECT_EQ(FilesIn(dir.path()), left);
    ::close(fd); // the holder is gone: now it is stale
    EXPECT_EQ(RemoveStaleTemporaries(dir.path()), 1);
    EXPECT_FALSE(QFileInfo::exists(held));
    EXPECT_EQ(ReadAll(keep), QByteArray("keep"));

    // A save into the folder sweeps on its own.
    WriteAll(stale, "left again");
    QTemporaryDir other2;
    const QString staleThere = Path(other2, QString::fromLatin1(NewTemporaryName()));
    WriteAll(staleThere, "left");
    SavePngFile(SealImage(16), Path(other2, "a.png"), true, clWhite);
    EXPECT_EQ(FilesIn(other2.path()), QStringList({"a.png"}));
}
