#pragma once

#include <QDialog>

namespace Ui {
class EditCodeListDialog;
}

class FormEditCodeListMappingGroups;
class FormEditCodeLists;

// Everything about code lists: the mapping groups with their mappings on
// the first tab, the code lists themselves on the second. Closing writes
// pending changes first; when they cannot be written the dialog stays open.
class EditCodeListDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EditCodeListDialog(QWidget *parent = nullptr);
    ~EditCodeListDialog() override;

    FormEditCodeListMappingGroups *groupsPage() const;
    FormEditCodeLists *codeListsPage() const;

    void done(int result) override;

public Q_SLOTS:
    void requestClose();

private:
    Ui::EditCodeListDialog *ui;
};
