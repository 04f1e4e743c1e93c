#pragma once
// Article data for tests, benchmarks and the fill tool, deterministic by seed:
// - a pool (assortment "POOL") of N articles with valid GTINs;
// - about a tenth of them packages: pool articles whose UMVERPACKUNGEAN is the
//   EAN of another pool article (the article list puts them below it);
// - about a tenth variants: pool articles whose BaseArticleId names another
//   pool article;
// - a second assortment whose articles are based on pool articles
//   (BaseArticleId = the pool article, same EAN);
// - spare parts (property "SPAREPART" = "JA" in ArticleAttributes);
// - texts, a price and a medium per article (optional);
// names and texts in several scripts (umlauts, emoji, CJK, a tab).
//
// Rows are written through the table objects of the real data model (the
// built-in document): loadModel() first.

#include "db/Orvelo_DB_Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

class ArticleGenerator
{
public:
    struct Profile
    {
        int poolArticles = 1000;
        quint32 seed = 1;
        int packagePercent = 10;
        int variantPercent = 10;
        int sparePartPercent = 3;
        // Share of the pool referenced into the second assortment.
        int assortmentPercent = 50;
        // Consecutive pool articles sharing one EAN and one name (0: none):
        // ties for the order of a paged load.
        int tiedGroup = 0;
        bool details = true;
        QUuid clientId;
        // Null: new ids from the seed; set: the rows go into these.
        QUuid poolAssortmentId;
        QUuid assortmentId;
    };

    struct Article
    {
        QUuid id;
        QUuid assortmentId;
        QUuid baseArticleId;
        QString ean;
        QString outerEan; // UMVERPACKUNGEAN: set on packages
        int outerCount = 0;
        QString outerUnit;
        QString name;
        QString number;
        QString text;
        bool sparePart = false;
        bool deleted = false;
        int state = 0;
    };

    struct Dataset
    {
        Profile profile;
        QUuid poolAssortmentId;
        QUuid assortmentId;
        QList<Article> pool;
        QList<Article> assortment;
        // Pool indexes of the packages, the variants and the spare parts.
        QList<int> packages;
        QList<int> variants;
        QList<int> spareParts;

        QList<Article> all() const { return pool + assortment; }
    };

    static Dataset generate(const Profile &profile);
    // The texts of article number index of a seed (EAN, name, number, text;
    // no ids): what generate() gives the pool, for callers that make their
    // own rows.
    static Article sample(qint64 index, quint32 seed = 1);

    // A GTIN-13 with a valid check digit for a number below 10^12.
    static QString gtin13(qint64 number);

    // The built-in data model (once per process); error or empty.
    static QString loadModel();
    // Creates the tables the article lists read, when missing: Clients,
    // Assortments, Article, ArticleXAssortment, ArticleAttributes, Texts,
    // Prices, Medien and every other detail table of the article definition
    // (articles then load with their detail lists). Error or empty.
    static QString createTables(Orvelo_DB_Connection &connection);
    // The ids of German and English in LanguageList, which gets the
    // program's built-in language list when it is empty.
    static QList<int> textLanguages(Orvelo_DB_Connection &connection, QString *error);
    // Writes the assortments that do not exist yet, the articles, the spare
    // parts and the details, in one transaction each. Error or empty.
    static QString write(Orvelo_DB_Connection &connection, const Dataset &data);
};
