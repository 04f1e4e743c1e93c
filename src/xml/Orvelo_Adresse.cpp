#include "xml/Orvelo_Adresse.h"

#include "xml/Orvelo_HeaderValues.h"

#include <QSharedData>

class Orvelo_AdresseData : public QSharedData
{
public:
    QHash<int, QString> texts;
};

namespace {
Orvelo_AdresseData *defaultAdresseData()
{
    static const QExplicitlySharedDataPointer<Orvelo_AdresseData> data(new Orvelo_AdresseData);
    return data.data();
}
bool isAddressText(int element)
{
    return element >= Orvelo_Adresse::Name1 && element <= Orvelo_Adresse::Land;
}
}

Orvelo_Adresse::Orvelo_Adresse()
    : r(defaultAdresseData())
{
}

Orvelo_Adresse::Orvelo_Adresse(const Orvelo_Adresse &other) = default;

Orvelo_Adresse &Orvelo_Adresse::operator=(const Orvelo_Adresse &other)
{
    r = other.r;
    return *this;
}

Orvelo_Adresse::~Orvelo_Adresse() = default;

bool Orvelo_Adresse::setValue(int element, const QVariant &value)
{
    r.detach();
    if (!isAddressText(element))
        return false;
    Orvelo_HeaderValues::setTextOnce(r->texts, element, value);
    return true;
}

bool Orvelo_Adresse::setValue(const QString &name, const QVariant &value)
{
    return setValue(nameTable().value(name, Foreign), value);
}

QVariant Orvelo_Adresse::value(int element) const
{
    if (!isAddressText(element))
        return false;
    return Orvelo_HeaderValues::storedValue(r->texts, element);
}

QVariant Orvelo_Adresse::value(const QString &name) const
{
    return value(nameTable().value(name, Foreign));
}

QStringList Orvelo_Adresse::fieldNames() const
{
    return nameTable().keys();
}

QString Orvelo_Adresse::text(int element) const
{
    return r->texts.value(element);
}

void Orvelo_Adresse::setText(int element, const QString &text)
{
    r.detach();
    r->texts.insert(element, text);
}

bool Orvelo_Adresse::isEmpty() const
{
    for (const QString &t : std::as_const(r->texts)) {
        if (!t.isEmpty())
            return false;
    }
    return true;
}

const QHash<QString, int> &Orvelo_Adresse::nameTable()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("NAME_1"), Name1}, {QStringLiteral("NAME_2"), Name2},
        {QStringLiteral("STRASSE"), Strasse}, {QStringLiteral("PLZ"), Plz},
        {QStringLiteral("ORT"), Ort}, {QStringLiteral("LAND"), Land},
    };
    return table;
}
