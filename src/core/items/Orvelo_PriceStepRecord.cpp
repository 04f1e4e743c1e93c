/*
 * Implements the storage that the price record classes build on: a shared payload with texts and
 * numbers in hashes by field id. The store functions do not detach themselves, so the calling
 * setValue() must have done so, or the value would show up in the copies as well.
 */
#include "core/items/Orvelo_PriceStepRecord.h"

#include "core/items/Orvelo_RecordValues.h"

Orvelo_PriceStepRecord::Orvelo_PriceStepRecord(Orvelo_PriceStepData *empty) : r(empty) {}
Orvelo_PriceStepRecord::Orvelo_PriceStepRecord(const Orvelo_PriceStepRecord &other) = default;

Orvelo_PriceStepRecord &Orvelo_PriceStepRecord::operator=(const Orvelo_PriceStepRecord &other)
{
    r = other.r;
    return *this;
}

Orvelo_PriceStepRecord::~Orvelo_PriceStepRecord() = default;

int Orvelo_PriceStepRecord::sequence() const
{
    return r->seq;
}

void Orvelo_PriceStepRecord::setSequence(int sequence)
{
    r.detach();
    r->seq = sequence;
}

void Orvelo_PriceStepRecord::setSequenceShared(int sequence)
{
    // A flag is tested because each derived class passes in an empty payload of its own. The copy
    // made by detach() has it at false, so later calls write in place.
    if (r->isEmptyRecord)
        r.detach();
    r->seq = sequence;
}

void Orvelo_PriceStepRecord::storeText(int id, const QVariant &value)
{
    Orvelo_RecordValues::store(r->texts, id, value.toString(), true);
}

void Orvelo_PriceStepRecord::storeNumber(int id, const QVariant &value)
{
    // toReal() gives 0 for text that is no number, and that 0 then stays: "abc" followed by 5
    // reads 0.
    Orvelo_RecordValues::store(r->numbers, id, value.toReal(), true);
}

QVariant Orvelo_PriceStepRecord::text(int id) const
{
    return Orvelo_RecordValues::stored(r->texts, id);
}

QVariant Orvelo_PriceStepRecord::number(int id) const
{
    return Orvelo_RecordValues::stored(r->numbers, id);
}
