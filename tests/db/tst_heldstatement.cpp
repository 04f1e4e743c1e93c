// Statements a table object keeps between calls (OV_HeldStatement): which
// texts a slot holds after a run of holds (the one used last first, the
// least recently used dropped past the depth, another connection's never
// kept), a held text running again on its own statement, a failed prepare
// held alone, and the error of a failed run.

#include "TestMain.h"

#include "db/OV_HeldStatement.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

#include <memory>

namespace {

// The texts held in slot, the one used last first.
QStringList heldTexts(const std::unique_ptr<OV_HeldStatement> &slot)
{
    // The walk follows the previous links from the front of the slot with plain pointers, so the
    // slot stays the owner and nothing is moved. An empty slot gives an empty list.
    QStringList texts;
    for (const OV_HeldStatement *at = slot.get(); at; at = at->previous.get())
        texts.append(at->sql);
    return texts;
}

// The name goes in as a quoted SQL literal, so running the statement for "a" yields one row whose
// value is a. That ties a result row to the text it came from. A name holding a single quote would
// break the statement.
QString selectOf(const QString &name)
{
    return QStringLiteral("SELECT '%1'").arg(name);
}

} // namespace

// The two connections are opened once and serve all tests, while each test starts with an empty
// slot of its own. What does outlast a test is the content of the in-memory databases.
class TestHeldStatement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        for (const QString &name : {first, second}) {
            // SQLite gives each connection to ":memory:" a database of its own, so the two
            // connections share no tables.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QStringLiteral(":memory:"));
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        }
    }
    void cleanupTestCase()
    {
        // Qt wants no query or QSqlDatabase object left on a connection when it is removed. The
        // slots and handles are locals of the tests and of initTestCase, so they are gone by now.
        for (const QString &name : {first, second})
            QSqlDatabase::removeDatabase(name);
    }

    // Each row gives the texts to hold in order, the depth, the reuse flag and the texts expected
    // afterwards, front first.
    void holdKeepsTheTextsUsedLast_data()
    {
        QTest::addColumn<QStringList>("holds");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("reuse");
        QTest::addColumn<QStringList>("held");
        QTest::newRow("two texts, two kept") << QStringList{"a", "b"} << 2 << true << QStringList{"b", "a"};
        QTest::newRow("the same text twice") << QStringList{"a", "a"} << 2 << true << QStringList{"a"};
        QTest::newRow("a held text moves to the front") << QStringList{"a", "b", "a"} << 2 << true
                                                         << QStringList{"a", "b"};
        QTest::newRow("the oldest goes past the depth") << QStringList{"a", "b", "c"} << 2 << true
                                                         << QStringList{"c", "b"};
        // After a and b the chain is b, a. Holding a again turns it into a, b, so c pushes out b
        // although a was prepared first.
        QTest::newRow("the least recently used goes") << QStringList{"a", "b", "a", "c"} << 2 << true
                                                       << QStringList{"c", "a"};
        QTest::newRow("depth one keeps the last") << QStringList{"a", "b"} << 1 << true << QStringList{"b"};
        QTest::newRow("depth three") << QStringList{"a", "b", "c", "d"} << 3 << true << QStringList{"d", "c", "b"};
        // The chain goes c, b, a, then a, c, b when a is used again, and d in front leaves b
        // beyond the depth of three.
        QTest::newRow("depth three, one used again") << QStringList{"a", "b", "c", "a", "d"} << 3 << true
                                                      << QStringList{"d", "a", "c"};
        // A depth of 4 has room for both texts, so only the reuse flag can account for the single
        // one left.
        QTest::newRow("without reuse nothing older stays") << QStringList{"a", "b", "a"} << 4 << false
                                                            << QStringList{"a"};
    }
    void holdKeepsTheTextsUsedLast()
    {
        QFETCH(QStringList, holds);
        QFETCH(int, depth);
        QFETCH(bool, reuse);
        QFETCH(QStringList, held);
        QSqlDatabase db = QSqlDatabase::database(first);
        std::unique_ptr<OV_HeldStatement> slot;
        // The statement each text was last prepared as: a held text runs on it again.
        QHash<QString, const OV_HeldStatement *> prepared;
        for (const QString &name : std::as_const(holds)) {
            const QString sql = selectOf(name);
            // This has to be asked before the hold, which puts the text into the slot in either
            // case.
            const bool wasHeld = heldTexts(slot).contains(sql);
            // A dropped statement leaves its old address in the hash, so the pointer is only
            // compared when the text was still held, and it is never dereferenced. A text not seen
            // before gives nullptr.
            const OV_HeldStatement *before = prepared.value(sql);
            QVERIFY(OV_HeldStatement::hold(slot, sql, db, reuse, depth));
            QCOMPARE(slot->sql, sql);
            QVERIFY(slot->query);
            if (wasHeld)
                QCOMPARE(slot.get(), before);
            // A text prepared anew after being dropped replaces its old entry, so the next
            // comparison is with the current statement.
            prepared.insert(sql, slot.get());
            // Running on every pass shows that a statement held from an earlier pass can be
            // executed again and gives its row afresh.
            QVERIFY2(slot->query->exec(), qPrintable(slot->query->lastError().text()));
            QVERIFY(slot->query->next());
            QCOMPARE(slot->query->value(0).toString(), name);
        }
        QStringList expected;
        for (const QString &name : std::as_const(held))
            expected.append(selectOf(name));
        QCOMPARE(heldTexts(slot), expected);
    }

    void anotherConnectionDropsTheHeldOnes()
    {
        std::unique_ptr<OV_HeldStatement> slot;
        QSqlDatabase one = QSqlDatabase::database(first);
        QSqlDatabase other = QSqlDatabase::database(second);
        // With a depth of 4 all three holds would fit, so it is the change of connection that
        // empties the chain. The third text equals one already held, which shows that the text
        // alone doesn't make a match.
        QVERIFY(OV_HeldStatement::hold(slot, selectOf("a"), one, true, 4));
        QVERIFY(OV_HeldStatement::hold(slot, selectOf("b"), one, true, 4));
        QVERIFY(OV_HeldStatement::hold(slot, selectOf("a"), other, true, 4));
        QCOMPARE(heldTexts(slot), QStringList{selectOf("a")});
        QCOMPARE(slot->connectionName, second);
        QVERIFY(slot->chainHolds(selectOf("a"), second));
        QVERIFY(!slot->chainHolds(selectOf("a"), first));
    }

    void aFailedPrepareIsHeldAlone()
    {
        std::unique_ptr<OV_HeldStatement> slot;
        QSqlDatabase db = QSqlDatabase::database(first);
        QVERIFY(OV_HeldStatement::hold(slot, selectOf("a"), db, true, 4));
        const QString broken = QStringLiteral("SELECT FROM WHERE");
        // The failed hold returns false yet leaves a statement in the slot, whose query still
        // carries the error. The good statement for "a" is dropped along the way.
        QVERIFY(!OV_HeldStatement::hold(slot, broken, db, true, 4));
        QVERIFY(slot);
        QCOMPARE(heldTexts(slot), QStringList{broken});
        QVERIFY(slot->query->lastError().isValid());
    }

    void runReportsWhatFailed_data()
    {
        QTest::addColumn<bool>("reuse");
        QTest::newRow("statements reused") << true;
        QTest::newRow("statements not reused") << false;
    }
    void runReportsWhatFailed()
    {
        QFETCH(bool, reuse);
        QSqlDatabase db = QSqlDatabase::database(first);
        QSqlQuery setUp(db);
        // The test runs once per data row on the same open connection, so the table made for the
        // first row still exists when the second begins.
        QVERIFY(setUp.exec(QStringLiteral("DROP TABLE IF EXISTS held_rows")));
        QVERIFY(setUp.exec(QStringLiteral("CREATE TABLE held_rows (k INTEGER PRIMARY KEY, v TEXT)")));
        const QString insert = QStringLiteral("INSERT INTO held_rows (k, v) VALUES (?, ?)");
        std::unique_ptr<OV_HeldStatement> slot;
        QSqlError error;
        QString failedSql;
        QVERIFY(OV_HeldStatement::run(slot, insert, {1, QStringLiteral("one")}, db, reuse, error, failedSql));
        QVERIFY(OV_HeldStatement::run(slot, insert, {2, QStringLiteral("two")}, db, reuse, error, failedSql));
        // Two good runs must leave the error unset, otherwise the check after the failing run
        // would prove nothing.
        QVERIFY(!error.isValid());
        // The same key again: the run fails and says so.
        QVERIFY(!OV_HeldStatement::run(slot, insert, {1, QStringLiteral("again")}, db, reuse, error, failedSql));
        QVERIFY(error.isValid());
        QCOMPARE(failedSql, insert);
        const QString broken = QStringLiteral("INSERT INTO no_such_table VALUES (?)");
        // The error of the key clash is cleared first, so that the next check can only be met by
        // the failure on the missing table.
        error = QSqlError();
        QVERIFY(!OV_HeldStatement::run(slot, broken, {1}, db, reuse, error, failedSql));
        QVERIFY(error.isValid());
        QCOMPARE(failedSql, broken);
        // The rows show that the refused insert changed nothing: key 1 still has "one", not
        // "again".
        QVERIFY(setUp.exec(QStringLiteral("SELECT k, v FROM held_rows ORDER BY k")));
        QStringList rows;
        while (setUp.next())
            rows.append(setUp.value(0).toString() + QLatin1Char('=') + setUp.value(1).toString());
        QCOMPARE(rows, (QStringList{"1=one", "2=two"}));
    }

private:
    // Qt registers connections by name for the whole process, so the two names must differ from
    // each other and from those of other tests in the same program.
    const QString first = QStringLiteral("tst_heldstatement_first");
    const QString second = QStringLiteral("tst_heldstatement_second");
};

IV_TEST_CLASS_BACKEND_FREE(TestHeldStatement)
#include "tst_heldstatement.moc"
