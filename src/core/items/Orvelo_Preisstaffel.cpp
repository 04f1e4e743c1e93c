/*
 * Maps the field ids and element names of a price scale onto the payload and helpers of
 * Orvelo_PriceStepRecord. The UUID and the sequences are plain members that a later write
 * replaces, while the text and the numbers go through storeText() and storeNumber(). Names are
 * turned into ids by nameTable(), so both kinds of access end in the same two switches.
 */
#include "core/items/Orvelo_Preisstaffel.h"

#include "core/datadef/OV_PriceFieldTables.h"
#include "core/items/OV_NameTable.h"
#include "core/items/Orvelo_RecordValues.h"

namespace {
Orvelo_PriceStepData *emptyScaleData()
{
    // Both sequences of a new scale start at 0.
    static const QExplicitlySharedDataPointer<Orvelo_PriceStepData> record(new Orvelo_PriceStepData(0));
    return record.data();
}
}

Orvelo_Preisstaffel::Orvelo_Preisstaffel() : Orvelo_PriceStepRecord(emptyScaleData()) {}
Orvelo_Preisstaffel::Orvelo_Preisstaffel(const Orvelo_Preisstaffel &other) = default;
Orvelo_Preisstaffel &Orvelo_Preisstaffel::operator=(const Orvelo_Preisstaffel &other) = default;
Orvelo_Preisstaffel::~Orvelo_Preisstaffel() = default;

bool Orvelo_Preisstaffel::setValue(int fieldId, const QVariant &value)
{
    r.detach();
    switch (fieldId) {
    // Unless the variant holds a QUuid, 16 bytes are expected here: a UUID given as a string of 36
    // characters has the wrong length and becomes the null UUID, while ArticleUuid parses it.
    case ArticleId: r->articleId = Orvelo_RecordValues::uuidFrom(value); return true;
    case ArticleUuid: r->articleId = value.toUuid(); return true;
    case PriceSeq: r->priceSeq = value.toInt(); return true;
    case Seq: r->seq = value.toInt(); return true;
    case Kennzeichen: storeText(fieldId, value); return true;
    case Untergrenze:
    case Prozentual:
    // The result tells that the id is known, not that the value was stored: writing Untergrenze 10
    // and then 20 returns true both times, and the field still reads 10.
    case Monetaer: storeNumber(fieldId, value); return true;
    default: return false;
    }
}

bool Orvelo_Preisstaffel::setValue(const QString &name, const QVariant &value)
{
    return setValue(nameTable().value(name, EndId), value);
}

QVariant Orvelo_Preisstaffel::value(int fieldId) const
{
    switch (fieldId) {
    case ArticleId:
    case ArticleUuid: return r->articleId;
    case PriceSeq: return r->priceSeq;
    case Seq: return r->seq;
    case Kennzeichen: return text(fieldId);
    case Untergrenze:
    case Prozentual:
    case Monetaer: return number(fieldId);
    default: return false;
    }
}

QVariant Orvelo_Preisstaffel::value(const QString &name) const
{
    return value(nameTable().value(name, EndId));
}

QStringList Orvelo_Preisstaffel::fieldNames() const
{
    return nameTable().keys();
}

const QHash<QString, int> &Orvelo_Preisstaffel::nameTable()
{
    return OV_PriceFieldTables::priceScale();
}

const QHash<int, QString> &Orvelo_Preisstaffel::idTable()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
    return table;
}
