#pragma once
// Deletes rows of a table together with every row that a cascading foreign
// key of a registered table definition leads to them, children first, so
// that the result does not depend on the back end's own cascades (SQLite's
// foreign-key switch, cascade paths a dialect drops). Keys that set null are
// set null; restricting keys are left to the database, which refuses.
// Identifiers come from the table definitions only; values are bound.

#include "core/items/OV_Result.h"

#include <QString>
#include <QVariantList>

class Orvelo_DB_BaseObject;

namespace OV_DependantDelete {

// Deletes the rows of table that meet condition (an SQL condition on that
// table's columns with "?" markers for values) and their dependants, through
// owner's connection and dialect. The caller holds the transaction scope.
// The error carries the failed statement as its detail.
OV_Result<> run(Orvelo_DB_BaseObject &owner, const QString &table, const QString &condition,
                const QVariantList &values);

} // namespace OV_DependantDelete
