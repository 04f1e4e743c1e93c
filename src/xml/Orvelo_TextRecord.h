/*
 * Implements a complete record class for elements that hold nothing but texts, parameterised by a
 * Names type that supplies the element names, the id limit and the overwrite rule. Name-based
 * calls resolve to an id and join the id-based ones, and data is shared between copies until one
 * of them is written to.
 */
#pragma once

#include "core/items/OV_NameTable.h"
#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QSharedData>
#include <QString>

// Payload of the records that hold only texts.
class Orvelo_TextRecordData : public QSharedData
{
public:
    QHash<int, QString> texts;
};

// Base of the exchange records that hold only texts, keyed by field id.
// Names gives the class's element names (static QHash<QString,int>
// nameTable()), its end id and whether a set text keeps its value.
template<typename Names>
class Orvelo_TextRecord : public OrveloItem
{
public:
    Orvelo_TextRecord() : r(emptyData()) {}
    Orvelo_TextRecord(const Orvelo_TextRecord &other) = default;
    Orvelo_TextRecord &operator=(const Orvelo_TextRecord &other)
    {
        r = other.r;
        return *this;
    }
    ~Orvelo_TextRecord() override = default;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override
    {
        // Separates this object from its copies and from the shared empty record before the insert
        // below.
        r.detach();
        if (fieldId < 0 || fieldId >= Names::EndId)
            return false;
        // With FirstValueWins a second text is dropped but still reported as accepted. An empty
        // text counts as set, because only the presence of the key is tested.
        if (!Names::FirstValueWins || !r->texts.contains(fieldId))
            r->texts.insert(fieldId, value.toString());
        return true;
    }
    bool setValue(const QString &name, const QVariant &value) override
    {
        // With EndId 1 and the single name SSATZ, "SSATZ" gives id 0 and is stored, while another
        // name gives 1 and is refused.
        return setValue(nameTable().value(name, Names::EndId), value);
    }
    QVariant value(int fieldId) const override
    {
        if (fieldId < 0 || fieldId >= Names::EndId)
            return false;
        const auto it = r->texts.constFind(fieldId);
        return it == r->texts.cend() ? QVariant() : QVariant(*it);
    }
    QVariant value(const QString &name) const override
    {
        return value(nameTable().value(name, Names::EndId));
    }
    // The order is that of a QHash and carries no meaning.
    QStringList fieldNames() const override { return nameTable().keys(); }

    static const QHash<QString, int> &nameTable()
    {
        // Each Names type gets its own table, built on first use.
        static const QHash<QString, int> table = Names::names();
        return table;
    }
    static const QHash<int, QString> &idTable()
    {
        static const QHash<int, QString> table = OV_NameTable::reversed(nameTable());
        return table;
    }

private:
    static Orvelo_TextRecordData *emptyData()
    {
        // One record per Names type; the static reference keeps it alive, so it is never written
        // in place.
        static const QExplicitlySharedDataPointer<Orvelo_TextRecordData> record(new Orvelo_TextRecordData);
        return record.data();
    }

    QExplicitlySharedDataPointer<Orvelo_TextRecordData> r;
};
