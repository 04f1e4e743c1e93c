#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>

class OV_EClassDefAttributeTextData;

// The text of an attribute of an ECLASS release in one language (a row of
// "EClassAttributeDefText"): id 358, attribute id 359, language id 360,
// preferred name 361, short name 362, definition 363, note 364, remark 365,
// alias names 366 and 367. Copies share the record until one of them writes.
class OV_EClassDefAttributeText : public OrveloItem
{
public:
    OV_EClassDefAttributeText();
    // Shares the other row's record; the item part starts fresh.
    OV_EClassDefAttributeText(const OV_EClassDefAttributeText &other);
    // Shares the other row's record; this item's payload stays as it was.
    OV_EClassDefAttributeText &operator=(const OV_EClassDefAttributeText &other);
    ~OV_EClassDefAttributeText() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;

private:
    QExplicitlySharedDataPointer<OV_EClassDefAttributeTextData> r;
};
