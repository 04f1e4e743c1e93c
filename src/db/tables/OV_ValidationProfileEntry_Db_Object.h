/*
 * Gives access to the validation profiles, with ids for their columns and for the selects by Id
 * and by name.
 */
#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "ValidationProfileEntry": the validation profiles.
class OV_ValidationProfileEntry_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    // The ids count up from 357, so FieldName is 358 and FieldVersion 365. A name inserted in the
    // middle shifts the ids after it.
    enum Field {
        FieldId = 357,
        FieldName,
        FieldDescription,
        FieldEmail,
        FieldDomaine,
        FieldLogFilePath,
        FieldMergePoolWithAssortmentData,
        FieldWithoutDeletedArticles,
        FieldVersion
    };
    enum Where { WhereById = 1, WhereByName = 2 };

    explicit OV_ValidationProfileEntry_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ValidationProfileEntry_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ValidationProfileEntry_Db_Object; }
};
