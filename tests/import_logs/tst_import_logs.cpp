/*
 * Runs OV_ImportWorker against real folders inside one temporary directory and checks the log
 * files it leaves there. initTestCase points the exchange-import path at one sub folder for the
 * whole run, while init gives each test row a fresh, empty folder in logs, which most tests hand
 * to setLogFolder. The tests write through the worker, take the path from an in-out argument or a
 * getter, and compare names and bytes on disk. The path settings and the partner-import switch
 * belong to the process, not to a worker, so a changed value lasts beyond the test that set it.
 */
#include "TestMain.h"

#include "core/shell/OV_PathSettings.h"
#include "import/OV_ImportWorker.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes a file with the given modification time.
bool makeFile(const QString &path, const QDateTime &modified)
{
    QFile file(path);
    // The flush has to come before the time is set: bytes still in QFile's buffer would be written
    // on close and move the modification time to now.
    if (!file.open(QIODevice::WriteOnly) || file.write("old") != 3 || !file.flush())
        return false;
    // setFileTime works on an open file, so it runs before the destructor closes it.
    return file.setFileTime(modified, QFileDevice::FileModificationTime);
}

// A file that cannot be opened reads as empty. The callers compare with non-empty text, so a
// missing file still fails the test.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The import logs and reports of the worker: names, folders, content, the
// clean-up of old logs and names that are already taken.
class TestImportLogs : public QObject
{
    Q_OBJECT
private:
    // Deleted with its content when the test object goes.
    QTemporaryDir dir;
    // Set anew by init for each data row, so a test sees no logs of another row.
    QString logs;
    // Set once in initTestCase. The folder is only named there, not created.
    QString xmlLogs;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        xmlLogs = dir.filePath(QStringLiteral("xml-logs"));
        OV_PathSettings::instance()->setValue(OV_PathSettings::LogImportXML, xmlLogs);
    }
    void init()
    {
        // The row "article log" of cleanUpSparesOtherKinds gets the folder
        // logs-cleanUpSparesOtherKinds-article_log. A test without data rows has no tag, so its
        // folder name ends in the dash.
        logs = dir.filePath(QStringLiteral("logs-") + QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-')
                            + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        QDir(logs).removeRecursively();
        QVERIFY(QDir().mkpath(logs));
    }

    void cleanUpSparesOtherKinds_data()
    {
        QTest::addColumn<int>("writer"); // 0 article log, 1 import log, 2 error log
        QTest::addColumn<QStringList>("removed");
        // The numbered form _Article-2 counts as an article log too and has to go with the plain
        // one.
        QTest::newRow("article log") << 0 << QStringList{"2020-01-01--00-00-00_x_Article.log",
                                                         "2020-01-01--00-00-00_x_Article-2.log"};
        QTest::newRow("import log") << 1 << QStringList{"2020-01-01--00-00-00_x_Import.log"};
        QTest::newRow("error log") << 2 << QStringList{"2020-01-01--00-00-00_a_b_c_errors.log"};
    }
    // Old logs of the kind written are deleted; logs of other kinds, young
    // logs and files that are not our logs stay.
    void cleanUpSparesOtherKinds()
    {
        QFETCH(int, writer);
        QFETCH(QStringList, removed);
        // In the dated files the name and the modification time agree, both old or both recent, so
        // the test holds whichever of the two the clean-up goes by.
        const QDateTime old = QDateTime::currentDateTime().addDays(-30);
        // The last three names are near misses: no date and no kind, a kind without a date, and a
        // further extension after .log. No row lists them as removed.
        const QStringList files{"2020-01-01--00-00-00_x_Article.log", "2020-01-01--00-00-00_x_Article-2.log",
                                "2020-01-01--00-00-00_x_Import.log", "2020-01-01--00-00-00_a_b_c_errors.log",
                                "notes.log", "my_Article.log", "2020-01-01--00-00-00_x_Article.log.txt"};
        for (const QString &name : files)
            QVERIFY(makeFile(QDir(logs).filePath(name), old));
        const QString young = QDir(logs).filePath(QStringLiteral("2099-01-01--00-00-00_y_Article.log"));
        QVERIFY(makeFile(young, QDateTime::currentDateTime()));

        OV_ImportWorker worker;
        worker.setLogFolder(logs);
        QList<OrveloItem> items;
        // Goes in as the tag for the file name and comes back as the path of the log.
        QString name = QStringLiteral("tag");
        QString path;
        // The clean-up is not called here; the old files have to vanish as a side effect of using
        // the worker.
        switch (writer) {
        case 0: QVERIFY(worker.writeArticleLog(name, items, QString())); break;
        case 1: QVERIFY(worker.writeImportLog(name, items, QString())); break;
        default: QVERIFY(worker.writeErrorLog({"p", "q", "r"}, path, "m", "d")); break;
        }
        // A file must exist exactly when the row does not list it: for "article log" two of the
        // seven names are gone and five remain.
        for (const QString &file : files)
            QCOMPARE(QFile::exists(QDir(logs).filePath(file)), !removed.contains(file));
        QVERIFY(QFile::exists(young));
    }

    // A folder text shorter than 10 characters is never cleaned.
    void shortFolderNotCleaned()
    {
        QTemporaryDir base;
        // The current folder belongs to the whole process. It is changed so that the relative text
        // "l", one character long, names a real folder.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(base.path()));
        QVERIFY(QDir().mkdir(QStringLiteral("l")));
        QVERIFY(makeFile(QStringLiteral("l/2020-01-01--00-00-00_x_Article.log"), QDateTime::currentDateTime().addDays(-30)));
        // The file is 30 days old and of the kind asked for, so the short folder text is what has
        // to keep it.
        OV_ImportWorker::removeOldLogFiles(QStringLiteral("l"), 1, QStringLiteral("_Article"));
        // Held in a variable because a failing QVERIFY returns at once and would skip the way back
        // to the previous folder.
        const bool kept = QFile::exists(QStringLiteral("l/2020-01-01--00-00-00_x_Article.log"));
        QDir::setCurrent(previous);
        QVERIFY(kept);
    }

    // Two logs of one kind within one second: the second gets a number and
    // the first keeps its content.
    void takenNameGetsSuffix()
    {
        OV_ImportWorker worker;
        worker.setLogFolder(logs);
        QString first;
        QString second;
        QVERIFY(worker.writeErrorLog({"Profil", "1", "Sortiment"}, first, "eins", "detail"));
        QVERIFY(worker.writeErrorLog({"Profil", "1", "Sortiment"}, second, "zwei", "detail"));
        QVERIFY(first != second);
        // The log is the message, CR LF and the detail, with no line end after it.
        QCOMPARE(contentOf(first), QByteArray("eins\r\ndetail"));
        QCOMPARE(contentOf(second), QByteArray("zwei\r\ndetail"));
        QCOMPARE(worker.errorLogPath(), second);
        // If the clock passes to the next second between the two writes, the time in the name
        // already differs and no number is needed, so both endings are right.
        QVERIFY(QFileInfo(second).fileName().endsWith(QStringLiteral("_Profil_1_Sortiment_errors.log"))
                || QFileInfo(second).fileName().endsWith(QStringLiteral("_Profil_1_Sortiment_errors-2.log")));
    }

    void namesFromDataStayInside_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("tag");
        QTest::newRow("parent steps") << QStringList{"../../x", "..", "/etc/passwd"} << "../../y";
        QTest::newRow("drive and backslash") << QStringList{"C:\\x", "a\\b", "c:d"} << "C:";
        QTest::newRow("control characters") << QStringList{"a\nb", "\u0001", "\t"} << "\r\n";
        QTest::newRow("hidden") << QStringList{".hidden", "...", "."} << ".bashrc";
        QTest::newRow("emoji and region languages") << QStringList{"Łužica 🛠", "Fryslân", "Ελληνικά"} << "日本語";
        // 300 times U+00E4 is 600 bytes in UTF-8, so a cut that counted characters against the
        // usual 255-byte limit for file names would not be enough here.
        QTest::newRow("very long") << QStringList{QString(5000, 'a'), QString(300, QChar(0x00e4)), "x"}
                                   << QString(4000, 'b');
    }
    // Every log named from data lands directly in its folder.
    void namesFromDataStayInside()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, tag);
        OV_ImportWorker worker;
        worker.setLogFolder(logs);
        QString errorLog;
        QVERIFY(worker.writeErrorLog(parts, errorLog, "m", "d"));
        QList<OrveloItem> items;
        QString entryLog = tag;
        QVERIFY(worker.writeEntryImportLog(parts, entryLog, items, QString()));
        QString articleLog = tag;
        QVERIFY(worker.writeArticleLog(articleLog, items, QString()));
        // A list without errors still has to produce a file; the loop below checks that it exists.
        QVERIFY(worker.writeErrorList(parts, {}));
        // Links are resolved on both sides, so a temporary folder reached through a link still
        // compares equal. The folder must exist for this, which init ensures.
        const QString folder = QFileInfo(logs).canonicalFilePath();
        for (const QString &path : {errorLog, entryLog, articleLog, worker.errorListPath()}) {
            const QFileInfo info(path);
            QVERIFY2(info.isFile(), qPrintable(path));
            // canonicalPath is the parent of the file, so equality rules out a sub folder as well
            // as a place outside.
            QCOMPARE(info.canonicalPath(), folder);
            QVERIFY(!info.fileName().startsWith(QLatin1Char('.')));
            // size() counts UTF-16 units, not bytes. That the file system accepted the name is
            // shown by isFile above.
            QVERIFY(info.fileName().size() < 255);
        }
    }

    // The error list: a header and one row per error, through a debug
    // stream; warnings in partner-import mode.
    void errorListContent_data()
    {
        QTest::addColumn<bool>("partner");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("header");
        // The debug stream puts a blank after each item, the line end included. The header
        // therefore ends in a blank, and the row that follows starts straight with its quote.
        QTest::newRow("errors") << false << "_errors.log"
                                << QByteArray("\"EAN\" \"|\" \"File\" \"|\" \"Fieldname\" \"|\" \"Value\" \"|\" \"Error\" \"|\" "
                                              "\"Objectname\" \"|\" \"is Basic article\" \r\n ");
        QTest::newRow("warnings") << true << "_warnings.log"
                                  << QByteArray("\"EAN\" \"|\" \"File\" \"|\" \"Fieldname\" \"|\" \"Value\" \"|\" \"Warning\" \"|\" "
                                                "\"Objectname\" \"|\" \"is Basic article\" \r\n ");
    }
    void errorListContent()
    {
        QFETCH(bool, partner);
        QFETCH(QString, suffix);
        QFETCH(QByteArray, header);
        OV_ImportWorker::setPartnerImportEnabled(partner);
        OV_ImportWorker worker;
        worker.setLogFolder(logs);
        // The quotes in the message test the escaping, the umlaut and the emoji that such
        // characters are written as they are.
        OV_ImportError error(QStringLiteral("Ungültig \"x\""), 0, QStringLiteral("4006381333931"));
        error.setFileName(QStringLiteral("Lieferant 🛠.csv"));
        error.setFieldName(QStringLiteral("EAN"));
        error.setOffendingValue(QStringLiteral("40063"));
        error.setObjectText(QStringLiteral("article"));
        error.setBasicArticle(true);
        const bool ok = worker.writeErrorList({"P", "2", "S"}, {error});
        // The switch is static, so it is put back before the first check that could leave the
        // function.
        OV_ImportWorker::setPartnerImportEnabled(false);
        QVERIFY(ok);
        QVERIFY(worker.errorListPath().endsWith(QStringLiteral("_P_2_S") + suffix));
        const QByteArray content = contentOf(worker.errorListPath());
        QVERIFY2(content.startsWith(header), content.constData());
        const QByteArray row = content.mid(header.size());
        QCOMPARE(row, QByteArray("\"4006381333931\" \"|\" \"Lieferant 🛠.csv\" \"|\" \"EAN\" \"|\" \"40063\" \"|\" "
                                 "\"Ungültig \\\"x\\\"\" \"|\" \"article\" \"|\" true \r\n "));
    }

    // The reports go to the exchange-import log folder also when the
    // worker has a log folder of its own.
    void reportsUseExchangeFolder()
    {
        OV_ImportWorker worker;
        // Set on purpose: a report that followed the worker's own folder would land in logs and
        // fail the path checks.
        worker.setLogFolder(logs);
        OV_ImportProtocol row;
        row.setFileName(QStringLiteral("lieferant.xml"));
        row.setEan(QStringLiteral("4006381333931"));
        row.setImported(QStringLiteral("Yes"));
        QVERIFY(worker.writeProductDataProtocol({row}));
        QCOMPARE(QFileInfo(worker.protocolPath()).absolutePath(), QFileInfo(xmlLogs).absoluteFilePath());
        QVERIFY(QFileInfo(worker.protocolPath()).fileName().startsWith(QStringLiteral("IV_Import_ProductData_Protocol_")));
        const QByteArray content = contentOf(worker.protocolPath());
        // Unlike the error list, the report has no quotes. The empty error still keeps its
        // separator and the blanks around it.
        QCOMPARE(content, QByteArray("File | EAN  | Imported? | Error \r\n lieferant.xml | 4006381333931 | Yes |  \r\n "));

        OV_ImportHstDuplicatesReport duplicate;
        duplicate.setStatus(OV_ImportHstDuplicatesReport::NewCode);
        duplicate.setProductNumber(QStringLiteral("A-1"));
        QVERIFY(worker.writeDuplicateReport({duplicate}));
        QCOMPARE(QFileInfo(worker.duplicateReportPath()).absolutePath(), QFileInfo(xmlLogs).absoluteFilePath());
        // Only the start of the header is compared here; TestLogRows::duplicateReportLines
        // compares whole lines.
        QVERIFY(contentOf(worker.duplicateReportPath()).startsWith("Status | ProductNumber | EAN  | Package EAN"));
    }

    // A log that cannot be written is a job error with the path; the name
    // argument still receives it.
    void unwritableFolderIsJobError()
    {
        // A plain file stands where the folder's parent should be, so creating the folder fails
        // whatever rights the user running the test has.
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        OV_ImportWorker worker;
        worker.setLogFolder(blocker.fileName() + QStringLiteral("/logs"));
        // Connected before the write, since a spy records only signals sent after its creation.
        // The second signal argument carries the error.
        QSignalSpy errors(&worker, &OV_ImportWorker::jobError);
        QList<OrveloItem> items;
        QString name = QStringLiteral("tag");
        QVERIFY(!worker.writeImportLog(name, items, QString()));
        QCOMPARE(errors.count(), 1);
        const OV_Error error = errors.first().at(1).value<OV_Error>();
        QCOMPARE(error.code(), 10);
        QVERIFY(error.message().startsWith(QStringLiteral("can not write to logfile : ")));
        QVERIFY(name.startsWith(blocker.fileName() + QStringLiteral("/logs/")));
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in a .cpp file.
IV_TEST_CLASS(TestImportLogs)
#include "tst_import_logs.moc"
