#pragma once

#include "db/Orvelo_DB_Connection.h"

// The connection a worker thread's worker runs on: a clone of an open
// connection, made on the worker's own thread, or the caller's connection
// when that is not open, which is never closed here.
class OV_WorkerThreadConnection
{
public:
    // Gives the worker its connection for connection; the clone it replaces
    // is closed once the worker has switched.
    template <class Worker>
    void giveTo(Worker *worker, const Orvelo_DB_Connection &connection)
    {
        Orvelo_DB_Connection previous = m_connection;
        const bool previousCloned = m_cloned;
        m_connection = connection;
        m_cloned = m_connection.isOpen();
        if (m_cloned)
            m_connection.cloneConnection();
        worker->setDbConnection(m_connection);
        if (previousCloned)
            previous.close();
    }

    // Closes the clone if one was made and forgets the connection.
    void release()
    {
        if (m_cloned)
            m_connection.close();
        m_connection = Orvelo_DB_Connection();
        m_cloned = false;
    }

private:
    Orvelo_DB_Connection m_connection;
    bool m_cloned = false;
};
