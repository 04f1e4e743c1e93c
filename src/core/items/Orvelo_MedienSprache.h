#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>

class Orvelo_MedienSpracheData;

// One language in which a media entry is offered (a row of "MedienSprache").
// The values live in a record that copies share until one of them writes;
// default-constructed rows share one default record.
class Orvelo_MedienSprache : public OrveloItem
{
public:
    enum Field { FieldArticleId = 356, FieldMedienSeq = 357, FieldSprache = 358, NoField = 359 };

    Orvelo_MedienSprache();
    Orvelo_MedienSprache(const Orvelo_MedienSprache &other);
    Orvelo_MedienSprache &operator=(const Orvelo_MedienSprache &other);
    ~Orvelo_MedienSprache() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    QVariant value(const QString &name) const override;
    QStringList fieldNames() const override;
    QHash<QString, int> fieldIdsByName() const override;

    // Only the field addressed by name: "Sprache".
    static const QHash<QString, int> &nameTable();
    static const QHash<int, QString> &idTable();
    static void initFieldTables();

    bool sharesRecordWith(const Orvelo_MedienSprache &other) const { return r == other.r; }

private:
    QExplicitlySharedDataPointer<Orvelo_MedienSpracheData> r;
};
