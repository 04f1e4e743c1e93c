#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>
#include <QUuid>

class OV_AssortmentSyncData;

// One synchronisation run of an assortment (a row of "AssortmentSync").
// Copies share the record until one of them writes.
//
// The unit also holds the EAN type codes from which the lookup table
// "EANTypes" is filled.
class OV_AssortmentSync : public OrveloItem
{
public:
    enum Field { FieldId = 1, FieldAssortmentId = 2, FieldStart = 3, FieldEnd = 4, FieldDone = 5 };

    OV_AssortmentSync();
    OV_AssortmentSync(const OV_AssortmentSync &other);
    // Shares the other row's record; this item's payload stays as it was.
    OV_AssortmentSync &operator=(const OV_AssortmentSync &other);
    ~OV_AssortmentSync() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    // Every id is accepted; ids without a field change nothing.
    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    QVariant value(const QString &name) const override;

    QUuid assortmentId() const;

    static const QHash<QString, int> &nameTable();
    static const QHash<int, QString> &idTable();
    // EAN type code -> EAN type name (codes 10 to 15).
    static const QHash<int, QString> &eanTypes();
    static void initTables();

private:
    QExplicitlySharedDataPointer<OV_AssortmentSyncData> r;
};
