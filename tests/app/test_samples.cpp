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
} // namespace

TEST(Samples, TheGalleryShowsEverySampleWithItsPicture)
{
    const auto rendered = RenderSamples(samples());
    ASSERT_EQ(rendered.size(), 8u);
    Tf_samples gallery(samples(), {});
    ASSERT_EQ(gallery.list()->count(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(rendered[i].image.isNull());
        EXPECT_FALSE(gallery.list()->item(i)->icon().isNull());
        EXPECT_EQ(gallery.list()->item(i)->text(), rendered[i].name);
    }
    EXPECT_TRUE(rendered[0].name.contains("公章"));
}

TEST(Samples, UsingASampleLoadsItIntoTheDesigner)
{
    QFile::remove(FormatFileFor("0"));
    SealController c;
    c.window().FormShow();
    c.window().Timer1Timer();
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
        EXPECT_TRUE(c.window().control<QLabel>("Label75")->text().contains(rendered[row].name));
    }
    EXPECT_EQ(c.composition().design().value("e_width"), 20); // the square name seal
    EXPECT_EQ(c.composition().design().value("cb_frame1"), 1);
}
