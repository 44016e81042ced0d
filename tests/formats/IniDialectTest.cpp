// Reading and writing the INI dialect of the format store, in memory.
#include "formats/TFastIniFile.h"
#include "Printers.h"
#include <gtest/gtest.h>

using namespace qzs;

namespace {

// Exercises TFastIniFile's dialect directly. It covers how values are trimmed, cut at comments and
// unquoted, how integers and flags parse, how names match without letter case and are stored as
// GBK, which line ends are read and written, and where new keys and sections go. It also checks
// that rewriting a line keeps its comment and that repeated saves never make the file grow. Most
// tests parse literal bytes with iniFrom, read or write through the public API and compare the
// exact bytes that Bytes returns. kSample collects the read cases in one General section: one key
// per rule, a duplicate key, a commented-out key and a line with no equals sign.
const QByteArray kSample =
    "; a comment line\r\n"
    "[General]\r\n"
    "plain=hello\r\n"
    "  spaced  =   padded value   \r\n"
    "comment=abc ; trailing\r\n"
    "quoted=\"a;b\" ; kept inside quotes\r\n"
    "single='x y'\r\n"
    "halfquote=\"abc\r\n"
    "mixed=\"abc'\r\n"
    "lonequote=\"\r\n"
    "empty=\r\n"
    "tab=\tv\t\r\n"
    ";key=commented out\r\n"
    "hex=0x1F\r\n"
    "HEXUPPER=0XfF\r\n"
    "neg=-42\r\n"
    "plus=+7\r\n"
    "big=2147483648\r\n"
    "hexbig=0x100000000\r\n"
    "hexall=0xFFFFFFFF\r\n"
    "zerox=0x\r\n"
    "word=12abc\r\n"
    "dup=first\r\n"
    "dup=second\r\n"
    "noequals line\r\n";

} // namespace

TEST(IniDialect, ReadsValuesByTheDialectRules)
{
    const TFastIniFile ini = iniFrom(kSample);
    struct Case {
        const char* key;
        const char* expected;
    };
    // A value is trimmed of spaces and tabs and ends at an unquoted ';'. It loses its quotes only
    // when its first and last characters are the same quote, so an unpaired or mismatched quote
    // stays as text. Of two equal keys, the first one wins.
    const Case cases[] = {
        {"plain", "hello"},
        {"spaced", "padded value"},
        {"comment", "abc"},
        {"quoted", "a;b"},
        {"single", "x y"},
        {"halfquote", "\"abc"},
        {"mixed", "\"abc'"},
        {"lonequote", "\""},
        {"empty", ""},
        {"tab", "v"},
        {"dup", "first"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString("General", c.key, "<default>"), QString::fromUtf8(c.expected)) << c.key;
}

TEST(IniDialect, AbsentKeyGivesDefaultButEmptyValueDoesNot)
{
    const TFastIniFile ini = iniFrom(kSample);
    // An empty value exists and reads as empty, so the default applies only to a missing key or
    // section. A commented line and a line without '=' define no key.
    EXPECT_EQ(ini.ReadString("General", "missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("General", "empty", "dflt"), "");
    EXPECT_EQ(ini.ReadString("NoSuchSection", "plain", "dflt"), "dflt");
    EXPECT_TRUE(ini.ValueExists("General", "empty"));
    EXPECT_FALSE(ini.ValueExists("General", "key")); // commented out
    EXPECT_FALSE(ini.ValueExists("General", "noequals line"));
    EXPECT_FALSE(ini.ValueExists("General", "missing"));
}

TEST(IniDialect, ReadsIntegersDecimalOrHex)
{
    const TFastIniFile ini = iniFrom(kSample);
    struct Case {
        const char* key;
        int expected;
    };
    // Signed decimal and 0x or 0X hex parse. A bare 0x, trailing letters, an empty value, plain
    // text, or a number that does not fit gives the default. Decimal must fit the signed 32-bit
    // range, while hex may use all 32 bits.
    const Case cases[] = {
        {"hex", 31},     {"HEXUPPER", 255}, {"neg", -42},      {"plus", 7},
        {"big", -1},     {"hexbig", -1},    {"hexall", -1},    {"zerox", -1},
        {"word", -1},    {"empty", -1},     {"missing", -1},   {"plain", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadInteger("General", c.key, -1), c.expected) << c.key;
    // 0xFFFFFFFF is a valid 32-bit value (-1); tell it apart from the default.
    EXPECT_EQ(ini.ReadInteger("General", "hexall", 5), -1);
    EXPECT_EQ(ini.ReadInteger("General", "big", 5), 5);
}

TEST(IniDialect, ReadsNumericFlags)
{
    const TFastIniFile ini = iniFrom("[s]\r\none=1\r\nzero=0\r\nseven=7\r\nword=yes\r\nempty=\r\n");
    // ReadBool reads an integer: any non-zero number is true and zero is false. A non-number or an
    // empty value gives the default.
    EXPECT_TRUE(ini.ReadBool("s", "one", false));
    EXPECT_FALSE(ini.ReadBool("s", "zero", true));
    EXPECT_TRUE(ini.ReadBool("s", "seven", false));
    EXPECT_TRUE(ini.ReadBool("s", "word", true));
    EXPECT_FALSE(ini.ReadBool("s", "word", false));
    EXPECT_TRUE(ini.ReadBool("s", "empty", true));
    EXPECT_TRUE(ini.ReadBool("s", "absent", true));
}

TEST(IniDialect, NamesMatchWithoutLetterCase)
{
    TFastIniFile ini = iniFrom("[General]\r\nFrame_Type1=3\r\n");
    EXPECT_EQ(ini.ReadInteger("general", "frame_type1", 0), 3);
    EXPECT_EQ(ini.ReadInteger("GENERAL", "FRAME_TYPE1", 0), 3);
    EXPECT_TRUE(ini.SectionExists("gEnErAl"));
    // A write through a differently cased name rewrites the existing line and keeps both names as
    // the file spells them.
    ini.WriteInteger("GENERAL", "frame_TYPE1", 4);
    EXPECT_EQ(ini.Bytes(), QByteArray("[General]\r\nFrame_Type1=4\r\n"));
}

TEST(IniDialect, ChineseNamesAreGbkAndMatch)
{
    TFastIniFile ini;
    // Section, key and value text are converted to GBK on writing and back on reading, and name
    // matching works on the decoded text.
    ini.WriteString("设置", "名称", "当前设置");
    // [设置] 名称=当前设置
    const QByteArray expected = "[\xC9\xE8\xD6\xC3]\r\n\xC3\xFB\xB3\xC6=\xB5\xB1\xC7\xB0\xC9\xE8\xD6\xC3\r\n";
    EXPECT_EQ(ini.Bytes(), expected);
    const TFastIniFile back = iniFrom(expected);
    EXPECT_EQ(back.ReadString("设置", "名称", ""), "当前设置");
    EXPECT_EQ(back.ReadSections(), QStringList{"设置"});
}

TEST(IniDialect, EveryLineEndIsReadAndCrLfIsWritten)
{
    const QByteArray endings[] = {"\r\n", "\n", "\r"};
    for (const QByteArray& eol : endings) {
        // Each file uses one kind of line end and has no final one, and all three kinds must read.
        // A write then re-emits every line, blank ones included, with CR LF and adds the final
        // line end.
        TFastIniFile ini = iniFrom("[a]" + eol + "x=1" + eol + "y=2" + eol + eol + "[b]" + eol + "z=3");
        EXPECT_EQ(ini.ReadInteger("a", "x", 0), 1) << eol.toHex().constData();
        EXPECT_EQ(ini.ReadInteger("a", "y", 0), 2) << eol.toHex().constData();
        EXPECT_EQ(ini.ReadInteger("b", "z", 0), 3) << eol.toHex().constData();
        ini.WriteInteger("b", "z", 4);
        EXPECT_EQ(ini.Bytes(), QByteArray("[a]\r\nx=1\r\ny=2\r\n\r\n[b]\r\nz=4\r\n"));
    }
}

TEST(IniDialect, RewriteKeepsTrailingCommentAtItsColumn)
{
    // A rewritten value is padded so that the trailing comment keeps its offset. "abcdef" and
    // three spaces put ';' 14 characters into the line, so "xy" gets seven spaces. A ';' with no
    // space before it, as in x;c, stays right after the new value.
    TFastIniFile ini = iniFrom("[s]\r\nname=abcdef   ; the name\r\npath=x;c\r\n");
    ini.WriteString("s", "name", "xy");
    ini.WriteString("s", "path", "longer");
    EXPECT_EQ(ini.Bytes(), QByteArray("[s]\r\nname=xy       ; the name\r\npath=longer;c\r\n"));
    EXPECT_EQ(ini.ReadString("s", "name", ""), "xy");

    // A value longer than the room before the comment still leaves it apart.
    ini.WriteString("s", "name", "a much longer value");
    EXPECT_EQ(ini.Bytes(), QByteArray("[s]\r\nname=a much longer value ; the name\r\npath=longer;c\r\n"));
}

TEST(IniDialect, NewKeyGoesAfterTheLastKeyOfItsSection)
{
    // A new key is inserted after the last key line of its section, ahead of any comments and
    // blank lines that follow it. In a section without keys, it goes right after the header.
    TFastIniFile ini = iniFrom("[a]\r\nx=1\r\n; about b\r\n\r\n[b]\r\ny=2\r\n\r\n[empty]\r\n; nothing yet\r\n");
    ini.WriteString("a", "new", "n");
    ini.WriteString("empty", "k", "v");
    ini.WriteString("b", "y2", "w");
    EXPECT_EQ(ini.Bytes(), QByteArray("[a]\r\nx=1\r\nnew=n\r\n; about b\r\n\r\n"
                                      "[b]\r\ny=2\r\ny2=w\r\n\r\n"
                                      "[empty]\r\nk=v\r\n; nothing yet\r\n"));
}

TEST(IniDialect, NewSectionGoesToTheEndAfterOneBlankLine)
{
    TFastIniFile ini = iniFrom("[a]\r\nx=1\r\n");
    // A new section is appended at the end with exactly one blank line before it. No extra blank
    // line is added when the file already ends with one, and none at all when the file is empty.
    ini.WriteString("b", "y", "2");
    EXPECT_EQ(ini.Bytes(), QByteArray("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"));

    TFastIniFile endsBlank = iniFrom("[a]\r\nx=1\r\n\r\n");
    endsBlank.WriteString("b", "y", "2");
    EXPECT_EQ(endsBlank.Bytes(), QByteArray("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"));

    TFastIniFile empty;
    empty.WriteString("b", "y", "2");
    EXPECT_EQ(empty.Bytes(), QByteArray("[b]\r\ny=2\r\n"));
}

TEST(IniDialect, WritingTheStoredValueChangesNothing)
{
    // The first file ends with n changed to 1, so it is modified. In the second, writing the equal
    // values again, even under other letter case and with a comment on the line, leaves Modified
    // false.
    TFastIniFile ini = iniFrom("[s]\nn=5 ; five\nt=text\n");
    ini.WriteInteger("s", "n", 5);
    ini.WriteString("S", "T", "text");
    ini.WriteBool("s", "n", true); // "1" differs from "5"
    EXPECT_TRUE(ini.Modified());
    TFastIniFile same = iniFrom("[s]\nn=5 ; five\nt=text\n");
    same.WriteInteger("s", "n", 5);
    same.WriteString("S", "T", "text");
    EXPECT_FALSE(same.Modified());
}

TEST(IniDialect, ValueWithLineBreakStaysOnItsLine)
{
    TFastIniFile ini;
    // Each CR and each LF in a value becomes a space on writing, so the text after them cannot
    // start a section or key of its own.
    ini.WriteString("s", "name", "a\r\n[1]\r\nfirst=1");
    EXPECT_EQ(ini.Bytes(), QByteArray("[s]\r\nname=a  [1]  first=1\r\n"));
    EXPECT_FALSE(ini.SectionExists("1"));
}

TEST(IniDialect, SectionsCanBeListedAndErased)
{
    // Keys before the first header belong to no section, not even to the empty name. A repeated
    // header is listed once, reads use its first copy, and EraseSection removes every copy
    // together with its lines.
    TFastIniFile ini = iniFrom("top=1\r\n[1]\r\nname=one\r\n\r\n[2]\r\nname=two\r\n\r\n[1]\r\nname=again\r\n\r\n[3]\r\n");
    EXPECT_EQ(ini.ReadSections(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(ini.ReadString("1", "name", ""), "one"); // the first of two equal sections
    EXPECT_EQ(ini.ReadSection("2"), QStringList{"name"});
    EXPECT_FALSE(ini.ValueExists("", "top"));

    ini.EraseSection("1");
    EXPECT_FALSE(ini.SectionExists("1"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{"2", "3"}));
    EXPECT_EQ(ini.Bytes(), QByteArray("top=1\r\n[2]\r\nname=two\r\n\r\n[3]\r\n"));

    // DeleteKey matches without letter case and removes only the key line, so the now empty header
    // stays.
    ini.DeleteKey("2", "NAME");
    EXPECT_FALSE(ini.ValueExists("2", "name"));
    EXPECT_TRUE(ini.SectionExists("2"));
}

TEST(IniDialect, RawBytesRoundTrip)
{
    TFastIniFile ini;
    const QByteArray gbk = "\xCB\xCE\xCC\xE5\x80\xFE"; // 宋体 and two bytes that are no character
    // WriteRaw and ReadRaw skip the text conversion, so bytes that form no GBK character come back
    // unchanged. ReadRaw gives an empty optional for a missing key.
    ini.WriteRaw("s", "raw", gbk);
    const TFastIniFile back = iniFrom(ini.Bytes());
    ASSERT_TRUE(back.ReadRaw("s", "raw").has_value());
    EXPECT_EQ(*back.ReadRaw("s", "raw"), gbk);
    EXPECT_FALSE(back.ReadRaw("s", "other").has_value());
}

TEST(IniDialect, ManyKeysAreFoundThroughTheIndex)
{
    // Enough keys in two sections to make the index grow several times.
    TFastIniFile ini;
    for (int s = 1; s <= 2; ++s)
        for (int k = 0; k < 1300; ++k)
            ini.WriteInteger(QString::number(s), QStringLiteral("Key%1").arg(k), s * 10000 + k);
    const TFastIniFile back = iniFrom(ini.Bytes());
    // The lookups spell Key in capitals, so the index has to match names without letter case as
    // well.
    for (int s = 1; s <= 2; ++s)
        for (int k = 0; k < 1300; k += 7)
            ASSERT_EQ(back.ReadInteger(QString::number(s), QStringLiteral("KEY%1").arg(k), -1), s * 10000 + k);
    EXPECT_EQ(back.ReadSection("1").size(), 1300);
}

TEST(IniDialect, ValuesWithSemicolonsAndQuotesReadBackAndNeverGrow)
{
    struct Case {
        const char* value;
        const char* line; // as written
    };
    // A value is quoted on writing only when its plain form would read differently: a ';', spaces
    // at its edges, or quotes at both ends. Inner quotes are not escaped, since reading strips
    // just one outer pair.
    const Case cases[] = {
        {"a;b", "k=\"a;b\""},
        {"C:\\pics;old\\seal.png", "k=\"C:\\pics;old\\seal.png\""},
        {"  padded  ", "k=\"  padded  \""},
        {"\"quoted\"", "k=\"\"quoted\"\""},
        {"'single'", "k=\"'single'\""},
        {"plain value", "k=plain value"},
        {"", "k="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TFastIniFile ini;
        ini.WriteString("s", "k", c.value);
        EXPECT_EQ(ini.Bytes(), QByteArray("[s]\r\n") + c.line + "\r\n");
        // Saved and read again, then saved with the same value: nothing changes.
        TFastIniFile back = iniFrom(ini.Bytes());
        EXPECT_EQ(back.ReadString("s", "k", "absent"), QString::fromUtf8(c.value));
        back.WriteString("s", "k", c.value);
        EXPECT_FALSE(back.Modified());
        EXPECT_EQ(back.Bytes(), ini.Bytes());
    }
}

TEST(IniDialect, ValueTheDialectCannotHoldStillNeverGrows)
{
    // A ";" after an unpaired '"' ends the value whatever the quoting.
    const QString value = "a\";b";
    // HoldsExactly is false for this value, so no written form reads back as it. Even so, writing
    // the value again over its own stored line must leave the bytes alone.
    EXPECT_FALSE(TFastIniFile::HoldsExactly(value.toUtf8()));
    TFastIniFile ini;
    ini.WriteString("s", "k", value);
    const QByteArray once = ini.Bytes();
    // Each pass starts from the first output, so the loop checks that saving never changes what an
    // earlier save produced.
    for (int i = 0; i < 3; ++i) {
        TFastIniFile again = iniFrom(once);
        again.WriteString("s", "k", value);
        EXPECT_FALSE(again.Modified());
        EXPECT_EQ(again.Bytes(), once);
    }
}

TEST(IniDialect, LineGrownByOlderVersionsIsMended)
{
    // Older versions wrote "a;b" unquoted and copied its tail at every save.
    TFastIniFile ini = iniFrom("[s]\r\nk=a;b;b;b\r\ns=c ;d ;d\r\nn=old ; note\r\nm=x;y;other\r\n");
    // When a stored line is the value followed by copies of its own tail, the copies are dropped
    // and the value is quoted, while a real trailing comment such as " ; note" is kept. The m line
    // does not follow that pattern, so its text after "x" is kept as a comment.
    ini.WriteString("s", "k", "a;b");
    ini.WriteString("s", "s", "c ;d");
    ini.WriteString("s", "n", "x;y");
    ini.WriteString("s", "m", "x;y"); // not grown from it: the comment after "x" stays
    EXPECT_EQ(ini.Bytes(), QByteArray("[s]\r\nk=\"a;b\"\r\ns=\"c ;d\"\r\nn=\"x;y\" ; note\r\nm=\"x;y\";y;other\r\n"));
    EXPECT_EQ(ini.ReadString("s", "k", ""), "a;b");
    EXPECT_EQ(ini.ReadString("s", "n", ""), "x;y");
}
