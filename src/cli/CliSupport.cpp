#include "cli/CliSupport.h"

#include "elements/QzTypes.h"
#include "formats/FormatSlots.h"
#include "formats/FormatStore.h"
#include "formats/FormatValues.h"
#include "formats/TFastIniFile.h"
#include "seal/SaveSeal.h"
#include "seal/SealComposition.h"

#include <QFileInfo>
#include <cstdio>

using namespace qzs;

ArgReader::ArgReader(const QStringList& args, const QStringList& valued, const QStringList& flags)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (valued.contains(a)) {
            if (i + 1 >= args.size())
                throw UsageError{a + " needs a value"};
            m_options.emplace_back(a, args[++i]);
        } else if (flags.contains(a)) {
            m_options.emplace_back(a, QString());
        } else if (a.startsWith("-") && a.size() > 1) {
            throw UsageError{"unknown option " + a};
        } else {
            m_positional << a;
        }
    }
}

QString ArgReader::value(const QString& name, const QString& def) const
{
    QString v = def;
    for (const auto& [k, val] : m_options)
        if (k == name)
            v = val;
    return v;
}

QStringList ArgReader::values(const QString& name) const
{
    QStringList out;
    for (const auto& [k, val] : m_options)
        if (k == name)
            out << val;
    return out;
}

bool ArgReader::has(const QString& name) const
{
    for (const auto& o : m_options)
        if (o.first == name)
            return true;
    return false;
}

int ArgReader::intValue(const QString& name, int def, int lo, int hi) const
{
    if (!has(name))
        return def;
    bool ok = false;
    const int v = value(name).toInt(&ok);
    if (!ok || v < lo || v > hi)
        throw UsageError{name + " takes a whole number from " + QString::number(lo) + " to " + QString::number(hi)};
    return v;
}

std::vector<std::pair<QString, QString>> ParseSets(const QStringList& sets)
{
    std::vector<std::pair<QString, QString>> out;
    for (const QString& s : sets) {
        const int eq = s.indexOf('=');
        if (eq <= 0)
            throw UsageError{"--set takes KEY=VALUE, not '" + s + "'"};
        out.emplace_back(s.left(eq), s.mid(eq + 1));
    }
    return out;
}

static void requireFile(const QString& file)
{
    if (!QFileInfo(file).isFile())
        throw QzError("文件不存在!" + file);
}

void SetUpDesign(SealComposition& c, const QString& settingsFile, const QString& storeFile, const QString& slot,
                 const std::vector<std::pair<QString, QString>>& changes)
{
    if (!settingsFile.isEmpty()) {
        requireFile(settingsFile);
        LoadFormat(c, TFastIniFile(settingsFile), "0");
    } else {
        // A first start: the settings file holds no design yet.
        LoadFormat(c, TFastIniFile(), "0");
    }
    if (!storeFile.isEmpty()) {
        requireFile(storeFile);
        LoadFormat(c, TFastIniFile(storeFile), slot);
    }
    if (changes.empty())
        return;
    // Every key goes the way a stored design takes: write the design into a section,
    // change the keys there and load it back.
    TFastIniFile scratch;
    const QString s = "set";
    SaveFormat(c, scratch, s, "set");
    for (const auto& [key, value] : changes) {
        if (key.compare("first", Qt::CaseInsensitive) == 0 || key.compare("name", Qt::CaseInsensitive) == 0
            || !scratch.ValueExists(s, key))
            throw UsageError{"unknown key '" + key + "'"};
        if (IsTextKey(key))
            WriteEncodedText(scratch, s, key, value);
        else if (IsPathKey(key))
            WritePath(scratch, s, key, value);
        else
            scratch.WriteString(s, key, value);
    }
    LoadFormat(c, scratch, s);
}

void RenderSealFile(SealComposition& c, const QString& out, const RenderOptions& o)
{
    c.binarizedSave = o.binarize;
    SealOutputOptions opt = OutputOptionsOf(c);
    c.binarizedSave = false;
    opt.crop = o.cropSetting && !o.noCrop;
    if (o.threshold >= 0)
        opt.threshold = o.threshold;
    c.Generate();
    SaveSealAs(c, out, opt, [](const QString&) { return true; }, [](const QString& text) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    });
}

int ReportError(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    return 1;
}

int ReportUsage(const QString& message)
{
    std::fprintf(stderr, "qzstampora-cli: %s (see qzstampora-cli --help)\n", message.toUtf8().constData());
    return 2;
}
