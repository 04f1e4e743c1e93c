/*
 * Checks the data-definition record and the named mapping lists it refers to. Most tests feed a
 * small JSON entry through readDef or fromJson and then compare names, ids and derived maps;
 * others build a record with setters. Field ids read from JSON start at 357 and follow the sorted
 * field names, so the expected numbers can be worked out by hand. Records and mapping lists are
 * handles to shared data, which makes a change through one copy visible in the others until
 * detach() is called. Maps keyed by id are derived on first use, so the order of setters and
 * questions matters.
 */
#include "DefTestHelpers.h"
#include "TestMain.h"

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_MappingList.h"
#include "core/datadef/OV_MappingListSetup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentMap>
#include <QTest>

#include <numeric>

namespace {

// Reads one definition from a literal. Malformed JSON ends the whole run through qFatal, so a
// typing error in a test cannot pass as an empty record.
OV_DataDef readDef(const char *json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s", qPrintable(error.errorString()));
    QList<OV_DataDef> defs;
    // The entry is wrapped in an array of one, so these tests take the list reader's path, and
    // first() has an element to return.
    OV_DataDef::listFromJson(QJsonArray{doc.object()}, defs);
    return defs.first();
}

} // namespace

// The data-definition record: reading and writing its document entry,
// sharing, setters, questions, and the maps derived on first use.
class TestDefDataDef : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fieldIds_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("sorted");
        QTest::addColumn<int>("idFieldId");
        // Sorted, ArticleId gets 357 and Id gets 358, although Value comes first in the document.
        QTest::newRow("document order ignored") << QStringList{"Value", "Id", "ArticleId", "Seq", "LanguageId"}
                                                << QStringList{"ArticleId", "Id", "LanguageId", "Seq", "Value"}
                                                << 358;
        // The sort goes by character code, so upper case comes first: Id 357, Value 358, articleId
        // 359.
        QTest::newRow("lower case after upper") << QStringList{"articleId", "Value", "Id"}
                                                << QStringList{"Id", "Value", "articleId"} << 357;
        QTest::newRow("no Id") << QStringList{"b", "a"} << QStringList{"a", "b"} << -1;
        // Neither spelling equals "Id" exactly, so no id field is found and the answer is -1.
        QTest::newRow("id is case sensitive") << QStringList{"ID", "id"} << QStringList{"ID", "id"} << -1;
    }
    void fieldIds()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, sorted);
        QFETCH(int, idFieldId);
        QJsonObject entry;
        entry.insert("fields", QJsonArray::fromStringList(fields));
        QList<OV_DataDef> defs;
        OV_DataDef::listFromJson(QJsonArray{entry}, defs);
        const OV_DataDef def = defs.first();
        QCOMPARE(def.fields(), sorted);
        // The position in the sorted list plus 357 is the id, and both maps must agree on it.
        for (int p = 0; p < sorted.size(); ++p) {
            QCOMPARE(def.fieldIdsByName().value(sorted.at(p)), 357 + p);
            QCOMPARE(def.fieldNamesById().value(357 + p), sorted.at(p));
        }
        QCOMPARE(def.idFieldId(), idFieldId);
        // Nothing is linked yet: every id is a data field.
        QCOMPARE(def.dataFieldIds().size(), sorted.size());
    }

    // A repeated name is kept and takes an id of its own: a, a, b become 357, 358, 359. The map by
    // name can hold only one of the two and keeps the later, while the map by id holds both.
    void duplicateFieldKeepsLaterId()
    {
        const OV_DataDef def = readDef(R"({"fields":["a","b","a"]})");
        QCOMPARE(def.fieldIdsByName().value("a"), 358);
        QCOMPARE(def.fieldNamesById().value(357), QStringLiteral("a"));
        QCOMPARE(def.fieldNamesById().value(358), QStringLiteral("a"));
        QCOMPARE(def.fieldNamesById().value(359), QStringLiteral("b"));
    }

    // Unknown names are treated differently from list to list. Key and mandatory fields give 0 and
    // enter the name in fieldIdsByName; group fields give 0 without entering it; table view fields
    // and the auto id give -1. A, B and C have the ids 357, 358 and 359.
    void namedListsResolve()
    {
        const OV_DataDef def = readDef(R"({"fields":["A","B","C"],
            "key":["A","Ghost"], "viewKey":["B"], "mandatoryFields":["C","Other"],
            "tableViewFields":["C","Nope","A"], "groupFields":["B","Missing"],
            "autoId":"Absent", "masterKey":"Ghost", "sequenceField":"C"})");
        QCOMPARE(def.keyFieldIds(), (QList<int>{357, 0}));
        // The fallback -5 tells a name entered with 0 from a name that is missing, which a plain
        // value() could not do.
        QCOMPARE(def.fieldIdsByName().value("Ghost", -5), 0);
        QCOMPARE(def.viewKeyFieldIds(), QList<int>{358});
        QCOMPARE(def.mandatoryFieldIds(), (QList<int>{359, 0}));
        QVERIFY(def.fieldIdsByName().contains("Other"));
        QCOMPARE(def.tableViewFieldIds(), (QList<int>{359, -1, 357}));
        QVERIFY(!def.fieldIdsByName().contains("Nope"));
        // This result is a set, so several unknown group fields would collapse into a single 0.
        QCOMPARE(def.groupFieldIds(), (QSet<int>{358, 0}));
        QVERIFY(!def.fieldIdsByName().contains("Missing"));
        // Here -1 means unresolved. setAutoId() gives 0 for an unknown name instead, as
        // settersResolveNames shows.
        QCOMPARE(def.autoIdFieldId(), -1);
        // The master key names the unknown key field entered with 0.
        QCOMPARE(def.masterKeyFieldId(), 0);
        QCOMPARE(def.sequenceFieldId(), 359);
        // The entry names no group entry type or field, and both ids are then 0, not -1.
        QCOMPARE(def.groupEntryTypeFieldId(), 0);
        QCOMPARE(def.groupEntryFieldId(), 0);
        // Names entered with 0 are no fields of fieldNamesById.
        QVERIFY(!def.fieldNamesById().contains(0));
        // The question goes by name, so a key name that is no field still counts as a key.
        QVERIFY(def.isKeyField("Ghost"));
        QVERIFY(!def.isKeyField("B"));
    }

    // The sorted ids are ArticleId 357, Id 358, Seq 359 and Text 360. Taking out the master key
    // and the auto id leaves 359 and 360; the sequence field remains a data field.
    void dataFieldIdsLeaveOutMasterKeyAndAutoId()
    {
        const OV_DataDef def = readDef(R"({"fields":["Id","ArticleId","Text","Seq"],
            "masterKey":"ArticleId", "autoId":"Id", "sequenceField":"Seq"})");
        QCOMPARE(def.masterKeyFieldId(), 357);
        QCOMPARE(def.autoIdFieldId(), 358);
        QList<int> data = def.dataFieldIds();
        // Sorted first, so the test does not depend on the order in which the ids are returned.
        std::sort(data.begin(), data.end());
        QCOMPARE(data, (QList<int>{359, 360}));
    }

    // Only a missing entry falls back to true. A value that is present but no boolean, such as
    // "yes", reads as false.
    void dbAutoLoad_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("autoLoad");
        QTest::newRow("absent") << "{}" << true;
        QTest::newRow("false") << R"({"dbAutoLoad":false})" << false;
        QTest::newRow("true") << R"({"dbAutoLoad":true})" << true;
        QTest::newRow("not a bool") << R"({"dbAutoLoad":"yes"})" << false;
    }
    void dbAutoLoad()
    {
        QFETCH(QString, json);
        QFETCH(bool, autoLoad);
        OV_DataDef def;
        OV_DataDef::fromJson(QJsonDocument::fromJson(json.toUtf8()).object(), def);
        QCOMPARE(def.dbAutoLoad(), autoLoad);
    }

    // Covers how a JSON default becomes a typed value. Text is turned into an int or a double
    // where it reads as a number and stays text otherwise, also when it is empty. Null and objects
    // end up as the int 0.
    void defaults_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QVariant>("expected");
        // The inner quotes belong to the JSON, so this row is the text "5"; the row with a bare 7
        // is a JSON number.
        QTest::newRow("int text") << R"("5")" << QVariant(5);
        QTest::newRow("negative text") << R"("-1")" << QVariant(-1);
        QTest::newRow("double text") << R"("2.5")" << QVariant(2.5);
        QTest::newRow("plain text") << R"("New Value")" << QVariant(QStringLiteral("New Value"));
        QTest::newRow("empty text") << R"("")" << QVariant(QStringLiteral(""));
        QTest::newRow("whole number") << "7" << QVariant(7);
        QTest::newRow("fraction") << "2.5" << QVariant(2.5);
        // 3000000000 is above the int limit of 2147483647, so the value has to stay a double.
        QTest::newRow("out of int range") << "3000000000" << QVariant(3000000000.0);
        QTest::newRow("true stays true") << "true" << QVariant(true);
        QTest::newRow("false stays false") << "false" << QVariant(false);
        QTest::newRow("null") << "null" << QVariant(0);
        QTest::newRow("object") << R"({"a":1})" << QVariant(0);
    }
    void defaults()
    {
        QFETCH(QString, json);
        QFETCH(QVariant, expected);
        const QByteArray entry = "{\"fields\":[\"A\"],\"defaults\":{\"A\":" + json.toUtf8() + "}}";
        const OV_DataDef def = readDef(entry.constData());
        const QVariant stored = def.defaults().value("A");
        // The type is compared first because QVariant treats numbers of different types as equal:
        // an int 5 and a double 5.0 would pass the next check.
        QCOMPARE(stored.metaType(), expected.metaType());
        QCOMPARE(stored, expected);
        QCOMPARE(def.defaultValuesById().value(357), expected);
    }

    // A child without a name is found under the definition's own id. The stored entry keeps its
    // empty name; only the returned copy carries "Prices".
    void attributeChildren()
    {
        const OV_DataDef def = readDef(R"({"dataDefId":"Prices",
            "attributeChildren":[{"columnAsTagValue":"Value"},
                                 {"childName":"TIER","columnAsTagValue":"A"},
                                 {"childName":"TIER","columnAsTagValue":"B"}]})");
        QVERIFY(def.hasAttributeChildren());
        QCOMPARE(def.attributeChildren().size(), 3);
        QVERIFY(def.attributeChildren().first().childName.isEmpty());
        QCOMPARE(def.attributeChild("Prices").childName, QStringLiteral("Prices"));
        QCOMPARE(def.attributeChild("Prices").columnAsTagValue, QStringLiteral("Value"));
        // Two children share the name TIER, and the later one wins, so B is returned and not A.
        QCOMPARE(def.attributeChild("TIER").columnAsTagValue, QStringLiteral("B"));
        // An unknown name gives a mapping with all parts empty, so callers can test for that
        // instead of an error.
        const OV_XmlChildMapping none = def.attributeChild("NONE");
        QVERIFY(none.childName.isEmpty() && none.columnAsTagValue.isEmpty() && none.columnAsAttributes.isEmpty());
        QVERIFY(!OV_DataDef().hasAttributeChildren());
    }

    // A refused name is replaced by an empty one and leaves one error, while the other table name
    // of the same entry is kept. A dot between schema and table is accepted; a semicolon, blanks
    // or a backtick are not.
    void refusedTableNames_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QString>("masterTable");
        QTest::addColumn<int>("errors");
        QTest::newRow("plain") << R"({"tableName":"Texts","masterTable":"Article"})" << "Texts" << "Article" << 0;
        QTest::newRow("schema") << R"({"tableName":"ec.sys_class_x"})" << "ec.sys_class_x" << "" << 0;
        QTest::newRow("injected table") << R"({"tableName":"Texts; DROP TABLE Article","masterTable":"Article"})"
                                        << "" << "Article" << 1;
        QTest::newRow("quoted master") << R"({"tableName":"T","masterTable":"A`B"})" << "T" << "" << 1;
    }
    void refusedTableNames()
    {
        QFETCH(QString, json);
        QFETCH(QString, tableName);
        QFETCH(QString, masterTable);
        QFETCH(int, errors);
        OV_DataDef def;
        OV_DataDef::fromJson(QJsonDocument::fromJson(json.toUtf8()).object(), def);
        QCOMPARE(def.tableName(), tableName);
        QCOMPARE(def.masterTable(), masterTable);
        QCOMPARE(def.errors().size(), errors);
        // Looked at only when an error is expected, because first() must not be called on an empty
        // list.
        if (errors)
            QVERIFY(def.errors().first().contains(QStringLiteral("not a plain identifier")));
    }

    void listFromJsonMakesSeparateDefinitions()
    {
        QList<OV_DataDef> defs;
        const QJsonArray array{QJsonObject{{"dataDefId", "a"}}, QJsonObject{{"dataDefId", "b"}}};
        // The reader returns the array it was given and fills the list through its second
        // argument.
        QCOMPARE(OV_DataDef::listFromJson(array, defs), array);
        QCOMPARE(defs.size(), 2);
        QVERIFY(!defs[0].sharesDataWith(defs[1]));
        // A setter writes into shared data, so two entries that shared one record would both show
        // "x" here.
        defs[0].setClassId(QStringLiteral("x"));
        QVERIFY(defs[1].classId().isEmpty());
    }

    // Writes a well-filled definition, reads it back and compares the two. The fields named in the
    // lists all appear in "fields"; names outside it do not survive the trip, as toJsonDifferences
    // shows.
    void toJsonWritesWhatTheReaderReads()
    {
        OV_DataDef def = readDef(R"({"dataDefId":"Texts","tableName":"Texts","masterTable":"Article",
            "masterDataDefId":"article","classId":"text","dbGroup":"G","dbAutoLoad":false,
            "fields":["Id","ArticleId","Text","LanguageId","Kind"],
            "mappings":{"LanguageId":"language"}, "FieldToTableField":{"Kind":"String1"},
            "defaults":{"Kind":"3","Text":"none","LanguageId":"2.5"},
            "autoId":"Id","tableViewFields":["Text","LanguageId"],
            "attributeChildren":[{"childName":"T","columnAsTagValue":"Text","columnAsAttributes":["LanguageId"]}],
            "groupFields":["Text"],"groupEntryDataDefID":"E","groupEntryType":"Kind","groupEntryField":"Text",
            "key":["ArticleId","LanguageId"],"viewKey":["Text"],"validListFields":["LanguageId"],
            "internalFields":["Id"],"readOnlyFields":["ArticleId"],"masterKey":"ArticleId",
            "sequenceField":"Kind","mandatoryFields":["Text"]})");
        const QJsonObject written = def.toJson();
        // Mandatory fields are not written, so the copy read back has none, which the end of this
        // test confirms.
        QVERIFY(!written.contains("mandatoryFields"));
        QCOMPARE(written.value("masterKey").toString(), QStringLiteral("ArticleId"));

        OV_DataDef again;
        OV_DataDef::fromJson(written, again);
        QCOMPARE(again.fields(), def.fields());
        // Equal only because the mandatory field Text is a real field. An unknown one would be
        // entered with 0 in the first record and be missing from the second.
        QCOMPARE(again.fieldIdsByName(), def.fieldIdsByName());
        // Goes through the text getters by member pointer. The braces need one common type, so a
        // getter with another signature cannot join this list.
        for (const auto &text : {&OV_DataDef::dataDefId, &OV_DataDef::tableName, &OV_DataDef::masterTable,
                                 &OV_DataDef::masterDataDefId, &OV_DataDef::classId, &OV_DataDef::dbGroup,
                                 &OV_DataDef::autoId, &OV_DataDef::groupEntryDataDefId,
                                 &OV_DataDef::groupEntryType, &OV_DataDef::groupEntryField,
                                 &OV_DataDef::masterKey, &OV_DataDef::sequenceField})
            QCOMPARE((again.*text)(), (def.*text)());
        QCOMPARE(again.dbAutoLoad(), false);
        QCOMPARE(again.mappings(), def.mappings());
        QCOMPARE(again.fieldToTableField(), def.fieldToTableField());
        // The texts "3" and "2.5" were turned into numbers on the first read, and the second read
        // must arrive at the same values.
        QCOMPARE(again.defaults(), def.defaults());
        QCOMPARE(again.tableViewFieldIds(), def.tableViewFieldIds());
        QCOMPARE(again.attributeChildren(), def.attributeChildren());
        QCOMPARE(again.groupFields(), def.groupFields());
        QCOMPARE(again.key(), def.key());
        QCOMPARE(again.keyFieldIds(), def.keyFieldIds());
        QCOMPARE(again.viewKeyFieldIds(), def.viewKeyFieldIds());
        QCOMPARE(again.validListFields(), def.validListFields());
        QCOMPARE(again.internalFields(), def.internalFields());
        QCOMPARE(again.readOnlyFields(), def.readOnlyFields());
        QCOMPARE(again.masterKeyFieldId(), def.masterKeyFieldId());
        QCOMPARE(again.autoIdFieldId(), def.autoIdFieldId());
        // Known differences between writer and reader.
        QVERIFY(again.mandatoryFields().isEmpty());
        QVERIFY(again.detailDataDefs().isEmpty());
    }

    // Pins down where the written entry departs from what was read or set, so a change in the
    // writer shows up here.
    void toJsonDifferences()
    {
        OV_DataDef def = readDef(R"({"dataDefId":"M","fields":["A"],"key":["Ghost"],"masterKey":"Other",
                                     "detailDataDefs":["declared"],"defaults":{"A":true}})");
        def.addToDetailDataDefList(QStringLiteral("computed"));
        // Added as d2 before d1, while the checks below expect d1 first: the pairs are written in
        // key order, not in the order of the calls.
        def.addFieldUsedByDetailEntriesAsKey(QStringLiteral("A"), QStringLiteral("d2"), QStringLiteral("x2"));
        def.addFieldUsedByDetailEntriesAsKey(QStringLiteral("A"), QStringLiteral("d1"), QStringLiteral("x1"));
        const QJsonObject written = def.toJson();
        // A master key and a key field outside "fields" are written as empty texts.
        QCOMPARE(written.value("masterKey").toString(), QString());
        QCOMPARE(written.value("key").toArray(), QJsonArray{QString()});
        // The writer takes the names added with addToDetailDataDefList(); the "declared" entry
        // from the JSON is not written.
        QCOMPARE(written.value("detailDataDefs").toArray(), QJsonArray{"computed"});
        QCOMPARE(written.value("defaults").toObject().value("A"), QJsonValue(true));
        const QJsonArray detailKeys = written.value("fieldsUsedByDetailEntriesAsKey").toArray();
        QCOMPARE(detailKeys.size(), 1);
        const QJsonArray pairs = detailKeys.first().toObject().value("A").toArray();
        QCOMPARE(pairs.size(), 2);
        QCOMPARE(pairs.at(0).toObject().value("key").toString(), QStringLiteral("d1"));
        QCOMPARE(pairs.at(0).toObject().value("value").toString(), QStringLiteral("x1"));
        QCOMPARE(pairs.at(1).toObject().value("key").toString(), QStringLiteral("d2"));
        // The boolean default written as a JSON boolean is read back as true.
        OV_DataDef again;
        OV_DataDef::fromJson(written, again);
        QCOMPARE(again.defaults().value("A"), QVariant(true));

        // A default record still writes the first group of entries, even when they hold nothing,
        // and leaves out the second group. Code that reads the entry can rely on the first group
        // only.
        const QJsonObject empty = OV_DataDef().toJson();
        for (const char *key : {"fields", "dataDefId", "dbAutoLoad", "defaults", "tableViewFields",
                                "attributeChildren", "masterKey"})
            QVERIFY2(empty.contains(key), key);
        for (const char *key : {"mappings", "autoId", "detailDataDefs", "groupFields", "key", "viewKey",
                                "internalFields", "sequenceField", "fieldsUsedByDetailEntriesAsKey"})
            QVERIFY2(!empty.contains(key), key);
    }

    // Copying and assigning hand out the same data, so the id and name set through the copy appear
    // in the original. Whoever needs an independent record has to call detach() before changing
    // it.
    void sharing()
    {
        OV_DataDef first;
        QCOMPARE(first.id(), -1);
        QVERIFY(first.dbAutoLoad());
        OV_DataDef copy = first;
        copy.setDataDefId(QStringLiteral("shared"));
        copy.setId(1600);
        QCOMPARE(first.dataDefId(), QStringLiteral("shared"));
        QCOMPARE(first.id(), 1600);
        OV_DataDef assigned;
        assigned = copy;
        QVERIFY(assigned.sharesDataWith(first));
        // Self-assignment must not release the shared data before taking it over again.
        assigned = assigned;
        QVERIFY(assigned.sharesDataWith(first));

        OV_DataDef separate = first;
        // From here on the two records part: the values set so far are kept, and the class id set
        // next stays out of the original.
        separate.detach();
        separate.setClassId(QStringLiteral("own"));
        QVERIFY(first.classId().isEmpty());
        QCOMPARE(separate.dataDefId(), QStringLiteral("shared"));
        // Two default records each have data of their own, whereas sharedEmpty() hands out the
        // same data on both calls. A setter on that shared record would therefore reach its other
        // holders.
        QVERIFY(!OV_DataDef().sharesDataWith(OV_DataDef()));
        QVERIFY(OV_DataDef::sharedEmpty().sharesDataWith(OV_DataDef::sharedEmpty()));
    }

    // Setters look up ids at the moment of the call, so the field ids have to be in place before a
    // name is used. What an unknown name does depends on the setter: it gives 0 or -1, and only
    // some of them enter the name in the map.
    void settersResolveNames()
    {
        OV_DataDef def;
        def.setFields({QStringLiteral("b"), QStringLiteral("a")});
        QCOMPARE(def.fields(), (QStringList{"a", "b"}));
        // The ids are given by hand, so the numbers below do not depend on the numbering used when
        // reading JSON.
        def.setFieldId(QStringLiteral("a"), 400);
        def.setFieldId(QStringLiteral("b"), 401);

        // An unknown auto id gives 0 and is entered in the map, unlike the -1 that the reader
        // gives for the same case.
        def.setAutoId(QStringLiteral("ghost"));
        QCOMPARE(def.autoIdFieldId(), 0);
        QCOMPARE(def.fieldIdsByName().value("ghost", -1), 0);
        def.setMasterKey(QStringLiteral("a"));
        QCOMPARE(def.masterKeyFieldId(), 400);
        // An unknown sequence field gives -1 and leaves the map alone.
        def.setSequenceField(QStringLiteral("unknown"));
        QCOMPARE(def.sequenceFieldId(), -1);
        QVERIFY(!def.fieldIdsByName().contains("unknown"));

        def.addKeyField(QStringLiteral("b"));
        // The id list gets a 0 for the unknown key, but the name is not entered in the map;
        // reading a "key" list from JSON does enter it.
        def.addKeyField(QStringLiteral("nokey"));
        QCOMPARE(def.keyFieldIds(), (QList<int>{401, 0}));
        QVERIFY(!def.fieldIdsByName().contains("nokey"));
        // One call feeds two lists: the field counts as a fallback key and as an alternate key.
        def.addFallbackKeyField(QStringLiteral("a"));
        QCOMPARE(def.fallbackKeyFieldIds(), QList<int>{400});
        QCOMPARE(def.alternateKeyFieldIds(), QList<int>{400});
        def.addMandatoryField(QStringLiteral("b"));
        QCOMPARE(def.mandatoryFieldIds(), QList<int>{401});
        def.addGroupField(QStringLiteral("b"));
        QVERIFY(def.isGroupField(401));
        QVERIFY(!def.isGroupField(400));

        def.setMapping(QStringLiteral("a"), QStringLiteral("language"));
        // An unknown field's mapping is filed under id 0, and by name it can still be found.
        def.setMapping(QStringLiteral("zz"), QStringLiteral("country"));
        QCOMPARE(def.mapping(400), QStringLiteral("language"));
        QCOMPARE(def.mapping(0), QStringLiteral("country"));
        QVERIFY(def.hasMapping(QStringLiteral("zz")));
        QVERIFY(!def.hasMapping(401));

        def.addGroupFieldLink(QStringLiteral("b"), QStringLiteral("a"));
        QCOMPARE(def.linkedGroupFieldId(401), 400);
        // An id without a link is returned unchanged, so callers can pass any field id through
        // without checking for a link first.
        QCOMPARE(def.linkedGroupFieldId(555), 555);
        QCOMPARE(def.mapToGroupEntryFieldId(555), 555);

        // There are two separate lists, one for each setter. Adding a name twice leaves a single
        // entry in both.
        def.addDetailDataDef(QStringLiteral("d"));
        def.addDetailDataDef(QStringLiteral("d"));
        def.addToDetailDataDefList(QStringLiteral("e"));
        def.addToDetailDataDefList(QStringLiteral("e"));
        QCOMPARE(def.detailDataDefs(), QStringList{"d"});
        QCOMPARE(def.detailDataDefList(), QStringList{"e"});
    }

    // A field is editable unless it is internal, read-only or named exactly EAN. That name is
    // blocked without being registered anywhere in this test, and since case counts, "ean" passes.
    void editableFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("editable");
        QTest::newRow("plain") << "Text" << true;
        QTest::newRow("EAN") << "EAN" << false;
        QTest::newRow("ean lower case") << "ean" << true;
        QTest::newRow("internal") << "Id" << false;
        QTest::newRow("read-only") << "Locked" << false;
    }
    void editableFields()
    {
        QFETCH(QString, name);
        QFETCH(bool, editable);
        // No fields are set at all: the questions are answered from the names alone.
        OV_DataDef def;
        def.addInternalField(QStringLiteral("Id"));
        def.addReadOnlyField(QStringLiteral("Locked"));
        def.addValidListField(QStringLiteral("Text"));
        QCOMPARE(def.isEditableField(name), editable);
        QCOMPARE(def.isMassChangeable(name), editable);
        QCOMPARE(def.isInternalField(name), name == QLatin1String("Id"));
        QCOMPARE(def.isReadOnlyField(name), name == QLatin1String("Locked"));
        QCOMPARE(def.isValidListField(name), name == QLatin1String("Text"));
    }

    // No column descriptions have been attached to this record. Type and descriptor questions then
    // give 0 and an empty descriptor, and the length tells two cases apart: -1 for a known field
    // without a column, 0 for a name that is no field.
    void questionsWithoutColumns()
    {
        const OV_DataDef def = readDef(R"({"fields":["A"],"mappings":{"A":"language"}})");
        QCOMPARE(def.fieldType(357), 0);
        QCOMPARE(def.fieldType(QStringLiteral("A")), 0);
        QCOMPARE(def.fieldType(QStringLiteral("nope")), 0);
        QVERIFY(def.sqlField(357).isEmptyDescriptor());
        QVERIFY(def.sqlField(QStringLiteral("nope")).isEmptyDescriptor());
        QCOMPARE(def.fieldLength(357), -1);
        QCOMPARE(def.fieldLength(QStringLiteral("A")), -1);
        QCOMPARE(def.fieldLength(QStringLiteral("nope")), 0);
        // The question leaves the record alone.
        QVERIFY(def.sqlFieldsById().isEmpty());
        // Unlinked: the mapping is known by name only.
        QCOMPARE(def.mapping(QStringLiteral("A")), QStringLiteral("language"));
        QVERIFY(def.hasMapping(QStringLiteral("A")));
        QVERIFY(!def.hasMapping(357));
        // By name the field leads to the language list. By id no mapping is known yet, so the
        // answer is the list that belongs to an empty name.
        QVERIFY(def.mappingList(QStringLiteral("A")).sharesDataWith(OV_MappingList::forName("language")));
        QVERIFY(def.mappingList(357).sharesDataWith(OV_MappingList::forName(QString())));
    }

    // The map by id is built on the first call and then kept. A default set afterwards does not
    // reach it, so defaults have to be complete before anyone asks by id.
    void defaultsByIdDerivedOnce()
    {
        OV_DataDef def = readDef(R"({"fields":["A","B"],"defaults":{"A":"1","Z":"9"}})");
        const QMap<int, QVariant> first = def.defaultValuesById();
        // A is 357 with its text turned into the int 1. Z is no field, so its 9 lands under 0, and
        // B has no default and no entry.
        QCOMPARE(first, (QMap<int, QVariant>{{0, 9}, {357, 1}}));
        def.setDefault(QStringLiteral("B"), 2);
        QCOMPARE(def.defaultValuesById(), first);
    }

    // The same rule holds for initial values: ghost goes under 0, and the value for A comes after
    // the first question and is left out of the map.
    void initialValuesById()
    {
        OV_DataDef def = readDef(R"({"fields":["A","B"]})");
        def.setInitialValue(QStringLiteral("B"), QStringLiteral("x"));
        def.setInitialValue(QStringLiteral("ghost"), 4);
        QCOMPARE(def.initialValuesById(), (QHash<int, QVariant>{{358, QStringLiteral("x")}, {0, 4}}));
        def.setInitialValue(QStringLiteral("A"), 1);
        QVERIFY(!def.initialValuesById().contains(357));
    }

    // Items bind to a shared definition on several threads at once; the
    // first asks derive the maps. Every thread must see the complete map.
    void concurrentFirstUse()
    {
        QJsonObject entry;
        QJsonArray fields;
        QJsonObject defaults;
        for (int i = 0; i < 200; ++i) {
            // Padding to three digits gives F000 to F199, 200 distinct names, which is the size
            // expected of both maps.
            const QString name = QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0'));
            fields.append(name);
            defaults.insert(name, QString::number(i));
        }
        entry.insert("fields", fields);
        entry.insert("defaults", defaults);
        // The maps are derived only once per record, so each round needs a fresh record to give
        // the threads another first use.
        for (int round = 0; round < 20; ++round) {
            OV_DataDef def;
            OV_DataDef::fromJson(entry, def);
            // The initial values are set before any thread starts, since the map must not be
            // derived while setters are still running.
            for (int i = 0; i < 200; ++i)
                def.setInitialValue(QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0')), i);
            // The lambda captures a copy, but copies share their data, so the 16 tasks all meet on
            // one record. Odd numbers ask for the defaults and even ones for the initial values,
            // which sets off both derivations at the same time.
            const QList<int> sizes = QtConcurrent::blockingMapped(idRange(16), [def](int n) {
                return n % 2 ? int(def.defaultValuesById().size()) : int(def.initialValuesById().size());
            });
            // A thread that saw a half-built map would report fewer than 200 entries.
            for (int size : sizes)
                QCOMPARE(size, 200);
        }
    }

    // Asking twice for a name gives the same shared list, and an unknown name gets an empty list
    // that is kept under that name. Entries added here therefore stay for the rest of the process,
    // which is why the test uses a name of its own.
    void mappingLists()
    {
        for (const char *name : {"language", "textTypes", "textGroups", "country"})
            QVERIFY(OV_MappingList::forName(name).sharesDataWith(OV_MappingList::forName(name)));
        OV_MappingList unknown = OV_MappingList::forName(QStringLiteral("tst_def_unknown"));
        QVERIFY(unknown.sharesDataWith(OV_MappingList::forName(QStringLiteral("tst_def_unknown"))));
        QVERIFY(unknown.isEmpty());
        // Starts as true, so the check after the call proves that the lookup itself cleared it.
        bool found = true;
        QCOMPARE(unknown.idOf(QStringLiteral("DE"), &found), -1);
        QVERIFY(!found);
        QCOMPARE(unknown.textForId(3, &found), QString());
        QVERIFY(!found);

        // Two texts are added under one id. Going from id to text gives the later one, "de-DE",
        // while the earlier "DE" still leads back to 3.
        unknown.addEntry(3, QStringLiteral("DE"));
        unknown.addEntry(3, QStringLiteral("de-DE"));
        // Asked through a new handle, which shows that the entry went into the shared list and not
        // into a private copy.
        QCOMPARE(OV_MappingList::forName("tst_def_unknown").textForId(3, &found), QStringLiteral("de-DE"));
        QVERIFY(found);
        QCOMPARE(unknown.idOf(QStringLiteral("DE")), 3);
        // Upper and lower case are distinct: "DE" was added, "de" was not.
        QCOMPARE(unknown.idOf(QStringLiteral("de")), -1);
        for (const char *name : {"language", "tst_def_unknown"}) {
            const OV_MappingList list = OV_MappingList::forName(name);
            // Neither text lookup finds "DE", not even in the list where idOf() has just returned
            // 3 for it.
            QCOMPARE(list.textOf(QStringLiteral("DE"), &found), QString());
            QVERIFY(!found);
            QCOMPARE(list.exportTextOf(QStringLiteral("DE"), &found), QString());
            QVERIFY(!found);
        }
    }

    // Checks sample entries of the filled lists in both directions. An id of -1 marks a text that
    // must not be found, such as the lower-case "af", whose upper-case form has the id 2.
    void builtInMappingLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("textOfId");
        QTest::newRow("language code") << "language" << "DE" << 234 << "DE";
        QTest::newRow("language iso upper case") << "language" << "EN" << 77 << "EN";
        QTest::newRow("iso without code") << "language" << "AF" << 2 << "AF";
        QTest::newRow("iso lower case") << "language" << "af" << -1 << "";
        QTest::newRow("article text type") << "textTypes" << "TEXT1" << 377 << "TEXT1";
        QTest::newRow("media text type") << "textTypes" << "KEYWORDS" << 395 << "KEYWORDS";
        QTest::newRow("text group") << "textGroups" << "MEDIENTEXTE" << 20 << "MEDIENTEXTE";
        QTest::newRow("country") << "country" << "DE" << 157 << "DE";
    }
    void builtInMappingLists()
    {
        QFETCH(QString, list);
        QFETCH(QString, text);
        QFETCH(int, id);
        QFETCH(QString, textOfId);
        // Runs again for each row, so filling the lists repeatedly must leave the ids as they
        // were.
        OV_MappingListSetup::fill();
        const OV_MappingList mapping = OV_MappingList::forName(list);
        bool found = false;
        QCOMPARE(mapping.idOf(text, &found), id);
        QCOMPARE(found, id != -1);
        // With no id found there is nothing to look up in the other direction, so the last column
        // is not used.
        if (id != -1)
            QCOMPARE(mapping.textForId(id), textOfId);
    }

    // 32 tasks ask for a name that no other test here uses, so its list is first created under
    // contention. Should two tasks create a list each, entries added through one would be missing
    // from the other.
    void mappingListConcurrentFirstUse()
    {
        const QList<OV_MappingList> lists = QtConcurrent::blockingMapped(idRange(32), [](int) {
            return OV_MappingList::forName(QStringLiteral("tst_def_concurrent"));
        });
        // Comparing with the first is enough: lists that share their data with it also share it
        // with one another.
        for (const OV_MappingList &list : lists)
            QVERIFY(list.sharesDataWith(lists.first()));
    }
};

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included below the class.
IV_TEST_CLASS(TestDefDataDef)
#include "tst_def_datadef.moc"
