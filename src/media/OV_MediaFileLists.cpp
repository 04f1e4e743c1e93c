/*
 * Reads list files and applies them to media rows, either to delete rows or to stamp them as
 * changed. For deletion, readDeleteList feeds listedRows, which finds the matching keys, and
 * deleteRows removes them; for marking, the names from readFileList go to markListedSources. Names
 * are compared with the database values in memory, exactly and with case, so the statements bind
 * only ids, sequences and the time. Article id and sequence together address a row when writing.
 * Database failures come back as results holding the statement and the driver's message.
 */
#include "media/OV_MediaFileLists.h"

#include "db/OV_SqlValue.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QHash>
#include <QIODevice>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Takes the line by value and drops CR and LF wherever they stand. Otherwise the last field would
// keep its line end: "4001;a.jpg\r\n" would yield a source that equals none in the database.
QString mediaListsLineText(QByteArray line)
{
    line.replace('\n', QByteArray());
    line.replace('\r', QByteArray());
    return QString::fromUtf8(line);
}

// Converts an id to the form the connection's dialect and driver expect. Ids bound in this file go
// through here; variantToUuid is the way back when reading.
QVariant mediaListsUuid(Orvelo_DB_Connection &connection, const QUuid &id)
{
    return OV_SqlValue::toSql(QVariant(id), QMetaType::QUuid, OV_SqlDialect::dialect(connection.dialectKind()),
                              OV_SqlDriver(connection.driverName()));
}

// "Sequence" quoted for the connection's dialect.
QString mediaListsSequence(Orvelo_DB_Connection &connection)
{
    return OV_SqlDialect::dialect(connection.dialectKind()).quote(QStringLiteral("Sequence"));
}

// The most article ids one statement binds.
int mediaListsIdChunk(Orvelo_DB_Connection &connection)
{
    const OV_SqlDriver driver(connection.driverName());
    // At least 1, since listedRows advances by this number and would loop forever on 0. A limit of
    // 2000 with an efficient count of 500 gives 500; an efficient count of 0 means no preference
    // and leaves 2000.
    const int limit = qMax(1, OV_SqlDialect::dialect(connection.dialectKind()).boundValueLimit(driver));
    const int efficient = driver.efficientBoundValues();
    return efficient > 0 ? qMin(efficient, limit) : limit;
}

// Must be called while the query still holds its failure, as it reads the last statement and error
// from it.
OV_Error mediaListsFailed(const QSqlQuery &query)
{
    return OV_ResultError(
        QStringLiteral("Failed executing this sql:\n%1\n%2").arg(query.lastQuery(), query.lastError().text()));
}

} // namespace

namespace OV_MediaFileLists {

DeleteList readDeleteList(QIODevice &device)
{
    DeleteList list;
    bool modeSet = false;
    while (!device.atEnd()) {
        const QStringList fields = mediaListsLineText(device.readLine()).split(QLatin1Char(';'));
        // Splitting an empty text gives one empty field, not an empty list, so blank lines are
        // caught by the second test.
        if (fields.isEmpty() || (fields.size() == 1 && fields.first().isEmpty()))
            continue;
        // The first line kept decides for the whole list: "4001" sets one column, "4001;a.jpg"
        // two. Later lines do not change this; in single-column mode their further fields are
        // ignored.
        if (!modeSet) {
            list.singleColumn = fields.size() == 1;
            modeSet = true;
        }
        list.first.append(fields.at(0));
        // A short line in two-column mode adds to first only, so the two lists can differ in
        // length and must not be paired by index.
        if (!list.singleColumn && fields.size() > 1)
            list.second.append(fields.at(1));
    }
    return list;
}

QStringList readFileList(QIODevice &device)
{
    QStringList names;
    QSet<QString> seen;
    while (!device.atEnd()) {
        const QByteArray line = device.readLine();
        // Cuts at the first semicolon, or takes the whole line without one; trimming also removes
        // the line end. "b.jpg ;x" gives "b.jpg".
        const QString name = QString::fromUtf8(line.left(line.indexOf(';') < 0 ? line.size() : line.indexOf(';')))
                                 .trimmed();
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        names.append(name);
    }
    return names;
}

OV_Result<QList<MediaKey>> listedRows(Orvelo_DB_Connection &connection, const QUuid &assortmentId,
                                      const DeleteList &list)
{
    QSqlDatabase &db = connection.database();
    // The assortment's articles and their base articles.
    QList<QUuid> ids;
    // Several articles can share a base article, and a base may itself be in the assortment.
    // Without this set an id could land in two chunks and its rows would be returned twice. An
    // article without a base yields a null id, which is skipped.
    QSet<QUuid> known;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("SELECT Id, BaseArticleId FROM Article WHERE AssortmentId = ?")))
            return mediaListsFailed(query);
        query.addBindValue(mediaListsUuid(connection, assortmentId));
        if (!query.exec())
            return mediaListsFailed(query);
        while (query.next()) {
            for (int column : {0, 1}) {
                const QUuid id = OV_SqlDialect::variantToUuid(query.value(column));
                if (!id.isNull() && !known.contains(id)) {
                    known.insert(id);
                    ids.append(id);
                }
            }
        }
    }
    const QSet<QString> first(list.first.cbegin(), list.first.cend());
    const QSet<QString> second(list.second.cbegin(), list.second.cend());
    QList<MediaKey> rows;
    const int chunk = mediaListsIdChunk(connection);
    // The statement is prepared anew for each chunk because its number of marks varies: 1200 ids
    // with a chunk of 500 give statements with 500, 500 and 200 marks.
    for (qsizetype from = 0; from < ids.size(); from += chunk) {
        const qsizetype count = qMin<qsizetype>(chunk, ids.size() - from);
        QStringList marks(count, QStringLiteral("?"));
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("SELECT a.Id, a.EAN, m.QUELLE, m.%1 FROM Article a INNER JOIN Medien m "
                                          "ON a.Id = m.ArticleId WHERE a.Id IN (%2)")
                               .arg(mediaListsSequence(connection), marks.join(QLatin1Char(',')))))
            return mediaListsFailed(query);
        for (qsizetype i = from; i < from + count; ++i)
            query.addBindValue(mediaListsUuid(connection, ids.at(i)));
        if (!query.exec())
            return mediaListsFailed(query);
        while (query.next()) {
            const QUuid id = OV_SqlDialect::variantToUuid(query.value(0));
            if (id.isNull())
                continue;
            const QString ean = query.value(1).toString();
            const QString source = query.value(2).toString();
            // The two columns are tested independently, not line by line: with the lines "1;a" and
            // "2;b", a row of article EAN 1 with source b is listed too. An empty list selects
            // nothing.
            const bool listed = list.singleColumn ? first.contains(ean) || first.contains(source)
                                                  : first.contains(ean) && second.contains(source);
            if (listed)
                rows.append({id, query.value(3).toInt()});
        }
    }
    return rows;
}

// Keys without a matching row are no error, as a DELETE that hits nothing succeeds. A failure at
// the third key also undoes the first two.
OV_Result<> deleteRows(Orvelo_DB_Connection &connection, const QList<MediaKey> &rows)
{
    return OV_TransactionScope::run(connection, [&]() -> OV_Result<> {
        QSqlQuery query(connection.database());
        if (!query.prepare(
                QStringLiteral("DELETE FROM Medien WHERE ArticleId = ? AND %1 = ?").arg(mediaListsSequence(connection))))
            return mediaListsFailed(query);
        // The statement is prepared once and run per key. Binding starts again at the first mark
        // after exec, so the order must stay article id, then sequence.
        for (const MediaKey &row : rows) {
            query.addBindValue(mediaListsUuid(connection, row.articleId));
            query.addBindValue(row.sequence);
            if (!query.exec())
                return mediaListsFailed(query);
        }
        return {};
    });
}

OV_Result<MarkResult> markListedSources(Orvelo_DB_Connection &connection, const QUuid &clientId,
                                        const QStringList &names, const QDateTime &time)
{
    MarkResult result;
    QSqlDatabase &db = connection.database();
    // All sources of the client are read once and grouped, which saves a query per name and keeps
    // rows that share a source together.
    QHash<QString, QList<MediaKey>> rowsBySource;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("SELECT m.ArticleId, m.%1, m.QUELLE FROM Medien m INNER JOIN Article a "
                                          "ON a.Id = m.ArticleId INNER JOIN Assortments s ON s.Id = a.AssortmentId "
                                          "WHERE s.ClientId = ?")
                               .arg(mediaListsSequence(connection))))
            return mediaListsFailed(query);
        query.addBindValue(mediaListsUuid(connection, clientId));
        if (!query.exec())
            return mediaListsFailed(query);
        while (query.next())
            rowsBySource[query.value(2).toString()].append(
                {OV_SqlDialect::variantToUuid(query.value(0)), query.value(1).toInt()});
    }
    QList<MediaKey> marked;
    // notFound counts names while marked counts rows: if a has two rows, b one and c none, the
    // result is 3 marked and 1 not found. A name passed twice would count twice; readFileList
    // returns each name once.
    for (const QString &name : names) {
        const auto rows = rowsBySource.constFind(name);
        if (rows == rowsBySource.constEnd())
            ++result.notFound;
        else
            marked.append(rows.value());
    }
    // Nothing to update, so no transaction is opened; the count of names not found is still
    // returned.
    if (marked.isEmpty())
        return result;
    const OV_Result<> updated = OV_TransactionScope::run(connection, [&]() -> OV_Result<> {
        QSqlQuery update(db);
        if (!update.prepare(QStringLiteral("UPDATE Medien SET Changed = ? WHERE ArticleId = ? AND %1 = ?")
                                .arg(mediaListsSequence(connection))))
            return mediaListsFailed(update);
        // Converted once, so all rows of the run carry the same time. It is bound first because
        // SET stands before WHERE in the statement.
        const QVariant stamp = OV_SqlValue::toSql(QVariant(time), QMetaType::QDateTime,
                                                  OV_SqlDialect::dialect(connection.dialectKind()),
                                                  OV_SqlDriver(connection.driverName()));
        for (const MediaKey &row : std::as_const(marked)) {
            update.addBindValue(stamp);
            update.addBindValue(mediaListsUuid(connection, row.articleId));
            update.addBindValue(row.sequence);
            if (!update.exec())
                return mediaListsFailed(update);
        }
        return {};
    });
    if (!updated)
        return updated.error();
    // Set only after the transaction succeeded; on failure the caller gets the error without
    // counts.
    result.marked = int(marked.size());
    return result;
}

} // namespace OV_MediaFileLists
