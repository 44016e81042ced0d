#include "elements/Gbk.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <string>

using namespace qzs;

TEST(Gbk, EncodesChineseInTwoBytesAndMarksWhatItCannotHold)
{
    EXPECT_EQ(ToAnsi(QStringLiteral("中文")), QByteArray("\xD6\xD0\xCE\xC4"));
    EXPECT_EQ(ToAnsi(QStringLiteral("a?")), QByteArray("a?"));
    EXPECT_EQ(ToAnsi(QStringLiteral("가")), QByteArray("?"));              // Hangul is not in GBK
    EXPECT_EQ(ToAnsi(QStringLiteral("\U00020000")), QByteArray("??"));     // one unit, one mark
    EXPECT_EQ(FromAnsi(ToAnsi(QStringLiteral("印章 Seal"))), QStringLiteral("印章 Seal"));
    EXPECT_EQ(AnsiRoundTrip(QStringLiteral("a가\U00020000")), QStringLiteral("a???"));
}

namespace {

// Byte pairs and the characters they stand for, from the GBK code table: the GB2312 rows,
// the two extensions below and beside them (GBK/3 with lead bytes 0x81-0xA0, GBK/4 with
// trail bytes 0x40-0xA0, both taking trail bytes below 0x80), and the symbol rows.
struct GbkPair {
    unsigned char lead, trail;
    char16_t unit;
};

constexpr GbkPair kGbkTable[] = {
    {0xB0, 0xA1, u'\u554A'}, // 啊, first GB2312 character
    {0xD6, 0xD0, u'\u4E2D'}, // 中
    {0xCE, 0xC4, u'\u6587'}, // 文
    {0xD3, 0xA1, u'\u5370'}, // 印
    {0xD5, 0xC2, u'\u7AE0'}, // 章
    {0xF7, 0xFE, u'\u9F44'}, // 齄, last GB2312 character
    {0x81, 0x40, u'\u4E02'}, // 丂, first GBK/3 character, trail '@'
    {0x81, 0x41, u'\u4E04'}, // 丄
    {0x81, 0x7E, u'\u4E8A'}, // 亊, trail '~'
    {0x81, 0x80, u'\u4E90'}, // 亐
    {0x95, 0x80, u'\u6659'}, // 晙
    {0xA0, 0x80, u'\u721B'}, // 爛
    {0xA0, 0xFE, u'\u72DB'}, // 狛, last GBK/3 character
    {0xAA, 0x40, u'\u72DC'}, // 狜, first GBK/4 character
    {0xAA, 0x80, u'\u7349'}, // 獉
    {0xB0, 0x80, u'\u769C'}, // 皜, a GB2312 lead byte with a GBK/4 trail
    {0xFE, 0x4F, u'\uFA29'}, // 﨩, last GBK/4 character
    {0xA1, 0xA1, u'\u3000'}, // ideographic space
    {0xA1, 0xEE, u'\u2606'}, // ☆
    {0xA1, 0xEF, u'\u2605'}, // ★
    {0xA1, 0xE7, u'\uFF04'}, // ＄
    {0xA3, 0xA4, u'\uFFE5'}, // ￥
    {0xA9, 0xA4, u'\u2500'}, // ─
    {0xA8, 0x40, u'\u02CA'}, // ˊ, GBK/5
    {0xA8, 0x80, u'\u2588'}, // █
};

std::string Hex(unsigned char lead, unsigned char trail)
{
    char s[8];
    std::snprintf(s, sizeof s, "%02X%02X", lead, trail);
    return s;
}

// Texts and bytes compared in the form a reader of a failure wants: code units, hex bytes.
std::string Units(const QString& text)
{
    std::string out;
    for (QChar c : text) {
        char u[12];
        std::snprintf(u, sizeof u, "U+%04X ", unsigned(c.unicode()));
        out += u;
    }
    return out;
}

std::string Bytes(const QByteArray& bytes) { return bytes.toHex(' ').toUpper().toStdString(); }

} // namespace

TEST(Gbk, EveryRowOfTheCodeTableDecodesAndEncodes)
{
    for (const GbkPair& p : kGbkTable) {
        SCOPED_TRACE(Hex(p.lead, p.trail));
        QByteArray pair;
        pair.append(char(p.lead)).append(char(p.trail));
        const QString text(QChar(p.unit));
        EXPECT_EQ(Units(FromAnsi(pair)), Units(text));
        EXPECT_EQ(Bytes(ToAnsi(text)), Bytes(pair));
        EXPECT_EQ(Bytes(UnitToAnsi(QChar(p.unit))), Bytes(pair));
        EXPECT_EQ(Units(AnsiRoundTrip(text)), Units(text));
        EXPECT_TRUE(IsDoubleByteCaption(text));
        // Between ASCII letters: a trail byte below 0x80 is not read as a letter.
        EXPECT_EQ(Units(FromAnsi("a" + pair + "b")), Units("a" + text + "b"));
    }
}

TEST(Gbk, ExtensionCharactersInARow)
{
    // 丂 狜 ★ 中: GBK/3, GBK/4, a symbol and GB2312, the first two with trails '@'.
    const QByteArray bytes("\x81\x40\xAA\x40\xA1\xEF\xD6\xD0");
    const QString text = QString::fromUtf16(u"\u4E02\u72DC\u2605\u4E2D");
    EXPECT_EQ(Units(FromAnsi(bytes)), Units(text));
    EXPECT_EQ(Bytes(ToAnsi(text)), Bytes(bytes));
    EXPECT_EQ(SplitCharacters(text).size(), 4);
}

TEST(Gbk, FromAnsiNeverFailsOnBrokenBytes)
{
    EXPECT_EQ(FromAnsi(QByteArray("\xD6")), QStringLiteral("?"));
    EXPECT_EQ(FromAnsi(QByteArray("a\xFF\xFF" "b")).size(), 4);
}

TEST(Gbk, DoubleByteCaption)
{
    struct Case {
        QString caption;
        bool doubleByte;
    } cases[] = {
        {QStringLiteral("ABC"), false},
        {QStringLiteral("A中"), true},
        {QStringLiteral("★"), true},
        {QStringLiteral("\U00020000"), false}, // "??": as many bytes as units
        {QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDoubleByteCaption(c.caption), c.doubleByte) << c.caption.toStdString();
}

TEST(Gbk, SplitCharacters)
{
    struct Case {
        QString text;
        QStringList items;
    } cases[] = {
        {QStringLiteral("中文印"), {"中", "文", "印"}},
        {QStringLiteral("AB"), {"A", "B"}},
        {QStringLiteral("a\U00020000b"), {"a", QStringLiteral("\U00020000"), "b"}},
        {QStringLiteral("??"), {"??"}},
        {QStringLiteral("???"), {"??", "?"}},
        {QStringLiteral("?a"), {"?", "a"}},
        {QStringLiteral("中?"), {"中", "?"}},
        {QString(), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCharacters(c.text), c.items) << c.text.toStdString();
}
