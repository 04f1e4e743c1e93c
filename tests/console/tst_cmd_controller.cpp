// The batch controller in process with actions registered here: when an
// action runs, what it finds prepared, and the exit code it ends with.

#include "BackendFixture.h"
#include "ConsoleHome.h"
#include "TestMain.h"

#include "console/OV_CmdActions.h"
#include "console/OV_CmdController.h"
#include "console/OV_CmdExitCode.h"
#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "db/profiles/OV_OdbcDriverName.h"

#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs the batch controller inside the test process with a small action registered under this word
// and compares the exit code it ends with. runProbe() registers the action, starts the controller
// and waits for its end, while the action notes in m_probe what it found and then runs the body
// given by the test. The database is set up once for the class; the notes are reset before each
// test and the action is removed after it.
const QString Word = QStringLiteral("probe");

struct Probe
{
    int calls = 0;
    bool clientLoaded = false;
    QString pathsDatabase;
};

class TestCmdController : public QObject
{
    Q_OBJECT

    BackendFixture m_fixture;
    std::unique_ptr<ConsoleHome> m_home;
    Probe m_probe;

    // The driver name must be the one that initTestCase() maps to the installed driver.
    OV_DbProfile backendProfile() const
    {
        return consoleProfile(m_fixture, QStringLiteral("test"), QStringLiteral("SQL Server Native Client 11.0"));
    }

    // Registers the probe action with the body and runs the controller to
    // its end; the controller's exit code.
    int runProbe(const std::function<void(OV_CmdController &)> &body, const QString &word = Word)
    {
        OV_CmdAction action;
        action.word = Word;
        // The notes are taken before the body runs, since the body may finish the controller. body
        // is captured by copy and stays valid for as long as the action is registered.
        action.start = [this, body](OV_CmdController &c) {
            ++m_probe.calls;
            m_probe.clientLoaded = !c.dbController()->clientId().isNull();
            m_probe.pathsDatabase = OV_PathSettings::instance()->databaseName();
            body(c);
        };
        OV_CmdActions::add(action);
        // Declared before the controller, which receives its address, and so destroyed after it.
        ORV_Db_Controller db;
        OV_CmdController controller(&db);
        OV_CmdJob job;
        // Normally the registered word. Another one makes the controller look for an action that
        // was not registered.
        job.action = word;
        job.profileName = QStringLiteral("p");
        job.databaseProfile = QStringLiteral("test");
        controller.setJob(job);
        controller.start();
        // The action may finish only later, from the event loop, which qWaitFor() keeps running.
        // 999 is none of the expected codes, so a timeout shows up as a wrong exit code.
        if (!QTest::qWaitFor([&controller] { return controller.isFinished(); }, IvTest::scaledTimeout(IvTest::programWaitMs)))
            return 999;
        return controller.exitCode();
    }

private Q_SLOTS:
    // One database for the class: the schema run on a server takes seconds.
    void initTestCase()
    {
        m_home = std::make_unique<ConsoleHome>();
        m_fixture.setUp(QStringLiteral("cmdctl"));
        IV_REQUIRE_BACKEND(m_fixture);
        OV_OdbcDriverName::setForType(QStringLiteral("SQL Server Native Client 11.0"),
                                      qEnvironmentVariable("IV_MARIADB_ODBC_DRIVER", QStringLiteral("MariaDB Unicode")));
        QVERIFY(m_home->saveProfile(backendProfile()));
    }

    // Without the reset, calls would add up over the rows of exitCodes() and the comparison with 1
    // would fail from the second row on.
    void init() { m_probe = Probe(); }

    // Also runs after a failed test, so no action with a dead body stays registered.
    void cleanup() { OV_CmdActions::remove(Word); }

    void cleanupTestCase()
    {
        m_fixture.tearDown();
        m_home.reset();
    }

    // The first number selects the case in the switch of exitCodes(), the second is the expected
    // exit code.
    void exitCodes_data()
    {
        QTest::addColumn<int>("body");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("finished at once") << 0 << 0;
        QTest::newRow("finished from the event loop") << 1 << 0;
        QTest::newRow("job error") << 2 << 2;
        QTest::newRow("service error while running") << 3 << 2;
        QTest::newRow("own code wins over job errors") << 4 << int(OV_CmdExitCode::NotFound);
        QTest::newRow("only the first finish counts") << 5 << 0;
    }

    void exitCodes()
    {
        QFETCH(int, body);
        QFETCH(int, exitCode);
        const int code = runProbe([body](OV_CmdController &c) {
            switch (body) {
            case 0:
                c.finish(OV_CmdExitCode::Ran);
                break;
            case 1:
                // Here start() returns before the action has finished, so the controller must wait
                // for finish() and not end with the start function.
                QTimer::singleShot(10, &c, [&c] { c.finish(OV_CmdExitCode::Ran); });
                break;
            case 2:
                c.jobError(QStringLiteral("Eintrag 3: EAN \"4006381333932\" ungültig"));
                c.finish(OV_CmdExitCode::Ran);
                break;
            case 3:
                // The error arrives as a signal of the database controller, not through
                // jobError(). It must still turn Ran into 2.
                Q_EMIT c.dbController()->error(-1, QStringLiteral("file not writable"));
                c.finish(OV_CmdExitCode::Ran);
                break;
            case 4:
                c.jobError(QStringLiteral("profile missing"));
                c.finish(OV_CmdExitCode::NotFound);
                break;
            case 5:
                // The first finish() settles the result: neither the late error nor the second
                // finish() may change the 0.
                c.finish(OV_CmdExitCode::Ran);
                c.jobError(QStringLiteral("late"));
                c.finish(OV_CmdExitCode::RanWithErrors);
                break;
            }
        });
        QCOMPARE(code, exitCode);
        QCOMPARE(m_probe.calls, 1);
        // The action finds the database prepared.
        QVERIFY(m_probe.clientLoaded);
        QVERIFY(!m_probe.pathsDatabase.isEmpty());
    }

    void unknownWordRunsNothing()
    {
        // If the body did run, it would end with Ran, so the command line code shows that the word
        // was refused.
        const int code = runProbe([](OV_CmdController &c) { c.finish(OV_CmdExitCode::Ran); },
                                  QStringLiteral("exportxml-not-here"));
        QCOMPARE(code, int(OV_CmdExitCode::CommandLine));
        QCOMPARE(m_probe.calls, 0);
    }
};

} // namespace

IV_TEST_CLASS(TestCmdController)
#include "tst_cmd_controller.moc"
