#include "db/tables/OV_ClassSystemCreateTextRule_Db_Object.h"

#include "core/datadef/OV_TableJoin.h"
#include "core/datadef/OV_WhereElement.h"
#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

int OV_ClassSystemCreateTextRule_Db_Object::classCodeFieldId = -1;

OV_ClassSystemCreateTextRule_Db_Object::OV_ClassSystemCreateTextRule_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("sys_class_system_createtext_rules"));
}

OV_ClassSystemCreateTextRule_Db_Object *OV_ClassSystemCreateTextRule_Db_Object::instance()
{
    static OV_ClassSystemCreateTextRule_Db_Object *object = new OV_ClassSystemCreateTextRule_Db_Object;
    return object;
}

void OV_ClassSystemCreateTextRule_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    const QStringList key{QStringLiteral("InternalClassId"), QStringLiteral("Type"), QStringLiteral("LanguageId")};
    def.addPrimaryKeyField(key.at(0), 10306, QMetaType::QUuid);
    def.addPrimaryKeyField(key.at(1), 10307, QMetaType::Int);
    def.addPrimaryKeyField(key.at(2), 10308, QMetaType::Int);
    def.addField(QStringLiteral("Template"), 10309, QMetaType::QString, 800);
    OV_TableDeclaration::addEqualUpdateWhere(def, -1, key);
    def.addWhere(key.at(0), WhereClass);
    def.addWhere(QString(), WhereSystem);
    def.addWhere(key.at(2), WhereSystemLanguage);
    const QString classes = QStringLiteral("sys_class_system_classes");
    OV_TableJoin byClass = OV_TableDeclaration::leftJoin(classes, key.at(0), QStringLiteral("Id"),
                                                         {{QStringLiteral("ClassCode"), QMetaType::QString},
                                                          {QStringLiteral("Name"), QMetaType::QString}});
    byClass.addWhere(QStringLiteral("SystemId"), OV_WhereElement::Equal, QVariant());
    OV_TableDeclaration::addJoin(def, {WhereSystem, WhereSystemLanguage}, byClass);
    classCodeFieldId = def.fieldId(classes + QStringLiteral(".ClassCode"));
    OV_TableDeclaration::addCascadeKey(def, key.at(0), classes, QStringLiteral("_IntClassId_a1"));
    OV_TableDeclaration::addCascadeKey(def, key.at(1), QStringLiteral("sys_class_system_texttypes"),
                                       QStringLiteral("_ClassTextType_Id_a1"));
}
