/*
 * Gives prices their sequence number and fills in a missing lower bound. The getter and both
 * setters ask resolveSequenceFieldId for the field, which reads an atomic shared by all prices and
 * fills it from the price's own definition while it is still -1.
 */
#include "core/items/OV_Price.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_DataDef.h"

#include <atomic>

namespace {
std::atomic<int> s_sequenceFieldId{-1};
}

OV_Price::OV_Price()
    : OrveloItem(int(TypePrice))
{
}

OV_Price::OV_Price(const OrveloItem &other)
    : OrveloItem(other)
{
    OrveloItem::setDataDef(QStringLiteral("Prices"));
}

OV_Price::~OV_Price() = default;

int OV_Price::sequenceFieldId()
{
    return s_sequenceFieldId.load();
}

int OV_Price::resolveSequenceFieldId() const
{
    int fieldId = s_sequenceFieldId.load();
    if (fieldId != -1)
        return fieldId;
    fieldId = dataDef().fieldIdsByName().value(QStringLiteral("Sequence"), -1);
    int unresolved = -1;
    // If another thread stored an id first, the exchange fails and puts that id into unresolved,
    // so all callers agree on it. When the definition has no such field, -1 replaces -1 and the
    // next call searches again.
    if (!s_sequenceFieldId.compare_exchange_strong(unresolved, fieldId))
        return unresolved;
    return fieldId;
}

int OV_Price::sequence() const
{
    return value(resolveSequenceFieldId()).toInt();
}

void OV_Price::setSequence(int sequence)
{
    const int fieldId = resolveSequenceFieldId();
    if (fieldId != -1)
        setValue(fieldId, sequence);
}

void OV_Price::setSequenceShared(int sequence)
{
    const int fieldId = resolveSequenceFieldId();
    if (fieldId != -1)
        setValueShared(fieldId, sequence);
}

void OV_Price::copyForeignKeysTo(OrveloItem *detail) const
{
    OrveloItem::copyForeignKeysTo(detail);
}

void OV_Price::updateDetailForeignKeys()
{
    OrveloItem::updateDetailForeignKeys();
}

bool OV_Price::fillImpliedLowerBound(OrveloItem &price)
{
    const OV_DataDef &definition = price.dataDef();
    if (definition.classId() != QLatin1String("Price"))
        return false;
    const int bound = definition.fieldIdsByName().value(QStringLiteral("UNTERGRENZE"), -1);
    // Only a null bound is filled; one already present is kept, whatever its value.
    if (bound == -1 || !Qt5Compat::isNull(price.value(bound)))
        return false;
    return price.setValue(bound, 1.0);
}
