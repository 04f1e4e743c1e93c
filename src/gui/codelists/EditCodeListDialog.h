#pragma once

#include <QDialog>
#include <QUuid>

namespace Ui {
class EditCodeListDialog;
}

class FormEditCodeListMappingGroups;
class FormEditCodeLists;
class FormMapCodeListsToDatatype;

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
    FormMapCodeListsToDatatype *mappingPage() const;

    void done(int result) override;

public Q_SLOTS:
    void requestClose();
    // The mappings page of a group; Save there writes the page's mappings
    // of the group (and only those), Cancel writes nothing. Either way the
    // groups show again, unless the write failed: then the page stays with
    // the user's changes.
    void editCodeListMappingGroup(const QUuid &id);
    bool saveMappingEntries();
    void cancelMappingEntries();

private:
    Ui::EditCodeListDialog *ui;
};
