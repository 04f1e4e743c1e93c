/*
 * Declares the table of measuring units that belong to a class system. It is a plain declaration
 * without joins: the constructor names the table, and defineTable() adds columns, wheres, an index
 * and the key to the owning system. The property table joins it by Id and reads SystemId, UnitId
 * and ShortName by name, so those names have to stay in step with that join.
 */
#include "db/tables/OV_ClassSystemUnits_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_TableDeclaration.h"
#include <QMetaType>

OV_ClassSystemUnits_Db_Object::OV_ClassSystemUnits_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("sys_class_system_units"));
}

OV_ClassSystemUnits_Db_Object *OV_ClassSystemUnits_Db_Object::instance()
{
    static OV_ClassSystemUnits_Db_Object *object = new OV_ClassSystemUnits_Db_Object;
    return object;
}

void OV_ClassSystemUnits_Db_Object::defineTable()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    // The UUID that other tables refer to. UnitId further down is a separate text of up to 50
    // characters, not a reference to this column.
    def.addPrimaryKeyField(QStringLiteral("Id"), 10306, QMetaType::QUuid);
    def.addField(QStringLiteral("SystemId"), 10307, QMetaType::QUuid);
    def.addField(QStringLiteral("StructuredName"), 10308, QMetaType::QString, 255);
    def.addField(QStringLiteral("ShortName"), 10309, QMetaType::QString, 50);
    def.addField(QStringLiteral("Definition"), 10310, QMetaType::QString, 1023);
    def.addField(QStringLiteral("Source"), 10311, QMetaType::QString, 100);
    def.addField(QStringLiteral("Comment"), 10312, QMetaType::QString, 1023);
    def.addField(QStringLiteral("SINotation"), 10313, QMetaType::QString, 50);
    def.addField(QStringLiteral("SIName"), 10314, QMetaType::QString, 255);
    def.addField(QStringLiteral("DINNotaion"), 10315, QMetaType::QString, 50);
    def.addField(QStringLiteral("ECEName"), 10316, QMetaType::QString, 100);
    def.addField(QStringLiteral("ECECode"), 10317, QMetaType::QString, 50);
    def.addField(QStringLiteral("NISTName"), 10318, QMetaType::QString, 255);
    def.addField(QStringLiteral("IECClassification"), 10319, QMetaType::QString, 255);
    def.addField(QStringLiteral("UnitId"), 10320, QMetaType::QString, 50);
    def.addField(QStringLiteral("NameOfDedicatedQuantity"), 10321, QMetaType::QString, 255);
    // Wheres 0 and 3 compare the same column, as do 1 and 2. With no joins here, the pairs do not
    // differ, but each number is an entry point of its own for callers.
    addEqualWhere(def, 0, {QStringLiteral("Id")});
    addEqualWhere(def, 1, {QStringLiteral("SystemId")});
    addEqualWhere(def, 2, {QStringLiteral("SystemId")});
    addEqualWhere(def, 3, {QStringLiteral("Id")});
    // With SystemId in front, the index can also serve wheres 1 and 2, which compare SystemId
    // alone.
    addIndex(def, QStringLiteral("_idx_12"), {QStringLiteral("SystemId"), QStringLiteral("UnitId")}, true);
    addCascadeKey(def, QStringLiteral("SystemId"), QStringLiteral("sys_class_system"),
                  QStringLiteral("_ClassSystem_fk_a1"));
}
