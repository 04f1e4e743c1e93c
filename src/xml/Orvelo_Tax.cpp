/*
 * Stores a tax's type text and its liability flag in two hashes keyed by field id. Objects share
 * one record until a write detaches it, and the name-based calls translate the name to an id and
 * continue in the id-based ones.
 */
#include "xml/Orvelo_Tax.h"

#include "core/items/OV_NameTable.h"
#include "xml/Orvelo_FlagSet.h"
#include "xml/Orvelo_HeaderValues.h"

#include <QSharedData>

class Orvelo_TaxData : public QSharedData
{
public:
    QHash<int, QString> texts;
    QHash<int, bool> flags;
};

namespace {
Orvelo_TaxData *emptyTaxData()
{
    // The static pointer holds a reference of its own, so the record shared by default-constructed
    // objects is never deleted, and the first write to such an object always copies it.
    static const QExplicitlySharedDataPointer<Orvelo_TaxData> record(new Orvelo_TaxData);
    return record.data();
}
}

Orvelo_Tax::Orvelo_Tax() : r(emptyTaxData()) {}
Orvelo_Tax::Orvelo_Tax(const Orvelo_Tax &other) = default;

Orvelo_Tax &Orvelo_Tax::operator=(const Orvelo_Tax &other)
{
    r = other.r;
    return *this;
}

// Defined here because deleting the record needs the complete Orvelo_TaxData.
Orvelo_Tax::~Orvelo_Tax() = default;

bool Orvelo_Tax::setValue(int fieldId, const QVariant &value)
{
    // Must come before the writes: without it the change would show in each object sharing the
    // record, the common empty one included.
    r.detach();
    if (fieldId == Steuerart) {
        Orvelo_HeaderValues::setTextOnce(r->texts, fieldId, value);
        return true;
    }
    if (fieldId == Steuerpflichtig) {
        Orvelo_FlagSet::store(r->flags, fieldId, value.toBool(), true);
        return true;
    }
    return false;
}

bool Orvelo_Tax::setValue(const QString &name, const QVariant &value)
{
    // An unknown name becomes EndId (2), which matches no field, so the call returns false.
    return setValue(nameTable().value(name, EndId), value);
}

QVariant Orvelo_Tax::value(int fieldId) const
{
    if (fieldId == Steuerart) {
        const auto it = r->texts.constFind(fieldId);
        return it == r->texts.cend() ? QVariant() : QVariant(*it);
    }
    if (fieldId == Steuerpflichtig)
        return Orvelo_HeaderValues::storedValue(r->flags, fieldId);
    // An unknown id answers a valid QVariant holding false, whereas an unset Steuerart answers an
    // invalid one.
    return false;
}

QVariant Orvelo_Tax::value(const QString &name) const
{
    return value(nameTable().value(name, EndId));
}

QStringList Orvelo_Tax::fieldNames() const
{
    return nameTable().keys();
}

const QHash<QString, int> &Orvelo_Tax::nameTable()
{
    static const QHash<QString, int> table{{QStringLiteral("STEUERART"), Steuerart},
                                           {QStringLiteral("STEUERPFLICHTIG"), Steuerpflichtig}};
    return table;
}

const QHash<int, QString> &Orvelo_Tax::idTable()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
    return table;
}
