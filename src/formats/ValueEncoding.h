#pragma once
// The two value encodings particular to the format store: the encoded text form that
// keeps element texts (any Unicode) in pure ASCII, and the font description string.
#include "elements/FontValue.h"
#include <QByteArray>
#include <QString>

namespace qzs {

// The hexadecimal digits of a fresh 16-digit random key followed by the key-XORed
// payload "<byte length>,<bytes>". The empty text gives 36 digits.
QByteArray EncodeText(const QByteArray& utf8);
QByteArray EncodeText(const QString& text);

// The bytes of the text; never fails: a value that is not hexadecimal or too short
// decodes to nothing.
QByteArray DecodeText(const QByteArray& value);
// The decoded bytes read as UTF-8; bytes that are not well-formed UTF-8 give "".
QString DecodeTextToString(const QByteArray& value);

// 32 upper-case hexadecimal digits (colour, height, size, pixels per inch, pitch,
// character set, style, name length) followed by the face name's GBK bytes.
QByteArray FontToString(const FontValue& font);
// Leaves the font as it is for 32 characters or fewer; raises the conversion error when
// a fixed field is not hexadecimal (the font is then left as it is, too).
void StringToFont(const QByteArray& text, FontValue& font);

} // namespace qzs
