/*
 * Parses a command's options, checks every --set KEY=VALUE change against a table of design keys
 * and the ranges of their controls, builds a SealComposition from a settings file, a store slot
 * and those changes, and prints error reports. ReadDesignOptions turns a CommandLine into
 * DesignOptions; SetUpDesign then loads the settings design from section "0", lays the store's
 * slot over it, and applies the changes by saving the design into a scratch section, editing it
 * and loading it back. The key table is built once, on first use, with ranges taken from
 * ParamTable. Every report passes through TerminalText, which swaps each path registered by
 * ShowPathAs for the name the user should see.
 */
#include "cli/CliSupport.h"

#include "elements/QzTypes.h"
#include "formats/FormatSlots.h"
#include "formats/FormatStore.h"
#include "formats/FormatValues.h"
#include "formats/TFastIniFile.h"
#include "raster/NativePath.h"
#include "seal/ParamTable.h"
#include "seal/SealComposition.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <cstdio>
#include <sys/stat.h>

using namespace qzs;

namespace {

// One-letter names get a single dash and longer ones two, so "o" prints as -o and "slot" as
// --slot.
QString optionName(const QString& name) { return (name.size() == 1 ? "-" : "--") + name; }

bool isRegularFile(const QString& path)
{
    struct stat st {};
    // False both when stat fails and when the path names a directory or any other non-regular
    // file.
    return ::stat(NativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

void requireFile(const QString& file)
{
    // The thrown QzError carries the translated message followed by the file name.
    if (!isRegularFile(file))
        throw QzError(QCoreApplication::translate("cli", "文件不存在!") + file);
}

} // namespace

// Options with a value name take a value; the others are plain switches. A parse failure, such as
// an unknown option or a missing value, becomes a UsageError with the parser's own text.
CommandLine::CommandLine(const QString& command, const QStringList& args, const std::vector<OptionSpec>& options)
    : m_parser(std::make_unique<QCommandLineParser>())
{
    for (const OptionSpec& o : options) {
        QCommandLineOption option(o.names);
        if (!o.valueName.isEmpty())
            option.setValueName(o.valueName);
        m_parser->addOption(option);
    }
    // QCommandLineParser treats the first element as the program name and skips it, so the command
    // is folded into that element and every string of args is parsed.
    if (!m_parser->parse(QStringList{"qzstampora-cli " + command} + args))
        throw UsageError{m_parser->errorText()};
    m_positional = m_parser->positionalArguments();
}

QString CommandLine::value(const QString& name, const QString& def) const
{
    // def is used only when the option is absent; "--opt=" sets it to an empty value, which is
    // returned as is.
    return m_parser->isSet(name) ? m_parser->value(name) : def;
}

QStringList CommandLine::values(const QString& name) const { return m_parser->values(name); }

bool CommandLine::has(const QString& name) const { return m_parser->isSet(name); }

// The pattern allows only an optional sign and decimal digits, and the ok flag catches overflow.
// The range is compared while the value is still a qlonglong, so the int cast cannot truncate.
// Example: "--slot 7" with lo 1 and hi 10 gives 7, while "12" or "7x" throws "--slot takes a whole
// number from 1 to 10, not '12'".
int CommandLine::intValue(const QString& name, int def, int lo, int hi) const
{
    if (!has(name))
        return def;
    const QString text = value(name);
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!ok || !whole.match(text).hasMatch() || v < lo || v > hi)
        throw UsageError{QCoreApplication::translate("cli", "%1 takes a whole number from %2 to %3, not '%4'")
                             .arg(optionName(name))
                             .arg(lo)
                             .arg(hi)
                             .arg(text)};
    return int(v);
}

int CommandLine::fieldValue(const QString& name, int def, const QString& control) const
{
    // The range is the control's minimum and maximum in the parameter table.
    const ParamDef& p = ParamTable::instance().at(control);
    return intValue(name, def, p.minimum, p.maximum);
}

// Each entry is split at its first '=', so "a=b=c" gives key "a" and value "b=c", and "k=" keeps
// an empty value. A missing '=' or an empty key ("=5") is a usage error. Order and repeated keys
// are kept as given.
std::vector<std::pair<QString, QString>> ParseSets(const QStringList& sets)
{
    std::vector<std::pair<QString, QString>> out;
    for (const QString& s : sets) {
        const int eq = s.indexOf('=');
        if (eq <= 0)
            throw UsageError{QCoreApplication::translate("cli", "--set takes KEY=VALUE, not '%1'").arg(s)};
        out.emplace_back(s.left(eq), s.mid(eq + 1));
    }
    return out;
}

// ---- the keys of a stored design and the values their controls hold ----

namespace {

// The kind of value a key holds; it selects both the check in holds and the wording in
// allowedText.
enum class ValueForm { Number, Flag, List, Text, Colour, Font, Path };

struct KeyRule {
    // The default form, Path, accepts any value.
    ValueForm form = ValueForm::Path;
    int lo = 0, hi = 0;               // number, list; text: the longest
    const QStringList* items = nullptr; // list
};

// A limited field uses its own range. Otherwise the range is what fits into typingLimit typed
// places, with a minus sign taking one of them: a limit of 3 gives top 1000 and a range from -99
// to 999.
KeyRule numberOf(const QString& control)
{
    const ParamDef& p = ParamTable::instance().at(control);
    if (p.limited)
        return {ValueForm::Number, p.minimum, p.maximum};
    // A field without a range holds what can be typed into it.
    int top = 1;
    for (int i = 0; i < p.typingLimit; ++i)
        top *= 10;
    return {ValueForm::Number, -(top / 10 - 1), top - 1};
}

KeyRule listOf(const QString& control, const QStringList& items)
{
    // Item numbers run from 0 to the control's maximum. The rule keeps only the address of items,
    // so the list must live as long as the key table.
    return {ValueForm::List, 0, ParamTable::instance().at(control).maximum, &items};
}

// The control's maximum is the longest allowed text, counted in characters.
KeyRule textOf(const QString& control) { return {ValueForm::Text, 0, ParamTable::instance().at(control).maximum}; }

// Flags are numbers from 0 to 1, checked like any other number.
const KeyRule kFlag{ValueForm::Flag, 0, 1};
const KeyRule kColour{ValueForm::Colour};
const KeyRule kFont{ValueForm::Font};
const KeyRule kPath{ValueForm::Path};

// Every key a format section holds, as the format load reads it, lower case.
const QHash<QString, KeyRule>& keyRules()
{
    // Built on the first call; every key is lower case, so callers lower a key before looking it
    // up. Keys are matched literally, so each spelling here must stay exactly as the stored format
    // has it.
    static const QHash<QString, KeyRule> rules = [] {
        QHash<QString, KeyRule> r;
        auto n = [](int i) { return QString::number(i); };
        r.insert("imgqxd", numberOf("se_qxd"));
        r.insert("xzjd", numberOf("se_xzjd"));
        r.insert("tmd", numberOf("e_tmd"));
        r.insert("color", kColour);
        r.insert("tm", kFlag);
        // Frames are numbered 1 to 4 in their key names.
        for (int f = 1; f <= 4; ++f) {
            const FrameControlNames& c = FrameControls(f);
            r.insert("frame_width" + n(f), numberOf(c.width));
            r.insert("frame_height" + n(f), numberOf(c.height));
            r.insert("frame_line_width" + n(f), numberOf(c.lineWidth));
            r.insert("frame_type" + n(f), listOf(c.kind, FrameKindItems()));
            r.insert("frame_color" + n(f), kColour);
            r.insert("left_frame" + n(f), numberOf(c.x));
            r.insert("top_frame" + n(f), numberOf(c.y));
            r.insert("frame_ph_" + n(f), kFlag);
        }
        // The two star sets are numbered 0 and 1 in their key names; StarControls gets true for
        // set 0.
        for (int k = 0; k < 2; ++k) {
            const StarControlNames& c = StarControls(k == 0);
            r.insert("star_visible" + n(k), kFlag);
            r.insert("star_replace" + n(k), kFlag);
            r.insert("star_font" + n(k), kFont);
            r.insert("star_postion" + n(k), kFlag); // 0: the seal's centre, 1: a place of its own
            r.insert("star_position_x" + n(k), numberOf(c.x));
            r.insert("star_position_y" + n(k), numberOf(c.y));
            r.insert("star_rotation" + n(k), numberOf(c.rotation));
        }
        r.insert("star_bmp", kFlag);
        r.insert("star_bmp_filename", kPath);
        r.insert("star_bmp_bl", numberOf("se_bmp_bl"));
        r.insert("star_bmp_xzjd", numberOf("se_bmp_xz"));
        r.insert("star_bmp_wz", kFlag);
        r.insert("star_bmp_wz_x", numberOf("se_bmp_x"));
        r.insert("star_bmp_wz_y", numberOf("se_bmp_y"));
        for (int i = 1; i <= 4; ++i) {
            const ArcControlNames& c = ArcControls(i);
            r.insert("arc_" + n(i), textOf(c.text));
            r.insert("arc_radius" + n(i), numberOf(c.radius));
            r.insert("hxwz_font" + n(i), kFont);
            r.insert("arc_text_jjfw" + n(i), numberOf(c.begin));
            r.insert("arc_text_xzjd" + n(i), numberOf(c.end));
            r.insert("arc_font_ctrol" + n(i), kFlag);
            r.insert("arc_v" + n(i), kFlag);
            r.insert("arc_font_ctrol_width" + n(i), numberOf(c.width));
            r.insert("arc_font_ctrol_height" + n(i), numberOf(c.height));
            r.insert("arc_font_ctrol_cx" + n(i), numberOf(c.weight));
            r.insert("arc_hxwz_x" + n(i), numberOf(c.x));
            r.insert("arc_hxwz_y" + n(i), numberOf(c.y));
        }
        for (int i = 1; i <= 7; ++i) {
            const SubTextControlNames& c = SubTextControls(i);
            r.insert("fw_text" + n(i), textOf(c.text));
            r.insert("fw_font" + n(i), kFont);
            r.insert("fw_x" + n(i), numberOf(c.x));
            r.insert("fw_y" + n(i), numberOf(c.y));
            r.insert("fw_font_ctrol" + n(i), kFlag);
            r.insert("fw_font_ctrol_width" + n(i), numberOf(c.width));
            r.insert("fw_font_ctrol_height" + n(i), numberOf(c.height));
            r.insert("fw_font_ctrol_zjj" + n(i), numberOf(c.interval));
            r.insert("fw_font_ctrol_cx" + n(i), numberOf(c.weight));
            r.insert("fw_xz" + n(i), numberOf(c.rotation));
            r.insert("fw_ph" + n(i), kFlag);
        }
        for (int i = 1; i <= 8; ++i) {
            const LineControlNames& c = LineControls(i);
            r.insert("line_color" + n(i), kColour);
            r.insert("line_visible" + n(i), kFlag);
            r.insert("line_width" + n(i), numberOf(c.width));
            r.insert("line_height" + n(i), numberOf(c.height));
            r.insert("line_left" + n(i), numberOf(c.x));
            r.insert("line_top" + n(i), numberOf(c.y));
            r.insert("line_pen" + n(i), numberOf(c.penWidth));
            r.insert("line_type" + n(i), listOf(c.kind, LineKindItems()));
        }
        for (int i = 1; i <= 5; ++i)
            r.insert("texiao" + n(i), numberOf("TrackBar" + n(i)));
        r.insert("tiaowen", kPath);
        r.insert("use_tiaowen", listOf("cb_bktc", OutlinePatternItems()));
        // Free texts: the editor's controls hold an entry's values.
        for (int i = 1; i <= FreeTextCount; ++i) {
            r.insert("zywz_" + n(i), textOf("e_zywz"));
            r.insert("zywz_font" + n(i), kFont);
            r.insert("zywz_size" + n(i), kFlag);
            r.insert("zywz_width" + n(i), numberOf("se2"));
            r.insert("zywz_height" + n(i), numberOf("se3"));
            r.insert("zywz_rotaion" + n(i), numberOf("se6"));
            r.insert("zywz_ztcx" + n(i), numberOf("se1"));
            r.insert("zywz_ph" + n(i), kFlag);
            r.insert("zywz_left" + n(i), numberOf("se4"));
            r.insert("zywz_top" + n(i), numberOf("se5"));
        }
        r.insert("ezh", kFlag);
        r.insert("ezh_fz", numberOf("se_ezh"));
        return r;
    }();
    return rules;
}

bool isWholeNumber(const QString& v, qlonglong lo, qlonglong hi)
{
    // At most 18 digits, so toLongLong cannot overflow and the range check sees the real value. A
    // plus sign and leading zeros are accepted: "+007" is 7.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    if (!whole.match(v).hasMatch())
        return false;
    const qlonglong n = v.toLongLong();
    return n >= lo && n <= hi;
}

// A byte of the command line that was no UTF-8 (kept as a lone low surrogate).
bool holdsForeignBytes(const QString& v)
{
    for (qsizetype i = 0; i < v.size(); ++i) {
        const char16_t u = v.at(i).unicode();
        if (QChar::isLowSurrogate(u) && !(i > 0 && QChar::isHighSurrogate(v.at(i - 1).unicode())))
            return true;
        if (QChar::isHighSurrogate(u) && !(i + 1 < v.size() && QChar::isLowSurrogate(v.at(i + 1).unicode())))
            return true;
    }
    return false;
}

// The wording of what a rule accepts, used after "takes" in DesignValueFault. Lists of at most 8
// items also show each item's number and caption, such as "an item number from 0 to 2 (0 ..., 1
// ..., 2 ...)". A Path rule gets no text, because holds accepts every path.
QString allowedText(const KeyRule& rule)
{
    switch (rule.form) {
    case ValueForm::Number:
        return QCoreApplication::translate("cli", "a whole number from %1 to %2").arg(rule.lo).arg(rule.hi);
    case ValueForm::Flag:
        return QCoreApplication::translate("cli", "0 or 1");
    case ValueForm::List: {
        QString text = QCoreApplication::translate("cli", "an item number from %1 to %2").arg(rule.lo).arg(rule.hi);
        if (rule.items && rule.items->size() <= 8) {
            QStringList shown;
            for (int i = 0; i < rule.items->size(); ++i)
                shown << QString::number(i) + " " + ShownCaption(rule.items->at(i));
            text += " (" + shown.join(", ") + ")";
        }
        return text;
    }
    case ValueForm::Text:
        return QCoreApplication::translate("cli", "a text in UTF-8 of at most %1 characters").arg(rule.hi);
    case ValueForm::Colour:
        return QCoreApplication::translate("cli", "a colour as its stored whole number (0x00BBGGRR in decimal, 255 is red)");
    case ValueForm::Font:
        return QCoreApplication::translate("cli", "a font in its stored form (32 hexadecimal digits, then the face name)");
    case ValueForm::Path:
        break;
    }
    return {};
}

bool holds(const KeyRule& rule, const QString& v)
{
    switch (rule.form) {
    case ValueForm::Number:
    case ValueForm::Flag:
    case ValueForm::List:
        // Flags and lists share the number check; only their bounds differ.
        return isWholeNumber(v, rule.lo, rule.hi);
    case ValueForm::Text:
        // toUcs4 counts code points, so a surrogate pair counts as one character against the
        // limit.
        return !holdsForeignBytes(v) && v.toUcs4().size() <= rule.hi;
    case ValueForm::Colour:
        // Any value that fits a signed 32-bit int is accepted.
        return isWholeNumber(v, -2147483648LL, 2147483647LL);
    case ValueForm::Font: {
        // The pattern is anchored only at the start: 32 hex digits followed by at least one more
        // character.
        static const QRegularExpression font(QStringLiteral("^[0-9A-Fa-f]{32}."));
        return !holdsForeignBytes(v) && font.match(v).hasMatch();
    }
    case ValueForm::Path:
        return true;
    }
    return false;
}

} // namespace

// Matching ignores letter case, because the table keys are lower case.
bool IsDesignKey(const QString& key) { return keyRules().contains(key.toLower()); }

QString DesignValueFault(const QString& key, const QString& value)
{
    // An empty result means the value is accepted. The message names the key as the user typed it.
    const auto it = keyRules().constFind(key.toLower());
    if (it == keyRules().cend())
        return QCoreApplication::translate("cli", "unknown key '%1'").arg(key);
    if (holds(*it, value))
        return {};
    return QCoreApplication::translate("cli", "%1=%2: %1 takes %3").arg(key, value, allowedText(*it));
}

// ---- stores and designs ----

namespace {

// A slot whose section or name is absent is empty.
bool slotInUse(const TFastIniFile& ini, int slot) { return ini.ValueExists(QString::number(slot), "name"); }

void requireSlot(const TFastIniFile& ini, const QString& storeFile, const QString& slot)
{
    // toInt gives 0 for a slot that is not a number. The message shows the slot padded to two
    // digits, so slot "3" appears as "03".
    if (!slotInUse(ini, slot.toInt()))
        throw QzError(QCoreApplication::translate("cli", "格式%1为空!").arg(slot.toInt(), 2, 10, QLatin1Char('0')) + storeFile);
}

void requireFormats(const TFastIniFile& ini, const QString& storeFile)
{
    // One slot in use from 1 to SlotCount is enough; a file with none is not a format store.
    for (int n = 1; n <= SlotCount; ++n)
        if (slotInUse(ini, n))
            return;
    throw QzError(QCoreApplication::translate("cli", "不是格式文件!") + storeFile);
}

} // namespace

void RequireFormatStore(const QString& storeFile)
{
    // The file must exist as a regular file before it is parsed, and it must hold at least one
    // format.
    requireFile(storeFile);
    requireFormats(TFastIniFile(storeFile), storeFile);
}

void RequireFormatSlot(const QString& storeFile, const QString& slot)
{
    // The same checks as RequireFormatStore, then the named slot must be in use.
    requireFile(storeFile);
    const TFastIniFile store(storeFile);
    requireFormats(store, storeFile);
    requireSlot(store, storeFile, slot);
}

void SetUpDesign(SealComposition& c, const QString& settingsFile, const QString& storeFile, const QString& slot,
                 const std::vector<std::pair<QString, QString>>& changes)
{
    // Every change is checked before anything is loaded, so a bad value leaves the composition
    // untouched.
    for (const auto& [key, value] : changes)
        if (const QString fault = DesignValueFault(key, value); !fault.isEmpty())
            throw UsageError{fault};

    if (!settingsFile.isEmpty()) {
        requireFile(settingsFile);
        // The settings design is always read from section "0".
        LoadFormat(c, TFastIniFile(settingsFile), "0");
    } else {
        // A first start: the settings file holds no design yet.
        LoadFormat(c, TFastIniFile(), "0");
    }
    if (!storeFile.isEmpty()) {
        // The store slot is loaded over the settings design, so the slot's keys replace the ones
        // read before.
        requireFile(storeFile);
        const TFastIniFile store(storeFile);
        requireFormats(store, storeFile);
        requireSlot(store, storeFile, slot);
        LoadFormat(c, store, slot);
    }
    // Without changes the scratch round trip is skipped.
    if (changes.empty())
        return;
    // Every key goes the way a stored design takes: write the design into a section,
    // change the keys there and load it back.
    TFastIniFile scratch;
    const QString s = "set";
    // The whole current design is written first, so keys that no change names load back with their
    // present values.
    SaveFormat(c, scratch, s, "set");
    for (const auto& [key, value] : changes)
        WriteDesignChange(scratch, s, key, value);
    LoadFormat(c, scratch, s);
}

void WriteDesignChange(TFastIniFile& scratch, const QString& section, const QString& key, const QString& value)
{
    // Text keys and path keys are written in their stored encodings; every other value is written
    // as given.
    if (IsTextKey(key))
        WriteEncodedText(scratch, section, key, value);
    else if (IsPathKey(key))
        WritePath(scratch, section, key, value);
    else
        scratch.WriteString(section, key, value);
}

const std::vector<OptionSpec>& DesignOptionSpecs()
{
    // Built once. --set can be repeated, because values() returns every occurrence.
    static const std::vector<OptionSpec> specs = {
        {{"store"}, "FILE"}, {{"slot"}, "N"}, {{"settings"}, "FILE"}, {{"set"}, "KEY=VALUE"}};
    return specs;
}

DesignOptions ReadDesignOptions(const CommandLine& a)
{
    // Exactly one of the two options is a usage error; both or neither is accepted.
    if (a.has("store") != a.has("slot"))
        throw UsageError{QCoreApplication::translate("cli", "--store and --slot go together")};
    // An option given with an empty value, such as "--store=", is rejected rather than treated as
    // absent.
    for (const char* file : {"store", "settings"})
        if (a.has(file) && a.value(file).isEmpty())
            throw UsageError{QCoreApplication::translate("cli", "--%1 needs a file name").arg(QLatin1String(file))};
    DesignOptions d;
    d.store = a.value("store");
    // Passing the slot through a number normalises it, so "03" becomes "3" and anything outside 1
    // to SlotCount is a usage error. Without --slot the slot stays empty.
    if (a.has("slot"))
        d.slot = QString::number(a.intValue("slot", 1, 1, SlotCount));
    d.settings = a.value("settings");
    d.changes = ParseSets(a.values("set"));
    // The changes are checked here so that errors show up while the options are read; SetUpDesign
    // checks them again.
    for (const auto& [key, value] : d.changes)
        if (const QString fault = DesignValueFault(key, value); !fault.isEmpty())
            throw UsageError{fault};
    return d;
}

void SetUpDesign(SealComposition& c, const DesignOptions& d) { SetUpDesign(c, d.settings, d.store, d.slot, d.changes); }

// ---- reports ----

namespace {

std::vector<std::pair<QString, QString>>& shownPaths()
{
    // One list for the whole process. ShowPathAs only appends to it, and replacements are applied
    // in the order they were registered.
    static std::vector<std::pair<QString, QString>> paths;
    return paths;
}

} // namespace

void ShowPathAs(const QString& path, const QString& shown) { shownPaths().emplace_back(path, shown); }

QByteArray TerminalText(const QString& message)
{
    QString text = message;
    // Each registered path is replaced everywhere in the text, before line breaks are normalised.
    for (const auto& [path, shown] : shownPaths())
        text.replace(path, shown);
    // Messages join their parts with "\r\n"; the terminal gets single "\n" breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // NativePath turns the text back into bytes, so names appear as their bytes were given.
    return NativePath(text);
}

int ReportError(const QString& message)
{
    // Exit code 1 marks an error.
    std::fprintf(stderr, "qzstampora-cli: %s\n", TerminalText(message).constData());
    return 1;
}

int ReportUsage(const QString& message)
{
    std::fprintf(stderr, "qzstampora-cli: %s\n", TerminalText(message).constData());
    // Exit code 2 marks a usage error; after the message comes a line pointing to --help.
    std::fprintf(stderr, "%s\n", TerminalText(QCoreApplication::translate("cli", "Try 'qzstampora-cli --help'.")).constData());
    return 2;
}
