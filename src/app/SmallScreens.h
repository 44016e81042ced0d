#pragma once
// Lets the main window fit small work areas (1024 x 768 and down to 800 x 600): pages
// scroll where they do not fit, page tabs wrap into rows, and nothing asks for more
// width than the splitter can give.
class QWidget;

namespace qzs {

void FitSmallScreens(QWidget& window);

} // namespace qzs
