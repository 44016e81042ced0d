/*
 * A number field whose text is held by the seal design rather than by the spin box. Each path that
 * changes the text has its own call on the design: typing goes to typeText, the arrows to
 * setValue, and leaving the field to leaveField. After each, the field shows the design's text
 * again. edited() is raised when the text changed: by typing only when typeText accepts it, and by
 * the arrows or leaving only when the text differs from before.
 */
#include "app/SpinField.h"

#include <QLineEdit>
#include <algorithm>

namespace qzs {

SpinField::SpinField(const ParamDef& def, SealDesign& design, QWidget* parent)
    : QAbstractSpinBox(parent), m_control(def.control), m_design(design), m_def(def)
{
    setObjectName(def.control);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setAccelerated(false);
    connect(lineEdit(), &QLineEdit::textEdited, this, &SpinField::onTextEdited);
    syncFromDesign();
}

QString SpinField::text() const
{
    return lineEdit()->text();
}

void SpinField::showText(const QString& t)
{
    if (lineEdit()->text() != t)
        lineEdit()->setText(t); // setText bypasses the typing limit, as a command should
}

void SpinField::syncFromDesign()
{
    showText(m_design.text(m_control));
}

// Only the typing limit is checked here; a limit of zero or less means any length. Any text within
// the limit is Acceptable, so ranges and empty text are left to the design.
QValidator::State SpinField::validate(QString& input, int&) const
{
    if (m_def.typingLimit > 0 && input.size() > m_def.typingLimit)
        return QValidator::Invalid;
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled SpinField::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    if (!m_def.limited)
        return StepUpEnabled | StepDownEnabled;
    const int v = m_design.value(m_control);
    StepEnabled e = StepNone;
    // An incomplete field can always step up, even at the maximum.
    if (v < m_def.maximum || m_design.isIncomplete(m_control))
        e |= StepUpEnabled;
    if (v > m_def.minimum)
        e |= StepDownEnabled;
    return e;
}

void SpinField::stepBy(int steps)
{
    const QString before = m_design.text(m_control);
    // The sum is taken in long long so that a step past INT_MAX or INT_MIN cannot overflow; it is
    // clamped into the int range before the design clamps it to the field's range.
    const long long next = static_cast<long long>(m_design.value(m_control)) + steps;
    const int v = static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX));
    m_design.setValue(m_control, v); // clamps a limited field
    showText(m_design.text(m_control));
    if (m_design.text(m_control) != before)
        emit edited(m_control);
}

void SpinField::onTextEdited(const QString& t)
{
    // A text the design refuses is replaced by the design's current text, and nothing is raised.
    if (!m_design.typeText(m_control, t)) {
        showText(m_design.text(m_control));
        return;
    }
    emit edited(m_control);
}

void SpinField::focusOutEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusOutEvent(event);
    const QString before = m_design.text(m_control);
    m_design.leaveField(m_control);
    showText(m_design.text(m_control));
    if (m_design.text(m_control) != before)
        emit edited(m_control);
}

} // namespace qzs
