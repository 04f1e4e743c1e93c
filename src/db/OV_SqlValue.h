#pragma once
// Values between items and statements: the form a value is bound in and the
// form a column value is read back in, per column type, dialect and driver.

#include <QMetaType>
#include <QVariant>

class OV_SqlDialect;
class OV_SqlDriver;

class OV_SqlValue
{
public:
    // The value to bind for a column of columnType (a QMetaType id; 0 when
    // unknown):
    // - null (Qt 5 meaning): a null of the column's type (uuid columns: of
    //   the type the dialect binds uuids as);
    // - a uuid, and for a uuid column also its text or its 16 bytes: the
    //   dialect's uuid form;
    // - anything else unchanged;
    // then in the form the driver takes it.
    static QVariant toSql(const QVariant &value, int columnType, const OV_SqlDialect &dialect,
                          const OV_SqlDriver &driver);
    // The item value of a column of columnType as a driver hands it back:
    // bool, text and uuid converted, numbers, dates and bytes in their
    // declared type (a null stays a null of that type), any other type as
    // delivered.
    static QVariant fromSql(const QVariant &value, int columnType);
    // What fromSql gives for any null of a column of columnType; invalid for
    // the types whose null it hands back as the driver typed it.
    static QVariant readNull(int columnType);
    // A null of the column's type.
    static QVariant nullOf(int columnType, const OV_SqlDialect &dialect);
    // Whether two equal values of the type are the same value to every
    // conversion here (texts, bytes, uuids, integers and bools; not
    // numbers or dates, which compare equal across forms).
    static bool hasExactEquality(int typeId);
};
