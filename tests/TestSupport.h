#pragma once
// Small helpers shared by the tests.
#include <QString>
#include <QTemporaryDir>

inline QString testDataPath(const QString& name)
{
    return QStringLiteral(QZS_TEST_DATA) + "/" + name;
}
