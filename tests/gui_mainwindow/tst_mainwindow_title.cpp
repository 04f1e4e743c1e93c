// The main window's title names the web-service environment of the
// database's first client, read at Connect.

#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "core/shell/OV_ServerEnvironment.h"
#include "db/ORV_Db_Controller.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// Each row closes one window before the next opens, since a new environment takes effect only at
// the next Connect.
class MainWindowTitleTest : public QObject
{
    Q_OBJECT

    MainWindowFixture fixture;

    // Sets the first client's code and environment; the window opened
    // next reads them.
    static bool setFirstClient(const QString &code, const QString &environment)
    {
        QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
        // Without a WHERE clause the update reaches every row of Clients, so it does not matter
        // which of them Connect reads as the first.
        query.prepare(QStringLiteral("UPDATE Clients SET ClientId = ?, Environment = ?"));
        query.addBindValue(code);
        query.addBindValue(environment);
        if (!query.exec())
            qWarning() << query.lastError().text();
        // A failed statement reports -1 and an empty table 0, so both give false and stop the test
        // at its QVERIFY.
        return query.numRowsAffected() > 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        auto w = fixture.open();
        QVERIFY(MainController::instance()->isConnected());
        QVERIFY(w->close());
    }
    // The environment lives in a singleton that outlives the windows, so it is put back to Unknown
    // at the end.
    void cleanupTestCase() { OV_ServerEnvironment::instance().setEnvironment(OV_ServerEnvironment::Unknown); }

    void titleNamesStage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<bool>("stage");
        QTest::newRow("stage client") << "KUNDE-Ä1" << "STAGE" << true;
        QTest::newRow("production client") << "KUNDE-Ä1" << "PROD" << false;
        QTest::newRow("lower case is no stage") << "KUNDE-Ä1" << "stage" << false;
        QTest::newRow("default client") << "DEFAULTCLIENT" << "STAGE" << false;
    }
    void titleNamesStage()
    {
        QFETCH(QString, code);
        QFETCH(QString, environment);
        QFETCH(bool, stage);
        // What an earlier window left must not decide.
        OV_ServerEnvironment::instance().setEnvironment(stage ? OV_ServerEnvironment::Unknown
                                                              : OV_ServerEnvironment::Stage);
        {
            // This first window only supplies the open database connection that setFirstClient
            // needs; it has read the old values already, so a second window is opened to check the
            // title.
            auto w = fixture.open();
            QVERIFY(setFirstClient(code, environment));
            QVERIFY(w->close());
        }
        auto w = fixture.open();
        // An unconnected window would have no suffix either and would satisfy the rows that expect
        // false, so the connection is checked first.
        QVERIFY(MainController::instance()->isConnected());
        QTRY_COMPARE(w->windowTitle().endsWith(QStringLiteral(" [STAGE]")), stage);
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Orvelo® Itemvault")));
        QVERIFY(w->close());
    }
};

IV_TEST_CLASS(MainWindowTitleTest)
#include "tst_mainwindow_title.moc"
