#pragma once
// One database transaction shared by the nested scopes of a connection.
//
// The outermost scope on a connection begins the transaction; inner scopes
// only join it. A failure in any scope (fail(), or a transaction that could
// not begin) marks the whole transaction failed. When the outermost scope
// ends, the transaction is committed, or rolled back when it failed or the
// commit did not go through. Qt transactions do not nest (MariaDB commits on
// a second BEGIN, SQLite refuses it), so every writer that wants one takes a
// scope instead of calling QSqlDatabase::transaction().
//
// The book-keeping is per connection name and thread-safe; a connection
// itself is used by one thread at a time.
//
//     OV_TransactionScope scope(db);
//     if (!writeRows())
//         scope.fail();
//     return scope.end(); // or let the destructor end it

#include "core/items/OV_Result.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

class Orvelo_DB_Connection;

class OV_TransactionScope
{
public:
    explicit OV_TransactionScope(const QSqlDatabase &db);
    // On the connection's main database (kept alive first).
    explicit OV_TransactionScope(Orvelo_DB_Connection &connection);
    // Runs work in one transaction: work's error (the transaction then rolls
    // back; an error without a text is given one), else the commit's error.
    static OV_Result<> run(Orvelo_DB_Connection &connection, const std::function<OV_Result<>()> &work);
    ~OV_TransactionScope();

    OV_TransactionScope(const OV_TransactionScope &) = delete;
    OV_TransactionScope &operator=(const OV_TransactionScope &) = delete;

    // Marks the whole transaction failed; no effect once this scope ended.
    void fail();
    // False once the transaction failed in any of its scopes. After end():
    // whether the transaction's work stands (committed, or for an inner
    // scope: not failed so far).
    bool ok() const;
    bool isOutermost() const { return m_outermost; }
    // Ends the scope before its destructor does. The outermost scope commits
    // or rolls back. Returns ok(); later calls return the same.
    bool end();
    // Why the transaction could not begin or commit; empty otherwise.
    QString lastError() const { return m_error; }

    // Scopes open on the connection name (0: no transaction).
    static int depth(const QString &connectionName);
    // The connection was opened again while a transaction was running: the
    // server dropped the transaction with the old session. Marks it failed
    // and begins a transaction on the new session, so that the statements
    // still to come are rolled back with it instead of standing on their own.
    static void connectionReopened(QSqlDatabase &db);

private:
    void begin();

    QSqlDatabase m_db;
    QString m_name;
    QString m_error;
    bool m_outermost = false;
    bool m_ended = false;
    bool m_result = false;
};
