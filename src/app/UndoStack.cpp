/*
 * Design edits are kept as whole snapshots. designChanged marks a step as pending, and a check
 * posted to the event loop records it once no edit is going on: the mouse is released, focus moves
 * on, Enter is pressed, or the pause timer fires. record compares a fresh capture with m_current
 * and pushes the compressed old snapshot only when they differ. Undo and redo flush any pending
 * step, move the current snapshot onto the other list and restore through apply; m_restoring keeps
 * the restore's own refreshes from being recorded.
 */
#include "app/UndoStack.h"

#include "app/AltKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace qzs {

UndoStack::UndoStack(Capture capture, Restore restore, QObject* parent)
    : QObject(parent), m_capture(std::move(capture)), m_restore(std::move(restore))
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(TypingPauseMs);
    // A held mouse button keeps restarting the pause, so a slider drag stays one step until it is
    // let go.
    connect(&m_pause, &QTimer::timeout, this, [this] {
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            m_pause.start(); // still dragging
        else
            flush();
    });
    if (qApp) {
        qApp->installEventFilter(this);
        if (auto* app = qobject_cast<QApplication*>(qApp))
            connect(app, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
                // Moving on from a control ends its edit; a window getting active does not.
                if (!old || old == now)
                    return;
                m_typing = false;
                if (m_pending)
                    scheduleCheck();
            });
    }
}

UndoStack::~UndoStack()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void UndoStack::setBase()
{
    m_undo.clear();
    m_redo.clear();
    m_pending = false;
    m_pause.stop();
    m_current = m_capture();
    emit changed();
}

bool UndoStack::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_typing = false; // Enter finishes the field
            if (m_pending)
                scheduleCheck();
        } else if (watched->isWidgetType()) {
            // Any other key sets m_typing from TakesTyping for the object receiving it, so a key
            // outside a typing control ends the edit at once.
            m_typing = TakesTyping(watched);
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        m_typing = false;
        break;
    case QEvent::MouseButtonRelease:
        m_typing = false;
        if (m_pending)
            scheduleCheck();
        break;
    default:
        break;
    }
    // The filter only watches; every event still reaches its receiver.
    return false;
}

bool UndoStack::editGoingOn() const
{
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return true; // a slider being dragged, a spin arrow held
    return m_typing && TakesTyping(QApplication::focusWidget());
}

void UndoStack::designChanged()
{
    if (m_restoring || !hasBase())
        return;
    m_pending = true;
    if (m_pause.isActive())
        m_pause.start(); // typing goes on
    scheduleCheck();
    emit changed();
}

void UndoStack::scheduleCheck()
{
    // Many refreshes in one event pass post a single check.
    if (m_checkPosted)
        return;
    m_checkPosted = true;
    QTimer::singleShot(0, this, [this] {
        m_checkPosted = false;
        check();
    });
}

void UndoStack::check()
{
    // While runAsOneStep runs, m_oneStep is positive, so the change is recorded only once it
    // returns.
    if (!m_pending || m_oneStep > 0 || m_restoring)
        return;
    if (m_busy && m_busy()) {
        // A command lets messages run while it works: record once it has finished.
        QTimer::singleShot(20, this, [this] { check(); });
        return;
    }
    // Recording waits here; the pause timer or the mouse release, focus change or Enter that ends
    // the edit starts the next try.
    if (editGoingOn()) {
        m_pause.start();
        return;
    }
    record();
}

void UndoStack::flush()
{
    if (m_pending && m_oneStep == 0 && !m_restoring)
        record();
}

void UndoStack::record()
{
    m_pending = false;
    m_pause.stop();
    if (!hasBase())
        return;
    QByteArray now = m_capture();
    // Same bytes as the current step: no step is added, but changed() still fires because canUndo
    // also counted m_pending.
    if (now == m_current) {
        emit changed();
        return;
    }
    m_undo.append(qCompress(m_current));
    // With Depth 200, the 201st step drops the oldest one.
    while (m_undo.size() > Depth)
        m_undo.removeFirst();
    m_redo.clear();
    m_current = std::move(now);
    emit changed();
}

void UndoStack::takeAsCurrent()
{
    flush();
    // m_pending is still set here only during a one-step change or a restore, when the later
    // record takes care of it.
    if (hasBase() && !m_pending)
        m_current = m_capture();
}

void UndoStack::runAsOneStep(const std::function<void()>& change)
{
    // Flushing first makes an earlier unfinished edit its own step, separate from this change.
    flush();
    ++m_oneStep;
    try {
        change();
    } catch (...) {
        --m_oneStep;
        record(); // whatever the change did before it failed is one step too
        throw;
    }
    --m_oneStep;
    record();
}

void UndoStack::apply(const QByteArray& compressed)
{
    m_restoring = true;
    try {
        m_restore(qUncompress(compressed));
    } catch (...) {
        // Whatever the failed restore left becomes current, so the next comparison starts from
        // what the design shows.
        m_restoring = false;
        m_pending = false;
        m_current = m_capture();
        emit changed();
        throw;
    }
    m_restoring = false;
    m_pending = false;
    m_pause.stop();
    m_current = m_capture();
    emit changed();
}

bool UndoStack::undo()
{
    flush();
    if (m_undo.isEmpty())
        return false;
    // apply captures m_current again after restoring, so it is pushed here first.
    m_redo.append(qCompress(m_current));
    apply(m_undo.takeLast());
    return true;
}

bool UndoStack::redo()
{
    flush();
    if (m_redo.isEmpty())
        return false;
    m_undo.append(qCompress(m_current));
    apply(m_redo.takeLast());
    return true;
}

} // namespace qzs
