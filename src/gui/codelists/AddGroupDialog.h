#pragma once

#include "codelists/OV_CodeListMappingGroup.h"

#include <QDialog>
#include <QSet>

namespace Ui {
class AddGroupDialog;
}

// Creates a code-list mapping group: a name no stored group has (empty
// names are refused), a description and a group type.
class AddGroupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AddGroupDialog(QWidget *parent = nullptr);
    ~AddGroupDialog() override;

    // The group written when the dialog ended accepted.
    OV_CodeListMappingGroup group() const { return m_group; }

    // The group types as (id, name), ordered by id.
    static QList<std::pair<int, QString>> groupTypes();

public Q_SLOTS:
    void on_add_btn_clicked();
    void on_cancel_btn_clicked();
    void on_groupname_tb_editingFinished();

private:
    Ui::AddGroupDialog *ui;
    QSet<QString> m_names;
    OV_CodeListMappingGroup m_group;
};
