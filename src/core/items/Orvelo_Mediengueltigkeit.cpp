/*
 * Keeps the values of one row in a reference-counted record and gives access to them by numeric
 * field id. QExplicitlySharedDataPointer does not separate copies by itself, so a member that
 * changes the record, or hands out a pointer into it, calls r.detach() first. A lookup by name
 * goes through nameTable() to an id and then to the same switch; NoField stands for names the
 * table lacks.
 */
#include "core/items/Orvelo_Mediengueltigkeit.h"

#include "core/items/OV_NameTable.h"
#include "core/items/OV_UuidValue.h"
#include "core/items/Orvelo_Bereich.h"

#include <QSharedData>
#include <QUuid>

class Orvelo_MediengueltigkeitData : public QSharedData
{
public:
    Orvelo_Bereich bereich;
    QUuid articleId;
    qint32 medienSeq = 0;
    qint32 seq = 0;
};

namespace {
Orvelo_MediengueltigkeitData *defaultGueltigkeitData()
{
    // This static pointer holds a reference of its own, so a row on the default record is not its
    // sole owner and detach() copies before a write.
    static const QExplicitlySharedDataPointer<Orvelo_MediengueltigkeitData> record(
        new Orvelo_MediengueltigkeitData);
    return record.data();
}
}

Orvelo_Mediengueltigkeit::Orvelo_Mediengueltigkeit()
    : r(defaultGueltigkeitData())
{
}

Orvelo_Mediengueltigkeit::Orvelo_Mediengueltigkeit(const Orvelo_Mediengueltigkeit &other) = default;

Orvelo_Mediengueltigkeit &Orvelo_Mediengueltigkeit::operator=(const Orvelo_Mediengueltigkeit &other)
{
    r = other.r;
    OrveloItem::operator=(other);
    return *this;
}

Orvelo_Mediengueltigkeit::~Orvelo_Mediengueltigkeit() = default;

bool Orvelo_Mediengueltigkeit::setValue(int fieldId, const QVariant &value)
{
    r.detach();
    switch (fieldId) {
    case FieldArticleIdBytes: r->articleId = OV_UuidValue::fromUuidOrBytes(value); return true;
    case FieldArticleId: r->articleId = value.toUuid(); return true;
    case FieldMedienSeq: r->medienSeq = value.toInt(); return true;
    case FieldSeq: r->seq = value.toInt(); return true;
    default: return false;
    }
}

QVariant Orvelo_Mediengueltigkeit::value(int fieldId) const
{
    switch (fieldId) {
    case FieldArticleIdBytes: return r->articleId.toRfc4122();
    case FieldArticleId: return r->articleId;
    case FieldMedienSeq: return r->medienSeq;
    case FieldSeq: return r->seq;
    case FieldBereich: return QVariant::fromValue(r->bereich);
    // An unknown id gives a valid QVariant holding false, so isValid() does not reveal it.
    default: return false;
    }
}

QVariant Orvelo_Mediengueltigkeit::value(const QString &name) const
{
    return value(nameTable().value(name, NoField));
}

int Orvelo_Mediengueltigkeit::sequence() const
{
    return r->seq;
}

void Orvelo_Mediengueltigkeit::setSequence(int sequence)
{
    r.detach();
    r->seq = sequence;
}

QList<OrveloItem *> Orvelo_Mediengueltigkeit::children(const QString &name)
{
    // Separates the row before its area's address leaves, as the caller may write through it. The
    // pointer belongs to the current record: if the row is then copied and setSequence() is called
    // on it, the row moves to a new record and the pointer still refers to the old one.
    r.detach();
    if (nameTable().value(name, NoField) != FieldBereich)
        return {};
    return {&r->bereich};
}

QStringList Orvelo_Mediengueltigkeit::fieldNames() const
{
    return nameTable().keys();
}

const QHash<QString, int> &Orvelo_Mediengueltigkeit::nameTable()
{
    static const QHash<QString, int> table = {{QStringLiteral("BEREICH"), FieldBereich}};
    return table;
}

const QHash<int, QString> &Orvelo_Mediengueltigkeit::idTable()
{
    static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
    return table;
}

void Orvelo_Mediengueltigkeit::initFieldTables()
{
    // Building idTable() builds nameTable() too, as the one is reversed from the other.
    idTable();
}
