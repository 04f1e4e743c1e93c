/*
 * Runs the stages on a single worker thread that does not expire, so the tables made there on
 * first use can serve the later stages too.
 */
#include "eclassmigration/OV_eClassMigration_Run.h"

#include <QRunnable>

OV_eClassMigration_Run::OV_eClassMigration_Run(const Orvelo_DB_Connection &base)
    : m_base(base)
{
    m_pool.setMaxThreadCount(1);
    // The thread stays for the run: its connection belongs to it.
    m_pool.setExpiryTimeout(-1);
}

OV_eClassMigration_Run::~OV_eClassMigration_Run()
{
    // Stages still queued may create or use m_tables, so the pointer is looked at only once the
    // pool is idle.
    m_pool.waitForDone();
    if (m_tables) {
        // Dropped on the run thread, which made it.
        m_pool.start([this]() { m_tables.reset(); });
        m_pool.waitForDone();
    }
}

void OV_eClassMigration_Run::start(QRunnable *runnable)
{
    m_pool.start(runnable);
}

bool OV_eClassMigration_Run::waitForDone(int msecs)
{
    return m_pool.waitForDone(msecs);
}

OV_eClassMigration_Tables &OV_eClassMigration_Run::tables()
{
    // No lock guards this test; it relies on the run thread being the sole caller.
    if (!m_tables)
        m_tables = std::make_unique<OV_eClassMigration_Tables>(m_base, true);
    return *m_tables;
}

void OV_eClassMigration_Run::withTables(OV_eClassMigration_Run *run,
                                        const std::function<void(OV_eClassMigration_Tables &)> &work)
{
    if (run) {
        work(run->tables());
        return;
    }
    OV_eClassMigration_Tables own;
    work(own);
}
