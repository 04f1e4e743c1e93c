/*
 * Builds the database schema on the back end under test and compares the result with lists of
 * expected tables and indexes, with the built-in rows and with hand-made older states. Every class
 * but the last gets its database from a BackendFixture, sets the SQL dialect to match it and then
 * opens a connection. Orvelo_Db_Creator is driven directly in most classes and through
 * ORV_Db_Controller in two. The first class builds once and lets its slots read that one database;
 * the others start each slot on a database of its own. The recurring check is a repeated run,
 * which must add no rows and issue no DDL.
 */
#include "TestMain.h"

#include "BackendFixture.h"
#include "SchemaTestSupport.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "db/ORV_Db_Controller.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/Orvelo_Db_Creator.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_KeyValue_Db_Object.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace SchemaTestSupport;

// The whole schema, built from an empty database as the controller does
// after a connect. Needs every table object of the system to be filed.
class TestWholeSchema : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    // Opened once in initTestCase and shared by all slots, which only read through it, so their
    // order does not matter.
    Orvelo_DB_Connection connection;
    // The outcome is stored and not asserted in initTestCase, because a failure there would make
    // Qt Test skip every slot. This way runSucceeds reports the error and the list comparisons
    // still show how far the run got.
    bool firstRunOk = false;
    QString firstRunError;
    // DDL of the second run, made on a database the first run has already built.
    QStringList secondRunDdl;

    // Unites the ordinary tables with the class-system tables, which the helper returns separately
    // depending on its last argument.
    QSet<QString> allTables()
    {
        return tables(fixture, connection) + tables(fixture, connection, true);
    }

    // One creator run as the controller makes it.
    bool run(QString *error = nullptr, QStringList *ddl = nullptr)
    {
        // A new creator for each run, so the error text and DDL list read below belong to this
        // run.
        Orvelo_Db_Creator creator(connection);
        creator.createDatabase();
        QList<Orvelo_DB_BaseObject *> objects;
        const bool ok = creator.createTables(&objects);
        // Default rows need their tables, so they are written only after createTables succeeded.
        // The returned flag is that of createTables, while the error text is read after both
        // steps.
        if (ok)
            creator.insertDefaultRows();
        if (error)
            *error = creator.lastError();
        if (ddl)
            *ddl = creator.ddlStatements();
        return ok;
    }

private Q_SLOTS:
    void initTestCase()
    {
        fixture.setUp(QStringLiteral("schemaall"));
        IV_REQUIRE_BACKEND(fixture);
        // The dialect is set through a static call and is not tied to the connection, so it has to
        // match the back end before any table is built.
        OV_SqlDialect::setSqlDialect(fixture.expectedKind());
        OV_DataObjectManager::instance()->load();
        connection = fixture.open();
        QVERIFY2(connection.isOpen(), qPrintable(connection.lastError()));
        // Two runs in a row on the same database: the first is judged by its result, the second by
        // the DDL it issued. The row counts checked later are those after both runs.
        firstRunOk = run(&firstRunError);
        run(nullptr, &secondRunDdl);
    }

    void cleanupTestCase()
    {
        connection.close();
        fixture.tearDown();
    }

    void runSucceeds()
    {
        QVERIFY2(firstRunOk, qPrintable(firstRunError));
    }

    void expectedTables()
    {
        const QStringList expectedList = dataLines(QStringLiteral("expected_tables.txt"));
        // Stops early on an empty list; otherwise every table in the database would be reported as
        // not expected, which hides the real cause.
        QVERIFY(!expectedList.isEmpty());
        const QSet<QString> expected(expectedList.cbegin(), expectedList.cend());
        const QSet<QString> actual = allTables();
        // The difference is taken both ways. With A and B expected and B and C found, A is missing
        // and C is extra. Sorting gives a stable message, since a QSet has no fixed order.
        QStringList missing = (expected - actual).values();
        QStringList extra = (actual - expected).values();
        missing.sort();
        extra.sort();
        QVERIFY2(missing.isEmpty() && extra.isEmpty(),
                 qPrintable(QStringLiteral("missing: ") + missing.join(QLatin1Char(' '))
                            + QStringLiteral(" | not expected: ") + extra.join(QLatin1Char(' '))));
    }

    void expectedIndexes()
    {
        // Every index the run made, on every table, against the list: both ways.
        QStringList expectedList = dataLines(QStringLiteral("expected_indexes.txt"));
        QVERIFY(!expectedList.isEmpty());
        // Where the back end does not index foreign keys by itself, the run has to create those
        // indexes, so their list is added to the expected one. On the other back ends they must
        // not appear among the created ones.
        if (!fixture.dialect().indexesForeignKeys()) {
            const QStringList keyIndexes = dataLines(QStringLiteral("expected_key_indexes.txt"));
            QVERIFY(!keyIndexes.isEmpty());
            expectedList += keyIndexes;
        }
        const QSet<QString> expected(expectedList.cbegin(), expectedList.cend());
        QSet<QString> actual;
        // The flag picks the ordinary tables first and the class-system tables second; the helpers
        // need the same flag to look in the right place.
        for (const bool classSystem : {false, true}) {
            for (const QString &table : tables(fixture, connection, classSystem)) {
                // Each entry is the table name, a space and the index name, the form used in the
                // expected lists. The table is part of it because on some back ends two tables may
                // have indexes of the same name.
                for (const QString &index : createdIndexes(fixture, connection, table, classSystem))
                    actual.insert(table + QLatin1Char(' ') + index);
            }
        }
        QStringList missing = (expected - actual).values();
        QStringList extra = (actual - expected).values();
        missing.sort();
        extra.sort();
        QVERIFY2(missing.isEmpty() && extra.isEmpty(),
                 qPrintable(QStringLiteral("missing: ") + missing.join(QStringLiteral(", "))
                            + QStringLiteral(" | not expected: ") + extra.join(QStringLiteral(", "))));
    }

    // Collects every offender as table.column before failing, so one run names them all. The check
    // matters because SQLite, for one, accepts NULL in a primary key column that is neither
    // INTEGER nor declared NOT NULL.
    void keyColumnsAreNotNull()
    {
        QStringList nullable;
        for (const bool classSystem : {false, true}) {
            for (const QString &table : tables(fixture, connection, classSystem)) {
                for (const QString &column : nullableKeyColumns(fixture, connection, table, classSystem))
                    nullable << table + QLatin1Char('.') + column;
            }
        }
        nullable.sort();
        QVERIFY2(nullable.isEmpty(), qPrintable(nullable.join(QStringLiteral(", "))));
    }

    // If a definition never compared equal to what the back end reports for the finished table,
    // each program start would alter it again. Such a statement shows up here, and QCOMPARE prints
    // where the lists differ.
    void secondRunIssuesNoDdl()
    {
        QCOMPARE(secondRunDdl, QStringList());
    }

    // One data row per lookup table, so a failure names the table and the others are still
    // checked.
    void lookupRowsOnce_data()
    {
        QTest::addColumn<QString>("table");
        for (const QString &name : OV_KeyValue_Db_Object::tableNames())
            QTest::newRow(qPrintable(name)) << name;
    }

    void lookupRowsOnce()
    {
        // Two runs happened: each table holds its built-in list once.
        QFETCH(QString, table);
        QCOMPARE(rowCount(fixture, connection, table), OV_KeyValue_Db_Object::builtinRows(table).size());
    }

    void targetSystemRowsOnce()
    {
        // The total agrees with the counts per type below: 3 + 5 + 5 + 12 = 25. Rows added again
        // by the second run would break both.
        QCOMPARE(rowCount(fixture, connection, QStringLiteral("TargetSystem")), 25);
        QSqlQuery query(connection.database());
        const QString table = fixture.dialect().quote(QStringLiteral("TargetSystem"));
        const QString type = fixture.dialect().quote(QStringLiteral("Type"));
        const QString name = fixture.dialect().quote(QStringLiteral("Name"));
        QVERIFY(query.exec(QStringLiteral("SELECT ") + type + QStringLiteral(",COUNT(*) FROM ") + table
                           + QStringLiteral(" GROUP BY ") + type));
        QHash<int, int> perType;
        while (query.next())
            perType.insert(query.value(0).toInt(), query.value(1).toInt());
        // The extra parentheses keep the commas of the initializer list from being read as further
        // macro arguments.
        QCOMPARE(perType, (QHash<int, int>{{10, 3}, {20, 5}, {30, 5}, {40, 12}}));
        // The same name is expected in two rows, so Name alone does not identify a target system.
        QCOMPARE(BackendFixture::scalar(connection.database(),
                                        QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ")
                                            + name + QStringLiteral("='F_Pricat'")).toInt(),
                 2);
    }

    void builtinRowsSeeded_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("countries") << "CountryList";
        QTest::newRow("class-system text types") << "sys_class_system_texttypes";
    }

    void builtinRowsSeeded()
    {
        QFETCH(QString, table);
        // A class-system table gets its full name from the fixture and is used as returned; an
        // ordinary one such as CountryList is only quoted.
        const QString name = table.contains(QStringLiteral("sys_class_")) ? fixture.classTable(table)
                                                                          : fixture.dialect().quote(table);
        const QVariant count = BackendFixture::scalar(connection.database(), QStringLiteral("SELECT COUNT(*) FROM ") + name);
        // COUNT(*) yields a row even for an empty table, so an invalid value means the statement
        // gave no result. Without this check toInt() would turn that into 0 and the message would
        // wrongly speak of an empty table.
        QVERIFY(count.isValid());
        QVERIFY2(count.toInt() > 0, qPrintable(table + QStringLiteral(" holds no rows")));
    }

    void sqliteIntegrity()
    {
        if (fixture.backend() != BackendFixture::Sqlite)
            QSKIP("SQLite only");
        QSqlDatabase db = connection.database();
        // SQLite answers integrity_check with the single row "ok" when it finds no damage, and
        // foreign_key_check with one row per violation, so there the good outcome is no value at
        // all.
        QCOMPARE(BackendFixture::scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QVERIFY(!BackendFixture::scalar(db, QStringLiteral("PRAGMA foreign_key_check")).isValid());
    }
};

// The lookup-table rules of the run, on databases holding rows written by hand.
class TestLookupFilling : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    // Opened anew by init for each slot, because the slots write rows that must not reach the next
    // one.
    Orvelo_DB_Connection connection;

    QString q(const QString &name) const { return fixture.dialect().quote(name); }

    // Puts a row in place whether or not its key exists: the insert is tried first, and an error
    // text from it leads to the update. The insert names no columns, so it relies on the table
    // having exactly Key and Value in that order.
    void write(const QString &table, int key, const QString &value)
    {
        const QString error = BackendFixture::exec(
            connection.database(),
            QStringLiteral("INSERT INTO ") + q(table) + QStringLiteral(" VALUES (?,?)"), {key, value});
        if (!error.isEmpty()) {
            BackendFixture::exec(connection.database(),
                                 QStringLiteral("UPDATE ") + q(table) + QStringLiteral(" SET ") + q(QStringLiteral("Value"))
                                     + QStringLiteral("=? WHERE ") + q(QStringLiteral("Key")) + QStringLiteral("=?"),
                                 {value, key});
        }
    }

    // Gives an empty string when no row has the key, so a comparison with a non-empty text also
    // proves that the row exists.
    QString valueOf(const QString &table, int key)
    {
        return BackendFixture::scalar(connection.database(),
                                      QStringLiteral("SELECT ") + q(QStringLiteral("Value")) + QStringLiteral(" FROM ")
                                          + q(table) + QStringLiteral(" WHERE ") + q(QStringLiteral("Key"))
                                          + QStringLiteral("=?"),
                                      {key})
            .toString();
    }

    // Calls neither createDatabase nor insertDefaultRows: the lookup tables are filled within
    // createTables itself. The result is not returned; the callers judge the run by the rows it
    // leaves.
    void runCreator()
    {
        Orvelo_Db_Creator creator(connection);
        QList<Orvelo_DB_BaseObject *> objects;
        creator.createTables(&objects);
    }

private Q_SLOTS:
    void init()
    {
        fixture.setUp(QStringLiteral("schemalk"));
        IV_REQUIRE_BACKEND(fixture);
        OV_SqlDialect::setSqlDialect(fixture.expectedKind());
        connection = fixture.open();
        QVERIFY2(connection.isOpen(), qPrintable(connection.lastError()));
        // The lookup tables as an earlier run left them.
        Orvelo_Db_Creator creator(connection);
        // Creates the tables without their built-in rows, so each slot decides what the creator
        // finds in them.
        for (const QString &name : OV_KeyValue_Db_Object::tableNames()) {
            OV_KeyValue_Db_Object *table = OV_KeyValue_Db_Object::forName(name);
            // Has to be set again for each slot, since the connection is a new one every time.
            table->setConnection(connection);
            QVERIFY2(creator.createTableIfMissing(table), qPrintable(creator.lastError()));
        }
    }

    void cleanup()
    {
        connection.close();
        // Replaces the closed connection with an empty one, so that this object holds nothing of
        // the old database when the fixture is torn down.
        connection = Orvelo_DB_Connection();
        fixture.tearDown();
    }

    void emptyTablesAreFilled()
    {
        runCreator();
        // The names are spelled out and not taken from tableNames(), so a table dropped from that
        // list is still looked for here.
        for (const QString &name : {QStringLiteral("ImportTriggers"), QStringLiteral("TextGroups"),
                                    QStringLiteral("TextTypes"), QStringLiteral("GroupTypes"),
                                    QStringLiteral("MappingTypes"), QStringLiteral("ImportActions"),
                                    QStringLiteral("SusTypes"), QStringLiteral("ExportModes"),
                                    QStringLiteral("ExportStates")})
            QCOMPARE(rowCount(fixture, connection, name), OV_KeyValue_Db_Object::builtinRows(name).size());
    }

    // Covers three rules in one run: a table with rows is left alone, ImportActions is written
    // again when its row count differs from its list, and TextTypes is written every time.
    void tablesWithRowsAreKeptExceptTheRewrittenOnes()
    {
        write(QStringLiteral("MappingTypes"), 10, QStringLiteral("hand"));
        write(QStringLiteral("GroupTypes"), 359, QStringLiteral("hand"));
        // Begin and end come from two separate calls, so importActions() has to return a reference
        // to one container and not a copy.
        for (auto it = OV_KeyValue_Db_Object::importActions().cbegin(); it != OV_KeyValue_Db_Object::importActions().cend(); ++it)
            write(QStringLiteral("ImportActions"), it.key(), it.value());
        // Key 20 is already there from the loop, so write() falls through to its update and the
        // count stays at six. Only key 70 on the next line raises it to seven, which is what
        // triggers the rewriting.
        write(QStringLiteral("ImportActions"), 20, QStringLiteral("hand"));
        write(QStringLiteral("ImportActions"), 70, QStringLiteral("extra"));
        write(QStringLiteral("TextTypes"), 386, QStringLiteral("hand"));
        runCreator();

        QCOMPARE(rowCount(fixture, connection, QStringLiteral("MappingTypes")), 1);
        QCOMPARE(valueOf(QStringLiteral("MappingTypes"), 10), QStringLiteral("hand"));
        // Still the single row written by hand: had the built-in list been added, the count would
        // be higher.
        QCOMPARE(rowCount(fixture, connection, QStringLiteral("GroupTypes")), 1);
        // Seven rows differ from the six of the list: written again, the extra row stays.
        QCOMPARE(valueOf(QStringLiteral("ImportActions"), 20), QStringLiteral("update"));
        // Its survival shows that rewriting works key by key and does not clear the table first.
        QCOMPARE(valueOf(QStringLiteral("ImportActions"), 70), QStringLiteral("extra"));
        // TextTypes: both lists on every run.
        QCOMPARE(valueOf(QStringLiteral("TextTypes"), 386), QStringLiteral("UEBERSCHRIFT"));
        // Key 386 belongs to the built-in rows, so the row written by hand is replaced and does
        // not add to the 22.
        QCOMPARE(rowCount(fixture, connection, QStringLiteral("TextTypes")), 22);
    }
};

// The controller's schema actions.
class TestControllerSchemaActions : public QObject
{
    Q_OBJECT

    BackendFixture fixture;

private Q_SLOTS:
    void init()
    {
        fixture.setUp(QStringLiteral("schemactl"));
        IV_REQUIRE_BACKEND(fixture);
        OV_SqlDialect::setSqlDialect(fixture.expectedKind());
        // The program loads the data definitions before it connects.
        OV_DataObjectManager::instance()->load();
    }

    // No connection to close here: each controller is local to its slot and already destroyed when
    // this runs.
    void cleanup() { fixture.tearDown(); }

    void dropOnAnEmptyDatabaseReportsNothing()
    {
        ORV_Db_Controller controller;
        // connection() returns a reference, so the controller works on the fixture's database
        // without going through its own way of connecting.
        controller.connection() = fixture.open();
        QSignalSpy errors(&controller, &ORV_Db_Controller::error);
        // With no tables there is nothing to drop, and that counts as success: the result is true
        // and no error signal is sent.
        QVERIFY(controller.dropTables());
        QCOMPARE(errors.count(), 0);
    }

    void schemaRunReportsItsOutcome()
    {
        ORV_Db_Controller controller;
        controller.connection() = fixture.open();
        // The spy records only signals sent after its creation, so it has to exist before the
        // schema run.
        QSignalSpy errors(&controller, &ORV_Db_Controller::error);
        const bool ok = controller.createOrUpgradeSchema();
        // Even a failing run is checked for how it reports before the test fails with the
        // controller's own text.
        if (!ok) {
            // A failed run tells why, with the id -1, and keeps the text.
            QCOMPARE(errors.count(), 1);
            QCOMPARE(errors.first().at(0).toInt(), -1);
            QVERIFY(!controller.errorText().isEmpty());
            QFAIL(qPrintable(controller.errorText()));
        }
        QCOMPARE(errors.count(), 0);
        QVERIFY(!controller.tableObjects().isEmpty());
        // The table objects must work on the controller's connection itself and not on one of
        // their own.
        for (Orvelo_DB_BaseObject *table : controller.tableObjects())
            QVERIFY(table->connection().sharesDataWith(controller.connection()));
        QVERIFY2(controller.loadCurrentClient(), qPrintable(controller.errorText()));
        QCOMPARE(controller.clientCode(), QStringLiteral("DEFAULTCLIENT"));
        const QUuid first = controller.clientId();
        QVERIFY(!first.isNull());
        // Loading again must find the same client. If each call made a new one, the id would
        // differ from the first.
        QVERIFY(controller.loadCurrentClient());
        QCOMPARE(controller.clientId(), first);
    }
};

// A database an older program left: tables the run only used to create are
// compared with their definitions too.
class TestOlderDatabase : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    Orvelo_DB_Connection connection;

    QString q(const QString &name) const { return fixture.dialect().quote(name); }

    // Unlike the run of TestWholeSchema, it writes no default rows, and both pointers must be
    // valid. They are overwritten on each call, so after a second call ddl holds that call's
    // statements only.
    bool run(QStringList *ddl, QString *error)
    {
        Orvelo_Db_Creator creator(connection);
        creator.createDatabase();
        QList<Orvelo_DB_BaseObject *> objects;
        const bool ok = creator.createTables(&objects);
        *ddl = creator.ddlStatements();
        *error = creator.lastError();
        return ok;
    }

private Q_SLOTS:
    void init()
    {
        fixture.setUp(QStringLiteral("schemaold"));
        IV_REQUIRE_BACKEND(fixture);
        OV_SqlDialect::setSqlDialect(fixture.expectedKind());
        OV_DataObjectManager::instance()->load();
        connection = fixture.open();
        QVERIFY2(connection.isOpen(), qPrintable(connection.lastError()));
    }

    void cleanup()
    {
        connection.close();
        connection = Orvelo_DB_Connection();
        fixture.tearDown();
    }

    void tablesWithoutEarlierCheckAreUpgraded()
    {
        QSqlDatabase db = connection.database();
        // The column type for a uuid differs between back ends, so the hand-made tables ask the
        // dialect for it. The id inserted below goes through uuidValue() for the same reason.
        const QString uuidType = fixture.dialect().columnType(QMetaType::QUuid, -1);
        // Users with a short Password and without the name columns; ConfigGroups
        // without Description and without its unique index.
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("CREATE TABLE ") + q(QStringLiteral("Users")) + QStringLiteral(" (")
                                              + q(QStringLiteral("Id")) + QLatin1Char(' ') + uuidType + QStringLiteral(" not null, ")
                                              + q(QStringLiteral("UserName")) + QStringLiteral(" varchar(30), ")
                                              + q(QStringLiteral("Password")) + QStringLiteral(" varchar(30), PRIMARY KEY (")
                                              + q(QStringLiteral("Id")) + QStringLiteral("))")),
                 QString());
        // exec returns an empty text on success. Comparing with QString() makes a failure print
        // the error of the back end.
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("CREATE TABLE ") + q(QStringLiteral("ConfigGroups")) + QStringLiteral(" (")
                                              + q(QStringLiteral("Id")) + QLatin1Char(' ') + uuidType + QStringLiteral(" not null, ")
                                              + q(QStringLiteral("Name")) + QStringLiteral(" varchar(100), PRIMARY KEY (")
                                              + q(QStringLiteral("Id")) + QStringLiteral("))")),
                 QString());
        const QUuid id = QUuid::createUuid();
        // Holds characters from outside ASCII and even Latin-1. The UPDATE further down finds the
        // row by this name, so a name damaged in storage or by the upgrade would match no row and
        // the hash would not be read back.
        const QString user = QStringLiteral("j\u00FCrgen.\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD");
        // Written before the upgrade, to show that existing data survives it. Password stays null
        // until the hash is stored.
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("INSERT INTO ") + q(QStringLiteral("Users")) + QStringLiteral(" (")
                                              + q(QStringLiteral("Id")) + QLatin1Char(',') + q(QStringLiteral("UserName"))
                                              + QStringLiteral(") VALUES (?,?)"),
                                      {fixture.dialect().uuidValue(id), user}),
                 QString());

        QStringList ddl;
        QString error;
        // Both tables already exist, so the run has to alter them in place.
        QVERIFY2(run(&ddl, &error), qPrintable(error));

        const QHash<QString, QString> users = columns(fixture, connection, QStringLiteral("Users"));
        for (const char *column : {"Vorname", "Nachname", "Spitzname"})
            QVERIFY2(users.contains(QString::fromLatin1(column)), column);
        // SQLite cannot redefine a column and needs not: its varchar(n) is
        // a name of the type only and limits nothing.
        QCOMPARE(users.value(QStringLiteral("Password")),
                 fixture.backend() == BackendFixture::Sqlite ? QStringLiteral("varchar(30)") : QStringLiteral("varchar(255)"));
        QVERIFY(columns(fixture, connection, QStringLiteral("ConfigGroups")).contains(QStringLiteral("Description")));
        // A missing index must be added to a table that already exists, not only to one the run
        // creates.
        QVERIFY(indexes(fixture, connection, QStringLiteral("ConfigGroups")).contains(QStringLiteral("config_group_idx_p1")));

        // A PBKDF2 hash as the program stores it fits now, on every back end.
        const QString hash = QStringLiteral("$pbkdf2-sha256$600000$") + QString(22, QLatin1Char('s'))
                             + QLatin1Char('$') + QString(43, QLatin1Char('h'));
        // The hash has 22 + 22 + 1 + 43 = 88 characters. That is too long for the old varchar(30)
        // where the length is enforced, and fits the new varchar(255).
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("UPDATE ") + q(QStringLiteral("Users")) + QStringLiteral(" SET ")
                                              + q(QStringLiteral("Password")) + QStringLiteral("=? WHERE ")
                                              + q(QStringLiteral("UserName")) + QStringLiteral("=?"),
                                      {hash, user}),
                 QString());
        // Needs no WHERE because the table holds one row, which the count below confirms.
        QCOMPARE(BackendFixture::scalar(db, QStringLiteral("SELECT ") + q(QStringLiteral("Password")) + QStringLiteral(" FROM ")
                                                + q(QStringLiteral("Users"))).toString(),
                 hash);
        QCOMPARE(rowCount(fixture, connection, QStringLiteral("Users")), 1);

        // Up to date now: the next run changes nothing.
        QVERIFY2(run(&ddl, &error), qPrintable(error));
        // The list is that of the second run; a column or index still seen as different would show
        // up as a statement here.
        QCOMPARE(ddl, QStringList());
    }
};

// The program's clean stop on SQLite: the files alone hold every table.
class TestCleanStop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filesAloneHoldTheSchema()
    {
        if (BackendFixture::backend() != BackendFixture::Sqlite)
            QSKIP("SQLite only");
        // Two folders, because only the database files are carried over. Anything that existed
        // just in a write-ahead log would be missing from the copy.
        QTemporaryDir work;
        QTemporaryDir copy;
        QVERIFY(work.isValid() && copy.isValid());
        OV_DataObjectManager::instance()->load();
        {
            // The inner scope destroys the controller before the files are copied, so nothing of
            // it holds them open.
            ORV_Db_Controller controller;
            QVERIFY2(controller.openSqliteFile(work.filePath(QStringLiteral("stop.sqlite"))),
                     qPrintable(controller.errorText()));
            QVERIFY2(controller.createOrUpgradeSchema(), qPrintable(controller.errorText()));
            QVERIFY(controller.loadCurrentClient());
            controller.closeConnection();
            // No write-ahead log is left behind.
            const QStringList logs = QDir(work.path()).entryList({QStringLiteral("*-wal")}, QDir::Files);
            // A leftover log of size 0 is accepted, since it holds no data that the copy could
            // lose.
            for (const QString &log : logs)
                QCOMPARE(QFileInfo(work.filePath(log)).size(), 0);
        }
        const QStringList files = QDir(work.path()).entryList({QStringLiteral("*.sqlite")}, QDir::Files);
        // One file name was given, yet the schema is spread over two database files. The pattern
        // matches names ending in .sqlite, so logs and other side files are not counted.
        QCOMPARE(files.size(), 2);
        for (const QString &file : files)
            QVERIFY(QFile::copy(work.filePath(file), copy.filePath(file)));

        QSet<QString> found;
        {
            // A named connection of its own, used for one file after the other. The scope ends the
            // handle and its queries before removeDatabase, which Qt requires, as it warns about a
            // connection still in use otherwise.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stopcopy"));
            for (const QString &file : files) {
                db.setDatabaseName(copy.filePath(file));
                QVERIFY(db.open());
                QSqlQuery query(db);
                // sqlite_sequence is a table SQLite makes itself for AUTOINCREMENT columns and not
                // part of the schema.
                QVERIFY(query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name<>'sqlite_sequence'")));
                while (query.next())
                    found.insert(query.value(0).toString());
                // Releases the statement before the database is closed, as the query object lives
                // until the end of the loop body.
                query.finish();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("stopcopy"));
        const QStringList expectedList = dataLines(QStringLiteral("expected_tables.txt"));
        const QSet<QString> expected(expectedList.cbegin(), expectedList.cend());
        // Compared one way only: the question is whether the copied files lack a table. Extra
        // tables are the concern of expectedTables.
        QStringList missing = (expected - found).values();
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("missing: ") + missing.join(QLatin1Char(' '))));
    }
};

// The classes with Q_OBJECT are defined in a .cpp, so their moc output is included at the end,
// where the definitions it needs are already known.
IV_TEST_CLASS(TestWholeSchema)
IV_TEST_CLASS(TestLookupFilling)
IV_TEST_CLASS(TestControllerSchemaActions)
IV_TEST_CLASS(TestOlderDatabase)
IV_TEST_CLASS(TestCleanStop)
#include "tst_whole_schema.moc"
