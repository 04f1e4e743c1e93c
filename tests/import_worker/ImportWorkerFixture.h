#pragma once
// A test database on the run's back end with the real article tables (the
// built-in data model), the assortment tables with their supplier and
// target-system links, "TargetSystem" and "ArticleXFlag", and a worker bound
// to a connection of its own.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "db/Orvelo_DB_Connection.h"
#include "import/OV_ImportWorker.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <QMap>
#include <QVariant>

#include <memory>

struct ImportWorkerDb
{
    BackendFixture fixture;
    Orvelo_DB_Connection connection;

    // Error or empty.
    QString setUp(const QString &prefix);
    void tearDown();
    // Empties the tables the tests write.
    void clear();
    // Creates the named table (and its history table) when missing; error
    // or empty.
    QString createTable(const QString &name);
    QString dropTable(const QString &name);
    // A row of "Clients" (assortments refer to it); error or empty.
    QString addClient(const QUuid &clientId);
    // A row of "Flags" (flag assignments refer to it); error or empty.
    QString addFlag(const QUuid &flagId);
    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    QString exec(const QString &sql, const QVariantList &values = {});
    QVariant uuid(const QUuid &id) const;
    // EAN -> the column's value, of the assortment's articles.
    QMap<QString, QString> stored(const QUuid &assortment, const QString &column);
    // A worker on a connection of its own, with client and pool set.
    std::unique_ptr<OV_ImportWorker> worker(const QUuid &clientId, const QUuid &poolId);
};

// An imported article as a reader makes it: EAN and the given fields only.
Orvelo_Artikel importedArticle(const QString &ean, const QVariantHash &values = {});
