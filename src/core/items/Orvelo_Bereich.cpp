#include "core/items/Orvelo_Bereich.h"

#include "core/items/OV_NameTable.h"

#include <QSharedData>

class Orvelo_BereichData : public QSharedData
{
public:
    QHash<int, QString> texts;
};

namespace {
Orvelo_BereichData *emptyBereichData()
{
    static const QExplicitlySharedDataPointer<Orvelo_BereichData> record(new Orvelo_BereichData);
    return record.data();
}
}

Orvelo_Bereich::Orvelo_Bereich()
    : r(emptyBereichData())
{
    registerMetaType();
}

Orvelo_Bereich::Orvelo_Bereich(const Orvelo_Bereich &other) = default;

Orvelo_Bereich &Orvelo_Bereich::operator=(const Orvelo_Bereich &other)
{
    r = other.r;
    return *this;
}

Orvelo_Bereich::~Orvelo_Bereich() = default;

bool Orvelo_Bereich::setValue(int fieldId, const QVariant &value)
{
    r.detach();
    if (fieldId != FieldLand)
        return false;
    r->texts.insert(fieldId, value.toString());
    return true;
}

bool Orvelo_Bereich::setValue(const QString &name, const QVariant &value)
{
    return setValue(nameTable().value(name, EndId), value);
}

QVariant Orvelo_Bereich::value(int fieldId) const
{
    if (fieldId != FieldLand)
        return false;
    const auto it = r->texts.constFind(fieldId);
    return it == r->texts.cend() ? QVariant() : QVariant(*it);
}

QVariant Orvelo_Bereich::value(const QString &name) const
{
    return value(nameTable().value(name, EndId));
}

QStringList Orvelo_Bereich::fieldNames() const
{
    return nameTable().keys();
}

const QHash<QString, int> &Orvelo_Bereich::nameTable()
{
    static const QHash<QString, int> table = {{QStringLiteral("LAND"), FieldLand}};
    return table;
}

const QHash<int, QString> &Orvelo_Bereich::idTable()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
    return table;
}

void Orvelo_Bereich::registerMetaType()
{
    static const int id = qRegisterMetaType<Orvelo_Bereich>("Orvelo_Bereich");
    Q_UNUSED(id);
}
