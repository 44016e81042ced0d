#pragma once
#include <QString>

namespace qzs {

// The program file's folder, with a trailing separator.
QString ExeFolder();
// Creates the folder with its missing parents; raises "目录为空!" for an empty name and
// "目录不能被建立!" + CR LF + the folder when it still does not exist.
void ForceFolder(const QString& folder);
// $XDG_DATA_HOME/rerare/QzStampora/ (default ~/.local/share/...), with a trailing separator.
QString DataFolder();
// The folder of the tools' window-state file: $XDG_CONFIG_HOME (default ~/.config/).
QString ConfigFolder();

inline const char* const SettingsFileName = "QzStampora0.ini";
inline const char* const FormatStoreFileName = "QzStampora.ini";

} // namespace qzs
