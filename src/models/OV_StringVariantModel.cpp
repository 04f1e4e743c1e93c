/*
 * Holds named values as rows of two numbered fields, of which the name is the visible column.
 * append builds an entry and puts it at the end of the row list.
 */
#include "models/OV_StringVariantModel.h"

QString OV_StringVariantEntry::name() const
{
    return value(FieldName).toString();
}

QVariant OV_StringVariantEntry::variant() const
{
    return value(FieldValue);
}

void OV_StringVariantEntry::setName(const QString &name)
{
    setValue(FieldName, name);
}

void OV_StringVariantEntry::setVariant(const QVariant &value)
{
    setValue(FieldValue, value);
}

OV_StringVariantModel::OV_StringVariantModel()
{
    headerTexts = {{OV_StringVariantEntry::FieldName, QStringLiteral("Name")}};
    columns = {OV_StringVariantEntry::FieldName};
    hiddenColumns = {OV_StringVariantEntry::FieldValue};
}

void OV_StringVariantModel::append(const QString &name, const QVariant &value)
{
    OV_StringVariantEntry entry;
    entry.setName(name);
    entry.setVariant(value);
    // Names are not compared, so appending the same name twice gives two rows.
    rows.append(entry);
}
