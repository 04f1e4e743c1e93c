#pragma once

#include "core/items/Orvelo_UserGroup.h"
#include "models/OV_ScopeLV_Model.h"
#include "models/OV_Usergroup_WithoutCheckbox_Model.h"

#include <QDialog>
#include <QModelIndex>

class QLineEdit;
class QPushButton;
class QTextEdit;
class QTreeView;

// The user groups and their scopes: a click shows the group's name and
// description and ticks its scopes; ticking or unticking a scope writes the
// assignment at once; name and description are written when editing ends.
class OV_UserGroupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OV_UserGroupDialog(QWidget *parent = nullptr);
    ~OV_UserGroupDialog() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void on_pushButton_Add_clicked();
    void on_pushButton_Delete_clicked();
    void on_Usergroup_lv_clicked(const QModelIndex &index);
    void on_Scopes_lv_clicked(const QModelIndex &index);
    void on_name_tb_editingFinished();
    void on_pushB_Exit_clicked();

private:
    void buildForm();
    void refresh();
    void loadUserGroups();
    void loadScopes();
    void enableEditing();
    void saveUserGroup();

    OV_Usergroup_WithoutCheckbox_Model m_groups;
    OV_ScopeLV_Model m_scopes;
    Orvelo_UserGroup m_group;
    QTreeView *m_groupView = nullptr;
    QTreeView *m_scopeView = nullptr;
    QLineEdit *m_name = nullptr;
    QTextEdit *m_description = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
};

// Adds one user group per press of "Add"; stays open until closed.
class OV_Usergroup_Add_Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit OV_Usergroup_Add_Dialog(QWidget *parent = nullptr);

private Q_SLOTS:
    void on_add_btn_clicked();

private:
    QLineEdit *m_name = nullptr;
    QTextEdit *m_description = nullptr;
};
