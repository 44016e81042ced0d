#pragma once
// libjpeg error handling shared by the JPEG reader and writer: errors jump back to
// the caller's setjmp, messages are kept instead of printed.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

namespace qzs::codec {

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool hitEof;
};

void InstallJpegErrorHandler(jpeg_common_struct* cinfo, JpegError* err);

} // namespace qzs::codec
