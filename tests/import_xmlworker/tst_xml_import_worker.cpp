/*
 * Writes exchange files into a temporary folder, runs them through the import worker and compares
 * the resulting rows, signals, error lists and import log with what each file asked for. One
 * database and one folder are set up in initTestCase and shared by the whole run. Before each test
 * function and each data row, init empties the tables and stores a new client and a new pool, so a
 * test starts with no articles and exactly one assortment. Most tests call importXMLFile directly
 * and check the outcome as soon as it returns; queuedJobsNeverNest goes through the controller and
 * its thread and has to wait for signals.
 */
#include "ImportWorkerFixture.h"
#include "TestMain.h"

#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_ImportXMLController.h"
#include "import/OV_ImportXMLWorker.h"

#include "XmlImportFiles.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace XmlImportFiles;

namespace {

// Parents before children.
const QStringList kGroupTables{QStringLiteral("GroupSystem"), QStringLiteral("GroupSystemEntry"),
                               QStringLiteral("GroupSystemEntryText"), QStringLiteral("GroupSystemEntryDocument"),
                               QStringLiteral("GroupMap"), QStringLiteral("GroupMapEntry"),
                               QStringLiteral("AssortmentXGroupMap"), QStringLiteral("Groups"),
                               QStringLiteral("GroupsEntry")};

// A group system with a root, one child group, an article in it and one in
// a group the system does not have, and one tier and one calculation group.
QString groupElements(const QString &rootName, const QString &eanInGroup, const QString &eanElsewhere)
{
    // The file names the group FEHLT only in the second map element and defines no such group,
    // which gives the case of an entry whose group cannot be resolved. An empty rootName still
    // writes a GRUPPENNAME element, just without text. The three values go in with one arg call,
    // so a percent sign followed by a digit inside a root name is not taken for a placeholder.
    return QStringLiteral("<GRUPPENSYSTEM mode=\"new\"><GRUPPENID>WZ</GRUPPENID><GRUPPENNAME>%1</GRUPPENNAME>"
                          "<GRUPPENTYP>root</GRUPPENTYP></GRUPPENSYSTEM>\n"
                          "<GRUPPENSYSTEM mode=\"new\"><GRUPPENID>WZ-SD</GRUPPENID><GRUPPENNAME>Schraubendreher ✓</GRUPPENNAME>"
                          "<PARENT>WZ</PARENT></GRUPPENSYSTEM>\n"
                          "<ARTIKELGRUPPENMAP mode=\"new\"><EAN>%2</EAN><GRUPPE>WZ-SD</GRUPPE></ARTIKELGRUPPENMAP>\n"
                          "<ARTIKELGRUPPENMAP mode=\"new\"><EAN>%3</EAN><GRUPPE>FEHLT</GRUPPE></ARTIKELGRUPPENMAP>\n"
                          "<STAFFELGRUPPE mode=\"new\"><GRUPPENNUMMER>S20</GRUPPENNUMMER><GRUPPENNAME>Staffel</GRUPPENNAME></STAFFELGRUPPE>\n"
                          "<KALKULATIONSGRUPPE mode=\"new\"><GRUPPENNUMMER>K10</GRUPPENNUMMER><GRUPPENNAME>Kalkulation</GRUPPENNAME></KALKULATIONSGRUPPE>\n")
        .arg(rootName.toHtmlEscaped(), eanInGroup, eanElsewhere);
}

} // namespace

// The exchange-XML import worker on a real database: pool articles and
// their references, nothing written twice, and bad input that leaves the
// database as it was.
class TestXmlImportWorker : public QObject
{
    Q_OBJECT
private:
    // Every worker and the controller get their connection from here, and the checks query through
    // the same object. It has to be set up before any test runs.
    ImportWorkerDb db;
    // First failure met while setting up, empty if there was none. It is kept in a member because
    // initTestCase only records it and init reports it.
    QString problem;
    // This id and poolId are renewed by init for each data row, so no row can pass thanks to ids
    // left from an earlier one.
    QUuid clientId;
    QUuid poolId;
    // Holds the input files and the log folder. It lives as long as the test object, so a file
    // written for the first import is still there for the second one.
    QTemporaryDir dir;

    // Returns the full path, or an empty string if the file cannot be opened or not all bytes were
    // accepted. WriteOnly truncates, so data rows that reuse a name replace the earlier content
    // instead of appending to it.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return QString();
        // The local QFile closes when the function returns, which flushes its buffer; the worker
        // therefore reads a complete file.
        return path;
    }

    // Gives a configured worker that has not run yet. Tests take a new one for each import so that
    // the counters, the success flag and the log path they read belong to that import alone.
    std::unique_ptr<OV_ImportXMLWorker> newWorker()
    {
        auto worker = std::make_unique<OV_ImportXMLWorker>();
        worker->setDbConnection(db.connection);
        worker->setClientId(clientId);
        worker->setPoolId(poolId);
        worker->setLogFolder(dir.filePath(QStringLiteral("logs")));
        return worker;
    }

    // Finds the assortment that an import made from the file header, by the GLN which exchangeFile
    // writes unless a test overrides it. The pool is stored with the GLN "POOL" and does not
    // match. Useful only after an import, since init stores no such assortment.
    QUuid shopId()
    {
        return OV_SqlDialect::variantToUuid(
            db.scalar(QStringLiteral("SELECT Id FROM Assortments WHERE AssortmentID = ?"), {kShopGln}));
    }

    // Counts rows whatever their Deleted flag says, so an article marked as deleted still counts
    // here.
    int articlesIn(const QUuid &assortment)
    {
        return db.count(QStringLiteral("Article"), QStringLiteral(" WHERE AssortmentId = ?"), {db.uuid(assortment)});
    }

    // The subquery needs both conditions: after an import the same EAN exists once in the pool and
    // once as a reference in the file's assortment, and the EAN alone would match both rows.
    int poolPrices(const QString &ean)
    {
        return db.count(QStringLiteral("Prices"),
                        QStringLiteral(" WHERE ArticleId = (SELECT Id FROM Article WHERE EAN = ? AND AssortmentId = ?)"),
                        {ean, db.uuid(poolId)});
    }

    // Reads a single value, so it says something only if the article has exactly one price. The
    // tests compare poolPrices with 1 before they call it.
    double poolPrice(const QString &ean)
    {
        return db.scalar(QStringLiteral("SELECT PREIS FROM Prices WHERE ArticleId = "
                                        "(SELECT Id FROM Article WHERE EAN = ? AND AssortmentId = ?)"),
                         {ean, db.uuid(poolId)})
            .toDouble();
    }

    // An unreadable log gives an empty string. A test that a text is absent would pass on that, so
    // it should first test that some other text is present, as importLogListsOnlyWhatIsSaved does.
    QString importLogText(const OV_ImportXMLWorker &worker)
    {
        QFile log(worker.lastImportLog());
        // The log is decoded as UTF-8, whatever the locale of the machine is.
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // One number that changes if a run adds an article or a history row. Comparing it before and
    // after a repeated import notices a rewritten article that left a history row even though the
    // article count stayed the same.
    int allRows() { return db.count(QStringLiteral("Article")) + db.count(QStringLiteral("Articlehistory")); }

private Q_SLOTS:
    // Qt Test calls this once before all tests. Each step runs only while problem is empty, so the
    // message kept is that of the first failure and not of something that failed as a result of
    // it.
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("xmlwk"));
        // Relies on the order of kGroupTables: a table is created after the ones it refers to.
        for (const QString &table : kGroupTables) {
            if (problem.isEmpty())
                problem = db.createTable(table);
        }
        // Without a valid folder every writeFile would fail and the tests would report misleading
        // import errors.
        if (problem.isEmpty() && !dir.isValid())
            problem = QStringLiteral("no temporary folder");
    }
    // Qt Test runs this before each test function and again before each row of a data-driven one,
    // so rows cannot see each other's data.
    void init()
    {
        // Stops here if the setup failed; the statements below need the tables to exist.
        IV_REQUIRE_NO_PROBLEM(problem);
        // Walks the list backwards so that children are emptied before their parents. The group
        // tables also come before db.clear(), because GroupMapEntry and AssortmentXGroupMap hold
        // ids of articles and assortments.
        for (auto table = kGroupTables.crbegin(); table != kGroupTables.crend(); ++table) {
            db.exec(QStringLiteral("DELETE FROM ") + db.fixture.dialect().quote(*table));
            // The suffix is added before quoting, so that table name and suffix form one quoted
            // identifier.
            db.exec(QStringLiteral("DELETE FROM ") + db.fixture.dialect().quote(*table + QStringLiteral("history")));
        }
        db.clear();
        clientId = QUuid::createUuid();
        poolId = QUuid::createUuid();
        // The client is stored before the pool that carries its id. addClient returns an error
        // text, and an empty one means success.
        QCOMPARE(db.addClient(clientId), QString());
        // This pool is the single Assortments row that the tests for bad input and for cancelling
        // expect to find afterwards.
        Orvelo_Assortment pool;
        pool.setId(poolId);
        pool.setGln(QStringLiteral("POOL"));
        pool.setClientId(clientId);
        pool.setName(QStringLiteral("Pool"));
        Orvelo_Assortment_Db_Object table;
        table.setConnection(db.connection);
        QVERIFY2(table.insertAssortment(pool), qPrintable(table.lastError()));
    }
    void cleanupTestCase() { db.tearDown(); }

    // Pool articles, one reference per article pointing to it, the file's
    // assortment made from the header; a second run writes nothing.
    void importsPoolAndReferences_data()
    {
        // The column name and type have to match the QFETCH in the test function; the same goes
        // for all the data functions below.
        QTest::addColumn<int>("count");
        QTest::newRow("one article") << 1;
        QTest::newRow("three articles") << 3;
    }
    // Runs the same file twice. The first half checks the rows and signals of a first import, the
    // second half that a repeated import leaves the tables as they are.
    void importsPoolAndReferences()
    {
        QFETCH(int, count);
        const QList<Article> articles = kArticles.mid(0, count);
        // The file name has letters outside Latin-1 and an emoji, so the path handling is tested
        // along with the content. The empty hash means that every header element gets its default.
        const QString path = writeFile(QStringLiteral("Lieferung Łódź 🛠.xml"), exchangeFile({}, articles));
        QVERIFY(!path.isEmpty());
        auto worker = newWorker();
        // A QSignalSpy records only what is emitted after it was created, so all three have to
        // exist before the import starts.
        QSignalSpy finished(worker.get(), &OV_ImportWorker::progressInfo);
        QSignalSpy errors(worker.get(), &OV_ImportWorker::jobError);
        QSignalSpy updated(worker.get(), &OV_ImportWorker::assortmentUpdated);
        QList<OV_ImportError> errorList;
        // The last argument is the one badEan calls skipDialogue: with true the import goes on
        // past faulty articles without asking.
        worker->importXMLFile(path, Xsd_Info::current(), QUuid::createUuid(), &errorList, true);
        // The message argument may be evaluated even if the check holds, and first() must not be
        // called on an empty list, hence the conditional. Item 1 of the recorded signal is its
        // second argument, the OV_Error.
        QVERIFY2(errors.isEmpty(), errors.isEmpty() ? "" : qPrintable(errors.first().at(1).value<OV_Error>().message()));
        QVERIFY(worker->lastRunSucceeded());
        QCOMPARE(worker->newArticleCount(), count);
        QCOMPARE(worker->articleCount(), count);

        const QUuid shop = shopId();
        QVERIFY(!shop.isNull());
        // One signal for the whole file, not one per article, and it carries the id of the file's
        // assortment rather than that of the pool.
        QCOMPARE(updated.count(), 1);
        QCOMPARE(updated.first().first().toUuid(), shop);
        // The name comes from KATALOG_NAME in the header, not from SORTIMENTSKURZNAME, which is
        // "Werkzeug" here.
        QCOMPARE(db.scalar(QStringLiteral("SELECT AssortmentName FROM Assortments WHERE Id = ?"), {db.uuid(shop)}).toString(),
                 QStringLiteral("Werkzeug Ähre 2024"));
        // Each article is stored twice, in the pool and as a reference: with three articles in the
        // file, three rows in each assortment and six in the table.
        QCOMPARE(articlesIn(poolId), count);
        QCOMPARE(articlesIn(shop), count);
        for (const Article &article : articles) {
            const QUuid poolArticle = OV_SqlDialect::variantToUuid(db.scalar(
                QStringLiteral("SELECT Id FROM Article WHERE EAN = ? AND AssortmentId = ?"), {article.ean, db.uuid(poolId)}));
            // Checked before the comparison below, as two null ids would compare equal there.
            QVERIFY2(!poolArticle.isNull(), qPrintable(article.ean));
            // BaseArticleId is the link from the reference to the pool article; it has to hold the
            // Id read just above.
            const QUuid base = OV_SqlDialect::variantToUuid(db.scalar(
                QStringLiteral("SELECT BaseArticleId FROM Article WHERE EAN = ? AND AssortmentId = ?"), {article.ean, db.uuid(shop)}));
            QCOMPARE(base, poolArticle);
            QCOMPARE(worker->eanToArticleId().contains(article.ean), true);
        }
        QVERIFY(!worker->lastImportLog().isEmpty());
        QVERIFY(QFile::exists(worker->lastImportLog()));
        // Other progress messages are recorded as well, so the whole list is searched for the end
        // of the job.
        bool sawEnd = false;
        for (const QList<QVariant> &signal : std::as_const(finished))
            sawEnd = sawEnd || signal.at(1).value<OV_WorkerInfo>().type() == OV_WorkerInfo::JobFinished;
        QVERIFY(sawEnd);

        // The same file again: no article, no history row, same counts.
        const int rowsBefore = allRows();
        // Counted separately because allRows covers only articles and their history; a second
        // assortment for the same GLN would go unnoticed there.
        const int assortmentsBefore = db.count(QStringLiteral("Assortments"));
        // A new worker has no memory of the first run, so it can recognise the articles only by
        // what is in the database.
        auto again = newWorker();
        again->importXMLFile(path, Xsd_Info::current(), QUuid::createUuid(), &errorList, true);
        QVERIFY(again->lastRunSucceeded());
        QCOMPARE(again->newArticleCount(), 0);
        // Recognised articles must count neither as new nor as changed; a value that does not
        // compare equal after its way through the database would show up here.
        QCOMPARE(again->changedArticleCount(), 0);
        QCOMPARE(allRows(), rowsBefore);
        QCOMPARE(db.count(QStringLiteral("Assortments")), assortmentsBefore);
    }

    // The group system (named after its root), the assortment's group map
    // with its entries linked to the reference articles and the system's
    // groups, and the tier and calculation groups; a second run adds no row.
    void groupData_data()
    {
        QTest::addColumn<QString>("rootName");
        // The dash and the Chinese characters have to survive the file, the parser and the
        // database, since the stored name is compared as a whole.
        QTest::newRow("named root") << QStringLiteral("Werkzeug – Größen 工具");
        QTest::newRow("root without name") << QString();
    }
    // Imports articles together with group elements, then follows the stored ids from table to
    // table. The first article is mapped to a defined group, the second to an undefined one and
    // the third to none.
    void groupData()
    {
        QFETCH(QString, rootName);
        const QString inGroup = kArticles.at(0).ean;
        const QString elsewhere = kArticles.at(1).ean;
        const QString path = writeFile(QStringLiteral("gruppen.xml"),
                                       exchangeFile({}, kArticles, groupElements(rootName, inGroup, elsewhere)));
        auto worker = newWorker();
        QSignalSpy errors(worker.get(), &OV_ImportWorker::jobError);
        worker->importXMLFile(path, Xsd_Info::current(), QUuid::createUuid(), nullptr, true);
        QVERIFY2(errors.isEmpty(), errors.isEmpty() ? "" : qPrintable(errors.first().at(1).value<OV_Error>().message()));
        QVERIFY(worker->lastRunSucceeded());
        const QUuid shop = shopId();
        // The id without braces is what the import uses as name of the group map, and also as name
        // of a group system whose root has none.
        const QString shopText = shop.toString(QUuid::WithoutBraces);

        QCOMPARE(db.count(QStringLiteral("GroupSystem")), 1);
        const QString systemName = db.scalar(QStringLiteral("SELECT Name FROM GroupSystem")).toString();
        QCOMPARE(systemName, rootName.isEmpty() ? shopText : rootName);
        // The two entries are WZ and WZ-SD. The undefined FEHLT must not be created as a side
        // effect of being mentioned.
        QCOMPARE(db.count(QStringLiteral("GroupSystemEntry")), 2);
        QCOMPARE(db.count(QStringLiteral("GroupMap"), QStringLiteral(" WHERE Name = ?"), {shopText}), 1);
        const QUuid mapId = OV_SqlDialect::variantToUuid(db.scalar(QStringLiteral("SELECT Id FROM GroupMap")));
        QCOMPARE(OV_SqlDialect::variantToUuid(db.scalar(QStringLiteral("SELECT GroupMapId FROM AssortmentXGroupMap WHERE AssortmentId = ?"),
                                                        {db.uuid(shop)})),
                 mapId);
        // The map entry has to point to the reference in the file's assortment. The pool article
        // has the same EAN, so the assortment condition is what tells them apart.
        const QUuid reference = OV_SqlDialect::variantToUuid(db.scalar(
            QStringLiteral("SELECT Id FROM Article WHERE EAN = ? AND AssortmentId = ?"), {inGroup, db.uuid(shop)}));
        const QUuid sdEntry = OV_SqlDialect::variantToUuid(
            db.scalar(QStringLiteral("SELECT Id FROM GroupSystemEntry WHERE GroupId = ?"), {QStringLiteral("WZ-SD")}));
        // Guards the comparison of the entry's group below, which would also hold if both ids were
        // null.
        QVERIFY(!sdEntry.isNull());
        QCOMPARE(OV_SqlDialect::variantToUuid(db.scalar(QStringLiteral("SELECT ArticleId FROM GroupMapEntry WHERE EAN = ?"), {inGroup})),
                 reference);
        QCOMPARE(OV_SqlDialect::variantToUuid(db.scalar(QStringLiteral("SELECT GroupSystemEntryId FROM GroupMapEntry WHERE EAN = ?"), {inGroup})),
                 sdEntry);
        // A group the system does not have: saved without links.
        QVERIFY(OV_SqlDialect::variantToUuid(db.scalar(QStringLiteral("SELECT GroupSystemEntryId FROM GroupMapEntry WHERE EAN = ?"), {elsewhere}))
                    .isNull());
        // The file holds one STAFFELGRUPPE and one KALKULATIONSGRUPPE, so two rows are expected in
        // each of the two tables.
        QCOMPARE(db.count(QStringLiteral("Groups"), QStringLiteral(" WHERE AssortmentId = ?"), {db.uuid(shop)}), 2);
        QCOMPARE(db.count(QStringLiteral("GroupsEntry")), 2);

        // Counts for all group tables, taken after the first import and compared one by one after
        // the second.
        QHash<QString, int> before;
        for (const QString &table : kGroupTables)
            before.insert(table, db.count(table));
        // An update leaves the row counts alone, so the history tables are compared too; the sum
        // must not grow when nothing in the file has changed.
        const int historyBefore = db.count(QStringLiteral("GroupSystemEntryhistory"))
                                  + db.count(QStringLiteral("GroupMapEntryhistory")) + db.count(QStringLiteral("GroupsEntryhistory"));
        auto again = newWorker();
        QSignalSpy againErrors(again.get(), &OV_ImportWorker::jobError);
        again->importXMLFile(path, Xsd_Info::current(), QUuid::createUuid(), nullptr, true);
        QVERIFY(againErrors.isEmpty());
        for (const QString &table : kGroupTables)
            QCOMPARE(db.count(table), before.value(table));
        QCOMPARE(db.count(QStringLiteral("GroupSystemEntryhistory")) + db.count(QStringLiteral("GroupMapEntryhistory"))
                     + db.count(QStringLiteral("GroupsEntryhistory")),
                 historyBefore);
    }

    // A later file with another group system: the assortment's link moves
    // to the new system's map, the old map stays.
    void groupSystemChangeMovesLink()
    {
        // Both files have the same articles and group ids and differ only in the root name, so the
        // name alone makes the second one another group system.
        const QString first = writeFile(QStringLiteral("alt.xml"),
                                        exchangeFile({}, kArticles, groupElements(QStringLiteral("Alt"), kArticles.at(0).ean,
                                                                                 kArticles.at(1).ean)));
        const QString second = writeFile(QStringLiteral("neu.xml"),
                                         exchangeFile({}, kArticles, groupElements(QStringLiteral("Neu 🛠"), kArticles.at(0).ean,
                                                                                  kArticles.at(1).ean)));
        // The temporary worker lives until the end of this statement, which is enough because
        // importXMLFile has done its work when it returns.
        newWorker()->importXMLFile(first, Xsd_Info::current(), QUuid::createUuid(), nullptr, true);
        const QUuid shop = shopId();
        const QString linkSql = QStringLiteral("SELECT GroupMapId FROM AssortmentXGroupMap WHERE AssortmentId = ?");
        const QUuid oldMap = OV_SqlDialect::variantToUuid(db.scalar(linkSql, {db.uuid(shop)}));
        // If the first import had left no link, the later comparison with oldMap would prove
        // nothing.
        QVERIFY(!oldMap.isNull());

        auto worker = newWorker();
        QSignalSpy errors(worker.get(), &OV_ImportWorker::jobError);
        worker->importXMLFile(second, Xsd_Info::current(), QUuid::createUuid(), nullptr, true);
        QVERIFY2(errors.isEmpty(), errors.isEmpty() ? "" : qPrintable(errors.first().at(1).value<OV_Error>().message()));
        QVERIFY(worker->lastRunSucceeded());
        // One map for each group system: the second import adds its own and does not remove or
        // reuse the first.
        QCOMPARE(db.count(QStringLiteral("GroupMap")), 2);
        const QUuid newSystem = OV_SqlDialect::variantToUuid(
            db.scalar(QStringLiteral("SELECT Id FROM GroupSystem WHERE Name = ?"), {QStringLiteral("Neu 🛠")}));
        // Looked up through its group system, because that is what sets the two maps apart here;
        // groupData shows that a map is named after the assortment, which is the same for both
        // files.
        const QUuid newMap = OV_SqlDialect::variantToUuid(
            db.scalar(QStringLiteral("SELECT Id FROM GroupMap WHERE GroupSystemId = ?"), {db.uuid(newSystem)}));
        QVERIFY(!newMap.isNull() && newMap != oldMap);
        // The count shows that the link row was changed or replaced rather than joined by a second
        // one; the next check shows that it leads to the new map.
        QCOMPARE(db.count(QStringLiteral("AssortmentXGroupMap")), 1);
        QCOMPARE(OV_SqlDialect::variantToUuid(db.scalar(linkSql, {db.uuid(shop)})), newMap);
    }

    // A pool article marked deleted in the file stays in the pool; its
    // reference in the file's assortment and that reference's group-map
    // entry become deleted. The other articles are left alone.
    void deletionReachesReferences()
    {
        const QString ean = kArticles.at(0).ean;
        // The same group elements go into both files, so the second still lists the deleted
        // article in its group. Its entry must become deleted all the same.
        const QString groups = groupElements(QStringLiteral("Werkzeug"), ean, kArticles.at(1).ean);
        const QString first = writeFile(QStringLiteral("erst.xml"), exchangeFile({}, kArticles, groups));
        // A copy, since kArticles is shared by all tests and constant.
        QList<Article> changed = kArticles;
        // Makes exchangeFile write mode="delete" for this article and mode="new" for the other
        // two.
        changed[0].deleted = true;
        const QString second = writeFile(QStringLiteral("dann.xml"), exchangeFile({}, changed, groups));
        newWorker()->importXMLFile(first, Xsd_Info::current(), QUuid::createUuid(), nullptr, true);
        auto worker = newWorker();
        QSignalSpy errors(worker.get(), &OV_ImportWorker::jobError);
        worker->importXMLFile(second, Xsd_Info::current(), QUuid::createUuid(), nullptr, true);
        QVERIFY(errors.isEmpty());
        QVERIFY(worker->lastRunSucceeded());
        const QUuid shop = shopId();
        // Reads the flag for one EAN in one assortment. Deletion here marks the row and keeps it,
        // so the row can still be queried afterwards.
        auto deleted = [&](const QUuid &assortment, const QString &articleEan) {
            return db.scalar(QStringLiteral("SELECT Deleted FROM Article WHERE EAN = ? AND AssortmentId = ?"),
                             {articleEan, db.uuid(assortment)})
                .toInt();
        };
        // The pool article and its reference have the same EAN and must end up with different
        // flags.
        QCOMPARE(deleted(poolId, ean), 0);
        QCOMPARE(deleted(shop, ean), 1);
        QCOMPARE(deleted(shop, kArticles.at(1).ean), 0);
        // The EAN is enough to find the entry, as each of the two mapped articles has exactly one.
        QCOMPARE(db.scalar(QStringLiteral("SELECT Deleted FROM GroupMapEntry WHERE EAN = ?"), {ean}).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Deleted FROM GroupMapEntry WHERE EAN = ?"), {kArticles.at(1).ean}).toInt(), 0);
    }

    // A new article's sales price is stored, also without the lower bound
    // the schema lets it leave out (it starts at 1); a changed price of the
    // same country and start date in a later file updates that row instead
    // of adding a second one, also when the stored row has no lower bound;
    // the import log names what was written.
    void salesPriceIsStoredThenUpdated_data()
    {
        // firstBound and secondBound are the UNTERGRENZE of the two files, where an empty text
        // leaves the element out. storedWithoutBound clears the stored value between the imports,
        // and second is the new price.
        QTest::addColumn<QString>("firstBound");
        QTest::addColumn<bool>("storedWithoutBound");
        QTest::addColumn<QString>("secondBound");
        QTest::addColumn<QString>("second");
        QTest::newRow("lower bound given") << QStringLiteral("1") << false << QStringLiteral("1") << QStringLiteral("12.5");
        QTest::newRow("no lower bound") << QString() << false << QString() << QStringLiteral("999.0001");
        QTest::newRow("lower bound left out later") << QStringLiteral("1") << false << QString() << QStringLiteral("12.5");
        // The file says "1.00" while the stored row has no bound. The two must still match, so a
        // missing bound has to count as 1 and the comparison has to go by value, not by text.
        QTest::newRow("stored without lower bound") << QStringLiteral("1") << true << QStringLiteral("1.00") << QStringLiteral("8.75");
        QTest::newRow("stored without, file without") << QStringLiteral("1") << true << QString() << QStringLiteral("8.75");
    }
    // Imports three times: a new price, a changed one, and the changed one again. Country and
    // start date stay the same throughout, so there must be one price row at every stage.
    void salesPriceIsStoredThenUpdated()
    {
        QFETCH(QString, firstBound);
        QFETCH(bool, storedWithoutBound);
        QFETCH(QString, secondBound);
        QFETCH(QString, second);
        // Four decimals, so a price rounded on its way into the database or the log would be
        // noticed.
        const QString first = QStringLiteral("1234.5678");
        Article article = kArticles.at(0);
        article.more = salesPrice(first, firstBound);
        const QString one = writeFile(QStringLiteral("preis1.xml"), exchangeFile({}, {article}));
        // Replaces the earlier price text. The first file has already been written, so changing
        // the article does not affect it.
        article.more = salesPrice(second, secondBound);
        const QString two = writeFile(QStringLiteral("preis2.xml"), exchangeFile({}, {article}));

        auto worker = newWorker();
        QSignalSpy errors(worker.get(), &OV_ImportWorker::jobError);
        QList<OV_ImportError> errorList;
        worker->importXMLFile(one, Xsd_Info::current(), QUuid::createUuid(), &errorList, true);
        QVERIFY2(errors.isEmpty(), errors.isEmpty() ? "" : qPrintable(errors.first().at(1).value<OV_Error>().message()));
        // value(0) gives a default-constructed error for an empty list, so this message needs no
        // conditional, unlike first() above.
        QVERIFY2(errorList.isEmpty(), qPrintable(errorList.value(0).message()));
        QVERIFY(worker->lastRunSucceeded());
        QCOMPARE(poolPrices(article.ean), 1);
        // QCOMPARE compares doubles with a small relative tolerance, so a binary rounding
        // difference does not fail the test.
        QCOMPARE(poolPrice(article.ean), first.toDouble());
        // The log puts the old value before the new one, and "-" stands where there was no old
        // value: a new price gives "|PREIS|-|1234.5678".
        QVERIFY2(importLogText(*worker).contains(QStringLiteral("|PREIS|-|") + first), qPrintable(importLogText(*worker)));
        // Brings the table into a state that the import does not produce itself, as it stores 1
        // when the element is missing. exec returns an error text, so empty means that the update
        // worked.
        if (storedWithoutBound)
            QCOMPARE(db.exec(QStringLiteral("UPDATE Prices SET UNTERGRENZE = NULL")), QString());

        auto again = newWorker();
        again->importXMLFile(two, Xsd_Info::current(), QUuid::createUuid(), nullptr, true);
        QVERIFY(again->lastRunSucceeded());
        // Only the price differs between the files, so a changed price alone has to make its
        // article count as changed.
        QCOMPARE(again->changedArticleCount(), 1);
        QCOMPARE(poolPrices(article.ean), 1);
        QCOMPARE(poolPrice(article.ean), second.toDouble());
        // Holds in all data rows, also where the column was set to NULL before: the update fills
        // in the bound instead of leaving it empty.
        QCOMPARE(db.scalar(QStringLiteral("SELECT UNTERGRENZE FROM Prices")).toDouble(), 1.0);
        // For the first data row the expected part is "|PREIS|1234.5678|12.5". The old price has
        // to appear as it stood in the file, without added or lost digits.
        QVERIFY2(importLogText(*again).contains(QStringLiteral("|PREIS|") + first + QLatin1Char('|') + second),
                 qPrintable(importLogText(*again)));

        // The same file once more changes nothing.
        auto third = newWorker();
        third->importXMLFile(two, Xsd_Info::current(), QUuid::createUuid(), nullptr, true);
        QVERIFY(third->lastRunSucceeded());
        // Where the file has no bound and the row now holds 1, the two must count as equal, or
        // each further import would report a change.
        QCOMPARE(third->changedArticleCount(), 0);
        QCOMPARE(poolPrices(article.ean), 1);
    }

    // Entries the import does not save (a price without its start date, a
    // key field) are not in the import log either.
    void importLogListsOnlyWhatIsSaved()
    {
        Article article = kArticles.at(0);
        // The second price has an empty start date. salesPrice then writes an empty
        // GUELTIGKEITSBEGINN element, whereas an empty lower bound drops its element altogether.
        article.more = salesPrice(QStringLiteral("4.25")) + salesPrice(QStringLiteral("3.5"), QStringLiteral("1"), QString());
        const QString path = writeFile(QStringLiteral("ohne-datum.xml"), exchangeFile({}, {article}));
        auto worker = newWorker();
        QList<OV_ImportError> errorList;
        worker->importXMLFile(path, Xsd_Info::current(), QUuid::createUuid(), &errorList, true);
        QVERIFY(worker->lastRunSucceeded());
        // The incomplete price gives the one error. It does not fail the run, and the first price
        // of the same article is still saved.
        QCOMPARE(errorList.size(), 1);
        QCOMPARE(poolPrices(article.ean), 1);
        const QString log = importLogText(*worker);
        QVERIFY2(log.contains(QStringLiteral("|PREIS|-|4.25")), qPrintable(log));
        // The price entry left out (a bare "3.5" would also match a time stamp).
        QVERIFY2(!log.contains(QStringLiteral("|PREIS|-|3.5")), qPrintable(log));
    }

    // Articles with an origin assortment are stored in the file's
    // assortment and get a pool base article with their EAN.
    void originArticlesGetPoolBase()
    {
        QList<Article> articles = kArticles;
        // Only the second article gets an origin; the other two are plain pool articles, so both
        // kinds are imported from one file.
        articles[1].origin = QStringLiteral("WP-BASIS");
        const QString path = writeFile(QStringLiteral("ursprung.xml"), exchangeFile({}, articles));
        auto worker = newWorker();
        QSignalSpy errors(worker.get(), &OV_ImportWorker::jobError);
        worker->importXMLFile(path, Xsd_Info::current(), QUuid::createUuid(), nullptr, true);
        QVERIFY(errors.isEmpty());
        QVERIFY(worker->lastRunSucceeded());
        const QUuid shop = shopId();
        // All three are in the pool, although the file describes the second one as coming from
        // another assortment.
        QCOMPARE(articlesIn(poolId), int(articles.size()));
        QCOMPARE(articlesIn(shop), int(articles.size()));
        const QString ean = articles.at(1).ean;
        const QUuid poolBase = OV_SqlDialect::variantToUuid(db.scalar(
            QStringLiteral("SELECT Id FROM Article WHERE EAN = ? AND AssortmentId = ?"), {ean, db.uuid(poolId)}));
        QVERIFY(!poolBase.isNull());
        QCOMPARE(OV_SqlDialect::variantToUuid(db.scalar(
                     QStringLiteral("SELECT BaseArticleId FROM Article WHERE EAN = ? AND AssortmentId = ?"), {ean, db.uuid(shop)})),
                 poolBase);
        // The row in the file's assortment carries the text itself, so it can be read there
        // without following BaseArticleId to the pool.
        QCOMPARE(db.scalar(QStringLiteral("SELECT TEXT1 FROM Article WHERE EAN = ? AND AssortmentId = ?"), {ean, db.uuid(shop)})
                     .toString(),
                 articles.at(1).text);
    }

    // Bad input: a clear error, the job still ends, and nothing is written.
    void badInputWritesNothing_data()
    {
        // The expected text is compared as a beginning. For unreadable XML only the fixed part is
        // given, because the parser's own message follows it.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        // A header key with an empty value leaves the element out. A key that is not in the hash
        // would get its default instead, so the key has to be given.
        QTest::newRow("no assortment GLN")
            << exchangeFile({{QStringLiteral("SORTIMENTSILN"), QString()}}, kArticles)
            << QStringLiteral("No scheme valid XML. No valid assortment found. Error: No \"SORTIMENTSILN\" found!");
        QTest::newRow("new assortment without country")
            << exchangeFile({{QStringLiteral("LAND"), QString()}}, kArticles)
            << QStringLiteral("No scheme valid XML. No valid assortment found. Error: No \"LAND\" found!");
        QTest::newRow("new assortment without short name")
            << exchangeFile({{QStringLiteral("SORTIMENTSKURZNAME"), QString()}}, kArticles)
            << QStringLiteral("No scheme valid XML. No valid assortment found. Error: No \"SORTIMENTSKURZNAME\" found!");
        // The 40 bytes are the three closing tags with their line breaks (9 + 11 + 13 = 33) and
        // the last 7 bytes of the text, "mit Tab". Two complete articles come before the cut, so
        // the error shows only after good data has been read.
        QByteArray cut = exchangeFile({}, kArticles);
        cut.chop(40);
        QTest::newRow("document cut off") << cut << QStringLiteral("Can not read XML file: ");
        QTest::newRow("not XML at all") << QByteArray("EAN;Text\n4006381333931;Zange\n")
                                        << QStringLiteral("Can not read XML file: ");
    }
    // Runs each broken file with skipDialogue set, which shows that agreeing to go on does not
    // cover a file that is unusable as a whole.
    void badInputWritesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        const QString path = writeFile(QStringLiteral("bad.xml"), content);
        auto worker = newWorker();
        QSignalSpy errors(worker.get(), &OV_ImportWorker::jobError);
        QSignalSpy progress(worker.get(), &OV_ImportWorker::progressInfo);
        QList<OV_ImportError> errorList;
        worker->importXMLFile(path, Xsd_Info::current(), QUuid::createUuid(), &errorList, true);
        QVERIFY(!worker->lastRunSucceeded());
        // Exactly one signal: a failure must not be reported again while the job is being ended.
        QCOMPARE(errors.count(), 1);
        QVERIFY2(errors.first().at(1).value<OV_Error>().message().startsWith(expected),
                 qPrintable(errors.first().at(1).value<OV_Error>().message()));
        // The caller's list has to show the failure too, since a caller may look only there and
        // not at the signal.
        QVERIFY(!errorList.isEmpty());
        // JobFinished has to be the very last progress message, also after a failure, so that
        // whoever waits for the end of the job gets it.
        QCOMPARE(progress.last().at(1).value<OV_WorkerInfo>().type(), int(OV_WorkerInfo::JobFinished));
        QCOMPARE(db.count(QStringLiteral("Article")), 0);
        // The one row is the pool from init; the file's assortment must not be left behind without
        // articles.
        QCOMPARE(db.count(QStringLiteral("Assortments")), 1);
    }

    // A missing file is reported by name.
    void missingFile()
    {
        // Calls the import with its default arguments, so there is no error list here and the
        // signal alone reports the failure.
        auto worker = newWorker();
        QSignalSpy errors(worker.get(), &OV_ImportWorker::jobError);
        const QString path = dir.filePath(QStringLiteral("fehlt ü.xml"));
        worker->importXMLFile(path, Xsd_Info::current(), QUuid::createUuid());
        QCOMPARE(errors.count(), 1);
        // Compared as a whole, so the message has to contain the full path with its space and
        // umlaut unchanged.
        QCOMPARE(errors.first().at(1).value<OV_Error>().message(), QStringLiteral("Can not open file : ") + path);
        QCOMPARE(db.count(QStringLiteral("Article")), 0);
    }

    // An article with a bad EAN goes to the error list. Going on imports the
    // others; without anyone agreeing to go on the whole file is left out.
    void badEan_data()
    {
        // The answer is given in advance with true. With false the worker would need one, and
        // nothing in this test is connected that could give it.
        QTest::addColumn<bool>("skipDialogue");
        QTest::addColumn<int>("imported");
        QTest::newRow("go on regardless") << true << 2;
        QTest::newRow("nobody answers") << false << 0;
    }
    void badEan()
    {
        QFETCH(bool, skipDialogue);
        QFETCH(int, imported);
        QList<Article> articles = kArticles.mid(0, 2);
        // The third article's EAN is 4000001000111: the weighted sum is 9, so the check digit is
        // 1. The changed one ends in 2 and is wrong in the check digit alone.
        const QString bad = withWrongCheckDigit(kArticles.at(2).ean);
        // Placed between the two good articles, so the import has to get past it to reach the
        // second.
        articles.insert(1, Article{bad, QStringLiteral("falsche Prüfziffer")});
        const QString path = writeFile(QStringLiteral("badean.xml"), exchangeFile({}, articles));
        auto worker = newWorker();
        QList<OV_ImportError> errorList;
        worker->importXMLFile(path, Xsd_Info::current(), QUuid::createUuid(), &errorList, skipDialogue);
        bool listed = false;
        for (const OV_ImportError &error : std::as_const(errorList))
            listed = listed || error.ean() == bad;
        // The faulty article is listed in both cases, whether or not the rest is imported.
        QVERIFY(listed);
        // The expected result equals the flag itself: going on counts as success despite the
        // listed error, and a file left out counts as failure.
        QCOMPARE(worker->lastRunSucceeded(), skipDialogue);
        QCOMPARE(articlesIn(poolId), imported);
        // Searched without an assortment, so neither a pool article nor a reference may exist for
        // the bad EAN.
        QCOMPARE(db.count(QStringLiteral("Article"), QStringLiteral(" WHERE EAN = ?"), {bad}), 0);
    }

    // The value checks of the exchange path: TEXT2 counts characters; a
    // sales price without UNTERGRENZE, which the format allows, starts at 1
    // and is no key-field error.
    void valueChecks_data()
    {
        QTest::addColumn<QString>("more");
        QTest::addColumn<QString>("text2");
        QTest::addColumn<QStringList>("errors");
        // 34 letters and one emoji are 35 characters, but 36 units in a QString, because the emoji
        // takes a surrogate pair. A check based on size() would count one too many and report an
        // error.
        const QString emoji35 = QString(34, QLatin1Char('x')) + QStringLiteral("😀");
        QTest::newRow("emoji as the 35th character of TEXT2")
            << QStringLiteral("<TEXT2>%1</TEXT2>\n").arg(emoji35) << emoji35 << QStringList();
        // Written out by hand because salesPrice adds a PREISBASIS in every case; this price has
        // neither that nor UNTERGRENZE.
        QTest::newRow("sales price without UNTERGRENZE")
            << QStringLiteral("<VK_PREIS><LAND>DE</LAND><GUELTIGKEITSBEGINN>01012026</GUELTIGKEITSBEGINN>"
                              "<UMSATZSTEUER>19.00</UMSATZSTEUER><WAEHRUNG>EUR</WAEHRUNG><PREIS>47.88</PREIS>"
                              "</VK_PREIS>\n")
            << QString() << QStringList();
    }
    // Compares the complete error list and not just its size, so an unexpected error is shown with
    // its type, EAN and message.
    void valueChecks()
    {
        QFETCH(QString, more);
        QFETCH(QString, text2);
        QFETCH(QStringList, errors);
        Article article = kArticles.at(0);
        article.more = more;
        const QString path = writeFile(QStringLiteral("pruefung.xml"), exchangeFile({}, {article}));
        auto worker = newWorker();
        QList<OV_ImportError> errorList;
        worker->importXMLFile(path, Xsd_Info::current(), QUuid::createUuid(), &errorList, true);
        QStringList seen;
        for (const OV_ImportError &e : std::as_const(errorList))
            seen << QStringLiteral("%1:%2:%3").arg(e.errorType()).arg(e.ean(), e.message());
        // As one text each, so that a difference shows.
        QCOMPARE(seen.join(QLatin1Char('|')), errors.join(QLatin1Char('|')));
        // Also run for the price row, where the article has no TEXT2; NULL and an empty text both
        // read as an empty string and match.
        QCOMPARE(db.scalar(QStringLiteral("SELECT TEXT2 FROM Article WHERE EAN = ? AND AssortmentId = ?"),
                           {article.ean, db.uuid(poolId)})
                     .toString(),
                 text2);
    }

    // A run cancelled after the pool articles were saved rolls them back.
    void cancelRollsBack()
    {
        // Cancels from inside a progress message, then uses the same worker again, which newWorker
        // is otherwise there to avoid, to see that it is still usable.
        const QString path = writeFile(QStringLiteral("cancel.xml"), exchangeFile({}, kArticles));
        auto worker = newWorker();
        OV_ImportXMLWorker *raw = worker.get();
        // Sender and context are the same object and the import runs in this thread, so the lambda
        // is called while the worker is still emitting. The step is recognised by the beginning of
        // its text; if that text changes, cancel() is not called and the check for a failed run
        // reports it.
        const auto canceller = connect(raw, &OV_ImportWorker::progressInfo, raw, [raw](const QUuid &, const OV_WorkerInfo &info) {
            if (info.type() == OV_WorkerInfo::StepStarted && info.text().startsWith(QStringLiteral("import articles in pool")))
                raw->cancel();
        });
        QSignalSpy progress(raw, &OV_ImportWorker::progressInfo);
        QSignalSpy updated(raw, &OV_ImportWorker::assortmentUpdated);
        worker->importXMLFile(path, Xsd_Info::current(), QUuid::createUuid(), nullptr, true);
        QVERIFY(!worker->lastRunSucceeded());
        // Listeners must not be told of an assortment whose data has been rolled back.
        QCOMPARE(updated.count(), 0);
        QCOMPARE(db.count(QStringLiteral("Article")), 0);
        // The history rows belong to the same transaction as the articles and have to disappear
        // with them.
        QCOMPARE(db.count(QStringLiteral("Articlehistory")), 0);
        QCOMPARE(db.count(QStringLiteral("Assortments")), 1);
        QCOMPARE(progress.last().at(1).value<OV_WorkerInfo>().type(), int(OV_WorkerInfo::JobFinished));
        // The flag does not outlive the run: the next one imports.
        disconnect(canceller);
        // The canceller had to be disconnected first, or it would stop this run at the same step.
        worker->importXMLFile(path, Xsd_Info::current(), QUuid::createUuid(), nullptr, true);
        QVERIFY(worker->lastRunSucceeded());
        QCOMPARE(articlesIn(poolId), int(kArticles.size()));
    }

    // Two files queued one right after the other on the import thread: the
    // second job starts only after the first has ended (the worker lets its
    // thread handle events while it runs), and both are imported.
    void queuedJobsNeverNest()
    {
        // Set before the controller is created, so that it is in place when the import thread
        // needs a worker.
        OV_ImportXMLWorkerThread::setWorkerFactory([] { return new OV_ImportXMLWorker; });
        const QString first = writeFile(QStringLiteral("eins.xml"), exchangeFile({}, kArticles.mid(0, 2)));
        // The second file shares no EAN with the first, so the pool count at the end can tell
        // whether both were imported: 2 + 2 = 4.
        QList<Article> other = kArticles.mid(2, 1);
        other.append(Article{gtin(QStringLiteral("400000100099")), QStringLiteral("Hammer 🔨")});
        const QString second = writeFile(QStringLiteral("zwei.xml"), exchangeFile({}, other));
        OV_ImportXMLController controller;
        controller.setClientId(clientId);
        controller.setPoolId(poolId);
        controller.setDbConnection(db.connection);
        QList<QPair<QUuid, int>> order;
        // Passing this as context makes the lambda run in the test's thread, whichever thread
        // emits. The list therefore needs no lock, and it fills only while the test handles
        // events.
        connect(controller.thread(), &OV_ImportXMLWorkerThread::progressInfo, this,
                [&order](const QUuid &job, const OV_WorkerInfo &info) {
                    if (info.type() == OV_WorkerInfo::JobStarted || info.type() == OV_WorkerInfo::JobFinished)
                        order.append({job, info.type()});
                });
        QSignalSpy finished(&controller, &OV_ImportXMLController::jobFinished);
        // Returns the id of the job without waiting for it. The second call follows at once, so it
        // comes in before the first job has been seen to end.
        const QUuid one = controller.importFile(first, Xsd_Info::current());
        const QUuid two = controller.importFile(second, Xsd_Info::current());
        QVERIFY(!one.isNull() && !two.isNull());
        // Handles events while waiting, which the queued signals need in order to arrive, and
        // gives up after 60 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 60000);
        // If the second job started inside the first, its JobStarted would come before the first
        // one's JobFinished and the lists would differ. The ids also show that the jobs run in the
        // order in which they were queued.
        const QList<QPair<QUuid, int>> expected{{one, OV_WorkerInfo::JobStarted}, {one, OV_WorkerInfo::JobFinished},
                                                {two, OV_WorkerInfo::JobStarted}, {two, OV_WorkerInfo::JobFinished}};
        QCOMPARE(order, expected);
        QVERIFY(controller.jobErrors(one).isEmpty());
        QVERIFY(controller.jobErrors(two).isEmpty());
        QCOMPARE(articlesIn(poolId), 4);
    }

    // A target assortment that is not stored: one error of type 4 with the
    // file name, nothing written.
    void unknownTargetAssortment()
    {
        const QString path = writeFile(QStringLiteral("Ziel ß.xml"), exchangeFile({}, kArticles));
        auto worker = newWorker();
        QList<OV_ImportError> errorList;
        // The last argument names the assortment to import into. A random id is not in the table,
        // and the worker must not fall back on the assortment from the file header.
        worker->importXMLFile(path, Xsd_Info::current(), QUuid::createUuid(), &errorList, true, nullptr, false,
                              QUuid::createUuid());
        QVERIFY(!worker->lastRunSucceeded());
        QCOMPARE(errorList.size(), 1);
        QCOMPARE(errorList.first().errorType(), int(OV_ImportXMLWorker::AssortmentNotFoundType));
        QCOMPARE(errorList.first().message(), QStringLiteral("AssortmentId not found in DB."));
        // The name without its folder, although the worker was given the full path.
        QCOMPARE(errorList.first().fileName(), QStringLiteral("Ziel ß.xml"));
        QCOMPARE(db.count(QStringLiteral("Article")), 0);
    }

    // The consistency check a caller asks for runs once after a committed
    // import, on the worker's connection with its pool; its failure fails
    // the run; without an installed check the run says so and succeeds.
    void consistencyCheckAfterImport_data()
    {
        // asked is the argument of the import, installed says whether a check is set, failure is
        // the text the check returns, and calls and succeeded are the expected outcome.
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("not asked") << false << true << QString() << 0 << true;
        QTest::newRow("asked, passes") << true << true << QString() << 1 << true;
        QTest::newRow("asked, fails") << true << true << QStringLiteral("Sperre – 锁") << 1 << false;
        QTest::newRow("asked, not installed") << true << false << QString() << 0 << true;
    }
    void consistencyCheckAfterImport()
    {
        QFETCH(bool, asked);
        QFETCH(bool, installed);
        QFETCH(QString, failure);
        QFETCH(int, calls);
        QFETCH(bool, succeeded);
        int called = 0;
        // Stays true if the check is not called; whether it ran is told by the counter alone.
        bool rightPlace = true;
        if (installed) {
            // The check is set on the class, not on one worker, and its lambda refers to local
            // variables of this function. It must be removed before the function is left.
            OV_ImportXMLWorker::setConsistencyCheck(
                [&](Orvelo_DB_Connection &connection, const QUuid &pool) -> OV_Result<> {
                    // Counts instead of setting a flag, so a check that runs twice for one import
                    // is noticed.
                    ++called;
                    // The import is committed when the check runs.
                    rightPlace = rightPlace && connection.isOpen() && pool == poolId && articlesIn(poolId) == 1;
                    if (failure.isEmpty())
                        return {};
                    return OV_ResultError(failure);
                });
        }
        const QString path = writeFile(QStringLiteral("Prüfung.xml"), exchangeFile({}, kArticles.mid(0, 1)));
        auto worker = newWorker();
        QSignalSpy errors(worker.get(), &OV_ImportWorker::jobError);
        QSignalSpy progress(worker.get(), &OV_ImportWorker::progressInfo);
        worker->importXMLFile(path, Xsd_Info::current(), QUuid::createUuid(), nullptr, true, nullptr, asked);
        // Removed before the first comparison, because a failing QCOMPARE returns from the
        // function and would leave a check installed that refers to variables that no longer
        // exist.
        OV_ImportXMLWorker::setConsistencyCheck({});
        QCOMPARE(called, calls);
        QVERIFY(rightPlace);
        QCOMPARE(worker->lastRunSucceeded(), succeeded);
        // Holds for the failing check too: the import was committed before, so the run counts as
        // failed while its article stays.
        QCOMPARE(articlesIn(poolId), 1);
        if (!failure.isEmpty()) {
            QCOMPARE(errors.size(), 1);
            QCOMPARE(errors.first().at(1).value<OV_Error>().message(), QStringLiteral("consistency check failed: ") + failure);
        }
        // Collected over all progress messages, as the notice comes somewhere before the end of
        // the job.
        bool notAvailable = false;
        for (const QList<QVariant> &signal : std::as_const(progress))
            notAvailable = notAvailable
                           || signal.at(1).value<OV_WorkerInfo>().text() == QStringLiteral("consistency check: not available");
        // The notice belongs to one case only: a check was asked for and none is set. A run that
        // did not ask must not mention it.
        QCOMPARE(notAvailable, asked && !installed);
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this .cpp and not
// in a header.
IV_TEST_CLASS(TestXmlImportWorker)
#include "tst_xml_import_worker.moc"
