#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>

class Orvelo_MediengueltigkeitData;

// One validity area of a media entry (a row of "MedienValidCountries"). The
// values live in a record that copies share until one of them writes;
// default-constructed rows share one default record. The area itself is an
// exchange area record, changed in place through children("BEREICH").
class Orvelo_Mediengueltigkeit : public OrveloItem
{
public:
    enum Field {
        FieldArticleIdBytes = 0,
        FieldArticleId = 1,
        FieldMedienSeq = 2,
        FieldSeq = 3,
        FieldBereich = 4,
        NoField = 5
    };

    Orvelo_Mediengueltigkeit();
    Orvelo_Mediengueltigkeit(const Orvelo_Mediengueltigkeit &other);
    Orvelo_Mediengueltigkeit &operator=(const Orvelo_Mediengueltigkeit &other);
    ~Orvelo_Mediengueltigkeit() override;

    using OrveloItem::children;
    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    QVariant value(const QString &name) const override;
    int sequence() const override;
    void setSequence(int sequence) override;
    QList<OrveloItem *> children(const QString &name) override;
    QStringList fieldNames() const override;

    // Only the field addressed by name: "BEREICH".
    static const QHash<QString, int> &nameTable();
    static const QHash<int, QString> &idTable();
    static void initFieldTables();

    bool sharesRecordWith(const Orvelo_Mediengueltigkeit &other) const { return r == other.r; }

private:
    QExplicitlySharedDataPointer<Orvelo_MediengueltigkeitData> r;
};
