// Where "iv.json" is found, what finding it switches on, and the console
// program's start-up on each layout of its folders.
#include "TestMain.h"
#include "TestTimeouts.h"

#include "import/OV_ImportWorker.h"
#include "import/partner/CorvanaXMLImport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {
namespace partnermapdiscovery {

// Joined at compile time, so IV_SOURCE_DIR has to be a string literal supplied by the build.
const QString minimalFixture = QStringLiteral(IV_SOURCE_DIR "/tests/data/partner/iv-minimal.json");

// Creates the relative paths below root: a path ending in "/" a folder,
// any other a copy of the minimal mapping file.
bool createEntries(const QString &root, const QStringList &entries)
{
    // An empty list creates nothing, not even root, so the rows without entries also cover folders
    // that don't exist.
    for (const QString &entry : entries) {
        const QString path = root + QLatin1Char('/') + entry;
        if (entry.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(path))
                return false;
            continue;
        }
        // QFile::copy() makes no folders and never overwrites, so the parent is created first and
        // an entry whose file already exists ends in false.
        if (!QDir().mkpath(QFileInfo(path).path()) || !QFile::copy(minimalFixture, path))
            return false;
    }
    return true;
}

// The rows: files in the program's folder and in the config folder, and
// which one is used ("program/..." or "config/...", empty: none).
void layoutRows()
{
    // Three tests use these rows: the plain search, the search with its side effects, and the
    // console program. A new layout is therefore checked at all three levels.
    QTest::addColumn<QStringList>("programEntries");
    QTest::addColumn<QStringList>("configEntries");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QStringList() << QStringList() << QString();
    QTest::newRow("iv.json") << QStringList{"iv.json"} << QStringList() << "program/iv.json";
    // Any spelling of the name is accepted, and the expected path keeps the one found on disk.
    QTest::newRow("IV.JSON") << QStringList{"IV.JSON"} << QStringList() << "program/IV.JSON";
    QTest::newRow("in a sub-folder") << QStringList{"sub/iv.json"} << QStringList() << QString();
    QTest::newRow("in the config folder") << QStringList() << QStringList{"iv.json"} << "config/iv.json";
    QTest::newRow("config folder, other case") << QStringList() << QStringList{"Iv.Json"} << "config/Iv.Json";
    QTest::newRow("program folder first") << QStringList{"iv.json"} << QStringList{"iv.json"} << "program/iv.json";
    // Needs a file system that distinguishes case; elsewhere the second copy would hit the first
    // file and createEntries() would return false.
    QTest::newRow("exact name first") << QStringList{"IV.JSON", "iv.json"} << QStringList() << "program/iv.json";
    QTest::newRow("a folder of that name") << QStringList{"iv.json/"} << QStringList() << QString();
    // Near misses: something after the name, something before it, and a name cut short.
    QTest::newRow("other names") << QStringList{"iv.json.bak", "xiv.json", "iv.jso"} << QStringList() << QString();
}

// A copy of the console program in folder (a hard link where it can be).
QString placeProgram(const QString &folder)
{
    const QString program = folder + QStringLiteral("/OrvItemvaultCmd");
    // A hard link fails across file systems, and then the file is copied. A symbolic link would
    // not do on Linux, where a running program's own path resolves to the link's target and not to
    // this folder. The empty result tells the caller that both ways failed.
    if (::link(IV_CMD_PROGRAM, QFile::encodeName(program).constData()) == 0 || QFile::copy(QStringLiteral(IV_CMD_PROGRAM), program))
        return program;
    return QString();
}

struct ProgramRun
{
    // True only if the program started, ended in time and did not crash; the exit code is not part
    // of it. err is filled in either case and serves as the message of a failed check.
    bool finished = false;
    QString err;
};

// Runs "--version" with HOME and the XDG folders below home.
ProgramRun runProgram(const QString &program, const QString &home)
{
    // The child inherits the environment, but its home and XDG folders point into the test's own
    // tree, so a mapping file in the user's real configuration can't affect the result.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    // Inherited logging rules could silence the line the tests look for, and a message pattern
    // could put other text around it.
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    env.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
    // The folder is also the working directory, and a process can't start in one that doesn't
    // exist.
    QDir().mkpath(home);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(home);
    child.start(program, {QStringLiteral("--version")});
    ProgramRun run;
    // The order counts: waitForFinished() returns false on a timeout, and the exit status says
    // something only once the process has ended.
    run.finished = child.waitForStarted() && child.waitForFinished(IvTest::scaledTimeout(IvTest::programWaitMs))
        && child.exitStatus() == QProcess::NormalExit;
    if (!run.finished) {
        // After kill() the second wait collects the ended process, so the QProcess is not
        // destroyed while its child still runs.
        child.kill();
        child.waitForFinished();
    }
    run.err = QString::fromLocal8Bit(child.readAllStandardError());
    return run;
}

} // namespace partnermapdiscovery
} // namespace

class PartnerMapDiscoveryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every row. The switch, the path and the loaded tables are static and would
    // otherwise carry over, and rows without a file expect the import to be off. The path is
    // cleared before loadMapping(), which would else read the old file again.
    void cleanup()
    {
        OV_ImportWorker::setPartnerImportEnabled(false);
        CorvanaXMLImport::setMappingFilePath(QString());
        CorvanaXMLImport::loadMapping();
    }

    void findMappingFile_data() { partnermapdiscovery::layoutRows(); }
    void findMappingFile()
    {
        QFETCH(QStringList, programEntries);
        QFETCH(QStringList, configEntries);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(partnermapdiscovery::createEntries(dir.filePath(QStringLiteral("program")), programEntries));
        QVERIFY(partnermapdiscovery::createEntries(dir.filePath(QStringLiteral("config")), configEntries));
        const QString found = CorvanaXMLImport::findMappingFile(dir.filePath(QStringLiteral("program")),
                                                                dir.filePath(QStringLiteral("config")));
        QCOMPARE(found, expected.isEmpty() ? QString() : dir.filePath(expected));
    }

    // Found: the switch on, the path stored, the tables loaded, the file
    // named in the log. Not found: everything as it was.
    void discoverySwitches_data() { partnermapdiscovery::layoutRows(); }
    void discoverySwitches()
    {
        QFETCH(QStringList, programEntries);
        QFETCH(QStringList, configEntries);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(partnermapdiscovery::createEntries(dir.filePath(QStringLiteral("program")), programEntries));
        QVERIFY(partnermapdiscovery::createEntries(dir.filePath(QStringLiteral("config")), configEntries));
        // The expectation has to be set before the call that logs. QtTest fails the test if the
        // message never arrives, so this also proves that the line is written.
        if (!expected.isEmpty())
            QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Partner import mapping file: ") + dir.filePath(expected)));
        const CorvanaMappingStart start = CorvanaXMLImport::discoverMapping(dir.filePath(QStringLiteral("program")),
                                                                            dir.filePath(QStringLiteral("config")));
        QCOMPARE(start.found(), !expected.isEmpty());
        QCOMPARE(start.problems, QStringList());
        QCOMPARE(OV_ImportWorker::partnerImportEnabled(), !expected.isEmpty());
        QCOMPARE(CorvanaXMLImport::mappingFilePath(), expected.isEmpty() ? QString() : dir.filePath(expected));
        // The hierarchy table stands for all of them: the minimal file fills it, so it is empty
        // exactly when nothing was loaded.
        QCOMPARE(CorvanaXMLImport::mapping()->packagesHierarchieMapping.isEmpty(), expected.isEmpty());
    }

    // A broken file still switches the import on, and every problem is
    // logged as a warning.
    void brokenFileLogged()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("program"))));
        const QString path = dir.filePath(QStringLiteral("program/iv.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text breaks off after 19 characters: a brace, the quoted name with 16, a colon and a
        // blank. The parser fails at the end of the input, hence "offset 19" below.
        file.write("{\"SDPriorityList\": ");
        file.close();
        QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Partner import mapping file: ") + path));
        // Only the fixed wording and the offset are pinned down; the parser's own description of
        // the error may be any text.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^The partner import mapping file .*iv\\.json is not valid JSON: .+ at offset 19$")));
        const CorvanaMappingStart start =
            CorvanaXMLImport::discoverMapping(dir.filePath(QStringLiteral("program")), dir.filePath(QStringLiteral("config")));
        QCOMPARE(start.problems.size(), 1);
        QVERIFY(OV_ImportWorker::partnerImportEnabled());
        QVERIFY(CorvanaXMLImport::mapping()->packagesHierarchieMapping.isEmpty());
    }

    // The console program beside each layout: the file it uses is named on
    // stderr, no file no line.
    void consoleProgram_data() { partnermapdiscovery::layoutRows(); }
    void consoleProgram()
    {
        QFETCH(QStringList, programEntries);
        QFETCH(QStringList, configEntries);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = dir.filePath(QStringLiteral("program"));
        // Must lie below the "config" folder of home, since runProgram() sets XDG_CONFIG_HOME to
        // that.
        const QString config = dir.filePath(QStringLiteral("home/config/ORVNetwork/Itemvault"));
        QVERIFY(partnermapdiscovery::createEntries(program, programEntries));
        QVERIFY(partnermapdiscovery::createEntries(config, configEntries));
        // createEntries() makes no folder for an empty list, yet the program has to be placed in
        // one, so both are ensured here.
        QVERIFY(QDir().mkpath(program) && QDir().mkpath(config));
        const QString binary = partnermapdiscovery::placeProgram(program);
        QVERIFY(!binary.isEmpty());
        const partnermapdiscovery::ProgramRun run =
            partnermapdiscovery::runProgram(binary, dir.filePath(QStringLiteral("home")));
        QVERIFY2(run.finished, qPrintable(run.err));
        // The config folder lies deeper than the rows say, so their "config" is replaced by the
        // real path: mid(6) drops its six letters and keeps the slash, turning "config/iv.json"
        // into "/iv.json".
        QString expectedPath;
        if (expected.startsWith(QLatin1String("program/")))
            expectedPath = dir.filePath(expected);
        else if (!expected.isEmpty())
            expectedPath = config + expected.mid(6);
        // The line break belongs to the comparison: it proves that the logged path ends there and
        // is not merely the beginning of a longer one.
        if (expectedPath.isEmpty())
            QVERIFY2(!run.err.contains(QStringLiteral("Partner import mapping file")), qPrintable(run.err));
        else
            QVERIFY2(run.err.contains(QStringLiteral("Partner import mapping file: ") + expectedPath + QLatin1Char('\n')),
                     qPrintable(run.err));
        // Problem reports begin with "The partner", in lower case after the article, so this
        // search does not match the line that names the file.
        QVERIFY2(!run.err.contains(QStringLiteral("The partner import mapping file")), qPrintable(run.err));
    }

    // A broken file beside the console program is reported on stderr.
    void consoleBrokenFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = dir.filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(program));
        QFile file(program + QStringLiteral("/iv.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Valid JSON this time, but without "SDPriorityList". The report must therefore come from
        // checking the content, not from the parser.
        file.write("{\"PackagesHierarchieMapping\": {\"PackagesTypes\": [{\"Key\": \"EA\", \"Rank\": 1}]}}");
        file.close();
        const QString binary = partnermapdiscovery::placeProgram(program);
        QVERIFY(!binary.isEmpty());
        const partnermapdiscovery::ProgramRun run =
            partnermapdiscovery::runProgram(binary, dir.filePath(QStringLiteral("home")));
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("The partner import mapping file %1/iv.json gives no entries for \"SDPriorityList\"")
                                      .arg(program)),
                 qPrintable(run.err));
    }
};

IV_TEST_CLASS(PartnerMapDiscoveryTest)
#include "tst_partner_map_discovery.moc"
