// The prices clean-up: which prices are outdated (a table of groups), and
// the run on the database: the current client only, history rows, touched
// articles, the job on the thread pool.

#include "DataStateDb.h"
#include "TestMain.h"
#include "datastate/OV_AsyncPricesCleanup.h"
#include "datastate/OV_PricesCleanupWorker.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

using PricesWorker = OV_PricesCleanupWorker;

// Checks the choice of outdated prices first on price lists held in memory, then on a database
// through the worker, the pool job and the import step. The table-driven test turns short row
// strings into OV_Price objects, hands them to outdatedOf and compares the sequence numbers it
// returns. The database tests add articles and prices, run a clean-up and count the rows that
// remain. One database connection serves the whole class, while init clears the data and creates
// one assortment per client before each test. That pair of assortments lets the tests show that a
// run for one client leaves the other client's rows alone.
class TestPricesCleanup : public QObject
{
    Q_OBJECT

    DataStateDb db;
    // Assigned anew by init before each test and each data row, so an id kept from an earlier test
    // no longer names a row.
    QUuid pool;
    // Has the same name as the first assortment, so nothing but the client tells the two apart.
    QUuid otherPool;

    // "seq:type:country:days:lower", days from today or "-" for no date.
    static QList<OV_Price> prices(const QUuid &articleId, const QStringList &rows)
    {
        // The five parts are read by position without a length check, so each row string needs all
        // four colons. All rows share one article id and therefore differ only in type, country,
        // date and lower bound.
        QList<OV_Price> out;
        for (const QString &row : rows) {
            const QStringList p = row.split(QLatin1Char(':'));
            OV_Price price;
            price.setValue(PricesWorker::ArticleIdField, articleId);
            price.setValue(PricesWorker::SequenceField, p[0].toInt());
            price.setValue(PricesWorker::PriceTypeField, p[1].toInt());
            price.setValue(PricesWorker::CountryField, p[2]);
            // A "-" must skip the assignment: toInt() would turn it into 0 and the price would be
            // valid from today instead of having no date.
            if (p[3] != QLatin1String("-"))
                price.setValue(PricesWorker::ValidFromField, QDate::currentDate().addDays(p[3].toInt()));
            price.setValue(PricesWorker::LowerBoundField, p[4].toDouble());
            out.append(price);
        }
        return out;
    }

    // Returning a set makes the checks independent of the order in which outdatedOf lists its
    // prices. Duplicates collapse here, so counts have to be taken from the list itself.
    static QSet<int> sequences(const QList<OV_Price> &list)
    {
        QSet<int> out;
        for (const OV_Price &price : list)
            out.insert(price.value(PricesWorker::SequenceField).toInt());
        return out;
    }

    // Counts all prices of the article, whatever their type, country or date.
    int priceCount(const QUuid &articleId)
    {
        return db.count(QStringLiteral("Prices"), QStringLiteral("ArticleId = ?"), {articleId});
    }

private Q_SLOTS:
    void initTestCase() { IV_REQUIRE_NO_PROBLEM(db.setUp(QStringLiteral("prices"))); }
    void cleanupTestCase() { db.tearDown(); }

    void init()
    {
        // Qt Test calls init before every data row too. The tests compare absolute row counts, so
        // leftovers from an earlier run would break them.
        db.clear();
        pool = db.addAssortment(db.clientId, QStringLiteral("POOL"));
        otherPool = db.addAssortment(db.otherClientId, QStringLiteral("POOL"));
    }

    // The "deleted" column is the exact number of prices returned; "stay" and "go" name sequences
    // that must be missing from or present in the result. They need not cover every row: in the
    // last case three of four prices go, but whether 3 or 4 survives is left out of both lists.
    void outdated_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QList<int>>("stay");
        QTest::addColumn<QList<int>>("go");
        // Age alone does not make a price outdated; it takes a newer valid price in the same
        // group.
        QTest::newRow("single price, old") << QStringList {QStringLiteral("1:2:DE:-900:0")} << 0 << QList<int> {1}
                                           << QList<int> {};
        // The newest price stands in the middle, so taking simply the first or last row of the
        // input would fail.
        QTest::newRow("three past dates keep the newest")
            << QStringList {QStringLiteral("1:2:DE:-300:0"), QStringLiteral("2:2:DE:-30:0"), QStringLiteral("3:2:DE:-200:0")} << 2
            << QList<int> {2} << QList<int> {1, 3};
        // The price 40 days ahead must not count as the newest one, or sequence 2, which is in
        // force today, would be deleted as well.
        QTest::newRow("a future price stays too")
            << QStringList {QStringLiteral("1:2:DE:-300:0"), QStringLiteral("2:2:DE:-30:0"), QStringLiteral("3:2:DE:-200:0"),
                            QStringLiteral("4:2:DE:40:0")}
            << 2 << QList<int> {2, 4} << QList<int> {1, 3};
        // This is the boundary of "valid": if today were treated as future, sequence 2 would be
        // the newest valid price and nothing would go.
        QTest::newRow("today counts as valid")
            << QStringList {QStringLiteral("1:2:DE:0:0"), QStringLiteral("2:2:DE:-1:0")} << 1 << QList<int> {1}
            << QList<int> {2};
        // No price is valid yet, so there is no newest valid one that could replace another.
        QTest::newRow("only future prices") << QStringList {QStringLiteral("1:2:DE:10:0"), QStringLiteral("2:2:DE:20:0")} << 0
                                            << QList<int> {1, 2} << QList<int> {};
        // If the countries were pooled, only sequence 5 would stay and four prices would go
        // instead of two.
        QTest::newRow("each country keeps its newest")
            << QStringList {QStringLiteral("1:2:DE:-300:0"), QStringLiteral("2:2:DE:-30:0"), QStringLiteral("3:2:AT:-300:0"),
                            QStringLiteral("4:2:AT:-30:0"), QStringLiteral("5:2:CH:-5:0")}
            << 2 << QList<int> {2, 4, 5} << QList<int> {1, 3};
        QTest::newRow("each price type is its own group")
            << QStringList {QStringLiteral("1:2:DE:-300:0"), QStringLiteral("2:4:DE:-30:0")} << 0 << QList<int> {1, 2}
            << QList<int> {};
        // A missing date ranks below even a date 3000 days back, so the undated price gives way to
        // any dated one that is already valid.
        QTest::newRow("a price without date is the oldest")
            << QStringList {QStringLiteral("1:2:DE:-:0"), QStringLiteral("2:2:DE:-3000:0")} << 1 << QList<int> {2}
            << QList<int> {1};
        // Sequences 3 and 4 share the newest date and differ in their lower bound, 1 and 10. Both
        // belong to the current scale, so two prices go, not three.
        QTest::newRow("scaled price keeps every tier of the newest date")
            << QStringList {QStringLiteral("1:1:DE:-300:1"), QStringLiteral("2:1:DE:-300:10"), QStringLiteral("3:1:DE:-30:1"),
                            QStringLiteral("4:1:DE:-30:10")}
            << 2 << QList<int> {3, 4} << QList<int> {1, 2};
        QTest::newRow("scaled type 3 likewise")
            << QStringList {QStringLiteral("1:3:DE:-300:1"), QStringLiteral("2:3:DE:-300:10"), QStringLiteral("3:3:DE:-30:1"),
                            QStringLiteral("4:3:DE:-30:10")}
            << 2 << QList<int> {3, 4} << QList<int> {1, 2};
        // Not a scaled type: one row of the newest date stays, which one is open.
        QTest::newRow("tiers of another type are not kept together")
            << QStringList {QStringLiteral("1:2:DE:-300:1"), QStringLiteral("2:2:DE:-300:10"), QStringLiteral("3:2:DE:-30:1"),
                            QStringLiteral("4:2:DE:-30:10")}
            << 3 << QList<int> {} << QList<int> {1, 2};
    }

    void outdated()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, deleted);
        QFETCH(QList<int>, stay);
        QFETCH(QList<int>, go);
        const QList<OV_Price> result = PricesWorker::outdatedOf(prices(QUuid::createUuid(), rows), QDate::currentDate());
        const QSet<int> out = sequences(result);
        // The size is taken from the list and not from the set, so a price returned twice would be
        // noticed. In the case with open survivors this is also the check that one of the two
        // newest rows goes.
        QCOMPARE(result.size(), deleted);
        for (int s : std::as_const(stay))
            QVERIFY2(!out.contains(s), qPrintable(QString::number(s)));
        for (int s : std::as_const(go))
            QVERIFY2(out.contains(s), qPrintable(QString::number(s)));
    }

    // A run deletes the outdated prices of the current client's articles,
    // writes them to the history and marks the articles changed; the other
    // client's prices stay.
    void runOnDatabase_data()
    {
        QTest::addColumn<bool>("onPool");
        QTest::newRow("worker on this thread") << false;
        QTest::newRow("job on the thread pool") << true;
    }

    // The prices start 400, 100 and 10 days ago and 30 days ahead. Sequence 3 is the newest valid
    // one, so 1 and 2 go, and 4 stays because it is still to come. Both ways of starting the run
    // must lead to the same database state.
    void runOnDatabase()
    {
        QFETCH(bool, onPool);
        const QUuid mine = db.addArticle(pool, QStringLiteral("4006381333931"));
        const QUuid mineToo = db.addArticle(pool, QStringLiteral("4006381333948"));
        const QUuid theirs = db.addArticle(otherPool, QStringLiteral("4006381333955"));
        const QDate today = QDate::currentDate();
        // The other client's article gets identical prices, so a run that ignored the client would
        // delete four rows instead of two.
        for (const QUuid &id : {mine, theirs}) {
            db.addPrice(id, 1, 2, QStringLiteral("DE"), today.addDays(-400), 0, 11.5);
            db.addPrice(id, 2, 2, QStringLiteral("DE"), today.addDays(-100), 0, 12.5);
            db.addPrice(id, 3, 2, QStringLiteral("DE"), today.addDays(-10), 0, 13.5);
            db.addPrice(id, 4, 2, QStringLiteral("DE"), today.addDays(30), 0, 14.5);
        }
        // A lone price stays even after 400 days, also when another article of the same client has
        // newer ones.
        db.addPrice(mineToo, 1, 2, QStringLiteral("AT"), today.addDays(-400));
        // Checked before the run so that a failed insert is not mistaken for a fault of the
        // clean-up.
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));

        uint count = 0;
        QString message;
        if (onPool) {
            auto *job = new OV_AsyncPricesCleanup(db.connection, db.clientId);
            // The spies must be attached before the job starts or they could miss its signals.
            // QSignalSpy connects directly, so signals sent on the pool thread are recorded
            // without an event loop here.
            QSignalSpy finished(job, &OV_AsyncPricesCleanup::finished);
            QSignalSpy failed(job, &OV_AsyncPricesCleanup::error);
            QThreadPool::globalInstance()->start(job);
            // Returns false if the pool is still busy after 60 seconds. The spies are read only
            // after this wait, and the job pointer is not used again, since a pool deletes
            // runnables that have autoDelete set.
            QVERIFY(QThreadPool::globalInstance()->waitForDone(60000));
            QCOMPARE(failed.size(), 0);
            QCOMPARE(finished.size(), 1);
            count = finished.first().first().toUInt();
        } else {
            PricesWorker worker;
            worker.setClientId(db.clientId);
            QSignalSpy finished(&worker, &PricesWorker::finished);
            QSignalSpy failed(&worker, &PricesWorker::error);
            QSignalSpy label(&worker, &PricesWorker::setLabel);
            worker.cleanUpPrices(db.connection);
            // The text is fetched beforehand because first() must not be called on an empty list,
            // and QVERIFY2 may evaluate its message even when the check passes.
            if (!failed.isEmpty())
                message = failed.first().first().toString();
            QVERIFY2(failed.isEmpty(), qPrintable(message));
            QCOMPARE(finished.size(), 1);
            count = finished.first().first().toUInt();
            QCOMPARE(label.first().first().toString(), QStringLiteral("Deleting outdated prices from database..."));
        }
        QCOMPARE(count, 2u);
        QCOMPARE(priceCount(mine), 2);
        // Together with the total of two above, this proves that exactly sequences 3 and 4 are
        // left.
        QCOMPARE(db.count(QStringLiteral("Prices"), QStringLiteral("ArticleId = ? AND Sequence IN (3, 4)"), {mine}), 2);
        QCOMPARE(priceCount(mineToo), 1);
        QCOMPARE(priceCount(theirs), 4);
        QCOMPARE(db.count(QStringLiteral("Priceshistory"), QStringLiteral("ArticleId = ?"), {mine}), 2);
        QCOMPARE(db.count(QStringLiteral("Priceshistory"), QStringLiteral("ArticleId = ?"), {theirs}), 0);
        const QDateTime changed = db.scalar(QStringLiteral("SELECT LastChanged FROM %1 WHERE Id = ?")
                                                .arg(db.sqlTable(QStringLiteral("Article"))),
                                            {mine})
                                      .toDateTime();
        QVERIFY(changed.date() == QDate::currentDate());
        // The other client's article must not be marked as changed either, so it has no entry in
        // the article history.
        QCOMPARE(db.count(QStringLiteral("Articlehistory"), QStringLiteral("Id = ?"), {theirs}), 0);
    }

    // Nothing to clean: an error when there are no prices; finished with 0
    // when none is outdated.
    void nothingToDelete_data()
    {
        // An empty error text means that the run is expected to end with the finished signal.
        QTest::addColumn<bool>("withPrice");
        QTest::addColumn<QString>("error");
        QTest::newRow("no prices") << false << QStringLiteral("No prices were found to be cleaned up.");
        QTest::newRow("nothing outdated") << true << QString();
    }

    void nothingToDelete()
    {
        QFETCH(bool, withPrice);
        QFETCH(QString, error);
        if (withPrice)
            db.addPrice(db.addArticle(pool, QStringLiteral("4006381333931")), 1, 2, QStringLiteral("DE"),
                        QDate::currentDate().addDays(-3));
        PricesWorker worker;
        worker.setClientId(db.clientId);
        QSignalSpy finished(&worker, &PricesWorker::finished);
        QSignalSpy failed(&worker, &PricesWorker::error);
        QSignalSpy maxima(&worker, &PricesWorker::setMax);
        worker.cleanUpPrices(db.connection);
        // A run ends with exactly one of the two signals, never both and never none.
        QCOMPARE(failed.size() + finished.size(), 1);
        if (error.isEmpty()) {
            QCOMPARE(finished.first().first().toUInt(), 0u);
            QCOMPARE(maxima.size(), 2);
        } else {
            QCOMPARE(failed.first().first().toString(), error);
        }
    }

    // The import step cleans the prices of the client owning the assortment;
    // nothing to clean is no failure.
    void importStep()
    {
        const QUuid mine = db.addArticle(pool, QStringLiteral("4006381333931"));
        const QUuid theirs = db.addArticle(otherPool, QStringLiteral("4006381333955"));
        // Neither article has a price yet. The worker's cleanUpPrices reports that state through
        // its error signal, but the import step has to treat it as success.
        OV_Result<> cleaned = PricesWorker::cleanUpForImport(db.connection, pool);
        QVERIFY2(cleaned.ok(), qPrintable(cleaned.errorMessage()));
        // Of the prices from 50 and 5 days ago the older one goes, so the first article ends with
        // one price and the other client's with two.
        for (const QUuid &id : {mine, theirs}) {
            db.addPrice(id, 1, 2, QStringLiteral("CH"), QDate::currentDate().addDays(-50));
            db.addPrice(id, 2, 2, QStringLiteral("CH"), QDate::currentDate().addDays(-5));
        }
        cleaned = PricesWorker::cleanUpForImport(db.connection, pool);
        QVERIFY2(cleaned.ok(), qPrintable(cleaned.errorMessage()));
        QCOMPARE(priceCount(mine), 1);
        QCOMPARE(priceCount(theirs), 2);
        // No assortment has this new id, so no client can be found for it. That is a failure with
        // a message, unlike having nothing to clean.
        cleaned = PricesWorker::cleanUpForImport(db.connection, QUuid::createUuid());
        QVERIFY(!cleaned);
        QVERIFY(!cleaned.errorMessage().isEmpty());
    }

    // The database name reaches the statement only as a plain identifier.
    void databaseNameIsChecked()
    {
        if (db.connection.dialectKind() == OV_SqlDialect::Sqlite)
            QSKIP("SQLite statements name no database");
        // With one price stored, a load that went ahead would have a row to find, and the final
        // count can show that the table is still there.
        db.addPrice(db.addArticle(pool, QStringLiteral("4006381333931")), 1, 2, QStringLiteral("DE"),
                    QDate::currentDate().addDays(-3));
        // The altered name is set on a cloned connection so that the shared one stays usable for
        // the count below and for later tests.
        Orvelo_DB_Connection copy = db.connection;
        const QString cloneName = copy.cloneConnection();
        QVERIFY(!cloneName.isEmpty());
        copy.setDatabaseName(db.connection.databaseName() + QStringLiteral("`; DROP TABLE Prices; -- "));
        PricesWorker worker;
        worker.setClientId(db.clientId);
        const OV_Result<QList<OV_Price>> loaded = worker.loadPrices(copy);
        QVERIFY(!loaded);
        // The message has to mention the database, which ties the refusal to the name and not to
        // some other failure.
        QVERIFY2(loaded.errorMessage().contains(QStringLiteral("database")), qPrintable(loaded.errorMessage()));
        QCOMPARE(db.count(QStringLiteral("Prices")), 1);
        // The copy must let go of its connection first: removeDatabase expects that no
        // QSqlDatabase object still uses the name.
        copy = Orvelo_DB_Connection();
        QSqlDatabase::removeDatabase(cloneName);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after it.
IV_TEST_CLASS(TestPricesCleanup)
#include "tst_prices_cleanup.moc"
