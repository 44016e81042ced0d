#pragma once
// The seal design as its editing controls hold it: every parameter keeps the text of
// its control (a number field may be empty or hold a non-number), plus the fonts of
// the text boxes, which carry the font and colour of their texts.
#include "elements/FontValue.h"
#include "seal/ParamTable.h"

#include <QHash>
#include <QString>

namespace qzs {

class SealDesign {
public:
    SealDesign();

    // The control's text as it stands.
    QString text(const QString& control) const;
    // Sets the text as a command or a format load would: no typing limit, no clamping.
    void setText(const QString& control, const QString& text);
    // Typing into the field: a number field takes at most its typing limit of
    // characters, a text box at most its length; returns false when refused.
    bool typeText(const QString& control, const QString& text);
    // Leaving a number field brings a typed value into the range.
    void leaveField(const QString& control);

    // Number field: the text read as a number; a non-number reads as the minimum.
    int value(const QString& control) const;
    // Arrows, commands: the value brought into the range.
    void setValue(const QString& control, int value);
    bool isChecked(const QString& control) const { return value(control) != 0; }
    void setChecked(const QString& control, bool on);

    // An empty number field is incomplete and holds back the generation.
    bool isIncomplete(const QString& control) const;
    bool anyNumberFieldEmpty() const;

    // Fonts of the text boxes (e_hxwz1..4, e_fw1..7, e_zywz).
    const FontValue& boxFont(const QString& control) const;
    void setBoxFont(const QString& control, const FontValue& font);

    static FontValue defaultBoxFont(const QString& control);

private:
    QHash<QString, QString> m_text;
    QHash<QString, FontValue> m_fonts;
};

// Default fonts of the elements that hold their own.
FontValue DefaultStarFont(bool solid);
FontValue DefaultFreeTextFont();

} // namespace qzs
