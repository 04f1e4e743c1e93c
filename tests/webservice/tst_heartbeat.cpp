// The heartbeat host: the secret a first contact hands to the plug-in per
// environment, errors passed on only with a network error, the log and the
// signal of a failed initialisation, and the refresh token stored only in
// enciphered form in the first client row (on every back end).

#include "BackendFixture.h"
#include "FakePlugin.h"
#include "TestMain.h"
#include "WebDatabase.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Client.h"
#include "core/shell/OV_Logger.h"
#include "core/shell/OV_TextCipher.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "publishing/ORVInterface.h"

#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every line of the internal logs below the home folder.
QString internalLogText()
{
    // The order in which the iterator visits the files is not fixed, so callers should search this
    // text for a passage and not compare it as a whole. A missing log folder gives an empty text.
    QString text;
    QDirIterator it(OV_Logger::internalLogRoot(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

} // namespace

// These tests need no database. ORVInterface is a single instance for the whole program, so the
// plug-in and the secrets set in initTestCase() serve all functions of the class.
class TestHeartbeatHost : public QObject
{
    Q_OBJECT
    QTemporaryDir home;
    QByteArray oldHome;
    FakePlugin *plugin = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        oldHome = qgetenv("HOME");
        // The internal logs lie below the home folder. Moving HOME to a temporary folder before
        // the host is first used keeps the logs of the tests out of the user's own and lets
        // internalLogText() read just these.
        qputenv("HOME", QFile::encodeName(home.path()));
        plugin = new FakePlugin;
        ORVInterface::instance()->setPlugin(plugin);
        // The stage secret comes first, the production secret second; the data rows below rely on
        // this order.
        ORVInterface::instance()->setEnvironmentSecrets(QStringLiteral("stagepass"), QStringLiteral("Pr0d!Secret#2026"));
    }
    void cleanupTestCase() { qputenv("HOME", oldHome); }

    void pluginFolderBesideTheProgram()
    {
        QCOMPARE(ORVInterface::instance()->pluginFolder(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/plugins32"));
    }

    // Production (2) takes the production secret, every other environment
    // the stage secret; the contact data are passed on unchanged.
    void firstContactSecretPerEnvironment_data()
    {
        QTest::addColumn<int>("env");
        QTest::addColumn<QString>("secret");
        QTest::newRow("stage") << 1 << QStringLiteral("stagepass");
        QTest::newRow("production") << 2 << QStringLiteral("Pr0d!Secret#2026");
        QTest::newRow("none") << 0 << QStringLiteral("stagepass");
        QTest::newRow("unknown") << 7 << QStringLiteral("stagepass");
    }
    void firstContactSecretPerEnvironment()
    {
        QFETCH(int, env);
        QFETCH(QString, secret);
        ORVInterface *host = ORVInterface::instance();
        // A spy records only what is emitted after its creation, so it has to exist before the
        // call.
        QSignalSpy data(host, &ORVInterface::firstContactData);
        const QStringList args{QStringLiteral("KEY-ä1"), QStringLiteral("client-ß"), QStringLiteral("geheim 🔑"),
                               QStringLiteral("https://login.example.com/realms/iv")};
        host->firstContactFinished(args.at(0), args.at(1), args.at(2), args.at(3), env);
        // FakePlugin declares none of these three members; the host sets them on the plug-in base
        // class.
        QCOMPARE(plugin->fixedSecret, secret);
        QCOMPARE(plugin->clientId, args.at(1));
        QCOMPARE(plugin->clientSecret, args.at(2));
        QCOMPARE(data.size(), 1);
        // Comparing the four arguments as one list checks their order as well as their content.
        QStringList got;
        for (const QVariant &v : data.first())
            got << v.toString();
        QCOMPARE(got, args);
    }

    // Errors of the first contact and the configuration fetch are passed on
    // only when they carry a network error.
    void errorsPassedOnOnlyWithNetworkError_data()
    {
        QTest::addColumn<bool>("config");
        // The error code travels as an int and is cast back to the enumeration in the test
        // function.
        QTest::addColumn<int>("netErr");
        QTest::addColumn<int>("emitted");
        QTest::newRow("first contact, no error") << false << int(QNetworkReply::NoError) << 0;
        QTest::newRow("first contact, host not found") << false << int(QNetworkReply::HostNotFoundError) << 1;
        QTest::newRow("configuration, no error") << true << int(QNetworkReply::NoError) << 0;
        QTest::newRow("configuration, time-out") << true << int(QNetworkReply::TimeoutError) << 1;
    }
    void errorsPassedOnOnlyWithNetworkError()
    {
        QFETCH(bool, config);
        QFETCH(int, netErr);
        QFETCH(int, emitted);
        ORVInterface *host = ORVInterface::instance();
        QSignalSpy contact(host, &ORVInterface::firstContactError);
        QSignalSpy configuration(host, &ORVInterface::getConfigError);
        const auto error = QNetworkReply::NetworkError(netErr);
        if (config)
            host->getConfigErrored(QStringLiteral("Zeitüberschreitung"), error);
        else
            host->firstContactErrored(QStringLiteral("Zeitüberschreitung"), error);
        // Both spies are checked, so an error sent through the signal of the other request would
        // fail the row as well.
        QCOMPARE(int((config ? configuration : contact).size()), emitted);
        QCOMPARE(int((config ? contact : configuration).size()), 0);
        // first() needs an element, so the text is looked at only in the rows that expect a
        // signal.
        if (emitted)
            QCOMPARE((config ? configuration : contact).first().value(0).toString(), QStringLiteral("Zeitüberschreitung"));
    }

    void configurationRelayed()
    {
        ORVInterface *host = ORVInterface::instance();
        QSignalSpy data(host, &ORVInterface::getConfigData);
        host->getConfigFinished(QStringLiteral("codelist"), QStringLiteral("11.2"),
                                QStringLiteral("https://dienst.example.com/codelists.json"));
        QCOMPARE(data.size(), 1);
        QCOMPARE(data.first().value(1).toString(), QStringLiteral("11.2"));
    }

    // A failed initialisation writes its errors, joined with " - ", to the
    // heartbeat error log and ends with published_finished.
    void initFailedLogsAndFinishes()
    {
        ORVInterface *host = ORVInterface::instance();
        QSignalSpy finished(host, &ORVInterface::published_finished);
        const QStringList errors{QStringLiteral("Zertifikat abgelaufen"), QStringLiteral("Zeitüberschreitung 😴")};
        host->init_failed(errors);
        // There is no waiting here: the host must have sent the signal and written the log by the
        // time init_failed() returns.
        QCOMPARE(finished.size(), 1);
        QVERIFY2(internalLogText().contains(QStringLiteral("Heartbeat initialization error: ") + errors.join(QStringLiteral(" - "))),
                 qPrintable(internalLogText()));
    }

    void processReachesThePlugin()
    {
        // The counter of the shared plug-in is not reset between tests, so only the difference
        // counts.
        const int before = plugin->processCalls;
        ORVInterface::instance()->process();
        QCOMPARE(plugin->processCalls, before + 1);
    }
};

// Needs a database with the schema and at least one client row; openDatabase() provides both. The
// class puts its own plug-in into the shared host.
class TestHeartbeatToken : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    // Set by openDatabase(), and still null when the back end was not ready; the failure text and
    // the clean-up both allow for that.
    ORV_Db_Controller *controller = nullptr;
    QTemporaryDir home;
    QByteArray oldHome;
    FakePlugin *plugin = nullptr;

    // Reads the rows from the table at each call, so the test compares what was really stored.
    QList<Orvelo_Client> clients() { return Orvelo_Client_Db_Object::instance()->select({}, -2); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        // The fixture is set up inside openDatabase(), so whether the back end is there can only
        // be asked after this call.
        const QUuid client = WebTest::openDatabase(fixture, controller, QStringLiteral("heartbeat"));
        IV_REQUIRE_BACKEND(fixture);
        QVERIFY2(!client.isNull(), qPrintable(controller ? controller->errorText() : fixture.problem()));
        plugin = new FakePlugin;
        ORVInterface::instance()->setPlugin(plugin);
        // These have to be set before init_success(), which hands them on to the plug-in. The
        // second text and the "Host" entry are the ones the test looks up again.
        ORVInterface::instance()->setConnectionTexts(
            {QStringLiteral("a"), QStringLiteral("b ä"), QStringLiteral("c"), QStringLiteral("d")},
            {{QStringLiteral("Host"), QStringLiteral("127.0.0.1")}});
    }
    void cleanupTestCase()
    {
        if (controller) {
            // The connection is closed and the controller deleted before the fixture takes down
            // the database they use.
            controller->closeConnection();
            delete controller;
        }
        fixture.tearDown();
        qputenv("HOME", oldHome);
    }

    // The token is stored in the first client row, enciphered; its expiry
    // beside it. The plug-in gets the connection texts.
    void tokenStoredEnciphered_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("ascii") << QStringLiteral("eyJhbGciOiJSUzI1NiJ9.rt-123");
        QTest::newRow("latin-1 letters") << QStringLiteral("rt-äöü-ß");
        QTest::newRow("long") << QString(300, QLatin1Char('r'));
    }
    void tokenStoredEnciphered()
    {
        QFETCH(QString, token);
        // The time has whole seconds, so the comparison also holds on a back end that stores no
        // fractions.
        const QDateTime expiry = QDateTime(QDate(2027, 1, 15), QTime(8, 30, 15));
        // The plug-in collects calls across the data rows; each row must add exactly one.
        const int calls = int(plugin->initialised.size());
        ORVInterface::instance()->init_success(token, expiry);
        QCOMPARE(ORVInterface::instance()->lastStoreError(), QString());
        const QList<Orvelo_Client> rows = clients();
        QVERIFY(!rows.isEmpty());
        const QString stored = rows.first().value(int(Orvelo_Client::FieldRefreshToken)).toString();
        QVERIFY(!stored.isEmpty());
        // Two checks belong together: the stored text must not contain the token in the clear, and
        // deciphering it must give the token back whole, for the 300-character one as well.
        QVERIFY(!stored.contains(token));
        QCOMPARE(OV_TextCipher::instance()->decrypt(stored), token);
        QCOMPARE(rows.first().value(int(Orvelo_Client::FieldRefreshTokenExpireDate)).toDateTime(), expiry);
        QCOMPARE(int(plugin->initialised.size()), calls + 1);
        QCOMPARE(plugin->initialised.last().value(1), QStringLiteral("b ä"));
        QCOMPARE(plugin->connections.last().value(QStringLiteral("Host")).toString(), QStringLiteral("127.0.0.1"));
    }
};

IV_TEST_CLASS(TestHeartbeatHost)
IV_TEST_CLASS(TestHeartbeatToken)
#include "tst_heartbeat.moc"
