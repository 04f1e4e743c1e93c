#pragma once
// Where the import profile dialog meets the import mapping editor: the
// page that edits one mapping. Until the editor is merged the page is a
// holder that keeps the mapping it was given and finishes with Save or
// Cancel; the editor replaces it behind these functions.

#include "profiles/OV_MappingDefinition.h"

#include <QString>
#include <QWidget>

class ImportMappingEditorPage : public QWidget
{
    Q_OBJECT
public:
    explicit ImportMappingEditorPage(QWidget *parent = nullptr);

    void setMapping(const OV_MappingDefinition &mapping) { m_mapping = mapping; }
    // Reads the columns of an existing ".csv" file (the editor's part).
    void loadCsvFile(const QString &path);
    OV_MappingDefinition editedMapping() const { return m_mapping; }

Q_SIGNALS:
    void editingFinished(bool canceled);

private:
    OV_MappingDefinition m_mapping;
};

// The page the dialog shows for a mapping.
ImportMappingEditorPage *createImportMappingEditor(QWidget *parent);
