/*
 * Keeps prepared statements between calls so that a repeated text need not be prepared again. A
 * slot owns a chain linked through previous; hold finds the wanted entry or makes it and puts it
 * in front, and run then binds and executes that front entry. run tries the reader library's form
 * first and falls back to a QSqlQuery.
 */
#include "db/OV_HeldStatement.h"

#include "db/OV_NativeRows.h"

#include <QSqlDatabase>
#include <QSqlQuery>

OV_HeldStatement::OV_HeldStatement(const QString &sql, const QString &connectionName)
    : sql(sql), connectionName(connectionName)
{
}

// Defaulted here and not in the header, because unique_ptr needs the complete member types to
// delete them and the header only declares them forward.
OV_HeldStatement::~OV_HeldStatement() = default;

bool OV_HeldStatement::holds(const QString &text, const QString &connection, bool own) const
{
    // The two forms of one text count as different entries, so a caller never gets the form it did
    // not ask for.
    return sql == text && connectionName == connection && (native != nullptr) == own;
}

bool OV_HeldStatement::chainHolds(const QString &text, const QString &connection) const
{
    for (const OV_HeldStatement *at = this; at; at = at->previous.get()) {
        if (at->holds(text, connection, false))
            return true;
    }
    return false;
}

std::unique_ptr<OV_HeldStatement> OV_HeldStatement::prepared(std::unique_ptr<OV_HeldStatement> &slot,
                                                             const QString &sql, QSqlDatabase &db, bool own)
{
    auto fresh = std::make_unique<OV_HeldStatement>(sql, db.connectionName());
    if (own) {
        fresh->native = OV_NativeRows::prepare(db, sql);
        if (!fresh->native)
            slot.reset();
        return fresh->native ? std::move(fresh) : nullptr;
    }
    fresh->query = std::make_unique<QSqlQuery>(db);
    fresh->query->setForwardOnly(true);
    if (!fresh->query->prepare(sql)) {
        // The failed query replaces the whole chain, so that the caller can still read its error
        // and text from the slot.
        slot = std::move(fresh);
        return nullptr;
    }
    return fresh;
}

bool OV_HeldStatement::hold(std::unique_ptr<OV_HeldStatement> &slot, const QString &sql, QSqlDatabase &db,
                            bool reuse, int depth, bool own)
{
    const QString connection = db.connectionName();
    // Statements of another connection are never run here.
    if (!reuse || (slot && slot->connectionName != connection))
        slot.reset();
    if (slot && slot->holds(sql, connection, own))
        return true;
    // Counts the front entry, which the loop does not visit; after a full walk kept is the length
    // of the chain.
    int kept = 1;
    for (std::unique_ptr<OV_HeldStatement> *link = slot ? &slot->previous : nullptr; link && *link;
         link = &(*link)->previous, ++kept) {
        if (!(*link)->holds(sql, connection, own))
            continue;
        // The entry is unlinked before it goes in front, so nothing is lost: A, B, C with a hit on
        // C becomes C, A, B.
        std::unique_ptr<OV_HeldStatement> found = std::move(*link);
        *link = std::move(found->previous);
        found->previous = std::move(slot);
        slot = std::move(found);
        return true;
    }
    std::unique_ptr<OV_HeldStatement> fresh = prepared(slot, sql, db, own);
    if (!fresh)
        return false;
    // The least recently used statement goes when depth are held.
    if (kept >= depth && slot) {
        // Leaves depth - 1 entries to make room for the new one. With depth 3 link moves to the
        // second entry and cuts what follows it; with depth 2 it stays on the first.
        std::unique_ptr<OV_HeldStatement> *link = &slot;
        for (int i = 1; i < depth - 1 && (*link)->previous; ++i)
            link = &(*link)->previous;
        if (depth > 1)
            (*link)->previous.reset();
        else
            slot.reset();
    }
    fresh->previous = std::move(slot);
    slot = std::move(fresh);
    return true;
}

bool OV_HeldStatement::run(std::unique_ptr<OV_HeldStatement> &slot, const QString &sql, const QVariantList &values,
                           QSqlDatabase &db, bool reuse, QSqlError &error, QString &failedSql)
{
    if (reuse && OV_NativeRows::runsPrepared(db) && hold(slot, sql, db, true, 2, true)) {
        QSqlError failure;
        // False counts as not run, and the Qt path below takes over. True with a valid failure is
        // the statement's own error and is not tried again.
        if (OV_NativeRows::run(db, *slot->native, values, failure)) {
            if (!failure.isValid())
                return true;
            error = failure;
            failedSql = sql;
            return false;
        }
    }
    if (!hold(slot, sql, db, reuse)) {
        // The error is copied before the reset, since the slot owns the query it comes from.
        error = slot->query->lastError();
        failedSql = slot->query->lastQuery();
        slot.reset();
        return false;
    }
    QSqlQuery &query = *slot->query;
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values.at(i), QSql::In);
    if (query.exec())
        return true;
    error = query.lastError();
    failedSql = query.lastQuery();
    return false;
}
