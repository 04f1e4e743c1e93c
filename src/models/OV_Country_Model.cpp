/*
 * Configures the inherited table model entirely in its constructor: shown columns in display
 * order, the hidden column and a translated header for each of the three fields.
 */
#include "models/OV_Country_Model.h"

OV_Country_Model::OV_Country_Model(QObject *parent)
    : OV_ItemModel<OV_CountryObject>(parent)
{
    columns = {OV_CountryObject::FieldIso2, OV_CountryObject::FieldCountryName};
    hiddenColumns = {OV_CountryObject::FieldId};
    headerTexts.insert(OV_CountryObject::FieldId, OV_ItemModelBase::tr("Id"));
    headerTexts.insert(OV_CountryObject::FieldIso2, OV_ItemModelBase::tr("Country Code"));
    headerTexts.insert(OV_CountryObject::FieldCountryName, OV_ItemModelBase::tr("Country"));
}
