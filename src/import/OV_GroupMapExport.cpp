/*
 * Exports a group map in three steps: find the map's id, collect its lines in m_lines, write them
 * in one go. A step that fails emits error and ends the run without done. The asynchronous job
 * runs the same worker in a pool thread and relays its signals.
 */
#include "import/OV_GroupMapExport.h"

#include "core/FileHelpers.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "db/OV_DynamicDbObject.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ArticleStatements.h"
#include "import/OV_GroupMapImport.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>

namespace {
namespace groupmapexport {

// The caller owns the object and keeps it while statements run on it: loadLines reads the text of
// a failed statement from it.
std::unique_ptr<OV_DynamicDbObject> table(const QString &name, const Orvelo_DB_Connection &connection)
{
    auto object = std::make_unique<OV_DynamicDbObject>();
    object->setTableDef(OV_TableDefRegistry::findOrCreate(name));
    object->setConnection(connection);
    return object;
}

} // namespace groupmapexport
} // namespace

OV_GroupMapExport::OV_GroupMapExport(const OV_GroupMapExportParams &params, const Orvelo_DB_Connection &connection)
    : m_params(params)
    , m_connection(connection)
{
}

void OV_GroupMapExport::exportGroupMap()
{
    QUuid groupMapId;
    // The lookup comes before the first progress signal, so an assortment without a map reports
    // nothing but the error.
    if (!loadGroupMapId(&groupMapId)) {
        Q_EMIT error(tr("This assortment does not have a group system assigned to!\nPlease first assign a group "
                        "system in the assortment configuration!"));
        return;
    }
    Q_EMIT itemsToProcess(4);
    Q_EMIT itemsProcessed(1);
    Q_EMIT sendLabel(tr("Loading GroupMapId..."));
    Q_EMIT itemsProcessed(2);
    Q_EMIT sendLabel(tr("Loading GroupMapEntries..."));
    if (!loadLines(groupMapId))
        return;
    Q_EMIT itemsProcessed(3);
    Q_EMIT sendLabel(tr("Writing to file..."));
    // join puts no LF after the last line, so one is added. A map without active entries still
    // gives a file with the header line.
    const OV_Result<> saved
        = saveFileContent(m_params.filePath, (m_lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!saved) {
        Q_EMIT error(tr("Cannot open file %1!Error:\n%2").arg(m_params.filePath, saved.errorMessage()));
        return;
    }
    Q_EMIT itemsProcessed(4);
    Q_EMIT sendLabel(tr("Finished"));
    Q_EMIT done();
}

bool OV_GroupMapExport::loadGroupMapId(QUuid *groupMapId)
{
    // The assortment's own map; a failed selection counts as none.
    auto links = groupmapexport::table(QStringLiteral("AssortmentXGroupMap"), m_connection);
    QList<OrveloItem> rows;
    if (!links->select(rows, {QVariant(m_params.assortmentId)}, links->tableDef().whereNumber(QStringLiteral("joinGroupMap")))
        || rows.isEmpty())
        return false;
    *groupMapId = OV_SqlDialect::variantToUuid(rows.last().value(QStringLiteral("GroupMapId")));
    // With several rows the last one has decided. A null id in it counts as no map, so loadLines
    // does not run with a null id.
    return !groupMapId->isNull();
}

bool OV_GroupMapExport::loadLines(const QUuid &groupMapId)
{
    auto entries = groupmapexport::table(QStringLiteral("GroupMapEntry"), m_connection);
    OV_ArticleStatements sql(*entries);
    // The row callback reads these columns by position: 0 is Group, 1 is EAN, 2 is Deleted. Keep
    // both in step.
    const QString select = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                               .arg(sql.quote(QStringLiteral("Group")), sql.quote(QStringLiteral("EAN")),
                                    sql.quote(QStringLiteral("Deleted")), sql.quote(QStringLiteral("GroupMapEntry")),
                                    sql.quote(QStringLiteral("GroupMapId")));
    m_lines = QStringList{OV_GroupMapImport::headerLine()};
    const bool ok = sql.select(QStringLiteral("group map export:"), select, {sql.uuid(groupMapId)},
                               [this](const QSqlQuery &q) {
                                   // A NULL reads as 0 here and the entry is kept; an SQL
                                   // condition such as NOT IN (1, 2) would drop it.
                                   const int deleted = q.value(2).toInt();
                                   if (deleted != 1 && deleted != 2)
                                       m_lines << q.value(0).toString() + QLatin1Char(';') + q.value(1).toString();
                               });
    if (!ok)
        Q_EMIT error(tr("Execute sql error") + QStringLiteral(": ") + entries->lastError());
    return ok;
}

OV_GroupMapExport_Async::OV_GroupMapExport_Async(const OV_GroupMapExportParams &params,
                                                 const Orvelo_DB_Connection &connection)
    : m_params(params)
    , m_connection(connection)
{
    // The job must be created with new and not be touched once the pool has it.
    setAutoDelete(true);
}

void OV_GroupMapExport_Async::run()
{
    // Qt lets an SQL connection be used only in the thread that created it, so the clone is made
    // here and not in the constructor.
    Orvelo_DB_Connection own = m_connection;
    const QString cloneName = own.cloneConnection();
    if (cloneName.isEmpty()) {
        Q_EMIT error(tr("No database connection: %1").arg(own.lastError()));
        return;
    }
    {
        // The inner block destroys the worker, and with it its copy of the connection, before the
        // clone is closed and removed.
        OV_GroupMapExport worker(m_params, own);
        // The job object belongs to the thread that made it, so an automatic connection would
        // queue these signals. The job is deleted right after run(), and queued signals would be
        // lost with it.
        connect(&worker, &OV_GroupMapExport::error, this, &OV_GroupMapExport_Async::error, Qt::DirectConnection);
        connect(&worker, &OV_GroupMapExport::itemsProcessed, this, &OV_GroupMapExport_Async::itemsProcessed,
                Qt::DirectConnection);
        connect(&worker, &OV_GroupMapExport::itemsToProcess, this, &OV_GroupMapExport_Async::itemsToProcess,
                Qt::DirectConnection);
        connect(&worker, &OV_GroupMapExport::sendLabel, this, &OV_GroupMapExport_Async::sendLabel,
                Qt::DirectConnection);
        connect(&worker, &OV_GroupMapExport::done, this, &OV_GroupMapExport_Async::done, Qt::DirectConnection);
        worker.exportGroupMap();
    }
    own.close();
    // removeDatabase needs all users of the connection gone, so the last handle is emptied first.
    own = Orvelo_DB_Connection();
    QSqlDatabase::removeDatabase(cloneName);
}
