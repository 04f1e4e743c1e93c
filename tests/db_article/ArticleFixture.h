#pragma once
// A test database on the run's back end (IV_TEST_BACKEND) with the article
// table, its history table and a small data model around it:
// - "Assortments" (Id, ClientId), "ArticlePublishState" and "GroupMapEntry"
//   with the columns the article statements use;
// - three detail definitions of "article": ArtText (table ArtText),
//   ArtPrice (ArtPrice) and ArtMedia (ArtMedia), each with a history table.

#include "BackendFixture.h"
#include "TableTestSupport.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace ArticleFixture {

// Loads the test data model (after a reset of the object manager); the
// problem or empty.
QString loadModel();

// A new article (state 1) of the assortment.
Orvelo_Artikel article(const QUuid &assortmentId, const QString &ean, const QVariantHash &values = {});
// A new detail entry (state 1) of the definition for the article.
OrveloItem detail(const QString &dataDefId, const Orvelo_Artikel &article, const QVariantHash &values);
void addDetail(Orvelo_Artikel &article, const QString &dataDefId, const OrveloItem &entry);
QList<OrveloItem> details(const Orvelo_Artikel &article, const QString &dataDefId);
QUuid idOf(const OrveloItem &item);
// The current time to whole seconds.
QDateTime now();

struct Backend
{
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    std::unique_ptr<Orvelo_Artikel_Db_Object> articles;

    QString setUp(const QString &prefix);
    void tearDown();
    // Empties every table.
    void clear();
    QSqlDatabase &db() { return connection.database(); }
    const OV_SqlDialect &dialect() const { return fixture.dialect(); }
    QVariant uuid(const QUuid &id) const;
    // Runs sql with "?" values (uuids in the dialect's form); error or empty.
    QString exec(const QString &sql, const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {});

    // Fixture rows written directly.
    QUuid addAssortment(const QUuid &clientId);
    // Inserts the articles through the template (no history); error or empty.
    QString store(const QList<Orvelo_Artikel> &items);
    QString addPublishState(const QUuid &articleId, const QUuid &channelId, const QUuid &assortmentId,
                            int action, const QDateTime &publishDate);
    QString addGroupMapEntry(const QUuid &articleId, const QVariant &deleted, const QVariant &deleteDate);
    // A stored article's column value.
    QVariant column(const QUuid &articleId, const QString &column);
};

} // namespace ArticleFixture

#define IV_REQUIRE_READY(problem) IV_REQUIRE_NO_PROBLEM(problem)
