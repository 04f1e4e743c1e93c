#pragma once
// A test database on the run's back end with generated articles, and a
// controller bound to it.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "db/Orvelo_DB_Connection.h"

#include <QString>

namespace ExportDb {

struct Db
{
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    ArticleGenerator::Dataset data;
    QUuid clientId;

    // The problem, or empty.
    QString setUp(const QString &prefix, const ArticleGenerator::Profile &profile);
    void tearDown();
    // An UPDATE of Article rows by EAN (every assortment's copy).
    QString setDeleted(const QString &ean, const QVariant &deleted);
    // Inserts a classification with attributes (one value each) for an
    // article id through the table objects, in the given order; an
    // attribute's "Sequence" is its place in `sequences` (default 1, 2, ...).
    QString classify(const QUuid &articleId, const QString &system, const QString &group,
                     const QStringList &attributes, const QStringList &values,
                     const QList<int> &sequences = {});
};

} // namespace ExportDb
