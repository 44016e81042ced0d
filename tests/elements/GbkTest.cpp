#include "elements/Gbk.h"

#include <gtest/gtest.h>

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
