/*
 * Checks how the schema creator builds, upgrades and drops tables, and which data-definition text
 * is generated for SQL Server. TestSchemaCreator works on a real test database: a test often sets
 * up an older or broken state with plain SQL, lets a creator run on it, reads the result from the
 * server's catalogue and then starts a second creator that must find nothing to do. The order of
 * steps is table, then fields, then indexes. TestSqlServerDdl compares generated statements only
 * and needs no connection; its cascade tests rely on table definitions filed in a process-wide
 * registry beforehand.
 */
#include "TestMain.h"

#include "BackendFixture.h"
#include "SchemaTestSupport.h"

#include "core/datadef/OV_ForeignKeyDef.h"
#include "core/datadef/OV_TableDef.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "db/OV_DdlBuilder.h"
#include "db/OV_DynamicDbObject.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/Orvelo_Db_Creator.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ImportReplaceList_Db_Object.h"
#include "db/tables/OV_TableObjects.h"

#include <QMetaType>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

using namespace SchemaTestSupport;

// The creator's mechanics on the tables that exist in any state of the tree:
// the configuration tables, declared tables of the data definitions (with
// history companions) and a declared class-system table.
class TestSchemaCreator : public QObject
{
    Q_OBJECT

    // A fresh, empty test database per test.
    BackendFixture fixture;
    // The table objects are process-wide and outlive a test, so they have to be given this
    // connection again in each test, through availableTables or setConnection.
    Orvelo_DB_Connection connection;

    // Guards checks that depend on MariaDB's own type names or on its separate databases.
    bool isMariaDb() const { return fixture.backend() == BackendFixture::MariaDb; }
    QString q(const QString &name) const { return fixture.dialect().quote(name); }

    // Gives an empty list as soon as one table object is missing, so callers need a single
    // isEmpty() check and never pass a null pointer on. Tests rely on the order: ConfigGroups
    // comes first and the class-system table last.
    QList<Orvelo_DB_BaseObject *> availableObjects()
    {
        const QList<Orvelo_DB_BaseObject *> list = availableTables(connection);
        for (Orvelo_DB_BaseObject *table : list) {
            if (!table)
                return {};
        }
        return list;
    }

private Q_SLOTS:
    void init()
    {
        fixture.setUp(QStringLiteral("schemacr"));
        IV_REQUIRE_BACKEND(fixture);
        // The helper returns the error text, which is kept so that a failure to connect is shown
        // with its reason.
        const QString opened = openWithDialect(fixture, connection);
        QVERIFY2(opened.isEmpty(), qPrintable(opened));
    }

    void cleanup() { closeAndTearDown(fixture, connection); }

    void createsTablesIndexesAndHistoryOnce()
    {
        const QList<Orvelo_DB_BaseObject *> list = availableObjects();
        QVERIFY(!list.isEmpty());
        // Declared outside the block because the creator's log callback holds a reference to it;
        // the list has to outlive the creator.
        QStringList logged;
        {
            Orvelo_Db_Creator creator(connection);
            creator.setStatementLog([&logged](const QString &sql) { logged << sql; });
            QVERIFY2(runOn(creator, list), qPrintable(creator.lastError()));
            // The callback and the creator's own list must report the same statements in the same
            // order.
            QCOMPARE(logged, creator.ddlStatements());
            QVERIFY(!logged.isEmpty());
        }
        const QSet<QString> main = tables(fixture, connection);
        for (const char *name : {"ConfigGroups", "ConfigItems", "GroupSystem", "GroupSystemhistory",
                                 "GroupSystemEntry", "GroupSystemEntryhistory"})
            QVERIFY2(main.contains(QString::fromLatin1(name)), name);
        // The class-system table lives in its schema only.
        QVERIFY(!main.contains(QStringLiteral("sys_class_system_tu_pr")));
        // The same lookup, this time in the class-system schema.
        QVERIFY(tables(fixture, connection, true).contains(QStringLiteral("sys_class_system_tu_pr")));

        QVERIFY(indexes(fixture, connection, QStringLiteral("ConfigGroups")).contains(QStringLiteral("config_group_idx_p1")));
        QVERIFY(indexes(fixture, connection, QStringLiteral("ConfigItems")).contains(QStringLiteral("config_item_idx_p1")));
        QVERIFY(indexes(fixture, connection, QStringLiteral("GroupSystemhistory"))
                    .contains(QStringLiteral("GroupSystem_changes_idx")));
        // A history table has its main table's columns, then ChangeDate and ChangeId.
        const QHash<QString, QString> history = columns(fixture, connection, QStringLiteral("GroupSystemhistory"));
        // Goes through the columns the server reports for the main table, not the declared ones,
        // so a column that reached the main table but not its history is noticed.
        for (const QString &column : columns(fixture, connection, QStringLiteral("GroupSystem")).keys())
            QVERIFY2(history.contains(column), qPrintable(column));
        QVERIFY(history.contains(QStringLiteral("ChangeDate")));
        QVERIFY(history.contains(QStringLiteral("ChangeId")));

        // A second run on the same database issues no statement that changes it.
        Orvelo_Db_Creator second(connection);
        // A new creator knows nothing of the first run. An empty statement list shows that the
        // state is recognised from the database alone.
        QVERIFY2(runOn(second, list), qPrintable(second.lastError()));
        QCOMPARE(second.ddlStatements(), QStringList());
    }

    void upgradesAnOlderTable()
    {
        const QList<Orvelo_DB_BaseObject *> list = availableObjects();
        QVERIFY(!list.isEmpty());
        // ConfigGroups as an older program left it: Name shorter, no
        // Description, no index, one column the definition does not know.
        QSqlDatabase db = connection.database();
        // Id gets the dialect's own type, so the key column is not one more difference to the
        // definition.
        const QString uuidType = fixture.dialect().columnType(QMetaType::QUuid, -1);
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("CREATE TABLE ") + q(QStringLiteral("ConfigGroups")) + QStringLiteral(" (")
                                              + q(QStringLiteral("Id")) + QLatin1Char(' ') + uuidType + QStringLiteral(" not null, ")
                                              + q(QStringLiteral("Name")) + QStringLiteral(" varchar(20), ")
                                              + q(QStringLiteral("Legacy")) + QStringLiteral(" varchar(10), PRIMARY KEY (")
                                              + q(QStringLiteral("Id")) + QStringLiteral("))")),
                 QString());
        const QUuid id = QUuid::createUuid();
        // No column list: the values follow the order of the CREATE TABLE above, which is Id,
        // Name, Legacy.
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("INSERT INTO ") + q(QStringLiteral("ConfigGroups"))
                                              + QStringLiteral(" VALUES (?,?,?)"),
                                      {fixture.dialect().uuidValue(id), QStringLiteral("kept"), QStringLiteral("old")}),
                 QString());

        Orvelo_Db_Creator creator(connection);
        // Position 0 of availableTables is ConfigGroups; a change of order there would make this
        // test upgrade another table.
        Orvelo_DB_BaseObject *groups = list.at(0);
        // The first call leaves the existing table alone, the second adds Description and widens
        // Name, and the third creates the missing index. Fields come before indexes because an
        // index can only be built on columns that exist.
        QVERIFY(creator.createTableIfMissing(groups));
        QVERIFY2(creator.checkTableFields(groups), qPrintable(creator.lastError()));
        QVERIFY2(creator.createIndex(groups), qPrintable(creator.lastError()));

        const QHash<QString, QString> stored = columns(fixture, connection, QStringLiteral("ConfigGroups"));
        QVERIFY(stored.contains(QStringLiteral("Description")));
        QVERIFY(stored.contains(QStringLiteral("Legacy")));
        // Name goes from varchar(20) to varchar(100). The stored type is compared on MariaDB only,
        // as SQLite does not enforce a varchar length.
        if (isMariaDb())
            QCOMPARE(stored.value(QStringLiteral("Name")), QStringLiteral("varchar(100)"));
        QVERIFY(indexes(fixture, connection, QStringLiteral("ConfigGroups")).contains(QStringLiteral("config_group_idx_p1")));
        QCOMPARE(rowCount(fixture, connection, QStringLiteral("ConfigGroups")), 1);
        // The upgrade adds and widens but does not remove: a column unknown to the definition
        // keeps its value.
        QCOMPARE(BackendFixture::scalar(db, QStringLiteral("SELECT ") + q(QStringLiteral("Legacy")) + QStringLiteral(" FROM ")
                                                + q(QStringLiteral("ConfigGroups"))).toString(),
                 QStringLiteral("old"));
        // One ALTER per column on SQLite; no CREATE TABLE for the existing table.
        for (const QString &sql : creator.ddlStatements())
            QVERIFY2(!sql.startsWith(QStringLiteral("CREATE TABLE")), qPrintable(sql));

        // Guards against an upgrade that repeats itself. If the widened column were still seen as
        // too short, there would be an ALTER on every start.
        Orvelo_Db_Creator second(connection);
        QVERIFY(second.createTableIfMissing(groups));
        QVERIFY(second.checkTableFields(groups));
        QVERIFY(second.createIndex(groups));
        QCOMPARE(second.ddlStatements(), QStringList());
    }

    // A replace-list table an older program made with a 64 KiB byte column
    // is widened once, and then keeps a list of 2,000 pairs.
    void widensAnOlderByteColumn()
    {
        QSqlDatabase db = connection.database();
        const QString uuidType = fixture.dialect().columnType(QMetaType::QUuid, -1);
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("CREATE TABLE ") + q(QStringLiteral("ImportReplaceLists"))
                                              + QStringLiteral(" (") + q(QStringLiteral("Id")) + QLatin1Char(' ') + uuidType
                                              + QStringLiteral(" not null, ") + q(QStringLiteral("Name"))
                                              + QStringLiteral(" varchar(100), ") + q(QStringLiteral("Otherwise"))
                                              + QStringLiteral(" varchar(100), ") + q(QStringLiteral("Json"))
                                              + QStringLiteral(" BLOB, PRIMARY KEY (") + q(QStringLiteral("Id"))
                                              + QStringLiteral("))")),
                 QString());
        OV_ImportReplaceList_Db_Object lists;
        lists.setConnection(connection);
        Orvelo_Db_Creator creator(connection);
        QVERIFY(creator.createTableIfMissing(&lists));
        QVERIFY2(creator.checkTableFields(&lists), qPrintable(creator.lastError()));
        // The size class is visible in MariaDB's type name. SQLite has a single BLOB type, so
        // there is nothing to compare.
        if (isMariaDb())
            QCOMPARE(columns(fixture, connection, QStringLiteral("ImportReplaceLists")).value(QStringLiteral("Json")),
                     QStringLiteral("mediumblob"));

        QByteArray json("{\"replaceStrings\": [");
        // Each pair ends with a comma, so the closing text adds an empty object to keep the array
        // valid JSON. A pair takes 36 bytes with a one-digit number and 42 with a four-digit one,
        // which makes 81,804 bytes in total.
        for (int i = 0; i < 2000; ++i)
            json += "{\"key\": \"von " + QByteArray::number(i) + "\", \"value\": \"nach " + QByteArray::number(i) + "\"},";
        json += "{}]}";
        // 65535 bytes is the most a MariaDB BLOB can hold. A shorter text would fit the old column
        // too and prove nothing about the widening.
        QVERIFY(json.size() > 65535);
        OrveloItem row;
        row.setValue(OV_ImportReplaceList_Db_Object::FieldId, QUuid::createUuid());
        row.setValue(OV_ImportReplaceList_Db_Object::FieldName, QStringLiteral("Einheiten"));
        row.setValue(OV_ImportReplaceList_Db_Object::FieldJson, json);
        QVERIFY2(lists.insertItem(row), qPrintable(lists.lastError()));
        const QList<OrveloItem> read =
            lists.select({row.value(OV_ImportReplaceList_Db_Object::FieldId)}, OV_ImportReplaceList_Db_Object::WhereById);
        QCOMPARE(read.size(), 1);
        // Compared byte for byte, so a document cut off at the old limit would not pass.
        QCOMPARE(read.first().value(OV_ImportReplaceList_Db_Object::FieldJson).toByteArray(), json);

        Orvelo_Db_Creator second(connection);
        QVERIFY(second.createTableIfMissing(&lists));
        QVERIFY(second.checkTableFields(&lists));
        // A mediumblob has to count as large enough now, or the column would be redefined on each
        // run.
        QCOMPARE(second.ddlStatements(), QStringList());
    }

    void upgradesAClassSystemTableInItsSchema()
    {
        const QList<Orvelo_DB_BaseObject *> list = availableObjects();
        QVERIFY(!list.isEmpty());
        // Taken by position, so the name is checked right after it.
        Orvelo_DB_BaseObject *table = list.last();
        QCOMPARE(table->tableName(), QStringLiteral("sys_class_system_tu_pr"));
        const OV_TableDef def = table->tableDef();
        // The table is made below with its first column only; with a single declared field nothing
        // would be left to add.
        QVERIFY(def.fields().size() >= 2);
        // The table with its first column only, in the class-system schema
        // (made first, as the controller's run does: an ODBC connection makes
        // it on first use only).
        const OV_SqlField first = def.fields().first();
        QSqlDatabase db = connection.database();
        {
            Orvelo_Db_Creator schema(connection);
            QVERIFY2(schema.createDatabase(), qPrintable(schema.lastError()));
        }
        // classTable gives the name qualified with the schema. With the bare name the table would
        // end up in the main database.
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("CREATE TABLE ") + fixture.classTable(table->tableName())
                                              + QStringLiteral(" (") + fixture.dialect().columnSql(first) + QLatin1Char(')')),
                 QString());

        Orvelo_Db_Creator creator(connection);
        QVERIFY(creator.createTableIfMissing(table));
        QVERIFY(table->usesEclassDatabase());
        QVERIFY2(creator.checkTableFields(table), qPrintable(creator.lastError()));
        const QHash<QString, QString> stored = columns(fixture, connection, table->tableName(), true);
        for (const OV_SqlField &field : def.fields())
            QVERIFY2(stored.contains(field.name()), qPrintable(field.name()));
        QVERIFY(!creator.ddlStatements().isEmpty());
        // Each statement has to name the schema, since an unqualified one would work on the main
        // database. The check of the main database's tables below covers the same rule from the
        // result.
        for (const QString &sql : creator.ddlStatements())
            QVERIFY2(sql.contains(q(fixture.schemaName())), qPrintable(sql));
        QVERIFY(!tables(fixture, connection).contains(table->tableName()));

        // Found in its schema: no CREATE ... IF NOT EXISTS on the next run.
        Orvelo_Db_Creator second(connection);
        QVERIFY(second.createTableIfMissing(table));
        QVERIFY(second.checkTableFields(table));
        QCOMPARE(second.ddlStatements(), QStringList());
    }

    // Two programs starting on a new database at once: both found the
    // class-system table missing, the other one made it and its indexes
    // first. The late creator's CREATE INDEX then fails on a name that is
    // there; that must not stop it. An index that fails for another reason
    // still fails.
    void classSystemTableMadeByAnotherProgramMeanwhile_data()
    {
        // Chooses between the two outcomes: true for an index that is already there, which is
        // tolerated, and false for an index that cannot be made, which is an error.
        QTest::addColumn<bool>("wholeTable");
        QTest::newRow("table and indexes made") << true;
        QTest::newRow("table without the indexed columns") << false;
    }

    void classSystemTableMadeByAnotherProgramMeanwhile()
    {
        QFETCH(bool, wholeTable);
        Orvelo_DB_BaseObject *table = OV_TableObjects::instance(QStringLiteral("sys_class_system"));
        QVERIFY(table);
        table->setConnection(connection);
        // Without a declared index neither case would test anything.
        QVERIFY(!table->tableDef().indexList().isEmpty());
        {
            Orvelo_Db_Creator schema(connection);
            QVERIFY2(schema.createDatabase(), qPrintable(schema.lastError()));
        }
        // Built before the other program's work is played through, which puts it in the position
        // of the program that started at the same time and lost.
        Orvelo_Db_Creator late(connection);
        if (wholeTable) {
            Orvelo_Db_Creator early(connection);
            // For a class-system table this call makes the indexes as well, which is why the
            // failing case below gets an index error from it.
            QVERIFY2(early.createTableIfMissing(table), qPrintable(early.lastError()));
            QVERIFY2(late.createTableIfMissing(table), qPrintable(late.lastError()));
            // Asks for the same indexes once more; names that exist must not turn into a failure
            // here either.
            QVERIFY2(late.createIndex(table), qPrintable(late.lastError()));
        } else {
            // SQLite reads an unknown quoted column as a text constant, so
            // there the index fails on a table holding its name instead.
            const OV_SqlField first = table->tableDef().fields().first();
            // On SQLite tables and indexes share one set of names, so a table called like the
            // first index blocks it. On the other servers the obstacle is the table itself with
            // just its first column: creating it if missing passes, and the index then finds its
            // columns absent.
            const bool sqlite = fixture.expectedKind() == OV_SqlDialect::Sqlite;
            const QString obstacle = sqlite ? table->tableDef().indexList().first().name() : table->tableName();
            QCOMPARE(BackendFixture::exec(connection.database(), QStringLiteral("CREATE TABLE ") + fixture.classTable(obstacle)
                                                                     + QStringLiteral(" (") + fixture.dialect().columnSql(first)
                                                                     + QLatin1Char(')')),
                     QString());
            QVERIFY(!late.createTableIfMissing(table));
            // The message must come from the index step; a failing CREATE TABLE would also return
            // false, but for the wrong reason.
            QVERIFY2(late.lastError().contains(QStringLiteral("create index")), qPrintable(late.lastError()));
        }
    }

    void createsTheClassSystemSchemaWhenMissing()
    {
        // The fixture's schema is there after init(), so on MariaDB it is dropped through a
        // separate server connection to get the state this test is about.
        if (isMariaDb()) {
            QSqlDatabase server = fixture.serverConnection();
            QCOMPARE(BackendFixture::exec(server, QStringLiteral("DROP DATABASE ") + q(fixture.schemaName())), QString());
            BackendFixture::drop(server);
        }
        Orvelo_Db_Creator creator(connection);
        QVERIFY2(creator.createDatabase(), qPrintable(creator.lastError()));
        if (isMariaDb()) {
            // A single statement is expected, the creation of the schema. The other back ends are
            // only required to succeed.
            QCOMPARE(creator.ddlStatements().size(), 1);
            // The collation is read from the server because tables made later inherit it.
            // utf8mb4_bin compares by character code, so names that differ in case stay different.
            QCOMPARE(BackendFixture::scalar(connection.database(),
                                            QStringLiteral("SELECT DEFAULT_COLLATION_NAME FROM INFORMATION_SCHEMA.SCHEMATA "
                                                           "WHERE SCHEMA_NAME=?"),
                                            {fixture.schemaName()})
                         .toString(),
                     QStringLiteral("utf8mb4_bin"));
        }
        // There now: nothing to do.
        Orvelo_Db_Creator second(connection);
        // Calling it on a complete database must succeed without a statement, because a run starts
        // with this step each time.
        QVERIFY(second.createDatabase());
        QCOMPARE(second.ddlStatements(), QStringList());
    }

    void columnLengths_data()
    {
        // The columns are the type text as the server reports it, the declared type, the declared
        // length and whether the column must be widened.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("tooShort");
        // 20 is read from the text and is less than the declared 50, so the column is too short.
        QTest::newRow("varchar shorter") << "varchar(20)" << int(QMetaType::QString) << 50 << true;
        // The comparison is strict: 50 against 50 needs no change, and neither does the longer
        // column in the next row.
        QTest::newRow("varchar equal") << "varchar(50)" << int(QMetaType::QString) << 50 << false;
        QTest::newRow("varchar longer") << "varchar(255)" << int(QMetaType::QString) << 50 << false;
        // No number in the stored type and a declared length of -1 leave nothing to compare.
        QTest::newRow("no digits") << "datetime" << int(QMetaType::QDateTime) << -1 << false;
        QTest::newRow("uuid") << "binary(16)" << int(QMetaType::QUuid) << -1 << false;
        // An integer's display width is no length: not redefined on every run.
        QTest::newRow("int width") << "int(11)" << int(QMetaType::Int) << 20 << false;
        // 18 is compared with 20 and found too short; the 6 after the comma plays no part.
        QTest::newRow("first digits count") << "decimal(18,6)" << int(QMetaType::QString) << 20 << true;
        // Without a number the stored length is unknown, and an unknown length is not taken as too
        // short.
        QTest::newRow("server without length") << "nvarchar" << int(QMetaType::QString) << 50 << false;
    }

    void columnLengths()
    {
        QFETCH(QString, stored);
        QFETCH(int, type);
        QFETCH(int, length);
        QFETCH(bool, tooShort);
        // The decision needs just the type text and a field description, so no table is created.
        OV_SqlField field;
        field.setName(QStringLiteral("C"));
        field.setMetaType(QMetaType(type));
        field.setLength(length);
        Orvelo_Db_Creator creator(connection);
        QCOMPARE(creator.isColumnTooShort(stored, field), tooShort);
    }

    // Byte columns: a size class below the declared one is widened (the
    // declared class differs per back end: SQLite has one).
    void blobSizes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("tooShortOnMariaDb");
        // The same stored type is enough or not depending on the declared length: blob is too
        // small for 128 but sufficient where no length is declared, as in the last row.
        QTest::newRow("blob for a large document") << "blob" << 128 << true;
        // The type name is compared without regard to case.
        QTest::newRow("upper case") << "BLOB" << 128 << true;
        QTest::newRow("mediumblob for a large document") << "mediumblob" << 128 << false;
        QTest::newRow("longblob for a large document") << "longblob" << 128 << false;
        QTest::newRow("blob for a small one") << "blob" << -1 << false;
    }
    void blobSizes()
    {
        QFETCH(QString, stored);
        QFETCH(int, length);
        QFETCH(bool, tooShortOnMariaDb);
        OV_SqlField field;
        field.setName(QStringLiteral("C"));
        field.setMetaType(QMetaType(QMetaType::QByteArray));
        field.setLength(length);
        Orvelo_Db_Creator creator(connection);
        const bool mariaDb = connection.dialectKind() == OV_SqlDialect::MySql;
        // Off MariaDB the expectation is false for each row, whatever the data column says.
        QCOMPARE(creator.isColumnTooShort(stored, field), mariaDb && tooShortOnMariaDb);
    }

    void failures()
    {
        // Built before ConfigGroups is created by hand below. A creator made afterwards would find
        // the table and return true, as upgradesAnOlderTable shows, and no error would arise.
        Orvelo_Db_Creator creator(connection);
        // A null object is refused with a message, and the same creator can still be used for the
        // next case.
        QVERIFY(!creator.createTableIfMissing(nullptr));
        QVERIFY(creator.lastError().startsWith(QStringLiteral("no table object for")));

        // A table made behind the creator's back: its CREATE TABLE fails and
        // says which table and statement.
        Orvelo_DB_BaseObject *groups = OV_TableObjects::instance(QStringLiteral("ConfigGroups"));
        QVERIFY(groups);
        groups->setConnection(connection);
        QCOMPARE(BackendFixture::exec(connection.database(),
                                      QStringLiteral("CREATE TABLE ") + q(QStringLiteral("ConfigGroups")) + QStringLiteral(" (x integer)")),
                 QString());
        QVERIFY(!creator.createTableIfMissing(groups));
        // The message now begins with the table name, so the text of the earlier failure has been
        // replaced.
        QVERIFY2(creator.lastError().startsWith(QStringLiteral("ConfigGroups  ")), qPrintable(creator.lastError()));
        // Matched letter for letter with the creator's message; the two texts have to be changed
        // together.
        QVERIFY(creator.lastError().contains(QStringLiteral("SQL-Satement: CREATE TABLE")));
    }

    void refusesNamesThatAreNoIdentifiers()
    {
        // A declared table whose column name would change the statement.
        const QString name = QStringLiteral("SchemaBadColumns");
        // The registry lives as long as the process, so the definition is filed only if it is not
        // there yet.
        if (!OV_TableDefRegistry::contains(name)) {
            OV_TableDef def;
            def.setTableName(name);
            def.addPrimaryKeyField(QStringLiteral("Id"), 1, QMetaType::Int);
            def.addField(QStringLiteral("x integer); DROP TABLE ConfigGroups; --"), 2, QMetaType::Int);
            OV_TableDefRegistry::insert(name, def);
        }
        // A generic table object that gets its columns from the definition alone, without a class
        // of its own.
        OV_DynamicDbObject table;
        table.setTableDef(OV_TableDefRegistry::value(name));
        table.setConnection(connection);
        Orvelo_Db_Creator creator(connection);
        // The refusal has to come before anything is sent: the statement list stays empty and the
        // catalogue shows no table.
        QVERIFY(!creator.createTableIfMissing(&table));
        QVERIFY2(creator.lastError().contains(QStringLiteral("not a plain identifier")), qPrintable(creator.lastError()));
        QCOMPARE(creator.ddlStatements(), QStringList());
        QVERIFY(!tables(fixture, connection).contains(name));
    }

    void dropsTheTables()
    {
        const QList<Orvelo_DB_BaseObject *> list = availableObjects();
        QVERIFY(!list.isEmpty());
        {
            Orvelo_Db_Creator creator(connection);
            QVERIFY2(runOn(creator, list), qPrintable(creator.lastError()));
        }
        QVERIFY(!tables(fixture, connection).isEmpty());
        // The new creator gets no list of tables and has to find them itself. ConfigItems refers
        // to ConfigGroups, so the foreign keys must not stop the dropping.
        Orvelo_Db_Creator dropper(connection);
        QVERIFY2(dropper.dropTables(), qPrintable(dropper.lastError()));
        QCOMPARE(tables(fixture, connection), QSet<QString>());

        // Nothing left to drop: true, no statement, no message.
        Orvelo_Db_Creator again(connection);
        // An empty database is a normal case, not an error, so dropping can be repeated.
        QVERIFY(again.dropTables());
        QCOMPARE(again.ddlStatements(), QStringList());
        QCOMPARE(again.lastError(), QString());
    }

    void keyColumnsRefuseNull()
    {
        const QList<Orvelo_DB_BaseObject *> list = availableObjects();
        QVERIFY(!list.isEmpty());
        // The key columns must be declared NOT NULL explicitly: SQLite accepts NULL in a primary
        // key that is not an integer row id, and it treats NULLs as distinct, so keyless rows
        // could pile up.
        Orvelo_Db_Creator creator(connection);
        QVERIFY2(runOn(creator, list), qPrintable(creator.lastError()));
        // Two rows without a key: neither may be stored.
        const QString insert = QStringLiteral("INSERT INTO ") + q(QStringLiteral("ConfigGroups")) + QStringLiteral(" (")
                               + q(QStringLiteral("Id")) + QLatin1Char(',') + q(QStringLiteral("Name"))
                               + QStringLiteral(") VALUES (NULL,?)");
        // The check is reversed here: exec() returns an error text, so a non-empty result is the
        // pass.
        for (const QString &name : {QStringLiteral("first \U0001F511"), QStringLiteral("second")})
            QVERIFY2(!BackendFixture::exec(connection.database(), insert, {name}).isEmpty(), qPrintable(name));
        QCOMPARE(rowCount(fixture, connection, QStringLiteral("ConfigGroups")), 0);
    }

    void sqliteStaysConsistent()
    {
        if (fixture.backend() != BackendFixture::Sqlite)
            QSKIP("SQLite only");
        const QList<Orvelo_DB_BaseObject *> list = availableObjects();
        QVERIFY(!list.isEmpty());
        Orvelo_Db_Creator creator(connection);
        QVERIFY2(runOn(creator, list), qPrintable(creator.lastError()));
        QSqlDatabase db = connection.database();
        QCOMPARE(BackendFixture::scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QVERIFY(!BackendFixture::scalar(db, QStringLiteral("PRAGMA foreign_key_check")).isValid());
    }
};

// The data-definition texts for SQL Server, which no test server runs here.
class TestSqlServerDdl : public QObject
{
    Q_OBJECT

    const OV_SqlDialect &sqlServer() const { return OV_SqlDialect::dialect(OV_SqlDialect::SqlServer); }

    // "table ON-DELETE ON-UPDATE" of each foreign-key clause, in order.
    static QStringList foreignKeyActions(const QString &create)
    {
        // Captures the referenced table and the two actions. The actions are matched as briefly as
        // possible up to a comma or the closing bracket at the end of the statement, so REFERENCES
        // "CpA" ("Id") ON DELETE CASCADE ON UPDATE CASCADE becomes "CpA CASCADE CASCADE".
        static const QRegularExpression clause(
            QStringLiteral("REFERENCES \"([^\"]+)\" \\([^)]*\\) ON DELETE ([A-Z ]+?) ON UPDATE ([A-Z ]+?)(?=,|\\)$)"));
        QStringList result;
        // The matches come in the order of the text, which the expected lists depend on.
        for (auto it = clause.globalMatch(create); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            result << match.captured(1) + QLatin1Char(' ') + match.captured(2) + QLatin1Char(' ') + match.captured(3);
        }
        return result;
    }

    // Files a small definition with an integer Id as key and one integer column per foreign key.
    // For CpE the field numbers are Id 1, BId 2, CId 3 and AId 4. Only the first column of a key
    // is added, so keys given here must have one column.
    static void addTable(const QString &name, const QList<OV_ForeignKeyDef> &keys)
    {
        OV_TableDef def;
        def.setTableName(name);
        def.addPrimaryKeyField(QStringLiteral("Id"), 1, QMetaType::Int);
        int id = 2;
        for (const OV_ForeignKeyDef &key : keys) {
            def.addField(key.fields().first(), id++, QMetaType::Int);
            def.addForeignKey(key);
        }
        OV_TableDefRegistry::insert(name, def);
    }

    // The referenced column is fixed to Id, the primary key that addTable gives each table.
    static OV_ForeignKeyDef key(const char *column, const char *table, int onDelete, int onUpdate)
    {
        return OV_ForeignKeyDef(QString::fromLatin1(column), QString::fromLatin1(table), QStringLiteral("Id"),
                                onDelete, onUpdate);
    }

    // CpB and CpC cascade from CpA; CpD from CpB; CpE from CpB, CpC and CpA;
    // CpF from CpE and CpA; CpG and CpH from each other; CpSelf from CpA and
    // from itself.
    static void registerCascadeTables()
    {
        // The definitions must be filed before a statement is generated, because following a
        // cascade beyond the next table needs the definitions of the tables in between. CpG can
        // name CpH here although CpH is filed one line later.
        const int cascade = OV_SqlDialect::Cascade;
        addTable(QStringLiteral("CpA"), {});
        addTable(QStringLiteral("CpB"), {key("AId", "CpA", cascade, cascade)});
        addTable(QStringLiteral("CpC"), {key("AId", "CpA", cascade, cascade)});
        addTable(QStringLiteral("CpD"), {key("BId", "CpB", cascade, cascade)});
        addTable(QStringLiteral("CpE"), {key("BId", "CpB", cascade, cascade), key("CId", "CpC", cascade, cascade),
                                         key("AId", "CpA", cascade, OV_SqlDialect::NoAction)});
        addTable(QStringLiteral("CpF"), {key("EId", "CpE", OV_SqlDialect::SetNull, OV_SqlDialect::NoAction),
                                         key("AId", "CpA", cascade, cascade)});
        addTable(QStringLiteral("CpG"), {key("HId", "CpH", cascade, cascade)});
        addTable(QStringLiteral("CpH"), {key("GId", "CpG", cascade, cascade), key("AId", "CpA", cascade, cascade)});
        addTable(QStringLiteral("CpSelf"), {key("AId", "CpA", cascade, cascade), key("ParentId", "CpSelf", cascade, cascade)});
        // The class-system tables file their definitions when made.
        for (const char *name : {"sys_class_system", "sys_class_system_classes", "sys_class_system_keywords",
                                 "sys_class_class_x_keyword"})
            OV_TableObjects::instance(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void configTablesAndHistory()
    {
        Orvelo_DB_BaseObject *items = OV_TableObjects::instance(QStringLiteral("ConfigItems"));
        QVERIFY(items);
        const OV_TableDef def = items->tableDef();
        // The empty string is the schema: without one the table name is not qualified and no
        // existence check is put in front.
        const QString create = OV_DdlBuilder(def, QStringLiteral("ConfigItems"), QString(), sqlServer()).createTableSql();
        QVERIFY2(create.startsWith(QStringLiteral("CREATE TABLE \"ConfigItems\" (\"Id\" uniqueidentifier")), qPrintable(create));
        QVERIFY2(create.contains(QStringLiteral("\"Name\" nvarchar(60)")), qPrintable(create));
        // Key columns say NOT NULL themselves, whatever the column declares.
        QVERIFY2(create.contains(QStringLiteral("\"Id\" uniqueidentifier not null,")), qPrintable(create));
        QVERIFY2(create.contains(QStringLiteral("\"GroupId\" uniqueidentifier not null,")), qPrintable(create));
        QVERIFY2(create.contains(QStringLiteral("\"ConfigData\" VARBINARY(MAX)")), qPrintable(create));
        QVERIFY2(create.contains(QStringLiteral("PRIMARY KEY (\"Id\",\"GroupId\")")), qPrintable(create));
        QVERIFY2(create.contains(QStringLiteral("REFERENCES \"ConfigGroups\" (\"Id\") ON DELETE CASCADE ON UPDATE CASCADE")),
                 qPrintable(create));

        // Derived from the main definition, so a new column in ConfigItems reaches its history
        // too.
        const OV_TableDef historyDef = OV_DdlBuilder::historyDefinition(def, QStringLiteral("ConfigItems"), false);
        const OV_DdlBuilder history(historyDef, QStringLiteral("ConfigItemshistory"), QString(), sqlServer());
        const QString historyCreate = history.createTableSql();
        QVERIFY2(historyCreate.contains(QStringLiteral("\"ChangeDate\" datetime2(3)")), qPrintable(historyCreate));
        // One row of the main table can have many history rows with the same Id and GroupId;
        // ChangeId joins the key to tell them apart.
        QVERIFY2(historyCreate.contains(QStringLiteral("PRIMARY KEY (\"Id\",\"GroupId\",\"ChangeId\")")), qPrintable(historyCreate));
        // With a cascading foreign key, deleting a group would delete the history of its items as
        // well.
        QVERIFY2(!historyCreate.contains(QStringLiteral("FOREIGN KEY")), qPrintable(historyCreate));
        // The index names start with the main table's name, while the indexes themselves are on
        // the history table.
        QCOMPARE(history.createIndexSql(),
                 (QStringList{QStringLiteral("CREATE INDEX \"ConfigItems_changes_idx\" ON \"ConfigItemshistory\" (\"Id\" ASC,\"GroupId\" ASC)"),
                              QStringLiteral("CREATE INDEX \"ConfigItems_changeid_idx\" ON \"ConfigItemshistory\" (\"ChangeId\" ASC)")}));
    }

    // SQL Server rejects a table when cascades can reach it from one table by several paths or in
    // a cycle. The rows therefore list which keys keep their cascade and which are written as NO
    // ACTION, in the order the keys are declared.
    void cascadePaths_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("keys"); // referenced table, ON DELETE, ON UPDATE; per key
        // Called here because data functions run before the tests that use their rows.
        registerCascadeTables();
        // CpA leads to CpB and on to CpD, but there is just one way, so a chain alone costs no
        // cascade.
        QTest::newRow("one path each") << "CpD" << QStringList{QStringLiteral("CpB CASCADE CASCADE")};
        // CpA reached through CpB already: the second path and the direct key lose their cascade.
        QTest::newRow("diamond") << "CpE"
                                 << QStringList{QStringLiteral("CpB CASCADE CASCADE"), QStringLiteral("CpC NO ACTION NO ACTION"),
                                                QStringLiteral("CpA NO ACTION NO ACTION")};
        // SET NULL cascades too; delete and update paths are counted apart.
        QTest::newRow("set null and update paths")
            << "CpF"
            << QStringList{QStringLiteral("CpE SET NULL NO ACTION"), QStringLiteral("CpA NO ACTION CASCADE")};
        // The key to CpA keeps its cascade; the one to the table itself is a cycle of length one
        // and loses both actions.
        QTest::newRow("self reference") << "CpSelf"
                                        << QStringList{QStringLiteral("CpA CASCADE CASCADE"), QStringLiteral("CpSelf NO ACTION NO ACTION")};
        // A cycle of two tables: neither side cascades into the other.
        QTest::newRow("cycle, one side") << "CpG" << QStringList{QStringLiteral("CpH NO ACTION NO ACTION")};
        // Only the key that closes the cycle is changed; the one to CpA is a separate path and
        // stays.
        QTest::newRow("cycle, other side")
            << "CpH" << QStringList{QStringLiteral("CpG NO ACTION NO ACTION"), QStringLiteral("CpA CASCADE CASCADE")};
        QTest::newRow("classes") << "sys_class_system_classes"
                                 << QStringList{QStringLiteral("sys_class_system CASCADE CASCADE"),
                                                QStringLiteral("sys_class_system_classes NO ACTION NO ACTION")};
        // The class and keyword tables are both reached from sys_class_system, which the first key
        // already covers, so the two later keys give up their cascade.
        QTest::newRow("class keywords") << "sys_class_class_x_keyword"
                                        << QStringList{QStringLiteral("sys_class_system CASCADE CASCADE"),
                                                       QStringLiteral("sys_class_system_classes NO ACTION NO ACTION"),
                                                       QStringLiteral("sys_class_system_keywords NO ACTION NO ACTION")};
    }

    void cascadePaths()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, keys);
        // Looked up by name in the registry; the next check fails if the name was not filed or has
        // no keys.
        const OV_TableDef def = OV_TableDefRegistry::value(table);
        QVERIFY(!def.foreignKeys().isEmpty());
        const QString create = OV_DdlBuilder(def, table, QString(), sqlServer()).createTableSql();
        // In the CpF row the delete path runs over CpE and CpB to CpA, so the direct key gives up
        // ON DELETE. CpE passes on no updates, which leaves that key as the sole update path, and
        // it keeps ON UPDATE CASCADE.
        QCOMPARE(foreignKeyActions(create), keys);
        // Servers that take several paths keep every cascade as declared.
        const QString mysql = OV_DdlBuilder(def, table, QString(), OV_SqlDialect::dialect(OV_SqlDialect::MySql)).createTableSql();
        for (const OV_ForeignKeyDef &key : def.foreignKeys()) {
            // Keys declared with another delete action, such as SET NULL in CpF, are passed over.
            // The expected text uses backticks, the quote character of MySQL.
            if (key.onDelete() == OV_SqlDialect::Cascade)
                QVERIFY2(mysql.contains(QStringLiteral("REFERENCES `") + key.referenceTable() + QStringLiteral("` (`")
                                        + key.referenceField(key.fields().first()) + QStringLiteral("`) ON DELETE CASCADE")),
                         qPrintable(mysql));
        }
    }

    void classSystemTableIsCreatedOnlyWhenMissing()
    {
        OV_TableDef def;
        def.setTableName(QStringLiteral("sys_class_system_test"));
        def.addPrimaryKeyField(QStringLiteral("Id"), 1, QMetaType::Int);
        // Naming a schema changes the statement in two ways: the table name is qualified, and the
        // creation depends on a catalogue query, since SQL Server has no CREATE TABLE IF NOT
        // EXISTS.
        const QString create = OV_DdlBuilder(def, def.tableName(), QStringLiteral("cls"), sqlServer()).createTableSql();
        QVERIFY2(create.startsWith(QStringLiteral("IF NOT EXISTS (SELECT 1 FROM INFORMATION_SCHEMA.TABLES WHERE "
                                                  "TABLE_SCHEMA=N'cls' AND TABLE_NAME=N'sys_class_system_test') "
                                                  "CREATE TABLE \"cls\".\"sys_class_system_test\"")),
                 qPrintable(create));
    }

    void upgradeStatements()
    {
        OV_SqlField name;
        name.setName(QStringLiteral("Name"));
        name.setMetaType(QMetaType(QMetaType::QString));
        name.setLength(100);
        OV_SqlField flag;
        flag.setName(QStringLiteral("Active"));
        flag.setMetaType(QMetaType(QMetaType::Bool));
        // The default true is written as 1, because a bit column takes a number.
        flag.setDefaultValue(true);
        // All missing columns in one statement; a widening per column, without DEFAULT.
        QCOMPARE(sqlServer().addColumnsSql(QString(), QStringLiteral("T"), {name, flag}),
                 QStringList{QStringLiteral("ALTER TABLE \"T\" ADD \"Name\" nvarchar(100),\"Active\" bit DEFAULT 1")});
        // The schema given here appears in front of the table name, while the empty one above
        // leaves "T" unqualified.
        QCOMPARE(sqlServer().modifyColumnSql(QStringLiteral("cls"), QStringLiteral("T"), name),
                 QStringLiteral("ALTER TABLE \"cls\".\"T\" ALTER COLUMN \"Name\" nvarchar(100)"));
    }
};

// The .moc file has to be included at the end because classes with Q_OBJECT are defined in this
// source file and not in a header.
IV_TEST_CLASS(TestSchemaCreator)
IV_TEST_CLASS(TestSqlServerDdl)
#include "tst_schema_creator.moc"
