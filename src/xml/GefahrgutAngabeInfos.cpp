#include "xml/GefahrgutAngabeInfos.h"

#include "core/items/OV_NameTable.h"
#include "core/items/Orvelo_RecordValues.h"

#include <QSharedData>

class GefahrgutAngabeInfosData : public QSharedData
{
public:
    QHash<int, QString> texts;
    QHash<int, int> integers;
    QHash<int, double> numbers;
    QList<Orvelo_SONDERVORSCHRIFTENFELD> provisions;
};

namespace {
GefahrgutAngabeInfosData *emptyInfosData()
{
    static const QExplicitlySharedDataPointer<GefahrgutAngabeInfosData> record(new GefahrgutAngabeInfosData);
    return record.data();
}

bool isDangerText(int id)
{
    return id >= GefahrgutAngabeInfos::Gefahrgutkennzeichnung && id <= GefahrgutAngabeInfos::Tunnelbeschraenkung
        && id != GefahrgutAngabeInfos::Explosionsmenge;
}
}

GefahrgutAngabeInfos::GefahrgutAngabeInfos() : r(emptyInfosData()) {}
GefahrgutAngabeInfos::GefahrgutAngabeInfos(const GefahrgutAngabeInfos &other) = default;

GefahrgutAngabeInfos &GefahrgutAngabeInfos::operator=(const GefahrgutAngabeInfos &other)
{
    r = other.r;
    return *this;
}

GefahrgutAngabeInfos::~GefahrgutAngabeInfos() = default;

bool GefahrgutAngabeInfos::setValue(int fieldId, const QVariant &value)
{
    r.detach();
    if (isDangerText(fieldId))
        Orvelo_RecordValues::store(r->texts, fieldId, value.toString(), true);
    else if (fieldId == Agsauto)
        Orvelo_RecordValues::store(r->integers, fieldId, value.toInt(), true);
    else if (fieldId == Explosionsmenge)
        Orvelo_RecordValues::store(r->numbers, fieldId, value.toReal(), true);
    else
        return false;
    return true;
}

bool GefahrgutAngabeInfos::setValue(const QString &name, const QVariant &value)
{
    return setValue(nameTable().value(name, EndId), value);
}

QVariant GefahrgutAngabeInfos::value(int fieldId) const
{
    if (isDangerText(fieldId))
        return Orvelo_RecordValues::stored(r->texts, fieldId);
    if (fieldId == Agsauto)
        return Orvelo_RecordValues::stored(r->integers, fieldId);
    if (fieldId == Explosionsmenge)
        return Orvelo_RecordValues::stored(r->numbers, fieldId);
    return false;
}

QVariant GefahrgutAngabeInfos::value(const QString &name) const
{
    return value(nameTable().value(name, EndId));
}

QList<OrveloItem *> GefahrgutAngabeInfos::children(const QString &name)
{
    const int id = nameTable().value(name, EndId);
    r.detach();
    if (id != Sondervorschriftenfeld)
        return {};
    return Orvelo_RecordValues::pointersTo(r->provisions);
}

QStringList GefahrgutAngabeInfos::fieldNames() const
{
    return nameTable().keys();
}

void GefahrgutAngabeInfos::appendSondervorschrift(const Orvelo_SONDERVORSCHRIFTENFELD &provision)
{
    r.detach();
    r->provisions.append(provision);
}

const QHash<QString, int> &GefahrgutAngabeInfos::nameTable()
{
    static const QHash<QString, int> table{{QStringLiteral("AGSAUTO"), Agsauto},
                                           {QStringLiteral("GEFAHRGUTKENNZEICHNUNG"), Gefahrgutkennzeichnung},
                                           {QStringLiteral("STOFFNUMMER"), Stoffnummer},
                                           {QStringLiteral("TECHNISCHER_NAME"), TechnischerName},
                                           {QStringLiteral("GEFAHRNUMMER"), Gefahrnummer},
                                           {QStringLiteral("VERPACKUNGSGRUPPE"), Verpackungsgruppe},
                                           {QStringLiteral("GEFAHRGUTZIFFER"), Gefahrgutziffer},
                                           {QStringLiteral("EXPLOSIONSMENGE"), Explosionsmenge},
                                           {QStringLiteral("TUNNELBESCHRAENKUNG"), Tunnelbeschraenkung},
                                           {QStringLiteral("SONDERVORSCHRIFTENFELD"), Sondervorschriftenfeld}};
    return table;
}

const QHash<int, QString> &GefahrgutAngabeInfos::idTable()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
    return table;
}
