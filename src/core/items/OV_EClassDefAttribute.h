#pragma once

#include "core/items/OV_EClassDefAttributeText.h"
#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>

class OV_EClassDefAttributeData;

// One attribute (property) of an ECLASS release (a row of
// "EClassAttributeDef"). Copies share the record until one of them writes.
class OV_EClassDefAttribute : public OrveloItem
{
public:
    enum Field {
        FieldId = 358,
        FieldVersionId = 359,
        FieldIdentifier = 360,
        FieldVersionNumber = 361,
        FieldFormat = 362,
        FieldUomShortName = 363,
        FieldUomCode = 364,
        FieldCategory = 365,
        FieldValency = 366,
        FieldDataType = 367,
        FieldIsMeasure = 368,
        FieldDigitsBeforeComma = 369,
        FieldDigitsAfterComma = 370,
        FieldMaxLength = 371
    };
    enum Valency { ValencyNone = 0, ValencyMultivalent = 10, ValencyUnivalent = 20 };

    OV_EClassDefAttribute();
    // Shares the other row's record; the item part starts fresh.
    OV_EClassDefAttribute(const OV_EClassDefAttribute &other);
    // Shares the other row's record; this item's payload stays as it was.
    OV_EClassDefAttribute &operator=(const OV_EClassDefAttribute &other);
    ~OV_EClassDefAttribute() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;

    // ECLASS valency name -> code ("multivalent" 10, "univalent" 20, "" 0)
    // and the reverse.
    static const QHash<QString, int> &valencyCodes();
    static const QHash<int, QString> &valencyNames();
    // ECLASS data type -> QMetaType id ("BOOLEAN", "INTEGER", "REAL",
    // "STRING") and the reverse.
    static const QHash<QString, int> &dataTypeCodes();
    static const QHash<int, QString> &dataTypeNames();
    static void initCodeTables();

private:
    QExplicitlySharedDataPointer<OV_EClassDefAttributeData> r;
};
