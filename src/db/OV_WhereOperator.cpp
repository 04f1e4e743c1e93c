/*
 * Maps operator codes to SQL text and tells which of them need a right side.
 */
#include "db/OV_WhereOperator.h"

#include "db/dialect/OV_SqlDialect.h"

QString OV_WhereOperator::sqlText(int code, const OV_SqlDialect &dialect)
{
    switch (code) {
    case equal:
        return QStringLiteral("=");
    case notEqual:
        return QStringLiteral("<>");
    case less:
        return QStringLiteral("<");
    case greater:
        return QStringLiteral(">");
    case EqualGreater:
        return QStringLiteral(">=");
    case EqualLess:
        return QStringLiteral("<=");
    // The blanks belong to the word operators: column and keyword would otherwise run together,
    // while x=5 needs none.
    case Contains:
        return QStringLiteral(" LIKE ");
    case NotContains:
        return QStringLiteral(" NOT LIKE ");
    case IsNull:
        return QStringLiteral(" IS NULL");
    case IsNotNull:
        return QStringLiteral(" IS NOT NULL");
    case RegExp:
        return dialect.regexpOperator(false);
    case NotRegExp:
        return dialect.regexpOperator(true);
    default:
        return QString();
    }
}

// Answers true for any other code, also for those whose sqlText is empty.
bool OV_WhereOperator::takesRightSide(int code)
{
    return code != IsNull && code != IsNotNull;
}
