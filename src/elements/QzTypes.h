#pragma once
// Value types shared by every part of the seal: colours in the stored 0x00BBGGRR form
// and the rounding rules that decide pixel positions.
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <QString>

namespace qzs {

// 0x00BBGGRR, red in the low byte; a system colour has 0xFF in the top byte and the
// system colour index in the low byte.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clWindowText = 0xFF000008;

// The program's own error: a message shown to the user as it stands.
class QzError : public std::runtime_error {
public:
    explicit QzError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }
private:
    QString m_message;
};

// "Round": nearest integer, ties to even.
inline long long RoundEven(double v) { return static_cast<long long>(std::nearbyint(v)); }

// Integer a * b / c rounded half away from zero, as the system's MulDiv does.
inline int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long p = static_cast<long long>(a) * b;
    long long q = p / c;
    const long long r = p % c;
    if (2 * std::llabs(r) >= std::llabs(static_cast<long long>(c)))
        q += ((p < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(q);
}

} // namespace qzs
