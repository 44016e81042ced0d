#pragma once
// The numbered formats of the store, export and import of the whole store, "恢复默认设置"
// and the settings keys kept between runs.
#include <QString>
#include <QStringList>

namespace qzs {

class SealComposition;

constexpr int SlotCount = 99;

// "格式01:name" … "格式99:" for all 99 slots, in slot order.
QStringList SlotEntries(const QString& storeFile);
QString SlotEntry(int slot, const QString& name);
// The current-format label after choosing or saving a slot.
QString ChosenFormatLabel(const QString& entry);         // "调用" + entry
QString SavedFormatLabel(int slot, const QString& name); // "保存为格式" + slot + ":" + name
inline const char* const NoFormatLabel = QT_TRANSLATE_NOOP("qzs", "默认,没使用图章格式");

// Export and import of the store file; each returns the message to show. Neither ever
// leaves a half-written file: the target, or the store, is replaced only by a complete
// copy. An import keeps the store it replaces as StoreBackupFile (one backup, replaced
// by the next import); importing that backup brings the old store back.
QString ExportFormatStore(const QString& storeFile, const QString& target);
QString ImportFormatStore(const QString& storeFile, const QString& source);
QString StoreBackupFile(const QString& storeFile); // "QzStampora.ini.bak" beside the store
// Same path: trimmed and compared with ASCII letters folded.
bool SameStorePath(const QString& a, const QString& b);

// The settings kept between runs.
struct AppSettings {
    bool noSkin = false;   // "system"/"form"
    bool desktop = true;   // "system"/"desktop"
    bool cut = true;       // "image"/"cut"
    bool followResolution = false; // "image"/"qxd_scale": "随清晰度缩放"
};
AppSettings ReadAppSettings(const QString& settingsFile);
// Stores the design in use as section "0" and then the keys.
void StoreSettingsAtClose(SealComposition& c, const QString& settingsFile, const AppSettings& s);
// "恢复默认设置": deletes the settings file (failures are not reported).
void DeleteSettingsFile(const QString& settingsFile);

} // namespace qzs
