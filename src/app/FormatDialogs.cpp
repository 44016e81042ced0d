#include "app/FormatDialogs.h"

#include "formats/FormatSlots.h"
#include "elements/Gbk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace qzs {

static QFont dialogFont()
{
    QFont f;
    f.setFamilies({"宋体", "Noto Serif CJK SC", "AR PL UMing CN"});
    f.setPixelSize(13);
    return f;
}

Tf_gsxz::Tf_gsxz(const QString& storeFile, QWidget* parent) : QDialog(parent)
{
    setObjectName("Tf_gsxz");
    setWindowTitle("图章格式选择");
    setFont(dialogFont());
    resize(466, 290);
    m_list = new QListWidget(this);
    m_list->setObjectName("ListBox1");
    m_list->addItems(SlotEntries(storeFile));
    auto* choose = new QPushButton("选择");
    choose->setObjectName("BitBtn1");
    auto* quit = new QPushButton("退出");
    quit->setObjectName("BitBtn2");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(choose);
    buttons->addWidget(quit);
    buttons->addStretch();
    auto* root = new QVBoxLayout(this);
    root->addWidget(m_list);
    root->addLayout(buttons);
    connect(choose, &QPushButton::clicked, this, &Tf_gsxz::choose);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &Tf_gsxz::choose);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void Tf_gsxz::choose()
{
    const int row = m_list->currentRow();
    if (row < 0 || !m_list->currentItem()->isSelected())
        return;
    m_result = row + 1;
    m_entry = m_list->currentItem()->text();
    accept();
}

Tf_gs_save::Tf_gs_save(const QString& storeFile, QWidget* parent) : QDialog(parent)
{
    setObjectName("Tf_gs_save");
    setWindowTitle("图章格式保存");
    setFont(dialogFont());
    resize(466, 290);
    m_list = new QListWidget(this);
    m_list->setObjectName("ListBox1");
    m_list->addItems(SlotEntries(storeFile));
    m_label3 = new QLabel("-1");
    m_label3->setObjectName("Label3");
    m_name = new QLineEdit;
    m_name->setObjectName("e_name");
    m_name->setMaxLength(80);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel("格式序号"));
    row1->addWidget(m_label3);
    row1->addWidget(new QLabel("格式名称"));
    row1->addWidget(m_name, 1);
    auto* save = new QPushButton("保存");
    save->setObjectName("BitBtn1");
    auto* quit = new QPushButton("退出");
    quit->setObjectName("BitBtn2");
    auto* row2 = new QHBoxLayout;
    row2->addStretch();
    row2->addWidget(save);
    row2->addWidget(quit);
    row2->addStretch();
    auto* root = new QVBoxLayout(this);
    root->addWidget(m_list);
    root->addLayout(row1);
    root->addLayout(row2);
    connect(m_list, &QListWidget::itemClicked, this, &Tf_gs_save::listClick);
    connect(save, &QPushButton::clicked, this, &Tf_gs_save::save);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

QString Tf_gs_save::name() const
{
    return m_name->text();
}

void Tf_gs_save::listClick()
{
    m_label3->clear();
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    m_label3->setText(QString::number(row + 1));
    const QString text = m_list->currentItem()->text();
    QString slotName = text.mid(text.indexOf(':') + 1);
    // The name is cut to 100 bytes of its stored form.
    while (ToAnsi(slotName).size() > 100)
        slotName.chop(1);
    if (!slotName.isEmpty())
        m_name->setText(slotName);
}

void Tf_gs_save::save()
{
    const int row = m_list->currentRow();
    if (row < 0 || !m_list->currentItem()->isSelected())
        return;
    m_name->setText(m_name->text().trimmed());
    if (m_name->text().isEmpty()) {
        QMessageBox::information(this, "提示", "请输入格式名称!");
        return;
    }
    m_result = row + 1;
    accept();
}

} // namespace qzs
