/*
 * A dialog that makes a see-through copy of an image at an opacity from 0 to 100 and saves it as a
 * PNG. Each change of the spin box, and the constructor once, calls applyOpacity, which rebuilds
 * m_result from m_source. TmdPreview paints the help picture and then, only while m_ready is set,
 * m_result unscaled over it. Opening a picture replaces m_source and the dpi, and saving throws
 * while no result is ready.
 */
#include "app/Tf_tmd.h"
#include "app/Choosers.h"

#include "app/ControlNames.h"
#include "app/ErrorReport.h"
#include "app/Tf_main.h"
#include "raster/RasterCommon.h"
#include "seal/SealComposition.h"
#include "seal/SaveSeal.h"
#include "tools/ToolFiles.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qzs {

// Image2 and PaintBox1 in one: the help picture, and the result unscaled over it.
class TmdPreview : public QWidget {
public:
    TmdPreview(Tf_tmd* tool, QWidget* parent) : QWidget(parent), m_tool(tool)
    {
        setObjectName(Control::Transparency::Preview);
        // paintEvent fills the whole rect with white itself, so Qt does not need to clear the
        // background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QImage help;
    // This is the default spot for the result; the dialog moves it to sit below the top bar.
    QPoint resultAt{5, 46};

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!help.isNull())
            p.drawImage(QPoint(1, 1), help);
        // The tool is asked on each paint, so no result is drawn while applyOpacity is working or
        // after it has failed.
        if (m_tool->ready() && !m_tool->result().isNull())
            p.drawImage(resultAt, m_tool->result());
    }

private:
    Tf_tmd* m_tool;
};

Tf_tmd::Tf_tmd(const QImage& source, int dpi, const QImage& help, QWidget* parent) : QDialog(parent), m_dpi(dpi)
{
    setObjectName(Control::Transparency::Window);
    setWindowTitle(QStringLiteral(" "));
    setFont(Tf_main::WindowFont());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto* panel1 = new QWidget(this);
    panel1->setObjectName(Control::Transparency::TopBar);
    panel1->setFixedHeight(m_panel1Height);
    auto* top = new QHBoxLayout(panel1);
    top->setContentsMargins(8, 4, 8, 4);
    auto* label1 = new QLabel(tr("透明"), panel1);
    label1->setObjectName(Control::Transparency::OpacityCaption);
    m_spin = new QSpinBox(panel1);
    m_spin->setObjectName(Control::Transparency::Opacity);
    m_spin->setRange(0, 100);
    m_spin->setValue(90);
    auto* open = new QPushButton(tr("打开图片"), panel1);
    open->setObjectName(Control::Transparency::OpenButton);
    open->setAutoDefault(false);
    top->addWidget(label1);
    top->addWidget(m_spin);
    top->addWidget(open);
    top->addStretch(1);
    v->addWidget(panel1);

    m_preview = new TmdPreview(this, this);
    // The result sits 5 pixels in, and its vertical offset follows the top bar's height.
    m_preview->resultAt = QPoint(5, m_panel1Height + 5);
    m_preview->help = help;
    v->addWidget(m_preview, 1);

    auto* panel2 = new QWidget(this);
    panel2->setObjectName(Control::Transparency::BottomBar);
    auto* bottom = new QHBoxLayout(panel2);
    bottom->setContentsMargins(8, 4, 8, 4);
    auto* save = new QPushButton(tr("保存调整后图片"), panel2);
    save->setObjectName(Control::Transparency::SaveButton);
    save->setAutoDefault(false);
    auto* ok = new QPushButton(tr("设置"), panel2);
    ok->setObjectName(Control::Transparency::ApplyButton);
    ok->setAutoDefault(false);
    // The apply button stays hidden; the spin box already reapplies on every change.
    ok->hide();
    bottom->addStretch(1);
    bottom->addWidget(save);
    bottom->addWidget(ok);
    v->addWidget(panel2);
    setFixedSize(501, 340);

    connect(m_spin, &QSpinBox::valueChanged, this, [this] { guarded([this] { applyOpacity(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { guarded([this] { applyOpacity(); }); });
    connect(open, &QPushButton::clicked, this, [this] { guarded([this] { choosePictureToOpen(); }); });
    connect(save, &QPushButton::clicked, this, [this] { guarded([this] { choosePictureToSave(); }); });

    // The source is converted to 24-bit before the first applyOpacity, which uses the start value
    // of 90.
    m_source = To24Bit(source);
    guarded([this] { applyOpacity(); });
}

int Tf_tmd::opacity() const
{
    return m_spin->value();
}

void Tf_tmd::setOpacity(int value)
{
    m_spin->setValue(value);
}

void Tf_tmd::applyOpacity()
{
    // m_ready is cleared before computing, so if MakeTransparentImage throws, the preview and
    // SavePicture both treat the result as missing; a null result also leaves m_ready false.
    m_ready = false;
    m_preview->update();
    m_result = MakeTransparentImage(m_source, m_spin->value());
    m_ready = !m_result.isNull();
    m_preview->update();
}

void Tf_tmd::OpenPicture(const QString& fileName)
{
    TToolPicture p = LoadToolPicture(fileName);
    // The loaded picture's dpi replaces the one passed to the constructor and is the one used when
    // saving.
    m_dpi = p.dpi;
    m_source = p.image;
    applyOpacity();
}

void Tf_tmd::SavePicture(const QString& fileName)
{
    // Saving with no ready result throws the save-failed message with the file name appended.
    if (!m_ready)
        throw QzError(QCoreApplication::translate("qzs", "图像保存失败!") + fileName);
    SaveTransparentPng(m_result, fileName, m_dpi, ProgramOwnFiles());
}

void Tf_tmd::choosePictureToOpen()
{
    const QString file = ActiveChooser().openFile(
        this, tr("图片") + QStringLiteral("|*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.ico;*.tif;*.tiff"), "png");
    if (!file.isEmpty())
        OpenPicture(file);
}

void Tf_tmd::choosePictureToSave()
{
    const QString file = ActiveChooser().saveFile(this, "*.png|*.png", "png", true);
    if (!file.isEmpty())
        SavePicture(file);
}

QImage HelpTextPicture(Tf_main& window)
{
    QTabWidget* pages = window.pgc1();
    auto* memo = window.findChild<QPlainTextEdit*>(Control::UsageNotes);
    // A null image comes back when the tab widget or the memo is missing, and the preview skips a
    // null help picture.
    if (!pages || !memo)
        return QImage();
    const int was = pages->currentIndex();
    pages->setCurrentIndex(2);
    const QImage picture = memo->grab().toImage();
    // The previous page is put back after the grab, so the main window looks unchanged.
    pages->setCurrentIndex(was);
    return picture;
}

void OpenTransparencyTool(SealComposition& c, Tf_main& window)
{
    // The dpi comes from the output resolution control, and the help picture is grabbed before the
    // dialog opens.
    Tf_tmd dlg(c.preview(), c.design().value(OutputControls().resolution), HelpTextPicture(window), &window);
    dlg.exec();
}

} // namespace qzs
