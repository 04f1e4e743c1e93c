#pragma once

#include <QDialog>
#include <QStringList>
#include <QUuid>

namespace Ui {
class EditCodeListDialog;
}

class FormEditCodeListMappingGroups;
class FormEditCodeLists;
class FormMapCodeListsToDatatype;

// Everything about code lists: the mapping groups with their mappings on
// the first tab, the code lists themselves on the second. Closing (Close,
// the window's close button, Escape) with unsaved changes asks whether to
// save them, drop them or stay; a save that fails keeps the dialog open with
// the changes and says why.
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
    // The unsaved changes of the pages, one line each; empty when none.
    QStringList unsavedChanges() const;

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
    // Writes every page's changes; false (after the page's message) when a
    // write failed.
    bool saveChanges();
    // Every page shows what is stored again.
    void dropChanges();

    Ui::EditCodeListDialog *ui;
};
