/*
 * Keeps the contact texts and the address of a supplier in one data block that copies share until
 * a write detaches it. Contact texts pass through setValue() and value(), by number or by name,
 * and the first one set this way stays. The address is a record of its own, reached through
 * children() for generic access or through adresse() and setAdresse().
 */
#include "xml/Orvelo_Lieferant.h"

#include "xml/Orvelo_HeaderValues.h"

#include <QSharedData>

class Orvelo_LieferantData : public QSharedData
{
public:
    QHash<int, QString> texts;
    Orvelo_Adresse adresse;
};

namespace {
Orvelo_LieferantData *defaultLieferantData()
{
    static const QExplicitlySharedDataPointer<Orvelo_LieferantData> data(new Orvelo_LieferantData);
    return data.data();
}
bool isSupplierText(int element)
{
    // Covers numbers 0 to 2. Adresse (3) and Foreign (4) fall outside, so setValue() returns false
    // for "ADRESSE" just as for an unknown name.
    return element >= Orvelo_Lieferant::Ansprechpartner && element <= Orvelo_Lieferant::Email;
}
}

Orvelo_Lieferant::Orvelo_Lieferant()
    : r(defaultLieferantData())
{
}

Orvelo_Lieferant::Orvelo_Lieferant(const Orvelo_Lieferant &other) = default;

Orvelo_Lieferant &Orvelo_Lieferant::operator=(const Orvelo_Lieferant &other)
{
    r = other.r;
    return *this;
}

Orvelo_Lieferant::~Orvelo_Lieferant() = default;

bool Orvelo_Lieferant::setValue(int element, const QVariant &value)
{
    r.detach();
    if (!isSupplierText(element))
        return false;
    Orvelo_HeaderValues::setTextOnce(r->texts, element, value);
    return true;
}

bool Orvelo_Lieferant::setValue(const QString &name, const QVariant &value)
{
    return setValue(nameTable().value(name, Foreign), value);
}

QVariant Orvelo_Lieferant::value(int element) const
{
    if (!isSupplierText(element))
        return false;
    return Orvelo_HeaderValues::storedValue(r->texts, element);
}

QVariant Orvelo_Lieferant::value(const QString &name) const
{
    return value(nameTable().value(name, Foreign));
}

QList<OrveloItem *> Orvelo_Lieferant::children(const QString &name)
{
    // Detaching first makes the returned pointer lead to this record's own address; it stays owned
    // by the record and must not be deleted.
    r.detach();
    if (name == QLatin1String("ADRESSE"))
        return {&r->adresse};
    return {};
}

QStringList Orvelo_Lieferant::fieldNames() const
{
    return nameTable().keys();
}

Orvelo_Adresse Orvelo_Lieferant::adresse() const
{
    return r->adresse;
}

void Orvelo_Lieferant::setAdresse(const Orvelo_Adresse &adresse)
{
    r.detach();
    r->adresse = adresse;
}

QString Orvelo_Lieferant::text(int element) const
{
    return r->texts.value(element);
}

void Orvelo_Lieferant::setText(int element, const QString &text)
{
    r.detach();
    // Replaces the text, unlike setValue(), which leaves one already present.
    r->texts.insert(element, text);
}

const QHash<QString, int> &Orvelo_Lieferant::nameTable()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("ANSPRECHPARTNER"), Ansprechpartner}, {QStringLiteral("TELEFON"), Telefon},
        {QStringLiteral("EMAIL"), Email}, {QStringLiteral("ADRESSE"), Adresse},
    };
    return table;
}
