#include "db/tables/OV_TargetSystemToValidationProfile_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_TableDeclaration.h"
#include <QMetaType>

OV_TargetSystemToValidationProfile_Db_Object::OV_TargetSystemToValidationProfile_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OV_TargetSystemToValidationProfile>(parent)
{
    setTableName(QStringLiteral("TargetSystemToValidationProfile"));
}

OV_TargetSystemToValidationProfile_Db_Object *OV_TargetSystemToValidationProfile_Db_Object::instance()
{
    static OV_TargetSystemToValidationProfile_Db_Object *object
        = new OV_TargetSystemToValidationProfile_Db_Object;
    return object;
}

void OV_TargetSystemToValidationProfile_Db_Object::defineTable()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("TargetSystemId"), 10306, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("ValidationProfileId"), 10307, QMetaType::QUuid);
    def.addUpdateWhere(QStringLiteral("TargetSystemId"), -1);
    def.addUpdateWhere(QStringLiteral("ValidationProfileId"), -1);
    addEqualWhere(def, 1, {QStringLiteral("TargetSystemId")});
    addEqualWhere(def, 0, {QStringLiteral("TargetSystemId"), QStringLiteral("ValidationProfileId")});
    addCascadeKey(def, QStringLiteral("TargetSystemId"), QStringLiteral("TargetSystem"),
                  QStringLiteral("_TargetSystemId_fk_a1"));
    addCascadeKey(def, QStringLiteral("ValidationProfileId"), QStringLiteral("ValidationProfileEntry"),
                  QStringLiteral("_ValProfileId_fk_a2"));
}
