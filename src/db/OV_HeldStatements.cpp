/*
 * Drops held statements slot by slot; emptying a slot destroys its whole chain, since each
 * statement owns the one held before it.
 */
#include "db/OV_HeldStatements.h"

#include "db/OV_HeldStatement.h"
#include "db/OV_NativeRows.h"

#include <QSqlQuery>

OV_HeldStatements::OV_HeldStatements() = default;

OV_HeldStatements::~OV_HeldStatements() = default;

void OV_HeldStatements::reset()
{
    insertMulti.reset();
    values.reset();
    rows.reset();
    boundRows.reset();
    updates.reset();
}

void OV_HeldStatements::resetReads()
{
    values.reset();
    rows.reset();
}
