#pragma once
// One join a where definition adds to its statements. Copy on write: a join
// changed through one handle does not change its copies.

#include "core/datadef/OV_SqlField.h"
#include "core/datadef/OV_WhereElement.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>

class OV_TableJoinData;

class OV_TableJoin
{
public:
    enum JoinType { Left = 0, Right = 1, Inner = 2, Full = 3 };

    OV_TableJoin();
    OV_TableJoin(const OV_TableJoin &other);
    OV_TableJoin &operator=(const OV_TableJoin &other);
    ~OV_TableJoin();

    QString name() const;
    QString tableName() const;
    QString alias() const;
    QString sourceTable() const;
    QString tableField() const;
    QString field() const;
    QString tableField2() const;
    QString field2() const;
    QList<OV_SqlField> fields() const;
    QList<int> fieldIds() const;
    int joinType() const;
    QList<OV_WhereElement> whereElements() const;
    // Conditions written into the join's ON clause after its column match
    // (qualified by the joined table unless they name another), so that they
    // choose the joined row instead of filtering the result: a LEFT JOIN then
    // still returns the rows without a match. Their markers come before
    // those of the WHERE clause.
    QList<OV_WhereElement> onElements() const;

    void setName(const QString &name);
    void setTableName(const QString &table);
    void setAlias(const QString &alias);
    void setSourceTable(const QString &table);
    void setTableField(const QString &column);
    void setField(const QString &column);
    void setTableField2(const QString &column);
    void setField2(const QString &column);
    void setFields(const QList<OV_SqlField> &fields);
    void setFieldIds(const QList<int> &ids);
    void setJoinType(int type);
    void setWhereElements(const QList<OV_WhereElement> &elements);
    void addWhereElement(const OV_WhereElement &element);
    void addWhere(const QString &column, int filterOperator, const QVariant &value);
    void setOnElements(const QList<OV_WhereElement> &elements);
    void addOnElement(const OV_WhereElement &element);

    // "LEFT JOIN ", "RIGHT JOIN ", "INNER JOIN ", "FULL JOIN "; empty for
    // any other type.
    QString joinKeyword() const;
    // The alias when set, else the joined table.
    QString aliasOrTableName() const;
    // The second join condition exists only when both columns are set.
    bool hasSecondCondition() const;

    // Names of this join that are not plain identifiers, as refusal texts.
    QStringList refusedNames() const;

    static void listFromJson(const QJsonArray &array, QList<OV_TableJoin> &list);
    void fromJson(const QJsonObject &object);

private:
    QSharedDataPointer<OV_TableJoinData> d;
};
