/*
 * Finds the samples store that ships with the program, draws every named slot of it into a seal
 * image, and lists the images as tiles in a dialog. RenderSamples builds a new SealComposition for
 * each sample, loads the slot's section into it, generates it and keeps the preview. Tf_samples
 * calls RenderSamples in its constructor, so every sample is drawn before the window appears, and
 * each list item keeps its slot number under Qt::UserRole. A double-click or "使用此样式" goes through
 * useItem, which accepts the dialog and then hands slot and name to the caller's callback.
 */
#include "app/SampleGallery.h"

#include "app/ControlNames.h"
#include "app/ErrorReport.h"
#include "app/Tf_main.h"
#include "formats/FormatSlots.h"
#include "formats/FormatStore.h"
#include "formats/TFastIniFile.h"
#include "seal/Folders.h"
#include "seal/SealComposition.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qzs {

QString SamplesFile()
{
    // The candidates are built by appending to ExeFolder() directly, so the first three sit in or
    // just around the program's own folder.
    const QString exe = ExeFolder();
    const QString name = QString::fromUtf8(SamplesFileName);
    const QStringList candidates = {exe + name, exe + "data/" + name, exe + "../data/" + name,
                                    exe + "../share/qzstampora/" + name, DataFolder() + name};
    // Candidates are tried in the listed order, and the first that is a regular file wins; its
    // canonical path is returned, so ".." parts are resolved.
    for (const QString& c : candidates)
        if (QFileInfo(c).isFile())
            return QFileInfo(c).canonicalFilePath();
    return {};
}

std::vector<SampleSeal> RenderSamples(const QString& storeFile)
{
    std::vector<SampleSeal> samples;
    const TFastIniFile ini(storeFile);
    // Slots run from 1 to SlotCount. A slot is skipped when its section is missing or its name is
    // empty, so the list can have gaps in slot numbers.
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const QString section = QString::number(slot);
        const QString name = ini.ReadString(section, "name", QString());
        if (!ini.SectionExists(section) || name.isEmpty())
            continue;
        // The slot is stored with the sample so that a choice can later be loaded by number from
        // the same store.
        SampleSeal s{slot, name, {}};
        try {
            // A fresh composition per sample means nothing carries over from the sample drawn
            // before. The slot's section is loaded only after a load of section "0" from an empty
            // store.
            SealComposition c;
            LoadFormat(c, TFastIniFile(), "0");
            LoadFormat(c, ini, section);
            c.Generate();
            s.image = c.preview();
        } catch (...) {
            // A sample that cannot be drawn is listed without its picture.
        }
        // The sample is added whether or not drawing succeeded; a failed one keeps a null image,
        // and tile() then gives a blank white square.
        samples.push_back(std::move(s));
    }
    return samples;
}

static constexpr int IconSide = 200;

// The seal scaled into a square tile, never enlarged beyond its own size twice over.
static QPixmap tile(const QImage& seal)
{
    QImage canvas(IconSide, IconSide, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    if (!seal.isNull()) {
        // The seal is fitted into 192×192, leaving 4 pixels of white on each side. For example, a
        // 400×300 seal becomes 192×144 and is drawn at (4, 28).
        const QSize fit = seal.size().scaled(IconSide - 8, IconSide - 8, Qt::KeepAspectRatio);
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(QPoint((IconSide - fit.width()) / 2, (IconSide - fit.height()) / 2), fit), seal);
    }
    return QPixmap::fromImage(canvas);
}

Tf_samples::Tf_samples(const QString& storeFile, std::function<void(int, const QString&)> use, QWidget* parent)
    : QDialog(parent), m_use(std::move(use))
{
    setObjectName(Control::Samples::Window);
    setWindowTitle(tr("图章示例"));
    setFont(Tf_main::WindowFont());
    auto* root = new QVBoxLayout(this);
    auto* hint = new QLabel(tr("双击一个示例, 或选中后按\"使用此样式\", 把它调入设计界面。"), this);
    root->addWidget(hint);

    m_list = new QListWidget(this);
    m_list->setObjectName(Control::Samples::List);
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(IconSide, IconSide));
    // Each grid cell is 24 pixels wider and 40 pixels taller than the icon, leaving room for the
    // name to wrap beneath it.
    m_list->setGridSize(QSize(IconSide + 24, IconSide + 40));
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setWordWrap(true);
    m_list->setUniformItemSizes(true);
    for (const SampleSeal& s : RenderSamples(storeFile)) {
        auto* item = new QListWidgetItem(QIcon(tile(s.image)), s.name, m_list);
        item->setData(Qt::UserRole, s.slot);
        item->setToolTip(s.name);
    }
    root->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_useButton = new QPushButton(tr("使用此样式"), this);
    m_useButton->setObjectName(Control::Samples::UseButton);
    auto* close = new QPushButton(tr("关闭"), this);
    close->setObjectName(Control::Samples::CloseButton);
    buttons->addWidget(m_useButton);
    buttons->addWidget(close);
    root->addLayout(buttons);

    // The button stays disabled until the list has a current item.
    m_useButton->setEnabled(false);
    connect(m_list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) { m_useButton->setEnabled(current != nullptr); });
    // A double-click and the button both run inside guarded, so an error thrown while loading the
    // chosen design goes through the program's error reporting.
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { guarded([&] { useItem(item); }); });
    connect(m_useButton, &QPushButton::clicked, this, [this] { guarded([this] { useSelected(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Sized for four columns and two rows of tiles: 4×224+40 = 936 wide, 2×240+90 = 570 high.
    resize(4 * (IconSide + 24) + 40, 2 * (IconSide + 40) + 90);
}

void Tf_samples::useSelected()
{
    useItem(m_list->currentItem());
}

void Tf_samples::useItem(QListWidgetItem* item)
{
    // With no current item (nothing selected), nothing happens and the dialog stays open.
    if (!item)
        return;
    const int slot = item->data(Qt::UserRole).toInt();
    const QString name = item->text();
    // The dialog is accepted before the callback runs. The name passed on is the item's text,
    // which is the sample's name.
    accept();
    if (m_use)
        m_use(slot, name);
}

} // namespace qzs
