#include "app/WindowState.h"

#include "app/SpinField.h"
#include "formats/FormText.h"
#include "formats/TFastIniFile.h"
#include "seal/Folders.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QTabBar>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <optional>

namespace qzs {

namespace {

const char* const TagProperty = "tag";
const char* const BoundsRestoredProperty = "qzs_boundsRestored";

QString iniPath(const QString& file)
{
    if (file.isEmpty())
        return ConfigFolder() + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".ini";
    // A bare file name lives in the folder the system keeps such files in.
    if (QFileInfo(file).isRelative() && !file.contains('/'))
        return ConfigFolder() + file;
    return file;
}

std::unique_ptr<TFastIniFile> openIni(const QString& file)
{
    try {
        return std::make_unique<TFastIniFile>(iniPath(file));
    } catch (...) {
        return nullptr; // an unreadable file is neither read nor written over
    }
}

// Qt's own parts of a control carry names starting with "qt_" (or live in a tab bar);
// the menus of a menu bar are no pop-up menus. None of them is ours to keep.
bool isNamed(const QObject* o)
{
    const QString& n = o->objectName();
    if (n.isEmpty() || n.startsWith(QLatin1String("qt_")))
        return false;
    const QObject* p = o->parent();
    return !(p && (qobject_cast<const QTabBar*>(p) || (qobject_cast<const QMenu*>(o) && qobject_cast<const QMenuBar*>(p))));
}

bool isChildWindow(const QObject* o)
{
    const auto* w = qobject_cast<const QWidget*>(o);
    return w && w->isWindow() && !qobject_cast<const QMenu*>(o) && !qobject_cast<const QColorDialog*>(o);
}

int colorRef(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
QColor fromColorRef(int v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

bool isPassword(const QLineEdit* e) { return e->echoMode() != QLineEdit::Normal; }

QString splitterSizes(const QSplitter* s)
{
    QStringList parts;
    for (int v : s->sizes())
        parts << QString::number(v);
    return parts.join(',');
}

// The window's place and size as it shows when not maximized: where its frame's top-left
// corner is (the place the window manager is asked for on the next start) and the size
// of its inside. Saving and restoring read both the same way, so a window stays put.
QRect windowBounds(const QWidget* w)
{
    if (w->isMaximized() || w->isFullScreen()) {
        const QRect normal = w->normalGeometry();
        const QPoint frameOffset = w->geometry().topLeft() - w->frameGeometry().topLeft();
        return QRect(normal.topLeft() - frameOffset, normal.size());
    }
    return QRect(w->frameGeometry().topLeft(), w->size());
}

QList<QRect> workAreas()
{
    QList<QRect> areas;
    for (QScreen* s : QGuiApplication::screens())
        areas << s->availableGeometry();
    return areas;
}

// A window's controls in order: a named child window goes to onWindow (it has a section
// of its own), every other named control that is not tagged to be skipped to onControl.
template <class OnWindow, class OnControl>
void WalkControls(QObject* parent, int skip, const OnWindow& onWindow, const OnControl& onControl)
{
    for (QObject* o : parent->children()) {
        const bool kept = isNamed(o) && Tag(o) != skip;
        if (isChildWindow(o)) {
            if (kept)
                onWindow(static_cast<QWidget*>(o));
            continue;
        }
        if (kept)
            onControl(o);
        WalkControls(o, skip, onWindow, onControl);
    }
}

class Writer {
public:
    Writer(TFastIniFile& ini, int skip) : ini(ini), skip(skip) {}

    void window(QWidget* w)
    {
        const QString sec = w->objectName();
        const QRect b = windowBounds(w);
        ini.WriteInteger(sec, "left", b.left());
        ini.WriteInteger(sec, "top", b.top());
        ini.WriteInteger(sec, "width", b.width());
        ini.WriteInteger(sec, "height", b.height());
        ini.WriteBool(sec, "maximized", w->isMaximized());
        children(sec, w);
    }

private:
    void children(const QString& sec, QObject* parent)
    {
        WalkControls(parent, skip, [this](QWidget* w) { window(w); }, [&](QObject* o) { control(sec, o); });
    }

    void control(const QString& sec, QObject* o)
    {
        const QString key = o->objectName();
        if (auto* e = qobject_cast<QLineEdit*>(o))
            ini.WriteString(sec, key, isPassword(e) ? EncodeFormText(e->text()) : e->text());
        else if (auto* f = qobject_cast<SpinField*>(o))
            ini.WriteString(sec, key, f->text());
        else if (auto* sb = qobject_cast<QAbstractSpinBox*>(o))
            ini.WriteString(sec, key, sb->text());
        else if (auto* cd = qobject_cast<QColorDialog*>(o))
            ini.WriteInteger(sec, key, colorRef(cd->currentColor()));
        else if (auto* cb = qobject_cast<QComboBox*>(o)) {
            if (cb->isEditable())
                ini.WriteString(sec, key, cb->currentText());
            else
                ini.WriteInteger(sec, key, cb->currentIndex());
        } else if (qobject_cast<QCheckBox*>(o) || qobject_cast<QRadioButton*>(o))
            ini.WriteBool(sec, key, static_cast<QAbstractButton*>(o)->isChecked());
        else if (auto* g = qobject_cast<QButtonGroup*>(o))
            ini.WriteInteger(sec, key, g->buttons().indexOf(g->checkedButton()));
        else if (auto* tb = qobject_cast<QToolButton*>(o))
            ini.WriteString(sec, key, tb->toolTip());
        else if (auto* sl = qobject_cast<QSlider*>(o))
            ini.WriteInteger(sec, key, sl->value());
        else if (auto* m = qobject_cast<QMenu*>(o)) {
            for (QAction* a : m->actions())
                if (isNamed(a))
                    ini.WriteBool(sec, key + "_" + a->objectName(), a->isChecked());
        } else if (auto* tw = qobject_cast<QTabWidget*>(o))
            ini.WriteInteger(sec, key, tw->currentIndex());
        else if (auto* sp = qobject_cast<QSplitter*>(o))
            ini.WriteString(sec, key, splitterSizes(sp));
    }

    TFastIniFile& ini;
    int skip;
};

class Reader {
public:
    Reader(const TFastIniFile& ini, int skip, RestoreOptions options) : ini(ini), skip(skip), options(options) {}

    void window(QWidget* w)
    {
        const QString sec = w->objectName();
        if (!ini.SectionExists(sec))
            return;
        if (options & RestoreOption::Bounds)
            bounds(sec, w);
        children(sec, w);
    }

private:
    void bounds(const QString& sec, QWidget* w)
    {
        for (const char* k : {"left", "top", "width", "height"})
            if (!ini.ValueExists(sec, k))
                return;
        const QRect stored(ini.ReadInteger(sec, "left", 0), ini.ReadInteger(sec, "top", 0),
                           ini.ReadInteger(sec, "width", 0), ini.ReadInteger(sec, "height", 0));
        if (stored.width() <= 0 || stored.height() <= 0)
            return;
        // Before the window first shows, move() asks the window manager for the frame's
        // place; afterwards Qt turns it into the inside's place by the frame it knows.
        const QRect r = PlaceOnWorkArea(stored, workAreas());
        w->move(r.topLeft());
        w->resize(r.size());
        if (ini.ReadBool(sec, "maximized", false))
            w->setWindowState(w->windowState() | Qt::WindowMaximized);
        w->setProperty(BoundsRestoredProperty, true);
    }

    void children(const QString& sec, QObject* parent)
    {
        WalkControls(parent, skip, [this](QWidget* w) { window(w); }, [&](QObject* o) {
            try {
                control(sec, o);
            } catch (...) {
                // a value that cannot be read keeps the control as it is
            }
        });
    }

    std::optional<QString> string(const QString& sec, const QString& key) const
    {
        if (!ini.ValueExists(sec, key))
            return std::nullopt;
        return ini.ReadString(sec, key, QString());
    }

    void control(const QString& sec, QObject* o)
    {
        const QString key = o->objectName();
        const bool values = options & RestoreOption::Values;
        const bool layout = options & RestoreOption::Layout;
        if (auto* e = qobject_cast<QLineEdit*>(o)) {
            if (!values)
                return;
            if (isPassword(e)) {
                const QString s = ini.ReadString(sec, key, QString()).trimmed();
                if (!s.isEmpty())
                    e->setText(DecodeFormText(s));
            } else {
                e->setText(ini.ReadString(sec, key, e->text()));
            }
        } else if (auto* sb = qobject_cast<QAbstractSpinBox*>(o)) {
            if (!values)
                return;
            const auto s = string(sec, key);
            if (!s)
                return;
            // The text as typed, read the way the field reads typing.
            if (auto* edit = sb->findChild<QLineEdit*>()) {
                edit->setText(*s);
                sb->interpretText();
            }
        } else if (auto* cd = qobject_cast<QColorDialog*>(o)) {
            if (values)
                cd->setCurrentColor(fromColorRef(ini.ReadInteger(sec, key, colorRef(cd->currentColor()))));
        } else if (auto* cb = qobject_cast<QComboBox*>(o)) {
            if (!values)
                return;
            if (cb->isEditable()) {
                cb->setCurrentText(ini.ReadString(sec, key, cb->currentText()));
            } else {
                const int i = std::max(0, ini.ReadInteger(sec, key, 0));
                if (i < cb->count())
                    cb->setCurrentIndex(i);
            }
        } else if (qobject_cast<QCheckBox*>(o) || qobject_cast<QRadioButton*>(o)) {
            auto* b = static_cast<QAbstractButton*>(o);
            if (values)
                b->setChecked(ini.ReadBool(sec, key, b->isChecked()));
        } else if (auto* g = qobject_cast<QButtonGroup*>(o)) {
            const QList<QAbstractButton*> buttons = g->buttons();
            const int i = ini.ReadInteger(sec, key, buttons.indexOf(g->checkedButton()));
            if (values && i >= 0 && i < buttons.size())
                buttons[i]->setChecked(true);
        } else if (auto* sl = qobject_cast<QSlider*>(o)) {
            if (values)
                sl->setValue(ini.ReadInteger(sec, key, sl->value()));
        } else if (auto* m = qobject_cast<QMenu*>(o)) {
            if (!values)
                return;
            for (QAction* a : m->actions())
                if (isNamed(a) && a->isCheckable())
                    a->setChecked(ini.ReadBool(sec, key + "_" + a->objectName(), a->isChecked()));
        } else if (auto* tw = qobject_cast<QTabWidget*>(o)) {
            const int i = ini.ReadInteger(sec, key, tw->currentIndex());
            if (layout && i >= 0 && i < tw->count() && tw->isTabVisible(i) && tw->isTabEnabled(i))
                tw->setCurrentIndex(i);
        } else if (auto* sp = qobject_cast<QSplitter*>(o)) {
            const auto s = string(sec, key);
            if (!layout || !s)
                return;
            QList<int> sizes;
            for (const QString& part : s->split(',')) {
                bool ok = false;
                const int v = part.trimmed().toInt(&ok);
                if (!ok || v < 0)
                    return;
                sizes << v;
            }
            if (sizes.size() == sp->count())
                sp->setSizes(sizes);
        }
        // Speed buttons are stored, not restored.
    }

    const TFastIniFile& ini;
    int skip;
    RestoreOptions options;
};

// Loads the window's controls when it first shows and stores its state whenever it hides.
class StateKeeper : public QObject {
public:
    explicit StateKeeper(QWidget* window) : QObject(window), m_window(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window) {
            if (event->type() == QEvent::Show && !m_loaded) {
                m_loaded = true;
                LoadFormState(m_window, WindowStateFile(), 1, RestoreOption::Values | RestoreOption::Layout);
            } else if (event->type() == QEvent::Hide && m_loaded) {
                SaveFormState(m_window, WindowStateFile(), 1);
            }
        }
        return false;
    }

private:
    QWidget* m_window;
    bool m_loaded = false;
};

} // namespace

void SetTag(QObject* object, int tag)
{
    object->setProperty(TagProperty, tag);
}

int Tag(const QObject* object)
{
    return object->property(TagProperty).toInt();
}

QString WindowStateFile()
{
    return ConfigFolder() + QString::fromUtf8(SettingsFileName);
}

void SaveFormState(QWidget* window, const QString& iniFile, int skipTag)
{
    if (!window || !isNamed(window))
        return;
    const auto ini = openIni(iniFile);
    if (!ini)
        return;
    try {
        Writer(*ini, skipTag).window(window);
        ForceFolder(QFileInfo(ini->FileName()).absolutePath());
        ini->UpdateFile();
    } catch (...) {
        // not reported: the state of a window is not worth an error box
    }
}

bool LoadFormState(QWidget* window, const QString& iniFile, int skipTag, RestoreOptions options)
{
    if (!window || !isNamed(window))
        return false;
    const auto ini = openIni(iniFile);
    if (!ini || !ini->SectionExists(window->objectName()))
        return false;
    Reader(*ini, skipTag, options).window(window);
    return true;
}

QRect PlaceOnWorkArea(const QRect& bounds, const QList<QRect>& workAreas)
{
    if (workAreas.isEmpty() || bounds.isEmpty())
        return bounds;
    int best = 0;
    qint64 bestOverlap = 0;
    for (int i = 0; i < workAreas.size(); ++i) {
        const QRect o = bounds & workAreas[i];
        const qint64 overlap = o.isEmpty() ? 0 : qint64(o.width()) * o.height();
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = i;
        }
    }
    const QRect area = workAreas[best];
    QRect r(bounds.topLeft(), bounds.size().boundedTo(area.size()));
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height() + 1));
    return r;
}

void PlaceFrame(QWidget* window, const QRect& frame)
{
    const QRect inside = window->geometry(), outside = window->frameGeometry();
    QMargins margins(inside.left() - outside.left(), inside.top() - outside.top(),
                     outside.right() - inside.right(), outside.bottom() - inside.bottom());
    // While the window manager is still taking the window in, the frame Qt reports can be
    // anything (seen: a frame inside the window, which made it twice the screen's size). A
    // border or title bar is never beyond this; an unknown frame counts as none, and the
    // window is fitted again once its real frame turns up.
    constexpr int FrameMarginLimit = 64;
    for (int m : {margins.left(), margins.top(), margins.right(), margins.bottom()})
        if (m < 0 || m > FrameMarginLimit)
            margins = QMargins();
    window->setGeometry(frame.marginsRemoved(margins));
}

namespace {

// Keeps the frame of every window on the work area when it shows. The window manager adds
// the frame only after the window is mapped, so a window is checked again when its frame
// turns up (it moves or resizes then), for a while after it showed.
class FrameKeeper : public QObject {
public:
    static constexpr int WatchMs = 5000;

    explicit FrameKeeper(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize && type != QEvent::Hide)
            || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        const Qt::WindowType kind = w->windowType();
        if (!w->isWindow() || (kind != Qt::Window && kind != Qt::Dialog && kind != Qt::Tool))
            return false;
        if (type == QEvent::Hide) {
            w->setProperty(WatchProperty, QVariant());
            return false;
        }
        if (type == QEvent::Show) {
            w->setProperty(WatchProperty, true);
            QTimer::singleShot(WatchMs, w, [w] { w->setProperty(WatchProperty, QVariant()); });
            // A window manager that is still starting may add the frame without a move
            // or resize Qt hears of: look again a little later.
            for (int ms : {250, 1000, 3000})
                QTimer::singleShot(ms, w, [w] {
                    if (w->isVisible())
                        fit(w);
                });
        } else if (!w->property(WatchProperty).toBool()) {
            return false;
        }
        // Seen with its frame: this is where it stays, unless it does not fit.
        if (w->frameGeometry() != w->geometry())
            w->setProperty(WatchProperty, QVariant());
        fit(w);
        return false;
    }

private:
    static constexpr const char* WatchProperty = "qzs_keepFrameOnWorkArea";

    static void fit(QWidget* w)
    {
        if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
            return;
        const QRect frame = w->frameGeometry();
        const QRect placed = PlaceOnWorkArea(frame, workAreas());
        if (placed != frame)
            PlaceFrame(w, placed);
    }
};

} // namespace

void KeepWindowsOnWorkArea()
{
    static QPointer<FrameKeeper> keeper;
    if (!keeper && qApp)
        keeper = new FrameKeeper(qApp);
}

void RememberWindowState(QWidget* window)
{
    KeepWindowsOnWorkArea();
    // The place first, before the window exists on the screen: the window manager then
    // puts its frame there at once.
    LoadFormState(window, WindowStateFile(), 1, RestoreOption::Bounds);
    new StateKeeper(window);
}

bool BoundsRestored(const QWidget* window)
{
    return window->property(BoundsRestoredProperty).toBool();
}

} // namespace qzs
