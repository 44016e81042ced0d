#pragma once
// The INI component of the format store and the settings file. The whole file is read
// when it is opened and kept in memory; UpdateFile writes it back, whole and only when
// a value changed, through a temporary file in the same folder.
//
// Dialect: CR, LF and CR LF end a line, CR LF is written; ";" at the start of a line
// makes a comment; section and key names match without regard to letter case; a value
// ends at the first ";" outside a pair of double quotes and loses one pair of matching
// quotes; an existing key is rewritten in place, keeping a trailing comment at its
// column; a new key goes after the last key of its section, a new section to the end of
// the file after one blank line. Names and plain values are GBK bytes.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qzs {

class TFastIniFile {
public:
    // An empty store that is not tied to a file (UpdateFile then has nowhere to write).
    TFastIniFile();
    // Reads the whole file; a file that does not exist is an empty store.
    explicit TFastIniFile(const QString& fileName);

    const QString& FileName() const { return m_fileName; }

    // Replaces the contents by these bytes, as if they had been read from the file.
    void SetBytes(const QByteArray& bytes);
    // The file as UpdateFile would write it.
    QByteArray Bytes() const;

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const; // key names in file order

    // The value's bytes after the comment and quote rules, or nothing for an absent key.
    std::optional<QByteArray> ReadRaw(const QString& section, const QString& key) const;
    void WriteRaw(const QString& section, const QString& key, const QByteArray& value);
    // The value reads back unchanged once written (quoted where it needs to be); one
    // with a line break, or a ";" after an unpaired '"', does not.
    static bool HoldsExactly(const QByteArray& value);

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    // Decimal, or hexadecimal after "0x"; not a 32-bit integer gives the default.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    void WriteInteger(const QString& section, const QString& key, int value);
    // Numeric flag: any non-zero integer is true.
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    void WriteBool(const QString& section, const QString& key, bool value);

    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    bool Modified() const { return m_modified; }
    // Writes the file back if anything changed; a failed write raises and leaves the
    // file on disk as it was.
    void UpdateFile();

    // Files larger than this are refused: a format store holding all 99 entries is a few
    // megabytes.
    static constexpr qint64 MaxFileSize = 32 * 1024 * 1024;
    static constexpr std::size_t MaxLines = 1000000;

private:
    enum class Kind : std::uint8_t { Blank, Comment, Header, Key, Other };
    struct Line {
        std::uint32_t off = 0;
        std::uint32_t len = 0;
        Kind kind = Kind::Blank;
    };
    // Open addressing over the key lines of one section: (hash, body position + 1).
    struct KeyIndex {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
        std::uint32_t count = 0;
    };
    struct Section {
        bool hasHeader = false; // the lines before the first header have none
        Line header;
        std::vector<Line> body;
        KeyIndex index;
        int lastKey = -1;
    };

    void parse(const char* data, std::size_t size);
    Line addLine(const char* data, std::size_t size);
    const char* lineData(const Line& l) const { return m_text.data() + l.off; }
    std::string_view lineView(const Line& l) const { return {lineData(l), l.len}; }

    const Section* findSection(const std::string& foldedName) const;
    Section* findSection(const std::string& foldedName);
    int findKey(const Section& s, const std::string& foldedKey, std::uint32_t hash) const;
    void indexKey(Section& s, std::uint32_t pos);
    void rebuildIndex(Section& s);
    void rebuildSectionIndex();
    std::optional<std::string_view> rawValue(const QString& section, const QString& key) const;

    QString m_fileName;
    std::string m_text; // every line's bytes, read or written, live here
    std::vector<Section> m_sections;
    struct NameHash {
        std::size_t operator()(const std::string& folded) const;
    };
    std::unordered_map<std::string, std::uint32_t, NameHash> m_sectionIndex; // folded name -> first
    bool m_modified = false;
};

} // namespace qzs
