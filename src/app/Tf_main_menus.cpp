// The menu bar of the main window.
#include "app/ErrorReport.h"
#include "app/HelpWindows.h"
#include "app/Tf_main.h"

#include <QKeySequence>
#include <QMenuBar>

namespace qzs {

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
    bar->setObjectName("MainMenu1");

    auto addMenu = [&](const QString& title, std::initializer_list<MenuItem> items) {
        QMenu* menu = bar->addMenu(title);
        for (const MenuItem& it : items) {
            if (it.separatorBefore)
                menu->addSeparator();
            QAction* a = menu->addAction(QString::fromUtf8(it.caption));
            a->setObjectName(QString::fromUtf8(it.name));
            m_actions.insert(a->objectName(), a);
        }
        return menu;
    };

    // Alt + the letter opens a menu, as Chinese programs mark it after the title.
    addMenu("文件(&F)", {{"N2", "保存图章"},
                     {"N42", "打印图章"},
                     {"N40", "按指定阀值对图章进行二值化保存"},
                     {"N17", "调用格式", true},
                     {"N16", "保存为格式"},
                     {"N38", "格式文件另存", true},
                     {"N33", "导入格式文件"},
                     {"b_close", "退出", true}});
    addMenu("格式(&O)", {{"N4", "底色"},
                     {"N11", "边框颜色", true},
                     {"N15", "线颜色"},
                     {"N34", "弧形文字字体", true},
                     {"N35", "副文文字字体"},
                     {"N10", "实心五星字体"},
                     {"N23", "空心五星字体"},
                     {"N36", "自定义文字字体"},
                     {"N19", "五星颜色", true},
                     {"N18", "弧形文字颜色"},
                     {"N20", "副文文字颜色"},
                     {"N37", "自定义文字颜色"},
                     {"N32", "五星/边框/线/弧形文字/副文/自定义文字颜色", true},
                     {"N_scale_qxd", "按清晰度缩放图章...", true}});
    addMenu("系统(&S)", {{"N26", "不使用皮肤外观"},
                     {"N30", "生成桌面快捷图标"},
                     {"N13", "恢复默认设置", true}});
    addMenu("帮助(&H)", {{"N9", "帮助"},
                     {"N39", "印章知识"},
                     {"N24", "软件许可协议"},
                     {"N7", "关于", true}});

    // The desktop's usual keys; where its key scheme has none for a command (no Quit key
    // on some), Ctrl + the letter as everywhere else.
    auto keys = [](QKeySequence::StandardKey key, QKeyCombination usual) {
        QList<QKeySequence> list = QKeySequence::keyBindings(key);
        if (!list.contains(QKeySequence(usual)))
            list.append(QKeySequence(usual));
        return list;
    };
    action("N2")->setShortcuts(keys(QKeySequence::Save, Qt::CTRL | Qt::Key_S));
    action("N42")->setShortcuts(keys(QKeySequence::Print, Qt::CTRL | Qt::Key_P));
    action("b_close")->setShortcuts(keys(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q));
    action("N9")->setShortcuts(QKeySequence::HelpContents);

    // There is no skin engine here; the item only records the choice.
    action("N26")->setCheckable(true);
    action("N26")->setChecked(false);
    action("N30")->setCheckable(true);
    action("N30")->setChecked(true);

    connect(action("b_close"), &QAction::triggered, this, [this] { guarded([this] { close(); }); });
    connect(action("N30"), &QAction::triggered, this, [this] { guarded([this] { createDesktopShortcutIfChosen(); }); });

    // The text window and the about window live for one showing.
    auto showText = [this](const QString& caption, const QString& text) {
        Tf_help help(this);
        if (!caption.isEmpty()) {
            help.setWindowTitle(caption);
            help.setText(text);
        }
        help.exec();
    };
    connect(action("N9"), &QAction::triggered, this, [showText] { guarded([&] { showText({}, {}); }); });
    connect(action("N24"), &QAction::triggered, this,
            [showText] { guarded([&] { showText("软件许可协议", Tf_help::LicenceText()); }); });
    connect(action("N39"), &QAction::triggered, this,
            [showText] { guarded([&] { showText("公章尺寸大小规定", Tf_help::SealSizeText()); }); });
    connect(action("N7"), &QAction::triggered, this, [this] {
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
