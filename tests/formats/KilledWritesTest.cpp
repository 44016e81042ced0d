// Saves of the format store and the settings file killed at random moments: each file is
// always the whole old or the whole new content, and what a killed save left behind is
// removed by the next save into the folder.
#include "KilledWrites.h"
#include "formats/TFastIniFile.h"
#include "Printers.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <random>

using namespace qzs;
using namespace qzs::test;

namespace {

QByteArray generation(char state)
{
    TFastIniFile ini;
    FillKilledWrite(ini, state);
    return ini.Bytes();
}

} // namespace

TEST(KilledWrites, FilesAreAlwaysWhole)
{
    QTemporaryDir dir;
    const QByteArray a = generation('A'), b = generation('B');
    std::mt19937 random(20261212);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A killed writer cannot remove its own temporary home: keep it inside ours.
    QDir(dir.path()).mkdir("tmp");
    env.insert("TMPDIR", dir.filePath("tmp"));
    int cut = 0;
    for (int kill = 0; kill < 200; ++kill) {
        QProcess writer;
        writer.setProcessEnvironment(env);
        writer.start(QStringLiteral(QZS_KILLED_WRITER), {dir.path()});
        QByteArray said;
        while (!said.contains("ready") && writer.waitForReadyRead(10000))
            said += writer.readAllStandardOutput();
        ASSERT_TRUE(said.contains("ready")) << "the writer did not start";
        QThread::usleep(std::uniform_int_distribution<int>(0, 30000)(random));
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished();

        for (const QString& f : KilledWriteFiles(dir.path())) {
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

    TFastIniFile ini(KilledWriteFiles(dir.path()).first());
    ini.WriteString("1", "key0", "after");
    ini.UpdateFile();
    EXPECT_EQ(QDir(dir.path()).entryList({".qzs*"}, QDir::Files | QDir::Hidden), QStringList());
}
