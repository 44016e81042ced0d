#pragma once
// The two slot dialogs: choosing a stored format and saving the design into a slot.
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;

namespace qzs {

// "图章格式选择": the chosen slot, or -1.
class Tf_gsxz : public QDialog {
    Q_OBJECT
public:
    Tf_gsxz(const QString& storeFile, QWidget* parent = nullptr);
    int result() const { return m_result; }
    QString chosenEntry() const { return m_entry; }

private:
    void choose();
    QListWidget* m_list;
    int m_result = -1;
    QString m_entry;
};

// "图章格式保存": the slot to save into and its name, or -1.
class Tf_gs_save : public QDialog {
    Q_OBJECT
public:
    Tf_gs_save(const QString& storeFile, QWidget* parent = nullptr);
    int result() const { return m_result; }
    QString name() const;

private:
    void showChosenSlot();
    void save();
    QListWidget* m_list;
    QLabel* m_label3;
    QLineEdit* m_name;
    int m_result = -1;
};

} // namespace qzs
