#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "ValidationDefEntry": the validation checks with their scripts. The default select filter is the checks of a group.
class OV_ValidationDefEntry_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Field {
        FieldId = 357,
        FieldGroupId = 358,
        FieldName = 359,
        FieldDomaine = 360,
        FieldDescription = 361,
        FieldConfigData = 364,
        FieldErrorMessage = 366
    };
    // A check by id, reading and writing every column but ErrorMessage.
    enum Where { WhereWithoutErrorMessage = 0 };

    explicit OV_ValidationDefEntry_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ValidationDefEntry_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ValidationDefEntry_Db_Object; }
};
