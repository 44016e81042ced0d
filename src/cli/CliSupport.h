#pragma once
// Shared pieces of the command-line commands: argument reading, design set-up and the
// rendering of one seal file.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace qzs {
class SealComposition;
}

// A usage error: printed with the usage line, exit code 2.
struct UsageError {
    QString message;
};

// Reads "--name value" options; flags have no value.
class ArgReader {
public:
    ArgReader(const QStringList& args, const QStringList& valued, const QStringList& flags);
    QString value(const QString& name, const QString& def = {}) const;
    QStringList values(const QString& name) const;
    bool has(const QString& name) const;
    const QStringList& positional() const { return m_positional; }
    int intValue(const QString& name, int def, int lo, int hi) const;

private:
    std::vector<std::pair<QString, QString>> m_options;
    QStringList m_positional;
};

// The design a first start shows, then the settings file, the slot and the changes.
void SetUpDesign(qzs::SealComposition& c, const QString& settingsFile, const QString& storeFile,
                 const QString& slot, const std::vector<std::pair<QString, QString>>& changes);
// KEY=VALUE pairs of --set.
std::vector<std::pair<QString, QString>> ParseSets(const QStringList& sets);

struct RenderOptions {
    bool noCrop = false;
    bool binarize = false;
    int threshold = -1; // -1: the design's threshold
    bool cropSetting = true; // "image"/"cut" of the settings file
};
void RenderSealFile(qzs::SealComposition& c, const QString& out, const RenderOptions& o);

// Runs a command body, turning errors into messages and exit codes.
template <class F> int RunCommand(F&& body);
int ReportError(const QString& message);
int ReportUsage(const QString& message);

template <class F> int RunCommand(F&& body)
{
    try {
        return body();
    } catch (const UsageError& e) {
        return ReportUsage(e.message);
    } catch (const std::exception& e) {
        return ReportError(QString::fromUtf8(e.what()));
    }
}
