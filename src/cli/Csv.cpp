#include "cli/Csv.h"

#include "formats/GbkText.h"

#include <QStringDecoder>

QString DecodeCsvText(const QByteArray& data)
{
    QByteArray bytes = data;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return qzs::GbkToUnicode(bytes);
}

namespace {

// Spreadsheets save with the separator of their locale: "," or ";", or a tab.
QChar separatorOf(const QString& text)
{
    bool quoted = false;
    for (const QChar ch : text) {
        if (ch == u'"')
            quoted = !quoted;
        else if (!quoted && (ch == u'\r' || ch == u'\n'))
            break;
        else if (!quoted && (ch == u',' || ch == u';' || ch == u'\t'))
            return ch;
    }
    return u',';
}

} // namespace

CsvTable ParseCsv(const QByteArray& data)
{
    const QString text = DecodeCsvText(data);
    CsvTable table;
    table.separator = separatorOf(text);
    QList<QStringList>& rows = table.rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        any = true;
        if (quoted) {
            if (ch == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == table.separator) {
            row << field;
            field.clear();
        } else if (ch == u'\r' || ch == u'\n') {
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            row << field;
            rows << row;
            row.clear();
            field.clear();
            any = false;
        } else {
            field += ch;
        }
    }
    if (quoted)
        table.unterminatedRow = int(rows.size()) + 1;
    if (any) {
        row << field;
        rows << row;
    }
    return table;
}
