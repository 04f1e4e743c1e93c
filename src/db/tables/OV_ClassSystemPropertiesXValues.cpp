#include "db/tables/OV_ClassSystemPropertiesXValues.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_ClassSystemJoins.h"
#include "db/tables/OV_TableDeclaration.h"
#include <QMetaType>

OV_ClassSystemPropertiesXValues::OV_ClassSystemPropertiesXValues(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("sys_class_property_x_value"));
}

OV_ClassSystemPropertiesXValues *OV_ClassSystemPropertiesXValues::instance()
{
    static OV_ClassSystemPropertiesXValues *object = new OV_ClassSystemPropertiesXValues;
    return object;
}

void OV_ClassSystemPropertiesXValues::defineTable()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), 10306, QMetaType::QUuid);
    def.addField(QStringLiteral("SystemId"), 10307, QMetaType::QUuid);
    def.addField(QStringLiteral("PropertyId"), 10308, QMetaType::QUuid);
    def.addField(QStringLiteral("ValueId"), 10309, QMetaType::QUuid);
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    addEqualWhere(def, 0, {QStringLiteral("Id")});
    addEqualWhere(def, 1, {QStringLiteral("SystemId")});
    addEqualWhere(def, 2, {QStringLiteral("PropertyId")});
    addEqualWhere(def, 3, {QStringLiteral("SystemId"), QStringLiteral("PropertyId")});
    addEqualWhere(def, 4,
                  {QStringLiteral("SystemId"), QStringLiteral("PropertyId"), QStringLiteral("ValueId")});
    addEqualWhere(def, 5, {QStringLiteral("SystemId"), QStringLiteral("PropertyId")});
    addEqualWhere(def, 6, {QStringLiteral("SystemId"), QStringLiteral("ValueId")});
    addEqualWhere(def, 7,
                  {QStringLiteral("SystemId"), QStringLiteral("PropertyId"), QStringLiteral("ValueId")});
    addIndex(def, QStringLiteral("_idx_12"),
             {QStringLiteral("SystemId"), QStringLiteral("PropertyId"), QStringLiteral("ValueId")}, true);
    OV_ClassSystemJoins::addCascadeKeys(def, {QStringLiteral("SystemId"), QStringLiteral("PropertyId")});
    OV_TableJoin property = leftJoin(QStringLiteral("sys_class_system_properties"),
                                     QStringLiteral("PropertyId"), QStringLiteral("Id"),
                                     {{QStringLiteral("PropertyCode"), QMetaType::QString},
                                      {QStringLiteral("TextId"), QMetaType::QString},
                                      {QStringLiteral("PropertyId"), QMetaType::QString}});
    const OV_TableJoin value = OV_ClassSystemJoins::valueJoin();
    const OV_TableJoin translations
        = OV_ClassSystemJoins::translationJoin(QStringLiteral("sys_class_system_values"), QMetaType::QUuid);
    addJoin(def, {0, 1, 2, 3}, property);
    addJoin(def, {0, 1, 2, 3}, value);
    addJoin(def, {0, 1, 2, 3}, translations);
    valueCodeFieldId = def.fieldId(QStringLiteral("sys_class_system_values.ValueCode"));
    valueNameFieldId = def.fieldId(QStringLiteral("sys_class_system_values.Name"));
    translationFieldId = def.fieldId(QStringLiteral("sys_class_system_translations.Translation"));
    valueIdFieldId = def.fieldId(QStringLiteral("sys_class_system_values.ValueId"));
}
