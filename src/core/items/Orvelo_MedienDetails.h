#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>

class Orvelo_MedienDetailsData;

// One key/value property of a media file (element MEDIENDETAILS). Article
// UUID (356) and media sequence (357) are reached by id only; Key and Value
// by name too. Every field is a member, so it always reads a value.
class Orvelo_MedienDetails : public OrveloItem
{
public:
    enum Field { ArticleId = 356, MedienSeq = 357, Key = 358, Value = 359, EndId = 360 };

    Orvelo_MedienDetails();
    Orvelo_MedienDetails(const Orvelo_MedienDetails &other);
    Orvelo_MedienDetails &operator=(const Orvelo_MedienDetails &other);
    ~Orvelo_MedienDetails() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    // As setValue by id, with the text as value.
    bool setValue(int fieldId, const QString &text);
    QVariant value(int fieldId) const override;
    QVariant value(const QString &name) const override;
    QStringList fieldNames() const override;
    QHash<QString, int> fieldIdsByName() const override;

    static const QHash<QString, int> &nameTable();
    static const QHash<int, QString> &idTable();

private:
    QExplicitlySharedDataPointer<Orvelo_MedienDetailsData> r;
};
