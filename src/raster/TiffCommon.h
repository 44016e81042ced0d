#pragma once
// libtiff handles with our error handling: messages are kept, not printed, and
// single allocations are capped.
#include <memory>
#include <string>
#include <QByteArray>
#include <QString>
#include <tiffio.h>

namespace qzs::codec {

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// Keeps the last message libtiff reported for one handle.
struct TiffErrors {
    std::string last;
};

// mode as TIFFOpen; errors may be null to keep nothing.
TiffPtr OpenTiffFile(const QString& path, const char* mode, TiffErrors* errors);
// Read position over bytes in memory; owned by the caller, outlives the handle.
struct TiffMemory {
    const QByteArray* data = nullptr;
    toff_t pos = 0;
};
// Read-only over bytes in memory.
TiffPtr OpenTiffMemory(TiffMemory& memory, TiffErrors* errors);

} // namespace qzs::codec

namespace qzs {
// Sets the resolution of every page of a TIFF file whose bytes are `data`.
void StampTiffFileDpi(const QString& fileName, const QByteArray& data, int count, int dpi);

} // namespace qzs::codec
