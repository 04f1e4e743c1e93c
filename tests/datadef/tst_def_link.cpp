/*
 * Builds tables and definitions in code, links them and checks the resulting field ids, keys and
 * messages. The usual path is makeTable(), which also registers the table, then makeDef() and
 * registerDef(), then linkToTable() and last the key pass, which finds the other definitions
 * through the process-wide registries. Tables and definitions are handles on shared data, so
 * changes made after registering still reach the registered object, and several tests rely on
 * that. The group tests need no table: they choose among the definitions of a group by comparing
 * default values with the values of a row.
 */
#include "TestMain.h"

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_TableDef.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/OrveloItem.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTime>

namespace {

// Every test registers its own names (prefix tdl_ and a counter), so the
// tests do not see each other's definitions in the process-wide registries.
QString unique(const QString &name)
{
    // The counter is never reset, so asking twice for "Table" gives two names, such as tdl_Table_1
    // and tdl_Table_2. A name that is needed again has to be kept in a variable.
    static int counter = 0;
    return QStringLiteral("tdl_%1_%2").arg(name).arg(++counter);
}

// Goes through fromJson() so that the definition starts in the state of a loaded one. Its fields
// have provisional ids from then on; with the fields Id and Type these are 357 and 358 until
// linkToTable() replaces them. An empty tableName gives a definition without table. The result is
// not registered.
OV_DataDef makeDef(const QString &dataDefId, const QString &tableName, const QStringList &fields)
{
    QJsonObject entry;
    entry.insert("dataDefId", dataDefId);
    entry.insert("tableName", tableName);
    entry.insert("fields", QJsonArray::fromStringList(fields));
    OV_DataDef def;
    OV_DataDef::fromJson(entry, def);
    return def;
}

void registerDef(const OV_DataDef &def)
{
    OV_DataObjectManager::instance()->addDataDef(def);
}

// A table with the given columns (all String of length 40), ids from firstId.
OV_TableDef makeTable(const QString &tableName, const QStringList &columns, int firstId)
{
    OV_TableDef table;
    table.setTableName(tableName);
    for (int i = 0; i < columns.size(); ++i)
        table.addField(columns.at(i), firstId + i, QMetaType::QString, 40);
    // The registered table and the returned handle share their data. Callers add foreign keys to
    // the handle afterwards and expect the key pass to find them in the registry.
    OV_TableDefRegistry::insert(tableName, table);
    return table;
}

} // namespace

// Linking a definition to its table, the master-detail keys and the lookup
// of the member definition of a group.
class TestDefLink : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void linkReplacesIds()
    {
        const QString tableName = unique("Table");
        OV_TableDef table = makeTable(tableName, {"Id", "ArticleId", "String1", "Text", "Hidden"}, 500);
        // The list and the map by name each hold a descriptor, so the new type has to be stored in
        // both.
        table.fields()[0] = OV_SqlField(QStringLiteral("Id"), QMetaType::QUuid);
        table.fieldsByName().insert(QStringLiteral("Id"), table.fields()[0]);
        // This is a copy, so Ghost gets a column id without the table learning of it. The field
        // Extra below is in neither, which gives the two cases apart.
        QHash<QString, int> columnIds = table.fieldIdsByName();
        columnIds.insert(QStringLiteral("Ghost"), 520); // no descriptor in the table definition

        // Merkmal and Merkmal2 both lie on the column String1 and must end up with the same id,
        // 502. Nope in tableViewFields is not a field at all.
        QJsonObject entry = QJsonDocument::fromJson(R"({
            "fields":["Id","ArticleId","Merkmal","Merkmal2","Text","Extra","Ghost","Hidden"],
            "FieldToTableField":{"Merkmal":"String1","Merkmal2":"String1"},
            "key":["ArticleId","Text"], "viewKey":["Text"], "tableViewFields":["Text","Nope"],
            "masterKey":"ArticleId", "internalFields":["Hidden"], "mappings":{"Text":"textTypes"},
            "groupFields":["Text"], "autoId":"Id"})").object();
        entry.insert("tableName", tableName);
        OV_DataDef def;
        OV_DataDef::fromJson(entry, def);
        // Read before linking: Extra has no column, so this provisional id must still be valid
        // afterwards.
        const int extraId = def.fieldIdsByName().value("Extra");
        // A second handle from before the link. The checks read through it, which proves that
        // linkToTable() changes the shared data and not a detached copy.
        const OV_DataDef holder = def;

        def.linkToTable(columnIds);

        const QHash<QString, int> ids = holder.fieldIdsByName();
        QCOMPARE(ids.value("Id"), 500);
        QCOMPARE(ids.value("ArticleId"), 501);
        QCOMPARE(ids.value("Merkmal"), 502);
        QCOMPARE(ids.value("Merkmal2"), 502);
        QCOMPARE(ids.value("Text"), 503);
        QCOMPARE(ids.value("Hidden"), 504);
        QCOMPARE(ids.value("Extra"), extraId);
        QCOMPARE(ids.value("Ghost"), 520);
        // The reverse map keeps one name per id while two fields share 502. Which of them stays is
        // left open, so code must not count on getting a particular one.
        QVERIFY(QStringList({"Merkmal", "Merkmal2"}).contains(holder.fieldNamesById().value(502)));
        QCOMPARE(holder.fieldNamesById().value(500), QStringLiteral("Id"));

        QCOMPARE(holder.idFieldId(), 500);
        QCOMPARE(holder.fieldType(500), int(QMetaType::QUuid));
        QCOMPARE(holder.fieldType(QStringLiteral("Text")), int(QMetaType::QString));
        QCOMPARE(holder.fieldLength(QStringLiteral("Text")), 40);
        QCOMPARE(holder.fieldType(extraId), 0);
        // Extra has no column id and so no descriptor. Ghost has an id but nothing in the table
        // describes it, and gets an empty descriptor under 520.
        QVERIFY(!holder.sqlFieldsById().contains(extraId));
        QVERIFY(holder.sqlFieldsById().contains(520));
        QVERIFY(holder.sqlField(520).isEmptyDescriptor());

        QCOMPARE(holder.keyFieldIds(), (QList<int>{501, 503}));
        QCOMPARE(holder.viewKeyFieldIds(), QList<int>{503});
        // The unknown name keeps its place as -1, so the list still matches tableViewFields
        // position by position.
        QCOMPARE(holder.tableViewFieldIds(), (QList<int>{503, -1}));
        QCOMPARE(holder.masterKeyFieldId(), 501);
        QCOMPARE(holder.autoIdFieldId(), 500);
        QVERIFY(holder.isGroupField(503));
        QCOMPARE(holder.mapping(503), QStringLiteral("textTypes"));

        // The order of the data fields is not fixed, hence the sorting. Missing from them are 500
        // as id field, 501 as master key and 504 as internal field; 502 appears once although two
        // fields use it. The expected list also relies on the provisional id of Extra being below
        // 500.
        QList<int> data = holder.dataFieldIds();
        std::sort(data.begin(), data.end());
        QCOMPARE(data, (QList<int>{extraId, 502, 503, 520}));
        // Neither the field without column nor the unknown view field counts as an error.
        QVERIFY(holder.errors().isEmpty());
    }

    void linkResolvesOtherDefinitions()
    {
        const QString entryName = unique("entry");
        OV_DataDef entry = makeDef(entryName, QString(), {"Locked", "Text", "TextTypeId"});
        // The entry definition has no table that could supply ids, so they are set by hand to
        // values that cannot be confused with the group's own 600 and 601.
        entry.setFieldId(QStringLiteral("Locked"), 700);
        entry.setFieldId(QStringLiteral("Text"), 701);
        entry.setFieldId(QStringLiteral("TextTypeId"), 702);
        registerDef(entry);
        const QString detailName = unique("detail");
        OV_DataDef detail = makeDef(detailName, QString(), {"A"});
        registerDef(detail);

        const QString tableName = unique("Group");
        const OV_TableDef table = makeTable(tableName, {"LangTextLocked", "Sprache"}, 600);
        OV_DataDef group = makeDef(unique("group"), tableName, {"LangTextLocked", "Sprache"});
        group.setLinkField(QStringLiteral("Sprache"));
        group.addGroupEntryFieldMapping(QStringLiteral("LangTextLocked"), QStringLiteral("Locked"));
        group.addToDetailDataDefList(detailName);
        // An unregistered detail is not dropped from the list; its number becomes 0, as the last
        // comparison shows.
        group.addToDetailDataDefList(unique("unregistered"));
        group.setGroupEntryType(QStringLiteral("TextTypeId"));
        group.setGroupEntryField(QStringLiteral("Text"));
        // No group-entry definition yet: the ids read from the entry stay.
        QCOMPARE(group.groupEntryTypeFieldId(), 0);

        // Naming the entry definition resolves both ids at once, without waiting for the link. It
        // is looked up by name, so it has to be registered by now.
        group.setGroupEntryDataDefId(entryName);
        QCOMPARE(group.groupEntryTypeFieldId(), 702);
        QCOMPARE(group.groupEntryFieldId(), 701);

        // Linking must leave the two ids alone: TextTypeId and Text belong to the entry
        // definition, and the group's own table has no such columns.
        group.linkToTable(table.fieldIdsByName());
        QCOMPARE(group.groupEntryTypeFieldId(), 702);
        QCOMPARE(group.groupEntryFieldId(), 701);
        // Leads from the group's own column LangTextLocked, 600, to the field Locked of the entry
        // definition, 700.
        QCOMPARE(group.mapToGroupEntryFieldId(600), 700);
        QCOMPARE(group.linkFieldId(), 601);
        QCOMPARE(group.groupEntryDataDefNo(), entry.id());
        QCOMPARE(group.detailDataDefNos(), (QList<int>{detail.id(), 0}));
    }

    // If the entry definition cannot be found, linking looks for the names among the definition's
    // own fields: Kind gives column 800, Missing gives 0. The number of the entry definition is
    // then -1, unlike an unknown detail, which is marked by 0.
    void linkWithUnregisteredGroupEntry()
    {
        const QString tableName = unique("T");
        const OV_TableDef table = makeTable(tableName, {"Kind", "Value"}, 800);
        OV_DataDef def = makeDef(unique("d"), tableName, {"Kind", "Value"});
        def.setGroupEntryType(QStringLiteral("Kind"));
        def.setGroupEntryField(QStringLiteral("Missing"));
        def.setGroupEntryDataDefId(unique("nowhere"));
        def.linkToTable(table.fieldIdsByName());
        QCOMPARE(def.groupEntryDataDefNo(), -1);
        QCOMPARE(def.groupEntryTypeFieldId(), 800);
        QCOMPARE(def.groupEntryFieldId(), 0);
    }

    // Two kinds of keys meet here. ArticleId, 1101, is a foreign key to the master's Id, 1000. EAN
    // is no foreign key but a pair declared by the master, 1001 on its side and 1102 in the
    // detail.
    void masterDetailKeys()
    {
        const QString masterTable = unique("Article");
        const QString detailTable = unique("Texts");
        const QString otherTable = unique("Other");
        makeTable(masterTable, {"Id", "EAN"}, 1000);
        OV_TableDef details = makeTable(detailTable, {"Id", "ArticleId", "EAN", "Text"}, 1100);
        details.addForeignKey(OV_ForeignKeyDef(QStringLiteral("ArticleId"), masterTable, QStringLiteral("Id"), 1, 1));
        // Refers to a table that is not the master's, so it must leave no trace in the key
        // results.
        details.addForeignKey(OV_ForeignKeyDef(QStringLiteral("Text"), otherTable, QStringLiteral("Id"), 1, 1));

        const QString masterName = unique("article");
        const QString detailName = unique("text");
        OV_DataDef master = makeDef(masterName, masterTable, {"Id", "EAN"});
        master.addKeyField(QStringLiteral("EAN"));
        master.addToDetailDataDefList(detailName);
        master.addFieldUsedByDetailEntriesAsKey(QStringLiteral("EAN"), detailName, QStringLiteral("EAN"));
        OV_DataDef detail = makeDef(detailName, detailTable, {"Id", "ArticleId", "EAN", "Text"});
        detail.setMasterDataDefId(masterName);
        registerDef(master);
        registerDef(detail);
        // Linking comes before the key pass because that pass stores field ids. Run earlier it
        // would record provisional ones; keyMessages() shows 357 for an unlinked Id.
        master.linkToTable(OV_TableDefRegistry::value(masterTable).fieldIdsByName());
        detail.linkToTable(details.fieldIdsByName());
        // The final pass of the load, after every definition is linked.
        master.updateKeysUsedByDetailsAsForeignKey();
        detail.updateDetailsForeignKeyInfo();

        QCOMPARE(master.keysUsedByDetails(), QSet<int>{1000});
        QVERIFY(master.isKeyUsedByDetails(1000));
        QVERIFY(!master.isKeyUsedByDetails(1001));
        // Nested by master field id, then by the number of the detail definition; the value is the
        // field id in the detail.
        QCOMPARE(master.detailKeyFields().value(1001).value(detail.id()), 1102);
        // The flat forms the per-detail copies read.
        QCOMPARE(master.keysUsedByDetailsList(), QList<int>{1000});
        QCOMPARE(master.detailKeyFieldList().size(), 1);
        QCOMPARE(master.detailKeyFieldList().first().masterFieldId, 1001);
        QCOMPARE(master.detailKeyFieldList().first().detailDataDefNo, detail.id());
        QCOMPARE(master.detailKeyFieldList().first().detailFieldId, 1102);
        QCOMPARE(master.detailKeyFieldIds(detail.id()), QList<int>{1102});
        // A number that belongs to no detail of this master gives an empty list.
        QCOMPARE(master.detailKeyFieldIds(detail.id() + 1000), QList<int>());

        // The key is the field id in the master and the value the one in the detail, so a lookup
        // starts from the master side.
        QCOMPARE(detail.foreignKeyInfo(), (QHash<int, int>{{1000, 1101}}));
        QCOMPARE(detail.masterFieldLinks(), detail.foreignKeyInfo());
        QCOMPARE(detail.foreignKeyFieldId(1000), 1101);
        // EAN is shared between the two definitions but is no foreign key, so it is reported as -1
        // here.
        QCOMPARE(detail.foreignKeyFieldId(1001), -1);
        // The field that holds the master's key is no data field.
        QVERIFY(!detail.dataFieldIds().contains(1101));
        // Text does have a foreign key, but to another table than the master's, and therefore
        // remains a data field.
        QVERIFY(detail.dataFieldIds().contains(1103));
        QVERIFY(master.errors().isEmpty());
        QVERIFY(detail.errors().isEmpty());
    }

    void keyMessages()
    {
        const QString masterTable = unique("M");
        const QString detailTable = unique("D");
        makeTable(masterTable, {"Id"}, 2000);
        OV_TableDef details = makeTable(detailTable, {"Id", "MasterId"}, 2100);
        // Fails on the master side: the detail has the column MasterId, but the master has no
        // field Missing.
        OV_ForeignKeyDef key(QStringLiteral("MasterId"), masterTable, QStringLiteral("Missing"), 1, 1);
        details.addForeignKey(key);
        // Fails on the detail side only: Id exists in the master, but the detail table has no
        // column NoColumn.
        details.addForeignKey(OV_ForeignKeyDef(QStringLiteral("NoColumn"), masterTable, QStringLiteral("Id"), 1, 1));

        const QString masterName = unique("m");
        const QString detailName = unique("d");
        const QString ghostName = unique("ghost");
        OV_DataDef master = makeDef(masterName, masterTable, {"Id"});
        // Listed twice: collected twice.
        master.addDetailDataDef(detailName);
        master.addToDetailDataDefList(detailName);
        // Three broken pairs: an unknown detail definition, an unknown field in the detail and an
        // unknown field in the master.
        master.addFieldUsedByDetailEntriesAsKey(QStringLiteral("Id"), ghostName, QStringLiteral("X"));
        master.addFieldUsedByDetailEntriesAsKey(QStringLiteral("Id"), detailName, QStringLiteral("Nope"));
        master.addFieldUsedByDetailEntriesAsKey(QStringLiteral("Absent"), detailName, QStringLiteral("Id"));
        OV_DataDef detail = makeDef(detailName, detailTable, {"Id", "MasterId"});
        detail.setMasterDataDefId(masterName);
        registerDef(master);
        registerDef(detail);

        master.updateKeysUsedByDetailsAsForeignKey();
        const QString m1 = QStringLiteral("OV_DataDef::updateKeysUsedByDetailsAsForeignKey, dataDefId: %1 error : "
                                          "Field %2 not found in DataDef !");
        // Messages for foreign keys come first, then those for the declared pairs. The pairs do
        // not follow the order of the calls: Absent was added last but is reported before the two
        // for Id. The message about the detail field carries the definition's number, the others
        // its name.
        QCOMPARE(master.errors(),
                 (QStringList{
                     m1.arg(masterName, "Missing"), m1.arg(masterName, "Missing"), m1.arg(masterName, "Absent"),
                     QStringLiteral("OV_DataDef::updateKeysUsedByDetailsAsForeignKey, dataDefId: %1 error : detail "
                                    "Field Nope not found in DataDef !")
                         .arg(detail.id()),
                     QStringLiteral("OV_DataDef::updateKeysUsedByDetailsAsForeignKey , dataDefId %1 not found ")
                         .arg(ghostName)}));
        // The master's pass looks only at the referenced column, so the key on NoColumn still
        // marks Id as used. The master was never linked, hence 357 and not 2000. Id is collected
        // twice because the detail is listed twice, yet it is stored once.
        QCOMPARE(master.keysUsedByDetails(), QSet<int>{357});
        QCOMPARE(master.keysUsedByDetailsList(), QList<int>{357});
        // Not one of the three declared pairs is complete, so no pair is stored.
        QVERIFY(master.detailKeyFields().isEmpty());
        QVERIFY(master.detailKeyFieldList().isEmpty());

        detail.updateDetailsForeignKeyInfo();
        // The detail's pass names each key by the side that failed: the missing master column
        // together with its table, the missing own column alone.
        QCOMPARE(detail.errors(),
                 (QStringList{QStringLiteral("OV_DataDef::updateDetailsForeignKeyInfo() key in mastertable not found "
                                             ": Missing in table : %1")
                                  .arg(masterTable),
                              QStringLiteral("OV_DataDef::updateDetailsForeignKeyInfo() key not found : NoColumn")}));
        QVERIFY(detail.foreignKeyInfo().isEmpty());

        // A second run replaces the results and appends the messages again.
        master.updateKeysUsedByDetailsAsForeignKey();
        // Five messages from each of the two runs make 10, so a caller who repeats the pass sees
        // old messages next to new ones.
        QCOMPARE(master.errors().size(), 10);
        QCOMPARE(master.keysUsedByDetails(), QSet<int>{357});
    }

    void detailWithoutMasterOrTable_data()
    {
        QTest::addColumn<bool>("registerMaster");
        QTest::addColumn<bool>("withTable");
        QTest::newRow("unregistered master") << false << true;
        QTest::newRow("no table") << true << false;
    }
    // A master that is not registered and a definition without table both end the key pass
    // quietly, with no links and no message.
    void detailWithoutMasterOrTable()
    {
        QFETCH(bool, registerMaster);
        QFETCH(bool, withTable);
        const QString masterTable = unique("M");
        const QString detailTable = unique("D");
        makeTable(masterTable, {"Id"}, 3000);
        OV_TableDef details = makeTable(detailTable, {"MasterId"}, 3100);
        // The key itself is valid, so an empty result can only come from the missing master or the
        // missing table.
        details.addForeignKey(OV_ForeignKeyDef(QStringLiteral("MasterId"), masterTable, QStringLiteral("Id"), 1, 1));
        const QString masterName = unique("m");
        if (registerMaster)
            registerDef(makeDef(masterName, masterTable, {"Id"}));
        OV_DataDef detail = makeDef(unique("d"), withTable ? detailTable : QString(), {"MasterId"});
        detail.setMasterDataDefId(masterName);
        detail.updateDetailsForeignKeyInfo();
        QVERIFY(detail.foreignKeyInfo().isEmpty());
        QVERIFY(detail.errors().isEmpty());
    }

    // Checks where a new row gets its values from: the definition's own initial value, the column
    // default, or the current date and time for date and time columns.
    void applyInitialValues()
    {
        const QString tableName = unique("Rows");
        OV_TableDef table;
        table.setTableName(tableName);
        table.addField(QStringLiteral("Day"), 900, QMetaType::QDate);
        table.addField(QStringLiteral("Clock"), 901, QMetaType::QTime);
        table.addField(QStringLiteral("Stamp"), 902, QMetaType::QDateTime);
        table.addField(QStringLiteral("State"), 903, QMetaType::Int, -1, QStringLiteral("7"));
        table.addField(QStringLiteral("Name"), 904, QMetaType::QString);
        table.addField(QStringLiteral("Kind"), 905, QMetaType::Int, -1, 1);
        OV_TableDefRegistry::insert(tableName, table);
        // The fields are listed in another order than the columns, so the link has to match them
        // by name.
        OV_DataDef def = makeDef(unique("rows"), tableName, {"Clock", "Day", "Kind", "Name", "Stamp", "State"});
        // Competes with the column default 1 of Kind; the definition's value 3 must win.
        def.setInitialValue(QStringLiteral("Kind"), 3);
        def.linkToTable(table.fieldIdsByName());

        // Taken before the call because midnight may pass in between. A date from this day up to
        // the current one is accepted.
        const QDate before = QDate::currentDate();
        OrveloItem item;
        def.applyInitialValues(item);
        QVERIFY(item.value(900).toDate() >= before && item.value(900).toDate() <= QDate::currentDate());
        // Only the type is compared, since the time itself moves on between the call and the
        // check.
        QCOMPARE(item.value(901).metaType().id(), int(QMetaType::QTime));
        // A date-time column is not filled with the current moment, unlike a date or a time
        // column.
        QVERIFY(!item.value(902).isValid());
        // The column default is put into the row as the text "7", without conversion to the Int
        // type of the column.
        QCOMPARE(item.value(903), QVariant(QStringLiteral("7")));
        QVERIFY(!item.value(904).isValid());
        QCOMPARE(item.value(905), QVariant(3));
    }

    void unlinkedDefinitionWritesNoInitialValues()
    {
        OV_DataDef def = makeDef(unique("free"), QString(), {"Day"});
        OrveloItem item;
        def.applyInitialValues(item);
        // The row must have no entries at all, not just invalid ones.
        QVERIFY(item.values().isEmpty());
    }

    // type is the value the row holds for the field Type, id 358. The default is the number 1 in
    // "a" and the text "2" in "b", so finding "b" with the number 2 needs a comparison across
    // types. With a value that no member declares, the definition that was asked, "a", is
    // returned.
    void groupMember_data()
    {
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first type") << QVariant(1) << "a";
        QTest::newRow("second type") << QVariant(2) << "b";
        QTest::newRow("second type as text") << QVariant(QStringLiteral("2")) << "b";
        QTest::newRow("undeclared type") << QVariant(3) << "a";
        QTest::newRow("no value") << QVariant() << "a";
    }
    void groupMember()
    {
        QFETCH(QVariant, type);
        QFETCH(QString, expected);
        const QHash<QString, OV_DataDef> defs = groupFamily();
        // The flag true indexes by database group, false by the name of the group-entry
        // definition.
        const OV_DataDef::GroupIndex index = OV_DataDef::buildGroupIndex(indexed(defs), true);
        // The callback stands for the row: it answers for id 358 and gives an invalid value for
        // any other id.
        const OV_DataDef found = defs.value("a").groupMember(index, QStringLiteral("Attributes"),
                                                              [&type](int id) { return id == 358 ? type : QVariant(); });
        // Compares identity and not content: the result must be a handle on the very definition in
        // the family.
        QVERIFY(found.sharesDataWith(defs.value(expected)));
    }

    void groupMemberEdgeCases()
    {
        const QHash<QString, OV_DataDef> defs = groupFamily();
        const OV_DataDef::GroupIndex index = OV_DataDef::buildGroupIndex(indexed(defs), true);
        // The groups are Attributes and Plain; "loose" has none and is not indexed. The two
        // members of Attributes stay apart because their Type defaults differ.
        QCOMPARE(index.size(), 2);
        QCOMPARE(index.value("Attributes").size(), 2);
        const auto none = [](int) { return QVariant(); };
        // A definition without defaults matches only the member whose own
        // defaults are empty.
        QVERIFY(defs.value("plain").groupMember(index, QStringLiteral("Plain"), none).sharesDataWith(defs.value("empty")));
        // A group without table, and a definition without group: itself.
        QVERIFY(defs.value("a").groupMember(index, QStringLiteral("Nowhere"), none).sharesDataWith(defs.value("a")));
        QVERIFY(defs.value("loose").groupMember(index, QString(), none).sharesDataWith(defs.value("loose")));
        // Indexed by group-entry definition instead.
        const OV_DataDef::GroupIndex byEntry = OV_DataDef::buildGroupIndex(indexed(defs), false);
        // Only "empty" names a group-entry definition, so definitions without one must not turn up
        // under an empty key.
        QCOMPARE(byEntry.keys(), QStringList{"EntryDef"});
    }

    void groupMemberThroughManager()
    {
        const QString group = unique("DbGroup");
        OV_DataDef a = makeDef(unique("ga"), QString(), {"Id", "Type"});
        a.setDbGroup(group);
        a.setDefault(QStringLiteral("Type"), 1);
        OV_DataDef b = makeDef(unique("gb"), QString(), {"Id", "Type"});
        b.setDbGroup(group);
        b.setDefault(QStringLiteral("Type"), 2);
        registerDef(a);
        registerDef(b);
        // Comes after both definitions are registered, so that both are there when the index is
        // built.
        OV_DataObjectManager::instance()->buildDbGroupIndex();
        OrveloItem row;
        // 358 is the id of Type in these definitions, which are not linked to a table.
        row.setValue(358, 2);
        QVERIFY(a.groupMemberDataDef(row).sharesDataWith(b));
        // Both calls must lead to the same member, although they are asked on "a" and the row
        // belongs to "b".
        QVERIFY(a.dbGroupMemberFor(row).sharesDataWith(b));
        // No member declares 9. Asked on b this time, the answer must be b itself and not the
        // first member of the group.
        row.setValue(358, 9);
        QVERIFY(b.groupMemberDataDef(row).sharesDataWith(b));
    }

    // Numbers are equal by value across types, and a text equals a number when it reads as that
    // number, so 2 matches "2" as well as "2.0". Text against text stays case-sensitive.
    void defaultValueKey_data()
    {
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("int int") << QVariant(2) << QVariant(2) << true;
        QTest::newRow("int text") << QVariant(2) << QVariant(QStringLiteral("2")) << true;
        QTest::newRow("int double") << QVariant(2) << QVariant(2.0) << true;
        QTest::newRow("int text fraction") << QVariant(2) << QVariant(QStringLiteral("2.0")) << true;
        QTest::newRow("bool int") << QVariant(true) << QVariant(1) << true;
        QTest::newRow("text text") << QVariant(QStringLiteral("x")) << QVariant(QStringLiteral("x")) << true;
        QTest::newRow("null text empty text") << QVariant(QString()) << QVariant(QStringLiteral("")) << true;
        // A null variant that has a type counts like the number 0, whereas an invalid one is not
        // equal to 0, as a later row shows.
        QTest::newRow("typed null zero") << QVariant(QMetaType(QMetaType::Int)) << QVariant(0) << true;
        QTest::newRow("invalid invalid") << QVariant() << QVariant() << true;
        QTest::newRow("int other int") << QVariant(2) << QVariant(3) << false;
        QTest::newRow("invalid zero") << QVariant() << QVariant(0) << false;
        QTest::newRow("text case") << QVariant(QStringLiteral("a")) << QVariant(QStringLiteral("A")) << false;
    }
    void defaultValueKey()
    {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(bool, equal);
        // The entry for 357 is the same in both keys, so the outcome depends on 358 alone.
        const OV_DefaultValueKey ka(QMap<int, QVariant>{{357, QVariant(5)}, {358, a}});
        const OV_DefaultValueKey kb(QMap<int, QVariant>{{357, QVariant(5)}, {358, b}});
        QCOMPARE(ka == kb, equal);
        // Compared in both directions, because the conversion between types must not depend on
        // which side holds the text.
        QCOMPARE(kb == ka, equal);
        // Keys that are equal must hash alike, or a lookup in a QHash would miss them; the 2 and
        // the "2.0" of one row therefore need the same hash. Unequal keys may collide, so nothing
        // is asked of them.
        if (equal)
            QCOMPARE(qHash(ka, 7), qHash(kb, 7));
        // Other ids with the same values: not equal.
        const OV_DefaultValueKey kc(QMap<int, QVariant>{{357, QVariant(5)}, {359, a}});
        // The ids count as much as the values, and the next check shows that a key with one entry
        // less does not match either.
        QVERIFY(!(ka == kc));
        QVERIFY(!(ka == OV_DefaultValueKey(QMap<int, QVariant>{{357, QVariant(5)}})));
    }

private:
    // "a" and "b" of the group "Attributes" differ in the Type default (358);
    // of "Plain", "typed" has a Type default and "empty" none; "loose" has no
    // group; "plain" (group "Plain", no defaults) is not in the index.
    static QHash<QString, OV_DataDef> groupFamily()
    {
        QHash<QString, OV_DataDef> defs;
        // Each call builds new definitions with new names and registers none, so a test can change
        // its family without touching another's.
        for (const char *name : {"a", "b", "typed", "empty", "loose", "plain"})
            defs.insert(name, makeDef(unique(name), QString(), {"Id", "Type"}));
        defs["a"].setDbGroup(QStringLiteral("Attributes"));
        defs["a"].setDefault(QStringLiteral("Type"), 1);
        defs["b"].setDbGroup(QStringLiteral("Attributes"));
        // Stored as text on purpose, so that the rows of groupMember_data() cover a number in the
        // row against a text in the definition.
        defs["b"].setDefault(QStringLiteral("Type"), QStringLiteral("2"));
        defs["typed"].setDbGroup(QStringLiteral("Plain"));
        defs["typed"].setDefault(QStringLiteral("Type"), 5);
        defs["empty"].setDbGroup(QStringLiteral("Plain"));
        defs["empty"].setGroupEntryDataDefId(QStringLiteral("EntryDef"));
        defs["plain"].setDbGroup(QStringLiteral("Plain"));
        return defs;
    }

    // Leaves out "plain" so that a test can ask it for its group member while it cannot find
    // itself. The list follows the hash order, which is not fixed, so no expectation may depend on
    // the position of a definition.
    static QList<OV_DataDef> indexed(const QHash<QString, OV_DataDef> &defs)
    {
        QList<OV_DataDef> list;
        for (auto it = defs.cbegin(); it != defs.cend(); ++it) {
            if (it.key() != QLatin1String("plain"))
                list.append(it.value());
        }
        return list;
    }
};

// The generated .moc code needs the complete class above it, so its include stays at the end.
IV_TEST_CLASS(TestDefLink)
#include "tst_def_link.moc"
