#pragma once

#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"
#include "profiles/OV_MappingDefinition.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// Mapping definitions in the table "Mappings", through its table object on
// the given connection: the plain columns and the whole definition as the
// JSON document of the column "Json".
class OV_MappingStore
{
public:
    explicit OV_MappingStore(const Orvelo_DB_Connection &connection);

    // The definition, none when no row has the id, or the read's failure.
    // A stored document that does not parse still loads: the definition
    // then carries its readError.
    OV_Result<std::optional<OV_MappingDefinition>> load(const QUuid &id);
    // All definitions of a mapping type (20 import, 10 export).
    OV_Result<QList<OV_MappingDefinition>> loadAll(int mappingType);
    // Inserted, or updated when the id is stored; one transaction.
    OV_Result<> save(const OV_MappingDefinition &definition);
    OV_Result<> remove(const QUuid &id);

    // The row of a definition and the definition of a row (the "Json"
    // column last, so that the document wins over the plain columns).
    static OrveloItem toRow(const OV_MappingDefinition &definition);
    static OV_MappingDefinition fromRow(const OrveloItem &row);

private:
    Orvelo_DB_Connection m_connection;
};
