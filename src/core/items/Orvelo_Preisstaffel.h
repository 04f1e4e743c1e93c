#pragma once

#include "core/items/Orvelo_PriceStepRecord.h"

// One price scale (element PREISSTAFFEL): a surcharge or discount from a
// lower bound on. Its texts and numbers keep the first value written.
class Orvelo_Preisstaffel : public Orvelo_PriceStepRecord
{
public:
    enum Field {
        ArticleId = 357,
        // The same UUID, written from any form QVariant::toUuid takes.
        ArticleUuid = 358,
        PriceSeq = 359,
        PriceType = 360,
        Seq = 361,
        Kennzeichen = 362,
        Untergrenze = 363,
        Prozentual = 364,
        Monetaer = 365,
        EndId = 366
    };

    Orvelo_Preisstaffel();
    Orvelo_Preisstaffel(const Orvelo_Preisstaffel &other);
    Orvelo_Preisstaffel &operator=(const Orvelo_Preisstaffel &other);
    ~Orvelo_Preisstaffel() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    QVariant value(const QString &name) const override;
    QStringList fieldNames() const override;

    static const QHash<QString, int> &nameTable();
    static const QHash<int, QString> &idTable();
};
