#include "db/tables/OV_ClassSystemKeywords_Db_Object.h"

#include "core/datadef/OV_TableJoin.h"
#include "core/datadef/OV_WhereElement.h"
#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

const QString OV_ClassSystemKeywords_Db_Object::translationTable = QStringLiteral("sys_class_system_translations");

OV_ClassSystemKeywords_Db_Object::OV_ClassSystemKeywords_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("sys_class_system_keywords"));
}

OV_ClassSystemKeywords_Db_Object *OV_ClassSystemKeywords_Db_Object::instance()
{
    static OV_ClassSystemKeywords_Db_Object *object = new OV_ClassSystemKeywords_Db_Object;
    return object;
}

void OV_ClassSystemKeywords_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), 10306, QMetaType::QUuid);
    def.addField(QStringLiteral("SystemId"), 10307, QMetaType::QUuid);
    def.addField(QStringLiteral("Identifier"), 10308, QMetaType::QString, 50);
    def.addField(QStringLiteral("TextId"), 10309, QMetaType::QUuid);
    def.addField(QStringLiteral("Name"), 10310, QMetaType::QString, 150);
    def.addField(QStringLiteral("KeywordCode"), 10311, QMetaType::QString, 50);
    def.addWhere(QStringLiteral("Id"), WhereIdTranslated);
    def.addWhere(QStringLiteral("SystemId"), WhereSystemTranslated);
    def.addWhere(QString(), WhereClass);
    def.addWhere(QStringLiteral("Id"), WhereId);
    OV_TableDeclaration::addJoin(def, {WhereIdTranslated, WhereSystemTranslated},
                                 OV_TableDeclaration::leftJoin(translationTable, QStringLiteral("TextId"), QStringLiteral("Id"),
                                                               {{QStringLiteral("Translation"), QMetaType::QString},
                                                                {QStringLiteral("ISOLanguageCode"), QMetaType::QString}}));
    OV_TableJoin classLink = OV_TableDeclaration::leftJoin(QStringLiteral("sys_class_class_x_keyword"),
                                                           QStringLiteral("Id"), QStringLiteral("KeywordId"));
    classLink.addWhere(QStringLiteral("ClassId"), OV_WhereElement::Equal, QVariant());
    def.addJoin(WhereClass, classLink);
    OV_TableDeclaration::addIndex(def, QStringLiteral("_idx_24"), {QStringLiteral("SystemId"), QStringLiteral("KeywordCode")}, false);
    OV_TableDeclaration::addCascadeKey(def, QStringLiteral("SystemId"), QStringLiteral("sys_class_system"),
                                       QStringLiteral("_ClassSystem_fk_a1"));
}
