#pragma once
// Running the command-line program as a user does, and reading what it wrote.
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace qzs::test {

struct CliRun {
    int code = -1;
    QString out, err;
};

inline CliRun cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(QZS_CLI_PATH), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

inline QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace qzs::test
