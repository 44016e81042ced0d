#pragma once
// Page tabs in as many rows as the width needs, so that every page's tab stays in view
// however narrow its page control is (a tab bar hides tabs behind scroll arrows).
class QTabWidget;
class QWidget;

namespace qzs {

// Hides the page control's own tab bar and puts rows of tabs above it; the page control
// keeps its pages, its current index and its signals. Returns the rows' widget.
QWidget* ShowTabsInRows(QTabWidget* pages);

} // namespace qzs
