/*
 * Holds the definition of one database table: its columns and keys, its numbered where definitions
 * with their joins, and the lists that statements derive from them. The data lies in a
 * reference-counted record that copies of a definition share until detach() is called. A
 * definition is first filled, from a document or through the add methods, and then read. Reads by
 * where number combine the declared conditions and joins with an optional search and cache the
 * result, so conditions and joins belong in place before their number is first read. The record's
 * mutex covers the where definitions, searches, joins and caches; the column and key members are
 * used without it.
 */
#include "core/datadef/OV_TableDef.h"

#include "core/datadef/OV_Identifier.h"
#include "core/datadef/OV_JsonRead.h"
#include "core/datadef/OV_TableDefData.h"
#include "core/items/OrveloItem.h"

#include <QJsonValue>
#include <QMutexLocker>

#include <algorithm>

// ---- Record ----

OV_TableDefData::OV_TableDefData(const OV_TableDefData &other)
    : QSharedData()
    , OV_TableDefMembers(other.lockedCopy())
{
}

// Returns the member part alone, copied while the other record is locked. The new record therefore
// starts with its own mutex and reference count and cannot pick up a half-written cache.
OV_TableDefMembers OV_TableDefData::lockedCopy() const
{
    QMutexLocker lock(&mutex);
    return *this;
}

namespace {

const int kStringType = 10;

// Both directions are written together because renameField() goes from the name to the id and then
// removes the entry by that id.
void registerColumn(OV_TableDefData &m, const QString &name, int fieldId)
{
    m.fieldIdsByName.insert(name, fieldId);
    m.fieldNamesById.insert(fieldId, name);
}

// A column of the table: its id registered, appended to the column list.
void appendColumn(OV_TableDefData &m, const OV_SqlField &column, int fieldId)
{
    // The list and the name hash each hold their own copy of the column, so a later change to one
    // has to be made in the other too, as renameField() does.
    registerColumn(m, column.name(), fieldId);
    m.fields.append(column);
    m.fieldsByName.insert(column.name(), column);
}

OV_SqlField newColumn(const QString &name, int type, int length, bool userField)
{
    OV_SqlField column(name, type);
    column.setUserField(userField);
    column.setLength(length);
    return column;
}

// A copy of a member, read under the lock.
template<typename T>
T lockedMember(const OV_TableDefData &m, T OV_TableDefMembers::*member)
{
    // The returned copy is made before the locker goes out of scope, so the caller can use it
    // without the lock.
    QMutexLocker lock(&m.mutex);
    return m.*member;
}

// Alias "a" and column "Name" give "a.Name". Join columns are registered under this form, which
// keeps them apart from a column "Name" of the table itself.
QString qualifiedName(const OV_TableJoin &join, const OV_SqlField &column)
{
    return join.aliasOrTableName() + QLatin1Char('.') + column.name();
}

// ---- Where definitions; the callers hold the lock ----

QList<OV_WhereElement> whereElementsLocked(OV_TableDefData &m, int whereNo)
{
    // -1 stands for the plain select conditions. They are returned directly and take no part in
    // the cache or in searches.
    if (whereNo == -1)
        return m.selectWhere;
    const auto cached = m.whereElementsCache.constFind(whereNo);
    if (cached != m.whereElementsCache.constEnd())
        return cached.value();
    const auto search = m.searches.constFind(whereNo);
    const bool hasSearch = search != m.searches.constEnd();
    // An unknown number gives an empty list and leaves no cache entry, so a definition added later
    // is still found.
    if (!m.whereElementsByNumber.contains(whereNo) && !hasSearch)
        return {};
    QList<OV_WhereElement> result = m.whereElementsByNumber.value(whereNo);
    if (hasSearch) {
        const QList<OV_WhereSearch::Entry> &entries = search->entries;
        // Conditions on other tables are passed over here; joinsForWhereLocked() turns them into
        // joins. The declared conditions come first in the result, then those of the search in
        // entry order.
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const OV_WhereSearch::Entry &entry = entries.at(i);
            if (entry.tableName != m.tableName)
                continue;
            OV_WhereElement element(entry.fieldName, entry.filterOperator, entry.value);
            // The first entry of a search has nothing before it to be connected to, so its OR flag
            // is ignored.
            element.orConnected = entry.orOperator && i > 0;
            result.append(element);
        }
    }
    m.whereElementsCache.insert(whereNo, result);
    return result;
}

QList<OV_TableJoin> joinsForWhereLocked(OV_TableDefData &m, int whereNo)
{
    const auto cached = m.joinsCache.constFind(whereNo);
    if (cached != m.joinsCache.constEnd())
        return cached.value();
    // Joins registered under the number come first, followed by one join per foreign table of the
    // search.
    QList<OV_TableJoin> result = m.joinsByWhere.value(whereNo);
    const auto search = m.searches.constFind(whereNo);
    if (search != m.searches.constEnd()) {
        QHash<QString, OV_WhereSearch::Entry> lastEntry;
        QHash<QString, QList<OV_WhereElement>> conditions;
        QStringList tables; // first-met order, so the joins come in a fixed order
        for (const OV_WhereSearch::Entry &entry : search->entries) {
            // A later entry for the same table replaces the earlier one, so the link columns of
            // the join come from the last entry, while the conditions of all its entries are
            // collected below.
            lastEntry.insert(entry.tableName, entry);
            if (entry.tableName == m.tableName)
                continue;
            if (!conditions.contains(entry.tableName))
                tables.append(entry.tableName);
            OV_WhereElement element(entry.fieldName, entry.filterOperator, entry.value);
            element.orConnected = search->joinedPart;
            conditions[entry.tableName].append(element);
        }
        // A search with entries for the tables B, C and B again gives two joins, B then C. The
        // join for B has both conditions and takes its link columns from the third entry.
        for (const QString &table : std::as_const(tables)) {
            const OV_WhereSearch::Entry &last = lastEntry[table];
            OV_TableJoin join;
            join.setTableName(last.foreignTableName);
            join.setField(last.localField);
            join.setTableField(last.foreignField);
            join.setJoinType(OV_TableJoin::Right);
            join.setWhereElements(conditions.value(table));
            result.append(join);
        }
    }
    m.joinsCache.insert(whereNo, result);
    return result;
}

// Lists the field ids whose values are bound to the "?" markers of the conditions, in the order of
// the conditions.
QList<int> bindFieldIdsLocked(OV_TableDefData &m, int whereNo)
{
    // A number without declared conditions falls back to the update conditions, also when it has a
    // search. All such numbers share the cache entry -1, so the list for the update conditions is
    // built once.
    const bool declared = m.whereElementsByNumber.contains(whereNo);
    const int effective = declared ? whereNo : -1;
    const auto cached = m.bindFieldIdsCache.constFind(effective);
    if (cached != m.bindFieldIdsCache.constEnd())
        return cached.value();
    const QList<OV_WhereElement> conditions = declared ? whereElementsLocked(m, effective) : m.updateWhere;
    QList<int> ids;
    // Conditions on A (id 3), on B without a placeholder and on C with its own ids 7 and 8 give 3,
    // 7, 8. A column name that is not registered adds id 0 and so still takes up its position in
    // the list.
    for (const OV_WhereElement &condition : conditions) {
        if (!condition.hasPlaceholder())
            continue;
        if (!condition.bindFieldIds.isEmpty())
            ids.append(condition.bindFieldIds);
        else
            ids.append(m.fieldIdsByName.value(condition.fieldName, 0));
    }
    m.bindFieldIdsCache.insert(effective, ids);
    return ids;
}

// The cached list of whereNo, or compute() stored as it; compute runs
// without the lock and the first stored list wins.
QList<int> cachedList(OV_TableDefData &m, QHash<int, QList<int>> OV_TableDefMembers::*cache, int whereNo,
                      const std::function<QList<int>()> &compute)
{
    {
        // The inner block releases the mutex before compute() runs, so compute() may call methods
        // of the definition that take the lock themselves.
        QMutexLocker lock(&m.mutex);
        const auto it = (m.*cache).constFind(whereNo);
        if (it != (m.*cache).constEnd())
            return it.value();
    }
    const QList<int> computed = compute();
    QMutexLocker lock(&m.mutex);
    // Another thread may have stored a list in the meantime. Looking again under the lock makes
    // both callers return the same one.
    const auto it = (m.*cache).constFind(whereNo);
    if (it != (m.*cache).constEnd())
        return it.value();
    (m.*cache).insert(whereNo, computed);
    return computed;
}

// ---- Reading a document entry ----

// Appends the names of the list that are plain identifiers; refuses others.
QStringList acceptedNames(const QJsonValue &value, const QString &what, QStringList &errors, const QString &prefix)
{
    // The accepted names keep their document order. One refused name does not stop the others from
    // being taken over.
    QStringList accepted;
    for (const QString &name : OV_JsonRead::textList(value)) {
        QStringList refused;
        if (OV_Identifier::check(what, name, refused))
            accepted.append(name);
        for (const QString &error : std::as_const(refused))
            errors.append(prefix + error);
    }
    return accepted;
}

// Keeps the elements without refused names; the refusals go to errors.
template<typename T, typename Refused>
QList<T> acceptedElements(const QList<T> &elements, Refused refusedOf, QStringList &errors, const QString &prefix)
{
    // An element is taken whole or not at all: a single refused name drops it, and each refusal is
    // reported with the prefix that names the table.
    QList<T> accepted;
    for (const T &element : elements) {
        const QStringList refused = refusedOf(element);
        if (refused.isEmpty())
            accepted.append(element);
        for (const QString &error : refused)
            errors.append(prefix + error);
    }
    return accepted;
}

// Gives a column the form acceptedElements() expects from its check: an empty list means the name
// was accepted.
QStringList columnRefusal(const OV_SqlField &column)
{
    QStringList errors;
    OV_Identifier::check(QStringLiteral("column"), column.name(), errors);
    return errors;
}

} // namespace

// ---- Construction and sharing ----

OV_TableDef::OV_TableDef() : d(new OV_TableDefData) {}
// Copying takes another reference to the same record, so a change made through one definition
// shows in its copies.
OV_TableDef::OV_TableDef(const OV_TableDef &other) = default;
OV_TableDef &OV_TableDef::operator=(const OV_TableDef &other) = default;
OV_TableDef::~OV_TableDef() = default;

void OV_TableDef::detach()
{
    // A record with a single owner is kept as it is. Otherwise the copy takes over everything,
    // including searches and statement caches. References obtained earlier from fields() and
    // similar methods still point into the old record.
    if (d->ref.loadRelaxed() > 1)
        d = new OV_TableDefData(*d);
}

// ---- Document form ----

void OV_TableDef::fromJson(const QJsonObject &object)
{
    // The lists of the entry are appended to what the record already holds. A refused name goes to
    // the errors and loading continues, so errors() has to be read afterwards to know whether
    // everything was taken over.
    OV_TableDefData &m = *d;
    const auto value = [&object](const char *key) { return object.value(QLatin1String(key)); };

    const QString table = value("tableName").toString();
    const QString prefix = QStringLiteral("OV_TableDef::fromJson, table %1: ").arg(table);
    QStringList refusedTable;
    // A refused table name leaves the previous one in place; the messages still quote the refused
    // name through the prefix.
    if (OV_Identifier::check(QStringLiteral("table"), table, refusedTable, true))
        m.tableName = table;
    for (const QString &error : std::as_const(refusedTable))
        m.errors.append(prefix + error);
    // History is on unless the document says false, whereas the foreign key variant is off unless
    // it says true.
    m.createHistory = value("createHistory").toBool(true);
    m.createHistoryForeignKey = value("createHistoryForeignKey").toBool(false);
    m.dataDefId = value("dataDefId").toString();

    // Key columns get no id of their own here. They take the id of the column with the same name,
    // see updatePrimaryKeyIds().
    QList<OV_SqlField> columns;
    OV_SqlField::listFromJson(value("primaryKey").toArray(), columns);
    m.primaryKey.append(acceptedElements(columns, columnRefusal, m.errors, prefix));

    columns.clear();
    OV_SqlField::listFromJson(value("fields").toArray(), columns);
    // The id follows the position in the document, refused columns included. If the second of
    // three columns is refused, the others get firstDocumentFieldId and firstDocumentFieldId + 2,
    // so a refusal does not shift the ids after it.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const OV_SqlField &column = columns.at(i);
        if (acceptedElements(QList<OV_SqlField>{column}, columnRefusal, m.errors, prefix).isEmpty())
            continue;
        m.fields.append(column);
        registerColumn(m, column.name(), firstDocumentFieldId + int(i));
        m.fieldsByName.insert(column.name(), column);
    }

    QList<OV_ForeignKeyDef> keys;
    OV_ForeignKeyDef::listFromJson(value("foreignKeys").toArray(), keys);
    m.foreignKeys.append(acceptedElements(keys, std::mem_fn(&OV_ForeignKeyDef::refusedNames), m.errors, prefix));

    QList<OV_IndexDef> indexes;
    OV_IndexDef::listFromJson(value("indexList").toArray(), indexes);
    m.indexList.append(acceptedElements(indexes, std::mem_fn(&OV_IndexDef::refusedNames), m.errors, prefix));

    const QString whereColumn = QStringLiteral("where column");
    for (const QString &name : acceptedNames(value("updateWhere"), whereColumn, m.errors, prefix))
        m.updateWhere.append(OV_WhereElement(name, OV_WhereElement::Equal));
    // The names are kept beside the conditions built from them because toJson() writes the names.
    m.selectWhereNames = acceptedNames(value("selectWhere"), whereColumn, m.errors, prefix);
    for (const QString &name : std::as_const(m.selectWhereNames))
        m.selectWhere.append(OV_WhereElement(name, OV_WhereElement::Equal));

    // Each key names a where definition and its value lists the columns compared for equality.
    // QJsonObject iterates its keys in sorted order, so new numbers within one object follow the
    // names, not their order in the text.
    for (const QJsonValue &entry : value("additionalSelectWhere").toArray()) {
        const QJsonObject named = entry.toObject();
        for (auto it = named.constBegin(); it != named.constEnd(); ++it) {
            // registerWhereName() takes the lock itself, so it must not be held at this point.
            const int whereNo = registerWhereName(it.key());
            for (const QString &name : acceptedNames(it.value(), whereColumn, m.errors, prefix))
                m.whereElementsByNumber[whereNo].append(OV_WhereElement(name, OV_WhereElement::Equal));
        }
    }

    QList<OV_TableJoin> joins;
    OV_TableJoin::listFromJson(value("joins").toArray(), joins);
    joins = acceptedElements(joins, std::mem_fn(&OV_TableJoin::refusedNames), m.errors, prefix);
    // c is the last id given out and is raised before each use, so the first join column ever
    // registered gets joinFieldIdBase + 1.
    int c = std::max(m.nextJoinFieldId, joinFieldIdBase);
    for (OV_TableJoin &join : joins) {
        QList<int> ids;
        for (const OV_SqlField &column : join.fields()) {
            ++c;
            registerColumn(m, qualifiedName(join, column), c);
            ids.append(c);
        }
        join.setFieldIds(ids);
        // The join is filed under the number of its name. A join and an entry of
        // "additionalSelectWhere" with the same name therefore belong to one where definition.
        m.joinsByWhere[registerWhereName(join.name())].append(join);
    }
    m.nextJoinFieldId = c;

    m.historyUpdateFields = acceptedNames(value("historyUpdateFields"), QStringLiteral("history column"),
                                          m.errors, prefix);
    // Needs the ids of the columns, so it has to run after the "fields" part.
    updatePrimaryKeyIds();
}

void OV_TableDef::toJson(QJsonObject &object) const
{
    // Update conditions, numbered where definitions and joins are not written, so the output
    // describes the table structure rather than the whole definition.
    const OV_TableDefData &m = *d;
    object.insert(QLatin1String("tableName"), m.tableName);
    object.insert(QLatin1String("createHistory"), m.createHistory);
    object.insert(QLatin1String("createHistoryForeignKey"), m.createHistoryForeignKey);
    object.insert(QLatin1String("dataDefId"), m.dataDefId);
    object.insert(QLatin1String("primaryKey"), OV_SqlField::listToJson(m.primaryKey));
    object.insert(QLatin1String("fields"), OV_SqlField::listToJson(m.fields));
    object.insert(QLatin1String("foreignKeys"), OV_ForeignKeyDef::listToJson(m.foreignKeys));
    object.insert(QLatin1String("indexList"), OV_IndexDef::listToJson(m.indexList));
    QJsonObject fieldToKey;
    // Contains every registered name, join columns such as "a.Name" included. fromJson() does not
    // read this object; it assigns ids by position.
    for (auto it = m.fieldIdsByName.cbegin(); it != m.fieldIdsByName.cend(); ++it)
        fieldToKey.insert(it.key(), it.value());
    object.insert(QLatin1String("fieldToKey"), fieldToKey);
    // Empty lists are left out; fromJson() treats a missing key the same way.
    if (!m.selectWhereNames.isEmpty())
        object.insert(QLatin1String("selectWhere"), QJsonArray::fromStringList(m.selectWhereNames));
    if (!m.historyUpdateFields.isEmpty())
        object.insert(QLatin1String("historyUpdateFields"), QJsonArray::fromStringList(m.historyUpdateFields));
}

QJsonObject OV_TableDef::toJson() const
{
    QJsonObject object;
    toJson(object);
    return object;
}

void OV_TableDef::listFromJson(const QJsonArray &array, QList<OV_TableDef> &list)
{
    for (const QJsonValue &element : array) {
        OV_TableDef def;
        // An entry with refused names is still added to the list and carries its messages in
        // errors(). An element that is not an object is read as an empty entry.
        def.fromJson(element.toObject());
        list.append(def);
    }
}

void OV_TableDef::listToJson(const QList<OV_TableDef> &list, QJsonArray &array)
{
    for (const OV_TableDef &def : list)
        array.append(def.toJson());
}

// Gathers the refusals of fromJson() and setSearch().
QStringList OV_TableDef::errors() const { return d->errors; }

// ---- Columns and keys ----

void OV_TableDef::addField(const QString &name, int fieldId, int type, int length, const QVariant &defaultValue,
                           bool userField, QSqlField::RequiredStatus required)
{
    // The first definition of a name wins; a repeated call changes nothing, not even type or
    // length.
    if (d->fieldIdsByName.contains(name))
        return;
    // An id already in use is replaced by the next one above the highest. With ids 0 to 4 taken, a
    // request for 2 gives 5, so the caller cannot rely on the id it passed.
    if (d->fieldNamesById.contains(fieldId))
        fieldId = maxFieldId() + 1;
    OV_SqlField column = newColumn(name, type, length, userField);
    column.setRequiredStatus(required);
    column.setDefaultValue(defaultValue);
    appendColumn(*d, column, fieldId);
}

void OV_TableDef::addPrimaryKeyField(const QString &name, int fieldId, int type, int length, bool autoValue,
                                     bool userField)
{
    // As in addField() a known name is ignored, but the id is used as given, so the caller has to
    // pass a free one.
    if (d->fieldIdsByName.contains(name))
        return;
    OV_SqlField column = newColumn(name, type, length, userField);
    column.setAutoValue(autoValue);
    // The column goes into the key and the column list alike. The ids are refreshed last because
    // they are looked up in the hash that appendColumn() fills.
    d->primaryKey.append(column);
    appendColumn(*d, column, fieldId);
    updatePrimaryKeyIds();
}

void OV_TableDef::addFieldNoRebuild(const QString &name, int fieldId, int type, int length,
                                    const QVariant &defaultValue, bool userField)
{
    // Differs from addField() in keeping the given id even if it is taken; fieldNamesById would
    // then show the later name.
    if (d->fieldIdsByName.contains(name))
        return;
    OV_SqlField column = newColumn(name, type, length, userField);
    column.setDefaultValue(defaultValue);
    appendColumn(*d, column, fieldId);
}

bool OV_TableDef::insertField(int pos, const OV_SqlField &field, int fieldId)
{
    // pos may equal the number of columns, which appends. Ids do not depend on the position, so
    // the columns that move back keep theirs.
    if (pos < 0 || pos > d->fields.size() || d->fieldIdsByName.contains(field.name()))
        return false;
    registerColumn(*d, field.name(), fieldId);
    d->fields.insert(pos, field);
    d->fieldsByName.insert(field.name(), field);
    return true;
}

bool OV_TableDef::renameField(int pos, const QString &newName)
{
    if (pos < 0 || pos >= d->fields.size())
        return false;
    OV_SqlField &column = d->fields[pos];
    const QString oldName = column.name();
    // Renaming to the same name succeeds without change. This test has to come before the next
    // one, which would refuse the column's own name as taken.
    if (oldName == newName)
        return true;
    if (d->fieldIdsByName.contains(newName))
        return false;
    column.setName(newName);
    // The id is read before the old name is removed and is registered again under the new name, so
    // items that use the id are not affected.
    const int fieldId = d->fieldIdsByName.value(oldName, 0);
    d->fieldIdsByName.remove(oldName);
    d->fieldsByName.remove(oldName);
    d->fieldNamesById.remove(fieldId);
    registerColumn(*d, newName, fieldId);
    d->fieldsByName.insert(newName, column);
    return true;
}

bool OV_TableDef::addPrimaryKey(const QString &name)
{
    // A column already in the key counts as success, which keeps it from being listed twice. A
    // name without a column is refused.
    if (isPrimaryKeyColumn(name))
        return true;
    const auto it = d->fieldsByName.constFind(name);
    if (it == d->fieldsByName.constEnd())
        return false;
    d->primaryKey.append(it.value());
    updatePrimaryKeyIds();
    return true;
}

bool OV_TableDef::removePrimaryKeyColumn(const QString &name)
{
    // Running from the end keeps the remaining indexes valid while entries are removed. The column
    // stays in the column list, and the result is true even if the key did not contain it.
    for (qsizetype i = d->primaryKey.size() - 1; i >= 0; --i) {
        if (d->primaryKey.at(i).name() == name)
            d->primaryKey.removeAt(i);
    }
    updatePrimaryKeyIds();
    return true;
}

bool OV_TableDef::isPrimaryKeyColumn(const QString &name) const
{
    return std::any_of(d->primaryKey.cbegin(), d->primaryKey.cend(),
                       [&name](const OV_SqlField &column) { return column.name() == name; });
}

// Rebuilds the id list in key order. A key column without a registered id is skipped, so the list
// can be shorter than the key. Edits made directly through primaryKey() do not run this.
void OV_TableDef::updatePrimaryKeyIds()
{
    d->primaryKeyFieldIds.clear();
    for (const OV_SqlField &column : std::as_const(d->primaryKey)) {
        const auto it = d->fieldIdsByName.constFind(column.name());
        if (it != d->fieldIdsByName.constEnd())
            d->primaryKeyFieldIds.append(it.value());
    }
}

int OV_TableDef::maxFieldId() const
{
    // -1 for an empty table makes maxFieldId() + 1 start at 0. Join columns count too, so after a
    // join the highest id may be one of theirs.
    if (d->fieldIdsByName.isEmpty())
        return -1;
    return *std::max_element(d->fieldIdsByName.cbegin(), d->fieldIdsByName.cend());
}

OV_SqlField OV_TableDef::field(const QString &name) const
{
    return field(name, OV_SqlField());
}

OV_SqlField OV_TableDef::field(const QString &name, const OV_SqlField &defaultField) const
{
    return d->fieldsByName.value(name, defaultField);
}

int OV_TableDef::fieldId(const QString &name) const
{
    // Columns come first, join columns under their qualified name included. Otherwise the name is
    // tried as a where definition; -1 means it is neither.
    const auto it = d->fieldIdsByName.constFind(name);
    if (it != d->fieldIdsByName.constEnd())
        return it.value();
    return whereNumber(name);
}

void OV_TableDef::addForeignKey(const OV_ForeignKeyDef &key) { d->foreignKeys.append(key); }
void OV_TableDef::addIndex(const OV_IndexDef &index) { d->indexList.append(index); }

QHash<QString, QStringList> OV_TableDef::checkMaxLengths(const QList<OrveloItem> &items) const
{
    QHash<QString, QStringList> messages;
    QStringList names = d->fieldIdsByName.keys();
    std::sort(names.begin(), names.end());
    for (const QString &name : std::as_const(names)) {
        // Join columns have an id but no entry in fieldsByName. They give the empty descriptor of
        // type 0 and are skipped by the type test.
        const OV_SqlField column = d->fieldsByName.value(name);
        // A column without length (-1) has no limit to exceed.
        if (column.type() != kStringType || column.length() < 0)
            continue;
        const int fieldId = d->fieldIdsByName.value(name);
        for (const OrveloItem &item : items) {
            const QString text = item.value(fieldId).toString();
            // With length 10, a text of 10 UTF-16 units passes and one of 11 is reported. Length 0
            // is a real limit that any non-empty text exceeds.
            if (column.length() >= text.size())
                continue;
            // The multi-argument arg() replaces all markers in one pass, so a "%1" inside the text
            // is left alone. For a secret column the text is masked, but its size is still given.
            messages[name].append(QStringLiteral("table %5 - field %1 max length %2 exeeded: %3 , %4")
                                      .arg(name, QString::number(column.length()), QString::number(text.size()),
                                           column.isSecret() ? QStringLiteral("***") : text, d->tableName));
        }
    }
    return messages;
}

// ---- Plain members ----

QString OV_TableDef::name() const { return d->name; }
QString OV_TableDef::tableName() const { return d->tableName; }
void OV_TableDef::setTableName(const QString &table) { d->tableName = table; }
bool OV_TableDef::createHistory() const { return d->createHistory; }
void OV_TableDef::setCreateHistory(bool on) { d->createHistory = on; }
bool OV_TableDef::createHistoryForeignKey() const { return d->createHistoryForeignKey; }
void OV_TableDef::setCreateHistoryForeignKey(bool on) { d->createHistoryForeignKey = on; }
QString OV_TableDef::dataDefId() const { return d->dataDefId; }
void OV_TableDef::setDataDefId(const QString &dataDefId) { d->dataDefId = dataDefId; }
int OV_TableDef::valuesSelectWhere() const { return d->valuesSelectWhere; }
void OV_TableDef::setValuesSelectWhere(int whereNo) { d->valuesSelectWhere = whereNo; }
int OV_TableDef::detailWhereDefId() const { return d->detailWhereDefId; }
void OV_TableDef::setDetailWhereDefId(int whereNo) { d->detailWhereDefId = whereNo; }

int OV_TableDef::nextJoinFieldId() const
{
    // The value is the last join field id given out, not the next free one.
    return lockedMember(*d, &OV_TableDefMembers::nextJoinFieldId);
}

// Like the other reference accessors below, this gives direct access to the shared record: changes
// reach every copy, and no lock is taken.
QStringList &OV_TableDef::historyUpdateFields() const { return d->historyUpdateFields; }
QList<OV_SqlField> &OV_TableDef::fields() const { return d->fields; }
// Replaces the column list alone. The hashes by name and id keep their content and have to be set
// to match.
void OV_TableDef::setFields(const QList<OV_SqlField> &fields) { d->fields = fields; }
QList<OV_SqlField> &OV_TableDef::primaryKey() const { return d->primaryKey; }
QList<int> &OV_TableDef::primaryKeyFieldIds() const { return d->primaryKeyFieldIds; }
QList<OV_ForeignKeyDef> &OV_TableDef::foreignKeys() const { return d->foreignKeys; }
void OV_TableDef::setForeignKeys(const QList<OV_ForeignKeyDef> &keys) { d->foreignKeys = keys; }
QList<OV_IndexDef> &OV_TableDef::indexList() const { return d->indexList; }
void OV_TableDef::setIndexList(const QList<OV_IndexDef> &indexes) { d->indexList = indexes; }
QHash<QString, int> &OV_TableDef::fieldIdsByName() const { return d->fieldIdsByName; }
// Covers the direction from name to id; fieldNamesById() has to be filled to match.
void OV_TableDef::setFieldIdsByName(const QHash<QString, int> &hash) { d->fieldIdsByName = hash; }
QHash<int, QString> &OV_TableDef::fieldNamesById() const { return d->fieldNamesById; }
QHash<QString, OV_SqlField> &OV_TableDef::fieldsByName() const { return d->fieldsByName; }
QStringList &OV_TableDef::selectWhereNames() const { return d->selectWhereNames; }
QHash<int, QList<OV_SqlField>> &OV_TableDef::selectFieldsPerWhere() const { return d->selectFieldsPerWhere; }

void OV_TableDef::setSelectFieldsPerWhere(const QHash<int, QList<OV_SqlField>> &hash)
{
    d->selectFieldsPerWhere = hash;
}

QList<OV_OrderEntry> &OV_TableDef::orderBy() const { return d->orderBy; }
QHash<int, QList<OV_OrderEntry>> &OV_TableDef::orderByPerWhere() const { return d->orderByPerWhere; }

// ---- Where definitions ----

int OV_TableDef::registerWhereName(const QString &name)
{
    // Search and insertion happen under one lock, so two threads asking for the same new name get
    // the same number.
    QMutexLocker lock(&d->mutex);
    const auto known = d->whereNumbersByName.constFind(name);
    if (known != d->whereNumbersByName.constEnd())
        return known.value();
    int highest = -1;
    for (auto it = d->whereNamesByNumber.cbegin(); it != d->whereNamesByNumber.cend(); ++it)
        highest = std::max(highest, it.key());
    // The first name gets firstNamedWhere, the second firstNamedWhere + 1. Numbers below that
    // start are not given out here.
    const int whereNo = highest < firstNamedWhere ? firstNamedWhere : highest + 1;
    d->whereNumbersByName.insert(name, whereNo);
    d->whereNamesByNumber.insert(whereNo, name);
    return whereNo;
}

int OV_TableDef::whereNumber(const QString &name) const
{
    QMutexLocker lock(&d->mutex);
    // -1 for an unknown name is also the number of the plain select conditions in whereElements(),
    // so test the result before passing it on.
    return d->whereNumbersByName.value(name, -1);
}

QHash<QString, int> OV_TableDef::whereNumbersByName() const
{
    return lockedMember(*d, &OV_TableDefMembers::whereNumbersByName);
}

QHash<int, QString> OV_TableDef::whereNamesByNumber() const
{
    return lockedMember(*d, &OV_TableDefMembers::whereNamesByNumber);
}

void OV_TableDef::addWhere(const QString &column, int whereNo, int filterOperator, const QVariant &value)
{
    // An empty column name declares the number without any condition: operator[] creates the empty
    // entry. bindFieldIds() then returns no ids for it instead of falling back to the update
    // conditions.
    if (whereNo != -1 && column.isEmpty()) {
        QMutexLocker lock(&d->mutex);
        d->whereElementsByNumber[whereNo];
        return;
    }
    addWhereElement(OV_WhereElement(column, filterOperator, value), whereNo);
}

void OV_TableDef::addUpdateWhere(const QString &column, int whereNo, int filterOperator)
{
    const OV_WhereElement element(column, filterOperator);
    // Here -1 means the update conditions, whereas in addWhere() it means the select conditions.
    // Any other number leads both methods to the same list.
    if (whereNo != -1) {
        addWhereElement(element, whereNo);
        return;
    }
    QMutexLocker lock(&d->mutex);
    d->updateWhere.append(element);
}

void OV_TableDef::addWhereElement(const OV_WhereElement &element, int whereNo)
{
    QMutexLocker lock(&d->mutex);
    if (whereNo == -1)
        d->selectWhere.append(element);
    else
        d->whereElementsByNumber[whereNo].append(element);
}

void OV_TableDef::addSelectField(int whereNo, const OV_SqlField &field)
{
    // Adds to the columns selected for this number, while setSelectFields() replaces them.
    d->selectFieldsPerWhere[whereNo].append(field);
}

void OV_TableDef::setSelectFields(int whereNo, const QList<OV_SqlField> &fields)
{
    d->selectFieldsPerWhere.insert(whereNo, fields);
}

QList<OV_WhereElement> OV_TableDef::selectWhere() const
{
    return lockedMember(*d, &OV_TableDefMembers::selectWhere);
}

QList<OV_WhereElement> OV_TableDef::updateWhere() const
{
    return lockedMember(*d, &OV_TableDefMembers::updateWhere);
}

QHash<int, QList<OV_WhereElement>> OV_TableDef::whereElementsByNumber() const
{
    return lockedMember(*d, &OV_TableDefMembers::whereElementsByNumber);
}

QHash<int, QList<OV_TableJoin>> OV_TableDef::joinsByWhere() const
{
    return lockedMember(*d, &OV_TableDefMembers::joinsByWhere);
}

bool OV_TableDef::setSearch(int whereNo, const OV_WhereSearch &search)
{
    const QStringList refused = search.refusedNames();
    QMutexLocker lock(&d->mutex);
    // The combined lists are dropped in both cases, accepted or refused, because the search they
    // were built from is replaced or removed below.
    d->whereElementsCache.remove(whereNo);
    d->bindFieldIdsCache.remove(whereNo);
    d->joinsCache.remove(whereNo);
    if (!refused.isEmpty()) {
        // A refused search also removes the previous one, so the number falls back to its declared
        // conditions and joins instead of running with outdated search values.
        d->searches.remove(whereNo);
        const QString prefix = QStringLiteral("OV_TableDef::setSearch, table %1, where %2: ")
                                   .arg(d->tableName, QString::number(whereNo));
        for (const QString &error : refused)
            d->errors.append(prefix + error);
        return false;
    }
    d->searches.insert(whereNo, search);
    return true;
}

QHash<int, OV_WhereSearch> OV_TableDef::searches() const
{
    return lockedMember(*d, &OV_TableDefMembers::searches);
}

void OV_TableDef::clearSearches()
{
    QMutexLocker lock(&d->mutex);
    d->searches.clear();
}

void OV_TableDef::addJoin(int whereNo, const OV_TableJoin &join)
{
    QMutexLocker lock(&d->mutex);
    OV_TableJoin registered = join;
    // ids grows in the loop, so the ids that came with the join are kept in a separate list for
    // the lookup by position.
    QList<int> ids = join.fieldIds();
    const QList<int> listed = ids;
    int c = std::max(d->nextJoinFieldId, joinFieldIdBase);
    const QList<OV_SqlField> columns = join.fields();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString name = qualifiedName(join, columns.at(i));
        // A join column registered earlier keeps its id, so the same alias and column share one id
        // across where definitions. Without listed ids and with c at 5000, three columns of which
        // the second is known as 900 get 5001, 900 and 5002.
        const auto known = d->fieldIdsByName.constFind(name);
        if (known != d->fieldIdsByName.constEnd()) {
            ids.append(known.value());
            continue;
        }
        int fieldId = 0;
        // An id that came with the join belongs to the column at the same position and is used as
        // it is; c does not move.
        if (i < listed.size()) {
            fieldId = listed.at(i);
        } else {
            fieldId = ++c;
            ids.append(fieldId);
        }
        registerColumn(*d, name, fieldId);
    }
    d->nextJoinFieldId = c;
    // The ids go into the stored copy; the caller's join stays unchanged.
    registered.setFieldIds(ids);
    d->joinsByWhere[whereNo].append(registered);
}

QList<OV_WhereElement> OV_TableDef::whereElements(int whereNo) const
{
    // The lock is needed although this is a read, because the first call for a number writes the
    // cache.
    QMutexLocker lock(&d->mutex);
    return whereElementsLocked(*d, whereNo);
}

QList<OV_WhereElement> OV_TableDef::whereElementsIfDefined(int whereNo) const
{
    QMutexLocker lock(&d->mutex);
    // Returns conditions for declared numbers; one that has just a search gives an empty list. For
    // -1 it returns the update conditions, where whereElements() returns the select conditions.
    if (d->whereElementsByNumber.contains(whereNo))
        return whereElementsLocked(*d, whereNo);
    return whereNo == -1 ? d->updateWhere : QList<OV_WhereElement>();
}

QList<OV_TableJoin> OV_TableDef::joinsForWhere(int whereNo) const
{
    // Includes the joins derived from a search, which joinsByWhere() does not contain.
    QMutexLocker lock(&d->mutex);
    return joinsForWhereLocked(*d, whereNo);
}

QList<int> OV_TableDef::bindFieldIds(int whereNo) const
{
    QMutexLocker lock(&d->mutex);
    return bindFieldIdsLocked(*d, whereNo);
}

// ---- Statement caches ----

QList<int> OV_TableDef::cachedSelectFieldIndexes(int whereNo, const std::function<QList<int>()> &compute) const
{
    // compute() runs on the first call for a number, and later calls return the stored list until
    // clearSelectFieldIndexes() drops it.
    return cachedList(*d, &OV_TableDefMembers::selectFieldIndexesCache, whereNo, compute);
}

QList<int> OV_TableDef::cachedInsertFieldIds(int whereNo, const std::function<QList<int>()> &compute) const
{
    return cachedList(*d, &OV_TableDefMembers::insertFieldIdsCache, whereNo, compute);
}

QList<int> OV_TableDef::cachedUpdateFieldIds(int whereNo, const std::function<QList<int>()> &compute) const
{
    return cachedList(*d, &OV_TableDefMembers::updateFieldIdsCache, whereNo, compute);
}

QHash<int, QList<int>> OV_TableDef::selectFieldIndexesCache() const
{
    // A snapshot: changing the returned hash does not touch the cache.
    return lockedMember(*d, &OV_TableDefMembers::selectFieldIndexesCache);
}

QHash<int, QList<int>> OV_TableDef::insertFieldIdsCache() const
{
    return lockedMember(*d, &OV_TableDefMembers::insertFieldIdsCache);
}

QHash<int, QList<int>> OV_TableDef::updateFieldIdsCache() const
{
    return lockedMember(*d, &OV_TableDefMembers::updateFieldIdsCache);
}

void OV_TableDef::setInsertFieldIdsCache(const QHash<int, QList<int>> &cache)
{
    // Replaces the lists of all where numbers at once; a number missing from the new hash is
    // computed again when next asked for.
    QMutexLocker lock(&d->mutex);
    d->insertFieldIdsCache = cache;
}

int OV_TableDef::clearSelectFieldIndexes(int whereNo)
{
    QMutexLocker lock(&d->mutex);
    // Gives 1 if a list was stored for the number and 0 if not. The next
    // cachedSelectFieldIndexes() call computes it again.
    return int(d->selectFieldIndexesCache.remove(whereNo));
}
