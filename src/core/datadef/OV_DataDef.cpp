/*
 * Implements a handle on a shared record that describes one kind of item: its fields, keys,
 * defaults, groups and relations to master and detail definitions. fromJson or the setters fill in
 * names with provisional field ids; linkToTable then swaps in the column ids of the table and
 * derives the id lists, foreign keys and group links again. Copies of a handle share the record
 * and setters do not detach, so a change shows through each handle until detach() is called. One
 * mutex guards the id-keyed default and initial values, which are derived on first read; the other
 * members are read and written without it.
 */
#include "core/datadef/OV_DataDef.h"

#include "core/datadef/OV_DataDefData.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_Identifier.h"
#include "core/datadef/OV_JsonRead.h"
#include "core/datadef/OV_TableDef.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/OrveloItem.h"
#include "core/QtCompat.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonValue>
#include <QMutexLocker>
#include <QTime>

#include <algorithm>

// ---- Record ----

OV_DataDefData::OV_DataDefData(const OV_DataDefData &other)
    : QSharedData()
    , OV_DataDefMembers(other.lockedCopy())
{
}

// Slices off the plain members while the source's mutex is held, because const getters on another
// thread may be filling the derived maps at that moment. The mutex is not among the copied
// members, so the new record starts with its own.
OV_DataDefMembers OV_DataDefData::lockedCopy() const
{
    QMutexLocker lock(&mutex);
    return *this;
}

namespace {

// Provisional ids count up from here in the sorted order of the field names: the fields Id, Name
// and Text get 357, 358 and 359 until linkToTable assigns the column ids.
const int kFirstFieldId = 357;

// ---- The object manager's registries ----

bool isRegistered(const QString &dataDefId)
{
    return OV_DataObjectManager::instance()->hasDataDef(dataDefId);
}

// The registered definition, or a fresh empty one.
OV_DataDef registeredDataDef(const QString &dataDefId)
{
    return OV_DataObjectManager::instance()->dataDef(dataDefId);
}

int registeredNumber(const QString &dataDefId, int missing)
{
    return OV_DataObjectManager::instance()->dataDefNo(dataDefId, missing);
}

// The registered table definition, or a fresh empty one.
OV_TableDef registeredTableDef(const QString &tableName)
{
    return OV_TableDefRegistry::value(tableName);
}

// ---- Name resolution ----

int idOr(const QHash<QString, int> &ids, const QString &name, int missing)
{
    return ids.value(name, missing);
}

// The result has the length and order of the names, so positions in both lists correspond. An
// unknown name yields the missing value instead of being dropped.
QList<int> idsOf(const QStringList &names, const QHash<QString, int> &ids, int missing)
{
    QList<int> result;
    result.reserve(names.size());
    for (const QString &name : names)
        result.append(ids.value(name, missing));
    return result;
}

// Resolves with 0, entering a name that is not a field with id 0.
QList<int> idsEnteringZero(const QStringList &names, QHash<QString, int> &ids)
{
    QList<int> result;
    result.reserve(names.size());
    // Once entered, the name counts as known: a later idOr(ids, name, -1) gives 0 and no longer
    // -1. The order in which callers resolve their names therefore matters.
    for (const QString &name : names)
        result.append(ids.insert(name, ids.value(name, 0)).value());
    return result;
}

// Several unknown names collapse into the single id 0.
QSet<int> idSetOf(const QSet<QString> &names, const QHash<QString, int> &ids)
{
    QSet<int> result;
    for (const QString &name : names)
        result.insert(ids.value(name, 0));
    return result;
}

// QHash has no defined order. Sorting makes written documents and derived lists the same from run
// to run.
QList<int> sortedIds(const QHash<int, QString> &namesById)
{
    QList<int> ids = namesById.keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

QStringList sortedKeys(const QStringList &keys)
{
    QStringList sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The column pairs of a foreign key: in key order, then pairs whose column
// is not in the ordered list.
QList<QPair<QString, QString>> orderedPairs(const OV_ForeignKeyDef &key)
{
    QList<QPair<QString, QString>> pairs;
    // With the ordered columns A, B and the references A to x, B to y, C to z, the result is (A,
    // x), (B, y), (C, z). A listed column without a reference is left out.
    for (const QString &column : key.fields()) {
        if (key.referenceFields().contains(column))
            pairs.append({column, key.referenceField(column)});
    }
    for (const QString &column : sortedKeys(key.referenceFields().keys())) {
        if (!key.fields().contains(column))
            pairs.append({column, key.referenceField(column)});
    }
    return pairs;
}

QString dataDefTr(const char *text)
{
    return QCoreApplication::translate("OV_DataDef", text);
}

// "defaults" values: numeric texts become numbers; JSON numbers stay numbers
// (int when whole and in range, else double) and booleans stay booleans, so
// what toJson writes reads back unchanged; anything else is 0.
QVariant defaultFromJson(const QJsonValue &value)
{
    if (value.isString()) {
        const QString text = value.toString();
        bool ok = false;
        const int i = text.toInt(&ok, 10);
        if (ok)
            return QVariant(i);
        // Reached when the text is no int. "3000000000" exceeds the int range and becomes the
        // double 3000000000, "1.5" becomes 1.5, while "12" has already returned as the int 12.
        const double d = text.toDouble(&ok);
        if (ok)
            return QVariant(d);
        // A text that is not numeric, such as "abc", stays a text.
        return QVariant(text);
    }
    if (value.isBool())
        return QVariant(value.toBool());
    if (value.isDouble() && OV_JsonRead::wholeNumber(value) != value.toDouble())
        return QVariant(value.toDouble());
    return QVariant(OV_JsonRead::wholeNumber(value));
}

// Sorted by key, so the same hash gives the same array each time.
QJsonArray keyValueArray(const QHash<QString, QString> &hash)
{
    QJsonArray array;
    for (const QString &key : sortedKeys(hash.keys())) {
        QJsonObject pair;
        pair.insert(QLatin1String("key"), key);
        pair.insert(QLatin1String("value"), hash.value(key));
        array.append(pair);
    }
    return array;
}

QJsonArray setToJson(const QSet<QString> &set)
{
    QStringList list = set.values();
    std::sort(list.begin(), list.end());
    return QJsonArray::fromStringList(list);
}

// An id without a name contributes an empty text, which keeps the positions in step with the ids.
QStringList namesOfIds(const QList<int> &ids, const QHash<int, QString> &namesById)
{
    QStringList names;
    for (int id : ids)
        names.append(namesById.value(id));
    return names;
}

void insertIfNotEmpty(QJsonObject &object, const char *key, const QJsonValue &value, bool notEmpty)
{
    if (notEmpty)
        object.insert(QLatin1String(key), value);
}

} // namespace

// ---- Construction and sharing ----

OV_DataDef::OV_DataDef() : d(new OV_DataDefData) {}
// Defaulted here because copying and releasing the shared pointer needs the complete
// OV_DataDefData. A copy adds a reference and duplicates nothing.
OV_DataDef::OV_DataDef(const OV_DataDef &other) = default;
OV_DataDef &OV_DataDef::operator=(const OV_DataDef &other) = default;
OV_DataDef::~OV_DataDef() = default;

// The returned handles share one static record. Writing through such a handle would change the
// empty definition for all its holders, so call detach() on it first.
OV_DataDef OV_DataDef::sharedEmpty()
{
    static const OV_DataDef empty;
    return empty;
}

// Gives this handle a record of its own if others share the present one; their record stays as it
// was. The setters do not call this, so code that wants a private variant has to do so before the
// first change.
void OV_DataDef::detach()
{
    if (d->ref.loadRelaxed() > 1)
        d = new OV_DataDefData(*d);
}

// ---- Document form ----

QJsonArray OV_DataDef::listFromJson(const QJsonArray &array, QList<OV_DataDef> &list)
{
    // Appends to the list without clearing it. An element that is not a JSON object reads as an
    // empty object and still adds a definition, so the list grows by the length of the array.
    for (const QJsonValue &element : array) {
        OV_DataDef def;
        def.detach();
        fromJson(element.toObject(), def);
        list.append(def);
    }
    return array;
}

QJsonObject OV_DataDef::fromJson(const QJsonObject &object, OV_DataDef &def)
{
    // Writes into the record that def shares, so pass a new or detached definition. A new one also
    // matters because mappings and defaults are added to what is there, while FieldToTableField is
    // replaced. Fields come first, since the id lookups below depend on them.
    OV_DataDefData &m = *def.d;
    const auto value = [&object](const char *key) { return object.value(QLatin1String(key)); };
    const auto text = [&value](const char *key) { return value(key).toString(); };

    def.setFields(OV_JsonRead::textList(value("fields")));
    // setFields has sorted the names, so ids follow the alphabet and not the document: "b", "a"
    // gives a = 357 and b = 358. Adding a field shifts the provisional ids of those sorted after
    // it.
    for (int p = 0; p < m.fields.size(); ++p)
        def.setFieldId(m.fields.at(p), kFirstFieldId + p);
    m.idFieldId = m.fieldIdsByName.value(QStringLiteral("Id"), -1);

    const QJsonObject mappings = value("mappings").toObject();
    for (auto it = mappings.constBegin(); it != mappings.constEnd(); ++it)
        m.mappings.insert(it.key(), it.value().toString());

    m.dataDefId = text("dataDefId");
    // Needs the dataDefId read just above, so that messages name the definition they belong to.
    const QString prefix = QStringLiteral("OV_DataDef::fromJson, dataDefId %1: ").arg(m.dataDefId);
    QStringList refused;
    // A table name that fails the identifier check is not stored: the member keeps its former
    // value and the refusal goes into the error list. Reading continues with the remaining keys.
    for (const auto &[member, key] : {std::pair{&m.tableName, "tableName"}, {&m.masterTable, "masterTable"}}) {
        const QString table = text(key);
        if (OV_Identifier::check(QStringLiteral("table"), table, refused, true))
            *member = table;
    }
    for (const QString &refusal : std::as_const(refused))
        m.errors.append(prefix + refusal);
    m.masterDataDefId = text("masterDataDefId");
    m.classId = text("classId");
    m.dbGroup = text("dbGroup");
    // A missing key means true, whereas a key whose value is not a boolean reads as false.
    m.dbAutoLoad = object.contains(QLatin1String("dbAutoLoad")) ? value("dbAutoLoad").toBool(false) : true;

    OV_XmlChildMapping::listFromJson(value("attributeChildren").toArray(), m.attributeChildren);
    // A child without a name is filed under the definition's own id, so dataDefId has to be read
    // before this loop. The list itself keeps the child as read, without the substituted name. Of
    // two children with the same name the later one is found by attributeChild.
    for (const OV_XmlChildMapping &child : std::as_const(m.attributeChildren)) {
        OV_XmlChildMapping filed = child;
        if (filed.childName.isEmpty())
            filed.childName = m.dataDefId;
        m.attributeChildrenByName.insert(filed.childName, filed);
    }

    m.fieldToTableField.clear();
    const QJsonObject toColumn = value("FieldToTableField").toObject();
    for (auto it = toColumn.constBegin(); it != toColumn.constEnd(); ++it)
        m.fieldToTableField.insert(it.key(), it.value().toString());

    const QJsonObject defaults = value("defaults").toObject();
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it)
        m.defaults.insert(it.key(), defaultFromJson(it.value()));

    m.autoId = text("autoId");
    // Looked up before the key lists enter their unknown names with id 0, so an automatic id that
    // is not a field yields -1 here.
    m.autoIdFieldId = idOr(m.fieldIdsByName, m.autoId, -1);
    m.tableViewFields = OV_JsonRead::textList(value("tableViewFields"));
    m.tableViewFieldIds = idsOf(m.tableViewFields, m.fieldIdsByName, -1);
    m.detailDataDefs = OV_JsonRead::textList(value("detailDataDefs"));
    const QStringList groupFields = OV_JsonRead::textList(value("groupFields"));
    m.groupFields = QSet<QString>(groupFields.cbegin(), groupFields.cend());
    m.groupFieldIds = idSetOf(m.groupFields, m.fieldIdsByName);
    m.groupEntryDataDefID = text("groupEntryDataDefID");
    m.groupEntryType = text("groupEntryType");
    // A preliminary id from this definition's own fields. Once the group entry definition is
    // registered, resolveGroupEntryType replaces it with the field's id in that definition.
    m.groupEntryTypeFieldId = idOr(m.fieldIdsByName, m.groupEntryType, 0);
    m.groupEntryField = text("groupEntryField");
    m.groupEntryFieldId = idOr(m.fieldIdsByName, m.groupEntryField, 0);

    m.key = OV_JsonRead::textList(value("key"));
    // Changes fieldIdsByName as well. A name in one of these three lists that is not a field is
    // known with id 0 from here on, also to the master key and sequence field lookups below.
    m.keyFieldIds = idsEnteringZero(m.key, m.fieldIdsByName);
    m.mandatoryFields = OV_JsonRead::textList(value("mandatoryFields"));
    m.mandatoryFieldIds = idsEnteringZero(m.mandatoryFields, m.fieldIdsByName);
    m.viewKey = OV_JsonRead::textList(value("viewKey"));
    m.viewKeyFieldIds = idsEnteringZero(m.viewKey, m.fieldIdsByName);

    // Kept as names without ids, since isInternalField, isReadOnlyField and isValidListField ask
    // by name.
    for (const auto &[member, key] : {std::pair{&m.validListFields, "validListFields"},
                                      {&m.internalFields, "internalFields"},
                                      {&m.readOnlyFields, "readOnlyFields"}}) {
        const QStringList names = OV_JsonRead::textList(value(key));
        *member = QSet<QString>(names.cbegin(), names.cend());
    }

    m.masterKey = text("masterKey");
    m.masterKeyFieldId = idOr(m.fieldIdsByName, m.masterKey, -1);
    m.sequenceField = text("sequenceField");
    m.sequenceFieldId = idOr(m.fieldIdsByName, m.sequenceField, -1);

    // A first version that leaves out just the master key and the automatic id. With Id = 357,
    // Name = 358 and ParentId = 359, autoId Id and masterKey ParentId, it holds 358. linkToTable
    // builds the list again and leaves out more.
    m.dataFieldIds.clear();
    for (int id : sortedIds(m.fieldNamesById)) {
        if (id != m.masterKeyFieldId && id != m.autoIdFieldId)
            m.dataFieldIds.append(id);
    }
    return object;
}

QJsonObject OV_DataDef::toJson(const OV_DataDef &def)
{
    const OV_DataDefData &m = *def.d;
    QJsonObject object;
    // Ordered by id: alphabetical after reading, in the order of the column ids after linkToTable.
    // fromJson sorts the names again, so this order does not influence the ids it assigns.
    QStringList fieldNames;
    for (int id : sortedIds(m.fieldNamesById))
        fieldNames.append(m.fieldNamesById.value(id));
    object.insert(QLatin1String("fields"), QJsonArray::fromStringList(fieldNames));

    QJsonObject mappings;
    for (auto it = m.mappings.cbegin(); it != m.mappings.cend(); ++it)
        mappings.insert(it.key(), it.value());
    insertIfNotEmpty(object, "mappings", mappings, !mappings.isEmpty());

    object.insert(QLatin1String("dataDefId"), m.dataDefId);
    object.insert(QLatin1String("tableName"), m.tableName);
    object.insert(QLatin1String("masterTable"), m.masterTable);
    object.insert(QLatin1String("masterDataDefId"), m.masterDataDefId);
    object.insert(QLatin1String("classId"), m.classId);
    object.insert(QLatin1String("dbGroup"), m.dbGroup);
    object.insert(QLatin1String("dbAutoLoad"), m.dbAutoLoad);

    QJsonObject toColumn;
    for (auto it = m.fieldToTableField.cbegin(); it != m.fieldToTableField.cend(); ++it)
        toColumn.insert(it.key(), it.value());
    insertIfNotEmpty(object, "FieldToTableField", toColumn, !toColumn.isEmpty());

    QJsonObject defaults;
    for (auto it = m.defaults.cbegin(); it != m.defaults.cend(); ++it)
        defaults.insert(it.key(), QJsonValue::fromVariant(it.value()));
    // Written even when empty, unlike the optional keys around it.
    object.insert(QLatin1String("defaults"), defaults);

    insertIfNotEmpty(object, "autoId", m.autoId, !m.autoId.isEmpty());
    object.insert(QLatin1String("tableViewFields"), QJsonArray::fromStringList(m.tableViewFields));
    object.insert(QLatin1String("attributeChildren"), OV_XmlChildMapping::listToJson(m.attributeChildren));
    insertIfNotEmpty(object, "detailDataDefs", QJsonArray::fromStringList(m.detailDataDefList),
                     !m.detailDataDefList.isEmpty());
    insertIfNotEmpty(object, "groupFields", setToJson(m.groupFields), !m.groupFields.isEmpty());
    insertIfNotEmpty(object, "groupEntryDataDefID", m.groupEntryDataDefID, !m.groupEntryDataDefID.isEmpty());
    insertIfNotEmpty(object, "groupEntryType", m.groupEntryType, !m.groupEntryType.isEmpty());
    insertIfNotEmpty(object, "groupEntryField", m.groupEntryField, !m.groupEntryField.isEmpty());

    if (!m.fieldsUsedByDetailEntriesAsKey.isEmpty()) {
        QJsonArray entries;
        // One object per master field, holding its details as pairs: a master field Id that the
        // detail definition Lines stores in ParentId becomes {"Id": [{"key": "Lines", "value":
        // "ParentId"}]}.
        for (const QString &masterField : sortedKeys(m.fieldsUsedByDetailEntriesAsKey.keys())) {
            QJsonObject entry;
            entry.insert(masterField, keyValueArray(m.fieldsUsedByDetailEntriesAsKey.value(masterField)));
            entries.append(entry);
        }
        object.insert(QLatin1String("fieldsUsedByDetailEntriesAsKey"), entries);
    }

    // Taken from the ids, not from the name lists, so the names written are those that
    // fieldNamesById holds now.
    insertIfNotEmpty(object, "key", QJsonArray::fromStringList(namesOfIds(m.keyFieldIds, m.fieldNamesById)),
                     !m.keyFieldIds.isEmpty());
    insertIfNotEmpty(object, "viewKey",
                     QJsonArray::fromStringList(namesOfIds(m.viewKeyFieldIds, m.fieldNamesById)),
                     !m.viewKeyFieldIds.isEmpty());
    insertIfNotEmpty(object, "internalFields", setToJson(m.internalFields), !m.internalFields.isEmpty());
    insertIfNotEmpty(object, "validListFields", setToJson(m.validListFields), !m.validListFields.isEmpty());
    insertIfNotEmpty(object, "readOnlyFields", setToJson(m.readOnlyFields), !m.readOnlyFields.isEmpty());
    // Without a master key the id is -1, which has no name, so an empty text is written.
    object.insert(QLatin1String("masterKey"), m.fieldNamesById.value(m.masterKeyFieldId));
    insertIfNotEmpty(object, "sequenceField", m.sequenceField, !m.sequenceField.isEmpty());
    return object;
}

// ---- Accessors ----

QString OV_DataDef::dataDefId() const { return d->dataDefId; }
QString OV_DataDef::classId() const { return d->classId; }
QString OV_DataDef::dbGroup() const { return d->dbGroup; }
QString OV_DataDef::tableName() const { return d->tableName; }
QString OV_DataDef::masterTable() const { return d->masterTable; }
QString OV_DataDef::masterDataDefId() const { return d->masterDataDefId; }
QString OV_DataDef::groupEntryDataDefId() const { return d->groupEntryDataDefID; }
QString OV_DataDef::groupEntryType() const { return d->groupEntryType; }
QString OV_DataDef::groupEntryField() const { return d->groupEntryField; }
QString OV_DataDef::linkName() const { return d->linkName; }
QString OV_DataDef::linkField() const { return d->linkField; }
QString OV_DataDef::autoId() const { return d->autoId; }
QString OV_DataDef::masterKey() const { return d->masterKey; }
QString OV_DataDef::sequenceField() const { return d->sequenceField; }

int OV_DataDef::id() const { return d->id; }
bool OV_DataDef::dbAutoLoad() const { return d->dbAutoLoad; }
int OV_DataDef::autoIdFieldId() const { return d->autoIdFieldId; }
int OV_DataDef::masterKeyFieldId() const { return d->masterKeyFieldId; }
int OV_DataDef::sequenceFieldId() const { return d->sequenceFieldId; }
int OV_DataDef::groupEntryDataDefNo() const { return d->groupEntryDataDefNo; }
int OV_DataDef::groupEntryTypeFieldId() const { return d->groupEntryTypeFieldId; }
int OV_DataDef::groupEntryFieldId() const { return d->groupEntryFieldId; }
int OV_DataDef::linkFieldId() const { return d->linkFieldId; }
int OV_DataDef::idFieldId() const { return d->idFieldId; }

// These getters return references into the shared record. They last as long as some handle keeps
// the record alive, and they show later changes made through another handle. No lock is taken, so
// setters and linkToTable must not run while other threads read.
const QStringList &OV_DataDef::fields() const { return d->fields; }
const QSet<QString> &OV_DataDef::internalFields() const { return d->internalFields; }
const QSet<QString> &OV_DataDef::readOnlyFields() const { return d->readOnlyFields; }
const QSet<QString> &OV_DataDef::validListFields() const { return d->validListFields; }
const QHash<int, QString> &OV_DataDef::fieldNamesById() const { return d->fieldNamesById; }
const QHash<QString, int> &OV_DataDef::fieldIdsByName() const { return d->fieldIdsByName; }
const QHash<int, OV_SqlField> &OV_DataDef::sqlFieldsById() const { return d->sqlFieldsById; }
const QHash<QString, QVariant> &OV_DataDef::initialValues() const { return d->initialValues; }
const QStringList &OV_DataDef::key() const { return d->key; }
const QList<int> &OV_DataDef::keyFieldIds() const { return d->keyFieldIds; }
const QStringList &OV_DataDef::fallbackKeyFields() const { return d->fallbackKeyFields; }
const QStringList &OV_DataDef::mandatoryFields() const { return d->mandatoryFields; }
const QList<int> &OV_DataDef::mandatoryFieldIds() const { return d->mandatoryFieldIds; }
const QStringList &OV_DataDef::viewKey() const { return d->viewKey; }
const QList<int> &OV_DataDef::viewKeyFieldIds() const { return d->viewKeyFieldIds; }
const QStringList &OV_DataDef::tableViewFields() const { return d->tableViewFields; }
const QList<int> &OV_DataDef::tableViewFieldIds() const { return d->tableViewFieldIds; }
const QList<int> &OV_DataDef::dataFieldIds() const { return d->dataFieldIds; }
const QList<int> &OV_DataDef::detailDataDefNos() const { return d->detailDataDefNos; }
const QList<OV_XmlChildMapping> &OV_DataDef::attributeChildren() const { return d->attributeChildren; }
const QHash<QString, QString> &OV_DataDef::mappings() const { return d->mappings; }
const QHash<int, QString> &OV_DataDef::mappingsById() const { return d->mappingsById; }
const QHash<QString, QString> &OV_DataDef::fieldToTableField() const { return d->fieldToTableField; }
const QSet<QString> &OV_DataDef::groupFields() const { return d->groupFields; }
const QSet<int> &OV_DataDef::groupFieldIds() const { return d->groupFieldIds; }
const QHash<QString, QString> &OV_DataDef::groupFieldLinks() const { return d->groupFieldLinks; }
const QHash<int, int> &OV_DataDef::groupFieldLinkIds() const { return d->groupFieldLinkIds; }
const QHash<QString, QString> &OV_DataDef::groupEntryFieldMap() const { return d->groupEntryFieldMap; }
const QHash<int, int> &OV_DataDef::groupEntryFieldMapIds() const { return d->groupEntryFieldMapIds; }
const QMap<QString, QVariant> &OV_DataDef::defaults() const { return d->defaults; }
const QHash<QString, QHash<QString, QString>> &OV_DataDef::fieldsUsedByDetailEntriesAsKey() const
{
    return d->fieldsUsedByDetailEntriesAsKey;
}
const QHash<int, QHash<int, int>> &OV_DataDef::detailKeyFields() const { return d->detailKeyFields; }
const QSet<int> &OV_DataDef::keysUsedByDetails() const { return d->keysUsedByDetails; }
const QList<int> &OV_DataDef::keysUsedByDetailsList() const { return d->keysUsedByDetailsList; }
const QList<OV_DataDef::DetailKeyField> &OV_DataDef::detailKeyFieldList() const { return d->detailKeyFieldList; }
const QHash<int, int> &OV_DataDef::foreignKeyInfo() const { return d->foreignKeyInfo; }

QStringList OV_DataDef::detailDataDefs() const { return d->detailDataDefs; }
QStringList OV_DataDef::detailDataDefList() const { return d->detailDataDefList; }
QList<int> OV_DataDef::fallbackKeyFieldIds() const { return d->fallbackKeyFieldIds; }
QStringList OV_DataDef::errors() const { return d->errors; }

namespace {

// Under the lock: defaultsById and the values of it a new item keeps,
// derived on first use (and while it is empty).
const QMap<int, QVariant> &derivedDefaults(OV_DataDefData &data)
{
    // Once filled, the map is not built again: setDefault and linkToTable leave it alone. Defaults
    // and final field ids therefore have to be in place before the first read. Without defaults it
    // stays empty and the attempt repeats at no real cost.
    if (data.defaultsById.isEmpty()) {
        // A default whose name has no field id goes under id 0, where a later one replaces an
        // earlier one in name order.
        for (auto it = data.defaults.cbegin(); it != data.defaults.cend(); ++it)
            data.defaultsById.insert(data.fieldIdsByName.value(it.key(), 0), it.value());
        data.keptDefaults.clear();
        // keptDefaults is a filtered copy of the map above, built in the same step so that the two
        // agree.
        for (auto it = data.defaultsById.cbegin(); it != data.defaultsById.cend(); ++it) {
            if (Qt5Compat::isKeptValue(it.value()))
                data.keptDefaults.insert(it.key(), it.value());
        }
        data.keptDefaults.squeeze();
    }
    return data.defaultsById;
}

} // namespace

QMap<int, QVariant> OV_DataDef::defaultValuesById() const
{
    // The helper returns a reference into the record. The result is copied from it before the lock
    // is released, so the caller gets a map of its own.
    QMutexLocker lock(&d->mutex);
    return derivedDefaults(*d);
}

OV_ValueMap OV_DataDef::keptDefaultValues() const
{
    QMutexLocker lock(&d->mutex);
    // Called for its effect of filling keptDefaults; its result is not needed here.
    derivedDefaults(*d);
    return d->keptDefaults;
}

QHash<int, QVariant> OV_DataDef::initialValuesById() const
{
    QMutexLocker lock(&d->mutex);
    if (d->initialValuesById.isEmpty()) {
        // Sorted names make collisions predictable: if "a" and "b" both lack a field id, both go
        // to 0 and the value of "b" remains. As with the defaults, the map is not renewed once it
        // holds something.
        for (const QString &name : sortedKeys(d->initialValues.keys()))
            d->initialValuesById.insert(d->fieldIdsByName.value(name, 0), d->initialValues.value(name));
    }
    return d->initialValuesById;
}

// ---- Field questions ----

int OV_DataDef::fieldType(int fieldId) const
{
    // 0 means that the id has no column. That covers fields not linked to a table yet, because
    // linkToTable is what fills sqlFieldsById.
    const auto it = d->sqlFieldsById.constFind(fieldId);
    return it == d->sqlFieldsById.constEnd() ? 0 : it->type();
}

int OV_DataDef::fieldType(const QString &name) const
{
    const auto it = d->fieldIdsByName.constFind(name);
    return it == d->fieldIdsByName.constEnd() ? 0 : fieldType(it.value());
}

OV_SqlField OV_DataDef::sqlField(int fieldId) const
{
    // The empty descriptor allocates: build it only for a missing id.
    const auto it = d->sqlFieldsById.constFind(fieldId);
    return it == d->sqlFieldsById.constEnd() ? OV_SqlField() : it.value();
}

OV_SqlField OV_DataDef::sqlField(const QString &name) const
{
    // An unknown name is looked up as -1, the mark for no field, and so ends at the empty
    // descriptor.
    return sqlField(d->fieldIdsByName.value(name, -1));
}

int OV_DataDef::fieldLength(int fieldId) const
{
    // An id without column reads as the empty descriptor's length; nothing
    // is entered into the shared record by this question.
    const auto it = d->sqlFieldsById.constFind(fieldId);
    return it == d->sqlFieldsById.constEnd() ? -1 : it->length();
}

int OV_DataDef::fieldLength(const QString &name) const
{
    // Two different answers for missing things: 0 for a name that is no field, -1 for a known
    // field without a column.
    const auto it = d->fieldIdsByName.constFind(name);
    return it == d->fieldIdsByName.constEnd() ? 0 : fieldLength(it.value());
}

QString OV_DataDef::mapping(const QString &name) const { return d->mappings.value(name); }
QString OV_DataDef::mapping(int fieldId) const { return d->mappingsById.value(fieldId); }
OV_MappingList OV_DataDef::mappingList(const QString &name) const { return OV_MappingList::forName(mapping(name)); }
OV_MappingList OV_DataDef::mappingList(int fieldId) const { return OV_MappingList::forName(mapping(fieldId)); }

// An unnamed child is found under the dataDefId. An unknown name gives a default-constructed
// mapping.
OV_XmlChildMapping OV_DataDef::attributeChild(const QString &childName) const
{
    return d->attributeChildrenByName.value(childName);
}

// Walks the own key fields, so the detail's fields come out in key order and not in hash order.
// With the key ids 10, 11 and detailKeyFields {10: {5: 20}, 11: {6: 30}}, detail 5 gives just 20.
// Key fields the detail does not use are skipped, so the result can be shorter than the key and
// positions need not match.
QList<int> OV_DataDef::detailKeyFieldIds(int detailDataDefNo) const
{
    QList<int> result;
    for (int keyId : std::as_const(d->keyFieldIds)) {
        const auto master = d->detailKeyFields.constFind(keyId);
        if (master == d->detailKeyFields.constEnd())
            continue;
        const auto detail = master->constFind(detailDataDefNo);
        if (detail != master->constEnd())
            result.append(detail.value());
    }
    return result;
}

int OV_DataDef::foreignKeyFieldId(int masterFieldId) const
{
    // Takes a field id of the master definition and returns the own field that holds its value, or
    // -1 if no foreign key covers it.
    return d->foreignKeyInfo.value(masterFieldId, -1);
}

int OV_DataDef::mapToGroupEntryFieldId(int fieldId) const
{
    // A field without an entry maps to itself, so callers can translate any id without testing
    // first.
    return d->groupEntryFieldMapIds.value(fieldId, fieldId);
}

int OV_DataDef::linkedGroupFieldId(int fieldId) const
{
    return d->groupFieldLinkIds.value(fieldId, fieldId);
}

// ---- Checks ----

bool OV_DataDef::isInternalField(const QString &name) const { return d->internalFields.contains(name); }
bool OV_DataDef::isReadOnlyField(const QString &name) const { return d->readOnlyFields.contains(name); }
bool OV_DataDef::isValidListField(const QString &name) const { return d->validListFields.contains(name); }
bool OV_DataDef::isKeyField(const QString &name) const { return d->key.contains(name); }
bool OV_DataDef::isGroupField(int fieldId) const { return d->groupFieldIds.contains(fieldId); }
bool OV_DataDef::isKeyUsedByDetails(int fieldId) const { return d->keysUsedByDetails.contains(fieldId); }
bool OV_DataDef::hasMapping(const QString &name) const { return d->mappings.contains(name); }
bool OV_DataDef::hasMapping(int fieldId) const { return d->mappingsById.contains(fieldId); }
bool OV_DataDef::hasAttributeChildren() const { return !d->attributeChildren.isEmpty(); }

bool OV_DataDef::isEditableField(const QString &name) const
{
    // "EAN" is refused by name, whatever the sets contain. A name that is no field at all counts
    // as editable, since just the name and the two sets are consulted.
    return name != QLatin1String("EAN") && !isInternalField(name) && !isReadOnlyField(name);
}

// ---- Setters ----

void OV_DataDef::setDataDefId(const QString &value) { d->dataDefId = value; }
// The plain setters write straight into the shared record and resolve nothing. A changed table,
// master or link field takes effect on the ids when linkToTable runs next.
void OV_DataDef::setClassId(const QString &value) { d->classId = value; }
void OV_DataDef::setDbGroup(const QString &value) { d->dbGroup = value; }
void OV_DataDef::setTableName(const QString &value) { d->tableName = value; }
void OV_DataDef::setMasterTable(const QString &value) { d->masterTable = value; }
void OV_DataDef::setMasterDataDefId(const QString &value) { d->masterDataDefId = value; }
void OV_DataDef::setDbAutoLoad(bool value) { d->dbAutoLoad = value; }
void OV_DataDef::setLinkName(const QString &value) { d->linkName = value; }
void OV_DataDef::setLinkField(const QString &value) { d->linkField = value; }
void OV_DataDef::setId(int number) { d->id = number; }

// Stores the sorted names without assigning ids; setFieldId has to follow for each name.
void OV_DataDef::setFields(const QStringList &fields)
{
    d->fields = fields;
    std::sort(d->fields.begin(), d->fields.end());
}

// Keeps both directions in step for a new pair. Giving a known name a second id leaves its old id
// in fieldNamesById until linkToTable rebuilds that map.
void OV_DataDef::setFieldId(const QString &name, int fieldId)
{
    d->fieldNamesById.insert(fieldId, name);
    d->fieldIdsByName.insert(name, fieldId);
}

// Each of these two replaces one direction only. Callers have to set both with matching contents,
// because lookups use one or the other and linkToTable reads both.
void OV_DataDef::setFieldNamesById(const QHash<int, QString> &hash) { d->fieldNamesById = hash; }
void OV_DataDef::setFieldIdsByName(const QHash<QString, int> &hash) { d->fieldIdsByName = hash; }

// The ids must be known before this call. operator[] enters an unknown name with id 0, and that 0
// becomes the automatic id; setSequenceField, by contrast, enters nothing and takes -1.
void OV_DataDef::setAutoId(const QString &name)
{
    d->autoId = name;
    d->autoIdFieldId = d->fieldIdsByName[name];
}

void OV_DataDef::setMasterKey(const QString &name)
{
    d->masterKey = name;
    d->masterKeyFieldId = d->fieldIdsByName[name];
}

void OV_DataDef::setSequenceField(const QString &name)
{
    d->sequenceField = name;
    d->sequenceFieldId = idOr(d->fieldIdsByName, name, -1);
}

// Resolves field and type again, so the three group entry setters can be called in any order: the
// last one finds what it needs, provided the entry definition is registered. If it is not,
// linkToTable tries again.
void OV_DataDef::setGroupEntryDataDefId(const QString &name)
{
    d->groupEntryDataDefID = name;
    resolveGroupEntryField();
    resolveGroupEntryType();
}

void OV_DataDef::setGroupEntryField(const QString &name)
{
    d->groupEntryField = name;
    resolveGroupEntryField();
}

void OV_DataDef::setGroupEntryType(const QString &name)
{
    d->groupEntryType = name;
    resolveGroupEntryType();
}

// Names and ids are parallel lists, so both grow together. An unknown name gets id 0 without being
// entered in fieldIdsByName, and linkToTable resolves the list again. A repeated name is appended
// again.
void OV_DataDef::addKeyField(const QString &name)
{
    d->key.append(name);
    d->keyFieldIds.append(idOr(d->fieldIdsByName, name, 0));
}

void OV_DataDef::addMandatoryField(const QString &name)
{
    d->mandatoryFields.append(name);
    d->mandatoryFieldIds.append(idOr(d->fieldIdsByName, name, 0));
}

void OV_DataDef::addFallbackKeyField(const QString &name)
{
    d->fallbackKeyFields.append(name);
    d->fallbackKeyFieldIds.append(idOr(d->fieldIdsByName, name, 0));
}

// Adds the name alone; its id appears in tableViewFieldIds when linkToTable runs.
void OV_DataDef::addTableViewField(const QString &name) { d->tableViewFields.append(name); }
void OV_DataDef::addInternalField(const QString &name) { d->internalFields.insert(name); }
void OV_DataDef::addReadOnlyField(const QString &name) { d->readOnlyFields.insert(name); }
void OV_DataDef::addValidListField(const QString &name) { d->validListFields.insert(name); }

void OV_DataDef::addGroupField(const QString &name)
{
    d->groupFields.insert(name);
    d->groupFieldIds.insert(idOr(d->fieldIdsByName, name, 0));
}

// Mappings of fields without an id share the key 0 in mappingsById, where the last one remains.
// linkToTable builds that map again from the names.
void OV_DataDef::setMapping(const QString &field, const QString &listName)
{
    d->mappings.insert(field, listName);
    d->mappingsById.insert(idOr(d->fieldIdsByName, field, 0), listName);
}

void OV_DataDef::setDefault(const QString &name, const QVariant &value) { d->defaults.insert(name, value); }
void OV_DataDef::setInitialValue(const QString &name, const QVariant &value) { d->initialValues.insert(name, value); }

// Keeps the order of first mention and ignores repeats. Both detail lists are searched for foreign
// keys, but detailDataDefNos is built from detailDataDefList alone.
void OV_DataDef::addDetailDataDef(const QString &name)
{
    if (!d->detailDataDefs.contains(name))
        d->detailDataDefs.append(name);
}

void OV_DataDef::addToDetailDataDefList(const QString &name)
{
    if (!d->detailDataDefList.contains(name))
        d->detailDataDefList.append(name);
}

// Holds one field per pair of master field and detail definition, so a second call for the same
// pair replaces the first. The ids follow in updateKeysUsedByDetailsAsForeignKey.
void OV_DataDef::addFieldUsedByDetailEntriesAsKey(const QString &masterField, const QString &detailDataDefId,
                                                  const QString &detailField)
{
    d->fieldsUsedByDetailEntriesAsKey[masterField].insert(detailDataDefId, detailField);
}

// Stores names only. resolveGroupEntryType translates them, so pairs added after it ran take
// effect at its next run.
void OV_DataDef::addGroupEntryFieldMapping(const QString &field, const QString &entryField)
{
    d->groupEntryFieldMap.insert(field, entryField);
}

// The ids are resolved here and linkToTable does not renew them, so both fields need their final
// ids when the link is added.
void OV_DataDef::addGroupFieldLink(const QString &field, const QString &linkedField)
{
    d->groupFieldLinks.insert(field, linkedField);
    d->groupFieldLinkIds.insert(idOr(d->fieldIdsByName, field, 0), idOr(d->fieldIdsByName, linkedField, 0));
}

void OV_DataDef::addFieldToTableField(const QString &field, const QString &column)
{
    d->fieldToTableField.insert(field, column);
}

void OV_DataDef::addError(const QString &message) { d->errors.append(message); }

// ---- Linking ----

namespace {

// Turns the hashes into sorted flat lists, which stay the same from run to run. {10: {6: 30, 5:
// 20}} becomes (10, 5, 20), (10, 6, 30).
void flattenDetailKeys(OV_DataDefMembers &m)
{
    m.keysUsedByDetailsList = m.keysUsedByDetails.values();
    std::sort(m.keysUsedByDetailsList.begin(), m.keysUsedByDetailsList.end());
    m.detailKeyFieldList.clear();
    for (auto master = m.detailKeyFields.cbegin(); master != m.detailKeyFields.cend(); ++master) {
        for (auto detail = master->cbegin(); detail != master->cend(); ++detail)
            m.detailKeyFieldList.append({master.key(), detail.key(), detail.value()});
    }
    // Master field and detail number together occur once, so comparing these two settles the order
    // completely.
    std::sort(m.detailKeyFieldList.begin(), m.detailKeyFieldList.end(),
              [](const OV_DataDef::DetailKeyField &a, const OV_DataDef::DetailKeyField &b) {
                  return std::pair(a.masterFieldId, a.detailDataDefNo) < std::pair(b.masterFieldId, b.detailDataDefNo);
              });
}

} // namespace

// Moves the definition from provisional ids to the ids of the table's columns, given by column
// name, and derives again what depends on them. The order is binding: field ids first, then the
// lists looked up in them, then the foreign keys, which the data field list needs. Master, detail
// and group entry definitions are read with the ids they hold at this moment, so they should be
// registered and have their final ids before.
void OV_DataDef::linkToTable(const QHash<QString, int> &columnIds)
{
    OV_DataDefData &m = *d;
    m.sqlFieldsById.clear();
    m.keysUsedByDetails.clear();
    // For an unregistered table this is empty, and the linked fields then carry empty descriptors.
    const QHash<QString, OV_SqlField> descriptors = registeredTableDef(m.tableName).fieldsByName();

    const QList<QString> names = m.fieldNamesById.values();
    for (const QString &name : names) {
        // A renamed field is looked up by its column: with Text stored in LongText and LongText =
        // 402, the field Text gets id 402. A field without a column in columnIds keeps the id it
        // had and gets no descriptor.
        const QString column = m.fieldToTableField.value(name, name);
        const auto it = columnIds.constFind(column);
        if (it == columnIds.constEnd())
            continue;
        m.fieldIdsByName.insert(name, it.value());
        m.sqlFieldsById.insert(it.value(), descriptors.value(column, OV_SqlField()));
        if (name == QLatin1String("Id"))
            m.idFieldId = it.value();
    }

    // Rebuilt from the name side, which drops the provisional ids that were replaced above. If two
    // names share one id, a single name remains for it.
    m.fieldNamesById.clear();
    for (auto it = m.fieldIdsByName.cbegin(); it != m.fieldIdsByName.cend(); ++it)
        m.fieldNamesById.insert(it.value(), it.key());

    // The lists from reading still hold provisional ids, so they are looked up afresh from the
    // names. A missing view column, automatic id, master key or sequence field is marked by -1, a
    // name missing from the key lists by 0.
    m.tableViewFieldIds = idsOf(m.tableViewFields, m.fieldIdsByName, -1);
    m.keyFieldIds = idsEnteringZero(m.key, m.fieldIdsByName);
    m.fallbackKeyFieldIds = idsEnteringZero(m.fallbackKeyFields, m.fieldIdsByName);
    m.mandatoryFieldIds = idsEnteringZero(m.mandatoryFields, m.fieldIdsByName);
    m.viewKeyFieldIds = idsEnteringZero(m.viewKey, m.fieldIdsByName);
    m.autoIdFieldId = idOr(m.fieldIdsByName, m.autoId, -1);
    m.masterKeyFieldId = idOr(m.fieldIdsByName, m.masterKey, -1);
    m.sequenceFieldId = idOr(m.fieldIdsByName, m.sequenceField, -1);
    m.dataFieldIds.clear();

    // Both calls use the new field ids, and the second fills foreignKeyInfo, which the data field
    // list below excludes.
    updateKeysUsedByDetailsAsForeignKey();
    updateDetailsForeignKeyInfo();

    m.groupEntryTypeFieldId = idOr(m.fieldIdsByName, m.groupEntryType, 0);
    m.groupEntryFieldId = idOr(m.fieldIdsByName, m.groupEntryField, 0);
    m.linkFieldId = idOr(m.fieldIdsByName, m.linkField, 0);
    m.groupFieldIds = idSetOf(m.groupFields, m.fieldIdsByName);
    m.mappingsById.clear();
    for (auto it = m.mappings.cbegin(); it != m.mappings.cend(); ++it)
        m.mappingsById.insert(idOr(m.fieldIdsByName, it.key(), 0), it.value());

    // Collects the fields that hold identity or relations instead of content. The -1 of an absent
    // role goes in as well, which is harmless because -1 marks no field. With ids 1 to 5, Id = 1,
    // master key 2 and internal field 5, the data fields are 3 and 4.
    QSet<int> plumbing = {m.masterKeyFieldId, m.idFieldId, m.autoIdFieldId, m.sequenceFieldId};
    // Iterating the hash gives its values, which are this definition's own fields; the keys are
    // ids of the master.
    for (int holder : std::as_const(m.foreignKeyInfo))
        plumbing.insert(holder);
    for (const QString &name : std::as_const(m.internalFields)) {
        const auto it = m.fieldIdsByName.constFind(name);
        if (it != m.fieldIdsByName.constEnd())
            plumbing.insert(it.value());
    }
    for (int id : sortedIds(m.fieldNamesById)) {
        if (!plumbing.contains(id))
            m.dataFieldIds.append(id);
    }

    // Has to follow the assignments from the own fields above: where the entry definition is
    // registered, its ids replace them. In the reverse order the own ids would win.
    resolveGroupEntryField();
    resolveGroupEntryType();
    m.groupEntryDataDefNo = registeredNumber(m.groupEntryDataDefID, -1);
    m.detailDataDefNos.clear();
    // An unknown detail is entered as 0 and not skipped, so positions match detailDataDefList.
    for (const QString &name : std::as_const(m.detailDataDefList))
        m.detailDataDefNos.append(registeredNumber(name, 0));
}

void OV_DataDef::resolveGroupEntryField()
{
    // Without a field name or a registered entry definition the present id stays untouched.
    // Otherwise the id is the one the field has in the entry definition, or 0 if that definition
    // lacks it.
    if (d->groupEntryField.isEmpty() || !isRegistered(d->groupEntryDataDefID))
        return;
    const OV_DataDef entry = registeredDataDef(d->groupEntryDataDefID);
    d->groupEntryFieldId = idOr(entry.fieldIdsByName(), d->groupEntryField, 0);
}

void OV_DataDef::resolveGroupEntryType()
{
    if (d->groupEntryType.isEmpty() || !isRegistered(d->groupEntryDataDefID))
        return;
    const OV_DataDef entry = registeredDataDef(d->groupEntryDataDefID);
    const QHash<QString, int> entryIds = entry.fieldIdsByName();
    d->groupEntryTypeFieldId = idOr(entryIds, d->groupEntryType, 0);
    // The keys are own field ids, the values ids in the entry definition: Name = 12 mapped to
    // Title = 40 makes mapToGroupEntryFieldId(12) return 40. This translation happens only when an
    // entry type is set, because of the return above.
    d->groupEntryFieldMapIds.clear();
    for (auto it = d->groupEntryFieldMap.cbegin(); it != d->groupEntryFieldMap.cend(); ++it)
        d->groupEntryFieldMapIds.insert(idOr(d->fieldIdsByName, it.key(), 0), idOr(entryIds, it.value(), 0));
}

// ---- Master-detail keys ----

void OV_DataDef::updateKeysUsedByDetailsAsForeignKey()
{
    // Works in two passes. The first finds own fields that foreign keys of the detail tables refer
    // to; the second resolves the pairs declared in fieldsUsedByDetailEntriesAsKey. Problems are
    // appended to the errors without stopping, and earlier messages stay, so linking twice can
    // report the same one twice.
    OV_DataDefData &m = *d;
    m.keysUsedByDetails.clear();
    const QString missingField =
        dataDefTr("OV_DataDef::updateKeysUsedByDetailsAsForeignKey, dataDefId: %1 error : Field %2 not found in DataDef !");
    for (const QString &detailName : m.detailDataDefs + m.detailDataDefList) {
        const OV_DataDef detail = registeredDataDef(detailName);
        // An unregistered detail comes back as an empty definition, so it is skipped here without
        // a message, as is one without a table.
        if (detail.tableName().isEmpty())
            continue;
        const OV_TableDef table = registeredTableDef(detail.tableName());
        for (const OV_ForeignKeyDef &key : std::as_const(table.foreignKeys())) {
            if (key.referenceTable() != m.tableName)
                continue;
            for (const auto &pair : orderedPairs(key)) {
                // The second half of a pair is the referenced column on this side. If the detail's
                // ParentId refers to Id, and Id has id 10 here, then 10 goes into
                // keysUsedByDetails.
                const auto it = m.fieldIdsByName.constFind(pair.second);
                if (it != m.fieldIdsByName.constEnd())
                    m.keysUsedByDetails.insert(it.value());
                else
                    m.errors.append(missingField.arg(m.dataDefId, pair.second));
            }
        }
    }

    m.detailKeyFields.clear();
    for (const QString &masterField : sortedKeys(m.fieldsUsedByDetailEntriesAsKey.keys())) {
        const int masterId = idOr(m.fieldIdsByName, masterField, -1);
        if (masterId == -1) {
            m.errors.append(missingField.arg(m.dataDefId, masterField));
            continue;
        }
        const QHash<QString, QString> details = m.fieldsUsedByDetailEntriesAsKey.value(masterField);
        for (const QString &detailName : sortedKeys(details.keys())) {
            const OV_DataDef detail = registeredDataDef(detailName);
            const QString detailField = details.value(detailName);
            const int detailId = idOr(detail.fieldIdsByName(), detailField, -1);
            // An unregistered detail also has detailId -1. Testing for it first gives the message
            // that the definition is missing, not that its field is.
            if (detail.dataDefId().isEmpty()) {
                m.errors.append(dataDefTr("OV_DataDef::updateKeysUsedByDetailsAsForeignKey , dataDefId %1 not found ")
                                    .arg(detailName));
            } else if (detailId != -1) {
                // Filed under the detail's number, which detailKeyFieldIds is asked with, so
                // details need their numbers before this runs.
                m.detailKeyFields[masterId].insert(detail.id(), detailId);
            } else {
                m.errors.append(dataDefTr("OV_DataDef::updateKeysUsedByDetailsAsForeignKey, dataDefId: %1 error : "
                                   "detail Field %2 not found in DataDef !")
                                    .arg(QString::number(detail.id()), detailField));
            }
        }
    }
    flattenDetailKeys(m);
}

void OV_DataDef::updateDetailsForeignKeyInfo()
{
    // The view from the detail side: maps a field id of the master to the own field that holds its
    // value. If the master's Id is 10 and the own ParentId is 22, the entry is 10 to 22 and
    // foreignKeyFieldId(10) returns 22. Without a registered master or an own table the map is
    // left empty.
    OV_DataDefData &m = *d;
    m.foreignKeyInfo.clear();
    if (!isRegistered(m.masterDataDefId) || m.tableName.isEmpty())
        return;
    const OV_DataDef master = registeredDataDef(m.masterDataDefId);
    const OV_TableDef table = registeredTableDef(m.tableName);
    for (const OV_ForeignKeyDef &key : std::as_const(table.foreignKeys())) {
        // Foreign keys to other tables are passed over; they say nothing about the master.
        if (key.referenceTable() != master.tableName())
            continue;
        for (const auto &[column, referenced] : orderedPairs(key)) {
            const int masterId = idOr(master.fieldIdsByName(), referenced, -1);
            const int ownId = idOr(m.fieldIdsByName, column, -1);
            // The master's side is tested first, so a pair with both sides missing gives one
            // message, about the master.
            if (masterId == -1)
                m.errors.append(dataDefTr("OV_DataDef::updateDetailsForeignKeyInfo() key in mastertable not found : %1 in table : %2")
                                    .arg(referenced, key.referenceTable()));
            else if (ownId == -1)
                m.errors.append(dataDefTr("OV_DataDef::updateDetailsForeignKeyInfo() key not found : %1").arg(column));
            else
                m.foreignKeyInfo.insert(masterId, ownId);
        }
    }
}

// ---- New rows ----

void OV_DataDef::applyInitialValues(OrveloItem &item) const
{
    // Sources in order of precedence: the definition's initial value, the column's default, then
    // today's date or the present time. Only fields with a column are visited, so an initial value
    // for another field has no effect here.
    const QHash<int, QVariant> initial = initialValuesById();
    QList<int> ids = d->sqlFieldsById.keys();
    // Values are set in ascending id order, so an item sees the same sequence of setValue calls
    // each time.
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        QVariant value;
        // Tests for presence, not for a value: an initial value that is null suppresses the column
        // default and the current date, and the field is left unset.
        if (initial.contains(id)) {
            value = initial.value(id);
        } else {
            const OV_SqlField column = d->sqlFieldsById.value(id);
            value = column.defaultValue();
            // Applies to pure date and time columns; a QDateTime column without a default is not
            // filled.
            if (Qt5Compat::isNull(value) && column.type() == QMetaType::QDate)
                value = QDate::currentDate();
            else if (Qt5Compat::isNull(value) && column.type() == QMetaType::QTime)
                value = QTime::currentTime();
        }
        if (!Qt5Compat::isNull(value))
            item.setValue(id, value);
    }
}

// ---- Group members ----

OV_DataDef::GroupIndex OV_DataDef::buildGroupIndex(const QList<OV_DataDef> &defs, bool byDbGroup)
{
    // Two levels: group name, then the complete set of default values, which tells the members of
    // a group apart. Members with equal defaults share a key, and the later one in defs replaces
    // the earlier. Definitions without a group are left out.
    GroupIndex index;
    for (const OV_DataDef &def : defs) {
        const QString group = byDbGroup ? def.dbGroup() : def.groupEntryDataDefId();
        if (!group.isEmpty())
            index[group].insert(OV_DefaultValueKey(def.defaultValuesById()), def);
    }
    return index;
}

OV_DataDef OV_DataDef::groupMember(const GroupIndex &index, const QString &groupName,
                                   const std::function<QVariant(int)> &valueOf) const
{
    const auto table = index.constFind(groupName);
    if (table == index.constEnd())
        return *this;
    // Takes the field ids of the own defaults and fills in the item's values, giving a key of the
    // same form as in the index. With the default {12: 1} and an item that has 2 in field 12, the
    // key {12: 2} finds the member whose default is 2. This works when members set defaults for
    // the same fields; otherwise no key matches.
    QMap<int, QVariant> values;
    {
        // Reads defaultsById as it stands, without deriving it. buildGroupIndex has derived it for
        // the definitions it filed. The lock covers just the copying of the ids: valueOf runs
        // afterwards, since it is the caller's code and could come back to this record's mutex.
        QMutexLocker lock(&d->mutex);
        for (auto it = d->defaultsById.cbegin(); it != d->defaultsById.cend(); ++it)
            values.insert(it.key(), QVariant());
    }
    for (auto it = values.begin(); it != values.end(); ++it)
        it.value() = valueOf(it.key());
    // The whole set has to match. If it does not, or if the group is unknown, the definition
    // answers with itself, so callers get a usable one either way.
    return table->value(OV_DefaultValueKey(values), *this);
}

OV_DataDef OV_DataDef::groupMemberDataDef(const OrveloItem &item) const
{
    // The group name has to be of the kind the index was built by: dbGroup here, the group entry
    // definition's id in the method below. The lambda holds the item by reference, which is enough
    // because groupMember does not keep it.
    return groupMember(OV_DataObjectManager::instance()->dbGroupIndex(), d->dbGroup,
                       [&item](int id) { return item.value(id); });
}

OV_DataDef OV_DataDef::groupEntryMemberDataDef(const OrveloItem &item) const
{
    return groupMember(OV_DataObjectManager::instance()->groupEntryIndex(), d->groupEntryDataDefID,
                       [&item](int id) { return item.value(id); });
}
