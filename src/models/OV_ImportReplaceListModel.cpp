/*
 * Sets up one visible name column; the id stays reachable through index but outside columnCount.
 */
#include "models/OV_ImportReplaceListModel.h"

OV_ImportReplaceListModel::OV_ImportReplaceListModel(QObject *parent)
    : OV_ItemModel<OrveloItem>(parent)
{
    columns = {FieldName};
    hiddenColumns = {FieldId};
    headerTexts = {{FieldName, OV_ItemModelBase::tr("Listname")}};
}
