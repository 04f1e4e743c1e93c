#pragma once
// The SQL of the where-element operator codes (OV_WhereElement::filterOperator).

#include <QString>

class OV_SqlDialect;

class OV_WhereOperator
{
public:
    enum Code {
        none = 0,
        equal = 1,
        notEqual = 2,
        less = 3,
        greater = 4,
        EqualGreater = 5,
        EqualLess = 6,
        Contains = 7,
        NotContains = 8,
        NotEmpty = 9,
        Empty = 10,
        IsNull = 11,
        IsNotNull = 12,
        RegExp = 13,
        NotRegExp = 14
    };

    // The text written between the column and its right side; empty for
    // codes without SQL (0, 9, 10, unknown codes, REGEXP where the server
    // has none).
    static QString sqlText(int code, const OV_SqlDialect &dialect);
    // IS NULL and IS NOT NULL compare with nothing.
    static bool takesRightSide(int code);
};
