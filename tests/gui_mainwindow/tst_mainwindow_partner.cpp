// The partner import's entry follows the discovery of "iv.json" while the
// window is built; a broken file is named in the status bar.
#include "MainWindowFixture.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "app/mainwindow/MainWindow.h"
#include "import/OV_ImportWorker.h"
#include "import/partner/CorvanaXMLImport.h"

#include "ui_MainWindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {
namespace mainwindowpartner {

const QString minimalFixture = QStringLiteral(IV_SOURCE_DIR "/tests/data/partner/iv-minimal.json");
// Carries the expected word from programFolder to the child process; where it is unset, probe
// skips.
const char *const probeVariable = "IV_PARTNER_PROBE_EXPECT";

// Creates missing parent folders, as "sub/iv.json" needs. If that fails, opening the file fails
// too, and a short write also returns false.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray minimalContent()
{
    QFile file(minimalFixture);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A window without the label and one with an empty label both give an empty string, so tests need
// not tell them apart.
QString problemsShown(const MainWindow &window)
{
    const auto *label = window.findChild<QLabel *>(QStringLiteral("partnerMappingProblems"));
    return label ? label->text() : QString();
}

} // namespace mainwindowpartner
} // namespace

// The window looks for iv.json while it is being built, so each test puts its files in place
// before fixture.open(). The outcome is kept in static state as well as in the window, which is
// why cleanup has to reset it.
class MainWindowPartnerTest : public QObject
{
    Q_OBJECT

    MainWindowFixture fixture;

private Q_SLOTS:
    // Qt Test calls this after each data row. The file goes first, so that the reload at the end
    // cannot read it again.
    void cleanup()
    {
        QFile::remove(CorvanaXMLImport::configFolder() + QStringLiteral("/iv.json"));
        OV_ImportWorker::setPartnerImportEnabled(false);
        CorvanaXMLImport::setMappingFilePath(QString());
        CorvanaXMLImport::loadMapping();
    }

    // The config folder's file: none, a good one, a broken one.
    void configFolder_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("problem");
        // A null array stands for no file at all; "{}" is not null and does get written.
        QTest::newRow("none") << QByteArray() << false << QString();
        QTest::newRow("minimal") << mainwindowpartner::minimalContent() << true << QString();
        // A broken file still shows the entry, and the status bar then tells what is wrong with
        // it.
        QTest::newRow("not JSON") << QByteArray("{\"SDPriorityList\": [") << true << "is not valid JSON: ";
        QTest::newRow("incomplete") << QByteArray("{}") << true << "gives no entries for \"PackagesHierarchieMapping\"";
    }
    void configFolder()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, shown);
        QFETCH(QString, problem);
        const QString path = CorvanaXMLImport::configFolder() + QStringLiteral("/iv.json");
        if (!content.isNull())
            QVERIFY(mainwindowpartner::writeFile(path, content));
        auto w = fixture.open();
        QCOMPARE(w->form()->action_Corvana->isVisible(), shown);
        QCOMPARE(OV_ImportWorker::partnerImportEnabled(), shown);
        const QString problems = mainwindowpartner::problemsShown(*w);
        if (problem.isEmpty()) {
            QCOMPARE(problems, QString());
        } else {
            // The message has to name the file as well as the problem.
            QVERIFY2(problems.contains(problem) && problems.contains(path), qPrintable(problems));
        }
    }

    // The program's own folder: this test program, placed in a folder of
    // each layout, opens a window there and reports what it shows.
    void programFolder_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList() << "hidden";
        QTest::newRow("iv.json") << QStringList{"iv.json"} << "shown";
        // The file name is matched without regard to case, but as the next row shows, sub-folders
        // are not searched.
        QTest::newRow("IV.JSON") << QStringList{"IV.JSON"} << "shown";
        QTest::newRow("in a sub-folder") << QStringList{"sub/iv.json"} << "hidden";
    }
    void programFolder()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const QString &entry : entries)
            QVERIFY(mainwindowpartner::writeFile(dir.filePath(entry), mainwindowpartner::minimalContent()));
        const QString program = dir.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        // A hard link saves copying the program; it fails across file systems, and then the copy
        // takes over. A symbolic link would not do, because on Linux Qt resolves the program's
        // path to the link's target and so to the original folder.
        QVERIFY(::link(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(),
                       QFile::encodeName(program).constData())
                    == 0
                || QFile::copy(QCoreApplication::applicationFilePath(), program));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(mainwindowpartner::probeVariable), expected);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The arguments limit the child to probe; running the whole class there would start
        // programFolder again.
        child.start(program, {QStringLiteral("-class"), QStringLiteral("MainWindowPartnerTest"), QStringLiteral("probe")});
        QVERIFY(child.waitForFinished(IvTest::scaledTimeout(IvTest::programWaitMs)));
        const QString output = QString::fromLocal8Bit(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        // The exit code is not enough: a skipped probe also ends with 0. Only the PASS line proves
        // that the window was opened and checked.
        QVERIFY2(output.contains(QStringLiteral("PASS   : MainWindowPartnerTest::probe()")), qPrintable(output));
    }

    // Run by programFolder in the placed program, with its expectation.
    void probe()
    {
        const QString expected = qEnvironmentVariable(mainwindowpartner::probeVariable);
        // In a normal run of the class the variable is missing, and the program's folder is not
        // one of the prepared layouts.
        if (expected.isEmpty())
            QSKIP("run by programFolder in a folder of its own");
        auto w = fixture.open();
        QCOMPARE(w->form()->action_Corvana->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"), expected);
        QCOMPARE(mainwindowpartner::problemsShown(*w), QString());
    }
};

IV_TEST_CLASS(MainWindowPartnerTest)
#include "tst_mainwindow_partner.moc"
