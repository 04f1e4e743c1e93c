#pragma once
// The vocabulary of column types: the Qt 5 QVariant::Type enumerator names
// (without prefix) and their Qt 5 numbers. Column "type" names in the
// data-definition document, the configuration tables and the data parameters
// are looked up here, and field types are kept as these numbers.
//
// Core types (below 64) have the same number as the Qt 6 QMetaType id. GUI
// types, QSizePolicy and UserType were renumbered in Qt 6:
// metaTypeForType / typeForMetaType convert between the two.
//
// The tables are built once, on first use, and are read-only afterwards:
// safe to use from any thread.

#include <QList>
#include <QString>

class OV_TypeNames
{
public:
    // Qt 5 type number of a name; 0 ("Invalid") for an unknown name.
    // Names match exactly and case-sensitively ("bool" is unknown).
    static int typeForName(const QString &name);

    // Name of a Qt 5 type number; empty for an unknown number. 86 is both
    // "PolygonF" and "LastGuiType"; the table answers "PolygonF".
    static QString nameForType(int type);

    // Every name in table order.
    static QList<QString> names();

    // Qt 6 QMetaType id of a Qt 5 type number; core numbers pass through,
    // 0 when Qt 6 has no such type (RegExp, Matrix) or the number is unknown.
    static int metaTypeForType(int type);

    // Qt 5 type number of a Qt 6 QMetaType id, as Qt 5's QVariant::type()
    // gave it: core ids pass through, types registered at run time give
    // UserType (1024), ids without a Qt 5 number give 0.
    static int typeForMetaType(int metaTypeId);
};
