#include "formats/FormatSlots.h"

#include "formats/FormatStore.h"
#include "formats/FormatValues.h"
#include "formats/TFastIniFile.h"
#include "seal/SealComposition.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

namespace qzs {

QString SlotEntry(int slot, const QString& name)
{
    return QStringLiteral("格式%1:").arg(slot, 2, 10, QLatin1Char('0')) + name;
}

QStringList SlotEntries(const QString& storeFile)
{
    const TFastIniFile ini(storeFile);
    QStringList entries;
    for (int n = 1; n <= SlotCount; ++n)
        entries << SlotEntry(n, ini.ReadString(QString::number(n), "name", QString()));
    return entries;
}

QString ChosenFormatLabel(const QString& entry) { return "调用" + entry; }

QString SavedFormatLabel(int slot, const QString& name)
{
    return "保存为格式" + QString::number(slot) + ":" + name;
}

static QString asciiFolded(const QString& s)
{
    QString r = s.trimmed();
    for (QChar& ch : r)
        if (ch >= 'A' && ch <= 'Z')
            ch = QChar(ch.unicode() + 32);
    return r;
}

bool SameStorePath(const QString& a, const QString& b)
{
    return asciiFolded(a) == asciiFolded(b);
}

// Removes a file, letting messages run and waiting a moment as a busy file may need.
static bool removeAndWait(const QString& file)
{
    QFile::remove(file);
    QCoreApplication::processEvents();
    QThread::msleep(100);
    return !QFileInfo::exists(file);
}

// Copies through a temporary file beside the target, so a failed copy leaves the
// target as it was.
static bool copyAtomically(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        if (out.write(chunk) != chunk.size())
            return false;
    }
    return out.commit();
}

QString ExportFormatStore(const QString& storeFile, const QString& target)
{
    if (SameStorePath(target, storeFile))
        return "源文件和目标文件相同,无须导出!";
    if (!QFileInfo::exists(storeFile))
        return "格式文件不存在!";
    if (QFileInfo::exists(target) && !removeAndWait(target))
        return "目标文件已存在,不能被覆盖!";
    copyAtomically(storeFile, target);
    return QFileInfo::exists(target) ? "导出成功!" : "导出失败!";
}

QString ImportFormatStore(const QString& storeFile, const QString& source)
{
    if (SameStorePath(source, storeFile))
        return "源文件和目标文件相同,无须导入!";
    if (QFileInfo::exists(storeFile)) {
        // The store must be replaceable; a store we cannot touch is reported and kept.
        QFile probe(storeFile);
        if (!probe.open(QIODevice::ReadWrite))
            return "目标文件已存在,不能被覆盖!";
    }
    // The old store is replaced only once the copy is complete.
    if (!copyAtomically(source, storeFile))
        return "导入失败!";
    return "导入成功!";
}

AppSettings ReadAppSettings(const QString& settingsFile)
{
    const TFastIniFile ini(settingsFile);
    AppSettings s;
    s.noSkin = ReadStringFlag(ini, "system", "form", false);
    s.cut = ReadStringFlag(ini, "image", "cut", true);
    s.desktop = ReadStringFlag(ini, "system", "desktop", true);
    return s;
}

void StoreSettingsAtClose(SealComposition& c, const QString& settingsFile, const AppSettings& s)
{
    if (c.skipSettings)
        return;
    {
        TFastIniFile ini(settingsFile);
        SaveFormat(c, ini, "0", "当前设置");
        ini.UpdateFile();
    }
    TFastIniFile ini(settingsFile);
    WriteStringFlag(ini, "system", "form", s.noSkin);
    WriteStringFlag(ini, "system", "desktop", s.desktop);
    WriteStringFlag(ini, "image", "cut", s.cut);
    ini.UpdateFile();
}

void DeleteSettingsFile(const QString& settingsFile)
{
    QFile::remove(settingsFile);
}

} // namespace qzs
