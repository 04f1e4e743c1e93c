#pragma once
// The connection a call of the class-system manager uses (its own files only).

#include "classsystem/OV_ClassSystemManager.h"
#include "db/OV_TableObjectOn.h"
#include "db/Orvelo_DB_Connection.h"

#include <QSqlDatabase>
#include <QString>
#include <QThread>

#include <memory>

// The connection of one call: the bound connection on its own thread, else a
// clone for the calling thread that is removed when the call ends.
class OV_ClassSystemManager::Connection
{
public:
    Connection(const Orvelo_DB_Connection &bound, QThread *boundThread)
        : m_handle(bound)
    {
        if (QThread::currentThread() == boundThread || bound.connectionName().isEmpty())
            return;
        m_cloneName = m_handle.cloneConnection();
        m_eclassCloneName = m_handle.cloneEclassConnection();
    }
    ~Connection()
    {
        m_handle = Orvelo_DB_Connection();
        for (const QString &name : {m_cloneName, m_eclassCloneName}) {
            if (!name.isEmpty())
                QSqlDatabase::removeDatabase(name);
        }
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    Orvelo_DB_Connection &handle() { return m_handle; }

    // A table object of the process-wide object's table on this connection.
    template<typename Table>
    std::unique_ptr<Table> table()
    {
        return tableObjectOn<Table>(m_handle);
    }

private:
    Orvelo_DB_Connection m_handle;
    QString m_cloneName;
    QString m_eclassCloneName;
};

