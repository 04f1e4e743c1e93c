#include "core/datadef/OV_TableDefRegistry.h"

#include <QReadWriteLock>

namespace {

struct Registry
{
    QReadWriteLock lock;
    QHash<QString, OV_TableDef> defs;
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

bool OV_TableDefRegistry::contains(const QString &tableName)
{
    QReadLocker locker(&registry().lock);
    return registry().defs.contains(tableName);
}

OV_TableDef OV_TableDefRegistry::value(const QString &tableName)
{
    QReadLocker locker(&registry().lock);
    return registry().defs.value(tableName);
}

OV_TableDef OV_TableDefRegistry::findOrCreate(const QString &tableName)
{
    QWriteLocker locker(&registry().lock);
    auto it = registry().defs.find(tableName);
    if (it == registry().defs.end())
        it = registry().defs.insert(tableName, OV_TableDef());
    return it.value();
}

void OV_TableDefRegistry::insert(const QString &tableName, const OV_TableDef &tableDef)
{
    QWriteLocker locker(&registry().lock);
    registry().defs.insert(tableName, tableDef);
}

QHash<QString, OV_TableDef> OV_TableDefRegistry::all()
{
    QReadLocker locker(&registry().lock);
    return registry().defs;
}

QStringList OV_TableDefRegistry::names()
{
    QReadLocker locker(&registry().lock);
    return registry().defs.keys();
}

void OV_TableDefRegistry::clear()
{
    QWriteLocker locker(&registry().lock);
    registry().defs.clear();
}
