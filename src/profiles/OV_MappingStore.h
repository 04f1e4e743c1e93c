#pragma once

#include "db/Orvelo_DB_Connection.h"
#include "profiles/OV_MappingDefinition.h"

#include <QList>
#include <QString>
#include <QUuid>

// Mapping definitions in the table "Mappings", through its table object on
// the given connection: the plain columns and the whole definition as the
// JSON document of the column "Json".
class OV_MappingStore
{
public:
    explicit OV_MappingStore(const Orvelo_DB_Connection &connection);

    // False when no row has the id (lastError empty) or the read failed
    // (lastError set). A stored document that does not parse still loads:
    // the definition then carries its readError.
    bool load(const QUuid &id, OV_MappingDefinition &definition);
    // All definitions of a mapping type (20 import, 10 export).
    bool loadAll(int mappingType, QList<OV_MappingDefinition> &definitions);
    // Inserted, or updated when the id is stored; one transaction.
    bool save(const OV_MappingDefinition &definition);
    bool remove(const QUuid &id);

    QString lastError() const { return m_error; }

    // The row of a definition and the definition of a row (the "Json"
    // column last, so that the document wins over the plain columns).
    static OrveloItem toRow(const OV_MappingDefinition &definition);
    static OV_MappingDefinition fromRow(const OrveloItem &row);

private:
    Orvelo_DB_Connection m_connection;
    QString m_error;
};
