/*
 * Checks how a table definition is read from and written to its JSON entry, how copies share one
 * record, and how columns, ids and primary key entries stay in step when they change. readTable
 * turns literal JSON into an OV_TableDef, names() reduces column lists to strings, and the
 * functions ending in _data feed rows to the test function of the same name through QFETCH. Two id
 * ranges run through the tests: columns read from a document count from 10307, joined columns from
 * 30308. The test functions build their own tables, so none depends on another having run first.
 */
#include "TestMain.h"

#include "core/datadef/OV_TableDef.h"
#include "core/items/OrveloItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Stops the whole run through qFatal on malformed JSON, so that a typo in a literal is not
// mistaken for a result of fromJson. Valid JSON whose top level is not an object still gets
// through and is read as an empty entry, because QJsonDocument::object() then returns an empty
// object.
OV_TableDef readTable(const char *json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s", qPrintable(error.errorString()));
    OV_TableDef table;
    table.fromJson(doc.object());
    return table;
}

// The fieldToKey map here gives Id the number 1, yet readsDocumentEntry expects 10307. Ids come
// from the position in "fields" on reading, so the map has no say in them.
const char *kPublishingChannels = R"({
    "tableName":"PublishingChannels","createHistory":false,"dataDefId":"PublishingChannels",
    "fields":[{"name":"Id","type":"Uuid","length":-1,"auto":false},
              {"name":"Name","type":"String","length":25},
              {"name":"Description","type":"String","length":250},
              {"name":"Format","type":"String","length":40},
              {"name":"Active","type":"Bool","length":-1},
              {"name":"LastPublished","type":"DateTime","length":-1}],
    "primaryKey":[{"name":"Id","type":"Uuid","length":-1}],
    "foreignKeys":[{"name":"fkChannel","referenceTable":"Client","referenceFields":{"Name":"Name"},
                    "onDelete":"CASCADE","onUpdate":"CASCADE"}],
    "indexList":[{"name":"ixName","unique":true,"fields":["Name"]}],
    "selectWhere":[],
    "additionalSelectWhere":[{"byId":["Id"]},{"byChannelName":["Name"]}],
    "updateWhere":["Id"],
    "historyUpdateFields":["Name"],
    "fieldToKey":{"Id":1},"Description":"ignored"})";

// Reduces columns to name and order. Type, length and the other properties need checks of their
// own.
QStringList names(const QList<OV_SqlField> &fields)
{
    QStringList result;
    for (const OV_SqlField &field : fields)
        result.append(field.name());
    return result;
}

} // namespace

// The table-definition record: reading and writing its document entry,
// sharing, and the column and key operations.
class TestDefTableDef : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Reads one entry and compares the getters with it. createHistoryForeignKey is absent from the
    // JSON and so shows its default, false.
    void readsDocumentEntry()
    {
        const OV_TableDef table = readTable(kPublishingChannels);
        QCOMPARE(table.tableName(), QStringLiteral("PublishingChannels"));
        QVERIFY(!table.createHistory());
        QVERIFY(!table.createHistoryForeignKey());
        QCOMPARE(table.dataDefId(), QStringLiteral("PublishingChannels"));
        QCOMPARE(names(table.fields()),
                 (QStringList{"Id", "Name", "Description", "Format", "Active", "LastPublished"}));
        // Ids follow document order: Id at position 0 gets 10307, Format at position 3 gets 10310
        // and LastPublished at position 5 gets 10312. A column inserted in the middle of an entry
        // therefore shifts the ids behind it. The name, id and field lookups must agree with the
        // list at each position.
        for (int i = 0; i < 6; ++i) {
            const QString name = table.fields().at(i).name();
            QCOMPARE(table.fieldIdsByName().value(name), 10307 + i);
            QCOMPARE(table.fieldNamesById().value(10307 + i), name);
            QCOMPARE(table.fieldsByName().value(name), table.fields().at(i));
        }
        QCOMPARE(table.field("Name").length(), 25);
        QCOMPARE(table.field("Id").type(), int(QMetaType::QUuid));
        // The primary key entry carries no id of its own; it is matched by name to the column Id
        // and takes over that column's id.
        QCOMPARE(table.primaryKeyFieldIds(), QList<int>{10307});
        // Number -1 stands for the plain select conditions, and the entry's selectWhere is empty.
        // The update conditions are kept apart from them and hold Id.
        QVERIFY(table.whereElements(-1).isEmpty());
        QCOMPARE(table.updateWhere(), QList<OV_WhereElement>{OV_WhereElement("Id", OV_WhereElement::Equal)});
        // Names in additionalSelectWhere are numbered from 101 in document order, which makes byId
        // 101 and byChannelName 102.
        QCOMPARE(table.whereNumber("byId"), 101);
        QCOMPARE(table.whereNumber("byChannelName"), 102);
        // An unknown name gives -1, which is also the number of the plain conditions. Code that
        // passes the result straight on to whereElements gets the plain list for a mistyped name,
        // not an error.
        QCOMPARE(table.whereNumber("byEan"), -1);
        QCOMPARE(table.whereElements(101), QList<OV_WhereElement>{OV_WhereElement("Id", OV_WhereElement::Equal)});
        QCOMPARE(table.whereElements(102), QList<OV_WhereElement>{OV_WhereElement("Name", OV_WhereElement::Equal)});
        // The counter holds the last id handed out, not the next free one: without joins it stands
        // at 30307, and the first joined column gets 30308.
        QCOMPARE(table.nextJoinFieldId(), 30307);
        QCOMPARE(table.foreignKeys().size(), 1);
        QCOMPARE(table.indexList().size(), 1);
        QCOMPARE(table.historyUpdateFields(), QStringList{"Name"});
        // fieldId resolves the names of numbered conditions as well as column names, so a
        // condition name that equals a column name would be ambiguous here.
        QCOMPARE(table.fieldId("byChannelName"), 102);
        QCOMPARE(table.fieldId("Format"), 10310);
        QCOMPARE(table.fieldId("Nothing"), -1);
        QVERIFY(table.errors().isEmpty());
    }

    // An entry with little more than a name shows the defaults. "no" is a string and not a JSON
    // bool, so createHistory stays at its default true and the text is not interpreted. Numbers
    // that were not given read as -1, and the lists are empty.
    void minimalEntry()
    {
        const OV_TableDef table = readTable(R"({"tableName":"T","createHistory":"no"})");
        QVERIFY(table.createHistory());
        QVERIFY(!table.createHistoryForeignKey());
        QVERIFY(table.fields().isEmpty());
        QVERIFY(table.primaryKeyFieldIds().isEmpty());
        QVERIFY(table.updateWhere().isEmpty());
        QVERIFY(table.selectWhere().isEmpty());
        QCOMPARE(table.valuesSelectWhere(), -1);
        QCOMPARE(table.detailWhereDefId(), -1);
        QCOMPARE(table.maxFieldId(), -1);
        QVERIFY(table.name().isEmpty());
    }

    // A key entry without a matching column stays in primaryKey() but gets no id. The two lists
    // then differ in length, here two names against one id, so they must not be walked with a
    // common index.
    void primaryKeyOutsideFields()
    {
        const OV_TableDef table = readTable(R"({"tableName":"T",
            "fields":[{"name":"A","type":"Int"}],
            "primaryKey":[{"name":"A","type":"Int"},{"name":"Missing","type":"Int"}]})");
        QCOMPARE(names(table.primaryKey()), (QStringList{"A", "Missing"}));
        QCOMPARE(table.primaryKeyFieldIds(), QList<int>{10307});
        QVERIFY(table.isPrimaryKeyColumn("Missing"));
        QVERIFY(!table.fieldIdsByName().contains("Missing"));
    }

    // Writes a definition, reads the result back and compares. The point is as much what gets lost
    // on the way as what survives.
    void roundTrip()
    {
        const OV_TableDef table = readTable(R"({"tableName":"GroupMapEntry","createHistoryForeignKey":true,
            "fields":[{"name":"Id","type":"Uuid","length":-1},{"name":"GroupMapId","type":"Uuid","length":-1},
                      {"name":"Code","type":"String","length":20,"defaultValue":"x"}],
            "primaryKey":[{"name":"Id","type":"Uuid","length":-1}],
            "foreignKeys":[{"name":"fk","referenceTable":"GroupMap","referenceFields":{"GroupMapId":"Id"},
                            "onDelete":"SET NULL","onUpdate":"NO ACTION","ignoreForHistoryTables":true}],
            "indexList":[{"name":"ix","fields":["Code","GroupMapId"]}],
            "selectWhere":["Code"], "updateWhere":["Id"],
            "additionalSelectWhere":[{"byMap":["GroupMapId"]}],
            "joins":[{"name":"joinGroupMap","tableName":"GroupMap","tableField":"Id","field":"GroupMapId",
                      "fields":[{"name":"GroupSystemId","type":"Uuid","length":-1}]}],
            "historyUpdateFields":["Code"]})");
        // selectWhere survives the round trip, while updateWhere, additionalSelectWhere and joins
        // have no key in the output. Code that needs those three must keep the original entry.
        const QJsonObject written = table.toJson();
        QVERIFY(!written.contains("updateWhere"));
        QVERIFY(!written.contains("additionalSelectWhere"));
        QVERIFY(!written.contains("joins"));
        const QJsonObject fieldToKey = written.value("fieldToKey").toObject();
        // Id is column 0 and Code column 2, hence 10307 and 10309. The joined column appears under
        // its qualified name with 30308, although the join itself is not written.
        QCOMPARE(fieldToKey.value("Id").toInt(), 10307);
        QCOMPARE(fieldToKey.value("Code").toInt(), 10309);
        QCOMPARE(fieldToKey.value("GroupMap.GroupSystemId").toInt(), 30308);

        // Reading the written entry gives the same ids again because the columns were written in
        // their original order and are numbered by position.
        OV_TableDef again;
        again.fromJson(written);
        QCOMPARE(again.tableName(), table.tableName());
        QCOMPARE(again.createHistory(), table.createHistory());
        QCOMPARE(again.createHistoryForeignKey(), true);
        QCOMPARE(again.fields(), table.fields());
        QCOMPARE(again.primaryKey(), table.primaryKey());
        QCOMPARE(again.primaryKeyFieldIds(), table.primaryKeyFieldIds());
        QCOMPARE(again.foreignKeys(), table.foreignKeys());
        QCOMPARE(again.indexList(), table.indexList());
        QCOMPARE(again.selectWhere(), table.selectWhere());
        QCOMPARE(again.historyUpdateFields(), table.historyUpdateFields());
        // The default value is compared separately, so this check does not depend on what the
        // equality of two fields takes into account.
        QCOMPARE(again.field("Code").defaultValue(), QVariant(QStringLiteral("x")));
        // Conditions and joins are not written.
        QVERIFY(again.updateWhere().isEmpty());
        // The name byMap was lost with its conditions, so the lookup reports it as unknown.
        QCOMPARE(again.whereNumber("byMap"), -1);
        QVERIFY(again.joinsForWhere(101).isEmpty());

        // The list functions go through the same kind of entry, one array element per table.
        QJsonArray array;
        OV_TableDef::listToJson({table, again}, array);
        QList<OV_TableDef> list;
        OV_TableDef::listFromJson(array, list);
        QCOMPARE(list.size(), 2);
        // Entries read from a list must own separate records. If they shared one, reading the
        // second table would overwrite the first.
        QVERIFY(!list[0].sharesDataWith(list[1]));
        QCOMPARE(list[1].fields(), table.fields());
    }

    // Rows with names that are not plain identifiers, and what is left of the definition
    // afterwards. A refusal adds an error and drops the part concerned, while the rest of the
    // entry is still read.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("foreignKeys");
        QTest::addColumn<int>("indexes");
        QTest::addColumn<int>("errors");
        QTest::newRow("column") << R"({"tableName":"T","fields":[{"name":"Id","type":"Int"},
                                      {"name":"Na me","type":"String"},{"name":"Code","type":"String"}]})" << "T"
                                << QStringList{"Id", "Code"} << 0 << 0 << 1;
        // A refused table name is left empty; no cleaned-up remainder such as "T" is kept.
        QTest::newRow("table") << R"({"tableName":"T`; DROP TABLE x"})" << "" << QStringList() << 0 << 0 << 1;
        // A dot between schema and table is allowed, so this row expects the full name and no
        // error.
        QTest::newRow("schema table") << R"({"tableName":"ec.sys_class_x"})" << "ec.sys_class_x" << QStringList()
                                      << 0 << 0 << 0;
        // The first key is dropped for the space in "A B" and the second is kept, which gives one
        // key and one error.
        QTest::newRow("foreign key") << R"({"tableName":"T","foreignKeys":[
                {"referenceTable":"A B","referenceFields":{"X":"Id"}},
                {"referenceTable":"A","referenceFields":{"X":"Id"}}]})"
                                     << "T" << QStringList() << 1 << 0 << 1;
        // One bad column drops the whole index, since an index without it would be a different
        // one. The row uses an escaped string because the characters )" after the b would end a
        // raw literal early.
        QTest::newRow("index") << "{\"tableName\":\"T\",\"indexList\":[{\"name\":\"ix\",\"fields\":[\"a\",\"b)\"]}]}" << "T"
                               << QStringList() << 0 << 0 << 1;
        // Four errors, one per bad name: "x=1 OR 1", "a-b", "x+y" and "h h". Unlike an index, a
        // condition list keeps its good members, so Id remains in updateWhere and in byX.
        QTest::newRow("where columns") << R"({"tableName":"T","updateWhere":["Id","x=1 OR 1"],
                "selectWhere":["a-b"],"additionalSelectWhere":[{"byX":["Id","x+y"]}],
                "historyUpdateFields":["h h"]})"
                                       << "T" << QStringList() << 0 << 0 << 4;
        // The first join fails on its table name, the second on a joined column. Both are dropped
        // completely, although G and the link columns of the second are fine.
        QTest::newRow("join") << R"({"tableName":"T","joins":[
                {"name":"j","tableName":"G; --","tableField":"Id","field":"GId","fields":[]},
                {"name":"k","tableName":"G","tableField":"Id","field":"GId","fields":[{"name":"a`b","type":"Int"}]}]})"
                              << "T" << QStringList() << 0 << 0 << 2;
    }
    void refusedNames()
    {
        QFETCH(QString, json);
        QFETCH(QString, tableName);
        QFETCH(QStringList, fields);
        QFETCH(int, foreignKeys);
        QFETCH(int, indexes);
        QFETCH(int, errors);
        OV_TableDef table;
        // Parsed without the check in readTable. A malformed row would arrive as an empty object
        // and fail on its table name or error count.
        table.fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
        QCOMPARE(table.errors().size(), errors);
        for (const QString &error : table.errors())
            QVERIFY2(error.contains(QLatin1String("not a plain identifier")), qPrintable(error));
        QCOMPARE(table.tableName(), tableName);
        QCOMPARE(names(table.fields()), fields);
        QCOMPARE(table.foreignKeys().size(), foreignKeys);
        QCOMPARE(table.indexList().size(), indexes);
        // Nothing refused reaches a condition, a join or a history column.
        const auto plain = [](const QList<OV_WhereElement> &conditions) {
            return std::all_of(conditions.cbegin(), conditions.cend(), [](const OV_WhereElement &c) {
                return c.fieldName == QLatin1String("Id");
            });
        };
        QVERIFY(plain(table.updateWhere()));
        QVERIFY(table.selectWhere().isEmpty());
        // In rows without byX the lookup gives -1, so this looks at the plain select conditions,
        // which are empty there.
        QVERIFY(plain(table.whereElements(table.whereNumber("byX"))));
        QVERIFY(table.historyUpdateFields().isEmpty());
        for (const auto &joins : table.joinsByWhere())
            QVERIFY(joins.isEmpty());
        // Kept in a variable because keys() builds a new list per call, and cbegin() and cend()
        // must come from the same list. The search for a backtick covers joined columns as well,
        // which are registered under a qualified name such as "G.Name".
        const QStringList ids = table.fieldIdsByName().keys();
        QVERIFY(!ids.contains("Na me"));
        QVERIFY(std::none_of(ids.cbegin(), ids.cend(), [](const QString &n) { return n.contains('`'); }));
    }

    // Copying an OV_TableDef copies a handle: both objects work on one record until detach() is
    // called. Changes through a copy are therefore meant to be seen by the original.
    void sharingAndDetach()
    {
        OV_TableDef table;
        OV_TableDef copy = table;
        copy.setTableName(QStringLiteral("Shared"));
        copy.addField(QStringLiteral("A"), 1, QMetaType::Int);
        QCOMPARE(table.tableName(), QStringLiteral("Shared"));
        QCOMPARE(table.fields().size(), 1);
        // The non-const fields() hands out the shared list itself, so even a direct append shows
        // in the other handle.
        copy.fields().append(OV_SqlField(QStringLiteral("B"), QMetaType::Int));
        QCOMPARE(table.fields().size(), 2);

        // Asking for a number before it has conditions must not fix an empty result: the condition
        // added next through the other handle still has to appear.
        table.whereElements(5);
        copy.addWhere(QStringLiteral("A"), 5);
        QCOMPARE(table.whereElements(5).size(), 1);

        // detach() gives this handle a record of its own. Without it the column ChangeId would
        // also appear in the original table, which must stay at two columns while the history
        // table has three.
        OV_TableDef history = table;
        history.detach();
        QVERIFY(!history.sharesDataWith(table));
        history.addField(QStringLiteral("ChangeId"), 257, QMetaType::Int);
        QCOMPARE(table.fields().size(), 2);
        QCOMPARE(history.fields().size(), 3);
        // The caches are copied with the record.
        QCOMPARE(history.whereElements(5), table.whereElements(5));
        // Detaching a handle that shares with nobody must leave it usable.
        OV_TableDef single;
        single.detach();
        single.setTableName(QStringLiteral("own"));
        QCOMPARE(single.tableName(), QStringLiteral("own"));
    }

    // Rows run against a table with A at 10310 and B at 10320. A taken id is replaced by the
    // highest id plus one, 10320 + 1 = 10321. A taken name adds no column and keeps its id, so the
    // 10400 passed for B is ignored.
    void addField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("storedId");
        QTest::addColumn<int>("columns");
        QTest::newRow("new id") << "New" << 10400 << 10400 << 3;
        QTest::newRow("id in use") << "New" << 10310 << 10321 << 3;
        QTest::newRow("name in use") << "B" << 10400 << 10320 << 2;
    }
    void addField()
    {
        QFETCH(QString, name);
        QFETCH(int, id);
        QFETCH(int, storedId);
        QFETCH(int, columns);
        OV_TableDef table;
        table.addField(QStringLiteral("A"), 10310, QMetaType::Int);
        table.addField(QStringLiteral("B"), 10320, QMetaType::QString, 12, QStringLiteral("d"), false,
                       QSqlField::Required);
        // In the "name in use" row this asks for B as a Double without a length. The checks on b
        // below then prove that the first declaration wins.
        table.addField(name, id, QMetaType::Double);
        QCOMPARE(table.fields().size(), columns);
        QCOMPARE(table.fieldIdsByName().value(name), storedId);
        QCOMPARE(table.fieldNamesById().value(storedId), name);
        QCOMPARE(table.fieldNamesById().value(10310), QStringLiteral("A"));
        const OV_SqlField b = table.field("B");
        QCOMPARE(b.length(), 12);
        QCOMPARE(b.defaultValue(), QVariant(QStringLiteral("d")));
        QVERIFY(!b.isUserField());
        QCOMPARE(b.requiredStatus(), QSqlField::Required);
        // Adding a column does not make it part of the primary key; that takes addPrimaryKeyField
        // or addPrimaryKey.
        QVERIFY(table.primaryKey().isEmpty());
    }

    // In contrast to addField, a taken id is stored as given: A and B both end up with 5, so an id
    // no longer identifies one column. The caller has to supply unique ids. A repeated name is
    // still ignored, which keeps A at 5 and the maximum at 5, not 9.
    void addFieldNoRebuildKeepsId()
    {
        OV_TableDef table;
        table.addFieldNoRebuild(QStringLiteral("A"), 5, QMetaType::Int);
        table.addFieldNoRebuild(QStringLiteral("B"), 5, QMetaType::Int);
        table.addFieldNoRebuild(QStringLiteral("A"), 9, QMetaType::Int);
        QCOMPARE(table.fields().size(), 2);
        QCOMPARE(table.fieldIdsByName().value("B"), 5);
        QCOMPARE(table.fieldIdsByName().value("A"), 5);
        QCOMPARE(table.maxFieldId(), 5);
    }

    void primaryKeyOperations()
    {
        OV_TableDef table;
        table.addPrimaryKeyField(QStringLiteral("Id"), 356, QMetaType::QUuid, -1, false, true);
        // The name is already there, so neither the id 999 nor the type Int is taken over, and the
        // key is not extended.
        table.addPrimaryKeyField(QStringLiteral("Id"), 999, QMetaType::Int);
        table.addField(QStringLiteral("Seq"), 357, QMetaType::Int);
        QCOMPARE(table.primaryKeyFieldIds(), QList<int>{356});
        QCOMPARE(table.fields().size(), 2);

        // addPrimaryKey takes an existing column into the key. Repeating it succeeds without a
        // second entry, and a name without a column is rejected with false.
        QVERIFY(table.addPrimaryKey(QStringLiteral("Seq")));
        QCOMPARE(table.primaryKeyFieldIds(), (QList<int>{356, 357}));
        QVERIFY(table.addPrimaryKey(QStringLiteral("Seq")));
        QCOMPARE(table.primaryKey().size(), 2);
        QVERIFY(!table.addPrimaryKey(QStringLiteral("NoColumn")));

        // Puts a second Id entry into the key behind the back of the methods, to show that removal
        // takes out every entry of that name and not just the first.
        table.primaryKey().append(OV_SqlField(QStringLiteral("Id"), QMetaType::QUuid));
        QVERIFY(table.removePrimaryKeyColumn(QStringLiteral("Id")));
        QCOMPARE(names(table.primaryKey()), QStringList{"Seq"});
        QCOMPARE(table.primaryKeyFieldIds(), QList<int>{357});
        // Removing an unknown name also returns true, so the result does not tell whether
        // something was removed.
        QVERIFY(table.removePrimaryKey(QStringLiteral("Unknown")));
        QVERIFY(!table.isPrimaryKeyField(QStringLiteral("Id")));
        QVERIFY(table.isPrimaryKeyField(QStringLiteral("Seq")));
    }

    // The rows start from columns A and B. An insert position may equal the column count, here 2,
    // which appends; a rename needs an existing column, so 2 is already out of range. A refused
    // call returns false and leaves the columns as they were.
    void insertAndRename_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("insert front") << "insert" << 0 << "X" << true << QStringList{"X", "A", "B"};
        QTest::newRow("insert end") << "insert" << 2 << "X" << true << QStringList{"A", "B", "X"};
        QTest::newRow("insert existing") << "insert" << 0 << "B" << false << QStringList{"A", "B"};
        QTest::newRow("insert past end") << "insert" << 3 << "X" << false << QStringList{"A", "B"};
        QTest::newRow("insert negative") << "insert" << -1 << "X" << false << QStringList{"A", "B"};
        QTest::newRow("rename") << "rename" << 1 << "C" << true << QStringList{"A", "C"};
        // A column's own name does not count as taken, otherwise a rename without a change would
        // fail.
        QTest::newRow("rename to own name") << "rename" << 1 << "B" << true << QStringList{"A", "B"};
        QTest::newRow("rename to other column") << "rename" << 1 << "A" << false << QStringList{"A", "B"};
        QTest::newRow("rename past end") << "rename" << 2 << "C" << false << QStringList{"A", "B"};
    }
    void insertAndRename()
    {
        QFETCH(QString, operation);
        QFETCH(int, pos);
        QFETCH(QString, name);
        QFETCH(bool, result);
        QFETCH(QStringList, columns);
        OV_TableDef table;
        table.addPrimaryKeyField(QStringLiteral("A"), 1, QMetaType::Int);
        table.addField(QStringLiteral("B"), 2, QMetaType::Int);
        if (operation == QLatin1String("insert"))
            QCOMPARE(table.insertField(pos, OV_SqlField(name, QMetaType::QString), 7), result);
        else
            QCOMPARE(table.renameField(pos, name), result);
        QCOMPARE(names(table.fields()), columns);
        // A rename that left the old name behind in a lookup would show here as a third entry.
        QCOMPARE(table.fieldIdsByName().size(), columns.size());
        QCOMPARE(table.fieldNamesById().size(), columns.size());
        QCOMPARE(table.fieldsByName().size(), columns.size());
        // Follows name to id and back. A missing name gives -1, which has no name, so the
        // comparison fails instead of passing by chance.
        for (const QString &column : columns) {
            const int id = table.fieldIdsByName().value(column, -1);
            QCOMPARE(table.fieldNamesById().value(id), column);
            QCOMPARE(table.fieldsByName().value(column).name(), column);
        }
        // A rename keeps the id, so values stored under id 2 still belong to the column.
        if (operation == QLatin1String("rename") && result && name == QLatin1String("C"))
            QCOMPARE(table.fieldIdsByName().value("C"), 2);
        // The primary key is not touched by either operation.
        QCOMPARE(table.primaryKeyFieldIds(), QList<int>{1});
    }

    // Setters replace one part and do not bring the others into line. A caller who sets the parts
    // one by one must keep them consistent.
    void setters()
    {
        OV_TableDef table;
        table.setValuesSelectWhere(4);
        QCOMPARE(table.valuesSelectWhere(), 4);
        table.setDetailWhereDefId(1);
        QCOMPARE(table.detailWhereDefId(), 1);
        table.setForeignKeys({OV_ForeignKeyDef(QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("Id"), 1, 1)});
        table.addForeignKey(OV_ForeignKeyDef());
        QCOMPARE(table.foreignKeys().size(), 2);
        table.setIndexList({OV_IndexDef(QStringLiteral("ix"), {QStringLiteral("A")})});
        table.addIndex(OV_IndexDef());
        QCOMPARE(table.indexList().size(), 2);
        // The highest id is taken from this map, so it reads 3 although no column exists.
        table.setFieldIdsByName({{QStringLiteral("A"), 3}});
        QCOMPARE(table.maxFieldId(), 3);
        QVERIFY(table.fieldsByName().isEmpty());
        // The new column list does not register ids: Z is a column without an id, unlike one added
        // with addField.
        table.setFields({OV_SqlField(QStringLiteral("Z"), QMetaType::Int)});
        QCOMPARE(table.fields().size(), 1);
        QVERIFY(!table.fieldIdsByName().contains("Z"));
        QVERIFY(table.field("nope", OV_SqlField(QStringLiteral("fallback"))).name() == QLatin1String("fallback"));
    }

    // Limit 5: "abcde" fits and "abcdef" with 6 characters does not. Messages are compared
    // literally, so a change to their wording or spacing breaks these rows. A secret column
    // reports the length but shows *** for the value.
    void checkMaxLengths_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("secret");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("fits") << "abcde" << false << QStringList();
        QTest::newRow("one too long") << "abcdef" << false
                                      << QStringList{"table Codes - field Code max length 5 exeeded: 6 , abcdef"};
        QTest::newRow("secret value masked") << "abcdef" << true
                                             << QStringList{"table Codes - field Code max length 5 exeeded: 6 , ***"};
    }
    void checkMaxLengths()
    {
        QFETCH(QString, value);
        QFETCH(bool, secret);
        QFETCH(QStringList, messages);
        OV_TableDef table;
        table.setTableName(QStringLiteral("Codes"));
        table.addField(QStringLiteral("Code"), 400, QMetaType::QString, 5);
        // Two columns that must not be reported: a length on an Int is not checked, even with six
        // digits against 1, and -1 on a string means no limit, even for 300 characters.
        table.addField(QStringLiteral("Count"), 401, QMetaType::Int, 1);
        table.addField(QStringLiteral("Free"), 402, QMetaType::QString, -1);
        // Set on the entry in the lookup by name, which is enough for checkMaxLengths to see it.
        table.fieldsByName()[QStringLiteral("Code")].setSecret(secret);
        OrveloItem item;
        // Item values are addressed by column id, so these numbers must match the ids given to
        // addField above.
        item.setValue(400, value);
        item.setValue(401, 123456);
        item.setValue(402, QString(300, QLatin1Char('x')));
        OrveloItem empty;
        // The empty item has no value for Code and causes no message. Columns without a violation
        // get no key in the result, so the hash is empty in the first row.
        const QHash<QString, QStringList> result = table.checkMaxLengths({item, empty});
        QCOMPARE(result.value("Code"), messages);
        QCOMPARE(result.size(), messages.isEmpty() ? 0 : 1);
    }
};

IV_TEST_CLASS(TestDefTableDef)
#include "tst_def_tabledef.moc"
