#pragma once
// The colour, font and file dialogs that the designer's commands open, behind one small
// interface: the program shows Qt's dialogs, a test installs its own answers.
#include "elements/FontValue.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace qzs {

class Chooser {
public:
    virtual ~Chooser() = default;
    // The colour dialog. Without a preset it opens on whatever it held last.
    // nullopt: cancelled.
    virtual std::optional<TColor> chooseColor(QWidget* parent, std::optional<TColor> preset) = 0;
    // The font dialog preset with `preset`. The chosen font keeps the preset's colour and
    // resolution. nullopt: cancelled.
    virtual std::optional<FontValue> chooseFont(QWidget* parent, const FontValue& preset) = 0;
    // Open and save dialogs; `filter` is of the form "text|patterns|text|patterns".
    // An empty name: cancelled. A save dialog asks before an existing file is chosen only
    // when `askOverwrite`; most commands ask their own question.
    virtual QString openFile(QWidget* parent, const QString& filter, const QString& defaultExt) = 0;
    virtual QString saveFile(QWidget* parent, const QString& filter, const QString& defaultExt,
                             bool askOverwrite = false) = 0;
};

// The chooser in use: Qt's dialogs unless another one is installed.
Chooser& ActiveChooser();
// Installs a chooser (not owned); nullptr brings Qt's dialogs back.
void SetChooser(Chooser* chooser);

// "text|patterns|..." as Qt's name filters ("text (patterns)").
QStringList DialogNameFilters(const QString& filter);

// The font as the dialog shows it: the installed face, points and style.
QFont DialogFont(const FontValue& f);
// The dialog's choice as a stored font. A face the dialog shows for the preset's own face
// name keeps that name, so "宋体" stays "宋体" when only the size changes.
FontValue FontFromDialog(const QFont& chosen, const FontValue& preset);

} // namespace qzs
