#pragma once
// Shared body of the picture loader fuzz targets: probe, decode a frame or two and
// stamp a resolution; only codec::Failure may come out.
#include <cstddef>
#include <cstdint>
#include <QByteArray>
#include <QCoreApplication>

#include "raster/ImageCodecs.h"

namespace qzs::fuzz {

inline void EnsureApp()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

template <typename Probe, typename Decode>
void Run(const uint8_t* data, size_t size, Probe probe, Decode decode)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int frame = 0; frame < 2; ++frame) {
        try {
            probe(bytes, frame);
        } catch (const codec::Failure&) {
        }
        try {
            decode(bytes, frame);
        } catch (const codec::Failure&) {
        }
    }
}

} // namespace qzs::fuzz
