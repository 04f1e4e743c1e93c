// The articles of an exchange-XML import: the pool merge and the reference
// articles of an assortment that point to their pool articles.

#include "import/OV_ImportXMLWorker.h"

#include "core/Uuid.h"
#include "core/shell/OV_Logger.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"

#include <QDateTime>

namespace {
namespace xmlarticles {

const QString deletedField = QStringLiteral("Deleted");
const QString articleStateField = QStringLiteral("ArticleState");
constexpr int restoredArticleState = 15;

bool isDeleted(const Orvelo_Artikel &article)
{
    return article.value(deletedField).toBool();
}

void setDeleted(Orvelo_Artikel &article, bool on)
{
    article.setValue(deletedField, on);
}

int linkedState(const Orvelo_Artikel &article)
{
    return article.state() == OrveloItem::StateNew ? OrveloItem::StateNew : OrveloItem::StateModified;
}

void markModified(Orvelo_Artikel &article)
{
    if (article.state() != OrveloItem::StateNew)
        article.setState(OrveloItem::StateModified);
}

} // namespace xmlarticles
} // namespace

// The stored articles are looked up by EAN, then one of two merges builds the list to save. Only
// the GLN of the assortment decides which: the pool code takes mergePoolArticles, any other GLN
// takes mergeArticles. The two counters are handed on without a reset, so the caller sets their
// start values.
bool OV_ImportXMLWorker::importArticles(QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                                        QString &logFile, int &newCount, int &changedCount, int replaceOption)
{
    QHash<QString, Orvelo_Artikel> existing;
    if (!loadExistingArticles(articles, assortment, &existing, true))
        return false;
    const QString noPrefix;
    if (OV_Logger::instance()->logLevel() == 1) {
        QList<OrveloItem> stored(existing.cbegin(), existing.cend());
        QString tag = QStringLiteral("existing");
        writeArticleLog(tag, stored, noPrefix);
        QList<OrveloItem> loaded(articles.cbegin(), articles.cend());
        tag = QStringLiteral("loaded");
        writeArticleLog(tag, loaded, noPrefix);
    }
    QList<Orvelo_Artikel> toSave =
        assortment.gln() == Orvelo_Assortment_Db_Object::poolAssortmentCode()
            ? mergePoolArticles(assortment.id(), existing, articles, replaceOption, newCount, changedCount)
            : mergeArticles(assortment.id(), &existing, articles, replaceOption, &newCount, &changedCount);
    if (!m_suppressImportLog) {
        QList<OrveloItem> logged(toSave.cbegin(), toSave.cend());
        writeImportLog(logFile, logged, noPrefix);
    }
    return saveMergedArticles(toSave, assortment);
}

// Matches each incoming article to the stored pool article with the same EAN and returns just the
// rows that need saving. Three incoming articles, one with an unknown EAN, one with a changed
// field and one identical to its row, give two rows, newCount up by 1 and changedCount up by 1.
QList<Orvelo_Artikel> OV_ImportXMLWorker::mergePoolArticles(const QUuid &poolId,
                                                            QHash<QString, Orvelo_Artikel> &stored,
                                                            QList<Orvelo_Artikel> &articles, int replaceOption,
                                                            int &newCount, int &changedCount)
{
    // The list holds the deletions of the latest pool merge only. referenceImport reads it to mark
    // the assortment's articles, so the pool merge has to run before the reference import of the
    // same articles.
    m_poolDeletedIds.clear();
    const QDateTime now = QDateTime::currentDateTime();
    QList<Orvelo_Artikel> result;
    for (Orvelo_Artikel &incoming : articles) {
        // The deletion mark is taken off this working copy further down. The incoming article is
        // meant to keep its mark, because referenceImport looks at it again.
        Orvelo_Artikel work = incoming;
        work.detach();
        const auto found = stored.find(incoming.ean());
        if (found == stored.end()) {
            const QUuid id = createUuid();
            work.setId(id);
            work.setState(OrveloItem::StateNew);
            work.setNew(true);
            work.setAssortmentId(poolId);
            work.setLastChanged(now);
            work.setCreateDate(now);
            // From here on incoming.id() is the id of the pool article, for new and for found rows
            // alike. A reference import with incomingAreBase uses that id as the base of the
            // assortment's article.
            incoming.setId(id);
            result.append(work);
            ++newCount;
            continue;
        }
        Orvelo_Artikel target = found.value();
        target.detach();
        incoming.setId(target.id());
        // A pool article is never deleted by an import; the reference
        // import carries the deletion into the assortment.
        if (xmlarticles::isDeleted(work)) {
            m_poolDeletedIds.append(target.id());
            xmlarticles::setDeleted(work, false);
        }
        const bool changed = OrveloItem::mergeFromItem(target, work, replaceOption, true);
        // An identical article is neither saved nor counted, and keeps its old LastChanged.
        if (changed || target.isModified()) {
            target.setState(OrveloItem::StateModified);
            target.setLastChanged(now);
            target.setChanged(true);
            result.append(target);
            ++changedCount;
        }
        // Written back so that a later incoming article with the same EAN merges into this result
        // and not into the row as it was loaded.
        found.value() = target;
    }
    return result;
}

// This overload neither copies the deletion mark of an incoming article nor restores a deleted
// one. Deletions noted by the pool merge still reach the stored articles.
bool OV_ImportXMLWorker::importArticlesAsReference(QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                                                   bool targetIsPool, bool incomingAreBase, QStringList flagIds)
{
    Q_UNUSED(flagIds)
    return referenceImport(articles, assortment, targetIsPool, incomingAreBase, false, false);
}

// Mind the order of the flags: the fourth argument is recoverDeletedArticles here, but
// incomingAreBase in the overload above, and both are bool.
bool OV_ImportXMLWorker::importArticlesAsReference(QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                                                   bool targetIsPool, bool recoverDeletedArticles,
                                                   bool incomingAreBase)
{
    return referenceImport(articles, assortment, targetIsPool, incomingAreBase, true, recoverDeletedArticles);
}

// Gives every incoming EAN an article in the target assortment and sets the link between it and
// its pool article. With targetIsPool the link runs the other way: the incoming article gets the
// target's id as its base. Rows are collected first and written together at the end, in one
// transaction.
bool OV_ImportXMLWorker::referenceImport(QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                                         bool targetIsPool, bool incomingAreBase, bool withRecovery,
                                         bool recoverDeletedArticles)
{
    QHash<QString, Orvelo_Artikel> targets;
    QHash<QString, Orvelo_Artikel> poolArticles;
    if (!loadExistingArticles(articles, assortment, &targets, false))
        return false;
    // A copy of the assortment under the pool's id and GLN, so that the same loader can fetch the
    // pool's articles.
    Orvelo_Assortment pool = assortment;
    pool.setId(poolId());
    pool.setGln(Orvelo_Assortment_Db_Object::poolAssortmentCode());
    if (targetIsPool)
        poolArticles = targets;
    else if (!loadExistingArticles(articles, pool, &poolArticles, false))
        return false;

    // Rebuilt on each run and filled for unchanged articles too. saveGroupMapEntries takes the
    // article ids of its entries from it, so it has to run after this import.
    m_eanToArticleId.clear();
    const QDateTime now = QDateTime::currentDateTime();
    const bool catalogue = assortment.value(int(Orvelo_Assortment::FieldGhKatalog)).toBool();
    QList<Orvelo_Artikel> toSave;
    QList<QUuid> newlyDeleted;
    QList<QUuid> restored;
    for (Orvelo_Artikel &incoming : articles) {
        const QString ean = incoming.ean();
        // Null when the pool has no article with this EAN; the link is then set to null as well
        // where this id is used.
        const QUuid poolArticleId = poolArticles.contains(ean) ? poolArticles.value(ean).id() : QUuid();
        auto found = targets.find(ean);
        if (found == targets.end()) {
            Orvelo_Artikel added;
            added.setDataDef(QStringLiteral("article"));
            added.setEan(ean);
            added.setId(createUuid());
            added.setState(OrveloItem::StateNew);
            added.setAssortmentId(assortment.id());
            added.setLastChanged(now);
            added.setCreateDate(now);
            if (withRecovery && xmlarticles::isDeleted(incoming))
                xmlarticles::setDeleted(added, true);
            if (targetIsPool) {
                incoming.setBaseArticleId(added.id());
                // A new article stays new, since the modified state would hide that it has yet to
                // be inserted.
                incoming.setState(xmlarticles::linkedState(incoming));
            } else if (incomingAreBase) {
                added.setBaseArticleId(incoming.id());
            } else {
                added.setBaseArticleId(poolArticleId);
            }
            // A second incoming article with the EAN finds this one.
            targets.insert(ean, added);
            toSave.append(added);
            m_eanToArticleId.insert(ean, added.id());
            continue;
        }
        Orvelo_Artikel &stored = found.value();
        stored.detach();
        // Taken before any change below. Both the list of new deletions and the restore depend on
        // how the article was stored, not on what this pass makes of it.
        const bool wasDeleted = xmlarticles::isDeleted(stored);
        if (withRecovery && !wasDeleted && xmlarticles::isDeleted(incoming)) {
            xmlarticles::setDeleted(stored, true);
            xmlarticles::markModified(stored);
        }
        // Without incomingAreBase, an incoming article whose base already equals the pool id
        // leaves the stored link alone. This includes the case where both are null: an EAN unknown
        // to the pool does not clear a stored link then.
        if (targetIsPool) {
            if (incoming.baseArticleId() != stored.id()) {
                incoming.setBaseArticleId(stored.id());
                incoming.setState(xmlarticles::linkedState(incoming));
            }
            // Cleared only when set, so that a second run writes nothing.
            if (!stored.baseArticleId().isNull()) {
                stored.setBaseArticleId(QUuid());
                xmlarticles::markModified(stored);
            }
        } else if (incomingAreBase || incoming.baseArticleId() == poolArticleId) {
            if (incomingAreBase && stored.baseArticleId() != incoming.id()) {
                stored.setBaseArticleId(incoming.id());
                xmlarticles::markModified(stored);
            }
        } else if (stored.baseArticleId() != poolArticleId) {
            stored.setBaseArticleId(poolArticleId);
            xmlarticles::markModified(stored);
        }
        // Checked after the link was updated, so the new base counts. If the pool merge noted id
        // P, a stored article that now points to P gets its mark here, even when withRecovery is
        // false.
        if (!xmlarticles::isDeleted(stored) && m_poolDeletedIds.contains(stored.baseArticleId())) {
            xmlarticles::setDeleted(stored, true);
            xmlarticles::markModified(stored);
        }
        // All conditions must hold: a restore needs the catalogue field of the assortment and an
        // article that was deleted before this pass. One that was just marked deleted has
        // wasDeleted false and is not taken back.
        if (withRecovery && recoverDeletedArticles && catalogue && wasDeleted && !xmlarticles::isDeleted(incoming)) {
            xmlarticles::setDeleted(stored, false);
            stored.setValue(xmlarticles::articleStateField, xmlarticles::restoredArticleState);
            xmlarticles::markModified(stored);
            restored.append(stored.id());
        }
        // Only the step from not deleted to deleted counts, so the group map entries of articles
        // deleted earlier are not marked again.
        if (!wasDeleted && xmlarticles::isDeleted(stored))
            newlyDeleted.append(stored.id());
        if (stored.state() == OrveloItem::StateModified)
            stored.setLastChanged(now);
        toSave.append(stored);
        m_eanToArticleId.insert(ean, stored.id());
    }

    QList<Orvelo_Artikel> changed;
    for (const Orvelo_Artikel &article : std::as_const(toSave)) {
        if (article.state() == OrveloItem::StateNew || article.state() == OrveloItem::StateModified)
            changed.append(article);
    }
    // With nothing new or modified, no transaction is opened.
    if (changed.isEmpty())
        return true;
    Orvelo_Artikel_Db_Object *table = articleTable();
    OV_TransactionScope scope(dbConnection());
    bool ok = table->saveArticles(changed);
    if (ok && !newlyDeleted.isEmpty())
        ok = table->markGroupMapEntriesDeleted(newlyDeleted);
    if (ok && !restored.isEmpty()) {
        // Follow-up states of restored articles; a failure here does not
        // undo the restore.
        if (table->updateArticlePublishState(restored, xmlarticles::restoredArticleState, now)
            && table->updateOuterPackagingState(restored, QDateTime()))
            table->updatePoolArticleDeleteState(restored);
    }
    // The scope has to hear of the failure before end(), whose result decides what the caller
    // gets.
    if (!ok)
        scope.fail();
    if (scope.end())
        return true;
    // The table's own error comes first. The scope's error is used when the table reports none, as
    // when only the end of the transaction failed.
    setJobError(jobId(), OV_Error(tr("OV_ImportXMLWorker::importArticlesAsReference error : %1")
                                      .arg(table->lastError().isEmpty() ? scope.lastError() : table->lastError()),
                                  table->lastErrorDetail(), OV_Error::WorkerErrorCode));
    return false;
}
