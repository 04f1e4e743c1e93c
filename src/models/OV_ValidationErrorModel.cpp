#include "models/OV_ValidationErrorModel.h"

OV_ValidationErrorModel::OV_ValidationErrorModel(QObject *parent)
    : OV_ItemModel<OV_ValidationError>(parent)
{
    using E = OV_ValidationError;
    columns = {E::FieldEan, E::FieldManufacturerNumber, E::FieldText1, E::FieldError, E::FieldCustomerError,
               E::FieldEntryName};
    headerTexts = {
        {E::FieldEan, OV_ItemModelBase::tr("EAN")},
        {E::FieldManufacturerNumber, OV_ItemModelBase::tr("Artikelnummer Hersteller")},
        {E::FieldText1, OV_ItemModelBase::tr("Text1")},
        {E::FieldError, OV_ItemModelBase::tr("Error")},
        {E::FieldCustomerError, OV_ItemModelBase::tr("Customer Error")},
        {E::FieldEntryName, OV_ItemModelBase::tr("Validation entry")},
    };
}
