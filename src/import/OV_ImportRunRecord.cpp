/*
 * Repairs what an ended process of this host left behind in the import log table. Both repairs
 * select rows by host name, decide from each row's stored process id whether that process is gone,
 * and write the changed rows back in one update. markInterrupted closes open runs;
 * settlePendingLogs moves the log files that rows name into place, then clears unclaimed pending
 * files from the folder. A table failure ends either one at once with that error.
 */
#include "import/OV_ImportRunRecord.h"

#include "core/FileHelpers.h"
#include "core/OV_PathHelper.h"
#include "core/items/OrveloItem.h"
#include "db/OV_TableFailure.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/tables/OV_ImportLog_Db_Object.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QSysInfo>

namespace OV_ImportRunRecord {

int processId()
{
    return int(QCoreApplication::applicationPid());
}

QString hostName()
{
    // The queries below use this same cut text, so a name of 120 characters is matched on its
    // first 100.
    return QSysInfo::machineHostName().left(100);
}

bool processGone(int id)
{
    // The leading :: is needed: without it the name would find this function again and recurse
    // endlessly.
    return ::processGone(qint64(id));
}

QString interruptedReason()
{
    return QCoreApplication::translate("OV_ImportRunRecord", "interrupted: the process ended before the run finished");
}

OV_Result<int> markInterrupted(Orvelo_DB_Connection &connection)
{
    using G = OV_ImportLog_Db_Object;
    G table;
    table.setConnection(connection);
    QList<OrveloItem> open;
    if (!table.select(open, {hostName(), false}, G::WhereOpenOnHost))
        return OV_TableFailure(table);
    QList<OrveloItem> ended;
    const QDateTime now = QDateTime::currentDateTime();
    for (OrveloItem &run : open) {
        const QVariant id = run.value(int(G::FieldProcessId));
        // A run without a process id cannot be judged and stays open.
        if (id.isNull() || !processGone(id.toInt()))
            continue;
        run.setValue(int(G::FieldEndDateTime), now);
        run.setValue(int(G::FieldEndReason), interruptedReason());
        ended.append(run);
    }
    if (!ended.isEmpty() && !table.update(ended))
        return OV_TableFailure(table);
    return int(ended.size());
}

OV_Result<int> settlePendingLogs(Orvelo_DB_Connection &connection, const QString &folder)
{
    using G = OV_ImportLog_Db_Object;
    int placed = 0;
    G table;
    table.setConnection(connection);
    QList<OrveloItem> named;
    if (!table.select(named, {hostName()}, G::WherePendingLogsOnHost))
        return OV_TableFailure(table);
    QList<OrveloItem> settled;
    // Logs that could not be placed stay pending, named by their run, for a
    // later start.
    QSet<QString> kept;
    const auto canonical = [](const QString &path) { return QFileInfo(path).canonicalFilePath(); };
    QStringList failures;
    for (OrveloItem &run : named) {
        const QVariant id = run.value(int(G::FieldProcessId));
        if (id.isNull() || id.toInt() == processId() || !processGone(id.toInt()))
            continue;
        const QStringList lines = run.value(int(G::FieldPendingLogs)).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList left;
        for (const QString &line : lines) {
            const QStringList paths = line.split(QLatin1Char('\t'));
            // A malformed line, or one whose pending file no longer exists, is dropped from the
            // row and not counted as placed.
            if (paths.size() != 2 || !QFile::exists(paths.at(0)) || !isStrayPendingFile(paths.at(0)))
                continue;
            const OV_Result<QString> moved = OV_PathHelper::placeNewFile(paths.at(0), paths.at(1));
            if (moved) {
                ++placed;
                continue;
            }
            left.append(line);
            kept.insert(canonical(paths.at(0)));
            failures.append(QCoreApplication::translate("OV_ImportWorker", "can not write to logfile : %1: %2")
                                .arg(paths.at(1), moved.errorMessage()));
        }
        // Of three lines, one placed, one failing and one without its file, just the failing line
        // remains; null when none does.
        run.setValue(int(G::FieldPendingLogs), left.isEmpty() ? QVariant() : QVariant(left.join(QLatin1Char('\n'))));
        settled.append(run);
    }
    if (!settled.isEmpty() && !table.update(settled))
        return OV_TableFailure(table);
    if (!folder.isEmpty()) {
        // Runs after the update, so a failed update deletes no file. Canonical paths let a kept
        // file match however its path is spelled.
        for (const QString &path : strayPendingFiles(folder)) {
            if (!kept.contains(canonical(path)))
                QFile::remove(path);
        }
    }
    if (!failures.isEmpty())
        return OV_ResultError(failures.join(QLatin1Char('\n')));
    return placed;
}

} // namespace OV_ImportRunRecord
