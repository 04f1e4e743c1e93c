/*
 * Describes the table of import steps to the generic table object. Most columns come from a
 * constant list that defineTable() walks through; the two key columns, the filters and the foreign
 * keys are added by hand around it. The foreign keys tie a step to its profile, its mapping and
 * its action, and they differ in what a deletion does.
 */
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_ForeignKeyDef.h"

#include <QMetaType>

OV_ImportProfileEntry_DB_Object::OV_ImportProfileEntry_DB_Object(QObject *parent)
    : Orvelo_DB_Object<OV_ImportProfileEntry>(parent)
{
    setTableName(QStringLiteral("ImportProfileEntries"));
}

OV_ImportProfileEntry_DB_Object *OV_ImportProfileEntry_DB_Object::instance()
{
    static OV_ImportProfileEntry_DB_Object *object = new OV_ImportProfileEntry_DB_Object;
    return object;
}

void OV_ImportProfileEntry_DB_Object::defineTable()
{
    using E = OV_ImportProfileEntry;
    // One row of the column list below, holding the arguments of one addField() call.
    struct Column
    {
        // Read as Latin-1 in the loop below, so column names must stay within that character set.
        const char *name;
        int fieldId;
        int type;
        // -1 is used for the types that take no text length.
        int length;
        // True gives the column the default false; false means that no default is declared, not
        // that the default is true. Inactive, for example, starts as false, while Mandatory has no
        // default.
        bool defaultFalse;
    };
    // A new column needs a line here and a field id in OV_ImportProfileEntry; the loop below
    // declares the columns in this order, after Id and ProfileId.
    static constexpr Column columns[] = {
        {"ImportPath", E::FieldImportPath, QMetaType::QString, 300, false},
        {"Wildcard", E::FieldWildcard, QMetaType::QString, 100, false},
        {"Action", E::FieldAction, QMetaType::Int, -1, false},
        {"MappingId", E::FieldMappingId, QMetaType::QUuid, -1, false},
        {"AssortmentId", E::FieldAssortmentId, QMetaType::QUuid, -1, false},
        {"Codec", E::FieldCodec, QMetaType::QString, 30, false},
        {"Sequence", E::FieldSequence, QMetaType::Int, -1, false},
        {"Mandatory", E::FieldMandatory, QMetaType::Bool, -1, false},
        {"ImportOptions", E::FieldImportOptions, QMetaType::Int, -1, false},
        {"UpdateAssortmentData", E::FieldUpdateAssortmentData, QMetaType::Bool, -1, false},
        {"CheckCodelistEntries", E::FieldCheckCodelistEntries, QMetaType::Bool, -1, false},
        {"AssortmentNotFromHeader", E::FieldAssortmentNotFromHeader, QMetaType::Bool, -1, false},
        {"Inactive", E::FieldInactive, QMetaType::Bool, -1, true},
        {"XML_Import", E::FieldXmlImport, QMetaType::Bool, -1, true},
        {"ArticleXGroup_Import", E::FieldArticleXGroupImport, QMetaType::Bool, -1, true},
        {"ArticleXGroup_Option", E::FieldArticleXGroupOption, QMetaType::Int, -1, false},
        {"RecoverDeletedArticles", E::FieldRecoverDeletedArticles, QMetaType::Bool, -1, true},
        {"AddLeadingZeros", E::FieldAddLeadingZeros, QMetaType::Bool, -1, true},
        {"DelProdsNotInMaster", E::FieldDelProdsNotInMaster, QMetaType::Bool, -1, true},
        {"DelPackagesByDelBaseProd", E::FieldDelPackagesByDelBaseProd, QMetaType::Bool, -1, true},
        {"Description", E::FieldDescription, QMetaType::QString, 100, false},
        {"Flags", E::FieldFlags, QMetaType::QString, 2500, false},
    };

    OV_TableDef &def = tableDefinition;
    const QString id = QStringLiteral("Id");
    const QString profileId = QStringLiteral("ProfileId");
    def.addPrimaryKeyField(id, E::FieldId, QMetaType::QUuid);
    def.addPrimaryKeyField(profileId, E::FieldProfileId, QMetaType::QUuid);
    for (const Column &column : columns)
        def.addField(QString::fromLatin1(column.name), column.fieldId, column.type, column.length,
                     column.defaultFalse ? QVariant(false) : QVariant());

    def.addUpdateWhere(id, -1);
    // This is the select that OV_ImportProfile_DB_Object::selectProfile() uses to load a profile's
    // steps. No sort order is declared for it, so Sequence does not by itself decide the order of
    // the rows.
    def.addWhere(profileId, -1);
    def.addWhere(id, ByIdAndProfile);
    def.addWhere(profileId, ByIdAndProfile);
    def.addWhere(QStringLiteral("MappingId"), ByMapping);

    // The name set in the constructor becomes the prefix of the constraint names, as in
    // "ImportProfileEntries_ProfileId_fk_1".
    const QString table = def.tableName();
    // Deleting a profile deletes its steps.
    OV_ForeignKeyDef profile(profileId, QStringLiteral("ImportProfiles"), id, OV_ForeignKeyAction::Cascade,
                             OV_ForeignKeyAction::Cascade);
    profile.name = table + QStringLiteral("_ProfileId_fk_1");
    def.addForeignKey(profile);
    // Restrict works the other way round: a mapping can't be deleted while a step uses it, and the
    // same holds for the action below.
    OV_ForeignKeyDef mapping(QStringLiteral("MappingId"), QStringLiteral("Mappings"), id,
                             OV_ForeignKeyAction::Restrict, OV_ForeignKeyAction::Restrict);
    mapping.name = table + QStringLiteral("_MappingId_fk_2");
    def.addForeignKey(mapping);
    OV_ForeignKeyDef action(QStringLiteral("Action"), QStringLiteral("ImportActions"), QStringLiteral("Key"),
                            OV_ForeignKeyAction::Restrict, OV_ForeignKeyAction::Restrict);
    action.name = table + QStringLiteral("_Action_fk_3");
    def.addForeignKey(action);
}
