#include "raster/ByteSink.h"
#include "raster/NativePath.h"

#include "raster/RasterCommon.h"

namespace qzs {

void WriteFileAtomicStreamed(const QString& fileName, const QString& failMessage,
                             const std::function<bool(const codec::ByteSink&)>& produce)
{
    AtomicFile out(fileName, failMessage);
    // A failed write raises with the system's reason; the pieces go straight to the file.
    const codec::ByteSink sink = [&out](const unsigned char* d, size_t n) {
        out.write(reinterpret_cast<const char*>(d), qint64(n));
        return true;
    };
    if (!produce(sink))
        throw QzError(failMessage + DisplayPath(fileName));
    out.commit();
}

} // namespace qzs
