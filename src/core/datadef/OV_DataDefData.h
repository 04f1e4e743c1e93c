/*
 * Splits the record in two: a plain struct with the values, and a class around it that adds the
 * reference count and the lock. Many settings occur twice, once by field name as the document
 * gives them and once by field number, so both forms of a setting have to be kept in step.
 */
#pragma once
// The shared record behind OV_DataDef. The members are those of the
// definition document and what linking derives from them; the lock guards
// the maps derived on first use (defaultsById, initialValuesById).

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_SqlField.h"
#include "core/datadef/OV_XmlChildMapping.h"
#include "core/items/OV_IntMap.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <QVariant>

// Kept free of the mutex so that the language can copy it as a whole. A member added here is part
// of what lockedCopy() returns without further work.
struct OV_DataDefMembers
{
    QStringList fields;
    QSet<QString> internalFields;
    QSet<QString> readOnlyFields;
    QSet<QString> validListFields;
    QHash<int, QString> fieldNamesById;
    QHash<QString, int> fieldIdsByName;
    QHash<int, OV_SqlField> sqlFieldsById;
    QHash<QString, QVariant> initialValues;
    QHash<int, QVariant> initialValuesById;
    QString dataDefId;
    // -1 stands for "no number yet"; the other int members use the same default for a reference
    // that is not resolved.
    int id = -1;
    bool dbAutoLoad = true;
    QString classId;
    QString dbGroup;
    QString tableName;
    QString masterTable;
    QString masterDataDefId;
    QStringList detailDataDefList;
    QList<int> detailDataDefNos;
    QStringList detailDataDefs;
    QStringList tableViewFields;
    QList<int> tableViewFieldIds;
    QList<OV_XmlChildMapping> attributeChildren;
    QHash<QString, OV_XmlChildMapping> attributeChildrenByName;
    QHash<QString, QString> mappings;
    QHash<int, QString> mappingsById;
    QHash<QString, QString> fieldToTableField;
    QSet<QString> groupFields;
    QSet<int> groupFieldIds;
    QHash<QString, QString> groupFieldLinks;
    QHash<int, int> groupFieldLinkIds;
    QHash<QString, QString> groupEntryFieldMap;
    QHash<int, int> groupEntryFieldMapIds;
    QString groupEntryDataDefID;
    int groupEntryDataDefNo = -1;
    QString groupEntryType;
    int groupEntryTypeFieldId = -1;
    QString groupEntryField;
    int groupEntryFieldId = -1;
    QStringList key;
    QList<int> keyFieldIds;
    QStringList fallbackKeyFields;
    QList<int> fallbackKeyFieldIds;
    QStringList mandatoryFields;
    QList<int> mandatoryFieldIds;
    QStringList viewKey;
    QList<int> viewKeyFieldIds;
    QString autoId;
    int autoIdFieldId = -1;
    QList<int> dataFieldIds;
    QMap<QString, QVariant> defaults;
    QMap<int, QVariant> defaultsById;
    OV_ValueMap keptDefaults;                 // defaultsById's values a new item keeps
    QString masterKey;
    int masterKeyFieldId = -1;
    QString sequenceField;
    int sequenceFieldId = -1;
    int idFieldId = -1;
    QHash<QString, QHash<QString, QString>> fieldsUsedByDetailEntriesAsKey;
    QHash<int, QHash<int, int>> detailKeyFields;
    QSet<int> keysUsedByDetails;
    QList<int> keysUsedByDetailsList;                        // the two above, flat
    QList<OV_DataDef::DetailKeyField> detailKeyFieldList;
    QHash<int, int> foreignKeyInfo;
    QStringList errors;
    QString linkName;
    QString linkField;
    int linkFieldId = -1;
};

class OV_DataDefData : public QSharedData, public OV_DataDefMembers
{
public:
    OV_DataDefData() = default;
    // Deep copy; the source's derived maps are read under its lock.
    OV_DataDefData(const OV_DataDefData &other);
    // A QMutex cannot be assigned, so a record is never overwritten as a whole.
    OV_DataDefData &operator=(const OV_DataDefData &) = delete;

    // Mutable so that a const reader can lock it while it fills a derived map.
    mutable QMutex mutex;

private:
    // Bases are built before the constructor body runs, so a lock taken there would come too late.
    // Returning the members by value lets the base be initialised from one expression.
    OV_DataDefMembers lockedCopy() const;
};
