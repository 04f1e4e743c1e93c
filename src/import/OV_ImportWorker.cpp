/*
 * Gives an import job its table objects and its reporting channel. Table objects are made on first
 * request, bound to the current connection and kept for the worker's life; setDbConnection rebinds
 * those that exist. Their failures pass through reportTableError to setJobError, and progress
 * passes through the slots to emitProgress. Both routes name the job by m_jobId, so the id has to
 * be set before work starts.
 */
#include "import/OV_ImportWorker.h"

#include "db/OV_DynamicDbObject.h"
#include "db/tables/OV_TargetSystem_DB_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "core/datadef/OV_TableDefRegistry.h"

#include <QCoreApplication>
#include <QTemporaryFile>

OV_ImportWorker::OV_ImportWorker(QObject *parent)
    : QObject(parent)
{
    OV_WorkerInfo::registerMetaType();
}

OV_ImportWorker::~OV_ImportWorker()
{
    // Logs of a transaction that never ended describe nothing stored.
    endImportLog();
    discardPendingLogs();
    // The hash holds plain pointers that the worker owns; the other table objects sit in
    // unique_ptr members.
    qDeleteAll(m_tableObjects);
}

void OV_ImportWorker::setDbConnection(const Orvelo_DB_Connection &connection)
{
    // Stored first, because the table objects below, and those made later, take their connection
    // from this member.
    m_connection = connection;
    if (m_targetSystemTable)
        m_targetSystemTable->setConnection(m_connection);
    if (m_assortmentTable)
        m_assortmentTable->setConnection(m_connection);
    if (m_articleTable)
        m_articleTable->setConnection(m_connection);
    for (OV_DynamicDbObject *table : std::as_const(m_tableObjects))
        table->setConnection(m_connection);
}

OV_DynamicDbObject *OV_ImportWorker::tableObject(const QString &tableName)
{
    if (OV_DynamicDbObject *existing = m_tableObjects.value(tableName))
        return existing;
    auto *table = new OV_DynamicDbObject;
    table->setTableDef(OV_TableDefRegistry::findOrCreate(tableName));
    table->setConnection(m_connection);
    m_tableObjects.insert(tableName, table);
    return table;
}

Orvelo_Artikel_Db_Object *OV_ImportWorker::articleTable()
{
    if (!m_articleTable) {
        m_articleTable = std::make_unique<Orvelo_Artikel_Db_Object>();
        m_articleTable->setConnection(m_connection);
        // Connected only when the table is created, so repeated calls do not double the progress
        // messages.
        connect(m_articleTable.get(), &Orvelo_DB_BaseObject::itemsToProcess, this,
                &OV_ImportWorker::setDetailMaximum);
        connect(m_articleTable.get(), &Orvelo_DB_BaseObject::itemsProcessed, this,
                &OV_ImportWorker::setDetailValue);
    }
    return m_articleTable.get();
}

Orvelo_Assortment_Db_Object *OV_ImportWorker::assortmentTable()
{
    if (!m_assortmentTable) {
        m_assortmentTable = std::make_unique<Orvelo_Assortment_Db_Object>();
        m_assortmentTable->setConnection(m_connection);
    }
    return m_assortmentTable.get();
}

OV_TargetSystem_DB_Object *OV_ImportWorker::targetSystemTable()
{
    if (!m_targetSystemTable) {
        m_targetSystemTable = std::make_unique<OV_TargetSystem_DB_Object>();
        m_targetSystemTable->setConnection(m_connection);
    }
    return m_targetSystemTable.get();
}

void OV_ImportWorker::forwardArticleProgress()
{
    // A second connect would make each count arrive twice. The detail connections from
    // articleTable stay, so one itemsProcessed(40) gives both a detail message and
    // setProgressValue(40).
    if (m_articleProgressForwarded)
        return;
    m_articleProgressForwarded = true;
    Orvelo_Artikel_Db_Object *table = articleTable();
    connect(table, &Orvelo_DB_BaseObject::itemsToProcess, this, &OV_ImportWorker::setProgressMaximum);
    connect(table, &Orvelo_DB_BaseObject::itemsProcessed, this, &OV_ImportWorker::setProgressValue);
}

bool OV_ImportWorker::targetSystemIds(int type, QHash<QString, QUuid> *ids)
{
    // One select fills the cache for all types, and later calls are answered from memory. Rows
    // added afterwards are not seen; a table without rows is selected again on each call.
    if (m_targetSystemCache.isEmpty()) {
        OV_TargetSystem_DB_Object *table = targetSystemTable();
        QList<OrveloItem> rows;
        if (!table->select(rows, QVariantList())) {
            reportTableError(table->lastError(), table->lastErrorDetail());
            return false;
        }
        for (const OrveloItem &row : std::as_const(rows)) {
            const int rowType = row.value(int(OV_TargetSystem_DB_Object::FieldType)).toInt();
            const QString name = row.value(int(OV_TargetSystem_DB_Object::FieldName)).toString();
            // When two rows share type and name, the later one read replaces the earlier id.
            m_targetSystemCache[rowType].insert(name, row.value(int(OV_TargetSystem_DB_Object::FieldId)).toUuid());
        }
    }
    if (ids)
        *ids = m_targetSystemCache.value(type);
    return true;
}

void OV_ImportWorker::setJobError(const QUuid &jobId, const OV_Error &error)
{
    // The list keeps just the message; the error's detail travels with the signal alone.
    if (m_errorList)
        m_errorList->append(jobErrorRecord(error.message()));
    emit jobError(jobId, error);
}

OV_ImportError OV_ImportWorker::jobErrorRecord(const QString &message)
{
    return OV_ImportError(message, JobErrorCode);
}

void OV_ImportWorker::reportTableError(const QString &message, const QString &detail)
{
    // Goes through the virtual setJobError, so a subclass that overrides it also receives table
    // failures.
    setJobError(m_jobId, OV_Error(message, detail, OV_Error::WorkerErrorCode));
}

void OV_ImportWorker::emitProgress(int type, int value, const QString &text)
{
    emit progressInfo(m_jobId, OV_WorkerInfo(type, text, value));
    // Lets queued calls to this thread's objects, such as setClientId, run in the middle of a job.
    // Worker state may therefore change across any progress call, and a loop should not assume
    // that it stays fixed.
    QCoreApplication::processEvents();
}

void OV_ImportWorker::setDetailStatus(const QString &status)
{
    emitProgress(OV_WorkerInfo::DetailMessage, 0, status);
}

void OV_ImportWorker::setDetailMaximum(int value)
{
    emitProgress(OV_WorkerInfo::DetailMaximum, value);
}

void OV_ImportWorker::setDetailValue(int value)
{
    emitProgress(OV_WorkerInfo::DetailValue, value);
}

void OV_ImportWorker::setMaximum(int value)
{
    emitProgress(OV_WorkerInfo::Maximum, value);
}

void OV_ImportWorker::setValue(int value)
{
    emitProgress(OV_WorkerInfo::Value, value);
}
