/*
 * The import runs on a worker thread with a cloned connection, relays its progress and leaves its
 * outcome in members. These are written without a lock, so they are read after the thread has
 * ended.
 */
#include "import/eclass/OV_EClassDictionaryImportJob.h"

#include <QSqlDatabase>

OV_EClassDictionaryImportJob::OV_EClassDictionaryImportJob(const Orvelo_DB_Connection &connection,
                                                           const QString &fileName, QObject *parent)
    : QThread(parent)
    , m_connection(connection)
    , m_fileName(fileName)
{
}

OV_EClassDictionaryImportJob::~OV_EClassDictionaryImportJob()
{
    // A QThread must not be destroyed while it runs, so this blocks until the import has noticed
    // the flag and run() returns.
    cancel();
    wait();
}

void OV_EClassDictionaryImportJob::run()
{
    Orvelo_DB_Connection own = m_connection;
    const QString cloneName = own.cloneConnection();
    if (cloneName.isEmpty()) {
        m_result = OV_EClassDictionaryImportResult();
        m_result.error = tr("No database connection: %1").arg(own.lastError());
        m_ok = false;
        return;
    }
    {
        OV_EClassDictionaryImport import(own);
        import.setCancelFlag(&m_cancelled);
        connect(&import, &OV_EClassDictionaryImport::progressTextChanged, this,
                &OV_EClassDictionaryImportJob::progressTextChanged, Qt::DirectConnection);
        connect(&import, &OV_EClassDictionaryImport::progressMaximum, this,
                &OV_EClassDictionaryImportJob::progressMaximum, Qt::DirectConnection);
        connect(&import, &OV_EClassDictionaryImport::progressValueChanged, this,
                &OV_EClassDictionaryImportJob::progressValueChanged, Qt::DirectConnection);
        m_ok = import.importFile(m_fileName, m_result);
    }
    own.close();
    // Drops the last handle on the clone, because removeDatabase() expects that no QSqlDatabase of
    // that name is in use.
    own = Orvelo_DB_Connection();
    QSqlDatabase::removeDatabase(cloneName);
}
