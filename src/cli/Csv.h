#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The text of a CSV file: UTF-8 (a leading BOM is skipped), or GBK when the bytes are
// not valid UTF-8, as spreadsheets on Chinese systems save it.
QString DecodeCsvText(const QByteArray& data);

// Records of a CSV file, decoded as above: fields separated by commas, double-quoted
// fields may hold commas, line breaks and doubled quotes. Record i is row i + 1 as a
// spreadsheet counts it (a blank line is a record of one empty field).
QList<QStringList> ParseCsv(const QByteArray& data);
