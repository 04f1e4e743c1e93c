/*
 * Creates a server login whose name and password are full of delimiters, stores it as a profile,
 * lets the settings dialog turn that into a connection text and opens a connection with it. SQLite
 * goes the same way without creating a login. The test slots run in the order they are declared
 * and build on each other: the first ones produce settings, log files and debug output, and the
 * last one searches these for the password. The message handler installed at the start collects
 * the debug output in a list shared by the whole file.
 */
#include "BackendFixture.h"
#include "GuiTestSupport.h"

#include "core/shell/OV_Logger.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/profiles/OV_OdbcDriverName.h"
#include "db/profiles/OV_ProfileStore.h"
#include "gui/dialogs/formDatabaseSettings.h"

#include <QDirIterator>
#include <QMutex>
#include <QPushButton>
#include <QCoreApplication>
#include <QSettings>
#include <QSqlQuery>
#include <QTest>

namespace {

// Guards messages, because Qt calls the handler on whichever thread prints.
QMutex messagesMutex;
QStringList messages;
QtMessageHandler previousHandler = nullptr;

// Keeps a copy of the text and passes the message on. The inner block releases the lock first,
// since QMutex is not recursive and a message printed by the previous handler would otherwise
// block on it.
void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        QMutexLocker lock(&messagesMutex);
        messages << text;
    }
    previousHandler(type, context, text);
}

} // namespace

// Stored profiles connect for real: a user name and password holding the
// characters that delimit connection texts, on every back end, and the
// password shows up in no file and no debug output.
class TestProfileConnect : public QObject
{
    Q_OBJECT

    BackendFixture m_fixture;
    // Both are set in initTestCase() and stay the same afterwards, so the last test searches for
    // the very password the earlier ones used.
    QString m_user;
    QString m_password;

    // Maps the back end under test to the type name a profile stores. ODBC leaves the switch and
    // shares the final return, which also gives the function a value after the switch.
    QString profileType() const
    {
        switch (BackendFixture::backend()) {
        case BackendFixture::Sqlite:
            return QStringLiteral("SQLITE");
        case BackendFixture::MariaDb:
            return QStringLiteral("MySQL");
        case BackendFixture::Odbc:
            break;
        }
        return QStringLiteral("SQL Server");
    }

    // The dialog's connection text for the stored profile "test".
    QString connectThroughDialog()
    {
        // The dialog picks its profile while it is constructed, so the last profile has to be set
        // before that.
        OV_ProfileStore::setLastProfile(QStringLiteral("test"));
        formDatabaseSettings dialog;
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Connect_btn")), Qt::LeftButton);
        return dialog.result() == QDialog::Accepted ? dialog.connectionString() : QString();
    }

    // Opens the text and reports through who which account the server sees. It returns false if
    // opening or the query fails, and who is written only on success. SQLite has no accounts, so
    // there the query just proves that the connection works and who becomes "1".
    bool openAs(const QString &text, QString *who)
    {
        Orvelo_DB_Connection connection;
        connection.setSchemaName(m_fixture.schemaName());
        if (BackendFixture::backend() == BackendFixture::Sqlite)
            connection.setDatabaseName(m_fixture.databaseName()); // the program's default file
        if (!connection.openText(text))
            return false;
        QSqlQuery q(connection.database());
        const bool server = BackendFixture::backend() != BackendFixture::Sqlite;
        if (!q.exec(server ? QStringLiteral("SELECT CURRENT_USER()") : QStringLiteral("SELECT 1")) || !q.next())
            return false;
        *who = q.value(0).toString();
        connection.close();
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Installed before the fixture is set up, so that messages from the setup are searched
        // too.
        previousHandler = qInstallMessageHandler(captureMessage);
        m_fixture.setUp(QStringLiteral("prof"));
        IV_REQUIRE_BACKEND(m_fixture);
        // One login per process: the back-end runs may share the server.
        m_user = QStringLiteral("iv@u:/;{x}") + QString::number(QCoreApplication::applicationPid());
        // Holds characters that separate parts of URLs and ODBC texts, but no single quote,
        // because it is put between quotes in the CREATE USER statement below.
        m_password = QStringLiteral("P@ss:w/o;r{d}}");
        QSettings s(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
        s.clear();
        if (BackendFixture::backend() == BackendFixture::Sqlite)
            return;
        QSqlDatabase admin = m_fixture.accountAdminConnection();
        QVERIFY2(admin.isOpen(), "no account administration connection");
        // The second percent sign is followed by a quote, not a digit, so arg() leaves it as the
        // host wildcard. For process 4711 the account is 'iv@u:/;{x}4711'@'%'.
        const QString account = QStringLiteral("'%1'@'%'").arg(m_user);
        // Process numbers repeat, so an interrupted earlier run may have left the same account
        // behind; CREATE USER would then fail.
        BackendFixture::exec(admin, QStringLiteral("DROP USER IF EXISTS ") + account);
        QCOMPARE(BackendFixture::exec(admin, QStringLiteral("CREATE USER %1 IDENTIFIED BY '%2'").arg(account, m_password)),
                 QString());
        QCOMPARE(BackendFixture::exec(admin, QStringLiteral("GRANT ALL ON `%1`.* TO %2").arg(m_fixture.databaseName(), account)),
                 QString());
        QCOMPARE(BackendFixture::exec(admin, QStringLiteral("GRANT ALL ON `%1`.* TO %2").arg(m_fixture.schemaName(), account)),
                 QString());
        BackendFixture::drop(admin);
        // Profiles of type "SQL Server" go through ODBC, and this points them to the MariaDB
        // driver, whose name the environment can override.
        OV_OdbcDriverName::setForType(QStringLiteral("SQL Server"),
                                      qEnvironmentVariable("IV_MARIADB_ODBC_DRIVER", QStringLiteral("MariaDB Unicode")));
    }

    void cleanupTestCase()
    {
        // Qt Test calls this even after initTestCase() failed or skipped, so the fixture may not
        // be ready here.
        if (m_fixture.isReady() && BackendFixture::backend() != BackendFixture::Sqlite) {
            QSqlDatabase admin = m_fixture.accountAdminConnection();
            BackendFixture::exec(admin, QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(m_user));
            BackendFixture::drop(admin);
        }
        m_fixture.tearDown();
        // Comes last, so that messages from the teardown still pass through captureMessage().
        qInstallMessageHandler(previousHandler);
    }

    // Takes the profile the whole way: saved to the store, loaded by the dialog, returned as
    // connection text and opened.
    void storedProfileConnects()
    {
        IV_REQUIRE_BACKEND(m_fixture);
        const OV_DbProfile profile{QStringLiteral("test"), profileType(), m_fixture.databaseName(), m_fixture.host(),
                                   QString::number(m_fixture.port()), m_user, m_password};
        const OV_Result<> saved = OV_ProfileStore::save(profile);
        QVERIFY2(saved, qPrintable(saved.errorMessage()));
        const QString text = connectThroughDialog();
        QVERIFY(!text.isEmpty());
        QString who;
        // The failure message shows the masked text, as the plain one would print the password in
        // the test output.
        QVERIFY2(openAs(text, &who), qPrintable(OV_ConnectionText::maskCredentials(text)));
        // CURRENT_USER() names the account as user@host, here with the wildcard host, for example
        // iv@u:/;{x}4711@%. A user name cut at one of its delimiters would not match.
        if (BackendFixture::backend() != BackendFixture::Sqlite)
            QCOMPARE(who, m_user + QStringLiteral("@%"));
        // Leaves a log entry about the connection on disk; passwordNowhere() requires this file to
        // exist.
        OV_Logger::writeInternalLog(OV_Logger::Startup, OV_Logger::MainController_Init,
                                    QStringLiteral("Connected with ") + OV_ConnectionText::maskCredentials(text), true);
    }

    void wrongPasswordDoesNotConnect()
    {
        IV_REQUIRE_BACKEND(m_fixture);
        if (BackendFixture::backend() == BackendFixture::Sqlite)
            QSKIP("SQLite has no login");
        // Overwrites the profile "test". The wrong password is the right one plus "x", so it still
        // contains the text that passwordNowhere() searches for.
        const OV_DbProfile profile{QStringLiteral("test"), profileType(), m_fixture.databaseName(), m_fixture.host(),
                                   QString::number(m_fixture.port()), m_user, m_password + QStringLiteral("x")};
        QVERIFY(OV_ProfileStore::save(profile));
        QString who;
        QVERIFY(!openAs(connectThroughDialog(), &who));
    }

    // Runs last: everything the runs above wrote or printed.
    void passwordNowhere()
    {
        IV_REQUIRE_BACKEND(m_fixture);
        const QByteArray secret = m_password.toUtf8();
        // The settings, XDG folders and home all lie below testHome(). Hidden entries have to be
        // asked for, as QDirIterator leaves them out by default.
        QDirIterator files(testHome(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        int scanned = 0;
        while (files.hasNext()) {
            QFile f(files.next());
            // Files that cannot be opened are not counted; the check on scanned below keeps the
            // search from passing with nothing read.
            if (f.open(QIODevice::ReadOnly)) {
                ++scanned;
                QVERIFY2(!f.readAll().contains(secret), qPrintable(f.fileName()));
            }
        }
        QVERIFY(scanned > 0);
        // Shows that the log entry of storedProfileConnects() was really written, so the search
        // had a connection text to look at.
        QVERIFY(QFile::exists(OV_Logger::internalLogRoot() + QStringLiteral("/Startup/MainController_Init.log")));
        QMutexLocker lock(&messagesMutex);
        for (const QString &message : std::as_const(messages))
            QVERIFY2(!message.contains(m_password), qPrintable(message));
    }
};

// The class is visible in this file alone, so main() creates it through this function and owns the
// result.
QObject *newProfileConnectTest()
{
    return new TestProfileConnect;
}

#include "tst_profile_connect.moc"
