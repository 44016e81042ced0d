#pragma once
// Small things every raster file needs: colour conversion between the stored
// 0x00BBGGRR form and Qt's ARGB, the "24-bit" bitmap form, decoding limits and
// atomic file output.
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>
#include "elements/QzTypes.h"

namespace qzs {

// Stored colour 0x00BBGGRR -> opaque QRgb 0xFFRRGGBB.
inline QRgb TColorToRgb(TColor c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
inline TColor RgbToTColor(QRgb rgb)
{
    return TColor(qRed(rgb)) | (TColor(qGreen(rgb)) << 8) | (TColor(qBlue(rgb)) << 16);
}

// "24-bit": no alpha. Converting just drops alpha, as setting a bitmap's pixel
// format does; transparent pixels keep their colour values.
QImage To24Bit(const QImage& image);
// "32-bit": straight (non-premultiplied) ARGB.
QImage To32Bit(const QImage& image);
bool Is32Bit(const QImage& image);
// A white 24-bit bitmap of the given size ("a freshly sized bitmap is white").
// Sizes below 1 give an empty (null) bitmap.
QImage NewWhiteBitmap(int width, int height);

// Limits for pictures from outside: a header may announce anything, we only
// allocate what fits below these.
constexpr int kMaxImageSide = 32767;
// Every picture the program itself writes must read back: the largest seal (900 mm at
// 500 dpi, 17727 pixels square) turned by 45°, its widest, is 25068 pixels square.
constexpr long long kMaxImagePixels = 25070LL * 25070;
constexpr long long kMaxImageFileBytes = 1024LL * 1024 * 1024;
bool ImageSizeAllowed(long long width, long long height);

// A small file never makes us allocate far more than the pixels it can hold: every
// format's best compression gives at most pixelsPerByte pixels per byte of file, and
// a picture of up to kPlausibleFloorPixels is always believed.
constexpr long long kPlausibleFloorPixels = 1024LL * 1024;
bool PixelsPlausible(long long width, long long height, long long fileBytes, long long pixelsPerByte);

// Pixels per inch of the screen, used where a file states no resolution.
int ScreenPixelsPerInch();

// Writes a file through a temporary file in the target's folder that is renamed over
// the target only on commit(); an uncommitted temporary is removed. See SafeSave.h
// for what may be replaced and how. Errors raise failMessage + target (+ the
// system's reason).
class AtomicFile {
public:
    explicit AtomicFile(const QString& target, const QString& failMessage = QCoreApplication::translate("qzs", "图像保存失败!"));
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // The temporary file, open for reading and writing (for libraries that take an fd).
    int fd() const { return m_fd; }
    // Local path of the temporary file (for libraries that open by name).
    QString tempPath() const;
    // The file that is replaced, after following links.
    QString targetPath() const;
    // Permission bits of the file when it is new, less the umask (default 0666 less
    // the umask); a replaced file keeps its own.
    void setNewFileMode(unsigned mode);
    void write(const char* data, qint64 size);
    // Raises the save's message with the reason for errno err (none for 0).
    [[noreturn]] void fail(int err) const;
    void commit();
private:
    // Grouped commits (below) take a finished temporary file over by moving it.
    friend class DeferCommits;
    friend std::vector<QString> CommitTogether(std::vector<std::unique_ptr<AtomicFile>>& files);
    AtomicFile(AtomicFile&&) = default;
    bool m_synced = false; // the content is on disk already: commit() only renames
    QString m_userPath;
    QString m_fail;
    QByteArray m_target;
    QByteArray m_folder;
    QByteArray m_temp;
    int m_fd = -1;
    bool m_keepMode = false;
    unsigned m_mode = 0;
    int m_newMode = -1;
    unsigned m_owner = 0;
    unsigned m_group = 0;
    bool m_done = false;
};

// Opens a file from outside for reading by its byte name, only when it is a regular
// file (a pipe is never waited on); -1 and the reason ("不是普通文件", the system's
// words) when not; err gets the errno of a name that cannot be looked up (ENOENT ...),
// else 0.
int OpenRegularFile(const QString& fileName, QString& reason, int* err = nullptr);
QString NotRegularReason();
// A picture about to be read is a regular file we may read: else "文件不存在!" + the name
// for a name that is not there, failMessage + the name + the reason otherwise (a file we
// may not read, a pipe, a folder is no invalid picture: the user learns why).
void RequireReadableFile(const QString& fileName, const QString& failMessage);

// Grouped commits, for many small files at once (a batch): one wait for the disk for
// all of them instead of one per file, with the same promise. While a DeferCommits lives
// on a thread, AtomicFile::commit() on that thread neither syncs nor renames: the finished
// temporary file (still held, so no sweep takes it) goes into `into`. CommitTogether then
// puts the content of all of them on disk with one call per file system (syncfs; one
// fdatasync per file where that fails), renames each over its target in order, and syncs
// each folder once. A file left in `into` unrenamed is removed with it.
class DeferCommits {
public:
    explicit DeferCommits(std::vector<std::unique_ptr<AtomicFile>>& into);
    ~DeferCommits();
    DeferCommits(const DeferCommits&) = delete;
    DeferCommits& operator=(const DeferCommits&) = delete;
    // Called by AtomicFile::commit(): true when the file was taken over.
    static bool Take(AtomicFile& file);

private:
    std::vector<std::unique_ptr<AtomicFile>>* m_previous;
};
// Returns, per file, empty when it replaced its target, else the error message (the
// target is then as it was). `files` is empty afterwards.
std::vector<QString> CommitTogether(std::vector<std::unique_ptr<AtomicFile>>& files);

// Whole-file helpers; both raise the message given with the file name appended, and
// the system's reason where there is one.
QByteArray ReadWholeFile(const QString& fileName, const QString& failMessage);
void WriteFileAtomic(const QString& fileName, const QByteArray& data, const QString& failMessage);

} // namespace qzs
