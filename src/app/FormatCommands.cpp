#include "app/FormatCommands.h"

#include "app/Choosers.h"
#include "app/ErrorReport.h"
#include "app/SpinField.h"
#include "app/Tf_main.h"
#include "elements/FontMapping.h"
#include "raster/ImageWriters.h"
#include "raster/PictureLoad.h"
#include "seal/SealComposition.h"
#include "seal/Units.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace qzs {

namespace {

QString num(int v) { return QString::number(v); }

const char* const kArcColourButtons[4] = {"BitBtn6", "BitBtn7", "BitBtn15", "BitBtn16"};

QString arcFontButton(int arc) { return "b_hx" + num(arc); }
QString subTextFontButton(int i) { return "b_fw" + num(i); }
QString subTextColourButton(int i) { return "BitBtn" + num(i + 7); }

// Lets the window repaint between the steps of a long command; typing and clicks wait.
void letPendingRun()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

QSize MeasureFont(const FontValue& font)
{
    return GdiFont(LogFont::fromFontValue(font)).textExtent(QStringLiteral("爱"));
}

FormatCommands::FormatCommands(SealComposition& comp, Tf_main& window)
    : QObject(&window), m_comp(comp), m_window(window)
{
    connectCommands();
}

void FormatCommands::connectCommands()
{
    auto onAction = [this](const char* name, std::function<void()> handler) {
        if (QAction* a = m_window.action(name))
            connect(a, &QAction::triggered, this, [handler] { guarded(handler); });
    };
    auto onButton = [this](const QString& name, std::function<void()> handler) {
        if (auto* b = m_window.control<QPushButton>(name))
            connect(b, &QPushButton::clicked, this, [handler] { guarded(handler); });
    };

    onAction("N4", [this] { chooseBackgroundColour(); });
    onAction("N11", [this] { chooseFrameColour(); });
    onAction("N15", [this] { chooseLineColour(); });
    onAction("N34", [this] { chooseArcFont(); });
    onAction("N35", [this] { chooseSubTextFont(); });
    onAction("N10", [this] { chooseStarFont(true); });
    onAction("N23", [this] { chooseStarFont(false); });
    onAction("N36", [this] { chooseFreeTextFont(); });
    onAction("N19", [this] { chooseStarColour(); });
    onAction("N18", [this] { chooseArcColour(); });
    onAction("N20", [this] { chooseSubTextColour(); });
    onAction("N37", [this] { chooseFreeTextColour(); });
    onAction("N32", [this] { chooseColourOfAll(); });

    for (int f = 1; f <= 4; ++f)
        onButton("btn_frame_color" + num(f), [this] { chooseFrameColour(); });
    for (int i = 1; i <= 8; ++i)
        onButton("btn_line_color" + num(i), [this] { chooseLineColour(); });
    onButton("btn3", [this] { chooseOneStarColour(true); });
    onButton("btn4", [this] { chooseOneStarColour(false); });
    onButton("btn_sxwx", [this] { chooseStarFont(true); });
    onButton("btn_kxwx", [this] { chooseStarFont(false); });
    for (int a = 1; a <= 4; ++a) {
        onButton(kArcColourButtons[a - 1], [this, a] { chooseOneArcColour(a); });
        onButton(arcFontButton(a), [this, a] { chooseOneArcFont(a); });
    }
    for (int i = 1; i <= 7; ++i) {
        onButton(subTextColourButton(i), [this, i] { chooseOneSubTextColour(i); });
        onButton(subTextFontButton(i), [this, i] { chooseOneSubTextFont(i); });
    }
    onButton("btn1", [this] { chooseShownFreeTextColour(); });
    onButton("btn2", [this] { chooseShownFreeTextFont(); });

    if (QWidget* image9 = m_window.control("Image9"))
        image9->installEventFilter(this);
}

bool FormatCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == QLatin1String("Image9")) {
        guarded([this] { openOutlinePicture(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void FormatCommands::finish(const QString& name)
{
    m_window.RefreshSeal();
    emit m_window.designCommandFinished(name);
}

void FormatCommands::colourCommand(const QString& name, std::optional<TColor> preset, bool batch,
                                   const std::function<void(TColor)>& apply)
{
    const std::optional<TColor> chosen = ActiveChooser().chooseColor(&m_window, preset);
    if (!chosen)
        return;
    {
        const bool was = m_window.busy;
        if (batch)
            m_window.busy = true;
        const auto restore = qScopeGuard([&] { m_window.busy = was; });
        apply(*chosen);
    }
    finish(name);
}

void FormatCommands::fontCommand(const QString& name, const FontValue& preset,
                                 const std::function<void(const FontValue&)>& apply)
{
    const std::optional<FontValue> chosen = ActiveChooser().chooseFont(&m_window, preset);
    if (!chosen)
        return;
    {
        // The forced size fields regenerate through their own change handling; the command
        // regenerates once at its end instead.
        const bool was = m_window.busy;
        m_window.busy = true;
        const auto restore = qScopeGuard([&] { m_window.busy = was; });
        apply(*chosen);
    }
    finish(name);
}

void FormatCommands::setField(const QString& control, int value)
{
    SealDesign& d = m_comp.design();
    const QString before = d.text(control);
    d.setValue(control, value);
    if (d.text(control) == before)
        return;
    if (auto* f = m_window.control<SpinField>(control)) {
        f->syncFromDesign();
        emit f->edited(control);
    } else {
        m_comp.ApplyControl(control);
    }
}

void FormatCommands::setBoxFont(const QString& box, const FontValue& font)
{
    m_comp.design().setBoxFont(box, font);
}

void FormatCommands::setBoxColour(const QString& box, TColor colour)
{
    FontValue f = m_comp.design().boxFont(box);
    f.color = colour;
    m_comp.design().setBoxFont(box, f);
}

void FormatCommands::setHint(const QString& button, const FontValue& font)
{
    if (auto* b = m_window.control<QPushButton>(button))
        b->setToolTip(FontSizeHint(font, m_comp.design().value("se_qxd")));
}

void FormatCommands::showBoxFonts()
{
    // The boxes show their fonts and colours; no change handling runs.
    m_window.loadControlsFromDesign();
}

// ---- colour commands ------------------------------------------------------------------

void FormatCommands::chooseBackgroundColour()
{
    colourCommand("N4", m_comp.backgroundColor(), false, [this](TColor c) {
        if (m_comp.design().isChecked("chk_tm"))
            ShowMessageBox("设置透明时,底色不起作用!", &m_window, "提示", MB_OK);
        m_comp.setBackgroundColor(c);
    });
}

void FormatCommands::colourFrames(TColor c)
{
    for (int f = 1; f <= 4; ++f)
        m_comp.frame(f).setPenColor(c);
}

void FormatCommands::colourLines(TColor c)
{
    for (int i = 1; i <= 8; ++i) {
        TShapeEx& l = m_comp.line(i);
        l.setPenColor(c);
        TBrush b = l.Brush();
        b.Color = c;
        l.setBrush(b);
    }
}

void FormatCommands::colourStars(TColor c)
{
    for (TQzLabelEx* s : {&m_comp.solidStar(), &m_comp.hollowStar()}) {
        FontValue f = s->Font();
        f.color = c;
        s->setFont(f);
    }
}

void FormatCommands::colourArcTexts(TColor c)
{
    for (int a = 1; a <= 4; ++a)
        setBoxColour(ArcTextControl(a), c);
}

void FormatCommands::colourSubTexts(TColor c)
{
    for (int i = 1; i <= 7; ++i)
        setBoxColour(SubTextControl(i), c);
}

void FormatCommands::colourFreeTexts(TColor c)
{
    for (int i = 1; i <= FreeTextCount; ++i) {
        FontValue f = m_comp.freeText(i).Font();
        f.color = c;
        m_comp.freeText(i).setFont(f);
    }
}

void FormatCommands::chooseFrameColour()
{
    colourCommand("N11", m_comp.frame(1).Pen().Color, true, [this](TColor c) { colourFrames(c); });
}

void FormatCommands::chooseLineColour()
{
    colourCommand("N15", m_comp.line(1).Pen().Color, true, [this](TColor c) {
        colourLines(c);
        letPendingRun();
    });
}

void FormatCommands::chooseStarColour()
{
    colourCommand("N19", m_comp.solidStar().Font().color, true, [this](TColor c) {
        colourStars(c);
        letPendingRun();
    });
}

void FormatCommands::chooseArcColour()
{
    colourCommand("N18", m_comp.design().boxFont(ArcTextControl(1)).color, true, [this](TColor c) {
        colourArcTexts(c);
        showBoxFonts();
        letPendingRun();
    });
}

void FormatCommands::chooseSubTextColour()
{
    colourCommand("N20", m_comp.design().boxFont(SubTextControl(1)).color, true, [this](TColor c) {
        colourSubTexts(c);
        showBoxFonts();
        letPendingRun();
    });
}

void FormatCommands::chooseColourOfAll()
{
    colourCommand("N32", m_comp.design().boxFont(ArcTextControl(1)).color, true, [this](TColor c) {
        colourArcTexts(c);
        colourSubTexts(c);
        colourStars(c);
        colourFrames(c);
        colourLines(c);
        colourFreeTexts(c);
        // The background and the free-text box keep their colours.
        showBoxFonts();
        letPendingRun();
    });
}

void FormatCommands::chooseOneStarColour(bool solid)
{
    TQzLabelEx& star = solid ? m_comp.solidStar() : m_comp.hollowStar();
    colourCommand(solid ? "btn3" : "btn4", star.Font().color, false, [&star](TColor c) {
        FontValue f = star.Font();
        f.color = c;
        star.setFont(f);
        letPendingRun();
    });
}

void FormatCommands::chooseOneArcColour(int arc)
{
    colourCommand(kArcColourButtons[arc - 1], std::nullopt, false, [this, arc](TColor c) {
        setBoxColour(ArcTextControl(arc), c);
        showBoxFonts();
    });
}

void FormatCommands::chooseOneSubTextColour(int i)
{
    colourCommand(subTextColourButton(i), std::nullopt, false, [this, i](TColor c) {
        setBoxColour(SubTextControl(i), c);
        showBoxFonts();
    });
}

// ---- font commands --------------------------------------------------------------------

void FormatCommands::chooseOneArcFont(int arc)
{
    const QString box = ArcTextControl(arc);
    fontCommand(arcFontButton(arc), m_comp.design().boxFont(box), [this, arc, box](const FontValue& f) {
        setBoxFont(box, f);
        showBoxFonts();
        setHint(arcFontButton(arc), f);
        const QSize s = MeasureFont(f);
        setField(ArcControls(arc).width, s.width());
        setField(ArcControls(arc).height, s.height());
    });
}

void FormatCommands::chooseOneSubTextFont(int i)
{
    const QString box = SubTextControl(i);
    fontCommand(subTextFontButton(i), m_comp.design().boxFont(box), [this, i, box](const FontValue& f) {
        setBoxFont(box, f);
        showBoxFonts();
        setHint(subTextFontButton(i), f);
        const QSize s = MeasureFont(f);
        setField(SubTextControls(i).width, s.width());
        setField(SubTextControls(i).height, s.height());
    });
}

void FormatCommands::chooseArcFont()
{
    fontCommand("N34", m_comp.design().boxFont(ArcTextControl(1)), [this](const FontValue& f) {
        SealDesign& d = m_comp.design();
        setBoxFont(ArcTextControl(1), f);
        setHint(arcFontButton(1), f);
        const QSize s = MeasureFont(f);
        setField(ArcControls(1).width, s.width());
        setField(ArcControls(1).height, s.height());
        for (int a = 2; a <= 4; ++a) {
            setBoxFont(ArcTextControl(a), f);
            setHint(arcFontButton(a), f);
            setField(ArcControls(a).width, d.value(ArcControls(1).width));
            setField(ArcControls(a).height, d.value(ArcControls(1).height));
        }
        showBoxFonts();
    });
}

void FormatCommands::chooseSubTextFont()
{
    fontCommand("N35", m_comp.design().boxFont(SubTextControl(1)), [this](const FontValue& f) {
        SealDesign& d = m_comp.design();
        setBoxFont(SubTextControl(1), f);
        setHint(subTextFontButton(1), f);
        const QSize s = MeasureFont(f);
        setField(SubTextControls(1).width, s.width());
        setField(SubTextControls(1).height, s.height());
        for (int i = 2; i <= 7; ++i) {
            setBoxFont(SubTextControl(i), f);
            setHint(subTextFontButton(i), f);
            setField(SubTextControls(i).width, d.value(SubTextControls(1).width));
            setField(SubTextControls(i).height, d.value(SubTextControls(1).height));
        }
        showBoxFonts();
    });
}

void FormatCommands::chooseStarFont(bool solid)
{
    TQzLabelEx& star = solid ? m_comp.solidStar() : m_comp.hollowStar();
    fontCommand(solid ? "N10" : "N23", star.Font(), [this, &star, solid](const FontValue& f) {
        star.setFont(f);
        setHint(solid ? "btn_sxwx" : "btn_kxwx", f);
        letPendingRun();
    });
}

// ---- the free-text editor -------------------------------------------------------------

void FormatCommands::chooseShownFreeTextColour()
{
    colourCommand("btn1", std::nullopt, false, [this](TColor c) {
        TQzLabelEx& entry = m_comp.freeText(m_comp.selectedFreeText());
        FontValue f = entry.Font();
        f.color = c;
        entry.setFont(f);
        setBoxColour("e_zywz", c);
        showBoxFonts();
    });
}

void FormatCommands::chooseShownFreeTextFont()
{
    TQzLabelEx& entry = m_comp.freeText(m_comp.selectedFreeText());
    fontCommand("btn2", entry.Font(), [this, &entry](const FontValue& f) {
        entry.setFont(f);
        setBoxFont("e_zywz", f);
        showBoxFonts();
        setHint("btn2", f);
        const QSize s = MeasureFont(f);
        setField("se2", s.width());
        setField("se3", s.height());
    });
}

void FormatCommands::chooseFreeTextFont()
{
    fontCommand("N36", m_comp.freeText(1).Font(), [this](const FontValue& f) {
        for (int i = 1; i <= FreeTextCount; ++i)
            m_comp.freeText(i).setFont(f);
        setHint("btn2", f);
        setBoxFont("e_zywz", f);
        showBoxFonts();
        letPendingRun();
    });
}

void FormatCommands::chooseFreeTextColour()
{
    colourCommand("N37", m_comp.freeText(1).Font().color, true, [this](TColor c) {
        colourFreeTexts(c);
        setBoxColour("e_zywz", c);
        showBoxFonts();
        letPendingRun();
    });
}

// ---- the custom outline picture -------------------------------------------------------

void FormatCommands::openOutlinePicture()
{
    const TDialogFilter filter = SetPictureDialogFilter("*.bmp,*.jpg,*.png,*.gif,*.ico");
    const QString file = ActiveChooser().openFile(&m_window, filter.filter, filter.defaultExt);
    if (file.isEmpty())
        return;
    // A file that is no picture raises before anything changes. Read in colour, as the
    // fill draws it (a two-colour picture keeps its colours).
    QImage picture;
    LoadPictureGdiplus(file, picture);
    if (auto* image9 = m_window.control<QLabel>("Image9"))
        image9->setPixmap(QPixmap::fromImage(picture));
    m_comp.design().setText("cb_bktc.Hint", file);
    if (auto* cb = m_window.control<QComboBox>("cb_bktc"))
        cb->setToolTip(file);
    // The fill follows the pattern choice, then the seal is generated again.
    m_comp.ApplyControl("cb_bktc");
    finish("Image9");
}

// ---- the design's extras on screen ----------------------------------------------------

void FormatCommands::ShowDesignExtras()
{
    const SealDesign& d = m_comp.design();
    for (int a = 1; a <= 4; ++a)
        setHint(arcFontButton(a), d.boxFont(ArcTextControl(a)));
    for (int i = 1; i <= 7; ++i)
        setHint(subTextFontButton(i), d.boxFont(SubTextControl(i)));
    setHint("btn_sxwx", m_comp.solidStar().Font());
    setHint("btn_kxwx", m_comp.hollowStar().Font());

    if (auto* image9 = m_window.control<QLabel>("Image9")) {
        image9->clear();
        const QString file = d.text("cb_bktc.Hint");
        if (!file.isEmpty() && QFileInfo(file).isFile()) {
            QImage picture;
            try {
                LoadPictureGdiplus(file, picture);
                image9->setPixmap(QPixmap::fromImage(picture));
            } catch (...) {
                // An unreadable picture leaves the preview empty; the fill reports nothing either.
            }
        }
    }
}

void FormatCommands::TintTextBoxes()
{
    const QColor back = m_comp.design().isChecked("chk_tm") ? QColor(Qt::white) : ToQColor(m_comp.backgroundColor());
    QStringList boxes;
    for (int a = 1; a <= 4; ++a)
        boxes << ArcTextControl(a);
    for (int i = 1; i <= 7; ++i)
        boxes << SubTextControl(i);
    for (const QString& name : boxes) {
        if (auto* e = m_window.control<QLineEdit>(name)) {
            QPalette pal = e->palette();
            if (pal.color(QPalette::Base) != back) {
                pal.setColor(QPalette::Base, back);
                e->setPalette(pal);
            }
        }
    }
}

} // namespace qzs
