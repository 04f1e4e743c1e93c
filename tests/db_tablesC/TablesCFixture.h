#pragma once
// A test database on the run's back end with the tables that the tables
// under test point at (articles, lookups, media, class systems), declared
// here with only the columns the tests need.

#include "BackendFixture.h"
#include "TableTestSupport.h"
#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

#include <QSqlDatabase>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace TablesC {

// A table declared by a function (a stand-in for a table of another part).
class FixtureTable : public Orvelo_DB_Object<OrveloItem>
{
public:
    using Declare = std::function<void(OV_TableDef &)>;
    FixtureTable(const QString &name, Declare declare);
    void defineTable() override;

private:
    Declare m_declare;
};

// Field ids of the stand-in tables.
enum FixtureField { ArticleIdField = 1, ArticleEanField = 2, ArticleAssortmentField = 3 };

struct Db
{
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    std::vector<std::unique_ptr<FixtureTable>> standIns;

    // The problem, or empty. Creates the stand-in tables.
    QString setUp(const QString &prefix);
    void tearDown();
    QSqlDatabase &db() { return connection.database(); }
    const OV_SqlDialect &dialect() const { return fixture.dialect(); }

    // Sets the connection on the object and creates its table (in the
    // class-system schema when classSystem); the error or empty.
    QString create(Orvelo_DB_BaseObject &table, bool classSystem = false);
    // The table name as statements name it (schema-qualified when classSystem).
    QString table(const QString &name, bool classSystem = false) const;
    int count(const QString &table, bool classSystem = false, const QString &where = QString(),
              const QVariantList &values = {});
    QString exec(const QString &sql, const QVariantList &values = {});
    // Removes every row of the table.
    void clear(const QString &name, bool classSystem = false);

    // A row of the stand-in article table; the id.
    QUuid addArticle(const QString &ean, const QUuid &assortment);
    QString deleteArticle(const QUuid &id);
    // Binds a uuid as the dialect stores it.
    QVariant uuid(const QUuid &id) const;
};

// Skips (or in CI fails) when the back end is missing.
#define TABLESC_REQUIRE(problem) IV_REQUIRE_NO_PROBLEM(problem)

} // namespace TablesC
