// Saves killed at random moments: after each SIGKILL the format store, the settings
// file and the image are each a complete old or complete new version, and every
// temporary file left behind is one the next save sweeps away.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "formats/FormatStore.h"
#include "formats/FormatValues.h"
#include "formats/TFastIniFile.h"
#include "raster/ImageWriters.h"
#include "raster/SafeSave.h"
#include "seal/ParamTable.h"
#include "seal/Folders.h"
#include "seal/SaveSeal.h"
#include "seal/SealComposition.h"

using namespace qzs;

namespace {

QByteArray ReadAll(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The large seal the child writes: 60 mm at 500 dpi.
QImage LargeSeal()
{
    SealComposition c;
    c.design().setText("e_width", "60");
    c.design().setText("e_height", "60");
    c.design().setText("se_qxd", "500");
    c.Generate();
    return c.storedSeal();
}

SealOutputOptions Version(bool second)
{
    SealOutputOptions o;
    o.crop = false;
    o.opacity = second ? 75 : 100;
    return o;
}

// Starts the child and waits until it is about to save; returns its pid.
pid_t StartChild(const QString& folder)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const QByteArray dir = QFile::encodeName(folder);
    const QByteArray data = "XDG_DATA_HOME=" + dir + "/data";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::putenv(const_cast<char*>(data.constData()));
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0)
            ::dup2(quiet, 2);
        const QByteArray fd = QByteArray::number(fds[1]);
        ::execl(QZS_CRASH_CHILD, QZS_CRASH_CHILD, dir.constData(), fd.constData(), nullptr);
        ::_exit(127);
    }
    ::close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    const bool ok = ::poll(&p, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1;
    ::close(fds[0]);
    if (!ok) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// One of the two complete versions of a design section: every key there, and the
// arc text of one version.
void ExpectCompleteSection(const QString& file, const QString& section, int keys, const char* what)
{
    TFastIniFile ini;
    ASSERT_NO_THROW(ini.SetBytes(ReadAll(file))) << what;
    EXPECT_EQ(ini.ReadSection(section).size(), keys) << what;
    const QString text = ReadEncodedText(ini, section, "arc_1");
    EXPECT_TRUE(text == "甲版" || text == "乙版") << what << ": " << text.toStdString();
}

} // namespace

TEST(CrashSafety, KilledSavesLeaveOldOrNewFilesAndNoStrayTemporaries)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString dataFolder = dir.path() + "/data/rerare/QzStampora";
    const QString out = dir.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    ASSERT_TRUE(QDir().mkpath(out));
    const QImage seal = LargeSeal();
    ASSERT_GT(seal.width(), 1000);
    SavePngFile(seal, dir.path() + "/source.png", false, clWhite);

    // The two versions of the image, and the key count of a full section.
    const QString image = out + "/seal.png";
    SaveSealImage(seal, dir.path() + "/a.png", Version(false), nullptr);
    SaveSealImage(seal, dir.path() + "/b.png", Version(true), nullptr);
    const QByteArray first = ReadAll(dir.path() + "/a.png");
    const QByteArray second = ReadAll(dir.path() + "/b.png");
    ASSERT_NE(first, second);
    ASSERT_TRUE(QFile::copy(dir.path() + "/a.png", image));
    SealComposition c;
    TFastIniFile reference;
    SaveFormat(c, reference, "1", "甲");
    const int keys = int(reference.ReadSection("1").size());
    ASSERT_GT(keys, 1000);

    const QString store = dataFolder + "/" + FormatStoreFileName;
    const QString settings = dataFolder + "/" + SettingsFileName;
    const QStringList expectedOut{"seal.png"};
    const QStringList expectedData{QString(FormatStoreFileName), QString(SettingsFileName)};
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> delayMs(0, 120);
    int swept = 0;
    for (int kill = 0; kill < 200; ++kill) {
        const pid_t child = StartChild(dir.path());
        ASSERT_GT(child, 0) << "the child did not start";
        ::usleep(useconds_t(delayMs(random)) * 1000);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own, status " << status;

        const QByteArray now = ReadAll(image);
        ASSERT_TRUE(now == first || now == second) << "torn image after kill " << kill << ", " << now.size() << " bytes";
        if (QFile::exists(store))
            ExpectCompleteSection(store, "1", keys, "store");
        if (QFile::exists(settings))
            ExpectCompleteSection(settings, "0", keys, "settings");
        if (HasFailure())
            return;

        // Whatever a killed save left is ours and goes at the next save into its folder.
        swept += RemoveStaleTemporaries(out) + RemoveStaleTemporaries(dataFolder);
        const auto files = [](const QString& f) {
            return QDir(f).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        };
        ASSERT_EQ(files(out), expectedOut) << "after kill " << kill;
        QStringList data = files(dataFolder);
        ASSERT_TRUE(data == expectedData || data == QStringList{QString(FormatStoreFileName)} || data.isEmpty())
            << "after kill " << kill << ": " << data.join(", ").toStdString();
    }
    // The kills did land inside saves.
    EXPECT_GT(swept, 0);
}
