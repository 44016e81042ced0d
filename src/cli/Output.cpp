/*
 * Turns a command's IN and OUT arguments into files it can read and write. ResolveOutput fixes
 * OUT's type from --format and the name, and RefuseOwnInputs and ReadToolFiles check OUT before
 * any work is done. WriteOutput then runs the caller's writer either on the target path or, for
 * "-", on a file in a fresh temporary folder that copyToStdout streams to standard output.
 * RenderSealFile and WriteToolPicture are the two writers built on WriteOutput. InputFile does the
 * reverse for IN: it spools standard input into a temporary file whose path the loaders read
 * instead.
 */
#include "cli/Output.h"
#include "cli/CliSupport.h"

#include "elements/QzTypes.h"
#include "formats/SafeFile.h"
#include "raster/ImageWriters.h"
#include "raster/RasterCommon.h"
#include "raster/SafeSave.h"
#include "seal/SaveSeal.h"
#include "seal/SealComposition.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

using namespace qzs;

namespace {

// ".png, .bmp, .jpg, .jpeg ..." for the types allowed.
QString namesOf(const QStringList& allowed, const QString& prefix)
{
    // Walks kImageTypeNames in its own order, so the list follows that table rather than
    // `allowed`, and a type with several entries there gives one name for each entry.
    QStringList names;
    for (const ImageTypeName& t : kImageTypeNames)
        if (allowed.contains(QLatin1String(t.type)))
            names << prefix + QLatin1String(t.extension);
    return names.join(", ");
}

QString saveFailed() { return QCoreApplication::translate("cli", "图像保存失败!"); }

void copyToStdout(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw QzError(saveFailed() + "-\r\n" + in.errorString());
    QByteArray chunk;
    // Reads in 1 MiB pieces until read returns nothing, which happens both at the end of the file
    // and on a read error; the error check after the loop tells the two apart.
    while (!(chunk = in.read(1 << 20)).isEmpty())
        if (std::fwrite(chunk.constData(), 1, size_t(chunk.size()), stdout) != size_t(chunk.size()))
            throw QzError(saveFailed() + "-\r\n" + SystemReason(errno));
    if (in.error() != QFileDevice::NoError)
        throw QzError(saveFailed() + "-\r\n" + in.errorString());
    // fwrite may leave bytes in stdout's buffer; flushing here makes a failing write, such as a
    // full disk or a closed pipe, an error of this command instead of one lost at exit.
    if (std::fflush(stdout) != 0)
        throw QzError(saveFailed() + "-\r\n" + SystemReason(errno));
}

} // namespace

const QStringList& SealFileTypes()
{
    static const QStringList types = {"png", "bmp", "jpg", "tif", "gif", "svg", "pdf"};
    return types;
}

const QStringList& PictureFileTypes()
{
    static const QStringList types = {"png", "bmp", "jpg", "tif", "gif"};
    return types;
}

QString FileTypeOfName(const QString& fileName) { return ImageTypeOfName(fileName); }

QString FileTypeOfFormat(const QString& format) { return ImageTypeOfExtension(format); }

OutputTarget ResolveOutput(const QString& out, const QString& format, const QStringList& allowed)
{
    QString formatType;
    // A null format means no --format was given; a given but empty one still goes through the
    // lookup and, naming no allowed type, is refused.
    if (!format.isNull()) {
        formatType = FileTypeOfFormat(format);
        if (!allowed.contains(formatType))
            throw UsageError{QCoreApplication::translate("cli", "--format %1 is no type this command writes; the types are %2")
                                 .arg(format, namesOf(allowed, QString()))};
    }
    // Standard output has no name to tell a type, so it is PNG unless --format says otherwise: "-"
    // with --format jpeg gives type "jpg".
    if (out == QLatin1String("-"))
        return {out, formatType.isEmpty() ? QStringLiteral("png") : formatType};
    const QString nameType = FileTypeOfName(out);
    if (!nameType.isEmpty() && !allowed.contains(nameType))
        throw UsageError{QCoreApplication::translate("cli", "'%1' names a type this command does not write; the types are %2")
                             .arg(out, namesOf(allowed, "."))};
    // When both are given they must agree after mapping: out.jpg with --format png is refused,
    // while out.jpg with --format jpeg is accepted, since both map to "jpg".
    if (!nameType.isEmpty() && !formatType.isEmpty() && nameType != formatType)
        throw UsageError{QCoreApplication::translate("cli", "'%1' names the type %2, --format says %3").arg(out, nameType, formatType)};
    if (nameType.isEmpty() && formatType.isEmpty())
        throw UsageError{QCoreApplication::translate("cli", "the name '%1' tells no file type: end it in %2, or give --format TYPE")
                             .arg(out, namesOf(allowed, "."))};
    return {out, nameType.isEmpty() ? formatType : nameType};
}

void RefuseOwnInputs(const OutputTarget& out, const QString& storeFile, const QString& settingsFile)
{
    if (out.toStdout())
        return;
    if (!storeFile.isEmpty() && SameFile(out.path, storeFile))
        throw QzError(QCoreApplication::translate("cli", "不能覆盖格式文件!") + out.path);
    if (!settingsFile.isEmpty() && SameFile(out.path, settingsFile))
        throw QzError(QCoreApplication::translate("cli", "不能覆盖设置文件!") + out.path);
}

void WriteOutput(const OutputTarget& out, const std::function<void(const QString&)>& write)
{
    if (!out.toStdout()) {
        write(out.path);
        return;
    }
    // A folder rather than a bare temporary file lets the writer create a file whose name ends in
    // the type's extension; the folder and its file are removed when dir goes out of scope, after
    // the copy.
    QTemporaryDir dir(QDir::tempPath() + "/qzstampora-XXXXXX");
    if (!dir.isValid())
        throw QzError(saveFailed() + out.path + "\r\n" + dir.errorString());
    const QString file = dir.filePath("seal." + out.type);
    ShowPathAs(file, out.path);
    write(file);
    copyToStdout(file);
}

void RenderSealFile(SealComposition& c, const OutputTarget& out, const RenderOptions& o)
{
    // binarizedSave is set only for OutputOptionsOf to read and is reset right after, so the
    // composition is left as it came.
    c.binarizedSave = o.binarize;
    SealOutputOptions opt = OutputOptionsOf(c);
    c.binarizedSave = false;
    opt.crop = o.cropSetting && !o.noCrop;
    if (o.threshold >= 0)
        opt.threshold = o.threshold;
    c.Generate();
    WriteOutput(out, [&](const QString& path) {
        SaveSealAs(
            c, path, opt, [](const QString&) { return true; },
            [](const QString& text) { std::fprintf(stderr, "qzstampora-cli: %s\n", TerminalText(text).constData()); },
            out.type);
    });
}

ToolFiles ReadToolFiles(const CommandLine& a, const QString& command, const QStringList& types,
                        const QString& storeFile, const QString& settingsFile)
{
    if (a.positional().size() != 2)
        throw UsageError{QCoreApplication::translate("cli", "%1 needs IN and OUT").arg(command)};
    ToolFiles files{a.positional()[0], ResolveOutput(a.positional()[1], a.value("format"), types)};
    RefuseOwnInputs(files.out, storeFile, settingsFile);
    // Standard output needs no replace check; a file target is checked here, so one that cannot be
    // replaced fails before the tool does any work.
    if (!files.out.toStdout())
        ResolveSaveTarget(files.out.path, saveFailed());
    return files;
}

void WriteToolPicture(const QImage& image, const OutputTarget& out, int dpi)
{
    if (image.isNull())
        throw QzError(saveFailed() + out.path);
    WriteOutput(out, [&](const QString& path) {
        ImageFileOptions o;
        o.transparent = true;
        o.keyColor = clWhite;
        o.dpi = dpi;
        WriteImageFileByType(To24Bit(image), path, out.type, o);
    });
}

InputFile::InputFile(const QString& arg) : m_path(arg)
{
    if (arg != QLatin1String("-"))
        return;
    const QString failed = QCoreApplication::translate("cli", "文件读取失败!") + "-";
    m_temp = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/qzstampora-stdin-XXXXXX");
    if (!m_temp->open())
        throw QzError(failed + "\r\n" + m_temp->errorString());
    m_path = m_temp->fileName();
    ShowPathAs(m_path, arg);
    // Beyond the largest picture the loaders take there is no need to read on: the
    // loader refuses the file by its size.
    qint64 total = 0;
    std::vector<char> buffer(1 << 20);
    // The test comes before each read, so the loop stops only after a piece has taken total past
    // kMaxImageFileBytes. The file then holds at most one 1 MiB piece beyond the limit, enough for
    // the loader to refuse it by size, and the rest of standard input is left unread.
    while (total <= kMaxImageFileBytes) {
        const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        // A read interrupted by a signal is retried rather than taken as a failure.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw QzError(failed + "\r\n" + SystemReason(errno));
        if (n == 0)
            break;
        if (m_temp->write(buffer.data(), n) != n)
            throw QzError(failed + "\r\n" + m_temp->errorString());
        total += n;
    }
    // Flushing puts the bytes in the file before a loader opens it by path; the file stays open
    // and is removed with m_temp.
    if (!m_temp->flush())
        throw QzError(failed + "\r\n" + m_temp->errorString());
}

InputFile::~InputFile() = default;
