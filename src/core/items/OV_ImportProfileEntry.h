#pragma once

#include "core/items/OrveloItem.h"

#include <QMetaType>
#include <QUuid>

// One step of an import profile (a row of "ImportProfileEntries"): source
// path and file pattern, mapping, target assortment, action and options.
// Its values live in the item payload under the column ids.
class OV_ImportProfileEntry : public OrveloItem
{
public:
    enum Field {
        FieldProfileId = 356,
        FieldId = 357,
        FieldAssortmentId = 358,
        FieldImportPath = 359,
        FieldMappingId = 360,
        FieldWildcard = 361,
        FieldAction = 362,
        FieldSequence = 363,
        FieldCodec = 364,
        FieldImportOptions = 365,
        FieldUpdateAssortmentData = 366,
        FieldMandatory = 367,
        FieldInactive = 368,
        FieldXmlImport = 369,
        FieldAssortmentNotFromHeader = 370,
        FieldCheckCodelistEntries = 371,
        FieldRecoverDeletedArticles = 372,
        FieldAddLeadingZeros = 373,
        FieldDelProdsNotInMaster = 374,
        FieldDelPackagesByDelBaseProd = 375,
        FieldDescription = 376,
        FieldFlags = 377,
        FieldArticleXGroupImport = 378,
        FieldArticleXGroupOption = 379
    };

    OV_ImportProfileEntry() = default;
    OV_ImportProfileEntry(const OV_ImportProfileEntry &other) = default;
    OV_ImportProfileEntry &operator=(const OV_ImportProfileEntry &other) = default;
    ~OV_ImportProfileEntry() override;

    QUuid id() const;
    QUuid profileId() const;
};

Q_DECLARE_METATYPE(OV_ImportProfileEntry)
