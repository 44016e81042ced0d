#include "formats/GbkText.h"
#include "elements/QzTypes.h"
#include <QStringDecoder>
#include <QStringEncoder>

namespace qzs {

namespace {

bool isAscii(const char* p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

bool isAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

QByteArray GbkFromUnicode(const QString& text)
{
    // Almost every key and value is ASCII; skip the converter for those.
    if (isAscii(text))
        return text.toLatin1();
    QStringEncoder enc("GBK");
    if (!enc.isValid())
        throw QzError(QStringLiteral("GBK编码不可用!"));
    return enc.encode(text);
}

QString GbkToUnicode(const char* data, qsizetype size)
{
    if (isAscii(data, size))
        return QString::fromLatin1(data, size);
    QStringDecoder dec("GBK");
    if (!dec.isValid())
        throw QzError(QStringLiteral("GBK编码不可用!"));
    return dec.decode(QByteArrayView(data, size));
}

QString GbkToUnicode(const QByteArray& bytes)
{
    return GbkToUnicode(bytes.constData(), bytes.size());
}

} // namespace qzs
