// Fuzzes the BMP reader and the resolution stamping that parses the same bytes.
#include "FuzzPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qzs::fuzz::EnsureApp();
    using namespace qzs::codec;
    qzs::fuzz::Run(
        data, size, [](const QByteArray& b, int) { ProbeBmp(b); },
        [](const QByteArray& b, int frame) {
            if (frame == 0)
                DecodeBmp(b);
            else
                SetBmpDpi(b, 300);
        });
    return 0;
}
