#pragma once
// A test database on the run's back end with the validation tables.

#include "BackendFixture.h"
#include "db/Orvelo_DB_Connection.h"

#include <QString>

namespace ValidationDb {

struct Db
{
    BackendFixture fixture;
    Orvelo_DB_Connection connection;

    // The problem, or empty.
    QString setUp(const QString &prefix);
    void tearDown();
    // Removes the rows of every validation table.
    void clear();
    int count(const QString &table);
};

} // namespace ValidationDb
