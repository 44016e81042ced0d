#pragma once
// How the desktop knows the program: the launcher's name (the AppStream id) and the icon.
#include <QIcon>

namespace qzs {

// The launcher is installed as DesktopFileId + ".desktop"; the windows name it so that the
// desktop shows them under the launcher's name and icon.
inline const char* const DesktopFileId = "io.github.rerare.qzstampora";
inline const char* const IconName = "qzstampora";

// The installed icon of the theme; run from the build folder, the program's own seal.
QIcon ProgramIcon();

} // namespace qzs
