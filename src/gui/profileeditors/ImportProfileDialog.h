#pragma once

#include "gui/profileeditors/ProfileEditorContext.h"

#include <QDialog>
#include <QPersistentModelIndex>
#include <QUuid>

class FormMappingProfiles;
class FormEditImportMapping;

namespace Ui {
class ImportProfileDialog;
}

// The import profiles and the import mappings their entries use: the
// profiles form, and the mapping editor for a created, edited or
// duplicated mapping, which is stored through the import mapping list.
class ImportProfileDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ImportProfileDialog(const ProfileEditorContext &context, QWidget *parent = nullptr);
    ~ImportProfileDialog() override;

    FormMappingProfiles *profilesForm() const { return m_profiles; }
    FormEditImportMapping *mappingEditor() const { return m_editor; }
    // The mapping name proposed for a new mapping of the entry.
    QString proposedMappingName(const QUuid &profileEntryId);
    bool mappingNameExists(const QString &name);

public Q_SLOTS:
    void createMapping(QUuid profileEntryId, QString filePath);
    void editMapping(QUuid mappingId);
    void duplicateMapping(QUuid mappingId);
    void editingFinished(bool canceled);

public:
    // The profiles page's "Close" closes the whole window.
    void on_pushButton_clicked();

private:
    Ui::ImportProfileDialog *ui;
    ProfileEditorContext m_context;
    FormMappingProfiles *m_profiles = nullptr;
    FormEditImportMapping *m_editor = nullptr;
    QPersistentModelIndex m_editedIndex;
    QUuid m_currentEntryId;
};
