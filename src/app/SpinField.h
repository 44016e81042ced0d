#pragma once
// A number field that keeps its text: whatever is typed (up to the typing limit) stays
// in the field while it has the focus, an empty field is incomplete, and the value is
// brought into its range when the focus leaves. The text lives in the seal design.
#include "seal/SealDesign.h"

#include <QAbstractSpinBox>

namespace qzs {

class SpinField : public QAbstractSpinBox {
    Q_OBJECT
public:
    SpinField(const ParamDef& def, SealDesign& design, QWidget* parent = nullptr);

    const QString& control() const { return m_control; }
    QString text() const;
    // Shows the design's text without raising edited().
    void syncFromDesign();

    void stepBy(int steps) override;

signals:
    // The field's text changed by typing, the arrows or leaving the field.
    void edited(const QString& control);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void onTextEdited(const QString& text);
    void showText(const QString& text);

    QString m_control;
    SealDesign& m_design;
    const ParamDef& m_def;
};

} // namespace qzs
