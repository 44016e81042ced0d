/*
 * Puts the tabs of a page control into rows that wrap. FlowLayout places items left to right and
 * starts a new row where the next item does not fit. TabButton is a checkable button that the
 * style draws as a lone tab. ShowTabsInRows builds a box with one TabButton per page in a
 * FlowLayout above the page control, and hides the control's own tab bar. An exclusive button
 * group keeps the checked button and the current page in step in both directions.
 */
#include "app/TabRows.h"

#include "app/ControlNames.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace qzs {

namespace {

// Lays its items out left to right, starting a new row where the next one does not fit.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); setSpacing(0); }
    ~FlowLayout() override
    {
        // Only the layout items are deleted here; the tab buttons are children of the rows widget
        // and go with it.
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem* item) override { m_items << item; }
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int i) const override { return m_items.value(i); }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < m_items.size() ? m_items.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // The height a width needs is the wrapped layout run without placing anything.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& r) override
    {
        QLayout::setGeometry(r);
        arrange(r, true);
    }
    // The preferred size is every tab in a single row: the widths summed and the tallest height.
    QSize sizeHint() const override
    {
        int w = 0, h = 0;
        for (QLayoutItem* item : m_items) {
            w += item->sizeHint().width();
            h = std::max(h, item->sizeHint().height());
        }
        return {w, h};
    }
    QSize minimumSize() const override
    {
        // As narrow as the widest tab: the rest wraps.
        QSize s;
        for (QLayoutItem* item : m_items)
            s = s.expandedTo(item->minimumSize());
        return s;
    }

private:
    // Returns the height used. For example, at width 200 with three tabs 80 wide and 24 high, the
    // first two sit at x 0 and 80; the third would end at 240, past 200, so it starts a new row at
    // y 24, and 48 is returned. The test x > r.x() places a tab wider than the whole width alone
    // on its row instead of starting an empty row.
    int arrange(const QRect& r, bool place) const
    {
        int x = r.x(), y = r.y(), rowHeight = 0;
        for (QLayoutItem* item : m_items) {
            // Hidden tabs (a page made invisible) take no place in the rows.
            if (item->isEmpty())
                continue;
            const QSize s = item->sizeHint();
            if (x > r.x() && x + s.width() > r.right() + 1) {
                x = r.x();
                y += rowHeight;
                rowHeight = 0;
            }
            if (place)
                item->setGeometry(QRect(QPoint(x, y), s));
            x += s.width();
            rowHeight = std::max(rowHeight, s.height());
        }
        return y + rowHeight - r.y();
    }

    QList<QLayoutItem*> m_items;
};

// One tab, drawn by the style as a tab bar would draw it.
class TabButton : public QAbstractButton {
public:
    TabButton(const QString& text, QWidget* parent) : QAbstractButton(parent)
    {
        setText(text);
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);
    }

    QSize sizeHint() const override
    {
        QStyleOptionTab opt;
        initOption(&opt);
        // The text width and height plus the style's tab spacing, then enlarged by the style as
        // for a real tab.
        const int hspace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this);
        const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this);
        const QSize contents(fontMetrics().horizontalAdvance(text()) + hspace,
                         fontMetrics().height() + vspace);
        return style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, contents, this);
    }
    // A tab is never squeezed below its full size, so FlowLayout's minimum is the widest tab.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QStyleOptionTab opt;
        initOption(&opt);
        style()->drawControl(QStyle::CE_TabBarTab, &opt, &p, this);
    }

private:
    void initOption(QStyleOptionTab* opt) const
    {
        opt->initFrom(this);
        opt->rect = rect();
        opt->text = text();
        opt->shape = QTabBar::RoundedNorth;
        opt->position = QStyleOptionTab::OnlyOneTab;
        opt->selectedPosition = QStyleOptionTab::NotAdjacent;
        opt->documentMode = false;
        if (isChecked())
            opt->state |= QStyle::State_Selected;
        if (underMouse())
            opt->state |= QStyle::State_MouseOver;
    }
};

} // namespace

QWidget* ShowTabsInRows(QTabWidget* pages)
{
    QWidget* parent = pages->parentWidget();
    auto* box = new QWidget;
    box->setObjectName(Control::TabRowsBox(pages->objectName()));
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto* rows = new QWidget(box);
    rows->setObjectName(Control::TabRows(pages->objectName()));
    // Not Fixed: that would cap the rows at the height of one.
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // With height-for-width, the box's layout asks the FlowLayout how tall the wrapped rows are at
    // the given width.
    sp.setHeightForWidth(true);
    rows->setSizePolicy(sp);
    auto* flow = new FlowLayout(rows);
    auto* group = new QButtonGroup(rows);
    group->setExclusive(true);
    for (int i = 0; i < pages->count(); ++i) {
        auto* tab = new TabButton(pages->tabText(i), rows);
        tab->setObjectName(Control::TabRowButton(pages->objectName(), i));
        tab->setVisible(pages->isTabVisible(i));
        tab->setChecked(i == pages->currentIndex());
        flow->addWidget(tab);
        // The button id is the page index, so idClicked can go straight to setCurrentIndex.
        group->addButton(tab, i);
    }
    QObject::connect(group, &QButtonGroup::idClicked, pages, &QTabWidget::setCurrentIndex);
    QObject::connect(pages, &QTabWidget::currentChanged, group, [group](int i) {
        // A page changed from elsewhere checks its button; an index with no button, such as -1,
        // changes nothing.
        if (QAbstractButton* b = group->button(i))
            b->setChecked(true);
    });

    // The page control goes where it was, inside the box, under the rows.
    QTabWidget* outer = nullptr;
    // A page control that is itself a page of an outer page control sits in that control's stack.
    // The box then takes its tab, with the same caption, and stays current if the page control
    // was.
    if (auto* stack = qobject_cast<QStackedWidget*>(parent))
        outer = qobject_cast<QTabWidget*>(stack->parentWidget());
    if (outer) {
        const int at = outer->indexOf(pages);
        const QString caption = outer->tabText(at);
        const bool current = outer->currentIndex() == at;
        outer->removeTab(at);
        outer->insertTab(at, box, caption);
        if (current)
            outer->setCurrentIndex(at);
    } else if (parent && parent->layout()) {
        // replaceWidget hands back the old layout item, which is deleted; the page control itself
        // is kept and moves into the box below.
        delete parent->layout()->replaceWidget(pages, box);
    } else if (parent) {
        box->setParent(parent);
    }
    pages->tabBar()->hide();
    v->addWidget(rows);
    // Stretch 1 gives the pages every height the rows do not take.
    v->addWidget(pages, 1);
    pages->show(); // taken off an outer page control, it was hidden
    return rows;
}

} // namespace qzs
