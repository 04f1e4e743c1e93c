/*
 * Gives the quantity step its field ids and names on top of Orvelo_PriceStepRecord, which holds
 * the payload. A write detaches, then picks the member or hash by id; a read takes the same route
 * without detaching. The two article ids address one UUID in two forms.
 */
#include "core/items/Orvelo_Preisstufe.h"

#include "core/datadef/OV_PriceFieldTables.h"
#include "core/items/OV_NameTable.h"
#include "core/items/Orvelo_RecordValues.h"

namespace {
Orvelo_PriceStepData *emptyStepData()
{
    // The -1 goes to both sequences, so a step not yet numbered differs from one set to 0.
    static const QExplicitlySharedDataPointer<Orvelo_PriceStepData> record(new Orvelo_PriceStepData(-1));
    return record.data();
}
}

Orvelo_Preisstufe::Orvelo_Preisstufe() : Orvelo_PriceStepRecord(emptyStepData()) {}
Orvelo_Preisstufe::Orvelo_Preisstufe(const Orvelo_Preisstufe &other) = default;
Orvelo_Preisstufe &Orvelo_Preisstufe::operator=(const Orvelo_Preisstufe &other) = default;
Orvelo_Preisstufe::~Orvelo_Preisstufe() = default;

bool Orvelo_Preisstufe::setValue(int fieldId, const QVariant &value)
{
    r.detach();
    switch (fieldId) {
    case ArticleId: r->articleId = Orvelo_RecordValues::uuidFrom(value); return true;
    case ArticleUuidBytes: r->articleId = value.toUuid(); return true;
    case PriceSeq: r->priceSeq = value.toInt(); return true;
    case Seq: r->seq = value.toInt(); return true;
    case Stufennummer:
    case Mengekz:
    case Mengeneinheit: storeText(fieldId, value); return true;
    case Menge: storeNumber(fieldId, value); return true;
    default: return false;
    }
}

bool Orvelo_Preisstufe::setValue(const QString &name, const QVariant &value)
{
    return setValue(nameTable().value(name, EndId), value);
}

QVariant Orvelo_Preisstufe::value(int fieldId) const
{
    switch (fieldId) {
    case ArticleId: return r->articleId;
    // An unset article reads as 16 zero bytes, not as an empty array. Bytes read here can go back
    // in through ArticleId, whose uuidFrom() takes the 16-byte form.
    case ArticleUuidBytes: return r->articleId.toRfc4122();
    case PriceSeq: return r->priceSeq;
    case Seq: return r->seq;
    case Stufennummer:
    case Mengekz:
    case Mengeneinheit: return text(fieldId);
    case Menge: return number(fieldId);
    // Unknown ids give false, which is a valid QVariant; a known text or number not yet written
    // gives an invalid one.
    default: return false;
    }
}

QVariant Orvelo_Preisstufe::value(const QString &name) const
{
    return value(nameTable().value(name, EndId));
}

QStringList Orvelo_Preisstufe::fieldNames() const
{
    return nameTable().keys();
}

const QHash<QString, int> &Orvelo_Preisstufe::nameTable()
{
    // The ids in this table have to be the Field values of this class, because setValue() and
    // value() switch on them.
    return OV_PriceFieldTables::priceTier();
}

const QHash<int, QString> &Orvelo_Preisstufe::idTable()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
    return table;
}
