/*
 * Keeps every design parameter as the text of its control, starting from the parameter table's
 * defaults, plus one font for each of twelve text boxes (e_hxwz1..4, e_fw1..7, e_zywz). Each
 * accessor looks the control up in the table, and the control's kind sets the rules. Checking a
 * radio button clears the rest of its group. Number fields are clamped only by setValue and
 * leaveField. An empty number field is kept as it is, so that isIncomplete and anyNumberFieldEmpty
 * can report it. Any font name outside the twelve throws QzError.
 */
#include "seal/SealDesign.h"

#include <algorithm>

namespace qzs {

// Spin and Slider are the number kinds. setValue adds List to them separately.
static bool isNumberKind(ParamKind k) { return k == ParamKind::Spin || k == ParamKind::Slider; }

// Leading and trailing whitespace is ignored. On failure out keeps its value, so callers set their
// fallback first. For example, " 42 " gives 42, while "4a" or "" return false.
static bool parseInt(const QString& s, int& out)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    if (ok)
        out = v;
    return ok;
}

SealDesign::SealDesign()
{
    // Every control in the table gets its default text, so text() never reads a missing entry for
    // a known control.
    for (const ParamDef& p : ParamTable::instance().all())
        m_text.insert(p.control, p.defaultValue);
    for (int i = 1; i <= 4; ++i)
        m_fonts.insert("e_hxwz" + QString::number(i), defaultBoxFont("e_hxwz" + QString::number(i)));
    for (int i = 1; i <= 7; ++i)
        m_fonts.insert("e_fw" + QString::number(i), defaultBoxFont("e_fw" + QString::number(i)));
    m_fonts.insert("e_zywz", defaultBoxFont("e_zywz"));
}

// The first match wins, so e_hxwz1 is tested before the e_hxwz prefix and keeps 29 px bold while
// e_hxwz2..4 get 15 px. Anything not matched, e_zywz included, gets 13 px. All are red.
FontValue SealDesign::defaultBoxFont(const QString& control)
{
    if (control == "e_hxwz1")
        return FontValue::pixels("宋体", 29, clRed, fsBold);
    if (control.startsWith("e_hxwz"))
        return FontValue::pixels("宋体", 15, clRed);
    if (control.startsWith("e_fw"))
        return FontValue::pixels("宋体", 19, clRed);
    return FontValue::pixels("宋体", 13, clRed);
}

FontValue DefaultStarFont(bool solid)
{
    return FontValue::pixels("宋体", solid ? 48 : 64, clRed);
}

FontValue DefaultFreeTextFont()
{
    return FontValue::pixels("宋体", FreeTextDefaults::fontPixels, clRed);
}

QString SealDesign::text(const QString& control) const
{
    // The result is discarded: the call only puts the name through the same table lookup as the
    // other accessors.
    ParamTable::instance().at(control);
    return m_text.value(control);
}

void SealDesign::setText(const QString& control, const QString& text)
{
    const ParamDef& p = ParamTable::instance().at(control);
    // Checking a radio ("1") first sets every member of its group to "0", this one included, and
    // then sets this one to "1". Unchecking with "0" leaves the others as they are.
    if (p.kind == ParamKind::Radio && text == "1") {
        for (const ParamDef& other : ParamTable::instance().all())
            if (other.kind == ParamKind::Radio && other.group == p.group)
                m_text[other.control] = "0";
    }
    m_text[control] = text;
}

bool SealDesign::typeText(const QString& control, const QString& text)
{
    const ParamDef& p = ParamTable::instance().at(control);
    // A Spin's typing limit applies only when it is positive. A Text box uses maximum as its
    // length. For example, with typingLimit 3, typing "1000" is refused and the old text stays.
    if (p.kind == ParamKind::Spin && p.typingLimit > 0 && text.size() > p.typingLimit)
        return false;
    if (p.kind == ParamKind::Text && p.maximum > 0 && text.size() > p.maximum)
        return false;
    setText(control, text);
    return true;
}

void SealDesign::leaveField(const QString& control)
{
    const ParamDef& p = ParamTable::instance().at(control);
    // Only a limited Spin is brought into range here. Sliders, lists and unlimited fields are left
    // alone.
    if (p.kind != ParamKind::Spin || !p.limited)
        return;
    int v = 0;
    if (!parseInt(m_text.value(control), v))
        return; // empty stays incomplete; a non-number already reads as the minimum
    // With a range of 1..100, "250" is rewritten to "100". "050" reads as 50, is in range and is
    // not rewritten, so its text stays "050".
    const int clamped = std::clamp(v, p.minimum, p.maximum);
    if (clamped != v)
        m_text[control] = QString::number(clamped);
}

int SealDesign::value(const QString& control) const
{
    const ParamDef& p = ParamTable::instance().at(control);
    int v = 0;
    // A number reads as itself even when it is out of range, because leaveField may not have run
    // yet.
    if (parseInt(m_text.value(control), v))
        return v;
    return p.limited ? p.minimum : 0;
}

void SealDesign::setValue(const QString& control, int value)
{
    const ParamDef& p = ParamTable::instance().at(control);
    // Goes through setText, so setting a radio to 1 also clears its group.
    if (p.limited && (isNumberKind(p.kind) || p.kind == ParamKind::List))
        value = std::clamp(value, p.minimum, p.maximum);
    setText(control, QString::number(value));
}

void SealDesign::setChecked(const QString& control, bool on)
{
    setText(control, on ? "1" : "0");
}

bool SealDesign::isIncomplete(const QString& control) const
{
    const ParamDef& p = ParamTable::instance().at(control);
    return p.kind == ParamKind::Spin && m_text.value(control).isEmpty();
}

bool SealDesign::anyNumberFieldEmpty() const
{
    // Scans the whole table on every call.
    for (const ParamDef& p : ParamTable::instance().all())
        if (p.kind == ParamKind::Spin && m_text.value(p.control).isEmpty())
            return true;
    return false;
}

const FontValue& SealDesign::boxFont(const QString& control) const
{
    const auto it = m_fonts.constFind(control);
    if (it == m_fonts.cend())
        throw QzError("unknown text box " + control);
    return *it;
}

void SealDesign::setBoxFont(const QString& control, const FontValue& font)
{
    if (!m_fonts.contains(control))
        throw QzError("unknown text box " + control);
    m_fonts[control] = font;
}

} // namespace qzs
