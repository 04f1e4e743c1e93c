/*
 * Runs OV_ArticleDeletion on a small seeded family of articles: P with P1 and P2 based on it, Q
 * with Q1, and U alone. Tests name articles by these short names, and Articles turns names into
 * ids and back. Each operation is checked in the article rows and in the group-map entries, and
 * one test passes the returned ids on to applyToList to update a list model. Failures are forced
 * by hiding a table or refusing a statement, and a snapshot from before the call must equal one
 * taken after it.
 */
#include "OpsSupport.h"
#include "TestMain.h"

#include "articlelist/OV_ArticleDeletion.h"
#include "articlelist/OV_ArticleListItemCache.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "core/items/OV_ArticleListItem.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QTest>

#include <algorithm>

using namespace ArticleFixture;
using namespace OpsSupport;

// The delete flag, permanent deletion and recovery: what each writes, that
// a refusal writes nothing, and that a failed write rolls everything back
// and is reported as a failure.
class TestArticleDeletion : public QObject
{
    Q_OBJECT
private:
    Backend backend;
    QString problem;

    // The entry is found by article id and outlives its article: permanent deletion marks it
    // instead of removing it, so this still works once the article row is gone.
    QVariant entryDeleted(const QUuid &articleId)
    {
        return backend.scalar(QStringLiteral("SELECT Deleted FROM GroupMapEntry WHERE ArticleId = ?"), {articleId});
    }
    int historyRows() { return backend.count(QStringLiteral("Articlehistory")); }

    // A list showing P with its articles P1 and P2 below it, and Q.
    void fillList(OV_ArticleListTreeModel &model, const Articles &a)
    {
        // Every row starts as not deleted and with state 0, so a flag or state seen later was put
        // there by applyToList.
        const auto row = [&a](const QString &name) {
            OV_ArticleListItem item;
            item.setValue(int(OV_ArticleListItem::FieldId), a[name]);
            item.setValue(int(OV_ArticleListItem::FieldDeleted), false);
            item.setValue(int(OV_ArticleListItem::FieldArticleState), 0);
            return item;
        };
        model.setFieldList({QStringLiteral("EAN"), QStringLiteral("ArticleState"), QStringLiteral("Deleted")});
        // The id is random because the rows are handed over below and do not come from this
        // assortment.
        model.loadAssortment(QUuid::createUuid());
        OV_ArticleListItem top = row("P");
        // Children are added as copies, and top is itself copied into the list below, so it must
        // have both children by then.
        top.addChildRowCopy(row("P1"));
        top.addChildRowCopy(row("P2"));
        model.itemsLoaded({top, row("Q")});
    }
    QStringList topLevel(const OV_ArticleListTreeModel &model, const Articles &a)
    {
        QStringList names;
        // rowCount() without a parent counts just the top level; P1 and P2 show up here only once
        // they have been lifted out from under P.
        for (int r = 0; r < model.rowCount(); ++r)
            names.append(a.nameOf(model.index(r, 0).data(int(OV_ArticleListItem::FieldId)).toUuid()));
        // Sorted so that the tests do not depend on where a lifted row is inserted.
        std::sort(names.begin(), names.end());
        return names;
    }

private Q_SLOTS:
    void initTestCase() { problem = backend.setUp(QStringLiteral("artdel")); }
    void init()
    {
        IV_REQUIRE_READY(problem);
        // Comes before clear so that a refusal of deletes, left by a test that stopped early,
        // cannot get in the way of emptying the tables.
        dropRefusal(backend);
        backend.clear();
    }
    void cleanupTestCase() { backend.tearDown(); }

    // Flagging a pool article flags the articles based on it, marks all
    // their group-map entries and writes one history row per article.
    void flagHitsDependantsAndGroupMapEntries()
    {
        QString seeded;
        const Articles a = seed(backend, {}, seeded);
        QCOMPARE(seeded, QString());
        const QDateTime when = now();
        OV_ArticleDeletion deletion(backend.articles.get());
        // P is given twice on purpose: it must be handled once, with one id in the result and one
        // history row.
        const OV_ArticleOpResult result = deletion.setDeleteFlag({a["P"], a["P"]}, when);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(a.namesOf(result.ids), QStringList({"P", "P1", "P2"}));
        for (const char *name : {"P", "P1", "P2"}) {
            QVERIFY2(backend.column(a[name], "Deleted").toBool(), name);
            // The flag and the state are written together; recovery looks at both, as the rows of
            // recover_data show.
            QCOMPARE(backend.column(a[name], "ArticleState").toInt(), OV_ArticleDeletion::deletedState);
            QCOMPARE(backend.column(a[name], "LastChanged").toDateTime(), when);
            QCOMPARE(entryDeleted(a[name]).toInt(), 1);
        }
        // Another pool article, the article based on it and a pool article without dependants must
        // stay as they were.
        for (const char *name : {"Q", "Q1", "U"}) {
            QVERIFY2(!backend.column(a[name], "Deleted").toBool(), name);
            QCOMPARE(entryDeleted(a[name]).toInt(), 0);
        }
        // init emptied the tables, so this is the total: one row each for P, P1 and P2, where
        // counting the repeated P again would give more.
        QCOMPARE(historyRows(), 3);
    }

    // The list follows a deletion: flagged rows show the stored state and
    // (lifted) stand at the top level; removed rows leave it.
    void listFollowsDeletion_data()
    {
        QTest::addColumn<bool>("permanently");
        QTest::addColumn<bool>("lift");
        QTest::addColumn<QStringList>("top");
        // P1 and P2 are flagged too but stay below P, so the top level does not change.
        QTest::newRow("flagged") << false << false << QStringList{"P", "Q"};
        QTest::newRow("flagged, lifted") << false << true << QStringList{"P", "P1", "P2", "Q"};
        // P takes its two children out of the list with it, which leaves Q.
        QTest::newRow("removed") << true << false << QStringList{"Q"};
    }
    void listFollowsDeletion()
    {
        QFETCH(bool, permanently);
        QFETCH(bool, lift);
        QFETCH(QStringList, top);
        QString seeded;
        const Articles a = seed(backend, {}, seeded);
        QCOMPARE(seeded, QString());
        OV_ArticleListTreeModel model;
        fillList(model, a);
        OV_ArticleDeletion deletion(backend.articles.get());
        const OV_ArticleOpResult result =
            permanently ? deletion.deletePermanently({a["P"]}) : deletion.setDeleteFlag({a["P"]});
        QVERIFY2(result.ok, qPrintable(result.error));
        // The flag is static and shared by all tests of this program, so it is reset here to prove
        // that applyToList sets it.
        OV_ArticleListItemCache::m_refreshOnNextLoad = false;
        // Works on the ids the operation returned and not on the selection: P was asked for, but
        // P, P1 and P2 were changed.
        const OV_Result<> applied = deletion.applyToList(result.ids, permanently, model, nullptr, lift);
        QVERIFY2(applied.ok(), qPrintable(applied.errorMessage()));
        QVERIFY(OV_ArticleListItemCache::m_refreshOnNextLoad);
        QCOMPARE(topLevel(model, a), top);
        // A removed article has no row left to look up, so flag and state are checked for flagged
        // ones alone.
        if (!permanently) {
            // Looked up after the list was changed, because an index taken earlier may no longer
            // fit once rows have moved.
            const QModelIndex p = model.indexOfArticle(a["P"]);
            QVERIFY(p.data(int(OV_ArticleListItem::FieldDeleted)).toBool());
            QCOMPARE(p.data(int(OV_ArticleListItem::FieldArticleState)).toInt(), OV_ArticleDeletion::deletedState);
            QVERIFY(!model.indexOfArticle(a["Q"]).data(int(OV_ArticleListItem::FieldDeleted)).toBool());
        }
    }

    // A write that fails half way (the group-map entries after the
    // articles, or the history before them) leaves every row as it was.
    void flagFailureWritesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("group-map entries") << QStringLiteral("GroupMapEntry");
        QTest::newRow("history") << QStringLiteral("Articlehistory");
    }
    void flagFailureWritesNothing()
    {
        QFETCH(QString, table);
        QString seeded;
        const Articles a = seed(backend, {}, seeded);
        QCOMPARE(seeded, QString());
        // Taken before the table is hidden and compared after it is shown again, so both snapshots
        // see the same set of tables.
        const QStringList before = snapshot(backend);
        QCOMPARE(hideTable(backend, table), QString());
        OV_ArticleDeletion deletion(backend.articles.get());
        const OV_ArticleOpResult result = deletion.setDeleteFlag(a.of({"P", "Q"}));
        // Must come before the checks: a failing one returns from the test and would leave the
        // table hidden for the next.
        QCOMPARE(showTable(backend, table), QString());
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        // A failed call names no articles, so a caller that passes the ids on to the list changes
        // nothing there.
        QVERIFY(result.ids.isEmpty());
        QCOMPARE(snapshot(backend), before);
    }

    void permanentDelete_data()
    {
        QTest::addColumn<QStringList>("published");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<int>("blocked");
        QTest::addColumn<bool>("ok");
        QTest::newRow("pool article with its articles") << QStringList() << QStringList{"P"}
                                                        << QStringList{"P", "P1", "P2"} << 0 << true;
        // One published dependant holds back the whole family: P2 blocks P, and the unpublished P1
        // stays as well.
        QTest::newRow("published article keeps its pool article")
            << QStringList{"P2"} << QStringList{"P"} << QStringList() << 1 << false;
        QTest::newRow("assortment article alone") << QStringList() << QStringList{"P1"} << QStringList{"P1"} << 0
                                                  << true;
        QTest::newRow("published assortment article alone")
            << QStringList{"P1"} << QStringList{"P1"} << QStringList() << 1 << false;
        // Blocking works per selected article. Q goes with Q1 while P stays with both of its
        // articles, and the call still succeeds because something was removed.
        QTest::newRow("one of two pool articles blocked")
            << QStringList{"P1"} << QStringList{"Q", "P"} << QStringList{"Q", "Q1"} << 1 << true;
        // Being published does not protect a pool article itself; what blocks is a published
        // assortment article.
        QTest::newRow("published pool article itself") << QStringList{"U"} << QStringList{"U"}
                                                       << QStringList{"U"} << 0 << true;
    }
    void permanentDelete()
    {
        QFETCH(QStringList, published);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, removed);
        QFETCH(int, blocked);
        QFETCH(bool, ok);
        QString seeded;
        const Articles a = seed(backend, published, seeded);
        QCOMPARE(seeded, QString());
        const QStringList before = snapshot(backend);
        OV_ArticleDeletion deletion(backend.articles.get());
        const OV_ArticleOpResult result = deletion.deletePermanently(a.of(selected));
        QCOMPARE(result.ok, ok);
        QCOMPARE(result.blockedBaseArticles, blocked);
        QCOMPARE(a.namesOf(result.ids), removed);
        // The message is expected on success too: with Q removed and P blocked, ok is true and
        // error still tells about the one blocked article.
        if (blocked > 0)
            QCOMPARE(result.error, OV_ArticleDeletion::blockedMessage(blocked));
        // Starts from the full family in alphabetical order and takes out what must be gone. The
        // order matters, as the lists are compared element by element.
        QStringList expected = QStringList{"P", "P1", "P2", "Q", "Q1", "U"};
        for (const QString &name : std::as_const(removed))
            expected.removeAll(name);
        QCOMPARE(storedNames(backend, a), expected);
        // Group-map entries of removed articles are marked, the others not.
        for (const QString &name : a.ids.keys())
            QCOMPARE(entryDeleted(a[name]).toInt(), removed.contains(name) ? 1 : 0);
        // When everything selected is blocked, not even a group-map mark may be written.
        if (!ok)
            QCOMPARE(snapshot(backend), before);
    }

    // A delete the server refuses for one article rolls back the others
    // and the group-map marks.
    void permanentDeleteFailureWritesNothing()
    {
        QString seeded;
        const Articles a = seed(backend, {}, seeded);
        QCOMPARE(seeded, QString());
        // The refusal picks its article by EAN, so the EAN that seeding gave to P2 is read back
        // first.
        const QString refusedEan = backend.column(a["P2"], "EAN").toString();
        QCOMPARE(addRefusal(backend, QStringLiteral("DELETE"), refusedEan), QString());
        const QStringList before = snapshot(backend);
        OV_ArticleDeletion deletion(backend.articles.get());
        // P2 is not selected itself; it is reached through P. Q and Q1 have no refused row, yet
        // they must survive as well.
        const OV_ArticleOpResult result = deletion.deletePermanently(a.of({"Q", "P"}));
        QCOMPARE(dropRefusal(backend), QString());
        QVERIFY(!result.ok);
        // Here the server's own text is part of error, which proves that the refusal caused the
        // failure.
        QVERIFY2(result.error.contains(QLatin1String("refused by test")), qPrintable(result.error));
        QVERIFY(result.ids.isEmpty());
        QCOMPARE(snapshot(backend), before);
    }

    void recover_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("wholesale");
        QTest::addColumn<bool>("restored");
        QTest::newRow("flagged") << 20 << true << false << true;
        // The highest state that is recovered without the wholesale switch; from 40 on the rules
        // change.
        QTest::newRow("flagged at 39") << 39 << true << false << true;
        QTest::newRow("deleted after publishing") << 40 << true << false << false;
        // The switch opens state 40 alone: 41 in the next row stays out of reach even with it.
        QTest::newRow("deleted after publishing, wholesale") << 40 << true << true << true;
        QTest::newRow("above 40, wholesale") << 41 << true << true << false;
        QTest::newRow("not deleted") << 20 << false << false << false;
    }
    void recover()
    {
        QFETCH(int, state);
        QFETCH(bool, deleted);
        QFETCH(bool, wholesale);
        QFETCH(bool, restored);
        QString seeded;
        const Articles a = seed(backend, {}, seeded);
        QCOMPARE(seeded, QString());
        // P1 and its pool article P are flagged; P1 gets the row's state.
        OV_ArticleDeletion deletion(backend.articles.get());
        // Flagging P also flags P1 and P2 and marks their entries, which gives recovery a complete
        // deletion to undo.
        QVERIFY(deletion.setDeleteFlag({a["P"]}).ok);
        // Written straight to the table, because setDeleteFlag stores its own state and could not
        // produce 39 or 41. In the "not deleted" row just P1 loses its flag, while P and P2 keep
        // theirs.
        QCOMPARE(backend.exec("UPDATE Article SET ArticleState = ?, Deleted = ? WHERE Id = ?",
                              {state, deleted, a["P1"]}),
                 QString());
        const QStringList before = snapshot(backend);
        // A minute ahead, so that the time stored by recovery cannot be mistaken for the one
        // written by the flagging.
        const QDateTime when = now().addSecs(60);
        const OV_ArticleOpResult result = deletion.recover({a["P1"], a["P1"]}, wholesale, when);
        if (!restored) {
            QVERIFY(!result.ok);
            // Sets "no article qualifies" apart from a failed write: both have ok false, but only
            // this one sets nothingToDo.
            QVERIFY(result.nothingToDo);
            QCOMPARE(result.error, OV_ArticleDeletion::nothingToRestoreMessage());
            QCOMPARE(snapshot(backend), before);
            return;
        }
        QVERIFY2(result.ok, qPrintable(result.error));
        // P1 was given twice and is reported once. P is restored along with it, as checked below,
        // but is not listed.
        QCOMPARE(a.namesOf(result.ids), QStringList{"P1"});
        QVERIFY(!backend.column(a["P1"], "Deleted").toBool());
        // The state before the deletion does not come back: states 20, 39 and 40 all end up at the
        // same restored state.
        QCOMPARE(backend.column(a["P1"], "ArticleState").toInt(), OV_ArticleDeletion::restoredState);
        QCOMPARE(backend.column(a["P1"], "LastChanged").toDateTime(), when);
        QCOMPARE(entryDeleted(a["P1"]).toInt(), 0);
        // Clearing the mark is not enough; the deletion date must be NULL again as well.
        QVERIFY(backend.scalar("SELECT DeleteDate FROM GroupMapEntry WHERE ArticleId = ?", {a["P1"]}).isNull());
        // The pool article comes back with it; P2 stays flagged.
        QVERIFY(!backend.column(a["P"], "Deleted").toBool());
        QVERIFY(backend.column(a["P2"], "Deleted").toBool());
        QCOMPARE(entryDeleted(a["P2"]).toInt(), 1);
    }

    // A statement late in the recovery fails: the group-map entries and the
    // article states written before it are rolled back.
    void recoverFailureWritesNothing()
    {
        QString seeded;
        const Articles a = seed(backend, {}, seeded);
        QCOMPARE(seeded, QString());
        OV_ArticleDeletion deletion(backend.articles.get());
        QVERIFY(deletion.setDeleteFlag({a["P"]}).ok);
        const QStringList before = snapshot(backend);
        // Hidden after the flagging and the snapshot, so that recovery is the only operation to
        // miss the table.
        QCOMPARE(hideTable(backend, QStringLiteral("ArticlePublishState")), QString());
        const OV_ArticleOpResult result = deletion.recover(a.of({"P1", "P2"}), false);
        QCOMPARE(showTable(backend, QStringLiteral("ArticlePublishState")), QString());
        QVERIFY(!result.ok);
        // A failed write must not look like an empty selection, or the user would be told that
        // there was nothing to restore.
        QVERIFY(!result.nothingToDo);
        QVERIFY(!result.error.isEmpty());
        QCOMPARE(snapshot(backend), before);
    }
};

IV_TEST_CLASS(TestArticleDeletion)
#include "tst_article_deletion.moc"
