/*
 * Reads the affected articles first, decides in memory which of them qualify, and opens a
 * transaction only when something remains to be written. The given ids are cleaned of nulls and
 * repeats, and flagging or permanent deletion then extends them by the articles based on them,
 * while a restore starts from the given ids alone. A failed write marks the scope as failed and
 * turns the table's last error into the result. The ids of a successful result are meant for
 * applyToList, which brings the visible list and the caches in line afterwards.
 */
#include "articlelist/OV_ArticleDeletion.h"

#include "articlelist/OV_ArticleCache.h"
#include "articlelist/OV_ArticleListItemCache.h"
#include "articlelist/OV_ArticleListTreeModel.h"

#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ArticleStatements.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace {

using Articles = Orvelo_Artikel_Db_Object;

QString deletionTr(const char *text)
{
    return QCoreApplication::translate("OV_ArticleDeletion", text);
}

QUuid deletionRowId(const OrveloItem &article)
{
    return OV_SqlDialect::variantToUuid(article.value(int(Articles::FieldId)));
}

QUuid deletionBaseId(const OrveloItem &article)
{
    return OV_SqlDialect::variantToUuid(article.value(int(Articles::FieldBaseArticleId)));
}

// Non-null ids, each once, in first-seen order.
QList<QUuid> deletionDistinctIds(const QList<QUuid> &ids)
{
    // The set answers the membership test and the list keeps the order: the ids A, null, B, A give
    // A, B.
    QList<QUuid> result;
    QSet<QUuid> seen;
    for (const QUuid &id : ids) {
        if (!id.isNull() && !seen.contains(id)) {
            seen.insert(id);
            result.append(id);
        }
    }
    return result;
}

} // namespace

OV_ArticleDeletion::OV_ArticleDeletion(Orvelo_Artikel_Db_Object *articles)
    : m_articles(articles ? articles : Orvelo_Artikel_Db_Object::instance())
{
}

QString OV_ArticleDeletion::blockedMessage(int blockedBaseArticles)
{
    return deletionTr("%1 base article could not be deleted!").arg(blockedBaseArticles);
}

QString OV_ArticleDeletion::nothingToRestoreMessage()
{
    return deletionTr("There are no products to restore.");
}

// An article without the Deleted flag never qualifies, whatever its state. With the flag, state 20
// qualifies in both cases, while state 40 qualifies only for a wholesale catalogue, as the limit
// is otherwise 39. An empty state reads as 0 and so qualifies.
bool OV_ArticleDeletion::isRecoverable(const Orvelo_Artikel &article, bool wholesaleCatalogue)
{
    if (!article.value(int(Articles::FieldDeleted)).toBool())
        return false;
    const int state = article.value(int(Articles::FieldArticleState)).toInt();
    return state <= (wholesaleCatalogue ? publishedDeletedState : recoverableState);
}

OV_ArticleOpResult OV_ArticleDeletion::failed(const OV_Error &error)
{
    return OV_ArticleOpResult::failure(error.message(), error.detail());
}

// Reads the table object's last error at the moment of the call, so it has to run before another
// statement on that object can replace the error.
OV_ArticleOpResult OV_ArticleDeletion::failed() const
{
    return failed(OV_TableFailure(*m_articles));
}

// Ids without a stored article are no failure; they are simply absent from out. Both the return
// value and the error text are checked, and either one counts as a failed read.
OV_Result<> OV_ArticleDeletion::readRows(const QList<QUuid> &keys, QList<Orvelo_Artikel> &out)
{
    if (!m_articles->selectByIds(keys, out, false) || !m_articles->lastError().isEmpty())
        return OV_TableFailure(*m_articles);
    return {};
}

// Looks one level down only: articles based on the dependants found here are not searched for. The
// ids are queried in portions sized by keyChunk, so when a later portion fails, out may already
// hold the rows of earlier ones.
OV_Result<> OV_ArticleDeletion::selectDependants(const QList<QUuid> &ids, QList<Orvelo_Artikel> &out)
{
    const QList<QUuid> keys = deletionDistinctIds(ids);
    for (const QList<QUuid> &chunk : OV_ArticleStatements::chunks(keys, Articles::keyChunk)) {
        QVariantList values;
        for (const QUuid &id : chunk)
            values.append(id);
        m_articles->resetPreparedQueries();
        if (!m_articles->selectByValues(out, {{QStringLiteral("BaseArticleId"), values}}, int(values.size()),
                                        Articles::WhereBaseArticle)
            || !m_articles->lastError().isEmpty())
            return OV_TableFailure(*m_articles);
    }
    return {};
}

// An article can appear twice in out: once because its id was given, and again because its base
// article was given too. Callers that act on the rows therefore skip the ids they have already
// seen.
OV_Result<> OV_ArticleDeletion::selectWithDependants(const QList<QUuid> &ids, QList<Orvelo_Artikel> &out)
{
    const QList<QUuid> keys = deletionDistinctIds(ids);
    QList<Orvelo_Artikel> found;
    if (const OV_Result<> read = readRows(keys, found); !read)
        return read;
    // The rows in the order of the ids given.
    QHash<QUuid, Orvelo_Artikel> byId;
    for (const Orvelo_Artikel &article : std::as_const(found))
        byId.insert(deletionRowId(article), article);
    // An id with no stored row is passed over here but stays in keys, so articles that still refer
    // to it are found by the dependants' read below.
    for (const QUuid &id : keys) {
        const auto it = byId.constFind(id);
        if (it != byId.constEnd())
            out.append(it.value());
    }
    return selectDependants(keys, out);
}

// Flags articles whether or not they are published, unlike deletePermanently, which holds
// published ones back.
OV_ArticleOpResult OV_ArticleDeletion::setDeleteFlag(const QList<QUuid> &ids, const QDateTime &now)
{
    QList<Orvelo_Artikel> rows;
    if (const OV_Result<> read = selectWithDependants(ids, rows); !read)
        return failed(read.error());
    // One time is taken for the whole run, so the articles flagged together share the same
    // LastChanged.
    const QDateTime when = now.isNull() ? QDateTime::currentDateTime() : now;
    QList<Orvelo_Artikel> flagged;
    QList<QUuid> flaggedIds;
    QSet<QUuid> seen;
    for (Orvelo_Artikel &article : rows) {
        const QUuid id = deletionRowId(article);
        if (seen.contains(id))
            continue;
        // The values are changed in the rows just read, and the ids are collected in the same
        // pass, so the article update and the group-map update cover the same articles.
        seen.insert(id);
        article.changeValue(int(Articles::FieldDeleted), true, true);
        article.changeValue(int(Articles::FieldArticleState), deletedState, true);
        article.changeValue(int(Articles::FieldLastChanged), when, true);
        article.setState(OrveloItem::StateModified, false);
        flagged.append(article);
        flaggedIds.append(id);
    }
    OV_ArticleOpResult result;
    // No stored article was found for the ids. This counts as success with nothingToDo set, and no
    // transaction is opened.
    if (flagged.isEmpty()) {
        result.nothingToDo = true;
        result.ok = true;
        return result;
    }
    OV_TransactionScope scope(m_articles->connection());
    // The history rows of this call share one newly created id. The group-map entries are touched
    // only when the article update succeeded.
    if (!m_articles->updateWithHistory(flagged, QUuid::createUuid())
        || !m_articles->markGroupMapEntriesDeleted(flaggedIds)) {
        scope.fail();
        // The error is taken before the scope ends, so that it describes the write that failed and
        // not the ending of the transaction.
        const OV_ArticleOpResult failure = failed();
        scope.end();
        return failure;
    }
    if (!scope.end())
        return OV_ArticleOpResult::failure(QStringLiteral("transaction failed: ") + scope.lastError());
    result.ok = true;
    result.ids = flaggedIds;
    return result;
}

// Sorts the rows into base articles and groups of dependants, drops the groups that hold a
// published article, and deletes what is left. For a base P with dependants A (unpublished), B
// (published) and C (unpublished), A is kept at first, B then blocks P and discards A, and C is
// skipped. Nothing of that family is deleted and the blocked count is 1.
OV_ArticleOpResult OV_ArticleDeletion::deletePermanently(const QList<QUuid> &ids)
{
    QList<Orvelo_Artikel> rows;
    if (const OV_Result<> read = selectWithDependants(ids, rows); !read)
        return failed(read.error());
    // Base (pool) articles by id; every other article in the group of the
    // base article it refers to, groups in order of first appearance.
    QList<QUuid> poolOrder;
    QSet<QUuid> pool;
    QList<QUuid> groupOrder;
    QHash<QUuid, QList<QUuid>> kept;
    QSet<QUuid> blocked;
    QSet<QUuid> seen;
    for (const Orvelo_Artikel &article : std::as_const(rows)) {
        const QUuid id = deletionRowId(article);
        if (seen.contains(id))
            continue;
        seen.insert(id);
        const QUuid base = deletionBaseId(article);
        // No base id means that the article is itself a base article.
        if (base.isNull()) {
            pool.insert(id);
            poolOrder.append(id);
            continue;
        }
        // A base enters groupOrder once, with its first dependant, even if the base article itself
        // is not among the rows.
        if (!kept.contains(base) && !blocked.contains(base))
            groupOrder.append(base);
        if (blocked.contains(base))
            continue;
        if (article.value(int(Articles::FieldPublished)).toBool()) {
            // A published article keeps its base article and every article
            // based on it.
            blocked.insert(base);
            // The base may have been listed before its published dependant turned up, so it is
            // taken out again. It stays in poolOrder, which is why the loop below tests pool as
            // well.
            pool.remove(base);
            kept.remove(base);
            continue;
        }
        kept[base].append(id);
    }
    QList<QUuid> doomed;
    for (const QUuid &id : std::as_const(poolOrder)) {
        // The test against blocked is needed too: when a published dependant is given ahead of its
        // base, the base joins pool only after it was blocked.
        if (pool.contains(id) && !blocked.contains(id))
            doomed.append(id);
    }
    // A group that was blocked later is still named in groupOrder, but its entry in kept is gone,
    // so it adds an empty list. Base articles come first in doomed, then the dependants group by
    // group.
    for (const QUuid &base : std::as_const(groupOrder))
        doomed.append(kept.value(base));

    OV_ArticleOpResult result;
    result.blockedBaseArticles = int(blocked.size());
    // Two outcomes end here without a write: no article found at all is a success with
    // nothingToDo, while articles held back by published ones give the blocked message.
    if (doomed.isEmpty()) {
        if (blocked.isEmpty()) {
            result.ok = true;
            result.nothingToDo = true;
            return result;
        }
        result.error = blockedMessage(result.blockedBaseArticles);
        return result;
    }

    OV_TransactionScope scope(m_articles->connection());
    OV_ArticleStatements sql(*m_articles);
    const QString text = QStringLiteral("DELETE FROM ") + sql.quote(m_articles->tableName()) + QStringLiteral(" WHERE ")
                         + sql.quote(QStringLiteral("Id")) + QStringLiteral(" IN (%1)");
    // The group-map entries are marked before the articles are removed, and both statements share
    // one transaction, so a failed delete also takes back the marking.
    if (!m_articles->markGroupMapEntriesDeleted(doomed)
        || !sql.runForIds(QStringLiteral("deleteArticles error:"), text, {}, doomed)) {
        scope.fail();
        const OV_ArticleOpResult failure = failed();
        scope.end();
        return failure;
    }
    if (!scope.end())
        return OV_ArticleOpResult::failure(QStringLiteral("transaction failed: ") + scope.lastError());
    result.ok = true;
    result.ids = doomed;
    // A partial deletion sets ok and an error text together, so a caller has to look at the text
    // even after success.
    if (result.blockedBaseArticles > 0)
        result.error = blockedMessage(result.blockedBaseArticles);
    return result;
}

// Works on the given ids only. Articles based on them are not looked up here, so a dependant is
// considered only if its own id is given.
OV_ArticleOpResult OV_ArticleDeletion::recover(const QList<QUuid> &ids, bool wholesaleCatalogue,
                                               const QDateTime &now)
{
    const QList<QUuid> keys = deletionDistinctIds(ids);
    QList<Orvelo_Artikel> rows;
    if (const OV_Result<> read = readRows(keys, rows); !read)
        return failed(read.error());
    QSet<QUuid> recoverable;
    for (const Orvelo_Artikel &article : std::as_const(rows)) {
        if (isRecoverable(article, wholesaleCatalogue))
            recoverable.insert(deletionRowId(article));
    }
    QList<QUuid> restored;
    // Walking over keys instead of the rows read keeps the caller's order in the result, whatever
    // order the database returned.
    for (const QUuid &id : keys) {
        if (recoverable.contains(id))
            restored.append(id);
    }
    // Unlike an empty run of setDeleteFlag, this is a failure with a message for the user;
    // nothingToDo lets the caller tell it from a database error.
    if (restored.isEmpty()) {
        OV_ArticleOpResult refusal = OV_ArticleOpResult::failure(nothingToRestoreMessage());
        refusal.nothingToDo = true;
        return refusal;
    }
    const QDateTime when = now.isNull() ? QDateTime::currentDateTime() : now;
    OV_TransactionScope scope(m_articles->connection());
    OV_ArticleStatements sql(*m_articles);
    const QString deleted = sql.quote(QStringLiteral("Deleted"));
    const QString entries = QStringLiteral("UPDATE ") + sql.quote(QStringLiteral("GroupMapEntry")) + QStringLiteral(" SET ")
                            + deleted + QStringLiteral(" = ?, ") + sql.quote(QStringLiteral("DeleteDate"))
                            + QStringLiteral(" = NULL WHERE ") + sql.quote(QStringLiteral("ArticleId"))
                            + QStringLiteral(" IN (%1)");
    // The 0 fills the placeholder for Deleted, ahead of the ids in the IN list. The chain stops at
    // the first write that fails, and the scope then undoes the earlier ones.
    const bool written = sql.runForIds(QStringLiteral("restoreGroupMapEntries error:"), entries, {0}, restored)
                         && m_articles->updateArticlePublishState(restored, restoredState, when)
                         && m_articles->updateOuterPackagingState(restored, when)
                         && m_articles->updatePoolArticleDeleteState(restored);
    if (!written) {
        scope.fail();
        const OV_ArticleOpResult failure = failed();
        scope.end();
        return failure;
    }
    if (!scope.end())
        return OV_ArticleOpResult::failure(QStringLiteral("transaction failed: ") + scope.lastError());
    OV_ArticleOpResult result;
    result.ok = true;
    result.ids = restored;
    return result;
}

// Meant to run after the transaction has ended, because flagged rows are read back from the
// database. With no usable id it returns at once and leaves the model, the cache and the reload
// flag alone.
OV_Result<> OV_ArticleDeletion::applyToList(const QList<QUuid> &ids, bool permanently, OV_ArticleListTreeModel &model,
                                            OV_ArticleCache *cache, bool liftDeleted)
{
    const QList<QUuid> keys = deletionDistinctIds(ids);
    if (keys.isEmpty())
        return {};
    OV_Result<> read;
    if (permanently) {
        model.removeArticleRows(keys);
    } else {
        QList<Orvelo_Artikel> stored;
        read = readRows(keys, stored);
        // After a failed read the model keeps its rows as they were; the error is returned only
        // after the steps below have run.
        if (read) {
            model.updateArticleRows(stored);
            if (liftDeleted)
                model.liftDeletedRows();
        }
    }
    // Done even when the read failed, so that outdated articles do not stay cached and the next
    // load request asks for a refresh.
    if (cache)
        cache->removeArticles(keys);
    OV_ArticleListItemCache::m_refreshOnNextLoad = true;
    return read;
}
