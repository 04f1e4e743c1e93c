/*
 * Collects the names and password of a new user and hands them to OV_UserAdmin::addUser. The
 * constructor creates the five edits and keeps them in m_fields, which the Add slot reads. Slots
 * are connected by object name, so that step comes last. The text stays in the fields after either
 * outcome, so a refused user can be corrected and sent again.
 */
#include "gui/users/ov_User_Add_Dialog.h"

#include "users/OV_UserAdmin.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

using OV_UsersForm::textButton;

ov_User_Add_Dialog::ov_User_Add_Dialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ov_User_Add_Dialog"));
    resize(409, 228);
    setWindowTitle(tr("Orvelo® Itemvault - Add User"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    // Leaves column 1 free for the spacer added below. The Tab key follows the order in which the
    // edits are created, so the order of these calls matters too.
    const auto addField = [&](int row, const char *labelName, const QString &text, const char *editName) {
        grid->addWidget(OV_UsersForm::label(this, labelName, text), row, 0);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(editName));
        grid->addWidget(edit, row, 2);
        return edit;
    };
    m_fields.name = addField(0, "label", tr("Name:"), "Name_tb");
    m_fields.familyName = addField(1, "label_2", tr("Familyname:"), "Familyname_tb");
    m_fields.userName = addField(2, "label_3", tr("Username:"), "username_tb");
    m_fields.nickname = addField(3, "label_4", tr("Nickname:"), "nickname_tb");
    m_fields.password = addField(4, "label_5", tr("Passwort:"), "password_tb");
    // Uses the password edit, so it must follow the last addField call.
    m_fields.maskPassword();
    // Keeps a gap 5 pixels wide between labels and edits; one row is enough, since a grid column
    // has the same width in every row.
    grid->addItem(new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 2, 1);
    layout->addLayout(grid);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    QPushButton *add = textButton(this, "Add_btn", tr("Add"), QStringLiteral(":/images/Icons/other_rightspacer/plus.png"));
    add->setDefault(true);
    QPushButton *cancel =
        textButton(this, "cancel_btn", tr("Cancel"), QStringLiteral(":/images/Icons/other_rightspacer/cancel.png"));
    buttons->addWidget(add);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QMetaObject::connectSlotsByName(this);
}

void ov_User_Add_Dialog::on_Add_btn_clicked()
{
    OV_UserDefinition user;
    m_fields.applyTo(&user);
    // applyTo() leaves the password out, so it is passed separately, as typed.
    const OV_Result<> added = OV_UserAdmin::addUser(user, m_fields.password->text());
    if (added)
        QMessageBox::information(this, tr("Add User"), tr("User succesfull added"));
    else
        QMessageBox::critical(this, tr("Error adding user"), added.errorMessage());
}

void ov_User_Add_Dialog::on_cancel_btn_clicked()
{
    close();
}
