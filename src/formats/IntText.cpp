/*
 * Turns integer texts into values in two ways. A hexadecimal parser and a decimal parser both
 * answer "no value" instead of failing. ParseIniInteger picks between them by a "0x" prefix for
 * lenient INI reads, while StrToInt and HexToInt turn "no value" into the thrown conversion error.
 */
#include "formats/IntText.h"
#include "formats/GbkText.h"
#include <cstdint>
#include <limits>

namespace qzs {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

namespace {

std::optional<int> parseHex(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t v = 0;
    for (char c : digits) {
        const int d = HexDigit(c);
        if (d < 0)
            return std::nullopt;
        v = v * 16 + std::uint64_t(d);
        // The check runs after each digit, so the 64-bit sum never overflows; leading zeros are
        // accepted, since they keep the value small.
        if (v > 0xFFFFFFFFull)
            return std::nullopt;
    }
    // The 32 bits are taken as two's complement: "FFFFFFFF" gives -1 and "80000000" gives INT_MIN.
    return int(std::int32_t(std::uint32_t(v)));
}

std::optional<int> parseDecimal(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // An empty text or a lone sign is no value.
    if (i == text.size())
        return std::nullopt;
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        v = v * 10 + (text[i] - '0');
        // INT_MAX + 1 is let through so that "-2147483648" parses; a positive 2147483648 is then
        // refused below.
        if (v > std::int64_t(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

} // namespace

QzError ConversionError(const QString& text)
{
    return QzError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

std::optional<int> ParseIniInteger(std::string_view text)
{
    // The size test sends a bare "0x" to parseDecimal, where it fails; hexadecimal takes no sign.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return parseHex(text.substr(2));
    return parseDecimal(text);
}

int StrToInt(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    bool ascii = true;
    // Only all-ASCII text is parsed; toLatin1 alone could turn other characters into bytes.
    // Anything else raises, and the message quotes the original text.
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    const auto v = ascii ? parseDecimal(std::string_view(latin.constData(), std::size_t(latin.size())))
                         : std::nullopt;
    if (!v)
        throw ConversionError(text);
    return *v;
}

int HexToInt(std::string_view digits)
{
    const auto v = parseHex(digits);
    if (!v)
        throw ConversionError(QLatin1Char('$') + GbkToUnicode(digits.data(), qsizetype(digits.size())));
    return *v;
}

} // namespace qzs
