#include "core/items/Orvelo_MedienSprache.h"

#include "core/items/OV_NameTable.h"
#include "core/items/OV_UuidValue.h"

#include <QSharedData>
#include <QUuid>

class Orvelo_MedienSpracheData : public QSharedData
{
public:
    QUuid articleId;
    qint32 medienSeq = 0;
    qint32 sprache = 0;
};

namespace {
Orvelo_MedienSpracheData *defaultSpracheData()
{
    static const QExplicitlySharedDataPointer<Orvelo_MedienSpracheData> record(new Orvelo_MedienSpracheData);
    return record.data();
}
}

Orvelo_MedienSprache::Orvelo_MedienSprache()
    : r(defaultSpracheData())
{
}

Orvelo_MedienSprache::Orvelo_MedienSprache(const Orvelo_MedienSprache &other) = default;

Orvelo_MedienSprache &Orvelo_MedienSprache::operator=(const Orvelo_MedienSprache &other)
{
    r = other.r;
    OrveloItem::operator=(other);
    return *this;
}

Orvelo_MedienSprache::~Orvelo_MedienSprache() = default;

bool Orvelo_MedienSprache::setValue(int fieldId, const QVariant &value)
{
    r.detach();
    switch (fieldId) {
    case FieldArticleId: r->articleId = OV_UuidValue::fromUuidOrBytes(value); return true;
    case FieldMedienSeq: r->medienSeq = value.toInt(); return true;
    case FieldSprache: r->sprache = value.toInt(); return true;
    default: return false;
    }
}

bool Orvelo_MedienSprache::setValue(const QString &name, const QVariant &value)
{
    return setValue(nameTable().value(name, NoField), value);
}

QVariant Orvelo_MedienSprache::value(int fieldId) const
{
    switch (fieldId) {
    case FieldArticleId: return r->articleId;
    case FieldMedienSeq: return r->medienSeq;
    case FieldSprache: return r->sprache;
    default: return false;
    }
}

QVariant Orvelo_MedienSprache::value(const QString &name) const
{
    return value(nameTable().value(name, NoField));
}

QStringList Orvelo_MedienSprache::fieldNames() const
{
    return nameTable().keys();
}

QHash<QString, int> Orvelo_MedienSprache::fieldIdsByName() const
{
    return nameTable();
}

const QHash<QString, int> &Orvelo_MedienSprache::nameTable()
{
    static const QHash<QString, int> table = {{QStringLiteral("Sprache"), FieldSprache}};
    return table;
}

const QHash<int, QString> &Orvelo_MedienSprache::idTable()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
    return table;
}

void Orvelo_MedienSprache::initFieldTables()
{
    idTable();
}
