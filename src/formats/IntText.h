#pragma once
// Integer texts of the stored files: the lenient INI reading (decimal or "0x" hex,
// anything else is "no value") and the strict decimal reading whose failure is the
// conversion error the user sees.
#include "elements/QzTypes.h"
#include <QByteArray>
#include <QString>
#include <optional>
#include <string_view>

namespace qzs {

// Decimal with an optional sign, or hexadecimal after "0x"/"0X" (up to 32 bits, taken
// as two's complement); nothing when the text is not a 32-bit integer.
std::optional<int> ParseIniInteger(std::string_view text);

// The value of one hexadecimal digit of either case, or -1.
int HexDigit(char c);

// Decimal with an optional sign and nothing else; otherwise raises
// "'<text>' is not a valid integer value".
int StrToInt(const QString& text);

// Hexadecimal digits only, as a 32-bit two's-complement value; otherwise raises the
// conversion error for "$" followed by the digits.
int HexToInt(std::string_view digits);

QzError ConversionError(const QString& text);

} // namespace qzs
