/*
 * Copies list entries or flags of one article to a set of marked articles. For entries it builds a
 * template article that holds just the selected entries at their place in the edited item, and
 * hands it to OV_MassDataChange, which applies it to the marked articles. For flags it reads the
 * links of the current and the marked articles, works out the differences in memory and writes
 * them in one transaction. Empty selections are refused before any database access, with
 * nothingToDo set beside the message.
 */
#include "articlelist/OV_ArticleCopier.h"

#include "articlelist/OV_MassDataChange.h"
#include "core/items/OV_GroupKey.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ArticleStatements.h"
#include "db/tables/OV_ArticleXFlags_DB_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace {

QString copierTr(const char *text)
{
    return QCoreApplication::translate("OV_ArticleCopier", text);
}

// Field ids of the flag link table.
constexpr int kFlagArticleId = 10306;
constexpr int kFlagFlagId = 10307;

} // namespace

OV_ArticleCopier::OV_ArticleCopier(Orvelo_Artikel_Db_Object *articles, OV_ArticleXFlags_DB_Object *flags)
    : m_articles(articles ? articles : Orvelo_Artikel_Db_Object::instance())
    , m_flags(flags ? flags : OV_ArticleXFlags_DB_Object::instance())
{
}

QString OV_ArticleCopier::questionText(int itemCount, int articleCount)
{
    return copierTr("Copy %1 selected item(s) to %2 products?").arg(itemCount).arg(articleCount);
}

QString OV_ArticleCopier::noItemsTitle()
{
    return copierTr("No items selected");
}

QString OV_ArticleCopier::noItemsMessage()
{
    return copierTr("There are no items selected!");
}

void OV_ArticleCopier::buildCopyTemplate(const OrveloItem *edited, const QList<OrveloItem> &items,
                                         Orvelo_Artikel &templateArticle)
{
    QList<OV_MassDataChange::PathStep> path;
    // Only the first entry is located; the others are placed in the same list, so all of them must
    // come from one list. A path of one step, an entry not found or a missing edited item leads to
    // the plain case at the end.
    if (edited && !items.isEmpty() && OV_MassDataChange::findItemPath(*edited, items.first(), path)
        && path.size() > 1) {
        // Entries below another entry: one copy each by key, under key-only
        // copies of the entries above them.
        QList<OrveloItem> entries;
        QSet<OV_GroupKey> keys;
        for (const OrveloItem &item : items) {
            const OV_GroupKey key = item.groupKey();
            if (keys.contains(key))
                continue;
            keys.insert(key);
            entries.append(item);
        }
        // Builds the nesting from the inside out. For a path A, B, C the selected entries go into
        // a key-only copy of B under C's list number, that copy goes into a key-only copy of A
        // under B's list number, and A goes into the article's lists under its own. With two steps
        // the loop does not run, as the index starts at -1.
        OrveloItem level = OV_MassDataChange::keyOnlyCopy(path.at(path.size() - 2).record);
        level.setList(path.last().listNo, entries);
        for (qsizetype i = path.size() - 3; i >= 0; --i) {
            OrveloItem above = OV_MassDataChange::keyOnlyCopy(path.at(i).record);
            above.setList(path.at(i + 1).listNo, {level});
            level = above;
        }
        OV_ListMap lists;
        lists.insert(path.first().listNo, {level});
        templateArticle.setLists(lists);
        return;
    }
    // Entries directly in a list of the article: each goes into the list named by its own data
    // definition number.
    for (const OrveloItem &item : items) {
        OrveloItem entry = item;
        templateArticle.addToListSequenced(item.dataDefNo(), &entry);
    }
}

OV_ArticleOpResult OV_ArticleCopier::copyItems(const QList<QUuid> &markedIds, const QList<OrveloItem> &items,
                                               const OrveloItem *edited, const QDateTime &now)
{
    if (items.isEmpty()) {
        OV_ArticleOpResult refusal = OV_ArticleOpResult::failure(noItemsMessage());
        refusal.nothingToDo = true;
        return refusal;
    }
    if (markedIds.isEmpty()) {
        OV_ArticleOpResult refusal = OV_ArticleOpResult::failure(OV_MassDataChange::noSelectionMessage());
        refusal.nothingToDo = true;
        return refusal;
    }
    Orvelo_Artikel templateArticle;
    buildCopyTemplate(edited, items, templateArticle);
    return OV_MassDataChange(m_articles).apply(markedIds, templateArticle, now);
}

bool OV_ArticleCopier::selectFlags(const QList<QUuid> &articleIds, QHash<QUuid, QSet<QUuid>> &flags)
{
    for (const QList<QUuid> &chunk : OV_ArticleStatements::chunks(articleIds, Orvelo_Artikel_Db_Object::keyChunk)) {
        QVariantList values;
        for (const QUuid &id : chunk)
            values.append(id);
        QList<OrveloItem> rows;
        m_flags->resetPreparedQueries();
        // A filled lastError() counts as a failed read even when the call returned true; links
        // missing from the result would otherwise be taken for flags the article lacks.
        if (!m_flags->selectByValues(rows, {{QStringLiteral("ArticleId"), values}}, int(values.size()), 0)
            || !m_flags->lastError().isEmpty())
            return false;
        // Articles without flags get no entry in the hash; copyFlags() reads them with value(),
        // which yields an empty set.
        for (const OrveloItem &row : std::as_const(rows))
            flags[OV_SqlDialect::variantToUuid(row.value(kFlagArticleId))].insert(
                OV_SqlDialect::variantToUuid(row.value(kFlagFlagId)));
    }
    return true;
}

OV_ArticleOpResult OV_ArticleCopier::copyFlags(const QList<QUuid> &markedIds, const QList<QUuid> &flagIds,
                                               const QUuid &currentArticleId)
{
    if (flagIds.isEmpty()) {
        OV_ArticleOpResult refusal = OV_ArticleOpResult::failure(noItemsMessage());
        refusal.nothingToDo = true;
        return refusal;
    }
    if (markedIds.isEmpty()) {
        OV_ArticleOpResult refusal = OV_ArticleOpResult::failure(OV_MassDataChange::noSelectionMessage());
        refusal.nothingToDo = true;
        return refusal;
    }
    QHash<QUuid, QSet<QUuid>> existing;
    if (!selectFlags(QList<QUuid>{currentArticleId} + markedIds, existing))
        return OV_ArticleOpResult::failure(m_flags->lastError(), m_flags->lastErrorDetail());
    const QSet<QUuid> currentFlags = existing.value(currentArticleId);
    QList<OrveloItem> added;
    QList<OrveloItem> removed;
    OV_ArticleOpResult result;
    QSet<QUuid> seenArticles;
    for (const QUuid &articleId : markedIds) {
        if (articleId.isNull() || seenArticles.contains(articleId))
            continue;
        seenArticles.insert(articleId);
        bool changed = false;
        QSet<QUuid> seenFlags;
        for (const QUuid &flagId : flagIds) {
            if (flagId.isNull() || seenFlags.contains(flagId))
                continue;
            seenFlags.insert(flagId);
            // The current article decides and the selection only limits which flags are looked at.
            // If it has flag F but not G, both are selected and a marked article has only G, then
            // F is added and G removed. The current article itself, when marked, never differs and
            // stays unchanged.
            const bool wanted = currentFlags.contains(flagId);
            if (wanted == existing.value(articleId).contains(flagId))
                continue;
            OrveloItem row(QStringLiteral("ArticleXFlag"));
            row.setValue(kFlagArticleId, articleId);
            row.setValue(kFlagFlagId, flagId);
            (wanted ? added : removed).append(row);
            changed = true;
        }
        if (changed)
            result.ids.append(articleId);
    }
    // Unlike the refusals above this is a success: the marked articles already match, and no
    // transaction is opened.
    if (result.ids.isEmpty()) {
        result.ok = true;
        result.nothingToDo = true;
        return result;
    }
    OV_TransactionScope scope(m_flags->connection());
    bool written = added.isEmpty() || m_flags->insert(added, -1);
    for (const OrveloItem &row : std::as_const(removed)) {
        if (!written)
            break;
        written = m_flags->deleteRecords(row, -1);
    }
    if (!written) {
        scope.fail();
        // Reads the table's error before the scope ends, so that nothing done while ending it can
        // replace the message.
        const OV_ArticleOpResult failure = OV_ArticleOpResult::failure(m_flags->lastError(), m_flags->lastErrorDetail());
        scope.end();
        return failure;
    }
    if (!scope.end())
        return OV_ArticleOpResult::failure(QStringLiteral("transaction failed: ") + scope.lastError());
    result.ok = true;
    return result;
}
