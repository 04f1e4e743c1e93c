/*
 * Builds the two table definitions in code, makes filled items for them, and creates, empties and
 * counts the tables on a test database. Backend::setUp() starts the fixture, opens a connection
 * and calls createAll(), which hands that connection to both table objects before running their
 * SQL. Field ids tie the parts together: defineTable() gives each column its id, and the items
 * hold their values under the same ids. Set-up failures travel as text, where an empty string
 * means success.
 */
#include "DbTestTables.h"

#include "core/datadef/OV_ForeignKeyDef.h"
#include "core/datadef/OV_IndexDef.h"
#include "core/datadef/OV_OrderEntry.h"
#include "core/datadef/OV_TableJoin.h"

#include <QMetaType>

namespace DbTestTables {

// Static, so it counts the defineTable() calls of all ArticleTable objects together, including
// those made by newTableObject(). Nothing here sets it back to 0.
int ArticleTable::defineCount = 0;

ArticleTable::ArticleTable(const QString &name)
{
    setTableName(name);
}

void ArticleTable::defineTable()
{
    ++defineCount;
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), ArticleId, QMetaType::QUuid);
    def.addField(QStringLiteral("EAN"), ArticleEan, QMetaType::QString, 14, QVariant(), true,
                 QSqlField::Required);
    def.addField(QStringLiteral("Name"), ArticleName, QMetaType::QString, 80);
    def.addField(QStringLiteral("Price"), ArticlePrice, QMetaType::Double);
    def.addField(QStringLiteral("Active"), ArticleActive, QMetaType::Bool, -1, true);
    def.addField(QStringLiteral("Stock"), ArticleStock, QMetaType::Int, -1, 0);
    def.addField(QStringLiteral("Changed"), ArticleChanged, QMetaType::QDateTime);
    def.addField(QStringLiteral("Secret"), ArticleSecret, QMetaType::QString, 40);
    // last() is the column added just before, so no other addField() may come between the two
    // lines.
    def.fields().last().setSecret(true);
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addWhere(QStringLiteral("EAN"), ByEan, OV_WhereElement::Equal);
    // This line and the next share the id InStock and so build one definition with two conditions.
    // IsNotNull takes no value, so a caller passes the stock limit alone.
    def.addWhere(QStringLiteral("Stock"), InStock, OV_WhereElement::GreaterOrEqual);
    def.addWhere(QStringLiteral("Name"), InStock, OV_WhereElement::IsNotNull);
    def.setSelectFields(InStock, {def.field(QStringLiteral("Id")), def.field(QStringLiteral("Name")),
                                  def.field(QStringLiteral("Stock"))});
    def.orderByPerWhere().insert(InStock, {OV_OrderEntry(QStringLiteral("Name"), true)});
    def.addWhere(QStringLiteral("Active"), Inactive, OV_WhereElement::Equal, false);
    def.addWhere(QStringLiteral("Name"), NullNamesOnly, OV_WhereElement::IsNull);
    def.addWhere(QStringLiteral("Id"), ById, OV_WhereElement::Equal);
    def.orderBy().append(OV_OrderEntry(QStringLiteral("EAN"), true));
    def.addIndex(OV_IndexDef(QStringLiteral("TstArticle_ean"), {QStringLiteral("EAN")}, true));
}

TextTable::TextTable()
{
    setTableName(QStringLiteral("TstText"));
}

void TextTable::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), TextId, QMetaType::Int, -1, true);
    def.addField(QStringLiteral("ArticleId"), TextArticleId, QMetaType::QUuid, -1, QVariant(), true,
                 QSqlField::Required);
    def.addField(QStringLiteral("Lang"), TextLang, QMetaType::QString, 3);
    def.addField(QStringLiteral("Body"), TextBody, QMetaType::QString, 255);
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    // The foreign key fixes the order of work elsewhere: createAll() creates TstArticle before
    // TstText, and clearAll() empties TstText first.
    OV_ForeignKeyDef article(QStringLiteral("ArticleId"), QStringLiteral("TstArticle"),
                             QStringLiteral("Id"), 1, 0);
    article.name = QStringLiteral("TstText_fk_1");
    def.addForeignKey(article);

    OV_TableJoin join;
    join.setTableName(QStringLiteral("TstArticle"));
    join.setAlias(QStringLiteral("A"));
    join.setField(QStringLiteral("ArticleId"));
    join.setTableField(QStringLiteral("Id"));
    join.setJoinType(OV_TableJoin::Inner);
    // The two lists run in parallel: the joined EAN arrives in the item under TextArticleEan,
    // 2101, apart from the ids 2001 to 2004 of the table's own columns.
    join.setFields({OV_SqlField(QStringLiteral("EAN"), 10)});
    join.setFieldIds({TextArticleEan});
    join.addWhere(QStringLiteral("Active"), OV_WhereElement::Equal, QVariant());
    def.addJoin(WithArticle, join);
    def.addWhere(QStringLiteral("Lang"), WithArticle, OV_WhereElement::Equal);
    def.orderByPerWhere().insert(WithArticle, {OV_OrderEntry(QStringLiteral("Body"), true)});
}

OrveloItem article(const QString &ean, const QString &name, double price, int stock,
                   const QString &secret)
{
    OrveloItem item;
    item.setValue(ArticleId, QUuid::createUuid());
    item.setValue(ArticleEan, ean);
    // A null name leaves the column out of the item, while an empty but non-null one is set as a
    // value. The same holds for secret below.
    if (!name.isNull())
        item.setValue(ArticleName, name);
    item.setValue(ArticlePrice, price);
    item.setValue(ArticleActive, true);
    item.setValue(ArticleStock, stock);
    if (!secret.isNull())
        item.setValue(ArticleSecret, secret);
    return item;
}

OrveloItem text(const QUuid &articleId, const QString &lang, const QString &body)
{
    OrveloItem item;
    item.setValue(TextArticleId, articleId);
    item.setValue(TextLang, lang);
    item.setValue(TextBody, body);
    return item;
}

QString createTable(Orvelo_DB_BaseObject &table, QSqlDatabase &db)
{
    QString error = BackendFixture::exec(db, table.createTableSql(db.driverName()));
    // After the first error the remaining index texts are skipped, so that error is the one
    // returned.
    for (const QString &sql : table.createIndexSql()) {
        if (error.isEmpty())
            error = BackendFixture::exec(db, sql);
    }
    return error;
}

QString createAll(ArticleTable &articles, TextTable &texts, Orvelo_DB_Connection &connection)
{
    articles.setConnection(connection);
    texts.setConnection(connection);
    QSqlDatabase &db = connection.database();
    QString error = createTable(articles, db);
    if (error.isEmpty())
        error = createTable(*articles.historyTable(), db);
    if (error.isEmpty())
        error = createTable(texts, db);
    return error;
}

void clearAll(QSqlDatabase &db, const OV_SqlDialect &dialect)
{
    for (const char *table : {"TstText", "TstArticlehistory", "TstArticle"})
        BackendFixture::exec(db, QStringLiteral("DELETE FROM ") + dialect.quote(QLatin1String(table)));
}

int rowCount(const QSqlDatabase &db, const OV_SqlDialect &dialect, const QString &table,
             const QString &where, const QVariantList &values)
{
    // The where text is joined on directly behind the quoted table name, so it must begin with a
    // space, as in " WHERE ..."; values fill its placeholders.
    return BackendFixture::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + dialect.quote(table) + where,
                                  values)
        .toInt();
}

QString Backend::setUp(const QString &prefix)
{
    // On this early return articles and texts stay null, so they may be used only after an empty
    // result. In tearDown() that does no harm, as reset() on a null pointer does nothing.
    if (!fixture.setUp(prefix))
        return fixture.problem();
    connection = fixture.open();
    if (!connection.isOpen())
        return QStringLiteral("connection did not open: ") + connection.lastError();
    articles = std::make_unique<ArticleTable>();
    texts = std::make_unique<TextTable>();
    return createAll(*articles, *texts, connection);
}

void Backend::tearDown()
{
    // The table objects were given this connection, so they go first. Assigning a fresh connection
    // object drops what the member held before the fixture is torn down.
    articles.reset();
    texts.reset();
    connection.close();
    connection = Orvelo_DB_Connection();
    fixture.tearDown();
}

QStringList Backend::eans(const QList<OrveloItem> &items)
{
    QStringList result;
    for (const OrveloItem &item : items)
        result.append(item.value(ArticleEan).toString());
    return result;
}

} // namespace DbTestTables
