/*
 * Keeps the last decoded picture for each of two uses, so an unchanged file is decoded once. A
 * file counts as unchanged when its stat() stamp matches the kept one. Each call locks its use's
 * slot, stamps the file, and either returns the kept image or decodes again through the loader it
 * was given. A loader that throws leaves the slot empty. Both slots are function statics, shared
 * by every caller for the life of the process.
 */
#include "raster/PictureCache.h"

#include "raster/NativePath.h"
#include "raster/PictureLoad.h"

#include <atomic>
#include <mutex>
#include <sys/stat.h>

namespace qzs {

namespace {

// Two stamps are equal only when the native name, device, inode, size and both change times match
// to the nanosecond. Any difference forces a decode.
struct Stamp {
    QByteArray path;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    long long ctimeNs = 0;
    bool operator==(const Stamp&) const = default;
};

// Returns false for a name with no native bytes or one that stat() cannot reach. The caller then
// decodes without keeping the result.
bool StampOf(const QString& fileName, Stamp& s)
{
    s.path = NativePath(fileName);
    struct stat st {};
    if (s.path.isEmpty() || ::stat(s.path.constData(), &st) != 0)
        return false;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtimeNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    s.ctimeNs = (long long)st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
    return true;
}

std::atomic<int> g_decodes{0};

// One picture per use: the external picture and the outline picture each keep their last.
struct Slot {
    std::mutex lock;
    Stamp stamp;
    bool valid = false;
    QImage image;
    float dpi = 0;

    template <class Load> QImage get(const QString& fileName, float& dpi, Load load)
    {
        const std::lock_guard<std::mutex> hold(lock);
        Stamp now;
        // Stamped before reading: a file changed while it is read is read again next time.
        const bool stamped = StampOf(fileName, now);
        if (stamped && valid && stamp == now) {
            dpi = this->dpi;
            return image;
        }
        // Cleared before loading, so a loader that throws leaves nothing stale behind. The
        // lock_guard still releases the mutex as the exception leaves.
        valid = false;
        image = QImage();
        QImage loaded = load(dpi);
        ++g_decodes;
        // A file that could not be stamped is decoded and returned but not kept, so the next call
        // decodes it again. One slot holds one file, so alternating two names through it decodes
        // both every time.
        if (stamped) {
            stamp = now;
            image = loaded;
            this->dpi = dpi;
            valid = true;
        }
        return loaded;
    }
};

Slot& ExternalSlot()
{
    static Slot slot;
    return slot;
}

Slot& OutlineSlot()
{
    static Slot slot;
    return slot;
}

} // namespace

bool PictureFileExists(const QString& fileName)
{
    const QByteArray name = NativePath(fileName);
    struct stat st {};
    return !name.isEmpty() && ::stat(name.constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

float LoadPictureFileCached(const QString& fileName, QImage& bitmap)
{
    float dpi = 0;
    bitmap = ExternalSlot().get(fileName, dpi, [&](float& d) {
        QImage loaded;
        d = LoadPictureFile(fileName, loaded, QImage::Format_RGB32);
        return loaded;
    });
    return dpi;
}

QImage LoadPictureKeepingAlphaCached(const QString& fileName)
{
    float unused = 0;
    return OutlineSlot().get(fileName, unused, [&](float&) { return LoadPictureKeepingAlpha(fileName); });
}

int PictureCacheDecodes()
{
    return g_decodes.load();
}

} // namespace qzs
