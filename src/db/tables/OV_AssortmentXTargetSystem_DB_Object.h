#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "AssortmentXTargetSystem": the target-system rows chosen for an assortment.
class OV_AssortmentXTargetSystem_DB_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Field { FieldAssortmentId = 356, FieldTargetSystemId = 357 };
    // One link; the links of an assortment (the default select filter too).
    enum Where { WhereLink = 10, WhereByAssortment = 20 };

    explicit OV_AssortmentXTargetSystem_DB_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_AssortmentXTargetSystem_DB_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_AssortmentXTargetSystem_DB_Object; }
};
