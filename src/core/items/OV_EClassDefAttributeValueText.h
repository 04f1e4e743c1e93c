#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>

class OV_EClassDefAttributeValueTextData;

// The text of a value of an ECLASS release in one language (a row of
// "EClassAttributeValueDefText"): id 358, value id 359, language id 360,
// preferred name 361, short name 362, definition 363, reference 364.
// Copies share the record until one of them writes.
class OV_EClassDefAttributeValueText : public OrveloItem
{
public:
    OV_EClassDefAttributeValueText();
    // Shares the other row's record; the item part starts fresh.
    OV_EClassDefAttributeValueText(const OV_EClassDefAttributeValueText &other);
    // Shares the other row's record; this item's payload stays as it was.
    OV_EClassDefAttributeValueText &operator=(const OV_EClassDefAttributeValueText &other);
    ~OV_EClassDefAttributeValueText() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;

private:
    QExplicitlySharedDataPointer<OV_EClassDefAttributeValueTextData> r;
};
