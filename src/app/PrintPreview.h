#pragma once
// "打印图章": the print image in Qt's print preview, with a panel beside the preview for
// the margins, the place on the page, the size mode and gamma. The panel's settings and
// the page layout live in "Print.cfg".
#include "seal/PrintLayout.h"
#include "seal/VectorExport.h"

#include <QCoreApplication>
#include <QImage>
#include <QPageLayout>
#include <QWidget>
#include <memory>
#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QPrinter;
class QPrintPreviewDialog;

namespace qzs {

inline const char* const PrintSettingsFileName = "Print.cfg";
inline const char* const PrintTaskName = QT_TRANSLATE_NOOP("qzs::TPrintPreview", "图章打印");

// "Print.cfg" in the configuration folder: $XDG_CONFIG_HOME/QzStampora/Print.cfg.
QString DefaultPrintSettingsFile();
// True if the file exists after the check. An existing file of size 0 is deleted first
// when asked; a deletion that fails raises "文件删除失败\r\n" + the name.
bool CheckFileNonEmpty(const QString& fileName, bool deleteWhenEmpty);

// What "Print.cfg" keeps: the panel's settings and the page (paper, orientation).
struct PrintConfig {
    PrintSettings settings;
    QPageLayout page = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
};
PrintConfig ReadPrintConfig(const QString& fileName);
// Written through a temporary file; a failed write leaves the old file.
void WritePrintConfig(const QString& fileName, const PrintConfig& config);

// The panel beside the preview.
class TPrintPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPrintPanel(QWidget* parent = nullptr);
    PrintSettings settings() const;
    void setSettings(const PrintSettings& s);
signals:
    void changed();
    void pdfRequested();

private:
    void updateEnabled();
    QDoubleSpinBox* m_margins[4] = {};
    QComboBox* m_position = nullptr;
    QComboBox* m_sizeMode = nullptr;
    QDoubleSpinBox* m_width = nullptr;
    QDoubleSpinBox* m_height = nullptr;
    QDoubleSpinBox* m_gamma = nullptr;
};

// One print preview of one image.
class TPrintPreview : public QObject {
    Q_OBJECT
public:
    // previewImage: the seal as the preview shows it; dpi: the seal's resolution. With
    // `vector`, the same seal as outlines, printed at the printer's own resolution;
    // without, the picture is printed at its own pixels.
    TPrintPreview(const QImage& previewImage, int dpi, const PrintConfig& config, QWidget* parent = nullptr,
                  std::optional<PlacedVectorSeal> vector = std::nullopt);
    ~TPrintPreview() override;

    QPrintPreviewDialog* dialog() const { return m_dialog; }
    TPrintPanel* panel() const { return m_panel; }
    QPrinter& printer() const { return *m_printer; }
    const QImage& printImage() const { return m_image; }
    bool printsOutlines() const { return m_vector.has_value(); }
    PrintConfig config() const;

    // Draws the page on any printer: the preview's, a real one or a PDF file.
    void paint(QPrinter* printer) const;
    // Prints the page into a PDF file with the preview's page layout.
    void printToPdf(const QString& fileName) const;

private:
    void choosePdfFile();

    QImage m_image;
    // The image after the last gamma asked for; the preview repaints on every change.
    mutable QImage m_gammaImage;
    mutable double m_gammaOf = 1;
    int m_dpi;
    std::optional<PlacedVectorSeal> m_vector;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewDialog* m_dialog = nullptr;
    TPrintPanel* m_panel = nullptr;
};

// The whole command: reads the settings file (empty name: the default one), shows the
// preview modally and writes the settings back however the dialog was closed.
void ShowPrintPreview(const QImage& previewImage, int dpi, QWidget* parent, const QString& settingsFile = {},
                      std::optional<PlacedVectorSeal> vector = std::nullopt);

} // namespace qzs
