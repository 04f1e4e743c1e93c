/*
 * Stores the GTIN of a component as text and its count as an integer, in a data block shared
 * between copies. setValue() detaches before it writes, so copies keep their values. Calls by name
 * look up the field id and go on to the numbered method; an unknown name becomes EndId, which is
 * refused on writing and reads as false.
 */
#include "xml/Orvelo_Komponenten.h"

#include "core/items/OV_NameTable.h"
#include "core/items/Orvelo_RecordValues.h"

#include <QSharedData>

class Orvelo_KomponentenData : public QSharedData
{
public:
    QHash<int, QString> texts;
    QHash<int, int> integers;
};

namespace {
Orvelo_KomponentenData *emptyKomponentenData()
{
    // The static pointer keeps one reference, so no record owns this empty block alone and
    // detach() copies it before the first write.
    static const QExplicitlySharedDataPointer<Orvelo_KomponentenData> record(new Orvelo_KomponentenData);
    return record.data();
}
}

Orvelo_Komponenten::Orvelo_Komponenten() : r(emptyKomponentenData()) {}
Orvelo_Komponenten::Orvelo_Komponenten(const Orvelo_Komponenten &other) = default;

Orvelo_Komponenten &Orvelo_Komponenten::operator=(const Orvelo_Komponenten &other)
{
    r = other.r;
    return *this;
}

Orvelo_Komponenten::~Orvelo_Komponenten() = default;

bool Orvelo_Komponenten::setValue(int fieldId, const QVariant &value)
{
    r.detach();
    // Text keeps leading zeros, which a number would lose.
    if (fieldId == Ean) {
        Orvelo_RecordValues::store(r->texts, fieldId, value.toString(), true);
        return true;
    }
    if (fieldId == Anzahl) {
        Orvelo_RecordValues::store(r->integers, fieldId, value.toInt(), true);
        return true;
    }
    return false;
}

bool Orvelo_Komponenten::setValue(const QString &name, const QVariant &value)
{
    return setValue(nameTable().value(name, EndId), value);
}

QVariant Orvelo_Komponenten::value(int fieldId) const
{
    if (fieldId == Ean)
        return Orvelo_RecordValues::stored(r->texts, fieldId);
    if (fieldId == Anzahl)
        return Orvelo_RecordValues::stored(r->integers, fieldId);
    return false;
}

QVariant Orvelo_Komponenten::value(const QString &name) const
{
    return value(nameTable().value(name, EndId));
}

QStringList Orvelo_Komponenten::fieldNames() const
{
    // QHash gives its keys in no fixed order, so callers must not rely on one.
    return nameTable().keys();
}

int Orvelo_Komponenten::anzahl() const
{
    return r->integers.value(Anzahl, 0);
}

const QHash<QString, int> &Orvelo_Komponenten::nameTable()
{
    static const QHash<QString, int> table{{QStringLiteral("EAN"), Ean}, {QStringLiteral("ANZAHL"), Anzahl}};
    return table;
}

const QHash<int, QString> &Orvelo_Komponenten::idTable()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
    return table;
}
