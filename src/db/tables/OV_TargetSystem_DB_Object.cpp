#include "db/tables/OV_TargetSystem_DB_Object.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>
#include <QUuid>

using namespace OV_TableDeclaration;

OV_TargetSystem_DB_Object::OV_TargetSystem_DB_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("TargetSystem"));
}

OV_TargetSystem_DB_Object *OV_TargetSystem_DB_Object::instance()
{
    static OV_TargetSystem_DB_Object *object = new OV_TargetSystem_DB_Object;
    return object;
}

void OV_TargetSystem_DB_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), FieldId, QMetaType::QUuid);
    def.addField(QStringLiteral("Type"), FieldType, QMetaType::Int);
    def.addField(QStringLiteral("Name"), FieldName, QMetaType::QString, 50);
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    addNamedIndex(def, QStringLiteral("TargetSystem_type_idx"), {QStringLiteral("Type")}, false);
}

QStringList OV_TargetSystem_DB_Object::fixedNames(int type)
{
    switch (type) {
    case TypeTargetSystem:
        return {QStringLiteral("Shop"), QStringLiteral("Ordercheck"), QStringLiteral("Media")};
    case TypeSubscription:
    case TypeDownload:
        return {QStringLiteral("F_Pricat"), QStringLiteral("F_Mail"), QStringLiteral("F_SINFOS"),
                QStringLiteral("F_CEPFM"), QStringLiteral("F_ORVELOXML")};
    case TypeAttributeGroup:
        return {QStringLiteral("AG_BASIS"),           QStringLiteral("AG_PREIS"),
                QStringLiteral("AG_LOGISTIK"),        QStringLiteral("AG_REFERENZEN"),
                QStringLiteral("AG_MEDIEN"),          QStringLiteral("AG_KLASSIFIKATION"),
                QStringLiteral("AG_STAFFELGRUPPEN"),  QStringLiteral("AG_KALKULATIONSGRUPPEN"),
                QStringLiteral("AG_MARKETINGARTIKEL"), QStringLiteral("AG_GRUPPENSYSTEM"),
                QStringLiteral("AG_ARTIKELGRUPPENZUO"), QStringLiteral("AG_MARKETINGARTIKELZUO")};
    default:
        return {};
    }
}

QList<OrveloItem> OV_TargetSystem_DB_Object::fixedRows()
{
    QList<OrveloItem> rows;
    for (int type : {TypeTargetSystem, TypeSubscription, TypeDownload, TypeAttributeGroup}) {
        for (const QString &name : fixedNames(type)) {
            OrveloItem row;
            row.setValue(FieldId, QUuid::createUuid());
            row.setValue(FieldType, type);
            row.setValue(FieldName, name);
            row.setState(OrveloItem::StateNew, false);
            rows.append(row);
        }
    }
    return rows;
}
