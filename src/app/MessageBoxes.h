#pragma once

namespace qzs {

// Shows the program's notices and questions as window-toolkit message boxes that stay
// on top, titled as asked ("提示" by default).
void InstallMessageBoxes();

} // namespace qzs
