// The English translation is complete: every text lupdate finds in the sources has a
// finished translation in translations/qzstampora_en.ts, with the same placeholders. A
// text added to the sources without its translation fails here.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

struct TsMessage {
    QString context, source, translation, type;
};

std::vector<TsMessage> readTs(const QString& file)
{
    std::vector<TsMessage> messages;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&f);
    QString context;
    TsMessage m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            m = TsMessage{context, {}, {}, {}};
        else if (xml.name() == QLatin1String("source"))
            m.source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            m.type = xml.attributes().value("type").toString();
            m.translation = xml.readElementText();
            messages.push_back(m);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

QSet<QString> placeholders(const QString& text)
{
    static const QRegularExpression arg(QStringLiteral("%[0-9]+"));
    QSet<QString> found;
    for (auto it = arg.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

} // namespace

TEST(TranslationFile, EveryTextOfTheSourcesHasItsFinishedEnglishTranslation)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // lupdate as `make update-translations` runs it (every file under src/, which is also
    // the include folder), into a copy of the file in the tree
    const QString ts = dir.filePath("qzstampora_en.ts");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QZS_TS_FILE), ts));
    QFile::setPermissions(ts, QFile::ReadOwner | QFile::WriteOwner);
    QProcess lupdate;
    QStringList args = QStringLiteral(QZS_LUPDATE_OPTIONS).split(' ', Qt::SkipEmptyParts);
    const QString sources = QStringLiteral(QZS_SOURCE_DIR "/src");
    args << "-I" << sources << sources << "-ts" << ts;
    lupdate.start(QStringLiteral(QZS_LUPDATE), args);
    ASSERT_TRUE(lupdate.waitForFinished(60000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    // A warning is a text lupdate could not place (a tr() without its class, say).
    EXPECT_EQ(lupdate.readAllStandardError().toStdString(), "");

    const std::vector<TsMessage> messages = readTs(ts);
    ASSERT_GT(messages.size(), 100u);
    for (const TsMessage& m : messages) {
        const std::string where = m.context.toStdString() + ": " + m.source.toStdString();
        EXPECT_TRUE(m.type.isEmpty()) << "translation " << m.type.toStdString() << " for " << where;
        EXPECT_FALSE(m.translation.isEmpty()) << "no translation for " << where;
        EXPECT_EQ(placeholders(m.translation), placeholders(m.source)) << where;
    }
}
