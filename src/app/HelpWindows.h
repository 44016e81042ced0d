#pragma once
// The reusable text window (help, licence, seal sizes) and the about window.
#include <QDialog>
#include <QImage>

class QTextEdit;
class QTimer;

namespace qzs {

// Writes the text as lines in the ANSI code page with CR LF, replacing the file.
// Raises "文件不能被建立!" + CR LF + the file name when it cannot be written.
void SaveTextLines(const QString& text, const QString& file);

class Tf_help : public QDialog {
    Q_OBJECT
public:
    explicit Tf_help(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

    // Opened over the whole work area 10 ms after showing.
    void fillWorkArea();

    static QString HelpText();
    static QString LicenceText();
    static QString SealSizeText();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void saveTextAs();

    QTextEdit* m_richEdit1 = nullptr;
    QTimer* m_timer1 = nullptr;
};

class Tf_about : public QDialog {
    Q_OBJECT
public:
    explicit Tf_about(QWidget* parent = nullptr);
    // The picture of the window: a seal the program generates itself.
    static QImage SealPicture();
};

} // namespace qzs
