#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "ExportProfileEntries": the entries of an export profile, each one assortment exported to one publishing channel.
class OV_ExportProfileEntries_DB_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Field {
        FieldId = 10307,
        FieldProfileId,
        FieldName,
        FieldAssortmentId,
        FieldChannelId,
        FieldOutputFileName,
        FieldOutputDirectory,
        FieldCatalogName,
        FieldRecipient,
        FieldCurrency,
        FieldValidFrom,
        FieldTestMarker,
        FieldCreateSubfolder,
        FieldSubfolderFormat,
        FieldNRPExport,
        FieldCreateUploadFiles,
        FieldCalcPackagePrice,
        FieldExportMode,
        FieldNoPackageArticle,
        FieldExportBaseVariants,
        FieldExportRefernceVariants,
        FieldExportFormat,
        FieldDataExchangeReferenceNr,
        FieldLastExportDate,
        FieldMediaExportMode,
        FieldLastMediaExportDate,
        FieldExportState,
        FieldExportDeletedArticles,
        FieldExportDeletedArticlesMedia,
        FieldExportPackages,
        FieldInheritPackages,
        FieldInheritDataBaseProduct,
        FieldMediaExportState,
        FieldCheckChangedMedia,
        FieldDownloadUrl,
        FieldDownloadNotUrl,
        FieldTrimmText,
        FieldTaxesFromAssortment
    };
    // The entries of a profile with the client of their assortment. The
    // default select filter is the entries of a profile.
    enum Where { WhereWithClient = 0 };

    // Field id of the joined "Assortments.ClientId"; -1 until the table
    // definition has been built.
    static int clientIdFieldId();

    static_assert(FieldTaxesFromAssortment == 10344, "field ids run from 10307 to 10344");

    explicit OV_ExportProfileEntries_DB_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ExportProfileEntries_DB_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ExportProfileEntries_DB_Object; }
};
