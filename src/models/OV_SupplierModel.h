#pragma once

#include "core/items/OV_Supplier.h"
#include "models/OV_ItemModel.h"

// The suppliers, read only: company, names, contact, address and phone.
class OV_SupplierModel : public OV_ItemModel<OV_Supplier>
{
public:
    enum Field {
        FieldId = 356, FieldDescription, FieldCompany, FieldFirstname, FieldLastname, FieldStreet1,
        FieldStreet2, FieldStreet3, FieldZipcode, FieldContact, FieldPhone, FieldEmail, FieldCity, FieldCountry
    };

    explicit OV_SupplierModel(QObject *parent = nullptr);
};
