#pragma once
// The main window: every parameter control of the seal design, the preview, the menus
// and the window's lifecycle. The controls write into the seal design; drawing, the
// generation and the format store are the core's business and are attached as hooks.
#include "seal/SealDesign.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QSplitter;
class QTabWidget;
class QTimer;

namespace qzs {

class ImageView;
class PreviewPane;
class SpinField;

// What the core brings to the window. Every hook may be empty.
struct Tf_mainHooks {
    // Window created: read the settings keys into N26, chk_cut, N30.
    std::function<void()> readSettings;
    // First timer tick: open-picture dialog filter, creating the free texts.
    std::function<void()> startupPrepare;
    // First timer tick: the design of the last run (LoadFormat("0")).
    std::function<void()> loadLastDesign;
    // A parameter control changed (after the number-field guard): apply it to its element.
    std::function<void(const QString& control)> applyParameter;
    // Another entry chosen in lst1 (1..99): show it in the free-text editor.
    std::function<void(int entry)> showFreeText;
    // The generation behind "生成图章".
    std::function<void()> generate;
    // Window closing, unless the skip-settings flag is set: store the design and the keys.
    std::function<void()> storeSettings;
    // Window closing, always: release the free texts.
    std::function<void()> release;
};

class Tf_main : public QMainWindow {
    Q_OBJECT
public:
    // The window edits `design` when given (the composition's), else a design of its own.
    explicit Tf_main(Tf_mainHooks hooks = {}, QWidget* parent = nullptr, SealDesign* design = nullptr);
    ~Tf_main() override;

    SealDesign& design() { return m_design; }
    const SealDesign& design() const { return m_design; }
    Tf_mainHooks& hooks() { return m_hooks; }

    // Pushes every value and box font of the design into the controls, without running
    // any change handling (after a format load).
    void loadControlsFromDesign();

    // Regenerates unless busy or start-up has not completed.
    void RefreshSeal();
    void generateSeal();
    // Sizes the composition panel from e_width, e_height and se_qxd.
    void SizePanel();
    void UpdateUnitLabels();
    // Shows a generated seal: the preview picture on a panel of the given size and place.
    void ShowSeal(const QImage& preview, QSize panel, QPoint pos);
    // The status line: a text while working, the idle text for an empty one.
    void setStatus(const QString& text);
    QTabWidget* pgc1() const { return m_pgc1; }
    QTabWidget* pgc2() const { return m_pgc2; }

    // Startup steps; public so that tests can drive them.
    void FormShow();
    void finishStartup();

    // Named parts of the window.
    QAction* action(const QString& name) const;
    template <class T = QWidget>
    T* control(const QString& name) const { return findChild<T*>(name); }
    ImageView* img1() const { return m_img1; }
    PreviewPane* previewPane() const { return m_previewPane; }
    QWidget* pnlMainPanel() const { return m_pnlMainPanel; }
    QWidget* pnl2() const { return m_pnl2; }
    QListWidget* lst1() const { return m_lst1; }

    // The flags of the window.
    bool busy = false;
    bool startupComplete = false;
    bool skipSettings = false;
    bool binarizedSave = false;

    static QString statusIdleText();
    // The windows' font: "宋体", 13 pixels, on its installed face.
    static QFont WindowFont();

signals:
    // A colour, font or picture command has applied its change and regenerated: one
    // finished edit of the design. Cancelled commands raise nothing.
    void designCommandFinished(const QString& command);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tf_main.cpp
    void FormCreate();
    void copyAndOpenProgramFolder();
    void focusMainArcText();
    void createDesktopShortcutIfChosen();
    // Tf_main_menus.cpp
    void buildMenus();
    // Tf_main_layout.cpp
    void buildLayout();
    QWidget* buildPreviewPage();
    QWidget* buildRightPanel();
    QWidget* buildInfoPage(const QString& name, const QString& text);
    // Tf_main_pages.cpp
    QWidget* buildParamPage(const QString& page, int columns, const QList<QWidget*>& extras);
    QWidget* buildOutputPage();
    QWidget* buildFramePages();
    QWidget* buildArcPages();
    QWidget* buildSubTextPages();
    QWidget* buildEffectsPage();
    QWidget* buildFreeTextPage();
    void buildLowerPages(QTabWidget* pgc2);
    QWidget* makeControl(const ParamDef& def);
    QPushButton* makeButton(const QString& name, const QString& caption);
    void parameterEdited(const QString& control);
    void syncControl(const ParamDef& def);
    void applyBoxFonts();
    void resetEffects();

    std::unique_ptr<SealDesign> m_ownDesign;
    SealDesign& m_design;
    Tf_mainHooks m_hooks;
    bool m_loading = false;
    bool m_shownOnce = false;

    QHash<QString, QAction*> m_actions;
    QTimer* m_timer1 = nullptr;
    QTabWidget* m_pgc1 = nullptr;
    QTabWidget* m_pgc2 = nullptr;
    QTabWidget* m_pageControl2 = nullptr;
    QTabWidget* m_pageControl4 = nullptr;
    QTabWidget* m_pageControl5 = nullptr;
    QTabWidget* m_pageControl6 = nullptr;
    QWidget* m_sampleTab = nullptr;
    QWidget* m_pnl2 = nullptr;
    QScrollArea* m_scrollBox = nullptr;
    QWidget* m_scrollContent = nullptr;
    QWidget* m_pnlMainPanel = nullptr;
    ImageView* m_img1 = nullptr;
    PreviewPane* m_previewPane = nullptr;
    QLineEdit* m_ePath = nullptr;
    QLabel* m_pnl1 = nullptr;
    QLabel* m_label279 = nullptr;
    QLabel* m_label280 = nullptr;
    QListWidget* m_lst1 = nullptr;
};

} // namespace qzs
