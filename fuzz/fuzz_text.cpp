// The stored-value decoders on their own: the encoded text form, the font description
// string and the GBK code page. No crash; an encoded text decodes back.
#include "elements/FontValue.h"
#include "elements/Gbk.h"
#include "elements/QzTypes.h"
#include "formats/GbkText.h"
#include "formats/ValueEncoding.h"
#include <cstdint>
#include <cstdlib>

using namespace qzs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const QByteArray plain = DecodeText(bytes);
    if (plain.size() > bytes.size())
        std::abort(); // a decoded text is never longer than its encoded form
    DecodeTextToString(bytes);
    if (DecodeText(EncodeText(bytes)) != bytes)
        std::abort();

    // A font string is read field by field; whatever it holds, it reads without a
    // crash and writes back.
    FontValue font;
    try {
        StringToFont(bytes, font);
        FontToString(font);
    } catch (const QzError&) {
    }

    const QString text = GbkToUnicode(bytes);
    GbkFromUnicode(text);
    FromAnsi(bytes);
    SplitCharacters(QString::fromUtf8(bytes));
    AnsiRoundTrip(QString::fromUtf8(bytes));
    return 0;
}
