#pragma once

#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"
#include "models/OV_StringPairModel.h"

#include <QDialog>
#include <QHash>
#include <QUuid>

class OV_MappingDefinitionModel;

namespace Ui {
class ImportMappingDeleteDialog;
}

// Deletes a stored import mapping: shows the profiles whose entries use it,
// points those entries at the chosen replacement and deletes the mapping,
// in one transaction, then takes it out of the import mapping list. A read
// that fails is told once the dialog is up and keeps Delete off.
class ImportMappingDeleteDialog : public QDialog
{
    Q_OBJECT
public:
    enum DeleteResult { Deleted = 0, Canceled = 1 };

    ImportMappingDeleteDialog(const QUuid &mappingId, const Orvelo_DB_Connection &connection,
                              OV_MappingDefinitionModel *importMappings, QWidget *parent = nullptr);
    ~ImportMappingDeleteDialog() override;

    const OV_StringPairModel *usageModel() const { return &m_usage; }
    // The outcome of the last delete (a success before one).
    OV_Result<> outcome() const { return m_outcome; }

Q_SIGNALS:
    void result(int deleteResult);

public Q_SLOTS:
    void on_pbDelete_clicked();
    void on_pbCancel_clicked();

private:
    Ui::ImportMappingDeleteDialog *ui;
    QUuid m_mappingId;
    Orvelo_DB_Connection m_connection;
    OV_MappingDefinitionModel *m_importMappings = nullptr;
    OV_StringPairModel m_usage;
    QHash<int, QUuid> m_replacementIds;
    OV_Result<> m_outcome;
};
