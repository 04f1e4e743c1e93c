/*
 * Runs SQL text written by hand on the owner's connection and reports failures through the owner.
 * Single statements go from run() or select() through exec(), which prepares, to bindAndExec(),
 * which binds and executes. The variants for id lists cut the list into chunks, put the markers
 * into a template and stop at the first chunk that fails. No transaction is opened here, so
 * keeping chunks together as all or nothing is up to the caller.
 */
#include "db/tables/OV_ArticleStatements.h"

#include "db/OV_SqlValue.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QDateTime>
#include <QStringList>
#include <QTime>

// The owner is held by reference and has to outlive this object. The driver is determined once
// here, while dialect and database are asked of the owner at each use.
OV_ArticleStatements::OV_ArticleStatements(Orvelo_DB_BaseObject &owner)
    : m_owner(owner)
    , m_driver(owner.connection().driverName())
{
}

QString OV_ArticleStatements::quote(const QString &identifier) const
{
    return m_owner.dialect().quote(identifier);
}

QVariant OV_ArticleStatements::value(const QVariant &value, int type) const
{
    return OV_SqlValue::toSql(value, type, m_owner.dialect(), m_driver);
}

QVariant OV_ArticleStatements::time(const QDateTime &time) const
{
    // MariaDB keeps no milliseconds: every server gets whole seconds.
    QDateTime seconds = time;
    // 10:15:30.987 becomes 10:15:30. Only the time of day is replaced, so an invalid date stays
    // invalid.
    seconds.setTime(QTime(time.time().hour(), time.time().minute(), time.time().second()));
    return value(QVariant(seconds), QMetaType::QDateTime);
}

// The result is the step by which chunks() advances, so it has to be at least 1.
int OV_ArticleStatements::idsPerStatement(int otherValues) const
{
    return m_owner.dialect().keysPerStatement(m_driver, otherValues);
}

QString OV_ArticleStatements::markers(int count)
{
    // A count of 3 gives "?,?,?" and 0 gives an empty text. chunks() makes no empty chunk, so the
    // id methods never ask for 0.
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts.append(QStringLiteral("?"));
    return parts.join(QLatin1Char(','));
}

QVariantList OV_ArticleStatements::idValues(const QList<QUuid> &ids) const
{
    QVariantList values;
    values.reserve(ids.size());
    for (const QUuid &id : ids)
        values.append(uuid(id));
    return values;
}

bool OV_ArticleStatements::exec(QSqlQuery &query, const QString &prefix, const QString &sql,
                                const QVariantList &values)
{
    if (!query.prepare(sql)) {
        m_owner.setSqlError(prefix, query);
        return false;
    }
    return bindAndExec(query, prefix, values);
}

bool OV_ArticleStatements::bindAndExec(QSqlQuery &query, const QString &prefix, const QVariantList &values)
{
    // Values made by value() are in the driver's form already; the rule
    // leaves them as they are and converts any plain text given directly.
    const OV_SqlDialect::Kind server = m_owner.dialect().kind();
    // Value i goes to the marker at position i, counted from 0. A prepared query that is run again
    // needs the full set of values each time, because earlier bindings stay in place.
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), m_driver.bindValue(values.at(i), server), QSql::In);
    if (!query.exec()) {
        m_owner.setSqlError(prefix, query);
        return false;
    }
    return true;
}

bool OV_ArticleStatements::run(const QString &prefix, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(m_owner.connection().database());
    return exec(query, prefix, sql, values);
}

bool OV_ArticleStatements::runForIds(const QString &prefix, const QString &sqlTemplate,
                                     const QVariantList &before, const QList<QUuid> &ids,
                                     const QVariantList &after)
{
    // The fixed values take room from the ids: one value before and two after are passed on as 3.
    const int perStatement = idsPerStatement(int(before.size() + after.size()));
    // Full chunks share one prepared statement: a statement of many markers
    // takes long to prepare (SQLite's is quadratic in them).
    QSqlQuery full(m_owner.connection().database());
    bool fullPrepared = false;
    for (const QList<QUuid> &chunk : chunks(ids, perStatement)) {
        // The template should hold "%1" once, since arg() replaces each occurrence while the ids
        // are bound a single time. Markers for before belong to its left, those for after to its
        // right.
        const QString sql = sqlTemplate.arg(markers(int(chunk.size())));
        // With 1000 ids per statement, 2500 ids run twice through the shared query; the last 500
        // need fewer markers, hence other SQL text and a query of their own.
        if (chunk.size() < perStatement) {
            if (!run(prefix, sql, before + idValues(chunk) + after))
                return false;
            continue;
        }
        if (!fullPrepared && !full.prepare(sql)) {
            m_owner.setSqlError(prefix, full);
            return false;
        }
        fullPrepared = true;
        if (!bindAndExec(full, prefix, before + idValues(chunk) + after))
            return false;
    }
    return true;
}

bool OV_ArticleStatements::select(const QString &prefix, const QString &sql, const QVariantList &values,
                                  const std::function<void(const QSqlQuery &)> &onRow)
{
    QSqlQuery query(m_owner.connection().database());
    // Has to be set before the query executes. The driver need not cache rows then, and onRow can
    // read the current row but not move back.
    query.setForwardOnly(true);
    if (!exec(query, prefix, sql, values))
        return false;
    while (query.next())
        onRow(query);
    return true;
}

bool OV_ArticleStatements::selectForIds(const QString &prefix, const QString &sqlTemplate,
                                        const QVariantList &before, const QList<QUuid> &ids,
                                        const std::function<void(const QSqlQuery &)> &onRow)
{
    const int perStatement = idsPerStatement(int(before.size()));
    // Each chunk is a SELECT of its own: an ORDER BY or an aggregate in the template holds within
    // one chunk only, and rows already handed to onRow are not taken back when a later chunk
    // fails.
    for (const QList<QUuid> &chunk : chunks(ids, perStatement)) {
        if (!select(prefix, sqlTemplate.arg(markers(int(chunk.size()))), before + idValues(chunk), onRow))
            return false;
    }
    return true;
}
