#pragma once
// Where an encoder puts the bytes of a file, in order; false stops the encoding.
#include <cstddef>
#include <functional>
#include <QImage>
#include <QString>

namespace qzs {
namespace codec {

using ByteSink = std::function<bool(const unsigned char* data, size_t size)>;

// The BMP of EncodeBmp in pieces of about 256 KiB; false when the image is empty or too
// large or the sink failed.
bool WriteBmp(const QImage& image, int pelsPerMeter, const ByteSink& sink);

} // namespace codec

// Writes a file as WriteFileAtomic does (temporary file in the target's folder,
// renamed over the target when complete), its bytes coming from produce in pieces,
// so that no buffer of the whole file is needed. produce returns false on failure;
// failures raise failMessage + fileName.
void WriteFileAtomicStreamed(const QString& fileName, const QString& failMessage,
                             const std::function<bool(const codec::ByteSink&)>& produce);

} // namespace qzs
