/*
 * Saves and restores a window's control values in an INI file, with one section per window named
 * by its object name. SaveFormState and LoadFormState guard against a null window, open the file
 * and hand it to the recursive Save or Load, swallowing any std::exception. Save writes the
 * window's bounds and then each of its own controls, picked by OwnControls, under the control's
 * name, choosing the stored form by control type. It then repeats for every window whose parent is
 * this window, so each dialog gets its own section. Load reverses this only for keys already in
 * the file, and never restores bounds or tab pages.
 */
#include "app/FormState.h"

#include "formats/TFastIniFile.h"
#include "seal/Folders.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QFileInfo>
#include <QWidget>

namespace qzs {

// The two parts are joined as they are, with no separator put between them.
QString ToolStateFile()
{
    return ConfigFolder() + QString::fromUtf8(SettingsFileName);
}

namespace {

// A control without a name has no key to store under, so it is always skipped. A missing "tag"
// property gives an invalid QVariant, so the control is kept. With a tag of 1 and skipTag 1, the
// control is skipped.
bool Skipped(const QObject* o, int skipTag)
{
    if (o->objectName().isEmpty())
        return true;
    const QVariant tag = o->property("tag");
    return tag.isValid() && tag.toInt() == skipTag;
}

// The controls of one window, in creation order, without those of windows inside it.
QList<QWidget*> OwnControls(QWidget* window)
{
    QList<QWidget*> out;
    // findChildren returns every descendant. Each one is walked up to its nearest window ancestor
    // and kept only if that ancestor is this window. For window W holding dialog D holding edit E,
    // E's walk stops at D, so E goes to D's section and not to W's.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QWidget* owner = w->parentWidget();
        while (owner && owner != window && !owner->isWindow())
            owner = owner->parentWidget();
        if (owner == window && !w->isWindow())
            out << w;
    }
    return out;
}

void Save(QWidget* window, TFastIniFile& ini, int skipTag)
{
    // An unnamed window stores nothing and is not searched for child windows.
    const QString s = window->objectName();
    if (s.isEmpty())
        return;
    const QRect g = window->geometry();
    ini.WriteInteger(s, "left", g.left());
    ini.WriteInteger(s, "top", g.top());
    ini.WriteInteger(s, "width", g.width());
    ini.WriteInteger(s, "height", g.height());
    for (QWidget* w : OwnControls(window)) {
        if (Skipped(w, skipTag))
            continue;
        const QString key = w->objectName();
        // cleanText drops the prefix and suffix, so only the number is stored.
        if (auto* spin = qobject_cast<QSpinBox*>(w))
            ini.WriteString(s, key, spin->cleanText());
        else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // A spin field's own editor is part of the field; password texts stay out.
            if (!qobject_cast<QAbstractSpinBox*>(w->parentWidget()) && edit->echoMode() == QLineEdit::Normal)
                ini.WriteString(s, key, edit->text());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // An editable list can hold typed text that matches no item, so its text is stored. A
            // fixed list stores its index.
            if (combo->isEditable())
                ini.WriteString(s, key, combo->currentText());
            else
                ini.WriteInteger(s, key, combo->currentIndex());
        } else if (auto* check = qobject_cast<QCheckBox*>(w))
            ini.WriteBool(s, key, check->isChecked());
        else if (auto* radio = qobject_cast<QRadioButton*>(w))
            ini.WriteBool(s, key, radio->isChecked());
        else if (auto* slider = qobject_cast<QSlider*>(w))
            ini.WriteInteger(s, key, slider->value());
        else if (auto* tabs = qobject_cast<QTabWidget*>(w))
            ini.WriteInteger(s, key, tabs->currentIndex());
    }
    // Only windows parented directly to this one are visited. Each is saved under its own section
    // by the same routine.
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isWindow())
            Save(child, ini, skipTag);
}

void Load(QWidget* window, const TFastIniFile& ini, int skipTag)
{
    const QString s = window->objectName();
    if (s.isEmpty())
        return;
    for (QWidget* w : OwnControls(window)) {
        // Keys missing from the file leave the control unchanged instead of resetting it to the
        // read default.
        if (Skipped(w, skipTag) || !ini.ValueExists(s, w->objectName()))
            continue;
        const QString key = w->objectName();
        if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            bool ok = false;
            // Surrounding spaces are trimmed, so "12 " reads as 12. Text that is not a number
            // fails toInt, and the field keeps its value.
            const int v = ini.ReadString(s, key, spin->cleanText()).trimmed().toInt(&ok);
            if (ok)
                spin->setValue(v); // brought into the field's range
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (!qobject_cast<QAbstractSpinBox*>(w->parentWidget()) && edit->echoMode() == QLineEdit::Normal)
                edit->setText(ini.ReadString(s, key, edit->text()));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable()) {
                combo->setCurrentText(ini.ReadString(s, key, combo->currentText()));
            } else {
                const int i = ini.ReadInteger(s, key, 0);
                // A stored index outside the list falls back to the first item. For example, 5
                // with three items gives 0.
                combo->setCurrentIndex(i >= 0 && i < combo->count() ? i : 0);
            }
        } else if (auto* check = qobject_cast<QCheckBox*>(w))
            check->setChecked(ini.ReadBool(s, key, check->isChecked()));
        else if (auto* radio = qobject_cast<QRadioButton*>(w))
            radio->setChecked(ini.ReadBool(s, key, radio->isChecked()));
        else if (auto* slider = qobject_cast<QSlider*>(w))
            slider->setValue(ini.ReadInteger(s, key, slider->value()));
    }
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isWindow())
            Load(child, ini, skipTag);
}

} // namespace

void SaveFormState(QWidget* window, const QString& iniFile, int skipTag)
{
    if (!window)
        return;
    try {
        // The folder is created first so that opening the file for writing can succeed on first
        // use.
        ForceFolder(QFileInfo(iniFile).absolutePath());
        TFastIniFile ini(iniFile);
        Save(window, ini, skipTag);
        // The file is updated once, after all sections have been set in memory.
        ini.UpdateFile();
    } catch (const std::exception&) {
        // Not reported: the values are only a convenience.
    }
}

void LoadFormState(QWidget* window, const QString& iniFile, int skipTag)
{
    if (!window)
        return;
    try {
        // The file is opened read-only. Loading never writes back, even for values that were
        // clamped.
        const TFastIniFile ini(iniFile);
        Load(window, ini, skipTag);
    } catch (const std::exception&) {
        // An unreadable file keeps the controls as they are.
    }
}

} // namespace qzs
