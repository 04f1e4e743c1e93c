// Reading and writing rows on the run's back end: value round trips,
// multi-row inserts beyond the bound-value limit, selects with where
// definitions, joins, paging and filters, selects by value lists, updates
// (column sets in turn, after a reconnect, on another thread's connection),
// duplicate keys and guarded deletes.

#include "DbTestTables.h"
#include "TestMain.h"

#include "core/QtCompat.h"
#include "db/OV_BoundValues.h"
#include "db/OV_SingleInsertMode.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <algorithm>

using namespace DbTestTables;

// Runs each test against a real back end held in one fixture member. Qt Test calls a _data
// function once before the rows it names, then init() before each row, so every row starts on
// cleared tables and has to insert what it reads. Most tests write through the shared articles()
// object and read back through stored(), so statements kept by that object carry over from one
// call to the next, which several tests rely on.
class TestDbRows : public QObject
{
    Q_OBJECT
    Backend backend;
    // What backend.setUp() returned. It is kept because initTestCase() runs once, while init() has
    // to look at it before each test row.
    QString problem;
    // What editAfterSessionChange does between two edits.
    enum SessionChange { Reconnect, ServerEndedSession, ColumnAdded };

    // Dereferences without a check, so it needs a backend whose setup created the table object.
    // The calls of a test share this object, so lastError() tells about the latest call made on
    // it, including the select inside stored().
    ArticleTable &articles() { return *backend.articles; }
    // Builds the items and inserts nothing; the caller passes them to the insert under test. Item
    // 7 gets the EAN "E000007", the name "n7", the price 3.5 and the stock 7. The padding to six
    // digits makes text order equal to index order, and another prefix gives a second batch whose
    // EANs don't collide with the first.
    QList<OrveloItem> insertArticles(int count, const QString &prefix = QStringLiteral("E"))
    {
        QList<OrveloItem> items;
        for (int i = 0; i < count; ++i)
            items.append(article(prefix + QString::number(i).rightJustified(6, QLatin1Char('0')),
                                 QStringLiteral("n%1").arg(i), i * 0.5, i));
        return items;
    }
    // Reads one article back through the ByEan definition. A missing row gives a default item, and
    // so does a select that failed, so a test that has to tell the two apart checks lastError()
    // right afterwards.
    OrveloItem stored(const QString &ean)
    {
        const QList<OrveloItem> rows = articles().select({ean}, ByEan);
        return rows.isEmpty() ? OrveloItem() : rows.first();
    }

private Q_SLOTS:
    void initTestCase() { problem = backend.setUp(QStringLiteral("rows")); }
    void init()
    {
        // Checked before the tables are touched, since clear() has nothing to work on when the
        // setup failed.
        IV_REQUIRE_NO_PROBLEM(problem);
        backend.clear();
        // The call hands out a reference to a setting that outlives a test. It is put back to
        // false here so that the multi-row tests start from the same mode.
        singleInsertMode() = false;
    }
    void cleanupTestCase() { backend.tearDown(); }

    // One query executed again and again with values bound in place: each
    // execution sees its own values, also after a null, and after the query
    // was prepared anew with another number of markers.
    void boundValuesReplaceTheHeldOnes_data()
    {
        // One inner list is one execution, and its length is the number of markers in the
        // statement.
        QTest::addColumn<QList<QVariantList>>("executions");
        const QVariant null;
        QTest::newRow("new texts and numbers")
            << QList<QVariantList>{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}, {QStringLiteral("c"), 3}};
        // The first marker goes from "a" to null to "c", the second from 1 to 2 to null, so both
        // directions of the change are covered on one prepared statement.
        QTest::newRow("a null after a value, a value after a null")
            << QList<QVariantList>{{QStringLiteral("a"), 1}, {null, 2}, {QStringLiteral("c"), null}};
        // Marker counts 2, 3, 3, 2: the query is prepared for the first, second and fourth list,
        // while the third reuses the statement with three markers.
        QTest::newRow("prepared anew with more markers, then fewer")
            << QList<QVariantList>{{QStringLiteral("a"), 1},
                                   {QStringLiteral("b"), 2, QStringLiteral("x")},
                                   {QStringLiteral("c"), 3, QStringLiteral("y")},
                                   {QStringLiteral("d"), 4}};
    }
    void boundValuesReplaceTheHeldOnes()
    {
        QFETCH(QList<QVariantList>, executions);
        // Declared outside the loop on purpose: the values held from the execution before are what
        // the next binding has to replace.
        QSqlQuery query(backend.db());
        const OV_SqlDriver driver(backend.connection.driverName());
        qsizetype markers = 0;
        for (const QVariantList &values : executions) {
            // Prepares anew just when the count differs. The start value 0 makes the first list
            // prepare, and lists of equal length run on the statement already there, which is the
            // case being tested.
            if (values.size() != markers) {
                QStringList text(values.size(), QStringLiteral("?"));
                // Two values give "SELECT ?,?", so the row read back consists of exactly the bound
                // values in their order.
                QVERIFY2(query.prepare(QStringLiteral("SELECT ") + text.join(QLatin1Char(','))),
                         qPrintable(query.lastError().text()));
                markers = values.size();
            }
            // A new binder for each execution, over the same query; positions count from 0.
            OV_BoundValues bound(query);
            for (qsizetype i = 0; i < values.size(); ++i)
                bound.bind(int(i), driver.bindValue(values.at(i), backend.dialect().kind()));
            QVERIFY2(query.exec() && query.next(), qPrintable(query.lastError().text()));
            for (qsizetype i = 0; i < values.size(); ++i) {
                const QVariant read = query.value(int(i));
                // The null state is compared before the text, because a null and an empty text
                // both give an empty string from toString().
                QCOMPARE(Qt5Compat::isNull(read), Qt5Compat::isNull(values.at(i)));
                // Compared as text, so it doesn't matter which type a driver reports for a bare
                // marker that has no table column behind it.
                if (!Qt5Compat::isNull(values.at(i)))
                    QCOMPARE(read.toString(), values.at(i).toString());
            }
            // Ends the open result but leaves the statement prepared and its bound values in
            // place, so the next round can execute it again with new ones.
            query.finish();
        }
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("fieldId");
        QTest::addColumn<QVariant>("value");
        // Replaces the key that article() gave the item, so the value compared afterwards is one
        // the test knows.
        const QUuid id = QUuid::createUuid();
        QTest::newRow("uuid key") << int(ArticleId) << QVariant(id);
        QTest::newRow("text") << int(ArticleName) << QVariant(QStringLiteral("Grüne Äpfel €"));
        // 1234.125 has an exact binary form (an eighth), so the test can ask for equality without
        // a tolerance.
        QTest::newRow("double") << int(ArticlePrice) << QVariant(1234.125);
        QTest::newRow("bool false") << int(ArticleActive) << QVariant(false);
        QTest::newRow("int") << int(ArticleStock) << QVariant(-17);
        // The 123 ms are the point of this row: a column or binding that keeps whole seconds would
        // return 23:59:58.000 and fail.
        QTest::newRow("date-time with ms") << int(ArticleChanged)
                                           << QVariant(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58, 123)));
        // An invalid QVariant as value; the test then takes its early exit and asks for a null
        // instead of comparing types.
        QTest::newRow("unset text reads as absent") << int(ArticleName) << QVariant();
    }
    void roundTrip()
    {
        QFETCH(int, fieldId);
        QFETCH(QVariant, value);
        OrveloItem item = article(QStringLiteral("4000000000017"));
        // Overwrites a single field of an otherwise ordinary article, so a failure points at the
        // type of that field.
        item.setValue(fieldId, value);
        QVERIFY2(articles().insertItem(item), qPrintable(articles().lastError()));
        const OrveloItem read = stored(QStringLiteral("4000000000017"));
        QVERIFY2(articles().lastError().isEmpty(), qPrintable(articles().lastError()));
        if (!value.isValid()) {
            QVERIFY(Qt5Compat::isNull(read.value(fieldId)));
            return;
        }
        // The type is checked apart from the value because QVariant compares numbers across types:
        // an int 5 equals a double 5.0, so the comparison below alone would accept a column that
        // came back with another numeric type.
        QCOMPARE(read.value(fieldId).metaType(), value.metaType());
        QCOMPARE(read.value(fieldId), value);
    }

    // Text goes through the driver's binding rule in every statement: it is
    // stored row by row and in a multi-row INSERT, found by a WHERE and by a
    // value list on it, updated, and read back unchanged; an empty text stays
    // an empty text, not a null.
    void textBinding_data()
    {
        // The EAN is varied along with the name because it is the column the WHERE and the value
        // list search by; special characters therefore have to survive as a search value as well
        // as stored data.
        QTest::addColumn<QString>("ean");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "P-1" << "plain text";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("emoji and scripts") << QStringLiteral("😀ß中文") << QStringLiteral("😀 Grüße ß 中文 עברית हिन्दी");
        QTest::newRow("control characters") << QStringLiteral("a\tb") << QStringLiteral("tab\tline\r\nend\u0001");
    }
    // Takes one text through three writes and checks each one before the next: a single insert by
    // way of updateByKey, an insertMulti of two rows, and an update of the first row.
    void textBinding()
    {
        QFETCH(QString, ean);
        QFETCH(QString, name);
        // Reads by where definition and by value list. A check that fails returns from the lambda
        // and not from the test, so by default the later steps still run, although the test is
        // recorded as failed.
        const auto checkStored = [&](const QString &key, const QString &expected) {
            const OrveloItem read = stored(key);
            QVERIFY2(articles().lastError().isEmpty(), qPrintable(articles().lastError()));
            QCOMPARE(read.value(ArticleEan).toString(), key);
            // This also tells a found row from a missing one: for an empty key, the default item
            // of stored() would pass the EAN comparison above, but its name is null.
            QVERIFY(!Qt5Compat::isNull(read.value(ArticleName)));
            QCOMPARE(read.value(ArticleName).toString(), expected);
            const QList<OrveloItem> listed = articles().selectByValues({{QStringLiteral("EAN"), {key}}}, 1, ByEan);
            QCOMPARE(listed.size(), 1);
            QCOMPARE(listed.first().value(ArticleName).toString(), expected);
        };
        OrveloItem single = article(ean, name);
        // StateNew makes updateByKey insert the item instead of looking for an existing row.
        single.setState(OrveloItem::StateNew);
        QVERIFY2(articles().updateByKey(&single, -1), qPrintable(articles().lastError()));
        checkStored(ean, name);

        // The further EANs are derived from the first, "P-1" giving "P-12" and "P-13", so the rows
        // stay distinct even when the EAN of the test row is empty.
        const QString second = ean + QStringLiteral("2");
        QVERIFY2(articles().insertMulti(1, {article(second, name), article(ean + QStringLiteral("3"), name)}),
                 qPrintable(articles().lastError()));
        checkStored(second, name);

        // Differs from the stored name even if that is empty: "plain text" becomes "plain
        // text!plain text", an empty name becomes "!".
        const QString changed = name + QStringLiteral("!") + name;
        single.changeValue(ArticleName, changed);
        QVERIFY2(articles().updateByKey(&single, -1), qPrintable(articles().lastError()));
        checkStored(ean, changed);
        // One row from the single insert and two from insertMulti; a fourth would mean the update
        // had inserted.
        QCOMPARE(backend.count(QStringLiteral("TstArticle")), 3);
    }

    // More rows than one statement may carry, in several statement sizes;
    // a caller's size beyond the limit is held to it.
    void insertMultiBeyondTheLimit_data()
    {
        QTest::addColumn<int>("rowsPerStatement");
        QTest::addColumn<int>("rows");
        // This function runs before init() can stop the test, so a failed setup may have left no
        // table object here. The 10 merely lets the rows be named in that case.
        const int perStatement = backend.articles ? articles().rowsPerInsert(-1) : 10;
        // The 0 is a mark of this test for the overload without a size. With 10 rows a statement,
        // the row count would be 23: two full statements and a rest of three.
        QTest::newRow("dialect size, two statements and a rest") << 0 << 2 * perStatement + 3;
        QTest::newRow("all in one, beyond the server's limit") << -1 << 40000;
        QTest::newRow("caller's size beyond the limit") << 100000 << 40000;
        // Five rows in twos run as 2, 2 and 1. The test then adds six rows in threes on the same
        // object, which must not pick up a statement made for two.
        QTest::newRow("two then three rows: no stale statement") << 2 << 5;
    }
    void insertMultiBeyondTheLimit()
    {
        QFETCH(int, rowsPerStatement);
        QFETCH(int, rows);
        QCOMPARE(articles().rowsPerInsert(-1), articles().rowsPerStatement(8));
        const QList<OrveloItem> items = insertArticles(rows);
        // The overload without a size leaves the choice to the table object; the other one passes
        // on the caller's wish, which may be -1 or far above the limit.
        const bool ok = rowsPerStatement == 0 ? articles().insertMulti(items)
                                              : articles().insertMulti(rowsPerStatement, items);
        QVERIFY2(ok, qPrintable(articles().lastError()));
        // The prefix "F" keeps these EANs apart from the "E" rows already stored.
        if (rowsPerStatement == 2)
            QVERIFY2(articles().insertMulti(3, insertArticles(6, QStringLiteral("F"))),
                     qPrintable(articles().lastError()));
        // For the two-then-three row this is 5 + 6 = 11.
        QCOMPARE(backend.count(QStringLiteral("TstArticle")), rows + (rowsPerStatement == 2 ? 6 : 0));
        // The last item travels in the final statement, which is often shorter than the others.
        // Checking its key and stock shows that the values of that rest were bound to the right
        // columns.
        const OrveloItem last = stored(items.last().value(ArticleEan).toString());
        QCOMPARE(last.value(ArticleId), items.last().value(ArticleId));
        QCOMPARE(last.value(ArticleStock), items.last().value(ArticleStock));
    }

    // Multi-row inserts of rows with missing values, several statement
    // sizes and shapes one after another on the same table object: a value
    // missing in the item is stored as NULL (not the column's default), a
    // value given is stored as given. Each row: "ean;name;stock;active;secret",
    // "~" for a missing value.
    void insertMultiStoresMissingValuesAsNull_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("rowsPerStatement");
        // Three rows at two per statement, so an all-missing row is stored both by a full
        // statement and by the shorter rest.
        const QStringList sparse{"N1;~;~;~;~", "N2;~;~;~;~", "N3;~;~;~;~"};
        // The "0" in M3 is a given false and has to come back as a value, while the "~" fields
        // around it have to come back as null.
        const QStringList mixed{"M1;Grüne Äpfel;~;~;~", "M2;~;7;~;~", "M3;~;~;0;~", "M4;数据 🍏;~;~;geheim"};
        QTest::newRow("every optional value missing, defaults not applied") << sparse << 2;
        QTest::newRow("each column set in one row only") << mixed << 0;
        QTest::newRow("each column set in one row only, one row a statement") << mixed << 1;
        // "Z1;;0;0;" splits into five parts, the second and the last of them empty: name and
        // secret become empty texts, stock 0 and active false. Z2 in the same insert has nulls at
        // those places, so the two must not be mixed up.
        QTest::newRow("an empty text and a zero stay values") << QStringList{"Z1;;0;0;", "Z2;~;~;~;~"} << 0;
        QTest::newRow("control characters and a long text")
            << QStringList{QStringLiteral("C1;tab\tline\nend;1;1;~"),
                           QStringLiteral("C2;") + QString(80, QChar(0x00fc)) + QStringLiteral(";~;~;~")}
            << 2;
    }
    void insertMultiStoresMissingValuesAsNull()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, rowsPerStatement);
        // The order has to match the parts after the EAN in a row's text, since part f + 1 is
        // assigned to fields[f].
        const QList<int> fields{ArticleName, ArticleStock, ArticleActive, ArticleSecret};
        // Makes fresh ids on each call and puts the prefix before the EAN ("AM1", "BM1"), so the
        // same specification can be inserted twice without a duplicate key.
        auto itemsOf = [&](const QString &prefix) {
            QList<OrveloItem> items;
            for (const QString &spec : rows) {
                // Expects five parts, because at(f + 1) goes up to index 4. split() keeps empty
                // parts, which is what lets an empty text be written between two semicolons.
                const QStringList parts = spec.split(QLatin1Char(';'));
                OrveloItem item;
                item.setValue(ArticleId, QUuid::createUuid());
                item.setValue(ArticleEan, QString(prefix + parts.at(0)));
                for (int f = 0; f < fields.size(); ++f) {
                    const QString value = parts.at(f + 1);
                    // The field is not set in the item at all, which is the kind of missing value
                    // under test.
                    if (value == QLatin1String("~"))
                        continue;
                    if (fields.at(f) == ArticleStock)
                        item.setValue(ArticleStock, value.toInt());
                    else if (fields.at(f) == ArticleActive)
                        item.setValue(ArticleActive, value == QLatin1String("1"));
                    else
                        item.setValue(fields.at(f), value);
                }
                items.append(item);
            }
            return items;
        };
        // A fully set row first, so that the table object last held another shape.
        QVERIFY2(articles().insertMulti({article(QStringLiteral("FULL"), QStringLiteral("voll"), 1.5, 3,
                                                 QStringLiteral("s"))}),
                 qPrintable(articles().lastError()));
        QList<OrveloItem> expected;
        // The second round repeats the same shapes on the same object, so statements kept from the
        // first round meet new values.
        for (const QString &prefix : {QStringLiteral("A"), QStringLiteral("B")}) {
            const QList<OrveloItem> items = itemsOf(prefix);
            const bool ok = rowsPerStatement == 0 ? articles().insertMulti(items)
                                                  : articles().insertMulti(rowsPerStatement, items);
            QVERIFY2(ok, qPrintable(articles().lastError()));
            expected += items;
        }
        // The fully set row plus two rounds; the four mixed rows give 1 + 8 = 9.
        QCOMPARE(backend.count(QStringLiteral("TstArticle")), 1 + expected.size());
        for (const OrveloItem &item : std::as_const(expected)) {
            const QString ean = item.value(ArticleEan).toString();
            const OrveloItem read = stored(ean);
            QCOMPARE(read.value(ArticleId).toUuid(), item.value(ArticleId).toUuid());
            for (int field : fields) {
                const QVariant want = item.value(field);
                const QVariant got = read.value(field);
                // Compared before the text so that a null stored for an empty text, or the
                // reverse, is noticed; both would read as "".
                QVERIFY2(Qt5Compat::isNull(got) == Qt5Compat::isNull(want),
                         qPrintable(QStringLiteral("%1 field %2: stored %3").arg(ean).arg(field).arg(got.toString())));
                if (!Qt5Compat::isNull(want))
                    QCOMPARE(got.toString(), want.toString());
            }
            // itemsOf() never sets the price, so it has to be null in every row, although the
            // fully set row inserted before them carried 1.5.
            QVERIFY(Qt5Compat::isNull(read.value(ArticlePrice)));
        }
        // The row stored first must still hold its own values after the inserts with other shapes.
        const OrveloItem full = stored(QStringLiteral("FULL"));
        QCOMPARE(full.value(ArticleName).toString(), QStringLiteral("voll"));
        QCOMPARE(full.value(ArticleStock).toInt(), 3);
    }

    void select_data()
    {
        // In these rows -1 stands for no where definition, no limit and no offset.
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("whereDefId");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QStringList>("orderFields");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        QTest::newRow("default: all rows in the default order")
            << QVariantList{} << -1 << -1 << -1 << none << false << QStringList{"A1", "A2", "B1", "B2"};
        QTest::newRow("by EAN") << QVariantList{"B1"} << int(ByEan) << -1 << -1 << none << false << QStringList{"B1"};
        // Expects two rows with empty EANs, because this definition's select list leaves the EAN
        // out. Of the articles with a stock of at least 5, A2 is missing from the result: it has
        // no name.
        QTest::newRow("own select list and order")
            << QVariantList{5} << int(InStock) << -1 << -1 << none << false << QStringList{"", ""};
        // The definition carries its own value, so the caller's list stays empty; B2 is the one
        // article set inactive.
        QTest::newRow("fixed value, no caller value")
            << QVariantList{} << int(Inactive) << -1 << -1 << none << false << QStringList{"B2"};
        // The offset counts rows, not pages: over A1, A2, B1, B2 an offset of 1 skips A1 and gives
        // A2 and B1. Counted in pages of two, it would give B1 and B2.
        QTest::newRow("page 2 of 2 rows") << QVariantList{} << -1 << 2 << 1 << QStringList{"EAN"} << false
                                          << QStringList{"A2", "B1"};
        // Descending by EAN, so the two rows kept come from the end of the list.
        QTest::newRow("limit without offset") << QVariantList{} << -1 << 2 << -1 << QStringList{"EAN"} << true
                                              << QStringList{"B2", "B1"};
    }
    void select()
    {
        QFETCH(QVariantList, values);
        QFETCH(int, whereDefId);
        QFETCH(int, limit);
        QFETCH(int, offset);
        QFETCH(QStringList, orderFields);
        QFETCH(bool, descending);
        QFETCH(QStringList, expected);
        // Inserted out of order, so a result in the expected order can't simply be the order of
        // insertion.
        QList<OrveloItem> items{article("B1", "beta", 1, 9), article("A2", QString(), 1, 9),
                                article("B2", "alpha", 1, 5), article("A1", "gamma", 1, 1)};
        items[2].setValue(ArticleActive, false);
        QVERIFY2(articles().insertMulti(items), qPrintable(articles().lastError()));
        const QList<OrveloItem> rows =
            articles().select(values, whereDefId, limit, offset, orderFields, descending);
        QVERIFY2(articles().lastError().isEmpty(), qPrintable(articles().lastError()));
        QCOMPARE(Backend::eans(rows), expected);
        // The EANs of this definition read as empty and the comparison above proves no more than
        // the number of rows; the names identify them here.
        if (whereDefId == InStock) {
            // Only the list's columns are read, in its order (name ascending).
            QCOMPARE(rows.at(0).value(ArticleName).toString(), QStringLiteral("alpha"));
            QCOMPARE(rows.at(1).value(ArticleName).toString(), QStringLiteral("beta"));
            QCOMPARE(rows.at(1).value(ArticleStock).toInt(), 9);
        }
    }

    // A select of named columns reads the rows of the full select and only
    // those columns; the join's columns come with them.
    void selectColumns_data()
    {
        QTest::addColumn<int>("whereDefId");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("columns");
        // The field ids a row must hold after the select. They are compared as a sorted set, so
        // their order here is free.
        QTest::addColumn<QList<int>>("fieldIds");
        QTest::newRow("two of the table") << -1 << QVariantList{} << QStringList{"EAN", "Name"}
                                          << QList<int>{ArticleEan, ArticleName};
        // A column named twice must still give one field in the row, not a failure.
        QTest::newRow("one, named twice") << -1 << QVariantList{} << QStringList{"Price", "Price"}
                                          << QList<int>{ArticlePrice};
        QTest::newRow("typed columns") << -1 << QVariantList{} << QStringList{"Changed", "Active", "Id", "Stock"}
                                       << QList<int>{ArticleId, ArticleActive, ArticleStock, ArticleChanged};
        QTest::newRow("bound value") << int(ByEan) << QVariantList{QStringLiteral("Ü2")} << QStringList{"Name"}
                                     << QList<int>{ArticleName};
        // A stock of at least 2 would also admit Ü3, but it has no name; the rows expected are Ü2
        // and Ü4, in the order the definition sets.
        QTest::newRow("own select list and order") << int(InStock) << QVariantList{2} << QStringList{"Name"}
                                                   << QList<int>{ArticleName};
        QTest::newRow("with a default") << int(Inactive) << QVariantList{} << QStringList{"Secret"}
                                        << QList<int>{ArticleSecret};
    }
    // Uses the full select as the reference: the same definition and values must give as many
    // rows, each holding just the named fields with the same content.
    void selectColumns()
    {
        QFETCH(int, whereDefId);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, columns);
        QFETCH(QList<int>, fieldIds);
        QList<OrveloItem> items{article("Ü1", "Grüße 😀", 1.25, 1, "geheim"), article("Ü2", "日本語", 2.5, 7),
                                article("Ü3", QString(), 0, 3), article("Ü4", "tab\there", -4, 9, "s")};
        items[3].setValue(ArticleActive, false);
        items[0].setValue(ArticleChanged, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
        QVERIFY2(articles().insertMulti(items), qPrintable(articles().lastError()));
        const QList<OrveloItem> full = articles().select(values, whereDefId);
        QVERIFY2(articles().lastError().isEmpty(), qPrintable(articles().lastError()));
        // Without this, two empty results would match and the loops below would check nothing.
        QVERIFY(!full.isEmpty());
        QList<OrveloItem> some;
        QVERIFY2(articles().selectColumns(some, columns, values, whereDefId), qPrintable(articles().lastError()));
        QCOMPARE(some.size(), full.size());
        for (qsizetype i = 0; i < full.size(); ++i) {
            // The keys are the fields the row really holds, so a column read in excess shows up
            // even if its value is null. Sorted, since the container's own order is not part of
            // the test.
            QList<int> read = some.at(i).values().keys();
            std::sort(read.begin(), read.end());
            QList<int> expected = fieldIds;
            std::sort(expected.begin(), expected.end());
            QCOMPARE(read, expected);
            for (int id : std::as_const(fieldIds))
                QCOMPARE(some.at(i).value(id), full.at(i).value(id));
        }
        // The row order is the full select's: compare by a column both read.
        if (fieldIds.contains(int(ArticleName))) {
            for (qsizetype i = 0; i < full.size(); ++i)
                QCOMPARE(some.at(i).value(ArticleName), full.at(i).value(ArticleName));
        }
    }

    void selectColumnsWithJoin()
    {
        OrveloItem active = article("J1");
        QVERIFY(articles().insertMulti({active}));
        // The text rows refer to the article by this id, which the join follows.
        const QUuid a = active.value(ArticleId).toUuid();
        QVERIFY(backend.texts->insertMulti({text(a, "de", "zwei"), text(a, "de", "eins")}));
        QList<OrveloItem> rows;
        // Names Body alone. The two values belong to the definition: true for the article's active
        // flag in the join, "de" for the language.
        QVERIFY2(backend.texts->selectColumns(rows, {QStringLiteral("Body")}, {true, QStringLiteral("de")},
                                              WithArticle),
                 qPrintable(backend.texts->lastError()));
        QCOMPARE(rows.size(), 2);
        // "eins" comes first although it was inserted second, so the definition's order holds for
        // a select of named columns too.
        QCOMPARE(rows.at(0).value(TextBody).toString(), QStringLiteral("eins"));
        QCOMPARE(rows.at(1).value(TextArticleEan).toString(), QStringLiteral("J1"));
        // Asks for the absence of the keys, not for null values: the columns must not have been
        // read, even though the definition uses the language in its condition.
        QVERIFY(!rows.at(0).values().contains(TextArticleId));
        QVERIFY(!rows.at(0).values().contains(TextLang));
    }

    // Names from outside never reach the statement: unknown, unsafe or
    // outside the where definition's select list, nothing is read.
    void selectColumnsRefused_data()
    {
        QTest::addColumn<int>("whereDefId");
        QTest::addColumn<QStringList>("columns");
        // A piece of text the error must contain, so that the message tells which name was
        // refused.
        QTest::addColumn<QString>("named");
        QTest::newRow("unknown") << -1 << QStringList{"EAN", "NoColumn"} << QStringLiteral("NoColumn");
        // Column names are matched with their case: "EAN" exists, "ean" does not count as the
        // same.
        QTest::newRow("case differs") << -1 << QStringList{"ean"} << QStringLiteral("ean");
        QTest::newRow("statement in a name") << -1 << QStringList{"Name FROM TstArticle; DROP TABLE TstText; --"}
                                             << QStringLiteral("DROP TABLE");
        QTest::newRow("quote") << -1 << QStringList{"Name\"", "EAN"} << QStringLiteral("Name\"");
        QTest::newRow("backtick") << -1 << QStringList{"`Name`"} << QStringLiteral("`Name`");
        QTest::newRow("qualified") << -1 << QStringList{"TstArticle.Name"} << QStringLiteral("TstArticle.Name");
        QTest::newRow("umlaut") << -1 << QStringList{"Nämé"} << QStringLiteral("Nämé");
        QTest::newRow("control character") << -1 << QStringList{"Na\nme"} << QStringLiteral("Na\nme");
        QTest::newRow("empty name") << -1 << QStringList{QString()} << QString();
        // With no name to report, the error has to mention the table instead.
        QTest::newRow("no columns") << -1 << QStringList{} << QStringLiteral("TstArticle");
        // Price is a real column of the table, but the InStock definition does not select it, so
        // it is refused there.
        QTest::newRow("not in the select list") << int(InStock) << QStringList{"Price"} << QStringLiteral("Price");
    }
    void selectColumnsRefused()
    {
        QFETCH(int, whereDefId);
        QFETCH(QStringList, columns);
        QFETCH(QString, named);
        QVERIFY(articles().insertMulti({article("R1", "kept", 1, 4)}));
        // Holds one row beforehand, so the test can see that a refused call leaves the caller's
        // list as it was.
        QList<OrveloItem> out{article("before")};
        QVERIFY(!articles().selectColumns(out, columns, {1}, whereDefId));
        QCOMPARE(out.size(), 1);
        const QString error = articles().lastError();
        QVERIFY2(error.startsWith(QStringLiteral("select error -a3:")), qPrintable(error));
        QVERIFY2(error.contains(named), qPrintable(error));
        // An error from a statement that reached the database carries " sql: " with its text, as
        // selectFiltersAndFailures shows. Its absence here means the call was refused before that.
        QVERIFY2(!error.contains(QStringLiteral(" sql: ")), qPrintable(error));
        // Both tables and the row are still there.
        QCOMPARE(Backend::eans(articles().select({})), QStringList{"R1"});
        // One of the names tries to drop TstText, so this select on that table would report an
        // error if the text had been executed.
        QVERIFY(backend.texts->select({true, QStringLiteral("de")}, WithArticle).isEmpty());
        QVERIFY2(backend.texts->lastError().isEmpty(), qPrintable(backend.texts->lastError()));
    }

    // The join's condition is bound first, then the table's own.
    void selectWithJoin()
    {
        // The join asks for an active article. J1 fulfils it, J2 does not, so J2's German text
        // "drei" must drop out even though its language fits.
        OrveloItem active = article("J1");
        OrveloItem inactive = article("J2");
        inactive.setValue(ArticleActive, false);
        QVERIFY(articles().insertMulti({active, inactive}));
        const QUuid a = active.value(ArticleId).toUuid();
        const QUuid b = inactive.value(ArticleId).toUuid();
        QVERIFY2(backend.texts->insertMulti({text(a, "de", "zwei"), text(a, "en", "two"), text(a, "de", "eins"),
                                             text(b, "de", "drei")}),
                 qPrintable(backend.texts->lastError()));
        // true goes to the join's condition and "de" to the table's own. In this order "two" falls
        // out by language and "drei" by its article, which leaves two rows.
        const QList<OrveloItem> rows = backend.texts->select({true, QStringLiteral("de")}, WithArticle);
        QVERIFY2(backend.texts->lastError().isEmpty(), qPrintable(backend.texts->lastError()));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).value(TextBody).toString(), QStringLiteral("eins"));
        QCOMPARE(rows.at(1).value(TextBody).toString(), QStringLiteral("zwei"));
        QCOMPARE(rows.at(0).value(TextArticleEan).toString(), QStringLiteral("J1"));
        QCOMPARE(rows.at(0).value(TextArticleId).toUuid(), a);
        // The key is given by the database, so the test asks for a positive number and not for a
        // certain one.
        QVERIFY(rows.at(0).value(TextId).toInt() > 0);
    }

    // Every way of reading into a list keeps the rows it holds and appends
    // the rows read after them, in the statement's order.
    void selectsAppendAfterTheRowsHeld_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("select") << "select";
        QTest::newRow("selectColumns") << "selectColumns";
        QTest::newRow("selectByValues") << "selectByValues";
    }
    void selectsAppendAfterTheRowsHeld()
    {
        QFETCH(QString, call);
        // A2 is stored before A1, so the expected order has to come from the select or from the
        // order of the calls.
        QVERIFY(articles().insertMulti({article("A2", "b", 1, 3), article("A1", "a", 1, 8)}));
        QList<OrveloItem> out{article("held0"), article("held1")};
        bool ok = false;
        if (call == QLatin1String("select")) {
            // Reads both rows in one call and needs the order by EAN to put A1 first.
            ok = articles().select(out, {}, -1, -1, -1, {QStringLiteral("EAN")});
        } else {
            // The other two methods are called once per EAN. The second call therefore finds three
            // rows in the list, two held and one just read, and has to append after all of them.
            for (const QString &ean : {QStringLiteral("A1"), QStringLiteral("A2")}) {
                ok = call == QLatin1String("selectColumns")
                         ? articles().selectColumns(out, {QStringLiteral("EAN")}, {ean}, ByEan)
                         : articles().selectByValues(out, {{QStringLiteral("EAN"), {ean}}}, 1, ByEan);
                // Stops at the first failure, so that ok and lastError() still belong to the
                // failing call.
                if (!ok)
                    break;
            }
        }
        QVERIFY2(ok, qPrintable(articles().lastError()));
        QCOMPARE(Backend::eans(out), (QStringList{"held0", "held1", "A1", "A2"}));
    }

    void selectFiltersAndFailures()
    {
        QVERIFY(articles().insertMulti({article("F1", "x", 1, 3), article("F2", "y", 1, 8)}));
        // Stock 3 fails the filter and stock 8 passes, so F2 alone is left.
        OV_WhereElement atLeast(QStringLiteral("Stock"), OV_WhereElement::GreaterOrEqual, 5);
        QCOMPARE(Backend::eans(articles().select({}, -1, -1, -1, {}, false, {atLeast})), QStringList{"F2"});

        // A filter on an unknown column gives an empty result. An empty list can thus also mean a
        // failure, which lastError() tells.
        OV_WhereElement unknown(QStringLiteral("NoColumn"), OV_WhereElement::Equal, 1);
        QVERIFY(articles().select({}, -1, -1, -1, {}, false, {unknown}).isEmpty());
        QVERIFY(articles().lastError().startsWith(QStringLiteral("select error -a3:")));

        // (A qualified name: SQLite reads an unknown quoted name as a text.)
        QList<OrveloItem> out{article("kept")};
        QVERIFY(!articles().select(out, {}, -1, -1, -1, {QStringLiteral("X.NoColumn")}));
        // The failed select must leave the row held before the call in place.
        QCOMPARE(out.size(), 1);
        QVERIFY(articles().lastError().startsWith(QStringLiteral("select error -a3:")));
        QVERIFY(articles().lastError().contains(QStringLiteral(" sql: SELECT ")));

        // A cancelled select returns no rows and sets no error, so a caller can't recognise it by
        // lastError().
        articles().setCancelled(true);
        QVERIFY(articles().select({}).isEmpty());
        QVERIFY(articles().lastError().isEmpty());
        // The flag sits on the table object that later tests use as well, so it is taken back
        // here.
        articles().setCancelled(false);
    }

    // Filters narrow a where definition: its own values are bound first, an
    // OR among the filters stays among them.
    void selectFiltersAddToTheDefinition_data()
    {
        QTest::addColumn<int>("whereDefId");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QList<OV_WhereElement>>("filters");
        QTest::addColumn<QStringList>("expected");
        using W = OV_WhereElement;
        // orConnected links an element to the one before it: the list {gamma, orAlpha} reads as
        // name = gamma OR name = alpha.
        W orAlpha(QStringLiteral("Name"), W::Equal, QStringLiteral("alpha"));
        orAlpha.orConnected = true;
        const W gamma(QStringLiteral("Name"), W::Equal, QStringLiteral("gamma"));
        QTest::newRow("definition alone") << int(InStock) << QVariantList{5} << QList<W>{}
                                          << QStringList{"alpha", "beta"};
        QTest::newRow("one filter") << int(InStock) << QVariantList{5}
                                    << QList<W>{W(QStringLiteral("Name"), W::Equal, QStringLiteral("beta"))}
                                    << QStringList{"beta"};
        // gamma has a stock of 1 and fails the definition's condition, alpha with 5 passes it, so
        // one row is left of the two the filters would admit.
        QTest::newRow("OR among the filters") << int(InStock) << QVariantList{5} << QList<W>{gamma, orAlpha}
                                              << QStringList{"alpha"};
        // The definition does not read the EAN, but a filter may still use it: of B1 and B2, B2
        // alone is greater than "B1".
        QTest::newRow("filter on a column not selected")
            << int(InStock) << QVariantList{5} << QList<W>{W(QStringLiteral("EAN"), W::Greater, QStringLiteral("B1"))}
            << QStringList{"alpha"};
        QTest::newRow("fixed value and a filter") << int(Inactive) << QVariantList{}
                                                  << QList<W>{W(QStringLiteral("Stock"), W::Less, 6)}
                                                  << QStringList{"alpha"};
        // The one inactive article has a stock of 5. The definition and the filter have to hold
        // together, so the result is empty without being an error.
        QTest::newRow("fixed value, filter excludes it") << int(Inactive) << QVariantList{}
                                                         << QList<W>{W(QStringLiteral("Stock"), W::Greater, 6)}
                                                         << QStringList{};
        QTest::newRow("no definition conditions") << -1 << QVariantList{} << QList<W>{gamma, orAlpha}
                                                  << QStringList{"alpha", "gamma"};
    }
    void selectFiltersAddToTheDefinition()
    {
        QFETCH(int, whereDefId);
        QFETCH(QVariantList, values);
        QFETCH(QList<OV_WhereElement>, filters);
        QFETCH(QStringList, expected);
        // The same four articles as in select(): beta 9, one without a name 9, alpha 5 and
        // inactive, gamma 1.
        QList<OrveloItem> items{article("B1", "beta", 1, 9), article("A2", QString(), 1, 9),
                                article("B2", "alpha", 1, 5), article("A1", "gamma", 1, 1)};
        items[2].setValue(ArticleActive, false);
        QVERIFY2(articles().insertMulti(items), qPrintable(articles().lastError()));
        const QList<OrveloItem> rows = articles().select(values, whereDefId, -1, -1, {}, false, filters);
        QVERIFY2(articles().lastError().isEmpty(), qPrintable(articles().lastError()));
        // Rows are identified by name, as the InStock definition reads no EAN. They are sorted
        // because the definitions bring different orders and the order is not the subject here.
        QStringList names;
        for (const OrveloItem &row : rows)
            names.append(row.value(ArticleName).toString());
        names.sort();
        QCOMPARE(names, expected);
    }

    // A join's bound condition, the definition's own and a filter.
    void selectWithJoinAndFilter()
    {
        OrveloItem active = article("J1");
        OrveloItem inactive = article("J2");
        inactive.setValue(ArticleActive, false);
        QVERIFY(articles().insertMulti({active, inactive}));
        const QUuid a = active.value(ArticleId).toUuid();
        const QUuid b = inactive.value(ArticleId).toUuid();
        QVERIFY2(backend.texts->insertMulti({text(a, "de", "zwei"), text(a, "en", "two"), text(a, "de", "eins"),
                                             text(b, "de", "drei")}),
                 qPrintable(backend.texts->lastError()));
        // Three values are bound in turn: true for the join, "de" for the definition, "eins" for
        // the filter. Each excludes something: "drei" belongs to an inactive article, "two" is
        // English and "eins" is not greater than itself.
        const QList<OrveloItem> rows = backend.texts->select(
            {true, QStringLiteral("de")}, WithArticle, -1, -1, {}, false,
            {OV_WhereElement(QStringLiteral("Body"), OV_WhereElement::Greater, QStringLiteral("eins"))});
        QVERIFY2(backend.texts->lastError().isEmpty(), qPrintable(backend.texts->lastError()));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).value(TextBody).toString(), QStringLiteral("zwei"));
    }

    void selectByValues_data()
    {
        // The column searched by and the definition have to fit together; the second row repeats
        // the test with ids, whose binding may differ from that of text.
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("whereDefId");
        QTest::newRow("text list") << "EAN" << int(ByEan);
        QTest::newRow("uuid list") << "Id" << int(ById);
    }
    void selectByValues()
    {
        QFETCH(QString, column);
        QFETCH(int, whereDefId);
        const QList<OrveloItem> items = insertArticles(7);
        QVERIFY(articles().insertMulti(items));
        const int field = column == QLatin1String("EAN") ? ArticleEan : ArticleId;
        // Takes the values from the items as inserted, so ids go in as UUIDs and EANs as text.
        const auto valuesOf = [&](QList<int> rows) {
            QVariantList values;
            for (int row : rows)
                values.append(items.at(row).value(field));
            return values;
        };
        // Gives the EANs in the order of the indexes. The result is sorted before the comparison,
        // so the index lists below have to be ascending.
        const auto eansOf = [&](QList<int> rows) {
            QStringList eans;
            for (int row : rows)
                eans.append(items.at(row).value(ArticleEan).toString());
            return eans;
        };
        // The same shape twice (the kept statement with new values), then
        // another count, back and forth between two counts (the statement
        // kept before the last one), then a single value compared with "=".
        for (const QList<int> &rows : {QList<int>{0, 2, 4}, QList<int>{1, 5, 6}, QList<int>{3, 6}, QList<int>{0, 1, 2},
                                       QList<int>{4, 5}, QList<int>{3, 5, 6}, QList<int>{2}, QList<int>{0, 6}}) {
            // The second argument is the number of values in the list and changes with it from
            // round to round.
            QList<OrveloItem> found = articles().selectByValues({{column, valuesOf(rows)}}, int(rows.size()),
                                                                whereDefId);
            QVERIFY2(articles().lastError().isEmpty(), qPrintable(articles().lastError()));
            QStringList eans = Backend::eans(found);
            eans.sort();
            QCOMPARE(eans, eansOf(rows));
        }
    }

    void updateList()
    {
        // Two rows changed in one call; each has to receive its own name, not that of the other.
        QList<OrveloItem> items{article("U1", "one"), article("U2", "two")};
        QVERIFY(articles().insertMulti(items));
        items[0].setValue(ArticleName, QStringLiteral("eins"));
        items[1].setValue(ArticleName, QStringLiteral("zwei"));
        QVERIFY2(articles().update(items), qPrintable(articles().lastError()));
        QCOMPARE(stored("U1").value(ArticleName).toString(), QStringLiteral("eins"));
        QCOMPARE(stored("U2").value(ArticleName).toString(), QStringLiteral("zwei"));

        // The first row fails (its EAN is taken), the last succeeds: the list
        // fails and nothing of it stays.
        items[0].setValue(ArticleEan, QStringLiteral("U2"));
        items[1].setValue(ArticleName, QStringLiteral("deux"));
        QVERIFY(!articles().update(items));
        QVERIFY(articles().lastError().startsWith(QStringLiteral("update error : ")));
        // The second row was valid by itself, but the call is one unit: "deux" must be gone too,
        // not just the row that failed.
        QCOMPARE(stored("U2").value(ArticleName).toString(), QStringLiteral("zwei"));
        QCOMPARE(stored("U1").value(ArticleName).toString(), QStringLiteral("eins"));
    }

    void updateByKey()
    {
        OrveloItem item = article("K1", "first", 2.0);
        // With this state the call inserts; after success the item counts as unchanged, so the
        // next call on it is an update.
        item.setState(OrveloItem::StateNew);
        QVERIFY2(articles().updateByKey(&item, -1), qPrintable(articles().lastError()));
        QCOMPARE(item.state(), int(OrveloItem::StateUnchanged));
        QCOMPARE(stored("K1").value(ArticleName).toString(), QStringLiteral("first"));

        // Nothing was changed, so there is nothing to write: the call returns false but leaves no
        // error. A caller has to look at lastError() to tell this from a failure.
        QVERIFY(!articles().updateByKey(&item, -1));
        QVERIFY(articles().lastError().isEmpty());

        // Only the changed column is written: a price changed meanwhile stays.
        QVERIFY(BackendFixture::exec(backend.db(), QStringLiteral("UPDATE %1 SET %2=9.5")
                                                      .arg(backend.dialect().quote("TstArticle"),
                                                           backend.dialect().quote("Price")))
                    .isEmpty());
        item.changeValue(ArticleName, QStringLiteral("second"));
        QVERIFY2(articles().updateByKey(&item, -1), qPrintable(articles().lastError()));
        // A successful save clears the recorded old values, so the next edit starts from what is
        // now stored.
        QVERIFY(item.originalValues().isEmpty());
        QCOMPARE(stored("K1").value(ArticleName).toString(), QStringLiteral("second"));
        QCOMPARE(stored("K1").value(ArticlePrice).toDouble(), 9.5);

        // A changed key: the old value finds the row.
        const QUuid newId = QUuid::createUuid();
        // changeValue keeps the old id, and the update has to search by that one; the new id
        // matches no row yet.
        item.changeValue(ArticleId, newId);
        QVERIFY2(articles().updateByKey(&item, -1), qPrintable(articles().lastError()));
        QCOMPARE(stored("K1").value(ArticleId).toUuid(), newId);

        // A field id without a column is refused with an error, not silently left out of the
        // update.
        item.changeValue(4711, QStringLiteral("not a column"));
        QVERIFY(!articles().updateByKey(&item, -1));
        QVERIFY(articles().lastError().contains(QStringLiteral("(error: 10020) Table TstArticle has no fieldname for key : 4711")));
    }

    // An update by key needs a row with the key: one that another
    // connection gave the same values meanwhile still counts (MariaDB
    // reports changed rows unless the client asks for the matched ones),
    // one deleted meanwhile is a failure, and the item keeps its changes.
    void updateByKeyNeedsItsRow_data()
    {
        // A statement run between the insert and the edit, with %1 for the table and %2 for the
        // name column; an empty text means nothing happens in between.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("saved");
        QTest::newRow("row present, values changed") << QString() << true;
        QTest::newRow("row present, holding the values already") << QStringLiteral("UPDATE %1 SET %2='second'") << true;
        QTest::newRow("row deleted") << QStringLiteral("DELETE FROM %1") << false;
    }
    void updateByKeyNeedsItsRow()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, saved);
        OrveloItem item = article("M1", "first", 2.0);
        QVERIFY2(articles().insertItem(item), qPrintable(articles().lastError()));
        if (!meanwhile.isEmpty())
            QCOMPARE(BackendFixture::exec(backend.db(), meanwhile.arg(backend.dialect().quote("TstArticle"),
                                                                      backend.dialect().quote("Name"))),
                     QString());
        // In the second row the database already holds "second". The update then matches one row
        // but alters none, and must still count as saved.
        item.changeValue(ArticleName, QStringLiteral("second"));
        QCOMPARE(articles().updateByKey(&item, -1), saved);
        if (saved) {
            QVERIFY2(articles().lastError().isEmpty(), qPrintable(articles().lastError()));
            QVERIFY(item.originalValues().isEmpty());
            QCOMPARE(stored("M1").value(ArticleName).toString(), QStringLiteral("second"));
        } else {
            QVERIFY2(articles().lastError().contains(QStringLiteral("no row of table TstArticle has the key")),
                     qPrintable(articles().lastError()));
            // After the failure the item still knows what was changed, so the edit is not lost
            // with the row.
            QVERIFY(!item.originalValues().isEmpty());
            // The failed update must not have put the deleted row back by inserting it.
            QCOMPARE(backend.count(QStringLiteral("TstArticle")), 0);
        }
    }

    // An auto-value key changed in an item is left out of the SET list and
    // of the bound values alike; the other changes land on their columns.
    void updateByKeyWithAutoValueKey()
    {
        OrveloItem owner = article("T1");
        QVERIFY(articles().insertItem(owner));
        QVERIFY(backend.texts->insertItem(text(owner.value(ArticleId).toUuid(), "de", "alt")));
        // first() needs a row, which the insert above supplies; its id is the one the database
        // gave.
        OrveloItem row = backend.texts->select({}).first();
        // If this value were bound although its column is left out of the SET list, every value
        // after it would move by one marker, so Body and Lang below would receive the wrong
        // content.
        row.changeValue(TextId, row.value(TextId).toInt() + 100);
        row.changeValue(TextBody, QStringLiteral("neu"));
        row.changeValue(TextLang, QStringLiteral("fr"));
        QVERIFY2(backend.texts->updateByKey(&row, -1), qPrintable(backend.texts->lastError()));
        // Reads without a key, as the table holds a single row; the check does not depend on its
        // id.
        const OrveloItem read = backend.texts->select({}).first();
        QCOMPARE(read.value(TextBody).toString(), QStringLiteral("neu"));
        QCOMPARE(read.value(TextLang).toString(), QStringLiteral("fr"));
    }

    // Edits of different column sets in turn, on two rows in turn, each
    // land on their own columns and row; more sets than an object holds
    // statements for come round again.
    void editsOfColumnSetsInTurn_data()
    {
        // Bit c of a mask selects entry c of the column list in the test: 1 is the EAN, 2 the
        // name, 3 both, 6 name and price, 5 EAN and price.
        QTest::addColumn<QList<int>>("masks");
        QTest::newRow("two sets in turn") << QList<int>{1, 2, 1, 2, 1, 2};
        QTest::newRow("overlapping sets") << QList<int>{3, 6, 5, 3, 6, 7, 1};
        QList<int> all;
        // Seven columns give 127 non-empty sets, 254 edits in two rounds. As 127 is odd and the
        // row changes with each step, a set meets the other row in the second round: mask 1 is
        // step 0 on row 0, then step 127 on row 1.
        for (int round = 0; round < 2; ++round) {
            for (int mask = 1; mask < 128; ++mask)
                all.append(mask);
        }
        QTest::newRow("every set twice") << all;
    }
    void editsOfColumnSetsInTurn()
    {
        QFETCH(QList<int>, masks);
        // The position in this list is the bit in a mask, so a new column also needs a higher
        // bound than 128 in the data function.
        const QList<int> columns{ArticleEan, ArticleName, ArticlePrice, ArticleActive,
                                 ArticleStock, ArticleChanged, ArticleSecret};
        // Makes a value from column, row and step, so a text written to the wrong column or row
        // can be recognised. The EAN contains both numbers ("S1-5") and so stays free of
        // duplicates. The active flag is not handled here, as a bool can't carry a step.
        const auto valueOf = [](int column, int row, int step) -> QVariant {
            switch (column) {
            case ArticleEan: return QStringLiteral("S%1-%2").arg(row).arg(step);
            case ArticlePrice: return step + 0.25;
            case ArticleStock: return 1000 * row + step;
            case ArticleChanged:
                return QDateTime(QDate(2021, 3, 1), QTime(8, 0)).addSecs(60 * step + row);
            default: return QStringLiteral("c%1 r%2 s%3").arg(column).arg(row).arg(step);
            }
        };
        QList<OrveloItem> items{article("S0", "zero", 1.0, 1), article("S1", "one", 2.0, 2)};
        QVERIFY(articles().insertMulti(items));
        QList<OV_ValueMap> expected;
        // Reads the rows back first, so that items and expectations start from what the database
        // returns, including the fields article() left unset.
        for (OrveloItem &item : items) {
            item = articles().select({item.value(ArticleId)}, ById).value(0);
            expected.append(item.values());
        }
        for (int step = 0; step < masks.size(); ++step) {
            // Even steps edit the first row, odd steps the second, so successive updates have to
            // bind another key each time.
            const int row = step % 2;
            for (int c = 0; c < columns.size(); ++c) {
                // Mask 5 is binary 101 and passes for c = 0 and c = 2, so EAN and price are
                // changed and the rest is skipped.
                if (!(masks.at(step) & (1 << c)))
                    continue;
                const int column = columns.at(c);
                // Each step's value differs from the one before.
                const QVariant value = column == ArticleActive ? QVariant(!items[row].value(column).toBool())
                                                               : valueOf(column, row, step);
                items[row].changeValue(column, value);
                // The expectation is kept up to date at each step, but compared with the database
                // after the last one.
                expected[row].insert(column, value);
            }
            // Each step changes at least one column, so a false here is a real failure, and the
            // message names the step.
            QVERIFY2(articles().updateByKey(&items[row], -1),
                     qPrintable(QStringLiteral("step %1: ").arg(step) + articles().lastError()));
        }
        for (int row = 0; row < 2; ++row) {
            // Searches by id, because the edits change the EANs.
            const QList<OrveloItem> found = articles().select({items[row].value(ArticleId)}, ById);
            QCOMPARE(found.size(), 1);
            // Compares all seven columns and not just those edited last, so a value that landed in
            // a wrong column at an earlier step can be found unless a later edit covered it.
            for (int column : columns)
                QCOMPARE(found.first().value(column), expected[row].value(column));
        }
    }

    // An edit after the connection reopened, the server ended the session
    // or the table gained a column still lands, with the same set of
    // columns as the edit before.
    void editAfterSessionChange_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("reconnect") << int(Reconnect);
        QTest::newRow("server ended the session") << int(ServerEndedSession);
        QTest::newRow("column added") << int(ColumnAdded);
    }
    void editAfterSessionChange()
    {
        QFETCH(int, change);
        // The row needs a driver that notices the ended session before it uses it; on the other
        // back ends it is skipped.
        if (change == ServerEndedSession && BackendFixture::backend() != BackendFixture::MariaDb)
            QSKIP("only QMYSQL checks its session before use");
        OrveloItem item = article("R1", "first", 1.0);
        QVERIFY(articles().insertItem(item));
        // The first edit changes the name alone, so the table object has already run an update for
        // this column set when the session changes. The later edit uses the same set.
        item.changeValue(ArticleName, QStringLiteral("second"));
        QVERIFY2(articles().updateByKey(&item, -1), qPrintable(articles().lastError()));
        const QString table = backend.dialect().quote("TstArticle");
        const QString column = backend.dialect().quote("Extra");
        // Just closes; the edit below has to get an open connection by itself.
        if (change == Reconnect)
            backend.connection.close();
        else if (change == ServerEndedSession)
            QCOMPARE(backend.fixture.killSession(backend.connection), QString());
        else
            QCOMPARE(BackendFixture::exec(backend.db(), QStringLiteral("ALTER TABLE %1 ADD %2 INTEGER").arg(table, column)),
                     QString());
        item.changeValue(ArticleName, QStringLiteral("third"));
        const bool updated = articles().updateByKey(&item, -1);
        // Copied now, since the column is still to be removed before the result is judged.
        const QString error = articles().lastError();
        // Done before the check of the update: a failing check returns from the test at once, and
        // the added column would stay in the table for the tests after it.
        if (change == ColumnAdded)
            QCOMPARE(BackendFixture::exec(backend.db(), QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column)),
                     QString());
        QVERIFY2(updated, qPrintable(error));
        QCOMPARE(stored("R1").value(ArticleName).toString(), QStringLiteral("third"));
    }

    // A table object on another thread's connection runs its edits there:
    // rolled back on that connection, nothing of it stays; the edits here
    // go on landing.
    void editsOnAnotherThreadStayOnItsConnection()
    {
        OrveloItem item = article("W1", "main", 1.0);
        QVERIFY(articles().insertItem(item));
        // An edit here first, with the same column set the worker will use, so that this object
        // has already worked on its own connection when the clone is made.
        item.changeValue(ArticleName, QStringLiteral("main 2"));
        QVERIFY2(articles().updateByKey(&item, -1), qPrintable(articles().lastError()));
        const QVariant id = item.value(ArticleId);
        // Starts as an error, so a worker that ends without reaching the update can't pass as
        // success.
        QString workerError = QStringLiteral("not run");
        QString workerSaw;
        // Captures by reference. That works because this thread waits for the worker before it
        // reads or changes any of it.
        std::unique_ptr<QThread> worker(QThread::create([&]() {
            QString cloneName;
            {
                // The inner scope makes the connection copy, the table object and the rows go away
                // before removeDatabase() is called; Qt warns about a connection that is still in
                // use at that point.
                Orvelo_DB_Connection mine = backend.connection;
                // Cloned inside the worker, because Qt lets a connection be used just by the
                // thread that created it.
                cloneName = mine.cloneConnection();
                if (cloneName.isEmpty()) {
                    workerError = QStringLiteral("no clone");
                    return;
                }
                // The clone belongs to the caller, hence the unique_ptr, and gets the worker's
                // connection before its first statement.
                std::unique_ptr<Orvelo_DB_Object<OrveloItem>> table(articles().clone());
                table->setConnection(mine);
                QSqlDatabase &db = mine.database();
                // Opens the transaction on the worker's own connection. Had the table object run
                // its edit elsewhere, the rollback below could not take it back.
                db.transaction();
                QList<OrveloItem> rows = table->select({id}, ById);
                if (rows.size() == 1) {
                    rows[0].changeValue(ArticleName, QStringLiteral("worker"));
                    workerError = table->updateByKey(&rows[0], -1) ? QString() : table->lastError();
                    // Read inside the transaction, so the worker sees its own change although it
                    // is not committed.
                    workerSaw = table->select({id}, ById).value(0).value(ArticleName).toString();
                } else {
                    workerError = QStringLiteral("row not found");
                }
                // Reached with and without a found row, so the transaction is closed in either
                // case.
                db.rollback();
            }
            QSqlDatabase::removeDatabase(cloneName);
        }));
        worker->start();
        // The shared variables may be read from here on.
        QVERIFY(worker->wait());
        QVERIFY2(workerError.isEmpty(), qPrintable(workerError));
        QCOMPARE(workerSaw, QStringLiteral("worker"));
        // The worker saw "worker" on its side, while the row here still holds the value from
        // before: the edit was made and then rolled back.
        QCOMPARE(stored("W1").value(ArticleName).toString(), QStringLiteral("main 2"));
        // The original object must go on working on its own connection after the clone is gone.
        item.changeValue(ArticleName, QStringLiteral("main 3"));
        QVERIFY2(articles().updateByKey(&item, -1), qPrintable(articles().lastError()));
        QCOMPARE(stored("W1").value(ArticleName).toString(), QStringLiteral("main 3"));
    }

    // A new item saved by key is told the id the driver gave its row.
    void insertIdReachesTheItem()
    {
        // A local item type that records what it is told, so the test can check both the value and
        // the number of calls.
        struct HookItem : OrveloItem
        {
            QVariantList seen;
            void reservedHook(const QVariant &lastInsertId) override { seen.append(lastInsertId); }
        };
        OrveloItem owner = article("H1");
        QVERIFY(articles().insertItem(owner));
        HookItem row;
        // Copied field by field, because text() returns a plain OrveloItem, which does not have
        // the overridden hook.
        const OV_ValueMap values = text(owner.value(ArticleId).toUuid(), "de", "mit Haken").values();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            row.setValue(it.key(), it.value());
        row.setState(OrveloItem::StateNew);
        QVERIFY2(backend.texts->updateByKey(&row, -1), qPrintable(backend.texts->lastError()));
        const QList<OrveloItem> stored = backend.texts->select({});
        QCOMPARE(stored.size(), 1);
        // Not every driver can report the id of an inserted row, so the expectation follows what
        // the driver states.
        const bool reported = backend.db().driver()->hasFeature(QSqlDriver::LastInsertId);
        // Without this, a driver that stopped reporting ids would send the test into its early
        // exit and go unnoticed. QODBC is left out of this demand.
        if (backend.connection.driverName() != QLatin1String("QODBC"))
            QVERIFY(reported);
        if (!reported) {
            // Where no id is known, the item must not be told one at all, not even an empty value.
            QVERIFY(row.seen.isEmpty());
            return;
        }
        // Called once for one inserted row, with the id that row really has.
        QCOMPARE(row.seen.size(), 1);
        QCOMPARE(row.seen.first().toInt(), stored.first().value(TextId).toInt());
    }

    // A multi-row statement that failed is not run again: the next insert
    // of the same shape stores its rows. Three rows in chunks of two: the
    // duplicate in the full chunk or in the last one.
    void failedStatementIsNotReused_data()
    {
        // Three rows at two per statement make the chunks {0, 1} and {2}, so index 0 breaks the
        // full chunk and index 2 the shorter last one.
        QTest::addColumn<int>("duplicateAt");
        QTest::newRow("full chunk") << 0;
        QTest::newRow("last chunk") << 2;
    }
    void failedStatementIsNotReused()
    {
        QFETCH(int, duplicateAt);
        const QString tag = QStringLiteral("R%1-").arg(duplicateAt);
        const OrveloItem existing = article(tag + QStringLiteral("0"), "old");
        QVERIFY(articles().insertItem(existing));
        QList<OrveloItem> failing;
        QList<OrveloItem> fresh;
        // Both lists have the same length and so the same chunks. They differ in their EANs
        // ("R0-f1", "R0-n1"), and the failing list has the existing row at the chosen place.
        for (int i = 0; i < 3; ++i) {
            failing.append(i == duplicateAt ? existing : article(tag + QStringLiteral("f%1").arg(i)));
            fresh.append(article(tag + QStringLiteral("n%1").arg(i)));
        }
        const int before = backend.count("TstArticle");
        QVERIFY(!articles().insertMulti(2, failing));
        // With the duplicate in the last chunk, the first chunk had been accepted already; the
        // unchanged count shows that the call as a whole is undone.
        QCOMPARE(backend.count("TstArticle"), before);
        // Uses the same statement shapes as the failed call, now with valid rows, and all three
        // have to arrive.
        QVERIFY2(articles().insertMulti(2, fresh), qPrintable(articles().lastError()));
        QCOMPARE(backend.count("TstArticle"), before + 3);
    }

    void duplicateKeys()
    {
        const OrveloItem existing = article("D1", "old");
        QVERIFY(articles().insertItem(existing));

        // The same item again, so its key is taken; the table object reports this case as error
        // kind 2.
        QVERIFY(!articles().insertItem(existing));
        QCOMPARE(articles().errorKind(), 2);

        // Keeps id and EAN of the stored row and changes the name, so it collides on insert but
        // can serve as an update.
        OrveloItem changed = existing;
        changed.setValue(ArticleName, QStringLiteral("new"));
        const QList<OrveloItem> rows{article("D0"), changed, article("D2")};
        QVERIFY(!articles().insert(rows));
        // insert() goes on after a failing row. Row 1 is reported with kind 2, while D0 and D2 are
        // stored, which makes three rows with D1, although the call returns false.
        QCOMPARE(articles().failedRows(), (QHash<int, int>{{1, 2}}));
        QCOMPARE(backend.count("TstArticle"), 3);

        // D3 is new and adds a row; the changed item finds its key taken and updates D1 instead,
        // so the count goes from 3 to 4.
        QVERIFY2(articles().insertOrUpdate({article("D3"), changed}), qPrintable(articles().lastError()));
        QCOMPARE(stored("D1").value(ArticleName).toString(), QStringLiteral("new"));
        QCOMPARE(backend.count("TstArticle"), 4);

        // A multi-row statement with a duplicate: reported, nothing of it kept.
        QVERIFY(!articles().insertMulti({article("D4"), existing}));
        QCOMPARE(articles().errorKind(), 2);
        QVERIFY(articles().lastError().startsWith(QStringLiteral("Orvelo_DB_Object<DbItem>::insertMulti - 4: error ")));
        // Unlike insert() above, insertMulti keeps nothing: D4 was valid, but shares the call with
        // the duplicate.
        QCOMPARE(backend.count("TstArticle"), 4);
    }

    // Row loops report every progress interval + 1 rows and once at their
    // end; a list update reports in hundredths.
    void progress_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("rows");
        // The values expected from the itemsToProcess signal, followed by those from
        // itemsProcessed.
        QTest::addColumn<QList<int>>("toProcess");
        QTest::addColumn<QList<int>>("processed");
        QTest::newRow("multi-row insert") << "insertMulti" << 4500 << QList<int>{4500}
                                          << QList<int>{2000, 4001, 4500};
        QTest::newRow("row-by-row insert") << "insert" << 2500 << QList<int>{2500} << QList<int>{2000, 2500};
        // The -1 stands for the driver's row count, which not every driver knows; the test puts it
        // in place of the real value before comparing.
        QTest::newRow("select") << "select" << 4003 << QList<int>{-1} << QList<int>{2001, 4002, -1};
        QTest::newRow("update, 99 rows") << "update" << 99 << QList<int>{100} << QList<int>{};
        // The total is announced as 100, yet 250 rows give a report for every two rows, 125 in
        // all. The list names the first, the second and the last; with 99 rows there is no report.
        QTest::newRow("update, 250 rows") << "update" << 250 << QList<int>{100} << QList<int>{1, 2, 125};
    }
    void progress()
    {
        QFETCH(QString, operation);
        QFETCH(int, rows);
        QFETCH(QList<int>, toProcess);
        QFETCH(QList<int>, processed);
        const QList<OrveloItem> items = insertArticles(rows);
        // Select and update need rows to work on. They are inserted before the spies are set up,
        // so the signals of this insert are not counted.
        if (operation != QLatin1String("insertMulti") && operation != QLatin1String("insert"))
            QVERIFY(articles().insertMulti(items));
        QSignalSpy toProcessSpy(&articles(), &Orvelo_DB_BaseObject::itemsToProcess);
        QSignalSpy processedSpy(&articles(), &Orvelo_DB_BaseObject::itemsProcessed);
        if (operation == QLatin1String("insertMulti"))
            QVERIFY(articles().insertMulti(items));
        else if (operation == QLatin1String("insert"))
            QVERIFY(articles().insert(items));
        else if (operation == QLatin1String("update"))
            QVERIFY(articles().update(items));
        else
            QCOMPARE(articles().select({}).size(), rows);
        // Takes the first argument of each recorded signal, in the order they were sent.
        const auto arguments = [](const QSignalSpy &spy) {
            QList<int> values;
            for (const QList<QVariant> &signal : spy)
                values.append(signal.first().toInt());
            return values;
        };
        QList<int> reported = arguments(processedSpy);
        QList<int> counted = arguments(toProcessSpy);
        // Either the real count or -1 is accepted. Both are then set to the expected placeholder,
        // so the comparisons below judge the intermediate reports.
        if (operation == QLatin1String("select")) {
            // The driver's row count, where it tells one.
            QCOMPARE(counted.size(), 1);
            QVERIFY(counted.first() == -1 || counted.first() == rows);
            QVERIFY(reported.last() == -1 || reported.last() == rows);
            counted = toProcess;
            reported.last() = -1;
        }
        QCOMPARE(counted, toProcess);
        // Applies to the update of 250 rows. Its 125 reports are counted and then cut down to the
        // three the data row names; the update of 99 rows expects none and is compared as it is.
        if (processed.size() > 2 && operation == QLatin1String("update")) {
            QCOMPARE(reported.size(), processed.last());
            reported = {reported.first(), reported.at(1), reported.last()};
        }
        QCOMPARE(reported, processed);
    }

    void deleteRecords_data()
    {
        QTest::addColumn<int>("whereDefId");
        // Chooses the overload: true passes a map of values, false passes the item itself. withKey
        // decides whether that map holds the article's id.
        QTest::addColumn<bool>("byValues");
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("error");
        QTest::newRow("by key") << -1 << false << true << true << QString();
        QTest::newRow("by values") << -1 << true << true << true << QString();
        // An empty map has no key to search by, so the delete is refused instead of running
        // without a condition.
        QTest::newRow("values without the key") << -1 << true << false << false
                                                << "Orvelo_DB_Object<DbItem>::deleteRecords:  missing where item";
        // The definition has a condition but binds no value, and that counts as a delete without a
        // where.
        QTest::newRow("condition without value") << int(NullNamesOnly) << false << true << false
                                                 << "Orvelo_DB_Object<DbItem>::deleteRecords:  sql delete without where";
        // Refused when preparing or when running, as the driver checks it.
        QTest::newRow("undefined where definition") << 77 << false << true << false << QString();
    }
    void deleteRecords()
    {
        QFETCH(int, whereDefId);
        QFETCH(bool, byValues);
        QFETCH(bool, withKey);
        QFETCH(bool, deleted);
        QFETCH(QString, error);
        const OrveloItem target = article("X1");
        // The second row shows whether a delete went too far.
        QVERIFY(articles().insertMulti({target, article("X2")}));
        Orvelo_DB_BaseObject::KeyMap values;
        if (withKey)
            values.insert(ArticleId, target.value(ArticleId));
        const bool ok = byValues ? articles().deleteRecords(whereDefId, values)
                                 : articles().deleteRecords(target, whereDefId);
        QCOMPARE(ok, deleted);
        // Compared as the beginning of the message. Where the row gives no text, this check passes
        // for any message, and the next one decides.
        QVERIFY2(articles().lastError().startsWith(error), qPrintable(articles().lastError()));
        // An error has to be present exactly when nothing was deleted.
        QCOMPARE(articles().lastError().isEmpty(), deleted);
        QCOMPARE(backend.count("TstArticle"), deleted ? 1 : 2);
    }

    void deleteOfNoRowSucceeds()
    {
        // Y1 is stored and Y2 is not. A delete that finds no row counts as done and returns true,
        // unlike updateByKey, which treats a missing row as a failure.
        QVERIFY(articles().insertItem(article("Y1")));
        QVERIFY(articles().deleteRecords(article("Y2"), -1));
        QCOMPARE(backend.count("TstArticle"), 1);
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here, after the
// class.
IV_TEST_CLASS(TestDbRows)
#include "tst_db_rows.moc"
