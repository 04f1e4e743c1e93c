// Saving with history and the transactions around multi-step writes on the
// run's back end: history rows under one change id, the table updated from
// them, saveItems by item state, and nothing half written after a failure.

#include "DbTestTables.h"
#include "TestMain.h"

#include "db/OV_TransactionScope.h"

#include <QSet>
#include <QTest>
#include <QUuid>

using namespace DbTestTables;

// One back end serves the whole run and init() empties it before each test, so tests can check
// absolute row counts. They write through articles() and read back by EAN or by count, because
// return values alone would not show what a rollback left behind. Field 257 is the change id and
// 258 the change date of a history row.
class TestDbHistory : public QObject
{
    Q_OBJECT
    Backend backend;
    QString problem;

    ArticleTable &articles() { return *backend.articles; }
    // Counts history rows: the whole table for a null id, otherwise those of one change. The id
    // goes through uuidToSqlValue() because dialects hold uuids in different forms, and an
    // unconverted one might match nothing.
    int history(const QUuid &changeId = QUuid())
    {
        if (changeId.isNull())
            return backend.count(QStringLiteral("TstArticlehistory"));
        return backend.count(QStringLiteral("TstArticlehistory"),
                             QStringLiteral(" WHERE ") + backend.dialect().quote("ChangeId") + QStringLiteral("=?"),
                             {articles().uuidToSqlValue(changeId)});
    }
    // Reads the name from the database, not from an item. A missing row gives an empty string, so
    // a comparison with a real name fails instead of first() running on an empty list.
    QString storedName(const QString &ean)
    {
        const QList<OrveloItem> rows = articles().select({ean}, ByEan);
        return rows.isEmpty() ? QString() : rows.first().value(ArticleName).toString();
    }

private Q_SLOTS:
    void initTestCase() { problem = backend.setUp(QStringLiteral("hist")); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        backend.clear();
    }
    void cleanupTestCase() { backend.tearDown(); }

    void updateWithHistory()
    {
        QList<OrveloItem> items{article("H1", "one"), article("H2", "two"), article("H3", "three")};
        QVERIFY(articles().insertMulti(items));
        items[0].setValue(ArticleName, QStringLiteral("eins"));
        items[1].setValue(ArticleName, QStringLiteral("zwei"));

        const QUuid first = QUuid::createUuid();
        // A caller's change id in the key map is replaced by the call's.
        const Orvelo_DB_BaseObject::KeyMap keyMap{{257, articles().uuidToSqlValue(QUuid::createUuid())}};
        // Only H1 and H2 are passed. Two rows under this id and two in total mean that none was
        // written under the id in the key map.
        QVERIFY2(articles().updateWithHistory(items.mid(0, 2), first, keyMap), qPrintable(articles().lastError()));
        QCOMPARE(history(first), 2);
        QCOMPARE(history(), 2);
        QCOMPARE(storedName("H1"), QStringLiteral("eins"));
        QCOMPARE(storedName("H2"), QStringLiteral("zwei"));
        QCOMPARE(storedName("H3"), QStringLiteral("three"));

        // Both rows of one call carry one change date.
        const QList<OrveloItem> rows = articles().historyTable()->select({articles().uuidToSqlValue(first)}, 257);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).value(258), rows.at(1).value(258));
        QCOMPARE(rows.at(0).value(257).toUuid(), first);

        items[0].setValue(ArticleName, QStringLiteral("un"));
        const QUuid second = QUuid::createUuid();
        QVERIFY(articles().updateWithHistory({items[0]}, second));
        QCOMPARE(history(second), 1);
        // History accumulates: two rows from the first change and one from the second, so H1 now
        // has two.
        QCOMPARE(history(), 3);
        QCOMPARE(storedName("H1"), QStringLiteral("un"));

        QVERIFY(articles().updateWithHistory(QList<OrveloItem>{}, QUuid::createUuid()));
        QCOMPARE(history(), 3);
    }

    // History rows, then their copy into the table: when the copy fails
    // (two rows take one unique EAN) the history rows go too.
    // Items held as const pointers: inserted in multi-row statements, then
    // updated with history under the caller's change id; the items stay as
    // they were.
    void constItems()
    {
        const QList<OrveloItem> items{article("C1", "one"), article("C2", "two"), article("C3", "three")};
        // The pointers refer into items, which is const and outlives them, so it cannot be
        // reallocated under them.
        const QList<const OrveloItem *> added{&items[0], &items[1], &items[2]};
        // Two rows per statement for three items, so one full statement and a shorter last one are
        // both used.
        QVERIFY2(articles().insertMulti(2, added), qPrintable(articles().lastError()));
        QCOMPARE(backend.count(QStringLiteral("TstArticle")), 3);
        QCOMPARE(history(), 0);

        OrveloItem first = items[0];
        first.setValue(ArticleName, QStringLiteral("eins"));
        OrveloItem third = items[2];
        third.setValue(ArticleName, QStringLiteral("drei"));
        const QUuid changeId = QUuid::createUuid();
        QVERIFY2(articles().updateWithHistory(QList<const OrveloItem *>{&first, &third}, changeId),
                 qPrintable(articles().lastError()));
        QCOMPARE(storedName("C1"), QStringLiteral("eins"));
        QCOMPARE(storedName("C2"), QStringLiteral("two"));
        QCOMPARE(storedName("C3"), QStringLiteral("drei"));
        QCOMPARE(history(changeId), 2);
        QCOMPARE(items[0].value(ArticleName).toString(), QStringLiteral("one"));

        // An empty list writes nothing and succeeds.
        QVERIFY(articles().updateWithHistory(QList<const OrveloItem *>{}, QUuid::createUuid()));
        QCOMPARE(history(), 2);
    }

    void failedUpdateLeavesNoHistory()
    {
        QList<OrveloItem> items{article("R1", "one"), article("R2", "two")};
        QVERIFY(articles().insertMulti(items));
        // Both items take the same EAN, which clashes only when the rows are copied into the
        // article table. The history rows are already written by then, so the call has to roll
        // them back.
        items[0].setValue(ArticleEan, QStringLiteral("R9"));
        items[1].setValue(ArticleEan, QStringLiteral("R9"));
        QVERIFY(!articles().updateWithHistory(items, QUuid::createUuid()));
        // The prefix names the second step. Without this check a failure while writing history
        // would also leave zero rows, and the rollback would go untested.
        QVERIFY(articles().lastError().startsWith(
            QStringLiteral("Orvelo_DB_Object<DbItem>::updateWithHistory update from history")));
        QVERIFY(articles().lastErrorDetail().contains(QStringLiteral("R9")));
        QCOMPARE(history(), 0);
        QCOMPARE(storedName("R1"), QStringLiteral("one"));
    }

    void saveItems()
    {
        OrveloItem unchanged = article("S0", "zero");
        OrveloItem modified = article("S2", "two");
        QVERIFY(articles().insertMulti({unchanged, modified}));
        modified.setValue(ArticleName, QStringLiteral("zwei"));
        modified.setState(OrveloItem::StateModified);
        // The state decides, not the values: this item was changed but is not marked as modified,
        // so "zero" has to stay stored.
        unchanged.setValue(ArticleName, QStringLiteral("not saved"));
        OrveloItem added = article("S1", "one");
        added.setState(OrveloItem::StateNew);
        OrveloItem invalid = article("S8", "eight");
        invalid.setState(OrveloItem::StateInvalid);

        int inserted = -1;
        int updated = -1;
        QVERIFY2(articles().saveItems({unchanged, added, modified, invalid}, &inserted, &updated),
                 qPrintable(articles().lastError()));
        QCOMPARE(inserted, 1);
        QCOMPARE(updated, 1);
        // Two rows from the start plus S1. The invalid item S8 is skipped without making the save
        // fail.
        QCOMPARE(backend.count("TstArticle"), 3);
        QCOMPARE(storedName("S1"), QStringLiteral("one"));
        QCOMPARE(storedName("S2"), QStringLiteral("zwei"));
        QCOMPARE(storedName("S0"), QStringLiteral("zero"));
        QCOMPARE(history(), 1);
        // saveItems() worked on a copy in the list, so the caller's own item still counts as new.
        QCOMPARE(added.state(), int(OrveloItem::StateNew));
    }

    // A save whose new items cannot go in writes nothing at all: not the
    // other new items, not the modified ones, no history.
    void failedSaveWritesNothing_data()
    {
        QTest::addColumn<bool>("failingInsert");
        QTest::newRow("a new item clashes") << true;
        QTest::newRow("a modified item clashes") << false;
    }
    void failedSaveWritesNothing()
    {
        QFETCH(bool, failingInsert);
        OrveloItem existing = article("F1", "one");
        OrveloItem other = article("F2", "two");
        QVERIFY(articles().insertMulti({existing, other}));
        // EAN F2 already belongs to the second stored article. In the first case the new item
        // takes it; in the other the modified one does, while F3 and F4 could be inserted and must
        // still be gone afterwards.
        OrveloItem added = article(failingInsert ? QStringLiteral("F2") : QStringLiteral("F3"), "new");
        added.setState(OrveloItem::StateNew);
        OrveloItem fresh = article("F4", "fresh");
        fresh.setState(OrveloItem::StateNew);
        existing.setValue(ArticleName, QStringLiteral("changed"));
        if (!failingInsert)
            existing.setValue(ArticleEan, QStringLiteral("F2"));
        existing.setState(OrveloItem::StateModified);

        QVERIFY(!articles().saveItems({fresh, added, existing}));
        QVERIFY(!articles().lastError().isEmpty());
        QCOMPARE(backend.count("TstArticle"), 2);
        QCOMPARE(storedName("F1"), QStringLiteral("one"));
        QCOMPARE(history(), 0);
    }

    // Writes inside a caller's scope join its transaction: one failure
    // rolls back the earlier writes; without one everything is committed once.
    void nestedScopes_data()
    {
        QTest::addColumn<bool>("secondFails");
        QTest::newRow("inner failure rolls back all") << true;
        QTest::newRow("success commits all") << false;
    }
    void nestedScopes()
    {
        QFETCH(bool, secondFails);
        const QString name = backend.connection.connectionName();
        {
            OV_TransactionScope outer(backend.connection);
            QVERIFY(articles().insertMulti({article("N1"), article("N2")}));
            // insertMulti() has opened and closed its own level by now; only the outer scope is
            // left.
            QCOMPARE(OV_TransactionScope::depth(name), 1);
            // A random article id refers to no article, so the foreign key refuses the text. In
            // the success case the null id is replaced by that of N1, read inside the still open
            // transaction.
            OrveloItem orphan = text(secondFails ? QUuid::createUuid() : QUuid(), "de", "x");
            if (!secondFails)
                orphan.setValue(TextArticleId, articles().select({"N1"}, ByEan).first().value(ArticleId));
            const bool written = backend.texts->insertMulti({orphan});
            QCOMPARE(written, !secondFails);
            // The failed insert marks the outer scope as failed too, although its own first write
            // succeeded. end() then rolls back and returns false; otherwise it commits.
            QCOMPARE(outer.ok(), !secondFails);
            QCOMPARE(outer.end(), !secondFails);
        }
        QCOMPARE(OV_TransactionScope::depth(name), 0);
        // Counted after the scope has closed: a failure takes N1 and N2 with it, success leaves
        // two articles and one text.
        QCOMPARE(backend.count("TstArticle"), secondFails ? 0 : 2);
        QCOMPARE(backend.count("TstText"), secondFails ? 0 : 1);
    }
};

IV_TEST_CLASS(TestDbHistory)
#include "tst_db_history.moc"
