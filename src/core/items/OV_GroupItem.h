#pragma once

#include "core/items/OrveloItem.h"

// Shows the rows of a group-entry definition as the fields of one item: every
// group column is kept in an entry row (a sub-item filed under the column's
// field id) that is created on the first write of the column.
class OV_GroupItem : public OrveloItem
{
public:
    OV_GroupItem();
    OV_GroupItem(const OV_GroupItem &other) = default;
    OV_GroupItem &operator=(const OV_GroupItem &other) = default;
    // Shares the payload of an item of item type 1.
    explicit OV_GroupItem(const OrveloItem &item);
    ~OV_GroupItem() override;

    using OrveloItem::changeValue;
    using OrveloItem::setValue;
    using OrveloItem::value;

    bool setValue(int fieldId, const QVariant &value) override;
    bool changeValue(int fieldId, const QVariant &value, bool force = false) override;
    bool isValid() const override;
    bool hasData() const override;
    QVariant value(int fieldId) const override;
    QVariant effectiveValue(int fieldId, bool *packageOwn) const override;
};
