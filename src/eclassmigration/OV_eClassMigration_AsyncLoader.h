#pragma once
// Reads migration job tickets, or the jobs of one ticket, on a thread of its
// own (over a clone of the connection it was made with) and hands the rows
// back through queued signals. One loader per request; it may delete itself
// when its thread finishes. Tickets come in the order of their Sequence,
// jobs in the order of their EAN.

#include "core/datadef/OV_DataDef.h"
#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QThread>
#include <QUuid>
#include <QVariantList>

class OV_eClassMigration_Tables;

class OV_eClassMigration_AsyncLoader : public QThread
{
    Q_OBJECT
public:
    enum Mode { LoadTickets = 0, LoadJobs = 1, LoadBoth = 2 };

    explicit OV_eClassMigration_AsyncLoader(int mode);
    // The same on the given connection (cloned on the loader's thread).
    OV_eClassMigration_AsyncLoader(int mode, const Orvelo_DB_Connection &base);
    ~OV_eClassMigration_AsyncLoader() override;

    // The ticket whose jobs mode 1 reads; before start().
    void setJobTicketId(const QUuid &id) { jobTicketId = id; }
    void loadJobTickets(OV_eClassMigration_Tables &tables);
    void loadJobs(OV_eClassMigration_Tables &tables);

    QHash<QString, QVariantList> loadedTicketIds;
    int mode = LoadTickets;
    OV_DataDef ticketsDef;
    OV_DataDef jobsDef;
    QUuid jobTicketId;

Q_SIGNALS:
    void done();
    void returnJobTickets(QList<OrveloItem> tickets);
    void returnJobs(QList<OrveloItem> jobs);

protected:
    void run() override;

private:
    Orvelo_DB_Connection m_base;
};
