/*
 * Builds the test data model from one embedded JSON document, creates its tables on a real
 * database and supplies items to write and compare. Backend::setUp() loads the model into the
 * shared object manager first, since both items and table objects are built from its definitions,
 * then opens the connection and creates the tables. Tests build item trees with order(), line(),
 * note() and addDetail(), and write them with store(), which walks the tree level by level.
 * Reading goes through loadedOrders(), and treeTexts() turns both sides into sorted text, so two
 * trees can be compared without regard to row order.
 */
#include "DynamicFixture.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/OV_GroupItem.h"
#include "db/OV_TableObjectFactory.h"

#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace DynamicFixture {

namespace {

// Tables in creation order (masters before their details).
const QStringList createdTables{"DynOrder", "DynLine", "DynNote", "DynMemo",
                                "DynAttr",  "DynPair", "DynPairItem", "GroupMapEntry"};

// The first section describes tables, the second the definitions that work on them, and the two
// are not one to one: NoteA and NoteB both use DynNote, while DynOrder and DynOrderAlt both use
// the table DynOrder. DynPairItem and GroupMapEntry name no masterKey; for DynPairItem the two
// linking fields appear just in the foreign key, A to A and B to B. A table added here must also
// go into createdTables if it is to exist in the database.
const char *const documentText = R"({
"tableDefs": [
 {"tableName": "DynOrder", "dataDefId": "DynOrder",
  "primaryKey": [{"name": "Id", "type": "Uuid"}],
  "fields": [{"name": "Id", "type": "Uuid"}, {"name": "Number", "type": "String", "length": 20},
             {"name": "Customer", "type": "String", "length": 60}],
  "updateWhere": ["Id"]},
 {"tableName": "DynLine", "dataDefId": "DynLine",
  "primaryKey": [{"name": "Id", "type": "Uuid"}],
  "fields": [{"name": "Id", "type": "Uuid"}, {"name": "OrderId", "type": "Uuid"},
             {"name": "Pos", "type": "Int"}, {"name": "Article", "type": "String", "length": 40},
             {"name": "Qty", "type": "Double"}],
  "foreignKeys": [{"name": "DynLine_OrderId_fk", "referenceTable": "DynOrder",
                   "referenceFields": {"OrderId": "Id"}, "onDelete": "CASCADE", "onUpdate": "CASCADE"}],
  "updateWhere": ["Id"], "selectWhere": ["OrderId"]},
 {"tableName": "DynNote", "dataDefId": "NoteA",
  "primaryKey": [{"name": "Id", "type": "Uuid"}],
  "fields": [{"name": "Id", "type": "Uuid"}, {"name": "LineId", "type": "Uuid"},
             {"name": "Kind", "type": "Int"}, {"name": "Text", "type": "String", "length": 200}],
  "foreignKeys": [{"name": "DynNote_LineId_fk", "referenceTable": "DynLine",
                   "referenceFields": {"LineId": "Id"}, "onDelete": "CASCADE", "onUpdate": "CASCADE"}],
  "updateWhere": ["Id"], "selectWhere": ["LineId", "Kind"]},
 {"tableName": "DynMemo", "dataDefId": "DynMemo",
  "primaryKey": [{"name": "Id", "type": "Uuid"}],
  "fields": [{"name": "Id", "type": "Uuid"}, {"name": "OrderId", "type": "Uuid"},
             {"name": "Memo", "type": "String", "length": 100}],
  "foreignKeys": [{"name": "DynMemo_OrderId_fk", "referenceTable": "DynOrder",
                   "referenceFields": {"OrderId": "Id"}, "onDelete": "CASCADE", "onUpdate": "CASCADE"}],
  "updateWhere": ["Id"], "selectWhere": ["OrderId"]},
 {"tableName": "DynAttr", "dataDefId": "DynAttrEntry",
  "primaryKey": [{"name": "Id", "type": "Uuid"}],
  "fields": [{"name": "Id", "type": "Uuid"}, {"name": "OrderId", "type": "Uuid"},
             {"name": "Type", "type": "Int"}, {"name": "Value", "type": "String", "length": 100}],
  "foreignKeys": [{"name": "DynAttr_OrderId_fk", "referenceTable": "DynOrder",
                   "referenceFields": {"OrderId": "Id"}, "onDelete": "CASCADE", "onUpdate": "CASCADE"}],
  "updateWhere": ["Id"], "selectWhere": ["OrderId"]},
 {"tableName": "DynPair", "dataDefId": "DynPair",
  "primaryKey": [{"name": "A", "type": "Int"}, {"name": "B", "type": "Int"}],
  "fields": [{"name": "A", "type": "Int"}, {"name": "B", "type": "Int"},
             {"name": "Label", "type": "String", "length": 40}],
  "updateWhere": ["A", "B"]},
 {"tableName": "DynPairItem", "dataDefId": "DynPairItem",
  "primaryKey": [{"name": "Id", "type": "Uuid"}],
  "fields": [{"name": "Id", "type": "Uuid"}, {"name": "A", "type": "Int"}, {"name": "B", "type": "Int"},
             {"name": "Info", "type": "String", "length": 40}],
  "foreignKeys": [{"name": "DynPairItem_fk", "referenceTable": "DynPair",
                   "referenceFields": {"A": "A", "B": "B"}, "onDelete": "CASCADE", "onUpdate": "CASCADE"}],
  "updateWhere": ["Id"], "selectWhere": ["A", "B"]},
 {"tableName": "DynMissingTable", "dataDefId": "DynMissing",
  "primaryKey": [{"name": "Id", "type": "Uuid"}],
  "fields": [{"name": "Id", "type": "Uuid"}, {"name": "OrderId", "type": "Uuid"},
             {"name": "X", "type": "String", "length": 10}],
  "foreignKeys": [{"name": "DynMissing_OrderId_fk", "referenceTable": "DynOrder",
                   "referenceFields": {"OrderId": "Id"}}],
  "updateWhere": ["Id"], "selectWhere": ["OrderId"]},
 {"tableName": "GroupMapEntry", "createHistory": true, "dataDefId": "GroupMapEntry",
  "primaryKey": [{"name": "Id", "type": "Uuid"}],
  "fields": [{"name": "Id", "type": "Uuid"}, {"name": "GroupMapId", "type": "Uuid"},
             {"name": "EAN", "type": "String", "length": 50}, {"name": "Group", "type": "String", "length": 60},
             {"name": "ArticleId", "type": "Uuid"}, {"name": "GroupSystemEntryId", "type": "Uuid"},
             {"name": "LastChanged", "type": "DateTime"}, {"name": "Deleted", "type": "Int"},
             {"name": "DeleteDate", "type": "DateTime"}],
  "indexList": [{"unique": true, "name": "GroupMapEntry_GroupMapId_EAN_Group_uidx",
                 "fields": ["GroupMapId", "EAN", "Group"]}],
  "updateWhere": ["Id"], "selectWhere": ["GroupMapId"]}
],
"dataDef": [
 {"dataDefId": "GroupMapEntry", "tableName": "GroupMapEntry", "masterDataDefId": "root",
  "fields": ["ArticleId", "DeleteDate", "Deleted", "EAN", "Group", "GroupMapId", "GroupSystemEntryId", "Id",
             "LastChanged"], "autoId": "Id"},
 {"dataDefId": "DynOrder", "tableName": "DynOrder", "masterDataDefId": "root",
  "fields": ["Customer", "Id", "Number"], "autoId": "Id", "key": ["Number"]},
 {"dataDefId": "DynLine", "tableName": "DynLine", "masterDataDefId": "DynOrder", "masterTable": "DynOrder",
  "fields": ["Article", "Id", "OrderId", "Pos", "Qty"], "masterKey": "OrderId", "autoId": "Id", "key": ["Pos"]},
 {"dataDefId": "NoteA", "tableName": "DynNote", "masterDataDefId": "DynLine", "masterTable": "DynLine",
  "dbGroup": "DynNotes", "fields": ["Id", "Kind", "LineId", "Text"], "masterKey": "LineId", "autoId": "Id",
  "key": ["Text"], "defaults": {"Kind": "1"}},
 {"dataDefId": "NoteB", "tableName": "DynNote", "masterDataDefId": "DynLine", "masterTable": "DynLine",
  "dbGroup": "DynNotes", "fields": ["Id", "Kind", "LineId", "Text"], "masterKey": "LineId", "autoId": "Id",
  "key": ["Text"], "defaults": {"Kind": "2"}},
 {"dataDefId": "DynMemo", "tableName": "DynMemo", "masterDataDefId": "DynOrder", "dbAutoLoad": false,
  "fields": ["Id", "Memo", "OrderId"], "masterKey": "OrderId", "autoId": "Id"},
 {"dataDefId": "DynAttrEntry", "tableName": "DynAttr", "masterDataDefId": "DynOrder", "dbAutoLoad": false,
  "fields": ["Id", "OrderId", "Type", "Value"], "masterKey": "OrderId", "autoId": "Id",
  "key": ["OrderId", "Type"]},
 {"dataDefId": "DynAttrGroup", "classId": "OV_GroupItem", "tableName": "DynAttr",
  "masterDataDefId": "DynOrder", "groupEntryDataDefID": "DynAttrEntry", "groupEntryType": "Type",
  "fields": ["OrderId"]},
 {"dataDefId": "DynPair", "tableName": "DynPair", "masterDataDefId": "root",
  "fields": ["A", "B", "Label"], "key": ["A", "B"]},
 {"dataDefId": "DynPairItem", "tableName": "DynPairItem", "masterDataDefId": "DynPair",
  "fields": ["A", "B", "Id", "Info"], "autoId": "Id"},
 {"dataDefId": "DynOrderAlt", "tableName": "DynOrder", "masterDataDefId": "root",
  "fields": ["Customer", "Id", "Number"], "autoId": "Id"},
 {"dataDefId": "DynMissing", "tableName": "DynMissingTable", "masterDataDefId": "DynOrderAlt",
  "fields": ["Id", "OrderId", "X"], "masterKey": "OrderId", "autoId": "Id"}
]
})";

// The manager is one instance for the whole process, so definitions loaded by one test are seen by
// the next until loadModel() resets them.
OV_DataObjectManager *manager()
{
    return OV_DataObjectManager::instance();
}

} // namespace

// Parses the text anew on each call, so a test may alter its result without affecting later loads.
// Text that is not valid JSON gives an empty object, which loadModel() checks for.
QJsonObject document()
{
    return QJsonDocument::fromJson(QByteArray(documentText)).object();
}

// Problems are appended and the result is judged by the whole list, so the caller must pass an
// empty list: an entry left from an earlier call would make a good load return false.
bool loadModel(QStringList &problems)
{
    // Resetting comes before parsing, so that definitions and problems left by an earlier load do
    // not mix with this one.
    manager()->reset();
    const QJsonObject doc = document();
    if (doc.isEmpty()) {
        problems << QStringLiteral("the test document does not parse");
        return false;
    }
    manager()->parseConfig(QJsonDocument(doc));
    // Only the problems of this document's definitions count.
    for (const QString &problem : manager()->definitionErrors()) {
        // The match is a case-sensitive substring test on the message text, so new definitions
        // should carry "Dyn" or "Note" in their names to have their problems counted.
        if (problem.contains(QLatin1String("Dyn")) || problem.contains(QLatin1String("Note")))
            problems << problem;
    }
    return problems.isEmpty();
}

OV_DataDef def(const QString &dataDefId)
{
    return manager()->dataDef(dataDefId);
}

// This number is the key of an item's detail-list map, which is why detailList() and addDetail()
// go through it instead of using the definition's name.
int defNo(const QString &dataDefId)
{
    return manager()->dataDefNo(dataDefId);
}

// The definition goes in before the values because these are addressed by field name. No Id is
// passed by order(), line() or note(), yet line() and note() read their master's Id straight away,
// so these helpers rely on the definition's autoId having filled it by the time this returns.
OrveloItem newItem(const QString &dataDefId, const QVariantHash &values)
{
    OrveloItem item;
    item.setDataDef(def(dataDefId));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        item.setValue(it.key(), it.value());
    // Set last, so that the item ends as new whatever setting the values did to its state.
    item.setState(OrveloItem::StateNew, false);
    return item;
}

// A definition without a list on this item gives an empty list, and the lookup adds no entry to
// the map.
QList<OrveloItem> detailList(const OrveloItem &item, const QString &dataDefId)
{
    return item.dynamicLists().value(defNo(dataDefId));
}

// Works on a local map and hands it back whole, which keeps the lists of other definitions. The
// first detail of a definition creates its list. The link field is not touched here: the detail
// must already hold its master's key, as line() and note() arrange.
void addDetail(OrveloItem &master, const QString &dataDefId, const OrveloItem &detail)
{
    OV_ListMap lists = master.dynamicLists();
    lists[defNo(dataDefId)].append(detail);
    master.setLists(lists);
}

OrveloItem order(const QString &number, const QString &customer)
{
    return newItem(QStringLiteral("DynOrder"), {{"Number", number}, {"Customer", customer}});
}

OrveloItem line(const OrveloItem &order, int pos, const QString &article, double qty)
{
    return newItem(QStringLiteral("DynLine"),
                   {{"OrderId", order.value(QStringLiteral("Id"))}, {"Pos", pos}, {"Article", article}, {"Qty", qty}});
}

// The definition name picks the kind: Kind is not passed, so 1 for NoteA or 2 for NoteB has to
// come from the defaults in the document.
OrveloItem note(const QString &noteDef, const OrveloItem &line, const QString &text)
{
    return newItem(noteDef, {{"LineId", line.value(QStringLiteral("Id"))}, {"Text", text}});
}

// In total 3 orders, 3 lines and 4 notes, two notes of each kind. Pos starts again at 1 in each
// order, so Pos 1 occurs twice, for bolt and washer.
QList<OrveloItem> sampleOrders()
{
    OrveloItem first = order(QStringLiteral("A-1"), QStringLiteral("Alpha"));
    OrveloItem bolt = line(first, 1, QStringLiteral("bolt"), 2.5);
    // The tree is built from the bottom up: a line gets its notes before it is appended to its
    // order, so that the appended line already carries them.
    addDetail(bolt, QStringLiteral("NoteA"), note(QStringLiteral("NoteA"), bolt, QStringLiteral("check")));
    addDetail(bolt, QStringLiteral("NoteB"), note(QStringLiteral("NoteB"), bolt, QStringLiteral("fragile")));
    addDetail(bolt, QStringLiteral("NoteB"), note(QStringLiteral("NoteB"), bolt, QStringLiteral("heavy")));
    OrveloItem nut = line(first, 2, QStringLiteral("nut"), 10);
    addDetail(nut, QStringLiteral("NoteA"), note(QStringLiteral("NoteA"), nut, QStringLiteral("metric")));
    addDetail(first, QStringLiteral("DynLine"), bolt);
    addDetail(first, QStringLiteral("DynLine"), nut);

    OrveloItem second = order(QStringLiteral("A-2"), QStringLiteral("Beta"));
    addDetail(second, QStringLiteral("DynLine"), line(second, 1, QStringLiteral("washer"), 1));
    return {first, second, order(QStringLiteral("A-3"), QStringLiteral("Gamma"))};
}

// Sorting makes the result independent of the order in which the database returns rows. Duplicates
// stay in, so a row stored twice shows up as a difference.
QStringList treeTexts(const QList<OrveloItem> &items)
{
    QStringList texts;
    for (const OrveloItem &item : items)
        texts << treeText(item);
    std::sort(texts.begin(), texts.end());
    return texts;
}

// An order with two lines reads DynOrder{Customer=..;Id=..;Number=..|DynLine[..,..]}, each line
// being written the same way by recursion. Ids are part of the text, so two trees match only if
// their keys match too, not just their visible content.
QString treeText(const OrveloItem &item)
{
    const OV_DataDef &definition = item.dataDef();
    QStringList values;
    const QHash<QString, int> &ids = definition.fieldIdsByName();
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        values << it.key() + QLatin1Char('=') + Qt5Compat::canonicalText(item.value(it.value()));
    // The field names come from a QHash, whose iteration order is not fixed, so without this sort
    // equal items could give different texts.
    std::sort(values.begin(), values.end());

    QStringList lists;
    const OV_ListMap &details = item.dynamicLists();
    // A list that is present but empty still writes its name with empty brackets, so it differs
    // from an item that has no such list at all.
    for (auto it = details.cbegin(); it != details.cend(); ++it) {
        QStringList rows;
        for (const OrveloItem &row : it.value())
            rows << treeText(row);
        std::sort(rows.begin(), rows.end());
        lists << manager()->dataDefName(it.key()) + QLatin1Char('[') + rows.join(QLatin1Char(','))
                     + QLatin1Char(']');
    }
    // Group entries use angle brackets and put their group number before the row, as in
    // 2:DynAttrEntry{..}. They are sorted as text, so 10 comes before 2, which does no harm as
    // both sides of a comparison are sorted alike.
    for (const OV_GroupItem &group : item.groups()) {
        QStringList entries;
        for (auto it = group.items().cbegin(); it != group.items().cend(); ++it)
            entries << QString::number(it.key()) + QLatin1Char(':') + treeText(it.value());
        std::sort(entries.begin(), entries.end());
        lists << group.dataDefName() + QLatin1Char('<') + entries.join(QLatin1Char(',')) + QLatin1Char('>');
    }
    std::sort(lists.begin(), lists.end());
    return definition.dataDefId() + QLatin1Char('{') + values.join(QLatin1Char(';'))
           + (lists.isEmpty() ? QString() : QLatin1Char('|') + lists.join(QLatin1Char('|')))
           + QLatin1Char('}');
}

// The pointers aim at the elements of the caller's list, so that a loader can fill these in place.
// They hold only while that list lives and is not resized or otherwise reallocated; the list is
// taken by non-const reference for this reason.
QList<OrveloItem *> pointers(QList<OrveloItem> &items)
{
    QList<OrveloItem *> result;
    for (OrveloItem &item : items)
        result.append(&item);
    return result;
}

Orvelo_DB_BaseObject::RowList rows(const QList<OrveloItem> &items)
{
    return Orvelo_DB_Object<OrveloItem>::rowsOf(items);
}

// The table statement runs first because the indexes need the table. The first failure ends the
// run and returns the database's message with the statement that caused it; statements that had
// already succeeded are not undone here.
QString createTable(Orvelo_DB_BaseObject &table, QSqlDatabase &db, const QString &driverName)
{
    const QStringList statements = QStringList{table.createTableSql(driverName)} + table.createIndexSql();
    for (const QString &sql : statements) {
        QSqlQuery query(db);
        if (!query.exec(sql))
            return query.lastError().text() + QStringLiteral(" sql: ") + sql;
    }
    return QString();
}

// ---- Backend ----

QString Backend::setUp(const QString &prefix)
{
    // The order of steps matters: table objects need the loaded definitions and an open
    // connection, and the connection needs the prepared fixture. The first problem ends the setup
    // and is returned as text.
    QStringList problems;
    if (!loadModel(problems))
        return QStringLiteral("test data model: ") + problems.join(QStringLiteral("; "));
    if (!fixture.setUp(prefix))
        return fixture.problem();
    connection = fixture.open();
    if (!connection.isOpen())
        return QStringLiteral("cannot open the test database: ") + connection.lastError();
    // Gives the factory the same connection for code that obtains table objects through it;
    // tableObject() below sets the connection on its objects directly.
    OV_TableObjectFactory::setConnection(connection);
    // Follows createdTables, so a table named in a foreign key exists before the one that refers
    // to it, such as DynOrder before DynLine.
    for (const QString &name : createdTables) {
        std::unique_ptr<OV_DynamicDbObject> table = tableObject(name);
        QString error = createTable(*table, db(), connection.driverName());
        // The history table is tried only after the main table succeeded, so the first error is
        // not overwritten.
        if (error.isEmpty())
            error = createTable(*table->historyTable(false), db(), connection.driverName());
        if (!error.isEmpty())
            return error;
    }
    orders = tableObject(QStringLiteral("DynOrder"));
    pairs = tableObject(QStringLiteral("DynPair"));
    return QString();
}

// Table objects were given the connection, so they are released before it is closed, and the
// fixture goes last because the connection was opened from it.
void Backend::tearDown()
{
    writers.clear();
    orders.reset();
    pairs.reset();
    connection.close();
    fixture.tearDown();
}

void Backend::clear()
{
    QStringList tables = createdTables;
    // Reversing the creation order empties details before their masters, for example DynNote, then
    // DynLine, then DynOrder, so the deletes do not depend on cascading foreign keys.
    std::reverse(tables.begin(), tables.end());
    for (const QString &table : std::as_const(tables)) {
        for (const QString &name : QStringList{table, table + QStringLiteral("history")}) {
            QSqlQuery query(db());
            query.exec(QStringLiteral("DELETE FROM ") + dialect().quote(name));
        }
    }
}

// The condition is appended directly to the quoted table name, so it must begin with a space. With
// sampleOrders() stored in empty tables, DynLine counts 3, or 2 when restricted to Pos 1. A result
// that does not convert to a number counts as 0.
int Backend::count(const QString &table, const QString &where, const QVariantList &values)
{
    return BackendFixture::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ") + dialect().quote(table) + where,
                                  values)
        .toInt();
}

// Takes a table name, not a definition name: DynNote, not NoteA. The model must be loaded and the
// connection open before the object is used. The caller owns the result.
std::unique_ptr<OV_DynamicDbObject> Backend::tableObject(const QString &table)
{
    auto object = std::make_unique<OV_DynamicDbObject>();
    object->setTableDef(OV_TableDefRegistry::value(table));
    object->setConnection(connection);
    return object;
}

// Creates the writer on first use and keeps it for later calls. The reference is to the map's own
// slot, so assigning to it stores the new object there. The returned pointer stays owned by the
// map and is valid until tearDown() clears it.
OV_DynamicDbObject *Backend::writerFor(const QString &table)
{
    std::unique_ptr<OV_DynamicDbObject> &writer = writers[table];
    if (!writer)
        writer = tableObject(table);
    return writer.get();
}

// Inserts one level of the tree, then calls itself with the next, so masters exist before the rows
// that refer to them. For sampleOrders() that means 3 orders, then 3 lines, then 4 notes in a
// single DynNote insert, since both kinds share that table. Pass top-level items only: the order
// of tables within a level is not fixed, so a detail given beside its master could be inserted
// first.
QString Backend::store(const QList<OrveloItem> &items)
{
    QHash<QString, QList<OrveloItem>> byTable;
    QList<OrveloItem> children;
    for (const OrveloItem &item : items) {
        byTable[item.dataDef().tableName()].append(item);
        for (const QList<OrveloItem> &list : item.dynamicLists())
            children.append(list);
        for (const OV_GroupItem &group : item.groups())
            children.append(group.items().values());
    }
    for (auto it = byTable.cbegin(); it != byTable.cend(); ++it) {
        OV_DynamicDbObject *writer = writerFor(it.key());
        // Stops at the first failing table; rows of earlier tables and levels stay in the
        // database, as no transaction is opened here. The error is read from the writer, not from
        // orders.
        if (!writer->insertMulti(it.value()))
            return writer->lastError();
    }
    return children.isEmpty() ? QString() : store(children);
}

// The empty value list goes with everyRow, which has no condition to fill. No sorting is asked
// for, so compare results through treeTexts() and not by position.
QList<OrveloItem> Backend::storedOrders()
{
    return orders->select(QVariantList(), everyRow);
}

// The definition is passed explicitly because DynOrderAlt uses the same table, and its detail
// DynMissing has no table in the database. Details are filled into the local list through
// pointers(), so that list must stay unchanged during the call. An empty result can also mean that
// no orders are stored.
QList<OrveloItem> Backend::loadedOrders()
{
    QList<OrveloItem> loaded = storedOrders();
    if (!orders->loadDetailLists(pointers(loaded), def(QStringLiteral("DynOrder"))))
        return {};
    return loaded;
}

} // namespace DynamicFixture
