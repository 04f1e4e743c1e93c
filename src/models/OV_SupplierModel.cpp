/*
 * Fixes which supplier fields appear as columns, in what order and under which headings.
 */
#include "models/OV_SupplierModel.h"

OV_SupplierModel::OV_SupplierModel(QObject *parent)
    : OV_ItemModel<OV_Supplier>(parent)
{
    // The list order is the column order and differs from the enum: contact stands before street.
    // The id, the description and the second and third street lines get no column.
    columns = {FieldCompany, FieldFirstname, FieldLastname, FieldContact, FieldStreet1,
               FieldZipcode, FieldPhone, FieldEmail, FieldCity, FieldCountry};
    // Keyed by field number, not by position, so moving a column keeps its heading.
    headerTexts = {
        {FieldCompany, OV_ItemModelBase::tr("Company")},
        {FieldFirstname, OV_ItemModelBase::tr("Firstname")},
        {FieldLastname, OV_ItemModelBase::tr("Lastname")},
        {FieldContact, OV_ItemModelBase::tr("Contact")},
        {FieldStreet1, OV_ItemModelBase::tr("Street")},
        {FieldZipcode, OV_ItemModelBase::tr("Zipcode")},
        {FieldPhone, OV_ItemModelBase::tr("Phone")},
        {FieldEmail, OV_ItemModelBase::tr("E-mail")},
        {FieldCity, OV_ItemModelBase::tr("City")},
        {FieldCountry, OV_ItemModelBase::tr("Country")},
    };
}
