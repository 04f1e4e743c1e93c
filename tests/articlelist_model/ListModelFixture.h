#pragma once
// A test database on the run's back end with the tables the article cache
// reads: "Clients", "Assortments", "Article" (through their table objects)
// and one detail definition of "article", ArtText (table ArtText), so that a
// loaded article shows its detail list.

#include "BackendFixture.h"
#include "TableTestSupport.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/OV_DynamicDbObject.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <memory>

class OV_DynamicDbObject;

namespace ListModelFixture {

// The definition number of ArtText.
int textDataDefNo();

struct Backend
{
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    std::unique_ptr<Orvelo_Artikel_Db_Object> articles;
    std::unique_ptr<Orvelo_Assortment_Db_Object> assortments;
    std::unique_ptr<OV_DynamicDbObject> texts;

    // The problem, or empty.
    QString setUp(const QString &prefix);
    void tearDown();
    void clear();
    QSqlDatabase &db() { return connection.database(); }
    const OV_SqlDialect &dialect() const { return fixture.dialect(); }
    QString exec(const QString &sql, const QVariantList &values = {});

    QUuid addClient();
    // An assortment of the client with that AssortmentID code.
    QUuid addAssortment(const QUuid &clientId, const QString &code);
    // A new article of the assortment (not stored).
    static Orvelo_Artikel article(const QUuid &assortmentId, const QString &ean,
                                  const QUuid &baseArticleId = QUuid());
    // Stores the articles; error or empty.
    QString store(const QList<Orvelo_Artikel> &items);
    // Stores an ArtText row of the article; error or empty.
    QString addText(const QUuid &articleId, const QString &lang, const QString &text);
};

} // namespace ListModelFixture
