// The encoded text form and the font description string.
#include "formats/ValueEncoding.h"
#include "Printers.h"
#include <gtest/gtest.h>
#include <QRegularExpression>

using namespace qzs;

// An empty text still carries its key, 16 bytes written as 32 hex digits, and the payload "0," (a
// zero count and its comma) as 4 more digits: 32 + 4 = 36.
TEST(EncodedText, EmptyTextIs36DigitsAndDecodesBack)
{
    const QByteArray v = EncodeText(QByteArray());
    EXPECT_EQ(v.size(), 36);
    EXPECT_EQ(DecodeText(v), QByteArray());
    EXPECT_EQ(DecodeTextToString(v), QString());
}

// The value is the hex of 16 key bytes, each an ASCII digit, followed by the payload, the byte
// count, a comma and the text, whose bytes checked here are each XORed with the key byte at the
// same position.
TEST(EncodedText, ValueIsKeyDigitsThenXoredPayload)
{
    const QByteArray v = EncodeText(QByteArray("abc"));
    ASSERT_EQ(v.size(), 32 + 2 * 5); // payload "3,abc"
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]+$").match(QString::fromLatin1(v)).hasMatch());
    // fromHex turns the 42 digits back into 21 bytes: 16 key bytes, then 5 payload bytes.
    const QByteArray bytes = QByteArray::fromHex(v);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(bytes[i] >= '0' && bytes[i] <= '9') << i;
    const QByteArray payload = "3,abc";
    for (int i = 0; i < payload.size(); ++i)
        EXPECT_EQ(char(bytes[16 + i] ^ bytes[i]), payload[i]);
}

// Only asserts that the three keys are not all equal, not that each pair differs; each value still
// decodes to the same text.
TEST(EncodedText, FreshKeyEachTimeSameText)
{
    const QString text = QStringLiteral("中华人民共和国");
    const QByteArray a = EncodeText(text);
    const QByteArray b = EncodeText(text);
    const QByteArray c = EncodeText(text);
    EXPECT_FALSE(a == b && b == c); // three equal 16-digit keys: 1 in 10^32
    EXPECT_EQ(DecodeTextToString(a), text);
    EXPECT_EQ(DecodeTextToString(b), text);
}

// Commas, a leading comma, characters outside the Basic Multilingual Plane, CR LF, quotes and '='
// must all come back unchanged, so the text after the count's comma may itself hold commas.
TEST(EncodedText, AnyTextRoundTrips)
{
    const QString texts[] = {
        QStringLiteral("a,b,,c"),
        QStringLiteral(",leading comma"),
        QStringLiteral("印章😀专用章"),
        QStringLiteral("北京栩岚科技有限公司 财务专用章 1234567890 abcdefghijklmnopqrstuvwxyz"),
        QStringLiteral("line\r\nbreak;semicolon=\"quote\""),
    };
    for (const QString& t : texts)
        EXPECT_EQ(DecodeTextToString(EncodeText(t)), t) << t.toStdString();
}

// Each malformed value gives an empty result rather than an error: an empty value, a key with no
// payload, a 31-digit key, a non-hex digit and a space; a trailing odd digit is dropped and
// lower-case hex is accepted.
TEST(EncodedText, BadValuesDecodeToNothing)
{
    const QByteArray good = EncodeText(QByteArray("xyz"));
    QByteArray nonHex = good;
    // Position 20 lies among the payload digits, past the 32-digit key.
    nonHex[20] = 'G';
    QByteArray lower = good.toLower();
    struct Case {
        QByteArray value;
        QByteArray expected;
    };
    const Case cases[] = {
        {QByteArray(), QByteArray()},
        {good.left(32), QByteArray()},        // key only
        {good.left(31), QByteArray()},
        {nonHex, QByteArray()},
        {"30303030303030303030303030303030 1", QByteArray()},
        {good + "7", "xyz"},                  // a last odd digit is ignored
        {lower, "xyz"},                       // either case
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeText(c.value), c.expected) << c.value.constData();

    // No comma in the payload: all of it is the text.
    QByteArray noComma = QByteArray("0000000000000000");
    // The payload is built by hand, each byte XORed with the matching key digit, so a value with
    // no comma can be tried.
    for (char ch : QByteArray("hi"))
        noComma += char(ch ^ '0');
    EXPECT_EQ(DecodeText(noComma.toHex()), "hi");
}

// DecodeText hands back the payload's bytes as they are; only the conversion to QString checks
// them as UTF-8, and gives an empty string when they are not.
TEST(EncodedText, MalformedUtf8GivesEmptyText)
{
    QByteArray bad = QByteArray("0000000000000000");
    for (char ch : QByteArray("2,\xC3\x28"))
        bad += char(ch ^ '0');
    EXPECT_EQ(DecodeText(bad.toHex()), QByteArray("\xC3\x28"));
    EXPECT_EQ(DecodeTextToString(bad.toHex()), QString());
}

namespace {

// At 96 pixels per inch a height of -12 pixels is 12 * 72 / 96 = 9 points, the size
// WritesTheNineFields checks.
FontValue redSongti9pt()
{
    FontValue f;
    f.name = QStringLiteral("宋体");
    f.color = clRed;
    f.pixelsPerInch = 96;
    f.charset = 134;
    f.pitch = 0;
    f.style = 0;
    f.setHeight(-12);
    return f;
}

} // namespace

// The error cases below show the field widths: eight digits each for colour and height, four for
// size, four for resolution, one for pitch, two for charset, one for style and four for the name
// length, 32 digits in all, then the name's bytes.
TEST(FontString, WritesTheNineFields)
{
    const FontValue f = redSongti9pt();
    ASSERT_EQ(f.size, 9);
    const QByteArray s = FontToString(f);
    EXPECT_EQ(s, QByteArray("000000FFFFFFFFF40009006008600004\xCB\xCE\xCC\xE5") /* 宋体 */);
    // 32 field digits plus the 4 bytes of the name.
    EXPECT_EQ(s.size(), 36);

    FontValue bold = f;
    bold.style = fsBold | fsUnderline;
    bold.color = clWindowText;
    bold.pitch = 2;
    bold.name = "SimHei";
    EXPECT_EQ(FontToString(bold), QByteArray("FF000008FFFFFFF40009006028650006SimHei"));
}

// StringToFont overwrites every field, so none of the Arial values set first survive into the
// result.
TEST(FontString, ReadsBackTheSameFont)
{
    FontValue f;
    f.name = "Arial";
    f.setHeight(-40);
    f.style = fsItalic | fsStrikeOut;
    f.color = 0x123456;
    StringToFont(FontToString(redSongti9pt()), f);
    EXPECT_EQ(f, redSongti9pt());

    // A font given by its cell height (positive) has a negative size; both survive.
    FontValue cell = redSongti9pt();
    // A positive height is a cell height; setHeight then gives a negative size, and the string
    // carries both.
    cell.setHeight(16);
    ASSERT_LT(cell.size, 0);
    FontValue back;
    StringToFont(FontToString(cell), back);
    EXPECT_EQ(back, cell);
}

// Strings of 32 characters or fewer are left alone before any digit is parsed: the 32 'Z's raise
// no conversion error, and a full header naming no font changes nothing either.
TEST(FontString, ShortStringLeavesTheFont)
{
    const FontValue original = redSongti9pt();
    for (const QByteArray& s : {QByteArray(), QByteArray("000000FF"),
                                QByteArray("000000FFFFFFFFF40009006008600000"), QByteArray(32, 'Z')}) {
        FontValue f = original;
        StringToFont(s, f);
        EXPECT_EQ(f, original) << s.constData();
    }
}

// The string's height of -12 is ignored: size 0x10 = 16 points wins, and height is recomputed at
// the font's previous 96 ppi as -(16 * 96 / 72) = -21.33, so -21, while the string's 0x78 = 120
// ppi is stored without changing that height.
TEST(FontString, SizeWinsOverHeightAndResolutionIsTakenAsIs)
{
    FontValue f; // 96 pixels per inch
    StringToFont("0000ff00fffffff40010007800010003Sim", f); // lower-case digits too
    EXPECT_EQ(f.size, 16);
    EXPECT_EQ(f.height, -21); // 16 pt at the 96 ppi the font had before
    EXPECT_EQ(f.pixelsPerInch, 120);
    EXPECT_EQ(f.color, 0x00FF00u);
    EXPECT_EQ(f.charset, 0);
    EXPECT_EQ(f.style, fsBold);
    EXPECT_EQ(f.name, "Sim");
}

// The name length is 0x10 = 16 but only two bytes follow, so the name is "Ab"; a length of 1 takes
// only "A" from "Abc".
TEST(FontString, NameIsCutToTheRestOfTheString)
{
    FontValue f;
    StringToFont("000000FFFFFFFFF40009006008600010Ab", f);
    EXPECT_EQ(f.name, "Ab");
    StringToFont("000000FFFFFFFFF40009006008600001Abc", f);
    EXPECT_EQ(f.name, "A");
}

// The message quotes the failing field with a '$' in front, and after the error the font is
// exactly as it was before the call.
TEST(FontString, NonHexFieldRaisesTheConversionError)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"0000G0FFFFFFFFF40009006008600004Name", "'$0000G0FF' is not a valid integer value"},
        {"000000FFFFFFF-F40009006008600004Name", "'$FFFFF-F4' is not a valid integer value"},
        {"000000FFFFFFFFF4 009006008600004Name", "'$ 009' is not a valid integer value"},
        {"000000FFFFFFFFF400090060X8600004Name", "'$X' is not a valid integer value"},
        {"000000FFFFFFFFF40009006008600x04Name", "'$0x04' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        FontValue f = redSongti9pt();
        try {
            StringToFont(c.text, f);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const QzError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
        EXPECT_EQ(f, redSongti9pt()) << c.text;
    }
}
