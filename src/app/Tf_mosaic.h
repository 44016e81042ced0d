#pragma once
// "马赛克/柔化特效处理": gives a seal image a worn, hand-stamped look. The effects run on a
// worker thread with a progress bar; "取消" goes back to the image from before the run.
// "做旧" ages the image as a real impression would; until another command runs, its
// strength slider and "换一个" (another seed) redo it live from the same image, and
// "撤销做旧" goes back to that image.
#include "elements/QzTypes.h"
#include "tools/MosaicEffect.h"

#include <QDialog>
#include <QImage>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QThread;
class QTimer;

namespace qzs {

class ImageView;
class SealComposition;

// What the tool takes from the main window when it opens.
struct TMosaicSource {
    QImage image;            // img1, the generated seal as shown
    bool transparent = true; // chk_tm
    int threshold = 180;     // se_ezh
    int dpi = 96;            // se_qxd
    int frameKind = 0;       // cb_frame1
    int frameWidth = 0;      // shapeCircle
    int frameHeight = 0;
    QString verticesText;
    TColor frameColor = clRed;
    TColor panelColor = clWhite; // pnlMainPanel, the GIF key colour
};

TMosaicSource MosaicSourceOf(SealComposition& c);

class Tf_mosaic : public QDialog {
    Q_OBJECT
public:
    explicit Tf_mosaic(const TMosaicSource& source, QWidget* parent = nullptr);
    ~Tf_mosaic() override;

    const QImage& image() const { return m_image; }
    const QImage& backup() const { return m_backup; }
    int toolDpi() const { return m_dpi; }
    const TFrameRegion& frameRegion() const { return m_region; }
    bool running() const { return m_thread != nullptr; }
    QString statusText() const;

    // The commands behind the buttons, without their file dialogs.
    void OpenPicture(const QString& fileName);
    void restorePicture();                      // "还原图片"
    void SavePicture(const QString& fileName);  // "保存图片"
    void runMosaic();                           // "马赛克处理"
    void runSoften();                           // "柔化处理"
    void CancelRun();                           // "取消"
    void ageImage();                            // "做旧"
    void ageWithAnotherSeed();                  // "换一个"
    void undoAge();                             // "撤销做旧"
    // A fixed seed makes the worn spots and the first aging repeatable; none seeds from
    // the clock.
    void setSeed(std::optional<std::uint64_t> seed);
    std::uint64_t ageSeed() const { return m_ageSeed; }
    // The last "做旧" can still change (slider, "换一个") or be taken back.
    bool ageOpen() const { return m_ageBase.has_value(); }
    // Blocks until a running effect has ended and its result is in place.
    void waitForRun();

signals:
    void runEnded(bool completed);

protected:
    void done(int result) override;

private:
    void buildLayout();
    void showImage();
    void setRunning(bool on);
    void startRun(std::function<bool(QImage&, TToolProgress&)> work);
    void runFinished();
    void refreshProgress();
    void choosePictureToOpen();
    void choosePictureToSave(bool thenClose);
    void startAge();
    void closeAge();

    QImage m_image;
    QImage m_backup;
    int m_dpi = 96;
    TColor m_frameColor = clRed;
    TColor m_panelColor = clWhite;
    TFrameRegion m_region;
    std::optional<std::uint64_t> m_seed;
    std::optional<QImage> m_ageBase; // the image before the last 做旧, while it is open
    std::uint64_t m_ageSeed = 0;

    // The run in progress: the worker changes m_work only.
    QThread* m_thread = nullptr;
    QImage m_work;
    TToolProgress m_progress;
    bool m_completed = false;
    bool m_cancelled = false;
    bool m_runIsAge = false;
    bool m_ageAgain = false; // the strength or seed changed while aging: age again
    int m_runId = 0;
    QString m_error;
    QTimer* m_progressTimer = nullptr;

    QScrollArea* m_scrollBox = nullptr;
    ImageView* m_image1 = nullptr;
    QLabel* m_panel2 = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_cancel = nullptr;
    QCheckBox* m_ckTm = nullptr;
    QCheckBox* m_chkEzh = nullptr;
    QSpinBox* m_seEzh = nullptr;
    QSpinBox* m_eCs = nullptr;
    QSpinBox* m_eKuai = nullptr;
    QSpinBox* m_eZdbl = nullptr;
    QSpinBox* m_eRhxs = nullptr;
    QSlider* m_tbAge = nullptr;
    QLabel* m_lbAge = nullptr;
    QPushButton* m_ageUndo = nullptr;
    QList<QWidget*> m_commands; // disabled while an effect runs
};

// The main window's "马赛克/柔化": the tool on the last generated seal, modal.
void OpenMosaicTool(SealComposition& c, QWidget* parent);

} // namespace qzs
