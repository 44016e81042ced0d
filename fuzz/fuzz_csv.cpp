// The batch CSV reader on arbitrary bytes: no crash, and every field it returns is
// made of the input's characters only (no field grows beyond the input).
#include "cli/Csv.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const CsvTable table = ParseCsv(bytes);
    qsizetype total = 0;
    for (const QStringList& row : table.rows)
        for (const QString& field : row)
            total += field.size();
    // A UTF-8 or GBK byte gives at most one UTF-16 unit, a replacement at most two.
    if (total > 2 * qsizetype(size))
        std::abort();
    // An unterminated quote names a row that exists.
    if (table.unterminatedRow < 0 || table.unterminatedRow > table.rows.size())
        std::abort();
    return 0;
}
