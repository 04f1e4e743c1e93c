#pragma once
// The export and import mappings every mapping list shows, read from the
// table "Mappings" on each connect. The import list starts with two
// built-in rows that are never stored (null id): the exchange XML import and
// the article group mapping. Main thread only.

#include "db/Orvelo_DB_Connection.h"
#include "models/OV_ItemModel.h"
#include "profiles/OV_MappingDefinition.h"

#include <QObject>
#include <QStringList>

// Mapping definitions by name (editable in place). With a connection the
// model's own row operations write through OV_MappingStore: a name edit or a
// submitted insert saves the whole definition, a removal deletes its row.
// Rows with a null id (the built-in rows) stay in memory.
class OV_MappingDefinitionModel : public OV_ItemModel<OV_MappingDefinition>
{
public:
    explicit OV_MappingDefinitionModel(QObject *parent = nullptr);

    void setDbConnection(const Orvelo_DB_Connection &connection) { m_connection = connection; }

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Column 0 of the first row with that id; invalid when none has it.
    QModelIndex indexOfMapping(const QUuid &mappingId) const;

    bool writesBack() const override { return m_connection.isOpen(); }
    bool submitRow(int row) override;
    bool deleteRow(int row) override;

private:
    Orvelo_DB_Connection m_connection;
};

class OV_MappingController : public QObject
{
    Q_OBJECT
public:
    explicit OV_MappingController(QObject *parent = nullptr);

    void setDbConnection(const Orvelo_DB_Connection &connection) { m_connection = connection; }
    // One text per stored definition whose document did not parse and per
    // read that failed, as the last load found them.
    QStringList readErrors() const { return m_readErrors; }
    OV_MappingDefinitionModel *exportMappingModel() { return &m_exportModel; }
    OV_MappingDefinitionModel *importMappingModel() { return &m_importModel; }
    // The name of built-in row 0 (the partner import's when it is on).
    static QString xmlImportRowName();

public Q_SLOTS:
    // Both lists and the read errors anew from the connection's database;
    // a failed read leaves a list without stored rows.
    void dbConnected();
    // Appended to its list and stored at once; a failed write leaves the
    // list as it was (the model's error signal carries the reason). Before
    // the first load the import list gets its built-in rows first.
    void insertExportMapping(const OV_MappingDefinition &mapDef);
    void insertImportMapping(const OV_MappingDefinition &mapDef);

private:
    static QList<OV_MappingDefinition> builtInRows();

    Orvelo_DB_Connection m_connection;
    QStringList m_readErrors;
    OV_MappingDefinitionModel m_exportModel;
    OV_MappingDefinitionModel m_importModel;
};
