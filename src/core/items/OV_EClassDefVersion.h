#pragma once

#include "core/items/OrveloItem.h"

// One ECLASS release (a row of "EClassDefVersion"). The Id may be set as a
// QUuid or as its 16 RFC 4122 bytes.
class OV_EClassDefVersion : public OrveloItem
{
public:
    enum Field { FieldId = 358, FieldVersion = 359 };

    OV_EClassDefVersion() = default;

    using OrveloItem::setValue;
    bool setValue(int fieldId, const QVariant &value) override;
};
