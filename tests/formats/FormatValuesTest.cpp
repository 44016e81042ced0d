// The value forms of a stored design read and written through the INI component.
#include "formats/FormatValues.h"
#include "formats/ValueEncoding.h"
#include "Printers.h"
#include <gtest/gtest.h>

using namespace qzs;

// Checks the helpers that turn a design's typed values into INI text and back: telling a plain
// section from an encoded one, string and numeric flags, position choices and list indexes,
// colours, strict integers that raise QzError, encoded texts, fonts and file paths. Each test
// builds a TFastIniFile in memory, either parsed from literal bytes by iniFrom or filled by the
// write helpers, then compares the values read back or the exact bytes written. Several cases
// parse the written bytes again and write the same value a second time, to show that Modified
// stays false and a save would change nothing.
TEST(FormatValues, PlainOrEncodedSection)
{
    struct Case {
        const char* file;
        bool encoded;
    };
    // A section counts as encoded when first parses as the integer zero, in decimal or hex as 0x0
    // shows, or when arc_1 holds a non-empty value under any letter case. An absent section, a
    // first that is non-zero or not an integer, and an empty arc_1 all leave it plain.
    const Case cases[] = {
        {"", false},                              // the section does not exist
        {"[5]\r\nname=x\r\n", false},             // neither key
        {"[5]\r\nfirst=1\r\n", false},
        {"[5]\r\nfirst=abc\r\n", false},          // not an integer: the default, true
        {"[5]\r\nfirst=1\r\narc_1=\r\n", false},  // present but empty
        {"[5]\r\nfirst=0\r\n", true},             // no arc_1 at all: still encoded
        {"[5]\r\nARC_1=text\r\n", true},
        {"[5]\r\nfirst=1\r\narc_1=text\r\n", true},
        {"[5]\r\nfirst=0x0\r\n", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEncodedSection(iniFrom(c.file), "5"), c.encoded) << c.file;
}

TEST(FormatValues, StringFlagIsOnOnlyForExactlyOne)
{
    const TFastIniFile ini = iniFrom("[s]\r\na=1\r\nb=0\r\nc=01\r\nd=\r\ne= 1 \r\nf=2\r\n");
    struct Case {
        const char* key;
        bool def;
        bool expected;
    };
    // Only a value that trims to exactly "1" is on, so " 1 " is on while "01", "2" and an empty
    // value are off even with the default on. The default is used only for a key that is absent.
    const Case cases[] = {
        {"a", false, true}, {"b", true, false},  {"c", true, false}, {"d", true, false},
        {"e", false, true}, {"f", true, false},  {"absent", true, true}, {"absent", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadStringFlag(ini, "s", c.key, c.def), c.expected) << c.key;

    // String and numeric flags both store 1 and 0, and each new key goes after the last key of the
    // existing section.
    TFastIniFile out;
    WriteStringFlag(out, "s", "on", true);
    WriteStringFlag(out, "s", "off", false);
    WriteNumericFlag(out, "s", "num", true);
    EXPECT_EQ(out.Bytes(), QByteArray("[s]\r\non=1\r\noff=0\r\nnum=1\r\n"));
    EXPECT_TRUE(ReadNumericFlag(out, "s", "num", false));
}

TEST(FormatValues, PositionChoiceCentreOnlyForZero)
{
    // Only the exact text 0 or an absent key gives Centre, and "00", an empty value or a
    // non-number give Custom. ReadListIndex instead parses an integer and falls back to its
    // default, 7 here, for a non-number.
    const TFastIniFile ini = iniFrom("[s]\r\na=0\r\nb=1\r\nc=\r\nd=00\r\ne=x\r\n");
    EXPECT_EQ(ReadPositionChoice(ini, "s", "a"), PositionChoice::Centre);
    EXPECT_EQ(ReadPositionChoice(ini, "s", "absent"), PositionChoice::Centre);
    for (const char* key : {"b", "c", "d", "e"})
        EXPECT_EQ(ReadPositionChoice(ini, "s", key), PositionChoice::Custom) << key;
    EXPECT_EQ(ReadListIndex(ini, "s", "b", 7), 1);
    EXPECT_EQ(ReadListIndex(ini, "s", "e", 7), 7);

    TFastIniFile out;
    WritePositionChoice(out, "s", "p", PositionChoice::Custom);
    EXPECT_EQ(*out.ReadRaw("s", "p"), "1");
}

TEST(FormatValues, ColoursAreSignedDecimal)
{
    TFastIniFile ini;
    // clWindowText is negative as a signed 32-bit value, so it is stored as -16777208, while clRed
    // is stored as 255. Reading gives back the same colour, and the default only for an absent
    // key.
    WriteColor(ini, "s", "color", clWindowText);
    WriteColor(ini, "s", "red", clRed);
    EXPECT_EQ(ini.Bytes(), QByteArray("[s]\r\ncolor=-16777208\r\nred=255\r\n"));
    EXPECT_EQ(ReadColor(ini, "s", "color", clBlack), clWindowText);
    EXPECT_EQ(ReadColor(ini, "s", "red", clBlack), clRed);
    EXPECT_EQ(ReadColor(ini, "s", "absent", 0x123456), 0x123456u);
}

TEST(FormatValues, StrictIntegerRaisesTheConversionError)
{
    // ReadStrictInteger raises QzError with the raw text quoted instead of falling back to its
    // default. Hex, an empty value and a number beyond the signed 32-bit range all count as
    // invalid, and the default is returned only for an absent key.
    const TFastIniFile ini = iniFrom("[s]\r\ncolor=abc\r\nempty=\r\nhex=0x10\r\nbig=4294967295\r\nok=-7\r\n");
    struct Case {
        const char* key;
        const char* message;
    };
    const Case cases[] = {
        {"color", "'abc' is not a valid integer value"},
        {"empty", "'' is not a valid integer value"},
        {"hex", "'0x10' is not a valid integer value"},
        {"big", "'4294967295' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        try {
            ReadStrictInteger(ini, "s", c.key, 0);
            ADD_FAILURE() << "no error for " << c.key;
        } catch (const QzError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
    EXPECT_EQ(ReadStrictInteger(ini, "s", "ok", 0), -7);
    EXPECT_EQ(ReadStrictInteger(ini, "s", "absent", 42), 42);
    // ReadColor uses the same strict parse, so an unparsable colour raises instead of giving
    // clRed.
    EXPECT_THROW(ReadColor(ini, "s", "color", clRed), QzError);
}

TEST(FormatValues, EncodedTextsAndFontsThroughTheStore)
{
    TFastIniFile ini;
    // The text holds Chinese, a comma, quotes and a semicolon, which the plain value rules would
    // cut or strip, so it can only come back whole through the encoding.
    const QString text = QStringLiteral("合同专用章, \"一\";二");
    WriteEncodedText(ini, "1", "arc_1", text);
    FontValue font;
    font.name = QStringLiteral("楷体");
    font.style = fsBold;
    font.setSize(22); // a height that follows from the size: the size wins on reading
    WriteFont(ini, "1", "hxwz_font1", font);

    // Writing the same text again keeps the stored value and its random key.
    const QByteArray stored = *ini.ReadRaw("1", "arc_1");
    WriteEncodedText(ini, "1", "arc_1", text);
    EXPECT_EQ(*ini.ReadRaw("1", "arc_1"), stored);

    // Parsing the written bytes again tests the stored form and not just the in-memory lines.
    const TFastIniFile back = iniFrom(ini.Bytes());
    EXPECT_EQ(ReadEncodedText(back, "1", "arc_1"), text);
    // A missing key reads as an empty string, and so does a value that cannot be decoded, as the
    // last check shows.
    EXPECT_EQ(ReadEncodedText(back, "1", "arc_2"), QString());
    FontValue read;
    ReadFont(back, "1", "hxwz_font1", read);
    EXPECT_EQ(read, font);

    // ReadFont leaves its target as it was when the key is absent, so the caller's defaults
    // remain.
    FontValue untouched = font;
    ReadFont(back, "1", "absent", untouched);
    EXPECT_EQ(untouched, font);
    EXPECT_EQ(ReadEncodedText(iniFrom("[1]\r\narc_1=not hex at all\r\n"), "1", "arc_1"), QString());
}

TEST(FormatValues, PathsGbkCanHoldKeepTheirBytesOthersSurviveWhole)
{
    struct Case {
        const char* path;
        const char* gbk; // the path's own GBK bytes, as stored; null: stored marked
    };
    // A path that GBK can encode is stored as exactly its GBK bytes from the second column. A path
    // GBK cannot hold, or one that the quoting cannot keep, is stored after PathMarker instead,
    // such as one with a line break or one that looks like the marked form. In both cases ReadPath
    // must return the path unchanged.
    const Case cases[] = {
        {"C:\\rerare\\图片\\徽标.bmp", "C:\\rerare\\\xCD\xBC\xC6\xAC\\\xBB\xD5\xB1\xEA.bmp"},
        {"/home/用户/seal pics/emblem;1.png", "/home/\xD3\xC3\xBB\xA7/seal pics/emblem;1.png"},
        {"/home/丂狜/a.png", "/home/\x81\x40\xAA\x40/a.png"}, // GBK/3 and GBK/4, trails '@'
        {"...", "..."},
        {"", ""},
        {"/home/user/España/logo.png", nullptr},  // ñ
        {"/home/user/도장/logo.png", nullptr},    // Hangul
        {"/home/user/🌟/logo.png", nullptr},      // beyond the BMP
        {"/home/user/a\";b/logo.png", nullptr},   // no quoting holds it
        {"utf8:relative.png", nullptr},           // looks like the marked form itself
        {"/tmp/two\nlines.png", nullptr},         // a line break would split the line
        {" /tmp/spaced.png ", " /tmp/spaced.png "}, // kept by quotes
        {"/tmp/100%/€ and ¥.png", nullptr},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        SCOPED_TRACE(c.path);
        TFastIniFile ini;
        WritePath(ini, "1", "star_bmp_filename", path);
        const TFastIniFile back = iniFrom(ini.Bytes());
        EXPECT_EQ(ReadPath(back, "1", "star_bmp_filename", "absent"), path);
        // value_or("absent") turns a missing key into bytes that match neither form, so the checks
        // below fail instead of using an empty optional.
        const QByteArray raw = back.ReadRaw("1", "star_bmp_filename").value_or("absent");
        if (c.gbk)
            EXPECT_EQ(raw, QByteArray(c.gbk));
        else
            EXPECT_TRUE(raw.startsWith(PathMarker)) << raw.toStdString();
        // Written again: the file stays as it is.
        TFastIniFile again = iniFrom(ini.Bytes());
        // Whichever form was chosen, writing the path again must find the stored bytes equal and
        // leave Modified false.
        WritePath(again, "1", "star_bmp_filename", path);
        EXPECT_FALSE(again.Modified());
    }
    // Values written by older versions read as GBK.
    EXPECT_EQ(ReadPath(iniFrom(QByteArray("[1]\r\np=D:\\\xD3\xA1\xD5\xC2\\a.png\r\n")), "1", "p", ""),
              QString::fromUtf8("D:\\印章\\a.png"));
    // An unmarked value is decoded as GBK, and a trail byte of 0x40 stays inside its character
    // instead of being read as a separate '@'.
    EXPECT_EQ(ReadPath(iniFrom(QByteArray("[1]\r\np=/\x81\x40@\r\n")), "1", "p", ""), QString::fromUtf8("/丂@"));
}
