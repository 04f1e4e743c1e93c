/*
 * Configures two editable table models over plain items, one for constraints and one for their
 * conditions.
 */
#include "models/OV_ImportConstraintModels.h"

OV_ImportConstraintModel::OV_ImportConstraintModel(QObject *parent)
    : OV_ItemModel<OrveloItem>(parent)
{
    columns = {FieldName};
    headerTexts = {{FieldName, OV_ItemModelBase::tr("Name")}};
    editable = true;
}

OV_ImportConstraintEntryModel::OV_ImportConstraintEntryModel(QObject *parent)
    : OV_ItemModel<OrveloItem>(parent)
{
    // Field ids are local to each model: 356 is the column here but the id in
    // OV_ImportConstraintModel, so never mix the two enums.
    columns = {FieldColumn, FieldOperator, FieldValue, FieldColumn2};
    headerTexts = {{FieldColumn, QStringLiteral("column")},
                   {FieldOperator, QStringLiteral("operator")},
                   {FieldValue, QStringLiteral("value")},
                   {FieldColumn2, QStringLiteral("column2")}};
    editable = true;
}
