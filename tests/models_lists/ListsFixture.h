#pragma once
// A test database on the run's back end with the tables the list models
// write and read, each created through its own table object and emptied
// before each test.

#include "BackendFixture.h"
#include "TableTestSupport.h"
#include "db/Orvelo_DB_BaseObject.h"

#include <QSqlDatabase>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <memory>
#include <vector>

struct ListsFixture
{
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    std::vector<std::unique_ptr<Orvelo_DB_BaseObject>> tables;

    // The problem, or empty.
    QString setUp(const QString &prefix);
    void tearDown();
    void clear();
    QSqlDatabase &db() { return connection.database(); }
    // The object of a table made here, as its class.
    template<typename T>
    T *table(const QString &name) const
    {
        for (const auto &t : tables) {
            if (t->tableName() == name)
                return static_cast<T *>(t.get());
        }
        return nullptr;
    }
    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {});
    QString exec(const QString &sql, const QVariantList &values = {});
    QVariant uuid(const QUuid &id) const { return fixture.dialect().uuidValue(id); }
    QString sqlName(const QString &table) const;
};
