#include "app/SmallScreens.h"

#include "app/ControlNames.h"
#include "app/TabRows.h"

#include <QLabel>
#include <QBoxLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>

namespace qzs {

namespace {

// Each page of the page control scrolls inside its own scroll box when it does not fit.
void scrollPages(QTabWidget* pages)
{
    for (int i = 0; i < pages->count(); ++i) {
        QWidget* page = pages->widget(i);
        if (qobject_cast<QTabWidget*>(page) || qobject_cast<QScrollArea*>(page) || page->findChild<QTabWidget*>())
            continue;
        const QString caption = pages->tabText(i);
        const bool current = pages->currentIndex() == i;
        const bool blocked = pages->blockSignals(true);
        pages->removeTab(i);
        auto* box = new QScrollArea;
        box->setObjectName(Control::ScrolledPage(pages->objectName(), i));
        box->setFrameShape(QFrame::NoFrame);
        box->setWidgetResizable(true);
        box->setWidget(page);
        pages->insertTab(i, box, caption);
        if (current)
            pages->setCurrentIndex(i);
        pages->blockSignals(blocked);
    }
}

} // namespace

void FitSmallScreens(QWidget& w)
{
    for (const char* name : {Control::ParameterPages, Control::FramePages, Control::ArcPages, Control::SubTextPages,
                             Control::LowerPages})
        if (auto* pages = w.findChild<QTabWidget*>(name)) {
            scrollPages(pages);
            ShowTabsInRows(pages);
        }
    // The preview and the pages under it share their height as the user drags it.
    QWidget* lower = w.findChild<QWidget*>(Control::TabRowsBox(Control::LowerPages));
    QWidget* area = w.findChild<QWidget*>(Control::PreviewArea);
    auto* column = area ? qobject_cast<QBoxLayout*>(area->parentWidget()->layout()) : nullptr;
    if (lower && column && column->indexOf(lower) >= 0) {
        auto* split = new QSplitter(Qt::Vertical);
        split->setObjectName(Control::LowerSplitter);
        split->setChildrenCollapsible(false);
        delete column->replaceWidget(area, split);
        column->removeWidget(lower);
        split->addWidget(area);
        split->addWidget(lower);
        split->setStretchFactor(0, 1);
        split->setStretchFactor(1, 0);
    }
    // The right panel gives way to the splitter; its pages scroll instead.
    if (auto* panel3 = w.findChild<QWidget*>(Control::RightPanel))
        panel3->setMinimumWidth(280);
    // The unit lines wrap rather than widen the panel.
    for (const char* name : {Control::MillimetreLine, Control::PointLine})
        if (auto* l = w.findChild<QLabel*>(name))
            l->setWordWrap(true);
}

} // namespace qzs
