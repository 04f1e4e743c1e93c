#pragma once
// A test database on the run's back end with the validation tables.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "db/Orvelo_DB_Connection.h"

#include <QString>

namespace ValidationDb {

struct Db
{
    BackendFixture fixture;
    Orvelo_DB_Connection connection;

    ArticleGenerator::Dataset data;

    // The problem, or empty. withArticles adds the article tables, a small
    // generated pool with packages and an assortment, and the target-system
    // tables.
    QString setUp(const QString &prefix, bool withArticles = false);
    void tearDown();
    // Removes the rows of every validation table.
    void clear();
    int count(const QString &table);
    // Renames the table out of the way (hidden) or back, so that statements
    // on it fail. Error text or empty.
    QString hideTable(const QString &table, bool hidden);
};

} // namespace ValidationDb
