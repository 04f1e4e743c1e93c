/*
 * Goes through the deleted articles of the pool and of the other assortments and repairs the rows
 * that still belong to them. repairAll() sets up the run's state, then calls checkPool() and
 * checkAssortments(), which wrap the steps for each article in repairInOneTransaction().
 * articleIds() also fills m_liveEans, which checkReferences() and checkEanList() read, so it has
 * to run for the pool before them. Failed writes go through fail(), whose counter decides on the
 * rollback and whose first reason becomes the result of the run. Table objects are made on demand
 * by tables() and dropped whenever the connection may change.
 */
#include "datastate/OV_ConsistencyCheck.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Assortment.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TableObjectFactory.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_EanList_Db_Object.h"
#include "db/tables/OV_GroupMapEntry_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"

#include <QDateTime>
#include <QMutexLocker>

// One set of table objects bound to a single connection. It doesn't follow a later change of
// connection, so the set is discarded and built anew.
struct OV_ConsistencyCheck::Tables
{
    Orvelo_Artikel_Db_Object articles;
    Orvelo_Assortment_Db_Object assortments;
    OV_EanList_Db_Object eanList;
    OV_GroupMapEntry_Db_Object groupMap;
    // The table "Referenz", known only from the data definitions.
    std::unique_ptr<Orvelo_DB_Object<OrveloItem>> references;

    explicit Tables(const Orvelo_DB_Connection &connection)
    {
        // The registered object is cloned so that setting the connection below leaves it alone.
        // Without a registration references stays null, which checkReferences() reports as a
        // failure once it needs the table.
        Orvelo_DB_BaseObject *registered = OV_DataObjectManager::instance()->getDbObject(QStringLiteral("Referenz"));
        if (registered)
            references = OV_TableObjectFactory::itemTableOf(registered->clone());
        for (Orvelo_DB_BaseObject *table : std::initializer_list<Orvelo_DB_BaseObject *>{
                 &articles, &assortments, &eanList, &groupMap, references.get()}) {
            if (table)
                table->setConnection(connection);
        }
    }
};

const QList<int> &OV_ConsistencyCheck::referenceEanTypes()
{
    // Main article, accessory, cross selling, components.
    static const QList<int> types{10, 12, 13, 14};
    return types;
}

OV_ConsistencyCheck::OV_ConsistencyCheck() = default;

OV_ConsistencyCheck::~OV_ConsistencyCheck() = default;

OV_ConsistencyCheck *OV_ConsistencyCheck::instance()
{
    // Initialised once even if several threads arrive together. As a QObject it belongs to the
    // thread of the first caller.
    static OV_ConsistencyCheck *check = new OV_ConsistencyCheck;
    return check;
}

QString OV_ConsistencyCheck::log() const
{
    // The lock is held until the returned copy is made, so the log can be read while a run in
    // another thread appends to it.
    QMutexLocker locker(&m_logLock);
    return m_log;
}

void OV_ConsistencyCheck::appendToLog(const QString &text)
{
    if (text.isEmpty())
        return;
    QMutexLocker locker(&m_logLock);
    m_log += text + QLatin1Char('\n');
}

void OV_ConsistencyCheck::say(const QString &text)
{
    // The log's lock is released again before the signal goes out, so a directly connected slot
    // may call log() without a deadlock.
    appendToLog(text);
    emit progressTextChanged(text);
}

// Besides keeping the first reason, this raises the counter by which repairInOneTransaction()
// notices a failed write. A step that returns false without calling it doesn't cause a rollback.
void OV_ConsistencyCheck::fail(const QString &reason)
{
    ++m_failures;
    if (!m_runFailure)
        m_runFailure = OV_ResultError(reason.isEmpty() ? tr("unknown database error") : reason);
}

void OV_ConsistencyCheck::setConnection(const Orvelo_DB_Connection &connection)
{
    m_connection = connection;
    m_ownConnection = true;
    // The existing table objects are still bound to the previous connection; the next call of
    // tables() builds new ones.
    m_tables.reset();
}

void OV_ConsistencyCheck::useMainConnection()
{
    // Table objects and connection handle are both released here, so that the caller can close and
    // remove the given connection afterwards.
    m_tables.reset();
    m_connection = Orvelo_DB_Connection();
    m_ownConnection = false;
}

Orvelo_DB_Connection &OV_ConsistencyCheck::connection()
{
    // The main connection is fetched from the controller at each call and not kept here.
    return m_ownConnection ? m_connection : ORV_Db_Controller::instance()->connection();
}

OV_ConsistencyCheck::Tables &OV_ConsistencyCheck::tables()
{
    if (!m_tables)
        m_tables = std::make_unique<Tables>(connection());
    return *m_tables;
}

bool OV_ConsistencyCheck::repairInOneTransaction(const std::function<bool()> &repair)
{
    // The counter is compared, not repair's result: if it goes from 2 to 3 during repair, the
    // scope is marked failed. A false without a new failure, as for a null article id, still ends
    // the transaction normally.
    const int failuresBefore = m_failures;
    OV_TransactionScope scope(connection());
    const bool repaired = repair();
    if (m_failures != failuresBefore)
        scope.fail();
    if (!scope.end()) {
        // Here the steps went well but the transaction could not be ended, which is counted now.
        // If a step has already called fail(), the article is not counted twice.
        if (m_failures == failuresBefore)
            fail(scope.lastError());
        say(tr("No change of this article was saved."));
    }
    // This is only what repair returned; a failed commit shows in m_failures and in the run's
    // error.
    return repaired;
}

// With step 3 the value rises on every third call, with step 0 on each call. Callers set m_counter
// and m_value to 0 before their loop.
void OV_ConsistencyCheck::advance(int step)
{
    ++m_counter;
    if (m_counter == step || step == 0) {
        ++m_value;
        emit progressValueChanged(m_value);
        m_counter = 0;
    }
}

OV_Result<> OV_ConsistencyCheck::deleteWithHistory(Orvelo_DB_BaseObject &table, const OrveloItem &row)
{
    if (m_changeId.isNull()) {
        // A step called on its own is a change of its own.
        m_changeId = QUuid::createUuid();
        m_changeDate = QDateTime::currentDateTime();
    }
    // History comes first, and if it fails the row is not deleted. If the deletion fails, the
    // history row is already written and only the rollback of the surrounding transaction removes
    // it.
    if (!table.writeHistoryRows(Orvelo_DB_BaseObject::RowList{&row}, m_changeId, {}, -1, m_changeDate)
        || !table.deleteRow(row, -1))
        return OV_ResultError(table.lastError());
    return {};
}

OV_Result<> OV_ConsistencyCheck::repairAll(const QUuid &poolId, const QHash<QUuid, QString> &assortments)
{
    // State left by an earlier run or by single steps is cleared first, so that the result and the
    // counter describe this run only.
    m_runFailure.reset();
    m_tables.reset();
    // One change in the histories for the whole run.
    m_changeId = QUuid::createUuid();
    m_changeDate = QDateTime::currentDateTime();
    m_failures = 0;
    say(tr("Start POOL consistency check..."));
    // The result is ignored on purpose of control flow: a null pool id or a pool without articles
    // ends only the pool part and is no error of the run.
    checkPool(poolId);
    say(tr("End POOL consistency check"));
    say(tr("Start assortments consistency check..."));
    checkAssortments(assortments);
    say(tr("End assortments consistency check"));
    // Releases everything tied to this run, including the tables' hold on the connection. With
    // m_liveEans empty, a later single call of checkReferences() or checkEanList() treats no EAN
    // as live until articleIds() has run.
    m_tables.reset();
    m_liveEans.clear();
    m_changeId = QUuid();
    std::optional<OV_Error> failure;
    // Moves the failure out and leaves m_runFailure empty for the next run.
    failure.swap(m_runFailure);
    if (failure)
        say(tr("Consistency check failed for %n article(s), their changes were not saved: %1", nullptr, m_failures)
                .arg(failure->message()));
    // Sent after a failed run as well, so it marks the end and not success.
    emit finished();
    if (failure)
        return *failure;
    return {};
}

OV_Result<> OV_ConsistencyCheck::repairCurrentClient()
{
    QUuid poolId;
    QHash<QUuid, QString> assortments;
    m_tables.reset();
    // If no assortment has the pool's code, poolId stays null and checkPool() merely logs that.
    loadAssortments(poolId, assortments);
    return repairAll(poolId, assortments);
}

bool OV_ConsistencyCheck::checkAll(const QUuid &poolId, const QHash<QUuid, QString> &assortments)
{
    return repairAll(poolId, assortments).ok();
}

bool OV_ConsistencyCheck::checkCurrentClient()
{
    return repairCurrentClient().ok();
}

OV_Result<> OV_ConsistencyCheck::checkForImport(Orvelo_DB_Connection &connection, const QUuid &poolId)
{
    // A separate object, so the import neither changes the connection of the shared instance nor
    // writes into its log.
    OV_ConsistencyCheck check;
    check.setConnection(connection);
    // Applies only when no pool is given; otherwise the owner of the pool replaces it below.
    QUuid clientId = ORV_Db_Controller::instance()->clientId();
    if (!poolId.isNull()) {
        // The client that owns the import's pool.
        Orvelo_Assortment_Db_Object assortments;
        assortments.setConnection(connection);
        QList<Orvelo_Assortment> rows;
        if (!assortments.select(rows, {QVariant(poolId)}, Orvelo_Assortment_Db_Object::ById) || rows.isEmpty())
            return OV_TableFailure(assortments, tr("The assortment %1 was not found.").arg(poolId.toString()));
        clientId = rows.first().clientId();
    }
    if (clientId.isNull())
        return OV_ResultError(tr("No client to check."));
    check.setClientId(clientId);
    return check.repairCurrentClient();
}

void OV_ConsistencyCheck::loadAssortments(QUuid &poolId, QHash<QUuid, QString> &assortments)
{
    const QUuid clientId = m_clientId.isNull() ? ORV_Db_Controller::instance()->clientId() : m_clientId;
    QList<Orvelo_Assortment> rows;
    tables().assortments.select(rows, {QVariant(clientId)}, -1);
    for (const Orvelo_Assortment &row : std::as_const(rows)) {
        // The pool is recognised by its code in the GLN field, not by its name, and is kept out of
        // the hash so that checkAssortments() doesn't visit it.
        if (row.gln() == Orvelo_Assortment_Db_Object::poolAssortmentCode())
            poolId = row.id();
        else
            assortments.insert(row.id(), row.name());
    }
}

QList<QUuid> OV_ConsistencyCheck::articleIds(const QUuid &assortmentId)
{
    QList<QUuid> ids;
    // Cleared even for a null assortment, so EANs of the assortment loaded before never remain.
    m_liveEans.clear();
    if (assortmentId.isNull())
        return ids;
    QList<Orvelo_Artikel> rows;
    tables().articles.selectColumns(rows, {QStringLiteral("Id"), QStringLiteral("EAN"), QStringLiteral("Deleted")},
                                    {QVariant(assortmentId)}, Orvelo_Artikel_Db_Object::WhereAssortment);
    for (const Orvelo_Artikel &row : std::as_const(rows)) {
        const QUuid id = row.id();
        if (id.isNull())
            continue;
        // Ids are collected whether or not the article is marked deleted, while the EAN set takes
        // live articles only. If a deleted and a live article share an EAN, the set contains it
        // and the rows of that EAN stay.
        ids.append(id);
        if (!row.value(Orvelo_Artikel_Db_Object::FieldDeleted).toBool() && !row.ean().isEmpty())
            m_liveEans.insert(row.ean());
    }
    return ids;
}

QList<Orvelo_Artikel> OV_ConsistencyCheck::deletedArticles(const QUuid &assortmentId)
{
    QList<Orvelo_Artikel> rows;
    if (assortmentId.isNull())
        return rows;
    tables().articles.selectDeletedAssortmentArticles(rows, assortmentId);
    return rows;
}

bool OV_ConsistencyCheck::checkPool(const QUuid &poolId)
{
    emit setMaximum(100);
    if (poolId.isNull()) {
        say(tr("Pool Id is null!!!"));
        return false;
    }
    say(tr("loading article Ids from POOL..."));
    const QList<QUuid> ids = articleIds(poolId);
    say(tr("finished loading article Ids"));
    if (ids.isEmpty()) {
        say(tr("Article Ids list is empty!!!"));
        return false;
    }
    const QList<Orvelo_Artikel> deleted = deletedArticles(poolId);
    if (deleted.isEmpty()) {
        say(tr("POOL has no deleted articles"));
        return true;
    }
    const int count = int(deleted.size());
    say(tr("POOL has %1 deleted article(s)").arg(count));
    // For 40 deleted articles step is 0, the maximum becomes 40 and each article moves the bar by
    // one. For 300 articles step is 3 and the maximum stays 100.
    const int step = count / 100;
    if (step == 0)
        emit setMaximum(count);
    m_counter = 0;
    m_value = 0;
    // Contains the ids of deleted pool articles too; the steps use it to leave alone rows owned by
    // articles outside the pool.
    const QSet<QUuid> poolIds(ids.cbegin(), ids.cend());
    int number = 0;
    for (const Orvelo_Artikel &article : deleted) {
        say(tr("article %1").arg(++number));
        advance(step);
        // Both steps share one transaction, so a failure in the EAN list also brings back the
        // deleted references. The result is not used, and the loop goes on with the next article.
        repairInOneTransaction([&] {
            if (!checkReferences(article, poolIds)) {
                say(tr("Referenz check failed!!!"));
                return false;
            }
            if (!checkEanList(article, poolIds)) {
                say(tr("EanList check failed!!!"));
                return false;
            }
            return true;
        });
    }
    return true;
}

// Looks up rows by the deleted article's EAN, then deletes those whose owning article is in the
// pool. The owner is usually another article: the one that refers to the deleted one.
bool OV_ConsistencyCheck::checkReferences(const Orvelo_Artikel &article, const QSet<QUuid> &poolArticleIds)
{
    say(tr("Start Referenz check..."));
    if (article.id().isNull())
        return false;
    const QString ean = article.ean();
    // Without an EAN nothing names the article; a live article's EAN names
    // that article.
    if (ean.isEmpty() || m_liveEans.contains(ean)) {
        say(tr("End Referenz check"));
        return true;
    }
    Orvelo_DB_Object<OrveloItem> *references = tables().references.get();
    if (!references) {
        say(tr("Deleting article %1 from Referenz in DB failed!!!").arg(ean));
        fail(tr("The table Referenz is not defined."));
        return false;
    }
    const OV_TableDef def = references->tableDef();
    // Fields and the where clause are looked up by name, because this table has no class of its
    // own with constants for them.
    const int articleField = def.fieldId(QStringLiteral("ArticleId"));
    const int numberField = def.fieldId(QStringLiteral("Number"));
    const QList<OrveloItem> rows = references->select({QVariant(ean)}, def.whereNumber(QStringLiteral("byEan")));
    for (const OrveloItem &row : rows) {
        const QUuid owner = OV_SqlDialect::variantToUuid(row.value(articleField));
        if (owner.isNull() || !poolArticleIds.contains(owner))
            continue;
        const QString number = row.value(numberField).toString();
        // Stops at the first failure, since the surrounding transaction is rolled back anyway.
        // Deletions logged as successful before it are then undone as well.
        if (const OV_Result<> deleted = deleteWithHistory(*references, row); !deleted) {
            fail(deleted.errorMessage());
            say(tr("Deleting article %1 from Referenz in DB failed!!!").arg(number));
            return false;
        }
        say(tr("article %1 deleted from Referenz in DB successfully.").arg(number));
    }
    say(tr("End Referenz check"));
    return true;
}

bool OV_ConsistencyCheck::checkEanList(const Orvelo_Artikel &article, const QSet<QUuid> &poolArticleIds)
{
    say(tr("Start EanList check..."));
    if (article.id().isNull())
        return false;
    const QString ean = article.ean();
    if (ean.isEmpty() || m_liveEans.contains(ean)) {
        say(tr("End EanList check"));
        return true;
    }
    OV_EanList_Db_Object &eans = tables().eanList;
    const OV_TableDef def = eans.tableDef();
    const int articleField = def.fieldId(QStringLiteral("ArticleId"));
    const int typeField = def.fieldId(QStringLiteral("EANType"));
    const int eanField = def.fieldId(QStringLiteral("EAN"));
    const QList<OrveloItem> rows = eans.select({QVariant(ean)}, OV_EanList_Db_Object::WhereEan);
    for (const OrveloItem &row : rows) {
        const int type = row.value(typeField).toInt();
        const QUuid owner = OV_SqlDialect::variantToUuid(row.value(articleField));
        // The EAN alone is not enough: a row of type 12 with an owner in the pool is deleted, one
        // of type 11 stays. A missing type reads as 0 and stays too.
        if (!referenceEanTypes().contains(type) || owner.isNull() || !poolArticleIds.contains(owner))
            continue;
        const QString rowEan = row.value(eanField).toString();
        if (const OV_Result<> deleted = deleteWithHistory(eans, row); !deleted) {
            fail(deleted.errorMessage());
            say(tr("Deleting article %1 from EanList in DB failed!!!").arg(rowEan));
            return false;
        }
        say(tr("article %1 deleted from EanList in DB successfully.").arg(rowEan));
    }
    say(tr("End EanList check"));
    return true;
}

void OV_ConsistencyCheck::checkAssortments(const QHash<QUuid, QString> &assortments)
{
    // QHash has no defined order, so the sequence of assortments in the log can differ between
    // runs.
    for (auto it = assortments.cbegin(); it != assortments.cend(); ++it) {
        const QString &name = it.value();
        say(tr("Start %1 consistency check...").arg(name));
        emit setMaximum(100);
        if (it.key().isNull()) {
            say(tr("%1 Id is null!!!").arg(name));
            continue;
        }
        say(tr("loading article Ids from %1...").arg(name));
        // Only whether the list is empty matters here. The call also replaces the pool's live
        // EANs, which is harmless because the pool check comes first and the group-map step
        // doesn't use them.
        const QList<QUuid> ids = articleIds(it.key());
        say(tr("finished loading article Ids"));
        if (ids.isEmpty()) {
            say(tr("Article Ids list is empty!!!"));
            continue;
        }
        const QList<Orvelo_Artikel> deleted = deletedArticles(it.key());
        if (deleted.isEmpty()) {
            say(tr("%1 has no deleted articles").arg(name));
            continue;
        }
        const int count = int(deleted.size());
        say(tr("%1 has %2 deleted article(s)").arg(name).arg(count));
        const int step = count / 100;
        if (step == 0)
            emit setMaximum(count);
        m_counter = 0;
        m_value = 0;
        int number = 0;
        for (const Orvelo_Artikel &article : deleted) {
            say(tr("article %1").arg(++number));
            advance(step);
            // Each article has its own transaction, so a failed update affects neither the
            // articles before it nor those after it.
            repairInOneTransaction([&] {
                if (checkGroupMapEntries(article))
                    return true;
                say(tr("groupMapEntry check failed!!!"));
                return false;
            });
        }
        say(tr("End %1 consistency check").arg(name));
    }
}

// Entries are found by article id, not by EAN, so a live article with the same EAN doesn't matter
// here. They are marked and dated, not removed.
bool OV_ConsistencyCheck::checkGroupMapEntries(const Orvelo_Artikel &article)
{
    say(tr("Start groupMapEntry check..."));
    if (article.id().isNull())
        return false;
    OV_GroupMapEntry_Db_Object &groupMap = tables().groupMap;
    const OV_TableDef def = groupMap.tableDef();
    const int deletedField = def.fieldId(QStringLiteral("Deleted"));
    const int dateField = def.fieldId(QStringLiteral("DeleteDate"));
    const int eanField = def.fieldId(QStringLiteral("EAN"));
    const QList<OrveloItem> rows
        = groupMap.select({QVariant(article.id())}, def.whereNumber(QStringLiteral("byArticleId")));
    QList<OrveloItem> changed;
    const QDateTime now = QDateTime::currentDateTime();
    // Each row is taken as a copy because it is modified before it goes into the list for the
    // update.
    for (OrveloItem row : rows) {
        // An entry without a mark is not deleted yet.
        const QVariant mark = row.value(deletedField);
        bool isNumber = true;
        const int value = mark.isNull() ? 0 : mark.toInt(&isNumber);
        // Null and 0 lead to marking; 1 or any other number counts as already deleted and keeps
        // its date. A mark that can't be read as a number is left as it is.
        if (!isNumber || value != 0)
            continue;
        say(tr("article %1 updated.").arg(row.value(eanField).toString()));
        row.setValue(deletedField, 1);
        row.setValue(dateField, now);
        changed.append(row);
    }
    if (!changed.isEmpty()) {
        // All changed entries are written in one call; without changes the table is not touched.
        if (!groupMap.updateGroupMapEntries(changed)) {
            say(tr("groupMapEntry in DB couldn't been updated!!!"));
            fail(groupMap.lastError());
            return false;
        }
        say(tr("groupMapEntry in DB updated successfully."));
    }
    say(tr("End groupMapEntry check"));
    return true;
}
