/*
 * Converts mapping definitions to and from generic table rows, and reads, writes and deletes those
 * rows in the database. Both conversions walk one shared column array, so its contents and order
 * decide what is stored and in which sequence a definition is filled again. Database calls each
 * build their own table object on the store's connection, which is the only state kept between
 * calls. Failures come back as result values.
 */
#include "profiles/OV_MappingStore.h"

#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_Mapping_Db_Object.h"

namespace {

// The columns of "Mappings" in table order; "Json" is the last.
constexpr int mappingColumns[] = {
    OV_Mapping_Db_Object::FieldId,          OV_Mapping_Db_Object::FieldMappingTypeId,
    OV_Mapping_Db_Object::FieldName,        OV_Mapping_Db_Object::FieldDescription,
    OV_Mapping_Db_Object::FieldEncoding,    OV_Mapping_Db_Object::FieldArticleType,
    OV_Mapping_Db_Object::FieldFixLengthFile, OV_Mapping_Db_Object::FieldJson,
};

// The conversions pass one field number to both the row and the definition, so the two enums must
// agree; a mismatch in either of these two ids stops the build.
static_assert(int(OV_Mapping_Db_Object::FieldJson) == int(OV_MappingDefinition::FieldJson));
static_assert(int(OV_Mapping_Db_Object::FieldMappingTypeId) == int(OV_MappingDefinition::FieldMappingType));

} // namespace

OV_MappingStore::OV_MappingStore(const Orvelo_DB_Connection &connection) : m_connection(connection) {}

OrveloItem OV_MappingStore::toRow(const OV_MappingDefinition &definition)
{
    OrveloItem row;
    for (int field : mappingColumns)
        row.setValue(field, definition.value(field));
    return row;
}

OV_MappingDefinition OV_MappingStore::fromRow(const OrveloItem &row)
{
    OV_MappingDefinition definition;
    for (int field : mappingColumns) {
        const QVariant value = row.value(field);
        // An invalid variant is skipped, leaving what the definition already holds. A typed null
        // still counts as valid and is passed on.
        if (value.isValid())
            definition.setValue(field, value);
    }
    return definition;
}

OV_Result<std::optional<OV_MappingDefinition>> OV_MappingStore::load(const QUuid &id)
{
    OV_Mapping_Db_Object table;
    table.setConnection(m_connection);
    QList<OrveloItem> rows;
    if (!table.select(rows, {QVariant(id)}, OV_Mapping_Db_Object::WhereById))
        return OV_TableFailure(table);
    // An empty optional inside a successful result lets callers tell a missing row from a failed
    // read.
    if (rows.isEmpty())
        return std::optional<OV_MappingDefinition>();
    return std::optional<OV_MappingDefinition>(fromRow(rows.first()));
}

OV_Result<QList<OV_MappingDefinition>> OV_MappingStore::loadAll(int mappingType)
{
    OV_Mapping_Db_Object table;
    table.setConnection(m_connection);
    QList<OrveloItem> rows;
    if (!table.select(rows, {QVariant(mappingType)}, OV_Mapping_Db_Object::WhereByMappingType))
        return OV_TableFailure(table);
    QList<OV_MappingDefinition> definitions;
    definitions.reserve(rows.size());
    for (const OrveloItem &row : std::as_const(rows))
        definitions.append(fromRow(row));
    return definitions;
}

OV_Result<> OV_MappingStore::save(const OV_MappingDefinition &definition)
{
    // Checked before the transaction starts, so a refused definition reaches no table.
    if (definition.id().isNull())
        return OV_ResultError(QStringLiteral("OV_MappingStore::save: the mapping definition has no id"));
    OV_Mapping_Db_Object table;
    table.setConnection(m_connection);
    return OV_TransactionScope::run(table.connection(), [&]() {
        return OV_TableResult(table.insertOrUpdate(QList<OrveloItem>{toRow(definition)}), table);
    });
}

// Opens no transaction itself, unlike save; OV_MappingUsage::repointAndDelete calls it from inside
// its own.
OV_Result<> OV_MappingStore::remove(const QUuid &id)
{
    OV_Mapping_Db_Object table;
    table.setConnection(m_connection);
    return OV_TableResult(table.deleteRecords(-1, {{OV_Mapping_Db_Object::FieldId, QVariant(id)}}), table);
}
