/*
 * Holds three flags and two nested format records in one record shared between copies. Flags can
 * be set generically by id or name, or by typed setters that insert directly. The nested records
 * are not reachable through setValue() or value(), only through children(), which hands out
 * pointers into the record, and through the typed accessors, which copy.
 */
#include "xml/Orvelo_Zielsysteme.h"

#include "core/items/OV_NameTable.h"
#include "xml/Orvelo_FlagSet.h"
#include "xml/Orvelo_HeaderValues.h"

#include <QSharedData>

class Orvelo_ZielsystemeData : public QSharedData
{
public:
    QHash<int, bool> flags;
    Orvelo_ABO download;
    Orvelo_ABO abo;
};

namespace {
Orvelo_ZielsystemeData *emptyZielsystemeData()
{
    // The extra reference held by this static pointer makes the first write to a
    // default-constructed object copy the record instead of changing it for all of them.
    static const QExplicitlySharedDataPointer<Orvelo_ZielsystemeData> record(new Orvelo_ZielsystemeData);
    return record.data();
}
}

Orvelo_Zielsysteme::Orvelo_Zielsysteme() : r(emptyZielsystemeData()) {}
Orvelo_Zielsysteme::Orvelo_Zielsysteme(const Orvelo_Zielsysteme &other) = default;

Orvelo_Zielsysteme &Orvelo_Zielsysteme::operator=(const Orvelo_Zielsysteme &other)
{
    r = other.r;
    return *this;
}

// Needs the complete data class, which the header only declares.
Orvelo_Zielsysteme::~Orvelo_Zielsysteme() = default;

bool Orvelo_Zielsysteme::setValue(int fieldId, const QVariant &value)
{
    // Runs before the id check, so even a refused id leaves this object with a record of its own.
    r.detach();
    // Only ids 0 to 2 pass. "DOWNLOAD" resolves to 3 and is refused here although the name is
    // known.
    if (!isFlag(fieldId))
        return false;
    Orvelo_FlagSet::store(r->flags, fieldId, value.toBool(), true);
    return true;
}

bool Orvelo_Zielsysteme::setValue(const QString &name, const QVariant &value)
{
    return setValue(nameTable().value(name, EndId), value);
}

QVariant Orvelo_Zielsysteme::value(int fieldId) const
{
    if (!isFlag(fieldId))
        return false;
    return Orvelo_HeaderValues::storedValue(r->flags, fieldId);
}

QVariant Orvelo_Zielsysteme::value(const QString &name) const
{
    return value(nameTable().value(name, EndId));
}

QList<OrveloItem *> Orvelo_Zielsysteme::children(const QString &name)
{
    const int id = nameTable().value(name, EndId);
    // The caller may write through the returned pointers, so the record has to be unshared first.
    // The pointers lead into this record: they are no longer this object's children once it is
    // assigned to or detaches again after having been copied.
    r.detach();
    if (id == Download)
        return {&r->download};
    if (id == Abo)
        return {&r->abo};
    // Flag names and unknown names have no nested record and give an empty list.
    return {};
}

QStringList Orvelo_Zielsysteme::fieldNames() const
{
    return nameTable().keys();
}

bool Orvelo_Zielsysteme::flag(int id) const
{
    // An unset flag reads as false here, the same as one set to false.
    return r->flags.value(id, false);
}

void Orvelo_Zielsysteme::setFlag(int id, bool on)
{
    r.detach();
    // insert() replaces an earlier value, so the typed setters can turn a flag off again.
    r->flags.insert(id, on);
}

bool Orvelo_Zielsysteme::shop() const { return flag(Shop); }
void Orvelo_Zielsysteme::setShop(bool on) { setFlag(Shop, on); }
bool Orvelo_Zielsysteme::orderCheck() const { return flag(OrderCheck); }
void Orvelo_Zielsysteme::setOrderCheck(bool on) { setFlag(OrderCheck, on); }
bool Orvelo_Zielsysteme::media() const { return flag(Media); }
void Orvelo_Zielsysteme::setMedia(bool on) { setFlag(Media, on); }

Orvelo_ABO Orvelo_Zielsysteme::download() const
{
    return r->download;
}

void Orvelo_Zielsysteme::setDownload(const Orvelo_ABO &formats)
{
    // Without this, copies made earlier would receive the new formats too.
    r.detach();
    r->download = formats;
}

Orvelo_ABO Orvelo_Zielsysteme::abo() const
{
    return r->abo;
}

void Orvelo_Zielsysteme::setAbo(const Orvelo_ABO &formats)
{
    r.detach();
    r->abo = formats;
}

const QHash<QString, int> &Orvelo_Zielsysteme::nameTable()
{
    static const QHash<QString, int> table{{QStringLiteral("SHOP"), Shop},
                                           {QStringLiteral("ORDERCHECK"), OrderCheck},
                                           {QStringLiteral("MEDIA"), Media},
                                           {QStringLiteral("DOWNLOAD"), Download},
                                           {QStringLiteral("ABO"), Abo}};
    return table;
}

const QHash<int, QString> &Orvelo_Zielsysteme::idTable()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
    return table;
}
