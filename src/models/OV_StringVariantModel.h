#pragma once

#include "core/items/OrveloItem.h"
#include "models/OV_ItemModel.h"

#include <QString>
#include <QVariant>

// A named value: the name in field 356, the value (any QVariant) in field 357.
class OV_StringVariantEntry : public OrveloItem
{
public:
    enum Field { FieldName = 356, FieldValue = 357 };

    QString name() const;
    QVariant variant() const;
    void setName(const QString &name);
    void setVariant(const QVariant &value);
};

// A read-only list of named values: the name shown, the value in the hidden
// column 1 and under role 357.
class OV_StringVariantModel : public OV_ItemModel<OV_StringVariantEntry>
{
public:
    OV_StringVariantModel();

    // Appends one entry without notifying views (for filling before any view
    // is attached).
    void append(const QString &name, const QVariant &value);
};
