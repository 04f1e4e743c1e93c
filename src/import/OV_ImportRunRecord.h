#pragma once
// Which process runs an import (recorded in its ImportLog row), and the
// repair at each start: a run of this host whose process is gone is marked
// interrupted, with an end time and the reason.

#include "core/items/OV_Result.h"

#include <QString>

class Orvelo_DB_Connection;

namespace OV_ImportRunRecord {

int processId();
QString hostName();
// False while a process of that id lives on this host.
bool processGone(int processId);
// The reason a repaired run is given.
QString interruptedReason();
// Marks the open runs of this host whose process is gone; their number.
OV_Result<int> markInterrupted(Orvelo_DB_Connection &connection);

// After a crash: the change logs that a stored block names (its run's
// process gone from this host) are put in place; the other stray pending
// files of folder (of blocks never stored) are removed. The number of logs
// put in place, or why some could not be: those stay pending, named by
// their run, and a later start tries again.
OV_Result<int> settlePendingLogs(Orvelo_DB_Connection &connection, const QString &folder);

} // namespace OV_ImportRunRecord
