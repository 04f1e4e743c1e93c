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
// the window's close button, Escape) with unsaved changes, or leaving a tab
// with unsaved changes of its pages, asks whether to save them, drop them or
// stay; a save that fails stays with the changes and says why.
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

Q_SIGNALS:
    // The mappings were written and the class-system manager holds them:
    // the article editor's code-list controls may be refilled.
    void codeListMappingsSaved();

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
    // The pages of a tab, or of every tab for nullptr: their unsaved
    // changes, one line each.
    QStringList unsavedChanges(const QWidget *tab) const;
    // Writes the pages' changes; false (after the page's message) when a
    // write failed.
    bool saveChanges(const QWidget *tab);
    // The pages show what is stored again.
    void dropChanges(const QWidget *tab);
    // Asks about the unsaved changes of the pages (question: the last line
    // of the question); true when the caller may go on (saved, dropped or
    // nothing to ask), false when it stays.
    bool settleChanges(const QWidget *tab, const QString &question);
    void tabChanged(int index);

    Ui::EditCodeListDialog *ui;
    QWidget *m_shownTab = nullptr; // the tab whose changes a switch asks about
};
