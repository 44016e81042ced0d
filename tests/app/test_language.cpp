// The designer's language at start: the settings file's choice, else the locale; the
// program's texts and Qt's dialogs go together.
#include "app/ErrorReport.h"
#include "app/FormatDialogs.h"
#include "app/HelpWindows.h"
#include "app/PrintPreview.h"
#include "app/QtTranslations.h"
#include "app/SampleGallery.h"
#include "app/SealController.h"
#include "app/Tf_main.h"
#include "app/Tf_mosaic.h"
#include "app/Tf_tmd.h"
#include "formats/FormatStore.h"
#include "formats/Language.h"
#include "raster/ImageWriters.h"
#include "seal/Folders.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTabBar>
#include <QTextEdit>

using namespace qzs;

namespace {

// What the user sees of both translations: the help's first line and a button of Qt's.
struct Seen {
    QString helpTitle, cancel;
};

Seen startWith(const char* storedChoice, const char* lang)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("QzStampora0.ini");
    if (storedChoice)
        WriteLanguageChoice(settings, *storedChoice == 'e' ? LanguageChoice::English
                                      : *storedChoice == 'z' ? LanguageChoice::Chinese
                                                             : LanguageChoice::Automatic);
    qputenv("LANG", lang);
    InstallTranslations(settings, QStringLiteral(QZS_QM_DIR));
    return {Tf_help::HelpText().section('\n', 0, 0), QCoreApplication::translate("QPlatformTheme", "Cancel")};
}

} // namespace

TEST(DesignerLanguage, SettingsChoiceOverridesTheLocaleAndQtsDialogsFollow)
{
    const QByteArray lang = qgetenv("LANG"), messages = qgetenv("LC_MESSAGES");
    const auto restore = qScopeGuard([&] {
        qputenv("LANG", lang);
        qputenv("LC_MESSAGES", messages);
        InstallProgramTranslation(Language::Chinese);
        InstallQtTranslations(Language::Chinese);
    });
    qunsetenv("LC_MESSAGES");
    const QString english = "QzStampora Help", chinese = "栩岚印坊 使用帮助";
    struct Case {
        const char* stored; // nullptr: no key at all
        const char* lang;
        QString helpTitle;
        bool qtInChinese;
    };
    const Case cases[] = {
        {"en", "zh_CN.UTF-8", english, false},
        {"zh", "en_US.UTF-8", chinese, true},
        {"auto", "en_US.UTF-8", english, false},
        {"auto", "zh_CN.UTF-8", chinese, true},
        {nullptr, "en_US.UTF-8", english, false},
        {nullptr, "C.UTF-8", chinese, true},
        {"en", "C", english, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " / " + c.lang);
        const Seen seen = startWith(c.stored, c.lang);
        EXPECT_EQ(seen.helpTitle, c.helpTitle);
        if (c.qtInChinese)
            EXPECT_NE(seen.cancel, "Cancel");
        else
            EXPECT_EQ(seen.cancel, "Cancel");
    }
}

// The help windows' three texts have English versions with their paragraphs in place.
TEST(DesignerLanguage, HelpTextsInEnglishKeepTheirShape)
{
    const auto restore = qScopeGuard([] { InstallProgramTranslation(Language::Chinese); });
    const QString texts[] = {Tf_help::HelpText(), Tf_help::LicenceText(), Tf_help::SealSizeText()};
    ASSERT_TRUE(InstallProgramTranslation(Language::English, QStringLiteral(QZS_QM_DIR)));
    const QString english[] = {Tf_help::HelpText(), Tf_help::LicenceText(), Tf_help::SealSizeText()};
    static const QRegularExpression han(QStringLiteral("[\\x{3400}-\\x{9fff}]"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(english[i].contains(han)) << english[i].toStdString();
        EXPECT_EQ(english[i].count("\n\n"), texts[i].count("\n\n")) << english[i].toStdString();
        EXPECT_EQ(english[i].count('\n'), texts[i].count('\n')) << english[i].toStdString();
    }
}

namespace {

bool holdsCjk(const QString& text)
{
    // CJK symbols, kana and ideographs; full-width forms
    static const QRegularExpression cjk(QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(cjk);
}

// Every text a window shows, its tool tips and its menus' included, that holds CJK
// characters, one a line; `seal` names the controls whose texts are the seal's own (the design's
// text boxes are never looked into).
std::string cjkTextsOf(QWidget* window, const QSet<QString>& seal = {})
{
    QStringList found;
    auto check = [&](const QObject* o, const char* what, const QString& text) {
        if (holdsCjk(text) && !seal.contains(o->objectName()))
            found << o->objectName() + " (" + what + "): " + text;
    };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        check(w, "tool tip", w->toolTip());
        check(w, "status tip", w->statusTip());
        check(w, "what's this", w->whatsThis());
        check(w, "window title", w->windowTitle());
        if (auto* l = qobject_cast<QLabel*>(w)) {
            check(w, "label", l->text());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            check(w, "button", b->text());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            check(w, "group", g->title());
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i) {
                check(w, "tab", bar->tabText(i));
                check(w, "tab tip", bar->tabToolTip(i));
            }
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                check(w, "item", c->itemText(i));
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i) {
                check(w, "item", list->item(i)->text());
                check(w, "item tip", list->item(i)->toolTip());
            }
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            check(w, "text", memo->toPlainText());
        } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            check(w, "text", rich->toPlainText());
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            check(w, "placeholder", e->placeholderText());
        } else if (auto* m = qobject_cast<QMenu*>(w)) {
            check(w, "menu", m->title());
        }
        for (QAction* a : w->actions()) {
            check(a, "action", a->text());
            check(a, "action tip", a->toolTip());
        }
    }
    return found.join('\n').toStdString();
}

// Records the message boxes as "caption:text".
struct Boxes {
    QStringList shown;
    Boxes()
    {
        SetMessageBoxHandler([this](const QString& text, QObject*, const QString& caption, unsigned) {
            shown << caption + ":" + text;
            return IDOK;
        });
    }
    ~Boxes() { SetMessageBoxHandler(nullptr); }
};

void startUp(SealController& c)
{
    c.window().FormShow();
    c.window().finishStartup();
}

QString checkedLanguage(Tf_main& w)
{
    QString checked;
    for (const char* name : {"N_language_auto", "N_language_zh", "N_language_en"})
        if (w.action(name)->isChecked())
            checked += QLatin1String(name);
    return checked;
}

} // namespace

// Chosen in the settings, English reaches every window of the designer: its menus, pages,
// captions, buttons, tool tips, the status line, the tool windows, printing, the help and
// about windows. Only the seal's own texts stay as they are.
TEST(DesignerLanguage, InEnglishNoWindowShowsChineseButTheSealsOwnTexts)
{
    const auto restore = qScopeGuard([] { InstallProgramTranslation(Language::Chinese); });
    QFile::remove(FormatFileFor("0"));
    QFile::remove(FormatFileFor("1"));
    ForceFolder(DataFolder());
    WriteLanguageChoice(FormatFileFor("0"), LanguageChoice::English);
    ASSERT_EQ(InstallTranslations(FormatFileFor("0"), QStringLiteral(QZS_QM_DIR)), Language::English);
    ASSERT_EQ(ShownLanguage(), Language::English);

    SealController c;
    startUp(c);
    Tf_main& w = c.window();
    EXPECT_EQ(w.windowTitle(), "QzStampora 7.71");
    EXPECT_EQ(checkedLanguage(w), "N_language_en");
    // Its own name is how a reader finds a language; the full-width digits are the
    // page's content.
    const QSet<QString> seal = {"N_language_zh", "Memo1"};
    EXPECT_EQ(cjkTextsOf(&w, seal), "");
    // the status line while generating
    w.setStatus(QCoreApplication::translate("qzs", "正在生成图章,请等待......"));
    EXPECT_FALSE(holdsCjk(w.control<QLabel>("pnl1")->text()));
    w.setStatus({});

    QTemporaryDir dir;
    {
        Boxes boxes;
        ASSERT_TRUE(c.SaveSealTo(dir.filePath("seal.png")));
        EXPECT_EQ(boxes.shown, QStringList({"Notice:Saved."}));
    }

    Tf_gsxz choose(FormatFileFor("1"), &w);
    EXPECT_EQ(cjkTextsOf(&choose), "");
    Tf_gs_save save(FormatFileFor("1"), &w);
    EXPECT_EQ(cjkTextsOf(&save), "");

    // the samples' names are seals of their own
    Tf_samples gallery(QDir::cleanPath(testDataPath("../../data/samples.ini")), {}, &w);
    EXPECT_EQ(cjkTextsOf(&gallery, {"lst_samples"}), "");

    Tf_mosaic mosaic(MosaicSourceOf(c.composition()), &w);
    EXPECT_EQ(cjkTextsOf(&mosaic), "");
    mosaic.setSeed(7);
    mosaic.runSoften();
    mosaic.waitForRun();
    EXPECT_EQ(mosaic.statusText(), "Done");

    Tf_tmd transparency(c.composition().preview(), 96, HelpTextPicture(w), &w);
    EXPECT_EQ(cjkTextsOf(&transparency), "");

    TPrintPreview print(c.composition().preview(), 96, PrintConfig{}, &w);
    EXPECT_EQ(cjkTextsOf(print.dialog()), "");

    Tf_help help(&w);
    EXPECT_EQ(cjkTextsOf(&help), "");
    for (const QString& text : {Tf_help::LicenceText(), Tf_help::SealSizeText()}) {
        help.setText(text);
        EXPECT_EQ(cjkTextsOf(&help), "");
    }
    Tf_about about(&w);
    EXPECT_EQ(cjkTextsOf(&about), "");
    EXPECT_EQ(about.windowTitle(), "About QzStampora");
    EXPECT_FALSE(holdsCjk(AppTitleText()));
}

// Under the C locale the designer keeps its own texts: every menu exactly as it was, with
// the language menu added to 系统.
TEST(DesignerLanguage, UnderTheCLocaleTheMenusAreTheProgramsOwn)
{
    QTemporaryDir dir;
    ASSERT_EQ(InstallTranslations(dir.filePath("QzStampora0.ini"), QStringLiteral(QZS_QM_DIR)), Language::Chinese);
    Tf_main w;
    std::function<QStringList(QMenu*)> itemsOf = [&](QMenu* menu) {
        QStringList items;
        for (QAction* a : menu->actions())
            items << (a->isSeparator() ? QString("-") : a->text())
                  << (a->menu() ? "[" + itemsOf(a->menu()).join('|') + "]" : QString());
        items.removeAll(QString());
        return items;
    };
    QStringList menus;
    for (QAction* a : w.menuBar()->actions())
        menus << a->text() + ": " + itemsOf(a->menu()).join('|');
    EXPECT_EQ(menus, QStringList({
                         "文件(&F): 保存图章|打印图章|按指定阀值对图章进行二值化保存|-|调用格式|保存为格式|-|"
                         "格式文件另存|导入格式文件|-|退出",
                         "编辑(&E): 撤销|重做|-|放大预览|缩小预览|实际像素|适合窗口",
                         "格式(&O): 底色|-|边框颜色|线颜色|-|弧形文字字体|副文文字字体|实心五星字体|空心五星字体|"
                         "自定义文字字体|-|五星颜色|弧形文字颜色|副文文字颜色|自定义文字颜色|-|"
                         "五星/边框/线/弧形文字/副文/自定义文字颜色|-|按清晰度缩放图章...",
                         "系统(&S): 不使用皮肤外观|生成桌面快捷图标|语言/Language|[自动/Automatic|中文|English]|-|"
                         "恢复默认设置",
                         "帮助(&H): 帮助|印章知识|软件许可协议|-|关于",
                     }));
    w.FormShow();
    EXPECT_EQ(w.windowTitle(), "栩岚印坊 ver:7.71");
}

// "语言/Language" keeps its choice in the settings for the next start, says so when the
// next start will speak another language, and shows what the settings hold.
TEST(DesignerLanguage, TheLanguageMenuKeepsTheChoiceForTheNextStart)
{
    const QString settings = FormatFileFor("0");
    QFile::remove(settings);
    const QString notice = "提示:语言在程序重新启动后切换。\nThe language changes after a restart.";
    {
        Boxes boxes;
        SealController c;
        Tf_main& w = c.window();
        EXPECT_EQ(checkedLanguage(w), "N_language_auto");
        w.action("N_language_en")->trigger();
        EXPECT_EQ(ReadLanguageChoice(settings), LanguageChoice::English);
        EXPECT_EQ(checkedLanguage(w), "N_language_en");
        EXPECT_EQ(boxes.shown, QStringList({notice}));
        // the texts shown now are the program's own, which the C locale keeps: nothing to say
        boxes.shown.clear();
        w.action("N_language_zh")->trigger();
        EXPECT_EQ(ReadLanguageChoice(settings), LanguageChoice::Chinese);
        w.action("N_language_auto")->trigger();
        EXPECT_EQ(ReadLanguageChoice(settings), LanguageChoice::Automatic);
        EXPECT_EQ(boxes.shown, QStringList());
        w.action("N_language_en")->trigger();
        w.close(); // the settings stored at closing keep the choice
    }
    EXPECT_EQ(ReadLanguageChoice(settings), LanguageChoice::English);
    SealController again;
    EXPECT_EQ(checkedLanguage(again.window()), "N_language_en");

    // A settings file that cannot be written: the error is reported and the menu shows
    // what the next start will take.
    QStringList reports;
    SetErrorReporter([&](const QString& text) { reports << text; });
    const auto noReporter = qScopeGuard([] { SetErrorReporter({}); });
    ASSERT_TRUE(QFile::remove(settings));
    ASSERT_TRUE(QDir().mkpath(settings));
    const auto removeFolder = qScopeGuard([&] { QDir(settings).removeRecursively(); });
    again.window().action("N_language_zh")->trigger();
    EXPECT_EQ(reports.size(), 1);
    EXPECT_EQ(checkedLanguage(again.window()), "N_language_auto");
}
