#pragma once
// Shared by the format tests: readable failure output for the value types they compare,
// and an INI store made from bytes.
#include "elements/FontValue.h"
#include "formats/TFastIniFile.h"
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

inline qzs::TFastIniFile iniFrom(const QByteArray& bytes)
{
    qzs::TFastIniFile ini;
    ini.SetBytes(bytes);
    return ini;
}
