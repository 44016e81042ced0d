#pragma once
// Where a command's pictures come from and go to: files or "-" (standard input and
// output), the type of an output by its name or --format, and the refusal to write
// over the command's own inputs.
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTemporaryFile;
namespace qzs {
class SealComposition;
}

// The types an output may have, by their own extension: png bmp jpg tif gif svg pdf.
const QStringList& SealFileTypes();
// The raster ones, for the image tools.
const QStringList& PictureFileTypes();

// The type a name or a --format value stands for ("jpeg", "JPE" -> "jpg"), or empty.
QString FileTypeOfName(const QString& fileName);
QString FileTypeOfFormat(const QString& format);

struct OutputTarget {
    QString path; // "-": standard output
    QString type; // one of SealFileTypes()
    bool toStdout() const { return path == QLatin1String("-"); }
};

// The type of OUT: from --format, else from the name's extension (any letter case);
// standard output is PNG unless --format says otherwise. A name that tells no type (or
// one the command cannot write) without --format, an unknown --format, or a --format
// that contradicts the name, is a usage error listing the types.
OutputTarget ResolveOutput(const QString& out, const QString& format, const QStringList& allowed);

// Refuses (the program's error) an output that is the command's store or settings file
// under any spelling; empty inputs are not given.
void RefuseOwnInputs(const OutputTarget& out, const QString& storeFile, const QString& settingsFile);

// Writes the output through `write(path)`, which writes a file of out.type at path:
// the target itself, or for standard output a file in a private folder that is then
// copied out.
void WriteOutput(const OutputTarget& out, const std::function<void(const QString&)>& write);

struct RenderOptions {
    bool noCrop = false;
    bool binarize = false;
    int threshold = -1;      // -1: the design's threshold
    bool cropSetting = true; // "image"/"cut" of the settings file
};
// Generates the seal and writes it as "保存图章" does, without questions.
void RenderSealFile(qzs::SealComposition& c, const OutputTarget& out, const RenderOptions& o);

// IN and OUT of an image tool (the two arguments), OUT checked before any work: a usage
// error for a type it cannot write, the error for one of the inputs or a target that
// cannot be replaced.
struct ToolFiles {
    QString in;
    OutputTarget out;
};
class CommandLine;
ToolFiles ReadToolFiles(const CommandLine& a, const QString& command, const QStringList& types,
                        const QString& storeFile = {}, const QString& settingsFile = {});
// A tool's picture as the tools save it: PNG and GIF keep white transparent; the
// resolution goes into the file.
void WriteToolPicture(const QImage& image, const OutputTarget& out, int dpi);

// IN of a command: a file, or "-" read from standard input into a temporary file.
class InputFile {
public:
    explicit InputFile(const QString& arg);
    ~InputFile();
    const QString& path() const { return m_path; }

private:
    std::unique_ptr<QTemporaryFile> m_temp;
    QString m_path;
};
