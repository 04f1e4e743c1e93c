// The exported file is the same, byte for byte, for the same data: articles
// with texts in umlauts, emoji, CJK and a tab, prices, media, packages and
// articles over pool articles, on every back end, against reference files.
// Only the moment of the export (header date and time) is masked.
//
// A mismatch leaves the file as written beside the test's working folder
// ("<reference>.actual.xml") for a diff.

#include "ExportFixture.h"
#include "TestMain.h"

#include "export/OV_AssortmentPublisher.h"
#include "xml/Xsd_Info.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestExportBytes : public QObject
{
    Q_OBJECT

    ExportDb m_db;
    QString m_problem;

private Q_SLOTS:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("exportbytes"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
        m_problem = m_db.seed(40);
        IV_REQUIRE_NO_PROBLEM(m_problem);
        // The articles' ids come from the generator's seed; the group rows
        // get fixed ones too (in the order they were written), so that the
        // data are the same in every run.
        const auto fixedId = [](int n) { return QUuid(QStringLiteral("00000000-0000-4000-8000-0000000000%1").arg(n, 2, 10, QLatin1Char('0'))); };
        const QStringList groups{QStringLiteral("G-ÄÖ 1"), QStringLiteral("G-工具 2")};
        for (int i = 0; i < groups.size() && m_problem.isEmpty(); ++i)
            m_problem = m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                      .arg(m_db.quote(QStringLiteral("GroupSystemEntry")), m_db.quote(QStringLiteral("Id")),
                                           m_db.quote(QStringLiteral("GroupId"))),
                                  {fixedId(1 + i), groups.at(i)});
        for (int state = 0; state < 3 && m_problem.isEmpty(); ++state)
            m_problem = m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                                      .arg(m_db.quote(QStringLiteral("GroupMapEntry")), m_db.quote(QStringLiteral("Id"))),
                                  {fixedId(10 + state), m_db.mapEntries.value(state)});
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QVERIFY(m_db.freshFolders());
    }

    void cleanupTestCase() { m_db.tearDown(); }

    void sameBytes_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("pool");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("packagePrices");
        QTest::addColumn<bool>("inheritPackages");
        QTest::newRow("assortment over pool articles") << "assortment.xml" << false << true << false << false;
        QTest::newRow("pool, package prices, active only") << "pool-package-prices.xml" << true << false << true << false;
        QTest::newRow("assortment with the pool's packages") << "assortment-packages.xml" << false << true << false << true;
    }
    void sameBytes()
    {
        QFETCH(QString, reference);
        QFETCH(bool, pool);
        QFETCH(bool, deleted);
        QFETCH(bool, packagePrices);
        QFETCH(bool, inheritPackages);
        OV_PublishSettings job;
        job.channelId = m_db.channelId;
        job.assortmentId = pool ? m_db.data.poolAssortmentId : m_db.data.assortmentId;
        job.articleExport = true;
        job.exportDeletedArticles = deleted;
        job.calcPackagePrice = packagePrices;
        job.inheritPackages = inheritPackages;
        OV_AssortmentPublisher publisher;
        const PublisherOutcome outcome(publisher);
        publisher.setConnection(m_db.connection);
        publisher.setXsdInfo(Xsd_Info::current());
        publisher.setClientId(m_db.clientId);
        QSignalSpy errors(&publisher, &OV_AssortmentPublisher::jobError);
        QVERIFY2(publisher.run(job), qPrintable(outcome.text()));
        QCOMPARE(errors.count(), 0);
        QVERIFY(!job.pendingFile.isEmpty());
        const QByteArray written = ExportDb::maskRunTime(readAll(job.pendingFile));
        QFile::remove(job.pendingFile);
        QVERIFY(!written.isEmpty());

        const QString expectedPath = QStringLiteral(IV_TEST_DATA_DIR "/bytes/") + reference;
        const QByteArray expected = readAll(expectedPath);
        if (written != expected) {
            QFile actual(QDir::current().filePath(reference + QStringLiteral(".actual.xml")));
            if (actual.open(QIODevice::WriteOnly))
                actual.write(written);
            QFAIL(qPrintable(QStringLiteral("%1 differs from %2 (%3 against %4 bytes)")
                                 .arg(actual.fileName(), expectedPath)
                                 .arg(written.size())
                                 .arg(expected.size())));
        }
    }
};

IV_TEST_CLASS(TestExportBytes)
#include "tst_export_bytes.moc"
