#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>

class Orvelo_AbgabedatenData;

// One levy of an article (element ABGABEDATEN): levy type and amount. A
// second setValue replaces the value.
class Orvelo_Abgabedaten : public OrveloItem
{
public:
    enum Field { Abgabeart = 0, Abgabebetrag = 1, EndId = 2 };

    Orvelo_Abgabedaten();
    Orvelo_Abgabedaten(const Orvelo_Abgabedaten &other);
    Orvelo_Abgabedaten &operator=(const Orvelo_Abgabedaten &other);
    ~Orvelo_Abgabedaten() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    QVariant value(const QString &name) const override;
    QStringList fieldNames() const override;

    static const QHash<QString, int> &nameTable();
    static const QHash<int, QString> &idTable();

private:
    QExplicitlySharedDataPointer<Orvelo_AbgabedatenData> r;
};
