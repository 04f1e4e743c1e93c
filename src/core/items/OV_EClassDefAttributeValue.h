#pragma once

#include "core/items/OV_EClassDefAttributeValueText.h"
#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>

class OV_EClassDefAttributeValueData;

// One value of an ECLASS release (a row of "EClassAttributeValueDef"):
// id 358, version id 359, identifier 360, version number 361, IRDI 362.
// Copies share the record until one of them writes.
class OV_EClassDefAttributeValue : public OrveloItem
{
public:
    enum Field {
        FieldId = 358,
        FieldVersionId = 359,
        FieldIdentifier = 360,
        FieldVersionNumber = 361,
        FieldIrdi = 362
    };

    OV_EClassDefAttributeValue();
    // Shares the other row's record; the item part starts fresh.
    OV_EClassDefAttributeValue(const OV_EClassDefAttributeValue &other);
    // Shares the other row's record; this item's payload stays as it was.
    OV_EClassDefAttributeValue &operator=(const OV_EClassDefAttributeValue &other);
    ~OV_EClassDefAttributeValue() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;

private:
    QExplicitlySharedDataPointer<OV_EClassDefAttributeValueData> r;
};
