#pragma once

#include "core/items/OV_UserDefinition.h"
#include "core/items/Orvelo_Client.h"
#include "gui/users/OV_UserFields.h"
#include "models/Orvelo_Clients_Model.h"
#include "models/ov_User_Model.h"

#include <QDialog>
#include <QModelIndex>
#include <QUuid>

class QPushButton;
class QTreeView;

// Users and the clients each is linked to: a click on a user shows its
// fields and ticks its clients; ticking or unticking a client writes the
// link at once; field edits are written when editing ends.
class OV_ClientsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OV_ClientsDialog(QWidget *parent = nullptr);
    ~OV_ClientsDialog() override;

private Q_SLOTS:
    void on_User_tv_clicked(const QModelIndex &index);
    void on_Clients_tv_clicked(const QModelIndex &index);
    void on_add_btn_clicked();
    void on_delete_btn_clicked();
    void on_name_tb_editingFinished();
    void on_familyname_tb_editingFinished();
    void on_nickname_tb_editingFinished();
    void on_username_tb_editingFinished();
    void on_pwd_tb_editingFinished();

private:
    void buildForm();
    // Ends the current user and client, empties the fields, reloads both lists.
    void refresh();
    void loadUsers();
    void loadClients();
    void markLinkedClients();
    void setClientChecked(int row, bool checked);
    void enableEditing();
    void saveUser();

    ov_User_Model m_users;
    Orvelo_Clients_Model m_clients;
    OV_UserDefinition m_user;
    Orvelo_Client m_client;
    QTreeView *m_userView = nullptr;
    QTreeView *m_clientView = nullptr;
    OV_UserFields m_fields;
    QPushButton *m_delete = nullptr;
    QPushButton *m_add = nullptr;
};
