/*
 * Encodes a text into its stored hexadecimal form and decodes it back. EncodeFormText draws a new
 * 16-digit key on every call, so the same text gives a different stored form each time.
 * DecodeFormText checks the form step by step and raises QzError at the first check that fails,
 * before it undoes the XOR.
 */
#include "formats/FormText.h"

#include "elements/Gbk.h"
#include "elements/QzTypes.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringDecoder>

namespace qzs {

namespace {
constexpr int KeyLength = 16;

QByteArray xorWithKey(const QByteArray& bytes, const QByteArray& key)
{
    QByteArray out = bytes;
    // XOR with a digit's value (0 to 9) is its own inverse, so this one call both encodes and
    // decodes: byte 0x41 with key digit '3' becomes 0x42, and 0x42 becomes 0x41 again. The key
    // must hold at least KeyLength bytes.
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(out[i] ^ (key[i % KeyLength] - '0'));
    return out;
}
} // namespace

QString EncodeFormText(const QString& text)
{
    QByteArray key;
    for (int i = 0; i < KeyLength; ++i)
        key += static_cast<char>('0' + QRandomGenerator::global()->bounded(10));
    const QByteArray bytes = text.toUtf8();
    const QByteArray prefixed = QByteArray::number(bytes.size()) + ',' + bytes;
    return QString::fromLatin1((key + xorWithKey(prefixed, key)).toHex().toUpper());
}

QString DecodeFormText(const QString& stored)
{
    const QString s = stored.trimmed();
    static const auto bad = [] { return QzError(QCoreApplication::translate("qzs", "文本解码失败!")); };
    if (s.size() % 2 != 0)
        throw bad();
    // A non-ASCII character is mapped to 'g', which is not a hex digit, so it fails here.
    for (QChar c : s)
        if (!isxdigit(c.unicode() < 128 ? c.toLatin1() : 'g'))
            throw bad();
    const QByteArray raw = QByteArray::fromHex(s.toLatin1());
    if (raw.size() < KeyLength)
        throw bad();
    const QByteArray key = raw.left(KeyLength);
    for (char k : key)
        if (k < '0' || k > '9')
            throw bad();
    const QByteArray plain = xorWithKey(raw.mid(KeyLength), key);
    const qsizetype comma = plain.indexOf(',');
    if (comma < 0)
        throw bad();
    const QByteArray body = plain.mid(comma + 1);
    // Written as UTF-8 here; bytes that are no UTF-8 come from a GBK system's file.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    // A single byte sequence that is not valid UTF-8 sends the whole body through FromAnsi
    // instead.
    return utf8.hasError() ? FromAnsi(body) : text;
}

} // namespace qzs
