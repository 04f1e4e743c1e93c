#pragma once
// A table object's failed operation as an error: its last error text and
// detail. A failure that left no text still fails, with a text that names
// the table (or the caller's own text).

#include "core/items/OV_Result.h"

#include <QString>

class Orvelo_DB_BaseObject;

OV_Error OV_TableFailure(const Orvelo_DB_BaseObject &table, const QString &withoutText = QString());

// Success when ok, else the table's failure.
OV_Result<> OV_TableResult(bool ok, const Orvelo_DB_BaseObject &table);
