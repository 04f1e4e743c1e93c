#pragma once

#include "core/items/OrveloItem.h"

#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QString>
#include <QUuid>

class OV_ConfigItemData;

// One named configuration document of a configuration group (a row of
// "ConfigItems"). The values live in a record that copies share until one of
// them writes.
class OV_ConfigItem : public OrveloItem
{
public:
    enum Field {
        FieldId = 357,
        FieldGroupId = 358,
        FieldName = 359,
        FieldType = 360,
        FieldDescription = 361,
        FieldChecksum = 362,
        FieldConfigData = 363
    };

    OV_ConfigItem();
    // A fresh item part that shares the other item's record.
    OV_ConfigItem(const OV_ConfigItem &other);
    // Shares the other item's record; this item's payload stays as it was.
    OV_ConfigItem &operator=(const OV_ConfigItem &other);
    ~OV_ConfigItem() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    // Ids without a field change nothing; the result is always true.
    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;

    QByteArray configData() const;
    void setId(const QUuid &id);
    void setGroupId(const QUuid &id);
    void setName(const QString &name);
    void setType(const QString &type);
    void setChecksum(const QByteArray &checksum);
    void setConfigData(const QByteArray &data);

private:
    QExplicitlySharedDataPointer<OV_ConfigItemData> r;
};
