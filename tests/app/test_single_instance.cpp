/*
 * Checks that SingleInstance lets only one holder at a time own the lock in a directory.
 * Destroying the holder frees the lock for a new instance. A lock file left behind by an ended
 * process, or left empty, is taken over and does not block the new start.
 */
#include "app/SingleInstance.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

using namespace qzs;

TEST(SingleInstance, SecondInstanceIsRefusedWhileTheFirstRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto first = std::make_unique<SingleInstance>(dir.path());
    ASSERT_TRUE(first->tryAcquire());
    SingleInstance second(dir.path());
    EXPECT_FALSE(second.tryAcquire());
    first.reset(); // the first instance ends
    SingleInstance third(dir.path());
    EXPECT_TRUE(third.tryAcquire());
}

TEST(SingleInstance, LockOfACrashedInstanceIsTakenOver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A process that has ended leaves its lock file behind.
    QProcess p;
    p.start("true");
    ASSERT_TRUE(p.waitForFinished());
    const qint64 deadPid = p.processId() ? p.processId() : 999999;
    SingleInstance probe(dir.path());
    QFile f(probe.lockFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file holds a process id, a program name and the host name, one per line. The host is
    // this machine, so the ended process id is the only thing that makes the lock stale.
    f.write(QByteArray::number(deadPid) + "\nqzstampora\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();
    EXPECT_TRUE(probe.tryAcquire());
}

TEST(SingleInstance, UnreadableLockFileIsTakenOver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SingleInstance probe(dir.path());
    QFile f(probe.lockFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)); // empty: cut short by a crash
    f.close();
    EXPECT_TRUE(probe.tryAcquire());
}
