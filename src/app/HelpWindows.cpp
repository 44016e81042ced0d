/*
 * Builds two dialogs. The text window shows read-only plain text (the help text until setText
 * replaces it) above a bar with Save As and Exit, and Save As writes that text through
 * SaveTextLines. Each showing restarts a 10 ms single-shot timer whose timeout runs fillWorkArea,
 * which spreads the window over the screen's available area unless its earlier bounds were
 * restored. The static texts are built from separately translated paragraphs. The about window is
 * a fixed-size layout whose picture is a seal drawn by SealComposition, left empty if drawing it
 * throws.
 */
#include "app/HelpWindows.h"

#include "app/ControlNames.h"
#include "app/ErrorReport.h"
#include "app/Tf_main.h"
#include "app/WindowState.h"
#include "elements/FontMapping.h"
#include "elements/Gbk.h"
#include "elements/QzTypes.h"
#include "raster/NativePath.h"
#include "raster/RasterCommon.h"
#include "seal/SealComposition.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace qzs {

// Line ends are unified first: CR LF, then the paragraph separator U+2029, then any lone CR all
// become LF. CR LF has to go first, or each pair would turn into two breaks. Every piece after the
// split gets CR LF, the last one included, so "a\r\nb\rc" yields three lines and an empty text
// still writes one CR LF.
void SaveTextLines(const QString& text, const QString& file)
{
    QString t = text;
    t.replace("\r\n", "\n").replace(QChar(0x2029), '\n').replace('\r', '\n');
    QByteArray bytes;
    for (const QString& line : t.split('\n'))
        bytes += ToAnsi(line) + "\r\n";
    try {
        // Any QzError from the write is replaced by one that names the file, so the user sees the
        // same message whatever failed.
        WriteFileAtomic(file, bytes, QString());
    } catch (const QzError&) {
        throw QzError(QCoreApplication::translate("qzs::Tf_help", "文件不能被建立!") + "\r\n" + DisplayPath(file));
    }
}

Tf_help::Tf_help(QWidget* parent) : QDialog(parent)
{
    setObjectName(Control::Help::Window);
    setWindowTitle(tr("帮助"));
    setFont(Tf_main::WindowFont());
    resize(640, 480);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // The help text is loaded here; the licence and seal-size texts reach the same window only
    // through setText.
    m_richEdit1 = new QTextEdit(this);
    m_richEdit1->setObjectName(Control::Help::Text);
    m_richEdit1->setReadOnly(true);
    m_richEdit1->setAcceptRichText(false);
    m_richEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    m_richEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_richEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_richEdit1->setPlainText(HelpText());
    v->addWidget(m_richEdit1, 1);

    auto* panel1 = new QFrame(this);
    panel1->setObjectName(Control::Help::ButtonBar);
    panel1->setFixedHeight(41);
    auto* h = new QHBoxLayout(panel1);
    auto* save = new QPushButton(tr("另存为"), panel1);
    save->setObjectName(Control::Help::SaveAsButton);
    // Without auto-default, Enter in the dialog does not press Save As or Exit.
    save->setAutoDefault(false);
    auto* exit = new QPushButton(tr("退出"), panel1);
    exit->setObjectName(Control::Help::ExitButton);
    exit->setAutoDefault(false);
    h->addStretch(1);
    h->addWidget(save);
    h->addSpacing(24);
    h->addWidget(exit);
    h->addStretch(1);
    v->addWidget(panel1);

    // The save runs inside guarded, as does the timer's work, since SaveTextLines throws QzError
    // when the file cannot be written.
    connect(save, &QPushButton::clicked, this, [this] { guarded([this] { saveTextAs(); }); });
    connect(exit, &QPushButton::clicked, this, &QDialog::close);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(Control::Help::Timer);
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(10);
    connect(m_timer1, &QTimer::timeout, this, [this] { guarded([this] { fillWorkArea(); }); });
    RememberWindowState(this);
}

void Tf_help::setText(const QString& text)
{
    m_richEdit1->setPlainText(text);
}

QString Tf_help::text() const
{
    return m_richEdit1->toPlainText();
}

void Tf_help::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Stopping before starting restarts the countdown, so several show events within 10 ms lead to
    // a single fillWorkArea.
    m_timer1->stop();
    m_timer1->start();
}

void Tf_help::fillWorkArea()
{
    // fillWorkArea is public and may be called directly; stopping here keeps a pending timeout
    // from placing the window a second time.
    m_timer1->stop();
    // The whole work area, frame and buttons included, unless it comes back as the user
    // left it.
    if (QScreen* s = screen(); s && !BoundsRestored(this))
        PlaceFrame(this, s->availableGeometry());
    // The edit is repainted after the frame may have moved and grown.
    m_richEdit1->viewport()->update();
}

void Tf_help::saveTextAs()
{
    // Cancelling, or accepting with no file, returns with nothing written; the default suffix
    // turns a name typed without extension into a .txt file.
    QFileDialog dlg(this, windowTitle(), QString(), "*.txt (*.txt);;*.* (*)");
    dlg.setObjectName(Control::SaveTextDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix("txt");
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    SaveTextLines(text(), dlg.selectedFiles().first());
    // Declared after the save, so the text() call above still reaches the method this local hides.
    // If the save throws, no success box appears.
    const QString text = tr("保存成功!");
    QMessageBox box(QMessageBox::Information, QCoreApplication::translate("qzs", "提示"), text, QMessageBox::Ok, this);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

// The long texts are translated a paragraph at a time, so that a changed answer costs
// one message and the translations keep their line breaks.
QString Tf_help::HelpText()
{
    return tr("栩岚印坊 使用帮助") + "\n\n"
        + tr("1. 问:为什么选了以\"@\"开头的字体,文字是横倒的?\n"
             "   答:以\"@\"开头的是竖排字体,每个字都转了90度,一般用于竖排文字,做印章时请选不带\"@\"的字体。")
        + "\n\n"
        + tr("2. 问:保存的印章怎样放到文字处理软件里?\n"
             "   答:用\"插入图片\"插入保存的PNG或GIF文件,再把图片的环绕方式设为\"浮于文字上方\",即可移到文字上。")
        + "\n\n"
        + tr("3. 问:为什么PNG和GIF图章是透明的?\n"
             "   答:这两种格式保存时白色作为透明色;PNG还可以在\"输出参数\"页设置透明度。")
        + "\n\n"
        + tr("4. 问:怎样保存我的设置?\n"
             "   答:用\"文件\"菜单的\"保存为格式\"把整个印章设计存为一个格式(共99个),以后用\"调用格式\"取回。")
        + "\n\n"
        + tr("5. 问:什么是V弧形?\n"
             "   答:勾选\"V弧形\"后弧形文字从弧内读起,字脚朝外,适合印章下方的弧形编号。")
        + "\n\n"
        + tr("6. 问:什么是强制文字外观?\n"
             "   答:勾选后每个字按\"强制宽度\"、\"强制高度\"和\"强制字体粗细\"绘制,不受字体本身大小的限制。")
        + "\n\n"
        + tr("7. 问:自定义文字怎样用?\n"
             "   答:在\"自定义文字\"页选择一个文字(共99个),输入最多三个字,再设置位置、角度和字体。")
        + "\n\n"
        + tr("8. 问:打印机打出来的印章发虚怎么办?\n"
             "   答:用\"按指定阀值对图章进行二值化保存\",得到只有黑白两色的图章再打印。")
        + "\n\n"
        + tr("9. 问:编号中的数字为什么要用全角?\n"
             "   答:全角数字和汉字一样宽,排在弧形上更整齐;可以从\"全角数字\"页复制。")
        + "\n";
}

// The heading and the first paragraph are followed by blank lines, the numbered clauses by single
// line breaks.
QString Tf_help::LicenceText()
{
    return tr("栩岚印坊 软件许可协议") + "\n\n"
        + tr("本软件依照GNU通用公共许可证第3版或更新版本(GPL-3.0-or-later)发布。") + "\n\n"
        + tr("1. 您可以自由地运行、复制、分发和修改本软件,但分发时须依照同一许可证提供源代码。") + "\n"
        + tr("2. 本软件按\"原样\"提供,不附带任何明示或暗示的担保。") + "\n"
        + tr("3. 本软件只用于学习、演示和制作电子文档中的示意图章。不得用本软件伪造、变造国家机关、\n"
             "   企业、事业单位、人民团体的印章,不得用于任何违法用途;由此产生的一切法律责任由使用者承担。")
        + "\n";
}

QString Tf_help::SealSizeText()
{
    return tr("公章尺寸大小规定(参考)") + "\n\n"
        + tr("1. 国务院:圆形,直径6厘米,中央刊国徽,国徽外刊机关名称,自左而右环行。宋体。") + "\n"
        + tr("2. 国务院各部委:圆形,直径5厘米,中央刊国徽,机关名称自左而右环行。宋体。") + "\n"
        + tr("3. 省、自治区、直辖市人民政府:圆形,直径5厘米,中央刊国徽。宋体。") + "\n"
        + tr("4. 地、市、县人民政府:圆形,直径4.5厘米,中央刊国徽。宋体。") + "\n"
        + tr("5. 乡、镇人民政府:圆形,直径4.2厘米,中央刊国徽。宋体。") + "\n"
        + tr("6. 国家机关的内设机构:圆形,直径4.2厘米,中央刊五角星,五角星外刊名称,边宽0.1厘米。宋体。") + "\n"
        + tr("7. 企业、事业单位:圆形,直径不得大于4.2厘米,中央刊五角星,五角星直径1.4厘米,\n"
             "   名称自左而右环行或名称前段自左而右环行、后段自左而右横行,边宽0.12厘米。宋体。")
        + "\n"
        + tr("8. 社会团体:圆形,直径4.2厘米,中央刊五角星。宋体。") + "\n"
        + tr("9. 民办非企业单位:圆形,直径4.2厘米,中央刊五角星。宋体。") + "\n"
        + tr("10. 专用章(合同专用章、财务专用章等):圆形或椭圆形,名称环行,用途横行于五角星下方。宋体。") + "\n";
}

// The first arc and the first sub-text get fixed words and the fourth arc's text is emptied; the
// controls are then applied, the seal generated and its preview returned, in that order.
QImage Tf_about::SealPicture()
{
    // The program's own seal, generated as the designer would with the maker's name.
    SealComposition seal;
    SealDesign& d = seal.design();
    d.setText(ArcControls(1).text, QStringLiteral("栩岚软件工作室"));
    d.setText(ArcControls(4).text, QString());
    d.setText(SubTextControls(1).text, QStringLiteral("栩岚印坊"));
    seal.ApplyAllControls();
    seal.Generate();
    return seal.preview();
}

Tf_about::Tf_about(QWidget* parent) : QDialog(parent)
{
    setObjectName(Control::About::Window);
    setWindowTitle(tr("关于......"));
    // Together with the fixed size, these flags leave only minimise and close, so the window
    // cannot be resized or maximised.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(417, 232);
    setFont(Tf_main::WindowFont());
    RememberWindowState(this);

    auto* v = new QVBoxLayout(this);
    auto* label1 = new QLabel(tr("栩岚印坊"), this);
    label1->setObjectName(Control::About::Title);
    LogFont lishu;
    lishu.face = QStringLiteral("隶书");
    lishu.height = -21;
    label1->setFont(GdiFont(lishu).font());
    QPalette red = label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label1->setPalette(red);
    label1->setAlignment(Qt::AlignCenter);
    auto* label2 = new QLabel("(Ver7.71 2019-11-05)", this);
    label2->setObjectName(Control::About::Version);
    QFont bf = font();
    bf.setBold(true);
    label2->setFont(bf);
    label2->setAlignment(Qt::AlignCenter);
    auto* label6 = new QLabel(tr("本软件仅供学习和制作示意图章之用,严禁用于伪造印章等任何违法活动,"
                                 "使用者须自行承担由此产生的一切法律责任。"),
                              this);
    label6->setObjectName(Control::About::Warning);
    label6->setWordWrap(true);
    auto* info1 = new QLabel(tr("栩岚软件工作室"), this);
    info1->setObjectName(Control::About::Maker);
    auto* info2 = new QLabel(tr("自由软件,依照GPL-3.0-or-later发布"), this);
    info2->setObjectName(Control::About::Licence);
    auto* exit = new QPushButton(tr("退出"), this);
    exit->setObjectName(Control::About::ExitButton);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);

    auto* image1 = new QLabel(this);
    image1->setObjectName(Control::About::Seal);
    // The seal is shrunk or grown into this 130 by 130 square keeping its aspect, so a wider seal
    // leaves space above and below it.
    image1->setFixedSize(130, 130);
    image1->setAlignment(Qt::AlignCenter);
    // catch (...) takes any exception, not only QzError, so the about window opens with an empty
    // picture instead of failing.
    try {
        const QImage seal = SealPicture();
        image1->setPixmap(QPixmap::fromImage(
            seal.scaled(image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } catch (...) {
        // Without its picture the window still says what it has to say.
    }

    // The picture hangs at the top left while the text column takes all spare width; the Exit
    // button sits alone at the right below.
    auto* top = new QHBoxLayout;
    top->addWidget(image1, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->addWidget(label1);
    text->addWidget(label2);
    text->addWidget(label6);
    text->addWidget(info1);
    text->addWidget(info2);
    text->addStretch(1);
    top->addLayout(text, 1);
    v->addLayout(top);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(exit);
    v->addLayout(h);
}

} // namespace qzs
