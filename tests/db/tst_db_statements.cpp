// The statement texts of the representative tables in each dialect, and the
// condition builder's forms. No database: the objects have no open
// connection, so they follow the process-wide dialect the test sets.

#include "DbTestTables.h"
#include "TestMain.h"

#include "db/OV_StatementBuilder.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace DbTestTables;

// Compares generated SQL text with expected strings, for whole statements in three dialects and
// for smaller pieces of the builder's output. The golden test is driven by rows: a row names a
// statement and a dialect, golden makes that dialect the process-wide one, and textOf then asks a
// table object or a builder for the text. The three table objects are created once in initTestCase
// and shared by the rows, while cleanup puts the dialect back to MySQL after every test row. The
// remaining tests build a small OV_TableDef of their own and hand a dialect straight to
// OV_StatementBuilder, so they do not depend on the process-wide setting. Comparison is by exact
// text, so a changed space, quote or column order in a statement fails its row.
class TestDbStatements : public QObject
{
    Q_OBJECT

    std::unique_ptr<ArticleTable> articles;
    // Child table of the tests: its rows have an auto-increment key, a foreign key to TstArticle
    // and a where definition that joins it.
    std::unique_ptr<TextTable> texts;
    std::unique_ptr<ArticleTable> classTable;

    // Maps a row's statement name to the call that produces its text. The dialect is read during
    // that call, so the caller has to set it first.
    QString textOf(const QString &name)
    {
        // The table is rebuilt on each call, but only the chosen lambda runs, so no other
        // statement is generated. List results are joined with a bar to fit one expected string;
        // an empty list gives an empty text.
        const QHash<QString, std::function<QString()>> statements{
            {"create_article", [&] { return articles->createTableSql(QStringLiteral("QSQLITE")); }},
            {"index_article", [&] { return articles->createIndexSql().join(QLatin1Char('|')); }},
            {"create_text", [&] { return texts->createTableSql(QStringLiteral("QSQLITE")); }},
            {"create_history", [&] { return articles->historyTable()->createTableSql(QString()); }},
            {"index_history", [&] { return articles->historyTable()->createIndexSql().join(QLatin1Char('|')); }},
            {"select_paged", [&] { return articles->selectSql(InStock, 10, 20); }},
            {"select_join", [&] { return texts->selectSql(WithArticle); }},
            {"select_fields", [&] { return articles->selectSql(-1, 5, -1, {"Name", "EAN"}, true); }},
            {"select_filtered", [&] { return articles->selectSql(InStock, -1, -1, {}, false, keysetFilters()); }},
            {"select_only_filters", [&] { return articles->selectSql(-1, -1, -1, {}, false, keysetFilters()); }},
            {"select_join_filtered", [&] {
                 // The -1 values mean no limit and no offset, as the expected text without a
                 // paging clause shows. The filter is on a column of the main table, not of the
                 // joined one.
                 return texts->selectSql(WithArticle, -1, -1, {}, false,
                                         {OV_WhereElement(QStringLiteral("Body"), OV_WhereElement::Less)});
             }},
            {"select_page_keys", [&] {
                 // Goes to the builder directly instead of through the table object, so the
                 // current process-wide dialect has to be passed by hand. It is read here, inside
                 // the lambda, after golden has set it.
                 return OV_StatementBuilder(articles->tableDef(), articles->tableName(), QString(),
                                            OV_SqlDialect::sqlDialect())
                     .pageByRowKeysSql(InStock, 10, -1, {"Name", "Id"}, false, keysetFilters());
             }},
            {"select_values", [&] { return articles->selectByValuesSql({"EAN"}, ByEan, 3); }},
            {"insert_multi", [&] { return articles->insertMultiSql(-1, 2); }},
            {"insert_auto_key", [&] { return texts->insertSql(-1); }},
            {"update", [&] { return articles->updateSql(-1); }},
            {"delete_key", [&] { return articles->deleteSql(-1, 0); }},
            {"delete_in", [&] { return articles->deleteSql(-1, 3); }},
            {"update_history", [&] { return articles->updateFromHistorySql(-1); }},
            {"delete_join_definition", [&] { return texts->deleteSql(WithArticle, 0); }},
            {"update_join_definition", [&] { return texts->updateSql(WithArticle); }},
            {"class_create", [&] { return classTable->createTableSql(QString()); }},
            {"class_select", [&] { return classTable->selectSql(ByEan); }},
            {"probe", [&] {
                 return OV_StatementBuilder(articles->tableDef(), articles->tableName(), QString(),
                                            OV_SqlDialect::sqlDialect())
                     .probeSql();
             }},
        };
        // A name missing from the table gives an empty std::function, and calling that throws
        // std::bad_function_call. A new row in golden_data therefore needs an entry above with
        // exactly the same spelling.
        return statements.value(name)();
    }

    // "Name > ? OR (Name = ? AND Id > ?)": an OR that must stay inside its
    // own brackets.
    static QList<OV_WhereElement> keysetFilters()
    {
        // The connector and the opening bracket belong to the element they precede. This one
        // yields "OR (Name = ?", the next one "AND Id > ?" followed by the closing bracket. Its
        // counts have to add up across the elements: one opened here, one closed on Id.
        OV_WhereElement tied(QStringLiteral("Name"), OV_WhereElement::Equal);
        tied.orConnected = true;
        tied.openBrackets = 1;
        OV_WhereElement id(QStringLiteral("Id"), OV_WhereElement::Greater);
        id.closeBrackets = 1;
        // Order matters, as the elements are written out in sequence. The result has three
        // markers, to be bound as Name, Name again, then Id.
        return {OV_WhereElement(QStringLiteral("Name"), OV_WhereElement::Greater), tied, id};
    }

    // Adds one golden row, tagged for example "sqlite create_article", so that a failure names
    // both dialect and statement. The values are streamed in the order in which golden_data
    // declares its columns.
    static void addRow(const char *statement, OV_SqlDialect::Kind kind, const char *expected)
    {
        // Indexed by the numeric value of Kind, so the order here has to follow the enum's values;
        // a new dialect needs a name here before it gets rows.
        static const char *names[] = {"mysql", "sqlite", "sqlserver"};
        QTest::addRow("%s %s", names[kind], statement)
            << QString::fromLatin1(statement) << int(kind) << QString::fromUtf8(expected);
    }

private Q_SLOTS:
    // Qt Test runs this once before the first test function. Creating the objects here is enough
    // although the dialect changes from row to row, because they follow the process-wide dialect
    // when a text is requested.
    void initTestCase()
    {
        articles = std::make_unique<ArticleTable>();
        texts = std::make_unique<TextTable>();
        // Same columns as the article table under another name, so the class_ rows differ from the
        // article rows only through the table name and the flag set next. That flag is what makes
        // the schema prefix appear in their expected texts.
        classTable = std::make_unique<ArticleTable>(QStringLiteral("sys_class_units"));
        classTable->setUseEclassDatabase(true);
    }

    // Qt Test calls this after every data row, also after a failed one, so a dialect set by golden
    // cannot leak into whatever runs next.
    void cleanup() { OV_SqlDialect::setSqlDialect(OV_SqlDialect::MySql); }

    void golden_data()
    {
        // Names and types have to match the QFETCH calls in golden, and the order has to match the
        // streaming in addRow. The dialect travels as an int, so Kind need not be a registered
        // meta type.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        const auto S = OV_SqlDialect::Sqlite;
        const auto M = OV_SqlDialect::MySql;
        const auto Q = OV_SqlDialect::SqlServer;

        // SQLite gets the table without its unique index; that one is a separate statement, tested
        // by index_article.
        addRow("create_article", S, R"(CREATE TABLE "TstArticle" ("Id" BINARY(16) not null,"EAN" varchar(14) not null,"Name" varchar(80),"Price" DOUBLE,"Active" bool DEFAULT true,"Stock" integer DEFAULT 0,"Changed" datetime,"Secret" varchar(40), PRIMARY KEY ("Id")))");
        // The unique index is part of the table text here, which is why the MySQL row of
        // index_article expects nothing. The timestamp column asks for milliseconds explicitly
        // with datetime(3).
        addRow("create_article", M, R"(CREATE TABLE `TstArticle` (`Id` BINARY(16) not null,`EAN` varchar(14) not null,`Name` varchar(80),`Price` DOUBLE,`Active` bool DEFAULT true,`Stock` integer DEFAULT 0,`Changed` datetime(3),`Secret` varchar(40), PRIMARY KEY (`Id`),UNIQUE INDEX `TstArticle_ean` (`EAN` ASC)))");
        // The types differ most here: the 16-byte key becomes uniqueidentifier, text becomes
        // nvarchar, and the bool default is written as 1 because a bit column has no true keyword.
        addRow("create_article", Q, R"(CREATE TABLE "TstArticle" ("Id" uniqueidentifier not null,"EAN" nvarchar(14) not null,"Name" nvarchar(80),"Price" decimal(18,6),"Active" bit DEFAULT 1,"Stock" integer DEFAULT 0,"Changed" datetime2(3),"Secret" nvarchar(40), PRIMARY KEY ("Id")))");

        addRow("index_article", S, R"(CREATE UNIQUE INDEX "TstArticle_ean" ON "TstArticle" ("EAN" ASC))");
        // MySQL's CREATE TABLE makes the indexes itself.
        addRow("index_article", M, "");
        addRow("index_article", Q, R"(CREATE UNIQUE INDEX "TstArticle_ean" ON "TstArticle" ("EAN" ASC))");

        // SQLite accepts AUTOINCREMENT only directly behind PRIMARY KEY in the column's own
        // definition, so the separate primary key clause of the other dialects has to be absent
        // here.
        addRow("create_text", S, R"(CREATE TABLE "TstText" ("Id" integer not null PRIMARY KEY AUTOINCREMENT,"ArticleId" BINARY(16) not null,"Lang" varchar(3),"Body" varchar(255), FOREIGN KEY ("ArticleId") REFERENCES "TstArticle" ("Id") ON DELETE CASCADE ON UPDATE NO ACTION))");
        // The foreign key carries a generated name, table name plus _fk_ and a number, only in the
        // MySQL text.
        addRow("create_text", M, R"(CREATE TABLE `TstText` (`Id` integer not null AUTO_INCREMENT,`ArticleId` BINARY(16) not null,`Lang` varchar(3),`Body` varchar(255), PRIMARY KEY (`Id`), CONSTRAINT `TstText_fk_1` FOREIGN KEY (`ArticleId`) REFERENCES `TstArticle` (`Id`) ON DELETE CASCADE ON UPDATE NO ACTION))");
        addRow("create_text", Q, R"(CREATE TABLE "TstText" ("Id" integer not null IDENTITY(1,1),"ArticleId" uniqueidentifier not null,"Lang" nvarchar(3),"Body" nvarchar(255), PRIMARY KEY ("Id"), FOREIGN KEY ("ArticleId") REFERENCES "TstArticle" ("Id") ON DELETE CASCADE ON UPDATE NO ACTION))");

        // The history table repeats the article's columns and adds ChangeId and ChangeDate. Its
        // key is the pair of Id and ChangeId, so one article can have many history rows; for the
        // same reason the unique index on EAN is not carried over.
        addRow("create_history", S, R"(CREATE TABLE "TstArticlehistory" ("Id" BINARY(16) not null,"ChangeId" BINARY(16) not null,"EAN" varchar(14) not null,"Name" varchar(80),"Price" DOUBLE,"Active" bool DEFAULT true,"Stock" integer DEFAULT 0,"Changed" datetime,"Secret" varchar(40),"ChangeDate" datetime, PRIMARY KEY ("Id","ChangeId")))");
        addRow("create_history", M, R"(CREATE TABLE `TstArticlehistory` (`Id` BINARY(16) not null,`ChangeId` BINARY(16) not null,`EAN` varchar(14) not null,`Name` varchar(80),`Price` DOUBLE,`Active` bool DEFAULT true,`Stock` integer DEFAULT 0,`Changed` datetime(3),`Secret` varchar(40),`ChangeDate` datetime(3), PRIMARY KEY (`Id`,`ChangeId`),INDEX `TstArticle_changes_idx` (`Id` ASC),INDEX `TstArticle_changeid_idx` (`ChangeId` ASC)))");
        addRow("create_history", Q, R"(CREATE TABLE "TstArticlehistory" ("Id" uniqueidentifier not null,"ChangeId" uniqueidentifier not null,"EAN" nvarchar(14) not null,"Name" nvarchar(80),"Price" decimal(18,6),"Active" bit DEFAULT 1,"Stock" integer DEFAULT 0,"Changed" datetime2(3),"Secret" nvarchar(40),"ChangeDate" datetime2(3), PRIMARY KEY ("Id","ChangeId")))");

        // Two index statements, joined by the bar that textOf inserts. Their names start with the
        // article table's name, not with that of the history table they are created on.
        addRow("index_history", S, R"(CREATE INDEX "TstArticle_changes_idx" ON "TstArticlehistory" ("Id" ASC)|CREATE INDEX "TstArticle_changeid_idx" ON "TstArticlehistory" ("ChangeId" ASC))");
        addRow("index_history", M, "");
        addRow("index_history", Q, R"(CREATE INDEX "TstArticle_changes_idx" ON "TstArticlehistory" ("Id" ASC)|CREATE INDEX "TstArticle_changeid_idx" ON "TstArticlehistory" ("ChangeId" ASC))");

        // Arguments 10 and 20 are limit and offset. The null test takes no value, so the statement
        // has a single marker, the one for Stock.
        addRow("select_paged", S, R"(SELECT "Id","Name","Stock" FROM "TstArticle" WHERE "TstArticle"."Stock">=? AND "TstArticle"."Name" IS NOT NULL ORDER BY "Name" ASC LIMIT 10 OFFSET 20)");
        addRow("select_paged", M, R"(SELECT `Id`,`Name`,`Stock` FROM `TstArticle` WHERE `TstArticle`.`Stock`>=? AND `TstArticle`.`Name` IS NOT NULL ORDER BY `Name` ASC LIMIT 10 OFFSET 20)");
        // SQL Server puts the offset first and the row count second, and it accepts this clause
        // only after an ORDER BY.
        addRow("select_paged", Q, R"(SELECT "Id","Name","Stock" FROM "TstArticle" WHERE "TstArticle"."Stock">=? AND "TstArticle"."Name" IS NOT NULL ORDER BY "Name" ASC OFFSET 20 ROWS FETCH NEXT 10 ROWS ONLY)");

        // The condition on the joined table comes before the main table's own, so Active has to be
        // bound first and Lang second. Columns are prefixed with their table because both tables
        // have an Id.
        addRow("select_join", S, R"(SELECT "TstText"."Id","TstText"."ArticleId","TstText"."Lang","TstText"."Body","A"."EAN" FROM "TstText" INNER JOIN "TstArticle" AS "A" ON "TstText"."ArticleId" = "A"."Id" WHERE "A"."Active"=? AND "TstText"."Lang"=? ORDER BY "Body" ASC)");
        addRow("select_join", M, R"(SELECT `TstText`.`Id`,`TstText`.`ArticleId`,`TstText`.`Lang`,`TstText`.`Body`,`A`.`EAN` FROM `TstText` INNER JOIN `TstArticle` AS `A` ON `TstText`.`ArticleId` = `A`.`Id` WHERE `A`.`Active`=? AND `TstText`.`Lang`=? ORDER BY `Body` ASC)");
        addRow("select_join", Q, R"(SELECT "TstText"."Id","TstText"."ArticleId","TstText"."Lang","TstText"."Body","A"."EAN" FROM "TstText" INNER JOIN "TstArticle" AS "A" ON "TstText"."ArticleId" = "A"."Id" WHERE "A"."Active"=? AND "TstText"."Lang"=? ORDER BY "Body" ASC)");

        // Caller's order fields replace the definition's order; a limit
        // without offset reads the first rows.
        addRow("select_fields", S, R"(SELECT "Id","EAN","Name","Price","Active","Stock","Changed","Secret" FROM "TstArticle" ORDER BY "Name" DESC,"EAN" DESC LIMIT 5 OFFSET 0)");
        // The descending flag applies to each of the caller's fields, not just to the last. The
        // missing offset, passed as -1, is written out as 0.
        addRow("select_fields", M, R"(SELECT `Id`,`EAN`,`Name`,`Price`,`Active`,`Stock`,`Changed`,`Secret` FROM `TstArticle` ORDER BY `Name` DESC,`EAN` DESC LIMIT 5 OFFSET 0)");
        addRow("select_fields", Q, R"(SELECT "Id","EAN","Name","Price","Active","Stock","Changed","Secret" FROM "TstArticle" ORDER BY "Name" DESC,"EAN" DESC OFFSET 0 ROWS FETCH NEXT 5 ROWS ONLY)");

        // Filters are added to the definition's conditions, each side in
        // brackets; alone when the definition has none. A join's conditions
        // stay ahead of them.
        addRow("select_filtered", S, R"(SELECT "Id","Name","Stock" FROM "TstArticle" WHERE ("TstArticle"."Stock">=? AND "TstArticle"."Name" IS NOT NULL) AND ("TstArticle"."Name">? OR ("TstArticle"."Name"=? AND "TstArticle"."Id">?)) ORDER BY "Name" ASC)");
        addRow("select_filtered", M, R"(SELECT `Id`,`Name`,`Stock` FROM `TstArticle` WHERE (`TstArticle`.`Stock`>=? AND `TstArticle`.`Name` IS NOT NULL) AND (`TstArticle`.`Name`>? OR (`TstArticle`.`Name`=? AND `TstArticle`.`Id`>?)) ORDER BY `Name` ASC)");
        // With where id -1 the full column list and the table's default order on EAN are used.
        // There is nothing to combine the filters with, so the outer brackets are left out; only
        // the filter's own inner pair remains.
        addRow("select_only_filters", M, R"(SELECT `Id`,`EAN`,`Name`,`Price`,`Active`,`Stock`,`Changed`,`Secret` FROM `TstArticle` WHERE `TstArticle`.`Name`>? OR (`TstArticle`.`Name`=? AND `TstArticle`.`Id`>?) ORDER BY `EAN` ASC)");
        // A single filter is bracketed too. The markers run Active, Lang, Body, so filter values
        // are bound after those of the where definition.
        addRow("select_join_filtered", Q, R"(SELECT "TstText"."Id","TstText"."ArticleId","TstText"."Lang","TstText"."Body","A"."EAN" FROM "TstText" INNER JOIN "TstArticle" AS "A" ON "TstText"."ArticleId" = "A"."Id" WHERE ("A"."Active"=? AND "TstText"."Lang"=?) AND ("TstText"."Body"<?) ORDER BY "Body" ASC)");

        // SQLite sorts the page's row keys, then reads their rows in that
        // order; elsewhere the plain paged select.
        addRow("select_page_keys", S, R"(SELECT "TstArticle"."Id","TstArticle"."Name","TstArticle"."Stock" FROM (SELECT rowid AS "r" FROM "TstArticle" WHERE ("TstArticle"."Stock">=? AND "TstArticle"."Name" IS NOT NULL) AND ("TstArticle"."Name">? OR ("TstArticle"."Name"=? AND "TstArticle"."Id">?)) ORDER BY "Name" ASC,"Id" ASC LIMIT 10 OFFSET 0) AS "k" CROSS JOIN "TstArticle" ON "TstArticle".rowid="k"."r")");
        // The caller's order of Name then Id replaces the definition's order. The four markers
        // come in the same sequence as in the SQLite form: Stock, Name, Name, Id, so one bind
        // order serves both.
        addRow("select_page_keys", M, R"(SELECT `Id`,`Name`,`Stock` FROM `TstArticle` WHERE (`TstArticle`.`Stock`>=? AND `TstArticle`.`Name` IS NOT NULL) AND (`TstArticle`.`Name`>? OR (`TstArticle`.`Name`=? AND `TstArticle`.`Id`>?)) ORDER BY `Name` ASC,`Id` ASC LIMIT 10 OFFSET 0)");

        // The count of 3 gives three markers. The where definition's own EAN=? is not repeated
        // beside the IN list, and no ORDER BY is written, so the rows come back in no promised
        // order.
        addRow("select_values", S, R"(SELECT "Id","EAN","Name","Price","Active","Stock","Changed","Secret" FROM "TstArticle" WHERE "EAN" IN(?,?,?))");
        addRow("select_values", M, R"(SELECT `Id`,`EAN`,`Name`,`Price`,`Active`,`Stock`,`Changed`,`Secret` FROM `TstArticle` WHERE `EAN` IN(?,?,?))");
        addRow("select_values", Q, R"(SELECT "Id","EAN","Name","Price","Active","Stock","Changed","Secret" FROM "TstArticle" WHERE "EAN" IN(?,?,?))");

        // Two rows of eight columns give sixteen markers, bound row by row in column order. The
        // key is included since it is not generated by the database.
        addRow("insert_multi", S, R"(INSERT INTO "TstArticle" ("Id","EAN","Name","Price","Active","Stock","Changed","Secret") VALUES (?,?,?,?,?,?,?,?),(?,?,?,?,?,?,?,?))");
        addRow("insert_multi", M, R"(INSERT INTO `TstArticle` (`Id`,`EAN`,`Name`,`Price`,`Active`,`Stock`,`Changed`,`Secret`) VALUES (?,?,?,?,?,?,?,?),(?,?,?,?,?,?,?,?))");
        addRow("insert_multi", Q, R"(INSERT INTO "TstArticle" ("Id","EAN","Name","Price","Active","Stock","Changed","Secret") VALUES (?,?,?,?,?,?,?,?),(?,?,?,?,?,?,?,?))");

        // The auto-increment Id is left out, so the database assigns it and the values start with
        // ArticleId.
        addRow("insert_auto_key", S, R"(INSERT INTO "TstText" ("ArticleId","Lang","Body") VALUES (?,?,?))");
        addRow("insert_auto_key", M, R"(INSERT INTO `TstText` (`ArticleId`,`Lang`,`Body`) VALUES (?,?,?))");
        addRow("insert_auto_key", Q, R"(INSERT INTO "TstText" ("ArticleId","Lang","Body") VALUES (?,?,?))");

        // The key is both set and searched for. That makes nine markers: eight new values in
        // column order, then the key value that finds the row.
        addRow("update", S, R"(UPDATE "TstArticle" SET "Id"=?,"EAN"=?,"Name"=?,"Price"=?,"Active"=?,"Stock"=?,"Changed"=?,"Secret"=? WHERE "TstArticle"."Id"=?)");
        addRow("update", M, R"(UPDATE `TstArticle` SET `Id`=?,`EAN`=?,`Name`=?,`Price`=?,`Active`=?,`Stock`=?,`Changed`=?,`Secret`=? WHERE `TstArticle`.`Id`=?)");
        addRow("update", Q, R"(UPDATE "TstArticle" SET "Id"=?,"EAN"=?,"Name"=?,"Price"=?,"Active"=?,"Stock"=?,"Changed"=?,"Secret"=? WHERE "TstArticle"."Id"=?)");

        // A count of 0 selects the plain comparison with the key; the delete_in rows show that a
        // count of 3 gives an IN list instead.
        addRow("delete_key", S, R"(DELETE FROM "TstArticle" WHERE "TstArticle"."Id"=?)");
        addRow("delete_key", M, R"(DELETE FROM `TstArticle` WHERE `TstArticle`.`Id`=?)");
        addRow("delete_key", Q, R"(DELETE FROM "TstArticle" WHERE "TstArticle"."Id"=?)");

        addRow("delete_in", S, R"(DELETE FROM "TstArticle" WHERE "Id" IN(?,?,?))");
        addRow("delete_in", M, R"(DELETE FROM `TstArticle` WHERE `Id` IN(?,?,?))");
        addRow("delete_in", Q, R"(DELETE FROM "TstArticle" WHERE "Id" IN(?,?,?))");

        // Copies one history row back over its article. The key only links the two tables and is
        // not set, ChangeId and ChangeDate are not copied, and the single marker picks the change.
        addRow("update_history", S, R"(UPDATE "TstArticle" SET "EAN"="TstArticlehistory"."EAN","Name"="TstArticlehistory"."Name","Price"="TstArticlehistory"."Price","Active"="TstArticlehistory"."Active","Stock"="TstArticlehistory"."Stock","Changed"="TstArticlehistory"."Changed","Secret"="TstArticlehistory"."Secret" FROM "TstArticlehistory" WHERE "TstArticle"."Id"="TstArticlehistory"."Id" AND "TstArticlehistory"."ChangeId"=?)");
        // MySQL lists both tables ahead of SET instead of using FROM. The two tables share their
        // column names, so the assigned columns need the table prefix too.
        addRow("update_history", M, R"(UPDATE `TstArticle`,`TstArticlehistory` SET `TstArticle`.`EAN`=`TstArticlehistory`.`EAN`,`TstArticle`.`Name`=`TstArticlehistory`.`Name`,`TstArticle`.`Price`=`TstArticlehistory`.`Price`,`TstArticle`.`Active`=`TstArticlehistory`.`Active`,`TstArticle`.`Stock`=`TstArticlehistory`.`Stock`,`TstArticle`.`Changed`=`TstArticlehistory`.`Changed`,`TstArticle`.`Secret`=`TstArticlehistory`.`Secret` WHERE `TstArticle`.`Id`=`TstArticlehistory`.`Id` AND `TstArticlehistory`.`ChangeId`=?)");
        // Unlike the SQLite text, the updated table is named again in FROM.
        addRow("update_history", Q, R"(UPDATE "TstArticle" SET "EAN"="TstArticlehistory"."EAN","Name"="TstArticlehistory"."Name","Price"="TstArticlehistory"."Price","Active"="TstArticlehistory"."Active","Stock"="TstArticlehistory"."Stock","Changed"="TstArticlehistory"."Changed","Secret"="TstArticlehistory"."Secret" FROM "TstArticle","TstArticlehistory" WHERE "TstArticle"."Id"="TstArticlehistory"."Id" AND "TstArticlehistory"."ChangeId"=?)");

        // UPDATE and DELETE take a where definition's own conditions, not
        // those of its joins (their table is not in the statement).
        addRow("delete_join_definition", M, R"(DELETE FROM `TstText` WHERE `TstText`.`Lang`=?)");
        // Id is missing from SET because it is generated, unlike in the article's update. Only
        // Lang remains of the definition's two conditions, so there are four markers: three
        // values, then Lang.
        addRow("update_join_definition", M, R"(UPDATE `TstText` SET `ArticleId`=?,`Lang`=?,`Body`=? WHERE `TstText`.`Lang`=?)");

        // With the class database flag the table is created only if absent, and its name is
        // prefixed by the schema, each part in its own quotes.
        addRow("class_create", S, R"(CREATE TABLE IF NOT EXISTS "itemvlt_ECLASS_Schema"."sys_class_units" ("Id" BINARY(16) not null,"EAN" varchar(14) not null,"Name" varchar(80),"Price" DOUBLE,"Active" bool DEFAULT true,"Stock" integer DEFAULT 0,"Changed" datetime,"Secret" varchar(40), PRIMARY KEY ("Id")))");
        // The inline unique index of the ordinary article table does not appear here, although the
        // columns are the same.
        addRow("class_create", M, R"(CREATE TABLE IF NOT EXISTS `itemvlt_ECLASS_Schema`.`sys_class_units` (`Id` BINARY(16) not null,`EAN` varchar(14) not null,`Name` varchar(80),`Price` DOUBLE,`Active` bool DEFAULT true,`Stock` integer DEFAULT 0,`Changed` datetime(3),`Secret` varchar(40), PRIMARY KEY (`Id`)))");
        // SQL Server has no CREATE TABLE IF NOT EXISTS, so the existence check is a separate query
        // in front. There schema and table are string values in single quotes, not quoted
        // identifiers.
        addRow("class_create", Q, R"(IF NOT EXISTS (SELECT 1 FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA=N'itemvlt_ECLASS_Schema' AND TABLE_NAME=N'sys_class_units') CREATE TABLE "itemvlt_ECLASS_Schema"."sys_class_units" ("Id" uniqueidentifier not null,"EAN" nvarchar(14) not null,"Name" nvarchar(80),"Price" decimal(18,6),"Active" bit DEFAULT 1,"Stock" integer DEFAULT 0,"Changed" datetime2(3),"Secret" nvarchar(40), PRIMARY KEY ("Id")))");

        // One row of the table, whatever its where definitions say.
        addRow("probe", S, R"(SELECT 1 FROM "TstArticle" LIMIT 1 OFFSET 0)");
        addRow("probe", M, R"(SELECT 1 FROM `TstArticle` LIMIT 1 OFFSET 0)");
        // The paging clause needs an ORDER BY here, and ordering by a constant subquery satisfies
        // that without asking for a sort.
        addRow("probe", Q, R"(SELECT 1 FROM "TstArticle" ORDER BY (SELECT NULL) OFFSET 0 ROWS FETCH NEXT 1 ROWS ONLY)");

        // FROM uses the schema-qualified name, while the condition's column is prefixed by the
        // bare table name alone.
        addRow("class_select", S, R"(SELECT "Id","EAN","Name","Price","Active","Stock","Changed","Secret" FROM "itemvlt_ECLASS_Schema"."sys_class_units" WHERE "sys_class_units"."EAN"=?)");
        addRow("class_select", M, R"(SELECT `Id`,`EAN`,`Name`,`Price`,`Active`,`Stock`,`Changed`,`Secret` FROM `itemvlt_ECLASS_Schema`.`sys_class_units` WHERE `sys_class_units`.`EAN`=?)");
        addRow("class_select", Q, R"(SELECT "Id","EAN","Name","Price","Active","Stock","Changed","Secret" FROM "itemvlt_ECLASS_Schema"."sys_class_units" WHERE "sys_class_units"."EAN"=?)");
    }

    void golden()
    {
        QFETCH(QString, statement);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        // Has to come before textOf, since the table objects have no connection to take a dialect
        // from and would otherwise give the text of the MySQL default.
        OV_SqlDialect::setSqlDialect(static_cast<OV_SqlDialect::Kind>(kind));
        QCOMPARE(textOf(statement), expected);
    }

    // One condition list through the builder of each form.
    void conditions_data()
    {
        // The expected texts of these rows are in MySQL form, with T as the table name that
        // conditions passes in.
        QTest::addColumn<QList<OV_WhereElement>>("elements");
        QTest::addColumn<QString>("expected");

        OV_WhereElement eq("A", OV_WhereElement::Equal);
        OV_WhereElement ored("B", OV_WhereElement::Less);
        ored.orConnected = true;
        // The connector is taken from the element that follows it: the flag on B turns the joint
        // between A and B into OR. Without the flag, elements are joined by AND.
        QTest::newRow("and then or") << QList<OV_WhereElement>{eq, ored} << " WHERE `T`.`A`=? OR `T`.`B`<?";

        OV_WhereElement open("A", OV_WhereElement::GreaterOrEqual);
        // Opening brackets are written before their element and closing ones after it, as many as
        // the counters say. Two on A and two on B give a doubled pair around the whole OR.
        open.openBrackets = 2;
        OV_WhereElement close("B", OV_WhereElement::LessOrEqual);
        close.orConnected = true;
        close.closeBrackets = 2;
        QTest::newRow("brackets") << QList<OV_WhereElement>{open, close}
                                  << " WHERE ((`T`.`A`>=? OR `T`.`B`<=?))";

        OV_WhereElement literal("ArticleId", OV_WhereElement::Less);
        // The element was made with Less, yet the text has an equals sign. The last bracket in the
        // expected text comes from closeBrackets, not from the literal: the brackets are written
        // as counted, with no partner required in the same list.
        literal.literal = "(SELECT id FROM Article WHERE EAN=?)";
        literal.closeBrackets = 1;
        QTest::newRow("literal keeps its text, ignores the operator")
            << QList<OV_WhereElement>{literal} << " WHERE `T`.`ArticleId`=(SELECT id FROM Article WHERE EAN=?))";

        OV_WhereElement sameTable("A", OV_WhereElement::NotEqual);
        // With no compareTable the right-hand column is taken from the element's own table, giving
        // T.B; the next element names J and gets J.D. Neither comparison takes a marker, so there
        // is no value to bind.
        sameTable.compareField = "B";
        OV_WhereElement otherTable("C", OV_WhereElement::Equal);
        otherTable.compareField = "D";
        otherTable.compareTable = "J";
        QTest::newRow("column to column") << QList<OV_WhereElement>{sameTable, otherTable}
                                          << " WHERE `T`.`A`<>`T`.`B` AND `T`.`C`=`J`.`D`";

        QTest::newRow("null tests take no marker")
            << QList<OV_WhereElement>{OV_WhereElement("A", OV_WhereElement::IsNull),
                                      OV_WhereElement("B", OV_WhereElement::IsNotNull)}
            << " WHERE `T`.`A` IS NULL AND `T`.`B` IS NOT NULL";
        QTest::newRow("like and regexp")
            << QList<OV_WhereElement>{OV_WhereElement("A", OV_WhereElement::Like),
                                      OV_WhereElement("B", OV_WhereElement::NotLike),
                                      OV_WhereElement("C", OV_WhereElement::NotRegExp)}
            << " WHERE `T`.`A` LIKE ? AND `T`.`B` NOT LIKE ? AND `T`.`C` NOT REGEXP ?";
        QTest::newRow("quote in a name is doubled")
            << QList<OV_WhereElement>{OV_WhereElement("a`b", OV_WhereElement::Equal)}
            << " WHERE `T`.`a``b`=?";
    }

    void conditions()
    {
        QFETCH(QList<OV_WhereElement>, elements);
        QFETCH(QString, expected);
        // An empty definition is enough: conditions are written from the elements alone, without
        // looking up their fields.
        OV_TableDef def;
        const OV_StatementBuilder builder(def, "T", QString(), OV_SqlDialect::dialect(OV_SqlDialect::MySql));
        // The caller supplies the WHERE keyword; appendConditions only appends to the text it is
        // given.
        QString text = QStringLiteral(" WHERE ");
        builder.appendConditions(text, "T", elements);
        QCOMPARE(text, expected);
    }

    // Statements that would touch every row carry a text that cannot run.
    void noConditionNeverRuns_data()
    {
        QTest::addColumn<int>("whereDefId");
        QTest::addColumn<bool>("withKey");
        // The two ways to end up without a condition: -1 asks for the primary key but the table
        // has none, and 77 is an id that was never defined.
        QTest::newRow("delete by key without key") << -1 << false;
        // This table does have a key, which shows that an unknown id is not quietly replaced by a
        // condition on the key.
        QTest::newRow("undefined where definition") << 77 << true;
    }

    void noConditionNeverRuns()
    {
        QFETCH(int, whereDefId);
        QFETCH(bool, withKey);
        OV_TableDef def;
        def.addField("A", 1, QMetaType::QString, 10);
        if (withKey)
            def.addPrimaryKeyField("K", 2, QMetaType::Int);
        const OV_StatementBuilder builder(def, "T", QString(), OV_SqlDialect::dialect(OV_SqlDialect::MySql));
        // Only the ending is checked: the marker text has to stand last, where the conditions
        // would otherwise be. Count 0 asks for the plain form rather than an IN list.
        QVERIFY(builder.deleteSql(whereDefId, 0).endsWith(OV_StatementBuilder::noWhereElements));
        QVERIFY(builder.updateSql(whereDefId).endsWith(OV_StatementBuilder::noWhereElements));
    }

    // A descending page of an equality where names the index on the
    // equality's columns then the sort column, on MySQL only: there the
    // server otherwise reads from the end of the equality's rows.
    void descendingPageHint_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("whereNo");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");
        const int M = OV_SqlDialect::MySql;
        const QString byGroup = QStringLiteral(" FORCE INDEX (`T_group_code`)");
        // Where 1 is Group=?. T_group_code holds Group, Code, Name, so Code follows the equality
        // column directly. Only the first order field has to match: K is second in the order but
        // is not in the index.
        QTest::newRow("descending page") << M << 1 << QStringList{"Code", "K"} << true << 100 << byGroup;
        // Where 2 fixes Group and Flag, the latter with a constant instead of a marker. Both count
        // as equalities, so the index has to start with both; T_group_code does not contain Flag
        // and is passed over.
        QTest::newRow("fixed value, two columns") << M << 2 << QStringList{"Code"} << true << 10
                                                   << QStringLiteral(" FORCE INDEX (`T_group_flag_code`)");
        QTest::newRow("ascending") << M << 1 << QStringList{"Code", "K"} << false << 100 << QString();
        QTest::newRow("no limit") << M << 1 << QStringList{"Code", "K"} << true << -1 << QString();
        QTest::newRow("no order fields") << M << 1 << QStringList{} << true << 100 << QString();
        // Name is in T_group_code, but Code stands between it and Group, so the rows of one Group
        // are not sorted by Name there.
        QTest::newRow("no index leads with the sort column") << M << 1 << QStringList{"Name"} << true << 100
                                                             << QString();
        // Where 4 is Code=?. T_group_code has Code directly before Name but starts with Group,
        // which this condition does not fix, and T_code_group continues with Group instead of
        // Name.
        QTest::newRow("equality column second in the index") << M << 4 << QStringList{"Name"} << true << 100
                                                             << QString();
        QTest::newRow("index of equality and sort column") << M << 4 << QStringList{"Group"} << true << 100
                                                           << QStringLiteral(" FORCE INDEX (`T_code_group`)");
        // Where 3 adds Code>? to the equality on Group. One condition that is not an equality is
        // enough to drop the hint, although T_group_code would fit Group and the sort on Code.
        QTest::newRow("range condition") << M << 3 << QStringList{"Code"} << true << 100 << QString();
        // Where 5 is Group=? OR Name=?. Both are equalities, but with an OR the rows need not
        // share one Group value, so there is no single run of the index to read.
        QTest::newRow("or condition") << M << 5 << QStringList{"Code"} << true << 100 << QString();
        QTest::newRow("sqlite") << int(OV_SqlDialect::Sqlite) << 1 << QStringList{"Code"} << true << 100
                                << QString();
        QTest::newRow("sqlserver") << int(OV_SqlDialect::SqlServer) << 1 << QStringList{"Code"} << true << 100
                                   << QString();
    }

    void descendingPageHint()
    {
        QFETCH(int, kind);
        QFETCH(int, whereNo);
        QFETCH(QStringList, order);
        QFETCH(bool, descending);
        QFETCH(int, limit);
        QFETCH(QString, expected);
        // One definition serves all rows; whereNo picks among the five where definitions below.
        // Several calls with the same number add up to one condition list.
        OV_TableDef def;
        def.addPrimaryKeyField("K", 1, QMetaType::Int);
        def.addField("Group", 2, QMetaType::Int);
        def.addField("Code", 3, QMetaType::QString, 20);
        def.addField("Name", 4, QMetaType::QString, 20);
        def.addField("Flag", 5, QMetaType::Bool);
        def.addWhere("Group", 1, OV_WhereElement::Equal);
        def.addWhere("Group", 2, OV_WhereElement::Equal);
        // The extra argument is the fixed value that the condition compares with.
        def.addWhere("Flag", 2, OV_WhereElement::Equal, true);
        def.addWhere("Group", 3, OV_WhereElement::Equal);
        def.addWhere("Code", 3, OV_WhereElement::Greater);
        def.addWhere("Code", 4, OV_WhereElement::Equal);
        def.addWhere("Group", 5, OV_WhereElement::Equal);
        OV_WhereElement ored("Name", OV_WhereElement::Equal);
        ored.orConnected = true;
        def.addWhereElement(ored, 5);
        // Column order in these three indexes is what the rows depend on: changing it, or adding
        // an index, can change which name is expected.
        def.addIndex(OV_IndexDef("T_code_group", {"Code", "Group"}));
        def.addIndex(OV_IndexDef("T_group_code", {"Group", "Code", "Name"}));
        def.addIndex(OV_IndexDef("T_group_flag_code", {"Group", "Flag", "Code"}));
        const OV_StatementBuilder builder(def, "T", QString(), OV_SqlDialect::dialect(OV_SqlDialect::Kind(kind)));
        // An empty expected text means no hint. The check after this one then requires WHERE to
        // follow the table name with nothing in between, so a hint cannot slip into the full
        // statement either.
        QCOMPARE(builder.descendingPageHintSql(whereNo, limit, order, descending), expected);
        // The hint follows the table, before the conditions.
        QVERIFY(builder.selectSql(whereNo, limit, -1, order, descending, {})
                    .contains(QStringLiteral(" FROM ") + OV_SqlDialect::dialect(OV_SqlDialect::Kind(kind)).quote("T")
                              + expected + QStringLiteral(" WHERE ")));
    }

    // Schema-qualified names are quoted part by part.
    void qualifiedTableName()
    {
        OV_TableDef def;
        def.addPrimaryKeyField("K", 1, QMetaType::Int);
        const OV_StatementBuilder builder(def, "s.T", QString(), OV_SqlDialect::dialect(OV_SqlDialect::MySql));
        // The dot splits the name into schema and table, also in the column's prefix. Quoted as
        // one piece it would name a single table called "s.T".
        QCOMPARE(builder.deleteSql(-1, 0), QStringLiteral("DELETE FROM `s`.`T` WHERE `s`.`T`.`K`=?"));
        QCOMPARE(builder.insertMultiSql(-1, 1), QStringLiteral("INSERT INTO `s`.`T` (`K`) VALUES (?)"));
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in a source file rather
// than in a header.
IV_TEST_CLASS(TestDbStatements)
#include "tst_db_statements.moc"
