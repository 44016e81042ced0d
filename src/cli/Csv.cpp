/*
 * Reads CSV input from a byte array or from a file in two passes. Construction runs a survey that
 * finds the separator on the header line, counts records and blank records, notes a record left
 * open in quotes, and checks whether the whole input is valid UTF-8. next then parses the records
 * again from a fresh cursor and decodes their fields as UTF-8 or, when the survey found invalid
 * UTF-8, as GBK. File reads use pread at explicit offsets, so the passes share no file position. A
 * leading UTF-8 byte order mark is skipped in both passes.
 */
#include "cli/Csv.h"

#include "elements/QzTypes.h"
#include "formats/GbkText.h"
#include "raster/NativePath.h"
#include "raster/SafeSave.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qzs;

namespace {

// The three bytes of a UTF-8 byte order mark; comparisons use only those 3 bytes, not the
// terminating NUL.
constexpr char kBom[] = "\xEF\xBB\xBF";

QString readFailed(const QString& name) { return QCoreApplication::translate("cli", "文件读取失败!") + name; }

} // namespace

// UTF-8 as the standard has it: no overlong forms, no surrogates, nothing above
// U+10FFFF, no sequence cut off at the end. Fed in pieces.
class CsvReader::Utf8Check {
public:
    // m_need counts the continuation bytes still due, and m_lo and m_hi bound the next one. The
    // bounds are narrowed only for the first continuation after E0, ED, F0 and F4. So E0 80 80
    // (overlong) and ED A0 80 (surrogate) fail, while E0 A0 80 passes. Once invalid, the check
    // stays invalid.
    void feed(const unsigned char* p, size_t n)
    {
        for (size_t i = 0; i < n && m_valid; ++i) {
            const unsigned b = p[i];
            if (m_need > 0) {
                if (b < m_lo || b > m_hi) {
                    m_valid = false;
                    return;
                }
                m_lo = 0x80;
                m_hi = 0xBF;
                --m_need;
                continue;
            }
            if (b < 0x80)
                continue;
            m_lo = 0x80;
            m_hi = 0xBF;
            if (b >= 0xC2 && b <= 0xDF) {
                m_need = 1;
            } else if (b >= 0xE0 && b <= 0xEF) {
                m_need = 2;
                if (b == 0xE0)
                    m_lo = 0xA0;
                else if (b == 0xED)
                    m_hi = 0x9F;
            } else if (b >= 0xF0 && b <= 0xF4) {
                m_need = 3;
                if (b == 0xF0)
                    m_lo = 0x90;
                else if (b == 0xF4)
                    m_hi = 0x8F;
            } else {
                m_valid = false;
            }
        }
    }
    // A sequence still waiting for continuation bytes fails, so input cut off mid-character is not
    // UTF-8.
    bool valid() const { return m_valid && m_need == 0; }

private:
    bool m_valid = true;
    int m_need = 0;
    unsigned m_lo = 0x80, m_hi = 0xBF;
};

QString DecodeCsvText(const QByteArray& data)
{
    // A full survey runs only to learn the encoding; the byte order mark is then removed before
    // decoding.
    const bool utf8 = CsvReader(data).survey().utf8;
    const QByteArray bytes = data.startsWith(kBom) ? data.mid(3) : data;
    return utf8 ? QString::fromUtf8(bytes) : GbkToUnicode(bytes);
}

// A read position with a buffer of its own.
struct CsvReader::Cursor {
    // pos is the input offset of buf[0], len the number of bytes in buf, at the next byte to read,
    // and end is set once a read returns nothing. The 64 KiB buffer is why cursors are allocated
    // on the heap.
    qint64 pos = 0; // of buf[0]
    char buf[64 * 1024];
    qint64 len = 0;
    qint64 at = 0;
    bool end = false;
    Utf8Check* utf8 = nullptr; // fed every piece read, in the survey
    qint64 offset() const { return pos + at; }
};

struct CsvReader::RawRecord {
    std::vector<QByteArray> fields;
    qsizetype bytes = 0; // in its fields
    qsizetype size = 0;  // with separators and quotes
    // Set once the record grows past MaxRecordBytes; from then on no more field content is kept.
    bool tooLong = false;
    bool unterminated = false;
};

CsvReader::CsvReader(const QByteArray& bytes) : m_bytes(bytes)
{
    // Without a file descriptor, readAt serves reads from m_bytes.
    runSurvey();
}

CsvReader::CsvReader(const QString& fileName) : m_name(fileName)
{
    m_fd = ::open(NativePath(fileName).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // errno is saved before close can change it. The system reason is added only when open
        // fails for a reason other than a missing file; a path that opens but is not a regular
        // file gets the plain message.
        const int err = errno;
        const bool opened = m_fd >= 0;
        if (opened)
            ::close(m_fd);
        m_fd = -1;
        const QString reason = !opened && err != ENOENT ? "\r\n" + SystemReason(err) : QString();
        throw QzError(QCoreApplication::translate("cli", "文件不存在!") + fileName + reason);
    }
    runSurvey();
}

CsvReader::~CsvReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 CsvReader::readAt(qint64 pos, char* buffer, qint64 size)
{
    if (m_fd < 0) {
        // Reads past the end yield 0 bytes. Short reads are fine because callers keep reading
        // until 0.
        const qint64 n = std::clamp<qint64>(m_bytes.size() - pos, 0, size);
        std::memcpy(buffer, m_bytes.constData() + pos, size_t(n));
        return n;
    }
    for (;;) {
        // A read interrupted by a signal is retried; any other failure throws with the system
        // reason.
        const ssize_t n = ::pread(m_fd, buffer, size_t(size), off_t(pos));
        if (n >= 0)
            return n;
        if (errno != EINTR)
            throw QzError(readFailed(m_name) + "\r\n" + SystemReason(errno));
    }
}

// One record's raw fields from the cursor on; false when the input has ended before
// it. With `keep` false only its end and its size are looked for.
bool CsvReader::parse(Cursor& c, char separator, RawRecord& out, bool keep)
{
    out.fields.clear();
    out.bytes = out.size = 0;
    out.tooLong = out.unterminated = false;
    QByteArray field;
    bool quoted = false;
    bool any = false;
    // Reads only when the buffer is used up and stops after a read has returned 0. Each new buffer
    // is fed once to the UTF-8 check, so every byte is checked exactly once.
    auto fill = [&] {
        if (c.at < c.len || c.end)
            return c.at < c.len;
        c.pos += c.len;
        c.at = 0;
        c.len = readAt(c.pos, c.buf, qint64(sizeof c.buf));
        c.end = c.len == 0;
        if (c.utf8)
            c.utf8->feed(reinterpret_cast<const unsigned char*>(c.buf), size_t(c.len));
        return c.len > 0;
    };
    auto append = [&](char ch) {
        // Content bytes are counted even after the record is too long; only keeping them stops.
        ++out.bytes;
        if (keep && !out.tooLong)
            field += ch;
    };
    auto endField = [&] {
        if (keep && !out.tooLong)
            out.fields.push_back(field);
        field.clear();
    };
    while (fill()) {
        const char ch = c.buf[c.at++];
        any = true;
        // A record's separators count too: a line of nothing but commas is as long.
        if (++out.size > MaxRecordBytes && !out.tooLong) {
            // The field that was being built is kept in its cut-off form, so a too-long record
            // keeps its earlier fields plus one partial field.
            out.tooLong = true;
            if (keep)
                out.fields.push_back(field);
        }
        if (quoted) {
            if (ch == '"') {
                // A doubled quote inside quotes is a literal quote; the look-ahead may refill the
                // buffer first.
                if (fill() && c.buf[c.at] == '"') {
                    append('"');
                    ++c.at;
                } else {
                    quoted = false;
                }
            } else {
                append(ch);
            }
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == separator) {
            endField();
        } else if (ch == '\r' || ch == '\n') {
            // CRLF counts as one break and a lone CR as a break of its own. Breaks inside quotes
            // stay part of the field.
            if (ch == '\r' && fill() && c.buf[c.at] == '\n')
                ++c.at;
            endField();
            // A blank line is a record of one empty field with 0 bytes.
            return true;
        } else {
            append(ch);
        }
    }
    // Quotes can only stay open when the input has ended, so only the last record can be
    // unterminated.
    out.unterminated = quoted;
    // A last record without a final line break still counts; input with no bytes left returns
    // false.
    if (any)
        endField();
    return any;
}

void CsvReader::runSurvey()
{
    char head[3] = {};
    // m_start is 3 when the input starts with a byte order mark, otherwise 0.
    m_start = readAt(0, head, 3) == 3 && std::memcmp(head, kBom, 3) == 0 ? 3 : 0;

    // The separator: the first one outside quotes on the header line.
    bool quoted = false;
    bool headerDone = false;
    auto c = std::make_unique<Cursor>();
    // The first comma, semicolon or tab outside quotes before the first line break wins. If there
    // is none, the separator keeps the survey's default.
    for (c->pos = m_start; !headerDone; c->pos += c->len) {
        c->len = readAt(c->pos, c->buf, qint64(sizeof c->buf));
        if (c->len == 0)
            break;
        for (qint64 i = 0; i < c->len && !headerDone; ++i) {
            const char ch = c->buf[i];
            if (ch == '"')
                quoted = !quoted;
            else if (!quoted && (ch == '\r' || ch == '\n'))
                headerDone = true;
            else if (!quoted && (ch == ',' || ch == ';' || ch == '\t')) {
                m_survey.separator = ch;
                headerDone = true;
            }
        }
    }

    // Where the records end, and the encoding of the whole.
    Utf8Check utf8;
    *c = Cursor();
    c->pos = m_start;
    c->utf8 = &utf8;
    RawRecord raw;
    while (parse(*c, m_survey.separator, raw, false)) {
        ++m_survey.records;
        if (raw.bytes == 0)
            ++m_survey.blankRecords;
        if (raw.unterminated)
            m_survey.unterminatedRow = m_survey.records;
    }
    m_survey.utf8 = utf8.valid();
    *c = Cursor();
    c->pos = m_start;
    m_cursor = std::move(c);
    m_row = 0;
}

QStringList CsvReader::decode(const RawRecord& raw) const
{
    QStringList fields;
    fields.reserve(qsizetype(raw.fields.size()));
    for (const QByteArray& f : raw.fields)
        fields << (m_survey.utf8 ? QString::fromUtf8(f) : GbkToUnicode(f));
    return fields;
}

bool CsvReader::next(Record& record)
{
    RawRecord raw;
    if (!parse(*m_cursor, m_survey.separator, raw, true))
        return false;
    // Row numbers start at 1 and count blank records as well.
    record.row = ++m_row;
    record.fields = decode(raw);
    record.tooLong = raw.tooLong;
    record.unterminated = raw.unterminated;
    return true;
}

CsvTable ParseCsv(const QByteArray& data)
{
    CsvReader reader(data);
    CsvTable table;
    table.separator = QChar::fromLatin1(reader.survey().separator);
    table.unterminatedRow = int(reader.survey().unterminatedRow);
    CsvReader::Record record;
    // The rows keep only the fields; the tooLong and unterminated flags of each record are not
    // kept.
    while (reader.next(record))
        table.rows << record.fields;
    return table;
}
