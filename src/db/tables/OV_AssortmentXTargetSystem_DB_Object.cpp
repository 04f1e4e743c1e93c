/*
 * Declares the link table "AssortmentXTargetSystem", keyed by assortment and target system with no
 * further columns. The field and filter ids come from the header's enums, so callers and the
 * definition share the same numbers.
 */
#include "db/tables/OV_AssortmentXTargetSystem_DB_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

using namespace OV_TableDeclaration;

OV_AssortmentXTargetSystem_DB_Object::OV_AssortmentXTargetSystem_DB_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("AssortmentXTargetSystem"));
}

OV_AssortmentXTargetSystem_DB_Object *OV_AssortmentXTargetSystem_DB_Object::instance()
{
    static OV_AssortmentXTargetSystem_DB_Object *object = new OV_AssortmentXTargetSystem_DB_Object;
    return object;
}

void OV_AssortmentXTargetSystem_DB_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    const QString assortment = QStringLiteral("AssortmentId");
    const QString target = QStringLiteral("TargetSystemId");
    def.addPrimaryKeyField(assortment, FieldAssortmentId, QMetaType::QUuid);
    def.addPrimaryKeyField(target, FieldTargetSystemId, QMetaType::QUuid);

    def.addUpdateWhere(assortment, -1);
    def.addUpdateWhere(target, -1);
    // The same filter is registered twice: under -1 as the default and under a named id for
    // callers that ask for it.
    def.addWhere(assortment, -1);
    def.addWhere(assortment, WhereByAssortment);
    addEqualWhere(def, WhereLink, {assortment, target});

    addForeignKey(def, assortment, QStringLiteral("Assortments"), QStringLiteral("_AssortmentId_fk_1"),
                  OV_ForeignKeyAction::Cascade, OV_ForeignKeyAction::Cascade);
    // The two sides differ: deleting an assortment removes its links, while a target system cannot
    // be deleted as long as a link refers to it.
    addForeignKey(def, target, QStringLiteral("TargetSystem"), QStringLiteral("_TargetSystemId_fk_1"),
                  OV_ForeignKeyAction::Restrict, OV_ForeignKeyAction::Restrict);
}
