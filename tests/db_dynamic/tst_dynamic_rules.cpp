// The rules of the dynamic table object that need no database: detail keys,
// filing of detail rows, the cache of detail table objects, the connection
// they share, refused table names and the masters per detail select.

#include "DynamicFixture.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_TableDef.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "db/OV_DetailKey.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QTest>
#include <QUuid>

using namespace DynamicFixture;

// Checks the parts of OV_DynamicDbObject that work in memory, on items built by hand with chosen
// link values. All tests rest on the model that initTestCase loads. The key tests come first,
// because detailKey is then the yardstick for filing rows by key, and filing by key is in turn the
// yardstick for the two ways of filing by master id. The last tests look at the table objects
// themselves: which one is handed out, which connection it uses and which names it refuses. The
// data object manager and the SQL dialect are global, so a change to either outlives the test that
// makes it.
class TestDynamicRules : public QObject
{
    Q_OBJECT

    // The definition's links (master field id -> detail field id), in
    // master field order.
    static QList<std::pair<int, int>> links(const QString &detailDef)
    {
        const QHash<int, int> &hash = def(detailDef).masterFieldLinks();
        QList<std::pair<int, int>> ordered;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            ordered.append({it.key(), it.value()});
        // QHash iterates in no fixed order. Sorting the pairs puts the smallest master field id
        // first, so that value i of a data row meets the same link on each run.
        std::sort(ordered.begin(), ordered.end());
        return ordered;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStringList problems;
        // When this fails, Qt Test runs none of the test functions, so they may take the
        // definitions for granted.
        QVERIFY2(loadModel(problems), qPrintable(problems.join(QLatin1Char('\n'))));
        // The data rows of detailKey depend on these sizes: they give two values for DynPairItem
        // and one for DynLine.
        QCOMPARE(def("DynPairItem").masterFieldLinks().size(), 2);
        QCOMPARE(def("DynLine").masterFieldLinks().size(), 1);
    }

    void detailKey_data()
    {
        QTest::addColumn<QString>("detailDef");
        QTest::addColumn<QVariantList>("masterValues");
        QTest::addColumn<QVariantList>("detailValues");
        QTest::addColumn<bool>("same");
        QTest::newRow("same pair") << "DynPairItem" << QVariantList{1, 23} << QVariantList{1, 23} << true;
        // Joined without a boundary, 1 and 23 read "123", and so do 12 and 3. The key has to keep
        // its parts apart.
        QTest::newRow("digits moved between the parts")
            << "DynPairItem" << QVariantList{1, 23} << QVariantList{12, 3} << false;
        QTest::newRow("parts swapped") << "DynPairItem" << QVariantList{1, 2} << QVariantList{2, 1} << false;
        // The key must follow the number and not its QVariant type: qlonglong 7 and double 7.0 are
        // one value, and a database driver may return another type than the one that was stored.
        QTest::newRow("number types differ")
            << "DynPairItem" << QVariantList{qlonglong(5), qlonglong(7)} << QVariantList{5, 7.0} << true;
        // If null and 0 shared a key, a detail without a link would be filed under a master
        // numbered 0.
        QTest::newRow("null and zero") << "DynPairItem" << QVariantList{0, 1} << QVariantList{QVariant(), 1}
                                       << false;
        const QUuid id = QUuid::createUuid();
        // toRfc4122 gives the 16 raw bytes of the uuid. A link held as binary must still find the
        // master that holds a QUuid.
        QTest::newRow("uuid and its bytes")
            << "DynLine" << QVariantList{id} << QVariantList{id.toRfc4122()} << true;
        QTest::newRow("other uuid") << "DynLine" << QVariantList{id} << QVariantList{QUuid::createUuid()}
                                    << false;
    }
    void detailKey()
    {
        QFETCH(QString, detailDef);
        QFETCH(QVariantList, masterValues);
        QFETCH(QVariantList, detailValues);
        QFETCH(bool, same);
        OrveloItem master;
        OrveloItem detail;
        const QList<std::pair<int, int>> ordered = links(detailDef);
        QCOMPARE(ordered.size(), masterValues.size());
        // Value i goes into the master field of link i on one side and into the linked detail
        // field on the other. For "parts swapped" the master gets 1 and 2, the detail 2 and 1.
        for (qsizetype i = 0; i < ordered.size(); ++i) {
            master.setValue(ordered.at(i).first, masterValues.at(i));
            detail.setValue(ordered.at(i).second, detailValues.at(i));
        }
        const QHash<int, int> &hash = def(detailDef).masterFieldLinks();
        // The last argument picks the side: true reads the fields named by the hash's keys from a
        // master, false those named by its values from a detail.
        const QString masterKey = OV_DynamicDbObject::detailKey(master, hash, true);
        const QString detailKey = OV_DynamicDbObject::detailKey(detail, hash, false);
        QCOMPARE(masterKey == detailKey, same);
    }

    // Links through other master fields never share a key, even with equal
    // values.
    void detailKeyNamesItsFields()
    {
        // Both master fields get the same id, so a difference between two keys can only come from
        // the field numbers. The first check shows that the detail field's number (10 or 11) does
        // not enter the key.
        const QUuid id = QUuid::createUuid();
        OrveloItem master;
        master.setValue(1, id);
        master.setValue(2, id);
        QCOMPARE(OV_DynamicDbObject::detailKey(master, {{1, 10}}, true),
                 OV_DynamicDbObject::detailKey(master, {{1, 11}}, true));
        QVERIFY(OV_DynamicDbObject::detailKey(master, {{1, 10}}, true)
                != OV_DynamicDbObject::detailKey(master, {{2, 10}}, true));
    }

    // Rows are filed by their key and by their own definition's number.
    void fileDetailItemsByKey()
    {
        const QUuid line1 = QUuid::createUuid();
        const QUuid line2 = QUuid::createUuid();
        // The rows of line1 are not adjacent, and one of them belongs to another definition.
        // Expected are two keys: line1 with a1, b1 and a3, and line2 with a2.
        const QList<OrveloItem> notes{newItem("NoteA", {{"LineId", line1}, {"Text", "a1"}}),
                                      newItem("NoteB", {{"LineId", line1}, {"Text", "b1"}}),
                                      newItem("NoteA", {{"LineId", line2}, {"Text", "a2"}}),
                                      newItem("NoteA", {{"LineId", line1}, {"Text", "a3"}})};
        OV_DynamicDbObject::DetailsByKey byKey;
        // The definition passed in supplies the links for all the rows, b1 of NoteB included. The
        // number a row is filed under comes from the row itself.
        OV_DynamicDbObject::fileDetailItemsByKey(def("NoteA"), notes, byKey);
        QCOMPARE(byKey.size(), 2);
        OrveloItem line;
        line.setDataDef(def("DynLine"));
        line.setValue(QStringLiteral("Id"), line1);
        // The lookup key is made from the master side, from a line that has nothing but its Id. It
        // finds the rows only if both sides build the same key.
        const auto filed = byKey.value(OV_DynamicDbObject::detailKey(line, def("NoteA").masterFieldLinks(), true));
        QCOMPARE(filed.size(), 2);
        const QList<OrveloItem> a = filed.value(defNo("NoteA"));
        QCOMPARE(a.size(), 2);
        QCOMPARE(a.at(0).value(QStringLiteral("Text")).toString(), QStringLiteral("a1"));
        QCOMPARE(a.at(1).value(QStringLiteral("Text")).toString(), QStringLiteral("a3"));
        QCOMPARE(filed.value(defNo("NoteB")).size(), 1);
    }

    // Rows in a row with link values that compare equal but key apart (or
    // the reverse) are filed by their own keys: each key holds exactly the
    // rows whose detail key it is, in their order.
    void fileDetailItemsByKeyInRuns_data()
    {
        QTest::addColumn<QVariantList>("lineIds");
        QTest::addColumn<int>("keys");
        const QUuid id1 = QUuid::createUuid();
        const QUuid id2 = QUuid::createUuid();
        // The fifth row returns to the first key after another run. It has to be added to the two
        // rows already there, which makes 2 keys and not 3, with rows 0, 1 and 4 under id1.
        QTest::newRow("uuids, runs and a return") << QVariantList{id1, id1, id2, id2, id1} << 2;
        // Rows 0 and 2 belong under one key and row 1 under the other. Reusing the previous row's
        // key because the values compare equal would put all three together.
        QTest::newRow("null text then empty text")
            << QVariantList{QVariant(QMetaType::fromType<QString>()), QString(QLatin1String("")),
                            QVariant(QMetaType::fromType<QString>())}
            << 2;
        QTest::newRow("empty text then null") << QVariantList{QString(QLatin1String("")), QVariant()} << 2;
        QTest::newRow("number types of one value") << QVariantList{5, qlonglong(5), 5u} << 1;
        // Keyed apart when their texts differ.
        QTest::newRow("zero and minus zero")
            << QVariantList{0.0, -0.0, 0.0} << (OV_DetailKey::part(0.0) == OV_DetailKey::part(-0.0) ? 1 : 2);
        QTest::newRow("uuid then its bytes") << QVariantList{id1, id1.toRfc4122(), id2} << 2;
    }
    void fileDetailItemsByKeyInRuns()
    {
        QFETCH(QVariantList, lineIds);
        QFETCH(int, keys);
        QList<OrveloItem> notes;
        for (qsizetype i = 0; i < lineIds.size(); ++i) {
            // The text is the row's index, so a list of texts tells both which rows were filed and
            // in which order.
            OrveloItem note = newItem("NoteA", {{"Text", QString::number(i)}});
            note.setValue(QStringLiteral("LineId"), lineIds.at(i));
            notes.append(note);
        }
        OV_DynamicDbObject::DetailsByKey byKey;
        OV_DynamicDbObject::fileDetailItemsByKey(def("NoteA"), notes, byKey);
        // The loop below visits only keys that exist, so a missing key would go unnoticed there.
        // The count has to be checked as well.
        QCOMPARE(byKey.size(), keys);
        const QHash<int, int> &links = def("NoteA").masterFieldLinks();
        // The expected rows are worked out afresh for each key, by asking detailKey for every note
        // on its own, without regard to the row before it.
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
            QStringList expected;
            for (const OrveloItem &note : std::as_const(notes)) {
                if (OV_DynamicDbObject::detailKey(note, links, false) == it.key())
                    expected.append(note.value(QStringLiteral("Text")).toString());
            }
            QStringList filed;
            for (const OrveloItem &note : it.value().value(defNo("NoteA")))
                filed.append(note.value(QStringLiteral("Text")).toString());
            QCOMPARE(filed, expected);
        }
    }

    // Rows that come in their masters' order are filed under each master's
    // index exactly as filing by key gives them to that master (order kept,
    // masters without rows left empty); any other order, a link that is no
    // uuid, a row of no master or masters sharing an id are refused with
    // nothing filed. Filing by master id takes rows in any order and refuses
    // the rest alike. Links: indexes into a pool of ids, -1 a null uuid, -2
    // the first id's text.
    void rowsInMasterOrder_data()
    {
        QTest::addColumn<QList<int>>("masterLinks");
        QTest::addColumn<QList<int>>("rowLinks");
        // The two flags are the expected results of fileInMasterOrder and fileByMasterId. They
        // differ where only the order of the rows is at fault.
        QTest::addColumn<bool>("walked");
        QTest::addColumn<bool>("byId");
        QTest::newRow("each master's rows together") << QList<int>{0, 1, 2} << QList<int>{0, 0, 1, 2, 2} << true << true;
        // Rows 0, 1 and 2 link to masters 1, 3 and 3. The walk has to step over masters 0 and 2
        // and leave their lists empty.
        QTest::newRow("masters without rows") << QList<int>{0, 1, 2, 3} << QList<int>{1, 3, 3} << true << true;
        QTest::newRow("no rows") << QList<int>{0, 1} << QList<int>{} << true << true;
        // Once the walk has reached master 2, a row of master 1 lies behind it. Looking masters up
        // by id does not mind.
        QTest::newRow("a row of an earlier master") << QList<int>{0, 1, 2} << QList<int>{0, 2, 1} << false << true;
        QTest::newRow("a master's rows apart") << QList<int>{0, 1} << QList<int>{0, 1, 0} << false << true;
        // Index 4 is a real id from the pool that none of the masters has, so the row is refused
        // for having no master and not for a malformed link.
        QTest::newRow("a row of no master") << QList<int>{0, 1} << QList<int>{0, 4} << false << false;
        QTest::newRow("a null link") << QList<int>{0, 1} << QList<int>{0, -1} << false << false;
        // The text spells the id of master 0, yet the row is refused: both filings want the link
        // to be a uuid, and filing by key remains for anything else.
        QTest::newRow("a link as text") << QList<int>{0, 1} << QList<int>{-2, 1} << false << false;
        QTest::newRow("masters sharing an id") << QList<int>{0, 1, 0} << QList<int>{0, 1} << false << false;
        QTest::newRow("a master with a null id") << QList<int>{0, -1} << QList<int>{0} << false << false;
    }
    void rowsInMasterOrder()
    {
        QFETCH(QList<int>, masterLinks);
        QFETCH(QList<int>, rowLinks);
        QFETCH(bool, walked);
        QFETCH(bool, byId);
        const QList<QUuid> pool{QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid(),
                                QUuid::createUuid(), QUuid::createUuid()};
        // The branches yield a uuid or a text, so the return type has to be stated. The null case
        // is a variant that holds a null uuid, not an invalid variant.
        const auto link = [&pool](int at) -> QVariant {
            if (at == -1)
                return QVariant::fromValue(QUuid());
            if (at == -2)
                return pool.first().toString();
            return pool.at(at);
        };
        QList<OrveloItem> orders;
        for (int at : std::as_const(masterLinks)) {
            OrveloItem order = newItem("DynOrder");
            order.setValue(QStringLiteral("Id"), link(at));
            orders.append(order);
        }
        OV_DynamicDbObject::MasterList masters;
        // The masters are pointers into orders. They are taken once the list is complete, as a
        // later append could move the items and leave the pointers dangling.
        for (OrveloItem &order : orders)
            masters.append(&order);
        QList<OrveloItem> lines;
        for (qsizetype i = 0; i < rowLinks.size(); ++i) {
            OrveloItem line = newItem("DynLine", {{"Pos", int(i)}});
            line.setValue(QStringLiteral("OrderId"), link(rowLinks.at(i)));
            lines.append(line);
        }
        const OV_DataDef lineDef = def("DynLine");
        // DynLine has exactly one link, which initTestCase checks, so the first entry of the hash
        // is the link. With two links it could be either.
        const int idField = lineDef.masterFieldLinks().cbegin().key();
        const QList<QUuid> ids = OV_DynamicDbObject::distinctMasterIds(masters, idField);
        QList<OV_ListMap> byMaster(masters.size());
        // The target needs one entry per master beforehand, since entry i belongs to
        // masters.at(i). An empty id list counts as a refusal too.
        const bool filed = !ids.isEmpty() && OV_DynamicDbObject::fileInMasterOrder(lineDef, ids, lines, byMaster);
        QCOMPARE(filed, walked);
        QList<OV_ListMap> filedById(masters.size());
        QCOMPARE(!ids.isEmpty() && OV_DynamicDbObject::fileByMasterId(lineDef, ids, lines, filedById), byId);
        OV_DynamicDbObject::DetailsByKey byKey;
        OV_DynamicDbObject::fileDetailItemsByKey(lineDef, lines, byKey);
        const auto positions = [](const QList<OrveloItem> &rows) {
            QList<int> list;
            for (const OrveloItem &row : rows)
                list.append(row.value(QStringLiteral("Pos")).toInt());
            return list;
        };
        // In "masters without rows", master 1 expects position 0, master 3 expects positions 1 and
        // 2, and the other two get an empty map because their keys are not found.
        for (qsizetype i = 0; i < masters.size(); ++i) {
            const OV_ListMap expected =
                byKey.value(OV_DynamicDbObject::detailKey(*masters.at(i), lineDef.masterFieldLinks(), true));
            // Either filing gives each master the lists filing by key gives
            // it, or leaves them all untouched.
            for (const auto &[done, lists] : {std::pair{walked, byMaster.at(i)}, std::pair{byId, filedById.at(i)}}) {
                // In "a master's rows apart" the first two rows fit and only the third breaks the
                // order. The lists must be empty all the same, so that a caller can fall back to
                // another filing without getting rows twice.
                if (!done) {
                    QVERIFY(lists.isEmpty());
                    continue;
                }
                QCOMPARE(lists.keys(), expected.keys());
                for (auto it = expected.cbegin(); it != expected.cend(); ++it)
                    QCOMPARE(positions(lists.value(it.key())), positions(it.value()));
            }
        }
    }

    void tableObjectCache()
    {
        OV_DynamicDbObject top;
        top.setTableDef(OV_TableDefRegistry::value(QStringLiteral("DynOrder")));
        OV_DynamicDbObject *noteA = top.tableObjectForDataDef(QStringLiteral("NoteA"));
        QVERIFY(noteA);
        QCOMPARE(noteA->tableName(), QStringLiteral("DynNote"));
        QCOMPARE(noteA->dataDefinitionId(), QStringLiteral("NoteA"));
        // Definitions of one table share its object, by name and by number.
        QCOMPARE(top.tableObjectForDataDef(QStringLiteral("NoteA")), noteA);
        // The same pointer comes back although NoteB was asked for. A caller may therefore hold an
        // object that was first made for another definition of the table.
        QCOMPARE(top.tableObjectForDataDef(QStringLiteral("NoteB")), noteA);
        QCOMPARE(top.tableObjectForDataDef(defNo("NoteB")), noteA);
        QVERIFY(top.tableObjectForDataDef(QStringLiteral("DynLine")) != noteA);
        // An unknown name or number gives null, so the result needs a check before use.
        QVERIFY(!top.tableObjectForDataDef(QStringLiteral("NoSuchDefinition")));
        QVERIFY(!top.tableObjectForDataDef(987654));
    }

    void setConnectionReachesDetailsAndHistory()
    {
        OV_DynamicDbObject top;
        top.setTableDef(OV_TableDefRegistry::value(QStringLiteral("DynOrder")));
        Orvelo_DB_Connection first;
        top.setConnection(first);
        OV_DynamicDbObject *lines = top.tableObjectForDataDef(QStringLiteral("DynLine"));
        QVERIFY(lines->connection().sharesDataWith(first));
        // Both history objects are fetched before the connection changes. Fetched afterwards, they
        // would only show that new objects get the current connection, not that existing ones
        // follow.
        Orvelo_DB_BaseObject *history = top.historyTable();
        Orvelo_DB_BaseObject *lineHistory = lines->historyTable();

        Orvelo_DB_Connection second;
        top.setConnection(second);
        QVERIFY(lines->connection().sharesDataWith(second));
        QVERIFY(history->connection().sharesDataWith(second));
        QVERIFY(lineHistory->connection().sharesDataWith(second));
    }

    // Table names from definitions reach SQL text: only plain identifiers.
    void refusedTableNames_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("statement") << "DynOrder; DROP TABLE DynLine";
        QTest::newRow("quote") << "Dyn`Order";
        QTest::newRow("blank") << "Dyn Order";
    }
    void refusedTableNames()
    {
        QFETCH(QString, table);
        OV_TableDef bad;
        bad.setTableName(table);
        OV_DynamicDbObject object;
        object.setTableDef(bad);
        // A refused name leaves the object without a table name, and the error quotes the name, so
        // the definition at fault can be found.
        QVERIFY(object.tableName().isEmpty());
        QVERIFY(object.lastError().contains(table));

        // The second way in: the name arrives through a registered definition, and the answer must
        // be null instead of an object. The definition stays registered after the test.
        OV_DataDef definition;
        definition.setDataDefId(QStringLiteral("DynBadTable"));
        definition.setTableName(table);
        OV_DataObjectManager::instance()->addDataDef(definition);
        QVERIFY(!object.tableObjectForDataDef(QStringLiteral("DynBadTable")));
    }

    void mastersPerSelect_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("detailDef");
        QTest::addColumn<int>("masters");
        // One value per master makes 1600 bound values, which is below 2100, so the general
        // ceiling of 1600 decides.
        QTest::newRow("one link, SQL Server") << int(OV_SqlDialect::SqlServer) << "DynLine" << 1600;
        QTest::newRow("one link and a default") << int(OV_SqlDialect::SqlServer) << "NoteA" << 1600;
        // 2100 bound values for two columns per master.
        QTest::newRow("two links, SQL Server") << int(OV_SqlDialect::SqlServer) << "DynPairItem" << 1050;
        // Two links make 3200 values for 1600 masters. The ceiling still decides here, unlike on
        // SQL Server.
        QTest::newRow("two links, SQLite") << int(OV_SqlDialect::Sqlite) << "DynPairItem" << 1600;
        QTest::newRow("two links, MariaDB") << int(OV_SqlDialect::MySql) << "DynPairItem" << 1600;
    }
    void mastersPerSelect()
    {
        QFETCH(int, dialect);
        QFETCH(QString, detailDef);
        QFETCH(int, masters);
        const OV_SqlDialect::Kind before = OV_SqlDialect::sqlDialect().kind();
        OV_SqlDialect::setSqlDialect(OV_SqlDialect::Kind(dialect));
        OV_DynamicDbObject object;
        const int perSelect = object.mastersPerSelect(def(detailDef));
        // The dialect is put back before the comparison, because a failing QCOMPARE returns at
        // once and would leave the other dialect set for later tests.
        OV_SqlDialect::setSqlDialect(before);
        QCOMPARE(perSelect, masters);
    }
};

IV_TEST_CLASS(TestDynamicRules)
#include "tst_dynamic_rules.moc"
