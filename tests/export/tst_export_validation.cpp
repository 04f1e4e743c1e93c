// The validation before an export by profile: the articles that fail the
// profile of the assortment's target system are left out; a profile that
// cannot be read fails the export with its error instead of letting every
// article pass, and a check that does not compile is reported while the
// export goes on.

#include "ExportFixture.h"
#include "OneCheckProfile.h"
#include "TestMain.h"

#include "core/shell/OV_PathSettings.h"
#include "export/OV_ExportProfileWorker.h"
#include "validation/OV_ValidationStore.h"
#include "xml/Xsd_Info.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

// Each data row links one profile with one check to the pool, renames at most one table away, runs
// the export once and compares return value, error, counts, file and report. The rows share m_db,
// so init() rebuilds its content before each of them.
class TestExportValidation : public QObject
{
    Q_OBJECT

    ExportDb m_db;
    // Error text of the one-time setup, empty when it worked. init() looks at it again before each
    // row.
    QString m_problem;

    QString reportFolder() const { return m_db.dir->path() + QStringLiteral("/reports"); }

    // Returns the error text of the statement, empty on success. A renamed table keeps its rows
    // but makes queries that name it fail, which is how the test gets an unreadable table; the
    // same call with swapped names brings it back.
    QString renameTable(const QString &from, const QString &to)
    {
        return m_db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(m_db.quote(from), m_db.quote(to)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("exportvalid"));
        // The first failure ends the creation of further tables, so m_problem keeps the error that
        // came first.
        for (const char *table : {"ValidationProfileEntry", "ValidationGroup", "ValidationDefEntry",
                                  "ValidationProfileToGroup", "TargetSystemToValidationProfile"}) {
            if (m_problem.isEmpty())
                m_problem = m_db.createTable(QString::fromLatin1(table));
        }
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        // Rows that link or refer to others are deleted before the rows they point to. Each run
        // inserts a target system under a new id, so without this step systems and profiles of
        // earlier rows would pile up.
        for (const char *table : {"TargetSystemToValidationProfile", "ValidationProfileToGroup", "ValidationDefEntry",
                                  "ValidationGroup", "ValidationProfileEntry", "AssortmentXTargetSystem",
                                  "TargetSystem"})
            QCOMPARE(m_db.exec(QStringLiteral("DELETE FROM ") + m_db.quote(QString::fromLatin1(table))), QString());
        QCOMPARE(m_db.seed(6), QString());
        QVERIFY(m_db.freshFolders());
        QVERIFY(QDir().mkpath(reportFolder()));
        // The setting belongs to a shared instance, not to the worker, so it is pointed at this
        // test's folder before each run.
        OV_PathSettings::instance()->setValue(OV_PathSettings::ValidationReport, reportFolder());
    }

    void cleanupTestCase() { m_db.tearDown(); }

    // "hidden" is the table renamed away during the export, empty for none; "compiles" picks the
    // check's script; "exported" is the expected return value; "error" is the start of the single
    // expected message, empty for no message; "invalid" is the number of articles left out.
    void exportWithTargetSystemProfile_data()
    {
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<bool>("compiles");
        QTest::addColumn<bool>("exported");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("invalid");
        QTest::newRow("validated") << QString() << true << true << QString() << 1;
        // The hidden tables stop the validation at different steps: either link table in loading
        // the target system's profiles, the profile table in reading the profile, the check table
        // in loading its checks.
        QTest::newRow("target systems unreadable") << "AssortmentXTargetSystem" << true << false
                                                   << "OV_ValidationWorker::loadTargetSystemProfiles error : " << 0;
        QTest::newRow("profile links unreadable") << "TargetSystemToValidationProfile" << true << false
                                                  << "OV_ValidationWorker::loadTargetSystemProfiles error : " << 0;
        QTest::newRow("profile unreadable") << "ValidationProfileEntry" << true << false
                                            << "OV_ValidationWorker::geValidationProfile error : " << 0;
        QTest::newRow("checks unreadable") << "ValidationDefEntry" << true << false
                                           << "OV_ValidationWorker::loadValidationProfile error : " << 0;
        // The broken check refuses nothing: the export succeeds with 0 invalid articles although
        // one message is reported.
        QTest::newRow("check does not compile") << QString() << false << true
                                                << "Validation check \"EAN gesperrt\" does not compile: " << 0;
    }
    void exportWithTargetSystemProfile()
    {
        QFETCH(QString, hidden);
        QFETCH(bool, compiles);
        QFETCH(bool, exported);
        QFETCH(QString, error);
        QFETCH(int, invalid);

        // The pool's target system has a profile whose check refuses one
        // article of the pool.
        const QString refused = m_db.data.pool.at(0).ean;
        OneCheckProfile seed(QStringLiteral("Shop-Prüfung"), QStringLiteral("Stammdaten"), QStringLiteral("EAN gesperrt"));
        // The working script returns false for the refused EAN alone and true for the other
        // articles. The second one lacks its closing brace and parenthesis, so it is a syntax
        // error.
        seed.check.setFinalScript(compiles ? QStringLiteral("(function(){ return getData('EAN') != '%1'; })").arg(refused)
                                           : QStringLiteral("(function(){ return ;"));
        seed.check.setErrorMessage(QStringLiteral("EAN gesperrt"));
        OV_ValidationStore store(m_db.connection);
        QCOMPARE(seed.save(store), QString());
        // This id joins the two links inserted below: pool to target system, and target system to
        // profile. The check reaches the pool's articles only through both.
        const QUuid systemId = QUuid::createUuid();
        QCOMPARE(m_db.insertRow(QStringLiteral("TargetSystem"), {{QStringLiteral("Id"), systemId},
                                                                 {QStringLiteral("Type"), 10},
                                                                 {QStringLiteral("Name"), QStringLiteral("Shop Ä")}}),
                 QString());
        QCOMPARE(m_db.insertRow(QStringLiteral("AssortmentXTargetSystem"),
                                {{QStringLiteral("AssortmentId"), m_db.data.poolAssortmentId},
                                 {QStringLiteral("TargetSystemId"), systemId}}),
                 QString());
        QCOMPARE(m_db.insertRow(QStringLiteral("TargetSystemToValidationProfile"),
                                {{QStringLiteral("TargetSystemId"), systemId},
                                 {QStringLiteral("ValidationProfileId"), seed.profile.id()}}),
                 QString());

        OV_ExportProfileWorker worker;
        m_db.prepareMemoryExport(worker);
        // A spy records only what is emitted after its construction, so it has to exist before the
        // export starts.
        QSignalSpy errors(&worker, &OV_ExportProfileWorker::jobError);
        Orvelo_Header header;
        OV_PublishSettings job = m_db.poolPublishJob();
        job.validate = true;
        job.outputFile = m_db.exportFolder() + QStringLiteral("/Prüfung.xml");
        QVERIFY2(worker.loadHeader(job.assortmentId, header), qPrintable(worker.lastError().message()));
        job.articleCount = worker.countAssortmentArticles(job.assortmentId, true);
        // One article may be refused, so at least two are needed for the file to have content in
        // the "validated" row.
        QVERIFY(job.articleCount > 1);
        // The export lowers job.articleCount by the refused articles, so the count before it is
        // kept for the comparison.
        const int total = job.articleCount;

        // Renamed only after seeding, header and count are done, so that the export itself is what
        // meets the missing table.
        if (!hidden.isEmpty())
            QCOMPARE(renameTable(hidden, hidden + QStringLiteral("_hidden")), QString());
        // The result is stored and checked later: a failing QCOMPARE returns from the function at
        // once, which would leave the table under its hidden name for the following rows.
        const bool ok = worker.exportAssortmentArticles(job.assortmentId, true, header, job, false);
        if (!hidden.isEmpty())
            QCOMPARE(renameTable(hidden + QStringLiteral("_hidden"), hidden), QString());

        QCOMPARE(ok, exported);
        QStringList messages;
        for (const QList<QVariant> &signal : std::as_const(errors))
            messages << signal.at(1).value<OV_Error>().message();
        if (error.isEmpty()) {
            QCOMPARE(messages, QStringList());
        } else {
            // The message must be longer than the expected start, so one that ends after "error :
            // " without the cause does not pass.
            QVERIFY2(messages.size() == 1 && messages.first().startsWith(error) && messages.first().size() > error.size(),
                     qPrintable(messages.join(QLatin1Char('\n'))));
            if (!exported)
                QCOMPARE(worker.lastError().message(), messages.first());
        }
        QCOMPARE(job.invalidArticleCount, invalid);
        if (!exported) {
            // A failed run leaves neither a file name in the job nor a file in the export folder,
            // so there is nothing more to read.
            QVERIFY(job.pendingFile.isEmpty());
            QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), QStringList());
            return;
        }
        QCOMPARE(job.articleCount, total - invalid);
        QFile file(job.pendingFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        // With invalid 0 the refused EAN must be in the file, which also covers the check that
        // does not compile.
        QCOMPARE(xml.contains(refused.toUtf8()), invalid == 0);
        // An article the check accepts has to be present, so a file without articles cannot pass.
        QVERIFY(xml.contains(m_db.data.pool.at(1).ean.toUtf8()));
        // The refused article is named in the report.
        QFile report(job.validationReport);
        // The report must exist even when no article was refused; it then must not contain the
        // EAN.
        QVERIFY2(report.open(QIODevice::ReadOnly), qPrintable(job.validationReport));
        QCOMPARE(report.readAll().contains(refused.toUtf8()), invalid == 1);
    }
};

IV_TEST_CLASS(TestExportValidation)
#include "tst_export_validation.moc"
