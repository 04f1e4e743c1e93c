// The start-up after Connect runs one step an event-loop turn: what ends it
// half-way (the window goes, another connect, a refusal) stops the steps
// after it, and the attempt reports one result.

#include "BackendFixture.h"
#include "MainWindowFixture.h"
#include "SkipGuard.h"
#include "TestMain.h"
#include "TestTimeouts.h"
#include "app/MainController.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_ConnectionText.h"
#include "ui_MainWindow.h"

#include <QSignalSpy>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

class MainWindowConnectTest : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    Orvelo_DB_Connection check;
    QTemporaryDir folder;

    enum Interruption { CloseWindow, FailingConnect, SecondConnect, NewerDatabase };

    QString setDbVersion(int version)
    {
        return BackendFixture::exec(check.database(), QStringLiteral("UPDATE Clients SET DBVersion = %1").arg(version));
    }

private Q_SLOTS:
    void initTestCase()
    {
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("mwconnect")) ? QString() : fixture.problem());
        ORV_Db_Controller::instance()->setSchemaName(fixture.schemaName());
        QVERIFY(folder.isValid());
        // A first connect makes the schema and the client row.
        std::unique_ptr<MainWindow> window;
        QCOMPARE(MainWindowFixture::openOnBackend(fixture, window), QString());
        check = fixture.open();
        QVERIFY2(check.isOpen(), qPrintable(check.lastError()));
    }
    void cleanupTestCase()
    {
        check.close();
        fixture.tearDown();
    }

    void interruptedStart_data()
    {
        QTest::addColumn<int>("interruption");
        // The outcome of the attempt and whether the assortments were
        // loaded (a step after the interruption).
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("assortmentsLoaded");
        QTest::newRow("window closed mid-way") << int(CloseWindow) << false << false;
        QTest::newRow("failing connect mid-way") << int(FailingConnect) << false << false;
        QTest::newRow("second connect mid-way") << int(SecondConnect) << true << true;
        QTest::newRow("newer database refused") << int(NewerDatabase) << false << false;
    }
    void interruptedStart()
    {
        QFETCH(int, interruption);
        QFETCH(bool, connected);
        QFETCH(bool, assortmentsLoaded);
        MainController *controller = MainController::instance();
        controller->setQuitRequested(false);
        if (interruption == NewerDatabase)
            QCOMPARE(setDbVersion(MainController::programDbVersion + 1), QString());
        MainWindowBoxCloser boxes;
        auto window = std::make_unique<MainWindow>(fixture.connectionText());
        QSignalSpy results(controller, &MainController::dbConnetedSignal);
        QSignalSpy assortments(controller, &MainController::assortmentLoaded);
        // The interruption comes from the event loop between two turns of
        // the start-up: the second turn that finds steps pending (one turn
        // of steps has run by then).
        bool interrupted = false;
        int pendingTurns = 0;
        QTimer midway;
        midway.setInterval(0);
        connect(&midway, &QTimer::timeout, this, [&] {
            // Once: a second connect has steps pending again.
            if (interrupted || !controller->startStepsPending() || ++pendingTurns < 2)
                return;
            interrupted = true;
            switch (interruption) {
            case CloseWindow:
                window.reset();
                break;
            case FailingConnect:
                // A folder is no database file.
                controller->init(OV_ConnectionText::sqlite(folder.path()).toString());
                break;
            case SecondConnect:
                controller->init(fixture.connectionText());
                break;
            case NewerDatabase:
                break;
            }
        });
        if (interruption != NewerDatabase)
            midway.start();
        QVERIFY(QTest::qWaitFor([&] { return !controller->connectionPending() && !controller->startStepsPending(); },
                                IvTest::scaledTimeout(IvTest::programWaitMs)));
        // Steps left over would run now.
        QTest::qWait(50);
        midway.stop();
        QCOMPARE(interrupted, interruption != NewerDatabase);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().first().toBool(), connected);
        QCOMPARE(controller->isConnected(), connected);
        QCOMPARE(assortments.size(), assortmentsLoaded ? 1 : 0);
        QVERIFY(!controller->startStepsPending());
        if (interruption == NewerDatabase) {
            QVERIFY(controller->quitRequested());
            QVERIFY(!boxes.boxes.isEmpty());
            controller->setQuitRequested(false);
            QCOMPARE(setDbVersion(MainController::programDbVersion), QString());
        }
        window.reset();
        // The next connect runs all its steps.
        QSignalSpy again(controller, &MainController::assortmentLoaded);
        std::unique_ptr<MainWindow> next;
        QCOMPARE(MainWindowFixture::openOnBackend(fixture, next), QString());
        QCOMPARE(again.size(), 1);
        QVERIFY(QTest::qWaitFor([&] { return !next->editorBuildPending(); }, IvTest::scaledTimeout(20000)));
        QVERIFY(next->form()->ArtikelTab->count() > 0);
    }
};

IV_TEST_CLASS(MainWindowConnectTest)
#include "tst_mainwindow_connect.moc"
