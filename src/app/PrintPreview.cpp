/*
 * Keeps print settings and the page layout in the Print section of an INI file and shows Qt's
 * print preview dialog with a side panel for margins, position, size and gamma. ShowPrintPreview
 * reads the file when it exists and is not empty, runs the dialog, then writes the panel's
 * settings and the printer's page back however the dialog closed. Every panel edit emits changed,
 * which makes the preview repaint through paintRequested and paint. paint places the seal at the
 * rectangle PrintRectMm gives, as vector outlines when a placed vector seal is supplied, otherwise
 * as a gamma-adjusted image; PDF export reuses it on a second printer.
 */
#include "app/PrintPreview.h"
#include "app/Choosers.h"

#include "app/ControlNames.h"
#include "app/ErrorReport.h"
#include "app/Tf_main.h"
#include "elements/QzTypes.h"
#include "formats/TFastIniFile.h"
#include "raster/ImageWriters.h"
#include "raster/RasterCommon.h"
#include "seal/Folders.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace qzs {

// ---------------------------------------------------------------- the settings file

QString DefaultPrintSettingsFile()
{
    // Never in the program's folder: an installed program's folder is no place for a
    // user's file (run as root it would even be written into /usr/bin).
    return ConfigFolder() + "QzStampora/" + QString::fromUtf8(PrintSettingsFileName);
}

// A zero-length regular file is deleted when asked. The result is whether the file still exists,
// so a deleted empty file gives false and the caller keeps its defaults; with deleteWhenEmpty
// false an empty file still gives true.
bool CheckFileNonEmpty(const QString& fileName, bool deleteWhenEmpty)
{
    const QFileInfo info(fileName);
    if (info.exists() && info.isFile() && info.size() == 0 && deleteWhenEmpty)
        DeleteFileRetry(fileName, true, 3);
    return QFileInfo::exists(fileName);
}

namespace {

const QString Section = QStringLiteral("Print");

double readNumber(const TFastIniFile& ini, const QString& key, double def)
{
    bool ok = false;
    const double v = ini.ReadString(Section, key, QString()).trimmed().toDouble(&ok);
    return ok ? v : def;
}

void writeNumber(TFastIniFile& ini, const QString& key, double v)
{
    // Twelve significant digits in 'g' form, so 12.5 is written as "12.5" and reads back the same.
    ini.WriteString(Section, key, QString::number(v, 'g', 12));
}

} // namespace

PrintConfig ReadPrintConfig(const QString& fileName)
{
    // Every field starts at its default and is replaced only by a value the file holds; normalise
    // then runs on the result.
    PrintConfig c;
    const TFastIniFile ini(fileName);
    PrintSettings& s = c.settings;
    s.marginLeft = readNumber(ini, "MarginLeft", s.marginLeft);
    s.marginTop = readNumber(ini, "MarginTop", s.marginTop);
    s.marginRight = readNumber(ini, "MarginRight", s.marginRight);
    s.marginBottom = readNumber(ini, "MarginBottom", s.marginBottom);
    s.position = PrintPosition(ini.ReadInteger(Section, "Position", int(s.position)));
    s.sizeMode = PrintSizeMode(ini.ReadInteger(Section, "SizeMode", int(s.sizeMode)));
    s.width = readNumber(ini, "Width", s.width);
    s.height = readNumber(ini, "Height", s.height);
    s.gamma = readNumber(ini, "Gamma", s.gamma);
    s.normalise();

    // A standard id other than Custom picks that size; otherwise PaperWidth and PaperHeight are
    // used when both lie in 10 to 5000 mm; otherwise A4. A missing Paper key gives A4's id, and
    // Custom with 210 and 100 gives a 210 by 100 mm page.
    const int paper = ini.ReadInteger(Section, "Paper", int(QPageSize::A4));
    const double paperW = readNumber(ini, "PaperWidth", 0), paperH = readNumber(ini, "PaperHeight", 0);
    QPageSize size(QPageSize::A4);
    if (paper >= 0 && paper <= int(QPageSize::LastPageSize) && paper != int(QPageSize::Custom))
        size = QPageSize(QPageSize::PageSizeId(paper));
    else if (paperW >= 10 && paperH >= 10 && paperW <= 5000 && paperH <= 5000)
        size = QPageSize(QSizeF(paperW, paperH), QPageSize::Millimeter);
    // Only 1 means landscape; any other value gives portrait.
    const auto orientation = ini.ReadInteger(Section, "Orientation", 0) == 1 ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait;
    // The layout's margins are zero: the printer prints full page and the seal's margins live in
    // the settings.
    c.page = QPageLayout(size, orientation, QMarginsF());
    return c;
}

void WritePrintConfig(const QString& fileName, const PrintConfig& c)
{
    // ForceFolder runs before the file is opened, so its folder exists when UpdateFile writes it.
    const QString folder = QFileInfo(fileName).absolutePath();
    ForceFolder(folder);
    TFastIniFile ini(fileName);
    const PrintSettings& s = c.settings;
    writeNumber(ini, "MarginLeft", s.marginLeft);
    writeNumber(ini, "MarginTop", s.marginTop);
    writeNumber(ini, "MarginRight", s.marginRight);
    writeNumber(ini, "MarginBottom", s.marginBottom);
    ini.WriteInteger(Section, "Position", int(s.position));
    ini.WriteInteger(Section, "SizeMode", int(s.sizeMode));
    writeNumber(ini, "Width", s.width);
    writeNumber(ini, "Height", s.height);
    writeNumber(ini, "Gamma", s.gamma);
    const QPageSize& size = c.page.pageSize();
    ini.WriteInteger(Section, "Paper", int(size.id()));
    // The size in millimetres is written for standard sizes too; for a custom page the id read
    // back is Custom, and these two values rebuild the page.
    const QSizeF mm = size.size(QPageSize::Millimeter);
    writeNumber(ini, "PaperWidth", mm.width());
    writeNumber(ini, "PaperHeight", mm.height());
    ini.WriteInteger(Section, "Orientation", c.page.orientation() == QPageLayout::Landscape ? 1 : 0);
    ini.UpdateFile();
}

// ---------------------------------------------------------------- the panel

TPrintPanel::TPrintPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(Control::Print::Panel);
    setMaximumWidth(240);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);

    auto* marginBox = new QGroupBox(tr("页边距(毫米)"), this);
    auto* marginForm = new QFormLayout(marginBox);
    const QString captions[4] = {tr("左"), tr("上"), tr("右"), tr("下")};
    for (int i = 0; i < 4; ++i) {
        auto* spin = new QDoubleSpinBox(marginBox);
        spin->setObjectName(Control::Print::Margins[i]);
        spin->setRange(0, PrintSettings::MaxMargin);
        spin->setDecimals(1);
        spin->setSingleStep(1);
        marginForm->addRow(captions[i], spin);
        m_margins[i] = spin;
    }
    root->addWidget(marginBox);

    auto* placeBox = new QGroupBox(tr("位置和尺寸"), this);
    auto* placeForm = new QFormLayout(placeBox);
    m_position = new QComboBox(placeBox);
    m_position->setObjectName(Control::Print::Position);
    m_position->addItems(PrintPositionNames());
    placeForm->addRow(tr("位置"), m_position);
    m_sizeMode = new QComboBox(placeBox);
    m_sizeMode->setObjectName(Control::Print::SizeMode);
    m_sizeMode->addItems(PrintSizeModeNames());
    placeForm->addRow(tr("尺寸"), m_sizeMode);
    auto sizeSpin = [&](const char* name) {
        auto* spin = new QDoubleSpinBox(placeBox);
        spin->setObjectName(name);
        spin->setRange(PrintSettings::MinSize, PrintSettings::MaxSize);
        spin->setDecimals(1);
        return spin;
    };
    m_width = sizeSpin(Control::Print::Width);
    m_height = sizeSpin(Control::Print::Height);
    placeForm->addRow(tr("宽(毫米)"), m_width);
    placeForm->addRow(tr("高(毫米)"), m_height);
    m_gamma = new QDoubleSpinBox(placeBox);
    m_gamma->setObjectName(Control::Print::Gamma);
    m_gamma->setRange(PrintSettings::MinGamma, PrintSettings::MaxGamma);
    m_gamma->setDecimals(2);
    m_gamma->setSingleStep(0.1);
    placeForm->addRow(tr("伽马"), m_gamma);
    root->addWidget(placeBox);

    auto* pdf = new QPushButton(tr("输出PDF文件..."), this);
    pdf->setObjectName(Control::Print::PdfButton);
    root->addWidget(pdf);
    root->addStretch(1);

    setSettings(PrintSettings());
    // setSettings ran before these connections; it blocks the widgets' signals anyway and emits
    // changed once itself.
    for (QDoubleSpinBox* spin : {m_margins[0], m_margins[1], m_margins[2], m_margins[3], m_width, m_height, m_gamma})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &TPrintPanel::changed);
    for (QComboBox* box : {m_position, m_sizeMode})
        connect(box, &QComboBox::currentIndexChanged, this, &TPrintPanel::changed);
    connect(m_sizeMode, &QComboBox::currentIndexChanged, this, &TPrintPanel::updateEnabled);
    connect(pdf, &QPushButton::clicked, this, &TPrintPanel::pdfRequested);
}

PrintSettings TPrintPanel::settings() const
{
    PrintSettings s;
    s.marginLeft = m_margins[0]->value();
    s.marginTop = m_margins[1]->value();
    s.marginRight = m_margins[2]->value();
    s.marginBottom = m_margins[3]->value();
    // The combo index is taken as the enum value, so PrintPositionNames and PrintSizeModeNames
    // must list their names in enum order.
    s.position = PrintPosition(m_position->currentIndex());
    s.sizeMode = PrintSizeMode(m_sizeMode->currentIndex());
    s.width = m_width->value();
    s.height = m_height->value();
    s.gamma = m_gamma->value();
    s.normalise();
    return s;
}

void TPrintPanel::setSettings(const PrintSettings& settings)
{
    PrintSettings s = settings;
    s.normalise();
    // Blocking all nine widgets turns loading into one changed emission at the end instead of one
    // per field; updateEnabled is called directly because the blocked index signal would not reach
    // it.
    const QSignalBlocker blockers[] = {QSignalBlocker(m_margins[0]), QSignalBlocker(m_margins[1]),
                                       QSignalBlocker(m_margins[2]), QSignalBlocker(m_margins[3]),
                                       QSignalBlocker(m_position),   QSignalBlocker(m_sizeMode),
                                       QSignalBlocker(m_width),      QSignalBlocker(m_height),
                                       QSignalBlocker(m_gamma)};
    m_margins[0]->setValue(s.marginLeft);
    m_margins[1]->setValue(s.marginTop);
    m_margins[2]->setValue(s.marginRight);
    m_margins[3]->setValue(s.marginBottom);
    m_position->setCurrentIndex(int(s.position));
    m_sizeMode->setCurrentIndex(int(s.sizeMode));
    m_width->setValue(s.width);
    m_height->setValue(s.height);
    m_gamma->setValue(s.gamma);
    updateEnabled();
    emit changed();
}

void TPrintPanel::updateEnabled()
{
    // Width and height are editable only for a specified size.
    const bool specified = m_sizeMode->currentIndex() == int(PrintSizeMode::SpecifiedSize);
    m_width->setEnabled(specified);
    m_height->setEnabled(specified);
}

// ---------------------------------------------------------------- the preview

TPrintPreview::TPrintPreview(const QImage& previewImage, int dpi, const PrintConfig& config, QWidget* parent,
                             std::optional<PlacedVectorSeal> vector)
    : m_image(PrintImage(previewImage)),
      m_dpi(dpi),
      m_vector(std::move(vector)),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // Margins are ours, measured from the paper's edge.
    m_printer->setFullPage(true);
    m_printer->setDocName(tr(PrintTaskName));
    m_printer->setPageLayout(config.page);
    // Without any printer the page goes to a PDF file.
    if (QPrinterInfo::availablePrinters().isEmpty())
        m_printer->setOutputFormat(QPrinter::PdfFormat);

    // The dialog uses the printer member; the destructor deletes the dialog explicitly, before
    // that printer is destroyed.
    m_dialog = new QPrintPreviewDialog(m_printer.get(), parent);
    m_dialog->setObjectName(Control::Print::Window);
    m_dialog->setWindowTitle(tr(PrintTaskName));
    // Created without a parent; placing it in the dialog's layout below makes the dialog its
    // owner.
    m_panel = new TPrintPanel;
    m_panel->setFont(Tf_main::WindowFont());
    m_panel->setSettings(config.settings);

    // The panel goes beside Qt's preview widget, which sits in the dialog as the central
    // widget of a main window or in a layout.
    auto* preview = m_dialog->findChild<QPrintPreviewWidget*>();
    QWidget* holder = preview ? preview->parentWidget() : nullptr;
    auto besidePreview = [&] {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(preview, 1);
        h->addWidget(m_panel);
        return row;
    };
    if (auto* mw = qobject_cast<QMainWindow*>(holder); mw && mw->centralWidget() == preview) {
        // takeCentralWidget detaches the preview without deleting it, so it can move into the new
        // row.
        mw->takeCentralWidget();
        mw->setCentralWidget(besidePreview());
    } else if (holder && holder->layout() && holder->layout()->indexOf(preview) >= 0) {
        QLayout* layout = holder->layout();
        // The preview is swapped for a placeholder first, so it is out of the holder's layout
        // before besidePreview moves it into the row; the placeholder's slot then takes the row.
        // replaceWidget hands back the old items, which are deleted along with the placeholder.
        auto* placeholder = new QWidget;
        delete layout->replaceWidget(preview, placeholder);
        delete layout->replaceWidget(placeholder, besidePreview());
        delete placeholder;
    } else if (QLayout* top = m_dialog->layout()) {
        // Fallback: the panel is appended to the dialog's own layout, without a row.
        top->addWidget(m_panel);
    }
    // updatePreview makes the widget ask for paintRequested again, so each panel edit is drawn
    // straight away.
    if (preview)
        connect(m_panel, &TPrintPanel::changed, preview, &QPrintPreviewWidget::updatePreview);
    connect(m_dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { guarded([&] { paint(p); }); });
    connect(m_panel, &TPrintPanel::pdfRequested, this, [this] { guarded([this] { choosePdfFile(); }); });
    m_dialog->resize(900, 640);
}

TPrintPreview::~TPrintPreview()
{
    delete m_dialog;
}

PrintConfig TPrintPreview::config() const
{
    PrintConfig c;
    c.settings = m_panel->settings();
    // The paper and orientation come from the printer, as the user may have changed them in the
    // dialog; the margins are dropped, as on reading.
    c.page = QPageLayout(m_printer->pageLayout().pageSize(), m_printer->pageLayout().orientation(), QMarginsF());
    return c;
}

void TPrintPreview::paint(QPrinter* printer) const
{
    // Set again here because printToPdf's own printer also comes through paint.
    printer->setFullPage(true);
    QPainter p;
    if (!p.begin(printer))
        throw QzError(tr("打印失败!"));
    const QRectF paperMm = printer->paperRect(QPrinter::Millimeter);
    const QRectF paperPx = printer->paperRect(QPrinter::DevicePixel);
    // A printer with no paper size draws nothing; the painter ends when it goes out of scope.
    if (paperMm.isEmpty() || paperPx.isEmpty())
        return;
    const PrintSettings s = m_panel->settings();
    const QRectF mm = PrintRectMm(s, paperMm.size(), m_image.size(), m_dpi);
    if (mm.isEmpty())
        return;
    // Millimetres to device pixels: on a 1200 dpi device an A4 width of 210 mm is 9921 px, so sx
    // is about 47.24, and a placement of 20, 30, 42, 42 mm becomes 944.9, 1417.3, 1984.3, 1984.3
    // px.
    const double sx = paperPx.width() / paperMm.width(), sy = paperPx.height() / paperMm.height();
    const QRectF target(mm.x() * sx, mm.y() * sy, mm.width() * sx, mm.height() * sy);
    if (m_vector) {
        // The outlines at the printer's resolution: page pixels onto the target.
        const QSizeF page = m_vector->page.sizePx;
        // QTransform products apply left to right: page pixels are scaled to the target's size
        // first, then moved to its corner.
        p.setTransform(QTransform::fromScale(target.width() / page.width(), target.height() / page.height())
                       * QTransform::fromTranslate(target.x(), target.y()));
        PaintVectorSeal(p, m_vector->seal, m_vector->page, PrintGammaMap(s.gamma));
        return;
    }
    // The picture at its own pixels, kept lossless in a PDF: a JPEG would put noise
    // around the ink.
    p.setRenderHint(QPainter::LosslessImageRendering);
    // The gamma-adjusted copy is kept in mutable members and rebuilt only when gamma changes, so
    // repeated preview repaints reuse it.
    if (s.gamma != m_gammaOf || m_gammaImage.isNull()) {
        m_gammaImage = ApplyPrintGamma(m_image, s.gamma);
        m_gammaOf = s.gamma;
    }
    p.drawImage(target, m_gammaImage);
}

void TPrintPreview::printToPdf(const QString& fileName) const
{
    // The PDF replaces an old file only when it is complete.
    AtomicFile file(fileName);
    {
        // The printer is confined to this block, so both it and the painter in paint are gone
        // before the temporary file is measured.
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(file.tempPath());
        pdf.setDocName(tr(PrintTaskName));
        pdf.setPageLayout(config().page);
        paint(&pdf);
    }
    // An empty temporary file raises an error naming the target and leaves the old file as it was;
    // otherwise commit replaces it.
    if (QFileInfo(file.tempPath()).size() == 0)
        throw QzError(QCoreApplication::translate("qzs", "文件保存失败!") + "\r\n" + fileName);
    file.commit();
}

void TPrintPreview::choosePdfFile()
{
    const QString file = ActiveChooser().saveFile(m_dialog, "*.pdf|*.pdf", "pdf", true);
    // With no file chosen nothing is written.
    if (!file.isEmpty())
        printToPdf(file);
}

void ShowPrintPreview(const QImage& previewImage, int dpi, QWidget* parent, const QString& settingsFile,
                      std::optional<PlacedVectorSeal> vector)
{
    const QString file = settingsFile.isEmpty() ? DefaultPrintSettingsFile() : settingsFile;
    PrintConfig config;
    // A missing or empty file leaves the PrintConfig defaults; an empty one is deleted on the way.
    if (CheckFileNonEmpty(file, true))
        config = ReadPrintConfig(file);
    TPrintPreview preview(previewImage, dpi, config, parent, std::move(vector));
    // The dialog's result is not consulted: the settings are written whether the seal was printed
    // or the dialog just closed, and a failure to write reaches the caller.
    preview.dialog()->exec();
    WritePrintConfig(file, preview.config());
}

} // namespace qzs
