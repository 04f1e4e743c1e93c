#pragma once
// Whether the values of a source property fit a target property: length,
// data type (by the families of compatible types) and unit. Works on the
// properties' texts; the attribute migration resolves data-type codes and
// unit names before it asks.

#include <QHash>
#include <QString>
#include <QStringList>

namespace OV_eClassMigration_Compatibility {

// The texts of one property the check compares; empty where the property
// gives none.
struct Property
{
    QString code;
    QString length;
    QString dataType; // the data-type code, e.g. "INTEGER"
    QString unit;     // the unit's ECE name
};

struct Result
{
    bool compatible = false;
    // The raised messages, in the order length, data type, unit.
    QStringList reasons;
    // Journal lines: on success the one "no majore differences" line, else
    // the header followed by the reasons.
    QStringList lines;
    // The compared texts, "EMPTY" for an empty one.
    QString sourceDataType;
    QString targetDataType;
    QString sourceUnit;
    QString targetUnit;
    // The target length when it is a number, else -1.
    int targetLength = -1;
};

// Source data type -> the other data types compatible with it.
QHash<QString, QStringList> dataTypeFamilies();

Result check(const Property &source, const Property &target, const QHash<QString, QStringList> &families);

} // namespace OV_eClassMigration_Compatibility
