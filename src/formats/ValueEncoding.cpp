#include "formats/ValueEncoding.h"
#include "formats/GbkText.h"
#include "formats/IntText.h"
#include <QRandomGenerator>
#include <QStringDecoder>
#include <string_view>

namespace qzs {

namespace {

constexpr int kKeyLength = 16;
constexpr int kFixedLength = 32;

} // namespace

QByteArray EncodeText(const QByteArray& utf8)
{
    QByteArray key(kKeyLength, '0');
    auto* rng = QRandomGenerator::global();
    for (char& c : key)
        c = char('0' + rng->bounded(10));

    QByteArray data = key;
    data += QByteArray::number(utf8.size());
    data += ',';
    data += utf8;
    for (qsizetype i = kKeyLength; i < data.size(); ++i)
        data[i] = char(data[i] ^ key[(i - kKeyLength) % kKeyLength]);
    return data.toHex().toUpper();
}

QByteArray EncodeText(const QString& text)
{
    return EncodeText(text.toUtf8());
}

QByteArray DecodeText(const QByteArray& value)
{
    const qsizetype bytes = value.size() / 2; // a last odd digit is ignored
    if (bytes <= kKeyLength)
        return {};
    QByteArray data(bytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes; ++i) {
        const int hi = HexDigit(value[2 * i]);
        const int lo = HexDigit(value[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return {};
        data[i] = char(hi * 16 + lo);
    }
    QByteArray payload = data.mid(kKeyLength);
    for (qsizetype j = 0; j < payload.size(); ++j)
        payload[j] = char(payload[j] ^ data[j % kKeyLength]);
    // The length before the comma is not checked; the text is what follows it.
    const qsizetype comma = payload.indexOf(',');
    return comma < 0 ? payload : payload.mid(comma + 1);
}

QString DecodeTextToString(const QByteArray& value)
{
    const QByteArray bytes = DecodeText(value);
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = dec.decode(bytes);
    return dec.hasError() ? QString() : text;
}

QByteArray FontToString(const FontValue& font)
{
    QByteArray name = GbkFromUnicode(font.name);
    name.truncate(0xFFFF); // the length field has four digits
    // Each field keeps to its width, so a negative size (the size of a font given by
    // its cell height) cannot push the face name out of place.
    QByteArray out = QString::asprintf("%08X%08X%04X%04X%01X%02X%01X%04X",
                                       unsigned(font.color), unsigned(font.height),
                                       unsigned(font.size) & 0xFFFFu, unsigned(font.pixelsPerInch) & 0xFFFFu,
                                       unsigned(font.pitch) & 0xFu, unsigned(font.charset) & 0xFFu,
                                       unsigned(font.style) & 0xFu, unsigned(name.size()))
                         .toLatin1();
    out += name;
    return out;
}

void StringToFont(const QByteArray& text, FontValue& font)
{
    if (text.size() <= kFixedLength)
        return;
    const std::string_view s(text.constData(), std::size_t(text.size()));
    // All fields are read before any is applied, so a bad field leaves the whole font.
    const int colour = HexToInt(s.substr(0, 8));
    const int height = HexToInt(s.substr(8, 8));
    const int size = std::int16_t(std::uint16_t(HexToInt(s.substr(16, 4))));
    const int ppi = HexToInt(s.substr(20, 4));
    const int pitch = HexToInt(s.substr(24, 1));
    const int charset = HexToInt(s.substr(25, 2));
    const int style = HexToInt(s.substr(27, 1));
    const int nameLength = HexToInt(s.substr(28, 4));

    font.color = TColor(std::uint32_t(colour));
    font.setHeight(height);
    font.setSize(size); // at the resolution the font had: the size wins over the height
    font.pixelsPerInch = ppi;
    font.pitch = pitch;
    font.charset = charset;
    font.style = style;
    const std::string_view name = s.substr(kFixedLength, std::size_t(nameLength));
    font.name = GbkToUnicode(name.data(), qsizetype(name.size()));
}

} // namespace qzs
