/*
 * Opens a PNG with libpng and records its header facts, its tRNS and pHYs chunks and its raw rows,
 * so tests can check what a writer actually stored.
 */
#pragma once
// Reading a PNG back with libpng, chunks and rows as they were written.
#include <QFile>
#include <QString>
#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <vector>

namespace qzs::test {

// Read back with libpng as stored, without transforms.
struct PngFacts {
    // colorType and physUnit stay -1 when the header could not be read.
    int colorType = -1;
    int width = 0, height = 0;
    bool hasTrns = false;
    png_color_16 trns{};
    bool hasPhys = false;
    png_uint_32 physX = 0, physY = 0;
    int physUnit = -1;
    std::vector<std::vector<unsigned char>> rows;
};

inline PngFacts ReadPngFacts(const QString& name)
{
    PngFacts f;
    FILE* fp = std::fopen(QFile::encodeName(name).constData(), "rb");
    if (!fp)
        return f;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng longjmps back here on a read error; fields filled by then stay, and the struct is
    // freed and the file closed on both paths.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, fp);
        png_read_info(png, info);
        f.colorType = png_get_color_type(png, info);
        f.width = int(png_get_image_width(png, info));
        f.height = int(png_get_image_height(png, info));
        png_color_16p t = nullptr;
        f.hasTrns = png_get_tRNS(png, info, nullptr, nullptr, &t) != 0;
        if (f.hasTrns && t)
            f.trns = *t;
        f.hasPhys = png_get_pHYs(png, info, &f.physX, &f.physY, &f.physUnit) != 0;
        const size_t rb = png_get_rowbytes(png, info);
        // One rowbytes buffer per row, filled as stored, with no palette or bit-depth expansion.
        f.rows.assign(png_get_image_height(png, info), std::vector<unsigned char>(rb));
        std::vector<png_bytep> ptrs;
        for (auto& r : f.rows)
            ptrs.push_back(r.data());
        png_read_image(png, ptrs.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(fp);
    return f;
}

} // namespace qzs::test
