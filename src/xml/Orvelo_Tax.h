#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>

class Orvelo_TaxData;

// One additional tax of an article (element ZUSATZSTEUER). A field that is
// set keeps its value: a second setValue is accepted and changes nothing.
class Orvelo_Tax : public OrveloItem
{
public:
    enum Field { Steuerart = 0, Steuerpflichtig = 1, EndId = 2 };

    Orvelo_Tax();
    Orvelo_Tax(const Orvelo_Tax &other);
    Orvelo_Tax &operator=(const Orvelo_Tax &other);
    ~Orvelo_Tax() override;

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
    QExplicitlySharedDataPointer<Orvelo_TaxData> r;
};
