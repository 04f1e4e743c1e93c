// A set-up whose database read fails opens the product's error box: under
// the set-up guard the test fails at once with the box's text instead of
// waiting for the box until the run's time limit.

#include "SetUpBoxGuard.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "gui/articlelist/FormEditAssortments.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <memory>

// The set-up under test, in a child process (IV_SETUP_BOX_PROBE set): the
// assortment editor built without a database reports the failed read of
// the target systems in a box. In an ordinary run it builds nothing.
class SetUpBoxProbe : public QObject
{
    Q_OBJECT
    std::unique_ptr<FormEditAssortments> form;

private Q_SLOTS:
    void init()
    {
        if (!qEnvironmentVariableIsSet("IV_SETUP_BOX_PROBE"))
            return;
        const SetUpBoxGuard noBoxes;
        form = std::make_unique<FormEditAssortments>(OV_AssortmentEditorModels());
    }
    void cleanup() { form.reset(); }
    void body() { QVERIFY(true); }
};

class SetUpBoxGuardTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void setUpBoxFailsTheTest()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("IV_SETUP_BOX_PROBE"), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-class"), QStringLiteral("SetUpBoxProbe")});
        const bool ended = child.waitForFinished(IvTest::scaledTimeout(IvTest::programWaitMs));
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        const QString output = QString::fromLocal8Bit(child.readAll());
        QVERIFY2(ended, qPrintable(QStringLiteral("the set-up waited for its box: ") + output));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() != 0, qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("FAIL!  : SetUpBoxProbe::body() message box during set-up: DB Error|")),
                 qPrintable(output));
        QVERIFY2(!output.contains(QLatin1String("PASS   : SetUpBoxProbe::body()")), qPrintable(output));
    }
};

IV_TEST_CLASS_BACKEND_FREE(SetUpBoxProbe)
IV_TEST_CLASS_BACKEND_FREE(SetUpBoxGuardTest)

#include "tst_setup_box_guard.moc"
