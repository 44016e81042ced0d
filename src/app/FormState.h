#pragma once
// Keeping a window's control values between uses in an INI file, one section per
// window: edit boxes and spin fields by their text, lists by index or text, check boxes
// and radio buttons as "1"/"0", sliders by position, page controls by page (stored
// only), and the window's bounds (stored only). A control whose "tag" property equals
// the skip tag is left out; a control without a name too.
#include <QString>

class QWidget;

namespace qzs {

// The tools' window-state file "QzStampora0.ini" in the configuration folder.
QString ToolStateFile();

// Failures to write are not reported: losing a remembered value harms nothing.
void SaveFormState(QWidget* window, const QString& iniFile, int skipTag);
void LoadFormState(QWidget* window, const QString& iniFile, int skipTag);

} // namespace qzs
