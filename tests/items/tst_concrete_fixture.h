#pragma once
// The data model the concrete item tests run against, registered with the
// object manager and linked to its tables as the document load would:
//
//   article (table "Article", the shipped column ids 10306..10316 plus a few
//            product columns)
//     CtRows      (detail list: key Kind, sequence Seq, foreign key ArticleId)
//     CtTextGroup (group item of CtTextEntry rows: key and link field SPRACHE,
//                  group columns MARKETINGTEXT and KURZTEXT)
//   Medien, Flags (the built-in field tables), ClassifiAttribs with its
//   detail ClassAttribValues (field "Language"), PriceA / PriceB (two price
//   definitions whose "Sequence" fields have different ids).

#include "ModelBuilder.h"
#include "core/items/Orvelo_Artikel.h"

#include <QHash>
#include <QString>
#include <QUuid>
#include <QVariantMap>

class ConcreteFixture : public ModelBuilder
{
public:
    // Rebuilds the model in the (reset) object manager; registers the article
    // field table and resolves the article's field ids.
    static void setUp();
    static void tearDown();

    // A new group of CtTextGroup with the given SPRACHE and column values.
    static OrveloItem *textGroup(const QVariant &sprache, const QVariantMap &columns);
    // A new CtRows entry of the given kind.
    static OrveloItem *row(const QString &kind);

private:
    static void addTables();
    static void addDefinitions();
};

// Serves base articles to outer packagings while it lives; an unknown id
// answers with an empty article, as the article cache does.
class BaseArticles
{
public:
    BaseArticles();
    ~BaseArticles();
    void add(const Orvelo_Artikel &article);
    int lookups() const { return m_lookups; }

private:
    QHash<QUuid, Orvelo_Artikel> m_articles;
    Orvelo_Artikel m_empty;
    int m_lookups = 0;
};
