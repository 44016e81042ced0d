#include "app/SampleGallery.h"
#include "app/SealController.h"
#include "app/Tf_main.h"
#include "formats/FormatStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QDir>
#include <QListWidget>
#include <QPushButton>

using namespace qzs;

namespace {
QString samples() { return QDir::cleanPath(testDataPath("../../data/samples.ini")); }

// The eight samples the store ships, in its slot order.
const char* const kSampleNames[] = {
    "公章(圆形, 40毫米)",       "合同专用章(圆形, 42毫米)",   "财务专用章(椭圆, 40×30毫米)",
    "发票专用章(椭圆, 40×30毫米)", "个人名章(方形, 20毫米)",     "双圈中英文章(圆形, 42毫米)",
    "三角形章(45×40毫米)",      "菱形章(40×40毫米)",
};

// Pixels of a picture that are ink rather than the white tile.
int inkIn(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

} // namespace

TEST(Samples, TheGalleryShowsEverySampleWithItsPicture)
{
    const auto rendered = RenderSamples(samples());
    ASSERT_EQ(rendered.size(), 8u);
    Tf_samples gallery(samples(), {});
    ASSERT_EQ(gallery.list()->count(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rendered[i].slot, i + 1);
        EXPECT_EQ(rendered[i].name, QString::fromUtf8(kSampleNames[i]));
        EXPECT_FALSE(rendered[i].image.isNull());
        QListWidgetItem* item = gallery.list()->item(i);
        EXPECT_EQ(item->text(), QString::fromUtf8(kSampleNames[i]));
        // A sample that could not be drawn would show an empty white tile.
        const QImage icon = item->icon().pixmap(200, 200).toImage();
        EXPECT_GT(inkIn(icon), 500);
    }
}

TEST(Samples, UsingASampleLoadsItIntoTheDesigner)
{
    QFile::remove(FormatFileFor("0"));
    SealController c;
    c.window().FormShow();
    c.window().finishStartup();
    const auto rendered = RenderSamples(samples());

    for (bool doubleClick : {true, false}) {
        const int row = doubleClick ? 2 : 4; // the finance seal, the name seal
        Tf_samples gallery(samples(), [&](int slot, const QString& name) { c.LoadDesign(samples(), slot, name); },
                           &c.window());
        QListWidgetItem* item = gallery.list()->item(row);
        if (doubleClick) {
            emit gallery.list()->itemDoubleClicked(item);
        } else {
            gallery.list()->setCurrentItem(item);
            gallery.findChild<QPushButton*>("btn_use")->click();
        }
        EXPECT_EQ(gallery.result(), QDialog::Accepted);
        // The designer now holds the sample and shows what the command line renders.
        const SealDesign& d = c.composition().design();
        EXPECT_EQ(d.value("se_qxd"), 300);
        EXPECT_EQ(c.composition().preview(), rendered[row].image);
        EXPECT_TRUE(c.window().control<QLabel>("Label75")->text().contains(QString::fromUtf8(kSampleNames[row])));
    }
    EXPECT_EQ(c.composition().design().value("e_width"), 20); // the square name seal
    EXPECT_EQ(c.composition().design().value("cb_frame1"), 1);
}
