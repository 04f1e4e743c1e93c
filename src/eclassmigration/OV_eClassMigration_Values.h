#pragma once
// The values of migrated attributes: reads the stored value rows of source
// attributes and builds new value rows for target attributes. Writes
// nothing; the attribute migration inserts the rows it returns.

#include "core/datadef/OV_DataDef.h"
#include "core/items/OV_Result.h"
#include "core/items/OrveloItem.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

class OV_DynamicDbObject;

class OV_eClassMigration_Values : public QObject
{
    Q_OBJECT
public:
    // valuesTable: the table object of "AttributesValues" to read through
    // (not owned); none: the data object manager's.
    explicit OV_eClassMigration_Values(OV_DynamicDbObject *valuesTable = nullptr);

    // The stored value rows of the attribute rows, by attribute id, in the
    // order read; attributes without values have no entry. Reads in IN
    // lists the connection allows; the database error when a read failed.
    OV_Result<QHash<QUuid, QList<OrveloItem>>> readValuesByAttribute(const QList<OrveloItem> &attributes);
    // readValuesByAttribute, empty when a read failed.
    QHash<QUuid, QList<OrveloItem>> valuesByAttribute(const QList<OrveloItem> &attributes);

    // A new row (fresh Id, state new, MigrationStatus "0") of the attribute.
    OrveloItem newValueRow(const QUuid &attributeId, const QString &language, const QString &sequence,
                           const QString &value) const;
    // newValueRow with the source row's language, sequence and value.
    OrveloItem copyValueRow(const QUuid &attributeId, const OrveloItem &source) const;
    // One copy per source row, in their order.
    QList<OrveloItem> copyValueRows(const QUuid &attributeId, const QList<OrveloItem> &sources) const;
    // The Value of each row as text, empty ones included.
    QStringList valueTexts(const QList<OrveloItem> &rows) const;

    // Value ids the target properties admit, and per property Id the value
    // ids a class relation constrains it to.
    QList<QVariant> admissibleValueIds;
    QHash<QUuid, QList<QVariant>> constrainedValues;
    void clear();

    const OV_DataDef &valueDef() const { return m_valueDef; }

private:
    int field(const QString &name) const;

    OV_DataDef m_valueDef;
    OV_DynamicDbObject *m_valuesTable = nullptr;
};
