#pragma once

#include "core/items/OV_Result.h"
#include "core/items/OrveloItem.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

class OV_ImportConstraintEntryData;
class OV_ImportConstraintData;

// One condition on a source row: the cell of one column compared with a
// value, a set of values, a pattern, or the cell of a second column. The
// operator codes are those of OV_ConstraintOperator.
class OV_ImportConstraintEntry : public OrveloItem
{
public:
    enum Field { FieldColumn = 356, FieldOperator = 357, FieldValue = 358, FieldValues = 359, FieldColumn2 = 360 };

    OV_ImportConstraintEntry();
    OV_ImportConstraintEntry(const OV_ImportConstraintEntry &other);
    OV_ImportConstraintEntry &operator=(const OV_ImportConstraintEntry &other);
    ~OV_ImportConstraintEntry() override;

    int column() const;
    void setColumn(int column);
    int column2() const;
    void setColumn2(int column);
    int op() const;
    void setOp(int op);
    QVariant compareValue() const;
    void setCompareValue(const QVariant &value);
    QSet<QString> values() const;
    void setValues(const QSet<QString> &values);

    // WildCard and RegExp take the value as their pattern; an invalid
    // pattern matches nothing.
    bool matches(const QStringList &row) const;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;

    // The condition object of the stored and profile forms. Reading fails
    // for a missing or unknown operator name.
    QJsonObject toJson() const override;
    // Leaves the condition as it was on failure.
    OV_Result<> readJson(const QJsonObject &json);
    void fromJson(const QJsonObject &json) override { static_cast<void>(readJson(json)); }
    // All or nothing: on the first failing element nothing is appended.
    static OV_Result<> listFromJson(const QJsonArray &array, QList<OV_ImportConstraintEntry> &entries);
    static QJsonArray listToJson(const QList<OV_ImportConstraintEntry> &entries);

private:
    QSharedDataPointer<OV_ImportConstraintEntryData> d;
};

// A named list of conditions; a row matches when every condition does.
class OV_ImportConstraint : public OrveloItem
{
public:
    enum Field { FieldId = 356, FieldName = 357, FieldEntries = 358, FieldJson = 359 };

    OV_ImportConstraint();
    OV_ImportConstraint(const OV_ImportConstraint &other);
    OV_ImportConstraint &operator=(const OV_ImportConstraint &other);
    ~OV_ImportConstraint() override;

    QUuid id() const;
    void setId(const QUuid &id);
    QString name() const;
    void setName(const QString &name);
    QList<OV_ImportConstraintEntry> entries() const;
    void setEntries(const QList<OV_ImportConstraintEntry> &entries);

    bool matches(const QStringList &row) const;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;

    // The stored conditions (field 359). Reading appends the conditions to
    // those held; on a parse error or an unknown operator it changes
    // nothing, keeps the message as loadError() and returns it.
    QByteArray conditionsJson() const;
    OV_Result<> appendConditionsJson(const QByteArray &json);
    // The last load error of field 359.
    QString loadError() const;

    // The import-profile file form.
    // readJson starts from a new constraint (new id) and leaves this one as
    // it was on failure.
    QJsonObject toJson() const override;
    OV_Result<> readJson(const QJsonObject &json);
    void fromJson(const QJsonObject &json) override { static_cast<void>(readJson(json)); }
    // All or nothing: on the first failing element nothing is appended.
    static OV_Result<> listFromJson(const QJsonArray &array, QList<OV_ImportConstraint> &constraints);
    static QJsonArray listToJson(const QList<OV_ImportConstraint> &constraints);

    static void registerMetaTypes();

private:
    QSharedDataPointer<OV_ImportConstraintData> d;
};

Q_DECLARE_METATYPE(OV_ImportConstraintEntry)
Q_DECLARE_METATYPE(OV_ImportConstraint)
