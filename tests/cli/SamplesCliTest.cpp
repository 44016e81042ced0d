// The sample seals ship as a format store; every one renders from the command line.
#include "formats/TFastIniFile.h"
#include "seal/Units.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

using namespace qzs;

namespace {

// Resolves the store beside the test data directory, two levels up; cleanPath folds the "..", so
// the path given to the program and the one read here are the same.
QString samplesStore() { return QDir::cleanPath(QStringLiteral(QZS_TEST_DATA) + "/../../data/samples.ini"); }

// A pixel counts as ink when it is not fully transparent and its channels sum below 600; for
// example pure red sums to 255 and counts, while white sums to 765 and does not.
bool isInk(QRgb p) { return qAlpha(p) > 0 && qRed(p) + qGreen(p) + qBlue(p) < 3 * 200; }

} // namespace

TEST(Samples, EverySampleRendersFromTheCommandLine)
{
    const TFastIniFile store(samplesStore());
    QTemporaryDir dir;
    QSet<int> frameKinds;
    QStringList names;
    // Slots 1 to 99 are probed, and a slot without a name is skipped rather than ending the scan,
    // so gaps in the numbering are allowed.
    for (int slot = 1; slot <= 99; ++slot) {
        const QString s = QString::number(slot);
        const QString name = store.ReadString(s, "name", QString());
        if (name.isEmpty())
            continue;
        SCOPED_TRACE(name.toStdString());
        names << name;
        frameKinds << store.ReadInteger(s, "frame_type1", -1);
        const QString out = dir.filePath(s + ".png");
        QProcess p;
        // --no-crop keeps the whole panel, which is what lets the image size be compared with
        // PanelSize below.
        p.start(QStringLiteral(QZS_CLI_PATH), {"render", "--store", samplesStore(), "--slot", s, "--no-crop", "-o", out});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QImage img(out);
        ASSERT_FALSE(img.isNull());
        const int dpi = store.ReadInteger(s, "ImgQxd", 0);
        EXPECT_EQ(img.size(), PanelSize(store.ReadInteger(s, "frame_width1", 0),
                                        store.ReadInteger(s, "frame_height1", 0), dpi));
        // Ink inside the frame (texts, star) and none on the image's edge.
        int centre = 0, edge = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                if (!isInk(img.pixel(x, y)))
                    continue;
                if (x == 0 || y == 0 || x == img.width() - 1 || y == img.height() - 1)
                    ++edge;
                // The centre is the middle half in each direction: with a width of 400, x must be
                // within 100 of 200, so 101 to 299.
                if (std::abs(x - img.width() / 2) < img.width() / 4 && std::abs(y - img.height() / 2) < img.height() / 4)
                    ++centre;
            }
        EXPECT_EQ(edge, 0);
        // More than one pixel in a hundred of the whole image must be ink inside that centre.
        EXPECT_GT(centre, img.width() * img.height() / 100);
    }
    EXPECT_EQ(names.size(), 8);
    // filter matches by substring, so each kind must occur in exactly one of the eight names.
    for (const char* kind : {"公章", "合同专用章", "财务专用章", "发票专用章", "名章", "双圈", "三角形", "菱形"})
        EXPECT_EQ(names.filter(QString::fromUtf8(kind)).size(), 1) << kind;
    // Round/oval, square, triangle and diamond frames.
    EXPECT_EQ(frameKinds, (QSet<int>{0, 1, 3, 7}));
}
