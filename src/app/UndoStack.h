#pragma once
// Undo and redo of design edits. The history holds whole designs (as the format store
// writes them), so it records whatever changed the design, by any control or command,
// without knowing the commands: after a refresh the design is compared with the last
// step and recorded when it differs. Typing, arrow keys and dragging a slider count as
// one step once they end (focus moves on, the mouse is let go, or typing pauses).
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

namespace qzs {

class UndoStack : public QObject {
    Q_OBJECT
public:
    using Capture = std::function<QByteArray()>;
    using Restore = std::function<void(const QByteArray&)>;

    UndoStack(Capture capture, Restore restore, QObject* parent = nullptr);
    ~UndoStack() override;

    static constexpr int Depth = 200;
    static constexpr int TypingPauseMs = 1500;

    // The design as it stands is where undo stops (after the start-up load).
    void setBase();
    bool hasBase() const { return !m_current.isNull(); }
    // The design was refreshed after an edit or a command: a step once the edit ends.
    void designChanged();
    // An edit still going on (typing) becomes its step now.
    void flush();
    // What the design shows now becomes the present step without a step of its own: a
    // change that is no edit (the name of the design in use after saving it as a format).
    void takeAsCurrent();
    // Runs a change (a format or sample load) and records it as one step.
    void runAsOneStep(const std::function<void()>& change);
    // While this returns true a command is still at work and nothing is recorded yet.
    void setBusyCheck(std::function<bool()> busy) { m_busy = std::move(busy); }

    bool undo();
    bool redo();
    bool canUndo() const { return !m_undo.isEmpty() || m_pending; }
    bool canRedo() const { return !m_redo.isEmpty() && !m_pending; }
    int undoSteps() const { return int(m_undo.size()); }
    int redoSteps() const { return int(m_redo.size()); }
    bool isRestoring() const { return m_restoring; }

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void record();
    void check();
    void scheduleCheck();
    void apply(const QByteArray& compressed);
    bool editGoingOn() const;

    Capture m_capture;
    Restore m_restore;
    std::function<bool()> m_busy;
    QByteArray m_current;
    QList<QByteArray> m_undo, m_redo; // compressed designs, oldest first
    bool m_pending = false;
    bool m_restoring = false;
    bool m_checkPosted = false;
    bool m_typing = false;
    int m_oneStep = 0;
    QTimer m_pause;
};

} // namespace qzs
