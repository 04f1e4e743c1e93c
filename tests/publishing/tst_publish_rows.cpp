// The rows a publication stores, written without items: value rows land as
// item rows do (texts, nulls, times, slices of the statement limit), a
// failing slice leaves no row, and a publish stores one state and one history
// row per published article with the values of the run, on SQLite in the
// order of their keys.

#include "ExportFixture.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_UuidValue.h"
#include "db/OV_NativeRows.h"
#include "db/OV_TableObjectFactory.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/Orvelo_DB_Object.h"
#include "export/OV_AssortmentPublisher.h"
#include "export/OV_ExportProfileWorker.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

using PublishRowsTable = Orvelo_DB_Object<OrveloItem>;


// One history row's values after its two ids.
struct PublishRowsSample
{
    // Invalid in some rows, so that a missing id is stored and read back as well.
    QVariant articleId;
    QVariant ean;
    QVariant created;
    QVariant changed;
};

// Builds rows whose nulls and texts recur at different intervals (7, 8, 5 and 6), so that they
// meet in changing combinations. The article ids are random, hence one list must serve both ways
// of writing that are to be compared.
QList<PublishRowsSample> publishRowsSamples(int count)
{
    // Eight texts: several scripts, emoji made of more than one code point, control characters, a
    // null and an empty string, digits only, and quotes that would break a statement if the text
    // were pasted into it instead of bound.
    static const QList<QVariant> texts = {
        QStringLiteral("Größe ÄÖÜ ß"), QStringLiteral("🛠️ Werkzeug 👍🏽"), QStringLiteral("中文 日本語 한국어"),
        QStringLiteral("tab\there\nline"), QString(), QStringLiteral(""), QStringLiteral("4006381333931"),
        QStringLiteral("'; DROP TABLE x; --")};
    // Two seconds before midnight on a leap day, so the rows soon cross a date: i = 2 gives
    // 2024-03-01 00:00:00.123.
    const QDateTime base(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    QList<PublishRowsSample> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        PublishRowsSample s;
        // Null for i = 3, 10, 17 and so on.
        s.articleId = i % 7 == 3 ? QVariant() : QVariant(QUuid::createUuid());
        s.ean = texts.at(i % texts.size());
        // Null for i = 4, 9, 14 and so on, here as a QVariant without any value.
        s.created = i % 5 == 4 ? QVariant() : QVariant(base.addSecs(i));
        // For i = 1, 7, 13 and so on the variant holds an invalid QDateTime, a different kind of
        // "no time" than the empty variant used for the creation time. The other rows step back 7
        // ms each, so the milliseconds differ: i = 2 gives 23:59:58.109.
        s.changed = i % 6 == 1 ? QVariant(QDateTime()) : QVariant(base.addMSecs(-qint64(i) * 7));
        rows.append(s);
    }
    return rows;
}

// Each test works on newly seeded rows from init(), so the absolute row counts it checks start
// from empty publishing tables. The first tests call the row-writing methods of the table object
// directly; the last one runs a whole publication and checks what it stored. Database errors
// travel as texts, where an empty one means success.
class TestPublishRows : public QObject
{
    Q_OBJECT

    ExportDb m_db;
    // Outcome of the one-time setup; init() checks it before each test uses the database.
    QString m_problem;

    // Starts with a space so that it can be appended to a statement. It holds one placeholder, for
    // which the caller must bind a value.
    QString where(const QString &column) const { return QStringLiteral(" WHERE ") + m_db.quote(column) + QStringLiteral(" = ?"); }

    // Makes an action for history rows to belong to. The id is chosen here and written to the
    // caller's variable before the insert, so it is set even when the returned error text is not
    // empty.
    QString addAction(QUuid *id)
    {
        *id = QUuid::createUuid();
        return m_db.insertRow(QStringLiteral("PublishingActions"),
                              {{QStringLiteral("Id"), m_db.sqlValue(*id)}, {QStringLiteral("ChannelId"), m_db.sqlValue(m_db.channelId)},
                               {QStringLiteral("State"), QStringLiteral("Pending")}});
    }

    // The history rows of an action as sortable texts (ids left out).
    QStringList historyTexts(const QUuid &actionId, QString *problem)
    {
        // Turns each row into one line of text, so that two actions can be compared as plain
        // lists. On a failed query the list is empty and the problem text is set; callers check
        // that text first.
        QSqlQuery q(m_db.connection.database());
        q.prepare(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5")
                      .arg(m_db.quote(QStringLiteral("ArticleId")), m_db.quote(QStringLiteral("EAN")),
                           m_db.quote(QStringLiteral("CreateDate")), m_db.quote(QStringLiteral("LastUpdatedDate")),
                           m_db.quote(QStringLiteral("PublishHistoryArticles")))
                  + where(QStringLiteral("PublishingActionId")));
        q.addBindValue(m_db.sqlValue(actionId));
        if (!q.exec()) {
            *problem = q.lastError().text();
            return {};
        }
        QStringList out;
        while (q.next()) {
            const QUuid article = OV_UuidValue::read(q.value(0));
            // Nulls are written as a mark of their own, so a null and an empty EAN stay apart. The
            // fifth part is the length of the EAN, which shows differences that are hard to see in
            // print.
            out.append(QStringLiteral("%1|%2|%3|%4|%5")
                           .arg(article.toString(), q.value(1).isNull() ? QStringLiteral("<null>") : q.value(1).toString(),
                                q.value(2).isNull() ? QStringLiteral("<null>")
                                                    : q.value(2).toDateTime().toString(Qt::ISODateWithMs),
                                q.value(3).isNull() ? QStringLiteral("<null>")
                                                    : q.value(3).toDateTime().toString(Qt::ISODateWithMs))
                           .arg(q.value(1).toString().size()));
        }
        // The query names no order, so the rows are sorted here to make the two lists comparable.
        out.sort();
        return out;
    }

    // A column's ids in the order SQLite stored the rows.
    QList<QUuid> idsInStoredOrder(const QString &table, const QString &column)
    {
        // Works on SQLite only, whose rowid grows with each insert into these tables. A failed
        // query gives an empty list, which the callers catch by comparing its size with the
        // article count.
        QSqlQuery q(m_db.connection.database());
        QList<QUuid> ids;
        if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(m_db.quote(column), m_db.quote(table))))
            return ids;
        while (q.next())
            ids.append(OV_UuidValue::read(q.value(0)));
        return ids;
    }

    // A new table object for each call, so no test inherits a statement or an error from another.
    std::unique_ptr<PublishRowsTable> publishStateTable()
    {
        return OV_TableObjectFactory::itemTable(QStringLiteral("ArticlePublishState"), m_db.connection);
    }
    // Keeps the order of the pool; the tests rely on positions in this list.
    QList<QUuid> poolArticleIds() const
    {
        QList<QUuid> ids;
        for (const auto &a : std::as_const(m_db.data.pool))
            ids.append(a.id);
        return ids;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("pubrows"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QVERIFY(m_db.freshFolders());
        // The publication test seeds again when it needs more than these 12 articles.
        const QString error = m_db.seed(12);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void cleanupTestCase() { m_db.tearDown(); }

    // The same rows through items and as values read back alike; the
    // largest case takes two full statements (one prepared statement used
    // twice) and a shorter last one.
    void valueRowsLandAsItemRows_data()
    {
        QTest::addColumn<int>("extra");
        QTest::addColumn<int>("fullStatements");
        QTest::newRow("one row") << 1 << 0;
        // With 17 rows, i runs from 0 to 16, which covers all eight texts and each kind of null at
        // least twice.
        QTest::newRow("every kind of value") << 17 << 0;
        // Two full statements and seven rows more; the real count follows from the statement size
        // worked out in the test.
        QTest::newRow("three statements") << 7 << 2;
    }
    void valueRowsLandAsItemRows()
    {
        QFETCH(int, extra);
        QFETCH(int, fullStatements);
        std::unique_ptr<PublishRowsTable> table =
            OV_TableObjectFactory::itemTable(QStringLiteral("PublishHistoryArticles"), m_db.connection);
        QVERIFY(table);
        const OV_TableDef def = table->tableDef();
        const QList<int> ids{def.fieldId(QStringLiteral("Id")), def.fieldId(QStringLiteral("PublishingActionId")),
                             def.fieldId(QStringLiteral("ArticleId")), def.fieldId(QStringLiteral("EAN")),
                             def.fieldId(QStringLiteral("CreateDate")), def.fieldId(QStringLiteral("LastUpdatedDate"))};
        // A field id of 0 means that the table has no such column.
        for (int id : ids)
            QVERIFY(id != 0);
        // The smaller of two limits counts: what the table object allows for this number of
        // columns, and the fixed maximum for value rows. The test derives the slice size this way
        // so that its row count falls where it intends.
        const int perStatement = qMin(table->rowsPerStatement(int(ids.size())), Orvelo_DB_BaseObject::rowsPerValueStatement);
        // If a statement took 100 rows, the largest case would write 2 * 100 + 7 = 207.
        const int count = fullStatements * perStatement + extra;
        const QList<PublishRowsSample> samples = publishRowsSamples(count);

        // Both ways write into the same table; the separate actions are what tells their rows
        // apart afterwards.
        QUuid itemAction;
        QUuid valueAction;
        QString error = addAction(&itemAction);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = addAction(&valueAction);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        QList<OrveloItem> items;
        for (const PublishRowsSample &s : samples) {
            OrveloItem row;
            // The item needs its data definition before the field ids can mean columns of this
            // table.
            row.setDataDef(def.dataDefId());
            row.setValue(ids.at(0), QUuid::createUuid());
            row.setValue(ids.at(1), itemAction);
            row.setValue(ids.at(2), s.articleId);
            row.setValue(ids.at(3), s.ean);
            row.setValue(ids.at(4), s.created);
            row.setValue(ids.at(5), s.changed);
            items.append(row);
        }
        QVERIFY2(table->insertMulti(items), qPrintable(table->lastError()));
        // The columns in an order of their own: the values follow them.
        const QList<int> shuffled{ids.at(4), ids.at(2), ids.at(0), ids.at(5), ids.at(1), ids.at(3)};
        // The callback is asked for row i and fills one slot per entry of the column list, in that
        // list's order: v[0] belongs to ids.at(4), the creation date, and v[2] to ids.at(0), the
        // row's own id. A changed list needs the same change here.
        const bool ok = table->insertValueRows(shuffled, count, [&](qsizetype i, QVariant *v) {
            const PublishRowsSample &s = samples.at(i);
            v[0] = s.created;
            v[1] = s.articleId;
            v[2] = QUuid::createUuid();
            v[3] = s.changed;
            v[4] = valueAction;
            v[5] = s.ean;
        });
        QVERIFY2(ok, qPrintable(table->lastError()));

        QString problem;
        const QStringList fromItems = historyTexts(itemAction, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QStringList fromValues = historyTexts(valueAction, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Checked first, since two empty lists would also be equal.
        QCOMPARE(fromItems.size(), count);
        QCOMPARE(fromValues, fromItems);
        // Counts the whole table, so rows that landed under neither action would show as well.
        QCOMPARE(m_db.count(QStringLiteral("PublishHistoryArticles")), 2 * count);
    }

    // A statement that fails (a key twice, in the last slice) or columns
    // the table lacks: an error, and not one row of any slice stays.
    void failingValueRowsLeaveNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("key twice in the last slice") << QStringLiteral("duplicate");
        QTest::newRow("column of another table") << QStringLiteral("column");
        QTest::newRow("a column twice") << QStringLiteral("twice");
    }
    void failingValueRowsLeaveNothing()
    {
        QFETCH(QString, fault);
        std::unique_ptr<PublishRowsTable> table =
            OV_TableObjectFactory::itemTable(QStringLiteral("PublishHistoryArticles"), m_db.connection);
        QVERIFY(table);
        const OV_TableDef def = table->tableDef();
        QList<int> ids{def.fieldId(QStringLiteral("Id")), def.fieldId(QStringLiteral("PublishingActionId")),
                       def.fieldId(QStringLiteral("EAN"))};
        // A field id the table does not have; it is appended last, so the slots of the first three
        // columns stay the same.
        if (fault == QStringLiteral("column"))
            ids.append(987654);
        // Names the EAN column a second time, as the fourth entry.
        if (fault == QStringLiteral("twice"))
            ids.append(ids.at(2));
        QUuid action;
        const QString error = addAction(&action);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Worked out after the extra column was added, because the number of columns affects how
        // many rows fit into one statement.
        const int perStatement = qMin(table->rowsPerStatement(int(ids.size())), Orvelo_DB_BaseObject::rowsPerValueStatement);
        // One full slice plus three rows, so there is a finished first slice whose rows have to
        // disappear again when a later one fails.
        const int count = perStatement + 3;
        const QUuid repeated = QUuid::createUuid();
        const bool ok = table->insertValueRows(ids, count, [&](qsizetype i, QVariant *v) {
            // The last two rows share one key. With three rows in the second slice, these are its
            // second and third, so the clash lies wholly inside that slice.
            v[0] = i >= count - 2 ? QVariant(repeated) : QVariant(QUuid::createUuid());
            v[1] = action;
            v[2] = QStringLiteral("Ä%1✓").arg(i);
            // Fills the slot of an added column; with three columns the loop does not run.
            for (qsizetype c = 3; c < ids.size(); ++c)
                v[c] = QStringLiteral("x");
        });
        QVERIFY(!ok);
        // The failure must also leave a text behind, not just return false.
        QVERIFY(!table->lastError().isEmpty());
        // Zero, not the size of the first slice: the slices of one call stand or fall together.
        QCOMPARE(m_db.count(QStringLiteral("PublishHistoryArticles")), 0);
    }

    // A key twice fails alike whether SQLite prepared the statement itself
    // or Qt's driver did: the same error text and kind; the table object's
    // held statement then stores the next rows of the same size.
    void failedRunsReportAsQtsDriver()
    {
        // One table object serves both rounds and all four inserts, so that a statement it holds
        // is used again after a failure.
        std::unique_ptr<PublishRowsTable> table =
            OV_TableObjectFactory::itemTable(QStringLiteral("PublishHistoryArticles"), m_db.connection);
        QVERIFY(table);
        const OV_TableDef def = table->tableDef();
        const QList<int> ids{def.fieldId(QStringLiteral("Id")), def.fieldId(QStringLiteral("PublishingActionId")),
                             def.fieldId(QStringLiteral("EAN"))};
        QUuid action;
        const QString error = addAction(&action);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QUuid repeated = QUuid::createUuid();
        QStringList errors;
        // The order matters for the counts below: the native round runs first and leaves three
        // rows for the second.
        for (const bool native : {true, false}) {
            OV_NativeRows::setAllowed(native);
            // The switch is global, and a failing check returns from the test at once. The guard
            // turns native rows on again in that case too, so later tests are not affected.
            const auto allow = qScopeGuard([] { OV_NativeRows::setAllowed(true); });
            // With twice set, rows 1 and 2 get the same key while row 0 gets one of its own;
            // otherwise all three keys are new. Both forms write three rows, so they need a
            // statement of the same size.
            const auto insert = [&](bool twice) {
                return table->insertValueRows(ids, 3, [&](qsizetype i, QVariant *v) {
                    v[0] = twice && i > 0 ? repeated : QUuid::createUuid();
                    v[1] = action;
                    v[2] = QStringLiteral("E%1").arg(i);
                });
            };
            QVERIFY(!insert(true));
            // Callers can tell a key clash from other failures by this kind, without reading the
            // text.
            QCOMPARE(table->errorKind(), int(Orvelo_DB_BaseObject::DuplicateKey));
            errors.append(table->lastError());
            // The failed insert adds nothing: still 0 rows in the first round, and in the second
            // the 3 that the first round stored.
            QCOMPARE(m_db.count(QStringLiteral("PublishHistoryArticles")), native ? 0 : 3);
            // Directly after the failure, on the same object: the held statement has to be usable
            // again.
            QVERIFY2(insert(false), qPrintable(table->lastError()));
            QCOMPARE(m_db.count(QStringLiteral("PublishHistoryArticles")), native ? 3 : 6);
        }
        // One text from each round; they must match word for word.
        QCOMPARE(errors.at(0), errors.at(1));
    }

    // Rows for keys found in another table: one per found key with the
    // given values (texts, times with milliseconds, nulls), none for a key
    // that is not there; a column the table lacks is an error and writes
    // nothing.
    void rowsForKeys_data()
    {
        QTest::addColumn<int>("unknownKeys");
        QTest::addColumn<bool>("foreignColumn");
        QTest::newRow("every key found") << 0 << false;
        QTest::newRow("three keys not there") << 3 << false;
        QTest::newRow("a column of another table") << 0 << true;
    }
    void rowsForKeys()
    {
        QFETCH(int, unknownKeys);
        QFETCH(bool, foreignColumn);
        std::unique_ptr<PublishRowsTable> table = publishStateTable();
        QVERIFY(table);
        const OV_TableDef def = table->tableDef();
        // An unknown name would give the field id 0.
        const auto field = [&def](const char *name) { return def.fieldId(QString::fromLatin1(name)); };
        QList<QUuid> keys = poolArticleIds();
        // Taken before unknown keys are mixed in; this is the number of rows that should arrive.
        const int known = int(keys.size());
        // Puts the unknown keys at positions 0, 2 and 4, between known ones. Each insert lies
        // behind the earlier ones, so these positions stay true and are used again at the end of
        // the test.
        for (int i = 0; i < unknownKeys; ++i)
            keys.insert(i * 2, QUuid::createUuid());
        const QDateTime when(QDate(2026, 2, 28), QTime(23, 59, 58, 789));
        QList<int> ids{field("ChannelId"), field("AssortmentId"), field("PublishAction"), field("PublishDate"),
                       field("ResponseMessage"), field("MediaPublishDate")};
        // One value per column of the list above, in the same order. The last one is a null that
        // still carries the type of a date and time.
        QVariantList values{m_db.channelId, m_db.data.poolAssortmentId, 30, when, QStringLiteral("Größe 🛠️ 中文\t'x'"),
                            QVariant(QMetaType(QMetaType::QDateTime))};
        if (foreignColumn) {
            ids.append(987654);
            values.append(1);
        }
        // The first argument is the column that receives the key; the table and column after it
        // say where the key must be found. The values are the same for all rows, so only the key
        // differs between them.
        const bool ok = table->insertForKeys(field("ArticleId"), QStringLiteral("Article"), QStringLiteral("Id"), ids,
                                             values, keys);
        if (foreignColumn) {
            QVERIFY(!ok);
            QVERIFY(!table->lastError().isEmpty());
            QCOMPARE(m_db.count(QStringLiteral("ArticlePublishState")), 0);
            return;
        }
        QVERIFY2(ok, qPrintable(table->lastError()));
        // Compared with the known keys, not with the length of the list passed in: an unknown key
        // is skipped without making the call fail.
        QCOMPARE(m_db.count(QStringLiteral("ArticlePublishState")), known);
        QSqlQuery q(m_db.connection.database());
        QVERIFY(q.exec(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7")
                           .arg(m_db.quote(QStringLiteral("ArticleId")), m_db.quote(QStringLiteral("ChannelId")),
                                m_db.quote(QStringLiteral("PublishAction")), m_db.quote(QStringLiteral("PublishDate")),
                                m_db.quote(QStringLiteral("ResponseMessage")), m_db.quote(QStringLiteral("MediaPublishDate")),
                                m_db.quote(QStringLiteral("ArticlePublishState")))));
        QSet<QUuid> seen;
        while (q.next()) {
            seen.insert(OV_UuidValue::read(q.value(0)));
            QCOMPARE(OV_UuidValue::read(q.value(1)), m_db.channelId);
            QCOMPARE(q.value(2).toInt(), 30);
            QCOMPARE(q.value(3).toDateTime(), when);
            // Compared with the text handed in, so the emoji, the tab and the quotes must come
            // back unchanged.
            QCOMPARE(q.value(4).toString(), values.at(4).toString());
            QVERIFY(q.value(5).isNull());
        }
        // As many different ids as rows expected, so no key was stored twice.
        QCOMPARE(int(seen.size()), known);
        for (int i = 0; i < unknownKeys; ++i)
            QVERIFY(!seen.contains(keys.at(i * 2)));
    }

    // Slices of one size on one table object (as an export hands them over)
    // each store their own values.
    void rowsForKeysInSlices()
    {
        std::unique_ptr<PublishRowsTable> table = publishStateTable();
        QVERIFY(table);
        const OV_TableDef def = table->tableDef();
        const auto field = [&def](const char *name) { return def.fieldId(QString::fromLatin1(name)); };
        QList<QUuid> keys = poolArticleIds();
        // Rounded down, so that both slices have exactly the same size. With 13 keys each would
        // take 6 and the last key would stay out.
        const qsizetype half = keys.size() / 2;
        QVERIFY(half > 1);
        const QList<int> ids{field("ChannelId"), field("AssortmentId"), field("PublishAction"), field("ResponseMessage")};
        // Remembers for each key which action its slice wrote; the rows are checked against it
        // below, whatever order they come back in.
        QHash<QUuid, int> actionOf;
        for (int slice = 0; slice < 2; ++slice) {
            // Two different actions and texts, so values left over from the first slice would be
            // noticed in the second.
            const int action = slice == 0 ? 30 : 20;
            // The slices do not overlap: the first takes positions 0 to half - 1, the second half
            // to 2 * half - 1.
            const QList<QUuid> part = keys.mid(slice * half, half);
            for (const QUuid &k : part)
                actionOf.insert(k, action);
            const bool ok = table->insertForKeys(field("ArticleId"), QStringLiteral("Article"), QStringLiteral("Id"), ids,
                                                 {m_db.channelId, m_db.data.poolAssortmentId, action,
                                                  QStringLiteral("slice %1").arg(slice)},
                                                 part);
            QVERIFY2(ok, qPrintable(table->lastError()));
        }
        QSqlQuery q(m_db.connection.database());
        QVERIFY(q.exec(QStringLiteral("SELECT %1, %2, %3 FROM %4")
                           .arg(m_db.quote(QStringLiteral("ArticleId")), m_db.quote(QStringLiteral("PublishAction")),
                                m_db.quote(QStringLiteral("ResponseMessage")),
                                m_db.quote(QStringLiteral("ArticlePublishState")))));
        int rows = 0;
        while (q.next()) {
            ++rows;
            // An id that was never handed over gives 0, which matches neither action and fails the
            // next check.
            const int action = actionOf.value(OV_UuidValue::read(q.value(0)));
            QCOMPARE(q.value(1).toInt(), action);
            // The action leads back to the slice number, which is part of the stored text.
            QCOMPARE(q.value(2).toString(), QStringLiteral("slice %1").arg(action == 30 ? 0 : 1));
        }
        // Twice the half, not the number of keys, because an odd last key was never passed on.
        QCOMPARE(rows, int(2 * half));
    }

    // A publication stores per published article one state (this channel
    // and assortment, the action by the deletion mark, one date for all)
    // and one history row of its own id with the article's EAN, whether the
    // rows are stored by the publish step or batch by batch while the file
    // is written; the action counts every article, each one is flagged.
    void publishStoresOneStateAndHistoryRowPerArticle_data()
    {
        QTest::addColumn<bool>("whileWritten");
        QTest::addColumn<int>("articleCount");
        QTest::newRow("by the publish step") << false << 12;
        // One slice and 250 articles more, so the work has to be split.
        QTest::newRow("by the publish step, two batches") << false << OV_ExportProfileWorker::DetailSlice + 250;
        QTest::newRow("while written, one batch") << true << 12;
        QTest::newRow("while written, two batches") << true << OV_ExportProfileWorker::DetailSlice + 250;
    }
    void publishStoresOneStateAndHistoryRowPerArticle()
    {
        QFETCH(bool, whileWritten);
        QFETCH(int, articleCount);
        // init() has already seeded 12 articles; only the larger cases need new data.
        if (articleCount != 12) {
            const QString error = m_db.seed(articleCount);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        OV_AssortmentPublisher publisher;
        const PublisherOutcome outcome(publisher);
        m_db.preparePublisher(publisher);
        // Not const: the same job object goes through all steps, and its article count is read
        // afterwards.
        OV_PublishSettings job = m_db.poolPublishJob();
        if (whileWritten) {
            // Writes the file and publishes in a single call, with its own result object that
            // carries the error text.
            const OV_Result<> published = publisher.runAndPublish(job);
            QVERIFY2(published, qPrintable(published.errorMessage()));
        } else {
            // Here the two steps are separate calls. run() has to come first, as publish() works
            // on the same job after it.
            QVERIFY2(publisher.run(job), qPrintable(outcome.text()));
            QVERIFY2(publisher.publish(job), qPrintable(outcome.text()));
        }
        // The pool can hold more articles than were asked for, so the checks below use the count
        // in the job and not the one of the data row.
        QVERIFY(job.articleCount >= articleCount);
        QCOMPARE(ExportDb::filesIn(m_db.cookieFolder()).size(), 1);
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions")), 1);
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT %1 FROM %2").arg(m_db.quote(QStringLiteral("ArticleCount")),
                                                                     m_db.quote(QStringLiteral("PublishingActions"))))
                     .toInt(),
                 job.articleCount);
        // Counts the articles flagged as published, which shows that the flag reached as many
        // articles as the action reports.
        QCOMPARE(m_db.count(QStringLiteral("Article"), QStringLiteral(" WHERE ") + m_db.quote(QStringLiteral("Published")) + QStringLiteral(" = ?"),
                            {true}),
                 job.articleCount);

        QSqlQuery q(m_db.connection.database());
        // One arg() call takes at most nine texts, so the tenth placeholder is filled by a second
        // call. The join brings in the article's deletion mark and EAN, against which the stored
        // state is checked.
        QVERIFY(q.prepare(QStringLiteral("SELECT s.%1, s.%2, s.%3, s.%4, s.%5, a.%6, a.%7 FROM %8 s INNER JOIN %9 a ON a.%10 = s.%1")
                              .arg(m_db.quote(QStringLiteral("ArticleId")), m_db.quote(QStringLiteral("ChannelId")),
                                   m_db.quote(QStringLiteral("AssortmentId")), m_db.quote(QStringLiteral("PublishAction")),
                                   m_db.quote(QStringLiteral("PublishDate")), m_db.quote(QStringLiteral("Deleted")),
                                   m_db.quote(QStringLiteral("EAN")), m_db.quote(QStringLiteral("ArticlePublishState")),
                                   m_db.quote(QStringLiteral("Article")))
                              .arg(m_db.quote(QStringLiteral("Id")))));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QHash<QUuid, QString> eanById;
        QSet<QDateTime> dates;
        while (q.next()) {
            const QUuid article = OV_UuidValue::read(q.value(0));
            QVERIFY(!article.isNull());
            // A second state for the same article would stop the test here.
            QVERIFY(!eanById.contains(article));
            // The EAN comes from the article table and is the reference for the history rows
            // further down.
            eanById.insert(article, q.value(6).toString());
            QCOMPARE(OV_UuidValue::read(q.value(1)), m_db.channelId);
            QCOMPARE(OV_UuidValue::read(q.value(2)), m_db.data.poolAssortmentId);
            // A deleted article must be stored with action 30, any other with 20.
            QCOMPARE(q.value(3).toInt(), q.value(5).toBool() ? 30 : 20);
            QVERIFY(q.value(4).toDateTime().isValid());
            // Equal times fall together in the set, so its size tells how many different dates
            // were stored.
            dates.insert(q.value(4).toDateTime());
        }
        QCOMPARE(int(eanById.size()), job.articleCount);
        // The join above drops states without an article. Counting the table alone shows that
        // there were none.
        QCOMPARE(m_db.count(QStringLiteral("ArticlePublishState")), job.articleCount);
        QCOMPARE(int(dates.size()), 1);

        // Reads without a condition, which is enough because the test has already checked that
        // there is exactly one action.
        const QUuid actionId = OV_UuidValue::read(m_db.scalar(QStringLiteral("SELECT %1 FROM %2")
                                                                  .arg(m_db.quote(QStringLiteral("Id")),
                                                                       m_db.quote(QStringLiteral("PublishingActions")))));
        QVERIFY(!actionId.isNull());
        QSqlQuery h(m_db.connection.database());
        QVERIFY(h.prepare(QStringLiteral("SELECT %1, %2, %3 FROM %4")
                              .arg(m_db.quote(QStringLiteral("Id")), m_db.quote(QStringLiteral("ArticleId")),
                                   m_db.quote(QStringLiteral("EAN")), m_db.quote(QStringLiteral("PublishHistoryArticles")))
                          + where(QStringLiteral("PublishingActionId"))));
        h.addBindValue(m_db.sqlValue(actionId));
        QVERIFY2(h.exec(), qPrintable(h.lastError().text()));
        QSet<QUuid> rowIds;
        QSet<QUuid> articles;
        while (h.next()) {
            const QUuid rowId = OV_UuidValue::read(h.value(0));
            // The row's own id must be set; the set below then shows that no id repeats.
            QVERIFY(!rowId.isNull());
            rowIds.insert(rowId);
            const QUuid article = OV_UuidValue::read(h.value(1));
            // Each history row must belong to an article that also got a state.
            QVERIFY2(eanById.contains(article), qPrintable(article.toString()));
            QCOMPARE(h.value(2).toString(), eanById.value(article));
            articles.insert(article);
        }
        QCOMPARE(int(rowIds.size()), job.articleCount);
        // Together with the check in the loop this makes the articles of the history the same set
        // as those of the states.
        QCOMPARE(int(articles.size()), job.articleCount);

        // SQLite keeps the rows in the order they went in: the states in
        // their articles' order, and a slice's history rows in their ids'.
        if (m_db.connection.dialectKind() != OV_SqlDialect::Sqlite)
            return;
        const QList<QUuid> states = idsInStoredOrder(QStringLiteral("ArticlePublishState"), QStringLiteral("ArticleId"));
        QCOMPARE(states.size(), job.articleCount);
        // Sorted over the whole table, so in the larger cases the order also has to hold from one
        // batch to the next.
        QVERIFY(std::is_sorted(states.cbegin(), states.cend()));
        if (whileWritten)
            return;
        // Checked only for the separate publish step. Rows stored while the file is written are in
        // order within their slice only, so the whole table need not be sorted there.
        const QList<QUuid> history = idsInStoredOrder(QStringLiteral("PublishHistoryArticles"), QStringLiteral("Id"));
        QCOMPARE(history.size(), job.articleCount);
        QVERIFY(std::is_sorted(history.cbegin(), history.cend()));
    }
};

} // namespace

// Stands outside the unnamed namespace; the class is still visible here because this is the same
// source file.
IV_TEST_CLASS(TestPublishRows)
#include "tst_publish_rows.moc"
