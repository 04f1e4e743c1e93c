#include "import/OV_ImportRunRecord.h"

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/tables/OV_ImportLog_Db_Object.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace OV_ImportRunRecord {

int processId()
{
    return int(::getpid());
}

QString hostName()
{
    return QSysInfo::machineHostName().left(100);
}

bool processGone(int id)
{
    if (id <= 0)
        return false;
    return ::kill(pid_t(id), 0) != 0 && errno == ESRCH;
}

QString interruptedReason()
{
    return QCoreApplication::translate("OV_ImportRunRecord", "interrupted: the process ended before the run finished");
}

QString markInterrupted(Orvelo_DB_Connection &connection, int *marked)
{
    using G = OV_ImportLog_Db_Object;
    if (marked)
        *marked = 0;
    G table;
    table.setConnection(connection);
    QList<OrveloItem> open;
    if (!table.select(open, {hostName(), false}, G::WhereOpenOnHost))
        return table.lastError();
    QList<OrveloItem> ended;
    const QDateTime now = QDateTime::currentDateTime();
    for (OrveloItem &run : open) {
        const QVariant id = run.value(int(G::FieldProcessId));
        if (id.isNull() || !processGone(id.toInt()))
            continue;
        run.setValue(int(G::FieldEndDateTime), now);
        run.setValue(int(G::FieldEndReason), interruptedReason());
        ended.append(run);
    }
    if (!ended.isEmpty() && !table.update(ended))
        return table.lastError();
    if (marked)
        *marked = int(ended.size());
    return QString();
}

} // namespace OV_ImportRunRecord
