/*
 * Thin adapters between each stored value form and the raw, string, integer and bool calls of
 * TFastIniFile. Readers give their default, or leave the output as it was, when the key is absent.
 * Writers go through WriteRaw, WriteInteger or WriteBool, which change only the in-memory file and
 * mark it modified; nothing here writes the disk, so callers still need UpdateFile.
 */
#include "formats/FormatValues.h"
#include "raster/NativePath.h"
#include "formats/GbkText.h"
#include "formats/IntText.h"
#include "formats/ValueEncoding.h"

namespace qzs {

bool ReadStringFlag(const TFastIniFile& ini, const QString& section, const QString& key, bool def)
{
    const auto raw = ini.ReadRaw(section, key);
    // The comparison is on the trimmed, unquoted bytes, so " 1 " is on, while "01", "2" or "true"
    // are off; ReadNumericFlag would read those as on.
    return raw ? *raw == "1" : def;
}

void WriteStringFlag(TFastIniFile& ini, const QString& section, const QString& key, bool on)
{
    ini.WriteRaw(section, key, on ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
}

bool ReadNumericFlag(const TFastIniFile& ini, const QString& section, const QString& key, bool def)
{
    return ini.ReadBool(section, key, def);
}

void WriteNumericFlag(TFastIniFile& ini, const QString& section, const QString& key, bool on)
{
    ini.WriteBool(section, key, on);
}

int ReadListIndex(const TFastIniFile& ini, const QString& section, const QString& key, int def)
{
    return ini.ReadInteger(section, key, def);
}

PositionChoice ReadPositionChoice(const TFastIniFile& ini, const QString& section, const QString& key)
{
    const auto raw = ini.ReadRaw(section, key);
    // Anything present other than exactly "0" is Custom, including an empty value or "00".
    return (!raw || *raw == "0") ? PositionChoice::Centre : PositionChoice::Custom;
}

void WritePositionChoice(TFastIniFile& ini, const QString& section, const QString& key, PositionChoice choice)
{
    ini.WriteRaw(section, key, choice == PositionChoice::Centre ? QByteArrayLiteral("0") : QByteArrayLiteral("1"));
}

int ReadStrictInteger(const TFastIniFile& ini, const QString& section, const QString& key, int def)
{
    // Presence is checked first, so only an absent key gives the default; a present empty value
    // goes on to StrToInt and raises.
    if (!ini.ValueExists(section, key))
        return def;
    // Unlike ReadInteger, "0x10", " 5" inside quotes or any non-ASCII character raises instead of
    // falling back.
    return StrToInt(ini.ReadString(section, key, QString()));
}

TColor ReadColor(const TFastIniFile& ini, const QString& section, const QString& key, TColor def)
{
    // The default goes out and the result comes back through the same 32-bit cast; for example,
    // stored "-16777201" becomes 0xFF00000F.
    return TColor(std::uint32_t(ReadStrictInteger(ini, section, key, int(std::int32_t(def)))));
}

void WriteColor(TFastIniFile& ini, const QString& section, const QString& key, TColor colour)
{
    // Written signed, so 0xFF00000F is stored as "-16777201", which ReadColor turns back into the
    // same bits.
    ini.WriteInteger(section, key, int(std::int32_t(colour)));
}

QString ReadEncodedText(const TFastIniFile& ini, const QString& section, const QString& key)
{
    const auto raw = ini.ReadRaw(section, key);
    return raw ? DecodeTextToString(*raw) : QString();
}

void WriteEncodedText(TFastIniFile& ini, const QString& section, const QString& key, const QString& text)
{
    // A stored value that already reads as this text stays: every encoding draws a new
    // random key, and an unchanged design must not rewrite its file.
    if (const auto raw = ini.ReadRaw(section, key); raw && DecodeTextToString(*raw) == text)
        return;
    // EncodeText runs only when the stored value is absent or reads as a different text.
    ini.WriteRaw(section, key, EncodeText(text));
}

QByteArray PathToValue(const QString& path)
{
    const QByteArray gbk = GbkFromUnicode(path);
    // Plain GBK is kept only when three things hold: no character was lost to "?" (the round trip
    // matches), the bytes cannot be mistaken for a marked value, and the INI line keeps them
    // exactly (no line break or quoting that reads back differently).
    if (GbkToUnicode(gbk) == path && !gbk.startsWith(PathMarker) && TFastIniFile::HoldsExactly(gbk))
        return gbk;
    // Kept readable: only what the file or the value could not hold is escaped.
    // A name's bytes that are no UTF-8 (raster/NativePath.h) are kept as they are.
    return PathMarker + NativePath(path).toPercentEncoding("/\\:!#$&()*+,=@[]{}^`|<>?");
}

QString PathFromValue(const QByteArray& value)
{
    // sizeof PathMarker - 1 skips the five marker characters; the rest is unescaped to native
    // bytes.
    if (value.startsWith(PathMarker))
        return PathFromNative(QByteArray::fromPercentEncoding(value.mid(qsizetype(sizeof PathMarker - 1))));
    // Any value without the marker is taken as GBK.
    return GbkToUnicode(value);
}

QString ReadPath(const TFastIniFile& ini, const QString& section, const QString& key, const QString& def)
{
    const auto raw = ini.ReadRaw(section, key);
    return raw ? PathFromValue(*raw) : def;
}

void WritePath(TFastIniFile& ini, const QString& section, const QString& key, const QString& path)
{
    ini.WriteRaw(section, key, PathToValue(path));
}

void ReadFont(const TFastIniFile& ini, const QString& section, const QString& key, FontValue& font)
{
    const auto raw = ini.ReadRaw(section, key);
    if (raw)
        StringToFont(*raw, font);
}

void WriteFont(TFastIniFile& ini, const QString& section, const QString& key, const FontValue& font)
{
    ini.WriteRaw(section, key, FontToString(font));
}

bool IsEncodedSection(const TFastIniFile& ini, const QString& section)
{
    // An absent or non-integer "first" gives true and goes on; "first=0" marks the section
    // encoded.
    if (!ini.ReadBool(section, QStringLiteral("first"), true))
        return true;
    return !ini.ReadString(section, QStringLiteral("arc_1"), QString()).isEmpty();
}

} // namespace qzs
