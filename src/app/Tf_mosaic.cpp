/*
 * Runs mosaic, soften and aging effects on a seal image in a modal dialog, one at a time, on a
 * worker thread. startRun copies m_image into m_work, and the worker changes only m_work.
 * runFinished puts m_work back into m_image only when the run completed, was not cancelled and
 * raised no error. While a run lasts, a timer polls the shared progress counters every 200 ms.
 * Aging keeps the image from before it in m_ageBase, so slider moves and new seeds redo it from
 * that image, and m_ageAgain restarts an aging that is still running; any other image command
 * closes the aging first.
 */
#include "app/Tf_mosaic.h"
#include "app/Choosers.h"

#include "app/ControlNames.h"
#include "app/ErrorReport.h"
#include "app/WindowState.h"
#include "app/ImageView.h"
#include "app/Tf_main.h"
#include "raster/RasterCommon.h"
#include "seal/SealComposition.h"
#include "tools/AgeEffect.h"
#include "seal/SaveSeal.h"
#include "tools/ToolFiles.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <random>

namespace qzs {

namespace Mosaic = Control::Mosaic;

namespace {

// These are marked for translation in the qzs::Tf_mosaic context and translated with tr() where
// they are shown: kWorking while a run lasts, and kDone or kCancelled once it ends.
const char* const kWorking = QT_TRANSLATE_NOOP("qzs::Tf_mosaic", "正在处理,请少等......");
const char* const kDone = QT_TRANSLATE_NOOP("qzs::Tf_mosaic", "处理完毕");
const char* const kCancelled = QT_TRANSLATE_NOOP("qzs::Tf_mosaic", "处理已取消");

// The range is set before the value, so a start value outside lo..hi is clamped into it; step is
// the increment for the arrows and the wheel.
QSpinBox* Spin(const char* name, int lo, int hi, int value, QWidget* parent, int step = 1)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(lo, hi);
    s->setSingleStep(step);
    s->setValue(value);
    return s;
}

} // namespace

// Collects what the tool needs from the composition: the preview image, the output settings
// (transparent, threshold, resolution), frame 1's kind, size, vertex text and pen colour, and the
// background colour, which later serves as the key colour when saving.
TMosaicSource MosaicSourceOf(SealComposition& c)
{
    TMosaicSource s;
    s.image = c.preview();
    const SealDesign& d = c.design();
    const OutputControlNames& out = OutputControls();
    s.transparent = d.isChecked(out.transparent);
    s.threshold = d.value(out.threshold);
    s.dpi = d.value(out.resolution);
    s.frameKind = d.value(FrameControls(1).kind);
    TShapeEx& frame = c.frame(1);
    s.frameWidth = frame.Width();
    s.frameHeight = frame.Height();
    s.verticesText = frame.VerticesText();
    s.frameColor = frame.Pen().Color;
    s.panelColor = c.backgroundColor();
    return s;
}

Tf_mosaic::Tf_mosaic(const TMosaicSource& source, QWidget* parent) : QDialog(parent)
{
    // The aging seed is the clock's tick count XORed with a random_device value shifted into the
    // upper 32 bits, so two windows opened in the same tick still differ; setSeed can replace it.
    m_ageSeed = std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count())
                ^ (std::uint64_t(std::random_device{}()) << 32);
    setObjectName(Mosaic::Window);
    setWindowTitle(tr("马赛克/柔化特效处理"));
    setFont(Tf_main::WindowFont());
    buildLayout();
    resize(760, 560);

    // This runs before the source's values are set, so the transparent box and the threshold
    // always come from the source. If it moves the age slider, startAge returns at once because no
    // aging is open yet.
    LoadFormState(this, WindowStateFile(), 1);
    m_dpi = source.dpi;
    // The image is converted to 24-bit once here, and m_backup keeps that converted version for
    // "还原图片".
    m_image = To24Bit(source.image);
    m_ckTm->setChecked(source.transparent);
    m_backup = m_image;
    showImage();
    m_seEzh->setValue(source.threshold);
    m_frameColor = source.frameColor;
    m_panelColor = source.panelColor;
    // The region is computed once from the source frame and is used by every mosaic run, including
    // runs on pictures opened later.
    m_region = TFrameRegion::ForFrame(source.frameKind, source.frameWidth, source.frameHeight, source.verticesText);
}

Tf_mosaic::~Tf_mosaic()
{
    // Stops a running effect without applying it: the thread is cancelled and joined before it is
    // deleted, and runFinished is not called here, so no status change or runEnded follows.
    if (m_thread) {
        m_progress.cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

void Tf_mosaic::buildLayout()
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);

    // Each button made here goes into m_commands, which setRunning disables during a run: open,
    // restore, save, save-and-exit, exit, mosaic, soften and aging. Because autoDefault is off, no
    // button becomes the dialog's default for Enter.
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        m_commands << b;
        return b;
    };
    auto label = [this](const QString& text) { return new QLabel(text, this); };

    auto* row1 = new QHBoxLayout;
    QPushButton* open = button(Mosaic::OpenButton, tr("打开图片"));
    QPushButton* restore = button(Mosaic::RestoreButton, tr("还原图片"));
    m_ckTm = new QCheckBox(tr("透明"), this);
    m_ckTm->setObjectName(Mosaic::Transparent);
    m_chkEzh = new QCheckBox(tr("二值化阀值"), this);
    m_chkEzh->setObjectName(Mosaic::Binarize);
    m_seEzh = Spin(Mosaic::Threshold, 0, 255, 255, this);
    QPushButton* save = button(Mosaic::SaveButton, tr("保存图片"));
    QPushButton* saveExit = button(Mosaic::SaveAndExitButton, tr("保存图片并退出"));
    QPushButton* exit = button(Mosaic::ExitButton, tr("退出"));
    for (QWidget* w : std::initializer_list<QWidget*>{open, restore, m_ckTm, m_chkEzh, m_seEzh, save, saveExit, exit})
        row1->addWidget(w);
    row1->addStretch(1);
    v->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    // Mosaic count is 1..999999, starting at 1500 with steps of 100; block size is 1..5 and noise
    // ratio 0..100. runMosaic reads all three when a run starts.
    m_eCs = Spin(Mosaic::MosaicCount, 1, 999999, 1500, this, 100);
    m_eKuai = Spin(Mosaic::BlockSize, 1, 5, 1, this);
    m_eZdbl = Spin(Mosaic::NoiseRatio, 0, 100, 1, this);
    QPushButton* mosaic = button(Mosaic::MosaicButton, tr("马赛克处理"));
    m_eRhxs = Spin(Mosaic::SoftenFactor, 1, 20, 2, this);
    QPushButton* soften = button(Mosaic::SoftenButton, tr("柔化处理"));
    row2->addWidget(label(tr("马赛克次数")));
    row2->addWidget(m_eCs);
    row2->addWidget(label(tr("块大小")));
    row2->addWidget(m_eKuai);
    row2->addWidget(label(tr("杂点比例")));
    row2->addWidget(m_eZdbl);
    row2->addWidget(mosaic);
    row2->addSpacing(16);
    row2->addWidget(label(tr("柔化系数")));
    row2->addWidget(m_eRhxs);
    row2->addWidget(soften);
    row2->addStretch(1);
    v->addLayout(row2);

    auto* row3 = new QHBoxLayout;
    m_tbAge = new QSlider(Qt::Horizontal, this);
    m_tbAge->setObjectName(Mosaic::AgeStrength);
    m_tbAge->setRange(0, 100);
    m_tbAge->setValue(50);
    m_tbAge->setPageStep(10);
    m_tbAge->setFixedWidth(180);
    m_lbAge = new QLabel(QStringLiteral("50"), this);
    m_lbAge->setObjectName(Mosaic::AgeStrengthLabel);
    // The label is as wide as "100", the slider's largest value, so the row does not shift as the
    // number changes.
    m_lbAge->setMinimumWidth(m_lbAge->fontMetrics().horizontalAdvance(QStringLiteral("100")));
    QPushButton* age = button(Mosaic::AgeButton, tr("做旧"));
    // Like the slider, "换一个" changes an open aging at once, also while it runs, so it
    // stays enabled; "撤销做旧" does whenever there is an aging to take back.
    auto* ageSeed = new QPushButton(tr("换一个"), this);
    ageSeed->setObjectName(Mosaic::AgeSeedButton);
    ageSeed->setAutoDefault(false);
    m_ageUndo = new QPushButton(tr("撤销做旧"), this);
    m_ageUndo->setObjectName(Mosaic::AgeUndoButton);
    m_ageUndo->setAutoDefault(false);
    m_ageUndo->setEnabled(false);
    row3->addWidget(label(tr("做旧强度")));
    row3->addWidget(m_tbAge);
    row3->addWidget(m_lbAge);
    row3->addWidget(age);
    row3->addWidget(ageSeed);
    row3->addWidget(m_ageUndo);
    row3->addStretch(1);
    v->addLayout(row3);

    m_scrollBox = new QScrollArea(this);
    m_scrollBox->setObjectName(Mosaic::ScrollBox);
    m_scrollBox->setAlignment(Qt::AlignCenter);
    m_scrollBox->setBackgroundRole(QPalette::Base);
    m_image1 = new ImageView;
    m_image1->setObjectName(Mosaic::Image);
    m_scrollBox->setWidget(m_image1);
    v->addWidget(m_scrollBox, 1);

    auto* bar = new QHBoxLayout;
    m_panel2 = new QLabel(this);
    m_panel2->setObjectName(Mosaic::Status);
    m_panel2->setFrameShape(QFrame::StyledPanel);
    m_panel2->setMinimumHeight(24);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(Mosaic::Progress);
    // A range of 0..1000 gives tenths of a percent; refreshProgress scales done/total into it.
    m_progressBar->setRange(0, 1000);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedWidth(200);
    m_progressBar->hide();
    m_cancel = new QPushButton(tr("取消"), this);
    m_cancel->setObjectName(Mosaic::CancelButton);
    m_cancel->setAutoDefault(false);
    m_cancel->setEnabled(false);
    bar->addWidget(m_panel2, 1);
    bar->addWidget(m_progressBar);
    bar->addWidget(m_cancel);
    v->addLayout(bar);

    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(200);
    // The worker never signals progress; this timer polls it instead, and setRunning starts and
    // stops it.
    connect(m_progressTimer, &QTimer::timeout, this, [this] { refreshProgress(); });

    connect(open, &QPushButton::clicked, this, [this] { guarded([this] { choosePictureToOpen(); }); });
    connect(restore, &QPushButton::clicked, this, [this] { guarded([this] { restorePicture(); }); });
    connect(save, &QPushButton::clicked, this, [this] { guarded([this] { choosePictureToSave(false); }); });
    connect(saveExit, &QPushButton::clicked, this, [this] { guarded([this] { choosePictureToSave(true); }); });
    connect(exit, &QPushButton::clicked, this, [this] { close(); });
    connect(mosaic, &QPushButton::clicked, this, [this] { guarded([this] { runMosaic(); }); });
    connect(soften, &QPushButton::clicked, this, [this] { guarded([this] { runSoften(); }); });
    // Cancel and undo are not in m_commands, so they stay usable while a run holds the other
    // commands.
    connect(m_cancel, &QPushButton::clicked, this, [this] { CancelRun(); });
    connect(age, &QPushButton::clicked, this, [this] { guarded([this] { ageImage(); }); });
    connect(ageSeed, &QPushButton::clicked, this, [this] { guarded([this] { ageWithAnotherSeed(); }); });
    connect(m_ageUndo, &QPushButton::clicked, this, [this] { undoAge(); });
    // Each slider step updates the number and asks startAge for a redo. With no open aging this
    // does nothing, and during an aging it only flags a restart, so fast dragging costs the
    // current run plus one more.
    connect(m_tbAge, &QSlider::valueChanged, this, [this](int value) {
        m_lbAge->setNum(value);
        guarded([this] { startAge(); });
    });
}

// A fixed seed is captured by each later mosaic run, so every run draws the same random sequence;
// it also becomes the aging seed. An empty optional keeps the current aging seed and lets each
// mosaic run build a default TSeededRandom.
void Tf_mosaic::setSeed(std::optional<std::uint64_t> seed)
{
    m_seed = seed;
    if (seed)
        m_ageSeed = *seed;
}

QString Tf_mosaic::statusText() const
{
    return m_panel2->text();
}

void Tf_mosaic::showImage()
{
    m_image1->setImage(m_image);
    // A null image still gets a 1×1 size, and the view scrolls back to the top-left for every
    // image it shows.
    m_image1->setFixedSize(m_image.isNull() ? QSize(1, 1) : m_image.size());
    m_scrollBox->horizontalScrollBar()->setValue(0);
    m_scrollBox->verticalScrollBar()->setValue(0);
}

void Tf_mosaic::OpenPicture(const QString& fileName)
{
    TToolPicture p = LoadToolPicture(fileName); // a failure leaves the image as it was
    // The opened picture becomes the new restore point, and the open aging is closed so the slider
    // cannot redo it from the old image.
    closeAge();
    m_dpi = p.dpi;
    m_image = p.image;
    m_backup = m_image;
    showImage();
}

void Tf_mosaic::restorePicture()
{
    // Closing the aging first stops a later slider move from replacing the restored image with an
    // aged one.
    closeAge();
    m_image = m_backup;
    showImage();
}

void Tf_mosaic::SavePicture(const QString& fileName)
{
    TToolSaveOptions o;
    // Save settings are read from the live controls at save time; the panel colour goes in as the
    // key colour and the program's own files as protected names.
    o.transparent = m_ckTm->isChecked();
    o.binarize = m_chkEzh->isChecked();
    o.threshold = m_seEzh->value();
    o.dpi = m_dpi;
    o.keyColor = m_panelColor;
    o.protectedFiles = ProgramOwnFiles();
    SaveToolImage(m_image, fileName, o);
}

void Tf_mosaic::choosePictureToOpen()
{
    const QString file = ActiveChooser().openFile(this, "*.png|*.png|*.gif|*.gif|*.jpg|*.jpg|*.bmp|*.bmp", "png");
    // An empty name means the chooser was dismissed, and the image stays unchanged.
    if (!file.isEmpty())
        OpenPicture(file);
}

void Tf_mosaic::choosePictureToSave(bool thenClose)
{
    const QString file = ActiveChooser().saveFile(this, "*.png|*.png|*.bmp|*.bmp|*.jpg|*.jpg|*.gif|*.gif", "png", true);
    if (file.isEmpty())
        return; // the window stays open
    SavePicture(file);
    if (thenClose)
        close();
}

void Tf_mosaic::runMosaic()
{
    // This returns without effect while any run is going; the commands are disabled then, so it
    // only matters for direct calls.
    if (running())
        return;
    TMosaicOptions o;
    o.cs = m_eCs->value();
    o.kuai = m_eKuai->value();
    o.zdbl = m_eZdbl->value();
    o.frameColor = m_frameColor;
    // The options, region and seed are copied before the thread starts, so control changes during
    // the run affect only later runs. Each run builds its own TSeededRandom inside the worker, so
    // with a fixed seed two runs on the same image give the same result.
    const TFrameRegion region = m_region;
    const std::optional<std::uint64_t> seed = m_seed;
    // After a mosaic the earlier aging can no longer be redone or undone.
    closeAge();
    m_runIsAge = false;
    startRun([o, region, seed](QImage& image, TToolProgress& progress) {
        std::unique_ptr<TToolRandom> random = seed ? std::make_unique<TSeededRandom>(*seed)
                                                   : std::make_unique<TSeededRandom>();
        return MosaicBitmap(image, region, o, *random, &progress);
    });
}

void Tf_mosaic::runSoften()
{
    if (running())
        return;
    const int factor = m_eRhxs->value();
    closeAge();
    m_runIsAge = false;
    startRun([factor](QImage& image, TToolProgress& progress) { return SoftenBitmap(image, factor, &progress); });
}

void Tf_mosaic::ageImage()
{
    if (running())
        return;
    // The current image, which may already be aged, becomes the base, so repeated "做旧" clicks
    // stack one aging on another.
    m_ageBase = m_image;
    m_ageUndo->setEnabled(true);
    startAge();
}

void Tf_mosaic::ageWithAnotherSeed()
{
    // One linear congruential step in unsigned 64-bit arithmetic, which wraps modulo 2^64, so the
    // seed sequence from a fixed start repeats exactly. If no aging is open, a new one starts on
    // the current image.
    m_ageSeed = m_ageSeed * 6364136223846793005ull + 1442695040888963407ull;
    if (ageOpen())
        startAge();
    else
        ageImage();
}

void Tf_mosaic::undoAge()
{
    if (!m_ageBase)
        return;
    // With an aging still running, m_cancelled keeps runFinished from applying its result, and any
    // queued restart is dropped. The base image comes back at once, without waiting for the
    // thread.
    if (m_thread && m_runIsAge) {
        // Whatever the run makes is not wanted any more.
        m_ageAgain = false;
        m_cancelled = true;
        m_progress.cancel = true;
    }
    m_image = *m_ageBase;
    closeAge();
    showImage();
}

// Ages the image from before the open "做旧" with the slider's strength and the seed.
// A run of it still going is stopped and started again with the new values.
void Tf_mosaic::startAge()
{
    if (!m_ageBase)
        return;
    if (running()) {
        if (m_runIsAge) {
            m_ageAgain = true;
            m_progress.cancel = true;
        }
        return;
    }
    TAgeOptions o;
    o.strength = m_tbAge->value();
    o.seed = m_ageSeed;
    o.dpi = m_dpi;
    // The base is copied into the lambda and the worker writes it over m_work, so every aging
    // starts from the same image and never from the previous aged result.
    const QImage base = *m_ageBase;
    m_runIsAge = true;
    startRun([base, o](QImage& image, TToolProgress& progress) {
        image = base;
        return AgeBitmap(image, o, &progress);
    });
}

void Tf_mosaic::closeAge()
{
    m_ageBase.reset();
    m_ageUndo->setEnabled(false);
}

void Tf_mosaic::startRun(std::function<bool(QImage&, TToolProgress&)> work)
{
    // Progress and flags are reset for the new run. Only the worker writes m_completed and
    // m_error, and the main thread reads them in runFinished only after wait(). Exceptions are
    // caught inside the thread, so they end the run with a message.
    m_panel2->setText(tr(kWorking));
    m_work = m_image;
    m_work.detach(); // the worker's own pixels; the shown image stays untouched
    m_progress.cancel = false;
    m_progress.done = 0;
    m_progress.total = 0;
    m_completed = false;
    m_cancelled = false;
    m_error.clear();
    m_thread = QThread::create([this, work = std::move(work)] {
        try {
            m_completed = work(m_work, m_progress);
        } catch (const QzError& e) {
            m_error = e.message();
        } catch (const std::exception& e) {
            m_error = QString::fromUtf8(e.what());
        }
    });
    // Only this run's end counts: an earlier run's may still be queued.
    const int run = ++m_runId;
    // runFinished also returns early when m_thread is null, which covers a finished event
    // delivered after waitForRun has already handled the run.
    connect(m_thread, &QThread::finished, this, [this, run] {
        if (run == m_runId)
            runFinished();
    }, Qt::QueuedConnection);
    setRunning(true);
    m_thread->start();
}

void Tf_mosaic::setRunning(bool on)
{
    // Only the buttons from buildLayout's helper are switched; the seed button, the undo button
    // and the slider stay live.
    for (QWidget* w : m_commands)
        w->setEnabled(!on);
    m_cancel->setEnabled(on);
    m_progressBar->setVisible(on);
    m_progressBar->setValue(0);
    if (on)
        m_progressTimer->start();
    else
        m_progressTimer->stop();
}

void Tf_mosaic::refreshProgress()
{
    if (!m_thread)
        return;
    const long long total = m_progress.total.load();
    const long long done = m_progress.done.load();
    // total stays 0 until the worker sets it, and the bar then keeps its value so nothing is
    // divided by zero. For example, done 1500 of total 6000 gives 250, a quarter of the bar. The
    // status always shows the raw done count.
    if (total > 0)
        m_progressBar->setValue(int(done * 1000 / total));
    m_panel2->setText(tr(kWorking) + QString::number(done));
}

void Tf_mosaic::CancelRun()
{
    if (!m_thread)
        return;
    // Whatever the worker still does or already did, the image stays as before the run.
    m_cancelled = true;
    m_ageAgain = false;
    m_progress.cancel = true;
}

void Tf_mosaic::runFinished()
{
    if (!m_thread)
        return;
    // wait() makes sure the thread function has returned before the thread object is deleted,
    // because finished arrives queued.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    setRunning(false);
    // A cancelled run that still reached its end has m_completed true but m_cancelled true, so its
    // m_work is dropped.
    const bool applied = m_completed && !m_cancelled && m_error.isEmpty();
    if (applied) {
        m_image = m_work;
        showImage();
    }
    m_work = QImage();
    // A restart flagged by startAge happens only without cancel or error. Returning here skips the
    // status, runEnded and the error report, so these come once, when the last aging ends.
    if (m_ageAgain && !m_cancelled && m_error.isEmpty()) {
        m_ageAgain = false;
        startAge();
        return;
    }
    m_ageAgain = false;
    m_panel2->setText(tr(m_cancelled ? kCancelled : kDone));
    emit runEnded(applied);
    // A run that was cancelled reports no error.
    if (!m_error.isEmpty() && !m_cancelled)
        ShowErrorReport(m_error);
}

void Tf_mosaic::waitForRun()
{
    // An aging whose values changed starts again when it ends: wait for that one too.
    while (m_thread) {
        // Each pass joins the current thread, then delivers this window's posted events so the
        // queued finished handler can run. If that did not finish the run, runFinished is called
        // directly. A restarted aging sets a new m_thread, and the loop waits for it too.
        QThread* t = m_thread;
        t->wait();
        QCoreApplication::sendPostedEvents(this);
        if (m_thread == t)
            runFinished();
    }
}

void Tf_mosaic::done(int result)
{
    if (m_thread) {
        // CancelRun also clears m_ageAgain, so waitForRun returns after the current run.
        CancelRun();
        waitForRun();
    }
    // The window state is saved on every close that goes through done, including save-and-exit.
    SaveFormState(this, WindowStateFile(), 1);
    QDialog::done(result);
}

void OpenMosaicTool(SealComposition& c, QWidget* parent)
{
    // Nothing from the dialog is written back to the composition here; results leave only through
    // the save buttons.
    Tf_mosaic dlg(MosaicSourceOf(c), parent);
    dlg.exec();
}

} // namespace qzs
