// The exchange XML export of an assortment on every back end: the file in
// place under the short code's name, the data-exchange reference raised once
// per successful export and never by a failed one.

#include "ExportDb.h"
#include "TestMain.h"

#include "csvexport/OV_ImportExportController.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Runs the XML export of the generated pool assortment through one controller and checks the
// result from outside: the files on disk and the reference column, read with plain SQL. The
// database is built once in initTestCase, and its outcome is kept in a text that is checked before
// each test. Database, controller and temporary directory are shared, so the short code and the
// reference carry over from one test to the next. Tests therefore set the short code they rely on,
// compare the reference with a value read beforehand, and write successful exports into subfolders
// of their own.
class TestXmlExport : public QObject
{
    Q_OBJECT
    ExportDb::Db db;
    // Empty after a good setup; otherwise the error text that init() hands on before each test.
    QString problem;
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir dir;
    OV_ImportExportController controller;

    // Reads the stored counter past the controller, so a test sees what the database really holds.
    // A null or non-numeric value would come back as 0 through toInt().
    int reference()
    {
        return BackendFixture::scalar(db.connection.database(),
                                      QStringLiteral("SELECT DATENAUSTAUSCHREFERENZ FROM Assortments WHERE AssortmentID = ?"),
                                      {QStringLiteral("POOL")})
            .toInt();
    }
    // Returns the error text of the update, so callers treat an empty result as success. The new
    // code stays in the row for the tests that follow.
    QString setShortCode(const QString &code)
    {
        return BackendFixture::exec(db.connection.database(),
                                    QStringLiteral("UPDATE Assortments SET HerstellerKuerzel = ? WHERE AssortmentID = ?"),
                                    {code, QStringLiteral("POOL")});
    }

private Q_SLOTS:
    void initTestCase()
    {
        ArticleGenerator::Profile profile;
        profile.poolArticles = 6;
        profile.assortmentPercent = 0;
        problem = db.setUp(QStringLiteral("xmlexp"), profile);
        // Returning here leaves the controller without a connection; init() has to stop the tests
        // before they use it.
        if (!problem.isEmpty())
            return;
        controller.setDbConnection(db.connection);
        controller.setClientId(db.clientId);
    }
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }
    // Also runs when setUp reported a problem, because initTestCase returns normally in that case.
    void cleanupTestCase() { db.tearDown(); }

    void targetFolderSpellings_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("plain") << "";
        QTest::newRow("trailing slash") << "/";
    }
    // Each export in place raises the reference by one.
    void targetFolderSpellings()
    {
        QFETCH(QString, suffix);
        QVERIFY(setShortCode(QStringLiteral("BMS")).isEmpty());
        // Read afresh for each row, since the row before has already raised the counter.
        const int before = reference();
        // The suffix length gives each row its own folder: "out0" for the plain spelling and
        // "out1" for the slash. Without that, the file list at the end would see the other row's
        // result.
        const QString folder = dir.filePath(QStringLiteral("out%1").arg(suffix.size()));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY2(controller.exportXml(folder + suffix, db.data.poolAssortmentId), qPrintable(controller.lastMessage()));
        QCOMPARE(controller.lastMessage(), QStringLiteral("export done"));
        // Both spellings must give exactly one separator: "out1/" and "out1" lead to
        // "out1/BMS_i.xml".
        QCOMPARE(OV_ImportExportController::xmlFileName(folder + suffix, QStringLiteral("BMS")),
                 folder + QStringLiteral("/BMS_i.xml"));
        QFile file(folder + QStringLiteral("/BMS_i.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        QVERIFY(xml.contains("ORVELOXML"));
        // The file carries the raised number, not the old one: with 4 before the export, the
        // element must read 5. The closing "<" in the pattern keeps 5 from matching 50.
        QVERIFY(xml.contains(QStringLiteral("<DATENAUSTAUSCHREFERENZ>%1<").arg(before + 1).toUtf8()));
        for (const auto &a : db.data.pool)
            QVERIFY2(xml.contains(a.ean.toUtf8()), qPrintable(a.ean));
        // The number written to the file and the number stored in the row must agree.
        QCOMPARE(reference(), before + 1);
        // Only the result file is left in the folder.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("BMS_i.xml")});
    }

    void existingFileIsReplaced()
    {
        QVERIFY(setShortCode(QStringLiteral("BMS")).isEmpty());
        const QString folder = dir.filePath(QStringLiteral("replace"));
        QVERIFY(QDir().mkpath(folder));
        QFile old(folder + QStringLiteral("/BMS_i.xml"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        // Closing flushes the old content and frees the object, which is opened again by name
        // after the export and then reads the new file.
        old.close();
        QVERIFY(controller.exportXml(folder, db.data.poolAssortmentId));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QVERIFY(old.readAll().contains("ORVELOXML"));
    }

    // A failed export keeps the reference and writes nothing.
    void failureKeepsTheReference()
    {
        const int before = reference();
        // Three different failures follow: a folder that does not exist, an id that matches no
        // assortment, and a null id. The single comparison at the end covers them all, as a raise
        // by any one of them would show there.
        QVERIFY(!controller.exportXml(dir.filePath(QStringLiteral("no/such/folder")), db.data.poolAssortmentId));
        QVERIFY(!controller.lastMessage().isEmpty());
        QVERIFY(!controller.exportXml(dir.path(), QUuid::createUuid()));
        QVERIFY(!controller.exportXml(dir.path(), QUuid()));
        QCOMPARE(reference(), before);
    }

    // The short code comes from data: it cannot lead the file elsewhere.
    void shortCodeStaysInTheFolder()
    {
        QVERIFY(setShortCode(QStringLiteral("../../ausbruch")).isEmpty());
        const QString folder = dir.filePath(QStringLiteral("inner"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY2(controller.exportXml(folder, db.data.poolAssortmentId), qPrintable(controller.lastMessage()));
        // Only the count and the ending are checked, so the test does not fix how the separators
        // in the code are replaced.
        const QStringList files = QDir(folder).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().endsWith(QLatin1String("_i.xml")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("ausbruch_i.xml"))));
        // Puts the usual code back. A failed check above leaves the function early, which is why
        // tests that need "BMS" set it themselves.
        QVERIFY(setShortCode(QStringLiteral("BMS")).isEmpty());
    }
};

IV_TEST_CLASS(TestXmlExport)
#include "tst_xml_export.moc"
