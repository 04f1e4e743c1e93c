#pragma once
// The import constraints (by name) and the conditions of one constraint.
// Rows are plain items of the table "ImportConstraint".

#include "models/OV_ItemModel.h"

class OV_ImportConstraintModel : public OV_ItemModel<OrveloItem>
{
public:
    enum Field { FieldId = 356, FieldName = 357, FieldConditions = 358, FieldConditionsJson = 359 };

    explicit OV_ImportConstraintModel(QObject *parent = nullptr);
};

class OV_ImportConstraintEntryModel : public OV_ItemModel<OrveloItem>
{
public:
    enum Field { FieldColumn = 356, FieldOperator = 357, FieldValue = 358, FieldColumn2 = 360 };

    explicit OV_ImportConstraintEntryModel(QObject *parent = nullptr);
};
