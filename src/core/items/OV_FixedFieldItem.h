#pragma once

#include "core/items/OrveloItem.h"

#include <QList>
#include <QVariant>

// A plain item of a table row with a fixed set of fields. Its uuid fields
// take a QUuid or its 16 RFC 4122 bytes and hold a QUuid; an id outside the
// set is refused when written and reads as an invalid value. An empty set
// takes every id.
class OV_FixedFieldItem : public OrveloItem
{
public:
    using OrveloItem::setValue;
    using OrveloItem::value;

    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;

protected:
    virtual QList<int> ownFieldIds() const = 0;
    virtual QList<int> uuidFieldIds() const = 0;
    // The id a field is stored under (another id answering the same field).
    virtual int storedFieldId(int fieldId) const { return fieldId; }

private:
    bool accepts(int fieldId) const;
};
