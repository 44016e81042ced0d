/*
 * Builds the slot labels of the format store, copies the whole store file out and in, and reads
 * and writes the settings kept between runs. Export and import both refuse a path that names the
 * store itself, whether by spelling or as the same file. They report every outcome as a translated
 * message rather than a status.
 */
#include "formats/FormatSlots.h"

#include "formats/FormatStore.h"
#include "formats/FormatValues.h"
#include "formats/SafeFile.h"
#include "formats/TFastIniFile.h"
#include "seal/SealComposition.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace qzs {

QString SlotEntry(int slot, const QString& name)
{
    // The slot is zero-padded to two digits: slot 7 with name "A" gives "格式07:A".
    return QCoreApplication::translate("qzs", "格式%1:").arg(slot, 2, 10, QLatin1Char('0')) + name;
}

QStringList SlotEntries(const QString& storeFile)
{
    const TFastIniFile ini(storeFile);
    QStringList entries;
    // Each slot n is read from section "n". An empty slot reads an empty name and still gets an
    // entry.
    for (int n = 1; n <= SlotCount; ++n)
        entries << SlotEntry(n, ini.ReadString(QString::number(n), "name", QString()));
    return entries;
}

QString ChosenFormatLabel(const QString& entry) { return QCoreApplication::translate("qzs", "调用") + entry; }

QString SavedFormatLabel(int slot, const QString& name)
{
    // Unlike SlotEntry, the number here is not padded: slot 7 gives "保存为格式7:".
    return QCoreApplication::translate("qzs", "保存为格式%1:").arg(slot) + name;
}

static QString asciiFolded(const QString& s)
{
    QString r = s.trimmed();
    // Only ASCII A–Z are lowered; every other character, non-ASCII included, must match exactly.
    for (QChar& ch : r)
        if (ch >= 'A' && ch <= 'Z')
            ch = QChar(ch.unicode() + 32);
    return r;
}

bool SameStorePath(const QString& a, const QString& b)
{
    return asciiFolded(a) == asciiFolded(b);
}

QString StoreBackupFile(const QString& storeFile)
{
    return storeFile + ".bak";
}

// The store itself under another spelling ("/./", "//", a linked folder) is the same
// file too: exporting onto it would replace the store with itself.
static bool sameStore(const QString& a, const QString& b)
{
    return SameStorePath(a, b) || SameFile(a, b);
}

QString ExportFormatStore(const QString& storeFile, const QString& target)
{
    // The same-store check comes before the existence check, so exporting the store onto itself
    // gives that message even when the store is missing.
    if (sameStore(target, storeFile))
        return QCoreApplication::translate("qzs", "源文件和目标文件相同,无须导出!");
    if (!QFileInfo(storeFile).isFile())
        return QCoreApplication::translate("qzs", "格式文件不存在!");
    // The target is replaced only by a complete copy; until then it stays as it was.
    const ReplaceResult r = ReplaceFileWithCopy(target, storeFile);
    // A NotRegular or RenameFailed result is reported as an occupied target; any other failed
    // result is reported as an export failure.
    if (r.status == ReplaceResult::NotRegular || r.status == ReplaceResult::RenameFailed)
        return QCoreApplication::translate("qzs", "目标文件已存在,不能被覆盖!");
    return r ? QCoreApplication::translate("qzs", "导出成功!") : QCoreApplication::translate("qzs", "导出失败!");
}

QString ImportFormatStore(const QString& storeFile, const QString& source)
{
    const QString failed = QCoreApplication::translate("qzs", "导入失败!");
    const QString occupied = QCoreApplication::translate("qzs", "目标文件已存在,不能被覆盖!");
    if (sameStore(source, storeFile))
        return QCoreApplication::translate("qzs", "源文件和目标文件相同,无须导入!");
    if (!QFileInfo(source).isFile())
        return failed;
    // The existence test uses FollowLinks(storeFile), while the backup name is built from
    // storeFile as given.
    const QString store = FollowLinks(storeFile);
    const QFileInfo old(store);
    if (old.exists() && !old.isFile())
        return occupied;

    // The file is taken as it is, so the store it replaces is kept as one backup.
    const QString backup = StoreBackupFile(storeFile);
    ReplaceResult r;
    // As in sameStore, the backup is matched as a file, not only by its spelling.
    if (SameFile(source, backup)) {
        // Bringing the backup back: it is read before the backup is rewritten.
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            return failed;
        // The whole backup is held in memory first, because the next step overwrites the backup
        // with the current store.
        const QByteArray bytes = in.readAll();
        if (in.error() != QFileDevice::NoError)
            return failed;
        // When there is no store yet, no backup is made. The backup is rewritten before the store
        // is touched.
        if (old.exists() && !ReplaceFileWithCopy(backup, store))
            return failed;
        r = ReplaceFile(storeFile, bytes);
    } else {
        if (old.exists() && !ReplaceFileWithCopy(backup, store))
            return failed;
        r = ReplaceFileWithCopy(storeFile, source);
    }
    if (r.status == ReplaceResult::NotRegular || r.status == ReplaceResult::RenameFailed)
        return occupied;
    return r ? QCoreApplication::translate("qzs", "导入成功!") : failed;
}

AppSettings ReadAppSettings(const QString& settingsFile)
{
    const TFastIniFile ini(settingsFile);
    AppSettings s;
    s.noSkin = ReadStringFlag(ini, "system", "form", false);
    s.cut = ReadStringFlag(ini, "image", "cut", true);
    s.desktop = ReadStringFlag(ini, "system", "desktop", true);
    s.followResolution = ReadStringFlag(ini, "image", "qxd_scale", false);
    return s;
}

void StoreSettingsAtClose(SealComposition& c, const QString& settingsFile, const AppSettings& s)
{
    // When skipSettings is set, neither the design nor the keys are written.
    if (c.skipSettings)
        return;
    {
        // The format is written and flushed through an instance that ends with this block. Only
        // after that does the instance below open the file, so it finds section "0" already there.
        TFastIniFile ini(settingsFile);
        SaveFormat(c, ini, "0", "当前设置");
        ini.UpdateFile();
    }
    TFastIniFile ini(settingsFile);
    WriteStringFlag(ini, "system", "form", s.noSkin);
    WriteStringFlag(ini, "system", "desktop", s.desktop);
    WriteStringFlag(ini, "image", "cut", s.cut);
    WriteStringFlag(ini, "image", "qxd_scale", s.followResolution);
    ini.UpdateFile();
}

void DeleteSettingsFile(const QString& settingsFile)
{
    // The result of the removal is ignored, so a missing file is treated the same as a deleted
    // one.
    QFile::remove(settingsFile);
}

} // namespace qzs
