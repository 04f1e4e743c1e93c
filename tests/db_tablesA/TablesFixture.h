#pragma once
// A test database on the run's back end with the tables of the import
// support, target systems, export profiles, validation, configuration, code
// lists, languages and countries, and stand-ins of the tables they refer to
// ("MappingTypes", "GroupTypes", "Clients", "Assortments",
// "PublishingChannels": key column and nothing else; "Assortments" also
// has "ClientId").

#include "BackendFixture.h"
#include "TableTestSupport.h"
#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <memory>
#include <vector>

class TablesFixture
{
public:
    // The problem, or empty. Every table object given here gets the
    // fixture's connection and its table created, in this order.
    QString setUp(const QString &prefix, const QList<Orvelo_DB_BaseObject *> &tables);
    void tearDown();
    // Empties every table (the referring ones first).
    void clear();

    QSqlDatabase &db() { return connection.database(); }
    const OV_SqlDialect &dialect() const { return fixture.dialect(); }
    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {});
    // Error text of a statement; empty when it ran.
    QString exec(const QString &sql, const QVariantList &values = {});
    QString quote(const QString &name) const;
    // INSERT of the given columns only (the others take their defaults).
    QString insertColumns(const QString &table, const QStringList &columns, const QVariantList &values);
    QVariant uuid(const QUuid &id) const;

    // A row in a stand-in table (extra: the assortment's ClientId); false
    // with the reason in lastError.
    bool addReference(const QString &table, const QVariant &key, const QVariant &extra = QVariant());
    QString lastError;

    BackendFixture fixture;
    Orvelo_DB_Connection connection;

private:
    Orvelo_DB_Object<OrveloItem> *referenceTable(const QString &table);
    std::vector<std::unique_ptr<Orvelo_DB_Object<OrveloItem>>> references;
    QList<Orvelo_DB_BaseObject *> tables;
};

// Skips (or in CI fails) the test when the fixture's back end is missing.
#define IV_REQUIRE_TABLES(problem) IV_REQUIRE_NO_PROBLEM(problem)
