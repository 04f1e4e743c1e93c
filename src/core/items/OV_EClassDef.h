#pragma once

#include "core/items/OV_EClassDefText.h"
#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>

class OV_EClassDefData;

// One class of an ECLASS release (a row of "EClassDef"). The values live in
// a record that copies share until one of them writes. Ids the row does not
// have read as true and are accepted (and ignored) on writing.
class OV_EClassDef : public OrveloItem
{
public:
    enum Field {
        FieldIrdi = 358,
        FieldId = 359,
        FieldCodedName = 360,
        FieldLevel = 361,
        FieldSupplier = 362,
        FieldClassId = 363,
        FieldPublicationDate = 364,
        FieldVersionIdBytes = 365
    };

    OV_EClassDef();
    OV_EClassDef(const OV_EClassDef &other);
    OV_EClassDef &operator=(const OV_EClassDef &other);
    ~OV_EClassDef() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;

private:
    QExplicitlySharedDataPointer<OV_EClassDefData> r;
};
