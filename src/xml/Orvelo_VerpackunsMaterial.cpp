/*
 * Keeps a packaging material's code and weight unit as texts and its weight as an integer, in
 * separate hashes keyed by field id. Writes first detach the shared record, and reads go through
 * one helper that tells an unset field from a stored one. Calls by name end in the calls by id.
 */
#include "xml/Orvelo_VerpackunsMaterial.h"

#include "core/items/OV_NameTable.h"

#include <QSharedData>

class Orvelo_VerpackunsMaterialData : public QSharedData
{
public:
    QHash<int, QString> texts;
    QHash<int, int> integers;
};

namespace {
Orvelo_VerpackunsMaterialData *emptyMaterialData()
{
    // Default-constructed objects all start on this record. The static reference keeps the count
    // above one while an object uses it, so detach() copies it.
    static const QExplicitlySharedDataPointer<Orvelo_VerpackunsMaterialData> record(new Orvelo_VerpackunsMaterialData);
    return record.data();
}

template<typename T>
QVariant readEntry(const QHash<int, T> &hash, int id)
{
    // Looks the entry up instead of using value(), so that an unset weight gives an invalid
    // QVariant and not a stored-looking 0.
    const auto it = hash.constFind(id);
    return it == hash.cend() ? QVariant() : QVariant(*it);
}
}

Orvelo_VerpackunsMaterial::Orvelo_VerpackunsMaterial() : r(emptyMaterialData()) {}
Orvelo_VerpackunsMaterial::Orvelo_VerpackunsMaterial(const Orvelo_VerpackunsMaterial &other) = default;

Orvelo_VerpackunsMaterial &Orvelo_VerpackunsMaterial::operator=(const Orvelo_VerpackunsMaterial &other)
{
    r = other.r;
    return *this;
}

// Placed after the data class because the pointer's destructor has to delete a complete type.
Orvelo_VerpackunsMaterial::~Orvelo_VerpackunsMaterial() = default;

bool Orvelo_VerpackunsMaterial::setValue(int fieldId, const QVariant &value)
{
    // The pointer does not detach on its own, so a write without this line would reach all copies.
    r.detach();
    if (fieldId == Material || fieldId == GewichtEinheit) {
        r->texts.insert(fieldId, value.toString());
        return true;
    }
    if (fieldId == Gewicht) {
        // Keeps whole numbers only: the text "250" is stored as 250, while text that is no integer
        // is stored as 0 and the call still returns true.
        r->integers.insert(fieldId, value.toInt());
        return true;
    }
    return false;
}

bool Orvelo_VerpackunsMaterial::setValue(const QString &name, const QVariant &value)
{
    // Names are matched with their exact case; an unmatched one becomes EndId and is refused.
    return setValue(nameTable().value(name, EndId), value);
}

QVariant Orvelo_VerpackunsMaterial::value(int fieldId) const
{
    if (fieldId == Material || fieldId == GewichtEinheit)
        return readEntry(r->texts, fieldId);
    if (fieldId == Gewicht)
        return readEntry(r->integers, fieldId);
    // Reached for ids outside the table; the result is a valid QVariant holding false, not an
    // invalid one.
    return false;
}

QVariant Orvelo_VerpackunsMaterial::value(const QString &name) const
{
    return value(nameTable().value(name, EndId));
}

QStringList Orvelo_VerpackunsMaterial::fieldNames() const
{
    return nameTable().keys();
}

const QHash<QString, int> &Orvelo_VerpackunsMaterial::nameTable()
{
    static const QHash<QString, int> table{{QStringLiteral("MATERIAL"), Material},
                                           {QStringLiteral("GEWICHT"), Gewicht},
                                           {QStringLiteral("GEWICHTEINHEIT"), GewichtEinheit}};
    return table;
}

const QHash<int, QString> &Orvelo_VerpackunsMaterial::idTable()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
    return table;
}
