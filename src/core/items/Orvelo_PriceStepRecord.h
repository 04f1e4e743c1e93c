#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QSharedData>
#include <QString>
#include <QUuid>

// Payload of a price scale or price step.
class Orvelo_PriceStepData : public QSharedData
{
public:
    explicit Orvelo_PriceStepData(int start) : priceSeq(start), seq(start), isEmptyRecord(true) {}
    Orvelo_PriceStepData(const Orvelo_PriceStepData &other)
        : QSharedData(other), texts(other.texts), numbers(other.numbers), articleId(other.articleId),
          priceSeq(other.priceSeq), seq(other.seq)
    {
    }

    QHash<int, QString> texts;
    QHash<int, double> numbers;
    QUuid articleId;
    int priceSeq;
    int seq;
    // True only for the empty payload that all new records of a class share.
    bool isEmptyRecord = false;
};

// What a price scale (Orvelo_Preisstaffel) and a price step
// (Orvelo_Preisstufe) share: the payload and the sequence operations.
class Orvelo_PriceStepRecord : public OrveloItem
{
public:
    ~Orvelo_PriceStepRecord() override;

    int sequence() const override;
    void setSequence(int sequence) override;
    // Writes into the payload that copies share; a record that still uses
    // the empty payload of all new records gets one of its own first.
    void setSequenceShared(int sequence) override;

protected:
    explicit Orvelo_PriceStepRecord(Orvelo_PriceStepData *empty);
    Orvelo_PriceStepRecord(const Orvelo_PriceStepRecord &other);
    Orvelo_PriceStepRecord &operator=(const Orvelo_PriceStepRecord &other);

    // The text or number under the id; the first value written stays.
    void storeText(int id, const QVariant &value);
    void storeNumber(int id, const QVariant &value);
    QVariant text(int id) const;
    QVariant number(int id) const;

    QExplicitlySharedDataPointer<Orvelo_PriceStepData> r;
};
