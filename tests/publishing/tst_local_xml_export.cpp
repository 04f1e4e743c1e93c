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

// Exports an assortment from a seeded database through OV_ExportProfileWorker and reads the
// resulting file back to compare its EANs with the generated data. init() gives each test a new
// temporary folder and newly seeded rows, so a test may change articles freely. The tests attach a
// signal spy to jobError before exporting, and check the return value, the reported errors and the
// files left in the folder together. The database itself is set up once in initTestCase() and
// closed in cleanupTestCase().
class TestLocalXmlExport : public QObject
{
    Q_OBJECT

    ExportDb m_db;
    // Result of the one-time setup, kept so that init() can check it again before it touches the
    // database.
    QString m_problem;

    // Reads the number straight from the database, past any value the worker may hold. A missing
    // or null value would come back as 0.
    int reference()
    {
        return m_db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                               .arg(m_db.quote(QStringLiteral("DATENAUSTAUSCHREFERENZ")), m_db.quote(QStringLiteral("Assortments")),
                                    m_db.quote(QStringLiteral("Id"))),
                           {m_db.data.assortmentId})
            .toInt();
    }

    // Returns the error text, empty on success, so callers compare it with QString(). The table
    // and column names go into the statement quoted, while the value and the id are bound.
    QString articleUpdate(const QString &column, const QVariant &value, const QUuid &id)
    {
        return m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                             .arg(m_db.quote(QStringLiteral("Article")), m_db.quote(column), m_db.quote(QStringLiteral("Id"))),
                         {value, id});
    }

    // The EANs of the exported file; empty with a failed read.
    QSet<QString> exportedEans(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        Orveloxml_StreamReader reader;
        // The reader gets its schema before read() is called.
        reader.schema = Xsd_Info::current();
        if (!reader.read(&file))
            return {};
        QSet<QString> read;
        // A set drops order and repeats, so the comparison is about which articles were written,
        // not about their sequence.
        for (const Orvelo_Artikel &a : reader.articleList)
            read.insert(a.ean());
        return read;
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
        // Assigning the new folder destroys the previous QTemporaryDir and with it the files of
        // the test before.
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
        // The old file holds a short text that is no XML, so leftovers of it would show up in the
        // schema check. It is closed at the end of this block, before the export replaces it.
        if (existing) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("alt");
        }
        OV_ExportProfileWorker worker;
        worker.setDbConnection(m_db.connection);
        worker.setXsdInfo(Xsd_Info::current());
        // The spy must exist before the export starts, since it records only signals sent after
        // its creation.
        QSignalSpy errors(&worker, &OV_ExportProfileWorker::jobError);
        QVERIFY(worker.exportAssortment(target, m_db.data.assortmentId));
        QCOMPARE(errors.count(), 0);
        // Only the chosen file: no temporary file is left beside it.
        QCOMPARE(ExportDb::filesIn(folder), QStringList{QStringLiteral("Ö_K✓ export.xml")});
        // Returns the problems found as text; an empty text means the file passed.
        const QString problems = xmllintProblems(target);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        file.close();
        // The generated assortment holds one deleted article, which is left out.
        QSet<QString> expected;
        for (const ArticleGenerator::Article &a : m_db.data.assortment) {
            if (!a.deleted)
                expected.insert(a.ean);
        }
        // Pins the premise of the test: with one deleted article, the others must all have
        // different EANs. For 14 articles the set would hold 13.
        QCOMPARE(int(expected.size()), int(m_db.data.assortment.size()) - 1);
        QCOMPARE(exportedEans(target), expected);
        // A local file is no publication.
        QCOMPARE(m_db.count(QStringLiteral("ArticlePublishState")), 0);
        // No publishing action may appear either, since an export to a chosen file is not a
        // publishing run.
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions")), 0);
        QCOMPARE(reference(), 41);
    }

    // What the main window exports: no deleted article and no package (an
    // article whose base article packs another), nor a variant whose base
    // article is gone; an assortment of packages only is exported whole.
    void exportLeavesOutDeletedAndPackages_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a package") << QStringLiteral("package");
        QTest::newRow("only packages") << QStringLiteral("all packages");
        QTest::newRow("base article gone") << QStringLiteral("no base");
    }
    void exportLeavesOutDeletedAndPackages()
    {
        QFETCH(QString, change);
        // A reference to the fixture's list, so the pointer taken below stays valid as long as the
        // data is not seeded again within the test.
        const QList<ArticleGenerator::Article> &assortment = m_db.data.assortment;
        QVERIFY(assortment.size() >= 3);
        QSet<QString> expected;
        // Starts from all articles that are not deleted; the single-article changes below then
        // take one EAN out again.
        for (const ArticleGenerator::Article &a : assortment) {
            if (!a.deleted)
                expected.insert(a.ean);
        }
        // The first article that is not deleted is the one changed.
        const ArticleGenerator::Article *changed = nullptr;
        for (const ArticleGenerator::Article &a : assortment) {
            if (!a.deleted && !changed)
                changed = &a;
        }
        QVERIFY(changed);
        if (change == QStringLiteral("package")) {
            // The packing EAN is set on the base article, not on the article itself: the changed
            // article becomes a package because its base article now names another article's EAN.
            QCOMPARE(articleUpdate(QStringLiteral("UMVERPACKUNGEAN"), assortment.last().ean, changed->baseArticleId), QString());
            expected.remove(changed->ean);
        } else if (change == QStringLiteral("all packages")) {
            // Marks the whole pool, base articles included. The expected set stays as it is,
            // because an assortment made of packages alone keeps them and loses only its deleted
            // article.
            for (const ArticleGenerator::Article &a : m_db.data.pool)
                QCOMPARE(articleUpdate(QStringLiteral("UMVERPACKUNGEAN"), QStringLiteral("4006381333931"), a.id), QString());
        } else {
            // A newly made id matches no article, so the variant points to a base article that
            // does not exist.
            QCOMPARE(articleUpdate(QStringLiteral("BaseArticleId"), QUuid::createUuid(), changed->id), QString());
            expected.remove(changed->ean);
        }
        const QString target = m_db.dir->path() + QStringLiteral("/Sortiment ä.xml");
        OV_ExportProfileWorker worker;
        worker.setDbConnection(m_db.connection);
        worker.setXsdInfo(Xsd_Info::current());
        QSignalSpy errors(&worker, &OV_ExportProfileWorker::jobError);
        QVERIFY(worker.exportAssortment(target, m_db.data.assortmentId));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(exportedEans(target), expected);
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
        // In the first case the parent folder "fehlt" is never made; in the other the path is
        // writable and the export has to fail for another reason.
        const QString target = kind == QStringLiteral("missing") ? folder + QStringLiteral("/fehlt/x.xml")
                                                                 : folder + QStringLiteral("/x.xml");
        OV_ExportProfileWorker worker;
        worker.setDbConnection(m_db.connection);
        worker.setXsdInfo(Xsd_Info::current());
        QSignalSpy errors(&worker, &OV_ExportProfileWorker::jobError);
        // A new random id stands for an assortment the database does not know.
        const QUuid assortment = kind == QStringLiteral("assortment") ? QUuid::createUuid() : m_db.data.assortmentId;
        QVERIFY(!worker.exportAssortment(target, assortment));
        // A false return alone is not enough: at least one jobError must tell why. The exact
        // number is left open.
        QVERIFY(errors.count() > 0);
        QCOMPARE(ExportDb::filesIn(folder), QStringList());
        // Checked apart from the folder listing, because in the missing-folder case the target
        // lies one level below the listed folder.
        QVERIFY(!QFile::exists(target));
    }
};

IV_TEST_CLASS(TestLocalXmlExport)
#include "tst_local_xml_export.moc"
