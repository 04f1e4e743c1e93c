#pragma once
// A test database on the run's back end with the whole schema, and a small
// class-system dictionary written through the table objects:
//
// system S1 (version as given), classes P ("21000000", "Tools", German text
// "Werkzeug") and K ("21010000", "Drills", below P); unit U1 "mm"; data
// types REAL ("Double"), STR ("String"), BOOL ("Bool"), BAD ("Invalid",
// code "NO_TYPE"); properties of K: LEN (length 10, unit U1, REAL,
// mandatory), COL (STR, values V1 red and V2 blue; in K itself only V1), YN
// (BOOL, values CAA016 and CAA017), MAT (STR, no values).

#include "BackendFixture.h"
#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>
#include <QVariant>

class Orvelo_DB_BaseObject;

class ClassSystemDb
{
public:
    // Property codes of the dictionary.
    static QString code(const char *property) { return QStringLiteral("0173-1#02-") + QLatin1String(property); }

    // Error or empty.
    QString setUp(const QString &prefix);
    void tearDown();
    // Empties the tables this fixture writes.
    void clear();

    QUuid id(const char *name);
    // Error or empty.
    QString seedDictionary(const QString &version);
    // One row through the table object (Table::instance()); error or empty.
    QString insert(Orvelo_DB_BaseObject *table, const QList<std::pair<int, QVariant>> &values);
    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {});
    QString sqlTable(const QString &table) const;
    QVariant sqlValue(const QVariant &value) const;

    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    QList<Orvelo_DB_BaseObject *> tables;

private:
    QHash<QString, QUuid> m_ids;
};
