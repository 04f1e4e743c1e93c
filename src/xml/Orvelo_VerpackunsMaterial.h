/*
 * Declares a small value class for one packaging material, whose copies share their data until one
 * is changed.
 */
#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>

class Orvelo_VerpackunsMaterialData;

// One packaging material of an article (element VERPACKUNGSMATERIAL):
// material code, weight and weight unit. A second setValue replaces.
class Orvelo_VerpackunsMaterial : public OrveloItem
{
public:
    // The ids are the hash keys of the stored values. EndId stands for an unknown name in the
    // lookups, so it has to stay different from the field ids.
    enum Field { Material = 0, Gewicht = 1, GewichtEinheit = 2, EndId = 3 };

    Orvelo_VerpackunsMaterial();
    Orvelo_VerpackunsMaterial(const Orvelo_VerpackunsMaterial &other);
    Orvelo_VerpackunsMaterial &operator=(const Orvelo_VerpackunsMaterial &other);
    // Declared here and defined in the source file, where the data class is complete.
    ~Orvelo_VerpackunsMaterial() override;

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
    // Explicitly shared: a method that writes has to call detach() first.
    QExplicitlySharedDataPointer<Orvelo_VerpackunsMaterialData> r;
};
