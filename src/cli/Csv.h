#pragma once
#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// The text of a CSV file: UTF-8 (a leading BOM is skipped), or GBK when the bytes are
// not valid UTF-8, as spreadsheets on Chinese systems save it.
QString DecodeCsvText(const QByteArray& data);

struct CsvTable {
    // Record i is row i + 1 as a spreadsheet counts it (a blank line is a record of one
    // empty field).
    QList<QStringList> rows;
    QChar separator = u',';
    // The row whose quoted field never ends (the rest of the file would be inside it);
    // 0 when the whole file parses.
    int unterminatedRow = 0;
};

// Records of a CSV file, decoded as above. The separator is the first ",", ";" or tab
// outside quotes on the header line (a comma when there is none). A field that starts
// with a double quote may hold separators, line breaks and doubled quotes. CR LF, LF and
// a lone CR end a record, and so does the end of the file.
CsvTable ParseCsv(const QByteArray& data);
