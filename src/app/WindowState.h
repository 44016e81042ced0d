#pragma once
// Window state kept between runs: the values of a window's controls, by object name, in
// one INI section per window; child windows get sections of their own.
#include <QFlags>
#include <QList>
#include <QRect>
#include <QString>

class QObject;
class QWidget;

namespace qzs {

// Controls carry a tag (the dynamic property "tag", 0 when unset); the routines skip the
// controls whose tag equals the skip tag they are given.
void SetTag(QObject* object, int tag);
int Tag(const QObject* object);

// The tools' and windows' state file: $XDG_CONFIG_HOME/QzStampora0.ini.
QString WindowStateFile();

enum class RestoreOption {
    Values = 0x1,  // the controls' values
    Bounds = 0x2,  // the window's place and size, moved onto a screen
    Layout = 0x4,  // the pages shown and the splitters' positions
};
Q_DECLARE_FLAGS(RestoreOptions, RestoreOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(RestoreOptions)

// Writes the window's bounds (its frame's place, its inside's size) and every control's
// value. An empty file name is the configuration folder + the program's base name + ".ini"
// (never the program's own folder). Write failures are not reported.
void SaveFormState(QWidget* window, const QString& iniFile, int skipTag);
// Restores the controls' values; a value that cannot be read keeps the control as it is.
// Returns false when the file has no section for the window.
bool LoadFormState(QWidget* window, const QString& iniFile, int skipTag,
                   RestoreOptions options = RestoreOption::Values);

// Where a window whose frame is `bounds` goes on the screens' work areas now: wholly on
// the work area of the screen it overlaps most (the first area when it overlaps none),
// never larger than it; a window that is wholly on it stays where it is.
QRect PlaceOnWorkArea(const QRect& bounds, const QList<QRect>& workAreas);

// Gives a shown window the place and size that make its frame `frame`, by the frame the
// window system reports now.
void PlaceFrame(QWidget* window, const QRect& frame);
// From now on every window of the application that shows is kept wholly on the work area,
// frame included (also once the window manager has added the frame). Once is enough.
void KeepWindowsOnWorkArea();

// Restores the window's place and size now (call it before the window first shows, after
// its own default size), its controls when it is first shown, and stores its state
// whenever it is hidden, in WindowStateFile() with the skip tag 1.
void RememberWindowState(QWidget* window);
// True once the window's bounds came from the state file.
bool BoundsRestored(const QWidget* window);

} // namespace qzs
