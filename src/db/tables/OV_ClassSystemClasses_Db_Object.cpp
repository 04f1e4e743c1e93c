#include "db/tables/OV_ClassSystemClasses_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_TableDeclaration.h"
#include <QMetaType>

OV_ClassSystemClasses_Db_Object::OV_ClassSystemClasses_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("sys_class_system_classes"));
}

OV_ClassSystemClasses_Db_Object *OV_ClassSystemClasses_Db_Object::instance()
{
    static OV_ClassSystemClasses_Db_Object *object = new OV_ClassSystemClasses_Db_Object;
    return object;
}

void OV_ClassSystemClasses_Db_Object::defineTable()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), 10306, QMetaType::QUuid);
    def.addField(QStringLiteral("SystemId"), 10307, QMetaType::QUuid);
    def.addField(QStringLiteral("ClassId"), 10308, QMetaType::QString, 50);
    def.addField(QStringLiteral("ParentId"), 10309, QMetaType::QUuid);
    def.addField(QStringLiteral("ClassCode"), 10310, QMetaType::QString, 50);
    def.addField(QStringLiteral("TextId"), 10311, QMetaType::QUuid);
    def.addField(QStringLiteral("Name"), 10312, QMetaType::QString, 250);
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    addEqualWhere(def, 0, {QStringLiteral("Id")});
    addEqualWhere(def, 1, {QStringLiteral("SystemId")});
    addEqualWhere(def, 2, {QStringLiteral("SystemId")});
    addEqualWhere(def, 3, {QStringLiteral("SystemId"), QStringLiteral("ClassCode")});
    addEqualWhere(def, 4, {QStringLiteral("SystemId"), QStringLiteral("ClassId")});
    addEqualWhere(def, 5, {QStringLiteral("SystemId"), QStringLiteral("ParentId")});
    def.addWhere(QString(), 6);
    def.addWhere(QString(), 7);
    def.addWhere(QString(), 8);
    def.addWhere(QString(), 9);
    addEqualWhere(def, 10, {QStringLiteral("SystemId"), QStringLiteral("ClassId")});
    addEqualWhere(def, 11, {QStringLiteral("SystemId"), QStringLiteral("ParentId")});
    addEqualWhere(def, 12, {QStringLiteral("SystemId")});
    addIndex(def, QStringLiteral("_idx_12"), {QStringLiteral("SystemId"), QStringLiteral("ClassId")}, true);
    addIndex(def, QStringLiteral("_idx_14"), {QStringLiteral("SystemId"), QStringLiteral("ClassCode")}, true);
    addIndex(def, QStringLiteral("_idx_13"), {QStringLiteral("SystemId"), QStringLiteral("ParentId")}, false);
    addCascadeKey(def, QStringLiteral("SystemId"), QStringLiteral("sys_class_system"),
                  QStringLiteral("_ClassSystem_fk_a1"));
    addCascadeKey(def, QStringLiteral("ParentId"), QStringLiteral("sys_class_system_classes"),
                  QStringLiteral("_ClassSystemClasses_fk_a1"));
    OV_TableJoin translations = leftJoin(QStringLiteral("sys_class_system_translations"),
                                         QStringLiteral("TextId"), QStringLiteral("Id"),
                                         {{QStringLiteral("Translation"), QMetaType::QString},
                                          {QStringLiteral("ISOLanguageCode"), QMetaType::QString}});
    translations.setField2(QStringLiteral("SystemId"));
    translations.setTableField2(QStringLiteral("SystemId"));
    addJoin(def, {0, 1, 3, 4, 5}, translations);
    OV_TableJoin parent = leftJoin(
        QStringLiteral("sys_class_system_classes"), QStringLiteral("ParentId"), QStringLiteral("Id"),
        {{QStringLiteral("ClassId"), QMetaType::QString}, {QStringLiteral("ClassCode"), QMetaType::QString}},
        QString(), QStringLiteral("cs2"));
    addJoin(def, {2}, parent);
    // The property join serves 7 as it is; its copy with a condition serves 6.
    OV_TableJoin classProperty = leftJoin(QStringLiteral("sys_class_class_x_property"), QStringLiteral("Id"),
                                          QStringLiteral("ClassId"), {});
    OV_TableJoin propertyValue
        = leftJoin(QStringLiteral("sys_class_property_x_value"), QStringLiteral("PropertyId"),
                   QStringLiteral("PropertyId"), {}, QStringLiteral("sys_class_class_x_property"));
    propertyValue.addWhere(QStringLiteral("ValueId"), OV_WhereElement::Equal, QVariant());
    addJoin(def, {7}, classProperty);
    addJoin(def, {7}, propertyValue);
    classProperty.addWhere(QStringLiteral("PropertyId"), OV_WhereElement::Equal, QVariant());
    addJoin(def, {6}, classProperty);
    OV_TableJoin classPropertyValue = leftJoin(QStringLiteral("sys_class_class_x_property_x_value"),
                                               QStringLiteral("Id"), QStringLiteral("ClassId"), {});
    classPropertyValue.addWhere(QStringLiteral("ValueId"), OV_WhereElement::Equal, QVariant());
    addJoin(def, {8}, classPropertyValue);
    OV_TableJoin keyword = leftJoin(QStringLiteral("sys_class_class_x_keyword"), QStringLiteral("Id"),
                                    QStringLiteral("ClassId"), {});
    keyword.addWhere(QStringLiteral("KeywordId"), OV_WhereElement::Equal, QVariant());
    addJoin(def, {9}, keyword);
    translationFieldId = def.fieldId(QStringLiteral("sys_class_system_translations.Translation"));
    isoLanguageCodeFieldId = def.fieldId(QStringLiteral("sys_class_system_translations.ISOLanguageCode"));
}
