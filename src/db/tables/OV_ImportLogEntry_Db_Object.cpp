/*
 * Describes the import log's entry rows to the generic table object: their columns, two select
 * filters with their sort orders, and the link to the run they belong to. The constructor sets the
 * table name, and defineTable() adds the rest to the inherited tableDefinition. Rows are
 * OrveloItem objects, so the header's field ids tie a value to its column.
 */
#include "db/tables/OV_ImportLogEntry_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

using namespace OV_TableDeclaration;

OV_ImportLogEntry_Db_Object::OV_ImportLogEntry_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("ImportLogEntries"));
}

OV_ImportLogEntry_Db_Object *OV_ImportLogEntry_Db_Object::instance()
{
    static OV_ImportLogEntry_Db_Object *object = new OV_ImportLogEntry_Db_Object;
    return object;
}

void OV_ImportLogEntry_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), FieldId, QMetaType::QUuid);
    def.addField(QStringLiteral("ImportLogId"), FieldImportLogId, QMetaType::QUuid);
    def.addField(QStringLiteral("ProfileEntryId"), FieldProfileEntryId, QMetaType::QUuid);
    def.addField(QStringLiteral("Sequence"), FieldSequence, QMetaType::Int);
    def.addField(QStringLiteral("ImportPath"), FieldImportPath, QMetaType::QString, 300);
    def.addField(QStringLiteral("Wildcard"), FieldWildcard, QMetaType::QString, 100);
    def.addField(QStringLiteral("FileName"), FieldFileName, QMetaType::QString, 500);
    def.addField(QStringLiteral("FileFound"), FieldFileFound, QMetaType::Bool, -1, false);
    // No foreign key is declared for MappingId, so an entry does not hold back the deletion of a
    // mapping; MappingName, stored beside it, still tells which one was used.
    def.addField(QStringLiteral("MappingId"), FieldMappingId, QMetaType::QUuid);
    def.addField(QStringLiteral("MappingName"), FieldMappingName, QMetaType::QString, 100);
    def.addField(QStringLiteral("Action"), FieldAction, QMetaType::Int);
    def.addField(QStringLiteral("StartDateTime"), FieldStartDateTime, QMetaType::QDateTime);
    def.addField(QStringLiteral("EndDateTime"), FieldEndDateTime, QMetaType::QDateTime);
    def.addField(QStringLiteral("ChangedArticles"), FieldChangedArticles, QMetaType::Int);
    def.addField(QStringLiteral("ErrorCount"), FieldErrorCount, QMetaType::Int);

    def.addUpdateWhere(QStringLiteral("Id"), -1);
    // Update and select definitions are numbered apart: -1 above finds the row to update by Id,
    // while -1 here selects by ImportLogId.
    def.addWhere(QStringLiteral("ImportLogId"), -1);
    setOrder(def, -1, QStringLiteral("Sequence"), true);
    def.addWhere(QStringLiteral("MappingId"), WhereByMapping);
    setOrder(def, WhereByMapping, QStringLiteral("StartDateTime"), false);

    // Deleting a run from ImportLog deletes its entries too, so nobody has to remove them first.
    addForeignKey(def, QStringLiteral("ImportLogId"), QStringLiteral("ImportLog"), QStringLiteral("_ImportLogId_fk_1"),
                  OV_ForeignKeyAction::Cascade, OV_ForeignKeyAction::Cascade);
}
