/*
 * Reads tickets and jobs away from the calling thread: run() opens one set of tables on its own
 * thread, runs the loads its mode asks for and emits done() last. A load whose tables cannot be
 * opened hands back an empty list. The mode and ticket id are plain members read by that thread,
 * so they must be set before start().
 */
#include "eclassmigration/OV_eClassMigration_AsyncLoader.h"

#include "db/OV_DynamicDbObject.h"
#include "eclassmigration/OV_eClassMigration_Items.h"
#include "eclassmigration/OV_eClassMigration_Tables.h"

#include <QMetaType>

OV_eClassMigration_AsyncLoader::OV_eClassMigration_AsyncLoader(int loadMode)
    : OV_eClassMigration_AsyncLoader(loadMode, OV_eClassMigration_Tables::mainConnection())
{
}

OV_eClassMigration_AsyncLoader::OV_eClassMigration_AsyncLoader(int loadMode, const Orvelo_DB_Connection &base)
    : mode(loadMode)
    , ticketsDef(OV_eClassMigration::dataDef(OV_eClassMigration::ticketDefName()))
    , jobsDef(OV_eClassMigration::dataDef(OV_eClassMigration::jobDefName()))
    , m_base(base)
{
    qRegisterMetaType<QList<OrveloItem>>("QList<OrveloItem>");
}

OV_eClassMigration_AsyncLoader::~OV_eClassMigration_AsyncLoader()
{
    wait();
}

void OV_eClassMigration_AsyncLoader::run()
{
    if (mode < LoadTickets || mode > LoadBoth)
        return;
    {
        // The inner block ends the tables before done() tells a receiver that the loader has
        // finished.
        OV_eClassMigration_Tables tables(m_base, true);
        if (mode != LoadJobs)
            loadJobTickets(tables);
        if (mode != LoadTickets)
            loadJobs(tables);
    }
    emit done();
}

void OV_eClassMigration_AsyncLoader::loadJobTickets(OV_eClassMigration_Tables &tables)
{
    if (!loadedTicketIds.isEmpty())
        return;
    QList<OrveloItem> tickets;
    if (OV_DynamicDbObject *table = tables.isOpen() ? tables.tickets() : nullptr)
        table->select(tickets, {}, -1, -1, -1, {QStringLiteral("Sequence")});
    const int idField = OV_eClassMigration::fieldId(ticketsDef, QStringLiteral("Id"));
    // Taking the reference creates the key even when no ticket came, so a second call returns at
    // the guard above and emits nothing.
    QVariantList &ids = loadedTicketIds[QStringLiteral("JobTicketId")];
    for (const OrveloItem &ticket : std::as_const(tickets))
        ids.append(ticket.value(idField));
    emit returnJobTickets(tickets);
}

void OV_eClassMigration_AsyncLoader::loadJobs(OV_eClassMigration_Tables &tables)
{
    QList<OrveloItem> jobs;
    if (OV_DynamicDbObject *table = tables.isOpen() ? tables.jobs() : nullptr)
        table->select(jobs, {QVariant::fromValue(jobTicketId)}, -1, -1, -1, {QStringLiteral("EAN")});
    emit returnJobs(jobs);
}
