/*
 * Configures an item model for assortments with its shown and hidden columns and its header texts,
 * and finds a row by assortment id. The header texts come from one table that all instances share.
 */
#include "models/OV_AssortmentModel.h"

#include <QObject>

OV_AssortmentModel::OV_AssortmentModel(QObject *parent)
    : OV_ItemModel<Orvelo_Assortment>(parent)
{
    columns = {Orvelo_Assortment::FieldGln,          Orvelo_Assortment::FieldName,
               Orvelo_Assortment::FieldLabel,        Orvelo_Assortment::FieldKurzName,
               Orvelo_Assortment::FieldHerstellerKuerzel, Orvelo_Assortment::FieldLand,
               Orvelo_Assortment::FieldSortimentsId, Orvelo_Assortment::FieldExportIln};
    hiddenColumns = {Orvelo_Assortment::FieldAutoSync, Orvelo_Assortment::FieldIdUuid};
    // The qualified name is needed: in this class plain headerTexts means the static function,
    // which hides the base member of that name.
    OV_ItemModel<Orvelo_Assortment>::headerTexts = headerTexts();
}

bool OV_AssortmentModel::findAssortment(const QUuid &id, Orvelo_Assortment *out) const
{
    for (const Orvelo_Assortment &row : rows) {
        if (row.id() == id) {
            *out = row;
            return true;
        }
    }
    return false;
}

QHash<int, QString> OV_AssortmentModel::headerTexts()
{
    // The keys are assortment field ids from 356 to 375 without 365, so a lookup must cope with an
    // absent id. The texts are translated once, on the first call; a translator installed later
    // does not change them.
    static const QHash<int, QString> texts = {
        {356, QObject::tr("ID")},
        {357, QObject::tr("ID (Uuid)")},
        {358, QObject::tr("GLN")},
        {359, QObject::tr("Client ID")},
        {360, QObject::tr("Client ID (Uuid)")},
        {361, QObject::tr("Name")},
        {362, QObject::tr("Label")},
        {363, QObject::tr("Logo ID")},
        {364, QObject::tr("Supplier ID")},
        {366, QObject::tr("Customer Nbr")},
        {367, QObject::tr("Description")},
        {368, QObject::tr("Auto. Sync.")},
        {369, QObject::tr("Manufacturer shortname")},
        {370, QObject::tr("Land")},
        {371, QObject::tr("Assortment ILN")},
        {372, QObject::tr("Export ILN")},
        {373, QObject::tr("Data exchange reference")},
        {374, QObject::tr("Assortment ID")},
        {375, QObject::tr("Shortname")},
    };
    return texts;
}
