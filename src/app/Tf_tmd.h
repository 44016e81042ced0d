#pragma once
// The transparency tool: the seal drawn with a chosen opacity, pure white fully
// transparent, previewed over the help text and saved as an RGBA PNG.
#include <QDialog>
#include <QImage>

class QLabel;
class QSpinBox;
class QPushButton;

namespace qzs {

class SealComposition;
class Tf_main;

class TmdPreview;

class Tf_tmd : public QDialog {
    Q_OBJECT
public:
    // source: the picture to start on; dpi: the tool resolution; help: painted at (1, 1)
    // under the preview.
    Tf_tmd(const QImage& source, int dpi, const QImage& help, QWidget* parent = nullptr);

    const QImage& result() const { return m_result; }
    bool ready() const { return m_ready; }
    int toolDpi() const { return m_dpi; }
    int opacity() const;
    void setOpacity(int value);

    // The preview at the opacity set.
    void applyOpacity();
    void OpenPicture(const QString& fileName);
    void SavePicture(const QString& fileName);

private:
    void choosePictureToOpen();
    void choosePictureToSave();

    QImage m_source; // Image1
    QImage m_result;
    bool m_ready = false;
    int m_dpi = 96;
    QSpinBox* m_spin = nullptr;
    TmdPreview* m_preview = nullptr;
    int m_panel1Height = 41;
};

// The help text as the main window shows it on its page "使用说明".
QImage HelpTextPicture(Tf_main& window);
// The main window's "图像透明度": the tool on the last generated seal, modal.
void OpenTransparencyTool(SealComposition& c, Tf_main& window);

} // namespace qzs
