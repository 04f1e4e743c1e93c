#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>

class OV_EClassDefTextData;

// A text of an ECLASS class (kept in the class row's texts table; no table
// of its own): two UUIDs, a number and a text. Copies share the record until
// one of them writes.
class OV_EClassDefText : public OrveloItem
{
public:
    enum Field {
        FieldFirstIdBytes = 358,
        FieldFirstId = 359,
        FieldSecondIdBytes = 360,
        FieldSecondId = 361,
        FieldNumber = 362,
        FieldText = 363
    };

    OV_EClassDefText();
    // Shares the other row's record; the item part starts fresh.
    OV_EClassDefText(const OV_EClassDefText &other);
    OV_EClassDefText &operator=(const OV_EClassDefText &other);
    ~OV_EClassDefText() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;

private:
    QExplicitlySharedDataPointer<OV_EClassDefTextData> r;
};
