// The password-text form of the window-state file.
#include "elements/QzTypes.h"
#include "formats/FormText.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

using namespace qzs;

TEST(FormText, RoundTripsAndDrawsAFreshKeyEachTime)
{
    for (const QString& t : {QString(), QString("abc"), QString::fromUtf8("栩岚印坊 ver:7.71"), QString(300, 'x')}) {
        const QString a = EncodeFormText(t);
        EXPECT_TRUE(QRegularExpression("^[0-9A-F]+$").match(a).hasMatch()) << a.toStdString();
        EXPECT_EQ(DecodeFormText(a), t);
        EXPECT_EQ(DecodeFormText(" " + a.toLower() + " "), t); // read back trimmed, any case
    }
    // 16 key digits, then "3,abc": 2 hex digits a byte.
    const QString v = EncodeFormText("abc");
    ASSERT_EQ(v.size(), 2 * (16 + 5));
    const QByteArray raw = QByteArray::fromHex(v.toLatin1());
    const QByteArray payload = "3,abc";
    for (int i = 0; i < payload.size(); ++i) {
        ASSERT_TRUE(raw[i] >= '0' && raw[i] <= '9');
        EXPECT_EQ(char(raw[16 + i] ^ (raw[i] - '0')), payload[i]) << i;
    }
    // Random keys: two encodings of one text differ.
    EXPECT_NE(EncodeFormText("abc"), EncodeFormText("abc"));
}

TEST(FormText, KeyDigitsAreXoredByTheirValueInTurn)
{
    // Key 1234567890123456 over "2,hi": bytes ^ 1, 2, 3, 4.
    const QByteArray key = "1234567890123456";
    QByteArray body = "2,hi";
    for (int i = 0; i < body.size(); ++i)
        body[i] = char(body[i] ^ (key[i] - '0'));
    EXPECT_EQ(DecodeFormText(QString::fromLatin1((key + body).toHex())), "hi");

    // Texts are UTF-8; bytes that are no UTF-8 come from a GBK system's file (中文 here).
    const QByteArray zero(16, '0');
    EXPECT_EQ(DecodeFormText(QString::fromLatin1((zero + "4,\xD6\xD0\xCE\xC4").toHex())),
              QString::fromUtf8("中文"));
}

TEST(FormText, MalformedStoredFormsRaise)
{
    const QByteArray zero(16, '0');
    for (const QString& bad : {QString(), QString("ABC"), QString("zz") + QString(zero.toHex()),
                               QString::fromLatin1(QByteArray("12345").toHex()),              // short key
                               QString::fromLatin1((QByteArray(16, 'a') + "1,x").toHex()),     // key not digits
                               QString::fromLatin1((zero + "no comma").toHex())})
        EXPECT_THROW(DecodeFormText(bad), QzError) << bad.toStdString();
}
