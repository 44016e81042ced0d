// Every failure of the tools names the file and the reason: a pipe given as a picture
// is no regular file (and is not waited on), and a lack of memory says so with the
// file instead of a bare "std::bad_alloc" or "Gdiplus Error: GenericError".
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "RawRun.h"
#include "raster/ImageWriters.h"

using namespace qzs::test;
using qzs::SavePngFile;

TEST(ToolMessagesCli, APipeIsNoRegularFileAndIsNotWaitedOn)
{
    QTemporaryDir dir;
    const QByteArray pipe = QFile::encodeName(dir.filePath("pipe.png"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0644), 0);
    const QByteArray out = QFile::encodeName(dir.filePath("out.png"));
    const struct {
        QList<QByteArray> args;
        const char* message;
    } cases[] = {
        {{"info", pipe}, "图像信息获取失败!"},
        {{"soften", pipe, out}, "图像加载失败!"},
        {{"transparency", pipe, out}, "图像加载失败!"},
    };
    for (const auto& k : cases) {
        const RawRun r = rawCli(k.args);
        EXPECT_EQ(r.code, 1) << k.args.first().toStdString();
        EXPECT_TRUE(r.errText().contains(QString::fromUtf8(k.message) + QFile::decodeName(pipe) + "\n不是普通文件"))
            << r.errText().toStdString();
        EXPECT_FALSE(r.errText().contains("文件不存在!")) << r.errText().toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("out.png")));
}

TEST(ToolMessagesCli, ALackOfMemoryNamesTheFile)
{
    QTemporaryDir dir;
    // 8000 x 8000 of flat white: a small file, 244 MiB of pixels once decoded.
    const QString in = dir.filePath("big.png");
    QImage big(8000, 8000, QImage::Format_RGB32);
    big.fill(Qt::white);
    SavePngFile(big, in, false, qzs::clWhite);
    big = QImage();
    const QByteArray out = QFile::encodeName(dir.filePath("out.png"));
    for (const char* tool : {"soften", "transparency"}) {
        // About what loading the picture takes: the tool's own work on it does not fit
        // (where the system needs more for itself, already the loading does not).
        const RawRun r = rawCli({tool, QFile::encodeName(in), out}, rlim_t(360) << 20);
        EXPECT_EQ(r.code, 1) << tool;
        const QString said = r.errText();
        EXPECT_TRUE(said.contains(in + "\n内存不足")) << tool << ": " << said.toStdString();
        EXPECT_FALSE(said.contains("bad_alloc") || said.contains("Gdiplus")) << said.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("out.png")));
}
