#include "db/OV_TableObjectFactory.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "db/OV_DynamicDbObject.h"
#include "db/Orvelo_DB_BaseObject.h"

namespace OV_TableObjectFactory {

Orvelo_DB_BaseObject *create(const QString &tableName)
{
    Orvelo_DB_BaseObject *object = nullptr;
    if (Orvelo_DB_BaseObject *filed = Orvelo_DB_BaseObject::registeredTableObject(tableName)) {
        object = filed->clone();
    } else if (OV_TableDefRegistry::contains(tableName)) {
        auto *dynamic = new OV_DynamicDbObject();
        dynamic->setTableDef(OV_TableDefRegistry::value(tableName));
        object = dynamic;
    }
    if (object)
        object->setConnection(OV_DataObjectManager::instance()->connection());
    return object;
}

void install()
{
    OV_DataObjectManager::instance()->setDbObjectFactory(&create);
}

} // namespace OV_TableObjectFactory
