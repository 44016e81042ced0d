// The parameter pages: every control is built from its row of the parameter table and
// writes its value into the seal design.
#include "app/ErrorReport.h"
#include "app/ControlNames.h"
#include "app/SpinField.h"
#include "app/Tf_main.h"
#include "app/WindowState.h"
#include "elements/FontMapping.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSlider>
#include <QTabWidget>
#include <QValidator>
#include <QVBoxLayout>

namespace qzs {

namespace {

// A text box refuses typing beyond its length; a longer text that came from a format is
// kept and may still be shortened.
class TextLimitValidator : public QValidator {
public:
    // The validator is parented to its line edit, so it is deleted along with it.
    TextLimitValidator(int maximum, QLineEdit* edit) : QValidator(edit), m_max(maximum), m_edit(edit) {}
    State validate(QString& input, int&) const override
    {
        // For example, with a limit of 5 and an 8-character text from a format: deleting a
        // character gives 7, less than 8, so it is accepted. Typing a character gives 9, so it is
        // refused. A limit of 0 or less means no limit.
        if (m_max <= 0 || input.size() <= m_max || input.size() < m_edit->text().size())
            return Acceptable;
        return Invalid;
    }

private:
    int m_max;
    QLineEdit* m_edit;
};

// True when `control` is one of the `count` names `nameOf` gives for 1..count.
template <class NameOf>
bool isAnyOf(const QString& control, int count, const NameOf& nameOf)
{
    // Names are checked for 1 to count inclusive; a count of 0 finds nothing.
    for (int i = 1; i <= count; ++i)
        if (control == nameOf(i))
            return true;
    return false;
}

// The items of a list as shown; the table keeps them in the program's own texts.
QStringList listItems(const QString& control)
{
    // The four frame kinds, the eight line kinds and the outline pattern each have an item list.
    // Any other list control gets no items.
    if (isAnyOf(control, 4, [](int f) { return FrameControls(f).kind; }))
        return ShownItems(FrameKindItems());
    if (isAnyOf(control, 8, [](int i) { return LineControls(i).kind; }))
        return ShownItems(LineKindItems());
    if (control == OutlineControls().pattern)
        return ShownOutlinePatternItems();
    return {};
}

bool isTextBoxWithFont(const QString& control)
{
    // Four arc text boxes, seven sub-text boxes and the free-text editor carry their own font and
    // colour from the design.
    return isAnyOf(control, 4, [](int a) { return ArcControls(a).text; })
           || isAnyOf(control, 7, [](int i) { return SubTextControls(i).text; }) || control == FreeTextEditor().text;
}

// Controls placed outside their page's grid.
bool placedElsewhere(const QString& control)
{
    const OutputControlNames& o = OutputControls();
    // None of these five controls gets a place in a page grid. The refresh control sits by the
    // generate button and the main arc text box along the bottom of the window. The cut and
    // binarize controls are hidden on the output page, and the picture is not laid out as a widget
    // here.
    return control == o.refresh || control == ArcControls(1).text || control == o.cut || control == o.binarize
           || control == OutlineControls().picture;
}

} // namespace

// The button is returned without a parent. Auto-default is off, so focus never turns it into the
// default button.
QPushButton* Tf_main::makeButton(const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Builds one widget for the row's kind; the handlers write the new value into m_design and then
// call parameterEdited. Each handler returns at once while m_loading is set, so syncing widgets
// from the design does not write back into it.
QWidget* Tf_main::makeControl(const ParamDef& def)
{
    const QString name = def.control;
    QWidget* w = nullptr;
    switch (def.kind) {
    case ParamKind::Spin: {
        // SpinField is given the design itself; here only its edited signal is forwarded to
        // parameterEdited.
        auto* f = new SpinField(def, m_design);
        f->setFixedWidth(72);
        connect(f, &SpinField::edited, this, [this](const QString& c) { parameterEdited(c); });
        w = f;
        break;
    }
    case ParamKind::Check: {
        auto* c = new QCheckBox(ShownCaption(def.caption));
        connect(c, &QCheckBox::toggled, this, [this, name](bool on) {
            if (m_loading)
                return;
            m_design.setChecked(name, on);
            parameterEdited(name);
        });
        w = c;
        break;
    }
    case ParamKind::Radio: {
        auto* r = new QRadioButton(ShownCaption(def.caption));
        connect(r, &QRadioButton::toggled, this, [this, name](bool on) {
            // Only the button that turns on acts; otherwise its partner turning off would send a
            // second edit.
            if (m_loading || !on)
                return;
            m_design.setChecked(name, true); // clears the other one of the pair
            parameterEdited(name);
        });
        w = r;
        break;
    }
    case ParamKind::List: {
        auto* cb = new QComboBox;
        cb->addItems(listItems(name));
        cb->setMaxVisibleItems(20);
        cb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        connect(cb, &QComboBox::currentIndexChanged, this, [this, name](int index) {
            // An index below 0, as when the list is cleared, is ignored.
            if (m_loading || index < 0)
                return;
            m_design.setValue(name, index);
            parameterEdited(name);
        });
        w = cb;
        break;
    }
    case ParamKind::Text: {
        auto* e = new QLineEdit;
        // The row's maximum becomes the length limit of the text box.
        e->setValidator(new TextLimitValidator(def.maximum, e));
        connect(e, &QLineEdit::textChanged, this, [this, name](const QString& t) {
            if (m_loading)
                return;
            m_design.setText(name, t);
            parameterEdited(name);
        });
        w = e;
        break;
    }
    case ParamKind::Slider: {
        auto* s = new QSlider(Qt::Horizontal);
        s->setRange(def.minimum, def.maximum);
        connect(s, &QSlider::valueChanged, this, [this, name](int v) {
            if (m_loading)
                return;
            m_design.setValue(name, v);
            // Keeps the effect's caption label in step with the value; syncControl does the same
            // when loading.
            for (const EffectSlider& es : EffectSliders())
                if (es.control == name)
                    if (auto* l = control<QLabel>(es.label))
                        l->setText(EffectCaption(name, v));
            parameterEdited(name);
        });
        w = s;
        break;
    }
    case ParamKind::Caption:
        // A Caption row becomes a button whose caption is the row's default value; it gets no
        // click handler here.
        w = makeButton(name, def.defaultValue);
        break;
    }
    w->setObjectName(name);
    // The window finds its controls by name; until it is placed, a control is our child.
    if (!w->parent())
        w->setParent(this);
    return w;
}

// The m_loading check is repeated here because the SpinField path reaches this point without its
// own check.
void Tf_main::parameterEdited(const QString& name)
{
    if (m_loading)
        return;
    guarded([&] {
        // An empty number field applies nothing and generates nothing.
        if (m_design.isIncomplete(name))
            return;
        // Changing the resolution or the main frame's width or height changes the unit lines and
        // the panel size before the hook runs.
        if (name == OutputControls().resolution || name == FrameControls(1).width || name == FrameControls(1).height) {
            UpdateUnitLabels();
            SizePanel();
        }
        // The applyParameter hook is optional; when it is not set, the edit is only recorded in
        // the design.
        if (m_hooks.applyParameter)
            m_hooks.applyParameter(name);
        // No refresh runs here for names where IsReadOnUse is true.
        if (!IsReadOnUse(name))
            RefreshSeal();
    });
}

// Copies one value from the design into its widget. Callers must set m_loading first, or the
// widget's change signals write the value back and regenerate the seal; loadControlsFromDesign
// does this.
void Tf_main::syncControl(const ParamDef& def)
{
    const QString name = def.control;
    const QString text = m_design.text(name);
    // The picture row is not looked up as a widget; its text becomes the tooltip of the outline
    // pattern list.
    if (name == OutlineControls().picture) {
        if (auto* cb = control<QComboBox>(OutlineControls().pattern))
            cb->setToolTip(text);
        return;
    }
    QWidget* w = control(name);
    // A row whose widget was never built is skipped.
    if (!w)
        return;
    switch (def.kind) {
    case ParamKind::Spin:
        // The casts rely on each widget being of the class makeControl chose for the row's kind.
        static_cast<SpinField*>(w)->syncFromDesign();
        break;
    case ParamKind::Check:
    case ParamKind::Radio:
        static_cast<QAbstractButton*>(w)->setChecked(m_design.isChecked(name));
        break;
    case ParamKind::List: {
        auto* cb = static_cast<QComboBox*>(w);
        const int i = m_design.value(name);
        // A value outside the list gives -1, an empty selection. For example, 5 on a four-item
        // list shows nothing.
        cb->setCurrentIndex(i >= 0 && i < cb->count() ? i : -1);
        break;
    }
    case ParamKind::Text: {
        auto* e = static_cast<QLineEdit*>(w);
        // setText only runs on a real change, which keeps the cursor where it is.
        if (e->text() != text)
            e->setText(text);
        break;
    }
    case ParamKind::Slider: {
        const int v = m_design.value(name);
        static_cast<QSlider*>(w)->setValue(v);
        for (const EffectSlider& es : EffectSliders())
            if (es.control == name)
                if (auto* l = control<QLabel>(es.label))
                    l->setText(EffectCaption(name, v));
        break;
    }
    case ParamKind::Caption:
        static_cast<QPushButton*>(w)->setText(text);
        break;
    }
}

// Gives each text box that has its own font the design's font, by way of LogFont and GdiFont, and
// the design's text colour.
void Tf_main::applyBoxFonts()
{
    for (const ParamDef& def : ParamTable::instance().all()) {
        if (def.kind != ParamKind::Text || !isTextBoxWithFont(def.control))
            continue;
        auto* e = control<QLineEdit>(def.control);
        if (!e)
            continue;
        const FontValue& fv = m_design.boxFont(def.control);
        e->setFont(GdiFont(LogFont::fromFontValue(fv)).font());
        QPalette pal = e->palette();
        pal.setColor(QPalette::Text, ToQColor(fv.color));
        e->setPalette(pal);
    }
}

// The previous m_loading value is restored rather than cleared, so a call nested inside another
// load keeps the flag set. The unit lines and the panel size are updated after the flag is back.
void Tf_main::loadControlsFromDesign()
{
    const bool was = m_loading;
    m_loading = true;
    for (const ParamDef& def : ParamTable::instance().all())
        syncControl(def);
    applyBoxFonts();
    m_loading = was;
    UpdateUnitLabels();
    SizePanel();
}

// Lays the page's rows out in `columns` caption/field pairs; text boxes take a whole row,
// a radio pair shares one group box.
QWidget* Tf_main::buildParamPage(const QString& page, int columns, const QList<QWidget*>& extras)
{
    auto* group = new QWidget;
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    // row is the grid row. slot counts caption/field pairs within it, from 0 to columns − 1.
    int row = 0, slot = 0;
    // With a caption, the caption takes column slot × 2 and the field the column after it; without
    // one, the widget spans both. For example, with 2 columns the third placed item lands in row
    // 1, column 0.
    auto place = [&](QWidget* caption, QWidget* field) {
        const int col = slot * 2;
        if (caption) {
            grid->addWidget(caption, row, col);
            grid->addWidget(field, row, col + 1, Qt::AlignLeft);
        } else {
            grid->addWidget(field, row, col, 1, 2);
        }
        if (++slot == columns) {
            slot = 0;
            ++row;
        }
    };
    // Used before a full-width row so it never starts in the middle of a half-filled row.
    auto newRow = [&] {
        if (slot != 0) {
            slot = 0;
            ++row;
        }
    };
    auto captionFor = [&](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, group);
        // The caption's name comes from its buddy's object name, so makeControl must have named
        // the field first.
        l->setObjectName(Control::CaptionOf(buddy->objectName()));
        l->setBuddy(buddy);
        return l;
    };

    // Each radio group is built once, at its first row in the table.
    QSet<QString> groupsDone;
    // Table order decides the order of the rows on the page.
    for (const ParamDef& def : ParamTable::instance().all()) {
        if (def.page != page || placedElsewhere(def.control))
            continue;
        switch (def.kind) {
        case ParamKind::List:
            if (def.control != OutlineControls().pattern) {
                QWidget* f = makeControl(def);
                place(captionFor(ShownCaption(def.caption), f), f);
                break;
            }
            [[fallthrough]]; // the outline patterns have long items
        case ParamKind::Text: {
            // Text boxes take a whole row.
            newRow();
            QWidget* f = makeControl(def);
            grid->addWidget(captionFor(ShownCaption(def.caption), f), row, 0);
            // The field spans columns × 2 − 1 columns from column 1; with 2 columns that is
            // columns 1 to 3. Only the pattern list is aligned left.
            grid->addWidget(f, row, 1, 1, columns * 2 - 1, def.kind == ParamKind::List ? Qt::AlignLeft : Qt::Alignment());
            ++row;
            break;
        }
        case ParamKind::Radio: {
            if (groupsDone.contains(def.group))
                break;
            groupsDone.insert(def.group);
            // Every radio group box gets the same title.
            auto* box = new QGroupBox(tr("显示位置类型"), group);
            box->setObjectName(Control::RadioGroupBox(def.group));
            auto* h = new QHBoxLayout(box);
            h->setContentsMargins(6, 2, 6, 2);
            // Members of the group are gathered from the whole table, not only from this page.
            for (const ParamDef& r : ParamTable::instance().all())
                if (r.kind == ParamKind::Radio && r.group == def.group)
                    h->addWidget(makeControl(r));
            place(nullptr, box);
            break;
        }
        case ParamKind::Check:
            place(nullptr, makeControl(def));
            break;
        case ParamKind::Caption: {
            QWidget* f = makeControl(def);
            // A Caption row's button is captioned with a fixed text instead of the row's caption.
            place(captionFor(tr("图片文件"), f), f);
            break;
        }
        default: {
            QWidget* f = makeControl(def);
            place(captionFor(ShownCaption(def.caption), f), f);
            break;
        }
        }
    }
    // Extras follow the table rows, one slot each and without captions.
    for (QWidget* x : extras)
        place(nullptr, x);

    auto* pageWidget = new QWidget;
    auto* v = new QVBoxLayout(pageWidget);
    v->setContentsMargins(4, 6, 4, 4);
    // The stretches to the right and below keep the grid at its natural size in the top left
    // corner.
    auto* h = new QHBoxLayout;
    h->addWidget(group);
    h->addStretch(1);
    v->addLayout(h);
    v->addStretch(1);
    return pageWidget;
}

QWidget* Tf_main::buildOutputPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(4, 6, 4, 4);
    auto* box = new QGroupBox(tr("图章输出参数设置"), page);
    box->setObjectName(Control::OutputGroup);
    auto* bv = new QVBoxLayout(box);
    // The output rows are laid out in a single column.
    bv->addWidget(buildParamPage("输出参数", 1, {}));
    v->addWidget(box);
    // Beside the resolution: whether the design's lengths follow it. A setting of the
    // program, not of the design, kept in the settings file and not in the window state.
    if (auto* qxd = box->findChild<QWidget*>(OutputControls().resolution))
        if (auto* grid = qobject_cast<QGridLayout*>(qxd->parentWidget()->layout())) {
            // This check box is not built from the table and gets no handler here.
            auto* follow = new QCheckBox(tr("随清晰度缩放"));
            follow->setObjectName(Control::FollowResolution);
            follow->setToolTip(tr("改变图像dpi时,图章的全部尺寸(像素)随之缩放,图章样子不变"));
            SetTag(follow, 1);
            int row = 0, column = 0, rows = 0, columns = 0;
            // The check box goes into the cell right after the resolution field. On this
            // one-column page that field sits at column 1 with a span of 1, so the box lands at
            // column 2.
            grid->getItemPosition(grid->indexOf(qxd), &row, &column, &rows, &columns);
            grid->addWidget(follow, row, column + columns);
        }
    v->addStretch(1);
    // Kept with the settings and formats, never shown.
    for (const QString& hidden : {OutputControls().cut, OutputControls().binarize}) {
        // These controls are built from their table rows and parented to the group box, so they
        // exist although they are never placed.
        QWidget* w = makeControl(ParamTable::instance().at(hidden));
        w->setParent(box);
        w->hide();
    }
    return page;
}

// Builds the main frame page and three sub-frame pages; the names 副边框1 to 副边框3 must match the page
// field of the table rows.
QWidget* Tf_main::buildFramePages()
{
    m_pageControl4 = new QTabWidget;
    m_pageControl4->setObjectName(Control::FramePages);

    auto* image9Caption = new QLabel(ShownCaption("自定义填充图案"));
    // The pattern picture label is built here, not from the table; it shows its picture scaled
    // into 48 × 48 pixels.
    auto* image9 = new QLabel;
    image9->setObjectName(Control::OutlinePicture);
    image9->setToolTip(tr("双击选择条纹图片"));
    image9->setFixedSize(48, 48);
    image9->setFrameShape(QFrame::Box);
    image9->setScaledContents(true);
    auto* image9Row = new QWidget;
    auto* ih = new QHBoxLayout(image9Row);
    ih->setContentsMargins(0, 0, 0, 0);
    ih->addWidget(image9Caption);
    ih->addWidget(image9);
    ih->addStretch(1);

    // Colour buttons are numbered 1 for the main frame and 2 to 4 for the sub frames.
    m_pageControl4->addTab(
        buildParamPage("主边框", 2, {image9Row, makeButton(Control::FrameColourButton(1), tr("边框颜色"))}),
        tr("主边框"));
    for (int i = 1; i <= 3; ++i) {
        const QString n = QString::number(i);
        m_pageControl4->addTab(
            buildParamPage("副边框" + n, 2, {makeButton(Control::FrameColourButton(i + 1), tr("边框颜色"))}),
            tr("副边框%1").arg(i));
    }
    return m_pageControl4;
}

QWidget* Tf_main::buildArcPages()
{
    m_pageControl5 = new QTabWidget;
    m_pageControl5->setObjectName(Control::ArcPages);
    // Page 0 is the main arc, the others the sub arcs; the font and colour buttons are numbered i
    // + 1, from 1 to 4.
    for (int i = 0; i < 4; ++i) {
        QList<QWidget*> extras;
        if (i == 0) {
            auto* lbl6 = new QLabel("<u>" + tr("文字见左下角的输入框") + "</u>");
            lbl6->setObjectName(Control::MainArcTextHint);
            {
                QPalette lp = lbl6->palette();
                lp.setColor(QPalette::WindowText, QColor(0, 0, 0xc0));
                lbl6->setPalette(lp);
            }
            lbl6->setCursor(Qt::PointingHandCursor);
            // The underlined hint shows a hand cursor, and its events pass through Tf_main's
            // eventFilter.
            lbl6->installEventFilter(this);
            extras << lbl6;
        }
        extras << makeButton(Control::ArcFontButton(i + 1), tr("文字字体"))
               << makeButton(Control::ArcColourButton(i + 1), tr("文字颜色"));
        const QString page = i == 0 ? QString("主弧形") : "副弧形" + QString::number(i);
        m_pageControl5->addTab(buildParamPage(page, 2, extras), i == 0 ? tr("主弧形") : tr("副弧形%1").arg(i));
    }
    return m_pageControl5;
}

// Builds seven sub-text pages, each with its own font and colour button numbered like its page.
QWidget* Tf_main::buildSubTextPages()
{
    m_pageControl6 = new QTabWidget;
    m_pageControl6->setObjectName(Control::SubTextPages);
    for (int i = 1; i <= 7; ++i) {
        const QString n = QString::number(i);
        m_pageControl6->addTab(buildParamPage("副文" + n, 2,
                                              {makeButton(Control::SubTextFontButton(i), tr("文字字体")),
                                               makeButton(Control::SubTextColourButton(i), tr("文字颜色"))}),
                               tr("副文%1").arg(i));
    }
    return m_pageControl6;
}

QWidget* Tf_main::buildEffectsPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(6, 8, 6, 6);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    int row = 0;
    // One caption and slider row per entry of EffectSliders.
    for (const EffectSlider& s : EffectSliders()) {
        // The caption starts with the text for the default value; loading a design resets it
        // through syncControl.
        auto* label = new QLabel(EffectCaption(s.control, s.defaultValue), page);
        label->setObjectName(s.label);
        label->setMinimumWidth(110);
        QWidget* slider = makeControl(ParamTable::instance().at(s.control));
        grid->addWidget(label, row, 0);
        grid->addWidget(slider, row, 1);
        // Saturation keeps its caption on screen, its slider is never shown.
        if (s.control == EffectSliderOf(Effect::Saturation).control)
            slider->hide();
        ++row;
    }
    v->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    QPushButton* reset = makeButton(Control::ResetEffectsButton, tr("恢复默认设置"));
    connect(reset, &QPushButton::clicked, this, [this] { guarded([this] { resetEffects(); }); });
    buttons->addWidget(reset);
    buttons->addWidget(makeButton(Control::MosaicToolButton, tr("马赛克/柔化")));
    buttons->addWidget(makeButton(Control::TransparencyToolButton, tr("图像透明度")));
    buttons->addStretch(1);
    v->addLayout(buttons);
    v->addStretch(1);
    return page;
}

// setValue emits nothing for a slider already at its default, so only the sliders that move write
// the design, and each of those can refresh the seal.
void Tf_main::resetEffects()
{
    // Each slider that moves runs its own change handling.
    for (const EffectSlider& s : EffectSliders())
        if (auto* slider = control<QSlider>(s.control))
            slider->setValue(s.defaultValue);
}

// The list of free texts sits on the left, and the editor for the chosen one on the right.
QWidget* Tf_main::buildFreeTextPage()
{
    auto* page = new QWidget;
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(4, 6, 4, 4);
    m_lst1 = new QListWidget(page);
    m_lst1->setObjectName(Control::FreeTextList);
    m_lst1->setFixedWidth(90);
    // List rows count from 0, the free texts from 1. A row of -1, as when the list is cleared, is
    // ignored, as is a missing hook.
    connect(m_lst1, &QListWidget::currentRowChanged, this, [this](int row) {
        guarded([&] {
            if (row >= 0 && m_hooks.showFreeText)
                m_hooks.showFreeText(row + 1);
        });
    });
    h->addWidget(m_lst1);

    auto* fontRow = new QWidget;
    auto* fh = new QHBoxLayout(fontRow);
    fh->setContentsMargins(0, 0, 0, 0);
    auto* fontCaption = new QLabel(tr("文字字体"));
    fontCaption->setObjectName(Control::FreeTextFontCaption);
    QPushButton* btn2 = makeButton(Control::FreeTextFontButton, "...");
    btn2->setFixedWidth(40);
    fh->addWidget(fontCaption);
    fh->addWidget(btn2);
    fh->addStretch(1);

    // The editor's rows are laid out in a single column, with the colour button and the font row
    // after them.
    QWidget* editor =
        buildParamPage("自定义文字", 1, {makeButton(Control::FreeTextColourButton, tr("文字颜色")), fontRow});
    h->addWidget(editor, 1);
    return page;
}

// Adds the two star pages, the outside picture page and eight line pages, each laid out in four
// caption/field columns.
void Tf_main::buildLowerPages(QTabWidget* pgc2)
{
    // This depends on the layout buildParamPage builds, with a vertical box whose first item is
    // the row holding the grid. A stretch in front of the grid centres it between two stretches;
    // any other layout is left as it is.
    auto centred = [](QWidget* page) {
        // The settings group sits in the middle of the preview area.
        if (auto* v = qobject_cast<QVBoxLayout*>(page->layout()))
            if (auto* h = qobject_cast<QHBoxLayout*>(v->itemAt(0)->layout()))
                h->insertStretch(0, 1);
        return page;
    };
    auto starButtons = [this](bool solid) {
        return QList<QWidget*>{makeButton(Control::StarColourButton(solid), tr("文字颜色")),
                               makeButton(Control::StarFontButton(solid), tr("字体"))};
    };
    pgc2->addTab(centred(buildParamPage("实心五星", 4, starButtons(true))), tr("实心五星"));
    pgc2->addTab(centred(buildParamPage("空心五星", 4, starButtons(false))), tr("空心五星"));
    pgc2->addTab(centred(buildParamPage("外部图片", 4, {})), tr("外部图片"));
    // The line pages are numbered 1 to 8, and so are their colour buttons.
    for (int i = 1; i <= 8; ++i) {
        const QString n = QString::number(i);
        pgc2->addTab(centred(buildParamPage("线" + n, 4, {makeButton(Control::LineColourButton(i), tr("线颜色"))})),
                     tr("线%1").arg(i));
    }
}

} // namespace qzs
