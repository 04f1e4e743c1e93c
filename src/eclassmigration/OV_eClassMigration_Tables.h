#pragma once
// The connection and the private table objects one thread of a migration
// works with. Made on the thread that uses it: a clone of the base
// connection for that thread (or the base itself on the application's
// thread when no clone is asked for), and table objects cloned from the
// process-wide ones and bound to it, made on first use. The clone's names
// are removed when the object goes, after its table objects.

#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"

#include <QString>

#include <map>
#include <memory>
#include <typeinfo>

class Orvelo_DB_BaseObject;
class OV_DynamicDbObject;
class OV_ClassSystem_Db_Object;
class OV_ClassSystemClasses_Db_Object;
class OV_ClassSystemProperty_Db_Object;
class OV_ClassSystemValue_Db_Object;
class OV_ClassSystemCCxPRxVA_Db_Object;
class OV_ClassSystemUnits_Db_Object;
class OV_ClassSystemDataTypes_Db_Object;
class Orvelo_Artikel_Db_Object;

class OV_eClassMigration_Tables
{
public:
    // The process-wide connection of the database controller.
    static Orvelo_DB_Connection mainConnection();
    // On the application's thread the base as it is; elsewhere a clone.
    static bool needsClone();

    explicit OV_eClassMigration_Tables(const Orvelo_DB_Connection &base = mainConnection(),
                                       bool clone = needsClone());
    ~OV_eClassMigration_Tables();
    OV_eClassMigration_Tables(const OV_eClassMigration_Tables &) = delete;
    OV_eClassMigration_Tables &operator=(const OV_eClassMigration_Tables &) = delete;

    Orvelo_DB_Connection &connection() { return m_connection; }
    // The failure to open the clone; success when the connection is usable.
    const OV_Result<> &opened() const { return m_opened; }
    bool isOpen() const { return m_opened.ok(); }

    // A table of the data definitions (Classification, MigrationJobs, the
    // rule tables ...); none when the table is not defined.
    OV_DynamicDbObject *table(const QString &tableName);
    OV_DynamicDbObject *classifications();
    OV_DynamicDbObject *attributes();
    OV_DynamicDbObject *values();
    OV_DynamicDbObject *tickets();
    OV_DynamicDbObject *jobs();
    OV_DynamicDbObject *classRules();
    OV_DynamicDbObject *propertyRules();

    // Clones of the class-system and article table objects.
    OV_ClassSystem_Db_Object *classSystems();
    OV_ClassSystemClasses_Db_Object *classes();
    OV_ClassSystemProperty_Db_Object *properties();
    OV_ClassSystemValue_Db_Object *propertyValues();
    OV_ClassSystemCCxPRxVA_Db_Object *classPropertyValues();
    OV_ClassSystemUnits_Db_Object *units();
    OV_ClassSystemDataTypes_Db_Object *dataTypes();
    Orvelo_Artikel_Db_Object *articles();

private:
    template<typename Table>
    Table *object(bool classSystem);
    Orvelo_DB_BaseObject *bind(const QString &key, Orvelo_DB_BaseObject *clone, bool classSystem);

    Orvelo_DB_Connection m_connection;
    QString m_cloneName;
    QString m_eclassCloneName;
    OV_Result<> m_opened;
    std::map<QString, std::unique_ptr<Orvelo_DB_BaseObject>> m_objects;
};
