/*
 * Runs the skip-or-fail macros in a second process started from this same program, so that a skip
 * or failure they cause is a result to inspect and not the result of the test itself. Each data
 * row names a case and a value for CI, and both reach the child through its environment. The probe
 * runs the matching macro there, and the parent then compares the child's exit code and printed
 * verdict with the row.
 */
#include "SkipGuard.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>

// Runs the guard for the test below in a child process (IV_GUARD_PROBE names
// the case); in an ordinary run it has nothing to guard.
class GuardProbe : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void guard()
    {
        const QString probe = qEnvironmentVariable("IV_GUARD_PROBE");
        if (probe == QLatin1String("missing"))
            IV_SKIP_OR_FAIL_IN_CI(QStringLiteral("probe: no server here"));
        else if (probe == QLatin1String("problem"))
            IV_REQUIRE_NO_PROBLEM(QStringLiteral("probe: no trigger here"));
        else if (probe == QLatin1String("no problem"))
            IV_REQUIRE_NO_PROBLEM(QString());
        QVERIFY(true);
    }
};

// A test whose server, driver or trigger is missing skips here and fails in CI.
class TestSkipGuard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void guard_data()
    {
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("ci");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("missing, here") << "missing" << "" << true << "SKIP   : GuardProbe::guard() probe: no server here";
        QTest::newRow("missing, CI") << "missing" << "true" << false << "FAIL!  : GuardProbe::guard() probe: no server here";
        // The text "false" in CI counts as not being in CI, so the guard skips and the child still
        // exits with 0.
        QTest::newRow("missing, CI=false") << "missing" << "false" << true << "SKIP   : GuardProbe::guard()";
        QTest::newRow("problem, here") << "problem" << "" << true << "SKIP   : GuardProbe::guard() probe: no trigger here";
        QTest::newRow("problem, CI") << "problem" << "true" << false << "FAIL!  : GuardProbe::guard() probe: no trigger here";
        QTest::newRow("no problem, CI") << "no problem" << "true" << true << "PASS   : GuardProbe::guard()";
    }
    void guard()
    {
        QFETCH(QString, probe);
        QFETCH(QString, ci);
        QFETCH(bool, passes);
        QFETCH(QString, verdict);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("IV_GUARD_PROBE"), probe);
        // An empty column means CI must be absent in the child. On a build server the copied
        // environment already holds CI, and without the removal the "here" rows would fail there.
        if (ci.isEmpty())
            env.remove(QStringLiteral("CI"));
        else
            env.insert(QStringLiteral("CI"), ci);
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-class"), QStringLiteral("GuardProbe")});
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // A skipped test leaves the exit code at 0, so only the verdict text tells SKIP from PASS.
        QVERIFY2((child.exitCode() == 0) == passes, qPrintable(output));
        QVERIFY2(output.contains(verdict), qPrintable(output));
    }
};

IV_TEST_CLASS(GuardProbe)
IV_TEST_CLASS(TestSkipGuard)

#include "tst_skipguard.moc"
