/*
 * Wires the main window's format menu actions and page buttons to colour and font commands that
 * change the SealComposition and its design. Every handler runs through guarded. colourCommand and
 * fontCommand ask the active chooser for a value, starting from a preset, and apply it with the
 * window's busy flag set when needed. A scope guard restores the flag, and finish then regenerates
 * the seal and emits designCommandFinished. Font commands also measure the chosen font and push
 * the extent into the forced width and height fields through setField. An event filter on the
 * outline preview opens a picture on double click.
 */
#include "app/FormatCommands.h"

#include "app/Choosers.h"
#include "app/ControlNames.h"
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

namespace Command = Control::Command;

// Lets the window repaint between the steps of a long command; typing and clicks wait.
void letPendingRun()
{
    // Paint and timer events run; keyboard and mouse input stays queued until control returns to
    // the main loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

QSize MeasureFont(const FontValue& font)
{
    // The extent of one wide character in the font becomes the forced width and height of a text
    // box.
    return GdiFont(LogFont::fromFontValue(font)).textExtent(QStringLiteral("爱"));
}

// With the window as QObject parent, the commands are deleted with it. Its actions and buttons
// must exist before construction, because connecting happens here.
FormatCommands::FormatCommands(SealComposition& comp, Tf_main& window)
    : QObject(&window), m_comp(comp), m_window(window)
{
    connectCommands();
}

void FormatCommands::connectCommands()
{
    // A missing action or button is skipped without notice. Each handler is copied into the slot
    // and wrapped in guarded.
    auto onAction = [this](const char* name, std::function<void()> handler) {
        if (QAction* a = m_window.action(name))
            connect(a, &QAction::triggered, this, [handler] { guarded(handler); });
    };
    auto onButton = [this](const QString& name, std::function<void()> handler) {
        if (auto* b = m_window.control<QPushButton>(name))
            connect(b, &QPushButton::clicked, this, [handler] { guarded(handler); });
    };

    onAction(Command::BackgroundColour, [this] { chooseBackgroundColour(); });
    onAction(Command::FrameColour, [this] { chooseFrameColour(); });
    onAction(Command::LineColour, [this] { chooseLineColour(); });
    onAction(Command::ArcFont, [this] { chooseArcFont(); });
    onAction(Command::SubTextFont, [this] { chooseSubTextFont(); });
    onAction(Command::SolidStarFont, [this] { chooseStarFont(true); });
    onAction(Command::HollowStarFont, [this] { chooseStarFont(false); });
    onAction(Command::FreeTextFont, [this] { chooseFreeTextFont(); });
    onAction(Command::StarColour, [this] { chooseStarColour(); });
    onAction(Command::ArcColour, [this] { chooseArcColour(); });
    onAction(Command::SubTextColour, [this] { chooseSubTextColour(); });
    onAction(Command::FreeTextColour, [this] { chooseFreeTextColour(); });
    onAction(Command::ColourOfAll, [this] { chooseColourOfAll(); });

    // Every frame button runs the group command, so any of them recolours all four frames. The
    // line buttons likewise recolour all eight lines.
    for (int f = 1; f <= 4; ++f)
        onButton(Control::FrameColourButton(f), [this] { chooseFrameColour(); });
    for (int i = 1; i <= 8; ++i)
        onButton(Control::LineColourButton(i), [this] { chooseLineColour(); });
    onButton(Control::StarColourButton(true), [this] { chooseOneStarColour(true); });
    onButton(Control::StarColourButton(false), [this] { chooseOneStarColour(false); });
    onButton(Control::StarFontButton(true), [this] { chooseStarFont(true); });
    onButton(Control::StarFontButton(false), [this] { chooseStarFont(false); });
    for (int a = 1; a <= 4; ++a) {
        // The number is captured by value, so each button keeps its own arc.
        onButton(Control::ArcColourButton(a), [this, a] { chooseOneArcColour(a); });
        onButton(Control::ArcFontButton(a), [this, a] { chooseOneArcFont(a); });
    }
    for (int i = 1; i <= 7; ++i) {
        onButton(Control::SubTextColourButton(i), [this, i] { chooseOneSubTextColour(i); });
        onButton(Control::SubTextFontButton(i), [this, i] { chooseOneSubTextFont(i); });
    }
    onButton(Control::FreeTextColourButton, [this] { chooseShownFreeTextColour(); });
    onButton(Control::FreeTextFontButton, [this] { chooseShownFreeTextFont(); });

    // The filter is installed only on this preview; eventFilter recognises it by name.
    if (QWidget* image9 = m_window.control(Control::OutlinePicture))
        image9->installEventFilter(this);
}

bool FormatCommands::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the preview is consumed here. All other events pass on to the default
    // handling.
    if (event->type() == QEvent::MouseButtonDblClick
        && watched->objectName() == QLatin1String(Control::OutlinePicture)) {
        guarded([this] { openOutlinePicture(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void FormatCommands::finish(const QString& name)
{
    // Regenerating comes first, so listeners of designCommandFinished see the new seal.
    m_window.RefreshSeal();
    emit m_window.designCommandFinished(name);
}

void FormatCommands::colourCommand(const QString& name, std::optional<TColor> preset, bool batch,
                                   const std::function<void(TColor)>& apply)
{
    // A cancelled dialog returns an empty optional. Nothing is applied, and no regeneration or
    // signal follows.
    const std::optional<TColor> chosen = ActiveChooser().chooseColor(&m_window, preset);
    if (!chosen)
        return;
    {
        // The previous flag is saved rather than cleared at the end, so a command run while busy
        // is already set leaves it set. The guard also restores it if apply throws.
        const bool was = m_window.busy;
        if (batch)
            m_window.busy = true;
        const auto restore = qScopeGuard([&] { m_window.busy = was; });
        apply(*chosen);
    }
    // finish runs after the block, so busy is already restored when the seal is generated.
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
        // Unlike colour commands, font commands always set busy, because they change the size
        // fields.
        m_window.busy = true;
        const auto restore = qScopeGuard([&] { m_window.busy = was; });
        apply(*chosen);
    }
    finish(name);
}

void FormatCommands::setField(const QString& control, int value)
{
    // Before and after are compared as text, so a value the field already shows has no effect. For
    // example, setting a width of 24 on a field holding 24 returns at once.
    SealDesign& d = m_comp.design();
    const QString before = d.text(control);
    d.setValue(control, value);
    if (d.text(control) == before)
        return;
    // A SpinField is synced from the design and then emits edited, so its change handling runs.
    // Any other control is applied straight from the design.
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
    // Only the colour changes; the box keeps its face, size and style.
    FontValue f = m_comp.design().boxFont(box);
    f.color = colour;
    m_comp.design().setBoxFont(box, f);
}

void FormatCommands::setHint(const QString& button, const FontValue& font)
{
    // The hint is built from the font and the design's output resolution value.
    if (auto* b = m_window.control<QPushButton>(button))
        b->setToolTip(FontSizeHint(font, m_comp.design().value(OutputControls().resolution)));
}

void FormatCommands::showBoxFonts()
{
    // The boxes show their fonts and colours; no change handling runs.
    m_window.loadControlsFromDesign();
}

// ---- colour commands ------------------------------------------------------------------

void FormatCommands::chooseBackgroundColour()
{
    // When transparent is checked the user is warned, but the colour is still stored.
    colourCommand(Command::BackgroundColour, m_comp.backgroundColor(), false, [this](TColor c) {
        if (m_comp.design().isChecked(OutputControls().transparent))
            ShowMessageBox(tr("设置透明时,底色不起作用!"), &m_window, QCoreApplication::translate("qzs", "提示"), MB_OK);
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
    // Lines take the colour for both the pen and the brush, so filled lines match their outline.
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
    // Both stars take the same colour and keep their own fonts.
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
    // Free-text entries are numbered from 1 up to FreeTextCount.
    for (int i = 1; i <= FreeTextCount; ++i) {
        FontValue f = m_comp.freeText(i).Font();
        f.color = c;
        m_comp.freeText(i).setFont(f);
    }
}

void FormatCommands::chooseFrameColour()
{
    // The first frame's pen colour is offered as the starting choice for the group.
    colourCommand(Command::FrameColour, m_comp.frame(1).Pen().Color, true, [this](TColor c) { colourFrames(c); });
}

void FormatCommands::chooseLineColour()
{
    colourCommand(Command::LineColour, m_comp.line(1).Pen().Color, true, [this](TColor c) {
        colourLines(c);
        letPendingRun();
    });
}

void FormatCommands::chooseStarColour()
{
    colourCommand(Command::StarColour, m_comp.solidStar().Font().color, true, [this](TColor c) {
        colourStars(c);
        letPendingRun();
    });
}

void FormatCommands::chooseArcColour()
{
    colourCommand(Command::ArcColour, m_comp.design().boxFont(ArcTextControl(1)).color, true, [this](TColor c) {
        colourArcTexts(c);
        showBoxFonts();
        letPendingRun();
    });
}

void FormatCommands::chooseSubTextColour()
{
    colourCommand(Command::SubTextColour, m_comp.design().boxFont(SubTextControl(1)).color, true, [this](TColor c) {
        colourSubTexts(c);
        showBoxFonts();
        letPendingRun();
    });
}

void FormatCommands::chooseColourOfAll()
{
    colourCommand(Command::ColourOfAll, m_comp.design().boxFont(ArcTextControl(1)).color, true, [this](TColor c) {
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
    // The star reference stays in use only while colourCommand calls apply, which happens before
    // it returns.
    colourCommand(Control::StarColourButton(solid), star.Font().color, false, [&star](TColor c) {
        FontValue f = star.Font();
        f.color = c;
        star.setFont(f);
        letPendingRun();
    });
}

void FormatCommands::chooseOneArcColour(int arc)
{
    // No preset colour is offered for a single arc or sub-text.
    colourCommand(Control::ArcColourButton(arc), std::nullopt, false, [this, arc](TColor c) {
        setBoxColour(ArcTextControl(arc), c);
        showBoxFonts();
    });
}

void FormatCommands::chooseOneSubTextColour(int i)
{
    colourCommand(Control::SubTextColourButton(i), std::nullopt, false, [this, i](TColor c) {
        setBoxColour(SubTextControl(i), c);
        showBoxFonts();
    });
}

// ---- font commands --------------------------------------------------------------------

void FormatCommands::chooseOneArcFont(int arc)
{
    const QString box = ArcTextControl(arc);
    // Each text box's font and hint are set first. The measured extent is then written to that
    // arc's forced size fields, which change only when the numbers differ.
    fontCommand(Control::ArcFontButton(arc), m_comp.design().boxFont(box), [this, arc, box](const FontValue& f) {
        setBoxFont(box, f);
        showBoxFonts();
        setHint(Control::ArcFontButton(arc), f);
        const QSize s = MeasureFont(f);
        setField(ArcControls(arc).width, s.width());
        setField(ArcControls(arc).height, s.height());
    });
}

void FormatCommands::chooseOneSubTextFont(int i)
{
    const QString box = SubTextControl(i);
    fontCommand(Control::SubTextFontButton(i), m_comp.design().boxFont(box), [this, i, box](const FontValue& f) {
        setBoxFont(box, f);
        showBoxFonts();
        setHint(Control::SubTextFontButton(i), f);
        const QSize s = MeasureFont(f);
        setField(SubTextControls(i).width, s.width());
        setField(SubTextControls(i).height, s.height());
    });
}

void FormatCommands::chooseArcFont()
{
    fontCommand(Command::ArcFont, m_comp.design().boxFont(ArcTextControl(1)), [this](const FontValue& f) {
        SealDesign& d = m_comp.design();
        setBoxFont(ArcTextControl(1), f);
        setHint(Control::ArcFontButton(1), f);
        const QSize s = MeasureFont(f);
        setField(ArcControls(1).width, s.width());
        setField(ArcControls(1).height, s.height());
        // Arcs 2 to 4 copy arc 1's width and height as read back from the design, not from s. They
        // therefore get whatever value arc 1's field ended up holding.
        for (int a = 2; a <= 4; ++a) {
            setBoxFont(ArcTextControl(a), f);
            setHint(Control::ArcFontButton(a), f);
            setField(ArcControls(a).width, d.value(ArcControls(1).width));
            setField(ArcControls(a).height, d.value(ArcControls(1).height));
        }
        // The boxes are refreshed once, after all four fonts are set.
        showBoxFonts();
    });
}

void FormatCommands::chooseSubTextFont()
{
    fontCommand(Command::SubTextFont, m_comp.design().boxFont(SubTextControl(1)), [this](const FontValue& f) {
        SealDesign& d = m_comp.design();
        setBoxFont(SubTextControl(1), f);
        setHint(Control::SubTextFontButton(1), f);
        const QSize s = MeasureFont(f);
        setField(SubTextControls(1).width, s.width());
        setField(SubTextControls(1).height, s.height());
        // The same copying as for arcs, over sub-texts 2 to 7.
        for (int i = 2; i <= 7; ++i) {
            setBoxFont(SubTextControl(i), f);
            setHint(Control::SubTextFontButton(i), f);
            setField(SubTextControls(i).width, d.value(SubTextControls(1).width));
            setField(SubTextControls(i).height, d.value(SubTextControls(1).height));
        }
        showBoxFonts();
    });
}

void FormatCommands::chooseStarFont(bool solid)
{
    TQzLabelEx& star = solid ? m_comp.solidStar() : m_comp.hollowStar();
    fontCommand(Command::StarFont(solid), star.Font(), [this, &star, solid](const FontValue& f) {
        star.setFont(f);
        setHint(Control::StarFontButton(solid), f);
        letPendingRun();
    });
}

// ---- the free-text editor -------------------------------------------------------------

void FormatCommands::chooseShownFreeTextColour()
{
    colourCommand(Control::FreeTextColourButton, std::nullopt, false, [this](TColor c) {
        // The entry is looked up when the colour is applied. The editor box takes the same colour
        // so that it matches the entry on show.
        TQzLabelEx& entry = m_comp.freeText(m_comp.selectedFreeText());
        FontValue f = entry.Font();
        f.color = c;
        entry.setFont(f);
        setBoxColour(FreeTextEditor().text, c);
        showBoxFonts();
    });
}

void FormatCommands::chooseShownFreeTextFont()
{
    // The entry is fixed when the command starts, before the dialog opens.
    TQzLabelEx& entry = m_comp.freeText(m_comp.selectedFreeText());
    fontCommand(Control::FreeTextFontButton, entry.Font(), [this, &entry](const FontValue& f) {
        entry.setFont(f);
        setBoxFont(FreeTextEditor().text, f);
        showBoxFonts();
        setHint(Control::FreeTextFontButton, f);
        const QSize s = MeasureFont(f);
        setField(FreeTextEditor().width, s.width());
        setField(FreeTextEditor().height, s.height());
    });
}

void FormatCommands::chooseFreeTextFont()
{
    // Every free-text entry takes the font. The editor box follows, but no size fields change
    // here.
    fontCommand(Command::FreeTextFont, m_comp.freeText(1).Font(), [this](const FontValue& f) {
        for (int i = 1; i <= FreeTextCount; ++i)
            m_comp.freeText(i).setFont(f);
        setHint(Control::FreeTextFontButton, f);
        setBoxFont(FreeTextEditor().text, f);
        showBoxFonts();
        letPendingRun();
    });
}

void FormatCommands::chooseFreeTextColour()
{
    colourCommand(Command::FreeTextColour, m_comp.freeText(1).Font().color, true, [this](TColor c) {
        colourFreeTexts(c);
        setBoxColour(FreeTextEditor().text, c);
        showBoxFonts();
        letPendingRun();
    });
}

// ---- the custom outline picture -------------------------------------------------------

void FormatCommands::openOutlinePicture()
{
    // The allowed picture types for the open dialog; an empty file name means the dialog was
    // cancelled.
    const TDialogFilter filter = SetPictureDialogFilter("*.bmp,*.jpg,*.png,*.gif,*.ico");
    const QString file = ActiveChooser().openFile(&m_window, filter.filter, filter.defaultExt);
    if (file.isEmpty())
        return;
    // A file that is no picture raises before anything changes. Read in colour, as the
    // fill draws it (a two-colour picture keeps its colours).
    QImage picture;
    LoadPictureGdiplus(file, picture);
    if (auto* image9 = m_window.control<QLabel>(Control::OutlinePicture))
        image9->setPixmap(QPixmap::fromImage(picture));
    // The file path is kept in the design, and the pattern list shows it as its tooltip.
    m_comp.design().setText(OutlineControls().picture, file);
    if (auto* cb = m_window.control<QComboBox>(OutlineControls().pattern))
        cb->setToolTip(file);
    // The fill follows the pattern choice, then the seal is generated again.
    m_comp.ApplyControl(OutlineControls().pattern);
    // The command is reported under the preview's control name.
    finish(Control::OutlinePicture);
}

// ---- the design's extras on screen ----------------------------------------------------

void FormatCommands::ShowDesignExtras()
{
    // Only the screen is updated here; nothing regenerates and no command is reported.
    const SealDesign& d = m_comp.design();
    for (int a = 1; a <= 4; ++a)
        setHint(Control::ArcFontButton(a), d.boxFont(ArcTextControl(a)));
    for (int i = 1; i <= 7; ++i)
        setHint(Control::SubTextFontButton(i), d.boxFont(SubTextControl(i)));
    setHint(Control::StarFontButton(true), m_comp.solidStar().Font());
    setHint(Control::StarFontButton(false), m_comp.hollowStar().Font());

    if (auto* image9 = m_window.control<QLabel>(Control::OutlinePicture)) {
        // The preview is cleared first, so a missing or unreadable file leaves it empty rather
        // than showing the last picture.
        image9->clear();
        const QString file = d.text(OutlineControls().picture);
        // A path that is empty or not an existing file is not loaded.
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
    const bool transparent = m_comp.design().isChecked(OutputControls().transparent);
    // Transparent designs show the boxes on white; otherwise the boxes take the seal's background
    // colour.
    const QColor back = transparent ? QColor(Qt::white) : ToQColor(m_comp.backgroundColor());
    QStringList boxes;
    for (int a = 1; a <= 4; ++a)
        boxes << ArcTextControl(a);
    for (int i = 1; i <= 7; ++i)
        boxes << SubTextControl(i);
    for (const QString& name : boxes) {
        if (auto* e = m_window.control<QLineEdit>(name)) {
            QPalette pal = e->palette();
            // The palette is set only when the colour differs, so repeated generation does not
            // reset unchanged boxes.
            if (pal.color(QPalette::Base) != back) {
                pal.setColor(QPalette::Base, back);
                e->setPalette(pal);
            }
        }
    }
}

} // namespace qzs
