#pragma once
// A small class-system dictionary written through the table objects (on
// whatever connection they are bound to):
//
// system S1 (name and version as given), classes P ("21000000", "Tools",
// German text "Werkzeug") and K ("21010000", "Drills", below P); unit U1
// "mm"; data types REAL ("Double"), STR ("String"), BOOL ("Bool"), BAD
// ("Invalid", code "NO_TYPE"); properties of K: LEN (length 10, unit U1,
// REAL, mandatory), COL (STR, multivalent, values V1 red and V2 blue; in K
// itself only V1), YN (BOOL, values CAA016 and CAA017), MAT (STR, no values).

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <utility>

class Orvelo_DB_BaseObject;

class ClassDictionary
{
public:
    // Property codes of the dictionary.
    static QString code(const char *property) { return QStringLiteral("0173-1#02-") + QLatin1String(property); }

    // The id of a named row, made on first use.
    QUuid id(const char *name);
    void clearIds() { m_ids.clear(); }
    // Error or empty.
    QString seed(const QString &systemName, const QString &version);
    // One row through the table object; error or empty.
    static QString insert(Orvelo_DB_BaseObject *table, const QList<std::pair<int, QVariant>> &values);

private:
    QHash<QString, QUuid> m_ids;
};
