#pragma once
// The system's ANSI code page on a Simplified Chinese desktop is GBK (code page 936);
// plain values of the format store and font face names are stored in it.
#include <QByteArray>
#include <QString>

namespace qzs {

// Characters GBK cannot hold become "?" (one for each UTF-16 unit), as the system's
// conversion does.
QByteArray GbkFromUnicode(const QString& text);
// Bytes that are not GBK become "?".
QString GbkToUnicode(const QByteArray& bytes);
QString GbkToUnicode(const char* data, qsizetype size);

} // namespace qzs
