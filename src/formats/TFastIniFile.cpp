#include "formats/TFastIniFile.h"
#include "elements/QzTypes.h"
#include "formats/GbkText.h"
#include "formats/IntText.h"
#include "formats/SafeFile.h"
#include "raster/NativePath.h"
#include "raster/RasterCommon.h"
#include <QCoreApplication>
#include <QDir>
#include <QHashFunctions>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace qzs {

namespace {

constexpr char kLineEnd[] = "\r\n";

// Spaces and control characters around names and values are not part of them.
inline bool isBlankChar(char c) { return static_cast<unsigned char>(c) < '!'; }

std::string_view trimmed(std::string_view v)
{
    std::size_t b = 0, e = v.size();
    while (b < e && isBlankChar(v[b]))
        ++b;
    while (e > b && isBlankChar(v[e - 1]))
        --e;
    return v.substr(b, e - b);
}

bool isAscii(std::string_view v)
{
    return std::all_of(v.begin(), v.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Names compare without regard to letter case: ASCII names (nearly all of them) by their
// lower-case bytes, others through Unicode case folding of their GBK text.
std::string foldName(std::string_view name)
{
    if (isAscii(name)) {
        std::string out(name);
        for (char& c : out)
            c = asciiLower(c);
        return out;
    }
    const QByteArray u = GbkToUnicode(name.data(), qsizetype(name.size())).toCaseFolded().toUtf8();
    return std::string(u.constData(), std::size_t(u.size()));
}

// Seeded per process, so that a crafted file cannot pile all its keys on one hash.
std::uint32_t hashFolded(std::string_view folded)
{
    return std::uint32_t(qHash(QByteArrayView(folded.data(), qsizetype(folded.size())), QHashSeed::globalSeed()));
}

bool equalsFolded(std::string_view name, const std::string& folded)
{
    if (isAscii(name)) {
        if (name.size() != folded.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (asciiLower(name[i]) != folded[i])
                return false;
        return true;
    }
    return foldName(name) == folded;
}

struct KeyLine {
    std::string_view key;
    std::size_t valueStart = 0; // offset of the value in the line
};

KeyLine splitKeyLine(std::string_view line)
{
    const std::size_t eq = line.find('=');
    KeyLine k;
    k.key = trimmed(line.substr(0, eq));
    std::size_t v = eq + 1;
    while (v < line.size() && isBlankChar(line[v]))
        ++v;
    k.valueStart = v;
    return k;
}

// Where the value ends: the first ";" that does not stand inside a pair of double quotes.
std::size_t commentStart(std::string_view raw)
{
    std::size_t i = 0;
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '"') {
            const std::size_t close = raw.find('"', i + 1);
            if (close != std::string_view::npos) {
                i = close + 1;
                continue;
            }
        } else if (c == ';') {
            return i;
        }
        ++i;
    }
    return raw.size();
}

// The value as written, before its quotes are taken off.
std::string_view storedValue(std::string_view raw)
{
    return trimmed(raw.substr(0, commentStart(raw)));
}

std::string_view unquoted(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The value's written form: plain when it reads back as itself, else in double quotes
// (a ";" or surrounding spaces), else in single quotes (a value in double quotes). A
// value that no quoting keeps whole (a ";" after an unpaired '"') is written in double
// quotes and reads back cut short, as the dialect has it.
std::string writtenForm(const std::string& val)
{
    const auto readsBack = [&](const std::string& form) { return unquoted(storedValue(form)) == val; };
    if (readsBack(val))
        return val;
    const std::string dq = '"' + val + '"';
    if (readsBack(dq))
        return dq;
    const std::string sq = '\'' + val + '\'';
    if (readsBack(sq))
        return sq;
    return dq;
}

// The line's value is this value written unquoted, followed only by copies of its tail
// from the first ";": what older versions left after saving it again and again.
bool grownFrom(std::string_view raw, const std::string& val)
{
    const std::size_t semi = val.find(';');
    if (semi == std::string::npos || raw.substr(0, val.size()) != val)
        return false;
    const std::string_view tail = std::string_view(val).substr(semi);
    std::string_view rest = raw.substr(val.size());
    for (;;) {
        rest = trimmed(rest);
        if (rest.empty())
            return true;
        if (rest.substr(0, tail.size()) != tail)
            return false;
        rest.remove_prefix(tail.size());
    }
}

// A value, key or section name with a line break would split its line and could
// smuggle keys into the file.
std::string oneLine(const QByteArray& bytes)
{
    std::string s(bytes.constData(), std::size_t(bytes.size()));
    for (char& c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    return s;
}

std::string nameBytes(const QString& name)
{
    // Nearly every name is ASCII, whose GBK bytes are its characters.
    std::string s(std::size_t(name.size()), ' ');
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        if (u >= 0x80)
            return oneLine(GbkFromUnicode(name));
        s[std::size_t(i)] = (u == '\r' || u == '\n') ? ' ' : char(u);
    }
    return s;
}

// foldName(nameBytes(name)) into `out`, without a conversion for an ASCII name.
void foldInto(const QString& name, std::string& out)
{
    out.resize(std::size_t(name.size()));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        if (u >= 0x80) {
            out = foldName(nameBytes(name));
            return;
        }
        out[std::size_t(i)] = (u == '\r' || u == '\n') ? ' ' : asciiLower(char(u));
    }
}

QString displayName(const QString& fileName) { return DisplayPath(QDir::toNativeSeparators(fileName)); }

} // namespace

std::size_t TFastIniFile::NameHash::operator()(const std::string& folded) const
{
    return qHash(QByteArrayView(folded.data(), qsizetype(folded.size())), QHashSeed::globalSeed());
}

TFastIniFile::TFastIniFile()
{
    parse(nullptr, 0);
}

TFastIniFile::TFastIniFile(const QString& fileName)
    : m_fileName(fileName)
{
    struct stat st {};
    const QByteArray name = NativePath(fileName);
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0 || S_ISDIR(st.st_mode)) {
        parse(nullptr, 0);
        return;
    }
    if (S_ISREG(st.st_mode) && st.st_size > MaxFileSize)
        throw QzError(QCoreApplication::translate("qzs", "文件太大,不能读取!") + displayName(fileName));
    // By its byte name, and never a pipe that would wait for a writer.
    QString reason;
    const int fd = OpenRegularFile(fileName, reason);
    if (fd < 0)
        throw QzError(QCoreApplication::translate("qzs", "文件读取失败!") + displayName(fileName));
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    // The file may grow between the size check and the read; never take more than allowed.
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min<qint64>(qint64(st.st_size), MaxFileSize)));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw QzError(QCoreApplication::translate("qzs", "文件读取失败!") + displayName(fileName));
        if (n == 0)
            break;
        bytes.append(chunk, n);
        if (bytes.size() > MaxFileSize)
            throw QzError(QCoreApplication::translate("qzs", "文件太大,不能读取!") + displayName(fileName));
    }
    parse(bytes.constData(), std::size_t(bytes.size()));
}

void TFastIniFile::SetBytes(const QByteArray& bytes)
{
    if (bytes.size() > MaxFileSize)
        throw QzError(QCoreApplication::translate("qzs", "文件太大,不能读取!") + displayName(m_fileName));
    parse(bytes.constData(), std::size_t(bytes.size()));
    m_modified = false;
}

TFastIniFile::Line TFastIniFile::addLine(const char* data, std::size_t size)
{
    if (m_text.size() + size > std::numeric_limits<std::uint32_t>::max())
        throw QzError(QCoreApplication::translate("qzs", "文件太大,不能读取!") + displayName(m_fileName));
    Line l;
    l.off = std::uint32_t(m_text.size());
    l.len = std::uint32_t(size);
    m_text.append(data, size);
    return l;
}

void TFastIniFile::parse(const char* data, std::size_t size)
{
    m_sections.clear();
    m_sectionIndex.clear();
    m_text.assign(data ? data : "", size);
    m_sections.emplace_back(); // lines before the first section header

    std::size_t lines = 0;
    std::size_t pos = 0;
    while (pos < size) {
        std::size_t e = pos;
        while (e < size && m_text[e] != '\r' && m_text[e] != '\n')
            ++e;
        std::size_t next = e;
        if (e < size)
            next = (m_text[e] == '\r' && e + 1 < size && m_text[e + 1] == '\n') ? e + 2 : e + 1;
        if (++lines > MaxLines)
            throw QzError(QCoreApplication::translate("qzs", "文件太大,不能读取!") + displayName(m_fileName));

        Line l;
        l.off = std::uint32_t(pos);
        l.len = std::uint32_t(e - pos);
        const std::string_view t = trimmed(lineView(l));
        if (t.empty()) {
            l.kind = Kind::Blank;
        } else if (t.front() == ';') {
            l.kind = Kind::Comment;
        } else if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            l.kind = Kind::Header;
        } else if (t.find('=') != std::string_view::npos) {
            l.kind = Kind::Key;
        } else {
            l.kind = Kind::Other;
        }

        if (l.kind == Kind::Header) {
            Section s;
            s.hasHeader = true;
            s.header = l;
            m_sections.push_back(std::move(s));
            m_sectionIndex.try_emplace(foldName(t.substr(1, t.size() - 2)),
                                       std::uint32_t(m_sections.size() - 1));
        } else {
            Section& s = m_sections.back();
            s.body.push_back(l);
            if (l.kind == Kind::Key && s.hasHeader) {
                s.lastKey = int(s.body.size() - 1);
                indexKey(s, std::uint32_t(s.lastKey));
            }
        }
        pos = next;
    }
}

void TFastIniFile::indexKey(Section& s, std::uint32_t pos)
{
    KeyIndex& ix = s.index;
    if ((ix.count + 1) * 2 > ix.entries.size()) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> old;
        old.swap(ix.entries);
        ix.entries.assign(std::max<std::size_t>(16, old.size() * 2), {0, 0});
        const std::size_t mask = ix.entries.size() - 1;
        for (const auto& e : old) {
            if (e.second == 0)
                continue;
            std::size_t i = e.first & mask;
            while (ix.entries[i].second != 0)
                i = (i + 1) & mask;
            ix.entries[i] = e;
        }
    }
    const std::string folded = foldName(splitKeyLine(lineView(s.body[pos])).key);
    const std::uint32_t h = hashFolded(folded);
    if (findKey(s, folded, h) >= 0)
        return; // the first of several equal keys is the one that counts
    const std::size_t mask = ix.entries.size() - 1;
    std::size_t i = h & mask;
    while (ix.entries[i].second != 0)
        i = (i + 1) & mask;
    ix.entries[i] = {h, pos + 1};
    ++ix.count;
}

int TFastIniFile::findKey(const Section& s, const std::string& foldedKey, std::uint32_t hash) const
{
    const KeyIndex& ix = s.index;
    if (ix.entries.empty())
        return -1;
    const std::size_t mask = ix.entries.size() - 1;
    for (std::size_t i = hash & mask; ix.entries[i].second != 0; i = (i + 1) & mask) {
        if (ix.entries[i].first != hash)
            continue;
        const std::uint32_t pos = ix.entries[i].second - 1;
        if (equalsFolded(splitKeyLine(lineView(s.body[pos])).key, foldedKey))
            return int(pos);
    }
    return -1;
}

void TFastIniFile::rebuildIndex(Section& s)
{
    s.index = KeyIndex{};
    s.lastKey = -1;
    for (std::size_t i = 0; i < s.body.size(); ++i) {
        if (s.body[i].kind != Kind::Key)
            continue;
        s.lastKey = int(i);
        indexKey(s, std::uint32_t(i));
    }
}

void TFastIniFile::rebuildSectionIndex()
{
    m_sectionIndex.clear();
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        if (!m_sections[i].hasHeader)
            continue;
        const std::string_view t = trimmed(lineView(m_sections[i].header));
        m_sectionIndex.try_emplace(foldName(t.substr(1, t.size() - 2)), std::uint32_t(i));
    }
}

const TFastIniFile::Section* TFastIniFile::findSection(const std::string& foldedName) const
{
    const auto it = m_sectionIndex.find(foldedName);
    return it == m_sectionIndex.end() ? nullptr : &m_sections[it->second];
}

TFastIniFile::Section* TFastIniFile::findSection(const std::string& foldedName)
{
    const auto it = m_sectionIndex.find(foldedName);
    return it == m_sectionIndex.end() ? nullptr : &m_sections[it->second];
}

std::optional<std::string_view> TFastIniFile::rawValue(const QString& section, const QString& key) const
{
    // A design is read key by key, over a thousand of them: the folded names are made
    // in buffers of the thread's own.
    thread_local std::string sectionName, keyName;
    foldInto(section, sectionName);
    const Section* s = findSection(sectionName);
    if (!s)
        return std::nullopt;
    foldInto(key, keyName);
    const int pos = findKey(*s, keyName, hashFolded(keyName));
    if (pos < 0)
        return std::nullopt;
    const std::string_view line = lineView(s->body[std::size_t(pos)]);
    return line.substr(splitKeyLine(line).valueStart);
}

bool TFastIniFile::SectionExists(const QString& section) const
{
    return findSection(foldName(nameBytes(section))) != nullptr;
}

bool TFastIniFile::ValueExists(const QString& section, const QString& key) const
{
    return rawValue(section, key).has_value();
}

QStringList TFastIniFile::ReadSections() const
{
    QStringList out;
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        if (!m_sections[i].hasHeader)
            continue;
        const std::string_view t = trimmed(lineView(m_sections[i].header));
        const std::string_view name = t.substr(1, t.size() - 2);
        const auto it = m_sectionIndex.find(foldName(name));
        if (it != m_sectionIndex.end() && it->second == i)
            out << GbkToUnicode(name.data(), qsizetype(name.size()));
    }
    return out;
}

QStringList TFastIniFile::ReadSection(const QString& section) const
{
    QStringList out;
    const Section* s = findSection(foldName(nameBytes(section)));
    if (!s)
        return out;
    for (std::size_t i = 0; i < s->body.size(); ++i) {
        if (s->body[i].kind != Kind::Key)
            continue;
        const std::string_view key = splitKeyLine(lineView(s->body[i])).key;
        const std::string folded = foldName(key);
        if (findKey(*s, folded, hashFolded(folded)) == int(i))
            out << GbkToUnicode(key.data(), qsizetype(key.size()));
    }
    return out;
}

std::optional<QByteArray> TFastIniFile::ReadRaw(const QString& section, const QString& key) const
{
    const auto raw = rawValue(section, key);
    if (!raw)
        return std::nullopt;
    const std::string_view v = unquoted(storedValue(*raw));
    return QByteArray(v.data(), qsizetype(v.size()));
}

void TFastIniFile::WriteRaw(const QString& section, const QString& key, const QByteArray& value)
{
    const std::string sectionName = nameBytes(section);
    const std::string keyName = nameBytes(key);
    const std::string val = oneLine(value);
    const std::string foldedSection = foldName(sectionName);

    Section* s = findSection(foldedSection);
    if (!s) {
        // A new section goes to the end of the file, one blank line after the last one.
        Section& last = m_sections.back();
        const Line* lastLine = !last.body.empty() ? &last.body.back()
                               : last.hasHeader   ? &last.header
                                                  : nullptr;
        if (lastLine && lastLine->kind != Kind::Blank)
            last.body.push_back(addLine("", 0));
        Section fresh;
        fresh.hasHeader = true;
        const std::string header = "[" + sectionName + "]";
        fresh.header = addLine(header.data(), header.size());
        fresh.header.kind = Kind::Header;
        m_sections.push_back(std::move(fresh));
        m_sectionIndex.try_emplace(foldedSection, std::uint32_t(m_sections.size() - 1));
        s = &m_sections.back();
        m_modified = true;
    }

    const std::string foldedKey = foldName(keyName);
    const int pos = findKey(*s, foldedKey, hashFolded(foldedKey));
    if (pos >= 0) {
        Line& l = s->body[std::size_t(pos)];
        const std::string line(lineView(l));
        const std::size_t vs = splitKeyLine(line).valueStart;
        const std::string_view raw = std::string_view(line).substr(vs);
        const std::string form = writtenForm(val);
        // Unchanged when it reads back as the value, or holds the very form we write.
        if (unquoted(storedValue(raw)) == val || trimmed(raw) == form)
            return;
        // The value changes in place; a trailing comment keeps its column. A line that
        // holds this value unquoted, as older versions wrote it (its tail after the ";"
        // copied again at every save), is ours entirely and loses that tail.
        std::string out = line.substr(0, vs) + form;
        const std::size_t c = commentStart(raw);
        const bool ourTail = form != val && grownFrom(raw, val);
        if (c < raw.size() && !ourTail) {
            const bool spaced = c > 0 && isBlankChar(raw[c - 1]);
            const std::size_t column = vs + c;
            std::size_t pad = column > out.size() ? column - out.size() : 0;
            if (pad == 0 && spaced)
                pad = 1;
            out.append(pad, ' ');
            out.append(raw.substr(c));
        }
        l = addLine(out.data(), out.size());
        l.kind = Kind::Key;
        m_modified = true;
        return;
    }

    // A new key goes after the last key line of its section (right after the header if
    // it has none); no key line moves, so the index stays valid.
    const std::string text = keyName + "=" + writtenForm(val);
    Line l = addLine(text.data(), text.size());
    l.kind = Kind::Key;
    const std::size_t at = std::size_t(s->lastKey + 1);
    s->body.insert(s->body.begin() + std::ptrdiff_t(at), l);
    s->lastKey = int(at);
    indexKey(*s, std::uint32_t(at));
    m_modified = true;
}

bool TFastIniFile::HoldsExactly(const QByteArray& value)
{
    const std::string val(value.constData(), std::size_t(value.size()));
    return oneLine(value) == val && unquoted(storedValue(writtenForm(val))) == val;
}

QString TFastIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const auto raw = ReadRaw(section, key);
    return raw ? GbkToUnicode(*raw) : def;
}

void TFastIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    WriteRaw(section, key, GbkFromUnicode(value));
}

int TFastIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const auto raw = rawValue(section, key);
    if (!raw)
        return def;
    const auto v = ParseIniInteger(unquoted(storedValue(*raw)));
    return v ? *v : def;
}

void TFastIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteRaw(section, key, QByteArray::number(value));
}

bool TFastIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TFastIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteRaw(section, key, value ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
}

void TFastIniFile::EraseSection(const QString& section)
{
    const std::string folded = foldName(nameBytes(section));
    const auto before = m_sections.size();
    m_sections.erase(std::remove_if(m_sections.begin(), m_sections.end(),
                                    [&](const Section& s) {
                                        if (!s.hasHeader)
                                            return false;
                                        const std::string_view t = trimmed(lineView(s.header));
                                        return foldName(t.substr(1, t.size() - 2)) == folded;
                                    }),
                     m_sections.end());
    if (m_sections.size() != before) {
        rebuildSectionIndex();
        m_modified = true;
    }
}

void TFastIniFile::DeleteKey(const QString& section, const QString& key)
{
    Section* s = findSection(foldName(nameBytes(section)));
    if (!s)
        return;
    const std::string folded = foldName(nameBytes(key));
    const int pos = findKey(*s, folded, hashFolded(folded));
    if (pos < 0)
        return;
    s->body.erase(s->body.begin() + pos);
    rebuildIndex(*s);
    m_modified = true;
}

QByteArray TFastIniFile::Bytes() const
{
    std::size_t total = 0;
    for (const Section& s : m_sections) {
        total += s.hasHeader ? s.header.len + 2 : 0;
        for (const Line& l : s.body)
            total += l.len + 2;
    }
    QByteArray out;
    out.reserve(qsizetype(total));
    for (const Section& s : m_sections) {
        if (s.hasHeader)
            out.append(lineData(s.header), s.header.len).append(kLineEnd, 2);
        for (const Line& l : s.body)
            out.append(lineData(l), l.len).append(kLineEnd, 2);
    }
    return out;
}

void TFastIniFile::UpdateFile()
{
    if (!m_modified)
        return;
    const QString failed = QCoreApplication::translate("qzs", "文件保存失败!") + displayName(m_fileName);
    if (m_fileName.isEmpty())
        throw QzError(failed);
    // Written beside the target and renamed over it: a crash or a full disk never
    // leaves a torn store behind.
    const ReplaceResult r = ReplaceFile(m_fileName, Bytes());
    if (!r)
        throw QzError(QCoreApplication::translate("qzs", "文件保存失败!") + r.reason + QStringLiteral("\r\n")
                      + displayName(m_fileName));
    m_modified = false;
}

} // namespace qzs
