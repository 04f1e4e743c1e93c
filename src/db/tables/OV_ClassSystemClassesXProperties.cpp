#include "db/tables/OV_ClassSystemClassesXProperties.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_ClassSystemJoins.h"
#include "db/tables/OV_TableDeclaration.h"
#include <QMetaType>

OV_ClassSystemClassesXProperties::OV_ClassSystemClassesXProperties(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("sys_class_class_x_property"));
}

OV_ClassSystemClassesXProperties *OV_ClassSystemClassesXProperties::instance()
{
    static OV_ClassSystemClassesXProperties *object = new OV_ClassSystemClassesXProperties;
    return object;
}

void OV_ClassSystemClassesXProperties::defineTable()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), 10306, QMetaType::QUuid);
    def.addField(QStringLiteral("SystemId"), 10307, QMetaType::QUuid);
    def.addField(QStringLiteral("ClassId"), 10308, QMetaType::QUuid);
    def.addField(QStringLiteral("PropertyId"), 10309, QMetaType::QUuid);
    def.addField(QStringLiteral("Mandatory"), 10310, QMetaType::Bool);
    def.addField(QStringLiteral("Group"), 10311, QMetaType::QString, 20);
    def.addField(QStringLiteral("Sequence"), 10312, QMetaType::Int);
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    addEqualWhere(def, 0, {QStringLiteral("Id")});
    addEqualWhere(def, 1, {QStringLiteral("SystemId")});
    addEqualWhere(def, 2,
                  {QStringLiteral("SystemId"), QStringLiteral("ClassId"), QStringLiteral("PropertyId")});
    addEqualWhere(def, 3,
                  {QStringLiteral("SystemId"), QStringLiteral("ClassId"), QStringLiteral("PropertyId")});
    addEqualWhere(def, 4, {QStringLiteral("SystemId"), QStringLiteral("ClassId")});
    addEqualWhere(def, 5, {QStringLiteral("ClassId")});
    addEqualWhere(def, 6, {QStringLiteral("SystemId"), QStringLiteral("ClassId")});
    addEqualWhere(def, 7, {QStringLiteral("SystemId"), QStringLiteral("PropertyId")});
    addEqualWhere(def, 8,
                  {QStringLiteral("SystemId"), QStringLiteral("ClassId"), QStringLiteral("PropertyId")});
    addIndex(def, QStringLiteral("_idx_12"),
             {QStringLiteral("SystemId"), QStringLiteral("ClassId"), QStringLiteral("PropertyId")}, true);
    OV_ClassSystemJoins::addCascadeKeys(def, {QStringLiteral("SystemId"), QStringLiteral("ClassId"),
                                              QStringLiteral("PropertyId")});
    OV_TableJoin property = leftJoin(QStringLiteral("sys_class_system_properties"),
                                     QStringLiteral("PropertyId"), QStringLiteral("Id"),
                                     {{QStringLiteral("PropertyCode"), QMetaType::QString},
                                      {QStringLiteral("PropertyId"), QMetaType::QString},
                                      {QStringLiteral("Name"), QMetaType::QString},
                                      {QStringLiteral("TextId"), QMetaType::QUuid},
                                      {QStringLiteral("UnitId"), QMetaType::QUuid},
                                      {QStringLiteral("DataTypeId"), QMetaType::QUuid},
                                      {QStringLiteral("Multivalent"), QMetaType::Bool},
                                      {QStringLiteral("Length"), QMetaType::QString}});
    const OV_TableJoin translations
        = OV_ClassSystemJoins::translationJoin(QStringLiteral("sys_class_system_properties"), QMetaType::QString);
    addJoin(def, {0, 1, 2, 4, 5}, property);
    addJoin(def, {0, 1, 2, 4, 5}, translations);
    propertyCodeFieldId = def.fieldId(QStringLiteral("sys_class_system_properties.PropertyCode"));
    propertyNameFieldId = def.fieldId(QStringLiteral("sys_class_system_properties.Name"));
    translationFieldId = def.fieldId(QStringLiteral("sys_class_system_translations.Translation"));
    unitIdFieldId = def.fieldId(QStringLiteral("sys_class_system_properties.UnitId"));
    dataTypeIdFieldId = def.fieldId(QStringLiteral("sys_class_system_properties.DataTypeId"));
    multivalentFieldId = def.fieldId(QStringLiteral("sys_class_system_properties.Multivalent"));
    lengthFieldId = def.fieldId(QStringLiteral("sys_class_system_properties.Length"));
}
