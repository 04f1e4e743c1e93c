/*
 * Runs the SQL that the dialect and the statement helpers produce on a live server and compares
 * what the server then holds, once per Qt driver. initTestCase reads the settings from the
 * environment and creates one database per driver; each test opens its own connection to the
 * database of its row and closes it at the end. Most tables stay in place until cleanupTestCase
 * drops the databases listed in `databases`, so tests on the same database need table names of
 * their own. A connection text is built and parsed again before use, which makes each connection a
 * check of that round trip too.
 */
#include "SkipGuard.h"
#include "TestMain.h"

#include "DialectFixture.h"
#include "db/OV_StatementBuilder.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

using namespace DialectFixture;

// The MySQL dialect on the private MariaDB test server (scripts/mariadb-test-server.sh),
// through QMYSQL and through ODBC with DSN-less texts built by OV_ConnectionText.
// Without IV_MARIADB_HOST the tests skip, or fail when CI=true.
class TestMariaDbDialect : public QObject
{
    Q_OBJECT

    const OV_SqlDialect &d = OV_SqlDialect::dialect(OV_SqlDialect::MySql);
    // An empty host means that no server is configured: initTestCase then leaves the other
    // settings alone, and init() stops each test before its body.
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString odbcDriver;
    QString baseName;
    // Names that cleanupTestCase has to drop. A test that creates a further database must add it
    // here, as classSystemSchema does.
    QStringList databases;
    // Only ever counts up, so no connection name is used twice. addDatabase() with a name already
    // in use would replace the earlier connection.
    int connectionCount = 0;

    // Each driver gets its own database, so both rows of a test can create the same tables. With
    // the base name iv_dialect_4711_3f2a, QODBC leads to iv_dialect_4711_3f2a_qodbc.
    QString databaseFor(const QString &driver) const
    {
        return baseName + QLatin1Char('_') + driver.toLower();
    }

    // The text a profile would carry, built and read back.
    OV_ConnectionText textFor(const QString &driver, const QString &database) const
    {
        const OV_ConnectionText built =
            driver == QLatin1String("QODBC")
                ? OV_ConnectionText::odbc(odbcDriver, host, port, database, user, password)
                : OV_ConnectionText::mySql(host, port, database, user, password);
        // The parsed copy is returned, not the built one, so a part lost in writing or reading the
        // text would show up in the connections made from it.
        return OV_ConnectionText::parse(built.toString());
    }

    // Returns the connection even when opening failed, after a warning that carries the masked
    // text. The caller has to check isOpen() and can still read lastError().
    QSqlDatabase open(const QString &driver, const QString &database)
    {
        const OV_ConnectionText text = textFor(driver, database);
        const QString name = QStringLiteral("mariadb-dialect-%1").arg(++connectionCount);
        QSqlDatabase db = QSqlDatabase::addDatabase(text.qtDriverName(), name);
        text.configure(db);
        if (!db.open())
            qWarning("%s: %s", qPrintable(text.masked()), qPrintable(db.lastError().text()));
        return db;
    }

    static void close(QSqlDatabase &db)
    {
        // The name has to be read first, because it is gone once the handle is reset.
        const QString name = db.connectionName();
        db.close();
        // removeDatabase() expects that no QSqlDatabase still refers to the connection. Resetting
        // the caller's own handle, passed by reference, releases it; the caller cannot use it
        // afterwards.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    // Shared by the `_data` slots that vary nothing but the driver. The value is the Qt driver
    // name that textFor() compares, and databaseFor() derives the database name from it.
    void addDriverRows()
    {
        QTest::addColumn<QString>("driver");
        QTest::newRow("QMYSQL") << QStringLiteral("QMYSQL");
        QTest::newRow("QODBC") << QStringLiteral("QODBC");
    }

private Q_SLOTS:
    // Skipping happens in init(): Qt 6.4 carries a skip in initTestCase over
    // to every later test class of the executable, which then runs nothing.
    void initTestCase()
    {
        host = qEnvironmentVariable("IV_MARIADB_HOST");
        if (host.isEmpty())
            return;
        port = qEnvironmentVariableIntValue("IV_MARIADB_PORT");
        user = qEnvironmentVariable("IV_MARIADB_USER");
        password = qEnvironmentVariable("IV_MARIADB_PASSWORD");
        odbcDriver = qEnvironmentVariable("IV_MARIADB_ODBC_DRIVER", QStringLiteral("MariaDB Unicode"));
        // The process id and a random number below 1048576, written in hex, keep the databases of
        // several runs on one server apart.
        baseName = QStringLiteral("iv_dialect_%1_%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(QRandomGenerator::global()->bounded(1 << 20), 0, 16);

        // Connects without naming a database, since the test databases do not exist yet. This one
        // QMYSQL connection creates the databases for both drivers.
        QSqlDatabase admin = open(QStringLiteral("QMYSQL"), QString());
        QVERIFY2(admin.isOpen(), qPrintable(admin.lastError().text()));
        for (const QString &driver : {QStringLiteral("QMYSQL"), QStringLiteral("QODBC")}) {
            const QString error = run(admin, d.createDatabaseSql(databaseFor(driver)));
            QVERIFY2(error.isEmpty(), qPrintable(error));
            // Noted only after the creation succeeded, so if the second database fails the first
            // is still on the list to drop.
            databases << databaseFor(driver);
        }
        close(admin);
    }

    void init()
    {
        if (host.isEmpty())
            IV_SKIP_OR_FAIL_IN_CI(
                QStringLiteral("IV_MARIADB_HOST is not set (eval \"$(scripts/mariadb-test-server.sh start)\")"));
    }

    void cleanupTestCase()
    {
        // Nothing was created, for example because no host is set, so there is no reason to
        // connect.
        if (databases.isEmpty())
            return;
        QSqlDatabase admin = open(QStringLiteral("QMYSQL"), QString());
        // IF EXISTS matters because classSystemSchema lists its database before creating it.
        // Errors are ignored here, so one failed drop does not keep the others from being tried.
        for (const QString &database : std::as_const(databases))
            run(admin, QStringLiteral("DROP DATABASE IF EXISTS ") + d.quote(database));
        close(admin);
    }

    void collationAndPagedSelect_data() { addDriverRows(); }
    void collationAndPagedSelect()
    {
        QFETCH(QString, driver);
        const QString database = databaseFor(driver);
        QSqlDatabase db = open(driver, database);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));

        // Feeds the server's real answer into the choice, so the rule is checked against what this
        // server reports through each driver and not only against sample texts.
        const QString server = OV_SqlDialect::reportedServer(db);
        QCOMPARE(OV_SqlDialect::chooseKind(db.driverName(), textFor(driver, database).toString(), server),
                 OV_SqlDialect::MySql);

        QString error;
        // The collation comes from createDatabaseSql, with which initTestCase made this database.
        // The name is a bound value here, not a quoted identifier.
        const QStringList collation = texts0(db, d.collationQuery(), {database}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(collation, QStringList{QStringLiteral("utf8mb4_bin")});
        QVERIFY(d.isAcceptedCollation(collation.first()));

        OV_SqlDialect::Table pages;
        pages.name = QStringLiteral("Pages");
        pages.keyColumns = {column(QStringLiteral("Id"), QMetaType::Int, -1, true)};
        pages.columns = {column(QStringLiteral("Position"), QMetaType::Int)};
        QCOMPARE(run(db, d.createTableSql(pages)), QString());
        // One statement inserts five rows, its values given flat as Id, Position pairs. Position
        // falls while Id rises, so a result sorted by Id by mistake would be noticed.
        QCOMPARE(run(db, insertStatement(d, QString(), pages.name, {QStringLiteral("Id"), QStringLiteral("Position")},
                                     {QStringLiteral("?"), QStringLiteral("?")}, 5),
                     {1, 50, 2, 40, 3, 30, 4, 20, 5, 10}),
                 QString());
        // Ascending by Position the Ids run 5, 4, 3, 2, 1. Skipping one and taking two leaves 4
        // and 3.
        const QVariantList page = column0(db, selectStatement(d, QString(), pages.name, {QStringLiteral("Id")}, QString(),
                                                          {{QStringLiteral("Position"), true}}, 1, 2),
                                          {}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(page, (QVariantList{4, 3}));
        // Descending by Position the Ids run 1 to 5, and skipping three leaves 4 and 5. The -1
        // stands for no limit, a case of its own because MySQL accepts an OFFSET only together
        // with a LIMIT.
        const QVariantList tail = column0(db, selectStatement(d, QString(), pages.name, {QStringLiteral("Id")}, QString(),
                                                          {{QStringLiteral("Position"), false}}, 3, -1),
                                          {}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(tail, (QVariantList{4, 5}));
        close(db);
    }

    void representativeSchema_data() { addDriverRows(); }
    void representativeSchema()
    {
        QFETCH(QString, driver);
        const QString database = databaseFor(driver);
        QSqlDatabase db = open(driver, database);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        // The order matters: Texts has foreign keys to the other two tables, which must exist
        // before it is created.
        for (const OV_SqlDialect::Table &table : {articleTable(), languageTable(), textsTable()}) {
            const QString error = run(db, d.createTableSql(table));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        QCOMPARE(run(db, d.createIndexSql(QString(), QStringLiteral("Texts"), textsIndex(), false)), QString());

        const QUuid article = QUuid::createUuid();
        // The key is written with uuidValue() here and with toRfc4122() in the Texts rows below.
        // Both must give the same 16 bytes, or the foreign key would refuse those rows.
        QCOMPARE(run(db, insertStatement(d, QString(), QStringLiteral("Article"), {"Id", "EAN"}, {"?", "?"}, 1),
                     {d.uuidValue(article), QStringLiteral("4000000000001")}),
                 QString());
        QCOMPARE(run(db, insertStatement(d, QString(), QStringLiteral("Languages"), {"Code"}, {"?"}, 1), {"de"}), QString());
        QCOMPARE(run(db, insertStatement(d, QString(), QStringLiteral("Texts"), {"ArticleId", "Text", "LanguageCode"},
                                     {"?", "?", "?"}, 2),
                     {article.toRfc4122(), "t1", "de", article.toRfc4122(), "t2", "de"}),
                 QString());

        QCOMPARE(OV_SqlDialect::variantToUuid(column0(db, QStringLiteral("SELECT `Id` FROM `Article`")).value(0)),
                 article);
        QSqlQuery row(db);
        // None of these four columns was named in the insert: the server numbered the Id, and
        // Active 1, Deleted 0 and Position 0 come from the column defaults.
        QVERIFY(row.exec(QStringLiteral("SELECT `Id`,`Active`,`Deleted`,`Position` FROM `Texts` ORDER BY `Id`")));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toInt(), 1);
        QCOMPARE(row.value(1).toInt(), 1);
        QCOMPARE(row.value(2).toInt(), 0);
        QCOMPARE(row.value(3).toInt(), 0);

        // The dialect names foreign keys by table and running number. Binding the database keeps
        // out constraints of a table with the same name elsewhere on the server.
        QCOMPARE(texts0(db, QStringLiteral("SELECT CONSTRAINT_NAME FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS WHERE "
                                            "TABLE_SCHEMA=? AND TABLE_NAME='Texts' AND CONSTRAINT_TYPE='FOREIGN KEY' "
                                            "ORDER BY CONSTRAINT_NAME"),
                         {database}),
                 (QStringList{"Texts_fk_1", "Texts_fk_2"}));
        // An empty schema stands for the database of the connection. The columns are expected in
        // the order in which they were created.
        QCOMPARE(texts0(db, d.columnsQuery(), {QStringLiteral("Texts"), QString()}),
                 (QStringList{"Id", "ArticleId", "Text", "LanguageCode", "Active", "Deleted", "Position",
                               "Changed"}));
        QVERIFY(texts0(db, d.indexNamesQuery(), {QStringLiteral("Texts"), QString()})
                    .contains(QStringLiteral("Texts_idx")));
        // The whole-schema queries, narrowed to one table, must agree with the per-table queries.
        // Column order counts, while index names are sorted first because their order carries no
        // meaning.
        for (const QString &table : {QStringLiteral("Texts"), QStringLiteral("Article")}) {
            QCOMPARE(schemaRowsOf(db, d.schemaColumnsQuery(), QString(), table),
                     rowTexts(db, d.columnsQuery(), {table, QString()}));
            QStringList schemaIndexes = schemaRowsOf(db, d.schemaIndexNamesQuery(), QString(), table);
            QStringList tableIndexes = rowTexts(db, d.indexNamesQuery(), {table, QString()});
            schemaIndexes.sort();
            tableIndexes.sort();
            QCOMPARE(schemaIndexes, tableIndexes);
        }

        // The query object is passed in so that its lastError() can still be examined after the
        // failure; the other form of run() gives back only a text.
        QSqlQuery failing(db);
        QVERIFY(!run(db, failing, QStringLiteral("INSERT INTO `Languages` (`Code`) VALUES (?)"), {"de"}).isEmpty());
        QVERIFY2(d.isDuplicateKeyError(failing.lastError()), qPrintable(failing.lastError().nativeErrorCode()));
        // This article does not exist, so the foreign key refuses the row. MySQL reports that and
        // a duplicate key under the same SQLSTATE 23000, so isDuplicateKeyError() has to tell them
        // apart by more than the state.
        QVERIFY(!run(db, failing, QStringLiteral("INSERT INTO `Texts` (`ArticleId`,`Text`) VALUES (?,?)"),
                     {QUuid::createUuid().toRfc4122(), "x"})
                     .isEmpty());
        QVERIFY(!d.isDuplicateKeyError(failing.lastError()));

        // The two foreign keys act differently: a language still used by texts cannot be deleted,
        // while deleting the article takes both of its texts with it, which leaves a count of 0.
        QVERIFY(!run(db, deleteStatement(d, QString(), QStringLiteral("Languages"), {"Code"}), {"de"}).isEmpty());
        QCOMPARE(run(db, deleteStatement(d, QString(), QStringLiteral("Article"), {"Id"}), {article.toRfc4122()}), QString());
        QCOMPARE(column0(db, QStringLiteral("SELECT COUNT(*) FROM `Texts`")).value(0).toInt(), 0);
        close(db);
    }

    void updateFromHistory_data() { addDriverRows(); }
    void updateFromHistory()
    {
        QFETCH(QString, driver);
        QSqlDatabase db = open(driver, databaseFor(driver));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        OV_SqlDialect::Table notes;
        notes.name = QStringLiteral("Notes");
        notes.keyColumns = {column(QStringLiteral("Id"), QMetaType::Int, -1, true)};
        notes.columns = {column(QStringLiteral("Text"), QMetaType::QString, 255),
                         column(QStringLiteral("Active"), QMetaType::Bool)};
        for (const OV_SqlDialect::Table &table : {notes, historyTable(notes.name)})
            QCOMPARE(run(db, d.createTableSql(table)), QString());
        QCOMPARE(run(db, insertStatement(d, QString(), notes.name, {"Id", "Text", "Active"}, {"?", "?", "?"}, 3),
                     {1, "t1", true, 2, "t2", true, 3, "t3", true}),
                 QString());
        // Only the first row carries change A. Note 3 has a row of change B only, and note 1 has a
        // second row under B with the text "wrong", so an update that ignored the change would be
        // visible.
        QCOMPARE(run(db, insertStatement(d, QString(), QStringLiteral("Noteshistory"), {"Id", "ChangeId", "Text", "Active"},
                                     {"?", "?", "?", "?"}, 3),
                     {1, "A", "new1", false, 3, "B", "other", false, 1, "B", "wrong", true}),
                 QString());
        // The lists are the columns to copy, the columns that match a note to its history row, and
        // the history columns filtered by a bound value.
        const QString update = d.updateFromTableSql(QString(), notes.name, QString(), QStringLiteral("Noteshistory"),
                                                    {QStringLiteral("Text"), QStringLiteral("Active")},
                                                    {QStringLiteral("Id")}, {QStringLiteral("ChangeId")});
        QCOMPARE(run(db, update, {QStringLiteral("A")}), QString());
        QSqlQuery rows(db);
        QVERIFY(rows.exec(QStringLiteral("SELECT `Id`,`Text`,`Active` FROM `Notes` ORDER BY `Id`")));
        QStringList seen;
        while (rows.next())
            seen << rows.value(0).toString() + QLatin1Char(':') + rows.value(1).toString() + QLatin1Char(':')
                        + QString::number(rows.value(2).toInt());
        // Only note 1 takes text and flag from its history row of change A. Note 2 has no history
        // and note 3 none for A, so both must keep their values and not be set to NULL.
        QCOMPARE(seen, (QStringList{"1:new1:0", "2:t2:1", "3:t3:1"}));
        close(db);
    }

    // A text of blanks only (spaces, tabs) is empty to the server as to
    // OV_SqlDialect::isBlank, whatever the column's collation does with
    // trailing spaces; a text with anything else is not.
    void blankTexts_data() { addDriverRows(); }
    void blankTexts()
    {
        QFETCH(QString, driver);
        QSqlDatabase db = open(driver, databaseFor(driver));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        // The helper returns the rows on which server and isBlank() disagree, so an empty list is
        // the success case. Its table is dropped next, and that drop has to succeed.
        QCOMPARE(blankRowsDisagree(db, d), QStringList());
        QCOMPARE(run(db, QStringLiteral("DROP TABLE `Blanks`")), QString());
        close(db);
    }

    // A statement binding exactly the limit of the server and driver runs.
    void boundValueLimit_data() { addDriverRows(); }
    void boundValueLimit()
    {
        QFETCH(QString, driver);
        QSqlDatabase db = open(driver, databaseFor(driver));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        OV_SqlDialect::Table bulk;
        bulk.name = QStringLiteral("Bulk");
        // With a single column each row binds one value, so the number of rows is also the number
        // of bound values.
        bulk.columns = {column(QStringLiteral("v"), QMetaType::Int)};
        QCOMPARE(run(db, d.createTableSql(bulk)), QString());
        // A statement may bind the full limit; the builder aims lower and
        // stays one row below its aim.
        const int rows = d.boundValueLimit(OV_SqlDriver(driver));
        QVERIFY(d.valuesPerInsert() <= rows);
        // At one value per row the builder gives one row less than its aim: an aim of 1000 values
        // would mean 999 rows.
        QCOMPARE(OV_StatementBuilder::rowsPerStatement(d, OV_SqlDriver(driver), 1), d.valuesPerInsert() - 1);
        QVariantList values;
        values.reserve(rows);
        for (int i = 0; i < rows; ++i)
            values << i;
        const QString error = run(db, insertStatement(d, QString(), bulk.name, {QStringLiteral("v")}, {QStringLiteral("?")}, rows),
                                  values);
        QVERIFY2(error.isEmpty(), qPrintable(error.left(300)));
        QCOMPARE(column0(db, QStringLiteral("SELECT COUNT(*) FROM `Bulk`")).value(0).toInt(), rows);
        close(db);
    }

    void classSystemSchema_data() { addDriverRows(); }
    void classSystemSchema()
    {
        QFETCH(QString, driver);
        QSqlDatabase db = open(driver, databaseFor(driver));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        // In MySQL a schema is a database of its own, not a part of the connected one, so it needs
        // a name no other run uses and has to be dropped separately.
        const QString schema = databaseFor(driver) + QStringLiteral("_eclass");
        databases << schema;
        for (const OV_SqlDialect::Statement &statement : d.createSchemaStatements(schema))
            QCOMPARE(run(db, statement.sql, statement.values), QString());
        const OV_SqlDialect::Table units = classTable(schema);
        QCOMPARE(run(db, d.createTableSql(units)), QString());
        // The same statement runs a second time on purpose: creating a table that is already there
        // must not be an error.
        QCOMPARE(run(db, d.createTableSql(units)), QString());
        QCOMPARE(texts0(db, d.collationQuery(), {schema}), QStringList{QStringLiteral("utf8mb4_bin")});

        // Only the first statement of the returned list is run, yet both new columns are expected
        // below, so a single statement has to add them together.
        QCOMPARE(run(db, d.addColumnsSql(schema, units.name,
                                         {column(QStringLiteral("Symbol"), QMetaType::QString, 8),
                                          column(QStringLiteral("Active"), QMetaType::Bool, -1, false, true)})
                             .value(0)),
                 QString());
        QCOMPARE(run(db, d.modifyColumnSql(schema, units.name, column(QStringLiteral("Name"), QMetaType::QString, 120))),
                 QString());
        QSqlQuery columns(db);
        QCOMPARE(run(db, columns, d.columnsQuery(), {units.name, schema}), QString());
        QStringList seen;
        while (columns.next())
            seen << columns.value(0).toString() + QLatin1Char(' ') + columns.value(1).toString();
        // Spells out the server types behind the dialect's columns: 16 bytes for the Id and
        // tinyint(1) for a Bool. The 120 shows that modifyColumnSql took effect.
        QCOMPARE(seen, (QStringList{"Id binary(16)", "Name varchar(120)", "Symbol varchar(8)", "Active tinyint(1)"}));
        // The schema's table in the whole-schema read of the schema only.
        QCOMPARE(schemaRowsOf(db, d.schemaColumnsQuery(), schema, units.name), seen);
        // With an empty schema the queries cover the connected database only, so a table that
        // lives in the other schema must not appear.
        QVERIFY(schemaRowsOf(db, d.schemaColumnsQuery(), QString(), units.name).isEmpty());
        QVERIFY(schemaRowsOf(db, d.schemaIndexNamesQuery(), QString(), units.name).isEmpty());
        close(db);
    }

    void embeddedQuotes_data() { addDriverRows(); }
    void embeddedQuotes()
    {
        QFETCH(QString, driver);
        QSqlDatabase db = open(driver, databaseFor(driver));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        OV_SqlDialect::Table odd;
        // The backtick is MySQL's own quote character for identifiers, so inside a name it has to
        // be doubled, giving `we``ird`. The double quote in the column name below needs no such
        // treatment between backticks.
        odd.name = QStringLiteral("we`ird");
        odd.keyColumns = {column(QStringLiteral("k`ey"), QMetaType::Int, -1, true)};
        odd.columns = {column(QStringLiteral("va\"l"), QMetaType::QString, 10)};
        QCOMPARE(run(db, d.createTableSql(odd)), QString());
        QCOMPARE(run(db, insertStatement(d, QString(), odd.name, {odd.keyColumns[0].name(), odd.columns[0].name()},
                                     {QStringLiteral("?"), QStringLiteral("?")}, 1),
                     {7, QStringLiteral("seven")}),
                 QString());
        // The condition is passed as finished SQL, so the caller has to quote the column name in
        // it.
        const QVariantList read = column0(db, selectStatement(d, QString(), odd.name, {odd.columns[0].name()},
                                                          QStringLiteral(" WHERE ") + d.quote(odd.keyColumns[0].name())
                                                              + QStringLiteral("=?"),
                                                          {}),
                                          {7});
        QCOMPARE(read.size(), 1);
        // Text may come back as bytes from one driver and as a string from the other; readValue()
        // brings both to QString before the comparison.
        QCOMPARE(OV_SqlDriver::readValue(read.first(), QMetaType::QString), QVariant(QStringLiteral("seven")));
        close(db);
    }

    // Text bound in the driver's form is stored exactly (no trailing NUL
    // through ODBC) and found again by an equal bound value.
    void textRoundTrip_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("text");
        const QString odd = QString::fromUtf8("Gr\xC3\xB6\xC3\x9F" "e \xC2\xBD \xE2\x82\xAC a'b\"c`d");
        for (const QString &driver : {QStringLiteral("QMYSQL"), QStringLiteral("QODBC")}) {
            QTest::addRow("%s ascii", qPrintable(driver)) << driver << QStringLiteral("abc");
            // The literal gives an empty but not null string. A NULL would never be found by the
            // `=?` of the test, since NULL equals nothing in SQL.
            QTest::addRow("%s empty", qPrintable(driver)) << driver << QStringLiteral("");
            QTest::addRow("%s non-ascii and quotes", qPrintable(driver)) << driver << odd;
            QTest::addRow("%s long", qPrintable(driver)) << driver << QString(3000, QLatin1Char('x'));
        }
    }
    void textRoundTrip()
    {
        QFETCH(QString, driver);
        QFETCH(QString, text);
        QSqlDatabase db = open(driver, databaseFor(driver));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        OV_SqlDialect::Table texts;
        texts.name = QStringLiteral("RoundTrip");
        texts.keyColumns = {column(QStringLiteral("Id"), QMetaType::Int, -1, true, QVariant(), true)};
        texts.columns = {column(QStringLiteral("Value"), QMetaType::QString, -1)};
        // Four rows per driver run against the same database, so from the second one on the table
        // already exists. The DELETE then removes the previous row's text, which leaves exactly
        // one text to find.
        texts.ifNotExists = true;
        QCOMPARE(run(db, d.createTableSql(texts)), QString());
        QCOMPARE(run(db, QStringLiteral("DELETE FROM `RoundTrip`")), QString());
        QCOMPARE(run(db, insertStatement(d, QString(), texts.name, {QStringLiteral("Value")}, {QStringLiteral("?")}, 1),
                     {text}),
                 QString());
        QSqlQuery row(db);
        // CHAR_LENGTH counts characters, not bytes, and so matches QString::size() for these
        // texts, which have no character outside the basic plane. A trailing NUL stored with "abc"
        // would make it 4 instead of 3.
        QCOMPARE(run(db, row, QStringLiteral("SELECT `Value`,CHAR_LENGTH(`Value`) FROM `RoundTrip` WHERE `Value`=?"),
                     {text}),
                 QString());
        QVERIFY2(row.next(), "the stored text is not equal to the bound text");
        QCOMPARE(OV_SqlDriver::readValue(row.value(0), QMetaType::QString).toString(), text);
        QCOMPARE(row.value(1).toInt(), text.size());
        close(db);
    }
};

IV_TEST_CLASS(TestMariaDbDialect)
#include "tst_mariadb_dialect.moc"
