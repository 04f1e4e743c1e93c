#include "db/OV_DynamicDbObject.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_Identifier.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/QtCompat.h"
#include "core/items/OV_GroupMap.h"
#include "db/OV_DetailKey.h"
#include "db/OV_SqlValue.h"
#include "db/OV_StatementBuilder.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <QVariantList>

#include <algorithm>
#include <bit>
#include <memory>

namespace {

const QString deletePrefix = QStringLiteral("Orvelo_DB_Object<DbItem>::deleteRecords: ");

// The link entries (master field id, detail field id) in master field order.
OV_DynamicDbObject::LinkList orderedLinks(const QHash<int, int> &links)
{
    OV_DynamicDbObject::LinkList ordered;
    ordered.reserve(links.size());
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        ordered.append({it.key(), it.value()});
    std::sort(ordered.begin(), ordered.end());
    return ordered;
}

// The detail table's column of a field of the definition.
QString columnOf(const OV_DataDef &def, const QString &fieldName)
{
    return def.fieldToTableField().value(fieldName, fieldName);
}


// What building the groups of a group definition reads of it: two
// definitions alike in this build the same groups from the same entries as
// long as every entry finds its member in the index (a miss falls back to
// the definition asked).
QString groupBuildShape(const OV_DataDef &groupDef)
{
    QString shape = groupDef.groupEntryDataDefId();
    for (const int n : {groupDef.groupEntryTypeFieldId(), groupDef.groupEntryDataDefNo()})
        shape += QLatin1Char('\n') + QString::number(n);
    const QMap<int, QVariant> defaults = groupDef.defaultValuesById();
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        shape += QLatin1Char('\n') + QString::number(it.key());
    return shape;
}

// The members of rows met so far by their values at a definition's default
// ids (a group definition's, or a dbGroup's): alike rows have one member.
class GroupMemberMemo
{
public:
    struct Known
    {
        QVariantList values;
        OV_DataDef member;
        int found = -1; // the member in the index: -1 not asked yet
    };

    GroupMemberMemo(const QList<int> &fields) : m_fields(fields) {}

    Known *find(const OrveloItem &entry)
    {
        m_values.resize(m_fields.size());
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            m_values[i] = entry.value(m_fields.at(i));
        for (Known &known : m_known) {
            if (sameValues(known.values, m_values))
                return &known;
        }
        return nullptr;
    }
    // Keeps member for the values find was last asked about.
    Known *add(const OV_DataDef &member)
    {
        if (m_known.size() >= maxKnown)
            return nullptr;
        m_known.append({m_values, member, -1});
        return &m_known.last();
    }

private:
    static constexpr qsizetype maxKnown = 16;

    static bool sameValues(const QVariantList &a, const QVariantList &b)
    {
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (a.at(i).metaType() != b.at(i).metaType() || a.at(i) != b.at(i))
                return false;
        }
        return true;
    }

    const QList<int> &m_fields;
    QVariantList m_values;
    QList<Known> m_known;
};

// A detail row's entry in a hash by detail key. Rows of one master mostly
// come one after the other: a row whose link values equal those of the row
// before (same type, not null) gets that row's entry without its key built
// again. The entry stays valid while nothing else is inserted into the hash.
template<typename Value>
class DetailKeyRun
{
public:
    DetailKeyRun(QHash<QString, Value> &hash, const OV_DynamicDbObject::LinkList &links)
        : m_hash(hash), m_links(links)
    {
    }

    Value &entryFor(const OrveloItem &row)
    {
        if (m_entry && continuesRun(row))
            return *m_entry;
        m_values.clear();
        for (const auto &link : m_links)
            m_values.append(row.value(link.second));
        m_entry = &m_hash[OV_DynamicDbObject::detailKeyOf(row, m_links, false)];
        return *m_entry;
    }

private:
    bool continuesRun(const OrveloItem &row) const
    {
        for (qsizetype i = 0; i < m_links.size(); ++i) {
            const QVariant value = row.value(m_links.at(i).second);
            const QVariant &last = m_values.at(i);
            if (value.metaType() != last.metaType() || !OV_SqlValue::hasExactEquality(value.metaType().id())
                || Qt5Compat::isNull(value) || Qt5Compat::isNull(last) || value != last)
                return false;
        }
        return true;
    }

    QHash<QString, Value> &m_hash;
    const OV_DynamicDbObject::LinkList &m_links;
    QVariantList m_values;
    Value *m_entry = nullptr;
};

} // namespace

OV_DynamicDbObject::OV_DynamicDbObject(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
}

OV_DynamicDbObject::~OV_DynamicDbObject()
{
    qDeleteAll(tableObjectCache);
}

void OV_DynamicDbObject::setTableDef(const OV_TableDef &def)
{
    const QString name = def.tableName();
    if (!OV_Identifier::isPlainTableName(name)) {
        setLastError(OV_Identifier::refusal(QStringLiteral("table"), name));
        return;
    }
    setTableName(name);
    dataDefId = def.dataDefId();
}

void OV_DynamicDbObject::setConnection(const Orvelo_DB_Connection &connection)
{
    Orvelo_DB_Object<OrveloItem>::setConnection(connection);
    for (OV_DynamicDbObject *detail : std::as_const(tableObjectCache))
        detail->setConnection(connection);
}

void OV_DynamicDbObject::setHoldNativeStatementsWithDetails(bool on)
{
    setHoldNativeStatements(on);
    for (OV_DynamicDbObject *detail : std::as_const(tableObjectCache))
        detail->setHoldNativeStatementsWithDetails(on);
}

// ---- detail table objects ----

OV_DynamicDbObject *OV_DynamicDbObject::tableObjectForDataDef(const QString &dataDefId)
{
    if (!OV_DataObjectManager::instance()->hasDataDef(dataDefId))
        return nullptr;
    return cachedTableObject(OV_DataObjectManager::instance()->dataDef(dataDefId).tableName());
}

OV_DynamicDbObject *OV_DynamicDbObject::tableObjectForDataDef(int dataDefNo)
{
    const QString table = OV_DataObjectManager::instance()->dataDefById(dataDefNo).tableName();
    if (!OV_TableDefRegistry::contains(table))
        return nullptr;
    return cachedTableObject(table);
}

OV_DynamicDbObject *OV_DynamicDbObject::cachedTableObject(const QString &tableName)
{
    if (OV_DynamicDbObject *cached = tableObjectCache.value(tableName))
        return cached;
    if (!OV_Identifier::isPlainTableName(tableName))
        return nullptr;
    auto *object = new OV_DynamicDbObject;
    // Without a registered definition the object stays unnamed and empty:
    // its statements fail, and nothing is registered under the name.
    if (OV_TableDefRegistry::contains(tableName))
        object->setTableDef(OV_TableDefRegistry::value(tableName));
    object->setConnection(connection());
    object->setHoldNativeStatements(holdsNativeStatements());
    tableObjectCache.insert(tableName, object);
    return object;
}

bool OV_DynamicDbObject::failWith(const Orvelo_DB_BaseObject &other)
{
    setLastError(other.lastError());
    setLastErrorDetail(other.lastErrorDetail());
    return false;
}

// ---- loading ----

namespace {

// Drops the rows whose link values belong to no master in [start, end).
void keepRowsOfChunk(const OV_DynamicDbObject::MasterList &masters, int start, int end,
                     const OV_DataDef &detailDef, QList<OrveloItem> &rows)
{
    const OV_DynamicDbObject::LinkList links = orderedLinks(detailDef.masterFieldLinks());
    QSet<QString> keys;
    keys.reserve(end - start);
    for (int i = start; i < end; ++i)
        keys.insert(OV_DynamicDbObject::detailKeyOf(*masters.at(i), links, true));
    rows.removeIf([&](const OrveloItem &row) {
        return !keys.contains(OV_DynamicDbObject::detailKeyOf(row, links, false));
    });
}

} // namespace

bool OV_DynamicDbObject::loadDetailLists(const MasterList &masters, const OV_DataDef &masterDef)
{
    return loadDetailLists(masters, masterDef.detailDataDefList());
}

bool OV_DynamicDbObject::loadDetailLists(const MasterList &masters, const QStringList &detailDataDefIds)
{
    if (masters.isEmpty() || detailDataDefIds.isEmpty())
        return true;
    if (loadDepth == 0 && !holdProbes)
        probedTables.clear();
    ++loadDepth;
    const auto leave = qScopeGuard([this]() { --loadDepth; });
    FiledDetails details;
    GroupsByKey groups;
    LoadedChunks loaded;
    const QHash<QString, Siblings> siblings = siblingsOf(detailDataDefIds);
    // Group definitions built so far by their shape: true when every entry
    // found its member, so that an alike definition adds nothing.
    QHash<QString, bool> builtGroups;
    for (const QString &id : detailDataDefIds) {
        if (!OV_DataObjectManager::instance()->hasDataDef(id))
            continue;
        OV_DataDef def = OV_DataObjectManager::instance()->dataDef(id);
        if (!def.dbAutoLoad())
            continue;
        Step step = Step::Done;
        const auto shared = siblings.constFind(id);
        if (shared != siblings.constEnd()) {
            // The first of the siblings reads the rows of all of them.
            if (shared->first().dataDefId() != id)
                continue;
            step = loadDefinition(masters, def, nullptr, details, groups, loaded, *shared);
        } else if (def.groupEntryDataDefId().isEmpty()) {
            step = loadDefinition(masters, def, nullptr, details, groups, loaded);
        } else {
            const OV_DataDef groupDef = def;
            const QString shape = groupBuildShape(groupDef);
            const auto built = builtGroups.constFind(shape);
            if (built != builtGroups.constEnd() && built.value())
                continue;
            def = OV_DataObjectManager::instance()->dataDef(groupDef.groupEntryDataDefId());
            bool everyMemberFound = true;
            step = loadDefinition(masters, def, &groupDef, details, groups, loaded, Siblings(), &everyMemberFound);
            if (built == builtGroups.constEnd())
                builtGroups.insert(shape, everyMemberFound);
        }
        if (step == Step::Failed)
            return false;
        if (step == Step::Cancelled)
            return true;
    }
    // A cancel seen deeper down gives the masters nothing either.
    if (cancelled)
        return true;
    MasterKeys keys(masters);
    assignDetailLists(detailDataDefIds, masters, details.byKey, keys);
    assignByMaster(masters, details.byMaster);
    assignGroups(detailDataDefIds, masters, groups, keys);
    return true;
}

OV_DynamicDbObject::Step OV_DynamicDbObject::loadDefinition(const MasterList &masters,
                                                            const OV_DataDef &def,
                                                            const OV_DataDef *groupDef,
                                                            FiledDetails &details, GroupsByKey &groups,
                                                            LoadedChunks &loaded, const Siblings &siblings,
                                                            bool *everyMemberFound)
{
    // Rows without a link to their master could only be given to every
    // master: such a definition is not loaded.
    if (def.masterFieldLinks().isEmpty())
        return Step::Done;
    // Most detail tables of a database are empty: one probe instead of a
    // select per chunk of masters.
    if (isEmptyDetailTable(tableObjectForDataDef(def.dataDefId())))
        return Step::Done;
    // Siblings bind their default column once per master.
    const int chunk = siblings.isEmpty() ? mastersPerSelect(def) : mastersPerSelect(def, 0, 1);
    // Rows without details of their own are read once per load; a second
    // definition over them files copies of its own.
    const bool reusable = siblings.isEmpty() && def.detailDataDefList().isEmpty();
    const auto earlier = reusable ? loaded.constFind(def.dataDefId()) : loaded.constEnd();
    const bool again = earlier != loaded.constEnd();
    QList<QList<OrveloItem>> *keep = reusable && !again ? &loaded[def.dataDefId()] : nullptr;
    if (!again && !groupDef && siblings.isEmpty() && readsRowsOfMasters(def)) {
        // All rows as one chunk: a later definition over them takes them
        // from its first chunk.
        QList<OrveloItem> rows;
        const Step step = loadRowsOfMasters(def, rows);
        if (step != Step::Done)
            return step;
        if (keep)
            keep->append(rows);
        fileRows(masters, def, rows, details, true);
        return Step::Done;
    }
    // A key in two chunks would get its rows twice: over several chunks
    // each key is read once (its masters share the rows filed under it).
    const MasterList distinct = masters.size() > chunk ? mastersOfDistinctKeys(masters, def) : MasterList();
    const MasterList &keyed = distinct.isEmpty() ? masters : distinct;
    const int n = int(keyed.size());
    const bool reuse = OV_SqlDriver(connection().driverName()).reusesPreparedStatements();
    for (int start = 0, index = 0; start < n; start += chunk, ++index) {
        if (cancelled)
            return Step::Cancelled;
        const int end = qMin(start + chunk, n);
        QList<OrveloItem> rows;
        if (again) {
            rows = earlier->value(index);
            for (OrveloItem &row : rows)
                row.detach();
        } else {
            KeyValues keyValues;
            // The values of the masters themselves are the same for every
            // definition over the same master field.
            collectMasterKeyValues(keyed, start, end, def, keyValues,
                                   distinct.isEmpty() ? &details.linkValues : nullptr);
            int count = end - start;
            if (siblings.isEmpty()) {
                appendDefaults(def, keyValues);
            } else {
                appendDefaults(siblings, keyValues);
                // Every IN list of a statement has one length: the shorter
                // ones repeat their last value.
                for (const QVariantList &values : std::as_const(keyValues))
                    count = qMax(count, int(values.size()));
                for (QVariantList &values : keyValues) {
                    while (values.size() < count)
                        values.append(values.constLast());
                }
            }
            if (reuse)
                padKeyLists(keyValues, count, chunk);
            const Step step = loadDetailChunk(def, count, keyValues, rows, siblings);
            if (step != Step::Done)
                return step;
            // With two or more link fields the IN lists match across masters:
            // a row of a master in another chunk would be filed twice.
            if (n > chunk && def.masterFieldLinks().size() > 1)
                keepRowsOfChunk(keyed, start, end, def, rows);
            if (keep)
                keep->append(rows);
        }
        if (groupDef)
            buildGroups(*groupDef, def, rows, groups, everyMemberFound);
        else
            fileRows(masters, def, rows, details, false);
    }
    return Step::Done;
}

OV_DynamicDbObject::MasterList OV_DynamicDbObject::mastersOfDistinctKeys(const MasterList &masters,
                                                                       const OV_DataDef &detailDef)
{
    const LinkList links = orderedLinks(detailDef.masterFieldLinks());
    QSet<QString> seen;
    seen.reserve(masters.size());
    MasterList distinct;
    distinct.reserve(masters.size());
    for (OrveloItem *master : masters) {
        const QString key = detailKeyOf(*master, links, true);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        distinct.append(master);
    }
    return distinct;
}

bool OV_DynamicDbObject::isEmptyDetailTable(OV_DynamicDbObject *table)
{
    if (!table)
        return false;
    auto known = probedTables.constFind(table);
    if (known == probedTables.cend())
        known = probedTables.insert(table, table->provenEmpty());
    return known.value();
}

void OV_DynamicDbObject::setHoldEmptyProbes(bool on)
{
    holdProbes = on;
    if (!on)
        probedTables.clear();
}

int OV_DynamicDbObject::mastersPerSelect(const OV_DataDef &detailDef) const
{
    return mastersPerSelect(detailDef, int(detailDef.defaults().size()), 0);
}

int OV_DynamicDbObject::mastersPerSelect(const OV_DataDef &detailDef, int boundDefaults, int extraPerMaster) const
{
    const int limit = dialect().boundValueLimit(OV_SqlDriver(connection().driverName()));
    const int perMaster = qMax(1, int(detailDef.masterFieldLinks().size())) + extraPerMaster;
    const int available = limit - boundDefaults;
    return qBound(1, available / perMaster, mastersPerChunk);
}

QHash<QString, OV_DynamicDbObject::Siblings> OV_DynamicDbObject::siblingsOf(const QStringList &detailDataDefIds)
{
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    // Table, group, default column and links -> the members listed.
    QHash<QString, Siblings> byShape;
    QStringList shapes;
    for (const QString &id : detailDataDefIds) {
        if (!manager->hasDataDef(id))
            continue;
        const OV_DataDef def = manager->dataDef(id);
        if (!def.dbAutoLoad() || def.dbGroup().isEmpty() || !def.groupEntryDataDefId().isEmpty()
            || !def.detailDataDefList().isEmpty() || def.masterFieldLinks().isEmpty() || def.defaults().size() != 1)
            continue;
        QString shape = def.tableName() + QLatin1Char('\n') + def.dbGroup() + QLatin1Char('\n')
                        + columnOf(def, def.defaults().firstKey());
        for (const auto &[masterField, detailField] : orderedLinks(def.masterFieldLinks()))
            shape += QStringLiteral("\n%1=%2").arg(masterField).arg(detailField);
        Siblings &members = byShape[shape];
        if (members.isEmpty())
            shapes.append(shape);
        members.append(def);
    }
    QHash<QString, Siblings> siblings;
    for (const QString &shape : std::as_const(shapes)) {
        const Siblings &members = byShape.value(shape);
        if (members.size() < 2)
            continue;
        // Two members with one value could not tell their rows apart.
        QSet<QString> values;
        QSet<QString> ids;
        for (const OV_DataDef &def : members) {
            values.insert(def.defaults().first().toString());
            ids.insert(def.dataDefId());
        }
        if (values.size() != members.size() || ids.size() != members.size())
            continue;
        for (const OV_DataDef &def : members)
            siblings.insert(def.dataDefId(), members);
    }
    return siblings;
}

void OV_DynamicDbObject::collectMasterKeyValues(const MasterList &masters, int start, int end,
                                                const OV_DataDef &detailDef, KeyValues &keyValues,
                                                MasterValues *known) const
{
    keyValues.clear();
    const QHash<int, QString> &names = detailDef.fieldNamesById();
    const auto valuesOf = [&](int masterField) {
        QVariantList collected;
        collected.reserve(end - start);
        for (int i = start; i < end; ++i)
            collected.append(masters.at(i)->value(masterField));
        return collected;
    };
    for (const auto &[masterField, detailField] : orderedLinks(detailDef.masterFieldLinks())) {
        QVariantList &values = keyValues[columnOf(detailDef, names.value(detailField))];
        if (!known) {
            values += valuesOf(masterField);
            continue;
        }
        auto held = known->constFind({masterField, {start, end}});
        if (held == known->cend())
            held = known->insert({masterField, {start, end}}, valuesOf(masterField));
        if (values.isEmpty())
            values = *held;
        else
            values += *held;
    }
}

void OV_DynamicDbObject::appendDefaults(const Siblings &siblings, KeyValues &keyValues)
{
    for (const OV_DataDef &def : siblings)
        appendDefaults(def, keyValues);
}

void OV_DynamicDbObject::padKeyLists(KeyValues &keyValues, int &count, int limit)
{
    if (count < 2)
        return;
    // Powers of two up to 128, then steps of 128: a long read's chunks of
    // about the same size share a length, without many values added.
    constexpr int step = 128;
    const int rounded = count <= step ? int(std::bit_ceil(unsigned(count))) : (count + step - 1) / step * step;
    const int padded = qMin(limit, rounded);
    if (padded <= count)
        return;
    // A repeated value matches no other row: only the statement's text
    // changes, to one of a few lengths that chunks of any size share.
    for (QVariantList &values : keyValues) {
        if (values.size() != count)
            continue;
        values.reserve(padded);
        while (values.size() < padded)
            values.append(values.constLast());
    }
    count = padded;
}

void OV_DynamicDbObject::appendDefaults(const OV_DataDef &def, KeyValues &keyValues)
{
    // Members of one dbGroup share a table and differ by their defaults:
    // each is restricted to its own rows.
    const QMap<QString, QVariant> &defaults = def.defaults();
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        keyValues[columnOf(def, it.key())].append(it.value());
}

OV_DynamicDbObject::Step OV_DynamicDbObject::loadDetailChunk(const OV_DataDef &def, int count,
                                                             const KeyValues &keyValues,
                                                             QList<OrveloItem> &rows, const Siblings &siblings)
{
    OV_DynamicDbObject *table = tableObjectForDataDef(def.dataDefId());
    if (!table)
        return Step::Done;
    const int whereDefId = table->tableDef().detailWhereDefId();
    if (!table->selectByValues(rows, keyValues, count, whereDefId) || !table->lastError().isEmpty()) {
        failWith(*table);
        return Step::Failed;
    }
    return takeRows(def, rows, siblings);
}

bool OV_DynamicDbObject::readsRowsOfMasters(const OV_DataDef &def) const
{
    return loadDepth == 1 && readsRowsOf(def, masterRows);
}

bool OV_DynamicDbObject::readsRowsOf(const OV_DataDef &def, const MasterRows &masters) const
{
    if (masters.table.isEmpty() || def.masterFieldLinks().size() != 1)
        return false;
    const auto link = def.masterFieldLinks().cbegin();
    const QString masterKey = masters.keyColumns.value(link.key());
    const QString linkColumn = columnOf(def, def.fieldNamesById().value(link.value()));
    // A where that reads by the link column alone binds no default in the
    // key-list read either (the dbGroup's members are told apart by their
    // rows' values): only a default on the link column itself would.
    const QMap<QString, QVariant> &defaults = def.defaults();
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        if (columnOf(def, it.key()) == linkColumn)
            return false;
    }
    const OV_DynamicDbObject *table = tableObjectCache.value(def.tableName());
    return table && !masterKey.isEmpty() && table->tableName() != masters.table
           && table->readsByLinkColumn(table->tableDef().detailWhereDefId(), linkColumn);
}

std::optional<OV_DataDef> OV_DynamicDbObject::listReaderOf(const QStringList &detailDataDefIds,
                                                           const QString &listId, const MasterRows &masters)
{
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    if (!manager->hasDataDef(listId))
        return std::nullopt;
    const OV_DataDef list = manager->dataDef(listId);
    // A group definition's rows are read into groups, not into a list.
    if (!list.groupEntryDataDefId().isEmpty())
        return std::nullopt;
    // The definitions the load reads over the list's table.
    QList<OV_DataDef> readers;
    for (const QString &id : detailDataDefIds) {
        if (!manager->hasDataDef(id))
            continue;
        const OV_DataDef def = manager->dataDef(id);
        if (!def.dbAutoLoad())
            continue;
        const QString entries = def.groupEntryDataDefId();
        const QString table = entries.isEmpty() ? def.tableName()
                              : manager->hasDataDef(entries) ? manager->dataDef(entries).tableName()
                                                             : QString();
        if (table == list.tableName())
            readers.append(def);
    }
    if (readers.size() != 1)
        return std::nullopt;
    const OV_DataDef reader = readers.first();
    const bool member = reader.dataDefId() == listId
                        || (!reader.dbGroup().isEmpty() && reader.dbGroup() == list.dbGroup());
    if (!member || !reader.groupEntryDataDefId().isEmpty() || detailDataDefIds.count(reader.dataDefId()) != 1
        || siblingsOf(detailDataDefIds).contains(reader.dataDefId()) || !tableObjectForDataDef(reader.dataDefId())
        || !readsRowsOf(reader, masters))
        return std::nullopt;
    return reader;
}

bool OV_DynamicDbObject::visitListRows(const OV_DataDef &reader, const QString &listId, const QList<int> &fieldIds,
                                       const MasterRows &masters, const RowVisitor &visit)
{
    OV_DynamicDbObject *table = tableObjectForDataDef(reader.dataDefId());
    if (!table)
        return true;
    const auto link = reader.masterFieldLinks().cbegin();
    const bool dbGroup = !reader.dbGroup().isEmpty();
    const QList<int> defaultIds = dbGroup ? reader.defaultValuesById().keys() : QList<int>();
    // The columns of the wanted field ids among those the whole row read reads.
    QSet<int> wanted(fieldIds.cbegin(), fieldIds.cend());
    wanted.insert(link.value());
    for (int id : defaultIds)
        wanted.insert(id);
    const OV_TableDef tableDef = table->tableDef();
    const int whereDefId = tableDef.detailWhereDefId();
    const QHash<QString, int> &columnIds = tableDef.fieldIdsByName();
    const QList<OV_SqlField> available = tableDef.selectFieldsPerWhere().value(whereDefId, tableDef.fields());
    QStringList columns;
    for (const OV_SqlField &column : available) {
        const auto id = columnIds.constFind(column.name());
        if (id != columnIds.cend() && wanted.contains(*id) && !column.name().contains(QLatin1Char('.')))
            columns.append(column.name());
    }
    GroupMemberMemo memo(defaultIds);
    const int listNo = OV_DataObjectManager::instance()->dataDef(listId).id();
    OrveloItem row;
    bool pending = false;
    // Each row's definition as takeRows finds it; the list's rows go on.
    const auto take = [&]() {
        if (dbGroup) {
            const GroupMemberMemo::Known *known = memo.find(row);
            const OV_DataDef member = known ? known->member : reader.dbGroupMemberFor(row);
            if (!known)
                memo.add(member);
            if (member.id() != listNo)
                return;
        }
        visit(row);
    };
    // Rows fill their items with the definition looked up once.
    const RowSink sink{[&]() -> OrveloItem * {
                           if (pending)
                               take();
                           row = OrveloItem();
                           pending = true;
                           return &row;
                       },
                       OV_ItemClass::keepsBaseRowWrites<OrveloItem>()};
    if (!table->selectColumnRowsOfMasters(columns, masters, masters.keyColumns.value(link.key()),
                                          columnOf(reader, reader.fieldNamesById().value(link.value())), whereDefId,
                                          sink)
        || !table->lastError().isEmpty())
        return failWith(*table);
    if (pending)
        take();
    return true;
}

OV_DynamicDbObject::Step OV_DynamicDbObject::loadRowsOfMasters(const OV_DataDef &def, QList<OrveloItem> &rows)
{
    OV_DynamicDbObject *table = tableObjectForDataDef(def.dataDefId());
    const auto link = def.masterFieldLinks().cbegin();
    if (!table->selectOfMasters(rows, masterRows, masterRows.keyColumns.value(link.key()),
                                columnOf(def, def.fieldNamesById().value(link.value())),
                                table->tableDef().detailWhereDefId())
        || !table->lastError().isEmpty()) {
        failWith(*table);
        return Step::Failed;
    }
    return takeRows(def, rows, Siblings());
}

OV_DynamicDbObject::Step OV_DynamicDbObject::takeRows(const OV_DataDef &def, QList<OrveloItem> &rows,
                                                      const Siblings &siblings)
{
    if (cancelled)
        return Step::Cancelled;
    if (rows.isEmpty())
        return Step::Done;
    const bool dbGroup = !def.dbGroup().isEmpty();
    MasterList loaded;
    loaded.reserve(rows.size());
    // Rows alike at the definition's default ids have one member.
    const QList<int> defaultIds = dbGroup ? def.defaultValuesById().keys() : QList<int>();
    GroupMemberMemo memo(defaultIds);
    for (OrveloItem &row : rows) {
        if (dbGroup) {
            const GroupMemberMemo::Known *known = memo.find(row);
            const OV_DataDef member = known ? known->member : def.dbGroupMemberFor(row);
            if (!known)
                memo.add(member);
            row.setDataDef(member);
        } else {
            row.setDataDef(def);
        }
        loaded.append(&row);
    }
    if (!siblings.isEmpty()) {
        // Each row belongs to the sibling its default value names.
        QSet<int> members;
        for (const OV_DataDef &sibling : siblings)
            members.insert(sibling.id());
        rows.removeIf([&](const OrveloItem &row) { return !members.contains(row.dataDef().id()); });
        return cancelled ? Step::Cancelled : Step::Done;
    }
    // The rows get their own details before they are filed.
    if (!loadDetailLists(loaded, def.detailDataDefList()))
        return Step::Failed;
    return cancelled ? Step::Cancelled : Step::Done;
}

QString OV_DynamicDbObject::detailKey(const OrveloItem &item, const QHash<int, int> &links,
                                      bool masterSide)
{
    return detailKeyOf(item, orderedLinks(links), masterSide);
}

QString OV_DynamicDbObject::detailKeyOf(const OrveloItem &item, const LinkList &ordered, bool masterSide)
{
    OV_DetailKey::Text key;
    for (const auto &[masterField, detailField] : ordered) {
        OV_DetailKey::append(key, masterField);
        OV_DetailKey::append(key, item.value(masterSide ? masterField : detailField));
    }
    return OV_DetailKey::toString(key);
}

void OV_DynamicDbObject::fileDetailItemsByKey(const OV_DataDef &detailDef,
                                              const QList<OrveloItem> &details,
                                              DetailsByKey &detailsByKey)
{
    const LinkList links = orderedLinks(detailDef.masterFieldLinks());
    DetailKeyRun<OV_ListMap> run(detailsByKey, links);
    for (const OrveloItem &row : details)
        run.entryFor(row)[row.dataDef().id()].append(row);
}

QList<QUuid> OV_DynamicDbObject::distinctMasterIds(const MasterList &masters, int masterField)
{
    QList<QUuid> ids;
    ids.reserve(masters.size());
    QSet<QUuid> seen;
    seen.reserve(masters.size());
    for (const OrveloItem *master : masters) {
        const QVariant value = master->value(masterField);
        if (value.metaType().id() != QMetaType::QUuid || Qt5Compat::isNull(value))
            return {};
        const QUuid id = *static_cast<const QUuid *>(value.constData());
        if (seen.contains(id))
            return {};
        seen.insert(id);
        ids.append(id);
    }
    return ids;
}

bool OV_DynamicDbObject::fileInMasterOrder(const OV_DataDef &detailDef, const QList<QUuid> &masterIds,
                                           const QList<OrveloItem> &details, QList<OV_ListMap> &byMaster)
{
    if (detailDef.masterFieldLinks().size() != 1 || byMaster.size() != masterIds.size())
        return false;
    const int field = detailDef.masterFieldLinks().cbegin().value();
    // Each row's master, found walking forward: a row of an earlier master
    // (or of none) ends the walk.
    QList<qsizetype> masterOf;
    masterOf.reserve(details.size());
    qsizetype at = 0;
    for (const OrveloItem &row : details) {
        const QVariant value = row.value(field);
        if (value.metaType().id() != QMetaType::QUuid || Qt5Compat::isNull(value))
            return false;
        const QUuid &id = *static_cast<const QUuid *>(value.constData());
        while (at < masterIds.size() && masterIds.at(at) != id)
            ++at;
        if (at == masterIds.size())
            return false;
        masterOf.append(at);
    }
    for (qsizetype k = 0; k < details.size(); ++k)
        byMaster[masterOf.at(k)][details.at(k).dataDef().id()].append(details.at(k));
    return true;
}

bool OV_DynamicDbObject::fileByMasterId(const OV_DataDef &detailDef, const QList<QUuid> &masterIds,
                                        const QList<OrveloItem> &details, QList<OV_ListMap> &byMaster)
{
    if (detailDef.masterFieldLinks().size() != 1 || byMaster.size() != masterIds.size())
        return false;
    const int field = detailDef.masterFieldLinks().cbegin().value();
    QHash<QUuid, qsizetype> indexOf;
    indexOf.reserve(masterIds.size());
    for (qsizetype i = 0; i < masterIds.size(); ++i)
        indexOf.insert(masterIds.at(i), i);
    QList<qsizetype> masterOf;
    masterOf.reserve(details.size());
    for (const OrveloItem &row : details) {
        const QVariant value = row.value(field);
        if (value.metaType().id() != QMetaType::QUuid || Qt5Compat::isNull(value))
            return false;
        const auto found = indexOf.constFind(*static_cast<const QUuid *>(value.constData()));
        if (found == indexOf.cend())
            return false;
        masterOf.append(found.value());
    }
    for (qsizetype k = 0; k < details.size(); ++k)
        byMaster[masterOf.at(k)][details.at(k).dataDef().id()].append(details.at(k));
    return true;
}

void OV_DynamicDbObject::fileRows(const MasterList &masters, const OV_DataDef &def, const QList<OrveloItem> &rows,
                                  FiledDetails &details, bool allOfMasters)
{
    // A definition filed twice in one load appends to its lists by key; a
    // dbGroup's rows take their members' numbers.
    const bool first = !details.filed.contains(def.id());
    details.filed.insert(def.id());
    if (first && allOfMasters && def.dbGroup().isEmpty() && def.masterFieldLinks().size() == 1) {
        const int masterField = def.masterFieldLinks().cbegin().key();
        auto ids = details.masterIds.constFind(masterField);
        if (ids == details.masterIds.cend())
            ids = details.masterIds.insert(masterField, distinctMasterIds(masters, masterField));
        if (!ids->isEmpty()) {
            if (details.byMaster.isEmpty())
                details.byMaster.resize(masters.size());
            // Rows the server sends in another order are filed by their
            // master's id all the same.
            if (fileInMasterOrder(def, *ids, rows, details.byMaster) || fileByMasterId(def, *ids, rows, details.byMaster))
                return;
        }
    }
    if (details.byKey.isEmpty())
        details.byKey.reserve(masters.size());
    fileDetailItemsByKey(def, rows, details.byKey);
}

namespace {

// What buildGroups needs of one member definition, found once per load.
struct GroupMemberShape
{
    std::shared_ptr<OrveloItem> blank;
    // Group field -> entry field, in the order of the member's key fields;
    // plain marks a field the group item holds itself (no group column and
    // no link to one).
    struct KeyField
    {
        int groupField;
        int entryField;
        bool plain;
    };
    QList<KeyField> keyFields;
    // Per key field and fallback key field of the group (in their order):
    // the entry field whose write lands last in the group's own values, or
    // -1 where the group keeps the blank's value.
    struct KeySource
    {
        int entryField;
        QVariant blankValue;
    };
    QList<KeySource> keySources;
    QList<KeySource> fallbackSources;
    QList<int> keyIds;
    QList<int> fallbackIds;
    int dataDefNo = 0;

    // The key of the group an entry fills: groupKey() of the blank's copy
    // after the writes of keyFields, without the copy.
    OV_GroupKey keyOf(const OrveloItem &entry) const
    {
        const auto valueOf = [&entry](const KeySource &source) {
            if (source.entryField < 0)
                return source.blankValue;
            QVariant value = entry.value(source.entryField);
            return Qt5Compat::isKeptValue(value) ? value : QVariant();
        };
        return OV_GroupKey::ofFields(keyIds, fallbackIds, dataDefNo, [&](bool fallback, qsizetype i) {
            return valueOf(fallback ? fallbackSources.at(i) : keySources.at(i));
        });
    }
};

// Whether OV_GroupItem::setValue(groupField) writes the group's own values
// (no entry row takes the column).
bool writesOwnValue(const OV_DataDef &def, const GroupMemberShape::KeyField &field, bool entriesCreated)
{
    if (field.plain)
        return true;
    const int column = def.linkedGroupFieldId(field.groupField);
    return !entriesCreated || !def.isGroupField(def.linkedGroupFieldId(column));
}

QList<GroupMemberShape::KeySource> keySourcesOf(const OrveloItem &blank, const QList<int> &ids,
                                                 const QList<GroupMemberShape::KeyField> &ownWrites)
{
    QList<GroupMemberShape::KeySource> sources;
    sources.reserve(ids.size());
    for (const int id : ids) {
        GroupMemberShape::KeySource source{-1, blank.values().value(id)};
        for (const GroupMemberShape::KeyField &field : ownWrites) {
            if (field.groupField == id)
                source.entryField = field.entryField;
        }
        if (source.entryField >= 0)
            source.blankValue = QVariant();
        sources.append(source);
    }
    return sources;
}

GroupMemberShape memberShape(const OV_DataDef &member, int entryNo)
{
    GroupMemberShape shape;
    shape.blank.reset(OV_DataObjectManager::instance()->createItem(member.dataDefId()));
    if (!shape.blank)
        return shape;
    const OV_DataDef &def = shape.blank->dataDef();
    const QHash<int, QHash<int, int>> &keyFields = member.detailKeyFields();
    for (auto it = keyFields.cbegin(); it != keyFields.cend(); ++it) {
        const auto field = it.value().constFind(entryNo);
        if (field != it.value().constEnd())
            shape.keyFields.append({it.key(), field.value(),
                                    def.linkedGroupFieldId(it.key()) == it.key() && !def.isGroupField(it.key())});
    }
    // Without a creatable entry row every column write lands in the values.
    const std::unique_ptr<OrveloItem> entryRow(OV_DataObjectManager::instance()->createItem(def.groupEntryDataDefId()));
    QList<GroupMemberShape::KeyField> ownWrites;
    for (const GroupMemberShape::KeyField &field : std::as_const(shape.keyFields)) {
        if (writesOwnValue(def, field, entryRow != nullptr))
            ownWrites.append(field);
    }
    shape.keyIds = def.keyFieldIds();
    shape.fallbackIds = def.fallbackKeyFieldIds();
    shape.dataDefNo = def.id();
    shape.keySources = keySourcesOf(*shape.blank, shape.keyIds, ownWrites);
    shape.fallbackSources = keySourcesOf(*shape.blank, shape.fallbackIds, ownWrites);
    return shape;
}

} // namespace

void OV_DynamicDbObject::buildGroups(const OV_DataDef &groupDef, const OV_DataDef &entryDef,
                                     const QList<OrveloItem> &entries, GroupsByKey &groupsByKey,
                                     bool *everyMemberFound)
{
    // The index is taken once for all entries, not under the manager's lock
    // for each. A member other than the definition asked is always an index
    // hit; the definition itself may be a miss.
    const OV_DataDef::GroupIndex index = OV_DataObjectManager::instance()->groupEntryIndex();
    const QString groupName = groupDef.groupEntryDataDefId();
    const OV_DataObjectManager::DefaultsIndex members =
        everyMemberFound ? index.value(groupName) : OV_DataObjectManager::DefaultsIndex();
    const QMap<int, QVariant> ownDefaults = everyMemberFound ? groupDef.defaultValuesById() : QMap<int, QVariant>();
    const auto found = [&](const OrveloItem &entry) {
        QMap<int, QVariant> values = ownDefaults;
        for (auto it = values.begin(); it != values.end(); ++it)
            it.value() = entry.value(it.key());
        return members.contains(OV_DefaultValueKey(values));
    };
    const auto memberOf = [&](const OrveloItem &entry) {
        return groupDef.groupMember(index, groupName, [&entry](int id) { return entry.value(id); });
    };
    // With the defaults taken above the member depends on the values at
    // their ids alone.
    const QList<int> defaultIds = ownDefaults.keys();
    GroupMemberMemo memo(defaultIds);
    const int typeField = groupDef.groupEntryTypeFieldId();
    const int entryNo = groupDef.groupEntryDataDefNo();
    const LinkList links = orderedLinks(entryDef.masterFieldLinks());
    // One new group item per group definition; each new group starts as a
    // copy of it (defaults included), so its key is the key an import gives
    // the same group. An entry finds a filed group by the key its copy would
    // get, without the copy.
    QHash<int, GroupMemberShape> shapes;
    DetailKeyRun<OV_GroupMap> run(groupsByKey, links);
    for (const OrveloItem &entry : entries) {
        OV_GroupMap &groups = run.entryFor(entry);
        GroupMemberMemo::Known *known = everyMemberFound ? memo.find(entry) : nullptr;
        const OV_DataDef member = known ? known->member : memberOf(entry);
        if (everyMemberFound && !known)
            known = memo.add(member);
        if (everyMemberFound && *everyMemberFound && member.id() == groupDef.id()) {
            if (!known)
                *everyMemberFound = found(entry);
            else {
                if (known->found == -1)
                    known->found = found(entry) ? 1 : 0;
                *everyMemberFound = known->found == 1;
            }
        }
        auto shape = shapes.find(member.id());
        if (shape == shapes.end())
            shape = shapes.insert(member.id(), memberShape(member, entryNo));
        if (!shape->blank)
            continue;
        // A type that is no number files the entry under 0.
        const int type = entry.value(typeField).toInt();
        OV_GroupKey key = shape->keyOf(entry);
        const auto held = groups.find(key);
        if (held != groups.end()) {
            held->setItem(type, entry);
            continue;
        }
        OV_GroupItem group(*shape->blank);
        for (const GroupMemberShape::KeyField &field : std::as_const(shape->keyFields)) {
            if (field.plain)
                group.OrveloItem::setValue(field.groupField, entry.value(field.entryField));
            else
                group.setValue(field.groupField, entry.value(field.entryField));
        }
        group.setItem(type, entry);
        groups.tryInsert(key, group);
    }
}

QStringList OV_DynamicDbObject::MasterKeys::of(const LinkList &links)
{
    // A master's key reads its own fields of the links alone.
    const auto sameMasterFields = [&links](const LinkList &held) {
        return std::equal(held.cbegin(), held.cend(), links.cbegin(), links.cend(),
                          [](const auto &a, const auto &b) { return a.first == b.first; });
    };
    for (const auto &[held, keys] : std::as_const(m_keys)) {
        if (sameMasterFields(held))
            return keys;
    }
    QStringList keys;
    keys.reserve(m_masters.size());
    for (const OrveloItem *master : m_masters)
        keys.append(detailKeyOf(*master, links, true));
    m_keys.append({links, std::move(keys)});
    return m_keys.constLast().second;
}

void OV_DynamicDbObject::assignDetailLists(const QStringList &detailDataDefIds, const MasterList &masters,
                                           const DetailsByKey &detailsByKey, MasterKeys &keys)
{
    if (detailsByKey.isEmpty())
        return;
    // Definitions linked through the same master fields share their keys:
    // each master is looked up once per set of link fields.
    QList<QList<int>> linkSets;
    QList<QHash<int, int>> linksPerSet;
    for (const QString &id : detailDataDefIds) {
        const OV_DataDef def = OV_DataObjectManager::instance()->dataDef(id);
        if (!def.groupEntryDataDefId().isEmpty() || def.masterFieldLinks().isEmpty())
            continue;
        QList<int> fields = def.masterFieldLinks().keys();
        std::sort(fields.begin(), fields.end());
        if (linkSets.contains(fields))
            continue;
        linkSets.append(fields);
        linksPerSet.append(def.masterFieldLinks());
    }
    for (const QHash<int, int> &set : std::as_const(linksPerSet)) {
        const QStringList masterKeys = keys.of(orderedLinks(set));
        for (qsizetype i = 0; i < masters.size(); ++i) {
            OrveloItem *master = masters.at(i);
            const auto found = detailsByKey.constFind(masterKeys.at(i));
            if (found == detailsByKey.constEnd())
                continue;
            // The loaded lists replace the master's lists of the same
            // definitions; its other lists stay.
            OV_ListMap lists = master->dynamicLists();
            for (auto it = found->cbegin(); it != found->cend(); ++it)
                lists.insert(it.key(), it.value());
            master->setDynamicLists(lists);
        }
    }
}

void OV_DynamicDbObject::assignByMaster(const MasterList &masters, const QList<OV_ListMap> &byMaster)
{
    for (qsizetype i = 0; i < byMaster.size() && i < masters.size(); ++i) {
        if (byMaster.at(i).isEmpty())
            continue;
        // As assignDetailLists: the loaded lists replace those of the same
        // definitions.
        OV_ListMap lists = masters.at(i)->dynamicLists();
        for (auto it = byMaster.at(i).cbegin(); it != byMaster.at(i).cend(); ++it)
            lists.insert(it.key(), it.value());
        masters.at(i)->setDynamicLists(lists);
    }
}

void OV_DynamicDbObject::assignGroups(const QStringList &detailDataDefIds, const MasterList &masters,
                                      const GroupsByKey &groupsByKey, MasterKeys &keys)
{
    if (groupsByKey.isEmpty())
        return;
    // The groups of all definitions share the hash: a master takes those of
    // its key once per set of links (taking them again changes nothing).
    QList<LinkList> assigned;
    for (const QString &id : detailDataDefIds) {
        const OV_DataDef def = OV_DataObjectManager::instance()->dataDef(id);
        if (def.groupEntryDataDefId().isEmpty())
            continue;
        const LinkList links = orderedLinks(def.masterFieldLinks());
        if (assigned.contains(links))
            continue;
        assigned.append(links);
        const QStringList masterKeys = keys.of(links);
        for (qsizetype i = 0; i < masters.size(); ++i) {
            const auto found = groupsByKey.constFind(masterKeys.at(i));
            if (found != groupsByKey.constEnd())
                masters.at(i)->addGroupMap(found.value());
        }
    }
}

// ---- saving ----

bool OV_DynamicDbObject::saveDetailLists(const RowList &masters, const QUuid &changeId)
{
    if (masters.isEmpty())
        return true;
    return inTransaction([&]() { return saveLevel(masters, changeId); });
}

bool OV_DynamicDbObject::saveItemWithDetails(OrveloItem *item, int whereDefId)
{
    clearLastError();
    if (!item)
        return false;
    const bool added = item->state() == OrveloItem::StateNew;
    const bool saved = inTransaction([&]() {
        return saveMaster(*item, whereDefId) && saveLevel(RowList{item}, QUuid::createUuid());
    });
    // The item shows itself stored only once the transaction stands.
    if (saved && added)
        item->setState(OrveloItem::StateUnchanged, false);
    else if (saved)
        item->clearOriginalValues();
    return saved;
}

bool OV_DynamicDbObject::saveMaster(OrveloItem &item, int whereDefId)
{
    if (item.state() == OrveloItem::StateNew) {
        if (!insertListRows(RowList{&item}, -1, KeyMap()))
            return false;
        if (lastInsertId().isValid())
            item.reservedHook(lastInsertId());
        return true;
    }
    if (item.originalValues().isEmpty())
        return true;
    QString sql;
    QList<int> fieldIds;
    if (!changedFieldsUpdate(item, whereDefId, sql, fieldIds))
        return lastError().isEmpty();
    return updateRows(sql, RowList{&item}, fieldIds, whereDefId, KeyMap(), EachRowMatches);
}

bool OV_DynamicDbObject::saveLevel(const RowList &masters, const QUuid &changeId)
{
    RowsByDefinition added;
    RowsByDefinition modified;
    RowsByDefinition removed;
    collectChangedDetails(masters, added, modified, removed);
    collectChangedGroupEntries(masters, added, modified, removed);
    if (!removed.isEmpty() && !deleteGrouped(removed))
        return false;
    if (!updateModifiedItems(modified, changeId) || !insertNewItems(added, changeId))
        return false;
    RowList next;
    for (const RowList &rows : std::as_const(added))
        next.append(rows);
    for (const RowList &rows : std::as_const(modified))
        next.append(rows);
    return next.isEmpty() || saveLevel(next, changeId);
}

void OV_DynamicDbObject::collectChangedDetails(const RowList &masters, RowsByDefinition &added,
                                               RowsByDefinition &modified, RowsByDefinition &removed)
{
    for (const OrveloItem *master : masters) {
        const OV_ListMap &lists = master->dynamicLists();
        for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
            for (const OrveloItem &row : it.value()) {
                if (row.state() == OrveloItem::StateNew)
                    added[it.key()].append(&row);
                else if (row.state() == OrveloItem::StateRemove)
                    removed[it.key()].append(&row);
                else if (row.isModified())
                    modified[it.key()].append(&row);
            }
        }
    }
}

void OV_DynamicDbObject::collectChangedGroupEntries(const RowList &masters, RowsByDefinition &added,
                                                    RowsByDefinition &modified, RowsByDefinition &removed)
{
    // Group items themselves are never written, only their entries. A
    // removed group takes its stored entries with it; its new ones were
    // never stored.
    for (const OrveloItem *master : masters) {
        for (const OV_GroupItem &group : master->groups()) {
            const int groupState = group.state();
            for (const OrveloItem &entry : group.items()) {
                const int number = entry.dataDef().id();
                const int state = entry.state();
                if (groupState == OrveloItem::StateRemove || state == OrveloItem::StateRemove) {
                    if (state != OrveloItem::StateNew)
                        removed[number].append(&entry);
                } else if (groupState == OrveloItem::StateNew || state == OrveloItem::StateNew) {
                    added[number].append(&entry);
                } else if (entry.isModified()) {
                    modified[number].append(&entry);
                }
            }
        }
    }
}

bool OV_DynamicDbObject::updateModifiedItems(const RowsByDefinition &modified, const QUuid &changeId)
{
    for (auto it = modified.cbegin(); it != modified.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        OV_DynamicDbObject *table = tableObjectForDataDef(it.key());
        if (!table)
            continue;
        if (!table->updateWithHistory(it.value(), changeId, KeyMap(), -1))
            return failWith(*table);
    }
    return true;
}

bool OV_DynamicDbObject::insertNewItems(const RowsByDefinition &added, const QUuid &changeId)
{
    for (auto it = added.cbegin(); it != added.cend(); ++it) {
        const RowList &rows = it.value();
        if (rows.isEmpty())
            continue;
        OV_DynamicDbObject *table = tableObjectForDataDef(it.key());
        if (!table) {
            setLastError(tr("insert new Items : dbobject not found for key %1 - datadefID %2")
                             .arg(QString::number(it.key()), rows.first()->dataDefName()));
            // No table to describe them: the rows as their own definition has them.
            QList<OrveloItem> copies;
            for (const OrveloItem *row : rows)
                copies.append(*row);
            setLastErrorDetail(OrveloItem::listToText(copies));
            return false;
        }
        const bool inserted = historyForNewRows
                                  ? table->insertWithHistoryRows(changeId, -1, rows, -1, KeyMap())
                                  : table->insertMulti(-1, rows, -1, KeyMap());
        if (!inserted)
            return failWith(*table);
    }
    return true;
}

// ---- deleting ----

bool OV_DynamicDbObject::deleteGrouped(const RowsByDefinition &rows)
{
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        OV_DynamicDbObject *table = tableObjectForDataDef(it.key());
        if (table && !deleteRowsOf(table, it.value()))
            return false;
    }
    return true;
}

bool OV_DynamicDbObject::deleteRowsOf(OV_DynamicDbObject *table, const RowList &rows)
{
    const QList<int> keys = table->tableDef().primaryKeyFieldIds();
    if (keys.isEmpty()) {
        setLastError(deletePrefix + QStringLiteral(" table %1 has no primary key").arg(table->tableName()));
        setLastErrorDetail(table->rowsText(rows));
        return false;
    }
    const int perStatement = table->rowsPerStatement(int(keys.size()));
    for (qsizetype first = 0; first < rows.size(); first += perStatement) {
        QList<KeyMap> slice;
        for (const OrveloItem *row : rows.mid(first, perStatement)) {
            KeyMap values;
            for (int key : keys)
                values.insert(key, row->value(key));
            slice.append(values);
        }
        if (!table->deleteItems(-1, slice))
            return failWith(*table);
    }
    return true;
}

bool OV_DynamicDbObject::deleteItems(int whereDefId, const QList<KeyMap> &rows)
{
    if (rows.isEmpty())
        return true;
    QSqlDatabase &db = connection().database();
    QSqlQuery query(db);
    const QList<int> bound = whereDefId == -1 ? tableDefinition.primaryKeyFieldIds()
                                              : tableDefinition.bindFieldIds(whereDefId);
    if (bound.isEmpty()) {
        setSqlError(deletePrefix + QStringLiteral(" sql delete without where"), query);
        return false;
    }
    for (const KeyMap &row : rows) {
        for (int field : bound) {
            if (!row.contains(field)) {
                setSqlError(deletePrefix + QStringLiteral(" missing where item"), query);
                return false;
            }
        }
    }
    // Key lists per column would pair every value of one key column with
    // every value of another: only a one-column key is deleted by lists.
    const bool byLists = whereDefId == -1 && bound.size() == 1 && rows.size() > 1;
    const int perStatement = rowsPerStatement(1);
    if (byLists && rows.size() > perStatement) {
        // One list per statement within the driver's bound-value limit.
        return inTransaction([&]() {
            for (qsizetype first = 0; first < rows.size(); first += perStatement) {
                if (!deleteItems(whereDefId, rows.mid(first, perStatement)))
                    return false;
            }
            return true;
        });
    }
    if (!query.prepare(deleteSql(whereDefId, byLists ? int(rows.size()) : 1))) {
        setSqlError(deletePrefix + QStringLiteral("error "), query);
        return false;
    }
    const OV_StatementBuilder builder(tableDefinition, tableName(), schema(), dialect());
    const OV_SqlDriver driver(connection().driverName());
    const auto bind = [&](int position, int field, const QVariant &value) {
        query.bindValue(position, OV_SqlValue::toSql(value, builder.columnType(field), dialect(), driver),
                        QSql::In);
    };
    const auto execute = [&]() {
        if (query.exec())
            return true;
        setSqlError(QStringLiteral("delete error : "), query);
        return false;
    };
    if (byLists) {
        for (qsizetype i = 0; i < rows.size(); ++i)
            bind(int(i), bound.first(), rows.at(i).value(bound.first()));
        return execute();
    }
    return inTransaction([&]() {
        for (const KeyMap &row : rows) {
            for (qsizetype j = 0; j < bound.size(); ++j)
                bind(int(j), bound.at(j), row.value(bound.at(j)));
            if (!execute())
                return false;
        }
        return true;
    });
}
