#pragma once

#include "core/items/OV_NameTable.h"
#include "core/items/OrveloItem.h"
#include "core/items/Orvelo_RecordValues.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QList>
#include <QSharedData>
#include <QString>

// Payload of the records that hold texts and one list of child records.
template<typename Child>
class Orvelo_ListRecordData : public QSharedData
{
public:
    QHash<int, QString> texts;
    QList<Child> children;
};

// Base of the exchange records with text fields FirstText .. ChildId - 1 and
// a list of child records under ChildId, which only children() reaches.
// Names gives the element names (static names()), the ids, the write policy
// (FirstValueWins) and what an id without a value reads as
// (UnknownReadsInvalid: an invalid QVariant, else false).
template<typename Names, typename Child>
class Orvelo_ListRecord : public OrveloItem
{
public:
    Orvelo_ListRecord() : r(emptyData()) {}
    Orvelo_ListRecord(const Orvelo_ListRecord &other) = default;
    Orvelo_ListRecord &operator=(const Orvelo_ListRecord &other)
    {
        r = other.r;
        return *this;
    }
    ~Orvelo_ListRecord() override = default;

    using OrveloItem::children;
    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override
    {
        r.detach();
        if (!isText(fieldId))
            return false;
        Orvelo_RecordValues::store(r->texts, fieldId, value.toString(), Names::FirstValueWins);
        return true;
    }
    bool setValue(const QString &name, const QVariant &value) override
    {
        return setValue(nameTable().value(name, Names::EndId), value);
    }
    QVariant value(int fieldId) const override
    {
        if (!isText(fieldId))
            return Names::UnknownReadsInvalid ? QVariant() : QVariant(false);
        return Orvelo_RecordValues::stored(r->texts, fieldId);
    }
    QVariant value(const QString &name) const override
    {
        return value(nameTable().value(name, Names::EndId));
    }
    // The child records for the list's element name, in list order; they
    // belong to this record alone and stay valid until it is copied or written.
    QList<OrveloItem *> children(const QString &name) override
    {
        const int id = nameTable().value(name, Names::EndId);
        r.detach();
        if (id != Names::ChildId)
            return {};
        return Orvelo_RecordValues::pointersTo(r->children);
    }
    QStringList fieldNames() const override { return nameTable().keys(); }

    // Appends a copy of the record to the child list of this record only.
    void appendChild(const Child &child)
    {
        r.detach();
        r->children.append(child);
    }
    qsizetype childCount() const { return r->children.size(); }

    static const QHash<QString, int> &nameTable()
    {
        static const QHash<QString, int> table = Names::names();
        return table;
    }
    static const QHash<int, QString> &idTable()
    {
        static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
        return table;
    }

private:
    static bool isText(int id) { return id >= Names::FirstText && id < Names::ChildId; }
    static Orvelo_ListRecordData<Child> *emptyData()
    {
        static const QExplicitlySharedDataPointer<Orvelo_ListRecordData<Child>> record(
            new Orvelo_ListRecordData<Child>);
        return record.data();
    }

    QExplicitlySharedDataPointer<Orvelo_ListRecordData<Child>> r;
};
