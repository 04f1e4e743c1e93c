#include "db/tables/OV_ClassSystemDataTypes_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_TableDeclaration.h"
#include <QMetaType>

OV_ClassSystemDataTypes_Db_Object::OV_ClassSystemDataTypes_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("sys_class_system_datatypes"));
}

OV_ClassSystemDataTypes_Db_Object *OV_ClassSystemDataTypes_Db_Object::instance()
{
    static OV_ClassSystemDataTypes_Db_Object *object = new OV_ClassSystemDataTypes_Db_Object;
    return object;
}

void OV_ClassSystemDataTypes_Db_Object::defineTable()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), 10306, QMetaType::QUuid);
    def.addField(QStringLiteral("SystemId"), 10307, QMetaType::QUuid);
    def.addField(QStringLiteral("DataTypeCode"), 10308, QMetaType::QString, 50);
    def.addField(QStringLiteral("DataType"), 10309, QMetaType::QString, 50);
    addEqualWhere(def, 0, {QStringLiteral("Id")});
    addEqualWhere(def, 1, {QStringLiteral("SystemId")});
    addEqualWhere(def, 2, {QStringLiteral("Id")});
    addIndex(def, QStringLiteral("_idx_12"), {QStringLiteral("SystemId"), QStringLiteral("DataTypeCode")},
             true);
    addCascadeKey(def, QStringLiteral("SystemId"), QStringLiteral("sys_class_system"),
                  QStringLiteral("_ClassSystem_fk_a1"));
}
