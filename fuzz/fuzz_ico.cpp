// Fuzzes the ICO reader, first and second frame.
#include "FuzzPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qzs::fuzz::EnsureApp();
    using namespace qzs::codec;
    qzs::fuzz::Run(
        data, size, [](const QByteArray& b, int frame) { ProbeIco(b, frame); },
        [](const QByteArray& b, int frame) { DecodeIco(b, frame); });
    return 0;
}
