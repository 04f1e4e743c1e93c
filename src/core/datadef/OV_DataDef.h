#pragma once
// One data definition: the fields of one kind of item, their ids, keys,
// master and details, defaults, lookup lists and the table that stores it.
//
// A handle to explicitly shared data: copies share one record and every
// setter and computation writes into it, so every holder sees every change.
// The maps derived on first use (defaults and initial values by id) are
// filled under the record's lock and handed out by value; everything else is
// complete when the object manager has loaded the definitions and is only
// read afterwards.

#include "core/datadef/OV_DefaultValueKey.h"
#include "core/datadef/OV_MappingList.h"
#include "core/datadef/OV_SqlField.h"
#include "core/datadef/OV_XmlChildMapping.h"
#include "core/items/OV_IntMap.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class OrveloItem;
class OV_DataDefData;

class OV_DataDef
{
public:
    // Fresh data of its own: empty texts and lists, ids -1, dbAutoLoad true.
    OV_DataDef();
    OV_DataDef(const OV_DataDef &other);
    OV_DataDef &operator=(const OV_DataDef &other);
    ~OV_DataDef();

    // One process-wide empty definition (for items not bound to one yet).
    // Shared explicitly like every definition: never call setters on it.
    static OV_DataDef sharedEmpty();

    // Gives this handle a deep copy of the data when it is shared.
    void detach();
    bool sharesDataWith(const OV_DataDef &other) const { return d == other.d; }

    // ---- Document form ("dataDef" entries) ----
    // Appends one fresh, detached definition per element; returns the array.
    static QJsonArray listFromJson(const QJsonArray &array, QList<OV_DataDef> &list);
    // Fills def from one entry; returns the object.
    static QJsonObject fromJson(const QJsonObject &object, OV_DataDef &def);
    static QJsonObject toJson(const OV_DataDef &def);
    QJsonObject toJson() const { return toJson(*this); }

    // ---- Texts (copies) ----
    QString dataDefId() const;
    QString classId() const;
    QString dbGroup() const;
    QString tableName() const;
    QString masterTable() const;
    QString masterDataDefId() const;
    QString groupEntryDataDefId() const;
    QString groupEntryType() const;
    QString groupEntryField() const;
    QString linkName() const;
    QString languageField() const { return linkName(); }
    QString linkField() const;
    QString autoId() const;
    QString masterKey() const;
    QString sequenceField() const;

    // ---- Numbers ----
    int id() const;
    bool dbAutoLoad() const;
    int autoIdFieldId() const;
    int masterKeyFieldId() const;
    int sequenceFieldId() const;
    int groupEntryDataDefNo() const;
    int groupEntryTypeFieldId() const;
    int groupEntryFieldId() const;
    int linkFieldId() const;
    int idFieldId() const;

    // ---- Members by reference (complete after loading, read-only then) ----
    const QStringList &fields() const;
    const QSet<QString> &internalFields() const;
    const QSet<QString> &readOnlyFields() const;
    const QSet<QString> &validListFields() const;
    const QHash<int, QString> &fieldNamesById() const;
    const QHash<QString, int> &fieldIdsByName() const;
    const QHash<int, OV_SqlField> &sqlFieldsById() const;
    const QHash<QString, QVariant> &initialValues() const;
    const QStringList &key() const;
    const QList<int> &keyFieldIds() const;
    const QStringList &fallbackKeyFields() const;
    const QStringList &mandatoryFields() const;
    const QList<int> &mandatoryFieldIds() const;
    const QStringList &viewKey() const;
    const QList<int> &viewKeyFieldIds() const;
    const QStringList &tableViewFields() const;
    const QList<int> &tableViewFieldIds() const;
    const QList<int> &dataFieldIds() const;
    const QList<int> &detailDataDefNos() const;
    const QList<OV_XmlChildMapping> &attributeChildren() const;
    const QHash<QString, QString> &mappings() const;
    const QHash<int, QString> &mappingsById() const;
    const QHash<QString, QString> &fieldToTableField() const;
    const QSet<QString> &groupFields() const;
    const QSet<int> &groupFieldIds() const;
    const QHash<QString, QString> &groupFieldLinks() const;
    const QHash<int, int> &groupFieldLinkIds() const;
    const QHash<QString, QString> &groupEntryFieldMap() const;
    const QHash<int, int> &groupEntryFieldMapIds() const;
    const QMap<QString, QVariant> &defaults() const;
    const QHash<QString, QHash<QString, QString>> &fieldsUsedByDetailEntriesAsKey() const;
    const QHash<int, QHash<int, int>> &detailKeyFields() const;
    const QSet<int> &keysUsedByDetails() const;
    // The same two as flat lists, for the copies made on every new detail:
    // keysUsedByDetails ascending, and detailKeyFields' entries by master
    // field, then detail definition.
    struct DetailKeyField
    {
        int masterFieldId;
        int detailDataDefNo;
        int detailFieldId;
    };
    const QList<int> &keysUsedByDetailsList() const;
    const QList<DetailKeyField> &detailKeyFieldList() const;
    // Detail side: master field id -> id of this definition's field holding it.
    const QHash<int, int> &foreignKeyInfo() const;
    const QHash<int, int> &masterFieldLinks() const { return foreignKeyInfo(); }

    // ---- Copies ----
    QStringList detailDataDefs() const;
    QStringList detailDataDefList() const;
    QList<int> fallbackKeyFieldIds() const;
    QList<int> alternateKeyFieldIds() const { return fallbackKeyFieldIds(); }
    QStringList errors() const;

    // Derived on first use, under the lock; never refreshed afterwards.
    QMap<int, QVariant> defaultValuesById() const;
    QHash<int, QVariant> initialValuesById() const;
    // The defaults a new item keeps (see Qt5Compat::isKeptValue), by field id.
    OV_ValueMap keptDefaultValues() const;

    // ---- Field questions ----
    // Qt 5 type number of the id's column; 0 (Invalid) without one.
    int fieldType(int fieldId) const;
    int fieldType(const QString &name) const;
    // The id's column descriptor; the empty descriptor without one.
    OV_SqlField sqlField(int fieldId) const;
    OV_SqlField sqlField(const QString &name) const;
    OV_SqlField fieldDescriptor(int fieldId) const { return sqlField(fieldId); }
    // -1 for an id without column; 0 for a name that is not a field.
    int fieldLength(int fieldId) const;
    int fieldLength(const QString &name) const;
    QString mapping(const QString &name) const;
    QString mapping(int fieldId) const;
    OV_MappingList mappingList(const QString &name) const;
    OV_MappingList mappingList(int fieldId) const;
    OV_XmlChildMapping attributeChild(const QString &childName) const;
    // The detail's fields holding the master's key, in key order.
    QList<int> detailKeyFieldIds(int detailDataDefNo) const;
    // -1 when this detail does not hold that master field.
    int foreignKeyFieldId(int masterFieldId) const;
    int mapToGroupEntryFieldId(int fieldId) const;
    int linkedGroupFieldId(int fieldId) const;

    // ---- Checks ----
    bool isInternalField(const QString &name) const;
    bool isReadOnlyField(const QString &name) const;
    bool isValidListField(const QString &name) const;
    bool isKeyField(const QString &name) const;
    bool isGroupField(int fieldId) const;
    bool isKeyUsedByDetails(int fieldId) const;
    bool hasMapping(const QString &name) const;
    bool hasMapping(int fieldId) const;
    bool hasAttributeChildren() const;
    // false for "EAN", internal and read-only fields.
    bool isEditableField(const QString &name) const;
    bool isMassChangeable(const QString &name) const { return isEditableField(name); }

    // ---- Setters (write into the shared data) ----
    void setDataDefId(const QString &value);
    void setClassId(const QString &value);
    void setDbGroup(const QString &value);
    void setTableName(const QString &value);
    void setMasterTable(const QString &value);
    void setMasterDataDefId(const QString &value);
    void setDbAutoLoad(bool value);
    void setLinkName(const QString &value);
    void setLinkField(const QString &value);
    void setId(int number);
    void setFields(const QStringList &fields);
    void setFieldId(const QString &name, int fieldId);
    void setFieldNamesById(const QHash<int, QString> &hash);
    void setFieldIdsByName(const QHash<QString, int> &hash);
    void setAutoId(const QString &name);
    void setMasterKey(const QString &name);
    void setSequenceField(const QString &name);
    void setGroupEntryDataDefId(const QString &name);
    void setGroupEntryField(const QString &name);
    void setGroupEntryType(const QString &name);
    void addKeyField(const QString &name);
    void addMandatoryField(const QString &name);
    void addFallbackKeyField(const QString &name);
    void addTableViewField(const QString &name);
    void addInternalField(const QString &name);
    void addReadOnlyField(const QString &name);
    void addValidListField(const QString &name);
    void addGroupField(const QString &name);
    void setMapping(const QString &field, const QString &listName);
    void setDefault(const QString &name, const QVariant &value);
    void setInitialValue(const QString &name, const QVariant &value);
    void addDetailDataDef(const QString &name);
    void addToDetailDataDefList(const QString &name);
    void addFieldUsedByDetailEntriesAsKey(const QString &masterField, const QString &detailDataDefId,
                                          const QString &detailField);
    void addGroupEntryFieldMapping(const QString &field, const QString &entryField);
    void addGroupFieldLink(const QString &field, const QString &linkedField);
    void addFieldToTableField(const QString &field, const QString &column);
    void addError(const QString &message);

    // ---- Linking and keys (run by the object manager while loading) ----
    // Makes the definition use the table's column ids (column name -> id).
    void linkToTable(const QHash<QString, int> &columnIds);
    void resolveGroupEntryField();
    void resolveGroupEntryType();
    // On a master: the fields detail tables refer to, and detailKeyFields.
    void updateKeysUsedByDetailsAsForeignKey();
    // On a detail: foreignKeyInfo from its table's keys to the master's table.
    void updateDetailsForeignKeyInfo();

    // ---- New rows ----
    // Writes the initial value, else the column default (today / now for an
    // empty Date / Time column) of every field with a column.
    void applyInitialValues(OrveloItem &item) const;

    // ---- Group members ----
    // Index: group name -> (default values by id -> definition).
    using GroupIndex = QHash<QString, QHash<OV_DefaultValueKey, OV_DataDef>>;
    // Files every definition with a non-empty dbGroup (byDbGroup) or
    // groupEntryDataDefID under that name and its defaultValuesById.
    static GroupIndex buildGroupIndex(const QList<OV_DataDef> &defs, bool byDbGroup);
    // The member of this definition's group (its dbGroup, or its group-entry
    // definition) whose defaults equal the values valueOf gives at this
    // definition's default ids; this definition when none matches.
    OV_DataDef groupMember(const GroupIndex &index, const QString &groupName,
                           const std::function<QVariant(int)> &valueOf) const;
    // The same against the object manager's indexes, with the item's values.
    OV_DataDef groupMemberDataDef(const OrveloItem &item) const;
    OV_DataDef groupEntryMemberDataDef(const OrveloItem &item) const;
    OV_DataDef dbGroupMemberFor(const OrveloItem &item) const { return groupMemberDataDef(item); }
    OV_DataDef groupMemberFor(const OrveloItem &item) const { return groupEntryMemberDataDef(item); }

private:
    QExplicitlySharedDataPointer<OV_DataDefData> d;
};

Q_DECLARE_METATYPE(OV_DataDef)
