#pragma once
// The process-wide table object of every fixed table, by table name.

#include <QString>
#include <QStringList>

class Orvelo_DB_BaseObject;

namespace OV_TableObjects {

// The process-wide table object (instance()) of the table, or null when no
// table class is filed under that name.
Orvelo_DB_BaseObject *instance(const QString &tableName);

// Every filed table name.
QStringList names();

} // namespace OV_TableObjects
