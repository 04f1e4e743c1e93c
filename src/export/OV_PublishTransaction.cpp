/*
 * Runs one database transaction on a thread of its own, fed by a bounded queue of steps. post()
 * queues a step, work() takes the steps one by one and runs them on its store, and commit() or
 * rollback() raises the ending flag that lets work() leave its loop. The queue, the flags and the
 * first error are shared under m_mutex, and m_changed wakes both sides. Scope, store and cloned
 * connection stay inside work().
 */
#include "export/OV_PublishTransaction.h"

#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "export/OV_PublishStore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>

// m_thread is declared last, so the mutex, the queue and the flags are constructed before work()
// can touch them.
OV_PublishTransaction::OV_PublishTransaction(const Orvelo_DB_Connection &connection)
    : m_thread([this, connection] { work(connection); })
{
}

OV_PublishTransaction::~OV_PublishTransaction()
{
    // After a commit() this undoes nothing: end() takes its decision from the first call only, and
    // later calls just wait for m_ended.
    rollback();
    m_thread.join();
}

void OV_PublishTransaction::post(Step step)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A poster faster than the store waits: the rows in flight stay
        // bounded, whatever the publication's size.
        m_changed.wait(lock, [this] {
            return m_steps.size() < MaxWaitingSteps || m_ending || m_ended || !m_error.isEmpty();
        });
        // The step is dropped without a word here; the caller learns of an earlier failure from
        // failed(), wait() or commit().
        if (m_ending || m_ended || !m_error.isEmpty())
            return;
        m_steps.push_back(std::move(step));
    }
    m_changed.notify_all();
}

QString OV_PublishTransaction::wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_ended || (m_steps.empty() && !m_busy); });
    return m_error;
}

bool OV_PublishTransaction::failed() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return !m_error.isEmpty();
}

QString OV_PublishTransaction::commit()
{
    return end(true);
}

void OV_PublishTransaction::rollback()
{
    end(false);
}

QString OV_PublishTransaction::end(bool commit)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_ending) {
        m_ending = true;
        m_commit = commit;
        // A commit leaves the queue alone, and work() runs what is in it before it ends. A
        // rollback empties it, but a step already running still finishes first.
        if (!commit)
            m_steps.clear();
        m_changed.notify_all();
    }
    m_changed.wait(lock, [this] { return m_ended; });
    return m_error;
}

void OV_PublishTransaction::work(Orvelo_DB_Connection connection)
{
    // Qt ties a database connection to the thread that created it, so the clone is made here and
    // not in the constructor.
    const QString name = connection.cloneConnection();
    {
        std::optional<OV_TransactionScope> scope;
        std::optional<OV_PublishStore> store;
        if (name.isEmpty()) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_error = QCoreApplication::translate("OV_AssortmentPublisher", "Can not open a database connection: %1")
                          .arg(connection.lastError());
        } else {
            // A publication changes pages in proportion to its articles, all
            // in one transaction: they go to the journal past the dialect's
            // bound, not into this connection's memory.
            connection.addSessionStatements(
                OV_SqlDialect::dialect(connection.dialectKind()).longTransactionStatements());
            scope.emplace(connection);
            store.emplace(connection);
            if (!scope->ok()) {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_error = scope->lastError().isEmpty()
                              ? QCoreApplication::translate("OV_AssortmentPublisher", "The publication's transaction could not begin")
                              : scope->lastError();
            }
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_steps.empty() || m_ending; });
            if (m_steps.empty())
                break;
            Step step = std::move(m_steps.front());
            m_steps.pop_front();
            if (!m_error.isEmpty())
                continue;
            // The step has left the queue but is not done, which m_busy tells wait(). The lock is
            // released meanwhile so that others can post.
            m_busy = true;
            lock.unlock();
            // store has a value here: without a connection m_error was set before the loop, and
            // the check above skips the step.
            const QString error = step(*store);
            lock.lock();
            m_busy = false;
            if (m_error.isEmpty() && !error.isEmpty())
                m_error = error;
            if (!m_error.isEmpty())
                m_steps.clear();
            m_changed.notify_all();
        }
        const bool commit = m_commit && m_error.isEmpty();
        lock.unlock();
        if (scope) {
            if (!commit)
                scope->fail();
            const bool committed = scope->end();
            lock.lock();
            if (commit && !committed && m_error.isEmpty())
                m_error = scope->lastError().isEmpty()
                              ? QCoreApplication::translate("OV_AssortmentPublisher", "The publication could not be committed")
                              : scope->lastError();
            lock.unlock();
        }
        // Store, scope and the local connection go first, because QSqlDatabase::removeDatabase()
        // wants no copy or query of that connection left.
        store.reset();
        scope.reset();
    }
    connection = Orvelo_DB_Connection();
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_ended = true;
    m_changed.notify_all();
}
