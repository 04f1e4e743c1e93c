#include "db/tables/OV_ClassSystemClassXKeywords.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

OV_ClassSystemClassXKeywords::OV_ClassSystemClassXKeywords(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("sys_class_class_x_keyword"));
}

OV_ClassSystemClassXKeywords *OV_ClassSystemClassXKeywords::instance()
{
    static OV_ClassSystemClassXKeywords *object = new OV_ClassSystemClassXKeywords;
    return object;
}

void OV_ClassSystemClassXKeywords::defineTable()
{
    OV_TableDef &def = tableDefinition;
    const QStringList link{QStringLiteral("SystemId"), QStringLiteral("ClassId"), QStringLiteral("KeywordId")};
    def.addPrimaryKeyField(QStringLiteral("Id"), 10306, QMetaType::QUuid);
    def.addField(link.at(0), 10307, QMetaType::QUuid);
    def.addField(link.at(1), 10308, QMetaType::QUuid);
    def.addField(link.at(2), 10309, QMetaType::QUuid);
    def.addWhere(QStringLiteral("Id"), WhereId);
    OV_TableDeclaration::addEqualWhere(def, WhereSystem, link.mid(0, 1));
    OV_TableDeclaration::addEqualWhere(def, WhereSystemClass, link.mid(0, 2));
    OV_TableDeclaration::addEqualWhere(def, WhereSystemClassKeyword, link);
    OV_TableDeclaration::addCascadeKey(def, QStringLiteral("SystemId"), QStringLiteral("sys_class_system"),
                                       QStringLiteral("_ClassSystem_fk_a1"));
    OV_TableDeclaration::addCascadeKey(def, QStringLiteral("ClassId"), QStringLiteral("sys_class_system_classes"),
                                       QStringLiteral("_Class_fk_a1"));
    OV_TableDeclaration::addCascadeKey(def, QStringLiteral("KeywordId"), QStringLiteral("sys_class_system_keywords"),
                                       QStringLiteral("_keyword_fk_a1"));
}
