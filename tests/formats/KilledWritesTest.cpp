// Saves of the format store and the settings file killed at random moments: each file is
// always the whole old or the whole new content, and what a killed save left behind is
// removed by the next save into the folder.
#include "formats/TFastIniFile.h"
#include "Printers.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <random>
#include <vector>

using namespace qzs;

namespace {

constexpr char kWriterFolder[] = "QZS_KILLED_WRITER_FOLDER";
constexpr int kKeys = 500; // 2 MB: a save takes long enough to be cut

// The file in one of its two states: the same keys, and a marker that tells them apart.
void fill(TFastIniFile& ini, char state)
{
    for (int k = 0; k < kKeys; ++k)
        ini.WriteRaw("1", QStringLiteral("key%1").arg(k), QByteArray(4000, 'v'));
    ini.WriteRaw("1", "state", QByteArray(1, state));
}

QByteArray generation(char state)
{
    TFastIniFile ini;
    fill(ini, state);
    return ini.Bytes();
}

QStringList files(const QString& folder)
{
    return {folder + "/QzStampora.ini", folder + "/QzStampora0.ini"};
}

} // namespace

// The writer the test below starts and kills; on its own it does nothing.
TEST(KilledWrites, Writer)
{
    const QString folder = qEnvironmentVariable(kWriterFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by KilledWrites.FilesAreAlwaysWhole";
    std::vector<TFastIniFile> inis;
    for (const QString& f : files(folder))
        inis.emplace_back(f);
    std::printf("ready\n");
    std::fflush(stdout);
    for (int i = 0;; ++i)
        for (TFastIniFile& ini : inis) {
            fill(ini, i % 2 ? 'B' : 'A');
            ini.UpdateFile();
        }
}

TEST(KilledWrites, FilesAreAlwaysWhole)
{
    QTemporaryDir dir;
    const QByteArray a = generation('A'), b = generation('B');
    std::mt19937 random(20261212);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kWriterFolder, dir.path());
    // A killed writer cannot remove its own temporary home: keep it inside ours.
    QDir(dir.path()).mkdir("tmp");
    env.insert("TMPDIR", dir.filePath("tmp"));
    int cut = 0;
    for (int kill = 0; kill < 200; ++kill) {
        QProcess writer;
        writer.setProcessEnvironment(env);
        writer.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KilledWrites.Writer"});
        QByteArray said;
        while (!said.contains("ready") && writer.waitForReadyRead(10000))
            said += writer.readAllStandardOutput();
        ASSERT_TRUE(said.contains("ready")) << "the writer did not start";
        QThread::usleep(std::uniform_int_distribution<int>(0, 30000)(random));
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished();

        for (const QString& f : files(dir.path())) {
            QFile file(f);
            if (!file.exists())
                continue; // killed before its first save
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            ASSERT_TRUE(bytes == a || bytes == b) << f.toStdString() << " torn after kill " << kill << ": "
                                                  << bytes.size() << " bytes";
        }
        cut += !QDir(dir.path()).entryList({".qzs*"}, QDir::Files | QDir::Hidden).isEmpty();
    }
    // Some kills must have cut a save short, or the test proved nothing.
    EXPECT_GT(cut, 0);
    RecordProperty("cut_saves", cut);

    TFastIniFile ini(files(dir.path()).first());
    ini.WriteString("1", "key0", "after");
    ini.UpdateFile();
    EXPECT_EQ(QDir(dir.path()).entryList({".qzs*"}, QDir::Files | QDir::Hidden), QStringList());
}
