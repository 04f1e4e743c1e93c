#include "articlelist/OV_ArticleLoaderWorker.h"

#include "core/datadef/OV_TableDefRegistry.h"
#include "core/datadef/OV_WhereSearch.h"
#include "core/QtCompat.h"
#include "core/items/OV_UuidValue.h"
#include "db/OV_TableObjectFactory.h"
#include "db/Orvelo_DB_Object.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_ArticleList_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QMetaType>
#include <QSqlDatabase>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

namespace {

std::atomic<bool> s_loaderShowPoolFirst {false};

using Row = OV_ArticleListItem;

OV_WhereSearch loaderWhereSearchOf(const ExpertSearchDef &def)
{
    using E = ExpertSearchDefEntry;
    OV_WhereSearch search;
    search.joinedPart = def.isJoinedPart();
    for (const ExpertSearchDefEntry &entry : def.entries()) {
        OV_WhereSearch::Entry e;
        e.fieldName = entry.value(int(E::FieldFieldName)).toString();
        e.tableName = entry.value(int(E::FieldTableName)).toString();
        e.filterOperator = entry.value(int(E::FieldOperator)).toInt();
        e.value = entry.comparedValue();
        e.orOperator = entry.value(int(E::FieldOrOperator)).toBool();
        e.localField = entry.value(int(E::FieldLocalField)).toString();
        e.foreignField = entry.value(int(E::FieldForeignField)).toString();
        e.foreignTableName = entry.value(int(E::FieldForeignTableName)).toString();
        search.entries.append(e);
    }
    return search;
}

// A sort field the Article table does not know is dropped: it would reach
// the statement text.
QString loaderSortColumn(const QString &sortField)
{
    if (sortField.isEmpty())
        return QString();
    return OV_TableDefRegistry::value(QStringLiteral("Article")).fieldIdsByName().contains(sortField)
               ? sortField
               : QString();
}

// The row's value of the field as text (value(field).toString()), read in
// place.
QString loaderHeldText(const OV_ArticleListItem &row, int field)
{
    const OV_ValueMap &held = row.values();
    const auto it = held.constFind(field);
    if (it == held.constEnd())
        return QString();
    if (it->typeId() == QMetaType::QString)
        return *static_cast<const QString *>(it->constData());
    return it->toString();
}

} // namespace

OV_ArticleLoaderWorker::OV_ArticleLoaderWorker(QObject *parent)
    : QObject(parent)
{
}

OV_ArticleLoaderWorker::~OV_ArticleLoaderWorker()
{
    dropConnection();
}

void OV_ArticleLoaderWorker::setShowPoolFirst(bool on)
{
    s_loaderShowPoolFirst.store(on);
}

bool OV_ArticleLoaderWorker::showPoolFirst()
{
    return s_loaderShowPoolFirst.load();
}

OV_ArticleLoaderWorker::PagePlan OV_ArticleLoaderWorker::pagePlan(const OV_SqlDialect &dialect, int pageLimit,
                                                                  const QString &sortField, int sortOrder)
{
    PagePlan plan;
    const QString column = loaderSortColumn(sortField);
    // Id last: the page key must be unique, or a page boundary inside a run
    // of tied values loses or repeats rows.
    if (!column.isEmpty() && column != QLatin1String("Id"))
        plan.orderFields << column;
    plan.orderFields << QStringLiteral("Id");
    plan.descending = sortOrder != 0;
    plan.firstLimit = (pageLimit < 1 || dialect.readsListsUnpaged()) ? -1 : qMin(int(firstPageSize), pageLimit);
    return plan;
}

QList<OV_WhereElement> OV_ArticleLoaderWorker::pageAfter(const PagePlan &plan, const QVariant &lastValue,
                                                          const QUuid &lastId)
{
    using W = OV_WhereElement;
    const QString id = QStringLiteral("Id");
    const QVariant idValue = QVariant::fromValue(lastId);
    const bool down = plan.descending;
    const W idBeyond(id, down ? W::Less : W::Greater, idValue);
    // By Id alone.
    if (plan.orderFields.size() < 2)
        return {idBeyond};
    const QString sort = plan.orderFields.first();
    const auto orred = [](W element) {
        element.orConnected = true;
        return element;
    };
    const auto bracketed = [](W element, int open, int close) {
        element.openBrackets = open;
        element.closeBrackets = close;
        return element;
    };
    // NULLs sort first going up, last going down (SQLite, MariaDB, SQL Server).
    if (Qt5Compat::isNull(lastValue)) {
        if (down)
            return {W(sort, W::IsNull), idBeyond};
        return {bracketed(W(sort, W::IsNull), 1, 0), bracketed(idBeyond, 0, 1), orred(W(sort, W::IsNotNull))};
    }
    if (down)
        return {W(sort, W::Less, lastValue), orred(bracketed(W(sort, W::Equal, lastValue), 1, 0)),
                bracketed(idBeyond, 0, 1), orred(W(sort, W::IsNull))};
    // "s >= v AND (...)": the same rows, and a range the server can seek on
    // an index of the sort column.
    return {W(sort, W::GreaterOrEqual, lastValue), bracketed(W(sort, W::Greater, lastValue), 1, 0),
            orred(bracketed(W(sort, W::Equal, lastValue), 1, 0)), bracketed(idBeyond, 0, 2)};
}

int OV_ArticleLoaderWorker::nextPageSize(int previous, int limit)
{
    const qint64 doubled = qint64(previous) * 2;
    return int(qMin<qint64>(doubled, limit));
}

int OV_ArticleLoaderWorker::idChunkSize() const
{
    OV_ArticleLoaderWorker *self = const_cast<OV_ArticleLoaderWorker *>(this);
    OV_ArticleList_Db_Object *table = self->listTable();
    const OV_SqlDriver driver(m_connection.driverName());
    const int efficient = driver.efficientBoundValues();
    const int limit = table->dialect().boundValueLimit(driver);
    const int chunk = qMax(1, limit - int(table->fieldsRef().size()) - 1);
    return efficient > 0 ? qMin(efficient, chunk) : chunk;
}

// ---- connection and configuration ----

void OV_ArticleLoaderWorker::dropConnection()
{
    m_pListTable.reset();
    m_pArticleTable.reset();
    const QString name = m_cloneName;
    m_cloneName.clear();
    m_connection = Orvelo_DB_Connection();
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}

void OV_ArticleLoaderWorker::dropLookups()
{
    m_baseToChildren.clear();
    m_baseTableLoaded = false;
    m_spareParts.clear();
    m_sparePartsLoaded = false;
}

void OV_ArticleLoaderWorker::setConnection(Orvelo_DB_Connection connection)
{
    // Another connection may be another database: nothing read on the old
    // one is kept.
    dropConnection();
    dropLookups();
    m_connection = connection;
    if (!m_connection.driverName().isEmpty())
        m_cloneName = m_connection.cloneConnection();
}

void OV_ArticleLoaderWorker::setPoolAssortmentId(QUuid id)
{
    m_poolAssortmentId = id;
}

void OV_ArticleLoaderWorker::setFieldList(QStringList fields)
{
    m_fieldList = fields;
    if (m_pListTable && !m_fieldList.isEmpty())
        m_pListTable->setFieldList(m_fieldList);
}

void OV_ArticleLoaderWorker::setSearchDef(ExpertSearchDef searchDef)
{
    m_searchDef = searchDef;
    m_hasSearchDef = true;
    if (m_pListTable)
        m_pListTable->setSearchDef(loaderWhereSearchOf(m_searchDef));
}

OV_ArticleList_Db_Object *OV_ArticleLoaderWorker::listTable()
{
    if (!m_pListTable) {
        // The article table's definition names the columns the list may use.
        articleTable();
        m_pListTable = std::make_unique<OV_ArticleList_Db_Object>();
        // A definition of its own: the field list and the search change it.
        OV_TableDef def = m_pListTable->tableDef();
        def.detach();
        m_pListTable->setTableDefinition(def);
        m_pListTable->setConnection(m_connection);
        if (!m_fieldList.isEmpty())
            m_pListTable->setFieldList(m_fieldList);
        if (m_hasSearchDef)
            m_pListTable->setSearchDef(loaderWhereSearchOf(m_searchDef));
    }
    return m_pListTable.get();
}

Orvelo_Artikel_Db_Object *OV_ArticleLoaderWorker::articleTable()
{
    if (!m_pArticleTable) {
        m_pArticleTable = std::make_unique<Orvelo_Artikel_Db_Object>();
        m_pArticleTable->setConnection(m_connection);
    }
    return m_pArticleTable.get();
}

// ---- lookup tables ----

OV_ArticleLoaderWorker::RowKey OV_ArticleLoaderWorker::keyOf(const OV_ArticleListItem &row)
{
    RowKey key;
    key.id = row.id();
    key.baseId = row.baseArticleId();
    key.ean = loaderHeldText(row, int(Row::FieldEan));
    key.package = !loaderHeldText(row, int(Row::FieldOuterPackagingEan)).isEmpty();
    return key;
}

OV_ArticleLoaderWorker::RowKeys OV_ArticleLoaderWorker::keysOf(const QList<OV_ArticleListItem> &rows)
{
    RowKeys keys;
    keys.reserve(rows.size());
    for (const Row &row : rows)
        keys.append(keyOf(row));
    return keys;
}

void OV_ArticleLoaderWorker::readRowsWithValues(const QString &column, const QVariantList &values, int whereNo,
                                                const QHash<QString, QVariantList> &fixed, int &statements,
                                                const std::function<void(OV_ArticleListItem &)> &take)
{
    if (values.isEmpty())
        return;
    OV_ArticleList_Db_Object *table = listTable();
    const int chunk = qMax(1, idChunkSize() - int(fixed.size()));
    QHash<QString, QVariantList> bound = fixed;
    for (qsizetype first = 0; first < values.size(); first += chunk) {
        const QVariantList run = values.mid(first, chunk);
        bound.insert(column, run);
        QList<Row> read;
        ++statements;
        table->selectByValues(read, bound, int(run.size()), whereNo);
        for (Row &row : read)
            take(row);
    }
}

QHash<QUuid, OV_ArticleListItem> OV_ArticleLoaderWorker::loadRowsByIds(const QList<QUuid> &ids, int flag,
                                                                       int &statements, int *rowsRead)
{
    QHash<QUuid, Row> rows;
    QVariantList missing;
    rows.reserve(ids.size());
    for (const QUuid &id : ids) {
        if (id.isNull() || rows.contains(id))
            continue;
        const auto known = m_loadRows.constFind(id);
        if (known == m_loadRows.constEnd()) {
            missing.append(QVariant::fromValue(id));
            continue;
        }
        const auto taken = rows.insert(id, known.value());
        if (flag != 0)
            taken->setFlags(flag, true);
    }
    readRowsWithValues(QStringLiteral("Id"), missing, OV_ArticleList_Db_Object::WhereIds, {}, statements,
                       [this, &rows, flag, rowsRead](Row &row) {
                           m_loadRows.insert(row.id(), row);
                           if (rowsRead)
                               ++*rowsRead;
                           if (flag != 0)
                               row.setFlags(flag, true);
                           rows.insert(row.id(), row);
                       });
    return rows;
}

void OV_ArticleLoaderWorker::rememberRows(const QList<OV_ArticleListItem> &rows, const RowKeys &keys)
{
    // With the base-article table read, a later step asks only for rows
    // based on another (alternatives), rows others are based on (base rows)
    // and packages; before it, for any row.
    const bool filter = m_baseTableLoaded;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const RowKey &key = keys.at(i);
        if (key.id.isNull())
            continue;
        if (filter && key.baseId.isNull() && !key.package && !m_baseToChildren.contains(key.id))
            continue;
        m_loadRows.insert(key.id, rows.at(i));
    }
}

void OV_ArticleLoaderWorker::loadBaseToChildHirarchie()
{
    ++m_counters.baseTableReads;
    m_baseToChildren.clear();
    m_baseTableLoaded = true;
    // Only articles with a base article name children; the others are
    // looked up by no one. One scratch row holds each row read until the
    // next is asked for.
    QHash<QUuid, QList<QUuid>> children;
    Row row;
    bool held = false;
    const auto take = [&]() {
        if (held)
            children[row.baseArticleId()].append(row.id());
    };
    const bool ok = listTable()->selectRows(
        {}, OV_ArticleList_Db_Object::WhereAllIds, -1, -1, {}, false,
        {OV_WhereElement(QStringLiteral("BaseArticleId"), OV_WhereElement::IsNotNull)}, [&]() -> OrveloItem * {
            take();
            held = true;
            return &row;
        });
    if (!ok)
        return;
    take();
    m_baseToChildren = std::move(children);
}
QSet<QUuid> OV_ArticleLoaderWorker::loadSpareParts()
{
    ++m_counters.sparePartReads;
    QSet<QUuid> ids;
    const std::unique_ptr<Orvelo_DB_Object<OrveloItem>> table
        = OV_TableObjectFactory::itemTable(QStringLiteral("ArticleAttributes"), m_connection);
    if (table) {
        const OV_TableDef def = table->tableDef();
        const int whereNo = def.whereNumber(QStringLiteral("byTypeString1String2"));
        const int articleIdField = def.fieldId(QStringLiteral("ArticleId"));
        if (whereNo != -1 && articleIdField > 0) {
            const QList<OrveloItem> rows
                = table->select({70, QStringLiteral("SPAREPART"), QStringLiteral("JA")}, whereNo);
            for (const OrveloItem &row : rows)
                ids.insert(OV_UuidValue::read(row.value(articleIdField)));
        }
    }
    m_spareParts = ids;
    m_sparePartsLoaded = true;
    return ids;
}

OV_ArticleLoaderWorker::PackageMap OV_ArticleLoaderWorker::loadPackageList(QUuid m_currentInternalAssortmentId,
                                                                          QList<QUuid> &packageIds)
{
    ++m_counters.packageListReads;
    Orvelo_Artikel_Db_Object *table = articleTable();
    const OV_TableDef def = table->tableDef();
    const int outerEan = def.fieldId(QStringLiteral("UMVERPACKUNGEAN"));
    const int count = def.fieldId(QStringLiteral("UMVERPACKUNGANZAHL"));
    const int unit = def.fieldId(QStringLiteral("UMVERPACKUNGEINHEIT"));
    const int idField = def.fieldId(QStringLiteral("Id"));
    PackageMap map;
    packageIds.clear();
    // The packaging columns of the assortment's packages only: an article
    // without an outer-packaging EAN is no package, nor is one whose EAN is
    // blanks only (the filter keeps its plain form for the index; some
    // servers count trailing blanks, some do not).
    const QList<OV_WhereElement> packagesOnly{
        OV_WhereElement(QStringLiteral("UMVERPACKUNGEAN"), OV_WhereElement::NotEqual, QString(QLatin1String("")))};
    // Each row is taken into the map when the next one is asked for: one
    // scratch item holds them, no article item is made per row.
    OrveloItem row;
    bool held = false;
    const auto take = [&]() {
        if (!held)
            return;
        const QString ean = row.value(outerEan).toString();
        if (OV_SqlDialect::isBlank(ean))
            return;
        PackageEntry entry;
        entry.id = OV_UuidValue::read(row.value(idField));
        entry.count = row.value(count).toInt();
        entry.unit = row.value(unit).toString();
        packageIds.append(entry.id);
        map[ean].append(entry);
    };
    const bool ok = table->selectRows(
        {QVariant::fromValue(m_currentInternalAssortmentId)}, Orvelo_Artikel_Db_Object::WherePackagingColumns, -1, -1,
        {QStringLiteral("UMVERPACKUNGEAN"), QStringLiteral("UMVERPACKUNGANZAHL"), QStringLiteral("Id")}, false,
        packagesOnly, [&]() -> OrveloItem * {
            take();
            held = true;
            return &row;
        });
    if (!ok) {
        packageIds.clear();
        return PackageMap();
    }
    take();
    return map;
}

// ---- the page steps ----

void OV_ArticleLoaderWorker::loadAlternativArticles(QList<OV_ArticleListItem> &items)
{
    attachAlternatives(items, keysOf(items));
}

void OV_ArticleLoaderWorker::attachAlternatives(QList<OV_ArticleListItem> &items, const RowKeys &keys)
{
    if (!m_sparePartsLoaded)
        loadSpareParts();
    const bool fromTable = m_baseTableLoaded || m_usePoolTables;
    QVariantList ids;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const RowKey &key = keys.at(i);
        if (!m_spareParts.isEmpty() && (m_spareParts.contains(key.baseId) || m_spareParts.contains(key.id)))
            items[i].setFlags(Row::SparePartFlag, true);
        // The ids are bound only when the children are read by them.
        if (!fromTable && !key.id.isNull())
            ids.append(QVariant::fromValue(key.id));
    }
    if (fromTable) {
        if (!m_baseTableLoaded)
            loadBaseToChildHirarchie();
        attachAlternativesFromTable(items, keys);
        return;
    }
    // The articles based on the page's rows, read by the page's ids.
    QHash<QUuid, QList<Row>> children;
    readRowsWithValues(QStringLiteral("BaseArticleId"), ids, OV_ArticleList_Db_Object::WhereBaseArticles, {},
                       m_counters.alternativeReads, [this, &children](Row &row) {
                           m_loadRows.insert(row.id(), row);
                           children[row.baseArticleId()].append(row);
                       });
    if (children.isEmpty())
        return;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QUuid &id = keys.at(i).id;
        const auto found = children.constFind(id);
        if (found == children.constEnd() || id.isNull())
            continue;
        for (const Row &child : found.value())
            items[i].addChildRowCopy(child);
    }
}

void OV_ArticleLoaderWorker::loadPackageArticles(QList<OV_ArticleListItem> &items, QUuid)
{
    attachPackageRows(items, keysOf(items));
}

void OV_ArticleLoaderWorker::attachPackageRows(QList<OV_ArticleListItem> &items, const RowKeys &keys)
{
    if (m_poolAssortmentId.isNull())
        return;
    if (m_usePoolTables) {
        // The pool's package map: nothing to read for a page without EANs.
        const bool anyEan
            = std::any_of(keys.cbegin(), keys.cend(), [](const RowKey &key) { return !key.ean.isEmpty(); });
        if (anyEan)
            attachPackagesFromMap(items, keys);
        return;
    }
    // The pool's packages whose outer-packaging EAN is the EAN of a row of
    // this page.
    QVariantList eans;
    QSet<QString> seen;
    for (const RowKey &key : keys) {
        const QString &ean = key.ean;
        if (!ean.isEmpty() && !seen.contains(ean)) {
            seen.insert(ean);
            eans.append(ean);
        }
    }
    if (eans.isEmpty())
        return;
    const int outerEan = OV_TableDefRegistry::value(QStringLiteral("Article")).fieldId(QStringLiteral("UMVERPACKUNGEAN"));
    const int assortmentField = OV_TableDefRegistry::value(QStringLiteral("Article")).fieldId(QStringLiteral("AssortmentId"));
    QHash<QString, QList<Row>> packages;
    // Selected by the outer-packaging EAN alone, the pool's rows kept here:
    // with the assortment in the statement a server may walk the
    // assortment's index instead of the EAN's.
    readRowsWithValues(QStringLiteral("UMVERPACKUNGEAN"), eans, OV_ArticleList_Db_Object::WherePackagesOfEans, {},
                       m_counters.packageReads, [this, &packages, outerEan, assortmentField](Row &row) {
                           if (OV_UuidValue::read(row.value(assortmentField)) != m_poolAssortmentId)
                               return;
                           m_loadRows.insert(row.id(), row);
                           ++m_counters.packageRowsRead;
                           row.setFlags(Row::PackageFlag, true);
                           packages[row.value(outerEan).toString()].append(row);
                       });
    if (packages.isEmpty())
        return;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto found = packages.constFind(keys.at(i).ean);
        if (found == packages.constEnd())
            continue;
        for (const Row &package : found.value())
            items[i].addChildRowCopy(package);
    }
}

void OV_ArticleLoaderWorker::attachAlternativesFromTable(QList<OV_ArticleListItem> &items, const RowKeys &keys)
{
    // The rows that have children, with their children's ids; the hash is
    // not changed while they are held.
    QList<std::pair<qsizetype, const QList<QUuid> *>> parents;
    QList<QUuid> wanted;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QUuid &id = keys.at(i).id;
        if (id.isNull())
            continue;
        const auto children = m_baseToChildren.constFind(id);
        if (children == m_baseToChildren.constEnd())
            continue;
        parents.append({i, &children.value()});
        wanted.append(children.value());
    }
    if (wanted.isEmpty())
        return;
    const QHash<QUuid, Row> read = loadRowsByIds(wanted, 0, m_counters.alternativeReads);
    for (const auto &[index, childIds] : std::as_const(parents)) {
        Row &row = items[index];
        for (const QUuid &childId : *childIds) {
            const auto child = read.constFind(childId);
            if (child != read.constEnd())
                row.addChildRowCopy(child.value());
        }
    }
}

void OV_ArticleLoaderWorker::attachPackagesFromMap(QList<OV_ArticleListItem> &items, const RowKeys &keys)
{
    if (!m_packageMapLoaded) {
        QList<QUuid> ids;
        m_packageMap = loadPackageList(m_poolAssortmentId, ids);
        m_packageMapLoaded = true;
    }
    if (m_packageMap.isEmpty())
        return;
    // Only the package rows of this page's EANs: each is read once per load.
    // The map is not changed while its entries are held.
    QList<std::pair<qsizetype, const QList<PackageEntry> *>> owners;
    QList<QUuid> wanted;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto entries = m_packageMap.constFind(keys.at(i).ean);
        if (entries == m_packageMap.constEnd())
            continue;
        owners.append({i, &entries.value()});
        for (const PackageEntry &entry : entries.value())
            wanted.append(entry.id);
    }
    if (wanted.isEmpty())
        return;
    const QHash<QUuid, Row> read
        = loadRowsByIds(wanted, Row::PackageFlag, m_counters.packageReads, &m_counters.packageRowsRead);
    for (const auto &[index, entries] : std::as_const(owners)) {
        Row &row = items[index];
        for (const PackageEntry &entry : *entries) {
            const auto package = read.constFind(entry.id);
            if (package != read.constEnd())
                row.addChildRowCopy(package.value());
        }
    }
}

void OV_ArticleLoaderWorker::loadBaseArticles(QList<OV_ArticleListItem> &items)
{
    attachBaseRows(items, keysOf(items));
}

void OV_ArticleLoaderWorker::attachBaseRows(QList<OV_ArticleListItem> &items, const RowKeys &keys)
{
    // The rows with a base article; only they are visited again.
    QList<qsizetype> based;
    QList<QUuid> baseIds;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QUuid &baseId = keys.at(i).baseId;
        if (baseId.isNull())
            continue;
        based.append(i);
        baseIds.append(baseId);
    }
    if (!m_sparePartsLoaded)
        loadSpareParts();
    if (baseIds.isEmpty())
        return;
    QHash<QUuid, Row> bases = loadRowsByIds(baseIds, 0, m_counters.baseReads);
    const bool poolFirst = showPoolFirst();
    for (const qsizetype index : std::as_const(based)) {
        Row &row = items[index];
        const QUuid &baseId = keys.at(index).baseId;
        const auto base = bases.find(baseId);
        if (base == bases.end())
            continue;
        if (m_spareParts.contains(baseId))
            base.value().setFlags(Row::SparePartFlag, true);
        // Only an article of another assortment than its base's gets the
        // base row above it: a variant within one assortment keeps its row,
        // or its base would be listed twice there.
        const int assortment = int(Row::FieldAssortmentId);
        if (!poolFirst
            || OV_UuidValue::read(base.value().value(assortment)) == OV_UuidValue::read(row.value(assortment))) {
            row.addChildRowCopy(base.value());
            continue;
        }
        // The base row takes the row's place, the row below it; it stands
        // for the row in this assortment's list (its assortment, its Deleted).
        Row top(base.value());
        top.setValue(int(Row::FieldDeleted), row.value(int(Row::FieldDeleted)));
        top.setValue(assortment, row.value(assortment));
        top.addChildRowCopy(row);
        row = top;
    }
}

// ---- loads ----

bool OV_ArticleLoaderWorker::readPage(QList<OV_ArticleListItem> &page, RowKeys &keys, int whereDefId,
                                      const QUuid &assortmentId, const PagePlan &plan, int limit, int offset,
                                      const QList<OV_WhereElement> &after)
{
    ++m_counters.pageQueries;
    page.clear();
    keys.clear();
    const bool paged = limit > 0;
    // Room for a full page: the rows are not moved while it fills.
    if (paged) {
        page.reserve(limit);
        keys.reserve(limit);
    }
    // A row's keys are taken when the next row is asked for, while the
    // row just read is still in the cache.
    const auto takeKeys = [&page, &keys]() {
        if (page.size() > keys.size())
            keys.append(keyOf(page.constLast()));
    };
    const bool ok = listTable()->selectRows({QVariant::fromValue(assortmentId)}, whereDefId, paged ? limit : -1,
                                            paged ? offset : -1, plan.orderFields, plan.descending, after,
                                            [&page, &takeKeys]() -> OrveloItem * {
                                                takeKeys();
                                                page.append(Row());
                                                return &page.last();
                                            });
    if (!ok) {
        page.clear();
        keys.clear();
        return false;
    }
    takeKeys();
    return true;
}

void OV_ArticleLoaderWorker::ensureListColumns(const QStringList &names)
{
    OV_ArticleList_Db_Object *table = listTable();
    QStringList columns;
    for (const OV_SqlField &column : table->selectFields(OV_ArticleList_Db_Object::WhereAssortment))
        columns.append(column.name());
    bool missing = false;
    for (const QString &name : names) {
        if (!name.isEmpty() && !columns.contains(name)) {
            columns.append(name);
            missing = true;
        }
    }
    if (missing)
        table->setFieldList(columns);
}

int OV_ArticleLoaderWorker::countAssortmentRows(const QUuid &assortmentId)
{
    return m_hasSearchDef ? -1 : listTable()->assortmentRowCount(assortmentId);
}

void OV_ArticleLoaderWorker::s_loadArticleListItemAssortment_II(QUuid internalAssortmentId,
                                                                 LoadRequest *pLoadRequest)
{
    if (!pLoadRequest)
        return;
    listTable();
    m_packageMap.clear();
    m_packageMapLoaded = false;
    m_usePoolTables = false;
    m_loadRows.clear();
    if (pLoadRequest->m_refresh)
        dropLookups();
    const PagePlan plan = pagePlan(listTable()->dialect(), pLoadRequest->m_pageLimit, pLoadRequest->m_sortField,
                                   pLoadRequest->m_sortOrder);
    // The next page starts after the last row's sort value and Id: both
    // must be read.
    const QString sortColumn = plan.orderFields.size() > 1 ? plan.orderFields.first() : QString();
    // The page steps need each row's Id, assortment, base article and
    // outer-packaging EAN.
    ensureListColumns({QStringLiteral("Id"), QStringLiteral("AssortmentId"), QStringLiteral("BaseArticleId"),
                       QStringLiteral("UMVERPACKUNGEAN"), sortColumn});
    const int sortFieldId = sortColumn.isEmpty()
        ? 0
        : OV_TableDefRegistry::value(QStringLiteral("Article")).fieldId(sortColumn);
    const int total = countAssortmentRows(internalAssortmentId);
    if (total >= 0) {
        pLoadRequest->emitRowCount(total);
        m_loadRows.reserve(total);
    }
    int limit = plan.firstLimit;
    QList<Row> page;
    RowKeys keys;
    readPage(page, keys, OV_ArticleList_Db_Object::WhereAssortment, internalAssortmentId, plan, limit, 0, {});
    while (!page.isEmpty()) {
        if (pLoadRequest->isCancelled())
            break;
        const QUuid lastKeyId = keys.constLast().id;
        const QVariant lastKeyValue = sortFieldId > 0 ? page.constLast().value(sortFieldId) : QVariant();
        rememberRows(page, keys);
        attachAlternatives(page, keys);
        attachPackageRows(page, keys);
        attachBaseRows(page, keys);
        const int read = int(page.size());
        // The key of the page's last row as read (the base row may since
        // have taken its place).
        const QList<OV_WhereElement> after = pageAfter(plan, lastKeyValue, lastKeyId);
        pLoadRequest->emitItemsLoaded(page);
        // One query, or a short page: nothing more to read. A cancelled
        // load runs no further query.
        if (limit < 1 || read < limit || pLoadRequest->isCancelled())
            break;
        limit = nextPageSize(limit, pLoadRequest->m_pageLimit);
        // The first page has its children read by its own ids and EANs;
        // the larger pages after it from the pool's tables.
        m_usePoolTables = true;
        readPage(page, keys, OV_ArticleList_Db_Object::WhereAssortment, internalAssortmentId, plan, limit, -1, after);
    }
    // The rows shared with the delivered ones are let go.
    m_loadRows.clear();
    m_loadRows.squeeze();
    pLoadRequest->emitFinished();
}

void OV_ArticleLoaderWorker::s_loadArticleListItemAssortment_III(QUuid internalAssortmentId,
                                                                  LoadRequest *pLoadRequest)
{
    if (!pLoadRequest)
        return;
    if (pLoadRequest->m_refresh) {
        m_baseToChildren.clear();
        m_baseTableLoaded = false;
    }
    OV_ArticleList_Db_Object *table = listTable();
    const QString column = loaderSortColumn(pLoadRequest->m_sortField);
    PagePlan plan;
    plan.firstLimit = pLoadRequest->m_pageLimit < 1 ? -1 : qMin(int(firstPageSize), pLoadRequest->m_pageLimit);
    if (!column.isEmpty())
        plan.orderFields = {column, QStringLiteral("Id")};
    else
        plan.orderFields = {QStringLiteral("EAN"), QStringLiteral("ArticleType"), QStringLiteral("Id")};
    plan.descending = pLoadRequest->m_sortOrder != 0;
    int limit = plan.firstLimit;
    int offset = 0;
    QList<Row> page;
    RowKeys keys;
    readPage(page, keys, OV_ArticleList_Db_Object::WhereLinkedAssortment, internalAssortmentId, plan, limit, offset, {});
    if (!table->lastError().isEmpty())
        pLoadRequest->emitError(table->lastError(), table->lastErrorDetail(), -1);
    QHash<QUuid, Row> seen;
    while (!page.isEmpty()) {
        for (Row &row : page) {
            const QUuid baseId = row.baseArticleId();
            if (!baseId.isNull()) {
                const auto base = seen.constFind(baseId);
                if (base != seen.constEnd())
                    row.addChildRowCopy(base.value());
            }
            seen.insert(row.id(), row);
        }
        const int read = int(page.size());
        pLoadRequest->emitItemsLoaded(page);
        offset += read;
        if (limit < 1 || read < limit)
            break;
        limit = nextPageSize(limit, pLoadRequest->m_pageLimit);
        readPage(page, keys, OV_ArticleList_Db_Object::WhereLinkedAssortment, internalAssortmentId, plan, limit, offset, {});
    }
    pLoadRequest->emitFinished();
}

void OV_ArticleLoaderWorker::loadArticlesByBaseArticleIds(QList<QUuid> articleIds, LoadRequest *pLoadRequest)
{
    OV_ArticleList_Db_Object *table = listTable();
    const int chunk = idChunkSize();
    for (qsizetype first = 0; first < articleIds.size(); first += chunk) {
        QVariantList values;
        const qsizetype end = qMin(articleIds.size(), first + chunk);
        for (qsizetype i = first; i < end; ++i) {
            if (!articleIds.at(i).isNull())
                values.append(QVariant::fromValue(articleIds.at(i)));
        }
        QList<Row> rows;
        if (!values.isEmpty())
            table->selectByValues(rows, {{QStringLiteral("BaseArticleId"), values}}, int(values.size()),
                                  OV_ArticleList_Db_Object::WhereBaseArticles);
        if (pLoadRequest)
            pLoadRequest->emitItemsLoaded(rows);
    }
    if (pLoadRequest)
        pLoadRequest->emitFinished();
}
