#include "xml/Orvelo_ABO.h"

#include "core/items/OV_NameTable.h"
#include "xml/Orvelo_FlagSet.h"
#include "xml/Orvelo_HeaderValues.h"

#include <QSharedData>

class Orvelo_ABOData : public QSharedData
{
public:
    QHash<int, bool> flags;
};

namespace {
Orvelo_ABOData *emptyAboData()
{
    static const QExplicitlySharedDataPointer<Orvelo_ABOData> record(new Orvelo_ABOData);
    return record.data();
}
}

Orvelo_ABO::Orvelo_ABO() : r(emptyAboData()) {}
Orvelo_ABO::Orvelo_ABO(const Orvelo_ABO &other) = default;

Orvelo_ABO &Orvelo_ABO::operator=(const Orvelo_ABO &other)
{
    r = other.r;
    return *this;
}

Orvelo_ABO::~Orvelo_ABO() = default;

bool Orvelo_ABO::setValue(int fieldId, const QVariant &value)
{
    r.detach();
    if (fieldId < FPricat || fieldId >= EndId)
        return false;
    Orvelo_FlagSet::store(r->flags, fieldId, value.toBool(), false);
    return true;
}

bool Orvelo_ABO::setValue(const QString &name, const QVariant &value)
{
    return setValue(nameTable().value(name, EndId), value);
}

QVariant Orvelo_ABO::value(int fieldId) const
{
    if (fieldId < FPricat || fieldId >= EndId)
        return false;
    return Orvelo_HeaderValues::storedValue(r->flags, fieldId);
}

QVariant Orvelo_ABO::value(const QString &name) const
{
    return value(nameTable().value(name, EndId));
}

QStringList Orvelo_ABO::fieldNames() const
{
    return nameTable().keys();
}

bool Orvelo_ABO::flag(int id) const
{
    return r->flags.value(id, false);
}

void Orvelo_ABO::setFlag(int id, bool on)
{
    r.detach();
    r->flags.insert(id, on);
}

bool Orvelo_ABO::fPricat() const { return flag(FPricat); }
void Orvelo_ABO::setFPricat(bool on) { setFlag(FPricat, on); }
bool Orvelo_ABO::fMail() const { return flag(FMail); }
void Orvelo_ABO::setFMail(bool on) { setFlag(FMail, on); }
bool Orvelo_ABO::fSinfos() const { return flag(FSinfos); }
void Orvelo_ABO::setFSinfos(bool on) { setFlag(FSinfos, on); }
bool Orvelo_ABO::fCepfm() const { return flag(FCepfm); }
void Orvelo_ABO::setFCepfm(bool on) { setFlag(FCepfm, on); }
bool Orvelo_ABO::fOrveloXml() const { return flag(FOrveloXml); }
void Orvelo_ABO::setFOrveloXml(bool on) { setFlag(FOrveloXml, on); }

const QHash<QString, int> &Orvelo_ABO::nameTable()
{
    static const QHash<QString, int> table{{QStringLiteral("F_PRICAT"), FPricat},
                                           {QStringLiteral("F_MAIL"), FMail},
                                           {QStringLiteral("F_SINFOS"), FSinfos},
                                           {QStringLiteral("F_CEPFM"), FCepfm},
                                           {QStringLiteral("F_ORVELOXML"), FOrveloXml}};
    return table;
}

const QHash<int, QString> &Orvelo_ABO::idTable()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
    return table;
}
