#pragma once

#include "core/items/OrveloItem.h"

#include <QSharedDataPointer>
#include <QUuid>

class OV_ConfigGroupData;

// One row of "ConfigGroups": a named group of configuration items. Keeps its
// three fields in a record of its own and answers fixed field ids.
class OV_ConfigGroup : public OrveloItem
{
public:
    enum Field { FieldId = 357, FieldName = 358, FieldDescription = 359 };

    OV_ConfigGroup();
    // A copy shares the record only; the base part starts fresh.
    OV_ConfigGroup(const OV_ConfigGroup &other);
    OV_ConfigGroup &operator=(const OV_ConfigGroup &other);
    ~OV_ConfigGroup() override;

    using OrveloItem::setValue;
    using OrveloItem::value;

    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;

    QUuid id() const;
    QString name() const;
    QString description() const;
    void setId(const QUuid &id);
    void setName(const QString &name);
    void setDescription(const QString &description);

private:
    QSharedDataPointer<OV_ConfigGroupData> r;
};
