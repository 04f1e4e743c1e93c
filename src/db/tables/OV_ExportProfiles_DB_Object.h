#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "ExportProfiles": named export profiles of a client.
class OV_ExportProfiles_DB_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Field { FieldId = 10307, FieldClientId = 10308, FieldName = 10309 };
    enum Where { WhereByName = 0, WhereByClient = 1 };

    explicit OV_ExportProfiles_DB_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ExportProfiles_DB_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ExportProfiles_DB_Object; }
};
