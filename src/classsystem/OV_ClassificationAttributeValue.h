#pragma once

#include "core/items/OrveloItem.h"

// One allowed value of a classification attribute, as the class-system
// manager builds it from the dictionary: 10308 the value id, 10309 its code,
// 10310 its translated text, 10311 its name and 357 the display text
// "<code> - <name>".
class OV_ClassificationAttributeValue : public OrveloItem
{
public:
    enum Field {
        FieldDisplayText = 357,
        FieldValueId = 10308,
        FieldCode = 10309,
        FieldTranslation = 10310,
        FieldName = 10311
    };

    OV_ClassificationAttributeValue() = default;
    OV_ClassificationAttributeValue(const OV_ClassificationAttributeValue &other) = default;
    OV_ClassificationAttributeValue &operator=(const OV_ClassificationAttributeValue &other) = default;
    ~OV_ClassificationAttributeValue() override;

    // A value with all five fields set (the display text from code and name).
    static OV_ClassificationAttributeValue make(const QVariant &valueId, const QString &code,
                                                const QString &translation, const QString &name);
};
