#pragma once
// Reading the quantisation tables of a JPEG back with libjpeg: they tell the quality the
// file was written at (quality 100 gives tables of all ones).
#include <QFile>
#include <QString>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace qzs::test {

// The tables the file defines, in their stored order; empty when libjpeg cannot read
// its header.
inline std::vector<std::vector<int>> ReadJpegQuantTables(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    struct Err {
        jpeg_error_mgr mgr;
        std::jmp_buf jump;
    } err{};
    jpeg_decompress_struct c{};
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = [](j_common_ptr ci) { std::longjmp(reinterpret_cast<Err*>(ci->err)->jump, 1); };
    volatile bool read = false;
    if (setjmp(err.jump) == 0) {
        jpeg_create_decompress(&c);
        jpeg_mem_src(&c, reinterpret_cast<const unsigned char*>(data.constData()), data.size());
        jpeg_read_header(&c, TRUE);
        read = true;
    }
    std::vector<std::vector<int>> tables;
    if (read)
        for (const JQUANT_TBL* t : c.quant_tbl_ptrs)
            if (t)
                tables.emplace_back(t->quantval, t->quantval + DCTSIZE2);
    jpeg_destroy_decompress(&c);
    return tables;
}

} // namespace qzs::test
