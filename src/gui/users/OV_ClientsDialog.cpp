#include "gui/users/OV_ClientsDialog.h"

#include "core/items/OV_UserXClient.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_User_Db_Object.h"
#include "db/tables/OV_User_X_Clients_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "gui/users/OV_Client_Add_Dialog.h"
#include "gui/widgets/OV_NewEntryRow.h"
#include "users/OV_ClientAdmin.h"
#include "users/OV_UserAdmin.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeView>
#include <QVBoxLayout>

using OV_UsersForm::iconButton;
using OV_UsersForm::verticalLine;

OV_ClientsDialog::OV_ClientsDialog(QWidget *parent)
    : QDialog(parent)
{
    buildForm();
    OV_NewEntryRow::attachWithButton(m_clientView, m_add, tr("+ New client"));
    QMetaObject::connectSlotsByName(this);
    m_userView->setModel(&m_users);
    m_clientView->setModel(&m_clients);
    refresh();
}

OV_ClientsDialog::~OV_ClientsDialog()
{
    // The views go before the models they show.
    m_userView->setModel(nullptr);
    m_clientView->setModel(nullptr);
}

void OV_ClientsDialog::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OV_ClientsDialog"));
    resize(894, 474);
    setWindowTitle(tr("Orvelo® Itemvault - Clients"));

    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_3"));

    auto *users = new QVBoxLayout;
    users->setObjectName(QStringLiteral("verticalLayout_3"));
    users->addWidget(OV_UsersForm::label(this, "user_lb", tr("Users:")));
    m_userView = new QTreeView(this);
    m_userView->setObjectName(QStringLiteral("User_tv"));
    m_userView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    users->addWidget(m_userView);
    grid->addLayout(users, 0, 0);
    grid->addWidget(verticalLine(this, "line"), 0, 1);

    auto *fieldColumn = new QVBoxLayout;
    fieldColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *fields = new QGridLayout;
    fields->setObjectName(QStringLiteral("gridLayout_2"));
    fields->addWidget(OV_UsersForm::label(this, "label_4", tr("User:")), 0, 0);
    fields->addItem(new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 1);
    const auto addField = [&](int row, const char *labelName, const QString &text, const char *editName) {
        fields->addWidget(OV_UsersForm::label(this, labelName, text), row, 0);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(editName));
        fields->addWidget(edit, row, 2);
        return edit;
    };
    m_fields.name = addField(1, "name_lb", tr("Name:"), "name_tb");
    m_fields.familyName = addField(2, "label_Name", tr("Familiy name:"), "familyname_tb");
    m_fields.nickname = addField(3, "label", tr("Nickname:"), "nickname_tb");
    m_fields.userName = addField(4, "label_2", tr("Username:"), "username_tb");
    m_fields.password = addField(5, "label_3", tr("Password:"), "pwd_tb");
    m_fields.maskPassword();
    fieldColumn->addLayout(fields);
    fieldColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    grid->addLayout(fieldColumn, 0, 2);
    grid->addWidget(verticalLine(this, "line_2"), 0, 3);

    auto *clients = new QVBoxLayout;
    clients->setObjectName(QStringLiteral("verticalLayout"));
    clients->addWidget(OV_UsersForm::label(this, "client_lb", tr("Clients:")));
    m_clientView = new QTreeView(this);
    m_clientView->setObjectName(QStringLiteral("Clients_tv"));
    clients->addWidget(m_clientView);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_delete = iconButton(this, "delete_btn", QStringLiteral(":/images/Icons/other/minus_1.png"), tr("Delete client"));
    m_add = iconButton(this, "add_btn", QStringLiteral(":/images/Icons/other/plus_1.png"), tr("Add new client"));
    m_add->setDefault(true);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_add);
    clients->addLayout(buttons);
    grid->addLayout(clients, 0, 4);
}

void OV_ClientsDialog::refresh()
{
    m_user = OV_UserDefinition();
    m_client = Orvelo_Client();
    m_fields.clear();
    loadUsers();
    loadClients();
    enableEditing();
}

// Nothing is written from the fields, links or Delete until a user or a
// client has been chosen.
void OV_ClientsDialog::enableEditing()
{
    const bool hasUser = !m_user.id().isNull();
    m_fields.setEnabled(hasUser);
    m_clients.checksEnabled = hasUser;
    m_delete->setEnabled(!m_client.id().isNull());
}

void OV_ClientsDialog::loadUsers()
{
    m_users.resetRows(OV_User_Db_Object::instance()->select(QVariantList()));
}

void OV_ClientsDialog::loadClients()
{
    // Loaded rows carry false check flags; the model writes nothing back.
    m_clients.resetRows(Orvelo_Client_Db_Object::instance()->select(QVariantList()));
}

void OV_ClientsDialog::markLinkedClients()
{
    const QList<OV_UserXClient> links =
        OV_User_X_Clients_Db_Object::instance()->select({QVariant::fromValue(m_user.id())}, 0);
    for (const OV_UserXClient &link : links) {
        const QUuid clientId = link.clientId();
        for (int row = 0; row < m_clients.rowCount(); ++row)
            if (m_clients.item(row)->id() == clientId)
                setClientChecked(row, true);
    }
}

void OV_ClientsDialog::setClientChecked(int row, bool checked)
{
    m_clients.setData(m_clients.index(row, 0), checked, Qt::EditRole);
}

void OV_ClientsDialog::on_User_tv_clicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    m_user = *m_users.item(index.row());
    loadClients();
    m_client = Orvelo_Client();
    enableEditing();
    markLinkedClients();
    m_fields.show(m_user);
}

void OV_ClientsDialog::on_Clients_tv_clicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    m_client = *m_clients.item(index.row());
    enableEditing();
    if (index.column() != 0 || m_user.id().isNull())
        return;
    const bool checked = m_clients.data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
    // Only a change is written: the box already shows the stored link.
    const OV_Result<> linked =
        OV_UserAdmin::setLink(OV_UserAdmin::Link::UserClient, m_user.id(), m_client.id(), checked);
    if (!linked) {
        setClientChecked(index.row(), !checked);
        QMessageBox::information(this, tr("Error updating user client"),
                                 tr("The link could not be written: %1").arg(linked.errorMessage()));
    }
}

void OV_ClientsDialog::on_add_btn_clicked()
{
    OV_Client_Add_Dialog dialog(this);
    dialog.exec();
    refresh();
}

void OV_ClientsDialog::on_delete_btn_clicked()
{
    const OV_Result<> allowed = OV_ClientAdmin::checkDelete(m_client, ORV_Db_Controller::instance()->clientId());
    if (!allowed) {
        QMessageBox::information(this, tr("Deleting Client"), allowed.errorMessage());
        return;
    }
    const OV_Result<OV_ClientAdmin::DeleteCounts> counted = OV_ClientAdmin::deleteCounts(m_client.id());
    if (!counted) {
        QMessageBox::critical(this, tr("Deleting Client"),
                              tr("The client's rows could not be read: %1").arg(counted.errorMessage()));
        return;
    }
    const OV_ClientAdmin::DeleteCounts &counts = counted.value();
    const QString question =
        tr("Delete the client \"%1\"? Its %2 assortment(s) with %3 article(s), its links to %4 user(s) "
           "and its %5 export profile(s) go with it.")
            .arg(m_client.value(Orvelo_Client::FieldName).toString(), QString::number(counts.assortments),
                 QString::number(counts.articles), QString::number(counts.users),
                 QString::number(counts.exportProfiles));
    if (QMessageBox::question(this, tr("Deleting Client"), question) != QMessageBox::Yes)
        return;
    const OV_Result<bool> deleted = OV_ClientAdmin::deleteClient(m_client.id());
    if (!deleted) {
        QMessageBox::critical(this, tr("error"), tr("delete Client entry failed , error : %1").arg(deleted.errorMessage()));
        return;
    }
    if (*deleted)
        QMessageBox::information(this, tr("Deleting Client"), tr("Client succesfull deleted"));
    refresh();
}

void OV_ClientsDialog::saveUser()
{
    if (m_user.id().isNull())
        return;
    m_fields.save(&m_user, this);
    loadUsers();
}

void OV_ClientsDialog::on_name_tb_editingFinished() { saveUser(); }
void OV_ClientsDialog::on_familyname_tb_editingFinished() { saveUser(); }
void OV_ClientsDialog::on_nickname_tb_editingFinished() { saveUser(); }
void OV_ClientsDialog::on_username_tb_editingFinished() { saveUser(); }
void OV_ClientsDialog::on_pwd_tb_editingFinished() { saveUser(); }
