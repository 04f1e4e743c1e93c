#pragma once

#include "core/items/OV_ScopeDefinition.h"
#include "models/OV_Scope_WithoutCheckbox_Model.h"

#include <QDialog>
#include <QModelIndex>

class QLineEdit;
class QPushButton;
class QTextEdit;
class QTreeView;

// The scopes: a click shows the scope's name and description; both are
// written when their editing ends; Add and Delete clear the selection.
class OV_ScopeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OV_ScopeDialog(QWidget *parent = nullptr);
    ~OV_ScopeDialog() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void on_pushButton_Add_clicked();
    void on_pushButton_Delete_clicked();
    void on_Scope_tv_clicked(const QModelIndex &index);
    void on_name_tb_editingFinished();
    void on_pushButton_Exit_clicked();

private:
    void buildForm();
    void refresh();
    void loadScopes();
    void enableEditing();
    void saveScope();

    OV_Scope_WithoutCheckbox_Model m_scopes;
    OV_ScopeDefinition m_scope;
    QTreeView *m_view = nullptr;
    QLineEdit *m_name = nullptr;
    QTextEdit *m_description = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
};

// Adds one scope per press of "Save"; stays open until closed.
class OV_ScopeAddDeleteDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OV_ScopeAddDeleteDialog(QWidget *parent = nullptr);

private Q_SLOTS:
    void on_pb_Ok_clicked();
    void on_cancel_btn_clicked();

private:
    QLineEdit *m_name = nullptr;
    QTextEdit *m_description = nullptr;
};
