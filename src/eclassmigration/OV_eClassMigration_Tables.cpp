/*
 * Gives one thread its own database connection and table objects. The constructor takes the base
 * connection or clones it; each accessor then looks in m_objects and, on the first request, clones
 * the process-wide object, binds it to this connection and keeps it. Tables from the data
 * definitions are found by table name, the others by C++ type, and both kinds share the one map.
 * The returned pointers are owned here and end with this object.
 */
#include "eclassmigration/OV_eClassMigration_Tables.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_DynamicDbObject.h"
#include "db/OV_TableObjectOn.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/tables/OV_ClassSystemCCxPRxVA_Db_Object.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystemDataTypes_Db_Object.h"
#include "db/tables/OV_ClassSystemProperty_Db_Object.h"
#include "db/tables/OV_ClassSystemUnits_Db_Object.h"
#include "db/tables/OV_ClassSystemValue_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "eclassmigration/OV_eClassMigration_Items.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QThread>

Orvelo_DB_Connection OV_eClassMigration_Tables::mainConnection()
{
    return ORV_Db_Controller::instance()->connection();
}

bool OV_eClassMigration_Tables::needsClone()
{
    // Without an application object there is no thread to compare with, so a clone is asked for.
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() != app->thread();
}

OV_eClassMigration_Tables::OV_eClassMigration_Tables(const Orvelo_DB_Connection &base, bool clone)
    : m_connection(base)
{
    if (!clone)
        return;
    m_cloneName = m_connection.cloneConnection();
    if (m_cloneName.isEmpty()) {
        // The second clone is not tried after this failure; m_eclassCloneName stays empty and the
        // destructor skips it.
        m_opened = OV_ResultError(m_connection.lastError());
        return;
    }
    m_eclassCloneName = m_connection.cloneEclassConnection();
}

OV_eClassMigration_Tables::~OV_eClassMigration_Tables()
{
    // The order matters: Qt wants no query or connection handle in use when removeDatabase is
    // called. The table objects go first, then the handle held here is replaced by a default one,
    // and only then are the names removed.
    m_objects.clear();
    m_connection = Orvelo_DB_Connection();
    for (const QString &name : {m_cloneName, m_eclassCloneName}) {
        // Without a clone both names are empty, so the base connection stays registered.
        if (!name.isEmpty())
            QSqlDatabase::removeDatabase(name);
    }
}

Orvelo_DB_BaseObject *OV_eClassMigration_Tables::bind(const QString &key, Orvelo_DB_BaseObject *clone,
                                                      bool classSystem)
{
    // Tested before the map is touched, since m_objects[key] would create an empty slot that later
    // look-ups take for a finished entry.
    if (!clone)
        return nullptr;
    auto &slot = m_objects[key];
    slot = cloneOn(clone, m_connection, classSystem);
    return slot.get();
}

OV_DynamicDbObject *OV_eClassMigration_Tables::table(const QString &tableName)
{
    const auto it = m_objects.find(tableName);
    if (it != m_objects.end())
        return qobject_cast<OV_DynamicDbObject *>(it->second.get());
    Orvelo_DB_BaseObject *shared = OV_DataObjectManager::instance()->getDbObject(tableName);
    auto *dynamic = qobject_cast<OV_DynamicDbObject *>(shared);
    if (!dynamic)
        return nullptr;
    // Either the name prefix or the table's own answer is enough to set the flag that cloneOn
    // gets.
    const bool classSystem = tableName.startsWith(QLatin1String("sys_class_system")) || dynamic->usesEclassDatabase();
    return qobject_cast<OV_DynamicDbObject *>(bind(tableName, dynamic->clone(), classSystem));
}

OV_DynamicDbObject *OV_eClassMigration_Tables::classifications()
{
    return table(OV_eClassMigration::classificationTable());
}

OV_DynamicDbObject *OV_eClassMigration_Tables::attributes()
{
    return table(OV_eClassMigration::attributeTable());
}

OV_DynamicDbObject *OV_eClassMigration_Tables::values()
{
    return table(OV_eClassMigration::valueTable());
}

OV_DynamicDbObject *OV_eClassMigration_Tables::tickets()
{
    return table(OV_eClassMigration::ticketTable());
}

OV_DynamicDbObject *OV_eClassMigration_Tables::jobs()
{
    return table(OV_eClassMigration::jobTable());
}

OV_DynamicDbObject *OV_eClassMigration_Tables::classRules()
{
    return table(OV_eClassMigration::classRuleTable());
}

OV_DynamicDbObject *OV_eClassMigration_Tables::propertyRules()
{
    return table(OV_eClassMigration::propertyRuleTable());
}

template<typename Table>
Table *OV_eClassMigration_Tables::object(bool classSystem)
{
    // The # keeps type keys apart from table names in the shared map. As the key is made from
    // Table itself, the static_cast below meets the type that was stored.
    const QString key = QStringLiteral("#") + QLatin1String(typeid(Table).name());
    const auto it = m_objects.find(key);
    if (it != m_objects.end())
        return static_cast<Table *>(it->second.get());
    return static_cast<Table *>(bind(key, Table::instance()->clone(), classSystem));
}

OV_ClassSystem_Db_Object *OV_eClassMigration_Tables::classSystems()
{
    return object<OV_ClassSystem_Db_Object>(true);
}

OV_ClassSystemClasses_Db_Object *OV_eClassMigration_Tables::classes()
{
    return object<OV_ClassSystemClasses_Db_Object>(true);
}

OV_ClassSystemProperty_Db_Object *OV_eClassMigration_Tables::properties()
{
    return object<OV_ClassSystemProperty_Db_Object>(true);
}

OV_ClassSystemValue_Db_Object *OV_eClassMigration_Tables::propertyValues()
{
    return object<OV_ClassSystemValue_Db_Object>(true);
}

OV_ClassSystemCCxPRxVA_Db_Object *OV_eClassMigration_Tables::classPropertyValues()
{
    return object<OV_ClassSystemCCxPRxVA_Db_Object>(true);
}

OV_ClassSystemUnits_Db_Object *OV_eClassMigration_Tables::units()
{
    return object<OV_ClassSystemUnits_Db_Object>(true);
}

OV_ClassSystemDataTypes_Db_Object *OV_eClassMigration_Tables::dataTypes()
{
    return object<OV_ClassSystemDataTypes_Db_Object>(true);
}

Orvelo_Artikel_Db_Object *OV_eClassMigration_Tables::articles()
{
    // The one typed table bound without the class-system flag.
    return object<Orvelo_Artikel_Db_Object>(false);
}
