// The designer as a desktop program: windows that keep their place and fit the work area
// frame included, the keyboard, the labels that name what is shown, one instance per user,
// no file in the program's folder, and answers without a display.
#include "app/HelpWindows.h"
#include "app/PreviewPane.h"
#include "app/PrintPreview.h"
#include "app/SampleGallery.h"
#include "app/SealController.h"
#include "app/SingleInstance.h"
#include "app/Tf_main.h"
#include "app/UndoStack.h"
#include "app/WindowState.h"
#include "formats/FormatStore.h"
#include "formats/TFastIniFile.h"
#include "raster/BitmapOps.h"
#include "seal/SealComposition.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace qzs;

namespace {

QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The designer after its start-up, shown, as a user finds it.
struct Designer {
    SealController c;
    Designer()
    {
        QFile::remove(FormatFileFor("0"));
        c.window().show();
        c.window().finishStartup();
        QCoreApplication::processEvents();
    }
    ~Designer() { c.window().hide(); }
    Tf_main& window() { return c.window(); }
    template <class T = QWidget>
    T* control(const char* name) { return c.window().control<T>(name); }
};

// Runs `open`, which shows a modal window; once it has settled, `look` sees it, and it is
// closed. Returns false when no modal window showed.
bool whileModal(const std::function<void()>& open, const std::function<void(QWidget&)>& look)
{
    bool seen = false;
    int ticks = 0;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || ++ticks < 5) // the help windows place themselves 10 ms after showing
            return;
        poll.stop();
        seen = true;
        look(*modal);
        modal->close();
    });
    poll.start();
    open();
    poll.stop();
    return seen;
}

bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(10);
    return done();
}

// Focus on a control of a shown window, if the platform gives keyboard focus at all.
bool focusOn(QWidget* w)
{
    QApplication::setActiveWindow(w->window());
    w->setFocus();
    return waitFor([w] { return QApplication::focusWidget() == w || w->isAncestorOf(QApplication::focusWidget()); }, 500);
}

} // namespace

TEST(Desktop, MainWindowKeepsItsFrameOverTwoRestarts)
{
    QFile::remove(WindowStateFile());
    const QRect work = workArea();
    QRect chosen;
    {
        Tf_main w;
        w.show();
        w.finishStartup();
        QCoreApplication::processEvents();
        if (w.frameGeometry() == w.geometry())
            GTEST_SKIP() << "this platform draws no window frames";
        // The first start covers the work area with the whole window, title bar included.
        EXPECT_EQ(w.frameGeometry(), work);
        w.move(work.topLeft() + QPoint(30, 40));
        w.resize(700, 480);
        QCoreApplication::processEvents();
        chosen = w.frameGeometry();
        w.close();
    }
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const TFastIniFile ini(WindowStateFile());
        EXPECT_EQ(QPoint(ini.ReadInteger("f_main", "left", -1), ini.ReadInteger("f_main", "top", -1)), chosen.topLeft());
        Tf_main w;
        w.show();
        w.finishStartup();
        QCoreApplication::processEvents();
        EXPECT_EQ(w.frameGeometry(), chosen); // not a pixel up or down
        w.close();
    }
    QFile::remove(WindowStateFile());
}

TEST(Desktop, AStoredPlaceLargerThanTheWorkAreaComesBackWithItsWholeFrameOnIt)
{
    QFile::remove(WindowStateFile());
    const QRect work = workArea();
    {
        // The inside as large as the work area: the title bar of such a window was off the top.
        TFastIniFile ini(WindowStateFile());
        for (const char* sec : {"f_main", "f_help"}) {
            ini.WriteInteger(sec, "left", work.left());
            ini.WriteInteger(sec, "top", work.top());
            ini.WriteInteger(sec, "width", work.width());
            ini.WriteInteger(sec, "height", work.height());
        }
        ini.UpdateFile();
    }
    Tf_main w;
    w.show();
    w.finishStartup();
    QCoreApplication::processEvents();
    EXPECT_TRUE(work.contains(w.frameGeometry()));
    w.hide();
    Tf_help help;
    help.show();
    help.fillWorkArea();
    QCoreApplication::processEvents();
    EXPECT_TRUE(work.contains(help.frameGeometry()));
    help.hide();
    QFile::remove(WindowStateFile());
}

TEST(Desktop, EveryWindowFitsTheWorkAreaFrameIncluded)
{
    QFile::remove(WindowStateFile());
    Designer d;
    const QRect work = workArea();
    EXPECT_TRUE(work.contains(d.window().frameGeometry()));
    const struct {
        const char* what;
        std::function<void()> open;
    } windows[] = {
        {"帮助", [&] { d.window().action("N9")->trigger(); }},
        {"软件许可协议", [&] { d.window().action("N24")->trigger(); }},
        {"印章知识", [&] { d.window().action("N39")->trigger(); }},
        {"关于", [&] { d.window().action("N7")->trigger(); }},
        {"调用格式", [&] { d.window().action("N17")->trigger(); }},
        {"保存为格式", [&] { d.window().action("N16")->trigger(); }},
        {"打印图章", [&] { d.window().action("N42")->trigger(); }},
        {"查看图章示例", [&] { d.control<QPushButton>("btn_sample")->click(); }},
        {"马赛克/柔化", [&] { d.control<QPushButton>("btn_mosaic")->click(); }},
        {"图像透明度", [&] { d.control<QPushButton>("btn_transparency")->click(); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.what);
        QRect frame;
        ASSERT_TRUE(whileModal(w.open, [&](QWidget& m) { frame = m.frameGeometry(); }));
        EXPECT_TRUE(work.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
    }
    QFile::remove(WindowStateFile());
}

TEST(Desktop, AltAndALetterNeverTypesIntoAField)
{
    Designer d;
    auto* width = d.control("e_width");
    auto* arc = d.control<QLineEdit>("e_hxwz1");
    ASSERT_NE(width, nullptr);
    ASSERT_NE(arc, nullptr);
    QMenu* help = nullptr;
    for (QAction* a : d.window().menuBar()->actions())
        if (a->text() == "帮助(&H)")
            help = a->menu();
    ASSERT_NE(help, nullptr);
    const struct {
        QWidget* field;
        Qt::Key key;
        bool opensHelp;
    } cases[] = {
        {width, Qt::Key_H, true}, {width, Qt::Key_Q, false}, {arc, Qt::Key_H, true}, {arc, Qt::Key_K, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString() + " Alt+" + QKeySequence(c.key).toString().toStdString());
        if (!focusOn(c.field))
            GTEST_SKIP() << "no keyboard focus on this platform";
        const QString before = c.field->property("text").toString();
        QTest::keyClick(c.field, c.key, Qt::AltModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(c.field->property("text").toString(), before);
        EXPECT_EQ(help->isVisible(), c.opensHelp);
        help->hide();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(d.c.composition().design().value("e_width"), 40);
}

TEST(Desktop, MenusCarryMnemonicsAndTheUsualShortcuts)
{
    Tf_main w;
    QStringList titles;
    for (QAction* a : w.menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, QStringList({"文件(&F)", "编辑(&E)", "格式(&O)", "系统(&S)", "帮助(&H)"}));

    const struct {
        const char* action;
        QKeySequence::StandardKey key;
        Qt::Key letter;
    } keys[] = {
        {"N2", QKeySequence::Save, Qt::Key_S},
        {"N42", QKeySequence::Print, Qt::Key_P},
        {"b_close", QKeySequence::Quit, Qt::Key_Q},
    };
    w.show();
    if (!focusOn(w.control("e_hxwz1")))
        GTEST_SKIP() << "no keyboard focus on this platform";
    for (const auto& k : keys) {
        SCOPED_TRACE(k.action);
        QAction* a = w.action(k.action);
        // The desktop's own keys for the command, and Ctrl + the letter where it has none.
        for (const QKeySequence& standard : QKeySequence::keyBindings(k.key))
            EXPECT_TRUE(a->shortcuts().contains(standard)) << standard.toString().toStdString();
        EXPECT_TRUE(a->shortcuts().contains(QKeySequence(Qt::CTRL | k.letter)));
        // Pressed in a text box, the key reaches the command, not the box.
        QSignalSpy triggered(a, &QAction::triggered);
        if (k.key == QKeySequence::Quit)
            a->disconnect(&w); // keep the window for the other keys
        QTest::keyClick(w.control("e_hxwz1"), k.letter, Qt::ControlModifier);
        EXPECT_EQ(triggered.count(), 1);
    }
    EXPECT_EQ(w.action("N9")->shortcut(), QKeySequence(QKeySequence::HelpContents));
    w.hide();
}

TEST(Desktop, ZoomLabelFollowsADesignOfAnotherSizeInFitToWindowMode)
{
    Designer d;
    d.window().resize(1000, 700);
    QCoreApplication::processEvents();
    auto* label = d.control<QLabel>("lbl_zoom");
    PreviewPane* pane = d.window().previewPane();
    d.window().findChild<QAction*>("N_zoom_fit")->trigger();
    const QString before = label->text();
    EXPECT_EQ(before, pane->zoomText());
    // A design twice as large in another resolution: drawn at another factor.
    d.c.LoadDesignAsStep([](SealComposition& c) {
        c.design().setValue("e_width", 60);
        c.design().setValue("e_height", 60);
        c.design().setValue("se_qxd", 300);
    });
    QCoreApplication::processEvents();
    EXPECT_NE(pane->zoomText(), before);
    EXPECT_EQ(label->text(), pane->zoomText());
    EXPECT_EQ(label->text(), "缩放 " + QString::number(std::lround(pane->zoom() * 100)) + "% (适合窗口)");
}

TEST(Desktop, UndoingAFormatLoadBringsBackTheNameOfTheDesignBefore)
{
    Designer d;
    auto* label = d.control<QLabel>("Label75");
    const QString first = label->text();
    d.c.SaveSlot(7, "财务章");
    const QString saved = label->text();
    EXPECT_EQ(saved, "保存为格式7:财务章");
    d.control<QLineEdit>("e_fw1")->setText("合同专用章"); // an edit after saving
    d.c.history().flush();
    d.c.LoadSlot(7, "格式07:财务章");
    EXPECT_EQ(label->text(), "调用格式07:财务章");

    const struct {
        bool undo;
        const char* label;
    } steps[] = {
        {true, "保存为格式7:财务章"}, // the load undone: the design saved as format 7, edited
        {true, "保存为格式7:财务章"}, // the edit undone: the design as it was saved
        {false, "保存为格式7:财务章"},
        {false, "调用格式07:财务章"},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(s.undo ? d.c.history().undo() : d.c.history().redo());
        EXPECT_EQ(label->text(), QString::fromUtf8(s.label));
    }
    // A sample loaded and undone: the format is named again.
    d.c.LoadDesign(QDir::cleanPath(testDataPath("../../data/samples.ini")), 3, "财务专用章");
    EXPECT_EQ(label->text(), "调用财务专用章");
    ASSERT_TRUE(d.c.history().undo());
    EXPECT_EQ(label->text(), "调用格式07:财务章");
    // Before the save, the first start's name.
    while (d.c.history().undo()) {
    }
    EXPECT_EQ(label->text(), "保存为格式7:财务章"); // the saved design is where undo stops
    EXPECT_NE(first, label->text());
}

TEST(Desktop, ThePrintPanelSpeaksChinese)
{
    TPrintPanel panel;
    auto* modes = panel.findChild<QComboBox*>("cbb_size_mode");
    ASSERT_NE(modes, nullptr);
    QStringList items;
    for (int i = 0; i < modes->count(); ++i)
        items << modes->itemText(i);
    EXPECT_EQ(items, QStringList({"原始大小", "适合页面", "拉伸到页面", "指定大小"}));
    auto* gamma = panel.findChild<QWidget*>("se_gamma");
    auto* form = qobject_cast<QFormLayout*>(gamma->parentWidget()->layout());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(form->labelForField(gamma))->text(), "伽马");
    // No Latin word anywhere on the panel but the file type's name.
    const QRegularExpression latin("[A-Za-z]{2,}");
    QStringList texts = items;
    for (QLabel* l : panel.findChildren<QLabel*>())
        texts << l->text();
    for (QGroupBox* g : panel.findChildren<QGroupBox*>())
        texts << g->title();
    for (QPushButton* b : panel.findChildren<QPushButton*>())
        texts << b->text();
    for (QComboBox* c : panel.findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i)
            texts << c->itemText(i);
    for (const QString& t : texts)
        EXPECT_FALSE(QString(t).remove("PDF").contains(latin)) << t.toStdString();
}

TEST(Desktop, TheHelpSaysWhatTheBinarizedSaveGives)
{
    // The binarized seal has black and white pixels only, as the help says.
    SealComposition c;
    c.ApplyAllControls();
    c.Generate();
    QImage seal = c.storedSeal();
    BinarizeBitmap(seal, 128);
    QSet<QRgb> colours;
    for (int y = 0; y < seal.height(); ++y)
        for (int x = 0; x < seal.width(); ++x)
            colours.insert(seal.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(colours, QSet<QRgb>({0x000000, 0xFFFFFF}));
    const QString help = Tf_help::HelpText();
    EXPECT_TRUE(help.contains("得到只有黑白两色的图章再打印"));
    EXPECT_FALSE(help.contains("红白"));
}

TEST(Desktop, ASecondStartBringsTheFirstWindowToTheFrontAndEnds)
{
    QTemporaryDir runtime; // private, as the runtime folder is
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SingleInstance first(runtime.path());
    ASSERT_TRUE(first.tryAcquire());
    Tf_main w;
    QObject::connect(&first, &SingleInstance::showRequested, &w, [&w] { BringToFront(&w); });
    w.show();
    w.showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.isMinimized());

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(QZS_APP_PATH), {});
    ASSERT_TRUE(second.waitForStarted());
    // The second start ends by itself, with no window of its own.
    EXPECT_TRUE(waitFor([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(waitFor([&] { return !w.isMinimized(); }));
    EXPECT_TRUE(w.isVisible());
    w.hide();
}

TEST(Desktop, NothingIsWrittenIntoTheProgramsFolder)
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QStringList before = programFolder.entryList(QDir::Files | QDir::Hidden);
    {
        Designer d;
        // The commands that keep files of their own: printing, the help and tool windows,
        // the format store, and closing.
        whileModal([&] { d.window().action("N42")->trigger(); }, [](QWidget&) {});
        whileModal([&] { d.window().action("N9")->trigger(); }, [](QWidget&) {});
        whileModal([&] { d.control<QPushButton>("btn_mosaic")->click(); }, [](QWidget&) {});
        d.c.SaveSlot(3, "合同章");
        SaveFormState(&d.window(), QString(), 1); // the state file without a name given
        d.window().close();
    }
    EXPECT_EQ(programFolder.entryList(QDir::Files | QDir::Hidden), before);
    const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    EXPECT_TRUE(QFileInfo(config + "/QzStampora/Print.cfg").size() > 0);
    EXPECT_TRUE(QFileInfo(config + "/QzStampora0.ini").size() > 0);
}

TEST(Desktop, VersionAndHelpAnswerWithoutADisplay)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(var);
    const struct {
        const char* option;
        const char* says;
    } cases[] = {
        {"--version", "qzstampora 7.71\n"},
        {"--help", "usage: qzstampora [--screenshot FILE]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QZS_APP_PATH), {c.option});
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.says))) << out.toStdString();
        EXPECT_TRUE(p.readAllStandardError().isEmpty());
    }
}
