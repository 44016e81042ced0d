#pragma once
#include <QByteArray>
#include <QList>
#include <QStringList>

// Rows of a UTF-8 CSV text (a leading BOM is skipped): fields separated by commas,
// double-quoted fields may hold commas, line breaks and doubled quotes.
QList<QStringList> ParseCsv(const QByteArray& data);
