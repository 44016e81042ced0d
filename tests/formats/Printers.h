#pragma once
// Readable failure output for the value types the format tests compare.
#include "elements/FontValue.h"
#include <QByteArray>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }

namespace qzs {
inline void PrintTo(const FontValue& f, std::ostream* os)
{
    *os << "{" << f.name.toStdString() << " h" << f.height << " s" << f.size << " ppi" << f.pixelsPerInch
        << " p" << f.pitch << " cs" << f.charset << " st" << f.style << " c" << std::hex << f.color << std::dec << "}";
}
} // namespace qzs
