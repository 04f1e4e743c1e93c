#pragma once
// A test database on the run's back end with the tables of these tests and
// small stand-ins for the tables they refer to (articles, assortments,
// flags, clients, class systems, translations, ...), emptied before each
// test. Class-system tables are created in the class-system schema.

#include "BackendFixture.h"
#include "TableTestSupport.h"
#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <memory>
#include <tuple>

// A stand-in table: columns (name, field id, type), the first one the key.
class StubTable : public Orvelo_DB_Object<OrveloItem>
{
public:
    using Column = std::tuple<QString, int, int>;
    StubTable(const QString &name, const QList<Column> &columns);
    void defineTable() override;

private:
    QList<Column> m_columns;
};

struct TablesFixture
{
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    // Every table, in creation order (referenced tables first).
    QList<Orvelo_DB_BaseObject *> tables;
    std::vector<std::unique_ptr<StubTable>> stubs;

    // The problem, or empty.
    QString setUp(const QString &prefix);
    void tearDown();
    void clear();
    QSqlDatabase &db() { return connection.database(); }
    const OV_SqlDialect &dialect() const { return fixture.dialect(); }
    // The table as a statement of the test names it.
    QString tableName(const Orvelo_DB_BaseObject &table) const;
    // Rows of a table (with an optional condition and its values).
    int count(const Orvelo_DB_BaseObject &table, const QString &where = QString(),
              const QVariantList &values = {});
    // Inserts one row of a stand-in table: field id -> value.
    QString insert(const QString &stub, const QList<std::pair<int, QVariant>> &values);
    StubTable *stub(const QString &name) const;
    QString exec(const QString &sql, const QVariantList &values = {});
    QVariant uuid(const QUuid &id) const { return dialect().uuidValue(id); }
    // The id kept under the name in ids, made on first use.
    static QUuid namedId(QHash<QString, QUuid> &ids, const char *name);
};

// Field ids of the stand-ins.
namespace Stub {
enum {
    ArticleId = 10306,
    ArticleAssortmentId,
    ArticleBaseArticleId,
    ArticleState,
    ArticlePublished,
    ArticleDeleted,
    ArticleLastChanged,
    ArticleEan = 10400,
    ArticleOrigin,
    ArticleType,
    ArticleCreateDate = 10315,
    ArticleCare = 10463,
    AssortmentId = 500,
    AssortmentName,
    AssortmentMaker,
    LinkArticleId = 510,
    LinkAssortmentId,
    PlainId = 520,
    SystemId = 530,
    TranslationId = 540,
    TranslationSystemId,
    Translation,
    TranslationLanguage,
    TranslationRowId,
    KeywordLinkId = 550,
    KeywordClassId,
    KeywordId
};
}
