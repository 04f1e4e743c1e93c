/*
 * Checks the article table's bulk statements against a real database: publish states, packaging
 * and base article updates, deletion marks and the multi-row update. One backend serves the whole
 * class; it is set up once and emptied before each test, so tests share tables but no rows. A
 * typical test stores articles, adds support rows with plain SQL, calls the method under test and
 * compares columns read back. Most tests add rows that must not change, because a statement with
 * too wide a condition would still update the intended ones. The publish cases run through one
 * helper, fed by two data tables with the same columns.
 */
#include "ArticleFixture.h"
#include "TestMain.h"

#include <QSqlQuery>
#include <QTest>

using namespace ArticleFixture;

namespace {

// A back end may deliver a date as a date or as text. The direct conversion is tried first and the
// ISO form of the text second; the result is invalid when neither fits, as for NULL.
QDateTime toSeconds(const QVariant &value)
{
    return value.toDateTime().isValid() ? value.toDateTime() : QDateTime::fromString(value.toString(), Qt::ISODate);
}

} // namespace

// The state updates of many articles, the deletion marks and the
// multi-row update.
class TestArticleBulk : public QObject
{
    Q_OBJECT
private:
    // Shared by the tests of this class. The tables are created once, and init() removes the rows
    // that the previous test left.
    Backend backend;
    // The result of setUp(), kept so that init() can check it before each test; empty when the
    // database is ready.
    QString problem;

    // Reads a single value, so it expects one entry per article, which holds for the tests here.
    // The column name goes into the statement unquoted and has to be a plain name.
    QVariant entryValue(const QUuid &articleId, const QString &column)
    {
        return backend.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM GroupMapEntry WHERE ArticleId = ?"),
                              {articleId});
    }
    // Reads the article through the table object, so dates and flags arrive as the item's own
    // types. A missing row gives a default item, which shows up as a failed comparison in the
    // caller.
    Orvelo_Artikel stored(const QUuid &id)
    {
        QList<Orvelo_Artikel> out;
        backend.articles->selectByIds({id}, out, false);
        return out.value(0);
    }

    // The current publish case (see publishStateCases) of assortment s1 or,
    // with everyAssortment, of all.
    void publishCase(bool everyAssortment)
    {
        // The values come from the data row of the running test, so both _data functions must
        // declare these five columns with the same names and types.
        QFETCH(QString, place);
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, actions);
        QFETCH(QList<int>, days);
        QFETCH(QList<int>, after);
        const QUuid client = QUuid::createUuid();
        // s1 is the assortment to publish, s2 belongs to the same client and s3 to another one.
        // This separates a condition on the assortment from one on the client.
        const QUuid s1 = backend.addAssortment(client);
        const QUuid s2 = backend.addAssortment(client);
        const QUuid s3 = backend.addAssortment(QUuid::createUuid());
        const QDateTime base(QDate(2026, 3, 1), QTime(10, 0, 0));
        // Turns a day number into a date: day(3) is 4 March 2026 at 10:00, and day(-1) is a null
        // of the date type, which is stored as NULL.
        const auto day = [&base](int d) { return d < 0 ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(base.addDays(d)); };
        // Where the article itself lives: "assortment" puts it in s2, "client" in s3, and any text
        // beginning with "published" in s1.
        const QUuid home = place == QStringLiteral("assortment") ? s2 : place == QStringLiteral("client") ? s3 : s1;
        // Usually the publish states carry the article's own assortment. "published, state
        // elsewhere" begins with "published" without being equal to it, so there the article is in
        // s1 and its states are in s2.
        const QUuid stateAssortment = place.startsWith(QStringLiteral("published")) && place != QStringLiteral("published")
                                          ? s2
                                          : home;
        const Orvelo_Artikel subject = article(home, "1",
                                               {{QStringLiteral("ArticleState"), before.at(0)},
                                                {QStringLiteral("Published"), bool(before.at(1))},
                                                {QStringLiteral("LastPublished"), day(before.at(2))}});
        // A published neighbour in s1: the statement has more than one row.
        const Orvelo_Artikel neighbour = article(s1, "2");
        QCOMPARE(backend.store({subject, neighbour}), QString());
        // A new channel id for each state keeps the rows apart, as article, channel and assortment
        // together are the key of this table.
        for (qsizetype i = 0; i < actions.size(); ++i) {
            QCOMPARE(backend.addPublishState(idOf(subject), QUuid::createUuid(), stateAssortment, actions.at(i),
                                             day(days.at(i)).toDateTime()),
                     QString());
        }
        // The neighbour has a pending state on the base date, so it must end with state 40 and
        // Published set in each case, also when the subject stays as it is.
        QCOMPARE(backend.addPublishState(idOf(neighbour), QUuid::createUuid(), s1, 30, base), QString());

        // A null id stands for every assortment.
        QVERIFY2(backend.articles->updateArticlePublishState(everyAssortment ? QUuid() : s1),
                 qPrintable(backend.articles->lastError()));
        const Orvelo_Artikel row = stored(idOf(subject));
        QCOMPARE(row.value(int(Orvelo_Artikel_Db_Object::FieldArticleState)).toInt(), after.at(0));
        QCOMPARE(backend.column(idOf(subject), "Published").toBool(), bool(after.at(1)));
        const QVariant last = row.value(int(Orvelo_Artikel_Db_Object::FieldLastPublished));
        // A day of -1 expects NULL. For "state without date" that means the earlier date of day 2
        // has been overwritten, not kept.
        if (after.at(2) < 0)
            QVERIFY2(!last.toDateTime().isValid(), qPrintable(last.toString()));
        else
            QCOMPARE(last.toDateTime(), base.addDays(after.at(2)));
        QCOMPARE(backend.column(idOf(neighbour), "ArticleState").toInt(), 40);
        // Checked on the neighbour in both forms of the call, since s1 is part of either range.
        QCOMPARE(backend.column(idOf(neighbour), "Published").toBool(), true);
        // The publish states themselves stay as they were.
        QCOMPARE(backend.count(QStringLiteral("ArticlePublishState")), int(actions.size()) + 1);
        // The one added is the neighbour's state. With actions {20, 30} the table holds three
        // rows, two of them with 30, before and after the call.
        QCOMPARE(backend.count(QStringLiteral("ArticlePublishState"), QStringLiteral(" WHERE PublishAction = ?"), {30}),
                 int(actions.count(30)) + 1);
    }

private Q_SLOTS:
    // A problem is stored, not reported here, so that init() can act on it before each test.
    void initTestCase() { problem = backend.setUp(QStringLiteral("artbulk")); }
    void init()
    {
        // Must come before clear(), which needs an open connection and existing tables.
        IV_REQUIRE_READY(problem);
        backend.clear();
    }
    void cleanupTestCase() { backend.tearDown(); }

    // Entries not yet deleted get Deleted 1 and one DeleteDate, across
    // statements; entries deleted before keep their date.
    void markGroupMapEntriesDeleted()
    {
        // The three entries cover the possible marks: a has NULL, b has 0 and c has 1. NULL has to
        // count as not deleted, which a plain comparison with 0 or 1 in SQL would miss.
        const QUuid a = QUuid::createUuid();
        const QUuid b = QUuid::createUuid();
        const QUuid c = QUuid::createUuid();
        const QDateTime earlier = now().addDays(-10);
        QCOMPARE(backend.addGroupMapEntry(a, QVariant(), QVariant()), QString());
        QCOMPARE(backend.addGroupMapEntry(b, 0, QVariant()), QString());
        QCOMPARE(backend.addGroupMapEntry(c, 1, earlier), QString());
        // This id is left out of the list, so its entry shows that the update is limited to the
        // given ids.
        const QUuid untouched = QUuid::createUuid();
        QCOMPARE(backend.addGroupMapEntry(untouched, 0, QVariant()), QString());
        // a in the first statement, b and c in the last.
        QList<QUuid> ids{a};
        // Random ids that match no entry. They stretch the list to 1 + 1700 + 2 = 1703 ids, with
        // the real ones at both ends.
        for (int i = 0; i < 1700; ++i)
            ids.append(QUuid::createUuid());
        ids << b << c;

        QVERIFY2(backend.articles->markGroupMapEntriesDeleted(ids), qPrintable(backend.articles->lastError()));
        QCOMPARE(entryValue(a, "Deleted").toInt(), 1);
        QCOMPARE(entryValue(b, "Deleted").toInt(), 1);
        // a and b are updated by different statements, so equal dates show that the time is taken
        // once for the whole call and not per statement.
        QCOMPARE(toSeconds(entryValue(a, "DeleteDate")), toSeconds(entryValue(b, "DeleteDate")));
        // Two missing dates would be equal as well; this shows that a date was written, and within
        // the last minute.
        QVERIFY(toSeconds(entryValue(a, "DeleteDate")) >= now().addSecs(-60));
        // c was in the list too, so its old date survives because of its mark and not because it
        // was left out.
        QCOMPARE(toSeconds(entryValue(c, "DeleteDate")), earlier);
        QCOMPARE(entryValue(untouched, "Deleted").toInt(), 0);
    }

    // No ids: no statement, and no failure.
    void emptyIdListsRunNothing()
    {
        Orvelo_Artikel_Db_Object &table = *backend.articles;
        QVERIFY(table.markGroupMapEntriesDeleted({}));
        QVERIFY(table.updateArticlePublishState(QList<QUuid>{}, 5, QDateTime()));
        QVERIFY(table.updateArticlePublishAction({}));
        QVERIFY(table.updateOuterPackagingState({}, QDateTime()));
        QVERIFY(table.updatePoolArticleDeleteState({}));
        // A column with an empty value list counts as nothing to do and succeeds. Giving no column
        // at all is a failure instead, as the end of updateMultiStateColumns() checks.
        QVERIFY(table.updateMulti({{"Id", {}}}, Orvelo_Artikel_Db_Object::WhereStateColumns,
                                  {{Orvelo_Artikel_Db_Object::FieldDeleted, true}}));
    }

    // Long id lists go out in several statements; ids of every statement
    // count.
    void idListsAcrossStatements()
    {
        const QUuid s1 = backend.addAssortment(QUuid::createUuid());
        const QUuid channel = QUuid::createUuid();
        const Orvelo_Artikel first = article(s1, "1");
        const Orvelo_Artikel last = article(s1, "2");
        QCOMPARE(backend.store({first, last}), QString());
        QCOMPARE(backend.addPublishState(idOf(first), channel, s1, 30, now()), QString());
        QCOMPARE(backend.addPublishState(idOf(last), channel, s1, 30, now()), QString());
        // The two real ids sit at the ends of a list of 1 + 3300 + 1 = 3302, so a lost first or
        // last statement shows up in one of them.
        QList<QUuid> ids{idOf(first)};
        for (int i = 0; i < 3300; ++i)
            ids.append(QUuid::createUuid());
        ids.append(idOf(last));
        QVERIFY2(backend.articles->updateArticlePublishState(ids, 9, QDateTime()),
                 qPrintable(backend.articles->lastError()));
        for (const Orvelo_Artikel &item : {first, last}) {
            QCOMPARE(backend.column(idOf(item), "ArticleState").toInt(), 9);
            // Both states start at 30, so 20 shows that the publish action was updated for ids of
            // either end, not just the article's own columns.
            QCOMPARE(backend.scalar("SELECT PublishAction FROM ArticlePublishState WHERE ArticleId = ?", {idOf(item)})
                         .toInt(),
                     20);
        }
    }

    // The assortment form: action 30 gives state 40, any action above 0
    // marks published with the publish date; null id: every assortment.
    void publishStateOfAssortment_data()
    {
        QTest::addColumn<bool>("allAssortments");
        QTest::newRow("one assortment") << false;
        QTest::newRow("every assortment") << true;
    }
    void publishStateOfAssortment()
    {
        QFETCH(bool, allAssortments);
        const QUuid s1 = backend.addAssortment(QUuid::createUuid());
        const QUuid s2 = backend.addAssortment(QUuid::createUuid());
        const QUuid channel = QUuid::createUuid();
        // The four articles cover a pending state in s1, a pending one in s2, an action above 0
        // that is not 30, and action 0.
        const Orvelo_Artikel pending = article(s1, "1");
        const Orvelo_Artikel elsewhere = article(s2, "2");
        const Orvelo_Artikel done = article(s1, "3");
        const Orvelo_Artikel none = article(s1, "4");
        QCOMPARE(backend.store({pending, elsewhere, done, none}), QString());
        const QDateTime published = now().addDays(-1);
        QCOMPARE(backend.addPublishState(idOf(pending), channel, s1, 30, published), QString());
        QCOMPARE(backend.addPublishState(idOf(elsewhere), channel, s2, 30, published), QString());
        // The five extra seconds give this state a date of its own, so LastPublished can be told
        // apart from the date of the other states.
        QCOMPARE(backend.addPublishState(idOf(done), channel, s1, 10, published.addSecs(5)), QString());
        QCOMPARE(backend.addPublishState(idOf(none), channel, s1, 0, published), QString());

        QVERIFY2(backend.articles->updateArticlePublishState(allAssortments ? QUuid() : s1),
                 qPrintable(backend.articles->lastError()));
        QCOMPARE(backend.column(idOf(pending), "ArticleState").toInt(), 40);
        // The article in s2 has the same pending state as the one in s1, so the value of 0 in the
        // single form comes from the assortment alone.
        QCOMPARE(backend.column(idOf(elsewhere), "ArticleState").toInt(), allAssortments ? 40 : 0);
        // Action 10 marks the article as published but leaves its state at 0, since only 30 leads
        // to state 40.
        QCOMPARE(backend.column(idOf(done), "ArticleState").toInt(), 0);
        QCOMPARE(backend.column(idOf(done), "Published").toBool(), true);
        QCOMPARE(stored(idOf(done)).value(int(Orvelo_Artikel_Db_Object::FieldLastPublished)).toDateTime(),
                 published.addSecs(5));
        QCOMPARE(backend.column(idOf(elsewhere), "Published").toBool(), allAssortments);
        QCOMPARE(backend.column(idOf(none), "Published").toBool(), false);
    }

    // Per article case of one publish of assortment s1 (days after a base
    // date, -1 for null): the state becomes 40 when one of its publish
    // states is pending (30), Published 1 and LastPublished the latest date
    // of its states above 0 (of any channel and assortment) when it has one;
    // every other article keeps its values.
    void publishStateCases_data()
    {
        // Names the place that publishCase() translates into assortments; the texts are compared
        // there literally, so a new one needs a branch of its own.
        QTest::addColumn<QString>("place");
        QTest::addColumn<QList<int>>("before");  // state, published, last publish day
        QTest::addColumn<QList<int>>("actions"); // one state each, on a channel of its own
        QTest::addColumn<QList<int>>("days");    // their publish days
        QTest::addColumn<QList<int>>("after");
        const QString own = QStringLiteral("published");
        // Read as: state 1, unpublished, without a date, and one action 20 on day 3. No action is
        // 30, so the state stays 1, while Published becomes 1 and the date day 3.
        QTest::newRow("new") << own << QList<int>{1, 0, -1} << QList<int>{20} << QList<int>{3} << QList<int>{1, 1, 3};
        QTest::newRow("deleted") << own << QList<int>{1, 0, -1} << QList<int>{30} << QList<int>{3} << QList<int>{40, 1, 3};
        // The dates are days 2 and 4, so day 4 is expected, although it belongs to the lower
        // action 10.
        QTest::newRow("already published, latest of two channels")
            << own << QList<int>{40, 1, 1} << QList<int>{20, 10} << QList<int>{2, 4} << QList<int>{40, 1, 4};
        // State and date come from different rows here: the 30 on day 2 gives state 40, and the 20
        // on day 4 gives the later date.
        QTest::newRow("pending on one channel of two")
            << own << QList<int>{5, 1, 1} << QList<int>{20, 30} << QList<int>{4, 2} << QList<int>{40, 1, 4};
        // An action above 0 counts even without a date, so the former day 2 gives way to NULL.
        QTest::newRow("state without date") << own << QList<int>{1, 1, 2} << QList<int>{20} << QList<int>{-1}
                                            << QList<int>{1, 1, -1};
        // The later days 5 and 6 belong to actions 0 and -5. Only day 1 of the action 20 may be
        // used, so a maximum over all rows would fail here.
        QTest::newRow("action 0 and below do not count")
            << own << QList<int>{1, 0, -1} << QList<int>{20, 0, -5} << QList<int>{1, 5, 6} << QList<int>{1, 1, 1};
        // With no action above 0 the three old values stay, including the date; neither day 5 nor
        // NULL may replace day 2.
        QTest::newRow("only action 0") << own << QList<int>{7, 0, 2} << QList<int>{0} << QList<int>{5} << QList<int>{7, 0, 2};
        // An article without any state finds nothing to take values from. Its old values must
        // survive instead of being set to NULL.
        QTest::newRow("no state") << own << QList<int>{7, 1, 2} << QList<int>{} << QList<int>{} << QList<int>{7, 1, 2};
        // The article in s1 is selected by its own assortment; the assortment on the publish state
        // plays no part.
        QTest::newRow("state of another assortment counts")
            << QStringLiteral("published, state elsewhere") << QList<int>{1, 0, -1} << QList<int>{30} << QList<int>{3}
            << QList<int>{40, 1, 3};
        // Both actions would change an article of s1. This one lives in s2, of the same client,
        // and must keep its values.
        QTest::newRow("other assortment's article untouched")
            << QStringLiteral("assortment") << QList<int>{1, 0, -1} << QList<int>{30, 20} << QList<int>{3, 4}
            << QList<int>{1, 0, -1};
        // The old values are set and differ from what the pending state would give, so both an
        // overwrite and a reset would be noticed.
        QTest::newRow("other client's article untouched")
            << QStringLiteral("client") << QList<int>{5, 1, 1} << QList<int>{30} << QList<int>{3} << QList<int>{5, 1, 1};
    }
    void publishStateCases()
    {
        publishCase(false);
    }

    // Without an assortment every article counts: one with an action above
    // 0 takes the published values wherever it is, one without keeps its
    // own three values.
    void publishStateOfEveryAssortment_data()
    {
        // The same five columns as in publishStateCases_data(), because publishCase() fetches them
        // by name.
        QTest::addColumn<QString>("place");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("actions");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QList<int>>("after");
        const QString other = QStringLiteral("assortment");
        // The article is in s2, which the single form leaves alone. Here the 30 on day 3 gives
        // state 40, and day 3 is also the latest date.
        QTest::newRow("pending elsewhere") << other << QList<int>{1, 0, -1} << QList<int>{20, 30} << QList<int>{2, 3}
                                           << QList<int>{40, 1, 3};
        QTest::newRow("no state elsewhere") << other << QList<int>{7, 1, 2} << QList<int>{} << QList<int>{}
                                            << QList<int>{7, 1, 2};
        // Widening the range to every assortment does not widen the rule: actions 0 and -1 still
        // leave state 5, Published 0 and day 3.
        QTest::newRow("only action 0 elsewhere") << other << QList<int>{5, 0, 3} << QList<int>{0, -1}
                                                 << QList<int>{4, 6} << QList<int>{5, 0, 3};
        // The article belongs to another client than s1. Its action 20 has no date, so state 1
        // stays and day 2 is replaced by NULL.
        QTest::newRow("other client, state without date")
            << QStringLiteral("client") << QList<int>{1, 1, 2} << QList<int>{20} << QList<int>{-1} << QList<int>{1, 1, -1};
    }
    void publishStateOfEveryAssortment()
    {
        publishCase(true);
    }

    // The id form: state, undeleted, change time (now when null), then
    // published and publish action 20.
    void publishStateOfIds_data()
    {
        QTest::addColumn<bool>("givenTime");
        QTest::newRow("given time") << true;
        QTest::newRow("now") << false;
    }
    void publishStateOfIds()
    {
        QFETCH(bool, givenTime);
        const QUuid s1 = backend.addAssortment(QUuid::createUuid());
        const QUuid channel = QUuid::createUuid();
        // Stored as deleted, so that the change to undeleted can be seen. The second article is
        // identical but is left out of the call.
        const Orvelo_Artikel target = article(s1, "1", {{"Deleted", true}});
        const Orvelo_Artikel other = article(s1, "2", {{"Deleted", true}});
        QCOMPARE(backend.store({target, other}), QString());
        QCOMPARE(backend.addPublishState(idOf(target), channel, s1, 30, now()), QString());
        QCOMPARE(backend.addPublishState(idOf(other), channel, s1, 30, now()), QString());
        // Three days back, far enough from the LastChanged of now() that article() sets to tell a
        // written time from an untouched one.
        const QDateTime when = now().addDays(-3);

        QVERIFY2(backend.articles->updateArticlePublishState({idOf(target)}, 7, givenTime ? when : QDateTime()),
                 qPrintable(backend.articles->lastError()));
        const Orvelo_Artikel row = stored(idOf(target));
        QCOMPARE(row.value(int(Orvelo_Artikel_Db_Object::FieldArticleState)).toInt(), 7);
        QCOMPARE(row.value(int(Orvelo_Artikel_Db_Object::FieldDeleted)).toBool(), false);
        const QDateTime changed = row.value(int(Orvelo_Artikel_Db_Object::FieldLastChanged)).toDateTime();
        // The current time cannot be compared exactly, so a margin of one minute is allowed.
        // LastChanged was already recent when the article was stored, so this branch mainly shows
        // that a null time does not end up as NULL or as an old date.
        if (givenTime)
            QCOMPARE(changed, when);
        else
            QVERIFY(changed >= now().addSecs(-60));
        QCOMPARE(row.value(int(Orvelo_Artikel_Db_Object::FieldPublished)).toBool(), true);
        QCOMPARE(backend.scalar("SELECT PublishAction FROM ArticlePublishState WHERE ArticleId = ?", {idOf(target)})
                     .toInt(),
                 20);
        // The article left out keeps its pending action 30 and, below, its state 0.
        QCOMPARE(backend.scalar("SELECT PublishAction FROM ArticlePublishState WHERE ArticleId = ?", {idOf(other)})
                     .toInt(),
                 30);
        QCOMPARE(backend.column(idOf(other), "ArticleState").toInt(), 0);
    }

    // Packed articles take over the outer packaging's state and mark within
    // its client only; an article that already agrees keeps its LastChanged.
    void outerPackagingStateWithinClient()
    {
        // s1 and s2 share the client and foreignAssortment has another. The packed articles name
        // the outer packaging by its EAN, "O1", so the same text in another client must not match.
        const QUuid client = QUuid::createUuid();
        const QUuid s1 = backend.addAssortment(client);
        const QUuid s2 = backend.addAssortment(client);
        const QUuid foreignAssortment = backend.addAssortment(QUuid::createUuid());
        const QDateTime old = now().addDays(-5);
        // State 20 and the deletion mark are what the packed articles should take over; article()
        // gives them state 0 and not deleted.
        const Orvelo_Artikel outer = article(s1, "O1", {{"ArticleState", 20}, {"Deleted", true}});
        const Orvelo_Artikel packed = article(s1, "P1", {{"UMVERPACKUNGEAN", "O1"}, {"LastChanged", old}});
        const Orvelo_Artikel sameClient = article(s2, "P2", {{"UMVERPACKUNGEAN", "O1"}, {"LastChanged", old}});
        const Orvelo_Artikel otherClient =
            article(foreignAssortment, "P3", {{"UMVERPACKUNGEAN", "O1"}, {"LastChanged", old}});
        // Already has state 20 and the mark. Its old LastChanged is the means to see whether the
        // statement touched the row.
        const Orvelo_Artikel agreeing = article(
            s1, "P4", {{"UMVERPACKUNGEAN", "O1"}, {"ArticleState", 20}, {"Deleted", true}, {"LastChanged", old}});
        QCOMPARE(backend.store({outer, packed, sameClient, otherClient, agreeing}), QString());
        // Differs from the stored time of five days ago, so rows that were written can be told
        // from rows that were not.
        const QDateTime when = now().addDays(-1);

        QVERIFY2(backend.articles->updateOuterPackagingState({idOf(outer)}, when),
                 qPrintable(backend.articles->lastError()));
        // The second one is in s2: the reach is the client, not the assortment of the outer
        // packaging.
        for (const Orvelo_Artikel &item : {packed, sameClient}) {
            const Orvelo_Artikel row = stored(idOf(item));
            QCOMPARE(row.value(int(Orvelo_Artikel_Db_Object::FieldArticleState)).toInt(), 20);
            QCOMPARE(row.value(int(Orvelo_Artikel_Db_Object::FieldDeleted)).toBool(), true);
            QCOMPARE(row.value(int(Orvelo_Artikel_Db_Object::FieldLastChanged)).toDateTime(), when);
        }
        const Orvelo_Artikel foreignRow = stored(idOf(otherClient));
        QCOMPARE(foreignRow.value(int(Orvelo_Artikel_Db_Object::FieldArticleState)).toInt(), 0);
        QCOMPARE(foreignRow.value(int(Orvelo_Artikel_Db_Object::FieldDeleted)).toBool(), false);
        // Still the time of five days ago and not the new one, so the row was left out of the
        // update.
        QCOMPARE(stored(idOf(agreeing)).value(int(Orvelo_Artikel_Db_Object::FieldLastChanged)).toDateTime(), old);
    }

    // A live article revives its deleted base article with state 15; a
    // deleted article does not.
    void poolArticleDeleteState()
    {
        // The base articles live in an assortment of their own, apart from the articles that refer
        // to them.
        const QUuid pool = backend.addAssortment(QUuid::createUuid());
        const QUuid s1 = backend.addAssortment(QUuid::createUuid());
        // Both base articles start alike, deleted and with state 20. What happens to them then
        // depends only on whether the referring article is deleted.
        const Orvelo_Artikel base = article(pool, "B1", {{"Deleted", true}, {"ArticleState", 20}});
        const Orvelo_Artikel deadBase = article(pool, "B2", {{"Deleted", true}, {"ArticleState", 20}});
        Orvelo_Artikel live = article(s1, "L1");
        live.setValue(int(Orvelo_Artikel_Db_Object::FieldBaseArticleId), idOf(base));
        Orvelo_Artikel dead = article(s1, "D1", {{"Deleted", true}});
        dead.setValue(int(Orvelo_Artikel_Db_Object::FieldBaseArticleId), idOf(deadBase));
        QCOMPARE(backend.store({base, deadBase, live, dead}), QString());

        // Both referring articles are passed in one call, so the method itself has to leave out
        // the deleted one.
        QVERIFY2(backend.articles->updatePoolArticleDeleteState({idOf(live), idOf(dead)}),
                 qPrintable(backend.articles->lastError()));
        QCOMPARE(backend.column(idOf(base), "Deleted").toBool(), false);
        QCOMPARE(backend.column(idOf(base), "ArticleState").toInt(), 15);
        QCOMPARE(backend.column(idOf(deadBase), "Deleted").toBool(), true);
        QCOMPARE(backend.column(idOf(deadBase), "ArticleState").toInt(), 20);
    }

    // Works on the item alone; nothing is stored, so a random assortment id without a row is
    // enough.
    void markArticleDeletedInMemory()
    {
        Orvelo_Artikel item = article(QUuid::createUuid(), "1");
        // article() returns a new item. Starting from unchanged makes the step to modified
        // visible.
        item.setState(OrveloItem::StateUnchanged, false);
        Orvelo_Artikel_Db_Object::markArticleDeleted(item);
        QCOMPARE(item.state(), int(OrveloItem::StateModified));
        QCOMPARE(item.value(int(Orvelo_Artikel_Db_Object::FieldDeleted)).toInt(), 1);
        QCOMPARE(item.value(int(Orvelo_Artikel_Db_Object::FieldArticleState)).toInt(), 20);
        const QString changed = item.value(int(Orvelo_Artikel_Db_Object::FieldLastChanged)).toString();
        // The form yyyy-MM-dd hh:mm:ss has 19 characters, so this rules out milliseconds or a zone
        // at the end, and the next check confirms the separators.
        QCOMPARE(changed.size(), 19);
        QVERIFY(QDateTime::fromString(changed, "yyyy-MM-dd hh:mm:ss").isValid());
    }

    // Dependents (by base article and by outer packaging) are marked
    // deleted recursively; a packaging cycle ends; an article deleted
    // before is neither written nor followed.
    void dependentsWithPackagingCycle()
    {
        // The two updates below change the links set at creation. At the time of the call A is
        // packed in B and B in A, C in R, X in R with R as its base article too, G in R, and H in
        // G.
        const QUuid s1 = backend.addAssortment(QUuid::createUuid());
        const QDateTime old = now().addDays(-4);
        const Orvelo_Artikel root = article(s1, "R", {{"Deleted", true}});
        // A and B pack each other; A is packed in the root as well.
        const Orvelo_Artikel a = article(s1, "A", {{"UMVERPACKUNGEAN", "R"}});
        const Orvelo_Artikel b = article(s1, "B", {{"UMVERPACKUNGEAN", "A"}});
        const Orvelo_Artikel c = article(s1, "C", {{"UMVERPACKUNGEAN", "B"}});
        // Both the base article and the outer packaging is the root.
        Orvelo_Artikel both = article(s1, "X", {{"UMVERPACKUNGEAN", "R"}});
        both.setValue(int(Orvelo_Artikel_Db_Object::FieldBaseArticleId), idOf(root));
        // Already deleted, with an old time. The time shows whether the row is written again, and
        // H behind it shows whether the search goes on through it.
        const Orvelo_Artikel gone = article(s1, "G", {{"UMVERPACKUNGEAN", "R"}, {"Deleted", true}, {"LastChanged", old}});
        const Orvelo_Artikel behindGone = article(s1, "H", {{"UMVERPACKUNGEAN", "G"}});
        QCOMPARE(backend.store({root, a, b, c, both, gone, behindGone}), QString());
        // B packs A as well: a cycle.
        QCOMPARE(backend.exec("UPDATE Article SET UMVERPACKUNGEAN = ? WHERE Id = ?", {QStringLiteral("B"), idOf(a)}),
                 QString());
        QCOMPARE(backend.exec("UPDATE Article SET UMVERPACKUNGEAN = ? WHERE Id = ?", {QStringLiteral("R"), idOf(c)}),
                 QString());
        // Entries for C, G and H are left out, so the checks on group entries cover the start
        // articles and X, B and A.
        for (const Orvelo_Artikel &item : {root, a, b, both})
            QCOMPARE(backend.addGroupMapEntry(idOf(item), 0, QVariant()), QString());

        // From the root the search finds C and X. A is no longer packed in the root, G is skipped
        // as deleted, and H can only be reached through G.
        backend.articles->markDependentArticlesDeleted(idOf(root), "R");
        QCOMPARE(backend.column(idOf(c), "Deleted").toBool(), true);
        QCOMPARE(backend.column(idOf(both), "Deleted").toBool(), true);
        QCOMPARE(backend.column(idOf(a), "Deleted").toBool(), false); // packed in B only
        QCOMPARE(stored(idOf(gone)).value(int(Orvelo_Artikel_Db_Object::FieldLastChanged)).toDateTime(), old);
        QCOMPARE(backend.column(idOf(behindGone), "Deleted").toBool(), false);
        // The entry of the start article is marked as well, not just those of its dependents.
        QCOMPARE(entryValue(idOf(root), "Deleted").toInt(), 1);
        QCOMPARE(entryValue(idOf(both), "Deleted").toInt(), 1);

        // The cycle A <-> B, entered from A.
        backend.articles->markDependentArticlesDeleted(idOf(a), "A");
        // B is packed in A and gets marked. From B the search comes back to A, where it has to
        // end; A as the start article stays undeleted.
        QCOMPARE(backend.column(idOf(b), "Deleted").toBool(), true);
        QCOMPARE(backend.column(idOf(a), "Deleted").toBool(), false);
        QCOMPARE(entryValue(idOf(b), "Deleted").toInt(), 1);
    }

    // One UPDATE of the state columns for a list of ids (an IN list) or
    // one id (a single comparison); other rows stay.
    void updateMultiStateColumns_data()
    {
        // The number of articles to update, taken from the front of the four that are stored.
        QTest::addColumn<int>("ids");
        QTest::newRow("three ids") << 3;
        QTest::newRow("one id") << 1;
    }
    void updateMultiStateColumns()
    {
        QFETCH(int, ids);
        const QUuid s1 = backend.addAssortment(QUuid::createUuid());
        QList<Orvelo_Artikel> items;
        QVariantList keys;
        // Four articles with at most three updated, so at least one row is left to show that
        // others stay.
        for (int i = 0; i < 4; ++i)
            items.append(article(s1, QString::number(i)));
        QCOMPARE(backend.store(items), QString());
        for (int i = 0; i < ids; ++i)
            keys.append(idOf(items.at(i)));
        const QDateTime when = now().addDays(-2);
        // The SQL text is checked on its own first. Three placeholders are for the state columns
        // and the rest for ids: 3 + 3 = 6 for three ids and 3 + 1 = 4 for one. With one id no list
        // column is named, which asks for the single comparison.
        QCOMPARE(backend.articles->updateMultiSql(ids > 1 ? QStringList{"Id"} : QStringList{},
                                                  Orvelo_Artikel_Db_Object::WhereStateColumns, ids)
                     .count(QLatin1Char('?')),
                 3 + ids);
        // The ids are passed as a list under the column name, also when there is just one.
        QVERIFY2(backend.articles->updateMulti({{"Id", keys}}, Orvelo_Artikel_Db_Object::WhereStateColumns,
                                               {{Orvelo_Artikel_Db_Object::FieldDeleted, true},
                                                {Orvelo_Artikel_Db_Object::FieldArticleState, 20},
                                                {Orvelo_Artikel_Db_Object::FieldLastChanged, when}}),
                 qPrintable(backend.articles->lastError()));
        for (int i = 0; i < items.size(); ++i) {
            const Orvelo_Artikel row = stored(idOf(items.at(i)));
            // The first articles, as many as ids says, must be changed, and the remaining ones
            // keep the defaults from article().
            QCOMPARE(row.value(int(Orvelo_Artikel_Db_Object::FieldDeleted)).toBool(), i < ids);
            QCOMPARE(row.value(int(Orvelo_Artikel_Db_Object::FieldArticleState)).toInt(), i < ids ? 20 : 0);
        }
        QCOMPARE(stored(idOf(items.first())).value(int(Orvelo_Artikel_Db_Object::FieldLastChanged)).toDateTime(), when);
        // Without a key column there is nothing to limit the rows, so the call must be refused and
        // not update the whole table.
        QVERIFY(!backend.articles->updateMulti({}, Orvelo_Artikel_Db_Object::WhereStateColumns, {}));
    }
};

IV_TEST_CLASS(TestArticleBulk)
#include "tst_article_bulk.moc"
