/*
 * Tests connecting through ORV_Db_Controller: which signals a connect sends and in what order,
 * what the controller holds afterwards, and how unusual logins and collations are dealt with.
 * connectWith() runs a start function, waits for dbConnected and returns the recorded signals, so
 * that an asynchronous connect can be checked like a plain call. createLogin() makes server
 * accounts and notes them in createdLogins, from which cleanupTestCase() drops them again. Tests
 * that need a certain kind of server skip themselves elsewhere, and the collation check takes a
 * shorter path on SQLite.
 */
#include "TestMain.h"

#include "BackendFixture.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TableObjectFactory.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QFutureInterface>
#include <QFutureWatcher>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <QTest>

// The controller connects by the form of the profile's text, installs the
// connection and the dialect of the server behind it, and reports failures
// as error(-1, text) followed by dbConnected(false).
class TestDbController : public QObject
{
    Q_OBJECT

    BackendFixture fixture;

    // The signals of one connect, in the order they came.
    struct Outcome
    {
        // A good connect leaves {"connected"}, a failed one {"error", "not connected"}. Comparing
        // the whole list also catches a signal sent twice.
        QStringList order;
        QString error;
        // Stays 0 when no error signal came, which keeps it apart from the -1 that a failed
        // connect reports.
        int errorId = 0;
    };

    // Everything is hooked up before start() runs, so a connect that fails within the call itself
    // is recorded too.
    Outcome connectWith(ORV_Db_Controller &controller, const std::function<void()> &start)
    {
        Outcome outcome;
        QMetaObject::Connection onError = connect(&controller, &ORV_Db_Controller::error, this,
                                                  [&outcome](int id, const QString &text) {
                                                      outcome.order << QStringLiteral("error");
                                                      outcome.errorId = id;
                                                      outcome.error = text;
                                                  });
        QMetaObject::Connection onConnected = connect(&controller, &ORV_Db_Controller::dbConnected, this,
                                                      [&outcome](bool ok) {
                                                          outcome.order << (ok ? QStringLiteral("connected")
                                                                               : QStringLiteral("not connected"));
                                                      });
        // Connected after the recording slots. Qt calls slots in the order they were connected, so
        // outcome already has its entry when the spy ends the wait.
        QSignalSpy done(&controller, &ORV_Db_Controller::dbConnected);
        start();
        // The signal may have come during start(), and wait() would then wait for a second one. If
        // none comes within 30 s, order lacks its last entry and the caller's comparison fails.
        if (done.isEmpty())
            done.wait(30000);
        // The lambdas write to the local outcome by reference, so a signal arriving after the
        // return must not reach them.
        disconnect(onError);
        disconnect(onConnected);
        return outcome;
    }

    // A login whose user name holds ":" and whose password holds "@" and
    // the other characters that connection texts must carry.
    struct Login
    {
        QString user;
        QString password;
    };
    // Filled by createLogin() and worked through once at the end, so an account lives on after the
    // test that made it.
    QList<Login> createdLogins;

    // A MariaDB string literal: account names and passwords cannot be bound.
    static QString literal(const QString &text)
    {
        QString inner = text;
        // Backslashes are doubled first. a'b then becomes a\'b, as it should. In the other order
        // the backslash added before the quote would be doubled too, giving a\\'b, where the quote
        // ends the literal.
        inner.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
        return QLatin1Char('\'') + inner + QLatin1Char('\'');
    }
    // The host part % lets the account log in from any host. A user ab gives 'ab'@'%'.
    static QString account(const QString &user) { return literal(user) + QStringLiteral("@'%'"); }

    // Returns the collected error texts, empty when the account and its grants were made. The
    // statements go through a separate admin connection, which is dropped on both ways out.
    QString createLogin(const QString &user, const QString &password, const QStringList &databases)
    {
        QSqlDatabase admin = fixture.accountAdminConnection();
        if (!admin.isOpen()) {
            // Read before the drop, while the connection that holds the error is still there.
            const QString error = admin.lastError().text();
            BackendFixture::drop(admin);
            return QStringLiteral("no login that may create logins: ") + error;
        }
        // Noted before CREATE USER runs, so an account is also dropped at the end when a later
        // grant failed. One that was never created does no harm, because of the IF EXISTS in the
        // DROP.
        createdLogins << Login{user, password};
        // Both texts go in through one arg() call, which does not look for markers in what it
        // inserts. With chained calls a user name holding %2 would be taken for the second marker.
        QString error = BackendFixture::exec(admin, QStringLiteral("CREATE USER %1 IDENTIFIED BY %2")
                                                       .arg(account(user), literal(password)));
        for (const QString &database : databases) {
            // The database name is an identifier and is quoted by the dialect, whereas the account
            // is built from string literals.
            error += BackendFixture::exec(admin, QStringLiteral("GRANT ALL PRIVILEGES ON %1.* TO %2")
                                                    .arg(fixture.dialect().quote(database), account(user)));
        }
        BackendFixture::drop(admin);
        return error;
    }

private Q_SLOTS:
    void initTestCase() { fixture.setUp(QStringLiteral("ctrl")); }
    void cleanupTestCase()
    {
        // On SQLite no test creates a login, so the list is empty and no admin connection is asked
        // for. The accounts go before the fixture is torn down, as the admin connection comes from
        // it.
        if (!createdLogins.isEmpty()) {
            QSqlDatabase admin = fixture.accountAdminConnection();
            for (const Login &login : std::as_const(createdLogins))
                BackendFixture::exec(admin, QStringLiteral("DROP USER IF EXISTS ") + account(login.user));
            BackendFixture::drop(admin);
        }
        fixture.tearDown();
    }
    void init() { IV_REQUIRE_BACKEND(fixture); }

    void connectsByTheFormOfTheText()
    {
        ORV_Db_Controller controller;
        controller.setSchemaName(fixture.schemaName());
        // A dialect other than the expected one, so that the connect must set it.
        OV_SqlDialect::setSqlDialect(fixture.expectedKind() == OV_SqlDialect::Sqlite ? OV_SqlDialect::MySql
                                                                                     : OV_SqlDialect::Sqlite);
        const QString text = fixture.connectionText();
        // The counter is static and runs on from test to test, so only the difference across the
        // connect says anything.
        const int parsesBefore = OV_ConnectionText::parseCount();
        const Outcome outcome = connectWith(controller, [&] { controller.connectDatabase(text); });
        QCOMPARE(outcome.order, QStringList{QStringLiteral("connected")});
        // Parsed once where it came in; the connection took the parsed value.
        QCOMPARE(OV_ConnectionText::parseCount() - parsesBefore, 1);
        Orvelo_DB_Connection &connection = controller.connection();
        QVERIFY(connection.isOpen());
        // Table objects the object manager makes from now on use it.
        QVERIFY(OV_TableObjectFactory::connection().sharesDataWith(connection));
        QCOMPARE(connection.driverName(), fixture.qtDriverName());
        QCOMPARE(connection.schemaName(), fixture.schemaName());
        QCOMPARE(OV_SqlDialect::sqlDialect().kind(), fixture.expectedKind());
        QVERIFY(controller.errorText().isEmpty());
    }

    // A failed connect reports and keeps the connection that was there.
    void failedConnectKeepsThePreviousConnection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("secret");
        const QString general = QStringLiteral("General error - couldn't establish a connection to the database. "
                                               "Maybe the database drivers are missing or invalid.");
        // This text is fixed and compared in full. The other rows get their wording from a driver
        // or a server, so their error column is empty, and the test only asks that some text came.
        QTest::newRow("driver missing") << "qnodriver://u:pw@h:1/db" << general << "pw";
        // Braces quote a value in an ODBC text, so the password is se@cret without them, and that
        // is the form looked for in the error.
        QTest::newRow("odbc driver unknown") << "DRIVER={No Such Driver};SERVER=h;UID=u;PWD={se@cret}" << ""
                                             << "se@cret";
        if (BackendFixture::backend() != BackendFixture::Sqlite)
            QTest::newRow("wrong password")
                << fixture.connectionText(qEnvironmentVariable("IV_MARIADB_USER"), QStringLiteral("no@such:pw"))
                << "" << "no@such:pw";
    }
    void failedConnectKeepsThePreviousConnection()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QFETCH(QString, secret);
        ORV_Db_Controller controller;
        controller.setSchemaName(fixture.schemaName());
        // A working connection must be in place first, or there would be nothing for the failed
        // connect to keep.
        QVERIFY(connectWith(controller, [&] { controller.connectDatabase(fixture.connectionText()); }).order
                == QStringList{QStringLiteral("connected")});
        // The copy shares its data with the controller's handle. The check at the end therefore
        // holds only if the controller still has this very connection, not a new one to the same
        // database.
        const Orvelo_DB_Connection before = controller.connection();

        const Outcome outcome = connectWith(controller, [&] { controller.connectDatabase(text); });
        QCOMPARE(outcome.order, (QStringList{QStringLiteral("error"), QStringLiteral("not connected")}));
        QCOMPARE(outcome.errorId, -1);
        QVERIFY(!outcome.error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(outcome.error, error);
        // The password must not show up in the reported text, whatever the driver or server puts
        // into its message.
        QVERIFY2(!outcome.error.contains(secret), qPrintable(outcome.error));
        QCOMPARE(controller.errorText(), outcome.error);
        QVERIFY(controller.connection().sharesDataWith(before));
        QVERIFY(controller.connection().isOpen());
    }

    // A connect task that ends cancelled (the connection refuses a second
    // task while one runs) ends like a failed one.
    void cancelledConnectReportsNotConnected()
    {
        ORV_Db_Controller controller;
        const Outcome outcome = connectWith(controller, [&] {
            // Builds a future that is finished and cancelled but holds no result. The watcher
            // still emits finished() for it, so the slot has to notice the cancel and not ask for
            // a connection.
            QFutureInterface<Orvelo_DB_Connection> cancelled;
            cancelled.reportStarted();
            cancelled.reportCanceled();
            cancelled.reportFinished();
            auto *watcher = new QFutureWatcher<Orvelo_DB_Connection>(&controller);
            // Connected before setFuture(), because the future is already finished and its
            // notification follows from being set.
            connect(watcher, &QFutureWatcher<Orvelo_DB_Connection>::finished, &controller,
                    &ORV_Db_Controller::databaseConnectFinished);
            watcher->setFuture(cancelled.future());
        });
        QCOMPARE(outcome.order, (QStringList{QStringLiteral("error"), QStringLiteral("not connected")}));
        QCOMPARE(outcome.errorId, -1);
        QVERIFY(!controller.connection().isOpen());
    }

    void odbcTextWithTrailingSemicolon()
    {
        if (BackendFixture::backend() != BackendFixture::Odbc)
            QSKIP("ODBC only");
        ORV_Db_Controller controller;
        controller.setSchemaName(fixture.schemaName());
        // connectSync() returns the outcome itself, so no signal has to be waited for.
        QVERIFY(controller.connectSync(fixture.connectionText() + QLatin1Char(';')));
        QVERIFY(controller.connection().isOpen());
        QVERIFY(controller.connection().eclassDatabase().isOpen());
        // The dialect follows the server behind the driver: a connection through ODBC still counts
        // as MySql.
        QCOMPARE(controller.connection().dialectKind(), OV_SqlDialect::MySql);
    }

    // Logins with the characters that break naive connection texts: the
    // user name holds ":", the password "@", ":", ";", "{" and "}".
    void loginWithSpecialCharacters_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // bounded() stays below 1 << 20, so the tag has at most five hex digits. Accounts belong
        // to the whole server, and the tag makes a clash with those of another run unlikely.
        const QString tag = QString::number(QRandomGenerator::global()->bounded(1 << 20), 16);
        // The sum is wrapped in QString because + may yield a string builder type, while the
        // column was declared as QString.
        QTest::newRow("at sign in password") << QString(QStringLiteral("ivc_at_") + tag) << "p@ss@word";
        QTest::newRow("colon in user name") << QString(QStringLiteral("ivc:co_") + tag) << "plain";
        QTest::newRow("everything") << QString(QStringLiteral("ivc:all_") + tag) << "a@b:c;d{e}f";
    }
    void loginWithSpecialCharacters()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        if (BackendFixture::backend() == BackendFixture::Sqlite)
            QSKIP("SQLite has no logins");
        // The account needs rights on both databases, since the connect opens the class-system
        // schema as well as the main database.
        QCOMPARE(createLogin(user, password, {fixture.databaseName(), fixture.schemaName()}), QString());

        ORV_Db_Controller controller;
        controller.setSchemaName(fixture.schemaName());
        const QString text = fixture.connectionText(user, password);
        const int parsesBefore = OV_ConnectionText::parseCount();
        const Outcome outcome = connectWith(controller, [&] { controller.connectDatabase(text); });
        QVERIFY2(outcome.order == QStringList{QStringLiteral("connected")}, qPrintable(outcome.error));
        QCOMPARE(OV_ConnectionText::parseCount() - parsesBefore, 1);
        Orvelo_DB_Connection &connection = controller.connection();
        // The name must come back whole: for ivc:co_1a2b a parser that cuts at the first colon
        // would report ivc.
        QCOMPARE(connection.userName(), user);
        // CURRENT_USER() names the account the server matched, as user@host. The host is the %
        // that account() put there, so ivc:co_1a2b is reported as ivc:co_1a2b@%.
        QCOMPARE(BackendFixture::scalar(connection.database(), QStringLiteral("SELECT CURRENT_USER()")).toString(),
                 user + QStringLiteral("@%"));
        QVERIFY(connection.eclassDatabase().isOpen());
    }

    // A raw "@" in the password of a URL text (as typed, not encoded).
    void urlWithRawAtSignInPassword()
    {
        if (BackendFixture::backend() != BackendFixture::MariaDb)
            QSKIP("URL texts are MariaDB's");
        const QString user = QStringLiteral("ivc_raw_%1").arg(QRandomGenerator::global()->bounded(1 << 20), 0, 16);
        QCOMPARE(createLogin(user, QStringLiteral("pw@x"), {fixture.databaseName(), fixture.schemaName()}), QString());

        Orvelo_DB_Connection connection;
        connection.setSchemaName(fixture.schemaName());
        // With pw@x as the password the text holds two @ signs, and the last one separates the
        // login from the host. A split at the first would put "x@" in front of the host name,
        // which the hostName() check would show.
        const QString text = QStringLiteral("qmysql://%1:pw@x@%2:%3/%4")
                                 .arg(user, fixture.host())
                                 .arg(fixture.port())
                                 .arg(fixture.databaseName());
        QVERIFY2(connection.setDsn(text), qPrintable(connection.lastError()));
        QCOMPARE(connection.hostName(), fixture.host());
    }

    // The collation check on databases of several character sets.
    void collationCheck_data()
    {
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("collation");
        QTest::addColumn<bool>("accepted");
        // A collation has to be both UTF-8 and binary to be accepted: the _ci rows fail for
        // comparing without case, latin1_bin for its character set.
        QTest::newRow("utf8mb4_bin") << "utf8mb4" << "utf8mb4_bin" << true;
        QTest::newRow("utf8mb3_bin") << "utf8mb3" << "utf8mb3_bin" << true;
        QTest::newRow("case-insensitive utf8mb4") << "utf8mb4" << "utf8mb4_general_ci" << false;
        QTest::newRow("unicode ci") << "utf8mb4" << "utf8mb4_unicode_ci" << false;
        QTest::newRow("latin1 binary") << "latin1" << "latin1_bin" << false;
    }
    void collationCheck()
    {
        QFETCH(QString, charset);
        QFETCH(QString, collation);
        QFETCH(bool, accepted);
        if (BackendFixture::backend() == BackendFixture::Sqlite) {
            Orvelo_DB_Connection connection = fixture.open();
            // There is no collation to report here, and the check must take the empty answer as
            // good.
            QCOMPARE(databaseCollation(connection), QString());
            QVERIFY(ORV_Db_Controller::checkCollation(connection));
            return;
        }
        // A database of its own beside the fixture's, so the odd collations do not touch the
        // tables of other tests. It is dropped first in case an aborted run left one behind.
        const QString database = fixture.databaseName() + QStringLiteral("_coll");
        QSqlDatabase server = fixture.serverConnection();
        const QString quoted = fixture.dialect().quote(database);
        BackendFixture::exec(server, QStringLiteral("DROP DATABASE IF EXISTS ") + quoted);
        QCOMPARE(BackendFixture::exec(server, QStringLiteral("CREATE DATABASE %1 CHARACTER SET %2 COLLATE %3")
                                                  .arg(quoted, charset, collation)),
                 QString());

        Orvelo_DB_Connection connection;
        connection.setSchemaName(fixture.schemaName());
        // Keeps the server and login of the fixture's text and swaps only the database name.
        const OV_ConnectionText text = OV_ConnectionText::parse(fixture.connectionText()).withDatabase(database);
        // This result and the next two are kept and checked only after the clean-up. A failing
        // check returns from the function at once and would leave the database on the server.
        const bool opened = connection.openText(text.toString());
        const QString reported = databaseCollation(connection);
        const bool result = ORV_Db_Controller::checkCollation(connection);
        // Lets go of the connection before its database is dropped.
        connection = Orvelo_DB_Connection();
        BackendFixture::exec(server, QStringLiteral("DROP DATABASE IF EXISTS ") + quoted);
        BackendFixture::drop(server);

        QVERIFY(opened);
        QCOMPARE(reported, collation);
        QCOMPARE(result, accepted);
    }

    // The class-system schema a connection creates is binary UTF-8 too.
    void classSystemSchemaIsCreatedBinary()
    {
        if (BackendFixture::backend() == BackendFixture::Sqlite)
            QSKIP("SQLite has no collation to check");
        Orvelo_DB_Connection connection = fixture.open();
        QVERIFY(connection.isOpen());
        // The schema name is bound as a value to the dialect's own query. The expected collation
        // is one of the two that collationCheck lists as accepted.
        QCOMPARE(BackendFixture::scalar(connection.database(), fixture.dialect().collationQuery(), {fixture.schemaName()})
                     .toString(),
                 QStringLiteral("utf8mb4_bin"));
    }
};

IV_TEST_CLASS(TestDbController)
#include "tst_db_controller.moc"
