#pragma once
// The process-wide registry table name -> table definition, shared by the
// object manager and every table object. Guarded by a lock; definitions are
// handed out as handles (copies share the registered record).

#include "core/datadef/OV_TableDef.h"

#include <QHash>
#include <QString>
#include <QStringList>

class OV_TableDefRegistry
{
public:
    static bool contains(const QString &tableName);
    // The registered definition, or a fresh empty one (not registered).
    static OV_TableDef value(const QString &tableName);
    // The registered definition; a fresh empty one is registered first when
    // the name is missing (what a table object does when it names its table).
    static OV_TableDef findOrCreate(const QString &tableName);
    // Files the definition under the name, replacing an entry of that name.
    static void insert(const QString &tableName, const OV_TableDef &tableDef);
    static QHash<QString, OV_TableDef> all();
    static QStringList names();
    // Forgets every entry (used when the data model is reset).
    static void clear();
};
