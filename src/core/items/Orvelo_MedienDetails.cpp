#include "core/items/Orvelo_MedienDetails.h"

#include "core/items/OV_NameTable.h"
#include "core/items/Orvelo_RecordValues.h"

#include <QSharedData>
#include <QUuid>

class Orvelo_MedienDetailsData : public QSharedData
{
public:
    QUuid articleId;
    int medienSeq = 0;
    QString key;
    QString value;
};

namespace {
Orvelo_MedienDetailsData *emptyDetailsData()
{
    static const QExplicitlySharedDataPointer<Orvelo_MedienDetailsData> record(new Orvelo_MedienDetailsData);
    return record.data();
}
}

Orvelo_MedienDetails::Orvelo_MedienDetails() : r(emptyDetailsData()) {}
Orvelo_MedienDetails::Orvelo_MedienDetails(const Orvelo_MedienDetails &other) = default;

Orvelo_MedienDetails &Orvelo_MedienDetails::operator=(const Orvelo_MedienDetails &other)
{
    r = other.r;
    return *this;
}

Orvelo_MedienDetails::~Orvelo_MedienDetails() = default;

bool Orvelo_MedienDetails::setValue(int fieldId, const QVariant &value)
{
    r.detach();
    switch (fieldId) {
    case ArticleId: r->articleId = Orvelo_RecordValues::uuidFrom(value); return true;
    case MedienSeq: r->medienSeq = value.toInt(); return true;
    case Key: r->key = value.toString(); return true;
    case Value: r->value = value.toString(); return true;
    default: return false;
    }
}

bool Orvelo_MedienDetails::setValue(const QString &name, const QVariant &value)
{
    return setValue(nameTable().value(name, EndId), value);
}

bool Orvelo_MedienDetails::setValue(int fieldId, const QString &text)
{
    return setValue(fieldId, QVariant(text));
}

QVariant Orvelo_MedienDetails::value(int fieldId) const
{
    switch (fieldId) {
    case ArticleId: return r->articleId;
    case MedienSeq: return r->medienSeq;
    case Key: return r->key;
    case Value: return r->value;
    default: return false;
    }
}

QVariant Orvelo_MedienDetails::value(const QString &name) const
{
    return value(nameTable().value(name, EndId));
}

QStringList Orvelo_MedienDetails::fieldNames() const
{
    return nameTable().keys();
}

QHash<QString, int> Orvelo_MedienDetails::fieldIdsByName() const
{
    return nameTable();
}

const QHash<QString, int> &Orvelo_MedienDetails::nameTable()
{
    static const QHash<QString, int> table{{QStringLiteral("Key"), Key}, {QStringLiteral("Value"), Value}};
    return table;
}

const QHash<int, QString> &Orvelo_MedienDetails::idTable()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
    return table;
}
