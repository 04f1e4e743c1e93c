/*
 * Declares the table "ExportProfileEntries" with its columns, filters, keys and one join to
 * "Assortments". Most columns come from two static arrays that loops in defineTable() turn into
 * field declarations. Building the definition also yields the id of the joined client column,
 * which is published through an atomic so that clientIdFieldId() can be called without an object
 * and from other threads. Until defineTable() has run once in the process, that id is -1.
 */
#include "db/tables/OV_ExportProfileEntries_DB_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "db/tables/OV_TableDeclaration.h"

#include "core/datadef/OV_TableJoin.h"

#include <QMetaType>

#include <atomic>

using namespace OV_TableDeclaration;

OV_ExportProfileEntries_DB_Object::OV_ExportProfileEntries_DB_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("ExportProfileEntries"));
}

OV_ExportProfileEntries_DB_Object *OV_ExportProfileEntries_DB_Object::instance()
{
    // Created on the first call and never deleted here, so no destructor runs for it at program
    // exit.
    static OV_ExportProfileEntries_DB_Object *object = new OV_ExportProfileEntries_DB_Object;
    return object;
}

namespace {

// Holds -1 before the first defineTable(), then the id found by name, or 0 if the definition has
// no field of that name. It is shared by every object of the class.
std::atomic<int> joinedClientIdFieldId{-1};

// One row of the column arrays in defineTable(). A length of -1 stands in the rows whose type is
// not text.
struct ExportColumn
{
    const char *name;
    int fieldId;
    int type;
    // Maximum text length, for example 150 for OutputFileName.
    int length;
};

} // namespace

int OV_ExportProfileEntries_DB_Object::clientIdFieldId()
{
    // The acquire load pairs with the release store in defineTable(): a thread that sees the new
    // id also sees what was written before it was stored.
    return joinedClientIdFieldId.load(std::memory_order_acquire);
}

void OV_ExportProfileEntries_DB_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), FieldId, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("ProfileId"), FieldProfileId, QMetaType::QUuid);
    // Each row carries its own field id, so the order here is free of the enum's order:
    // exportDeletedArticles stands right after TestMarker (10318) but has id 10334. With the 2 key
    // fields, the 27 rows here and the 9 options below cover the 38 ids from 10307 to 10344, so a
    // new enum value also needs a row in one of the arrays.
    static const ExportColumn plain[] = {
        {"Name", FieldName, QMetaType::QString, 100},
        {"AssortmentId", FieldAssortmentId, QMetaType::QUuid, -1},
        {"ChannelId", FieldChannelId, QMetaType::QUuid, -1},
        {"OutputFileName", FieldOutputFileName, QMetaType::QString, 150},
        {"OutputDirectory", FieldOutputDirectory, QMetaType::QString, 350},
        {"CatalogName", FieldCatalogName, QMetaType::QString, 100},
        {"Recipient", FieldRecipient, QMetaType::QString, 100},
        {"Currency", FieldCurrency, QMetaType::QString, 20},
        {"ValidFrom", FieldValidFrom, QMetaType::QDateTime, -1},
        {"TestMarker", FieldTestMarker, QMetaType::Bool, -1},
        {"exportDeletedArticles", FieldExportDeletedArticles, QMetaType::Bool, -1},
        {"exportDeletedArticlesMedia", FieldExportDeletedArticlesMedia, QMetaType::Bool, -1},
        {"CreateSubfolder", FieldCreateSubfolder, QMetaType::Bool, -1},
        {"SubfolderFormat", FieldSubfolderFormat, QMetaType::QString, 30},
        {"NRPExport", FieldNRPExport, QMetaType::Bool, -1},
        {"CreateUploadFiles", FieldCreateUploadFiles, QMetaType::Bool, -1},
        {"ExportMode", FieldExportMode, QMetaType::Int, -1},
        {"NoPackageArticle", FieldNoPackageArticle, QMetaType::Bool, -1},
        {"ExportBaseVariants", FieldExportBaseVariants, QMetaType::Bool, -1},
        {"ExportRefernceVariants", FieldExportRefernceVariants, QMetaType::Bool, -1},
        {"ExportFormat", FieldExportFormat, QMetaType::Int, -1},
        {"DataExchangeReferenceNr", FieldDataExchangeReferenceNr, QMetaType::Int, -1},
        {"LastExportDate", FieldLastExportDate, QMetaType::QDateTime, -1},
        {"MediaExportMode", FieldMediaExportMode, QMetaType::Int, -1},
        {"LastMediaExportDate", FieldLastMediaExportDate, QMetaType::QDateTime, -1},
        {"ExportState", FieldExportState, QMetaType::Int, -1},
        {"MediaExportState", FieldMediaExportState, QMetaType::Int, -1},
    };
    // The names pass through fromLatin1, so they must stay plain Latin-1 text.
    for (const ExportColumn &column : plain)
        def.addField(QString::fromLatin1(column.name), column.fieldId, column.type, column.length);
    // Options that default to false in the table.
    static const ExportColumn options[] = {
        {"CalcPackagePrice", FieldCalcPackagePrice, QMetaType::Bool, -1},
        {"exportPackages", FieldExportPackages, QMetaType::Bool, -1},
        {"inheritPackages", FieldInheritPackages, QMetaType::Bool, -1},
        {"inheritDataBaseProduct", FieldInheritDataBaseProduct, QMetaType::Bool, -1},
        {"checkChangedMedia", FieldCheckChangedMedia, QMetaType::Bool, -1},
        {"downloadUrl", FieldDownloadUrl, QMetaType::Bool, -1},
        {"downloadNotUrl", FieldDownloadNotUrl, QMetaType::Bool, -1},
        {"trimmText", FieldTrimmText, QMetaType::Bool, -1},
        {"TaxesFromAssortment", FieldTaxesFromAssortment, QMetaType::Bool, -1},
    };
    for (const ExportColumn &column : options)
        def.addField(QString::fromLatin1(column.name), column.fieldId, column.type, column.length, false);

    const QString profile = QStringLiteral("ProfileId");
    // The default read takes a profile id, whereas the default update finds its row by Id alone,
    // although the key also contains ProfileId.
    def.addWhere(profile, -1);
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addWhere(profile, WhereWithClient);
    // WhereWithClient filters by profile like the default read, but also brings in ClientId from
    // the assortment whose Id equals AssortmentId. The left join keeps entries without a matching
    // assortment; their client id is then null. An inner join would drop them from the result.
    OV_TableJoin assortment;
    assortment.setJoinType(OV_TableJoin::Left);
    assortment.setTableName(QStringLiteral("Assortments"));
    assortment.setTableField(QStringLiteral("Id"));
    assortment.setField(QStringLiteral("AssortmentId"));
    assortment.setFields({OV_SqlField(QStringLiteral("ClientId"), QMetaType::QUuid)});
    def.addJoin(WhereWithClient, assortment);
    // The joined field gets its id from the definition, not from the enum, so it has to be looked
    // up after addJoin().
    joinedClientIdFieldId.store(def.fieldIdsByName().value(QStringLiteral("Assortments.ClientId"), 0),
                                std::memory_order_release);

    // Deleting a profile deletes its entries, and deleting a publishing channel deletes the
    // entries that export to it.
    addForeignKey(def, profile, QStringLiteral("ExportProfiles"), QStringLiteral("_ProfileId_fk_1"),
                  OV_ForeignKeyAction::Cascade, OV_ForeignKeyAction::Cascade);
    addForeignKey(def, QStringLiteral("ChannelId"), QStringLiteral("PublishingChannels"), QStringLiteral("_ChannelId_fk_3"),
                  OV_ForeignKeyAction::Cascade, OV_ForeignKeyAction::Cascade);
    addIndex(def, QStringLiteral("_name_idx"), {QStringLiteral("Name")}, false);
}
