#include "xml/Orvelo_Attributsgruppen.h"

#include "core/items/OV_NameTable.h"
#include "xml/Orvelo_FlagSet.h"
#include "xml/Orvelo_HeaderValues.h"

#include <QSharedData>

class Orvelo_AttributsgruppenData : public QSharedData
{
public:
    QHash<int, bool> flags;
};

namespace {
Orvelo_AttributsgruppenData *emptyAttributsgruppenData()
{
    static const QExplicitlySharedDataPointer<Orvelo_AttributsgruppenData> record(new Orvelo_AttributsgruppenData);
    return record.data();
}

bool isFlag(int id)
{
    return id >= Orvelo_Attributsgruppen::Basis && id < Orvelo_Attributsgruppen::EndId;
}
}

Orvelo_Attributsgruppen::Orvelo_Attributsgruppen() : r(emptyAttributsgruppenData()) {}
Orvelo_Attributsgruppen::Orvelo_Attributsgruppen(const Orvelo_Attributsgruppen &other) = default;

Orvelo_Attributsgruppen &Orvelo_Attributsgruppen::operator=(const Orvelo_Attributsgruppen &other)
{
    r = other.r;
    return *this;
}

Orvelo_Attributsgruppen::~Orvelo_Attributsgruppen() = default;

bool Orvelo_Attributsgruppen::setValue(int fieldId, const QVariant &value)
{
    r.detach();
    if (!isFlag(fieldId))
        return false;
    Orvelo_FlagSet::store(r->flags, fieldId, value.toBool(), true);
    return true;
}

bool Orvelo_Attributsgruppen::setValue(const QString &name, const QVariant &value)
{
    return setValue(nameTable().value(name, EndId), value);
}

QVariant Orvelo_Attributsgruppen::value(int fieldId) const
{
    if (!isFlag(fieldId))
        return false;
    return Orvelo_HeaderValues::storedValue(r->flags, fieldId);
}

QVariant Orvelo_Attributsgruppen::value(const QString &name) const
{
    return value(nameTable().value(name, EndId));
}

QStringList Orvelo_Attributsgruppen::fieldNames() const
{
    return nameTable().keys();
}

bool Orvelo_Attributsgruppen::flag(int id) const
{
    return r->flags.value(id, false);
}

void Orvelo_Attributsgruppen::setFlag(int id, bool on)
{
    r.detach();
    r->flags.insert(id, on);
}

bool Orvelo_Attributsgruppen::agBasis() const { return flag(Basis); }
void Orvelo_Attributsgruppen::setAgBasis(bool on) { setFlag(Basis, on); }
bool Orvelo_Attributsgruppen::agPreise() const { return flag(Preise); }
void Orvelo_Attributsgruppen::setAgPreise(bool on) { setFlag(Preise, on); }
bool Orvelo_Attributsgruppen::agLogistik() const { return flag(Logistik); }
void Orvelo_Attributsgruppen::setAgLogistik(bool on) { setFlag(Logistik, on); }
bool Orvelo_Attributsgruppen::agReferenzen() const { return flag(Referenzen); }
void Orvelo_Attributsgruppen::setAgReferenzen(bool on) { setFlag(Referenzen, on); }
bool Orvelo_Attributsgruppen::agMedien() const { return flag(Medien); }
void Orvelo_Attributsgruppen::setAgMedien(bool on) { setFlag(Medien, on); }
bool Orvelo_Attributsgruppen::agKlassifikation() const { return flag(Klassifikation); }
void Orvelo_Attributsgruppen::setAgKlassifikation(bool on) { setFlag(Klassifikation, on); }
bool Orvelo_Attributsgruppen::agStaffelgruppen() const { return flag(Staffelgruppen); }
void Orvelo_Attributsgruppen::setAgStaffelgruppen(bool on) { setFlag(Staffelgruppen, on); }
bool Orvelo_Attributsgruppen::agKalkulationsgruppen() const { return flag(Kalkulationsgruppen); }
void Orvelo_Attributsgruppen::setAgKalkulationsgruppen(bool on) { setFlag(Kalkulationsgruppen, on); }
bool Orvelo_Attributsgruppen::agMarketingartikel() const { return flag(Marketingartikel); }
void Orvelo_Attributsgruppen::setAgMarketingartikel(bool on) { setFlag(Marketingartikel, on); }
bool Orvelo_Attributsgruppen::agGruppensystem() const { return flag(Gruppensystem); }
void Orvelo_Attributsgruppen::setAgGruppensystem(bool on) { setFlag(Gruppensystem, on); }
bool Orvelo_Attributsgruppen::agArtikelgruppenzuo() const { return flag(Artikelgruppenzuo); }
void Orvelo_Attributsgruppen::setAgArtikelgruppenzuo(bool on) { setFlag(Artikelgruppenzuo, on); }
bool Orvelo_Attributsgruppen::agMartikelgruppenzuo() const { return flag(Martikelgruppenzuo); }
void Orvelo_Attributsgruppen::setAgMartikelgruppenzuo(bool on) { setFlag(Martikelgruppenzuo, on); }

const QHash<QString, int> &Orvelo_Attributsgruppen::nameTable()
{
    static const QHash<QString, int> table{
        {QStringLiteral("AG_BASIS"), Basis},
        {QStringLiteral("AG_PREISE"), Preise},
        {QStringLiteral("AG_LOGISTIK"), Logistik},
        {QStringLiteral("AG_REFERENZEN"), Referenzen},
        {QStringLiteral("AG_MEDIEN"), Medien},
        {QStringLiteral("AG_KLASSIFIKATION"), Klassifikation},
        {QStringLiteral("AG_STAFFELGRUPPEN"), Staffelgruppen},
        {QStringLiteral("AG_KALKULATIONSGRUPPEN"), Kalkulationsgruppen},
        {QStringLiteral("AG_MARKETINGARTIKEL"), Marketingartikel},
        {QStringLiteral("AG_GRUPPENSYSTEM"), Gruppensystem},
        {QStringLiteral("AG_ARTIKELGRUPPENZUO"), Artikelgruppenzuo},
        {QStringLiteral("AG_MARTIKELGRUPPENZUO"), Martikelgruppenzuo},
    };
    return table;
}

const QHash<int, QString> &Orvelo_Attributsgruppen::idTable()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
    return table;
}

QString Orvelo_Attributsgruppen::targetSystemName(int fieldId)
{
    if (fieldId == Preise)
        return QStringLiteral("AG_PREIS");
    if (fieldId == Martikelgruppenzuo)
        return QStringLiteral("AG_MARKETINGARTIKELZUO");
    return idTable().value(fieldId);
}

int Orvelo_Attributsgruppen::fieldIdForTargetSystemName(const QString &name)
{
    if (name == QLatin1String("AG_PREIS"))
        return Preise;
    if (name == QLatin1String("AG_MARKETINGARTIKELZUO"))
        return Martikelgruppenzuo;
    return nameTable().value(name, EndId);
}
