/*
 * Finds prices that a newer valid price has replaced and deletes them in batches. cleanUpPrices
 * drives the run: loadPrices reads the client's prices, outdatedOf groups them and picks the
 * replaced ones, and deleteBatch removes one batch in its own transaction. Progress and outcome
 * leave as signals; a run ends in either error or finished. cleanUpForImport wraps the same run
 * and turns its error signal into a result. The client id has to be set before the run, because
 * the first query selects by it.
 */
#include "datastate/OV_PricesCleanupWorker.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_Identifier.h"
#include "db/OV_SqlValue.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Price_Db_Object.h"

#include <QDateTime>
#include <QException>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <exception>

namespace {

QString columnName(const OV_DataDef &definition, int fieldId, const QString &fallback)
{
    const QString name = definition.fieldNamesById().value(fieldId);
    // A name from the definitions reaches the SQL text only as a plain identifier.
    return OV_Identifier::isPlain(name) ? name : fallback;
}

// A null pointer stands for an exception that is not a std::exception. It gives the same fixed
// text as an exception whose what() is empty.
QString exceptionText(const std::exception *e)
{
    const QString text = e ? QString::fromLocal8Bit(e->what()) : QString();
    return text.isEmpty() ? QStringLiteral("Unknown exception") : text;
}

} // namespace

// removeOne in keepCurrentScaleTiers relies on this comparison. Date and country are equal for the
// tiers of one scale, so the price itself has to be compared to hit the right entry.
bool OV_PricesCleanupWorker::DatedPrice::operator==(const DatedPrice &other) const
{
    return date == other.date && country == other.country && price.isEqual(other.price);
}

OV_PricesCleanupWorker::OV_PricesCleanupWorker()
{
    const OV_DataDef definition = OV_DataObjectManager::instance()->dataDef(QStringLiteral("VK_PREIS"));
    m_articleIdColumn = columnName(definition, ArticleIdField, QStringLiteral("ArticleId"));
    m_sequenceColumn = columnName(definition, SequenceField, QStringLiteral("Sequence"));
    m_priceTypeColumn = columnName(definition, PriceTypeField, QStringLiteral("PriceType"));
}

OV_Result<QString> OV_PricesCleanupWorker::qualifier(const Orvelo_DB_Connection &connection) const
{
    // SQLite names its one database "main"; the file name is no identifier.
    if (connection.dialectKind() == OV_SqlDialect::Sqlite)
        return QString();
    const QString name = connection.databaseName();
    // The name becomes part of the SQL text and cannot be bound as a value, so a name that is not
    // plain ends the load with an error before a statement is built.
    if (!OV_Identifier::isPlain(name))
        return OV_ResultError(OV_Identifier::refusal(QStringLiteral("database"), name));
    return QString(OV_SqlDialect::dialect(connection.dialectKind()).quote(name) + QLatin1Char('.'));
}

// Works in two passes: the first query collects the ids of the articles that have prices and
// belong to the client's assortments, the second reads the prices of those articles through the
// table object.
OV_Result<QList<OV_Price>> OV_PricesCleanupWorker::loadPrices(Orvelo_DB_Connection &connection)
{
    const OV_Result<QString> prefix = qualifier(connection);
    if (!prefix)
        return prefix.error();
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT DISTINCT p.%1 FROM %2Prices p INNER JOIN %2Article a ON a.Id = p.%1 "
                                       "INNER JOIN %2Assortments s ON s.Id = a.AssortmentId WHERE s.ClientId = ?")
                            .arg(m_articleIdColumn, *prefix);
    if (!query.prepare(sql))
        return OV_ResultError(query.lastError().text());
    query.bindValue(0, OV_SqlValue::toSql(QVariant(m_clientId), QMetaType::QUuid, dialect,
                                          OV_SqlDriver(connection.driverName())));
    if (!query.exec())
        return OV_ResultError(query.lastError().text());
    // The ids are read to the end before the price selects start on the same connection. DISTINCT
    // gives each article once, however many prices it has.
    QVariantList ids;
    while (query.next())
        ids.append(QVariant(OV_SqlDialect::variantToUuid(query.value(0))));
    QList<OV_Price> prices;
    Orvelo_Price_Db_Object table;
    table.setConnection(connection);
    // Splits the ids so that one select gets at most keyChunk values. If keyChunk were 500, 1200
    // ids would make selects of 500, 500 and 200; without ids the loop does not run and the result
    // is empty.
    for (qsizetype from = 0; from < ids.size(); from += Orvelo_Artikel_Db_Object::keyChunk) {
        const QVariantList chunk = ids.mid(from, Orvelo_Artikel_Db_Object::keyChunk);
        if (!table.selectByValues(prices, {{m_articleIdColumn, chunk}}, int(chunk.size()),
                                  Orvelo_Price_Db_Object::WhereArticle))
            return OV_TableFailure(table);
    }
    return prices;
}

QHash<int, QList<OV_Price>> OV_PricesCleanupWorker::groupByPriceType(const QList<OV_Price> &prices)
{
    // A type that cannot be read as a number becomes 0, so such prices form a group of their own
    // under that key.
    QHash<int, QList<OV_Price>> groups;
    for (const OV_Price &price : prices)
        groups[price.value(PriceTypeField).toInt()].append(price);
    return groups;
}

QHash<QUuid, QList<OV_Price>> OV_PricesCleanupWorker::groupByArticle(const QList<OV_Price> &prices)
{
    QHash<QUuid, QList<OV_Price>> groups;
    for (const OV_Price &price : prices)
        groups[OV_SqlDialect::variantToUuid(price.value(ArticleIdField))].append(price);
    return groups;
}

QHash<QString, QList<OV_Price>> OV_PricesCleanupWorker::groupByCountry(const QList<OV_Price> &prices)
{
    // Prices without a country share the empty key. They are compared with each other, but not
    // with the prices of a named country.
    QHash<QString, QList<OV_Price>> groups;
    for (const OV_Price &price : prices)
        groups[price.value(CountryField).toString()].append(price);
    return groups;
}

// Collects the distinct lower bounds for each start date and keeps the dates that have at least
// two, which is what marks a scale here. Bounds 1, 10 and 100 from 2024-01-01 stay as a set of
// three; a single bound from 2024-02-01 is dropped. Prices without a valid date share the empty
// key.
QMap<QString, QSet<QString>> OV_PricesCleanupWorker::scaleTierDates(const QList<OV_Price> &prices)
{
    QMap<QString, QSet<QString>> tiers;
    for (const OV_Price &price : prices)
        tiers[price.value(ValidFromField).toDate().toString(Qt::ISODate)].insert(
            price.value(LowerBoundField).toString());
    // erase returns the next entry, so the iterator is advanced only when the current one is kept.
    for (auto it = tiers.begin(); it != tiers.end();) {
        if (it.value().size() > 1)
            ++it;
        else
            it = tiers.erase(it);
    }
    return tiers;
}

// Sorts by date and returns the entries in force before the last valid one. With today 2024-06-01
// and the dates none, 2024-01-01, 2024-05-01 and 2024-09-01, valid becomes 3: the first two are
// returned, May stays as the current price and September is not touched.
QList<OV_PricesCleanupWorker::DatedPrice> OV_PricesCleanupWorker::outdatedPrices(QList<DatedPrice> entries,
                                                                                 const QDate &today)
{
    // An entry without a date is older than every dated one.
    std::sort(entries.begin(), entries.end(), [](const DatedPrice &a, const DatedPrice &b) {
        // Two undated entries count as equal. Calling each smaller than the other would break the
        // strict order that std::sort requires.
        if (!a.date.isValid() || !b.date.isValid())
            return !a.date.isValid() && b.date.isValid();
        return a.date < b.date;
    });
    // Counts the leading entries already in force, today included. This works only on the sorted
    // list, where future entries form the tail.
    qsizetype valid = 0;
    while (valid < entries.size() && (!entries.at(valid).date.isValid() || entries.at(valid).date <= today))
        ++valid;
    if (valid <= 1)
        return {};
    return entries.mid(0, valid - 1);
}

// outdatedPrices leaves out just one entry, although a current scale has several. If fewer entries
// of a date are outdated than the date has tiers, the missing one is the current price, and its
// companions are taken back. With three tiers from January and two from May, the list holds three
// and one: 3 < 3 fails, so January goes; 1 < 2 holds, so May stays.
void OV_PricesCleanupWorker::keepCurrentScaleTiers(const QMap<QString, QSet<QString>> &tierDates,
                                                   QList<DatedPrice> &outdated)
{
    QList<DatedPrice> keep;
    for (auto it = tierDates.cbegin(); it != tierDates.cend(); ++it) {
        QList<DatedPrice> ofDate;
        for (const DatedPrice &entry : std::as_const(outdated)) {
            // The format has to match the ISO keys made by scaleTierDates, otherwise no entry
            // would be found for its date.
            if (entry.date.toString(QStringLiteral("yyyy-MM-dd")) == it.key())
                ofDate.append(entry);
        }
        if (!ofDate.isEmpty() && ofDate.size() < it.value().size())
            keep.append(ofDate);
    }
    // Removal waits until each date has been counted, so the counts are taken from the unchanged
    // list.
    for (const DatedPrice &entry : std::as_const(keep))
        outdated.removeOne(entry);
}

// Splits by price type, then article, then country, so a price competes only with prices that
// share all three. The groups come from hashes, so the order of the result is not fixed.
QList<OV_Price> OV_PricesCleanupWorker::outdatedOf(const QList<OV_Price> &prices, const QDate &today)
{
    QList<OV_Price> result;
    const auto byType = groupByPriceType(prices);
    for (auto type = byType.cbegin(); type != byType.cend(); ++type) {
        const bool scaled = type.key() == 1 || type.key() == 3;
        const auto byArticle = groupByArticle(type.value());
        for (const QList<OV_Price> &articlePrices : byArticle) {
            const auto byCountry = groupByCountry(articlePrices);
            for (const QList<OV_Price> &group : byCountry) {
                // A single price has no successor that could replace it.
                if (group.size() < 2)
                    continue;
                const QMap<QString, QSet<QString>> tiers = scaled ? scaleTierDates(group)
                                                                  : QMap<QString, QSet<QString>>();
                QList<DatedPrice> entries;
                for (const OV_Price &price : group)
                    entries.append({price.value(ValidFromField).toDate(), price.value(CountryField).toString(), price});
                QList<DatedPrice> outdated = outdatedPrices(entries, today);
                if (scaled && !outdated.isEmpty() && !tiers.isEmpty())
                    keepCurrentScaleTiers(tiers, outdated);
                for (const DatedPrice &entry : std::as_const(outdated))
                    result.append(entry.price);
            }
        }
    }
    return result;
}

// Each price adds three placeholders in the order article id, sequence, price type, and
// deleteBatch must bind in that order. A count of 2 gives two bracketed conditions joined by OR.
// The count must be at least 1, as the WHERE would otherwise have no condition.
QString OV_PricesCleanupWorker::deleteSql(int count) const
{
    QString sql = QStringLiteral("DELETE FROM Prices WHERE");
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            sql += QStringLiteral(" OR");
        sql += QStringLiteral(" (") + m_articleIdColumn + QStringLiteral(" = ? AND ") + m_sequenceColumn
               + QStringLiteral(" = ? AND ") + m_priceTypeColumn + QStringLiteral(" = ?") + QStringLiteral(" )");
    }
    return sql + QLatin1Char(';');
}

// History rows, deletion and article update belong to one transaction. Each failing step calls
// scope.fail() before it returns, and success is reported only after scope.end() has succeeded.
OV_Result<> OV_PricesCleanupWorker::deleteBatch(Orvelo_DB_Connection &connection, const QList<OV_Price> &batch)
{
    OV_TransactionScope scope(connection);
    Orvelo_Price_Db_Object prices;
    prices.setConnection(connection);
    // History rows first: what is deleted stays readable.
    QList<const OrveloItem *> rows;
    // The list holds pointers into batch, which must stay unchanged while the history rows are
    // written. They share one newly created id.
    for (const OV_Price &price : batch)
        rows.append(&price);
    if (!prices.writeHistoryRows(rows, QUuid::createUuid())) {
        scope.fail();
        return OV_ResultError(tr("Update articles execute error:\n%1").arg(prices.lastError()));
    }
    QSqlQuery query(connection.database());
    if (!query.prepare(deleteSql(int(batch.size())))) {
        scope.fail();
        return OV_ResultError(tr("Prepare error:\n%1").arg(query.lastError().text()));
    }
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    const OV_SqlDriver driver(connection.driverName());
    // Runs on across the prices: the first takes positions 0 to 2, the second 3 to 5.
    int position = 0;
    QList<QUuid> articleIds;
    QSet<QUuid> seen;
    for (const OV_Price &price : batch) {
        const QUuid articleId = OV_SqlDialect::variantToUuid(price.value(ArticleIdField));
        query.bindValue(position++, OV_SqlValue::toSql(QVariant(articleId), QMetaType::QUuid, dialect, driver));
        query.bindValue(position++, price.value(SequenceField).toInt());
        query.bindValue(position++, price.value(PriceTypeField).toInt());
        // An article with several deleted prices is updated once, and a null id is skipped.
        if (!articleId.isNull() && !seen.contains(articleId)) {
            seen.insert(articleId);
            articleIds.append(articleId);
        }
    }
    if (!query.exec()) {
        scope.fail();
        return OV_ResultError(tr("Execute error:\n%1").arg(query.lastError().text()));
    }
    if (!articleIds.isEmpty()) {
        Orvelo_Artikel_Db_Object articles;
        articles.setConnection(connection);
        QList<Orvelo_Artikel> touched;
        bool ok = articles.selectByIds(articleIds, touched, false);
        const QDateTime now = QDateTime::currentDateTime();
        for (Orvelo_Artikel &article : touched) {
            article.setLastChanged(now);
            article.setState(OrveloItem::StateModified, false);
        }
        // If the select failed, saving is skipped, so lastError() below still belongs to the
        // select.
        ok = ok && articles.saveItems(touched);
        if (!ok) {
            scope.fail();
            return OV_ResultError(tr("Update articles execute error:\n%1").arg(articles.lastError()));
        }
    }
    if (!scope.end())
        return OV_ResultError(tr("Execute error:\n%1").arg(scope.lastError()));
    return {};
}

// Listing and deleting have separate try blocks, so the message of an exception names the phase it
// came from. Nothing is deleted until the listing is complete.
void OV_PricesCleanupWorker::cleanUpPrices(Orvelo_DB_Connection connection)
{
    QList<OV_Price> toDelete;
    try {
        const OV_Result<QList<OV_Price>> loaded = loadPrices(connection);
        if (!loaded) {
            emit error(loaded.errorMessage());
            return;
        }
        const QList<OV_Price> &prices = *loaded;
        if (prices.isEmpty()) {
            emit error(tr("No prices were found to be cleaned up."));
            return;
        }
        toDelete = outdatedOf(prices, QDate::currentDate());
    } catch (const std::exception &e) {
        emit error(tr("Error while listing prices from DB: %1").arg(exceptionText(&e)));
        return;
    } catch (...) {
        emit error(tr("Error while listing prices from DB: %1").arg(exceptionText(nullptr)));
        return;
    }
    try {
        emit setLabel(tr("Deleting outdated prices from database..."));
        // Three values per price; a server with a lower limit gets smaller batches.
        const int limit = OV_SqlDialect::dialect(connection.dialectKind()).maxBoundValues();
        // A limit of 2100 bound values gives 700 prices a batch, and a limit of 0 or less leaves
        // batchSize in force. The outer max keeps the step at 1 or more; a step of 0 would divide
        // by zero below.
        const int perBatch = std::max(1, std::min(batchSize, limit > 0 ? limit / 3 : batchSize));
        const qsizetype total = toDelete.size();
        // Rounds up, so 2001 prices at 1000 a batch make 3 batches. With nothing outdated the
        // count is 0, the maximum is still set to 1 and the run ends with finished(0).
        const qsizetype batches = (total + perBatch - 1) / perBatch;
        emit setMax(uint(std::max<qsizetype>(1, batches)));
        uint done = 0;
        uint deleted = 0;
        for (qsizetype from = 0; from < total; from += perBatch) {
            // Checked between batches only, so a started batch is completed. Finished batches stay
            // deleted, which is why the message gives their number. The caller's flag is read
            // through a pointer and must outlive the run.
            if (m_cancelled || (m_externalCancel && *m_externalCancel)) {
                emit error(tr("Cancelled: %1 of %2 outdated prices were deleted.").arg(deleted).arg(total));
                return;
            }
            const QList<OV_Price> batch = toDelete.mid(from, perBatch);
            const OV_Result<> deletion = deleteBatch(connection, batch);
            if (!deletion) {
                const QString batchError = deletion.errorMessage();
                emit error(deleted == 0 ? batchError
                                        : tr("%1\n%2 outdated prices were deleted before.").arg(batchError).arg(deleted));
                return;
            }
            deleted += uint(batch.size());
            emit progress(++done);
        }
        // Brings the progress to its end even if no batch was needed.
        emit setMax(1);
        emit progress(1);
        emit finished(deleted);
    } catch (const std::exception &e) {
        emit error(tr("Error while deleting prices from DB: %1").arg(exceptionText(&e)));
    } catch (...) {
        emit error(tr("Error while deleting prices from DB: %1").arg(exceptionText(nullptr)));
    }
}

// Looks up the client that owns the assortment and runs a local worker for it in the calling
// thread, so the clean-up is over when this returns.
OV_Result<> OV_PricesCleanupWorker::cleanUpForImport(Orvelo_DB_Connection &connection, const QUuid &assortmentId)
{
    QSqlQuery query(connection.database());
    query.prepare(QStringLiteral("SELECT ClientId FROM Assortments WHERE Id = ?"));
    query.bindValue(0, OV_SqlValue::toSql(QVariant(assortmentId), QMetaType::QUuid,
                                          OV_SqlDialect::dialect(connection.dialectKind()),
                                          OV_SqlDriver(connection.driverName())));
    // A query that worked but found no row has no error text; that tells an unknown assortment
    // from a database error.
    if (!query.exec() || !query.next())
        return OV_ResultError(query.lastError().text().isEmpty()
                                  ? tr("The assortment %1 was not found.").arg(assortmentId.toString())
                                  : query.lastError().text());
    OV_PricesCleanupWorker worker;
    worker.setClientId(OV_SqlDialect::variantToUuid(query.value(0)));
    // Ends the select before the worker uses the same connection for its own statements.
    query.finish();
    QString failure;
    // Worker and caller share a thread, so the signal is delivered directly and failure is set
    // before cleanUpPrices returns.
    connect(&worker, &OV_PricesCleanupWorker::error, &worker, [&failure](const QString &message) { failure = message; });
    worker.cleanUpPrices(connection);
    // The empty case is recognised by its message, so this text must stay identical to the one
    // emitted in cleanUpPrices.
    if (failure.isEmpty() || failure == tr("No prices were found to be cleaned up."))
        return {};
    return OV_ResultError(failure);
}
