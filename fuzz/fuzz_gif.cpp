// Fuzzes the GIF reader, first and second frame.
#include "FuzzPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qzs::fuzz::EnsureApp();
    using namespace qzs::codec;
    qzs::fuzz::Run(
        data, size, [](const QByteArray& b, int frame) { ProbeGif(b, frame); },
        [](const QByteArray& b, int frame) { DecodeGif(b, frame); });
    return 0;
}
