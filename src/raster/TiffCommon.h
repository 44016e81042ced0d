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

// An open file read and written through its descriptor; err keeps the errno of the
// first failed read or write, for the message.
struct TiffFd {
    int fd = -1;
    int err = 0;
};
// mode as TIFFOpen ("w", "r+"); the file is used from its start and stays open when the
// handle is closed. errors may be null to keep nothing.
TiffPtr OpenTiffFd(TiffFd& file, const char* mode, TiffErrors* errors);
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
