/*
 * Reads the table's last error at the moment of the call, with a translated fallback text, so both
 * functions belong directly after the failed operation, before another one overwrites its error.
 */
#include "db/OV_TableFailure.h"

#include "db/Orvelo_DB_BaseObject.h"

#include <QCoreApplication>

OV_Error OV_TableFailure(const Orvelo_DB_BaseObject &table, const QString &withoutText)
{
    QString text = table.lastError();
    if (text.isEmpty())
        text = withoutText.isEmpty()
                   ? QCoreApplication::translate("OV_TableFailure", "The operation on %1 failed").arg(table.tableName())
                   : withoutText;
    return OV_ResultError(text, table.lastErrorDetail());
}

OV_Result<> OV_TableResult(bool ok, const Orvelo_DB_BaseObject &table)
{
    if (ok)
        return {};
    return OV_TableFailure(table);
}
