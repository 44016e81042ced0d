// Every write reaches the disk before it replaces anything: the temporary file's data
// is synced, then renamed over the target, then the folder's entry is synced. A save
// that skipped either sync would leave a power cut a torn or vanished file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <vector>

#include "formats/SafeFile.h"
#include "formats/TFastIniFile.h"
#include "raster/ImageWriters.h"
#include "raster/SafeSave.h"

using namespace qzs;

namespace {

struct Seen {
    SaveStep step;
    dev_t dev = 0;
    ino_t ino = 0;
    QByteArray from, to;
};

// Records the steps of the saves made while it lives.
class Recorder {
public:
    Recorder()
    {
        SetSaveObserver([this](const SaveEvent& e) {
            Seen s{e.step, 0, 0, e.from, e.to};
            struct stat st {};
            if (e.fd >= 0 && ::fstat(e.fd, &st) == 0) {
                s.dev = st.st_dev;
                s.ino = st.st_ino;
            }
            const std::lock_guard<std::mutex> lock(m_lock);
            m_seen.push_back(s);
        });
    }
    ~Recorder() { SetSaveObserver({}); }
    std::vector<Seen> take()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        return std::exchange(m_seen, {});
    }

private:
    std::mutex m_lock;
    std::vector<Seen> m_seen;
};

struct stat StatOf(const QString& name)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0) << name.toStdString();
    return st;
}

QImage Picture()
{
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(qRgb(200, 30, 30));
    return img;
}

} // namespace

TEST(DurableSave, DataIsSyncedBeforeTheRenameAndTheFolderAfterIt)
{
    QTemporaryDir dir;
    struct Writer {
        const char* what;
        QString file;
        std::function<void(const QString&)> write;
    };
    const std::vector<Writer> writers = {
        {"PNG", "seal.png", [](const QString& f) { SavePngFile(Picture(), f, true, clWhite); }},
        {"BMP in pieces", "seal.bmp",
         [](const QString& f) { WriteImageFileByType(Picture(), f, "bmp", ImageFileOptions{}); }},
        {"TIFF through libtiff", "seal.tif", [](const QString& f) { SaveTiffFile(Picture(), f, 300, 300); }},
        {"resolution stamped afterwards", "seal.png", [](const QString& f) { SetImageFileDpi(f, 600); }},
        {"the format store", "QzStampora.ini",
         [](const QString& f) {
             TFastIniFile ini(f);
             ini.WriteString("1", "name", "甲");
             ini.UpdateFile();
         }},
        {"a copy of the store", "copy.ini", [&dir](const QString& f) { ReplaceFileWithCopy(f, dir.filePath("QzStampora.ini")); }},
    };
    Recorder recorder;
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        const QString target = dir.filePath(w.file);
        w.write(target);
        const std::vector<Seen> seen = recorder.take();
        ASSERT_EQ(seen.size(), 3u);
        const struct stat file = StatOf(target);
        const struct stat folder = StatOf(dir.path());
        // The data of the very file that now has the name went to disk first ...
        EXPECT_EQ(seen[0].step, SaveStep::DataSynced);
        EXPECT_EQ(seen[0].dev, file.st_dev);
        EXPECT_EQ(seen[0].ino, file.st_ino);
        // ... then a temporary file of ours beside the target took the target's name ...
        EXPECT_EQ(seen[1].step, SaveStep::Renamed);
        EXPECT_EQ(seen[1].from, seen[0].from);
        EXPECT_EQ(seen[1].to, QFile::encodeName(target));
        EXPECT_EQ(QFileInfo(QFile::decodeName(seen[1].from)).absolutePath(), dir.path());
        EXPECT_TRUE(IsOurTemporaryName(QFileInfo(QFile::decodeName(seen[1].from)).fileName().toLatin1().constData()));
        // ... and the folder that holds the name went to disk last.
        EXPECT_EQ(seen[2].step, SaveStep::FolderSynced);
        EXPECT_EQ(seen[2].dev, folder.st_dev);
        EXPECT_EQ(seen[2].ino, folder.st_ino);
    }
}
