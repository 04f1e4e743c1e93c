#include "gui/users/OV_Client_Add_Dialog.h"

#include "core/Uuid.h"
#include "core/items/Orvelo_Client.h"
#include "db/OV_TableFailure.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "gui/users/OV_UserFields.h"
#include "users/OV_ClientAdmin.h"
#include "users/OV_UserAdmin.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>


OV_Client_Add_Dialog::OV_Client_Add_Dialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OV_Client_Add_Dialog"));
    setWindowTitle(tr("Orvelo® Itemvault - Add Client"));
    resize(525, 234);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name_tb"));
    m_logo = new QLineEdit(this);
    m_logo->setObjectName(QStringLiteral("logo_tb"));
    m_description = new QTextEdit(this);
    m_description->setObjectName(QStringLiteral("desc_tb"));
    auto *form = new QFormLayout;
    form->addRow(OV_UsersForm::label(this, "name_lb", tr("Name:")), m_name);
    form->addRow(OV_UsersForm::label(this, "logo_lb", tr("Logo:")), m_logo);
    form->addRow(OV_UsersForm::label(this, "desc_lb", tr("Description:")), m_description);
    QPushButton *save = OV_UsersForm::textButton(this, "ok_btn", tr("Save"),
                                   QStringLiteral(":/images/Icons/other_rightspacer/save.png"));
    save->setDefault(true);
    QPushButton *cancel = OV_UsersForm::textButton(this, "cancel_btn", tr("Cancel"),
                                     QStringLiteral(":/images/Icons/other_rightspacer/cancel.png"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    QMetaObject::connectSlotsByName(this);
}

void OV_Client_Add_Dialog::on_ok_btn_clicked()
{
    const QString name = m_name->text();
    if (name.trimmed().isEmpty()) {
        QMessageBox::critical(this, tr("Error adding client"), tr("A client needs a name."));
        return;
    }
    Orvelo_Client client;
    client.setId(createUuid(1));
    client.setValue(Orvelo_Client::FieldClientId, OV_ClientAdmin::clientCodeOf(name));
    client.setValue(Orvelo_Client::FieldName, name);
    client.setValue(Orvelo_Client::FieldLogoId, m_logo->text());
    client.setValue(Orvelo_Client::FieldDescription, m_description->toPlainText());
    auto *clients = Orvelo_Client_Db_Object::instance();
    OV_Result<> added = OV_UserAdmin::requireAdministration();
    if (added)
        added = OV_TableResult(clients->insertMulti(10, QList<Orvelo_Client>{client}), *clients);
    if (added)
        QMessageBox::information(this, tr("Add Client"), tr("Client succesfull added"));
    else
        QMessageBox::critical(this, tr("Error adding client"), added.errorMessage());
}

void OV_Client_Add_Dialog::on_cancel_btn_clicked()
{
    close();
}
