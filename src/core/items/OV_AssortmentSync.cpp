/*
 * Stores one synchronisation run in a shared record and gives access to it by field id or by
 * column name. Access by name is translated to an id through a static table and then takes the
 * same switch as access by id. The record pointer does not detach by itself, so the one method
 * that writes does it explicitly. The lookup tables are built once, on first use or up front
 * through initTables.
 */
#include "core/items/OV_AssortmentSync.h"

#include "core/items/OV_NameTable.h"
#include "core/items/OV_UuidValue.h"

#include <QDateTime>
#include <QSharedData>

class OV_AssortmentSyncData : public QSharedData
{
public:
    QUuid id;
    QUuid assortmentId;
    QDateTime start;
    QDateTime end;
    bool done = false;
};

OV_AssortmentSync::OV_AssortmentSync()
    : r(new OV_AssortmentSyncData)
{
}

OV_AssortmentSync::OV_AssortmentSync(const OV_AssortmentSync &other) = default;

OV_AssortmentSync &OV_AssortmentSync::operator=(const OV_AssortmentSync &other)
{
    r = other.r;
    return *this;
}

OV_AssortmentSync::~OV_AssortmentSync() = default;

bool OV_AssortmentSync::setValue(int fieldId, const QVariant &value)
{
    // QExplicitlySharedDataPointer does not copy on write access. Without this call the
    // assignments below would change every copy that shares the record.
    r.detach();
    switch (fieldId) {
    case FieldId: r->id = OV_UuidValue::fromUuidOrBytes(value); break;
    case FieldAssortmentId: r->assortmentId = OV_UuidValue::fromUuidOrBytes(value); break;
    // A value that cannot be converted gives an invalid QDateTime and so clears the time held
    // before.
    case FieldStart: r->start = value.toDateTime(); break;
    case FieldEnd: r->end = value.toDateTime(); break;
    case FieldDone: r->done = value.toBool(); break;
    default: break;
    }
    return true;
}

bool OV_AssortmentSync::setValue(const QString &name, const QVariant &value)
{
    // An unknown name maps to 0, which no field uses, so the call changes no field and still
    // returns true. Names are case-sensitive.
    return setValue(nameTable().value(name, 0), value);
}

QVariant OV_AssortmentSync::value(int fieldId) const
{
    // A known field gives a valid variant even while its id is null or its time is not set; only
    // an unknown id gives an invalid one.
    switch (fieldId) {
    case FieldId: return r->id;
    case FieldAssortmentId: return r->assortmentId;
    case FieldStart: return r->start;
    case FieldEnd: return r->end;
    case FieldDone: return r->done;
    default: return QVariant();
    }
}

QVariant OV_AssortmentSync::value(const QString &name) const
{
    return value(nameTable().value(name, 0));
}

QUuid OV_AssortmentSync::assortmentId() const
{
    return r->assortmentId;
}

const QHash<QString, int> &OV_AssortmentSync::nameTable()
{
    // Each id may appear only once here, because idTable() is made by reversing this table and
    // could keep just one name per id.
    static const QHash<QString, int> table = {
        {QStringLiteral("Id"), FieldId},
        {QStringLiteral("AssortmentId"), FieldAssortmentId},
        {QStringLiteral("StartDateTime"), FieldStart},
        {QStringLiteral("EndDateTime"), FieldEnd},
        {QStringLiteral("Done"), FieldDone},
    };
    return table;
}

const QHash<int, QString> &OV_AssortmentSync::idTable()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
    return table;
}

const QHash<int, QString> &OV_AssortmentSync::eanTypes()
{
    static const QHash<int, QString> table = {
        {10, QStringLiteral("HAUPTARTIKEL")},
        {11, QStringLiteral("ZUSATZEAN")},
        {12, QStringLiteral("ZUBEHOER")},
        {13, QStringLiteral("CROSS_SELLING")},
        {14, QStringLiteral("KOMPONENTEN")},
        {15, QStringLiteral("NONPUBLICGLN")},
    };
    return table;
}

void OV_AssortmentSync::initTables()
{
    // Builds nameTable() as well, since the reversed table is derived from it. Later calls only
    // return the finished tables, so calling this again does no harm.
    idTable();
    eanTypes();
}
