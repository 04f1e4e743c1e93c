#pragma once
// The object manager's table-object factory: a copy of the table object filed
// for the table (same class, same table), else a dynamic table object for a
// table known only from its definition; either on the manager's connection.

#include <QString>

class Orvelo_DB_BaseObject;

namespace OV_TableObjectFactory {

// A new table object for the table, owned by the caller; none when the table
// has neither a filed table object nor a registered definition.
Orvelo_DB_BaseObject *create(const QString &tableName);

// Makes create() the object manager's factory.
void install();

} // namespace OV_TableObjectFactory
