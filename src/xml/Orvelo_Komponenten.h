#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>

class Orvelo_KomponentenData;

// One component of an article (element KOMPONENTEN): the component's GTIN
// and how many of it. A field that is set keeps its value.
class Orvelo_Komponenten : public OrveloItem
{
public:
    enum Field { Ean = 0, Anzahl = 1, EndId = 2 };

    Orvelo_Komponenten();
    Orvelo_Komponenten(const Orvelo_Komponenten &other);
    Orvelo_Komponenten &operator=(const Orvelo_Komponenten &other);
    ~Orvelo_Komponenten() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    QVariant value(const QString &name) const override;
    QStringList fieldNames() const override;

    // ANZAHL; 0 when it has not been written.
    int anzahl() const;

    static const QHash<QString, int> &nameTable();
    static const QHash<int, QString> &idTable();

private:
    QExplicitlySharedDataPointer<Orvelo_KomponentenData> r;
};
