#pragma once

#include "core/items/OrveloItem.h"

// A price row (item type 2). Its sequence field is found by name once per
// process: the first price asked for it fixes the field id for all.
class OV_Price : public OrveloItem
{
public:
    // Item type 2, not bound to a definition yet.
    OV_Price();
    // Shares the other item's payload, then binds it to "Prices".
    explicit OV_Price(const OrveloItem &other);
    OV_Price(const OV_Price &other) = default;
    OV_Price &operator=(const OV_Price &other) = default;
    ~OV_Price() override;

    int sequence() const override;
    void setSequence(int sequence) override;
    void setSequenceShared(int sequence) override;
    void copyForeignKeysTo(OrveloItem *detail) const override;
    void updateDetailForeignKeys() override;

    // The process-wide sequence field id; -1 until a price found one.
    static int sequenceFieldId();

    // A price whose definition has a lower bound (UNTERGRENZE) and that
    // carries none starts at quantity 1: sets that bound. False when the
    // price already had one or its definition has no lower bound.
    static bool fillImpliedLowerBound(OrveloItem &price);

private:
    int resolveSequenceFieldId() const;
};
