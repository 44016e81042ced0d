// The areas of the main window: top bar, preview and information pages on the left,
// parameter pages on the right, the main arc text box and the status line at the bottom.
#include "app/ErrorReport.h"
#include "app/ControlNames.h"
#include "app/ImageView.h"
#include "app/PreviewPane.h"
#include "app/Tf_main.h"
#include "formats/FormatSlots.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qzs {

namespace {

const char* const UsageNotes = QT_TRANSLATE_NOOP(
    "qzs::Tf_main",
    "一、在右侧\"输出参数\"页设置图像dpi、旋转角度和透明度。\n"
    "二、在\"边框\"页选择边框类型,输入边框的宽度和高度(毫米)及线宽(像素)。\n"
    "三、主弧形文字在窗口左下角的输入框中输入;副弧形文字在各自的页中输入。\n"
    "四、\"副文\"页可以放七行直排文字,\"自定义文字\"页可以放99个短文字。\n"
    "五、预览下方的页设置五星、外部图片和八条直线。\n"
    "六、每改一个参数,左侧的预览立即刷新;取消\"实时刷新界面\"后不再刷新。\n"
    "七、用\"文件\"菜单的\"保存图章\"保存为PNG、BMP、JPG、GIF或TIF图片,\n"
    "    用\"保存为格式\"把整个印章设计存为一个格式,以后用\"调用格式\"取回。\n");

const char* const VersionHistory = QT_TRANSLATE_NOOP(
    "qzs::Tf_main",
    "ver:7.71\n"
    "  外部图片可以缩放和旋转;\n"
    "  增加自定义文字(99个);\n"
    "  增加按指定阀值二值化保存;\n"
    "  格式文件可以另存和导入。\n");

QString fullWidthDigits()
{
    QString s;
    for (char16_t c = u'０'; c <= u'９'; ++c) {
        s += QChar(c);
        if (c != u'９')
            s += '\n';
    }
    return s;
}

} // namespace

// Builds the whole central widget from top to bottom: top bar, splitter, main arc text box, then
// the status row. The preview page, added to the left pages first, creates m_previewPane, which
// the zoom label at the bottom reads. The zoom label must therefore be built after that page.
void Tf_main::buildLayout()
{
    auto* central = new QWidget(this);
    central->setObjectName(Control::MainWindowClient);
    auto* root = new QVBoxLayout(central);
    // Without margins, the top bar and the status row reach the window edges; the 2-pixel spacing
    // is the only gap between the rows.
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(2);

    // Top bar.
    auto* panel2 = new QFrame(central);
    panel2->setObjectName(Control::TopBar);
    panel2->setFrameShape(QFrame::StyledPanel);
    // A fixed 41-pixel height keeps the top bar the same height when the window is resized.
    panel2->setFixedHeight(41);
    auto* top = new QHBoxLayout(panel2);
    top->setContentsMargins(8, 4, 8, 4);
    // The label starts with the NoFormatLabel text. It is translated in the "qzs" context, not in
    // Tf_main's own context as the tr() calls are.
    auto* label75 = new QLabel(QCoreApplication::translate("qzs", NoFormatLabel), panel2);
    label75->setObjectName(Control::FormatLabel);
    top->addWidget(label75);
    top->addStretch(1);
    auto* sample = new QPushButton(tr("查看图章示例"), panel2);
    sample->setObjectName(Control::SamplesButton);
    auto* exit = new QPushButton(tr("退出"), panel2);
    exit->setObjectName(Control::ExitButton);
    // The close goes through guarded, as the menu handlers do.
    connect(exit, &QPushButton::clicked, this, [this] { guarded([this] { close(); }); });
    top->addWidget(sample);
    top->addWidget(exit);
    root->addWidget(panel2);

    // Left page control and right panel, with a splitter between them.
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setObjectName(Control::MainSplitter);
    // Neither side can be dragged down to zero width.
    splitter->setChildrenCollapsible(false);

    m_pgc1 = new QTabWidget(splitter);
    m_pgc1->setObjectName(Control::LeftPages);
    m_pgc1->addTab(buildPreviewPage(), tr("图章预览"));
    // The sample page is an empty widget placed second among the left pages.
    m_sampleTab = new QWidget;
    m_sampleTab->setObjectName(Control::SampleTab);
    m_pgc1->addTab(m_sampleTab, tr("图章示例"));
    m_pgc1->addTab(buildInfoPage(Control::UsageNotes, tr(UsageNotes)), tr("使用说明"));
    m_pgc1->addTab(buildInfoPage(Control::FullWidthDigits, fullWidthDigits()), tr("全角数字"));
    m_pgc1->addTab(buildInfoPage(Control::VersionHistory, tr(VersionHistory)), tr("更新列表"));
    // Index 1 is the sample page added just above, so it starts hidden while the later pages keep
    // their places.
    m_pgc1->setTabVisible(1, false);

    QWidget* panel3 = buildRightPanel();
    splitter->addWidget(m_pgc1);
    splitter->addWidget(panel3);
    // On a resize only the left pages grow or shrink; the right panel keeps its width.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // The starting split is 668 pixels on the left and 398 on the right, 1066 in all. The 398
    // equals the right panel's minimum width.
    splitter->setSizes({1066 - 398, 398});
    root->addWidget(splitter, 1);

    // The main arc text box along the bottom, and the status line.
    QWidget* arc = makeControl(ParamTable::instance().at(ArcControls(1).text));
    arc->setParent(central);
    // Fixed at 75 pixels, so the text box does not take height from the splitter.
    arc->setFixedHeight(75);
    root->addWidget(arc);

    m_pnl1 = new QLabel(central);
    m_pnl1->setObjectName(Control::StatusLine);
    m_pnl1->setFixedHeight(28);
    m_pnl1->setFrameShape(QFrame::StyledPanel);
    m_pnl1->setFrameShadow(QFrame::Sunken);
    m_pnl1->setIndent(6);
    // The status line gets stretch 1 below, so it takes all the width left over by the zoom label.
    m_pnl1->setMinimumWidth(1); // a long status text is cut, it does not widen the window
    auto* status = new QHBoxLayout;
    status->setSpacing(2);
    status->addWidget(m_pnl1, 1);
    // The preview's zoom factor.
    auto* zoom = new QLabel(central);
    zoom->setObjectName(Control::ZoomLabel);
    zoom->setFixedHeight(28);
    zoom->setFrameShape(QFrame::StyledPanel);
    zoom->setFrameShadow(QFrame::Sunken);
    zoom->setIndent(6);
    // m_previewPane already exists here, because buildPreviewPage ran when the first left page was
    // added.
    zoom->setText(m_previewPane->zoomText());
    // The minimum width fits the text PreviewPane gives for 16.0 and true, plus 16 pixels.
    zoom->setMinimumWidth(zoom->fontMetrics().horizontalAdvance(PreviewPane::ZoomText(16.0, true)) + 16);
    // With the label as context object, the connection ends when the label is destroyed. Each zoom
    // change rewrites the label's text.
    connect(m_previewPane, &PreviewPane::zoomChanged, zoom, [this, zoom] { zoom->setText(m_previewPane->zoomText()); });
    status->addWidget(zoom);
    root->addLayout(status);

    setCentralWidget(central);
}

// Returns an unparented page holding the help hint, the preview area and the lower parameter
// pages; addTab gives it its parent.
QWidget* Tf_main::buildPreviewPage()
{
    auto* page = new QWidget;
    page->setObjectName(Control::PreviewTab);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    auto* hint = new QLabel(tr("如果使用中有问题,请先看帮助"), page);
    hint->setObjectName(Control::HelpHint);
    {
        QPalette hp = hint->palette();
        // A dark blue text colour (0, 0, 0xc0), the same one used for the main arc hint on the arc
        // pages.
        hp.setColor(QPalette::WindowText, QColor(0, 0, 0xc0));
        hint->setPalette(hp);
    }
    v->addWidget(hint);

    m_pnl2 = new QWidget(page);
    m_pnl2->setObjectName(Control::PreviewArea);
    // Events of the preview area pass through Tf_main's eventFilter first.
    m_pnl2->installEventFilter(this);
    auto* pv = new QVBoxLayout(m_pnl2);
    pv->setContentsMargins(0, 0, 0, 0);
    m_scrollBox = new QScrollArea(m_pnl2);
    m_scrollBox->setObjectName(Control::PreviewScrollBox);
    // With resizing off, the content keeps its own size. The scroll bars appear when it is larger
    // than the viewport instead of it being stretched to fit.
    m_scrollBox->setWidgetResizable(false);
    m_scrollContent = new QWidget;
    m_scrollContent->setObjectName(Control::PreviewScrollContent);
    m_pnlMainPanel = new QWidget(m_scrollContent);
    m_pnlMainPanel->setObjectName(Control::SealPanel);
    // The white Window colour below is only painted because auto-fill is on.
    m_pnlMainPanel->setAutoFillBackground(true);
    QPalette pal = m_pnlMainPanel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_pnlMainPanel->setPalette(pal);
    m_img1 = new ImageView(m_pnlMainPanel);
    m_img1->setObjectName(Control::SealImage);
    m_scrollBox->setWidget(m_scrollContent);
    // The pane is handed the scroll box, the white panel and the image; its zoomText feeds the
    // status row.
    m_previewPane = new PreviewPane(m_scrollBox, m_pnlMainPanel, m_img1, this);
    pv->addWidget(m_scrollBox);
    // Stretch 1 gives the preview area all the spare height of the page.
    v->addWidget(m_pnl2, 1);

    m_pgc2 = new QTabWidget(page);
    m_pgc2->setObjectName(Control::LowerPages);
    buildLowerPages(m_pgc2);
    // With the Maximum vertical policy the lower pages never grow past their size hint, so extra
    // height goes to the preview.
    m_pgc2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    v->addWidget(m_pgc2);
    return page;
}

// The object name goes to the read-only text box, not to the page that is returned.
QWidget* Tf_main::buildInfoPage(const QString& name, const QString& text)
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setPlainText(text);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->addWidget(memo);
    return page;
}

// Builds the parameter pages, the generate row, two unit lines and the program folder row. The
// panel's 398-pixel minimum matches the splitter's starting size.
QWidget* Tf_main::buildRightPanel()
{
    auto* panel3 = new QWidget;
    panel3->setObjectName(Control::RightPanel);
    panel3->setMinimumWidth(398);
    auto* v = new QVBoxLayout(panel3);
    v->setContentsMargins(2, 0, 2, 2);

    m_pageControl2 = new QTabWidget(panel3);
    m_pageControl2->setObjectName(Control::ParameterPages);
    // The order of these six addTab calls fixes the tab indexes of the parameter pages.
    m_pageControl2->addTab(buildOutputPage(), tr("输出参数"));
    m_pageControl2->addTab(buildFramePages(), tr("边框"));
    m_pageControl2->addTab(buildArcPages(), tr("弧形文字"));
    m_pageControl2->addTab(buildSubTextPages(), tr("副文"));
    m_pageControl2->addTab(buildEffectsPage(), tr("特效"));
    m_pageControl2->addTab(buildFreeTextPage(), tr("自定义文字"));
    v->addWidget(m_pageControl2, 1);

    auto* gen = new QHBoxLayout;
    QPushButton* input = makeButton(Control::GenerateButton, tr("生成图章"));
    input->setMinimumHeight(30);
    // The button generates through guarded. makeButton has already switched off auto-default for
    // it.
    connect(input, &QPushButton::clicked, this, [this] { guarded([this] { generateSeal(); }); });
    gen->addWidget(input, 1);
    // The refresh control comes from its table row. placedElsewhere keeps it off the output page's
    // grid so it sits beside the generate button.
    gen->addWidget(makeControl(ParamTable::instance().at(OutputControls().refresh)));
    v->addLayout(gen);

    // Both unit lines are created empty here.
    m_label279 = new QLabel(panel3);
    m_label279->setObjectName(Control::MillimetreLine);
    m_label280 = new QLabel(panel3);
    m_label280->setObjectName(Control::PointLine);
    v->addWidget(m_label279);
    v->addWidget(m_label280);

    auto* pathRow = new QHBoxLayout;
    auto* pathCaption = new QLabel(tr("软件路径"), panel3);
    pathCaption->setObjectName(Control::ProgramFolderCaption);
    m_ePath = new QLineEdit(panel3);
    m_ePath->setObjectName(Control::ProgramFolder);
    m_ePath->setReadOnly(true);
    m_ePath->setToolTip(tr("双击打开路径所在目录"));
    // The read-only path box passes its events through Tf_main's eventFilter, which is where the
    // double-click named in its tooltip can be seen.
    m_ePath->installEventFilter(this);
    pathCaption->setBuddy(m_ePath);
    pathRow->addWidget(pathCaption);
    pathRow->addWidget(m_ePath, 1);
    v->addLayout(pathRow);
    return panel3;
}

} // namespace qzs
