#pragma once
// The stored form of a password text in a window-state file: a random key of 16 decimal
// digits, then the text (prefixed with its byte length and ",") XORed with the key's
// digit values in turn, all as upper-case hexadecimal.
#include <QString>

namespace qzs {

QString EncodeFormText(const QString& text);
// Raises QzError for a stored form that is not hexadecimal, has no key or no ",".
QString DecodeFormText(const QString& stored);

} // namespace qzs
