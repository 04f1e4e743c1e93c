#pragma once
// A test database on the run's back end with the master-data tables and the
// tables they refer to, each created through its own table object (the
// class-system table in the class-system schema), emptied before each test.

#include "BackendFixture.h"
#include "TableTestSupport.h"
#include "db/Orvelo_DB_BaseObject.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <memory>
#include <vector>

struct MasterFixture
{
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    // Every table, referenced tables first; owned here.
    std::vector<std::unique_ptr<Orvelo_DB_BaseObject>> tables;

    // The problem, or empty.
    QString setUp(const QString &prefix);
    void tearDown();
    void clear();
    QSqlDatabase &db() { return connection.database(); }
    const OV_SqlDialect &dialect() const { return fixture.dialect(); }
    // The object of a table made here.
    Orvelo_DB_BaseObject *table(const QString &name) const;
    // The table as a statement of the test names it.
    QString sqlName(const QString &table) const;
    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {});
    QString exec(const QString &sql, const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    QVariant uuid(const QUuid &id) const { return dialect().uuidValue(id); }
};

// Skips (or in CI fails) the test when the fixture could not be set up.
#define IV_REQUIRE_SETUP(problem) IV_REQUIRE_NO_PROBLEM(problem)
