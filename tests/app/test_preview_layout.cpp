// The preview (rotated seal at its aspect, zoom), the window on small screens, the page
// tabs, message box titles and Qt's dialogs in Chinese.
#include "app/ErrorReport.h"
#include "app/ImageView.h"
#include "app/MessageBoxes.h"
#include "app/PreviewPane.h"
#include "app/QtTranslations.h"
#include "app/SealController.h"
#include "app/Tf_main.h"
#include "formats/FormatStore.h"
#include "raster/ImageWriters.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

using namespace qzs;

namespace {

// Owns a SealController and shows its window at the given size after start-up, then processes
// events so that showing and resizing have taken effect before any geometry is read.
struct Shown {
    SealController c;
    explicit Shown(QSize size)
    {
        // Removes the format file for "0" before the window is built, so a file saved there by an
        // earlier test does not feed into start-up.
        QFile::remove(FormatFileFor("0"));
        Tf_main& w = c.window();
        w.show();
        w.finishStartup();
        w.resize(size);
        QCoreApplication::processEvents();
    }
    // Hidden on destruction, since the tab test builds several windows one after another.
    ~Shown() { c.window().hide(); }
    Tf_main& w() { return c.window(); }
    // Writes the value to the design, refreshes every widget from it, then applies that one
    // control, so ApplyControl sees the new value with the widgets already showing it.
    void set(const char* control, const QString& text)
    {
        c.composition().design().setText(control, text);
        w().loadControlsFromDesign();
        c.composition().ApplyControl(control);
    }
};

// Runs `body` (which opens a modal box) and reads the box's title before closing it.
QString titleOfBoxOpenedBy(const std::function<void()>& body)
{
    // The zero-delay timer can only fire once an event loop runs, which is the modal box's own
    // loop started inside body; there it reads the title and closes the box with its Ok button if
    // it has one, else with close(), so body returns. If no modal widget is active when it fires,
    // the title stays empty.
    QString title;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            title = box->windowTitle();
            if (auto* mb = qobject_cast<QMessageBox*>(box); mb && mb->button(QMessageBox::Ok))
                mb->button(QMessageBox::Ok)->click();
            else
                box->close();
        }
    });
    body();
    return title;
}

} // namespace

TEST(Preview, RotatedOvalShowsAtItsOwnAspectCentredInTheVisibleArea)
{
    Shown s(QSize(1024, 700));
    // A 60 × 30 oval turned by 90 degrees.
    s.set("e_width", "60");
    s.set("e_height", "30");
    s.set("cb_frame1", "0");
    s.set("se_xzjd", "90");
    s.w().generateSeal();
    QCoreApplication::processEvents();

    const QImage& seal = s.w().img1()->image();
    ASSERT_FALSE(seal.isNull());
    // width × 3 < height × 2 means width / height is below 2/3, so the image has been turned
    // upright.
    EXPECT_LT(seal.width() * 3, seal.height() * 2); // turned: about twice as tall as wide
    // Shown at exactly its own size: no stretching to the enlarged panel.
    EXPECT_EQ(s.w().img1()->size(), seal.size());
    EXPECT_EQ(s.w().pnlMainPanel()->size(), seal.size());
    // Its centre is the centre of what the scroll box shows.
    auto* box = s.w().findChild<QScrollArea*>("ScrollBox");
    // The image's centre, mapped into viewport coordinates; a tolerance of 1 allows for halving
    // odd sizes.
    const QPoint centre = s.w().img1()->mapTo(box->viewport(), s.w().img1()->rect().center());
    const QPoint visible = box->viewport()->rect().center();
    EXPECT_LE(std::abs(centre.x() - visible.x()), 1);
    EXPECT_LE(std::abs(centre.y() - visible.y()), 1);

    // Unturned, the seal sits at the top left as it always did.
    s.set("se_xzjd", "0");
    s.w().generateSeal();
    EXPECT_EQ(s.w().pnlMainPanel()->pos(), QPoint(1, 1));
    EXPECT_EQ(s.w().img1()->size(), s.w().img1()->image().size());
}

TEST(Preview, ZoomChangesHowLargeTheSealLooksNeverItsPixelsOrTheFile)
{
    Shown s(QSize(1024, 700));
    QTemporaryDir dir;
    PreviewPane* pane = s.w().previewPane();
    auto* zoomLabel = s.w().control<QLabel>("lbl_zoom");
    const QImage seal = s.w().img1()->image();
    ASSERT_FALSE(seal.isNull());
    EXPECT_EQ(zoomLabel->text(), "缩放 100%");
    // The handler answers IDOK at once, so saving opens no modal box that would block the test.
    SetMessageBoxHandler([](const QString&, QObject*, const QString&, unsigned) { return IDOK; });
    ASSERT_TRUE(s.c.SaveSealTo(dir.filePath("a.png")));

    // Ctrl + wheel: one notch up is 125 %.
    auto* box = s.w().findChild<QScrollArea*>("ScrollBox");
    // An angleDelta of 120 is one standard wheel notch; the control modifier makes it zoom instead
    // of scroll.
    QWheelEvent wheel(QPointF(20, 20), box->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(box->viewport(), &wheel);
    EXPECT_DOUBLE_EQ(pane->zoom(), 1.25);
    EXPECT_EQ(zoomLabel->text(), "缩放 125%");
    // Only the widget is scaled, for example a 161-pixel seal becomes qRound(201.25) = 201 pixels
    // wide.
    EXPECT_EQ(s.w().img1()->size(), QSize(qRound(seal.width() * 1.25), qRound(seal.height() * 1.25)));

    s.w().findChild<QAction*>("N_zoom_fit")->trigger();
    EXPECT_TRUE(pane->fitsWindow());
    const QSize area = box->viewport()->size();
    const QSize fitted = s.w().img1()->size();
    // Fitting means at least one side lies within 3 pixels of the visible area and neither side
    // exceeds it.
    EXPECT_TRUE(fitted.width() >= area.width() - 3 || fitted.height() >= area.height() - 3);
    EXPECT_LE(fitted.width(), area.width());
    EXPECT_LE(fitted.height(), area.height());
    EXPECT_TRUE(zoomLabel->text().contains("适合窗口"));

    // A new seal keeps fitting the window.
    s.w().generateSeal();
    EXPECT_EQ(s.w().img1()->size(), fitted);
    // Zooming leaves the image's pixels untouched, and a file saved while zoomed is identical to
    // one saved at 100 %.
    EXPECT_EQ(s.w().img1()->image(), seal);
    ASSERT_TRUE(s.c.SaveSealTo(dir.filePath("b.png")));
    EXPECT_EQ(QImage(dir.filePath("b.png")), QImage(dir.filePath("a.png")));

    s.w().findChild<QAction*>("N_zoom_actual")->trigger(); // Ctrl+0
    EXPECT_EQ(pane->zoom(), 1.0);
    EXPECT_EQ(s.w().img1()->size(), seal.size());
    EXPECT_EQ(s.w().findChild<QAction*>("N_zoom_actual")->shortcut(), QKeySequence("Ctrl+0"));
    SetMessageBoxHandler(nullptr);
}

TEST(SmallScreens, WindowFitsEightHundredBySixHundredWithEveryControlReachable)
{
    Shown s(QSize(800, 600));
    Tf_main& w = s.w();
    // The minimum size hint fits into 800 × 600, and each listed control is visible with its whole
    // rectangle inside the window.
    EXPECT_LE(w.minimumSizeHint().width(), 800);
    EXPECT_LE(w.minimumSizeHint().height(), 600);
    EXPECT_EQ(w.size(), QSize(800, 600));
    const QRect inside = w.rect();
    for (const char* name : {"BitBtn1", "btn_Input", "e_hxwz1", "E_path", "pnl1", "lbl_zoom", "ck_refresh"}) {
        QWidget* c = w.control(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_TRUE(c->isVisible()) << name;
        EXPECT_TRUE(inside.contains(QRect(c->mapTo(&w, QPoint(0, 0)), c->size()))) << name;
    }
    // The splitter moves both ways.
    auto* splitter = w.control<QSplitter>("Splitter1");
    // Halving gives any odd pixel to the second pane, for example 801 splits into 400 and 401.
    const int total = splitter->sizes()[0] + splitter->sizes()[1];
    splitter->setSizes({total / 2, total - total / 2});
    EXPECT_EQ(splitter->sizes()[0], total / 2);
    splitter->setSizes({total - 300, 300});
    EXPECT_EQ(splitter->sizes()[1], 300);
}

TEST(SmallScreens, EveryPageTabIsInViewAtOnce)
{
    // Each page control has a companion widget named after it plus "_tabs" holding one button per
    // page, named with "_tab" and the page index; at every window size all buttons must be visible
    // and inside that widget.
    for (const QSize size : {QSize(800, 600), QSize(1024, 768), QSize(1400, 1000)}) {
        Shown s(size);
        Tf_main& w = s.w();
        for (const char* name : {"PageControl2", "PageControl4", "PageControl5", "PageControl6", "pgc2"}) {
            auto* pages = w.control<QTabWidget>(name);
            ASSERT_NE(pages, nullptr) << name;
            // Bring the page control on screen.
            for (QWidget* p = pages; p; p = p->parentWidget())
                if (auto* outer = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                    outer->setCurrentWidget(p);
            QCoreApplication::processEvents();
            auto* rows = w.findChild<QWidget*>(QString(name) + "_tabs");
            ASSERT_NE(rows, nullptr) << name;
            EXPECT_TRUE(pages->isVisible()) << name; // the pages show under their tabs
            EXPECT_TRUE(pages->currentWidget()->isVisible()) << name;
            for (int i = 0; i < pages->count(); ++i) {
                auto* tab = rows->findChild<QAbstractButton*>(QString(name) + "_tab" + QString::number(i));
                ASSERT_NE(tab, nullptr) << name << i;
                EXPECT_EQ(tab->text(), pages->tabText(i));
                EXPECT_TRUE(tab->isVisible()) << name << i << " at " << size.width();
                EXPECT_TRUE(rows->rect().contains(tab->geometry())) << name << i << " at " << size.width();
            }
            // A tab clicked shows its page; a page chosen marks its tab.
            rows->findChild<QAbstractButton*>(QString(name) + "_tab1")->click();
            EXPECT_EQ(pages->currentIndex(), 1);
            pages->setCurrentIndex(0);
            EXPECT_TRUE(rows->findChild<QAbstractButton*>(QString(name) + "_tab0")->isChecked());
        }
    }
}

TEST(MessageBoxes, TitledExactlyAsAskedAndQtDialogsSpeakChinese)
{
    InstallMessageBoxes();
    Tf_main w;
    w.FormShow();
    // The window system appends a set display name to every title: there is none.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    // Each box carries exactly the title it was given.
    EXPECT_EQ(titleOfBoxOpenedBy([&] { ShowMessageBox("存盘成功!", &w, "提示", MB_OK); }), "提示");
    EXPECT_EQ(titleOfBoxOpenedBy([&] { ShowMessageBox("继续?", &w, "警告", MB_OKCANCEL | MB_ICONWARNING); }),
              "警告");
    // With no reporter installed, ShowErrorReport opens a box titled with the window's caption.
    SetErrorReporter(nullptr);
    EXPECT_EQ(titleOfBoxOpenedBy([] { ShowErrorReport("图像加载失败!"); }), "栩岚印坊 ver:7.71");
    SetMessageBoxHandler(nullptr);

    // The file dialog string is checked word for word; the others only have to differ from the
    // English source.
    ASSERT_TRUE(InstallQtTranslations());
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "查找范围：");
    EXPECT_NE(QCoreApplication::translate("QColorDialog", "Select Color"), "Select Color");
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}
