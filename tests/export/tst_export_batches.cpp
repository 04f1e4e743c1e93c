// The article export works through the list in batches: what an article
// gets must not depend on where a batch ends (texts of its outer packaging
// article, the snapshot of articles from an origin assortment), and the
// progress bar and label move forward over all batches once.

#include "ExportFixture.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_GroupItem.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "export/OV_AssortmentPublisher.h"
#include "export/OV_ExportProfileWorker.h"
#include "validation/OV_ValidationWorker.h"
#include "xml/Orveloxml_StreamReader.h"
#include "xml/Xsd_Info.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

using Texts = QMap<QString, QString>;

// Number of the text group's data definition, which groupsOf() takes to pick the groups in
// textsOf(). initTestCase() requires it to be above 0, so that a failed lookup stops the class
// there instead of showing up later as empty text maps.
int textGroupNo()
{
    return OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("ArtikelTextGroup"), 0);
}

// Language -> the article's text fields of that language, joined.
Texts textsOf(const Orvelo_Artikel &a)
{
    // The map makes two articles comparable whatever the order of their text groups. If a language
    // occurs twice, insert() keeps the later group.
    Texts texts;
    for (const OV_GroupItem &group : a.groupsOf(textGroupNo())) {
        QStringList values;
        // A field the group lacks gives an empty string and still takes its place, so the joined
        // value has three separators whatever is filled. Text that moved from TEXT1 to TEXT2
        // therefore counts as a difference.
        for (const char *field : {"TEXT1", "TEXT2", "ARTIKELNAME", "FUNKTIONSBEZEICHNUNG"})
            values.append(group.value(QString::fromLatin1(field)).toString());
        texts.insert(group.value(QStringLiteral("SPRACHE")).toString(), values.join(QLatin1Char('|')));
    }
    return texts;
}

Orvelo_Artikel originArticle(const QString &ean, const QString &origin, const QString &name)
{
    // Article built in memory for originSnapshot(), with no database row behind it. The fresh id
    // keeps two articles of the same EAN apart.
    Orvelo_Artikel a;
    a.setDataDef(QStringLiteral("article"));
    a.setId(QUuid::createUuid());
    a.setEan(ean);
    a.setValue(QStringLiteral("ARTIKELNAME"), name);
    // A null origin leaves the field unset, which is how the data rows mark an article that comes
    // from no origin assortment.
    if (!origin.isNull())
        a.setValue(QStringLiteral("URSPRUNGSSORTIMENT"), origin);
    return a;
}

// The pool exported page by page by a worker that records no publish
// state: the file's bytes with the run's time stamps masked. With
// inTransaction the export (after change) runs while a transaction scope is
// open on the connection. Empty, with the error, when it failed.
QByteArray exportPoolPages(ExportDb &db, bool inTransaction, QString &error,
                           const std::function<QString()> &change = {})
{
    OV_ExportProfileWorker worker;
    db.prepareMemoryExport(worker);
    QByteArray bytes;
    // The whole export as one step that returns its error text, empty on success. Being a lambda,
    // it can run as it is or inside the transaction scope below, so both ways go through the same
    // code.
    const auto run = [&]() -> QString {
        if (change) {
            // The change comes before the header and the count are read, so the export works on
            // the changed rows from its first query on.
            const QString failed = change();
            if (!failed.isEmpty())
                return failed;
        }
        Orvelo_Header header;
        OV_PublishSettings job = db.poolPublishJob();
        // The blank and the umlaut put a path that is not plain ASCII through the export as well.
        job.outputFile = db.exportFolder() + QStringLiteral("/Seiten ä.xml");
        if (!worker.loadHeader(job.assortmentId, header))
            return worker.lastError().message();
        job.articleCount = worker.countAssortmentArticles(job.assortmentId, true);
        // A failure without a message gets a text of its own. An empty string would mean success
        // to the caller.
        if (!worker.exportAssortmentArticles(job.assortmentId, true, header, job, false))
            return worker.lastError().message().isEmpty() ? QStringLiteral("export failed") : worker.lastError().message();
        // The export is read from job.pendingFile, not from the output path set above, so this
        // must come after the export call.
        QFile file(job.pendingFile);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("no file: ") + job.pendingFile;
        // Two runs happen at different times. Without the masking their time stamps would differ
        // and no byte comparison could hold.
        bytes = ExportDb::maskRunTime(file.readAll());
        // Removed here so that the callers can require an empty export folder afterwards; a file
        // found there is then one the export itself left behind.
        file.remove();
        return QString();
    };
    // A failure inside the scope is handed on as an error result, so the scope learns of it, and
    // its message comes back as plain text. Both branches thus end in the same kind of error
    // string.
    error = inTransaction ? OV_TransactionScope::run(db.connection, [&]() -> OV_Result<> {
                                const QString failed = run();
                                if (!failed.isEmpty())
                                    return OV_ResultError(failed);
                                return {};
                            }).errorMessage()
                          : run();
    // The transaction scope can still report an error after run() has filled the bytes. They are
    // dropped then, so callers may take non-empty bytes as a run without error.
    return error.isEmpty() ? bytes : QByteArray();
}

} // namespace

// The tests share one database fixture and seed it anew for the number of articles they need.
// Sizes are given relative to DetailSlice, the batch and page length, so the boundary cases stay
// on the boundary if that constant changes.
class TestExportBatches : public QObject
{
    Q_OBJECT

    ExportDb m_db;
    // Text of a failed setup, empty when it worked. It is kept as a member because init() looks at
    // it again before each test, where the tests could not run without the database.
    QString m_problem;

    // The pool of that size exported with its pages read ahead and inside
    // an open transaction (own reads): the same file, every article once.
    void compareReadAheadWithOwnReads(int articles)
    {
        // The checks in here return from this helper alone, not from the test that called it.
        // Callers therefore make the call their last statement; code after it would run on after a
        // failure.
        const QString seeded = m_db.seed(articles);
        QVERIFY2(seeded.isEmpty(), qPrintable(seeded));
        QString error;
        // Both runs read the same seeded pool with no change in between, so a difference in the
        // bytes can only come from the way the pages were read.
        const QByteArray ahead = exportPoolPages(m_db, false, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QByteArray here = exportPoolPages(m_db, true, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!ahead.isEmpty());
        // The tag is counted with its closing bracket and with a blank before attributes. Counting
        // the bare "<ARTIKEL" would also hit longer element names that begin the same way. The
        // count is needed beside the comparison below, since two files lacking the same article
        // would still be equal.
        QCOMPARE(ahead.count("<ARTIKEL>") + ahead.count("<ARTIKEL "), qsizetype(articles));
        QVERIFY(ahead == here);
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), QStringList());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The problem is stored before it is checked, as init() needs it too. The name passed here
        // is the fixture's name for this test class.
        m_problem = m_db.setUp(QStringLiteral("exportbatch"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QVERIFY(textGroupNo() > 0);
    }

    void init()
    {
        // Qt Test calls init() before each test function and each of its data rows, so a file left
        // by one row cannot disturb the folder listing of the next.
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QVERIFY(m_db.freshFolders());
    }

    void cleanupTestCase() { m_db.tearDown(); }

    // A package without TEXT1 and without texts of its own takes both from
    // its content article, whether the content article is in its batch or
    // in an earlier one.
    void packageTextsAcrossBatches_data()
    {
        // The size of the gap is the number of other articles between the two, its sign says which
        // one comes first: zero or more puts the content article first, below zero the package.
        QTest::addColumn<int>("gap");
        QTest::newRow("same batch") << 0;
        // With DetailSlice fillers the content article is at index 0 and the package at
        // DetailSlice + 1. The first batch ends at index DetailSlice - 1, so the two cannot share
        // one.
        QTest::newRow("content one batch earlier") << OV_ExportProfileWorker::DetailSlice;
        QTest::newRow("package first, content in the next batch") << -OV_ExportProfileWorker::DetailSlice;
    }
    void packageTextsAcrossBatches()
    {
        QFETCH(int, gap);
        const int fillers = qAbs(gap);
        // About a tenth are packages: enough other articles to fill a batch.
        QString error = m_db.seed(OV_ExportProfileWorker::DetailSlice + OV_ExportProfileWorker::DetailSlice / 4);
        // The extra quarter makes up for the packages, which are not used as fillers. Were a batch
        // 1000 articles, 1250 would be seeded and about 1125 of them would be left to choose from.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A package and its content article of the pool.
        const ArticleGenerator::Article *package = nullptr;
        const ArticleGenerator::Article *content = nullptr;
        // The packages are indexes into the pool, and a package names its content article by EAN
        // in outerEan. The match must have no outerEan of its own, so that the texts come from one
        // step away and not through a chain of packages. A package without such a match is passed
        // over.
        for (int index : std::as_const(m_db.data.packages)) {
            for (const ArticleGenerator::Article &a : std::as_const(m_db.data.pool)) {
                if (a.ean == m_db.data.pool.at(index).outerEan && a.outerEan.isEmpty())
                    content = &a;
            }
            if (content) {
                package = &m_db.data.pool.at(index);
                // Both pointers point into the fixture's pool. They stay valid because the pool is
                // neither seeded again nor changed in the rest of this test; as_const keeps the
                // loops from detaching the list.
                break;
            }
        }
        QVERIFY(package && content);
        // A content article without texts would make the comparison at the end hold without
        // anything having been taken over.
        QVERIFY(!content->text.isEmpty());
        // TEXT1 and the rows of the text table are two separate sources, and both must be emptied.
        // Whatever the package shows in the file afterwards cannot be its own. The second
        // statement is skipped when the first failed, which keeps the first error.
        error = m_db.exec(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = ?")
                              .arg(m_db.quote(QStringLiteral("Article")), m_db.quote(QStringLiteral("TEXT1")),
                                   m_db.quote(QStringLiteral("Id"))),
                          {m_db.sqlValue(package->id)});
        if (error.isEmpty())
            error = m_db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                  .arg(m_db.quote(QStringLiteral("Texts")), m_db.quote(QStringLiteral("ArticleId"))),
                              {m_db.sqlValue(package->id)});
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // The list: the first of the two, the fillers, the other one.
        QList<QUuid> ids{gap >= 0 ? content->id : package->id};
        for (const ArticleGenerator::Article &a : std::as_const(m_db.data.pool)) {
            // The list already holds one id, so it is full at fillers + 1. With a gap of 0 the
            // loop ends at once and the two articles stand side by side.
            if (ids.size() > fillers)
                break;
            // Articles with an outer EAN are left out, so no other package comes into the list and
            // the one under test is the only one that needs texts from elsewhere.
            if (a.id != package->id && a.id != content->id && a.outerEan.isEmpty())
                ids.append(a.id);
        }
        QCOMPARE(ids.size(), fillers + 1);
        ids.append(gap >= 0 ? package->id : content->id);
        Orvelo_Artikel_Db_Object table;
        table.setConnection(m_db.connection);
        QList<Orvelo_Artikel> rows;
        QVERIFY(table.selectByIds(ids, rows, false));
        // The rows are put back into the order of ids through a map, because the position in the
        // list decides the batch and must not depend on the order in which the database returns
        // them.
        QHash<QUuid, Orvelo_Artikel> byId;
        for (const Orvelo_Artikel &a : std::as_const(rows))
            byId.insert(a.id(), a);
        QList<Orvelo_Artikel> list;
        for (const QUuid &id : std::as_const(ids))
            list.append(byId.value(id));
        QCOMPARE(list.size(), ids.size());

        OV_ExportProfileWorker worker;
        m_db.prepareMemoryExport(worker);
        // The spy must be connected before the export, as it records only signals sent from then
        // on.
        QSignalSpy errors(&worker, &OV_ExportProfileWorker::jobError);
        Orvelo_Assortment assortment;
        QVERIFY(worker.loadAssortment(m_db.data.poolAssortmentId, assortment));
        Orvelo_Header header;
        QVERIFY(worker.createHeader(assortment, header));
        OV_PublishJob job;
        job.channelId = m_db.channelId;
        job.assortmentId = m_db.data.poolAssortmentId;
        job.outputFile = m_db.exportFolder() + QStringLiteral("/Stapel ✓.xml");
        // Taken before the export, which empties the list. For the same reason the checks further
        // down compare with ids and not with list.
        job.articleCount = int(list.size());
        QVERIFY(worker.exportArticles(m_db.data.poolAssortmentId, header, list, job, false));
        // The export gives the list back empty: its articles are used up batch by batch, so a
        // caller that still needs them has to keep a copy.
        QVERIFY(list.isEmpty());
        QCOMPARE(errors.count(), 0);

        QFile file(job.pendingFile);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(job.pendingFile));
        Orveloxml_StreamReader reader;
        reader.schema = Xsd_Info::current();
        QVERIFY2(reader.read(&file), qPrintable(reader.errorText()));
        QCOMPARE(reader.articleList.size(), ids.size());
        Orvelo_Artikel readPackage;
        Orvelo_Artikel readContent;
        for (const Orvelo_Artikel &a : std::as_const(reader.articleList)) {
            if (a.ean() == package->ean)
                readPackage = a;
            else if (a.ean() == content->ean)
                readContent = a;
        }
        // Both articles must have been found before their texts are compared. Two default articles
        // would be equal in every field and the test would pass on nothing.
        QCOMPARE(readPackage.ean(), package->ean);
        QCOMPARE(readContent.ean(), content->ean);
        QCOMPARE(readPackage.value(QStringLiteral("TEXT1")).toString(), readContent.value(QStringLiteral("TEXT1")).toString());
        QVERIFY(!textsOf(readContent).isEmpty());
        QCOMPARE(textsOf(readPackage), textsOf(readContent));
        QFile::remove(job.pendingFile);
    }

    // More articles than one batch: the bar only moves forward, reaches
    // 1000 once at the very end, and the label counts the written articles
    // every 100 and at the last, each count once.
    void progressOverBatches()
    {
        // One full batch and a second one of 250, so that the bar and the label both have to carry
        // on from where the first batch ended.
        const int n = OV_ExportProfileWorker::DetailSlice + 250;
        const QString error = m_db.seed(n);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        OV_PublishSettings job = m_db.poolPublishJob();
        OV_AssortmentPublisher publisher;
        // Built before the run and asked for its text afterwards, so that a failed run() shows a
        // reason in the test log.
        const PublisherOutcome outcome(publisher);
        m_db.preparePublisher(publisher);
        QSignalSpy values(&publisher, &OV_AssortmentPublisher::itemsProcessed);
        QSignalSpy labels(&publisher, &OV_AssortmentPublisher::sendLabelText);
        QVERIFY2(publisher.run(job), qPrintable(outcome.text()));
        QCOMPARE(job.articleCount, n);

        QList<int> bar;
        for (const QList<QVariant> &call : std::as_const(values))
            bar.append(call.at(0).toInt());
        QVERIFY(!bar.isEmpty());
        // These two checks and the loop below belong together: 1000 comes last, comes once, and no
        // value is below the one before it. Equal neighbours are allowed, since several articles
        // can fall on the same thousandth.
        QCOMPARE(bar.last(), 1000);
        QCOMPARE(bar.count(1000), 1);
        for (qsizetype i = 1; i < bar.size(); ++i)
            QVERIFY2(bar.at(i) >= bar.at(i - 1), qPrintable(QStringLiteral("%1 after %2").arg(bar.at(i)).arg(bar.at(i - 1))));

        QList<int> counts;
        const QString prefix = QStringLiteral("Writing OrveloXML...\n");
        for (const QList<QVariant> &call : std::as_const(labels)) {
            const QString text = call.at(0).toString();
            // The publisher sends labels for other steps through the same signal; those are passed
            // over and not counted.
            if (!text.startsWith(prefix))
                continue;
            QCOMPARE(text.section(QLatin1Char(' '), -1), QStringLiteral("articles"));
            // Behind the prefix the first word is the number written and the third the total, as
            // in "200 of 1250 articles". toInt() gives 0 for a number with a thousands separator,
            // so such a label fails here.
            QCOMPARE(text.mid(prefix.size()).section(QLatin1Char(' '), 2, 2).toInt(), n);
            counts.append(text.mid(prefix.size()).section(QLatin1Char(' '), 0, 0).toInt());
        }
        QList<int> expected;
        // For n = 1250 this gives 0, 100 and so on up to 1200, then 1250. The loop stops below n,
        // so a total that is itself a multiple of 100 is still expected once.
        for (int done = 0; done < n; done += 100)
            expected.append(done);
        expected.append(n);
        QCOMPARE(counts, expected);
        QFile::remove(job.pendingFile);
    }

    // The next pages are read on threads of their own while one is
    // written, except while a transaction is open on the connection (its
    // rows are seen there alone): both ways give the same file, over one
    // page, over several, and over as many pages as there are readers.
    void readAheadWritesSameFile_data()
    {
        QTest::addColumn<int>("articles");
        QTest::newRow("one page") << 40;
        QTest::newRow("three pages") << 2 * OV_ExportProfileWorker::DetailSlice + 300;
        // A multiple of the page length has no short last page that could show the end of the
        // list, so the end must be recognised in another way.
        QTest::newRow("exactly four pages") << 4 * OV_ExportProfileWorker::DetailSlice;
    }
    void readAheadWritesSameFile()
    {
        QFETCH(int, articles);
        compareReadAheadWithOwnReads(articles);
    }

    // Over more pages than there are readers (six, the last one short),
    // each reader reads again once its page was handed over: still the same
    // file.
    void readAheadOverMorePagesThanReaders()
    {
        // Five full pages and one of 17 articles.
        compareReadAheadWithOwnReads(5 * OV_ExportProfileWorker::DetailSlice + 17);
    }

    // An export inside an open transaction writes what the transaction
    // changed, on every page (a second connection would not see it yet).
    void uncommittedChangesExported()
    {
        const int n = OV_ExportProfileWorker::DetailSlice + 200;
        const QString seeded = m_db.seed(n);
        QVERIFY2(seeded.isEmpty(), qPrintable(seeded));
        // A copy in the order of seeding, used for the ids of the first and the last article.
        QList<ArticleGenerator::Article> pool = m_db.data.pool;
        const QStringList changed{QStringLiteral("4006381333931"), QStringLiteral("0000000000017")};
        QString error;
        // The change is made inside the transaction that the export then runs in, so the new EANs
        // are not committed while the pages are read.
        const QByteArray bytes = exportPoolPages(m_db, true, error, [&]() {
            QString failed;
            // Round 0 changes the first article of the pool, round 1 the one at n - 1. The loop
            // ends at the first error, which is then returned and fails the export.
            for (int i = 0; i < changed.size() && failed.isEmpty(); ++i)
                failed = m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                       .arg(m_db.quote(QStringLiteral("Article")), m_db.quote(QStringLiteral("EAN")),
                                            m_db.quote(QStringLiteral("Id"))),
                                   {changed.at(i), pool.at(i == 0 ? 0 : n - 1).id});
            return failed;
        });
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const QString &ean : changed)
            QVERIFY2(bytes.contains(ean.toUtf8()), qPrintable(ean));
    }

    // A detail table that cannot be read fails the export with its error:
    // no file is left, on the read-ahead thread as on the worker's own.
    void failedPageReadLeavesNoFile_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("attributes, read ahead") << QStringLiteral("ArticleAttributes") << false;
        QTest::newRow("attributes, own reads") << QStringLiteral("ArticleAttributes") << true;
        QTest::newRow("key words, read ahead") << QStringLiteral("KeyWords") << false;
    }
    void failedPageReadLeavesNoFile()
    {
        QFETCH(QString, table);
        QFETCH(bool, inTransaction);
        // One page is not enough here: the 100 articles more make a second page, so the failure
        // meets an export that has more to read.
        const QString seeded = m_db.seed(OV_ExportProfileWorker::DetailSlice + 100);
        QVERIFY2(seeded.isEmpty(), qPrintable(seeded));
        QCOMPARE(m_db.exec(QStringLiteral("DROP TABLE ") + m_db.quote(table)), QString());
        QString error;
        const QByteArray bytes = exportPoolPages(m_db, inTransaction, error);
        // The table is created again before any check. A failed check leaves the test at once, and
        // the tests after it would otherwise run without the table. The result is checked last, so
        // it does not hide a failure of the export.
        const QString recreated = m_db.createTable(table);
        QVERIFY(bytes.isEmpty());
        // The case is ignored because databases differ in how they write a table name in their
        // messages.
        QVERIFY2(error.contains(table, Qt::CaseInsensitive), qPrintable(error));
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), QStringList());
        QCOMPARE(recreated, QString());
    }

    // An export without packages reads a whole assortment page by page as
    // well: the same file as the whole list filtered at once, and the
    // publisher's count and file hold the articles outside packages (all of
    // them when there are only packages). Marked pool articles (by EAN
    // order) become packages; a reference article goes with its base.
    void packagesLeftOutPageByPage_data()
    {
        // The marked range counts in EAN order, not in the order of seeding. A count of 0 marks
        // nothing and leaves the packages the generator made.
        QTest::addColumn<int>("markFrom");
        QTest::addColumn<int>("markCount");
        QTest::addColumn<bool>("references");
        const int n = OV_ExportProfileWorker::DetailSlice + 300;
        // The first page in EAN order then holds nothing to export, and the first ten articles of
        // the next are packages as well. An empty page must not be taken for the end of the
        // assortment.
        QTest::newRow("a page of packages alone, then others") << 0 << OV_ExportProfileWorker::DetailSlice + 10 << false;
        QTest::newRow("the generated packages") << 0 << 0 << false;
        QTest::newRow("packages only") << 0 << n << false;
        QTest::newRow("references to packages") << 100 << OV_ExportProfileWorker::DetailSlice << true;
    }
    void packagesLeftOutPageByPage()
    {
        QFETCH(int, markFrom);
        QFETCH(int, markCount);
        QFETCH(bool, references);
        const int n = OV_ExportProfileWorker::DetailSlice + 300;
        QString error = m_db.seed(n);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QList<ArticleGenerator::Article> pool = m_db.data.pool;
        // Sorted like the pages, so that an index below DetailSlice means an article of the first
        // page. This is a copy; the fixture's own pool keeps its order.
        std::sort(pool.begin(), pool.end(), [](const ArticleGenerator::Article &a, const ArticleGenerator::Article &b) {
            return a.ean < b.ean;
        });
        QSet<QUuid> packages;
        // The set holds both kinds of package, those generated with an outer EAN and those marked
        // by the statements below. It is what the expected counts rest on, so it must follow the
        // same range as the updates.
        for (int i = 0; i < pool.size(); ++i) {
            if (!pool.at(i).outerEan.isEmpty() || (i >= markFrom && i < markFrom + markCount))
                packages.insert(pool.at(i).id);
        }
        // At most 200 ids go into one statement. A range of 1010 takes five full statements and
        // one of 10; an empty range runs none, so no empty IN list can arise.
        for (int from = markFrom; from < markFrom + markCount && error.isEmpty(); from += 200) {
            QVariantList values{QStringLiteral("4006381333931")};
            for (int i = from; i < qMin(from + 200, markFrom + markCount); ++i)
                values.append(pool.at(i).id);
            // One mark fewer than there are values: the first value belongs to the SET part, the
            // others are the ids.
            const QStringList marks(values.size() - 1, QStringLiteral("?"));
            error = m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 IN (%4)")
                                  .arg(m_db.quote(QStringLiteral("Article")), m_db.quote(QStringLiteral("UMVERPACKUNGEAN")),
                                       m_db.quote(QStringLiteral("Id")), marks.join(QLatin1Char(','))),
                              values);
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QMap<QString, int> expected;
        QMap<QString, int> all;
        for (const ArticleGenerator::Article &a : references ? m_db.data.assortment : m_db.data.pool) {
            ++all[a.ean];
            // A reference article is judged by its base article, since the marks were set on the
            // pool and not on the references. Articles are counted per EAN because several may
            // share one.
            if (!packages.contains(references ? a.baseArticleId : a.id))
                ++expected[a.ean];
        }
        // When all articles are packages nothing would be left, and the publisher is expected to
        // write all of them. The two maps being equal then also skips the paged comparison below.
        if (expected.isEmpty())
            expected = all;
        const QUuid assortmentId = references ? m_db.data.assortmentId : m_db.data.poolAssortmentId;

        // The pages against the whole list, by one worker each.
        const auto exported = [&](bool paged) -> QByteArray {
            // Each call has a worker of its own, so nothing one way has loaded can help the other.
            // Both write to the same path, which works because the file is removed after reading.
            OV_ExportProfileWorker worker;
            m_db.prepareMemoryExport(worker);
            OV_PublishSettings job = m_db.poolPublishJob();
            job.assortmentId = assortmentId;
            job.exportPackages = false;
            job.outputFile = m_db.exportFolder() + QStringLiteral("/ohne Verpackungen.xml");
            Orvelo_Header header;
            bool ok = false;
            if (paged) {
                ok = worker.loadHeader(assortmentId, header);
                job.articleCount = worker.countAssortmentArticles(assortmentId, true, false);
                // With no article outside packages there is nothing to compare page by page. The
                // empty result tells the caller so, as it does for a failure.
                if (job.articleCount == 0)
                    return QByteArray();
                ok = ok && worker.exportAssortmentArticles(assortmentId, true, header, job, false, false);
            } else {
                QList<Orvelo_Artikel> articles;
                // The other way: the whole assortment is loaded without packages into one list,
                // and that list is exported. It serves as the yardstick for the pages.
                ok = worker.loadArticles(assortmentId, false, QUuid(), true, false, false, header, articles)
                     && worker.exportArticles(assortmentId, header, articles, job, false);
            }
            QFile file(job.pendingFile);
            if (!ok || !file.open(QIODevice::ReadOnly))
                return QByteArray();
            const QByteArray bytes = ExportDb::maskRunTime(file.readAll());
            file.remove();
            return bytes;
        };
        const QByteArray list = exported(false);
        QVERIFY(!list.isEmpty());
        // For a list of packages only the paged count would be 0 and the result empty. That case
        // is covered by the publisher run below.
        if (expected != all) {
            const QByteArray pages = exported(true);
            QVERIFY(!pages.isEmpty());
            QVERIFY(pages == list);
        }

        // The third way to the same articles: the publisher chooses and counts them itself, and
        // the file is read back and compared by EAN with what the test worked out on its own.
        OV_PublishSettings job = m_db.poolPublishJob();
        job.assortmentId = assortmentId;
        job.exportPackages = false;
        OV_AssortmentPublisher publisher;
        const PublisherOutcome outcome(publisher);
        m_db.preparePublisher(publisher);
        QVERIFY2(publisher.run(job), qPrintable(outcome.text()));
        QFile file(job.pendingFile);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(job.pendingFile));
        Orveloxml_StreamReader reader;
        reader.schema = Xsd_Info::current();
        QVERIFY2(reader.read(&file), qPrintable(reader.errorText()));
        QMap<QString, int> written;
        for (const Orvelo_Artikel &a : std::as_const(reader.articleList))
            ++written[a.ean()];
        QCOMPARE(written, expected);
        // The sum of the counts, not the number of keys, as one EAN can stand for several
        // articles.
        int total = 0;
        for (int count : std::as_const(expected))
            total += count;
        QCOMPARE(job.articleCount, total);
        file.close();
        QFile::remove(job.pendingFile);
    }

    // A whole assortment is read a page at a time along EAN and id: EANs
    // shared across the end of a page, more than a page of one EAN, and
    // articles without EAN are each written once.
    void pagesLoseNoArticle_data()
    {
        // The range from first on, count articles long in EAN order, gets one common EAN or none
        // at all.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("withoutEan");
        // Three of the seven articles, DetailSlice - 3 to DetailSlice - 1, end the first page and
        // four begin the second. Going on behind the last EAN alone would lose those four, so the
        // id must count as well.
        QTest::newRow("one EAN across the end of the first page") << OV_ExportProfileWorker::DetailSlice - 3 << 7 << false;
        // Here a full page can begin and end with the same EAN, and the id alone moves the reading
        // forward.
        QTest::newRow("more than a page of one EAN") << 10 << OV_ExportProfileWorker::DetailSlice + 5 << false;
        // Databases differ in whether they sort NULL first or last, so the place of these articles
        // among the pages depends on the database. A comparison with NULL is not true in SQL,
        // which is why going on behind such a row needs a case of its own.
        QTest::newRow("articles without EAN") << OV_ExportProfileWorker::DetailSlice - 1 << 3 << true;
        QTest::newRow("more than a page without EAN") << 10 << OV_ExportProfileWorker::DetailSlice + 5 << true;
        QTest::newRow("exactly a page without EAN") << 20 << OV_ExportProfileWorker::DetailSlice << true;
        QTest::newRow("two pages without EAN, then a short one")
            << 10 << 2 * OV_ExportProfileWorker::DetailSlice + 5 << true;
        QTest::newRow("exactly two pages without EAN") << 0 << 2 * OV_ExportProfileWorker::DetailSlice << true;
        QTest::newRow("exactly two pages of one EAN") << 0 << 2 * OV_ExportProfileWorker::DetailSlice << false;
    }
    void pagesLoseNoArticle()
    {
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(bool, withoutEan);
        // At least 50 articles behind the range keep their own EAN, so the reading must also find
        // its way out of the range. With pages of 1000, first 10 and count 2005 give 2065
        // articles.
        const int n = qMax(OV_ExportProfileWorker::DetailSlice + 300, first + count + 50);
        QString error = m_db.seed(n);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QList<ArticleGenerator::Article> pool = m_db.data.pool;
        std::sort(pool.begin(), pool.end(),
                  [](const ArticleGenerator::Article &a, const ArticleGenerator::Article &b) { return a.ean < b.ean; });
        // The common EAN is that of the range's first article, the lowest in it, so the range
        // keeps its place in the order. A null variant is bound as NULL.
        const QVariant shared = withoutEan ? QVariant() : QVariant(pool.at(first).ean);
        // 200 articles to a statement: one a statement took a minute over ODBC.
        for (int from = first; from < first + count && error.isEmpty(); from += 200) {
            QVariantList values{shared};
            for (int i = from; i < qMin(from + 200, first + count); ++i)
                values.append(pool.at(i).id);
            QStringList marks(values.size() - 1, QStringLiteral("?"));
            error = m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 IN (%4)")
                                  .arg(m_db.quote(QStringLiteral("Article")), m_db.quote(QStringLiteral("EAN")),
                                       m_db.quote(QStringLiteral("Id")), marks.join(QLatin1Char(','))),
                              values);
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QMap<QString, int> stored;
        // Worked out from the unchanged copy and the same range as the updates. Articles without
        // EAN are counted under the empty string, which is also the key they get when the file is
        // read back.
        for (int i = 0; i < pool.size(); ++i)
            ++stored[i >= first && i < first + count ? shared.toString() : pool.at(i).ean];

        OV_PublishSettings job = m_db.poolPublishJob();
        OV_AssortmentPublisher publisher;
        const PublisherOutcome outcome(publisher);
        m_db.preparePublisher(publisher);
        QVERIFY2(publisher.run(job), qPrintable(outcome.text()));
        QCOMPARE(job.articleCount, n);
        QFile file(job.pendingFile);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(job.pendingFile));
        Orveloxml_StreamReader reader;
        reader.schema = Xsd_Info::current();
        QVERIFY2(reader.read(&file), qPrintable(reader.errorText()));
        QMap<QString, int> written;
        for (const Orvelo_Artikel &a : std::as_const(reader.articleList))
            ++written[a.ean()];
        // Counting per EAN shows an article lost at the end of a page as one too few and one read
        // again on the next page as one too many.
        QCOMPARE(written, stored);
        file.close();
        QFile::remove(job.pendingFile);
    }

    // The snapshot holds the first article of each EAN that comes from an
    // origin assortment; restoring puts those copies back and leaves every
    // other article as it is.
    void originSnapshot_data()
    {
        // The three lists are read by the same index: article i has origins[i] and eans[i], and is
        // expected to end up with expectedNames[i].
        QTest::addColumn<QStringList>("origins");
        QTest::addColumn<QStringList>("eans");
        QTest::addColumn<QStringList>("expectedNames");
        QTest::addColumn<bool>("hasOrigin");
        const QString none;
        QTest::newRow("none from an origin")
            << QStringList{none, none} << QStringList{QStringLiteral("4006381333931"), QStringLiteral("4006381333948")}
            << QStringList{QStringLiteral("geändert 0"), QStringLiteral("geändert 1")} << false;
        QTest::newRow("one from an origin")
            << QStringList{QStringLiteral("Ursprung Ö"), none} << QStringList{QStringLiteral("4006381333931"), QStringLiteral("4006381333948")}
            << QStringList{QStringLiteral("vorher 0 ✓"), QStringLiteral("geändert 1")} << true;
        // Both articles come from the origin, but the snapshot is keyed by EAN and has room for
        // one. The second article therefore gets the first one's copy and its name "vorher 0 ✓".
        QTest::newRow("same EAN twice: the first wins")
            << QStringList{QStringLiteral("工具"), QStringLiteral("工具")} << QStringList{QStringLiteral("4006381333931"), QStringLiteral("4006381333931")}
            << QStringList{QStringLiteral("vorher 0 ✓"), QStringLiteral("vorher 0 ✓")} << true;
        QTest::newRow("empty origin text")
            << QStringList{QString(QLatin1String("")), none} << QStringList{QStringLiteral("4006381333931"), QStringLiteral("4006381333948")}
            << QStringList{QStringLiteral("geändert 0"), QStringLiteral("geändert 1")} << false;
    }
    void originSnapshot()
    {
        QFETCH(QStringList, origins);
        QFETCH(QStringList, eans);
        QFETCH(QStringList, expectedNames);
        QFETCH(bool, hasOrigin);
        QList<Orvelo_Artikel> list;
        for (qsizetype i = 0; i < eans.size(); ++i)
            list.append(originArticle(eans.at(i), origins.at(i), QStringLiteral("vorher %1 ✓").arg(i)));
        OV_ExportProfileWorker worker;
        // Must be taken before the names are changed. The call also settles what
        // hasOriginAssortment() answers, so that is asked after it.
        const QHash<QString, Orvelo_Artikel> snapshot = worker.originAssortmentArticles(list);
        QCOMPARE(worker.hasOriginAssortment(), hasOrigin);
        // What the resolution does to the articles in between.
        for (qsizetype i = 0; i < list.size(); ++i)
            list[i].setValue(QStringLiteral("ARTIKELNAME"), QStringLiteral("geändert %1").arg(i));
        // For "one from an origin", article 0 goes back to "vorher 0 ✓" while article 1 keeps
        // "geändert 1". A snapshot that followed the later changes would show "geändert 0" here.
        worker.restoreOriginArticles(list, snapshot);
        QStringList names;
        for (const Orvelo_Artikel &a : std::as_const(list))
            names.append(a.value(QStringLiteral("ARTIKELNAME")).toString());
        QCOMPARE(names, expectedNames);
    }
};

// "outer: index count unit; ..." of a package map, articles by their index
// in the list.
QString packageText(const OV_JSArticle::PackageMap &packages, const QList<Orvelo_Artikel> &list)
{
    QStringList outers(packages.keys());
    // The outer EANs are sorted so that the text does not depend on the order of the map's keys.
    // The entries of one EAN are left as they come, because their order is part of what is tested.
    outers.sort();
    QStringList lines;
    for (const QString &outer : std::as_const(outers)) {
        QStringList entries;
        for (const OV_JSArticle::PackageEntry &e : packages.value(outer)) {
            // Ids are random, so the index in the list stands for the article. It stays -1 for an
            // entry whose article is not in the list, which makes a stray entry visible in the
            // text.
            qsizetype index = -1;
            for (qsizetype i = 0; i < list.size(); ++i)
                index = list.at(i).id() == e.articleId ? i : index;
            entries.append(QStringLiteral("%1 %2 %3").arg(index).arg(e.count).arg(e.unit));
        }
        lines.append(outer + QStringLiteral(": ") + entries.join(QLatin1Char(',')));
    }
    return lines.join(QStringLiteral("; "));
}

// These tests need the data model but no database: the articles are built in memory and handed
// straight to the validation.
class TestExportPackageMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QString problem = ArticleGenerator::loadModel();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The packages the checks see: per outer EAN the packed articles in
    // list order; articles without outer EAN are none.
    void packagesOfList_data()
    {
        QTest::addColumn<QStringList>("outers");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList{QString(), QString()} << QString();
        // The count is the index plus one, so each entry shows which article it came from: index 1
        // has count 2 and index 3 has count 4. The articles at 0 and 2 have no outer EAN and do
        // not appear.
        QTest::newRow("two packages of one article, list order")
            << QStringList{QString(), QStringLiteral("4006381333931"), QString(), QStringLiteral("4006381333931")}
            << QStringLiteral("4006381333931: 1 2 Kart✓,3 4 Kart✓");
        // The article at index 0 has the higher outer EAN, so its entry comes second in the sorted
        // text.
        QTest::newRow("two outer EANs")
            << QStringList{QStringLiteral("4006381333948"), QStringLiteral("4006381333931")}
            << QStringLiteral("4006381333931: 1 2 Kart✓; 4006381333948: 0 1 Kart✓");
    }
    void packagesOfList()
    {
        QFETCH(QStringList, outers);
        QFETCH(QString, expected);
        QList<Orvelo_Artikel> list;
        for (qsizetype i = 0; i < outers.size(); ++i) {
            Orvelo_Artikel a;
            a.setDataDef(QStringLiteral("article"));
            a.setId(QUuid::createUuid());
            a.setEan(ArticleGenerator::gtin13(400000000000LL + i));
            // With a null outer EAN all three packaging fields stay unset, as for an article that
            // is not a package.
            if (!outers.at(i).isNull()) {
                a.setValue(QStringLiteral("UMVERPACKUNGEAN"), outers.at(i));
                a.setValue(QStringLiteral("UMVERPACKUNGANZAHL"), int(i + 1));
                a.setValue(QStringLiteral("UMVERPACKUNGEINHEIT"), QStringLiteral("Kart✓"));
            }
            list.append(a);
        }
        QCOMPARE(packageText(OV_ValidationWorker::packagesOf(list), list), expected);
    }

    // A map handed to the validation is what its checks see, not the
    // packages of the slice being validated; cleared, the slice's own again.
    void handedMapWins()
    {
        QList<Orvelo_Artikel> whole;
        for (int i = 0; i < 3; ++i) {
            Orvelo_Artikel a;
            a.setDataDef(QStringLiteral("article"));
            a.setId(QUuid::createUuid());
            a.setEan(ArticleGenerator::gtin13(400000000100LL + i));
            // Article 0 is the content; articles 1 and 2 name its EAN as their outer EAN, with
            // counts 10 and 20. It must already be in the list when whole.first() is read.
            if (i > 0) {
                a.setValue(QStringLiteral("UMVERPACKUNGEAN"), whole.first().ean());
                a.setValue(QStringLiteral("UMVERPACKUNGANZAHL"), 10 * i);
            }
            whole.append(a);
        }
        const OV_JSArticle::PackageMap all = OV_ValidationWorker::packagesOf(whole);
        OV_ValidationWorker validation;
        QVERIFY(validation.scriptArticle());
        validation.setPackages(all);
        // The third article is left out on purpose. Packages worked out from this slice would lack
        // the entry with count 20, so the comparison below can tell the handed map from the
        // slice's own.
        QList<Orvelo_Artikel> slice{whole.at(0), whole.at(1)};
        validation.validateArticles(slice, true);
        QCOMPARE(packageText(validation.scriptArticle()->packages(), whole), packageText(all, whole));
        validation.clearPackages();
        // Filled again from whole, so the second run starts from the same two articles whatever
        // the first one did to the slice.
        slice = {whole.at(0), whole.at(1)};
        validation.validateArticles(slice, true);
        // One entry is left, index 1 with count 10. The blank at the end belongs there: no unit
        // was set, and the text puts a blank before the unit even if it is empty.
        QCOMPARE(packageText(validation.scriptArticle()->packages(), whole),
                 QStringLiteral("%1: 1 10 ").arg(whole.first().ean()));
    }
};

// Both classes carry Q_OBJECT in a source file, so the .moc include at the end is needed; without
// it their meta-object code would be missing when linking.
IV_TEST_CLASS(TestExportPackageMap)
IV_TEST_CLASS(TestExportBatches)
#include "tst_export_batches.moc"
