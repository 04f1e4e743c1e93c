#pragma once
// The one thread a migration run's stages execute on, one after another, and
// the connection and table objects of that thread (a clone of the base
// connection, made on the thread when the first stage asks for it). A stage
// started without a run makes its own for the time of its run.

#include "db/Orvelo_DB_Connection.h"
#include "eclassmigration/OV_eClassMigration_Tables.h"

#include <QThreadPool>

#include <functional>
#include <memory>

class QRunnable;

class OV_eClassMigration_Run
{
public:
    explicit OV_eClassMigration_Run(const Orvelo_DB_Connection &base = OV_eClassMigration_Tables::mainConnection());
    // Waits for the stages started, then drops the thread's connection.
    ~OV_eClassMigration_Run();
    OV_eClassMigration_Run(const OV_eClassMigration_Run &) = delete;
    OV_eClassMigration_Run &operator=(const OV_eClassMigration_Run &) = delete;

    // Queues the runnable on the run's thread (deleted after its run when
    // it says so).
    void start(QRunnable *runnable);
    bool waitForDone(int msecs = -1);
    // The run thread's tables; only on the run thread.
    OV_eClassMigration_Tables &tables();

    // Calls work with the run's tables (run given) or with tables made for
    // the calling thread for the call.
    static void withTables(OV_eClassMigration_Run *run, const std::function<void(OV_eClassMigration_Tables &)> &work);

private:
    Orvelo_DB_Connection m_base;
    QThreadPool m_pool;
    std::unique_ptr<OV_eClassMigration_Tables> m_tables;
};
