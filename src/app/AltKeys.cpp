/*
 * Keeps characters typed with Alt out of typing fields through one event filter installed on the
 * whole application. The filter consumes a key press only when Alt is held without Ctrl or Meta,
 * the key produces a printable character, and TakesTyping finds that the receiving object is a
 * line edit, spin box or text edit, or lies inside one. Every other event passes through
 * unchanged.
 */
#include "app/AltKeys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace qzs {

namespace {

class AltKeyFilter : public QObject {
public:
    explicit AltKeyFilter(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        const QString text = key->text();
        // Alt with the arrows or Backspace keeps its meaning; only typed characters go.
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        // Returning true swallows the press, so the field never inserts the character.
        return TakesTyping(watched);
    }
};

} // namespace

bool TakesTyping(const QObject* o)
{
    for (; o; o = o->parent()) {
        if (qobject_cast<const QLineEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o)
            || qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QTextEdit*>(o))
            return true;
        // The walk stops at the object's own window, so a field in a parent window does not count.
        if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow())
            break;
    }
    return false;
}

void KeepAltKeysOutOfFields()
{
    // QPointer clears itself if the filter is destroyed with qApp. A later call then installs a
    // new filter, while repeated calls otherwise do nothing.
    static QPointer<AltKeyFilter> filter;
    if (!filter && qApp)
        filter = new AltKeyFilter(qApp);
}

} // namespace qzs
