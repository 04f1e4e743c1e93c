#include "db/tables/OV_ClassSystemPropertiesGroups_DB_Object.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

OV_ClassSystemPropertiesGroups_DB_Object::OV_ClassSystemPropertiesGroups_DB_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("sys_class_system_tbr_group"));
}

OV_ClassSystemPropertiesGroups_DB_Object *OV_ClassSystemPropertiesGroups_DB_Object::instance()
{
    static OV_ClassSystemPropertiesGroups_DB_Object *object = new OV_ClassSystemPropertiesGroups_DB_Object;
    return object;
}

void OV_ClassSystemPropertiesGroups_DB_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    const QString group = QStringLiteral("GroupId");
    const QString language = QStringLiteral("GroupLang");
    const QString system = QStringLiteral("SystemId");
    def.addPrimaryKeyField(group, 10306, QMetaType::Int);
    def.addPrimaryKeyField(language, 10307, QMetaType::QString, 5);
    def.addPrimaryKeyField(system, 10310, QMetaType::QString, 80);
    def.addField(QStringLiteral("GroupName"), 10308, QMetaType::QString, 250);
    def.addField(QStringLiteral("GroupTemplate"), 10309, QMetaType::QString, 4000);
    OV_TableDeclaration::addEqualWhere(def, WhereGroup, {group});
    OV_TableDeclaration::addEqualWhere(def, WhereGroupLanguage, {group, language});
    OV_TableDeclaration::addEqualWhere(def, WhereGroupLanguageSystem, {group, language, system});
    OV_TableDeclaration::addEqualWhere(def, WhereLanguageSystem, {language, system});
    OV_TableDeclaration::addEqualWhere(def, WhereLanguage, {language});
    OV_TableDeclaration::addEqualWhere(def, WhereSystem, {system});
}
