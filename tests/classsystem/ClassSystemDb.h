#pragma once
// A test database on the run's back end with the whole schema, and the
// small class-system dictionary of ClassDictionary (system name "ECLASS").

#include "BackendFixture.h"
#include "ClassDictionary.h"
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
    static QString code(const char *property) { return ClassDictionary::code(property); }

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
    ClassDictionary m_dictionary;
};
