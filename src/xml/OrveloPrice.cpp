#include "xml/OrveloPrice.h"

#include "core/datadef/OV_PriceFieldTables.h"
#include "core/items/OV_NameTable.h"
#include "core/items/Orvelo_RecordValues.h"

#include <QDate>
#include <QSharedData>
#include <QUuid>

#include <cfloat>
#include <cmath>

class OrveloPriceData : public QSharedData
{
public:
    QUuid articleId;
    QHash<int, QString> texts;
    QHash<int, double> numbers;
    QHash<int, bool> flags;
    int priceType = 0;
    QDate validFrom;
    int sequence = 0;
};

namespace {
OrveloPriceData *emptyPriceData()
{
    static const QExplicitlySharedDataPointer<OrveloPriceData> record(new OrveloPriceData);
    return record.data();
}

bool isPriceText(int id)
{
    return id == OrveloPrice::Land || id == OrveloPrice::Umsatzsteuer || id == OrveloPrice::Waehrung
        || id == OrveloPrice::Masseinheit;
}

bool isNumber(int id)
{
    return id == OrveloPrice::Preis || id == OrveloPrice::Preisbasis || id == OrveloPrice::StepList;
}

QDate priceDateFrom(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QString)
        return QDate::fromString(value.toString(), QStringLiteral("ddMMyyyy"));
    return value.toDate();
}
}

OrveloPrice::OrveloPrice() : r(emptyPriceData()) {}
OrveloPrice::OrveloPrice(const OrveloPrice &other) = default;

OrveloPrice &OrveloPrice::operator=(const OrveloPrice &other)
{
    r = other.r;
    return *this;
}

OrveloPrice::~OrveloPrice() = default;

bool OrveloPrice::setValue(int fieldId, const QVariant &value)
{
    r.detach();
    if (isPriceText(fieldId)) {
        r->texts.insert(fieldId, value.toString());
        return true;
    }
    if (isNumber(fieldId)) {
        const double number = value.toReal();
        r->numbers.insert(fieldId, fieldId == Preis ? cutToFourDecimals(number) : number);
        return true;
    }
    switch (fieldId) {
    case ArticleId: r->articleId = Orvelo_RecordValues::uuidFrom(value); return true;
    case PriceType: r->priceType = value.toInt(); return true;
    case Sequence: r->sequence = value.toInt(); return true;
    case Gueltigkeitsbeginn: r->validFrom = priceDateFrom(value); return true;
    case Flag1:
    case Flag2: r->flags.insert(fieldId, value.toBool()); return true;
    default: return false;
    }
}

bool OrveloPrice::setValue(const QString &name, const QVariant &value)
{
    return setValue(nameTable().value(name, EndId), value);
}

QVariant OrveloPrice::value(int fieldId) const
{
    if (isPriceText(fieldId))
        return Orvelo_RecordValues::stored(r->texts, fieldId);
    if (isNumber(fieldId))
        return Orvelo_RecordValues::stored(r->numbers, fieldId);
    switch (fieldId) {
    case ArticleId: return r->articleId;
    case PriceType: return r->priceType;
    case Sequence: return r->sequence;
    case Gueltigkeitsbeginn: return r->validFrom;
    case Untergrenze: return 1.0;
    case Flag1:
    case Flag2: return r->flags.value(fieldId, false);
    default: return QVariant();
    }
}

QVariant OrveloPrice::value(const QString &name) const
{
    return value(nameTable().value(name, EndId));
}

QList<OrveloItem *> OrveloPrice::children(const QString &)
{
    r.detach();
    return {};
}

QStringList OrveloPrice::fieldNames() const
{
    return nameTable().keys();
}

int OrveloPrice::fieldIndex(const QString &name) const
{
    return nameTable().value(name, 357);
}

QHash<QString, int> OrveloPrice::fieldIdsByName() const
{
    return nameTable();
}

QHash<int, QString> OrveloPrice::fieldNamesById() const
{
    return idTable();
}

double OrveloPrice::cutToFourDecimals(double price)
{
    const double scaled = price * 10000.0;
    if (!std::isfinite(scaled))
        return price;
    // A product such as 19.99 * 10000 may land a few units of the last place
    // below the whole number it stands for: take that whole number.
    const double nearest = std::round(scaled);
    if (std::fabs(scaled - nearest) <= 8 * DBL_EPSILON * std::fabs(scaled))
        return nearest / 10000.0;
    return std::trunc(scaled) / 10000.0;
}

const QHash<QString, int> &OrveloPrice::nameTable()
{
    return OV_PriceFieldTables::price();
}

const QHash<int, QString> &OrveloPrice::idTable()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
    return table;
}
