#pragma once
#include <QString>

namespace qzs {

// A freedesktop launcher "<name>.desktop" for the program in the user's desktop folder.
// Nothing happens when a file of that name exists. Returns false on any failure; the
// caller does not report it.
bool CreateDesktopShortcut(const QString& programFile, const QString& name);
// The same in a given folder (the desktop folder is the user's business).
bool CreateDesktopShortcutIn(const QString& folder, const QString& programFile, const QString& name);

} // namespace qzs
