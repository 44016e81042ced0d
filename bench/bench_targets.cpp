// The speed targets of saving a seal, each beside its baseline in the same run: the
// writers against their library writing the same pixels, rotation and effects against
// the single-thread code they replaced and a rate, the largest seal and start-up
// against time limits.
#include <benchmark/benchmark.h>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include "BenchTable.h"
#include "../tests/raster/RotateReference.h"
#include "../tests/seal/EffectsReference.h"
#include "raster/BitmapOps.h"
#include "raster/ByteSink.h"
#include "raster/GifEncodeExact.h"
#include "raster/ImageCodecs.h"
#include "raster/ImageWriters.h"
#include "raster/RasterCommon.h"
#include "seal/Effects.h"
#include "seal/SaveSeal.h"
#include "seal/SealComposition.h"
#include "tools/AgeEffect.h"

using namespace qzs;
namespace qb = qzs::bench;

namespace {

// A seal as the program draws it: 240 mm at 500 dpi (4734 pixels square).
const QImage& Seal240()
{
    // Built once on first use through the same controls and generation the program uses, and kept
    // as a 24-bit image so that every writer and its baseline get the same pixels.
    static const QImage seal = [] {
        SealComposition c;
        c.design().setText("e_width", "240");
        c.design().setText("e_height", "240");
        c.design().setText("se_qxd", "500");
        c.ApplyAllControls();
        c.Generate();
        return To24Bit(c.storedSeal());
    }();
    return seal;
}

// 40 mm at 3000 dpi: 4724 pixels square.
const QImage& Seal4724()
{
    static const QImage seal = [] {
        QImage img;
        // Resampled from the 240 mm seal rather than drawn again, with clWhite passed as the
        // background colour.
        ResampleBitmap(Seal240(), img, 4724, 4724, clWhite);
        return img;
    }();
    return seal;
}

// One temporary directory for the whole process; every benchmark file lives in it, and it is
// removed when the program exits.
QString TempFile(const char* name)
{
    static QTemporaryDir dir;
    return dir.path() + "/" + name;
}

// Runs body once per iteration with the peak memory it adds and the pixels it handles.
template <class Body>
void Measure(benchmark::State& state, double pixels, Body body, const QString& file = QString())
{
    // The peak is reset and the current resident size taken as the start, so peak_MiB is the
    // highest size during the loop minus the size before it: 200 MiB at the start and a peak of
    // 290 MiB report 90.
    qb::ResetPeakRss();
    const double start = qb::CurrentRss();
    for (auto _ : state)
        body();
    // Pixels per iteration; the table divides them by the median time for MP/s.
    state.counters["pixels"] = pixels;
    state.counters["peak_MiB"] = (qb::PeakRss() - start) / (1024.0 * 1024.0);
    // The size of the file after the last iteration, for the note and the size ratio against the
    // baseline.
    if (!file.isEmpty())
        state.counters["bytes"] = double(QFileInfo(file).size());
}

// 4734 × 4734 = 22 410 756 for the 240 mm seal.
double Pixels(const QImage& img) { return double(img.width()) * img.height(); }

// ---- PNG -----------------------------------------------------------------------------

void PngWriteFn(png_structp png, png_bytep data, png_size_t len)
{
    // The io pointer is the FILE* handed to png_set_write_fn below.
    std::fwrite(data, 1, len, static_cast<FILE*>(png_get_io_ptr(png)));
}
// Nothing to do: fclose at the end flushes the stream.
void PngFlushFn(png_structp) {}

// libpng with its default filters and zlib level 6, rows converted one at a time.
bool LibpngWrite(const QImage& img, const QString& file, bool alpha, int opacity)
{
    FILE* fp = std::fopen(QFile::encodeName(file).constData(), "wb");
    if (!fp)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // One output row, 3 bytes a pixel for RGB or 4 for RGBA, reused for every row.
    std::vector<unsigned char> row(size_t(img.width()) * (alpha ? 4 : 3));
    // On a libpng error control jumps back here; the structs are freed, the file closed and false
    // returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
        return false;
    }
    png_set_write_fn(png, fp, PngWriteFn, PngFlushFn);
    png_set_IHDR(png, info, png_uint_32(img.width()), png_uint_32(img.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The fields are index, red, green, blue and grey; in an RGB file the tRNS chunk marks this
    // white as the one transparent colour.
    png_color_16 white{0, 255, 255, 255, 0};
    if (!alpha)
        png_set_tRNS(png, info, nullptr, 0, &white);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        unsigned char* d = row.data();
        for (int x = 0; x < img.width(); ++x) {
            QRgb v = s[x];
            // Opacity scales alpha: an opaque pixel at 75 gets 255 × 75 / 100 = 191. White pixels
            // and those whose alpha becomes 0 turn fully transparent black.
            if (opacity >= 0) {
                const int a = qAlpha(v) * opacity / 100;
                v = ((v & 0xFFFFFFu) == 0xFFFFFFu || a == 0) ? 0u : ((v & 0xFFFFFFu) | (QRgb(a) << 24));
            }
            *d++ = static_cast<unsigned char>(qRed(v));
            *d++ = static_cast<unsigned char>(qGreen(v));
            *d++ = static_cast<unsigned char>(qBlue(v));
            if (alpha)
                *d++ = static_cast<unsigned char>(qAlpha(v));
        }
        // Rows are converted and handed to libpng one at a time, so no second full image is held.
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
    return true;
}

void BM_Png_libpng6(benchmark::State& state)
{
    // Each pair writes the same 240 mm seal into the shared temporary directory; the file size
    // goes into the note.
    const QString f = TempFile("base.png");
    Measure(state, Pixels(Seal240()), [&] { LibpngWrite(Seal240(), f, false, -1); }, f);
}
void BM_Png_SavePngFile(benchmark::State& state)
{
    const QString f = TempFile("fast.png");
    Measure(state, Pixels(Seal240()), [&] { SavePngFile(Seal240(), f, true, clWhite); }, f);
}
void BM_PngOpacity_libpng6(benchmark::State& state)
{
    const QString f = TempFile("base75.png");
    Measure(state, Pixels(Seal240()), [&] { LibpngWrite(Seal240(), f, true, 75); }, f);
}
void BM_PngOpacity_SavePngWithOpacity(benchmark::State& state)
{
    const QString f = TempFile("fast75.png");
    Measure(state, Pixels(Seal240()), [&] { SavePngWithOpacity(Seal240(), f, 75); }, f);
}

// ---- GIF -----------------------------------------------------------------------------

void BM_Gif_quantised(benchmark::State& state)
{
    const QString f = TempFile("q.gif");
    // The quantising GIF encoder, the baseline for MakeGifPicture.
    Measure(state, Pixels(Seal240()), [&] { codec::MakeGifQuantised(Seal240(), true, clWhite).SaveToFile(f); }, f);
}
void BM_Gif_MakeGifPicture(benchmark::State& state)
{
    const QString f = TempFile("e.gif");
    // Checked once outside the timing, only to state in the note which GIF path this image takes.
    const bool exact = codec::MakeGifExact(Seal240(), true, clWhite).has_value();
    Measure(state, Pixels(Seal240()), [&] { MakeGifPicture(Seal240(), true, clWhite).SaveToFile(f); }, f);
    qb::Note("BM_Gif_MakeGifPicture", exact ? "exact palette" : "more than 256 colours: quantised");
}

// ---- BMP, TIFF, JPEG -----------------------------------------------------------------

void BM_Bmp_plainWrite(benchmark::State& state)
{
    // Encoded before timing, so the baseline measures only opening, writing and closing a file of
    // the same bytes.
    const QByteArray data = codec::EncodeBmp(Seal240());
    const QString f = TempFile("base.bmp");
    Measure(state, Pixels(Seal240()), [&] {
        FILE* fp = std::fopen(QFile::encodeName(f).constData(), "wb");
        std::fwrite(data.constData(), 1, size_t(data.size()), fp);
        std::fclose(fp);
    }, f);
}
// The same bytes through the temporary file every writer uses (renamed over the target).
void BM_Bmp_plainWriteViaTemporary(benchmark::State& state)
{
    const QByteArray data = codec::EncodeBmp(Seal240());
    const QString f = TempFile("temp.bmp");
    Measure(state, Pixels(Seal240()), [&] {
        // The same bytes through WriteFileAtomicStreamed; compared with the plain write at want 0,
        // so the cost of the temporary file is shown but not judged.
        WriteFileAtomicStreamed(f, "failed", [&](const codec::ByteSink& sink) {
            return sink(reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
        });
    }, f);
}
void BM_Bmp_SaveBmpFile(benchmark::State& state)
{
    const QString f = TempFile("s.bmp");
    Measure(state, Pixels(Seal240()), [&] { SaveBmpFile(Seal240(), f); }, f);
}

void BM_Tiff_libtiff(benchmark::State& state)
{
    const QImage& img = Seal240();
    // Converted to packed RGB before timing, so the libtiff baseline times only compressing and
    // writing.
    std::vector<unsigned char> rgb(size_t(img.width()) * img.height() * 3);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        unsigned char* d = rgb.data() + size_t(y) * img.width() * 3;
        for (int x = 0; x < img.width(); ++x, d += 3) {
            d[0] = qRed(s[x]);
            d[1] = qGreen(s[x]);
            d[2] = qBlue(s[x]);
        }
    }
    const QString f = TempFile("base.tif");
    Measure(state, Pixels(img), [&] {
        TIFF* t = TIFFOpen(QFile::encodeName(f).constData(), "w");
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(img.width()));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(img.height()));
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_XRESOLUTION, 96.0);
        TIFFSetField(t, TIFFTAG_YRESOLUTION, 96.0);
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        // About 1 MiB per strip: a row of 4734 pixels is 14 202 bytes, so 1 048 576 / 14 202 gives
        // 73 rows; the max keeps at least one row for very wide images.
        const uint32_t rows = uint32_t(std::max(1, (1 << 20) / (img.width() * 3)));
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rows);
        const size_t rowBytes = size_t(img.width()) * 3;
        for (uint32_t y = 0, s = 0; y < uint32_t(img.height()); y += rows, ++s) {
            // The last strip is shorter: 4734 rows make 64 full strips and one of 62 rows.
            const uint32_t n = std::min<uint32_t>(rows, uint32_t(img.height()) - y);
            TIFFWriteEncodedStrip(t, s, rgb.data() + y * rowBytes, tmsize_t(n * rowBytes));
        }
        TIFFClose(t);
    }, f);
}
void BM_Tiff_SaveTiffFile(benchmark::State& state)
{
    const QString f = TempFile("s.tif");
    Measure(state, Pixels(Seal240()), [&] { SaveTiffFile(Seal240(), f, 96, 96); }, f);
}

void BM_Jpeg_libjpeg(benchmark::State& state)
{
    const QImage& img = Seal240();
    const QString f = TempFile("base.jpg");
    Measure(state, Pixels(img), [&] {
        FILE* fp = std::fopen(QFile::encodeName(f).constData(), "wb");
        jpeg_compress_struct c{};
        jpeg_error_mgr err{};
        c.err = jpeg_std_error(&err);
        jpeg_create_compress(&c);
        jpeg_stdio_dest(&c, fp);
        c.image_width = JDIMENSION(img.width());
        c.image_height = JDIMENSION(img.height());
        // libjpeg-turbo's BGRX input takes QImage's 32-bit rows as they lie in memory on
        // little-endian machines, with no conversion; quality 100 matches the argument given to
        // SaveJpegFile.
        c.input_components = 4;
        c.in_color_space = JCS_EXT_BGRX;
        jpeg_set_defaults(&c);
        jpeg_set_quality(&c, 100, TRUE);
        jpeg_start_compress(&c, TRUE);
        while (c.next_scanline < c.image_height) {
            // libjpeg takes non-const rows, hence the cast; the compressor only reads them.
            JSAMPROW row = const_cast<JSAMPROW>(img.constScanLine(int(c.next_scanline)));
            jpeg_write_scanlines(&c, &row, 1);
        }
        jpeg_finish_compress(&c);
        jpeg_destroy_compress(&c);
        std::fclose(fp);
    }, f);
}
void BM_Jpeg_SaveJpegFile(benchmark::State& state)
{
    const QString f = TempFile("s.jpg");
    Measure(state, Pixels(Seal240()), [&] { SaveJpegFile(Seal240(), f, 100); }, f);
}

// ---- Rotation and effects ------------------------------------------------------------

void BM_Rotate45_singleThreadBefore(benchmark::State& state)
{
    Measure(state, Pixels(Seal4724()), [&] {
        // The reference rotation returns a new image, so the shared seal is left unchanged.
        const QImage out = test::ReferenceRotate(Seal4724(), true, 45);
        benchmark::DoNotOptimize(out.constBits());
    });
}
void BM_Rotate45_RotateBitmap(benchmark::State& state)
{
    Measure(state, Pixels(Seal4724()), [&] {
        QImage img = Seal4724();
        RotateBitmap(img, true, 45);
        benchmark::DoNotOptimize(img.constBits());
    });
}

template <class Fn>
void Effect(benchmark::State& state, Fn fn)
{
    Measure(state, Pixels(Seal4724()), [&] {
        // copy() forces a deep copy each iteration, so the effect never touches the shared seal
        // and the reference and the new code pay the same copy.
        QImage img = Seal4724().copy();
        fn(img);
        benchmark::DoNotOptimize(img.constBits());
    });
}
// Each *_before runs the reference code from the tests; kGoals compares the new versions with them
// at want 0 and gives the new versions a 100 MP/s rate target.
void BM_Blur10_before(benchmark::State& s) { Effect(s, [](QImage& i) { test::reference::ReferenceGaussianBlur(i, 10); }); }
void BM_Blur10(benchmark::State& s) { Effect(s, [](QImage& i) { GaussianBlur(i, 10); }); }
void BM_Lightness30_before(benchmark::State& s) { Effect(s, [](QImage& i) { test::reference::ReferenceAdjustLightness(i, 30); }); }
void BM_Lightness30(benchmark::State& s) { Effect(s, [](QImage& i) { AdjustLightness(i, 30); }); }
void BM_Contrast50(benchmark::State& s) { Effect(s, [](QImage& i) { AdjustContrast(i, 50); }); }
void BM_Saturation100_before(benchmark::State& s) { Effect(s, [](QImage& i) { test::reference::ReferenceAdjustSaturation(i, 100); }); }
void BM_Saturation100(benchmark::State& s) { Effect(s, [](QImage& i) { AdjustSaturation(i, 100); }); }
void BM_Sponge5_before(benchmark::State& s) { Effect(s, [](QImage& i) { test::reference::ReferenceSponge(i, 5); }); }
void BM_Sponge5(benchmark::State& s) { Effect(s, [](QImage& i) { Sponge(i, 5); }); }
// "做旧" at 60 on the 40 mm seal at 3000 dpi, every feature sized for that resolution.
void BM_Age60(benchmark::State& s)
{
    // A fixed seed, so every run ages the seal the same way.
    Effect(s, [](QImage& i) {
        TAgeOptions o;
        o.strength = 60;
        o.seed = 1;
        o.dpi = 3000;
        AgeBitmap(i, o);
    });
}

// ---- The largest seal, start-up ------------------------------------------------------

void BM_LargestSeal17727_GenerateAndSavePng(benchmark::State& state)
{
    const QString file = TempFile("largest.png");
    constexpr double kSide = 17727;
    double full = 0;
    // Everything in the lambda is timed: setting the controls, generating the 17727-pixel panel
    // and saving it as PNG; the composition is freed at the end of each iteration.
    Measure(state, kSide * kSide, [&] {
        SealComposition c;
        c.design().setText("e_width", "900");
        c.design().setText("e_height", "900");
        c.design().setText("se_qxd", "500");
        c.ApplyAllControls();
        c.Generate();
        SealOutputOptions o;
        o.dpi = 500;
        SaveSealImage(c.storedSeal(), file, o, [](const QString&) { return true; });
    }, file);
    // The whole-process peak since Measure reset it, divided by one 4-byte-per-pixel image of
    // 17727 × 17727 (1 256 986 116 bytes), so 2.03 is about 2.55 GB.
    full = qb::PeakRss() / (kSide * kSide * 4);
    char note[96];
    std::snprintf(note, sizeof note, "process peak %.2f full images (want <= 2.03)", full);
    qb::Note("BM_LargestSeal17727_GenerateAndSavePng", note);
}

void RunProgram(benchmark::State& state, const QString& program, const QStringList& args)
{
    // The child gets an empty temporary home and XDG directories, so whatever it reads or writes
    // there starts empty and is removed afterwards; the offscreen platform set in main is removed
    // so the child does not inherit it.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.remove("QT_QPA_PLATFORM");
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        // Up to 600 000 ms (10 minutes) per run; a timeout or a non-zero exit ends the benchmark
        // with an error, which the table prints to standard error instead of a row.
        if (!p.waitForFinished(600000) || p.exitCode() != 0) {
            state.SkipWithError("the command failed");
            return;
        }
    }
}

// 1000 rows of the default seal, each with its own arc text.
QStringList BatchArgs(const char* outDir)
{
    const QString store = TempFile("batch-store.ini");
    const QString csv = TempFile("batch-rows.csv");
    // The files are made once per process, so repetitions reuse the same rows; the store is
    // written only together with the first CSV.
    if (!QFileInfo::exists(csv)) {
        QFile s(store);
        if (s.open(QIODevice::WriteOnly))
            s.write("[1]\nname=batch\n");
        QFile c(csv);
        if (c.open(QIODevice::WriteOnly)) {
            c.write("文件名,arc_1\n");
            for (int i = 0; i < 1000; ++i)
                c.write(QStringLiteral("s%1,第%1号测试有限公司\n").arg(i).toUtf8());
        }
    }
    return {"batch", "--store", store, "--slot", "1", "--csv", csv, "--out-dir", TempFile(outDir)};
}
void BM_Batch1000_oneCore(benchmark::State& state)
{
    // taskset -c 0 keeps the whole batch on CPU 0, the one-core baseline for the run on every
    // core.
    RunProgram(state, "taskset", QStringList{"-c", "0", QStringLiteral(QZS_CLI)} + BatchArgs("batch-one"));
}
void BM_Batch1000_everyCore(benchmark::State& state)
{
    RunProgram(state, QStringLiteral(QZS_CLI), BatchArgs("batch-all"));
}

// ---- The batch against a plain PIL loop, and its memory ---------------------------------

// The machine's load average over the last minute, for the note beside a whole-process
// comparison on a shared machine.
std::string LoadAverage()
{
    QFile f("/proc/loadavg");
    // The first field of /proc/loadavg is the one-minute average; "load ?" if the file cannot be
    // read.
    return f.open(QIODevice::ReadOnly) ? "load " + f.readLine().split(' ').value(0).toStdString() : "load ?";
}

// 1000 rows of the first sample design (474 x 474 at 300 dpi), the arc text from each row.
QString SampleRows()
{
    const QString csv = TempFile("sample-rows.csv");
    if (!QFileInfo::exists(csv)) {
        QFile c(csv);
        if (c.open(QIODevice::WriteOnly)) {
            c.write("文件名,arc_1\n");
            for (int i = 0; i < 1000; ++i)
                c.write(QStringLiteral("s%1,第%1号测试科技有限公司\n").arg(i, 4, 10, QLatin1Char('0')).toUtf8());
        }
    }
    return csv;
}
void BM_Batch1000_sample1(benchmark::State& state)
{
    RunProgram(state, QStringLiteral(QZS_CLI),
               {"batch", "--store", QStringLiteral(QZS_SAMPLES), "--slot", "1", "--csv", SampleRows(), "--out-dir",
                TempFile("sample-batch")});
    qb::Note("BM_Batch1000_sample1", LoadAverage() + " at the end");
}
// The same names and texts through bench/pil_seal_loop.py: a ring, a star and the arc
// text, drawn and saved one seal after another.
void BM_PilLoop1000_sample1(benchmark::State& state)
{
    RunProgram(state, QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(QZS_PIL_LOOP), SampleRows(), TempFile("sample-pil")});
    qb::Note("BM_PilLoop1000_sample1", LoadAverage() + " at the end");
}

// Peak memory of a batch whose rows are all refused after their names are noted (a value
// out of range), 20 000 and 200 000 rows: the CSV is streamed, so the peak grows by the
// name index only (16 bytes a row).
double BatchPeakMiB(int rows)
{
    // One CSV per row count, written once; every row carries 9999 in ImgQxd.
    const QString csv = TempFile(QStringLiteral("refused-%1.csv").arg(rows).toUtf8().constData());
    if (!QFileInfo::exists(csv)) {
        QFile c(csv);
        if (c.open(QIODevice::WriteOnly)) {
            c.write("文件名,arc_1,ImgQxd\n");
            for (int i = 0; i < rows; ++i)
                c.write(QStringLiteral("n%1,第%1号,9999\n").arg(i).toUtf8());
        }
    }
    const QByteArray cli = QZS_CLI;
    const QByteArray store = QFile::encodeName(TempFile("batch-store.ini"));
    const QByteArray csvName = QFile::encodeName(csv);
    const QByteArray out = QFile::encodeName(TempFile("refused-out"));
    // fork and execl rather than QProcess, so the parent can poll the child's /proc entry while it
    // runs; the child's output goes to /dev/null and a failed exec exits with 127.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(cli.constData(), cli.constData(), "batch", "--store", store.constData(), "--slot", "1", "--csv",
                csvName.constData(), "--out-dir", out.constData(), nullptr);
        ::_exit(127);
    }
    if (pid < 0)
        return -1;
    // The peak of the program's own memory (VmHWM), read while it runs and only once it
    // runs: the child's resource usage would count the copy of this process it began as.
    const QString status = QStringLiteral("/proc/%1/status").arg(pid);
    double peakKiB = 0;
    for (;;) {
        QFile f(status);
        if (f.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lines = f.readAll().split('\n');
            // The Name line must contain "qzstampora": until the exec is done the child is still a
            // copy of this benchmark, and its peak would count that copy.
            if (lines.value(0).contains("qzstampora"))
                for (const QByteArray& line : lines)
                    if (line.startsWith("VmHWM:"))
                        peakKiB = std::max(peakKiB, line.mid(6).trimmed().split(' ').value(0).toDouble());
        }
        int st = 0;
        // WNOHANG returns at once; the loop ends only after the child has finished and been
        // reaped, otherwise it polls again after 2 ms.
        if (::waitpid(pid, &st, WNOHANG) == pid)
            break;
        ::usleep(2000);
    }
    // kB to MiB.
    return peakKiB / 1024.0;
}
void BM_BatchMemory_refusedRows(benchmark::State& state)
{
    // Called only for its side effect: it writes the store file the batches use.
    BatchArgs("unused"); // makes the store
    double small = 0, large = 0;
    for (auto _ : state) {
        small = BatchPeakMiB(20000);
        large = BatchPeakMiB(200000);
    }
    // The table's peak column shows the child's whole peak at 200 000 rows, not a difference; both
    // sizes go into the note.
    state.counters["peak_MiB"] = large;
    char note[128];
    std::snprintf(note, sizeof note, "process peak %.1f MiB at 20 000 rows, %.1f MiB at 200 000", small, large);
    qb::Note("BM_BatchMemory_refusedRows", note);
}

void RunCli(benchmark::State& state, const QStringList& args)
{
    RunProgram(state, QStringLiteral(QZS_CLI), args);
}
void BM_Cli_RenderDefault(benchmark::State& state)
{
    RunCli(state, {"render", "-o", TempFile("default.png")});
}
void BM_Cli_Info(benchmark::State& state)
{
    const QString png = TempFile("info.png");
    // The image the info command reads is written before timing.
    SavePngFile(NewWhiteBitmap(100, 100), png, false, clWhite);
    RunCli(state, {"info", png});
}

// Runs during static initialisation, before main, and fills the goals the table uses; the value
// itself is never read.
const bool kGoals = [] {
    qb::Compare("BM_Png_SavePngFile", "BM_Png_libpng6", 4);
    qb::Compare("BM_PngOpacity_SavePngWithOpacity", "BM_PngOpacity_libpng6", 4);
    qb::Compare("BM_Gif_MakeGifPicture", "BM_Gif_quantised", 3);
    // want 1/1.2 ≈ 0.83 lets SaveBmpFile take up to 1.2 times the plain write: 50 ms against 58 ms
    // gives 0.86x, which is met.
    qb::Compare("BM_Bmp_SaveBmpFile", "BM_Bmp_plainWrite", 1 / 1.2);
    qb::Compare("BM_Bmp_plainWriteViaTemporary", "BM_Bmp_plainWrite", 0);
    qb::Compare("BM_Tiff_SaveTiffFile", "BM_Tiff_libtiff", 1 / 1.2);
    qb::Compare("BM_Jpeg_SaveJpegFile", "BM_Jpeg_libjpeg", 1 / 1.2);
    // Want 0 shows the speed-up over the reference; met or not depends only on the 100 MP/s rate
    // set next.
    qb::Compare("BM_Rotate45_RotateBitmap", "BM_Rotate45_singleThreadBefore", 0);
    qb::TargetRate("BM_Rotate45_RotateBitmap", 100);
    for (const char* e : {"BM_Blur10", "BM_Lightness30", "BM_Contrast50", "BM_Saturation100", "BM_Sponge5"})
        qb::TargetRate(e, 100);
    qb::Compare("BM_Blur10", "BM_Blur10_before", 0);
    qb::Compare("BM_Lightness30", "BM_Lightness30_before", 0);
    qb::Compare("BM_Saturation100", "BM_Saturation100_before", 0);
    qb::Compare("BM_Sponge5", "BM_Sponge5_before", 0);
    qb::TargetRate("BM_Age60", 50);
    // Time limits: 5 s for the largest seal, 20 ms per start of the command-line program.
    qb::TargetSeconds("BM_LargestSeal17727_GenerateAndSavePng", 5);
    qb::TargetSeconds("BM_Cli_RenderDefault", 0.020);
    qb::TargetSeconds("BM_Cli_Info", 0.020);
    // every core in at most 0.6 times the time of one
    qb::Compare("BM_Batch1000_everyCore", "BM_Batch1000_oneCore", 1 / 0.6);
    // at most 0.2 times the wall time of the PIL loop
    qb::Compare("BM_Batch1000_sample1", "BM_PilLoop1000_sample1", 5);
    return true;
}();

} // namespace

// One iteration per repetition with only aggregates reported, so the table shows the median of n
// single runs; with n = 1 the run passes ReportRuns as a single run.
#define ONCE(b, n) BENCHMARK(b)->Iterations(1)->Repetitions(n)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)
ONCE(BM_Png_libpng6, 3);
ONCE(BM_Png_SavePngFile, 5);
ONCE(BM_PngOpacity_libpng6, 3);
ONCE(BM_PngOpacity_SavePngWithOpacity, 5);
ONCE(BM_Gif_quantised, 3);
ONCE(BM_Gif_MakeGifPicture, 5);
ONCE(BM_Bmp_plainWrite, 5);
ONCE(BM_Bmp_plainWriteViaTemporary, 5);
ONCE(BM_Bmp_SaveBmpFile, 5);
ONCE(BM_Tiff_libtiff, 3);
ONCE(BM_Tiff_SaveTiffFile, 3);
ONCE(BM_Jpeg_libjpeg, 3);
ONCE(BM_Jpeg_SaveJpegFile, 3);
ONCE(BM_Rotate45_singleThreadBefore, 3);
ONCE(BM_Rotate45_RotateBitmap, 5);
ONCE(BM_Blur10_before, 1);
ONCE(BM_Blur10, 5);
ONCE(BM_Lightness30_before, 3);
ONCE(BM_Lightness30, 5);
ONCE(BM_Contrast50, 5);
ONCE(BM_Saturation100_before, 3);
ONCE(BM_Saturation100, 5);
ONCE(BM_Sponge5_before, 3);
ONCE(BM_Sponge5, 5);
ONCE(BM_Age60, 5);
// One iteration and no repetitions: a single generation and save of the largest seal.
BENCHMARK(BM_LargestSeal17727_GenerateAndSavePng)->Iterations(1)->Unit(benchmark::kMillisecond);
// Ten starts of the program per repetition, so the time per iteration is one command, checked
// against its 20 ms limit.
BENCHMARK(BM_Cli_RenderDefault)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cli_Info)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Batch1000_oneCore)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Batch1000_everyCore)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PilLoop1000_sample1)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Batch1000_sample1)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
// One iteration: two batches, of 20 000 and of 200 000 rows.
BENCHMARK(BM_BatchMemory_refusedRows)->Iterations(1)->Unit(benchmark::kMillisecond);
