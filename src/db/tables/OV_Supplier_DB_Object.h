#pragma once

#include "core/items/OV_Supplier.h"
#include "db/Orvelo_DB_Object.h"

// The table "Supplier": the suppliers of assortments.
class OV_Supplier_DB_Object : public Orvelo_DB_Object<OV_Supplier>
{
public:
    enum Field {
        FieldId = 356,
        FieldDescription,
        FieldCompany,
        FieldFirstname,
        FieldLastname,
        FieldStreet1,
        FieldStreet2,
        FieldStreet3,
        FieldZipcode,
        FieldContact,
        FieldPhone,
        FieldEmail,
        FieldCity,
        FieldCountry
    };
    // One supplier by company, first and last name; one supplier by id.
    enum Where { WhereByName = 10, WhereById = 20 };

    explicit OV_Supplier_DB_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_Supplier_DB_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_Supplier_DB_Object; }
};
