/*
 * Deletes detail rows of articles from one table per call. The three clean-up methods only turn
 * their filter into an SQL tail and its values; deleteWithHistory() runs the statements on
 * m_connection, and reportDeletion() turns its result into the bool, error text and row count for
 * the caller. Values are bound by position, so the placeholders in a tail and its filter values
 * must keep the same order.
 */
#include "datastate/OV_CleanUpProducts.h"

#include "datastate/OV_HistoryCopy.h"
#include "core/items/Orvelo_Text.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_SqlValue.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_Text_Db_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "db/tables/Orvelo_Price_Db_Object.h"

#include <QDateTime>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// A count of 3 gives "?,?,?" and 0 gives an empty text; the clean-up code returns before it would
// build an empty IN list.
QString placeholders(qsizetype count)
{
    QString text;
    for (qsizetype i = 0; i < count; ++i)
        text += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return text;
}

} // namespace

OV_CleanUpProducts::OV_CleanUpProducts()
    : m_connection(ORV_Db_Controller::instance()->connection())
{
}

OV_CleanUpProducts::OV_CleanUpProducts(const Orvelo_DB_Connection &connection)
    : m_connection(connection)
{
}

// The ids only set the number of placeholders; their values are bound by the caller. The trailing
// space lets a tail such as "AND ..." follow directly.
QString OV_CleanUpProducts::deleteStatementHead(const QString &tableName, const QList<QUuid> &articleIds)
{
    return QStringLiteral("DELETE FROM ") + tableName + QStringLiteral(" WHERE ArticleId IN (")
           + placeholders(articleIds.size()) + QStringLiteral(") ");
}

int OV_CleanUpProducts::textTypeId(const QString &name)
{
    const auto article = Orvelo_Text::articleTextTypes().constFind(name);
    if (article != Orvelo_Text::articleTextTypes().constEnd())
        return article.value();
    return Orvelo_Text::mediaTextTypes().value(name, -1);
}

bool OV_CleanUpProducts::reportDeletion(const OV_Result<int> &deletion, QString &errorText, int *deleted)
{
    // A failure has no value, so the count becomes 0. errorText is written on failure only and
    // keeps its earlier content on success.
    if (deleted)
        *deleted = deletion.value_or(0);
    if (!deletion)
        errorText = deletion.errorMessage();
    return deletion.ok();
}

OV_Result<int> OV_CleanUpProducts::deleteWithHistory(Orvelo_DB_BaseObject &table, const QString &tail,
                                                     const QVariantList &filterValues, const QList<QUuid> &articleIds)
{
    // Nothing chosen deletes nothing (an empty IN list is no statement).
    if (articleIds.isEmpty())
        return 0;
    // The table must work on the same connection as the scope and the DELETE below, or its
    // statements would fall outside the transaction.
    table.setConnection(m_connection);
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(m_connection.dialectKind());
    const OV_SqlDriver driver(m_connection.driverName());
    OV_HistoryCopy history(table);
    // Created once before the loop, so all chunks of a call share one change in the history.
    const QUuid changeId = QUuid::createUuid();
    const QDateTime changeDate = QDateTime::currentDateTime();
    // Ids per statement within the server's limit of bound values.
    const int limit = dialect.maxBoundValues();
    // With a limit of 999 and one filter value, 999 - 1 - 3 = 995 ids fit into a statement; a
    // limit of 0 or less gives 1000. The lower bound of 1 keeps the chunk loop moving forward.
    const int room = limit > 0 ? limit - int(filterValues.size()) - 3 : 1000;
    const int perStatement = std::max(1, std::min(1000, room));

    QList<QUuid> ids;
    QSet<QUuid> seen;
    // Repeated ids would only use up placeholders; the first occurrence keeps its place.
    for (const QUuid &id : std::as_const(articleIds)) {
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
    OV_TransactionScope scope(m_connection);
    int total = 0;
    // Marks the scope as failed before ending it, so chunks already deleted in this call are
    // undone too.
    const auto fail = [&](const QString &text) -> OV_Result<int> {
        scope.fail();
        scope.end();
        return OV_ResultError(text);
    };
    for (qsizetype from = 0; from < ids.size(); from += perStatement) {
        const QList<QUuid> chunk = ids.mid(from, perStatement);
        QVariantList bound;
        // Ids come first and filter values second, as their placeholders stand in the statement.
        // The same list serves the history copy and the DELETE.
        for (const QUuid &id : chunk)
            bound.append(OV_SqlValue::toSql(QVariant(id), QMetaType::QUuid, dialect, driver));
        for (const QVariant &value : filterValues)
            bound.append(OV_SqlValue::toSql(value, QMetaType::UnknownType, dialect, driver));
        const QString where = QStringLiteral(" WHERE ArticleId IN (") + placeholders(chunk.size())
                              + QStringLiteral(") ") + tail;
        const OV_Result<int> written = history.copy(where, bound, changeId, changeDate);
        if (!written)
            return fail(written.errorMessage());
        const int copied = *written;
        QSqlQuery remove(m_connection.database());
        if (!remove.prepare(deleteStatementHead(table.tableName(), chunk) + tail))
            return fail(remove.lastError().text());
        for (int i = 0; i < bound.size(); ++i)
            remove.bindValue(i, bound.at(i));
        if (!remove.exec())
            return fail(remove.lastError().text());
        const int removed = remove.numRowsAffected();
        // A mismatch means the history would not cover exactly the deleted rows, so everything is
        // rolled back. Qt reports -1 when the driver can't tell the row count; a negative count
        // skips the comparison.
        if (copied >= 0 && removed >= 0 && copied != removed)
            return fail(tr("%1 rows were to be deleted, but %2 were written to the history.").arg(removed).arg(copied));
        total += std::max(0, removed);
    }
    if (!scope.end())
        return OV_ResultError(scope.lastError());
    return total;
}

bool OV_CleanUpProducts::cleanupMedien(QStringList documentTypes, QList<QUuid> articleIds, QString &errorText,
                                       int *deleted)
{
    // No document type means nothing to delete, which counts as success.
    if (documentTypes.isEmpty()) {
        if (deleted)
            *deleted = 0;
        return true;
    }
    QVariantList values;
    for (const QString &type : std::as_const(documentTypes))
        values.append(type);
    Orvelo_Medien_DB_Object table;
    return reportDeletion(deleteWithHistory(table,
                                            QStringLiteral(" AND DOKUMENTART IN (")
                                                + placeholders(documentTypes.size()) + QStringLiteral(");"),
                                            values, articleIds),
                          errorText, deleted);
}

bool OV_CleanUpProducts::cleanupPrices(int priceType, QList<QUuid> articleIds, QString &errorText, int *deleted)
{
    Orvelo_Price_Db_Object table;
    return reportDeletion(deleteWithHistory(table, QStringLiteral(" AND PriceType = ?;"), {priceType}, articleIds),
                          errorText, deleted);
}

bool OV_CleanUpProducts::cleanupTexts(QStringList textTypes, int languageId, QList<QUuid> articleIds,
                                      QString &errorText, int *deleted)
{
    if (textTypes.isEmpty()) {
        if (deleted)
            *deleted = 0;
        return true;
    }
    // The language id leads because its placeholder stands before those of the text types.
    QVariantList values {languageId};
    for (const QString &name : std::as_const(textTypes)) {
        const int id = textTypeId(name);
        // One unknown name rejects the whole call before any statement has run.
        if (id < 0) {
            errorText = tr("Unknown text type: %1").arg(name);
            return false;
        }
        values.append(id);
    }
    OV_Text_Db_Object table;
    return reportDeletion(deleteWithHistory(table,
                                            QStringLiteral(" AND LanguageId = ? AND TextTypeId IN (")
                                                + placeholders(textTypes.size()) + QStringLiteral(");"),
                                            values, articleIds),
                          errorText, deleted);
}
