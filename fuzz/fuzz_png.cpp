// Fuzzes the PNG reader and the resolution stamping that parses the same bytes.
#include "FuzzPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qzs::fuzz::EnsureApp();
    using namespace qzs::codec;
    qzs::fuzz::Run(
        data, size, [](const QByteArray& b, int) { ProbePng(b); },
        [](const QByteArray& b, int frame) {
            if (frame == 0)
                DecodePng(b);
            else
                SetPngDpi(b, 300);
        });
    return 0;
}
