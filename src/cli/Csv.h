#pragma once
#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The text of a CSV file: UTF-8 (a leading BOM is skipped), or GBK when the bytes are
// not valid UTF-8, as spreadsheets on Chinese systems save it.
QString DecodeCsvText(const QByteArray& data);

// Records of a CSV file, one at a time, from a file read in pieces or from bytes in
// memory: what is held does not grow with the file's length.
//
// The separator is the first ",", ";" or tab outside quotes on the header line (a comma
// when there is none). A field that starts with a double quote may hold separators, line
// breaks and doubled quotes. CR LF, LF and a lone CR end a record, and so does the end of
// the file. Record i is row i + 1 as a spreadsheet counts it (a blank line is a record of
// one empty field). Separators, quotes and line breaks are single bytes below 0x40, which
// never stand inside a UTF-8 or GBK character, so records are found in the bytes and each
// field is decoded on its own.
class CsvReader {
public:
    // No record holds more than this; the rest of a longer one is passed over.
    static constexpr qsizetype MaxRecordBytes = 1 << 20;

    explicit CsvReader(const QByteArray& bytes);
    // Opens the file by its name's own bytes; raises the program's error when it is
    // missing, no regular file or unreadable.
    explicit CsvReader(const QString& fileName);
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    // What a first pass over the whole input finds, read before any record is decoded.
    struct Survey {
        bool utf8 = true;
        char separator = ',';
        qint64 records = 0;
        // The row whose quoted field never ends (the rest of the file would be inside
        // it); 0 when every record ends.
        qint64 unterminatedRow = 0;
        qint64 blankRecords = 0; // every field empty
    };
    const Survey& survey() const { return m_survey; }

    struct Record {
        qint64 row = 0;
        QStringList fields;
        bool tooLong = false;      // beyond MaxRecordBytes: the fields are cut short
        bool unterminated = false; // a quote that never ends (the file changed, or the survey said so)
    };
    // The next record, decoded as the survey found; false after the last. Raises the
    // program's error when the file cannot be read.
    bool next(Record& record);

private:
    struct Cursor;
    struct RawRecord;
    class Utf8Check;
    qint64 readAt(qint64 pos, char* buffer, qint64 size);
    bool parse(Cursor& c, char separator, RawRecord& out, bool keep);
    QStringList decode(const RawRecord& raw) const;
    void runSurvey();

    QByteArray m_bytes;
    int m_fd = -1;
    QString m_name;
    qint64 m_start = 0; // after a BOM
    Survey m_survey;
    std::unique_ptr<Cursor> m_cursor; // of next()
    qint64 m_row = 0;
};

struct CsvTable {
    QList<QStringList> rows;
    QChar separator = u',';
    int unterminatedRow = 0;
};

// The whole table of CSV bytes, read as CsvReader reads them (for small inputs).
CsvTable ParseCsv(const QByteArray& data);
