#pragma once

#include "core/items/OV_FixedFieldItem.h"

#include <QHash>
#include <QString>
#include <QUuid>

// One row of "Scope": a named scope that user groups hold; the flag has no column.
class OV_ScopeDefinition : public OV_FixedFieldItem
{
public:
    enum Field { FieldId = 357, FieldFlag = 358, FieldName = 359, FieldDescription = 360 };

    // The fields by name (exact case); other names read as invalid values.
    QHash<QString, int> fieldIdsByName() const override;

protected:
    QList<int> ownFieldIds() const override;
    QList<int> uuidFieldIds() const override;
};
