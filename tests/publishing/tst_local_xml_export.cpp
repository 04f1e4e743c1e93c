// One assortment as a local exchange-XML file: the whole assortment is
// written to the chosen name (valid against the schema, read back whole),
// nothing is recorded as published and the reference number stays; a
// target that cannot be written leaves no file and says why.

#include "ExportFixture.h"
#include "TestMain.h"

#include "core/items/Orvelo_Artikel.h"
#include "export/OV_ExportProfileWorker.h"
#include "xml/Orveloxml_StreamReader.h"
#include "xml/Xsd_Info.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

class TestLocalXmlExport : public QObject
{
    Q_OBJECT

    ExportDb m_db;
    QString m_problem;

    int reference()
    {
        return m_db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                               .arg(m_db.quote(QStringLiteral("DATENAUSTAUSCHREFERENZ")), m_db.quote(QStringLiteral("Assortments")),
                                    m_db.quote(QStringLiteral("Id"))),
                           {m_db.data.assortmentId})
            .toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("localxml"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        m_db.dir = std::make_unique<QTemporaryDir>();
        const QString error = m_db.seed(14);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void cleanupTestCase() { m_db.tearDown(); }

    void exportWritesTheWholeAssortment_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << false;
        QTest::newRow("replaces the chosen file") << true;
    }
    void exportWritesTheWholeAssortment()
    {
        QFETCH(bool, existing);
        const QString folder = m_db.dir->path() + QStringLiteral("/lokal ä 工具");
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/Ö_K✓ export.xml");
        if (existing) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("alt");
        }
        OV_ExportProfileWorker worker;
        worker.setDbConnection(m_db.connection);
        worker.setXsdInfo(Xsd_Info::current());
        QSignalSpy errors(&worker, &OV_ExportProfileWorker::jobError);
        QVERIFY(worker.exportAssortment(target, m_db.data.assortmentId));
        QCOMPARE(errors.count(), 0);
        // Only the chosen file: no temporary file is left beside it.
        QCOMPARE(ExportDb::filesIn(folder), QStringList{QStringLiteral("Ö_K✓ export.xml")});
        const QString problems = xmllintProblems(target);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        Orveloxml_StreamReader reader;
        reader.schema = Xsd_Info::current();
        QVERIFY2(reader.read(&file), qPrintable(reader.errorText()));
        QSet<QString> expected;
        for (const ArticleGenerator::Article &a : m_db.data.assortment)
            expected.insert(a.ean);
        QSet<QString> read;
        for (const Orvelo_Artikel &a : reader.articleList)
            read.insert(a.ean());
        QCOMPARE(read, expected);
        // A local file is no publication.
        QCOMPARE(m_db.count(QStringLiteral("ArticlePublishState")), 0);
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions")), 0);
        QCOMPARE(reference(), 41);
    }

    void unwritableTargetLeavesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder missing") << QStringLiteral("missing");
        QTest::newRow("unknown assortment") << QStringLiteral("assortment");
    }
    void unwritableTargetLeavesNothing()
    {
        QFETCH(QString, kind);
        const QString folder = m_db.dir->path() + QStringLiteral("/ziel");
        QVERIFY(QDir().mkpath(folder));
        const QString target = kind == QStringLiteral("missing") ? folder + QStringLiteral("/fehlt/x.xml")
                                                                 : folder + QStringLiteral("/x.xml");
        OV_ExportProfileWorker worker;
        worker.setDbConnection(m_db.connection);
        worker.setXsdInfo(Xsd_Info::current());
        QSignalSpy errors(&worker, &OV_ExportProfileWorker::jobError);
        const QUuid assortment = kind == QStringLiteral("assortment") ? QUuid::createUuid() : m_db.data.assortmentId;
        QVERIFY(!worker.exportAssortment(target, assortment));
        QVERIFY(errors.count() > 0);
        QCOMPARE(ExportDb::filesIn(folder), QStringList());
        QVERIFY(!QFile::exists(target));
    }
};

IV_TEST_CLASS(TestLocalXmlExport)
#include "tst_local_xml_export.moc"
