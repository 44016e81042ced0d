// Every input that once found a fault in a picture reader (tests/data/fuzz/<reader>/)
// is read again: the program's error or a picture, never a crash.
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

#include "TestSupport.h"
#include "raster/PictureLoad.h"

using namespace qzs;

TEST(FuzzRegression, EveryKeptPictureInputEndsCleanly)
{
    int inputs = 0;
    for (const char* reader : {"png", "jpeg", "gif", "tiff", "bmp", "ico"}) {
        const QDir dir(testDataPath(QString("fuzz/") + reader));
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files)) {
            ++inputs;
            const QString name = f.absoluteFilePath();
            for (int frame = 0; frame < 2; ++frame) {
                QImage img;
                try {
                    LoadPictureFrame(name, img, frame);
                } catch (const QzError& e) {
                    EXPECT_TRUE(e.message().contains(name)) << e.message().toStdString();
                }
                try {
                    GetImageInfo(name, frame);
                    CountImagesInFile(name);
                } catch (const QzError& e) {
                    EXPECT_TRUE(e.message().contains(name)) << e.message().toStdString();
                }
            }
        }
    }
    EXPECT_GT(inputs, 0);
}
