/*
 * Reads stored value rows in batches, groups them under the attribute they belong to, and builds
 * unsaved rows from given texts or from rows read earlier. Columns of a value row are reached by
 * number, which field() looks up by name in the definition fetched at construction. Reading goes
 * through one table object used by all calls, while the row builders need only the definition. The
 * two public value-id collections are plain storage here, emptied together by clear().
 */
#include "eclassmigration/OV_eClassMigration_Values.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "db/OV_DynamicDbObject.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

namespace {

const QString kValueRowDefName = QStringLiteral("ClassAttribValues");
const QString kValueRowCreatedStatus = QStringLiteral("0");

} // namespace

OV_eClassMigration_Values::OV_eClassMigration_Values(OV_DynamicDbObject *valuesTable)
    : m_valueDef(OV_DataObjectManager::instance()->dataDef(kValueRowDefName))
    , m_valuesTable(valuesTable)
{
    if (!m_valuesTable)
        m_valuesTable = qobject_cast<OV_DynamicDbObject *>(
            OV_DataObjectManager::instance()->getDbObject(QStringLiteral("AttributesValues")));
}

int OV_eClassMigration_Values::field(const QString &name) const
{
    // An unknown name gives 0 rather than an error, so a misspelled name is not reported here.
    return m_valueDef.fieldIdsByName().value(name, 0);
}

OV_Result<QHash<QUuid, QList<OrveloItem>>>
OV_eClassMigration_Values::readValuesByAttribute(const QList<OrveloItem> &attributes)
{
    QHash<QUuid, QList<OrveloItem>> out;
    const OV_DataDef attributeDef = OV_DataObjectManager::instance()->dataDef(QStringLiteral("ClassifiAttribs"));
    const int attributeIdField = attributeDef.fieldIdsByName().value(QStringLiteral("Id"), 0);
    QVariantList ids;
    ids.reserve(attributes.size());
    for (const OrveloItem &attribute : attributes)
        ids.append(QVariant(OV_SqlDialect::variantToUuid(attribute.value(attributeIdField))));
    // Tested before the table, so an empty input succeeds with an empty hash even without a table
    // object.
    if (ids.isEmpty())
        return out;
    if (!m_valuesTable)
        return OV_ResultError(QStringLiteral("no table object of AttributesValues"));
    // At least 1, because the loop below advances by this amount and would never end with 0. Five
    // ids with a chunk of 2 are read as 2, 2 and 1.
    const int chunk = qMax(1, m_valuesTable->dialect().keysPerStatement(
                                  OV_SqlDriver(m_valuesTable->connection().driverName())));
    const int masterField = field(QStringLiteral("InternalAttrId"));
    for (qsizetype from = 0; from < ids.size(); from += chunk) {
        const QVariantList part = ids.mid(from, chunk);
        QList<OrveloItem> rows;
        // One failed batch ends the read with an error; the rows of earlier batches are dropped
        // with the local hash.
        if (!m_valuesTable->selectByValues(rows, {{QStringLiteral("InternalAttrId"), part}}, int(part.size()), -1))
            return OV_ResultError(m_valuesTable->lastError());
        // The index operator creates the list at an attribute's first row, and later rows are
        // appended to it.
        for (const OrveloItem &row : std::as_const(rows))
            out[OV_SqlDialect::variantToUuid(row.value(masterField))].append(row);
    }
    return out;
}

QHash<QUuid, QList<OrveloItem>> OV_eClassMigration_Values::valuesByAttribute(const QList<OrveloItem> &attributes)
{
    // The error text is lost here; call readValuesByAttribute where a failure must be told apart
    // from no values.
    return readValuesByAttribute(attributes).value_or(QHash<QUuid, QList<OrveloItem>>());
}

OrveloItem OV_eClassMigration_Values::newValueRow(const QUuid &attributeId, const QString &language,
                                                  const QString &sequence, const QString &value) const
{
    OrveloItem row(kValueRowDefName);
    OrveloItem::assignNewIds(row);
    row.setValue(field(QStringLiteral("InternalAttrId")), QVariant(attributeId));
    row.setValue(field(QStringLiteral("Language")), language);
    row.setValue(field(QStringLiteral("Sequence")), sequence);
    row.setValue(field(QStringLiteral("Value")), value);
    row.setValue(field(QStringLiteral("MigrationStatus")), kValueRowCreatedStatus);
    row.setState(OrveloItem::StateNew, false);
    return row;
}

OrveloItem OV_eClassMigration_Values::copyValueRow(const QUuid &attributeId, const OrveloItem &source) const
{
    // Only these three texts are carried over; Id, attribute and status are set by newValueRow.
    return newValueRow(attributeId, source.value(field(QStringLiteral("Language"))).toString(),
                       source.value(field(QStringLiteral("Sequence"))).toString(),
                       source.value(field(QStringLiteral("Value"))).toString());
}

QList<OrveloItem> OV_eClassMigration_Values::copyValueRows(const QUuid &attributeId,
                                                           const QList<OrveloItem> &sources) const
{
    QList<OrveloItem> copies;
    copies.reserve(sources.size());
    for (const OrveloItem &source : sources)
        copies.append(copyValueRow(attributeId, source));
    return copies;
}

QStringList OV_eClassMigration_Values::valueTexts(const QList<OrveloItem> &rows) const
{
    QStringList texts;
    texts.reserve(rows.size());
    for (const OrveloItem &row : rows)
        texts.append(row.value(field(QStringLiteral("Value"))).toString());
    return texts;
}

void OV_eClassMigration_Values::clear()
{
    admissibleValueIds.clear();
    constrainedValues.clear();
}
