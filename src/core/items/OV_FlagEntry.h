#pragma once

#include "core/items/OrveloItem.h"

#include <QHash>
#include <QString>
#include <QUuid>

// One product flag definition (a row of "Flags"), bound to the definition
// "Flags"; its values live in the item payload.
class OV_FlagEntry : public OrveloItem
{
public:
    enum Field { FieldId = 356, FieldFlag = 357, FieldDescription = 358, FieldActive = 359 };

    OV_FlagEntry();
    // Shares the other item's payload, then binds it to "Flags".
    explicit OV_FlagEntry(const OrveloItem &other);
    OV_FlagEntry(const OV_FlagEntry &other) = default;
    OV_FlagEntry &operator=(const OV_FlagEntry &other) = default;
    ~OV_FlagEntry() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(const QString &name) const override;

    QString flag() const;
    void setId(const QUuid &id);
    void setDescription(const QString &description);

    // Field id -> translated title, and its reverse (the field names of the
    // definition "Flags").
    static const QHash<int, QString> &fieldTitles();
    static const QHash<QString, int> &fieldIds();
    static void initFieldTables();
};
