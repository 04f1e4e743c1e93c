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

class OV_MappingDefinitionModel : public OV_ItemModel<OV_MappingDefinition>
{
public:
    explicit OV_MappingDefinitionModel(QObject *parent = nullptr);
};

class OV_MappingController : public QObject
{
    Q_OBJECT
public:
    explicit OV_MappingController(QObject *parent = nullptr);

    void setDbConnection(const Orvelo_DB_Connection &connection) { m_connection = connection; }
    // One text per stored definition whose document did not parse, as the
    // last load found them.
    QStringList readErrors() const { return m_readErrors; }
    OV_MappingDefinitionModel *exportMappingModel() { return &m_exportModel; }
    OV_MappingDefinitionModel *importMappingModel() { return &m_importModel; }
    // The name of built-in row 0 (the partner import's when it is on).
    static QString xmlImportRowName();

public Q_SLOTS:
    // Both lists and the read errors anew from the connection's database;
    // a failed read leaves a list without stored rows.
    void dbConnected();

private:
    Orvelo_DB_Connection m_connection;
    QStringList m_readErrors;
    OV_MappingDefinitionModel m_exportModel;
    OV_MappingDefinitionModel m_importModel;
};
