#pragma once
// A saved expert search: a name and its conditions, and the file of saved
// searches ("version" "1.0", "entries": one object per search).

#include "core/items/OrveloItem.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

// One condition of an expert search, bound to "ExpertSearchDefEntry".
class ExpertSearchDefEntry : public OrveloItem
{
public:
    enum Field {
        FieldFieldName = 356,
        FieldTableName = 357,
        FieldOperator = 358,
        FieldValue = 359,
        FieldInAssortment = 360,
        FieldNotInAssortment = 361,
        FieldOrOperator = 362,
        FieldLevel = 363,
        FieldLocalField = 364,
        FieldForeignField = 365,
        FieldForeignTableName = 366
    };
    enum Operator { OpNone = 0, OpEqual = 1, OpNotEqual = 2, OpLess = 3, OpGreater = 4,
                    OpContains = 7, OpNotContains = 8, OpNull = 11 };

    ExpertSearchDefEntry();
    // Shares the other's data.
    ExpertSearchDefEntry(const ExpertSearchDefEntry &other) = default;
    ExpertSearchDefEntry &operator=(const ExpertSearchDefEntry &other) = default;
    ~ExpertSearchDefEntry() override;

    static QString dataDefName() { return QStringLiteral("ExpertSearchDefEntry"); }
    // The value the field is compared with: for "contains" and "not
    // contains" a text without the wildcards "%" and "_" is looked for
    // anywhere in the field ("%" + text + "%"); a text with them is the
    // pattern as typed. Every other value as stored.
    QVariant comparedValue() const;
    // The item JSON of the saved-search file: keys named like the fields,
    // null UUIDs left out, a date value as "yyyy-MM-dd".
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject &object) override;
};

class ExpertSearchDef : public OrveloItem
{
public:
    enum Field { FieldName = 356, FieldJoinedPart = 357 };

    ExpertSearchDef() = default;
    // Shares the item fields and copies the conditions only; the flag
    // conditions and the working lists start empty.
    ExpertSearchDef(const ExpertSearchDef &other);
    // Copies the item fields, conditions and flag conditions; empties the
    // working lists.
    ExpertSearchDef &operator=(const ExpertSearchDef &other);
    ~ExpertSearchDef() override;

    QString name() const { return value(FieldName).toString(); }
    void setName(const QString &name) { setValue(FieldName, name); }
    QList<ExpertSearchDefEntry> entries() const { return m_entries; }
    // Replaces the conditions; the next part asked for splits them anew.
    void setEntries(const QList<ExpertSearchDefEntry> &entries)
    {
        m_entries = entries;
        forgetSplit();
    }
    QList<ExpertSearchDefEntry> flagEntries() const { return m_flagEntries; }
    void setFlagEntries(const QList<ExpertSearchDefEntry> &entries) { m_flagEntries = entries; }

    // {"name", "entries", "flagentries"}.
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject &object) override;

    // Splits the conditions: a condition on a joined table with "not equal"
    // or "not contains" belongs to the joined part, turned positive; every
    // other condition to the direct part.
    void splitEntries();
    ExpertSearchDef directPart();
    ExpertSearchDef joinedPart();
    bool isJoinedPart() const { return value(FieldJoinedPart).toBool(); }

private:
    void forgetSplit()
    {
        m_directEntries.clear();
        m_joinedEntries.clear();
        m_split = false;
    }
    ExpertSearchDef partWith(const QList<ExpertSearchDefEntry> &entries, bool joined) const;

    QList<ExpertSearchDefEntry> m_entries;
    QList<ExpertSearchDefEntry> m_flagEntries;
    QList<ExpertSearchDefEntry> m_directEntries;
    QList<ExpertSearchDefEntry> m_joinedEntries;
    bool m_split = false;
};

Q_DECLARE_METATYPE(ExpertSearchDef)

// Appends the searches of the file to defs; false (nothing added) when the
// file cannot be read or is no JSON.
bool loadExpertSearchDefs(const QString &path, QList<ExpertSearchDef> &defs);
// Writes the file anew; false when it cannot be opened for writing.
bool saveExpertSearchDefs(const QString &path, const QList<ExpertSearchDef> &defs);
