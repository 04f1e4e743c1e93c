/*
 * Declares the table "ValidationDefEntry", which stores checks that belong to a validation group.
 * The select definitions are the checks of one group, which is the default, and a single check by
 * Id without its error text. A foreign key on GroupId ties each check to its row in
 * "ValidationGroup".
 */
#include "db/tables/OV_ValidationDefEntry_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

using namespace OV_TableDeclaration;

OV_ValidationDefEntry_Db_Object::OV_ValidationDefEntry_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("ValidationDefEntry"));
}

OV_ValidationDefEntry_Db_Object *OV_ValidationDefEntry_Db_Object::instance()
{
    static OV_ValidationDefEntry_Db_Object *object = new OV_ValidationDefEntry_Db_Object;
    return object;
}

void OV_ValidationDefEntry_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), FieldId, QMetaType::QUuid);
    def.addField(QStringLiteral("GroupId"), FieldGroupId, QMetaType::QUuid);
    def.addField(QStringLiteral("Name"), FieldName, QMetaType::QString, 45);
    def.addField(QStringLiteral("Domaine"), FieldDomaine, QMetaType::QString, 25);
    def.addField(QStringLiteral("Description"), FieldDescription, QMetaType::QString, 250);
    def.addField(QStringLiteral("ConfigData"), FieldConfigData, QMetaType::QByteArray);
    def.addField(QStringLiteral("ErrorMessage"), FieldErrorMessage, QMetaType::QString, 250);

    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addWhere(QStringLiteral("GroupId"), -1);
    // The reduced list is the full list minus its last field, so ErrorMessage has to stay the last
    // column added above. With the seven columns here, six remain, Id to ConfigData. A column
    // added after ErrorMessage would be dropped in its place.
    QList<OV_SqlField> withoutMessage = def.fields();
    withoutMessage.removeLast();
    def.setSelectFields(WhereWithoutErrorMessage, withoutMessage);
    def.addWhere(QStringLiteral("Id"), WhereWithoutErrorMessage);

    addForeignKey(def, QStringLiteral("GroupId"), QStringLiteral("ValidationGroup"), QStringLiteral("_ValGroupId_fk_a1"),
                  OV_ForeignKeyAction::Cascade, OV_ForeignKeyAction::Cascade);
    addNamedIndex(def, QStringLiteral("ValidationDefEntry_Name_idx_1"), {QStringLiteral("Name")}, false);
}
