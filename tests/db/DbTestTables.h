#pragma once
// Two representative table classes for the persistence tests and the
// helpers that create their tables on a test database.
//
// TstArticle: uuid key, a required unique EAN, text, double, bool (default
// true), integer (default 0), date-time and a secret column; where
// definitions by EAN, by stock (with its own select list and order), by a
// fixed state value, and one whose only condition takes no value.
// TstText: auto-value integer key, a foreign key to TstArticle, a join to
// it (alias "A", one joined column) with a condition of its own.

#include "BackendFixture.h"
#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <memory>

namespace DbTestTables {

enum ArticleField {
    ArticleId = 1001,
    ArticleEan,
    ArticleName,
    ArticlePrice,
    ArticleActive,
    ArticleStock,
    ArticleChanged,
    ArticleSecret
};
enum TextField { TextId = 2001, TextArticleId, TextLang, TextBody, TextArticleEan = 2101 };

// Where definitions of TstArticle.
enum ArticleWhere { ByEan = 1, InStock = 2, Inactive = 3, NullNamesOnly = 4, ById = 5 };
// Where definition of TstText with the join.
enum TextWhere { WithArticle = 1 };

class ArticleTable : public Orvelo_DB_Object<OrveloItem>
{
public:
    static int defineCount;
    explicit ArticleTable(const QString &name = QStringLiteral("TstArticle"));
    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new ArticleTable(tableName()); }
};

class TextTable : public Orvelo_DB_Object<OrveloItem>
{
public:
    TextTable();
    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new TextTable(); }
};

OrveloItem article(const QString &ean, const QString &name = QString(), double price = 0.0,
                   int stock = 0, const QString &secret = QString());
OrveloItem text(const QUuid &articleId, const QString &lang, const QString &body);

// Runs the object's CREATE TABLE and CREATE INDEX texts on db; the error or
// empty.
QString createTable(Orvelo_DB_BaseObject &table, QSqlDatabase &db);
// Creates TstArticle, its history table and TstText on the connection.
QString createAll(ArticleTable &articles, TextTable &texts, Orvelo_DB_Connection &connection);
// Removes every row of the three tables.
void clearAll(QSqlDatabase &db, const OV_SqlDialect &dialect);
int rowCount(const QSqlDatabase &db, const OV_SqlDialect &dialect, const QString &table,
             const QString &where = QString(), const QVariantList &values = {});

// A test database on the run's back end with the three tables, emptied
// before each test. setUp() leaves fixture.isReady() false when the back end
// is missing here (IV_REQUIRE_BACKEND then skips or, in CI, fails).
struct Backend
{
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    std::unique_ptr<ArticleTable> articles;
    std::unique_ptr<TextTable> texts;

    // The problem, or empty.
    QString setUp(const QString &prefix);
    void tearDown();
    QSqlDatabase &db() { return connection.database(); }
    const OV_SqlDialect &dialect() const { return fixture.dialect(); }
    void clear() { clearAll(db(), dialect()); }
    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {})
    {
        return rowCount(db(), dialect(), table, where, values);
    }
    // The EANs of items, in order.
    static QStringList eans(const QList<OrveloItem> &items);
};

} // namespace DbTestTables
