// A write that the disk refuses says why, in every format, TIFF included (libtiff's
// writes go through our own file handle, which keeps the system's reason). A file
// size limit stands in for a full disk: it binds root as well.
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>

#include "RasterTestUtil.h"
#include "raster/ImageWriters.h"
#include "raster/RasterCommon.h"
#include "raster/SafeSave.h"

using namespace qzs;
using namespace qzs::test;

namespace {

// Runs fn with files limited to `bytes`; a write past the limit fails with EFBIG.
void WithFileSizeLimit(rlim_t bytes, const std::function<void()>& fn)
{
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    limit.rlim_cur = bytes;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    fn();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
}

// Noise: no format packs it below the limit.
QImage Noise(int side)
{
    QImage img(side, side, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < side; ++x)
            row[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    return img;
}

} // namespace

TEST(FullDiskReason, EveryWriterNamesTheFileAndTheSystemsReason)
{
    QTemporaryDir dir;
    const QImage noise = Noise(400);
    for (const char* ext : {"tif", "png", "bmp", "jpg", "gif"}) {
        SCOPED_TRACE(ext);
        const QString file = dir.filePath(QStringLiteral("seal.") + ext);
        WriteAll(file, "the old file");
        WithFileSizeLimit(64 * 1024, [&] {
            EXPECT_QZERROR(WriteImageFileByType(noise, file, ext, ImageFileOptions{}),
                           "图像保存失败!" + file + "\r\n" + SystemReason(EFBIG));
        });
        EXPECT_EQ(ReadAll(file), QByteArray("the old file"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 5);
}
