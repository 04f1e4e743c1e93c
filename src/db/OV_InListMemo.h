#pragma once
// The bound form of an IN list (toSql of each value, sorted where the
// dialect binds them so), made once for the detail tables one chunk of
// masters reads in turn: the last list converted on this thread is kept
// with the values it was made of.

#include "db/dialect/OV_SqlDialect.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

class OV_SqlDriver;

class OV_InListMemo
{
public:
    // Appends the bound form of values (for a column of type) to bound.
    static void append(QVariantList &bound, const QVariantList &values, int type, const OV_SqlDialect &dialect,
                       const OV_SqlDriver &driver);

private:
    bool holds(const QVariantList &other, int otherType, const OV_SqlDialect &otherDialect,
               const OV_SqlDriver &otherDriver) const;
    // Whether toSql surely gives the same for a and b: of one type whose
    // equality is exact, equal, and both null or neither.
    static bool alike(const QVariant &a, const QVariant &b);

    QVariantList values;
    int type = QMetaType::UnknownType;
    OV_SqlDialect::Kind dialect = OV_SqlDialect::Kind();
    QString driverName;
    QVariantList converted;
};
