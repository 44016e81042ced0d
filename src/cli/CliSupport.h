#pragma once
// Shared pieces of the command-line commands: option parsing, design set-up with the
// checks of stored keys and values, and the error report.
#include "elements/QzTypes.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace qzs {
class SealComposition;
class TFastIniFile;
}

// A usage error: printed with a pointer to the help, exit code 2.
struct UsageError {
    QString message;
};

// One option of a command: its names ("o", "store"), and the name of its value when it
// takes one.
struct OptionSpec {
    QStringList names;
    QString valueName;
};

// The options and arguments after a command's name: "--opt VALUE", "--opt=VALUE", "--"
// ending the options; an unknown option or a missing value is a usage error.
class CommandLine {
public:
    CommandLine(const QString& command, const QStringList& args, const std::vector<OptionSpec>& options);
    QString value(const QString& name, const QString& def = {}) const;
    QStringList values(const QString& name) const;
    bool has(const QString& name) const;
    const QStringList& positional() const { return m_positional; }
    // A whole number in [lo, hi]; otherwise a usage error naming the option and the range.
    int intValue(const QString& name, int def, int lo, int hi) const;
    // The same with the range of a number field of the parameter table.
    int fieldValue(const QString& name, int def, const QString& control) const;

private:
    std::unique_ptr<QCommandLineParser> m_parser;
    QStringList m_positional;
};

// The design a first start shows, then the settings file, the store's slot and the
// changes. A store must hold formats and the slot must not be empty; every change must
// name a key of a stored design with a value its control can hold (usage errors).
void SetUpDesign(qzs::SealComposition& c, const QString& settingsFile, const QString& storeFile,
                 const QString& slot, const std::vector<std::pair<QString, QString>>& changes);
// One change as SetUpDesign makes it: into a section that holds the whole design (saved
// by SaveFormat), to be loaded back.
void WriteDesignChange(qzs::TFastIniFile& scratch, const QString& section, const QString& key, const QString& value);
// KEY=VALUE pairs of --set.
std::vector<std::pair<QString, QString>> ParseSets(const QStringList& sets);

// DESIGN of a command: --store FILE --slot N, --settings FILE, --set KEY=VALUE...
struct DesignOptions {
    QString store, slot, settings;
    std::vector<std::pair<QString, QString>> changes;
};
const std::vector<OptionSpec>& DesignOptionSpecs();
// Usage errors for --store without --slot and the reverse, and for every change a
// stored design cannot take.
DesignOptions ReadDesignOptions(const CommandLine& a);
void SetUpDesign(qzs::SealComposition& c, const DesignOptions& d);

// A key a stored design has (letter case aside), "first" and "name" excluded.
bool IsDesignKey(const QString& key);
// Why `value` cannot be given to `key` (a sentence naming key, value and what is
// allowed), or empty when it can.
QString DesignValueFault(const QString& key, const QString& value);

// A format store: a file holding at least one format. Raises the program's error.
void RequireFormatStore(const QString& storeFile);
// The same, and the slot holds a format.
void RequireFormatSlot(const QString& storeFile, const QString& slot);

// Runs a command body, turning errors into messages and exit codes.
template <class F> int RunCommand(F&& body);
int ReportError(const QString& message);
int ReportUsage(const QString& message);
// Errors name `path` as `shown` (a temporary file standing for standard input or output).
void ShowPathAs(const QString& path, const QString& shown);
// A message for the terminal: names as their bytes were given, one line break style.
QByteArray TerminalText(const QString& message);

template <class F> int RunCommand(F&& body)
{
    try {
        return body();
    } catch (const UsageError& e) {
        return ReportUsage(e.message);
    } catch (const qzs::QzError& e) {
        return ReportError(e.message());
    } catch (const std::exception& e) {
        return ReportError(QString::fromUtf8(e.what()));
    }
}
