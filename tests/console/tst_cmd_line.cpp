// The command line in process: which job a command line gives, which
// message and exit code it ends with, with actions registered here.

#include "TestMain.h"

#include "console/OV_CmdActions.h"
#include "console/OV_CmdLine.h"

#include <QTest>

namespace {

const QStringList Stored{QStringLiteral("lager"), QStringLiteral("Zentrale ☁")};

QStringList argv(const QStringList &args)
{
    return QStringList{QStringLiteral("OrvItemvaultCmd")} + args;
}

} // namespace

class TestCmdLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        OV_CmdAction withProfile;
        withProfile.word = QStringLiteral("Probe");
        withProfile.check = [](OV_CmdJob &job) {
            return job.logDirectory == QLatin1String("refuse") ? QStringLiteral("!! refused") : QString();
        };
        withProfile.start = [](OV_CmdController &) {};
        OV_CmdActions::add(withProfile);
        OV_CmdAction databaseOnly;
        databaseOnly.word = QStringLiteral("dbonly");
        databaseOnly.takesProfileName = false;
        databaseOnly.start = [](OV_CmdController &) {};
        OV_CmdActions::add(databaseOnly);
    }

    void cleanupTestCase()
    {
        OV_CmdActions::remove(QStringLiteral("probe"));
        OV_CmdActions::remove(QStringLiteral("dbonly"));
    }

    void registry()
    {
        QVERIFY(OV_CmdActions::find(QStringLiteral("PROBE")));
        QCOMPARE(OV_CmdActions::find(QStringLiteral("probe"))->word, QStringLiteral("probe"));
        QVERIFY(!OV_CmdActions::find(QStringLiteral("prob")));
        // A second registration of a word replaces the first.
        OV_CmdAction again;
        again.word = QStringLiteral("dbonly");
        again.takesProfileName = true;
        OV_CmdActions::add(again);
        QCOMPARE(OV_CmdActions::words().count(QStringLiteral("dbonly")), 1);
        QVERIFY(OV_CmdActions::find(QStringLiteral("dbonly"))->takesProfileName);
        initTestCase();
        QVERIFY(!OV_CmdActions::find(QStringLiteral("dbonly"))->takesProfileName);
    }

    // The help text follows the registry: the words as registered, the
    // actions without a profile name, and an option only while an action
    // that reads it is registered.
    void helpFollowsTheRegistry()
    {
        const auto help = [] { return OV_CmdLine::parse(argv({QStringLiteral("--help")}), Stored).output.simplified(); };
        QString text = help();
        QVERIFY2(text.contains(QStringLiteral("\"Probe\"")) && text.contains(QStringLiteral("\"dbonly\"")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("profileName (not for dbonly)")));
        QVERIFY(!text.contains(QStringLiteral("checkmedia")));
        QVERIFY(!text.contains(QStringLiteral("--source-directory")));

        OV_CmdAction reader;
        reader.word = QStringLiteral("readSource");
        reader.options = {QStringLiteral("s")};
        OV_CmdActions::add(reader);
        text = help();
        QVERIFY(text.contains(QStringLiteral(" or \"readSource\"")));
        QVERIFY(text.contains(QStringLiteral("--source-directory")));
        OV_CmdActions::remove(QStringLiteral("readsource"));
        QVERIFY(!help().contains(QStringLiteral("--source-directory")));
        // Hidden from the help, the option is still accepted.
        QVERIFY(OV_CmdLine::parse(argv({QStringLiteral("probe"), QStringLiteral("p"), QStringLiteral("lager"),
                                        QStringLiteral("-s"), QStringLiteral("/ein")}),
                                  Stored)
                    .run);
    }

    void refused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("withHelp");
        QTest::newRow("no argument") << QStringList() << 1 << "!! ERROR: No action defined!" << true;
        QTest::newRow("empty action") << QStringList{QString(), QStringLiteral("x"), QStringLiteral("lager")} << 1
                                      << "!! ERROR: No action defined!" << true;
        QTest::newRow("profile, no database") << QStringList{QStringLiteral("probe"), QStringLiteral("x")} << 1
                                              << "!! ERROR: Not enough arguments" << true;
        QTest::newRow("unknown word, two arguments") << QStringList{QStringLiteral("xyz"), QStringLiteral("x")} << 1
                                                     << "!! ERROR: Not enough arguments" << true;
        QTest::newRow("database only, nothing") << QStringList{QStringLiteral("DBONLY")} << 1
                                                << "!! ERROR: Not enough arguments!" << true;
        QTest::newRow("database only, empty") << QStringList{QStringLiteral("dbonly"), QString()} << 1
                                              << "!! ERROR: No database set" << true;
        QTest::newRow("not stored") << QStringList{QStringLiteral("probe"), QStringLiteral("x"), QStringLiteral("Lager")}
                                    << 1 << "!! ERROR: Database profile:  \"Lager\"  not found" << true;
        QTest::newRow("action check") << QStringList{QStringLiteral("probe"), QStringLiteral("x"), QStringLiteral("lager"),
                                                     QStringLiteral("-l"), QStringLiteral("refuse")}
                                      << 1 << "!! refused" << true;
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--nope")} << 1 << "Unknown option 'nope'." << false;
        QTest::newRow("asc with one dash") << QStringList{QStringLiteral("-asc"), QStringLiteral("probe")} << 1
                                           << "Unknown option 'a'." << false;
        QTest::newRow("help") << QStringList{QStringLiteral("-h")} << 0 << QString() << true;
    }

    void refused()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(bool, withHelp);
        const OV_CmdLine::Result r = OV_CmdLine::parse(argv(args), Stored);
        QVERIFY(!r.run);
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(r.output.simplified().contains(QStringLiteral("available profiles: lager,Zentrale ☁.")), withHelp);
        QVERIFY(!r.output.contains(QStringLiteral("debugMode")));
        QVERIFY(!r.output.contains(QStringLiteral("smtp")));
    }

    void accepted_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("database");
        QTest::addColumn<int>("environment");
        QTest::newRow("options before") << QStringList{QStringLiteral("--env=stage"), QStringLiteral("PROBE"),
                                                       QStringLiteral("Preisliste 2026 €"), QStringLiteral("Zentrale ☁")}
                                        << "probe" << "Preisliste 2026 €" << "Zentrale ☁" << 1;
        QTest::newRow("stage in capitals is production")
            << QStringList{QStringLiteral("probe"), QStringLiteral("p"), QStringLiteral("lager"), QStringLiteral("--env"),
                           QStringLiteral("STAGE")}
            << "probe" << "p" << "lager" << 2;
        QTest::newRow("database only") << QStringList{QStringLiteral("dbOnly"), QStringLiteral("frei")} << "dbonly"
                                       << "" << "frei" << 2;
        // An unknown word passes here; the controller refuses it after the
        // database check.
        QTest::newRow("unknown word") << QStringList{QStringLiteral("ExportXML"), QStringLiteral("p"), QStringLiteral("lager")}
                                      << "exportxml" << "p" << "lager" << 2;
        QTest::newRow("accepted options") << QStringList{QStringLiteral("probe"), QStringLiteral("-c"), QStringLiteral("--mail"),
                                                         QStringLiteral("a@b.c"), QStringLiteral("--smtp=x"), QStringLiteral("p"),
                                                         QStringLiteral("lager")}
                                          << "probe" << "p" << "lager" << 2;
    }

    void accepted()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, action);
        QFETCH(QString, profile);
        QFETCH(QString, database);
        QFETCH(int, environment);
        const OV_CmdLine::Result r = OV_CmdLine::parse(argv(args), Stored);
        QVERIFY2(r.run, qPrintable(r.messages.join(QLatin1Char('\n'))));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.job.action, action);
        QCOMPARE(r.job.profileName, profile);
        QCOMPARE(r.job.databaseProfile, database);
        QCOMPARE(r.environment, environment);
    }

    void jobFields()
    {
        const OV_CmdLine::Result r = OV_CmdLine::parse(
            argv({QStringLiteral("probe"), QStringLiteral("p"), QStringLiteral("lager"), QStringLiteral("-s"),
                  QStringLiteral("/daten/ein gang"), QStringLiteral("--log-directory=/daten/log"), QStringLiteral("-t"),
                  QStringLiteral("-d"), QStringLiteral("--asc"), QStringLiteral("ORV"), QStringLiteral("--report"),
                  QStringLiteral("--cpi"), QStringLiteral("--gs1"), QStringLiteral("--ndp"), QStringLiteral("--mainimageonly"),
                  QStringLiteral("--downloadurl"), QStringLiteral("--download"), QStringLiteral("--trsp")}),
            Stored);
        QVERIFY(r.run);
        const OV_CmdJob &j = r.job;
        QCOMPARE(j.sourceDirectory, QStringLiteral("/daten/ein gang"));
        QCOMPARE(j.logDirectory, QStringLiteral("/daten/log"));
        QCOMPARE(j.assortmentShortCode, QStringLiteral("ORV"));
        QVERIFY(j.threaded && j.debugMode && j.duplicatesReport);
        QVERIFY(j.createImages && j.createGS1ImageName && j.noDeletedProducts && j.mainImageOnly);
        QVERIFY(j.downloadUrl && j.downloadNotUrl && j.pngTransparency);

        const OV_CmdLine::Result plain =
            OV_CmdLine::parse(argv({QStringLiteral("probe"), QStringLiteral("p"), QStringLiteral("lager")}), Stored);
        QVERIFY(plain.run);
        QVERIFY(!plain.job.threaded && !plain.job.debugMode && !plain.job.duplicatesReport && !plain.job.createImages
                && !plain.job.downloadUrl && !plain.job.downloadNotUrl && !plain.job.pngTransparency);
        QVERIFY(plain.job.sourceDirectory.isEmpty() && plain.job.logDirectory.isEmpty());
    }
};

IV_TEST_CLASS(TestCmdLine)
#include "tst_cmd_line.moc"
