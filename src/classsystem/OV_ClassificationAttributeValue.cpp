/*
 * Builds one allowed value of an attribute as a plain item, with the combined display text stored
 * beside its parts.
 */
#include "classsystem/OV_ClassificationAttributeValue.h"

OV_ClassificationAttributeValue::~OV_ClassificationAttributeValue() = default;

OV_ClassificationAttributeValue OV_ClassificationAttributeValue::make(const QVariant &valueId, const QString &code,
                                                                      const QString &translation,
                                                                      const QString &name)
{
    OV_ClassificationAttributeValue value;
    value.setValue(FieldValueId, valueId);
    value.setValue(FieldCode, code);
    value.setValue(FieldTranslation, translation);
    value.setValue(FieldName, name);
    // Code "A1" and name "Red" are stored as "A1 - Red"; the translation plays no part in it.
    value.setValue(FieldDisplayText, QString(code + QStringLiteral(" - ") + name));
    return value;
}
