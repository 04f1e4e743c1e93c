#include "xml/Orvelo_Abgabedaten.h"

#include "core/items/OV_NameTable.h"

#include <QSharedData>

class Orvelo_AbgabedatenData : public QSharedData
{
public:
    QHash<int, QString> texts;
    QHash<int, double> numbers;
};

namespace {
Orvelo_AbgabedatenData *emptyAbgabedatenData()
{
    static const QExplicitlySharedDataPointer<Orvelo_AbgabedatenData> record(new Orvelo_AbgabedatenData);
    return record.data();
}
}

Orvelo_Abgabedaten::Orvelo_Abgabedaten() : r(emptyAbgabedatenData()) {}
Orvelo_Abgabedaten::Orvelo_Abgabedaten(const Orvelo_Abgabedaten &other) = default;

Orvelo_Abgabedaten &Orvelo_Abgabedaten::operator=(const Orvelo_Abgabedaten &other)
{
    r = other.r;
    return *this;
}

Orvelo_Abgabedaten::~Orvelo_Abgabedaten() = default;

bool Orvelo_Abgabedaten::setValue(int fieldId, const QVariant &value)
{
    r.detach();
    if (fieldId == Abgabeart) {
        r->texts.insert(fieldId, value.toString());
        return true;
    }
    if (fieldId == Abgabebetrag) {
        r->numbers.insert(fieldId, value.toReal());
        return true;
    }
    return false;
}

bool Orvelo_Abgabedaten::setValue(const QString &name, const QVariant &value)
{
    return setValue(nameTable().value(name, EndId), value);
}

QVariant Orvelo_Abgabedaten::value(int fieldId) const
{
    if (fieldId == Abgabeart) {
        const auto it = r->texts.constFind(fieldId);
        return it == r->texts.cend() ? QVariant() : QVariant(*it);
    }
    if (fieldId == Abgabebetrag) {
        const auto it = r->numbers.constFind(fieldId);
        return it == r->numbers.cend() ? QVariant() : QVariant(*it);
    }
    return false;
}

QVariant Orvelo_Abgabedaten::value(const QString &name) const
{
    return value(nameTable().value(name, EndId));
}

QStringList Orvelo_Abgabedaten::fieldNames() const
{
    return nameTable().keys();
}

const QHash<QString, int> &Orvelo_Abgabedaten::nameTable()
{
    static const QHash<QString, int> table{{QStringLiteral("ABGABEART"), Abgabeart},
                                           {QStringLiteral("ABGABEBETRAG"), Abgabebetrag}};
    return table;
}

const QHash<int, QString> &Orvelo_Abgabedaten::idTable()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
    return table;
}
