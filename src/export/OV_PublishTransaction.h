#pragma once
// One transaction on a thread and connection of its own, for a publication
// whose rows are stored while its file is still being written. Steps run in
// the order they were posted, each on the transaction's OV_PublishStore;
// after the first failing step the others are skipped. Nothing is committed
// before commit(); a transaction destroyed uncommitted is rolled back.
// A poster waits while MaxWaitingSteps steps wait to run.
//
//     OV_PublishTransaction transaction(connection);
//     transaction.post([rows](OV_PublishStore &store) { return store.store(rows, action); });
//     ...
//     QString error = transaction.wait();   // every step so far has run
//     error = transaction.commit();

#include "db/Orvelo_DB_Connection.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class OV_PublishStore;

class OV_PublishTransaction
{
public:
    using Step = std::function<QString(OV_PublishStore &)>;

    // Opens a clone of connection on the transaction's thread.
    explicit OV_PublishTransaction(const Orvelo_DB_Connection &connection);
    ~OV_PublishTransaction();

    OV_PublishTransaction(const OV_PublishTransaction &) = delete;
    OV_PublishTransaction &operator=(const OV_PublishTransaction &) = delete;

    // Steps that wait at most; post() waits while that many do.
    static constexpr std::size_t MaxWaitingSteps = 4;

    void post(Step step);
    // Waits until every posted step has run; the first error, else empty.
    QString wait();
    // Waits, then commits: the first error or the commit's, else empty.
    // When a step failed nothing is committed.
    QString commit();
    // Drops the steps not yet run and rolls back.
    void rollback();
    // Whether a step failed so far (without waiting).
    bool failed() const;

private:
    void work(Orvelo_DB_Connection connection);
    QString end(bool commit);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Step> m_steps;
    bool m_busy = false;
    bool m_ending = false;
    bool m_commit = false;
    bool m_ended = false;
    QString m_error;
    std::thread m_thread;
};
