#pragma once
// The two states of the files the killed-writes test saves, shared by the test and the
// writer it kills.
#include "formats/TFastIniFile.h"

#include <QString>
#include <QStringList>

namespace qzs::test {

constexpr int kKilledWriteKeys = 500; // 2 MB: a save takes long enough to be cut

// The file in one of its two states: the same keys, and a marker that tells them apart.
inline void FillKilledWrite(TFastIniFile& ini, char state)
{
    for (int k = 0; k < kKilledWriteKeys; ++k)
        ini.WriteRaw("1", QStringLiteral("key%1").arg(k), QByteArray(4000, 'v'));
    ini.WriteRaw("1", "state", QByteArray(1, state));
}

// The store and the settings file, in the folder the writer is given.
inline QStringList KilledWriteFiles(const QString& folder)
{
    return {folder + "/QzStampora.ini", folder + "/QzStampora0.ini"};
}

} // namespace qzs::test
