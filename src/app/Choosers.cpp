/*
 * Picks colours, fonts and file names behind the Chooser interface. ActiveChooser returns the
 * chooser given to SetChooser, or a built-in chooser made of Qt dialogs while none is set or after
 * SetChooser(nullptr). The free helpers translate between stored values and Qt's forms: a
 * "text|patterns" filter string becomes dialog name filters, and a FontValue becomes a QFont and
 * back, so the built-in chooser and any replacement can share them.
 */
#include "app/Choosers.h"

#include "app/ControlNames.h"
#include "elements/FontMapping.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <cmath>

namespace qzs {

namespace {

class QtChooser : public Chooser {
public:
    // The chosen colour is kept in m_last and offered on the next call. A preset replaces it
    // first, and stays there even when the dialog is cancelled.
    std::optional<TColor> chooseColor(QWidget* parent, std::optional<TColor> preset) override
    {
        if (preset)
            m_last = *preset;
        QColorDialog dlg(ToQColor(m_last), parent);
        dlg.setObjectName(Control::ColourDialog);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        const QColor c = dlg.selectedColor();
        // Packs red in the low byte, green in the next and blue in the third. For example, pure
        // red (255,0,0) gives 0x0000FF and pure blue gives 0xFF0000.
        m_last = TColor(c.red()) | TColor(c.green()) << 8 | TColor(c.blue()) << 16;
        return m_last;
    }

    std::optional<FontValue> chooseFont(QWidget* parent, const FontValue& preset) override
    {
        QFontDialog dlg(DialogFont(preset), parent);
        dlg.setObjectName(Control::FontDialog);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        // The preset is passed on so that values the dialog does not show stay as they were.
        return FontFromDialog(dlg.selectedFont(), preset);
    }

    QString openFile(QWidget* parent, const QString& filter, const QString& defaultExt) override
    {
        return run(parent, filter, defaultExt, QFileDialog::AcceptOpen, false);
    }

    QString saveFile(QWidget* parent, const QString& filter, const QString& defaultExt, bool askOverwrite) override
    {
        return run(parent, filter, defaultExt, QFileDialog::AcceptSave, askOverwrite);
    }

private:
    static QString run(QWidget* parent, const QString& filter, const QString& defaultExt,
                       QFileDialog::AcceptMode mode, bool askOverwrite)
    {
        QFileDialog dlg(parent);
        dlg.setAcceptMode(mode);
        if (mode == QFileDialog::AcceptOpen)
            dlg.setFileMode(QFileDialog::ExistingFile);
        else if (!askOverwrite)
            dlg.setOption(QFileDialog::DontConfirmOverwrite); // the commands ask their own questions
        dlg.setNameFilters(DialogNameFilters(filter));
        dlg.setDefaultSuffix(defaultExt);
        // a name typed without extension takes the type chosen in the list
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString& f) {
            const qsizetype dot = f.lastIndexOf(QStringLiteral("*."));
            if (dot >= 0)
                dlg.setDefaultSuffix(f.mid(dot + 2).section(QLatin1Char(')'), 0, 0).trimmed());
        });
        // Cancelling, or accepting with no file selected, returns an empty string.
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return {};
        return dlg.selectedFiles().first();
    }

    TColor m_last = clBlack;
};

// Holds null until SetChooser is called, and ActiveChooser falls back to the Qt chooser while it
// does.
Chooser*& installed()
{
    static Chooser* chooser = nullptr;
    return chooser;
}

} // namespace

Chooser& ActiveChooser()
{
    static QtChooser qt;
    return installed() ? *installed() : qt;
}

void SetChooser(Chooser* chooser)
{
    installed() = chooser;
}

QStringList DialogNameFilters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split('|');
    // Items are read in pairs of display text and patterns, and a trailing unpaired item is
    // dropped. "图片|*.png;*.bmp" gives "图片 (*.png *.bmp)". When the text equals the patterns, only
    // the patterns are shown. An empty or unpaired filter gives "*".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString text = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        result << (text == parts[i + 1] ? patterns : text + " (" + patterns + ")");
    }
    if (result.isEmpty())
        result << "*";
    return result;
}

QFont DialogFont(const FontValue& f)
{
    QFont q(MapFontFace(f.name).first());
    // A stored size of zero or less opens the dialog at 10 points.
    q.setPointSize(f.size > 0 ? f.size : 10);
    q.setBold(f.style & fsBold);
    q.setItalic(f.style & fsItalic);
    q.setUnderline(f.style & fsUnderline);
    q.setStrikeOut(f.style & fsStrikeOut);
    return q;
}

FontValue FontFromDialog(const QFont& chosen, const FontValue& preset)
{
    FontValue f = preset;
    // The family is replaced only when it differs from the mapped face. An unchanged pick
    // therefore keeps the stored name, even where that name maps to a different installed family.
    if (chosen.family() != MapFontFace(preset.name).first())
        f.name = chosen.family();
    f.style = (chosen.bold() ? fsBold : 0) | (chosen.italic() ? fsItalic : 0)
              | (chosen.underline() ? fsUnderline : 0) | (chosen.strikeOut() ? fsStrikeOut : 0);
    // A font sized in pixels reports pointSizeF as not positive, so its pixels are converted with
    // the preset's pixelsPerInch: 24 pixels at 96 gives 18 points. The result is rounded and kept
    // at least 1.
    const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : chosen.pixelSize() * 72.0 / f.pixelsPerInch;
    f.setSize(std::max(1, int(std::lround(points))));
    return f;
}

} // namespace qzs
