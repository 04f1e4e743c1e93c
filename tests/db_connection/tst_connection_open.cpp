/*
 * Opens, breaks, copies and clones Orvelo_DB_Connection handles and checks the state, the error
 * text and the session behind them. Tests that need a working connection get a new one from the
 * shared fixture; those about failures and unopened handles build their own. Tables made by one
 * test stay in the fixture's database, so probe tables carry different names. Three tests kill or
 * watch the server session and skip themselves unless the run goes through QMYSQL. Calling
 * database() is more than a getter there: it may reopen a lost session and thereby fail a
 * transaction in progress.
 */
#include "TestMain.h"

#include "BackendFixture.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_Connection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

// Opening the connection on the back end of the run: both databases, the
// class-system schema on each, failures, keep-alive, duplicate keys, sharing
// and cloning of handles, the background connect task.
class TestConnectionOpen : public QObject
{
    Q_OBJECT

    BackendFixture fixture;

    // Asks for the back end, not the server: the ODBC run uses the same MariaDB user variable, yet
    // its connection does not check the session before use.
    static bool isMariaDbThroughQMySql() { return BackendFixture::backend() == BackendFixture::MariaDb; }

private Q_SLOTS:
    void initTestCase() { fixture.setUp(QStringLiteral("open")); }
    void cleanupTestCase() { fixture.tearDown(); }
    void init() { IV_REQUIRE_BACKEND(fixture); }

    void opensBothDatabases()
    {
        Orvelo_DB_Connection connection = fixture.open();
        QVERIFY2(connection.isOpen(), qPrintable(connection.lastError()));
        QCOMPARE(connection.state(), int(Orvelo_DB_Connection::Connected));
        QVERIFY(connection.isConnected());
        QVERIFY(connection.lastError().isEmpty());
        QCOMPARE(connection.driverName(), fixture.qtDriverName());
        QCOMPARE(connection.dialectKind(), fixture.expectedKind());
        QCOMPARE(connection.schemaName(), fixture.schemaName());
        QVERIFY(!connection.serverVersion().isEmpty());

        // The class-system database is a second Qt connection with a name of its own, reached
        // through the same handle.
        QSqlDatabase &eclass = connection.eclassDatabase();
        QVERIFY2(eclass.isOpen(), qPrintable(connection.lastError()));
        QVERIFY(!connection.eclassConnectionName().isEmpty());
        QVERIFY(connection.eclassConnectionName() != connection.connectionName());
    }

    // A class-system table made on the class-system connection is the same
    // table under its qualified name on the main connection, and the
    // class-system connection knows it by both names.
    void classSystemTablesOnBothConnections()
    {
        Orvelo_DB_Connection connection = fixture.open();
        QSqlDatabase &eclass = connection.eclassDatabase();
        QVERIFY2(eclass.isOpen(), qPrintable(connection.lastError()));
        QCOMPARE(BackendFixture::exec(eclass, QStringLiteral("CREATE TABLE sys_class_probe (n INTEGER)")), QString());
        // Inserts under the qualified name on the class-system connection, while the table was
        // created there under its short name. The value 7 then has to come back through the main
        // connection and under the short name.
        QCOMPARE(BackendFixture::exec(eclass, QStringLiteral("INSERT INTO %1 (n) VALUES (?)")
                                                  .arg(fixture.classTable(QStringLiteral("sys_class_probe"))),
                                      {7}),
                 QString());

        const QString qualified = QStringLiteral("SELECT n FROM ") + fixture.classTable(QStringLiteral("sys_class_probe"));
        QCOMPARE(BackendFixture::scalar(connection.database(), qualified).toInt(), 7);
        QCOMPARE(BackendFixture::scalar(eclass, QStringLiteral("SELECT n FROM sys_class_probe")).toInt(), 7);
        // The table is the schema's, not the main database's.
        const QString columns = fixture.dialect().columnsQuery();
        QVERIFY(BackendFixture::scalar(connection.database(), columns, {QStringLiteral("sys_class_probe"), fixture.schemaName()})
                    .isValid());
        QVERIFY(!BackendFixture::scalar(connection.database(), columns, {QStringLiteral("sys_class_probe"), QString()})
                     .isValid());
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("errorStart");
        QTest::addColumn<QString>("secret");
        // The enum values are copied into ints because a row's values must have exactly the type
        // of their column, and the column is declared as int.
        const int idle = Orvelo_DB_Connection::Idle;
        const int failed = Orvelo_DB_Connection::Failed;
        // The text is refused before anything is opened, so the state stays Idle. The error
        // repeats the text with user and password replaced by ***.
        QTest::newRow("no connection text") << "qmysql://u:s3cret-pw@h/db" << idle << "invalid dsn:qmysql://***@h/db"
                                            << "s3cret-pw";
        // Nothing tried the server: the controller shows its general text.
        QTest::newRow("driver not available") << "qnodriver://u:s3cret-pw@h:1/db" << idle << "" << "s3cret-pw";
        switch (BackendFixture::backend()) {
        case BackendFixture::Sqlite:
            QTest::newRow("folder missing") << "sqlite:///iv-no-such-folder/sub/x.sqlite" << failed
                                            << "Database error occurred: " << "";
            break;
        case BackendFixture::MariaDb:
            // The password holds characters with a meaning elsewhere: @ and : separate the parts
            // of a URL, and %1 is a placeholder for QString::arg(). It must reach the server as a
            // wrong password and not break the connection text.
            QTest::newRow("wrong password") << fixture.connectionText(qEnvironmentVariable("IV_MARIADB_USER"),
                                                                      QStringLiteral("wrong@pw:%1"))
                                            << failed << "Database error occurred: " << "wrong@pw:%1";
            break;
        case BackendFixture::Odbc:
            // Here the semicolon and the braces are the delimiters of an ODBC connection string.
            // The start of the error is left empty since only the presence of some text is checked
            // for this row.
            QTest::newRow("wrong password") << fixture.connectionText(qEnvironmentVariable("IV_MARIADB_USER"),
                                                                      QStringLiteral("wrong@pw;{x}"))
                                            << failed << "" << "wrong@pw;{x}";
            break;
        }
    }
    void openFailures()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        QFETCH(QString, errorStart);
        QFETCH(QString, secret);
        Orvelo_DB_Connection connection;
        connection.setSchemaName(fixture.schemaName());
        QVERIFY(!connection.openText(text));
        QVERIFY(!connection.isOpen());
        QCOMPARE(connection.state(), state);
        // An empty errorStart has two meanings, told apart by the state: with Idle there must be
        // no error text at all, with Failed there must be one, whatever its wording.
        if (errorStart.isEmpty() && state == Orvelo_DB_Connection::Idle)
            QVERIFY(connection.lastError().isEmpty());
        else if (errorStart.isEmpty())
            QVERIFY(!connection.lastError().isEmpty());
        else
            QVERIFY2(connection.lastError().startsWith(errorStart), qPrintable(connection.lastError()));
        // The password must not show up in the error, which may be shown to the user. Rows without
        // a password skip the check.
        if (!secret.isEmpty())
            QVERIFY2(!connection.lastError().contains(secret), qPrintable(connection.lastError()));
    }

    // An unopened handle can still be used without harm to the caller: database() gives a closed
    // database and sets an error, newQuery() gives a null pointer, and the state stays Idle.
    void handleNeverOpened()
    {
        Orvelo_DB_Connection connection;
        QVERIFY(!connection.database().isOpen());
        QVERIFY2(connection.lastError().startsWith(QLatin1String("Database error occurred: ")),
                 qPrintable(connection.lastError()));
        std::unique_ptr<QSqlQuery> query(connection.newQuery());
        QVERIFY(!query);
        QCOMPARE(connection.state(), int(Orvelo_DB_Connection::Idle));
    }

    void newQueryRunsOnTheMainDatabase()
    {
        Orvelo_DB_Connection connection = fixture.open();
        // The caller owns the query that newQuery() returns, hence the unique_ptr. Declared after
        // the connection, it is destroyed before it.
        std::unique_ptr<QSqlQuery> query(connection.newQuery());
        QVERIFY(query);
        QVERIFY2(query->exec(QStringLiteral("SELECT 1")), qPrintable(query->lastError().text()));
        QVERIFY(query->next());
        QCOMPARE(query->value(0).toInt(), 1);
    }

    // The server dropped the session: the next use reopens it.
    void keepAliveReopensAfterServerDroppedSession()
    {
        if (!isMariaDbThroughQMySql())
            QSKIP("only QMYSQL checks its session before use");
        Orvelo_DB_Connection connection = fixture.open();
        const QVariant before = BackendFixture::scalar(connection.database(), QStringLiteral("SELECT CONNECTION_ID()"));
        QCOMPARE(fixture.killSession(connection), QString());
        // This call does the reopening. CONNECTION_ID() differs for each server session, so a
        // changed value proves that a new session answers and not the old one.
        QSqlDatabase &db = connection.database();
        QVERIFY2(db.isOpen(), qPrintable(connection.lastError()));
        const QVariant after = BackendFixture::scalar(db, QStringLiteral("SELECT CONNECTION_ID()"));
        QVERIFY(after.isValid());
        QVERIFY(after != before);
    }

    // A session in steady use is not asked again on each use: handing the
    // database out runs nothing on the server.
    void steadyUseAsksTheServerNothing()
    {
        if (!isMariaDbThroughQMySql())
            QSKIP("only QMYSQL checks its session before use");
        Orvelo_DB_Connection connection = fixture.open();
        // The counter belongs to the session and includes the statement that reads it, so both
        // reads have to run on the same connection.
        const QString questions = QStringLiteral(
            "SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME = 'QUESTIONS'");
        const qlonglong before = BackendFixture::scalar(connection.database(), questions).toLongLong();
        for (int use = 0; use < 3; ++use)
            QVERIFY(connection.database().isOpen());
        const qlonglong after = BackendFixture::scalar(connection.database(), questions).toLongLong();
        // If handing out the database ran a statement, the three uses in the loop and the one for
        // the second read would count as well, and the difference would be 5.
        QCOMPARE(after - before, 1); // the second read
    }

    // The server rolled back what the lost session wrote; what runs on the
    // new session inside the same scope must not stand on its own.
    void reopenInsideTransactionFailsIt()
    {
        if (!isMariaDbThroughQMySql())
            QSKIP("only QMYSQL checks its session before use");
        Orvelo_DB_Connection connection = fixture.open();
        // Created before the scope opens, because CREATE TABLE commits implicitly on MariaDB and
        // would end the transaction.
        QCOMPARE(BackendFixture::exec(connection.database(), QStringLiteral("CREATE TABLE reopen_probe (n INTEGER)")),
                 QString());
        {
            // The scope has a block of its own so that it is closed before the rows are counted.
            OV_TransactionScope scope(connection);
            QVERIFY(scope.ok());
            QCOMPARE(BackendFixture::exec(connection.database(), QStringLiteral("INSERT INTO reopen_probe VALUES (1)")),
                     QString());
            QCOMPARE(fixture.killSession(connection), QString());
            // Reopening the session is what marks the scope as failed. The second insert still
            // runs without an error on the new session, so its success says nothing; ok() and
            // end() carry the failure.
            QSqlDatabase &db = connection.database();
            QVERIFY(db.isOpen());
            QVERIFY(!scope.ok());
            QCOMPARE(BackendFixture::exec(db, QStringLiteral("INSERT INTO reopen_probe VALUES (2)")), QString());
            QVERIFY(!scope.end());
        }
        // Row 1 was lost with the killed session and row 2 is undone with the failed scope, which
        // leaves 0. The depth is back at 0 too, so a later scope on this connection starts as an
        // outermost one.
        QCOMPARE(BackendFixture::scalar(connection.database(), QStringLiteral("SELECT COUNT(*) FROM reopen_probe")).toInt(), 0);
        QCOMPARE(OV_TransactionScope::depth(connection.connectionName()), 0);
    }

    void duplicateKeyErrors_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("kind");
        QTest::newRow("same key again") << "INSERT INTO dup_probe (k) VALUES (1)" << int(Orvelo_DB_Connection::DuplicateKeyError);
        // The two failures that are not duplicates make sure that not just any failed insert is
        // reported as a duplicate key.
        QTest::newRow("unknown table") << "INSERT INTO dup_missing (k) VALUES (1)" << int(Orvelo_DB_Connection::OtherError);
        QTest::newRow("unknown column") << "INSERT INTO dup_probe (nope) VALUES (1)" << int(Orvelo_DB_Connection::OtherError);
    }
    void duplicateKeyErrors()
    {
        QFETCH(QString, statement);
        QFETCH(int, kind);
        Orvelo_DB_Connection connection = fixture.open();
        QSqlDatabase &db = connection.database();
        // The table outlives the data row that created it. IF NOT EXISTS, the delete and the fresh
        // insert give each row the same start: a single record with key 1.
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS dup_probe (k INTEGER PRIMARY KEY)")),
                 QString());
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("DELETE FROM dup_probe")), QString());
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("INSERT INTO dup_probe (k) VALUES (1)")), QString());
        QSqlQuery query(db);
        QVERIFY(!query.exec(statement));
        // The code is the driver's native one, whose values depend on the back end; the connection
        // turns it into a kind that is the same on all of them.
        QCOMPARE(connection.isDuplicateKeyError(query.lastError().nativeErrorCode()), kind);
    }

    // Copying a handle copies no settings. A change through one copy shows in the other, so code
    // that needs a connection of its own has to call cloneConnection().
    void copiesShareTheirSettings()
    {
        Orvelo_DB_Connection first = fixture.open();
        Orvelo_DB_Connection second = first;
        QVERIFY(second.sharesDataWith(first));
        second.setDatabaseName(QStringLiteral("changed"));
        QCOMPARE(first.databaseName(), QStringLiteral("changed"));
        first = second; // the same data: nothing changes
        QVERIFY(first.sharesDataWith(second));
        QCOMPARE(first.connectionName(), second.connectionName());
    }

    void clonesAreConnectionsOfTheirOwn()
    {
        Orvelo_DB_Connection main = fixture.open();
        const QString mainName = main.connectionName();
        const QString classTable = fixture.classTable(QStringLiteral("sys_class_clone_probe"));
        // Created on the class-system connection and read further down through the clone's main
        // database, which works only if the clone's session knows the class-system schema.
        QCOMPARE(BackendFixture::exec(main.eclassDatabase(),
                                      QStringLiteral("CREATE TABLE %1 (n INTEGER)").arg(classTable)),
                 QString());
        QString firstClone;
        QString secondClone;
        {
            // Starts as a copy that shares its data with `main`. cloneConnection() then detaches
            // this handle and gives it a new connection, while `main` keeps its name and session.
            Orvelo_DB_Connection worker = main;
            firstClone = worker.cloneConnection();
            QCOMPARE(firstClone.size(), 36);
            QVERIFY(!worker.sharesDataWith(main));
            QCOMPARE(worker.connectionName(), firstClone);
            QCOMPARE(main.connectionName(), mainName);
            QVERIFY(worker.database().isOpen());
            // Cloning again moves the worker on to another connection. The first clone stays
            // registered with Qt, so its name has to be kept for the removal at the end.
            secondClone = worker.cloneConnection();
            QVERIFY(!secondClone.isEmpty());
            QVERIFY(secondClone != firstClone);
            QVERIFY(QSqlDatabase::contains(firstClone));
            // The clone's session is set up like the main one.
            QCOMPARE(BackendFixture::exec(worker.database(), QStringLiteral("SELECT COUNT(*) FROM ") + classTable),
                     QString());
        }
        QVERIFY(main.database().isOpen());
        // Done after the block, when the worker handle is gone: Qt expects a connection to be out
        // of use when it is removed. The names returned by cloneConnection() are what the caller
        // needs for this.
        QSqlDatabase::removeDatabase(firstClone);
        QSqlDatabase::removeDatabase(secondClone);
        QVERIFY(!QSqlDatabase::contains(firstClone));
    }

    // There is nothing to clone, so the name comes back empty and no connection is left registered
    // with Qt.
    void cloneOfUnopenedHandleGivesNoName()
    {
        Orvelo_DB_Connection connection;
        const QStringList before = QSqlDatabase::connectionNames();
        QCOMPARE(connection.cloneConnection(), QString());
        QCOMPARE(QSqlDatabase::connectionNames(), before);
    }

    void connectTaskDeliversOpenedCopy()
    {
        Orvelo_DB_Connection connection;
        connection.setSchemaName(fixture.schemaName());
        QFuture<Orvelo_DB_Connection> task = connection.runConnectTask(fixture.connectionText());
        // A second task on a handle that is already connecting is refused: its future is canceled
        // and finished at once, so waiting on it cannot block. It carries no result, so check
        // isCanceled() before asking for one.
        QFuture<Orvelo_DB_Connection> refused = connection.runConnectTask(fixture.connectionText());
        QVERIFY(refused.isCanceled());
        QVERIFY(refused.isFinished());
        task.waitForFinished();
        // The count is checked first because result() needs a future that holds a result.
        QCOMPARE(task.resultCount(), 1);
        Orvelo_DB_Connection opened = task.result();
        QVERIFY2(opened.isOpen(), qPrintable(opened.lastError()));
        // The delivered handle shares its data with the one that started the task, which is why
        // the original is Connected without being assigned to.
        QVERIFY(opened.sharesDataWith(connection));
        QCOMPARE(connection.state(), int(Orvelo_DB_Connection::Connected));
    }

    // A refused text still delivers a result, a handle that is not open. The state ends as Failed
    // here, whereas openText() leaves a handle Idle for a text it refuses; either way it does not
    // stay in the connecting state.
    void connectTaskEndsConnectingOnBadText()
    {
        Orvelo_DB_Connection connection;
        QFuture<Orvelo_DB_Connection> task = connection.runConnectTask(QStringLiteral("not a connection"));
        task.waitForFinished();
        QVERIFY(!task.result().isOpen());
        QCOMPARE(connection.state(), int(Orvelo_DB_Connection::Failed));
        QVERIFY(connection.lastError().startsWith(QLatin1String("invalid dsn:")));
    }
};

// As with any Q_OBJECT class defined in a .cpp, the .moc include below must follow the class
// definition.
IV_TEST_CLASS(TestConnectionOpen)
#include "tst_connection_open.moc"
