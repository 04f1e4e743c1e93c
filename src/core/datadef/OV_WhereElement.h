#pragma once
// One condition of a where definition or of a join: a column compared with a
// placeholder, a fixed value or another column, or a literal SQL text.

#include <QList>
#include <QString>
#include <QVariant>

class OV_WhereElement
{
public:
    // Filter operator codes; the statement builder writes their SQL.
    enum Operator {
        None = 0,
        Equal = 1,
        NotEqual = 2,
        Less = 3,
        Greater = 4,
        GreaterOrEqual = 5,
        LessOrEqual = 6,
        Like = 7,
        NotLike = 8,
        IsNull = 11,
        IsNotNull = 12,
        RegExp = 13,
        NotRegExp = 14
    };

    OV_WhereElement() = default;
    OV_WhereElement(const QString &fieldName, int filterOperator, const QVariant &value = QVariant());

    // When not empty: written as column "=" literal, unchanged.
    QString literal;
    // Field ids bound instead of the column's own id (the "?" in literal).
    QList<int> bindFieldIds;
    int filterOperator = 0;
    QString fieldName;
    // When not empty, compared with this column instead of a placeholder.
    QString compareField;
    // Qualifier of compareField; empty means the condition's own qualifier.
    QString compareTable;
    // Fixed value (conditions from a saved search); invalid otherwise.
    QVariant value;
    int openBrackets = 0;
    int closeBrackets = 0;
    // Joined to the preceding condition with OR instead of AND.
    bool orConnected = false;

    // The names the statement builders use for the same members.
    QString column() const { return fieldName; }
    QString sqlValue() const { return literal; }
    QList<int> sqlValueFieldIds() const { return bindFieldIds; }
    QString compareColumn() const { return compareField; }
    bool orOperator() const { return orConnected; }

    // IS NULL and IS NOT NULL bind nothing.
    bool hasPlaceholder() const;

    bool operator==(const OV_WhereElement &other) const;
    bool operator!=(const OV_WhereElement &other) const { return !(*this == other); }
};
