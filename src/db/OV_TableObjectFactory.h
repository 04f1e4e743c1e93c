#pragma once
// The object manager's table-object factory: a copy of the table object filed
// for the table (same class, same table), else a dynamic table object for a
// table known only from its definition; either on the factory's connection.
// The core's object manager declares the factory's type and knows nothing of
// connections; the persistence layer installs this one at start-up.

#include "db/Orvelo_DB_Connection.h"
#include "db/Orvelo_DB_Object.h"

#include <QString>

#include <memory>

class Orvelo_DB_BaseObject;

namespace OV_TableObjectFactory {

// A new table object for the table, owned by the caller; none when the table
// has neither a filed table object nor a registered definition.
Orvelo_DB_BaseObject *create(const QString &tableName);

// A new table object of plain items for the table, from the object manager's
// factory, on the given connection; none when the table has no such object.
std::unique_ptr<Orvelo_DB_Object<OrveloItem>> itemTable(const QString &tableName, const Orvelo_DB_Connection &connection);

// object (owned by the result) as a table object of plain items; none, with
// object deleted, when it is of another kind or null.
std::unique_ptr<Orvelo_DB_Object<OrveloItem>> itemTableOf(Orvelo_DB_BaseObject *object);

// The table objects filed as standing for their table name (the register of
// Orvelo_DB_BaseObject::registerTableObject): create() clones the filed one.
// The register keeps pointers only; the caller owns the objects.
void fileTableObject(const QString &tableName, Orvelo_DB_BaseObject *object);
// The filed table object of a table, or none.
Orvelo_DB_BaseObject *filedTableObject(const QString &tableName);
void unfileTableObject(const QString &tableName);

// Makes create() the object manager's factory.
void install();

// The connection given to the table objects create() makes. The handle is
// kept, not copied: the objects see every change made to it.
Orvelo_DB_Connection connection();
void setConnection(const Orvelo_DB_Connection &connection);

} // namespace OV_TableObjectFactory
