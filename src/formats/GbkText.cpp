#include "formats/GbkText.h"

#include "elements/Gbk.h"

namespace qzs {

// One conversion for the whole program: the store speaks the same code page as the
// elements measure in.
QByteArray GbkFromUnicode(const QString& text)
{
    return ToAnsi(text);
}

QString GbkToUnicode(const QByteArray& bytes)
{
    return FromAnsi(bytes);
}

QString GbkToUnicode(const char* data, qsizetype size)
{
    return FromAnsi(QByteArray::fromRawData(data, size));
}

} // namespace qzs
