// The article import into an assortment: finding or making the assortment,
// loading the articles an import touches, merging by EAN and saving only
// what changed, each save in one transaction.

#include "import/OV_ImportWorker.h"

#include "core/Uuid.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_Identifier.h"
#include "core/items/OV_GroupMap.h"
#include "core/shell/OV_Logger.h"
#include "db/OV_DetailKey.h"
#include "db/OV_NativeRows.h"
#include "db/OV_SqlValueReader.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_ArticleStatements.h"
#include "db/tables/OV_ArticleXFlags_DB_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace {
namespace importarticles {

// The reading and the writing side of insertMissingFlags share these two field ids, so a pair read
// from the table compares with a pair about to be written.
constexpr int flagArticleIdField = 10306;
constexpr int flagFlagIdField = 10307;
// Articles whose flag rows one select reads.
constexpr qsizetype flagSelectChunk = 1000;

// Adds to the map and leaves entries of other EANs in it. When two articles share an EAN, the
// later one in the list replaces the earlier. A null map means the caller wants no articles, and
// nothing is done.
void keyByEan(const QList<Orvelo_Artikel> &articles, QHash<QString, Orvelo_Artikel> *existing)
{
    if (!existing)
        return;
    for (const Orvelo_Artikel &article : articles)
        existing->insert(article.ean(), article);
}

// Length-prefixed parts: "ab"+"c" and "a"+"bc" stay two keys.
QString keyOf(const OrveloItem &item, const QList<int> &keyFields)
{
    // The values go into the key in the order of keyFields, so two keys compare only when both
    // were built with the same field list.
    QVariantList values;
    values.reserve(keyFields.size());
    for (int field : keyFields)
        values.append(item.value(field));
    return OV_DetailKey::make(values);
}

// The flag rows of the base articles that they do not have yet, written
// with multi-row statements; one select per chunk of articles finds the
// rows they have.
bool insertMissingFlags(OV_ArticleXFlags_DB_Object &table, const QList<QUuid> &bases, const QList<QUuid> &flags)
{
    // Null ids are dropped and repeated ids kept once, in the order they were first met. Callers
    // may therefore pass bases as they come, and no pair of article and flag can be built twice
    // below.
    QList<QUuid> articles;
    QSet<QUuid> seen;
    for (const QUuid &base : bases) {
        if (!base.isNull() && !seen.contains(base)) {
            seen.insert(base);
            articles.append(base);
        }
    }
    QSet<std::pair<QUuid, QUuid>> stored;
    const QString articleColumn = QStringLiteral("ArticleId");
    const int byArticle = 0;
    // With 2500 articles the selects cover 0 to 999, 1000 to 1999 and 2000 to 2499; qMin cuts the
    // last chunk to the 500 that remain.
    for (qsizetype first = 0; first < articles.size(); first += flagSelectChunk) {
        QVariantList chunk;
        for (qsizetype i = first; i < qMin(articles.size(), first + flagSelectChunk); ++i)
            chunk.append(articles.at(i));
        QList<OrveloItem> rows;
        if (!table.selectByValues(rows, {{articleColumn, chunk}}, int(chunk.size()), byArticle))
            return false;
        for (const OrveloItem &row : std::as_const(rows)) {
            // Both ids are turned into QUuid before they are stored, because the lookup below
            // compares them with the QUuids of the caller. Pairs with flags nobody asked for also
            // land here and do no harm.
            stored.insert({OV_SqlDialect::variantToUuid(row.value(flagArticleIdField)),
                           OV_SqlDialect::variantToUuid(row.value(flagFlagIdField))});
        }
    }
    QList<OrveloItem> missing;
    for (const QUuid &article : std::as_const(articles)) {
        for (const QUuid &flag : flags) {
            if (stored.contains({article, flag}))
                continue;
            OrveloItem row;
            row.setValue(flagArticleIdField, article);
            row.setValue(flagFlagIdField, flag);
            missing.append(row);
        }
    }
    // Nothing missing is a success without a write, so a second run with the same bases and flags
    // only reads.
    return missing.isEmpty() || table.insertMulti(missing);
}

// The fields a new article receives in the merge (id, assortment, flag, dates).
constexpr qsizetype newArticleFields = 5;

} // namespace importarticles
} // namespace

// Looks the assortment up by its GLN while it has no id, otherwise by its id. True means that the
// read worked, not that the assortment exists: without createMissing an unknown assortment also
// returns true and is left as it was passed in. The created flag may be null, and it turns true
// only after the insert succeeded.
bool OV_ImportWorker::lookupAssortment(Orvelo_Assortment &assortment, bool createMissing, bool *created)
{
    if (created)
        *created = false;
    Orvelo_Assortment_Db_Object *table = assortmentTable();
    QList<Orvelo_Assortment> rows;
    const bool ok = assortment.id().isNull()
                        ? table->select(rows, QVariantList{assortment.gln()}, Orvelo_Assortment_Db_Object::ByAssortmentId)
                        : table->select(rows, QVariantList{QVariant(assortment.id())},
                                        Orvelo_Assortment_Db_Object::ByIdAll);
    // A failed read is no "not found": making the assortment then could
    // store it twice.
    if (!ok) {
        reportTableError(table->lastError(), table->lastErrorDetail());
        return false;
    }
    if (!rows.isEmpty()) {
        // The stored row replaces the caller's whole object, so values set on it before the call
        // are gone and its id is the stored one afterwards.
        assortment = rows.first();
        return true;
    }
    if (!createMissing)
        return true;
    // An id or client the caller has already set is kept; only empty ones are filled, and this has
    // to happen before the insert writes them.
    if (assortment.id().isNull())
        assortment.setId(createUuid());
    if (assortment.clientId().isNull())
        assortment.setClientId(m_clientId);
    if (!table->insertAssortment(assortment)) {
        reportTableError(table->lastError(), table->lastErrorDetail());
        return false;
    }
    if (created)
        *created = true;
    return true;
}

// Fills the map with the assortment's stored articles by EAN, making the assortment when it is
// missing. With base articles, the bases are read in a second select and resolved into the loaded
// articles before these are put into the map.
bool OV_ImportWorker::prepareAssortment(Orvelo_Assortment &assortment, QHash<QString, Orvelo_Artikel> *existing,
                                        bool loadDetails, bool withBaseArticles, bool notDeletedOnly,
                                        int originMode)
{
    emit setLabelText(tr("Preparing assortment..."));
    assortmentTable();
    forwardArticleProgress();
    bool created = false;
    if (!lookupAssortment(assortment, true, &created))
        return false;
    // An assortment made just now has no articles yet, so the map stays as it was and no select is
    // needed.
    if (created)
        return true;

    Orvelo_Artikel_Db_Object *table = articleTable();
    QList<Orvelo_Artikel> loaded;
    const bool ok = notDeletedOnly ? table->selectActiveArticles(loaded, assortment.id(), loadDetails)
                                   : table->selectArticles(loaded, assortment.id(), loadDetails);
    if (!ok) {
        reportTableError(table->lastError(), table->lastErrorDetail());
        return false;
    }
    QList<QUuid> baseIds;
    QSet<QUuid> seen;
    // Many articles can point to the same base, so each base id is collected once. Articles
    // without a base add nothing to the list.
    if (withBaseArticles) {
        for (const Orvelo_Artikel &article : std::as_const(loaded)) {
            const QUuid base = article.baseArticleId();
            if (!base.isNull() && !seen.contains(base)) {
                seen.insert(base);
                baseIds.append(base);
            }
        }
    } else {
        // Without base articles the loaded rows are already final and can be keyed at once. The
        // other branch must wait, because the map takes copies and would keep them in their
        // unresolved form.
        importarticles::keyByEan(loaded, existing);
    }
    emit setLabelText(tr("Loading assortment..."));
    if (withBaseArticles) {
        QList<Orvelo_Artikel> bases;
        if (!table->selectByIds(baseIds, bases, loadDetails)) {
            reportTableError(table->lastError(), table->lastErrorDetail());
            return false;
        }
        QHash<QUuid, Orvelo_Artikel> basesById;
        for (const Orvelo_Artikel &base : std::as_const(bases))
            basesById.insert(base.id(), base);
        // Works on the loaded list in place, so it has to run before keyByEan. Of originMode only
        // zero or not zero matters here.
        Orvelo_Artikel::resolveOriginAndPackages(loaded, basesById, 2, originMode != 0);
        importarticles::keyByEan(loaded, existing);
    }
    return true;
}

// Reads the stored articles that share an EAN with the given ones, instead of the whole assortment
// as prepareAssortment does. It makes a missing assortment as a side effect, and its id is filled
// in for the caller in either case.
bool OV_ImportWorker::loadMatching(const QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                                   QHash<QString, Orvelo_Artikel> *existing, bool loadDetails)
{
    bool created = false;
    if (!lookupAssortment(assortment, true, &created))
        return false;
    // Both cases leave the map untouched and count as success, which callers read as "none of
    // these articles is stored".
    if (created || assortment.id().isNull())
        return true;
    Orvelo_Artikel_Db_Object *table = articleTable();
    QList<Orvelo_Artikel> loaded;
    if (!table->selectByArticleEans(articles, loaded, assortment.id(), loadDetails)) {
        reportTableError(table->lastError(), table->lastErrorDetail());
        return false;
    }
    importarticles::keyByEan(loaded, existing);
    return true;
}

// Reads a few columns of the articles with the given EANs, chunk by chunk, and hands each row to
// onRow. The accessor passed to onRow takes the position in the columns list, and it reads the row
// the query stands on, so it must not be kept after the call. When a later chunk fails, rows of
// earlier chunks were already delivered, so a caller has to drop what it collected on false.
bool OV_ImportWorker::selectByAssortmentEans(const QList<OV_SqlField> &columns, const QUuid &assortmentId,
                                            const QStringList &eans, const QString &what,
                                            const std::function<void(const ColumnValue &)> &onRow)
{
    Orvelo_Artikel_Db_Object *table = articleTable();
    OV_ArticleStatements sql(*table);
    QStringList quoted;
    quoted.reserve(columns.size());
    for (const OV_SqlField &column : columns) {
        // Column names become part of the statement text and cannot be bound as values, so a name
        // that is not plain ends the read before any SQL is built.
        if (!OV_Identifier::isPlain(column.name())) {
            reportTableError(tr("%1: %2").arg(what, OV_Identifier::refusal(QStringLiteral("column"), column.name())),
                             QString());
            return false;
        }
        quoted.append(sql.quote(column.name()));
    }
    const QString text = QStringLiteral("SELECT ") + quoted.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                         + sql.quote(QStringLiteral("Article")) + QStringLiteral(" WHERE ")
                         + sql.quote(QStringLiteral("AssortmentId")) + QStringLiteral(" = ? AND ")
                         + sql.quote(QStringLiteral("EAN")) + QStringLiteral(" IN (%1)");
    // The statement of the full chunks is prepared once where the driver
    // runs a prepared statement again.
    const OV_SqlDriver driver(dbConnection().driverName());
    const OV_SqlDialect::Kind server = dbConnection().dialectKind();
    QSqlDatabase &db = dbConnection().database();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QString prepared;
    OV_SqlValueReader reader(columns);
    // SQLite: the library's own statement, its markers left positional;
    // a chunk it does not read goes through Qt's, which reports its error.
    const bool native = OV_NativeRows::runsPrepared(db);
    std::unique_ptr<OV_NativeStatement> nativeStatement;
    QString nativeSql;
    // The argument counts the one marker besides the EANs, the assortment id, so that the limit
    // holds for the whole statement.
    const int perStatement = sql.idsPerStatement(1);
    // Were perStatement 900, then 2000 EANs would run as 900, 900 and 200. The first two chunks
    // share one SQL text; the last has fewer markers and so a text of its own. An empty EAN list
    // runs nothing and returns true.
    for (qsizetype first = 0; first < eans.size(); first += perStatement) {
        const qsizetype count = qMin<qsizetype>(perStatement, eans.size() - first);
        const QString chunkSql = text.arg(OV_ArticleStatements::markers(int(count)));
        QVariantList values;
        values.reserve(count + 1);
        // The values are positional: the assortment id has to come first and the EANs after it, as
        // the markers stand in the text.
        values.append(driver.bindValue(sql.uuid(assortmentId), server));
        for (qsizetype i = first; i < first + count; ++i)
            values.append(driver.bindValue(sql.value(eans.at(i), QMetaType::QString), server));
        // Prepared again only when the number of markers changes. After a failed prepare the
        // remembered text is empty, so the next chunk tries anew and this one falls through to the
        // Qt query.
        if (native && chunkSql != nativeSql) {
            nativeStatement = OV_NativeRows::prepare(db, chunkSql);
            nativeSql = nativeStatement ? chunkSql : QString();
        }
        if (const std::unique_ptr<OV_NativeRows> rows =
                nativeStatement && nativeSql == chunkSql ? OV_NativeRows::open(db, *nativeStatement, values) : nullptr) {
            const ColumnValue value = [&rows, &reader](int column) { return rows->value(column, reader); };
            while (rows->next())
                onRow(value);
            // The chunk is done; without this the Qt query below would deliver the same rows a
            // second time.
            continue;
        }
        bool ok = true;
        if (chunkSql != prepared || !driver.reusesPreparedStatements()) {
            ok = query.prepare(chunkSql);
            // Remembered only after a successful prepare, so that no later chunk takes a failed
            // statement for a ready one.
            prepared = ok ? chunkSql : QString();
        }
        if (ok) {
            for (qsizetype i = 0; i < values.size(); ++i)
                query.bindValue(int(i), values.at(i), QSql::In);
            ok = query.exec();
        }
        // Covers a failed prepare as well as a failed exec, since ok carries the result of both.
        if (!ok) {
            reportTableError(tr("%1: %2 sql: %3").arg(what, query.lastError().text(), chunkSql), QString());
            return false;
        }
        const ColumnValue value = [&query, &reader](int column) { return reader.read(query.value(column), column); };
        while (query.next())
            onRow(value);
        // Ends the result set before the same query is bound and run again for the next chunk.
        query.finish();
    }
    return true;
}

// Tells the callers whether a read of stored articles can find anything: not for an assortment
// made by this very call, and not for an empty article list. The stored pointer must not be null,
// and it is written only when the lookup succeeded.
bool OV_ImportWorker::lookupStoredAssortment(Orvelo_Assortment &assortment, const QList<Orvelo_Artikel> &articles,
                                             bool *stored)
{
    bool created = false;
    if (!lookupAssortment(assortment, true, &created))
        return false;
    *stored = !created && !assortment.id().isNull() && !articles.isEmpty();
    return true;
}

// Finds the link targets in two steps: a narrow read of all of them, then whole rows only where
// the link will write. keepsLink must return true only if importArticlesAsReference leaves such a
// target unchanged, because a target kept here holds just a few fields and must not reach
// saveArticles.
bool OV_ImportWorker::loadLinkTargets(const QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                                      const std::function<bool(const Orvelo_Artikel &, const QUuid &)> &keepsLink,
                                      QHash<QString, Orvelo_Artikel> *targets)
{
    bool holds = false;
    if (!lookupStoredAssortment(assortment, articles, &holds))
        return false;
    if (!holds)
        return true;
    // Id and base of the stored targets first: a target whose link stays
    // is not written, so these two are all the link needs of it.
    QHash<QString, int> uses;
    QStringList eans;
    for (const Orvelo_Artikel &article : articles) {
        // The count before the increment is zero only at the first meeting. For the EANs A, B, A
        // the select list becomes A, B and uses holds 2 for A.
        if (uses[article.ean()]++ == 0)
            eans.append(article.ean());
    }
    struct Stored
    {
        QUuid id;
        QUuid base;
        // Counts the rows read for the EAN; id and base are those of the last one and are relied
        // on only when the count is 1.
        int rows = 0;
    };
    QHash<QString, Stored> stored;
    const QList<OV_SqlField> all = articleTable()->selectFields(int(Orvelo_Artikel_Db_Object::WhereAssortmentEan));
    QList<OV_SqlField> columns;
    // The order of these names fixes the positions 0, 1 and 2 that the row callback below reads.
    for (const QString &name : {QStringLiteral("Id"), QStringLiteral("EAN"), QStringLiteral("BaseArticleId")}) {
        const auto field = std::find_if(all.cbegin(), all.cend(), [&name](const OV_SqlField &f) { return f.name() == name; });
        columns.append(field != all.cend() ? *field : OV_SqlField(name, name == QLatin1String("EAN") ? QMetaType::QString
                                                                                                      : QMetaType::QUuid));
    }
    if (!selectByAssortmentEans(columns, assortment.id(), eans, tr("link targets"), [&stored](const ColumnValue &value) {
            Stored &row = stored[value(1).toString()];
            row.id = OV_SqlDialect::variantToUuid(value(0));
            row.base = OV_SqlDialect::variantToUuid(value(2));
            ++row.rows;
        }))
        return false;
    // Whole rows of the targets the link writes, of EANs the list names
    // twice and of EANs stored twice.
    QList<Orvelo_Artikel> whole;
    for (const Orvelo_Artikel &article : articles) {
        const auto found = stored.constFind(article.ean());
        // An EAN that is not stored stays out of targets, which is how the caller knows that it
        // has to make the article.
        if (found == stored.constEnd())
            continue;
        // With an EAN named twice, one source may keep the link while the other changes it, so the
        // answer of keepsLink for a single source is not enough and the whole row is read.
        if (found->rows > 1 || uses.value(article.ean()) > 1 || !keepsLink(article, found->base)) {
            whole.append(article);
            continue;
        }
        Orvelo_Artikel target;
        target.setDataDef(QStringLiteral("article"));
        target.setId(found->id);
        target.setEan(article.ean());
        target.setAssortmentId(assortment.id());
        target.setBaseArticleId(found->base);
        // This state lets the save filter in importArticlesAsReference pass over the target, which
        // keeps its missing fields from being written.
        target.setState(OrveloItem::StateUnchanged);
        targets->insert(article.ean(), target);
    }
    return whole.isEmpty() || loadMatching(whole, assortment, targets, false);
}

// Finds, by position in the list, articles whose import would change nothing and articles that are
// not stored at all. Both results are only a shortcut: a position in neither set is loaded whole
// and merged, so returning true with empty sets is correct whenever the probe cannot decide.
bool OV_ImportWorker::findUnchangedArticles(const QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                                            QHash<qsizetype, QUuid> *unchanged, QSet<qsizetype> *notStored)
{
    bool holds = false;
    if (!lookupStoredAssortment(assortment, articles, &holds))
        return false;
    if (!holds)
        return true;
    // Candidates: an EAN the list names once, an article without details
    // (its merge then compares only its own fields).
    QHash<QString, int> uses;
    for (const Orvelo_Artikel &article : articles)
        ++uses[article.ean()];
    QHash<QString, qsizetype> candidates;
    QSet<int> fields;
    for (qsizetype i = 0; i < articles.size(); ++i) {
        const Orvelo_Artikel &article = articles.at(i);
        if (uses.value(article.ean()) != 1 || !article.dynamicLists().isEmpty() || !article.groups().isEmpty()
            || !article.items().isEmpty())
            continue;
        candidates.insert(article.ean(), i);
        // One statement serves all candidates, so the columns read are the union of the fields
        // that they carry.
        for (auto it = article.values().cbegin(); it != article.values().cend(); ++it)
            fields.insert(it.key());
    }
    if (candidates.isEmpty())
        return true;
    // The columns of the fields the candidates carry, read as a whole row
    // reads them; a field the row reads otherwise (joined) reads whole rows.
    Orvelo_Artikel_Db_Object *table = articleTable();
    const int where = int(Orvelo_Artikel_Db_Object::WhereAssortmentEan);
    const QList<OV_SqlField> all = table->selectFields(where);
    const QList<int> ids = table->selectFieldIds(where);
    const int idField = int(Orvelo_Artikel_Db_Object::FieldId);
    const int eanField = int(Orvelo_Artikel_Db_Object::FieldEan);
    // Needed even if no candidate carries them: the id is the result handed back, and the EAN ties
    // a row to its candidate.
    fields.insert(idField);
    fields.insert(eanField);
    QList<OV_SqlField> read;
    QList<int> readIds;
    // The two lists run in parallel: ids at k names the field that column k fills.
    for (qsizetype k = 0; k < all.size() && k < ids.size(); ++k) {
        if (!fields.contains(ids.at(k)))
            continue;
        // Giving up here is no error. selectByAssortmentEans would refuse the name and fail the
        // import, while the whole read still works.
        if (!OV_Identifier::isPlain(all.at(k).name()))
            return true;
        read.append(all.at(k));
        readIds.append(ids.at(k));
    }
    if (!readIds.contains(idField) || !readIds.contains(eanField))
        return true;
    QList<int> order(read.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts positions, not columns, so the select keeps its order and the values are set by rising
    // field id. With the ids 7, 3, 5 the order becomes 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&readIds](int a, int b) { return readIds.at(a) < readIds.at(b); });

    QHash<QString, Orvelo_Artikel> stored;
    QSet<QString> storedTwice;
    const QString dataDef = table->dataDefinitionId();
    const bool ok = selectByAssortmentEans(read, assortment.id(), candidates.keys(), tr("stored articles"),
                                           [&](const ColumnValue &value) {
        Orvelo_Artikel row;
        if (!dataDef.isNull())
            row.setDataDef(dataDef);
        row.reserveValues(row.values().size() + read.size());
        for (int k : std::as_const(order))
            row.setValue(readIds.at(k), value(k));
        const QString ean = row.ean();
        // With two stored rows for an EAN the probe cannot tell which one the import would merge
        // into, so it leaves the EAN to the full path.
        if (stored.contains(ean))
            storedTwice.insert(ean);
        stored.insert(ean, row);
    });
    if (!ok)
        return false;
    // Runs only after all chunks were read: an EAN missing from a partial read would be taken for
    // a new article.
    for (auto it = candidates.cbegin(); it != candidates.cend(); ++it) {
        if (!stored.contains(it.key()))
            notStored->insert(it.value());
    }
    // Merged as the import merges them: unchanged when no value differs.
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const auto candidate = candidates.constFind(it.key());
        if (candidate == candidates.constEnd() || storedTwice.contains(it.key()))
            continue;
        Orvelo_Artikel probe = it.value();
        probe.detach();
        // The replace option 0 and the test below have to match what mergeAndSaveArticles passes
        // to mergeArticles and what that method calls changed. If they differed, an article could
        // be skipped here that the merge would have saved.
        const bool changed = OrveloItem::mergeFromItem(probe, articles.at(candidate.value()), 0, true);
        if (!changed && !probe.isModified())
            unchanged->insert(candidate.value(), it.value().id());
    }
    return true;
}

bool OV_ImportWorker::loadExistingArticles(const QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                                           QHash<QString, Orvelo_Artikel> *existing, bool loadDetails)
{
    return loadMatching(articles, assortment, existing, loadDetails);
}

// Returns only the articles to save, new ones and changed ones, and writes the id each entry is
// stored under back into the caller's list. The counters are raised, never reset, so the caller
// sets their start; they may be null, as may the map. Entries of the map are replaced on the way
// when a merge changed nothing.
QList<Orvelo_Artikel> OV_ImportWorker::mergeArticles(const QUuid &assortmentId,
                                                     QHash<QString, Orvelo_Artikel> *existing,
                                                     QList<Orvelo_Artikel> &articles, int replaceOption,
                                                     int *newCount, int *changedCount, MergeInput input)
{
    // Taken once, so that all articles of one run carry the same time.
    const QDateTime now = QDateTime::currentDateTime();
    QHash<QString, Orvelo_Artikel> none;
    QHash<QString, Orvelo_Artikel> &stored = existing ? *existing : none;
    QList<Orvelo_Artikel> result;
    // An EAN met again in the same list merges into the article already
    // in the result: one article per EAN is saved (two copies of one row
    // would be written twice under one change id; two new ones would give
    // the assortment the EAN twice).
    QHash<QString, qsizetype> inResult;
    // For a list A, B, A with A unknown and B stored and equal, the first A is made new at result
    // index 0, B yields nothing, and the second A merges into index 0. The result has one article
    // and newCount rises by 1.
    for (Orvelo_Artikel &imported : articles) {
        const QString ean = imported.ean();
        const auto taken = inResult.constFind(ean);
        if (taken != inResult.constEnd()) {
            // Read from a copy: the id written into imported stays out of the merge.
            const Orvelo_Artikel work = imported;
            // The index stays valid because result is only appended to. A reference kept from an
            // earlier round would not, since an append can move the elements.
            Orvelo_Artikel &merged = result[taken.value()];
            imported.setId(merged.id());
            OrveloItem::mergeFromItem(merged, work, replaceOption, true);
            if (merged.state() != OrveloItem::StateNew)
                merged.setLastChanged(now);
            continue;
        }
        const auto found = stored.constFind(ean);
        if (found == stored.constEnd()) {
            // Made before the branch on input, so that the saved article and the caller's entry
            // get the same id in both modes.
            const QUuid id = createUuid();
            const auto makeNew = [&](Orvelo_Artikel &article) {
                // Room for the fields set here, so that a squeezed article grows by no more.
                article.reserveValues(article.values().size() + importarticles::newArticleFields);
                article.setId(id);
                article.setState(OrveloItem::StateNew);
                article.setNew(true);
                article.setAssortmentId(assortmentId);
                article.setLastChanged(now);
                article.setCreateDate(now);
            };
            inResult.insert(ean, result.size());
            // With Taken the caller's entry itself gets the new state, assortment and dates.
            // Otherwise these go to a detached copy and the entry receives nothing but the id.
            if (input == MergeInput::Taken) {
                // The imported article itself is saved, not a copy of it.
                makeNew(imported);
                result.append(imported);
            } else {
                Orvelo_Artikel work = imported;
                work.detach();
                makeNew(work);
                imported.setId(id);
                result.append(work);
            }
            if (newCount)
                ++*newCount;
            continue;
        }
        const Orvelo_Artikel work = imported;
        Orvelo_Artikel target = found.value();
        // Detached before the merge writes into it, so that the entry in the map is not changed
        // along with it.
        target.detach();
        imported.setId(target.id());
        const bool changed = OrveloItem::mergeFromItem(target, work, replaceOption, true);
        if (changed || target.isModified()) {
            target.setState(OrveloItem::StateModified);
            target.setChanged(true);
            target.setLastChanged(now);
            inResult.insert(ean, result.size());
            result.append(target);
            if (changedCount)
                ++*changedCount;
        } else {
            // Unchanged so far; a later entry with the EAN merges into it.
            stored.insert(ean, target);
        }
    }
    return result;
}

// Merges by the key fields of the items and returns only those that are new or differ. Existing
// items that no incoming item names are not in the result, so it must not be read as the full
// list.
QList<OrveloItem> OV_ImportWorker::mergeItemsByKey(const QList<OrveloItem> &existing,
                                                   const QList<OrveloItem> &incoming, int importAction,
                                                   int replaceOption)
{
    Q_UNUSED(importAction)
    QList<OrveloItem> result;
    if (incoming.isEmpty())
        return result;
    // The first incoming item supplies the key fields for both lists, which is why an empty list
    // has to return before this line.
    const QList<int> keyFields = incoming.first().keyFieldIds();
    QHash<QString, OrveloItem> byKey;
    for (const OrveloItem &item : existing)
        byKey.insert(importarticles::keyOf(item, keyFields), item);
    for (const OrveloItem &in : incoming) {
        const QString key = importarticles::keyOf(in, keyFields);
        auto found = byKey.find(key);
        if (found == byKey.end()) {
            OrveloItem added = in;
            added.detach();
            added.setState(OrveloItem::StateNew);
            result.append(added);
            continue;
        }
        OrveloItem stored = found.value();
        stored.detach();
        const bool changed = OrveloItem::mergeFromItem(stored, in, replaceOption, true);
        if (changed || stored.isModified()) {
            // An item that was never stored stays new after a merge; marking it modified would ask
            // for an update of a row that does not exist.
            if (stored.state() != OrveloItem::StateNew)
                stored.setState(OrveloItem::StateModified);
            result.append(stored);
        }
        // A later incoming item with the same key then merges into this state and not into the one
        // first read.
        found.value() = stored;
    }
    return result;
}

// Uses the Kept mode: the caller's articles keep their own values and only take over the ids under
// which they are stored.
bool OV_ImportWorker::importArticles(QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                                     QString &logName, int *newCount, int *changedCount)
{
    return mergeAndSaveArticles(articles, assortment, logName, newCount, changedCount, MergeInput::Kept);
}

// Runs in a fixed order: probe for unchanged articles, move the rest out of the list, load their
// stored rows, merge, put them back, log and save. From the move until putBack the caller's list
// has gaps, so every way out in between has to call putBack first.
bool OV_ImportWorker::mergeAndSaveArticles(QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                                           QString &logName, int *newCount, int *changedCount, MergeInput input)
{
    const QString noPrefix;
    // When this is set, the stored articles are written to the log in full, so the probe is
    // skipped and all of them are read whole.
    const bool logStored = OV_Logger::instance()->logLevel() == 1;
    // Stored articles the import leaves as they are are found by their own
    // columns; only the others are read whole and merged.
    QHash<qsizetype, QUuid> unchanged;
    QSet<qsizetype> notStored;
    if (!logStored && !findUnchangedArticles(articles, assortment, &unchanged, &notStored))
        return false;
    // The merged articles are taken out of the list and put back, so that
    // no second copy of them is held during the merge.
    QList<Orvelo_Artikel> merging;
    QList<qsizetype> mergingAt;
    // The whole list moves over, so positions in merging equal those in articles and mergingAt
    // stays empty.
    if (unchanged.isEmpty()) {
        merging.swap(articles);
    } else {
        merging.reserve(articles.size() - unchanged.size());
        mergingAt.reserve(articles.size() - unchanged.size());
        for (qsizetype i = 0; i < articles.size(); ++i) {
            const auto found = unchanged.constFind(i);
            if (found != unchanged.constEnd()) {
                articles[i].setId(found.value());
                continue;
            }
            // With five articles of which 1 and 3 are unchanged, merging takes 0, 2 and 4, and
            // mergingAt holds 0, 2, 4. putBack then returns merging[1] to articles[2].
            merging.append(std::move(articles[i]));
            mergingAt.append(i);
        }
    }
    // Back in their places, after the merge with the ids they are saved under.
    const auto putBack = [&]() {
        if (unchanged.isEmpty()) {
            articles.swap(merging);
            return;
        }
        for (qsizetype k = 0; k < mergingAt.size(); ++k)
            articles[mergingAt.at(k)] = std::move(merging[k]);
    };
    // Whole rows of the others, except of those the probe found not stored.
    QList<Orvelo_Artikel> toLoad;
    if (notStored.isEmpty()) {
        toLoad = merging;
    } else {
        for (qsizetype k = 0; k < merging.size(); ++k) {
            // notStored holds positions in the original list. They equal k when everything was
            // swapped over, and otherwise have to be looked up through mergingAt.
            if (!notStored.contains(unchanged.isEmpty() ? k : mergingAt.at(k)))
                toLoad.append(merging.at(k));
        }
    }
    QHash<QString, Orvelo_Artikel> existing;
    // When the probe was skipped, this call is also what finds or makes the assortment, whose id
    // mergeArticles needs for new articles. An article left out of toLoad is missing from existing
    // and so becomes a new one.
    const bool read = loadExistingArticles(toLoad, assortment, &existing, true);
    // Not held during the merge, which then writes into unshared articles.
    toLoad.clear();
    if (!read) {
        putBack();
        return false;
    }
    if (logStored) {
        QList<OrveloItem> stored(existing.cbegin(), existing.cend());
        QString tag = QStringLiteral("existing");
        writeArticleLog(tag, stored, noPrefix);
        QList<OrveloItem> loaded(merging.cbegin(), merging.cend());
        tag = QStringLiteral("loaded");
        writeArticleLog(tag, loaded, noPrefix);
    }
    QList<Orvelo_Artikel> toSave =
        mergeArticles(assortment.id(), &existing, merging, 0, newCount, changedCount, input);
    putBack();
    // The import log is written before the save, so it lists what was meant to be saved even when
    // the save then fails.
    QList<OrveloItem> logged(toSave.cbegin(), toSave.cend());
    writeImportLog(logName, logged, noPrefix);
    return saveMergedArticles(toSave, assortment);
}

// Saves the list in one transaction and turns a failure into a job error. An empty list succeeds
// without opening a transaction.
bool OV_ImportWorker::saveMergedArticles(QList<Orvelo_Artikel> &toSave, const Orvelo_Assortment &assortment)
{
    if (toSave.isEmpty())
        return true;
    Orvelo_Artikel_Db_Object *table = articleTable();
    OV_TransactionScope scope(dbConnection());
    // A failed save only marks the scope here; end() below then returns false for it as well as
    // for a failure at the end of the transaction.
    if (!table->saveArticles(toSave))
        scope.fail();
    if (scope.end())
        return true;
    // If the articles were written and only the end of the transaction failed, the table has no
    // error text and the one of the scope is used.
    const QString error = table->lastError().isEmpty() ? scope.lastError() : table->lastError();
    QString errorLog;
    // Has to come before the job error, whose message names the error log this call fills in.
    writeErrorLog({QStringLiteral("UnknownProfile"), QStringLiteral("UnknownSequence"), assortment.name()},
                  errorLog, error, table->lastErrorDetail());
    // The whole error with its statement's values goes to the error log.
    setJobError(m_jobId, OV_Error(tr("Saving the articles of %1 failed: %2 (error log %3)")
                                      .arg(assortment.name(), OV_Error::oneLine(error), errorLog),
                                  OV_Error::oneLine(table->lastErrorDetail()), OV_Error::WorkerErrorCode));
    return false;
}

// Links by EAN in one of three modes. linkSourcesToTarget makes the target the base of the source
// and wins if both flags are set; sourcesAreBase makes the source the base of the target; with
// neither, the target gets the pool article of the same EAN as base. Changed sources are only
// marked in the caller's list, as this method saves targets alone.
bool OV_ImportWorker::importArticlesAsReference(QList<Orvelo_Artikel> &articles, Orvelo_Assortment &assortment,
                                                bool linkSourcesToTarget, bool sourcesAreBase,
                                                QStringList flagIds)
{
    // A copy, because the lookup overwrites the assortment it is given; the caller's one has to
    // stay the target of the link.
    Orvelo_Assortment pool = assortment;
    pool.setId(m_poolId);
    pool.setGln(Orvelo_Assortment_Db_Object::poolAssortmentCode());
    QHash<QString, Orvelo_Artikel> targets;
    QHash<QString, Orvelo_Artikel> poolArticles;
    // Only links to the pool by EAN read the pool; the other two modes link
    // to the sources themselves.
    const bool linksByPool = !linkSourcesToTarget && !sourcesAreBase;
    if (linksByPool && !loadExistingArticles(articles, pool, &poolArticles, false))
        return false;
    // The stored base of a target decides whether the link changes it.
    const auto keepsLink = [&](const Orvelo_Artikel &source, const QUuid &storedBase) {
        // These three answers mirror the conditions under which the loop below changes a target.
        // Change both together, or a target read with a few fields only would be marked modified
        // and saved.
        if (linkSourcesToTarget)
            return storedBase.isNull();
        if (sourcesAreBase)
            return storedBase == source.id();
        // A pool without the EAN gives a null id, so a target that has no base either keeps its
        // link.
        return storedBase == (poolArticles.contains(source.ean()) ? poolArticles.value(source.ean()).id() : QUuid());
    };
    if (!loadLinkTargets(articles, assortment, keepsLink, &targets))
        return false;

    const QDateTime now = QDateTime::currentDateTime();
    QList<Orvelo_Artikel> toSave;
    QList<QUuid> flagBases;
    auto stateAfterLink = [](const Orvelo_Artikel &source) {
        // A source that is itself not stored yet has to stay new, or its later save would look for
        // a row to update.
        return source.state() == OrveloItem::StateNew ? OrveloItem::StateNew : OrveloItem::StateModified;
    };
    for (Orvelo_Artikel &source : articles) {
        const QString ean = source.ean();
        const QUuid poolArticleId = poolArticles.contains(ean) ? poolArticles.value(ean).id() : QUuid();
        auto target = targets.find(ean);
        if (target == targets.end()) {
            Orvelo_Artikel added;
            added.setDataDef(QStringLiteral("article"));
            added.setEan(ean);
            added.setId(createUuid());
            added.setAssortmentId(assortment.id());
            added.setLastChanged(now);
            added.setCreateDate(now);
            added.setState(OrveloItem::StateNew);
            if (linkSourcesToTarget) {
                source.setBaseArticleId(added.id());
                source.setState(stateAfterLink(source));
                flagBases.append(added.id());
            } else if (sourcesAreBase) {
                added.setBaseArticleId(source.id());
                flagBases.append(source.id());
            } else {
                added.setBaseArticleId(poolArticleId);
                // May be a null id when the pool lacks the EAN; insertMissingFlags drops it.
                flagBases.append(poolArticleId);
            }
            // A later source with the same EAN finds this article.
            targets.insert(ean, added);
            toSave.append(added);
            continue;
        }
        Orvelo_Artikel &stored = target.value();
        stored.detach();
        if (linkSourcesToTarget) {
            // A base is listed for flags only where the link is new or changes, so sources that
            // already point to the target add no flag rows.
            if (source.baseArticleId() != stored.id()) {
                source.setBaseArticleId(stored.id());
                source.setState(stateAfterLink(source));
                flagBases.append(stored.id());
            }
            // The target is the base now; cleared only when it had one, so
            // that a second run writes nothing.
            if (!stored.baseArticleId().isNull()) {
                stored.setBaseArticleId(QUuid());
                if (stored.state() != OrveloItem::StateNew)
                    stored.setState(OrveloItem::StateModified);
            }
        } else if (!sourcesAreBase && stored.baseArticleId() != poolArticleId) {
            stored.setBaseArticleId(poolArticleId);
            if (stored.state() != OrveloItem::StateNew)
                stored.setState(OrveloItem::StateModified);
            flagBases.append(poolArticleId);
        } else if (sourcesAreBase && source.id() != stored.baseArticleId()) {
            stored.setBaseArticleId(source.id());
            if (stored.state() != OrveloItem::StateNew)
                stored.setState(OrveloItem::StateModified);
            flagBases.append(source.id());
        }
        toSave.append(stored);
    }

    // The links and their flag rows stand or fall together.
    Orvelo_Artikel_Db_Object *table = articleTable();
    OV_TransactionScope scope(dbConnection());
    QList<Orvelo_Artikel> changed;
    // toSave also holds targets whose link stood already. They are dropped here, so a repeated run
    // with the same links has no articles to save.
    for (const Orvelo_Artikel &article : std::as_const(toSave)) {
        if (article.state() == OrveloItem::StateNew || article.state() == OrveloItem::StateModified)
            changed.append(article);
    }
    if (!changed.isEmpty() && !table->saveArticles(changed)) {
        // Marks the transaction as failed and ends it before the error is set, so that none of the
        // links remain.
        scope.fail();
        scope.end();
        setJobError(m_jobId, OV_Error(tr("Linking the articles to assortment %1 failed: %2")
                                          .arg(assortment.name(), OV_Error::oneLine(table->lastError())),
                                      OV_Error::oneLine(table->lastErrorDetail()), OV_Error::WorkerErrorCode));
        return false;
    }
    // Runs on the same connection as the scope and thus inside its transaction. It reports its own
    // error, so only the scope is closed here.
    if (!addArticleFlags(flagBases, flagIds)) {
        scope.fail();
        scope.end();
        return false;
    }
    if (!scope.end()) {
        reportTableError(scope.lastError(), QString());
        return false;
    }
    return true;
}

// Adds the flags to the articles where they are missing and leaves other flags in place. No usable
// flag or no article is a success without a database access.
bool OV_ImportWorker::addArticleFlags(const QList<QUuid> &articleIds, const QStringList &flagIds)
{
    QList<QUuid> flags;
    for (const QString &flagId : flagIds) {
        // Text that is not a UUID parses to a null id and is skipped without an error, as is a
        // flag named twice.
        const QUuid flag = QUuid::fromString(flagId);
        if (!flag.isNull() && !flags.contains(flag))
            flags.append(flag);
    }
    if (flags.isEmpty() || articleIds.isEmpty())
        return true;
    OV_ArticleXFlags_DB_Object flagTable;
    // The table object is local and gets the worker's connection, which places its rows in the
    // transaction the caller has open.
    flagTable.setConnection(dbConnection());
    if (importarticles::insertMissingFlags(flagTable, articleIds, flags))
        return true;
    reportTableError(flagTable.lastError(), flagTable.lastErrorDetail());
    return false;
}
