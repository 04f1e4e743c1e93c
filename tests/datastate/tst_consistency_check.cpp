// The consistency check on the database: which references, EAN list entries
// and group-map entries it repairs and which stay (other client, live
// articles), its progress, its log, the roll-back of a failed run, and the
// import's step through the program's start-up hooks.

#include "DataStateDb.h"
#include "TestMain.h"
#include "datastate/OV_ConsistencyCheck.h"
#include "datastate/OV_ConsistencyCheck_Thread.h"
#include "db/dialect/OV_SqlDialect.h"
#include "import/OV_ImportCSVWorker.h"
#include "import/OV_ImportCsvEntry.h"
#include "startup/Initialize.h"

#include <QSet>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// The names tell the role in a test, not a property of the number: the same EAN can be given to a
// pool article and to a shop article.
const QString kDeletedEan = QStringLiteral("4006381333931");
const QString kLiveEan = QStringLiteral("4006381333948");
const QString kOtherEan = QStringLiteral("4006381333955");

} // namespace

// Stands in for the progress dialog: what its slots received.
class ProgressReceiver : public QObject
{
    Q_OBJECT
public:
    // Deliveries are appended in the order they arrive and repeats are kept, so a test can count
    // how often a text came, as threadRun does, and not just whether it came.
    QList<int> maxima;
    QList<int> values;
    QStringList labels;
public Q_SLOTS:
    void setMaximum(int maximum) { maxima << maximum; }
    void setValue(int value) { values << value; }
    void setLabelText(const QString &text) { labels << text; }
};

// One database serves the whole class. Qt Test calls init before every test and every data row, so
// each starts from two clients with a pool and a shop and no articles. Parameterless private slots
// are run as tests, apart from the _data functions and the init and cleanup names; helpers belong
// in the part above the slots.
class TestConsistencyCheck : public QObject
{
    Q_OBJECT

    DataStateDb db;
    // Set anew by init, since clearing the database removes the assortments. An id kept from an
    // earlier test points at nothing.
    QUuid pool;
    QUuid shop;
    QUuid otherPool;
    QUuid otherShop;

    // A history row keeps the id of the row it was made from. The same id therefore finds a
    // reference in Referenz before the repair and in Referenzhistory after it.
    int countById(const QString &table, const QUuid &id)
    {
        return db.count(table, QStringLiteral("Id = ?"), {id});
    }

    // A null client stands for the first test client, because a default argument cannot name a
    // member of the object. The check is passed in by the caller, who can attach signal spies
    // before the run and read the log after it. Connection and client have to be set before the
    // repair starts.
    OV_Result<> runCheck(OV_ConsistencyCheck &check, QUuid client = QUuid())
    {
        check.setConnection(db.connection);
        check.setClientId(client.isNull() ? db.clientId : client);
        return check.repairCurrentClient();
    }

    // A trigger that refuses every write of event ("UPDATE", "DELETE") on
    // the table.
    QString refuseWrites(const QString &table, const QString &event, bool on)
    {
        // The name is built from the table alone, for example "iv_refuse_eanlist". Only one such
        // trigger can exist for a table at a time, and switching it off ignores the event.
        const QString name = QStringLiteral("iv_refuse_") + table.toLower();
        const bool sqlite = db.connection.dialectKind() == OV_SqlDialect::Sqlite;
        if (!on)
            return BackendFixture::exec(db.connection.database(), QStringLiteral("DROP TRIGGER ") + name);
        // Both forms fail the single statement and leave an open transaction open, so earlier
        // writes for the same article are undone only if the check rolls them back. The message
        // text is the same in both, because the test looks for it in the reported error.
        const QString sql = sqlite ? QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 "
                                                    "BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                                   : QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW "
                                                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'");
        return BackendFixture::exec(db.connection.database(), sql.arg(name, event, db.sqlTable(table)));
    }

private Q_SLOTS:
    void initTestCase() { IV_REQUIRE_NO_PROBLEM(db.setUp(QStringLiteral("consistency"))); }
    void cleanupTestCase() { db.tearDown(); }

    void init()
    {
        // The histories of the deleted rows go first: they point at articles.
        for (const char *history : {"Referenzhistory", "EANListhistory"}) {
            const QString error = BackendFixture::exec(db.connection.database(),
                                                       QStringLiteral("DELETE FROM ") + db.sqlTable(QLatin1String(history)));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        // Runs after the two histories are empty, since it deletes the articles. The assortments
        // have to be created after it, as it removes those as well.
        db.clear();
        pool = db.addAssortment(db.clientId, QStringLiteral("POOL"));
        shop = db.addAssortment(db.clientId, QStringLiteral("LIEF-Ü1"));
        // The second client's pool has the same code as the first one's, so a check that went by
        // the code alone would touch the wrong client's rows.
        otherPool = db.addAssortment(db.otherClientId, QStringLiteral("POOL"));
        otherShop = db.addAssortment(db.otherClientId, QStringLiteral("東京"));
    }

    // One row per case next to a deleted pool article with kDeletedEan:
    // the row goes exactly when it points at that EAN, belongs to a pool
    // article of the client, and (EAN list) is a reference type.
    void poolRows_data()
    {
        // The columns hold words, which poolRows turns into ids and EANs. There the last branch
        // takes any word not named before it, "other" for the owner and "twin" for the number, so
        // a new word needs a branch of its own.
        QTest::addColumn<QString>("kind");   // "ref" or an EAN list type
        QTest::addColumn<QString>("owner");  // live, deleted, shop, other
        QTest::addColumn<QString>("number"); // deleted, live, twin
        QTest::addColumn<bool>("goes");
        QTest::newRow("reference of a live pool article") << "ref" << "live" << "deleted" << true;
        QTest::newRow("reference of the deleted article itself") << "ref" << "deleted" << "deleted" << true;
        QTest::newRow("reference to a live EAN") << "ref" << "live" << "live" << false;
        QTest::newRow("reference of a shop article") << "ref" << "shop" << "deleted" << false;
        QTest::newRow("reference of another client's pool article") << "ref" << "other" << "deleted" << false;
        // The twin EAN belongs to a deleted article and also to a live one in the same pool. The
        // reference still leads to an article, so it has to stay.
        QTest::newRow("reference to an EAN a live article carries too") << "ref" << "live" << "twin" << false;
        // The kind is the EANType as text. Types 10, 12, 13 and 14 are expected to go when they
        // name the deleted EAN, while 11 and 15 stay under the same conditions.
        QTest::newRow("main article (10)") << "10" << "live" << "deleted" << true;
        QTest::newRow("own further EAN (11)") << "11" << "live" << "deleted" << false;
        QTest::newRow("accessory (12)") << "12" << "live" << "deleted" << true;
        QTest::newRow("cross selling (13)") << "13" << "live" << "deleted" << true;
        QTest::newRow("components (14)") << "14" << "live" << "deleted" << true;
        QTest::newRow("non-public GLN (15)") << "15" << "live" << "deleted" << false;
        QTest::newRow("accessory of another client") << "12" << "other" << "deleted" << false;
        QTest::newRow("accessory of a shop article") << "12" << "shop" << "deleted" << false;
        QTest::newRow("accessory naming a live EAN") << "12" << "live" << "live" << false;
    }

    void poolRows()
    {
        QFETCH(QString, kind);
        QFETCH(QString, owner);
        QFETCH(QString, number);
        QFETCH(bool, goes);
        // The whole set of articles is made for every data row, and only the one reference or list
        // entry differs. That keeps the number of deleted pool articles the same throughout.
        const QUuid deleted = db.addArticle(pool, kDeletedEan);
        db.markDeleted(deleted);
        const QUuid live = db.addArticle(pool, kLiveEan);
        const QString twinEan = QStringLiteral("4012345678901");
        const QUuid twinDeleted = db.addArticle(pool, twinEan);
        db.markDeleted(twinDeleted);
        db.addArticle(pool, twinEan); // the EAN lives on in a new article
        // The shop article has the live pool article as its base, yet its own rows are outside the
        // pool part of the check.
        const QUuid shopArticle = db.addArticle(shop, kOtherEan, live);
        const QUuid otherArticle = db.addArticle(otherPool, kOtherEan);
        const QUuid ownerId = owner == QLatin1String("live")      ? live
                              : owner == QLatin1String("deleted") ? deleted
                              : owner == QLatin1String("shop")    ? shopArticle
                                                                  : otherArticle;
        const QString ean = number == QLatin1String("deleted") ? kDeletedEan
                            : number == QLatin1String("live")  ? kLiveEan
                                                               : twinEan;
        QUuid referenceId;
        if (kind == QLatin1String("ref"))
            referenceId = db.addReference(ownerId, QStringLiteral("Zubehör"), ean);
        else
            db.addEanEntry(ownerId, kind.toInt(), ean);
        // A row that was never inserted would look just like a repaired one, with a count of 0, so
        // the helpers' errors are checked before the run.
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
        const QString table = kind == QLatin1String("ref") ? QStringLiteral("Referenz") : QStringLiteral("EANList");

        OV_ConsistencyCheck check;
        const OV_Result<> ran = runCheck(check);
        QVERIFY2(ran, qPrintable(ran.errorMessage()));
        // init left the table empty and this test wrote one row, so the plain count already tells
        // whether that row went.
        QCOMPARE(db.count(table), goes ? 0 : 1);
        // The log writes "EanList" where the table is called "EANList", so the text cannot be put
        // together from the table name.
        const QString reported = kind == QLatin1String("ref")
                                     ? QStringLiteral("article %1 deleted from Referenz in DB successfully.")
                                     : QStringLiteral("article %1 deleted from EanList in DB successfully.");
        QCOMPARE(check.log().contains(reported.arg(ean)), goes);
        // The two are the article with kDeletedEan and the deleted one of the twins; the live twin
        // does not count.
        QVERIFY(check.log().contains(QStringLiteral("POOL has 2 deleted article(s)\n")));
        // A deleted row is kept in the table's history, by its key, with a
        // change; a row that stays has none.
        const QString history = table + QStringLiteral("history");
        QCOMPARE(db.count(history), goes ? 1 : 0);
        if (goes) {
            // addEanEntry returns no id, so the history row of a list entry is found by article,
            // type and EAN together.
            if (kind == QLatin1String("ref"))
                QCOMPARE(db.count(history, QStringLiteral("Id = ? AND Number = ?"), {referenceId, ean}), 1);
            else
                QCOMPARE(db.count(history, QStringLiteral("ArticleId = ? AND EANType = ? AND EAN = ?"),
                                  {ownerId, kind.toInt(), ean}),
                         1);
            QCOMPARE(db.count(history, QStringLiteral("ChangeId IS NOT NULL AND ChangeDate IS NOT NULL")), 1);
        }
    }

    // The rows one run deletes share one change of the histories, with the
    // time of the run; the next run is another change.
    void historyOfOneRun()
    {
        const QUuid deleted = db.addArticle(pool, kDeletedEan);
        db.markDeleted(deleted);
        const QUuid live = db.addArticle(pool, kLiveEan);
        // One reference and two list entries name the deleted EAN, so a single run has three rows
        // to delete, spread over two tables.
        db.addReference(live, QStringLiteral("Ersatz ✓"), kDeletedEan);
        db.addEanEntry(live, 12, kDeletedEan);
        db.addEanEntry(live, 13, kDeletedEan);
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
        // The margin of two seconds covers a column that keeps whole seconds: a run at 10:00:05.7
        // may be stored as 10:00:05, which is earlier than a time taken just before the run.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
        OV_ConsistencyCheck check;
        const OV_Result<> ran = runCheck(check);
        QVERIFY2(ran, qPrintable(ran.errorMessage()));
        QCOMPARE(db.count(QStringLiteral("Referenz")) + db.count(QStringLiteral("EANList")), 0);
        // Collects the distinct change ids of both histories. A change date more than a day old
        // adds an extra entry to the set, so the comparison of its size fails for a wrong date as
        // well as for a second id.
        const auto changeIds = [this] {
            QSet<QString> ids;
            for (const char *table : {"Referenzhistory", "EANListhistory"}) {
                QSqlQuery query(db.connection.database());
                // A failed query is printed and then yields no rows. The separate row counts of
                // both tables keep such a failure from passing as a result.
                if (!query.exec(QStringLiteral("SELECT ChangeId, ChangeDate FROM ") + db.sqlTable(QLatin1String(table))))
                    qWarning("%s", qPrintable(query.lastError().text()));
                while (query.next()) {
                    // Ids are brought to one form before they are compared as text, so the way a
                    // driver returns them makes no difference.
                    ids.insert(OV_SqlDialect::variantToUuid(query.value(0)).toString());
                    const QDateTime date = query.value(1).toDateTime();
                    if (date < QDateTime::currentDateTime().addDays(-1))
                        ids.insert(QStringLiteral("old date ") + date.toString());
                }
            }
            return ids;
        };
        QCOMPARE(db.count(QStringLiteral("Referenzhistory")), 1);
        QCOMPARE(db.count(QStringLiteral("EANListhistory")), 2);
        const QSet<QString> first = changeIds();
        // Three history rows, one id: the change belongs to the run, not to the row or the table.
        QCOMPARE(first.size(), 1);
        const QDateTime date = db.scalar(QStringLiteral("SELECT ChangeDate FROM %1").arg(db.sqlTable(QStringLiteral("Referenzhistory"))))
                                   .toDateTime();
        QVERIFY2(date >= before && date <= QDateTime::currentDateTime().addSecs(2), qPrintable(date.toString()));

        // The histories are not emptied in between. After the second run Referenzhistory holds the
        // old row and the new one, and the set holds the first id and one more.
        db.addReference(live, QStringLiteral("Nachfolger"), kDeletedEan);
        OV_ConsistencyCheck again;
        const OV_Result<> ranAgain = runCheck(again);
        QVERIFY2(ranAgain, qPrintable(ranAgain.errorMessage()));
        QCOMPARE(db.count(QStringLiteral("Referenzhistory")), 2);
        QCOMPARE(changeIds().size(), 2);
    }

    // Group-map entries of deleted articles of the client's assortments are
    // marked deleted with the time of the run; marked ones keep their date;
    // live articles and the other client stay.
    void groupMapEntries()
    {
        // The deleted articles are in the shops and the pool has only a live one, so the marks
        // below come from the assortment part of the check.
        db.addArticle(pool, kLiveEan);
        const QUuid gone = db.addArticle(shop, kDeletedEan);
        db.markDeleted(gone);
        const QUuid live = db.addArticle(shop, kLiveEan);
        const QUuid theirs = db.addArticle(otherShop, kOtherEan);
        db.markDeleted(theirs);
        // The date is years back and has no milliseconds, so it comes back equal from a column
        // with whole seconds and cannot be mistaken for the time of the run.
        const QDateTime old(QDate(2021, 6, 30), QTime(23, 59, 58));
        // Two open entries for one article show that the repair does not stop at the first entry
        // it finds.
        const QList<QUuid> open {db.addGroupMapEntry(gone, kDeletedEan, QStringLiteral("A-1"), 0),
                                 db.addGroupMapEntry(gone, kDeletedEan, QStringLiteral("A-2"), 0)};
        const QUuid marked = db.addGroupMapEntry(gone, kDeletedEan, QStringLiteral("A-3"), 1, old);
        const QUuid liveEntry = db.addGroupMapEntry(live, kLiveEan, QStringLiteral("A-1"), 0);
        const QUuid theirEntry = db.addGroupMapEntry(theirs, kOtherEan, QStringLiteral("A-1"), 0);
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));

        const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
        OV_ConsistencyCheck check;
        const OV_Result<> ran = runCheck(check);
        QVERIFY2(ran, qPrintable(ran.errorMessage()));
        const QString entries = db.sqlTable(QStringLiteral("GroupMapEntry"));
        for (const QUuid &id : open) {
            QCOMPARE(db.scalar(QStringLiteral("SELECT Deleted FROM %1 WHERE Id = ?").arg(entries), {id}).toInt(), 1);
            const QDateTime date
                = db.scalar(QStringLiteral("SELECT DeleteDate FROM %1 WHERE Id = ?").arg(entries), {id}).toDateTime();
            QVERIFY2(date >= before && date <= QDateTime::currentDateTime().addSecs(2), qPrintable(date.toString()));
        }
        // An exact comparison: any new write of the date, even together with the right mark, would
        // show here.
        QCOMPARE(db.scalar(QStringLiteral("SELECT DeleteDate FROM %1 WHERE Id = ?").arg(entries), {marked}).toDateTime(),
                 old);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Deleted FROM %1 WHERE Id = ?").arg(entries), {liveEntry}).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Deleted FROM %1 WHERE Id = ?").arg(entries), {theirEntry}).toInt(), 0);
        // Of the three entries with this EAN two were open, so the line appears twice. The entry
        // marked before is not reported again.
        QCOMPARE(check.log().count(QStringLiteral("article %1 updated.\n").arg(kDeletedEan)), 2);
        QVERIFY(check.log().contains(QStringLiteral("groupMapEntry in DB updated successfully.\n")));
        // The change is in the table's history.
        QCOMPARE(db.count(QStringLiteral("GroupMapEntryhistory"), QStringLiteral("Id = ?"), {open.first()}), 1);
    }

    // The lines of the log for a pool and an assortment in a few states.
    void logLines_data()
    {
        // The two flags choose the state of the database. Lines under "present" have to match a
        // whole line of the log, those under "absent" must not occur even as a part of one.
        QTest::addColumn<bool>("poolDeleted");
        QTest::addColumn<bool>("shopArticles");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // The shop needs a live article here. Without any article it would report an empty list of
        // ids instead of having no deleted ones.
        QTest::newRow("nothing deleted")
            << false << true
            << QStringList {QStringLiteral("Start POOL consistency check..."), QStringLiteral("POOL has no deleted articles"),
                            QStringLiteral("End POOL consistency check"),
                            QStringLiteral("Sortiment LIEF-Ü1 has no deleted articles"),
                            QStringLiteral("End assortments consistency check")}
            << QStringList {QStringLiteral("Consistency check failed"), QStringLiteral("End Sortiment LIEF-Ü1 consistency check")};
        // With no article in the shop its part starts but writes no closing line, which is why the
        // end text is listed as absent.
        QTest::newRow("empty assortment")
            << true << false
            << QStringList {QStringLiteral("POOL has 1 deleted article(s)"), QStringLiteral("Start Referenz check..."),
                            QStringLiteral("End EanList check"), QStringLiteral("Start Sortiment LIEF-Ü1 consistency check..."),
                            QStringLiteral("Article Ids list is empty!!!")}
            << QStringList {QStringLiteral("End Sortiment LIEF-Ü1 consistency check")};
    }

    void logLines()
    {
        QFETCH(bool, poolDeleted);
        QFETCH(bool, shopArticles);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        const QUuid a = db.addArticle(pool, kDeletedEan);
        if (poolDeleted)
            db.markDeleted(a);
        db.addArticle(pool, kLiveEan);
        if (shopArticles)
            db.addArticle(shop, kLiveEan);
        OV_ConsistencyCheck check;
        // The spies are attached before the run, because they record nothing that was emitted
        // earlier.
        QSignalSpy finished(&check, &OV_ConsistencyCheck::finished);
        QSignalSpy texts(&check, &OV_ConsistencyCheck::progressTextChanged);
        QVERIFY(runCheck(check));
        QCOMPARE(finished.size(), 1);
        // The log ends with a line break, so a plain split would leave an empty last part and the
        // count would no longer match the number of emitted texts.
        const QStringList lines = check.log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : std::as_const(present))
            QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral("\n--\n") + check.log()));
        for (const QString &line : std::as_const(absent))
            QVERIFY2(!check.log().contains(line), qPrintable(line));
        // Each text reaches the log once, in the order emitted.
        QCOMPARE(texts.size(), lines.size());
        // Equal counts together with an equal first text show that the log starts with the first
        // emission and has nothing in front of it.
        QCOMPARE(texts.first().first().toString(), lines.first());
        // Other client's assortments are not checked.
        QVERIFY(!check.log().contains(QStringLiteral("東京")));
    }

    // Fewer than 100 deleted articles: maximum N, one step each; more:
    // maximum 100, one step per N/100 articles.
    void progress_data()
    {
        // With 250 articles the step is 250 / 100 = 2 in whole numbers, which gives 250 / 2 = 125
        // steps. The last value is therefore above the maximum of 100. With 40 articles the step
        // is one article, and value and maximum both end at 40.
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("lastMaximum");
        QTest::addColumn<int>("lastValue");
        QTest::newRow("40 articles") << 40 << 40 << 40;
        QTest::newRow("250 articles") << 250 << 100 << 125;
    }

    void progress()
    {
        QFETCH(int, deleted);
        QFETCH(int, lastMaximum);
        QFETCH(int, lastValue);
        db.addArticle(pool, kLiveEan);
        // The counter is padded to five digits behind a prefix of eight, so 7 gives
        // "4000000000007". Each article gets its own EAN of 13 digits.
        for (int i = 0; i < deleted; ++i)
            db.markDeleted(db.addArticle(shop, QStringLiteral("40000000%1").arg(i, 5, 10, QLatin1Char('0'))));
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
        OV_ConsistencyCheck check;
        check.setConnection(db.connection);
        QSignalSpy maxima(&check, &OV_ConsistencyCheck::setMaximum);
        QSignalSpy values(&check, &OV_ConsistencyCheck::progressValueChanged);
        // The null pool id is written to the log and does not make the run fail; the check goes on
        // to the shop, whose articles alone drive the progress here.
        QVERIFY(check.checkAll(QUuid(), {{shop, QStringLiteral("Lieferant")}}));
        QCOMPARE(maxima.last().first().toInt(), lastMaximum);
        QCOMPARE(values.last().first().toInt(), lastValue);
        // As many signals as the last value means no step was skipped or sent twice.
        QCOMPARE(values.size(), lastValue);
        QVERIFY(check.log().startsWith(QStringLiteral("Start POOL consistency check...\nPool Id is null!!!\n")));
    }

    // A write that fails rolls back the repair of its article alone: the
    // rows of that article are as they were, the other articles' repairs
    // stand, and the run says so. The next run, without the fault, repairs
    // the rest.
    void failedRepairLeavesItsArticle_data()
    {
        // The two cases break the run at different points: one while a pool article is repaired,
        // after its reference has gone, the other while the group-map entry of a shop article is
        // marked.
        QTest::addColumn<QString>("refused"); // table whose writes fail
        QTest::addColumn<QString>("event");
        QTest::newRow("EAN list delete refused") << "EANList" << "DELETE";
        QTest::newRow("group-map update refused") << "GroupMapEntry" << "UPDATE";
    }

    void failedRepairLeavesItsArticle()
    {
        QFETCH(QString, refused);
        QFETCH(QString, event);
        // The flag picks the expected state below. When the list delete is refused, the pool
        // article fails and the shop's entry is marked; when the group-map update is refused, it
        // is the other way round.
        const bool eanListFails = refused == QLatin1String("EANList");
        const QString secondEan = QStringLiteral("4006381333962");
        const QUuid deleted = db.addArticle(pool, kDeletedEan);
        db.markDeleted(deleted);
        const QUuid deletedToo = db.addArticle(pool, secondEan);
        db.markDeleted(deletedToo);
        const QUuid live = db.addArticle(pool, kLiveEan);
        // The reference and the list entry name the same deleted EAN, so they belong to the repair
        // of one article and have to go or stay together. The reference to secondEan belongs to
        // the other deleted article.
        const QUuid reference = db.addReference(live, QStringLiteral("Ersatz"), kDeletedEan);
        db.addEanEntry(live, 13, kDeletedEan);
        const QUuid otherReference = db.addReference(live, QStringLiteral("Zubehör"), secondEan);
        const QUuid gone = db.addArticle(shop, kDeletedEan, deleted);
        db.markDeleted(gone);
        const QUuid entry = db.addGroupMapEntry(gone, kDeletedEan, QStringLiteral("B-7"), 0);
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
        // The trigger goes on after the rows are written and their errors checked, so that only
        // the check itself can meet it.
        QCOMPARE(refuseWrites(refused, event, true), QString());
        OV_ConsistencyCheck check;
        const OV_Result<> saved = runCheck(check);
        // Switched off before the results are compared. A failed comparison leaves the test at
        // once, and a trigger left on EANList would refuse the delete in the next clear.
        QCOMPARE(refuseWrites(refused, event, false), QString());
        QVERIFY(!saved);
        // The text of the trigger has to reach the caller, which shows that the run failed for the
        // planned reason and not for another.
        QVERIFY2(saved.errorMessage().contains(QStringLiteral("refused by test")), qPrintable(saved.errorMessage()));
        const QString log = check.log();
        if (eanListFails)
            QVERIFY(log.contains(QStringLiteral("Deleting article %1 from EanList in DB failed!!!\nEanList check failed!!!\n"
                                                "No change of this article was saved.\n")
                                     .arg(kDeletedEan)));
        else
            QVERIFY(log.contains(QStringLiteral("groupMapEntry in DB couldn't been updated!!!\ngroupMapEntry check failed!!!\n"
                                                "No change of this article was saved.\n")));
        // One article fails in either case, and the closing line after it shows that the run went
        // on to its end.
        QVERIFY(log.contains(QStringLiteral("Consistency check failed for 1 article(s)")));
        QVERIFY(log.contains(QStringLiteral("End assortments consistency check\n")));
        // The failed article: its reference and its history row rolled back
        // with the refused write.
        QCOMPARE(countById(QStringLiteral("Referenz"), reference), eanListFails ? 1 : 0);
        QCOMPARE(countById(QStringLiteral("Referenzhistory"), reference), eanListFails ? 0 : 1);
        QCOMPARE(db.count(QStringLiteral("EANList")), eanListFails ? 1 : 0);
        QCOMPARE(db.count(QStringLiteral("EANListhistory")), eanListFails ? 0 : 1);
        // The other pool article and the assortment's entry.
        QCOMPARE(countById(QStringLiteral("Referenz"), otherReference), 0);
        QCOMPARE(countById(QStringLiteral("Referenzhistory"), otherReference), 1);
        const QString entries = db.sqlTable(QStringLiteral("GroupMapEntry"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT Deleted FROM %1 WHERE Id = ?").arg(entries), {entry}).toInt(),
                 eanListFails ? 1 : 0);

        // A new check on the same data, now without the trigger. It finishes what was left, and
        // the history count of 1 shows that a reference deleted in the first run is not recorded a
        // second time.
        OV_ConsistencyCheck again;
        const OV_Result<> ran = runCheck(again);
        QVERIFY2(ran, qPrintable(ran.errorMessage()));
        QCOMPARE(countById(QStringLiteral("Referenz"), reference), 0);
        QCOMPARE(countById(QStringLiteral("Referenzhistory"), reference), 1);
        QCOMPARE(db.count(QStringLiteral("EANList")), 0);
        QCOMPARE(db.count(QStringLiteral("EANListhistory"), QStringLiteral("ArticleId = ? AND EANType = 13"), {live}), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Deleted FROM %1 WHERE Id = ?").arg(entries), {entry}).toInt(), 1);
    }

    // The process-wide check on its thread: the progress reaches the
    // receiver, the log grows with every run.
    void threadRun()
    {
        const QUuid deleted = db.addArticle(pool, kDeletedEan);
        db.markDeleted(deleted);
        db.addReference(db.addArticle(pool, kLiveEan), QStringLiteral("Z"), kDeletedEan);
        ProgressReceiver receiver;
        // The log of the shared instance lives as long as the process, so its length is kept here
        // and only the part added by these runs is examined.
        const qsizetype before = OV_ConsistencyCheck::instance()->log().size();
        // The second run finds the reference already gone. It has to report its start and end
        // again without reporting another deletion.
        for (int run = 1; run <= 2; ++run) {
            auto *thread = new OV_ConsistencyCheck_Thread(&receiver);
            thread->setConnection(db.connection);
            thread->poolAssortmentId = pool;
            thread->assortments = {{shop, QStringLiteral("Lieferant")}};
            QSignalSpy done(thread, &QThread::finished);
            thread->start();
            // Waiting on the spy runs the event loop of this thread, so the test goes on as soon
            // as the thread reports its end, or fails after 60 seconds.
            QVERIFY(done.wait(60000));
            delete thread;
            // The texts cross from the worker thread through this thread's event loop and may
            // arrive after the thread has finished, so the comparison is retried for a while.
            // Comparing with the run number makes the second pass wait for its own closing line
            // instead of accepting the first one.
            QTRY_COMPARE(receiver.labels.count(QStringLiteral("End assortments consistency check")), run);
        }
        // The progress of the runs arrived in the receiver's thread.
        QVERIFY(receiver.labels.contains(QStringLiteral("POOL has 1 deleted article(s)")));
        // One deleted pool article gives a maximum of 1 and a single step to 1.
        QVERIFY(receiver.maxima.contains(1));
        QVERIFY(receiver.values.contains(1));
        const QString log = OV_ConsistencyCheck::instance()->log().mid(before);
        // Two starts but one deletion, which the first run made.
        QCOMPARE(log.count(QStringLiteral("Start POOL consistency check...\n")), 2);
        QCOMPARE(log.count(QStringLiteral("article %1 deleted from Referenz in DB successfully.").arg(kDeletedEan)), 1);
        QCOMPARE(db.count(QStringLiteral("Referenz")), 0);
    }

    // The import's step, installed at start-up: a profile row of the
    // consistency check runs the real check for the pool's client.
    void importRow()
    {
        // Installs the consistency check in the import worker, which the row below relies on. It
        // has to come before runEntries.
        Itemvault::initialize();
        db.addArticle(pool, kLiveEan);
        const QUuid gone = db.addArticle(shop, kDeletedEan);
        db.markDeleted(gone);
        const QUuid theirs = db.addArticle(otherShop, kOtherEan);
        db.markDeleted(theirs);
        // Both entries are open and belong to deleted articles; they differ in the client, so the
        // result shows whether the worker's client limits the repair.
        const QUuid mine = db.addGroupMapEntry(gone, kDeletedEan, QStringLiteral("C"), 0);
        const QUuid other = db.addGroupMapEntry(theirs, kOtherEan, QStringLiteral("C"), 0);
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));

        OV_ImportCSVWorker worker;
        worker.setDbConnection(db.connection);
        worker.setClientId(db.clientId);
        worker.setPoolId(pool);
        OV_ImportCsvEntry row;
        // The operation selects the check, and the row is set active before it is handed over. The
        // list is passed as a variable because its status is read back after the run.
        row.setOperation(OV_ImportCsvEntry::ConsistencyCheck);
        row.setActive(true);
        QList<OV_ImportCsvEntry> rows {row};
        QVERIFY(worker.runEntries(rows));
        QCOMPARE(rows.first().status(), QStringLiteral("Finished"));
        const QString entries = db.sqlTable(QStringLiteral("GroupMapEntry"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT Deleted FROM %1 WHERE Id = ?").arg(entries), {mine}).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Deleted FROM %1 WHERE Id = ?").arg(entries), {other}).toInt(), 0);

        // A pool that does not exist is an error of the row, not a silent pass.
        const OV_Result<> missing = OV_ConsistencyCheck::checkForImport(db.connection, QUuid::createUuid());
        QVERIFY(!missing);
        QVERIFY(!missing.errorMessage().isEmpty());
        // The hook is static and would outlive this test, so an empty one is put back at the end.
        OV_ImportCSVWorker::setConsistencyCheck({});
    }
};

// Both classes with Q_OBJECT are declared in this source file and not in a header, so the moc
// output has to be included here, after their definitions.
IV_TEST_CLASS(TestConsistencyCheck)
#include "tst_consistency_check.moc"
