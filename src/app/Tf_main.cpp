// The main window's lifecycle: creation, showing, the start-up tick, closing, resizing.
#include "app/Tf_main.h"

#include "app/AltKeys.h"
#include "app/ControlNames.h"
#include "app/DesktopShortcut.h"
#include "app/ErrorReport.h"
#include "app/ImageView.h"
#include "app/PreviewPane.h"
#include "app/SmallScreens.h"
#include "app/EditMenu.h"
#include "app/WindowState.h"
#include "elements/FontMapping.h"
#include "seal/Folders.h"
#include "seal/Units.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

namespace qzs {

namespace {

// The main window keeps its place, size, pages and splitter; its design controls are
// stored with the design itself (the settings file), so they carry the skip tag here.
// The place and size are restored before the window first shows, the pages and the
// splitters once it is laid out.
void tagDesignControls(Tf_main& w)
{
    for (const ParamDef& def : ParamTable::instance().all())
        if (QWidget* c = w.control(def.control))
            SetTag(c, 1);
    if (QWidget* path = w.control(Control::ProgramFolder))
        SetTag(path, 1); // shows where the program runs from now
}

void RestoreMainWindowBounds(Tf_main& window)
{
    tagDesignControls(window);
    LoadFormState(&window, WindowStateFile(), 1, RestoreOption::Bounds);
}

void RestoreMainWindowLayout(Tf_main& window)
{
    tagDesignControls(window);
    LoadFormState(&window, WindowStateFile(), 1, RestoreOption::Layout);
}

void StoreMainWindowState(Tf_main& window)
{
    tagDesignControls(window);
    SaveFormState(&window, WindowStateFile(), 1);
}

} // namespace

Tf_main::Tf_main(Tf_mainHooks hooks, QWidget* parent, SealDesign* design)
    : QMainWindow(parent),
      m_ownDesign(design ? nullptr : std::make_unique<SealDesign>()),
      m_design(design ? *design : *m_ownDesign),
      m_hooks(std::move(hooks))
{
    setObjectName(Control::MainWindow);
    resize(1066, 630);
    setFont(WindowFont());

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(Control::StartupTimer);
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(1);
    connect(m_timer1, &QTimer::timeout, this, [this] { guarded([this] { finishStartup(); }); });

    buildMenus();
    buildLayout();
    FitSmallScreens(*this);
    InstallEditMenu(*this, *m_previewPane);
    loadControlsFromDesign();
    UpdateUnitLabels();
    SizePanel();
    FormCreate();
    // Where and as large as the last run left it, asked for before the window first shows
    // so that the window manager puts the frame right there.
    KeepWindowsOnWorkArea();
    KeepAltKeysOutOfFields();
    RestoreMainWindowBounds(*this);
}

Tf_main::~Tf_main() = default;

QFont Tf_main::WindowFont()
{
    return GdiFont(LogFont()).font();
}

QString Tf_main::statusIdleText()
{
    return tr("栩岚印坊: 在右侧设置印章参数,左侧即时预览;文件菜单保存图章或保存为格式。");
}

void Tf_main::FormCreate()
{
    try {
        ForceFolder(DataFolder());
    } catch (...) {
        // The window is still created; reading and writing the INI files then fail on their own.
        ReportCurrentException();
        return;
    }
    m_ePath->setText(ExeFolder());
    if (m_hooks.readSettings)
        guarded(m_hooks.readSettings);
    busy = false;
}

void Tf_main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        guarded([this] { FormShow(); });
    }
}

void Tf_main::FormShow()
{
    binarizedSave = false;
    // The application's title is AppTitle (the error report's caption); it is not made
    // the display name, which the window system would append to every other title.
    setWindowTitle(AppTitleText());
    skipSettings = false;
    for (QTabWidget* pc : {m_pgc1, m_pageControl2, m_pgc2, m_pageControl4, m_pageControl5, m_pageControl6})
        pc->setCurrentIndex(0);
    m_timer1->stop();
    m_timer1->start();
}

void Tf_main::finishStartup()
{
    m_timer1->stop();
    m_pgc1->setTabVisible(m_pgc1->indexOf(m_sampleTab), false);
    // The pages and splitters as the last run left them; without a stored place the
    // window takes the whole work area, frame included.
    RestoreMainWindowLayout(*this);
    if (!BoundsRestored(this))
        if (QScreen* s = screen())
            PlaceFrame(this, s->availableGeometry());

    // Open-picture dialog filter and the 99 free texts come from the core.
    if (m_hooks.startupPrepare)
        guarded(m_hooks.startupPrepare);
    m_lst1->clear();
    for (int i = 1; i <= FreeTextCount; ++i)
        m_lst1->addItem(tr("文字%1").arg(i));
    {
        const QSignalBlocker block(m_lst1); // selecting the first entry loads nothing
        m_lst1->setCurrentRow(0);
    }

    m_pnl1->setText(statusIdleText());
    if (action(Control::Command::DesktopShortcut)->isChecked())
        CreateDesktopShortcut(QCoreApplication::applicationFilePath(), QStringLiteral("栩岚印坊"));

    startupComplete = true;
    // LoadFormat("0"): the design of the last run, or the defaults.
    bool loaded = true;
    if (m_hooks.loadLastDesign) {
        try {
            m_hooks.loadLastDesign();
        } catch (...) {
            ReportCurrentException();
            loaded = false;
        }
    }
    QCoreApplication::processEvents();
    UpdateUnitLabels();
    SizePanel();
    // The first generation, through the generate button; a load that stopped on an error
    // ends the start-up sequence there, as any command that loads.
    if (loaded)
        generateSeal();
}

void Tf_main::closeEvent(QCloseEvent* event)
{
    if (!skipSettings)
        guarded([this] { StoreMainWindowState(*this); });
    // Storing may fail; the free texts are released all the same.
    if (!skipSettings && m_hooks.storeSettings)
        guarded(m_hooks.storeSettings);
    if (m_hooks.release)
        guarded(m_hooks.release);
    QCoreApplication::processEvents();
    event->accept();
}

void Tf_main::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    guarded([this] { SizePanel(); });
}

bool Tf_main::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ePath && event->type() == QEvent::MouseButtonDblClick) {
        guarded([this] { copyAndOpenProgramFolder(); });
        return true;
    }
    if (watched->objectName() == QLatin1String(Control::MainArcTextHint)
        && event->type() == QEvent::MouseButtonRelease) {
        guarded([this] { focusMainArcText(); });
        return true;
    }
    if (watched == m_pnl2 && event->type() == QEvent::Resize)
        guarded([this] { SizePanel(); });
    return QMainWindow::eventFilter(watched, event);
}

void Tf_main::copyAndOpenProgramFolder()
{
    m_ePath->selectAll();
    const QString folder = m_ePath->text();
    QGuiApplication::clipboard()->setText(folder);
    if (!folder.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void Tf_main::focusMainArcText()
{
    if (auto* e = control<QLineEdit>(ArcControls(1).text)) {
        e->setFocus();
        e->selectAll();
    }
}

void Tf_main::createDesktopShortcutIfChosen()
{
    // The action toggles its own check mark; unticking deletes nothing.
    if (action(Control::Command::DesktopShortcut)->isChecked())
        CreateDesktopShortcut(QCoreApplication::applicationFilePath(), QStringLiteral("栩岚印坊"));
}

void Tf_main::RefreshSeal()
{
    if (busy || !startupComplete)
        return;
    generateSeal();
}

void Tf_main::generateSeal()
{
    if (m_hooks.generate)
        m_hooks.generate();
}

void Tf_main::UpdateUnitLabels()
{
    const int dpi = m_design.value(OutputControls().resolution);
    m_label279->setText(Label279Text(dpi));
    m_label280->setText(Label280Text(dpi, logicalDpiY()));
}

void Tf_main::SizePanel()
{
    const FrameControlNames& frame = FrameControls(1);
    const QString& dpi = OutputControls().resolution;
    if (m_design.isIncomplete(frame.width) || m_design.isIncomplete(frame.height) || m_design.isIncomplete(dpi))
        return;
    const QSize s = PanelSize(m_design.value(frame.width), m_design.value(frame.height), m_design.value(dpi));
    m_previewPane->setPanelSize(s);
}

void Tf_main::ShowSeal(const QImage& preview, QSize panel, QPoint pos)
{
    // The seal at its own aspect: a turned seal in the middle of the visible area.
    m_previewPane->showSeal(preview, m_design.value(OutputControls().rotation) != 0);
}

void Tf_main::setStatus(const QString& text)
{
    m_pnl1->setText(text.isEmpty() ? statusIdleText() : text);
    m_pnl1->repaint();
}

} // namespace qzs
