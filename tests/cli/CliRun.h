#pragma once
// Running the command-line program as a user does, and reading what it wrote.
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace qzs::test {

struct CliRun {
    int code = -1;
    QString out, err;
    QByteArray raw; // standard output as bytes
};

// `input` goes to standard input (closed after it); `workDir` is the folder it runs in,
// `env` its environment.
inline CliRun cli(const QStringList& args, const QByteArray& input = {}, const QString& workDir = {},
                  const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QZS_CLI_PATH), args);
    p.waitForStarted();
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    CliRun r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.raw = p.readAllStandardOutput();
    r.out = QString::fromUtf8(r.raw);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A fixture file with exactly these bytes.
inline void writeBytes(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

inline QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace qzs::test
