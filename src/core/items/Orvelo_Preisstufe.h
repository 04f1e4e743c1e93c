#pragma once

#include "core/items/Orvelo_PriceStepRecord.h"

// One price step by quantity (element PREISSTUFE). Its texts and number
// keep the first value written. A new step reads -1 for both sequences.
class Orvelo_Preisstufe : public Orvelo_PriceStepRecord
{
public:
    enum Field {
        ArticleId = 0,
        // The same UUID: reads as its 16-byte big-endian form, written from
        // any form QVariant::toUuid takes.
        ArticleUuidBytes = 1,
        PriceSeq = 2,
        PriceType = 3,
        Seq = 4,
        Stufennummer = 5,
        Mengekz = 6,
        Menge = 7,
        Mengeneinheit = 8,
        EndId = 9
    };

    Orvelo_Preisstufe();
    Orvelo_Preisstufe(const Orvelo_Preisstufe &other);
    Orvelo_Preisstufe &operator=(const Orvelo_Preisstufe &other);
    ~Orvelo_Preisstufe() override;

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
