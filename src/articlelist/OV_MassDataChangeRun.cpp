/*
 * Writes one mass change to a list of articles, batch by batch, and builds the template those
 * writes use. A caller fills the template through copyDataGroup and fetches the source's flags
 * through flagsOf, then hands both to run in a Plan. For each batch, run opens a transaction,
 * brings the flag rows in line through writeFlags, merges the template through OV_MassDataChange
 * and asks the callback before it commits. Both table objects share one connection, so that
 * transaction covers flags and articles alike. An error or a cancel ends the run, while batches
 * committed earlier stay written.
 */
#include "articlelist/OV_MassDataChangeRun.h"

#include "articlelist/OV_MassDataChange.h"
#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_GroupKey.h"
#include "core/items/OV_GroupMap.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ArticleStatements.h"
#include "db/tables/OV_ArticleXFlags_DB_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

using MassRunFlags = OV_ArticleXFlags_DB_Object;

OV_Error massRunError(const Orvelo_DB_BaseObject &table)
{
    return OV_TableFailure(table, QStringLiteral("write failed"));
}

} // namespace

OV_MassDataChangeRun::OV_MassDataChangeRun(const Orvelo_DB_Connection &connection)
    : m_connection(connection)
    , m_articles(std::make_unique<Orvelo_Artikel_Db_Object>())
    , m_flags(std::make_unique<OV_ArticleXFlags_DB_Object>())
{
    // Both tables must use m_connection, because run opens its transaction on it and writeFlags
    // sends its DELETE through it; a table on another connection would write outside the
    // transaction.
    m_articles->setConnection(m_connection);
    m_flags->setConnection(m_connection);
    // The run ends before its connection closes: the reads of one batch
    // size run again on statements prepared for the first batch.
    m_articles->setHoldNativeStatements(true);
    m_flags->setHoldNativeStatements(true);
}

// Defined here because the header only forward-declares the two table classes, and unique_ptr
// needs the complete types to delete them.
OV_MassDataChangeRun::~OV_MassDataChangeRun() = default;

bool OV_MassDataChangeRun::isFlagsGroup(const QString &group)
{
    return group.toUpper() == QLatin1String("FLAGS");
}

OV_Result<QSet<QUuid>> OV_MassDataChangeRun::flagsOf(const QUuid &articleId)
{
    QList<OrveloItem> rows;
    if (!m_flags->select(rows, {articleId}, MassRunFlags::ByArticle) || !m_flags->lastError().isEmpty())
        return massRunError(*m_flags);
    QSet<QUuid> flags;
    for (const OrveloItem &row : std::as_const(rows))
        flags.insert(OV_SqlDialect::variantToUuid(row.value(MassRunFlags::FieldFlagId)));
    return flags;
}

// Compares each target's stored flags with the wanted set and rewrites only the targets that
// differ. It opens no transaction of its own: run's scope has to be open, or a failed insert would
// leave the flags deleted.
OV_Result<> OV_MassDataChangeRun::writeFlags(const QList<QUuid> &batch, const QSet<QUuid> &wanted,
                                             QSet<QUuid> &changed)
{
    QVariantList keys;
    for (const QUuid &id : batch)
        keys.append(id);
    QList<OrveloItem> rows;
    if (!m_flags->selectByValues(rows, {{QStringLiteral("ArticleId"), keys}}, int(keys.size()), MassRunFlags::ByArticle)
        || !m_flags->lastError().isEmpty())
        return massRunError(*m_flags);
    QHash<QUuid, QSet<QUuid>> existing;
    for (const OrveloItem &row : std::as_const(rows))
        existing[OV_SqlDialect::variantToUuid(row.value(MassRunFlags::FieldArticleId))].insert(
            OV_SqlDialect::variantToUuid(row.value(MassRunFlags::FieldFlagId)));
    // The targets whose flags differ lose theirs in one statement and get
    // the wanted ones.
    QList<QUuid> differing;
    // A target without flag rows compares as an empty set, so it counts as equal when no flags are
    // wanted. The check against changed skips an id that stands twice in the batch, whose flag
    // rows would otherwise be inserted twice.
    for (const QUuid &articleId : batch) {
        if (articleId.isNull() || changed.contains(articleId) || existing.value(articleId) == wanted)
            continue;
        changed.insert(articleId);
        differing.append(articleId);
    }
    // Ends before the DELETE, whose IN list would have no entries here.
    if (differing.isEmpty())
        return {};
    const OV_SqlDialect &dialect = m_flags->dialect();
    QSqlQuery remove(m_connection.database());
    // One mark per differing target, so three ids give "?,?,?". The ids are bound below in the
    // same order, and the batch size limits how many values this statement binds.
    const QStringList marks(differing.size(), QStringLiteral("?"));
    if (!remove.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
                            .arg(dialect.quote(m_flags->tableName()), dialect.quote(QStringLiteral("ArticleId")),
                                 marks.join(QLatin1Char(',')))))
        return OV_ResultError(remove.lastError().text());
    for (const QUuid &id : std::as_const(differing))
        remove.addBindValue(m_flags->uuidToSqlValue(id));
    if (!remove.exec())
        return OV_ResultError(remove.lastError().text());
    // Per differing target the wanted flags, in the set's order.
    const QList<QUuid> flagIds(wanted.cbegin(), wanted.cend());
    // Numbers the target and flag pairs row by row. With 2 targets and 3 flags there are 6 rows:
    // row 4 takes target 4 / 3 = 1 and flag 4 % 3 = 1.
    const auto fill = [&](qsizetype row, QVariant *values) {
        values[0] = differing.at(row / flagIds.size());
        values[1] = flagIds.at(row % flagIds.size());
    };
    // With no wanted flags the DELETE was the whole change; the check also keeps fill from
    // dividing by zero.
    if (!flagIds.isEmpty()
        && !m_flags->insertValueRows({MassRunFlags::FieldArticleId, MassRunFlags::FieldFlagId},
                                     differing.size() * flagIds.size(), fill))
        return massRunError(*m_flags);
    return {};
}

OV_MassDataChangeRun::Outcome OV_MassDataChangeRun::run(const Plan &plan, const BatchWritten &batchWritten)
{
    Outcome outcome;
    // Taken once, so that every batch hands the same time to the merge.
    const QDateTime now = QDateTime::currentDateTime();
    const int total = int(plan.targets.size());
    // A batch size of zero or less is raised to one target per batch.
    const int perBatch = qMax(1, plan.batchSize);
    for (const QList<QUuid> &batch : OV_ArticleStatements::chunks(plan.targets, perBatch)) {
        // A set, so an article changed by both its flags and the template counts once in
        // outcome.changed.
        QSet<QUuid> changed;
        OV_TransactionScope scope(m_connection);
        QString error;
        if (plan.copyFlags)
            error = writeFlags(batch, plan.sourceFlags, changed).errorMessage();
        if (error.isEmpty() && plan.withTemplate) {
            const OV_ArticleOpResult saved = OV_MassDataChange(m_articles.get()).apply(batch, plan.templateArticle, now);
            if (!saved.ok)
                error = saved.error.isEmpty() ? QStringLiteral("write failed") : saved.error;
            for (const QUuid &id : saved.ids)
                changed.insert(id);
        }
        if (!error.isEmpty()) {
            scope.fail();
            scope.end();
            outcome.error = error;
            return outcome;
        }
        // The callback runs while the transaction is still open and gets the count as if this
        // batch were committed. 600 targets in batches of 250 report 250, 500 and 600; a false at
        // 500 leaves outcome.done at 250.
        if (batchWritten && !batchWritten(outcome.done + int(batch.size()), total)) {
            scope.fail();
            scope.end();
            outcome.cancelled = true;
            return outcome;
        }
        if (!scope.end()) {
            outcome.error = scope.lastError().isEmpty() ? QStringLiteral("transaction failed") : scope.lastError();
            return outcome;
        }
        // Counted only after the commit succeeded, so done and changed never include a batch that
        // was rolled back.
        outcome.done += int(batch.size());
        outcome.changed += int(changed.size());
    }
    return outcome;
}

void OV_MassDataChangeRun::copyDataGroup(const OrveloItem &source, const QString &group, const QString &parent,
                                         Orvelo_Artikel &templateArticle)
{
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    const int fieldId = manager->detailFieldId(parent, group);
    const bool known = manager->hasDataDef(group);
    const OV_DataDef def = known ? manager->dataDef(group) : OV_DataDef();
    // A definition with a group entry is copied as group entries, picked by the definition's
    // number; only otherwise is the name tried as a plain field of parent.
    if (known && !def.groupEntryDataDefId().isEmpty()) {
        QHash<OV_GroupKey, OV_GroupItem> entries;
        const OV_GroupMap &groups = source.groups();
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            if (it.value().dataDefNo() == def.id())
                entries.insert(it.key(), it.value());
        if (!entries.isEmpty())
            templateArticle.addGroups(entries);
    } else if (fieldId >= 0) {
        const QVariant value = source.valueOf(parent, group);
        // An empty value is copied too: the merge then clears the field.
        templateArticle.changeValue(fieldId, value.isValid() ? value : QVariant(QString()), true);
    }
    // Checked whichever branch ran above, since a name can also stand for a detail list.
    const int listNo = manager->dataDefNo(group);
    if (listNo < 0)
        return;
    const QList<OrveloItem> entries = source.list(listNo);
    if (entries.isEmpty())
        return;
    // Starts from the lists the template already has, so that calls for several groups can build
    // up one template.
    OV_ListMap lists = templateArticle.dynamicLists();
    lists.insert(listNo, entries);
    templateArticle.setLists(lists);
}
