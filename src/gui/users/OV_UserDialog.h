#pragma once

#include "core/items/OV_UserDefinition.h"
#include "gui/users/OV_UserFields.h"
#include "models/Orvelo_UserGroup_Model.h"
#include "models/ov_User_Model.h"

#include <QDialog>
#include <QModelIndex>

class QPushButton;
class QTreeView;

// The users: a click shows the user's names and ticks its groups; ticking
// or unticking a group writes the membership at once; name edits are
// written when editing ends; users are added and deleted here.
class OV_UserDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OV_UserDialog(QWidget *parent = nullptr);
    ~OV_UserDialog() override;

private Q_SLOTS:
    void on_pushButton_Add_clicked();
    void on_pushB_Delete_clicked();
    void on_treeView_User_clicked(const QModelIndex &index);
    void on_Usergroups_lv_clicked(const QModelIndex &index);
    void on_username_tb_editingFinished();
    void on_pwd_tb_editingFinished();
    void on_name_tb_editingFinished();
    void on_familyname_tb_editingFinished();
    void on_nickname_tb_editingFinished();
    void on_pushB_Exit_clicked();

private:
    void buildForm();
    // Ends the current user, empties the fields, reloads both lists.
    void refresh();
    void loadUsers();
    void loadGroups();
    void enableEditing();
    void saveUser();

    ov_User_Model m_users;
    Orvelo_UserGroup_Model m_groups;
    OV_UserDefinition m_user;
    OV_UserFields m_fields;
    QTreeView *m_userView = nullptr;
    QTreeView *m_groupView = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_add = nullptr;
};
