/*
 * Helpers shared by the raster code: conversions between Qt's 32-bit formats, the image size and
 * file plausibility limits, the screen's pixels per inch, and file access. Reads go through
 * OpenRegularFile, which checks the path with stat before opening it and checks the open
 * descriptor again with fstat, so only regular files are read. ReadWholeFile then reads the file
 * under the kMaxImageFileBytes cap, and WriteFileAtomic writes through AtomicFile. Failures
 * surface as QzError built from the caller's message, the display path and a system reason.
 */
#include "raster/RasterCommon.h"

#include <QCoreApplication>
#include <cstdio>
#include <QGuiApplication>
#include <QScreen>
#include "raster/NativePath.h"
#include "raster/SafeSave.h"

#include <QScopeGuard>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace qzs {

// RGB32 comes back as it is. Other formats pass through non-premultiplied ARGB32 and then get
// their alpha byte forced to 0xFF, so 0x00FF0000 becomes opaque red 0xFFFF0000. The resolution is
// carried over.
QImage To24Bit(const QImage& image)
{
    if (image.isNull())
        return QImage();
    if (image.format() == QImage::Format_RGB32)
        return image;
    QImage src = image.format() == QImage::Format_ARGB32 ? image
                                                          : image.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
            d[x] = s[x] | 0xFF000000u;
    }
    return out;
}

QImage To32Bit(const QImage& image)
{
    if (image.isNull())
        return QImage();
    if (image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Premultiplied ARGB counts as 32-bit here, though To32Bit converts it.
bool Is32Bit(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
}

QImage NewWhiteBitmap(int width, int height)
{
    // Sizes below 1 give a null image instead of an error; only a failed allocation throws.
    if (width < 1 || height < 1)
        return QImage();
    QImage img(width, height, QImage::Format_RGB32);
    if (img.isNull())
        throw QzError(QStringLiteral("Gdiplus Error: OutOfMemory"));
    img.fill(0xFFFFFFFFu);
    return img;
}

bool ImageSizeAllowed(long long width, long long height)
{
    // The product is taken in long long, so an image whose sides are each allowed can still fail
    // on its total pixel count.
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide
        && width * height <= kMaxImagePixels;
}

bool PixelsPlausible(long long width, long long height, long long fileBytes, long long pixelsPerByte)
{
    const long long pixels = width * height;
    // Images up to kPlausibleFloorPixels always pass. Larger ones need at least pixels /
    // pixelsPerByte file bytes; at 8256 pixels per byte, 10000 × 10000 needs 12112 bytes.
    return pixels <= kPlausibleFloorPixels || pixels / pixelsPerByte <= fileBytes;
}

int ScreenPixelsPerInch()
{
    // Screens are asked for only when a GUI application exists; otherwise the result is 96.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            const int ppi = qRound(s->logicalDotsPerInchX());
            if (ppi > 0)
                return ppi;
        }
    }
    return 96;
}

QString NotRegularReason()
{
    return QCoreApplication::translate("qzs", "不是普通文件");
}

// Returns an open descriptor, or -1 with reason set. *err receives the errno of a failed stat
// (ENOENT for an empty name) and is 0 for every later failure.
int OpenRegularFile(const QString& fileName, QString& reason, int* err)
{
    const QByteArray name = NativePath(fileName);
    struct stat st {};
    // Looked at before it is opened: opening a pipe waits for a writer, a device may act.
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0) {
        const int e = name.isEmpty() ? ENOENT : errno;
        if (err)
            *err = e;
        reason = SystemReason(e);
        return -1;
    }
    if (err)
        *err = 0;
    if (S_ISDIR(st.st_mode) || !S_ISREG(st.st_mode)) {
        reason = S_ISDIR(st.st_mode) ? SystemReason(EISDIR) : NotRegularReason();
        return -1;
    }
    // O_NONBLOCK keeps open from waiting if the path turned into a pipe after stat; the fstat
    // below confirms the opened file is still regular.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = SystemReason(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = NotRegularReason();
        ::close(fd);
        return -1;
    }
    return fd;
}

void RequireReadableFile(const QString& fileName, const QString& failMessage)
{
    QString reason;
    int err = 0;
    // Only the open is tested; the descriptor is closed at once.
    const int fd = OpenRegularFile(fileName, reason, &err);
    if (fd < 0) {
        // A missing file or missing directory on the path gets its own message, without a system
        // reason.
        if (err == ENOENT || err == ENOTDIR)
            throw QzError(QCoreApplication::translate("qzs", "文件不存在!") + DisplayPath(fileName));
        throw QzError(failMessage + DisplayPath(fileName) + QStringLiteral("\r\n") + reason);
    }
    ::close(fd);
}

QByteArray ReadWholeFile(const QString& fileName, const QString& failMessage)
{
    const auto fail = [&](const QString& reason) {
        return QzError(failMessage + DisplayPath(fileName) + QStringLiteral("\r\n") + reason);
    };
    QString reason;
    const int fd = OpenRegularFile(fileName, reason);
    if (fd < 0)
        throw fail(reason);
    // Closes the descriptor on every exit, thrown errors included.
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw fail(SystemReason(errno));
    if (st.st_size > kMaxImageFileBytes)
        throw fail(QCoreApplication::translate("qzs", "文件过大"));
    QByteArray data;
    try {
        // resize may throw bad_alloc for a large size, and that becomes an out-of-memory message.
        data.resize(qsizetype(st.st_size));
    } catch (const std::bad_alloc&) {
        throw fail(QCoreApplication::translate("qzs", "内存不足"));
    }
    // The file may change while it is read: take what is there, up to the limit.
    qsizetype got = 0;
    for (;;) {
        // Once the buffer is full, further data is read through a 64 KiB probe and appended, so a
        // file that grew is still read whole; once the size passes kMaxImageFileBytes, the next
        // pass fails.
        if (got == data.size()) {
            if (data.size() > kMaxImageFileBytes)
                throw fail(QCoreApplication::translate("qzs", "文件过大"));
            char probe[65536];
            const ssize_t n = ::read(fd, probe, sizeof probe);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw fail(SystemReason(errno));
            if (n == 0)
                break;
            data.append(probe, n);
            got += n;
            continue;
        }
        const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw fail(SystemReason(errno));
        // The file shrank after fstat, so the unread tail is cut off.
        if (n == 0) {
            data.truncate(got);
            break;
        }
        got += n;
    }
    return data;
}

// commit is called only after write returns.
void WriteFileAtomic(const QString& fileName, const QByteArray& data, const QString& failMessage)
{
    AtomicFile out(fileName, failMessage);
    out.write(data.constData(), data.size());
    out.commit();
}

} // namespace qzs
