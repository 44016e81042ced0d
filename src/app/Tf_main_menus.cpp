// The menu bar of the main window.
#include "app/ErrorReport.h"
#include "app/ControlNames.h"
#include "app/HelpWindows.h"
#include "app/Tf_main.h"

#include <QActionGroup>
#include <QKeySequence>
#include <QList>
#include <QMenuBar>

namespace qzs {

namespace Command = Control::Command;

namespace {
// One menu entry. name is both the action's object name and its key in m_actions. caption is
// source text marked with QT_TR_NOOP and translated when the menu is built. separatorBefore adds a
// separator above the entry.
struct MenuItem {
    const char* name;
    const char* caption;
    bool separatorBefore = false;
};
} // namespace

// Creates the four menus and the language submenu and gives three commands their shortcuts. Only
// Exit, DesktopShortcut, Help, Licence, SealKnowledge and About are connected here; the others are
// only created and registered under their names.
void Tf_main::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(Control::MenuBar);

    // Each action is registered in m_actions under its object name, which is how action() finds it
    // later.
    auto addMenu = [&](const QString& title, std::initializer_list<MenuItem> items) {
        QMenu* menu = bar->addMenu(title);
        for (const MenuItem& it : items) {
            if (it.separatorBefore)
                menu->addSeparator();
            // tr() finds a translation here because every caption was marked with QT_TR_NOOP in
            // Tf_main's context.
            QAction* a = menu->addAction(tr(it.caption));
            a->setObjectName(QLatin1String(it.name));
            m_actions.insert(a->objectName(), a);
        }
        return menu;
    };

    // Alt + the letter opens a menu, as Chinese programs mark it after the title.
    addMenu(tr("文件(&F)"), {{Command::SaveSeal, QT_TR_NOOP("保存图章")},
                         {Command::PrintSeal, QT_TR_NOOP("打印图章")},
                         {Command::SaveSealBinarized, QT_TR_NOOP("按指定阀值对图章进行二值化保存")},
                         {Command::ChooseFormat, QT_TR_NOOP("调用格式"), true},
                         {Command::SaveAsFormat, QT_TR_NOOP("保存为格式")},
                         {Command::ExportFormats, QT_TR_NOOP("格式文件另存"), true},
                         {Command::ImportFormats, QT_TR_NOOP("导入格式文件")},
                         {Command::Exit, QT_TR_NOOP("退出"), true}});
    addMenu(tr("格式(&O)"), {{Command::BackgroundColour, QT_TR_NOOP("底色")},
                         {Command::FrameColour, QT_TR_NOOP("边框颜色"), true},
                         {Command::LineColour, QT_TR_NOOP("线颜色")},
                         {Command::ArcFont, QT_TR_NOOP("弧形文字字体"), true},
                         {Command::SubTextFont, QT_TR_NOOP("副文文字字体")},
                         {Command::SolidStarFont, QT_TR_NOOP("实心五星字体")},
                         {Command::HollowStarFont, QT_TR_NOOP("空心五星字体")},
                         {Command::FreeTextFont, QT_TR_NOOP("自定义文字字体")},
                         {Command::StarColour, QT_TR_NOOP("五星颜色"), true},
                         {Command::ArcColour, QT_TR_NOOP("弧形文字颜色")},
                         {Command::SubTextColour, QT_TR_NOOP("副文文字颜色")},
                         {Command::FreeTextColour, QT_TR_NOOP("自定义文字颜色")},
                         {Command::ColourOfAll, QT_TR_NOOP("五星/边框/线/弧形文字/副文/自定义文字颜色"), true},
                         {Command::ScaleToResolution, QT_TR_NOOP("按清晰度缩放图章..."), true}});
    // The system menu is kept so that the language submenu can be put inside it.
    QMenu* system = addMenu(tr("系统(&S)"), {{Command::NoSkin, QT_TR_NOOP("不使用皮肤外观")},
                                          {Command::DesktopShortcut, QT_TR_NOOP("生成桌面快捷图标")},
                                          {Command::RestoreDefaults, QT_TR_NOOP("恢复默认设置"), true}});
    addMenu(tr("帮助(&H)"), {{Command::Help, QT_TR_NOOP("帮助")},
                         {Command::SealKnowledge, QT_TR_NOOP("印章知识")},
                         {Command::Licence, QT_TR_NOOP("软件许可协议")},
                         {Command::About, QT_TR_NOOP("关于"), true}});

    // The language of the next start, before the separator of 恢复默认设置. Under the
    // program's own texts the title names itself in both languages, so that a reader of
    // either finds it; each language is named in its own.
    auto* languages = new QMenu(tr("语言/Language"), system);
    const QList<QAction*> systemItems = system->actions();
    // actions() includes separators. The entry just before 恢复默认设置 is the separator its
    // separatorBefore added, so the submenu goes above that separator and right after the desktop
    // shortcut item.
    system->insertMenu(systemItems.at(systemItems.indexOf(action(Command::RestoreDefaults)) - 1), languages);
    // The submenu's own action gets a name, so it can be found like the other commands.
    languages->menuAction()->setObjectName(Command::LanguageMenu);
    // An action group is exclusive by default, so only one of the three languages is checked at a
    // time.
    auto* languageGroup = new QActionGroup(languages);
    // Only the automatic item goes through tr(). The Chinese and English captions are fixed
    // strings, so each language keeps its own name under either translation.
    const std::pair<const char*, QString> languageItems[] = {{Command::LanguageAutomatic, tr("自动/Automatic")},
                                                             {Command::LanguageChinese, QStringLiteral("中文")},
                                                             {Command::LanguageEnglish, QStringLiteral("English")}};
    for (const auto& [name, caption] : languageItems) {
        QAction* a = languages->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        languageGroup->addAction(a);
        m_actions.insert(a->objectName(), a);
    }
    // Automatic is checked at start; this function does not read any saved choice.
    action(Command::LanguageAutomatic)->setChecked(true);

    // The desktop's usual keys; where its key scheme has none for a command (no Quit key
    // on some), Ctrl + the letter as everywhere else.
    auto keys = [](QKeySequence::StandardKey key, QKeyCombination usual) {
        // keyBindings can return an empty list where the platform has no binding. For example,
        // with no Quit binding, Exit gets only Ctrl+Q. When the platform binding is already the
        // usual key, it is not added twice.
        QList<QKeySequence> list = QKeySequence::keyBindings(key);
        if (!list.contains(QKeySequence(usual)))
            list.append(QKeySequence(usual));
        return list;
    };
    action(Command::SaveSeal)->setShortcuts(keys(QKeySequence::Save, Qt::CTRL | Qt::Key_S));
    action(Command::PrintSeal)->setShortcuts(keys(QKeySequence::Print, Qt::CTRL | Qt::Key_P));
    action(Command::Exit)->setShortcuts(keys(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q));
    // Help gets only the platform's HelpContents keys, with no fallback key.
    action(Command::Help)->setShortcuts(QKeySequence::HelpContents);

    // There is no skin engine here; the item only records the choice.
    action(Command::NoSkin)->setCheckable(true);
    action(Command::NoSkin)->setChecked(false);
    action(Command::DesktopShortcut)->setCheckable(true);
    // The desktop shortcut item starts checked, the skin item unchecked.
    action(Command::DesktopShortcut)->setChecked(true);

    connect(action(Command::Exit), &QAction::triggered, this, [this] { guarded([this] { close(); }); });
    // A checkable action changes its checked state before it emits triggered, so the handler sees
    // the new choice.
    connect(action(Command::DesktopShortcut), &QAction::triggered, this,
            [this] { guarded([this] { createDesktopShortcutIfChosen(); }); });

    // The text window and the about window live for one showing.
    auto showText = [this](const QString& caption, const QString& text) {
        // The window lives on the stack with the main window as its parent; exec blocks until it
        // closes, and it is destroyed on return.
        Tf_help help(this);
        // With an empty caption, Tf_help keeps its own title and text; the Help command uses this
        // case.
        if (!caption.isEmpty()) {
            help.setWindowTitle(caption);
            help.setText(text);
        }
        help.exec();
    };
    // Each connection holds its own copy of showText, so the lambda outlives this function.
    connect(action(Command::Help), &QAction::triggered, this, [showText] { guarded([&] { showText({}, {}); }); });
    connect(action(Command::Licence), &QAction::triggered, this,
            [this, showText] { guarded([&] { showText(tr("软件许可协议"), Tf_help::LicenceText()); }); });
    connect(action(Command::SealKnowledge), &QAction::triggered, this,
            [this, showText] { guarded([&] { showText(tr("公章尺寸大小规定"), Tf_help::SealSizeText()); }); });
    connect(action(Command::About), &QAction::triggered, this, [this] {
        guarded([this] {
            Tf_about about(this);
            about.exec();
        });
    });
}

// Returns a null pointer for a name that was never registered. The direct calls in buildMenus only
// work because every name they use is inserted above them.
QAction* Tf_main::action(const QString& name) const
{
    return m_actions.value(name);
}

} // namespace qzs
