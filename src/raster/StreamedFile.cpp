#include "raster/ByteSink.h"

#include <QFile>

#include "raster/RasterCommon.h"

namespace qzs {

void WriteFileAtomicStreamed(const QString& fileName, const QString& failMessage,
                             const std::function<bool(const codec::ByteSink&)>& produce)
{
    AtomicFile out(fileName);
    QFile f(out.tempPath());
    // Unbuffered: the pieces are large already, a second copy would only cost time.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw QzError(failMessage + fileName);
    const codec::ByteSink sink = [&f](const unsigned char* d, size_t n) {
        return f.write(reinterpret_cast<const char*>(d), qint64(n)) == qint64(n);
    };
    if (!produce(sink))
        throw QzError(failMessage + fileName);
    f.close();
    if (f.error() != QFileDevice::NoError)
        throw QzError(failMessage + fileName);
    out.commit();
}

} // namespace qzs
