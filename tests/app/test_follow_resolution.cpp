// "随清晰度缩放" and "按清晰度缩放图章...": the designer keeps the seal's look when its
// resolution changes.
#include "app/SealController.h"
#include "app/SpinField.h"
#include "app/Tf_main.h"
#include "app/UndoStack.h"
#include "formats/FormatStore.h"
#include "seal/DesignScaling.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QTimer>

using namespace qzs;

namespace {

// Everything of a seal a length can be part of, as text (stored texts are encoded
// differently at every save, so stored bytes cannot be compared).
QStringList snapshot(SealComposition& c)
{
    QStringList out;
    const SealDesign& d = c.design();
    for (const ParamDef& p : ParamTable::instance().all())
        out << p.control + "=" + d.text(p.control);
    auto font = [](const FontValue& f) { return QString("%1/%2/%3/%4").arg(f.name).arg(f.height).arg(f.size).arg(f.color); };
    for (int i = 1; i <= 4; ++i)
        out << font(d.boxFont(ArcControls(i).text));
    for (int i = 1; i <= 7; ++i)
        out << font(d.boxFont(SubTextControls(i).text));
    for (int i = 1; i <= FreeTextCount; ++i) {
        const TQzLabelEx& t = c.freeText(i);
        out << QString("%1 %2 %3 %4 ").arg(t.Left()).arg(t.Top()).arg(t.WordWidth()).arg(t.WordHeight()) + font(t.Font());
    }
    out << font(c.solidStar().Font()) << font(c.hollowStar().Font());
    return out;
}

// What differs, for the failure message.
std::string differences(const QStringList& a, const QStringList& b)
{
    QStringList d;
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            d << a[i] + " / " + b[i];
    return d.join("; ").toStdString();
}

struct Designer {
    SealController c;
    Designer()
    {
        c.window().FormShow();
        c.window().finishStartup();
        QCoreApplication::processEvents();
        c.history().flush();
    }
    SealDesign& design() { return c.composition().design(); }
    QCheckBox* follow() { return c.window().control<QCheckBox>("chk_qxd_scale"); }
    SpinField* qxd() { return c.window().control<SpinField>("se_qxd"); }
    QStringList saved() { return snapshot(c.composition()); }
};

void typeInto(QWidget* w, const QString& s)
{
    for (QChar ch : s) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &press);
    }
}

void pressKey(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// A seal as a first start shows it, scaled to dpi.
QStringList firstStartAt(int dpi)
{
    SealComposition c;
    LoadFormat(c, TFastIniFile(), "0");
    ScaleDesignResolution(c, dpi);
    return snapshot(c);
}

} // namespace

TEST(FollowResolution, TheBoxSitsBesideTheResolutionIsOffAndIsKeptInTheSettings)
{
    QFile::remove(FormatFileFor("0"));
    {
        Designer d;
        ASSERT_NE(d.follow(), nullptr);
        EXPECT_EQ(d.follow()->text(), QString::fromUtf8("随清晰度缩放"));
        EXPECT_FALSE(d.follow()->isChecked());
        // in the row of "图像dpi"
        auto* grid = qobject_cast<QGridLayout*>(d.qxd()->parentWidget()->layout());
        ASSERT_NE(grid, nullptr);
        int qr, qc, r, c, rs, cs;
        grid->getItemPosition(grid->indexOf(d.qxd()), &qr, &qc, &rs, &cs);
        grid->getItemPosition(grid->indexOf(d.follow()), &r, &c, &rs, &cs);
        EXPECT_EQ(r, qr);
        EXPECT_EQ(c, qc + 1);

        d.follow()->setChecked(true);
        d.c.window().close();
    }
    {
        Designer d;
        EXPECT_TRUE(d.follow()->isChecked());
        d.follow()->setChecked(false);
        d.c.window().close();
    }
    Designer d;
    EXPECT_FALSE(d.follow()->isChecked());
}

TEST(FollowResolution, SteppingTheFieldEndsWhereTypingEndsInOneUndoStep)
{
    QFile::remove(FormatFileFor("0"));
    const QStringList at300 = firstStartAt(300);

    // Typed, keystroke by keystroke: "3", "30", "300".
    Designer typed;
    typed.follow()->setChecked(true);
    const QStringList at96 = typed.saved();
    typed.qxd()->selectAll();
    typeInto(typed.qxd(), "300");
    pressKey(typed.qxd(), Qt::Key_Return);
    typed.c.history().flush();
    EXPECT_EQ(typed.design().value("se_qxd"), 300);
    EXPECT_EQ(differences(typed.saved(), at300), "");
    EXPECT_EQ(typed.c.history().undoSteps(), 1);
    // the controls show the scaled lengths; the preview the 300-dpi seal
    EXPECT_EQ(typed.c.window().control<SpinField>("e_r")->text(), "18");
    EXPECT_EQ(typed.c.composition().preview().size(), QSize(482, 482));

    // Stepped with the arrows, one by one.
    Designer stepped;
    stepped.follow()->setChecked(true);
    for (int i = 96; i < 300; ++i)
        stepped.qxd()->stepBy(1);
    stepped.c.history().flush();
    EXPECT_EQ(differences(stepped.saved(), at300), "");

    // Undone in one step: the 96-dpi seal exactly.
    ASSERT_TRUE(typed.c.history().undo());
    EXPECT_EQ(differences(typed.saved(), at96), "");
    EXPECT_EQ(typed.c.window().control<SpinField>("e_r")->text(), "9");
    // And down the arrows back to 96: the same seal.
    for (int i = 300; i > 96; --i)
        stepped.qxd()->stepBy(-1);
    EXPECT_EQ(differences(stepped.saved(), at96), "");
}

TEST(FollowResolution, AnEditBetweenTwoChangesIsKeptAndTheBoxOffScalesNothing)
{
    QFile::remove(FormatFileFor("0"));
    Designer d;
    d.follow()->setChecked(true);
    d.qxd()->stepBy(104); // 200
    EXPECT_EQ(d.design().value("e_fw1_x"), ScalePosition(41, 96, 200));
    // Another edit: the next change starts from the seal as it now stands.
    auto* x = d.c.window().control<SpinField>("e_fw1_x");
    x->selectAll();
    typeInto(x, "100");
    d.qxd()->stepBy(100); // 300
    EXPECT_EQ(d.design().value("e_fw1_x"), ScalePosition(100, 200, 300));
    EXPECT_EQ(d.design().value("e_r"), ScalePosition(ScalePosition(9, 96, 200), 200, 300));

    // Off: the resolution alone changes.
    d.follow()->setChecked(false);
    const int radius = d.design().value("e_r");
    d.qxd()->stepBy(-200);
    EXPECT_EQ(d.design().value("se_qxd"), 100);
    EXPECT_EQ(d.design().value("e_r"), radius);
}

TEST(FollowResolution, TheMenuScalesOnDemandAsOneStep)
{
    QFile::remove(FormatFileFor("0"));
    Designer d;
    const QStringList at96 = d.saved();
    QAction* entry = d.c.window().action("N_scale_qxd");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QString::fromUtf8("按清晰度缩放图章..."));

    // The entry asks for the new resolution, preset with the seal's own.
    int preset = 0;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<QInputDialog*>(w); dlg && dlg->isVisible()) {
                preset = dlg->intValue();
                dlg->setIntValue(300);
                dlg->accept();
            }
    });
    entry->trigger();
    EXPECT_EQ(preset, 96);
    EXPECT_EQ(differences(d.saved(), firstStartAt(300)), "");
    EXPECT_EQ(d.qxd()->text(), "300");
    EXPECT_EQ(d.c.history().undoSteps(), 1);

    d.c.ScaleToResolution(96);
    EXPECT_EQ(differences(d.saved(), at96), "");
    EXPECT_EQ(d.c.history().undoSteps(), 2);
}
