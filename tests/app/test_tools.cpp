/*
 * Drives the mosaic/soften and transparency tool windows through their controls and compares their
 * pictures with the effect functions run directly on the same red ring. Ring and Source build the
 * input that the main window would hand over, and AgedRing repeats the aging for a given strength
 * and seed. Runs are asynchronous, so each test that starts one calls waitForRun before it checks
 * anything. Tests that keep control values remove the window-state file before and after, because
 * values saved there carry over to the next window.
 */
#include "app/WindowState.h"
#include "app/SealController.h"
#include "app/Tf_main.h"
#include "app/Tf_mosaic.h"
#include "app/Tf_tmd.h"
#include "raster/PictureLoad.h"
#include "tools/AgeEffect.h"
#include "tools/ToolFiles.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace qzs;

namespace {

// A red ring on white, as a generated seal looks.
QImage Ring(int side)
{
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(Qt::white);
    // c is the centre between pixels, 59.5 for side 120, so distances are symmetric around the
    // middle of the image.
    const double c = (side - 1) / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x - c, y - c);
            // Together with the next test, a pixel turns red in the band c-12 < d < c-2 or in 0.5c
            // < d < 0.6c. For side 120 these bands are 47.5 to 57.5 and 29.75 to 35.7, which
            // leaves the corners and the centre white.
            if (d < c - 2 || (d > c * 0.5 && d < c * 0.6))
                if (d > c - 12 || (d > c * 0.5 && d < c * 0.6))
                    img.setPixel(x, y, qRgb(255, 0, 0));
        }
    return img;
}

TMosaicSource Source(int side = 120)
{
    TMosaicSource s;
    s.image = Ring(side);
    // 240 dpi and threshold 200 are values the window must take over, and the first test reads
    // them back as toolDpi and se_ezh.
    s.dpi = 240;
    s.frameKind = 0;
    s.frameWidth = side;
    s.frameHeight = side;
    s.threshold = 200;
    return s;
}

} // namespace

TEST(MosaicTool, OpensOnTheSealWithTheMainWindowsValues)
{
    Tf_mosaic w(Source());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("马赛克/柔化特效处理"));
    EXPECT_EQ(w.image(), Ring(120));
    EXPECT_EQ(w.toolDpi(), 240);
    EXPECT_EQ(w.findChild<QSpinBox*>("se_ezh")->value(), 200);
    EXPECT_TRUE(w.findChild<QCheckBox*>("ck_tm")->isChecked());
    // The frame is the ellipse filling the image, the same region the mosaic test passes as
    // Ellipse(120, 120): the centre is inside and (1, 1) is outside.
    EXPECT_TRUE(w.frameRegion().contains(60, 60));
    EXPECT_FALSE(w.frameRegion().contains(1, 1));
    const struct {
        const char* name;
        int lo, hi, value;
    } spins[] = {{"e_cs", 1, 999999, 1500}, {"e_kuai", 1, 5, 1}, {"e_zdbl", 0, 100, 1}, {"e_rhxs", 1, 20, 2}};
    for (const auto& s : spins) {
        auto* spin = w.findChild<QSpinBox*>(s.name);
        ASSERT_TRUE(spin) << s.name;
        EXPECT_EQ(spin->minimum(), s.lo);
        EXPECT_EQ(spin->maximum(), s.hi);
        EXPECT_EQ(spin->value(), s.value) << s.name;
    }
    for (const char* b : {"b_open", "SpeedButton3", "b_save", "SpeedButton5", "b_do_masaic", "SpeedButton1",
                          "SpeedButton4", "btn_cancel"})
        EXPECT_TRUE(w.findChild<QPushButton*>(b)) << b;
}

TEST(MosaicTool, MosaicRunsOffTheInterfaceThreadAndRestoreGoesBack)
{
    Tf_mosaic w(Source());
    w.setSeed(7);
    w.findChild<QSpinBox*>("e_kuai")->setValue(3);
    // runMosaic returns at once, so the checks before waitForRun see a run in progress, with
    // saving disabled and cancel enabled.
    w.runMosaic();
    EXPECT_TRUE(w.running());
    EXPECT_FALSE(w.findChild<QPushButton*>("b_save")->isEnabled());
    EXPECT_TRUE(w.findChild<QPushButton*>("btn_cancel")->isEnabled());
    w.waitForRun();
    EXPECT_FALSE(w.running());
    EXPECT_EQ(w.statusText(), QStringLiteral("处理完毕"));

    // The same as the effect itself with that seed.
    QImage expected = Ring(120);
    // This uses the same seed and the window's options (count 1500, block 3), so the direct effect
    // must match the window pixel for pixel.
    TSeededRandom random(7);
    TMosaicOptions o;
    o.cs = 1500;
    o.kuai = 3;
    MosaicBitmap(expected, TFrameRegion::Ellipse(120, 120), o, random);
    EXPECT_EQ(w.image(), expected);
    EXPECT_NE(w.image(), Ring(120));

    // The picture goes back to the one the window opened with, not merely to the one before the
    // last run.
    w.restorePicture();
    EXPECT_EQ(w.image(), Ring(120));
}

TEST(MosaicTool, CancelRestoresTheImageFromBeforeTheRun)
{
    Tf_mosaic w(Source(400));
    w.setSeed(1);
    // After the soften, the image before the next run differs from the opening backup, so cancel
    // has to restore this later image.
    w.runSoften(); // soften first: the image before the next run is not the backup
    w.waitForRun();
    const QImage before = w.image();
    ASSERT_NE(before, Ring(400));

    // The largest count keeps the run going long enough for the cancel click to reach it.
    w.findChild<QSpinBox*>("e_cs")->setValue(999999);
    w.runMosaic();
    w.findChild<QPushButton*>("btn_cancel")->click();
    w.waitForRun();
    EXPECT_EQ(w.image(), before);
    EXPECT_EQ(w.statusText(), QStringLiteral("处理已取消"));
    EXPECT_TRUE(w.findChild<QPushButton*>("b_do_masaic")->isEnabled());
}

TEST(MosaicTool, SaveCarriesTheToolResolutionAndOpenTakesTheFiles)
{
    QTemporaryDir dir;
    Tf_mosaic w(Source());
    const QString png = dir.filePath("out.png");
    w.SavePicture(png);
    // The PNG is read back with 0 as the fallback, so 240 shows the tool's resolution was written.
    EXPECT_EQ(GetImageDpi(png, 0), 240);

    // An opened picture brings its own resolution.
    const QString bmp = dir.filePath("in.bmp");
    TToolSaveOptions o;
    o.dpi = 72;
    SaveToolImage(Ring(50), bmp, o);
    w.OpenPicture(bmp);
    EXPECT_EQ(w.toolDpi(), 72);
    EXPECT_EQ(w.image().size(), QSize(50, 50));
    const QString jpg = dir.filePath("out.jpg");
    w.SavePicture(jpg);
    EXPECT_EQ(GetImageDpi(jpg, 0), 72);

    // A picture that cannot be read leaves everything as it was.
    const QString junk = dir.filePath("junk.gif");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("GIF89a broken");
    f.close();
    // The broken GIF throws, and the dpi and size from in.bmp stay as they were.
    EXPECT_THROW(w.OpenPicture(junk), QzError);
    EXPECT_EQ(w.toolDpi(), 72);
    EXPECT_EQ(w.image().size(), QSize(50, 50));
}

TEST(MosaicTool, ControlValuesSurviveBetweenUses)
{
    // With no kept state, every value read back below comes from the first window alone.
    QFile::remove(WindowStateFile());
    {
        Tf_mosaic w(Source());
        w.show();
        w.findChild<QSpinBox*>("e_cs")->setValue(4200);
        w.findChild<QSpinBox*>("e_kuai")->setValue(4);
        w.findChild<QCheckBox*>("chk_ezh")->setChecked(true);
        w.findChild<QCheckBox*>("ck_tm")->setChecked(false);
        // Closing the window writes the state file checked next.
        w.close();
    }
    EXPECT_TRUE(QFile::exists(WindowStateFile()));
    Tf_mosaic again(Source());
    EXPECT_EQ(again.findChild<QSpinBox*>("e_cs")->value(), 4200);
    EXPECT_EQ(again.findChild<QSpinBox*>("e_kuai")->value(), 4);
    EXPECT_TRUE(again.findChild<QCheckBox*>("chk_ezh")->isChecked());
    // The main window's values win over the kept ones.
    EXPECT_TRUE(again.findChild<QCheckBox*>("ck_tm")->isChecked());
    // se_ezh comes from Source's threshold of 200 and ignores any kept value.
    EXPECT_EQ(again.findChild<QSpinBox*>("se_ezh")->value(), 200);
    QFile::remove(WindowStateFile());
}

QImage AgedRing(int side, int strength, std::uint64_t seed)
{
    QImage img = Ring(side);
    TAgeOptions o;
    o.strength = strength;
    o.seed = seed;
    o.dpi = 240;
    // Ages the ring in place with dpi fixed at 240, the same value Source hands the window, so the
    // results compare directly.
    AgeBitmap(img, o);
    return img;
}

TEST(MosaicTool, AgingFollowsTheSliderAndSeedLiveAndIsTakenBackInOneStep)
{
    Tf_mosaic w(Source(300));
    w.setSeed(7);
    auto* slider = w.findChild<QSlider*>("tb_age");
    auto* age = w.findChild<QPushButton*>("b_do_age");
    auto* another = w.findChild<QPushButton*>("b_age_seed");
    auto* undo = w.findChild<QPushButton*>("b_age_undo");
    ASSERT_TRUE(slider && age && another && undo);
    EXPECT_EQ(age->text(), QStringLiteral("做旧"));
    EXPECT_EQ(another->text(), QStringLiteral("换一个"));
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->value(), 50);
    EXPECT_FALSE(undo->isEnabled());

    age->click();
    w.waitForRun();
    // The first aging uses the slider's default of 50 and the seed set above.
    EXPECT_EQ(w.image(), AgedRing(300, 50, 7));
    EXPECT_TRUE(undo->isEnabled());

    // The slider ages the same image again, not the aged one.
    slider->setValue(80);
    // With an aging open, moving the slider starts a new run without a click.
    w.waitForRun();
    EXPECT_EQ(w.image(), AgedRing(300, 80, 7));
    // A change while it runs starts it again with the newest value.
    slider->setValue(20);
    // Two changes in quick succession: only the final 90 may decide the picture.
    slider->setValue(90);
    w.waitForRun();
    EXPECT_EQ(w.image(), AgedRing(300, 90, 7));

    another->click();
    w.waitForRun();
    // The new seed differs from 7, and the picture is the aging with that seed at the current
    // strength of 90.
    EXPECT_NE(w.ageSeed(), 7u);
    EXPECT_EQ(w.image(), AgedRing(300, 90, w.ageSeed()));
    EXPECT_NE(w.image(), AgedRing(300, 90, 7));

    undo->click();
    // One undo returns to the unaged ring after several aging runs.
    EXPECT_EQ(w.image(), Ring(300));
    EXPECT_FALSE(undo->isEnabled());
    // Nothing is open now: the slider only chooses the next strength.
    slider->setValue(40);
    EXPECT_FALSE(w.running());
    EXPECT_EQ(w.image(), Ring(300));
}

TEST(MosaicTool, AnotherCommandKeepsTheAgingAndClosesIt)
{
    Tf_mosaic w(Source(200));
    w.setSeed(3);
    w.ageImage();
    w.waitForRun();
    ASSERT_EQ(w.image(), AgedRing(200, 50, 3));
    w.runSoften(); // soften what was aged
    w.waitForRun();
    const QImage softened = w.image();
    EXPECT_NE(softened, AgedRing(200, 50, 3));
    // Another command closes the open aging, so undo is disabled and the slider no longer starts a
    // run.
    EXPECT_FALSE(w.ageOpen());
    EXPECT_FALSE(w.findChild<QPushButton*>("b_age_undo")->isEnabled());
    w.findChild<QSlider*>("tb_age")->setValue(90);
    EXPECT_FALSE(w.running());
    EXPECT_EQ(w.image(), softened);

    // "换一个" with nothing open ages anew, "还原图片" goes back past it.
    w.ageWithAnotherSeed();
    w.waitForRun();
    EXPECT_TRUE(w.ageOpen());
    EXPECT_NE(w.image(), softened);
    // restorePicture goes back to the opening ring, past both the softening and the aging.
    w.restorePicture();
    EXPECT_FALSE(w.ageOpen());
    EXPECT_EQ(w.image(), Ring(200));
}

TEST(MosaicTool, AgeStrengthSurvivesBetweenUses)
{
    QFile::remove(WindowStateFile());
    {
        Tf_mosaic w(Source());
        w.show();
        w.findChild<QSlider*>("tb_age")->setValue(72);
        w.close();
    }
    Tf_mosaic again(Source());
    EXPECT_EQ(again.findChild<QSlider*>("tb_age")->value(), 72);
    // The label mirrors the slider value as text.
    EXPECT_EQ(again.findChild<QLabel*>("lb_age")->text(), QStringLiteral("72"));
    EXPECT_FALSE(again.ageOpen());
    // A kept strength opens no aging, so the picture stays the plain ring.
    EXPECT_EQ(again.image(), Ring(120));
    QFile::remove(WindowStateFile());
}

TEST(TransparencyTool, AppliesAtEveryChangeAndSavesWithTheToolResolution)
{
    QImage seal = Ring(80);
    // An off-white pixel checks that only pure white becomes fully transparent.
    seal.setPixel(0, 0, qRgb(255, 255, 254));
    Tf_tmd w(seal, 300, QImage());
    EXPECT_EQ(w.size(), QSize(501, 340));
    auto* spin = w.findChild<QSpinBox*>("SpinEdit1");
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->minimum(), 0);
    EXPECT_EQ(spin->maximum(), 100);
    EXPECT_EQ(spin->value(), 90);
    ASSERT_TRUE(w.ready());
    // At the default of 90, ink alpha is 229, which is 255 × 0.9 = 229.5 truncated.
    EXPECT_EQ(qAlpha(w.result().pixel(40, 5)), 229);
    EXPECT_EQ(qAlpha(w.result().pixel(40, 40)), 0); // white
    EXPECT_EQ(qAlpha(w.result().pixel(0, 0)), 229); // off-white

    spin->setValue(100);
    EXPECT_EQ(qAlpha(w.result().pixel(40, 5)), 255);
    spin->setValue(0);
    EXPECT_EQ(qAlpha(w.result().pixel(40, 5)), 0);
    spin->setValue(60);

    QTemporaryDir dir;
    const QString out = dir.filePath("t.png");
    w.SavePicture(out);
    EXPECT_EQ(GetImageDpi(out, 0), 300);
    const QImage back(out);
    // At 60, the saved alpha is 153 = 255 × 0.6, so the PNG keeps the alpha the window computed.
    EXPECT_EQ(qAlpha(back.pixel(40, 5)), 153);

    // An opened file brings its resolution.
    const QString in = dir.filePath("in.png");
    TToolSaveOptions o;
    o.dpi = 150;
    SaveToolImage(Ring(40), in, o);
    w.OpenPicture(in);
    // Opening replaces the picture, so the result now has the 40×40 size of the opened file.
    EXPECT_EQ(w.result().size(), QSize(40, 40));
    w.SavePicture(out);
    EXPECT_EQ(GetImageDpi(out, 0), 150);
}

TEST(EffectsPage, ButtonsOpenTheToolsOnTheLastGeneratedSeal)
{
    SealController c;
    c.window().FormShow();
    c.window().finishStartup();
    // A resolution of its own: 96 is also what a tool falls back to.
    c.composition().design().setText("se_qxd", "150");
    c.window().loadControlsFromDesign();
    c.composition().ApplyControl("se_qxd");
    c.composition().Generate();
    const QImage seal = c.composition().preview();
    ASSERT_FALSE(seal.isNull());
    ASSERT_EQ(seal.size(), QSize(246, 246)); // 40 mm at 150 dpi and the panel's margin

    // Each tool is modal: look at it from inside its own event loop, then close it.
    struct Seen {
        QString title;
        QSize image;
        int dpi = 0;
        bool inside = false;
    } mosaic, tmd;
    // click() blocks in the modal tool's own event loop. This zero timer fires inside that loop,
    // reads the tool and closes it, which lets click return.
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<Tf_mosaic*>(QApplication::activeModalWidget())) {
            mosaic = {w->windowTitle(), w->image().size(), w->toolDpi(), w->frameRegion().contains(80, 80)};
            w->close();
        }
    });
    c.window().control<QPushButton>("btn_mosaic")->click();
    EXPECT_EQ(mosaic.title, QStringLiteral("马赛克/柔化特效处理"));
    EXPECT_EQ(mosaic.image, seal.size());
    EXPECT_EQ(mosaic.dpi, 150);
    EXPECT_TRUE(mosaic.inside);

    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<Tf_tmd*>(QApplication::activeModalWidget())) {
            tmd = {w->windowTitle(), w->result().size(), w->toolDpi(), w->ready()};
            w->close();
        }
    });
    c.window().control<QPushButton>("btn_transparency")->click();
    EXPECT_EQ(tmd.image, seal.size());
    EXPECT_EQ(tmd.dpi, 150);
    EXPECT_TRUE(tmd.inside);
    // Nothing in the main window changed and no seal was generated.
    EXPECT_EQ(c.composition().preview(), seal);
    // The main window stays on its first page; opening a tool does not switch pages.
    EXPECT_EQ(c.window().pgc1()->currentIndex(), 0);
}
