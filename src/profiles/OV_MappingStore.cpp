#include "profiles/OV_MappingStore.h"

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
        if (value.isValid())
            definition.setValue(field, value);
    }
    return definition;
}

bool OV_MappingStore::load(const QUuid &id, OV_MappingDefinition &definition)
{
    m_error.clear();
    OV_Mapping_Db_Object table;
    table.setConnection(m_connection);
    QList<OrveloItem> rows;
    if (!table.select(rows, {QVariant(id)}, OV_Mapping_Db_Object::WhereById)) {
        m_error = table.lastError();
        return false;
    }
    if (rows.isEmpty())
        return false;
    definition = fromRow(rows.first());
    return true;
}

bool OV_MappingStore::loadAll(int mappingType, QList<OV_MappingDefinition> &definitions)
{
    m_error.clear();
    OV_Mapping_Db_Object table;
    table.setConnection(m_connection);
    QList<OrveloItem> rows;
    if (!table.select(rows, {QVariant(mappingType)}, OV_Mapping_Db_Object::WhereByMappingType)) {
        m_error = table.lastError();
        return false;
    }
    definitions.clear();
    for (const OrveloItem &row : std::as_const(rows))
        definitions.append(fromRow(row));
    return true;
}

bool OV_MappingStore::save(const OV_MappingDefinition &definition)
{
    m_error.clear();
    if (definition.id().isNull()) {
        m_error = QStringLiteral("OV_MappingStore::save: the mapping definition has no id");
        return false;
    }
    OV_Mapping_Db_Object table;
    table.setConnection(m_connection);
    OV_TransactionScope scope(table.connection());
    if (!table.insertOrUpdate(QList<OrveloItem>{toRow(definition)})) {
        m_error = table.lastError();
        scope.fail();
    }
    if (!scope.end() && m_error.isEmpty())
        m_error = scope.lastError();
    return m_error.isEmpty();
}

bool OV_MappingStore::remove(const QUuid &id)
{
    m_error.clear();
    OV_Mapping_Db_Object table;
    table.setConnection(m_connection);
    if (!table.deleteRecords(-1, {{OV_Mapping_Db_Object::FieldId, QVariant(id)}})) {
        m_error = table.lastError();
        return false;
    }
    return true;
}
