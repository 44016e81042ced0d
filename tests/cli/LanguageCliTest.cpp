// The command line speaks the language of the messages locale: English under en_*, the
// program's own texts under zh_* and C, read from the environment's names alone (no
// locale needs to be generated on the machine).
#include "CliRun.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <utility>
#include <vector>

using namespace qzs::test;

namespace {

using LocaleVars = std::vector<std::pair<const char*, const char*>>;

// The environment of a user whose locale variables are exactly these.
QProcessEnvironment localeEnv(const LocaleVars& vars)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : vars)
        env.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    return env;
}

const QString kEnglishMissing = "qzstampora-cli: File not found: missing.png\n";
const QString kChineseMissing = "qzstampora-cli: 文件不存在!missing.png\n";

struct LocaleCase {
    LocaleVars vars;
    const QString* expected;
};

} // namespace

TEST(CliLanguage, MissingFileIsReportedInTheLanguageOfTheMessagesLocale)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const LocaleCase cases[] = {
        {{{"LANG", "en_US.UTF-8"}}, &kEnglishMissing},
        {{{"LANG", "en_GB.UTF-8"}}, &kEnglishMissing},
        {{{"LANG", "zh_CN.UTF-8"}}, &kChineseMissing},
        {{{"LANG", "zh_TW.UTF-8"}}, &kChineseMissing},
        {{{"LANG", "C.UTF-8"}}, &kChineseMissing},
        {{{"LANG", "C"}}, &kChineseMissing},
        {{{"LANG", "POSIX"}}, &kChineseMissing},
        {{}, &kChineseMissing},
        // another language: English is the better guess for a reader of neither
        {{{"LANG", "de_DE.UTF-8"}}, &kEnglishMissing},
        // LC_ALL, then LC_MESSAGES, then LANG
        {{{"LC_ALL", "en_US.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, &kEnglishMissing},
        {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, &kChineseMissing},
        {{{"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}}, &kChineseMissing},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, &kEnglishMissing},
        // GNU's LANGUAGE list counts outside the C locale only, as with gettext
        {{{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "en_US:en"}}, &kEnglishMissing},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:zh_CN"}}, &kChineseMissing},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}}, &kChineseMissing},
    };
    for (const LocaleCase& c : cases) {
        const CliRun r = cli({"info", "missing.png"}, {}, dir.path(), localeEnv(c.vars));
        QStringList shown;
        for (const auto& [name, value] : c.vars)
            shown << QString("%1=%2").arg(name, value);
        SCOPED_TRACE(shown.join(' ').toStdString());
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, *c.expected);
    }
}

// Under zh_CN every message is byte for byte what the program says without any locale:
// its own texts, the usage included.
TEST(CliLanguage, ChineseAndCGiveTheProgramsOwnTextsAndEnglishTranslatesThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QList<QStringList> commands = {
        {"info", "missing.png"},
        {"render", "--set", "frame_type1=9", "-o", "x.png"},
        {"render", "--dpi", "9"},
        {"slots", "--store", "none.ini"},
        {"--help"},
        {"age", "--help"},
        {"frobnicate"},
    };
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun plain = cli(args, {}, dir.path(), localeEnv({}));
        const CliRun c = cli(args, {}, dir.path(), localeEnv({{"LANG", "C.UTF-8"}}));
        const CliRun zh = cli(args, {}, dir.path(), localeEnv({{"LANG", "zh_CN.UTF-8"}}));
        EXPECT_EQ(c.raw, plain.raw);
        EXPECT_EQ(c.err, plain.err);
        EXPECT_EQ(zh.raw, plain.raw);
        EXPECT_EQ(zh.err, plain.err);
        EXPECT_EQ(zh.code, plain.code);
        // English has no Chinese character left in what it prints.
        const CliRun en = cli(args, {}, dir.path(), localeEnv({{"LANG", "en_US.UTF-8"}}));
        EXPECT_EQ(en.code, plain.code);
        static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
        const QString enText = QString(en.out + en.err).remove(QStringLiteral("栩岚印坊"));
        EXPECT_FALSE(enText.contains(han)) << enText.toStdString();
    }
    // The seal's own names and the listing of list items take the shown captions.
    const CliRun en = cli({"render", "--set", "frame_type1=9", "-o", "x.png"}, {}, dir.path(),
                          localeEnv({{"LANG", "en_US.UTF-8"}}));
    EXPECT_NE(en.err.indexOf("0 Circle (ellipse), 1 Rectangle"), -1) << en.err.toStdString();
    const CliRun zh = cli({"render", "--set", "frame_type1=9", "-o", "x.png"}, {}, dir.path(),
                          localeEnv({{"LANG", "zh_CN.UTF-8"}}));
    EXPECT_NE(zh.err.indexOf("0 圆形(椭圆), 1 矩形"), -1) << zh.err.toStdString();
}
