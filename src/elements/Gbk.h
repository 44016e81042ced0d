#pragma once
// The Simplified Chinese ANSI code page (GBK) as the seal elements see it: byte forms of
// captions, the double-byte caption test and the split of a caption into characters.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qzs {

// GBK bytes of one UTF-16 unit: one or two bytes, or "?" when GBK has no such character
// (a surrogate half is never encodable on its own).
QByteArray UnitToAnsi(QChar unit);

// GBK bytes of a text, unit by unit; a surrogate pair becomes "??".
QByteArray ToAnsi(const QString& text);

// GBK bytes back to text; bytes that form no GBK character become "?".
QString FromAnsi(const QByteArray& bytes);

// The text as it reads after a trip through the ANSI code page: every unit that GBK
// cannot hold is "?". Texts are measured in this form.
QString AnsiRoundTrip(const QString& text);

// A caption whose ANSI form has more bytes than the caption has characters.
bool IsDoubleByteCaption(const QString& caption);

// Splits a caption into the characters drawn one by one along an arc.
QStringList SplitCharacters(const QString& text);

} // namespace qzs
