// The menu bar of the main window.
#include "app/ErrorReport.h"
#include "app/ControlNames.h"
#include "app/HelpWindows.h"
#include "app/Tf_main.h"

#include <QKeySequence>
#include <QMenuBar>

namespace qzs {

namespace Command = Control::Command;

namespace {
struct MenuItem {
    const char* name;
    const char* caption;
    bool separatorBefore = false;
};
} // namespace

void Tf_main::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(Control::MenuBar);

    auto addMenu = [&](const QString& title, std::initializer_list<MenuItem> items) {
        QMenu* menu = bar->addMenu(title);
        for (const MenuItem& it : items) {
            if (it.separatorBefore)
                menu->addSeparator();
            QAction* a = menu->addAction(QString::fromUtf8(it.caption));
            a->setObjectName(QLatin1String(it.name));
            m_actions.insert(a->objectName(), a);
        }
        return menu;
    };

    // Alt + the letter opens a menu, as Chinese programs mark it after the title.
    addMenu("文件(&F)", {{Command::SaveSeal, "保存图章"},
                     {Command::PrintSeal, "打印图章"},
                     {Command::SaveSealBinarized, "按指定阀值对图章进行二值化保存"},
                     {Command::ChooseFormat, "调用格式", true},
                     {Command::SaveAsFormat, "保存为格式"},
                     {Command::ExportFormats, "格式文件另存", true},
                     {Command::ImportFormats, "导入格式文件"},
                     {Command::Exit, "退出", true}});
    addMenu("格式(&O)", {{Command::BackgroundColour, "底色"},
                     {Command::FrameColour, "边框颜色", true},
                     {Command::LineColour, "线颜色"},
                     {Command::ArcFont, "弧形文字字体", true},
                     {Command::SubTextFont, "副文文字字体"},
                     {Command::SolidStarFont, "实心五星字体"},
                     {Command::HollowStarFont, "空心五星字体"},
                     {Command::FreeTextFont, "自定义文字字体"},
                     {Command::StarColour, "五星颜色", true},
                     {Command::ArcColour, "弧形文字颜色"},
                     {Command::SubTextColour, "副文文字颜色"},
                     {Command::FreeTextColour, "自定义文字颜色"},
                     {Command::ColourOfAll, "五星/边框/线/弧形文字/副文/自定义文字颜色", true},
                     {Command::ScaleToResolution, "按清晰度缩放图章...", true}});
    addMenu("系统(&S)", {{Command::NoSkin, "不使用皮肤外观"},
                     {Command::DesktopShortcut, "生成桌面快捷图标"},
                     {Command::RestoreDefaults, "恢复默认设置", true}});
    addMenu("帮助(&H)", {{Command::Help, "帮助"},
                     {Command::SealKnowledge, "印章知识"},
                     {Command::Licence, "软件许可协议"},
                     {Command::About, "关于", true}});

    // The desktop's usual keys; where its key scheme has none for a command (no Quit key
    // on some), Ctrl + the letter as everywhere else.
    auto keys = [](QKeySequence::StandardKey key, QKeyCombination usual) {
        QList<QKeySequence> list = QKeySequence::keyBindings(key);
        if (!list.contains(QKeySequence(usual)))
            list.append(QKeySequence(usual));
        return list;
    };
    action(Command::SaveSeal)->setShortcuts(keys(QKeySequence::Save, Qt::CTRL | Qt::Key_S));
    action(Command::PrintSeal)->setShortcuts(keys(QKeySequence::Print, Qt::CTRL | Qt::Key_P));
    action(Command::Exit)->setShortcuts(keys(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q));
    action(Command::Help)->setShortcuts(QKeySequence::HelpContents);

    // There is no skin engine here; the item only records the choice.
    action(Command::NoSkin)->setCheckable(true);
    action(Command::NoSkin)->setChecked(false);
    action(Command::DesktopShortcut)->setCheckable(true);
    action(Command::DesktopShortcut)->setChecked(true);

    connect(action(Command::Exit), &QAction::triggered, this, [this] { guarded([this] { close(); }); });
    connect(action(Command::DesktopShortcut), &QAction::triggered, this,
            [this] { guarded([this] { createDesktopShortcutIfChosen(); }); });

    // The text window and the about window live for one showing.
    auto showText = [this](const QString& caption, const QString& text) {
        Tf_help help(this);
        if (!caption.isEmpty()) {
            help.setWindowTitle(caption);
            help.setText(text);
        }
        help.exec();
    };
    connect(action(Command::Help), &QAction::triggered, this, [showText] { guarded([&] { showText({}, {}); }); });
    connect(action(Command::Licence), &QAction::triggered, this,
            [showText] { guarded([&] { showText("软件许可协议", Tf_help::LicenceText()); }); });
    connect(action(Command::SealKnowledge), &QAction::triggered, this,
            [showText] { guarded([&] { showText("公章尺寸大小规定", Tf_help::SealSizeText()); }); });
    connect(action(Command::About), &QAction::triggered, this, [this] {
        guarded([this] {
            Tf_about about(this);
            about.exec();
        });
    });
}

QAction* Tf_main::action(const QString& name) const
{
    return m_actions.value(name);
}

} // namespace qzs
