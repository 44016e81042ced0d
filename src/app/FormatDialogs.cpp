/*
 * Builds the two modal dialogs for format slots: one chooses a stored format and one saves the
 * current one. Both share a list filled from SlotEntries(storeFile) and a centred row with an
 * action button and an exit button that rejects. Each returns the slot number, counted from 1, in
 * m_result after accepting. The save dialog also fills its name field from the entry clicked and
 * insists on a non-empty name.
 */
#include "app/FormatDialogs.h"

#include "app/ControlNames.h"
#include "app/Tf_main.h"
#include "app/WindowState.h"
#include "formats/FormatSlots.h"
#include "elements/Gbk.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace qzs {

namespace {

// The frame both slot dialogs share: caption, font, size and the list of the 99 slots.
QListWidget* setUpSlotDialog(QDialog* dlg, const char* name, const QString& caption, const QString& storeFile)
{
    // The object name identifies the dialog's remembered state, so the two dialogs keep separate
    // settings.
    dlg->setObjectName(name);
    dlg->setWindowTitle(caption);
    dlg->setFont(Tf_main::WindowFont());
    dlg->resize(466, 290);
    RememberWindowState(dlg);
    // The list is parented to the dialog and is placed in its layout by the caller.
    auto* list = new QListWidget(dlg);
    list->setObjectName(Control::Slots::List);
    list->addItems(SlotEntries(storeFile));
    return list;
}

// A centred row of the action button (`BitBtn1`) and "退出" (`BitBtn2`), which rejects.
QHBoxLayout* buttonRow(QDialog* dlg, const QString& caption, QPushButton*& action)
{
    // The buttons get a parent when the row is added to the dialog's layout. The action button is
    // returned through the reference so that the caller can connect it.
    action = new QPushButton(caption);
    action->setObjectName(Control::Slots::ActionButton);
    auto* quit = new QPushButton(QCoreApplication::translate("qzs::Tf_gsxz", "退出"));
    quit->setObjectName(Control::Slots::ExitButton);
    QObject::connect(quit, &QPushButton::clicked, dlg, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(action);
    row->addWidget(quit);
    row->addStretch();
    return row;
}

} // namespace

Tf_gsxz::Tf_gsxz(const QString& storeFile, QWidget* parent) : QDialog(parent)
{
    m_list = setUpSlotDialog(this, Control::Slots::ChooseWindow, tr("图章格式选择"), storeFile);
    QPushButton* choose = nullptr;
    auto* root = new QVBoxLayout(this);
    root->addWidget(m_list);
    root->addLayout(buttonRow(this, tr("选择"), choose));
    connect(choose, &QPushButton::clicked, this, &Tf_gsxz::choose);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &Tf_gsxz::choose);
}

void Tf_gsxz::choose()
{
    const int row = m_list->currentRow();
    // A current row that is not selected does not count, so nothing is chosen until an entry is
    // actually selected.
    if (row < 0 || !m_list->currentItem()->isSelected())
        return;
    // Rows count from 0 and slots from 1, so row 0 gives slot 1.
    m_result = row + 1;
    m_entry = m_list->currentItem()->text();
    accept();
}

Tf_gs_save::Tf_gs_save(const QString& storeFile, QWidget* parent) : QDialog(parent)
{
    m_list = setUpSlotDialog(this, Control::Slots::SaveWindow, tr("图章格式保存"), storeFile);
    // The number shows -1 until an entry is clicked.
    m_label3 = new QLabel("-1");
    m_label3->setObjectName(Control::Slots::Number);
    m_name = new QLineEdit;
    m_name->setObjectName(Control::Slots::Name);
    SetTag(m_name, 1); // the name comes from the slot chosen, not from the last time
    // The field limits typed names to 80 characters.
    m_name->setMaxLength(80);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(tr("格式序号")));
    row1->addWidget(m_label3);
    row1->addWidget(new QLabel(tr("格式名称")));
    row1->addWidget(m_name, 1);
    QPushButton* save = nullptr;
    auto* root = new QVBoxLayout(this);
    root->addWidget(m_list);
    root->addLayout(row1);
    root->addLayout(buttonRow(this, tr("保存"), save));
    connect(m_list, &QListWidget::itemClicked, this, &Tf_gs_save::showChosenSlot);
    connect(save, &QPushButton::clicked, this, &Tf_gs_save::save);
}

QString Tf_gs_save::name() const
{
    return m_name->text();
}

void Tf_gs_save::showChosenSlot()
{
    m_label3->clear();
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    m_label3->setText(QString::number(row + 1));
    const QString text = m_list->currentItem()->text();
    // The name is the text after the first colon. Without a colon, indexOf gives -1, and the whole
    // text is used. For example, "3:abc" gives "abc".
    QString slotName = text.mid(text.indexOf(':') + 1);
    // The name is cut to 100 bytes of its stored form.
    while (ToAnsi(slotName).size() > 100)
        slotName.chop(1);
    // An empty slot name leaves the field as the user typed it.
    if (!slotName.isEmpty())
        m_name->setText(slotName);
}

void Tf_gs_save::save()
{
    const int row = m_list->currentRow();
    if (row < 0 || !m_list->currentItem()->isSelected())
        return;
    // The trimmed text is written back, so name() returns it without surrounding spaces.
    m_name->setText(m_name->text().trimmed());
    if (m_name->text().isEmpty()) {
        const QString text = tr("请输入格式名称!");
        QMessageBox::information(this, QCoreApplication::translate("qzs", "提示"), text);
        return;
    }
    // The slot number is taken from the row; the caller reads the name through name().
    m_result = row + 1;
    accept();
}

} // namespace qzs
