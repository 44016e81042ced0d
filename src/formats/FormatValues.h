#pragma once
// Reading and writing the value forms of a stored design through the INI component:
// string and numeric flags, list indexes, position choices, colours, strict integers,
// encoded texts and fonts, and telling a plain section from an encoded one.
#include "elements/FontValue.h"
#include "elements/QzTypes.h"
#include "formats/TFastIniFile.h"

namespace qzs {

// On only when the value is exactly "1"; an absent key gives the default.
bool ReadStringFlag(const TFastIniFile& ini, const QString& section, const QString& key, bool def);
void WriteStringFlag(TFastIniFile& ini, const QString& section, const QString& key, bool on);

// Any non-zero integer is true; not an integer, or absent, gives the default.
bool ReadNumericFlag(const TFastIniFile& ini, const QString& section, const QString& key, bool def);
void WriteNumericFlag(TFastIniFile& ini, const QString& section, const QString& key, bool on);

// 0-based index into a fixed list; the caller decides what an index outside it does.
int ReadListIndex(const TFastIniFile& ini, const QString& section, const QString& key, int def);

enum class PositionChoice { Centre = 0, Custom = 1 }; // "图章当中", "自行指定"
// "0" (also when absent) is the centre; any other value is a position of one's own.
PositionChoice ReadPositionChoice(const TFastIniFile& ini, const QString& section, const QString& key);
void WritePositionChoice(TFastIniFile& ini, const QString& section, const QString& key, PositionChoice choice);

// Strict decimal: a present value that is not one raises the conversion error; an
// absent key gives the default.
int ReadStrictInteger(const TFastIniFile& ini, const QString& section, const QString& key, int def);
TColor ReadColor(const TFastIniFile& ini, const QString& section, const QString& key, TColor def);
// The 32-bit value as signed decimal (a system colour is negative).
void WriteColor(TFastIniFile& ini, const QString& section, const QString& key, TColor colour);

// Absent or undecodable gives the empty text.
QString ReadEncodedText(const TFastIniFile& ini, const QString& section, const QString& key);
void WriteEncodedText(TFastIniFile& ini, const QString& section, const QString& key, const QString& text);

// File paths: in GBK bytes whenever GBK holds the path, so files stay as they were;
// any other path (a character GBK lacks, a line break, one that starts with the marker
// itself) as PathMarker followed by its UTF-8 bytes percent-encoded. No GBK path
// begins with the marker ("utf8:" cannot start a full path on either system).
inline constexpr char PathMarker[] = "utf8:";
QByteArray PathToValue(const QString& path);
QString PathFromValue(const QByteArray& value);
// An absent key gives the default.
QString ReadPath(const TFastIniFile& ini, const QString& section, const QString& key, const QString& def);
void WritePath(TFastIniFile& ini, const QString& section, const QString& key, const QString& path);

// Absent or 32 characters or fewer leave the font unchanged.
void ReadFont(const TFastIniFile& ini, const QString& section, const QString& key, FontValue& font);
void WriteFont(TFastIniFile& ini, const QString& section, const QString& key, const FontValue& font);

// Encoded when "first" reads false or "arc_1" holds something; a section that does not
// exist is plain. In a plain section the arc and sub-texts are plain text.
bool IsEncodedSection(const TFastIniFile& ini, const QString& section);

} // namespace qzs
