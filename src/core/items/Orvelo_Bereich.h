#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QMetaType>
#include <QString>

class Orvelo_BereichData;

// The area record of the exchange format (element BEREICH): one country code
// (LAND, field 0). Copies share the record until one of them writes.
class Orvelo_Bereich : public OrveloItem
{
public:
    enum Field { FieldLand = 0, EndId = 1 };

    Orvelo_Bereich();
    Orvelo_Bereich(const Orvelo_Bereich &other);
    // Shares the other record; this item's payload stays as it was.
    Orvelo_Bereich &operator=(const Orvelo_Bereich &other);
    ~Orvelo_Bereich() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    QVariant value(const QString &name) const override;
    QStringList fieldNames() const override;

    static const QHash<QString, int> &nameTable();
    static const QHash<int, QString> &idTable();
    // Registers the meta type "Orvelo_Bereich" (also done on first construction).
    static void registerMetaType();

private:
    QExplicitlySharedDataPointer<Orvelo_BereichData> r;
};

Q_DECLARE_METATYPE(Orvelo_Bereich)
