/*
 * Creates SQLite files in a temporary folder and checks that the SQL text built by the dialect
 * does what its callers expect once SQLite runs it. Qt Test calls init() before each test function
 * and each data row, and cleanup() after it, so a test may change or delete the fixture rows
 * without affecting the next one. Helpers that run SQL return an error text, empty on success,
 * which is why so many checks compare with an empty QString. The connection opened by init() is
 * the one db() hands out, and tests reach the attached database through it by passing the schema
 * name. An empty schema name means the main file.
 */
#include "TestMain.h"

#include "DialectFixture.h"
#include "db/OV_StatementBuilder.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

using namespace DialectFixture;

// Runs the SQLite dialect's statements on a real database: a main file with
// the class-system schema attached, holding the representative tables.
class TestSqliteDialect : public QObject
{
    Q_OBJECT

    const OV_SqlDialect &d = OV_SqlDialect::dialect(OV_SqlDialect::Sqlite);
    const QString schema = QStringLiteral("itemvlt_ECLASS_Schema");
    // Made once with the test object, so the same id serves as the article's key in the fresh
    // files of each test.
    const QUuid articleId = QUuid::createUuid();
    // Owns the folder with the database files; resetting it deletes them, so the connections have
    // to be closed first.
    std::unique_ptr<QTemporaryDir> dir;
    QString mainFile;
    // Connection names in the order of opening. The first belongs to the main file and is the one
    // db() uses; the rest are kept so that cleanup() can remove them.
    QStringList connections;

    // Opens a file under a new connection name and runs the dialect's session statements on it.
    // The number in the name is the count of connections so far: sqlite-dialect-0 for the one from
    // init(), sqlite-dialect-1 for a second one in the same test. The caller checks isOpen() on
    // the result.
    QSqlDatabase open(const QString &file, const QString &attachSchema)
    {
        const QString name = QStringLiteral("sqlite-dialect-%1").arg(connections.size());
        // Recorded before the open, so that cleanup() also removes a connection that could not be
        // opened.
        connections << name;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Connect options take effect only when the connection is opened, so they have to be set
        // before open().
        db.setConnectOptions(d.connectOptions());
        OV_ConnectionText::sqlite(file).configure(db);
        if (!db.open())
            return db;
        // A failing session statement is only logged and the connection is still returned open;
        // sessionSetup() is the test that checks the resulting settings.
        for (const OV_SqlDialect::Statement &statement : d.sessionStatements(file, attachSchema)) {
            const QString error = run(db, statement.sql, statement.values);
            if (!error.isEmpty())
                qWarning("%s", qPrintable(error));
        }
        return db;
    }

    // The false keeps Qt from opening a closed connection again: a reopened one would lack the
    // attached schema and the settings that open() applies to the session.
    QSqlDatabase db() const { return QSqlDatabase::database(connections.first(), false); }

    // Adds one text to the fixture article and returns the error text. Id, Active, Deleted and
    // Position are left out on purpose: the database fills them, and representativeTable() checks
    // what it put there.
    QString insertText(const QString &text, const QString &language)
    {
        return run(db(), insertStatement(d, QString(), QStringLiteral("Texts"),
                                     {QStringLiteral("ArticleId"), QStringLiteral("Text"),
                                      QStringLiteral("LanguageCode")},
                                     {QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")}, 1),
                   {d.uuidValue(articleId), text, language});
    }

    // Gives -1 when the query yields no row, as after an error, so that a failed count can't pass
    // for an empty table.
    int count(const QString &table, const QString &tableSchema = QString())
    {
        const QVariantList rows = column0(db(), QStringLiteral("SELECT COUNT(*) FROM ") + d.qualified(tableSchema, table));
        return rows.isEmpty() ? -1 : rows.first().toInt();
    }

private Q_SLOTS:
    // Fresh files for every test: Article, Languages, Texts (3 rows) and
    // Texts_idx in the main file, the schema file attached.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        mainFile = dir->filePath(QStringLiteral("main.sqlite"));
        QVERIFY(open(mainFile, schema).isOpen());
        // Begun after open() has run the session statements, because SQLite ignores a change of
        // foreign_keys inside a transaction. Creating tables is transactional in SQLite too, so
        // tables, index and rows are committed together.
        QVERIFY(db().transaction());
        for (const OV_SqlDialect::Table &table : {articleTable(), languageTable(), textsTable()}) {
            const QString error = run(db(), d.createTableSql(table));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        const QString index = run(db(), d.createIndexSql(QString(), QStringLiteral("Texts"), textsIndex(), false));
        QVERIFY2(index.isEmpty(), qPrintable(index));
        // The article and the language go in before the texts, which refer to both; with foreign
        // keys enforced the other order would be refused.
        QCOMPARE(run(db(), QStringLiteral("INSERT INTO \"Article\" (\"Id\",\"EAN\") VALUES (?,?)"),
                     {articleId.toRfc4122(), QStringLiteral("4000000000001")}),
                 QString());
        QCOMPARE(run(db(), QStringLiteral("INSERT INTO \"Languages\" (\"Code\") VALUES ('de')")), QString());
        // The three texts get the ids 1, 2 and 3, which later tests use as fixed numbers.
        for (const QString &text : {QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3")})
            QCOMPARE(insertText(text, QStringLiteral("de")), QString());
        QVERIFY(db().commit());
    }

    void cleanup()
    {
        // The order matters: close, drop the name, then delete the folder. The handle that closes
        // the connection is a temporary gone by the end of its statement, so removeDatabase()
        // finds no handle still in use. Open files would keep the folder from being deleted on
        // Windows.
        for (const QString &name : std::as_const(connections)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
        // Emptying the list starts the numbering at 0 again and makes the next connection opened
        // by init() the first one.
        connections.clear();
        dir.reset();
    }

    // Reads the settings back from the server instead of trusting that the session statements ran,
    // since open() only logs their errors.
    void sessionSetup()
    {
        QCOMPARE(column0(db(), QStringLiteral("PRAGMA journal_mode")), QVariantList{QStringLiteral("wal")});
        QCOMPARE(column0(db(), QStringLiteral("PRAGMA \"itemvlt_ECLASS_Schema\".journal_mode")),
                 QVariantList{QStringLiteral("wal")});
        // SQLite keeps this switch per connection, not in the file, so it has to be set each time
        // a connection is opened; foreignKeyActions() relies on it.
        QCOMPARE(column0(db(), QStringLiteral("PRAGMA foreign_keys")).value(0).toInt(), 1);
        // 2: statement journals and temporary tables in memory.
        QCOMPARE(column0(db(), QStringLiteral("PRAGMA temp_store")).value(0).toInt(), 2);
        // Page cache and mapping on the main and the attached database.
        for (const QString &prefix : {QString(), QStringLiteral("\"itemvlt_ECLASS_Schema\".")}) {
            // A negative cache_size counts KiB rather than pages: 65536 KiB are 64 MiB, whatever
            // the page size. It is kept for each attached database separately, hence the prefix.
            QCOMPARE(column0(db(), QStringLiteral("PRAGMA ") + prefix + QStringLiteral("cache_size"))
                         .value(0).toInt(), -65536);
            // 268435456 bytes are 256 MiB. SQLite answers with the size in effect, which can be
            // lower than the one requested if the library was built with a smaller limit.
            QCOMPARE(column0(db(), QStringLiteral("PRAGMA ") + prefix + QStringLiteral("mmap_size"))
                         .value(0).toLongLong(), 268435456LL);
        }
        // The rows of database_list hold a sequence number, the schema name and the file, so
        // column 1 is matched and column 2 read.
        QSqlQuery list(db());
        QVERIFY(list.exec(QStringLiteral("PRAGMA database_list")));
        QString attachedFile;
        while (list.next()) {
            if (list.value(1).toString() == schema)
                attachedFile = list.value(2).toString();
        }
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link, in which case the two spellings differ for the same file.
        QCOMPARE(QFileInfo(attachedFile).canonicalFilePath(),
                 QFileInfo(d.schemaDatabaseName(mainFile, schema)).canonicalFilePath());
        QVERIFY(column0(db(), d.serverVersionQuery()).value(0).toString().startsWith(QLatin1String("3.")));
        // With the middle argument empty, the kind has to follow from the driver name and the
        // server text that the connection itself reports.
        const QString server = OV_SqlDialect::reportedServer(db());
        QCOMPARE(OV_SqlDialect::chooseKind(db().driverName(), QString(), server), OV_SqlDialect::Sqlite);
    }

    void schemaFileName_data()
    {
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("schemaName");
        QTest::addColumn<QString>("expected");
        // The schema name goes between the base name and the last suffix, so the file keeps its
        // .sqlite ending and stays in the folder of the main file.
        QTest::newRow("beside the main file") << "/data/orv_itemvlt.db.sqlite" << "itemvlt_ECLASS_Schema"
                                              << "/data/orv_itemvlt.db.itemvlt_ECLASS_Schema.sqlite";
        // Dots and slashes of the schema name become underscores: the six characters of "../../"
        // give six underscores, and the slash after "etc" gives one more. The result is a plain
        // file name without a path.
        QTest::newRow("no way out of the folder") << "/data/x.sqlite" << "../../etc/passwd"
                                                  << "/data/x.______etc_passwd.sqlite";
        // Without a main file on disk there is no folder to put the schema file in, so the schema
        // is held in memory as well. The empty name in the next row is treated the same way.
        QTest::newRow("in memory") << ":memory:" << "S" << ":memory:";
        QTest::newRow("no main file") << "" << "S" << ":memory:";
    }
    void schemaFileName()
    {
        QFETCH(QString, main);
        QFETCH(QString, schemaName);
        QFETCH(QString, expected);
        QCOMPARE(d.schemaDatabaseName(main, schemaName), expected);
    }

    void representativeTable()
    {
        // The inserts gave no ids, so 1, 2, 3 shows that the database numbers the rows. The extra
        // parentheses around the list are needed because the preprocessor would split the macro's
        // arguments at the commas inside the braces.
        QCOMPARE(column0(db(), QStringLiteral("SELECT \"Id\" FROM \"Texts\" ORDER BY \"Id\"")),
                 (QVariantList{1, 2, 3}));
        // Takes the id through a full round: written as uuidValue(), read back as a raw variant
        // and turned into a QUuid again.
        QCOMPARE(OV_SqlDialect::variantToUuid(column0(db(), QStringLiteral("SELECT \"ArticleId\" FROM \"Texts\"")).value(0)),
                 articleId);
        // None of these columns was named in the insert, so the values read here are the defaults
        // of the created table.
        QSqlQuery row(db());
        QVERIFY(row.exec(QStringLiteral("SELECT \"Active\",\"Deleted\",\"Position\" FROM \"Texts\" WHERE \"Id\"=1")));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toInt(), 1);
        QCOMPARE(row.value(1).toInt(), 0);
        QCOMPARE(row.value(2).toInt(), 0);

        // The two bound values are table and schema, the empty one standing for the main file. The
        // names have to come in the order of declaration, since the lists are compared position by
        // position.
        QVariantList columns = column0(db(), d.columnsQuery(), {QStringLiteral("Texts"), QString()});
        QCOMPARE(columns, (QVariantList{"Id", "ArticleId", "Text", "LanguageCode", "Active", "Deleted",
                                        "Position", "Changed"}));
        QVERIFY(column0(db(), d.indexNamesQuery(), {QStringLiteral("Texts"), QString()})
                    .contains(QStringLiteral("Texts_idx")));
        // The whole-schema reads give each table what the per-table ones do,
        // SQLite's own tables left out.
        for (const QString &table : {QStringLiteral("Texts"), QStringLiteral("Article")}) {
            QCOMPARE(schemaRowsOf(db(), d.schemaColumnsQuery(), QString(), table),
                     rowTexts(db(), d.columnsQuery(), {table, QString()}));
            QCOMPARE(schemaRowsOf(db(), d.schemaIndexNamesQuery(), QString(), table),
                     rowTexts(db(), d.indexNamesQuery(), {table, QString()}));
        }
        // SQLite creates sqlite_sequence itself for tables with AUTOINCREMENT. The next check
        // shows that it does exist here, so the empty result comes from the query leaving it out
        // and not from the table being absent.
        QVERIFY(schemaRowsOf(db(), d.schemaColumnsQuery(), QString(), QStringLiteral("sqlite_sequence")).isEmpty());
        QVERIFY(db().tables().contains(QStringLiteral("sqlite_sequence")));
        QVERIFY(d.isInternalTable(QStringLiteral("sqlite_sequence")));
        QVERIFY(!d.isInternalTable(QStringLiteral("Texts")));
    }

    // Covers both actions of the keys on Texts: deleting a language in use is refused, deleting an
    // article takes its texts along. The refusal has to be tested first, because once the article
    // is gone no text refers to the language any more.
    void foreignKeyActions()
    {
        const QString restricted = run(db(), deleteStatement(d, QString(), QStringLiteral("Languages"), {QStringLiteral("Code")}),
                                       {QStringLiteral("de")});
        QVERIFY2(!restricted.isEmpty(), "a referenced language was deleted");
        QCOMPARE(count(QStringLiteral("Languages")), 1);
        QCOMPARE(run(db(), deleteStatement(d, QString(), QStringLiteral("Article"), {QStringLiteral("Id")}),
                     {articleId.toRfc4122()}),
                 QString());
        // The three texts went with their article, although no statement named the Texts table.
        QCOMPARE(count(QStringLiteral("Texts")), 0);
    }

    void duplicateKey_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("primary key") << "INSERT INTO \"Languages\" (\"Code\") VALUES (?)"
                                     << QVariantList{"de"} << true;
        // The Id is new and only the EAN repeats the fixture article's, so the error can come from
        // nothing but the unique index that duplicateKey() creates.
        QTest::newRow("unique index") << "INSERT INTO \"Article\" (\"Id\",\"EAN\") VALUES (?,?)"
                                      << QVariantList{QUuid::createUuid().toRfc4122(), "4000000000001"} << true;
        // A typed null is bound for Text. This and the next row also break a constraint, but must
        // not be reported as duplicates; a check that took any constraint error for a duplicate
        // would fail here.
        QTest::newRow("not null") << "INSERT INTO \"Texts\" (\"ArticleId\",\"Text\") VALUES (?,?)"
                                  << QVariantList{QUuid::createUuid().toRfc4122(), QVariant(QMetaType(QMetaType::QString))}
                                  << false;
        QTest::newRow("foreign key") << "INSERT INTO \"Texts\" (\"ArticleId\",\"Text\") VALUES (?,?)"
                                     << QVariantList{QUuid::createUuid().toRfc4122(), "x"} << false;
    }
    // Each statement has to fail; the test is whether the dialect tells a repeated key from other
    // constraint errors.
    void duplicateKey()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(bool, duplicate);
        QSqlIndex ean(QStringLiteral("Article"), QStringLiteral("Article_ean"));
        ean.append(column(QStringLiteral("EAN"), QMetaType::QString));
        // Can be created on the filled table because the fixture holds a single article.
        QCOMPARE(run(db(), d.createIndexSql(QString(), QStringLiteral("Article"), ean, true)), QString());
        // The query is passed in rather than left to run(), because lastError() has to be read
        // from the very object that ran the statement.
        QSqlQuery query(db());
        QVERIFY(!run(db(), query, sql, values).isEmpty());
        QCOMPARE(d.isDuplicateKeyError(query.lastError()), duplicate);
    }

    // Rows go in statements of the dialect's size, the last one shorter.
    void multiRowInsertInChunks()
    {
        OV_SqlDialect::Table bulk;
        bulk.name = QStringLiteral("Bulk");
        bulk.columns = {column(QStringLiteral("a"), QMetaType::Int), column(QStringLiteral("b"), QMetaType::Int),
                        column(QStringLiteral("c"), QMetaType::Int)};
        QCOMPARE(run(db(), d.createTableSql(bulk)), QString());
        const QStringList names{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        const QStringList markers(3, QStringLiteral("?"));
        // The 3 is the number of values bound per row. The result must be at least 1, or the loop
        // below would not advance.
        const int perStatement = OV_StatementBuilder::rowsPerStatement(d, OV_SqlDriver(QStringLiteral("QSQLITE")), 3);
        // Two full statements and a rest of five rows. With 100 rows per statement, for example,
        // 205 rows would go in as 100, 100 and 5.
        const int total = 2 * perStatement + 5;
        for (int first = 0; first < total; first += perStatement) {
            const int rows = qMin(perStatement, total - first);
            QVariantList values;
            for (int i = first; i < first + rows; ++i)
                values << i << i * 2 << i * 3;
            QVERIFY(values.size() <= d.maxBoundValues());
            const QString error = run(db(), insertStatement(d, QString(), bulk.name, names, markers, rows), values);
            QVERIFY2(error.isEmpty(), qPrintable(error.left(200)));
        }
        // The count shows that no chunk was lost or sent twice; the sum below shows that the
        // values arrived in their rows' third column. As c is 3 * i for i from 0 to total - 1, it
        // adds up to 3 * total * (total - 1) / 2, for 205 rows 62730. The LL suffix makes the
        // whole product 64 bits wide.
        QCOMPARE(count(bulk.name), total);
        QCOMPARE(column0(db(), QStringLiteral("SELECT SUM(\"c\") FROM \"Bulk\"")).value(0).toLongLong(),
                 3LL * total * (total - 1) / 2);
    }

    void paging_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("ordered");
        QTest::addColumn<QVariantList>("ids");
        // Position runs against Id: ordered by Position the ids come 10..1.
        QTest::newRow("ordered page") << 2 << 3 << true << QVariantList{8, 7, 6};
        // A limit of -1 means no limit, while the offset still counts: seven of the ten rows are
        // skipped and the last three remain.
        QTest::newRow("ordered tail without limit") << 7 << -1 << true << QVariantList{3, 2, 1};
        QTest::newRow("limit -1 reads all") << 0 << -1 << true << QVariantList{10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
        // A negative offset switches paging off altogether, so the limit of 3 has no effect and
        // all ten rows come back. Callers who want the first rows have to pass offset 0.
        QTest::newRow("no offset reads all") << -1 << 3 << true << QVariantList{10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
        QTest::newRow("past the end") << 10 << 5 << true << QVariantList{};
    }
    void paging()
    {
        QFETCH(int, offset);
        QFETCH(int, limit);
        QFETCH(bool, ordered);
        QFETCH(QVariantList, ids);
        OV_SqlDialect::Table pages;
        pages.name = QStringLiteral("Pages");
        pages.keyColumns = {column(QStringLiteral("Id"), QMetaType::Int, -1, true)};
        pages.columns = {column(QStringLiteral("Position"), QMetaType::Int)};
        QCOMPARE(run(db(), d.createTableSql(pages)), QString());
        QVariantList values;
        // Id 1 gets Position 9 and Id 10 gets Position 0. Sorting by Position thus reverses the
        // ids, and a page taken in the order of insertion would not match.
        for (int id = 1; id <= 10; ++id)
            values << id << 10 - id;
        QCOMPARE(run(db(), insertStatement(d, QString(), pages.name, {QStringLiteral("Id"), QStringLiteral("Position")},
                                       {QStringLiteral("?"), QStringLiteral("?")}, 10),
                     values),
                 QString());
        QList<OrderColumn> order;
        if (ordered)
            order = {{QStringLiteral("Position"), true}};
        QString error;
        const QVariantList read = column0(db(), selectStatement(d, QString(), pages.name, {QStringLiteral("Id")},
                                                            QString(), order, offset, limit),
                                          {}, &error);
        // Checked before the ids because a failed query also leaves the list empty, which is just
        // what the row "past the end" expects.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(read, ids);
    }

    // Without an ORDER BY the server may return the rows in any order, so only the size of the
    // page is checked and not which text it holds.
    void unorderedPage()
    {
        const QVariantList read = column0(db(), selectStatement(d, QString(), QStringLiteral("Texts"), {QStringLiteral("Id")},
                                                            QString(), {}, 1, 1));
        QCOMPARE(read.size(), 1);
    }

    void updateFromHistory_data()
    {
        QTest::addColumn<QString>("tableSchema");
        QTest::newRow("main") << QString();
        QTest::newRow("class-system schema") << schema;
    }
    // Copies the rows of one change from a history table back into the table they belong to, once
    // in the main file and once in the attached schema, where both table names need their
    // qualifier.
    void updateFromHistory()
    {
        QFETCH(QString, tableSchema);
        OV_SqlDialect::Table texts;
        texts.schema = tableSchema;
        texts.name = QStringLiteral("Notes");
        texts.keyColumns = {column(QStringLiteral("Id"), QMetaType::Int, -1, true)};
        texts.columns = {column(QStringLiteral("Text"), QMetaType::QString, 255),
                         column(QStringLiteral("Active"), QMetaType::Bool)};
        OV_SqlDialect::Table history = historyTable(QStringLiteral("Notes"));
        history.schema = tableSchema;
        for (const OV_SqlDialect::Table &table : {texts, history})
            QCOMPARE(run(db(), d.createTableSql(table)), QString());
        QCOMPARE(run(db(), insertStatement(d, tableSchema, texts.name, {"Id", "Text", "Active"}, {"?", "?", "?"}, 3),
                     {1, "t1", true, 2, "t2", true, 3, "t3", true}),
                 QString());
        // Change A holds new values for the ids 1 and 2, change B for 3 and 1. Id 1 appears under
        // both, so an update that matched by Id without the change could pick up "wrong".
        QCOMPARE(run(db(), insertStatement(d, tableSchema, history.name, {"Id", "ChangeId", "Text", "Active"},
                                       {"?", "?", "?", "?"}, 4),
                     {1, "A", "new1", false, 2, "A", "new2", true, 3, "B", "other", false, 1, "B", "wrong", true}),
                 QString());

        // The lists name, in this order, the columns to copy, the columns that match a row to its
        // history row, and the history columns compared with bound values. ChangeId is the only
        // one of the last kind, so a single value is bound below.
        const QString update = d.updateFromTableSql(tableSchema, texts.name, tableSchema, history.name,
                                                    {QStringLiteral("Text"), QStringLiteral("Active")},
                                                    {QStringLiteral("Id")}, {QStringLiteral("ChangeId")});
        QCOMPARE(run(db(), update, {QStringLiteral("A")}), QString());

        QSqlQuery rows(db());
        QVERIFY(rows.exec(QStringLiteral("SELECT \"Id\",\"Text\",\"Active\" FROM ")
                          + d.qualified(tableSchema, texts.name) + QStringLiteral(" ORDER BY \"Id\"")));
        QStringList seen;
        while (rows.next())
            seen << rows.value(0).toString() + QLatin1Char(':') + rows.value(1).toString() + QLatin1Char(':')
                        + rows.value(2).toString();
        // Ids 1 and 2 carry the values of change A, and id 3 keeps its own because only change B
        // mentions it. The booleans read back as 0 and 1, as SQLite stores them as integers.
        QCOMPARE(seen, (QStringList{"1:new1:0", "2:new2:1", "3:t3:1"}));
    }

    void deleteByKey()
    {
        QCOMPARE(run(db(), deleteStatement(d, QString(), QStringLiteral("Texts"), {QStringLiteral("Id")}), {2}), QString());
        QCOMPARE(column0(db(), QStringLiteral("SELECT \"Id\" FROM \"Texts\" ORDER BY \"Id\"")), (QVariantList{1, 3}));
    }

    // Names with quote characters have to survive create, insert, select and the WHERE clause. A
    // double quote inside a quoted identifier must be doubled, otherwise it would end the name
    // early; the backtick is another quote character that SQLite accepts and has to stay as it is.
    void embeddedQuotes()
    {
        OV_SqlDialect::Table odd;
        odd.name = QStringLiteral("we\"ird");
        odd.keyColumns = {column(QStringLiteral("k\"ey"), QMetaType::Int, -1, true)};
        odd.columns = {column(QStringLiteral("va`l"), QMetaType::QString, 10)};
        QCOMPARE(run(db(), d.createTableSql(odd)), QString());
        QCOMPARE(run(db(), insertStatement(d, QString(), odd.name, {odd.keyColumns[0].name(), odd.columns[0].name()},
                                       {QStringLiteral("?"), QStringLiteral("?")}, 1),
                     {7, QStringLiteral("seven")}),
                 QString());
        QCOMPARE(column0(db(), selectStatement(d, QString(), odd.name, {odd.columns[0].name()},
                                           QStringLiteral(" WHERE ") + d.quote(odd.keyColumns[0].name())
                                               + QStringLiteral("=?"),
                                           {}),
                         {7}),
                 QVariantList{QStringLiteral("seven")});
        // The driver lists the name with its single quote character, so the doubling took place
        // only in the SQL text and did not end up in the stored name.
        QVERIFY(db().tables().contains(odd.name));
    }

    // A text of blanks only (spaces, tabs) is empty to the server as to
    // OV_SqlDialect::isBlank; a text with anything else is not.
    void blankTexts() { QCOMPARE(blankRowsDisagree(db(), d), QStringList()); }

    void regexp_data()
    {
        QTest::addColumn<bool>("negated");
        QTest::addColumn<QVariantList>("ids");
        QTest::newRow("regexp") << false << QVariantList{1, 2};
        QTest::newRow("not regexp") << true << QVariantList{3};
    }
    // SQLite knows the REGEXP operator but has no function behind it; Qt's driver supplies one on
    // a connect option, so this test depends on the options that open() sets before connecting.
    // The pattern matches t1 and t2, leaving t3 for the negated form.
    void regexp()
    {
        QFETCH(bool, negated);
        QFETCH(QVariantList, ids);
        const QString where = QStringLiteral(" WHERE ") + d.quote(QStringLiteral("Text")) + d.regexpOperator(negated)
                              + QStringLiteral("?");
        QString error;
        const QVariantList read = column0(db(), selectStatement(d, QString(), QStringLiteral("Texts"), {QStringLiteral("Id")},
                                                            where, {{QStringLiteral("Id"), true}}),
                                          {QStringLiteral("^t[12]$")}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(read, ids);
    }

    // Goes through the life of a table in the attached schema: create, index, insert, add columns
    // and read the catalogue. At several steps it also checks that the main file's catalogue
    // doesn't show the table.
    void classSystemSchema()
    {
        const OV_SqlDialect::Table units = classTable(schema);
        QCOMPARE(run(db(), d.createTableSql(units)), QString());
        QCOMPARE(run(db(), d.createTableSql(units)), QString()); // IF NOT EXISTS
        QSqlIndex byName(units.name, QStringLiteral("units_name"));
        byName.append(column(QStringLiteral("Name"), QMetaType::QString));
        QCOMPARE(run(db(), d.createIndexSql(schema, units.name, byName, true)), QString());
        QCOMPARE(run(db(), insertStatement(d, schema, units.name, {"Id", "Name"}, {"?", "?"}, 1),
                     {QUuid::createUuid().toRfc4122(), QStringLiteral("mm")}),
                 QString());
        QVERIFY(column0(db(), d.indexNamesQuery(), {units.name, schema}).contains(QStringLiteral("units_name")));
        // The same table name with the empty schema finds nothing, so the query looks in the given
        // database only.
        QVERIFY(column0(db(), d.indexNamesQuery(), {units.name, QString()}).isEmpty());

        // The last argument is the column's default. The row inserted above has no Active value
        // yet and has to receive this one when the column is added, which is read back as 1
        // further down.
        const QSqlField added = column(QStringLiteral("Active"), QMetaType::Bool, -1, false, true);
        // There is a list of statements to run because SQLite's ALTER TABLE adds one column at a
        // time.
        for (const QString &statement :
             d.addColumnsSql(schema, units.name, {column(QStringLiteral("Symbol"), QMetaType::QString, 8), added}))
            QCOMPARE(run(db(), statement), QString());
        QCOMPARE(column0(db(), d.columnsQuery(), {units.name, schema}),
                 (QVariantList{"Id", "Name", "Symbol", "Active"}));
        // The schema's table only in the whole-schema reads of the schema.
        QCOMPARE(schemaRowsOf(db(), d.schemaColumnsQuery(), schema, units.name),
                 rowTexts(db(), d.columnsQuery(), {units.name, schema}));
        QVERIFY(schemaRowsOf(db(), d.schemaIndexNamesQuery(), schema, units.name).contains(QStringLiteral("units_name")));
        QVERIFY(schemaRowsOf(db(), d.schemaColumnsQuery(), QString(), units.name).isEmpty());
        QVERIFY(schemaRowsOf(db(), d.schemaIndexNamesQuery(), QString(), units.name).isEmpty());
        QVERIFY(schemaRowsOf(db(), d.schemaColumnsQuery(), schema, QStringLiteral("Texts")).isEmpty());
        QCOMPARE(column0(db(), QStringLiteral("SELECT \"Active\" FROM ") + d.qualified(schema, units.name))
                     .value(0).toInt(),
                 1);
        // SQLite's ALTER TABLE can't change the type of an existing column, so the dialect answers
        // with no statement; callers have to be ready for an empty result.
        QVERIFY(d.modifyColumnSql(schema, units.name, added).isEmpty());

        // A separate connection to the schema reads the table unqualified.
        const QSqlDatabase classDb = open(d.schemaDatabaseName(mainFile, schema), QString());
        QVERIFY(classDb.isOpen());
        QCOMPARE(column0(classDb, QStringLiteral("SELECT \"Name\" FROM \"sys_class_units\"")),
                 QVariantList{QStringLiteral("mm")});
    }
};

// The .moc file has to be included after the class because a class with Q_OBJECT declared in a
// .cpp file gets its meta-object code that way.
IV_TEST_CLASS(TestSqliteDialect)
#include "tst_sqlite_dialect.moc"
