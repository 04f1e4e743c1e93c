// The article flags model on the run's back end: the check boxes follow the
// current article's "ArticleXFlag" rows; ticking and clearing write and
// delete them at once, and a refused write leaves the check mark as it was.

#include "ModelTestTables.h"
#include "TestMain.h"

#include "models/OV_UiFlagsModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace ModelTestTables;

namespace {

// The id is random, so a test can refer to a flag only through the entry kept in the list.
OV_FlagEntry flag(const QString &text)
{
    OV_FlagEntry entry;
    entry.setId(QUuid::createUuid());
    entry.setValue(OV_FlagEntry::FieldFlag, text);
    entry.setValue(OV_FlagEntry::FieldActive, true);
    return entry;
}

} // namespace

// The tables, the flag entries and the article id are made once and shared by the tests; only the
// table contents are emptied before each one. A test must not change the entries, since the row
// numbers used elsewhere depend on their order.
class TestFlagsModel : public QObject
{
    Q_OBJECT
    Database database;
    // Keeps the outcome of setUp, because init has to look at it before each test and not just
    // once.
    QString problem;
    QList<OV_FlagEntry> entries;
    QUuid article;

    // The entries alone do not refresh the rows, as storedEntriesWin shows. The closing setItems
    // call does, and its empty list is ignored in favour of the stored entries.
    void setUpModel(OV_UiFlagsModel &model)
    {
        model.setArticleFlagTable(database.flags.get());
        model.setFlagEntriesFromSignal(entries);
        model.setItems({});
    }
    // Writes through the table and past the model, so the tests call it before they make the
    // article current.
    bool storeFlag(const QUuid &articleId, const QUuid &flagId)
    {
        OrveloItem link;
        link.setValue(OV_UiFlagsModel::FieldArticleId, articleId);
        link.setValue(OV_UiFlagsModel::FieldFlagId, flagId);
        return database.flags->insertItem(link);
    }
    // Valid as long as the model lists the entries in the order they were given, so that a model
    // row is also a position in the list.
    QUuid flagId(int row) const { return entries.at(row).value(OV_FlagEntry::FieldId).toUuid(); }

private Q_SLOTS:
    void initTestCase()
    {
        problem = database.setUp(QStringLiteral("flg"));
        entries = {flag("Sonderangebot"), flag("新品"), flag("🔥 hot"), flag("Ölfrei"), flag("RTL ‏עברית")};
        article = QUuid::createUuid();
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        database.clear();
    }
    void cleanupTestCase() { database.tearDown(); }

    void checkMarksFollowTheArticle()
    {
        OV_UiFlagsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        setUpModel(model);
        QVERIFY(storeFlag(article, flagId(1)));
        QVERIFY(storeFlag(article, flagId(3)));
        // A flag of another article, which must not show up as a tick in row 0.
        QVERIFY(storeFlag(QUuid::createUuid(), flagId(0)));

        // With a null article no box is ticked, although the table holds three rows at this point.
        model.setCurrentArticleId(QUuid());
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.data(model.index(row, 0), Qt::CheckStateRole), QVariant(int(Qt::Unchecked)));
        model.setCurrentArticleId(article);
        QList<int> checked;
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.data(model.index(row, 0), Qt::CheckStateRole).toInt() == Qt::Checked)
                checked.append(row);
        }
        QCOMPARE(checked, (QList<int>{1, 3}));
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("新品"));
        // The check column shows its box only; the value stays in the edit role.
        QCOMPARE(model.data(model.index(1, 0)), QVariant());
        QCOMPARE(model.data(model.index(1, 0), Qt::EditRole), QVariant(true));
        // An exact comparison: the check column can be ticked but is neither selectable nor
        // editable as text.
        QCOMPARE(model.flags(model.index(0, 0)), Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    }

    // Ticking writes one row and clearing deletes it; ticking a flag that is
    // already set writes nothing; without an article nothing is written.
    void tickAndClear_data()
    {
        QTest::addColumn<bool>("withArticle");
        QTest::addColumn<bool>("preset");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("tick") << true << false << true << true << 1 << 1;
        QTest::newRow("clear") << true << true << false << true << 1 << 0;
        // Asking for the state a flag already has is a success, yet it neither emits flagChanged
        // nor writes: true with 0 changes.
        QTest::newRow("tick a set flag") << true << true << true << true << 0 << 1;
        QTest::newRow("clear a clear flag") << true << false << false << true << 0 << 0;
        // The one case that reports false, since there is no article the row could belong to.
        QTest::newRow("tick without article") << false << false << true << false << 0 << 0;
    }
    void tickAndClear()
    {
        QFETCH(bool, withArticle);
        QFETCH(bool, preset);
        QFETCH(bool, tick);
        QFETCH(bool, result);
        QFETCH(int, changes);
        QFETCH(int, rowsAfter);
        OV_UiFlagsModel model;
        setUpModel(model);
        if (preset)
            QVERIFY(storeFlag(article, flagId(2)));
        model.setCurrentArticleId(withArticle ? article : QUuid());
        // Connected after the article is set, so only signals caused by setData are counted.
        QSignalSpy changed(&model, &OV_UiFlagsModel::flagChanged);
        QCOMPARE(model.setData(model.index(2, 0), tick ? int(Qt::Checked) : int(Qt::Unchecked), Qt::CheckStateRole),
                 result);
        QCOMPARE(changed.count(), changes);
        QCOMPARE(database.countFlags(), rowsAfter);
        QCOMPARE(model.data(model.index(2, 0), Qt::CheckStateRole).toInt() == Qt::Checked, rowsAfter == 1 && withArticle);
        // The box reacts to the check state role only; the same value sent under the edit role is
        // refused.
        QVERIFY(!model.setData(model.index(2, 0), int(Qt::Checked), Qt::EditRole));
    }

    // A write the table refuses leaves the check mark and reports false.
    void refusedWritesKeepTheCheckMark_data()
    {
        QTest::addColumn<bool>("preset");
        QTest::newRow("tick refused") << false;
        QTest::newRow("clear refused") << true;
    }
    void refusedWritesKeepTheCheckMark()
    {
        QFETCH(bool, preset);
        OV_UiFlagsModel model;
        setUpModel(model);
        if (preset)
            QVERIFY(storeFlag(article, flagId(0)));
        model.setCurrentArticleId(article);
        // This table is never created in the database, so an insert and a delete both fail there.
        // It uses the working connection, which leaves the missing table as the sole cause.
        ArticleFlagTable missing(QStringLiteral("TstNoSuchFlagTable"));
        missing.setConnection(database.connection);
        // Swapped in after the article was made current, so the marks still come from the real
        // table: with preset, row 0 starts out ticked and the attempt is to clear it.
        model.setArticleFlagTable(&missing);
        QSignalSpy changed(&model, &OV_UiFlagsModel::flagChanged);
        QVERIFY(!model.setData(model.index(0, 0), preset ? int(Qt::Unchecked) : int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.data(model.index(0, 0), Qt::CheckStateRole).toInt() == Qt::Checked, preset);
        // Counts in the real table, which must be just as it was before the attempt.
        QCOMPARE(database.countFlags(), preset ? 1 : 0);
        // The model keeps a plain pointer, and the local table is destroyed before the model is.
        // Handing back the shared table avoids leaving the model with a dangling one.
        model.setArticleFlagTable(database.flags.get());
    }

    // The stored flag entries win over the items given to setItems.
    void storedEntriesWin()
    {
        OV_UiFlagsModel model;
        model.setArticleFlagTable(database.flags.get());
        QList<OrveloItem> three;
        for (int i = 0; i < 3; ++i)
            three.append(flag(QStringLiteral("given %1").arg(i)));
        model.setItems(three);
        QCOMPARE(model.rowCount(), 3);
        // items() returns the stored entries only, so it is empty while the three given items are
        // on show.
        QVERIFY(model.items().isEmpty());
        model.setFlagEntriesFromSignal(entries);
        // Receiving the entries changes nothing visible yet; the three rows stay until items are
        // set again.
        QCOMPARE(model.rowCount(), 3);
        // The same three items are passed in, but now five stored entries exist and replace them,
        // so the count goes from 3 to 5.
        model.setItemList(three);
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.items().size(), 5);
        QCOMPARE(model.data(model.index(4, 1)).toString(), QStringLiteral("RTL ‏עברית"));
    }
};

IV_TEST_CLASS(TestFlagsModel)
#include "tst_flags_model.moc"
