// The template's parts that need no database: detail keys, value forms,
// statement sizes, operator tables, naming and definition sharing, clones
// and the history definition.

#include "DbTestTables.h"
#include "TestMain.h"

#include "core/datadef/OV_ForeignKeyDef.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "db/OV_DdlBuilder.h"
#include "db/OV_ConstraintOperator.h"
#include "db/OV_DetailKey.h"
#include "db/OV_SqlValue.h"
#include "db/OV_TableWriter.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <algorithm>
#include <limits>
#include <memory>

using namespace DbTestTables;

namespace {
const QUuid someUuid = QUuid::fromString(QStringLiteral("{6f1c2f43-08d1-4bd6-9a8d-2b4b7f8e0c11}"));

// An item whose value(int) gives field 3 a value it does not store.
class ComputedItem : public OrveloItem
{
public:
    // Only the read is overridden: whatever setValue() put under field 3, a reader gets 7. Code
    // that inspected stored values instead of calling value(int) would take the field for unset.
    QVariant value(int fieldId) const override { return fieldId == 3 ? QVariant(7) : OrveloItem::value(fieldId); }
};

// Rows of the kinds multi-row inserts write, values by field id.
using RowValues = QList<QPair<QString, QMap<int, QVariant>>>;
}

// No test here opens a connection, yet they share process-wide state: the selected dialect, the
// registry of table definitions and ArticleTable::defineCount. So cleanup() resets the dialect,
// the count is compared with one taken shortly before, and the test that alters a registered
// definition uses a table name of its own.
class TestDbHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and data row. rowsPerStatement() selects a
    // dialect per row; without the reset its last choice, Sqlite, would stay in force for the
    // tests after it.
    void cleanup() { OV_SqlDialect::setSqlDialect(OV_SqlDialect::MySql); }

    void detailKey_data()
    {
        QTest::addColumn<QVariantList>("a");
        QTest::addColumn<QVariantList>("b");
        QTest::addColumn<bool>("same");
        // Joined without a boundary both lists read "ab": "ab" + "" and "a" + "b". The key has to
        // keep where one value ends.
        QTest::newRow("parts are not concatenated") << QVariantList{"ab", ""} << QVariantList{"a", "b"} << false;
        QTest::newRow("a separator inside a value") << QVariantList{"a|1:b"} << QVariantList{"a", "b"} << false;
        QTest::newRow("order matters") << QVariantList{1, 2} << QVariantList{2, 1} << false;
        QTest::newRow("null is not empty") << QVariantList{QVariant()} << QVariantList{QString("")} << false;
        // Numbers match by value, not by type: int 1 equals double 1.0, and qlonglong 2 equals int
        // 2.
        QTest::newRow("numbers across types") << QVariantList{1, qlonglong(2)} << QVariantList{1.0, 2} << true;
        QTest::newRow("uuid and its bytes") << QVariantList{someUuid} << QVariantList{someUuid.toRfc4122()} << true;
        // The first id has leading zeros in its groups, the second has bytes with the top bit set.
        // A conversion that drops a zero digit or sign-extends a byte would give the uuid and its
        // 16 bytes different keys.
        for (const char *text : {"{0000000a-000b-000c-0d0e-0f1011121314}", "{ffffffff-ffff-ffff-ffff-fffffffffff0}"}) {
            const QUuid uuid = QUuid::fromString(QLatin1String(text));
            QTest::addRow("uuid %s and its bytes", text) << QVariantList{uuid} << QVariantList{uuid.toRfc4122()} << true;
        }
        QTest::newRow("more values") << QVariantList{1} << QVariantList{1, QVariant()} << false;
    }
    void detailKey()
    {
        QFETCH(QVariantList, a);
        QFETCH(QVariantList, b);
        QFETCH(bool, same);
        QCOMPARE(OV_DetailKey::make(a) == OV_DetailKey::make(b), same);
    }

    // A field number appends as the same number held in a variant does.
    void detailKeyFieldNumber_data()
    {
        QTest::addColumn<int>("number");
        // Zero, both signs and both ends of int. The minimum matters because its magnitude does
        // not fit in int: a digit loop that negates the number first would overflow there.
        for (const int number : {0, 7, 42, -5, 1234567890, std::numeric_limits<int>::max(),
                                 std::numeric_limits<int>::min()})
            QTest::addRow("%d", number) << number;
    }
    void detailKeyFieldNumber()
    {
        QFETCH(int, number);
        QString direct = QStringLiteral("x|");
        OV_DetailKey::append(direct, number);
        QString held = QStringLiteral("x|");
        OV_DetailKey::append(held, QVariant(number));
        QCOMPARE(direct, held);
    }

    void constraintOperators()
    {
        QCOMPARE(OV_ConstraintOperator::code("none"), 10);
        QCOMPARE(OV_ConstraintOperator::name(10), QStringLiteral("none"));
        // An unknown name gives 0 rather than an error. The next check asks codes() itself, after
        // this lookup, so it also shows that a failed lookup does not add the name.
        QCOMPARE(OV_ConstraintOperator::code("noSuchOperator"), 0);
        QVERIFY(!OV_ConstraintOperator::codes().contains("noSuchOperator"));
        QCOMPARE(OV_ConstraintOperator::name(11), QString());
        const auto model = OV_ConstraintOperator::modelEntries();
        QCOMPARE(model.size(), 11);
        QCOMPARE(model.first().first, QStringLiteral("Is Not Empty"));
        QCOMPARE(model.last().first, QStringLiteral("less"));
        for (const auto &row : model) {
            if (row.first == QLatin1String("Is in List"))
                QCOMPARE(row.second, 4);
        }
    }

    void foreignKeyActions()
    {
        const QHash<QString, int> codes = Orvelo_DB_BaseObject::foreignKeyActionCodes();
        // The default -1 tells a missing name apart from "NO ACTION", whose code is 0.
        QCOMPARE(codes.value(QStringLiteral("SET NULL"), -1), 3);
        QCOMPARE(codes.value(QStringLiteral("NO ACTION"), -1), 0);
        QVERIFY(!codes.contains(QStringLiteral("no action")));
        QCOMPARE(Orvelo_DB_BaseObject::foreignKeyActionNames().value(1), QStringLiteral("CASCADE"));
        const auto model = Orvelo_DB_BaseObject::foreignKeyActionModel();
        QCOMPARE(model.size(), 4);
        QCOMPARE(model.at(2), (std::pair<int, QString>{2, QStringLiteral("RESTRICT")}));
    }

    // The columns a multi-row insert writes as NULL: null in every row as
    // the row's value(int) gives it (stored or not), or null in the key map;
    // a key-map value counts for every row.
    void nullColumnsOfRows_data()
    {
        QTest::addColumn<RowValues>("rows");
        QTest::addColumn<QVariantMap>("keyMap");
        QTest::addColumn<QList<int>>("expected");
        // Field 1 is set. Field 2 holds a null of type QString, which counts as null although the
        // variant itself is valid; fields not listed are unset.
        const QMap<int, QVariant> first{{1, QStringLiteral("a")}, {2, QVariant(QMetaType(QMetaType::QString))}};
        // 0.0 is a value and not a null, so field 4 drops out of the expected ids; field 6 stays
        // in.
        const QMap<int, QVariant> second{{4, 0.0}, {6, QVariant()}};
        QTest::newRow("plain items") << RowValues{{"item", first}, {"item", second}, {"item", {}}} << QVariantMap()
                                     << QList<int>{2, 3, 5, 6};
        QTest::newRow("articles") << RowValues{{"article", first}, {"article", second}} << QVariantMap()
                                  << QList<int>{2, 3, 5, 6};
        QTest::newRow("a row that computes a value") << RowValues{{"item", first}, {"computed", {}}} << QVariantMap()
                                                     << QList<int>{2, 4, 5, 6};
        // The key map decides before the rows do: 5 has "k" there and is not null, while 1 is null
        // there although the first row holds "a". Of the fields left to the rows, 4 has 0.0, and 2
        // and 3 are null in both.
        QTest::newRow("key map") << RowValues{{"article", first}, {"item", second}}
                                 << QVariantMap{{"5", QStringLiteral("k")}, {"6", QVariant()}, {"1", QVariant()}}
                                 << QList<int>{1, 2, 3, 6};
        // With no row to supply a value, each of the six fields counts as null.
        QTest::newRow("no rows") << RowValues() << QVariantMap() << QList<int>{1, 2, 3, 4, 5, 6};
    }
    void nullColumnsOfRows()
    {
        QFETCH(RowValues, rows);
        QFETCH(QVariantMap, keyMap);
        QFETCH(QList<int>, expected);
        // Owns the items while the list passes plain pointers to them. Growing the vector moves
        // the unique_ptrs, not the items, so pointers already in the list stay valid.
        std::vector<std::unique_ptr<OrveloItem>> items;
        QList<const OrveloItem *> list;
        for (const auto &[kind, values] : rows) {
            std::unique_ptr<OrveloItem> item = kind == QLatin1String("article") ? std::make_unique<Orvelo_Artikel>()
                                               : kind == QLatin1String("computed") ? std::make_unique<ComputedItem>()
                                                                                   : std::make_unique<OrveloItem>();
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                item->setValue(it.key(), it.value());
            // Has to come before the move below, after which item.get() would be null.
            list.append(item.get());
            items.push_back(std::move(item));
        }
        QHash<int, QVariant> keys;
        for (auto it = keyMap.cbegin(); it != keyMap.cend(); ++it)
            keys.insert(it.key().toInt(), it.value());
        const QSet<int> nulls = OV_TableWriter::nullFieldIdsAmong({1, 2, 3, 4, 5, 6}, list, keys);
        QList<int> sorted(nulls.cbegin(), nulls.cend());
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, expected);
    }

    void boundValue_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("columnType");
        QTest::addColumn<QVariant>("expected");
        const auto M = OV_SqlDialect::MySql;
        const auto Q = OV_SqlDialect::SqlServer;
        const QString text = someUuid.toString(QUuid::WithoutBraces);
        QTest::newRow("uuid as bytes") << int(M) << QVariant(someUuid) << int(QMetaType::QUuid)
                                       << QVariant(someUuid.toRfc4122());
        QTest::newRow("uuid as text") << int(Q) << QVariant(someUuid) << int(QMetaType::QUuid) << QVariant(text);
        // toString() writes braces. The column type, not the value's type, makes this text a uuid,
        // so it has to be parsed and then bound as bytes.
        QTest::newRow("uuid text into a uuid column") << int(M) << QVariant(someUuid.toString())
                                                      << int(QMetaType::QUuid) << QVariant(someUuid.toRfc4122());
        QTest::newRow("uuid in a text column") << int(Q) << QVariant(someUuid) << int(QMetaType::QString)
                                               << QVariant(text);
        // A null uuid must not go out as 16 zero bytes, which the database would store as a real
        // value. It becomes a null of the type the dialect binds: QByteArray here, QString in the
        // next row.
        QTest::newRow("null uuid, bytes dialect") << int(M) << QVariant(QUuid()) << int(QMetaType::QUuid)
                                                  << QVariant(QMetaType(QMetaType::QByteArray));
        QTest::newRow("null uuid, text dialect") << int(Q) << QVariant() << int(QMetaType::QUuid)
                                                 << QVariant(QMetaType(QMetaType::QString));
        QTest::newRow("unset int") << int(M) << QVariant() << int(QMetaType::Int) << QVariant(QMetaType(QMetaType::Int));
        QTest::newRow("text unchanged") << int(M) << QVariant("x") << int(QMetaType::QString) << QVariant("x");
    }
    void boundValue()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        QFETCH(int, columnType);
        QFETCH(QVariant, expected);
        // Each row uses the QMYSQL driver, the SqlServer ones included, so the expected
        // differences stem from dialect, value and column type alone.
        const QVariant bound = OV_SqlValue::toSql(value, columnType,
                                                  OV_SqlDialect::dialect(static_cast<OV_SqlDialect::Kind>(kind)),
                                                  OV_SqlDriver(QStringLiteral("QMYSQL")));
        // QVariant's == converts between numeric types and does not look at the null flag, so type
        // and null state need checks of their own: a null int would otherwise pass for 0.
        QCOMPARE(bound.metaType(), expected.metaType());
        QCOMPARE(bound.isNull(), expected.isNull());
        QCOMPARE(bound, expected);
    }

    void readValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("columnType");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("uuid from bytes") << QVariant(someUuid.toRfc4122()) << int(QMetaType::QUuid) << QVariant(someUuid);
        QTest::newRow("uuid from text") << QVariant(someUuid.toString(QUuid::WithoutBraces)) << int(QMetaType::QUuid)
                                        << QVariant(someUuid);
        // A uuid takes exactly 16 bytes; 15 give a null uuid, still typed as QUuid, and not an
        // error.
        QTest::newRow("15 bytes are no uuid") << QVariant(QByteArray(15, 'x')) << int(QMetaType::QUuid) << QVariant(QUuid());
        QTest::newRow("bool from integer") << QVariant(qlonglong(1)) << int(QMetaType::Bool) << QVariant(true);
        QTest::newRow("int from longlong") << QVariant(qlonglong(42)) << int(QMetaType::Int) << QVariant(42);
        QTest::newRow("date-time from text") << QVariant("2024-03-01T10:11:12.345") << int(QMetaType::QDateTime)
                                             << QVariant(QDateTime(QDate(2024, 3, 1), QTime(10, 11, 12, 345)));
        QTest::newRow("double from text") << QVariant("2.5") << int(QMetaType::Double) << QVariant(2.5);
        QTest::newRow("text from utf-8 bytes") << QVariant(QByteArray("Grün")) << int(QMetaType::QString)
                                               << QVariant(QStringLiteral("Grün"));
        QTest::newRow("null stays a typed null") << QVariant(QMetaType(QMetaType::QString)) << int(QMetaType::Int)
                                                 << QVariant(QMetaType(QMetaType::Int));
    }
    void readValue()
    {
        QFETCH(QVariant, value);
        QFETCH(int, columnType);
        QFETCH(QVariant, expected);
        // fromSql() is given no dialect, so it has to tell bytes from text by the value itself:
        // the same uuid comes out of both forms.
        const QVariant read = OV_SqlValue::fromSql(value, columnType);
        QCOMPARE(read.metaType(), expected.metaType());
        QCOMPARE(read, expected);
    }

    // The dialect's value limit ÷ bound columns − 1, within the row cap.
    void rowsPerStatement_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // Worked backwards, 123 is a quotient of 124 less 1. In the same way 499 is 500 less 1,
        // and 104 for 20 columns is 105 less 1.
        QTest::newRow("sqlite 8 columns") << int(OV_SqlDialect::Sqlite) << "QSQLITE" << 8 << 123;
        QTest::newRow("mysql 8 columns") << int(OV_SqlDialect::MySql) << "QMYSQL" << 8 << 499;
        QTest::newRow("mysql through odbc") << int(OV_SqlDialect::MySql) << "QODBC" << 8 << 499;
        QTest::newRow("sql server 20 columns") << int(OV_SqlDialect::SqlServer) << "QODBC" << 20 << 104;
        QTest::newRow("sql server row cap") << int(OV_SqlDialect::SqlServer) << "QODBC" << 1 << 1000;
        // More columns than the limit give a quotient of 0, and less 1 that is -1. The result is
        // held at 1, so a write still moves forward row by row.
        QTest::newRow("wider than the limit") << int(OV_SqlDialect::Sqlite) << "QSQLITE" << 2000 << 1;
    }
    void rowsPerStatement()
    {
        QFETCH(int, kind);
        QFETCH(QString, driver);
        QFETCH(int, columns);
        QFETCH(int, rows);
        // rowsPerStatement() takes only the column count. The dialect reaches it through this
        // process-wide setting and the driver name through the connection, which needs no open
        // database for that.
        OV_SqlDialect::setSqlDialect(static_cast<OV_SqlDialect::Kind>(kind));
        Orvelo_DB_Connection unopened;
        unopened.setDriverName(driver);
        ArticleTable table;
        table.setConnection(unopened);
        QCOMPARE(table.rowsPerStatement(columns), rows);
    }

    // The first object of a table builds the shared definition; later ones
    // and clones share it.
    void definitionIsSharedPerTable()
    {
        const int before = ArticleTable::defineCount;
        // No other test in this class uses the name "TstShared", so the first object has to build
        // the definition and the second finds it: defineCount rises by one, not two.
        ArticleTable first(QStringLiteral("TstShared"));
        ArticleTable second(QStringLiteral("TstShared"));
        QCOMPARE(ArticleTable::defineCount, before + 1);
        QVERIFY(first.tableDef().sharesDataWith(second.tableDef()));
        QVERIFY(first.tableDef().sharesDataWith(OV_TableDefRegistry::value(QStringLiteral("TstShared"))));
        // A change made through one object shows in the other and in the registry, because they
        // hold the same data and do not copy it on write. Under the name TstArticle the extra
        // field would leak into the other tests.
        first.tableDef().addField(QStringLiteral("Extra"), 1999, QMetaType::Int);
        QVERIFY(second.tableDef().fieldIdsByName().contains(QStringLiteral("Extra")));
    }

    void cloneKeepsClassAndFlags()
    {
        ArticleTable original;
        original.setUseEclassDatabase(true);
        original.setDataDefId(QStringLiteral("someDef"));
        original.setCancelled(true);
        // Read after the original exists, since constructing it may itself build the definition.
        // From here on clone() has to get by with the shared one.
        const int before = ArticleTable::defineCount;
        // clone() returns a raw pointer that the caller owns. Its static type is the base
        // template, so the dynamic_cast below is what proves that the derived class survived.
        std::unique_ptr<Orvelo_DB_Object<OrveloItem>> copy(original.clone());
        QCOMPARE(ArticleTable::defineCount, before);
        QVERIFY(dynamic_cast<ArticleTable *>(copy.get()));
        QCOMPARE(copy->tableName(), original.tableName());
        QVERIFY(copy->tableDef().sharesDataWith(original.tableDef()));
        QVERIFY(copy->usesEclassDatabase());
        QCOMPARE(copy->dataDefinitionId(), QStringLiteral("someDef"));
        // Cancelling does not carry over: the original is cancelled, the clone starts fresh.
        QVERIFY(!copy->isCancelled());
        QVERIFY(!copy->connection().isOpen());
    }

    void historyDefinition()
    {
        ArticleTable articles;
        // The table keeps one history object and hands out the same pointer on the next call,
        // whatever the argument. The pointer is borrowed, not owned here.
        Orvelo_DB_Object<OrveloItem> *history = articles.historyTable(false);
        QCOMPARE(articles.historyTable(true), history);
        QCOMPARE(history->tableName(), QStringLiteral("TstArticlehistory"));
        const OV_TableDef def = history->tableDef();
        QVERIFY(!def.sharesDataWith(articles.tableDef()));
        // An article gets one history row per change, so its id alone is no key there. Field 257,
        // the change id, makes the pair unique.
        QCOMPARE(def.primaryKeyFieldIds(), (QList<int>{ArticleId, 257}));
        QCOMPARE(def.fields().last().name(), QStringLiteral("ChangeId"));
        QCOMPARE(def.fieldIdsByName().value(QStringLiteral("ChangeDate")), 258);
        // By key for the history views, by change for the copy back after a save.
        QCOMPARE(def.indexList().size(), 2);
        QCOMPARE(def.indexList().first().name(), QStringLiteral("TstArticle_changes_idx"));
        QCOMPARE(def.indexList().first().fieldNames(), QStringList{"Id"});
        QCOMPARE(def.indexList().last().name(), QStringLiteral("TstArticle_changeid_idx"));
        QCOMPARE(def.indexList().last().fieldNames(), QStringList{"ChangeId"});
        QCOMPARE(history->selectFields(InStock).size(), 5);
        QCOMPARE(history->selectFields(InStock).last().name(), QStringLiteral("ChangeId"));
        QCOMPARE(def.bindFieldIds(257), QList<int>{257});
        // Definitions are shared per table name, so a history column added to the table's own
        // definition would show up in the other objects of that table too.
        QVERIFY(!articles.tableDef().fieldIdsByName().contains(QStringLiteral("ChangeId")));
    }

    // Derived history keys: "ChangeId" first, to the referenced history
    // table; a skipped key keeps its position in the names.
    void historyForeignKeys()
    {
        OV_TableDef def;
        def.setTableName(QStringLiteral("TstFk"));
        def.addPrimaryKeyField(QStringLiteral("Id"), 1, QMetaType::Int, -1, true);
        def.addField(QStringLiteral("A"), 2, QMetaType::Int);
        def.addField(QStringLiteral("B"), 3, QMetaType::Int);
        OV_ForeignKeyDef first(QStringLiteral("A"), QStringLiteral("R"), QStringLiteral("K"), 1, 0);
        first.addReference(QStringLiteral("B"), QStringLiteral("L"));
        OV_ForeignKeyDef skipped(QStringLiteral("B"), QStringLiteral("S"), QStringLiteral("K"), 0, 0);
        skipped.setIgnoreForHistoryTables(true);
        OV_ForeignKeyDef third(QStringLiteral("B"), QStringLiteral("T"), QStringLiteral("K"), 3, 1);
        def.setForeignKeys({first, skipped, third});
        const OV_TableDef history = OV_DdlBuilder::historyDefinition(def, QStringLiteral("TstFk"), true);
        const QList<OV_ForeignKeyDef> keys = history.foreignKeys();
        QCOMPARE(keys.size(), 2);
        // The name is built from table, fields and position: TstFk + AB + _fk_a + 1. ChangeId
        // joins the key's fields but not its name.
        QCOMPARE(keys.at(0).name, QStringLiteral("TstFkAB_fk_a1"));
        QCOMPARE(keys.at(0).fields(), (QStringList{"ChangeId", "A", "B"}));
        QCOMPARE(keys.at(0).referenceField("ChangeId"), QStringLiteral("ChangeId"));
        QCOMPARE(keys.at(0).referenceField("B"), QStringLiteral("L"));
        QCOMPARE(keys.at(0).referenceTable(), QStringLiteral("Rhistory"));
        // Position 3, although only two keys are left. Renumbering it to 2 would make a key's name
        // depend on which earlier keys are skipped.
        QCOMPARE(keys.at(1).name, QStringLiteral("TstFkB_fk_a3"));
        QCOMPARE(keys.at(1).onDelete(), 3);
        // A history row carries its row's key: no auto value there.
        QVERIFY(!history.primaryKey().first().isAutoValue());
        // The source definition keeps its auto value, so historyDefinition() has to work on data
        // of its own and not on the table's.
        QVERIFY(def.primaryKey().first().isAutoValue());
        QVERIFY(OV_DdlBuilder::historyDefinition(def, QStringLiteral("TstFk"), false).foreignKeys().isEmpty());
    }

    void historyForwardsProgress()
    {
        ArticleTable articles;
        QSignalSpy toProcess(&articles, &Orvelo_DB_BaseObject::itemsToProcess);
        // Raised by the history object and heard on the table, so a listener needs to connect to
        // the table only. Exactly one arrival also rules out a doubled connection.
        emit articles.historyTable()->itemsToProcess(7);
        QCOMPARE(toProcess.size(), 1);
        QCOMPARE(toProcess.first().first().toInt(), 7);
    }

    void setConnectionReachesHistory()
    {
        ArticleTable articles;
        Orvelo_DB_Object<OrveloItem> *history = articles.historyTable();
        Orvelo_DB_Connection other;
        other.setDatabaseName(QStringLiteral("elsewhere"));
        // The history object was fetched before this call, so the new connection has to be passed
        // on to it. Otherwise history rows and table rows would go through different connections.
        articles.setConnection(other);
        QVERIFY(history->connection().sharesDataWith(other));
    }
};

IV_TEST_CLASS(TestDbHelpers)
#include "tst_db_helpers.moc"
