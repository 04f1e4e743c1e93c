// The code list, the mapping and the mapping group as values: their fields
// by number, the JSON objects of code-list documents with their key texts,
// the stored entries document and the table of mapping groups.

#include "TestMain.h"

#include "codelists/OV_CodeListKey.h"
#include "codelists/OV_CodeListMapping.h"
#include "codelists/OV_CodeListMappingGroup.h"
#include "codelists/OV_CodeListMappingGroupModel.h"
#include "codelists/Orvelo_CodeList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Text that is not valid JSON, or is no object, gives an empty object. A slip in a literal
// therefore shows up as missing keys, not as a parse error.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Turns each entry into "sequence|code|description", so that one comparison covers order, numbers
// and texts. An entry without a description ends in the bar, as in "0|B|". Code and description go
// into one arg() call, so a percent marker inside a code is not replaced by the description.
QStringList codesOf(const Orvelo_CodeList &list)
{
    QStringList out;
    for (const OV_CodeListEntry &entry : list.codes())
        out << QStringLiteral("%1|%2|%3").arg(entry.sequence()).arg(entry.code(), entry.description());
    return out;
}

// All sixteen bytes differ, so a wrong byte order in the 16-byte form would show, and the letters
// among the digits make the upper-case row count.
const QUuid someKey = QUuid::fromString(QStringLiteral("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}"));

} // namespace

// Each test builds its own values and shares only the constant key, so the tests do not depend on
// their order. The same data is reached in two ways: by field number through setValue() and
// value(), and as JSON through readJson() and writeJson(). What setValue() returns differs by
// type: a list says false for entries that do not parse, a mapping for an unknown number, while
// list and group answer true to a number they do not have.
class TestCodeListItems : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The key text written: 36 lower-case characters and two U+0000; every
    // form a reader meets gives the UUID, anything else the null UUID.
    void keyTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QUuid>("key");
        const QString bare = QStringLiteral("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9");
        QTest::newRow("written form") << OV_CodeListKey::text(someKey) << someKey;
        QTest::newRow("36 characters") << bare << someKey;
        QTest::newRow("braces") << QLatin1Char('{') + bare + QLatin1Char('}') << someKey;
        // An opening brace without its closing one is read as well. This text has 1 + 36 + 2 = 39
        // characters.
        QTest::newRow("brace, then the two U+0000")
            << QLatin1Char('{') + bare + QString(2, QChar(u'\0')) << someKey;
        QTest::newRow("upper case") << bare.toUpper() << someKey;
        // One character short of a UUID gives the null UUID, not a key read in part.
        QTest::newRow("too short") << bare.left(35) << QUuid();
        QTest::newRow("no UUID") << QStringLiteral("Abschlag/Zuschlag, keine Kennung ✗") << QUuid();
        QTest::newRow("empty") << QString() << QUuid();
    }
    void keyTexts()
    {
        QFETCH(QString, text);
        QFETCH(QUuid, key);
        QCOMPARE(OV_CodeListKey::read(text), key);
    }

    void writtenKeyHasTwoNulls()
    {
        const QString text = OV_CodeListKey::text(someKey);
        // 36 characters and the two U+0000 make 38. A QString keeps its length, so the nulls count
        // like other characters and do not end the text.
        QCOMPARE(text.size(), 38);
        QCOMPARE(text.left(36), QStringLiteral("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9"));
        QCOMPARE(text.mid(36), QString(2, QChar(u'\0')));
        // In a document the two characters are JSON escapes.
        Orvelo_CodeList list;
        list.setKey(someKey);
        // The compact layout puts no blank after the colon, and the search below relies on that.
        // The nulls are written as escapes, so the bytes contain no real null that would cut the
        // output short.
        const QByteArray json = QJsonDocument(list.writeJson()).toJson(QJsonDocument::Compact);
        QVERIFY2(json.contains("\"key\":\"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\\u0000\\u0000\""), json.constData());
    }

    // "user" alone makes a user list.
    void listTypeFromJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("type");
        // The comparison is exact. Another case, a number or a missing key all fall back to 10,
        // even the number 20, which does mean a user list when it is set through the field.
        QTest::newRow("user") << QByteArray(R"({"type":"user"})") << 20;
        QTest::newRow("system") << QByteArray(R"({"type":"system"})") << 10;
        QTest::newRow("capital U") << QByteArray(R"({"type":"User"})") << 10;
        QTest::newRow("a number") << QByteArray(R"({"type":20})") << 10;
        QTest::newRow("missing") << QByteArray(R"({})") << 10;
    }
    void listTypeFromJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, type);
        Orvelo_CodeList list;
        list.readJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(list.type(), type);
        // The getter and the numbered field have to agree on the type.
        QCOMPARE(list.value(Orvelo_CodeList::FieldType).toInt(), type);
    }

    // Written and read back: all but the version, which is not written.
    void jsonRoundTrip()
    {
        Orvelo_CodeList list;
        list.setKey(someKey);
        list.setName(QStringLiteral("5.1 Ab- Zuschlag.csv"));
        list.setDescription(QStringLiteral("Ab-/Zuschlag – 加减"));
        list.setType(Orvelo_CodeList::UserList);
        list.setVersion(QStringLiteral("10"));
        // The sequence -1 is the default of an entry. It has to be written out, because an entry
        // read without a sequence gets 0 and would not come back the same.
        list.setCodes({OV_CodeListEntry(QStringLiteral("A"), QStringLiteral("Abschlag"), -1),
                       OV_CodeListEntry(QStringLiteral("Z"), QStringLiteral("Zuschlag 🙂"), 2)});
        const QJsonObject object = list.writeJson();
        // QJsonObject keeps its keys sorted, so this list is alphabetical whatever order
        // writeJson() inserts them in.
        QCOMPARE(object.keys(), (QStringList{"codes", "description", "key", "name", "type"}));
        QCOMPARE(object.value(QStringLiteral("type")).toString(), QStringLiteral("user"));

        Orvelo_CodeList back;
        back.readJson(object);
        QCOMPARE(back.key(), someKey);
        QCOMPARE(back.name(), list.name());
        QCOMPARE(back.description(), list.description());
        QCOMPARE(back.type(), int(Orvelo_CodeList::UserList));
        QCOMPARE(codesOf(back), (QStringList{"-1|A|Abschlag", "2|Z|Zuschlag 🙂"}));
        QCOMPARE(back.version(), QString());
        // A list's own "version" is read.
        QJsonObject withVersion = object;
        withVersion.insert(QStringLiteral("version"), QStringLiteral("11"));
        Orvelo_CodeList versioned;
        versioned.readJson(withVersion);
        QCOMPARE(versioned.version(), QStringLiteral("11"));
    }

    // Read entries come behind those held; an entry without "sequence"
    // has 0, a default one -1.
    void readJsonAppendsEntries()
    {
        Orvelo_CodeList list;
        // The list starts with an entry so that appending can be told from replacing.
        list.setCodes({OV_CodeListEntry(QStringLiteral("X"), QStringLiteral("x"), 7)});
        // The second sequence is the text "3", not a number, and is read as 0. Its missing
        // description becomes an empty text.
        list.readJson(parse(R"({"codes":[{"code":"A","description":"Abschlag"},{"sequence":"3","code":"B"}]})"));
        QCOMPARE(codesOf(list), (QStringList{"7|X|x", "0|A|Abschlag", "0|B|"}));
        QCOMPARE(OV_CodeListEntry().sequence(), -1);
        Orvelo_CodeList none;
        // A "codes" value that is no array counts as no entries.
        none.readJson(parse(R"({"codes":"nicht"})"));
        QCOMPARE(none.codes().size(), 0);
    }

    void typeStoresTenOrTwenty_data()
    {
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<int>("stored");
        // Just 20 is kept; every other number becomes 10, so 15 and -1 both end there. The text
        // "20" is converted to a number before that rule applies.
        QTest::newRow("20") << QVariant(20) << 20;
        QTest::newRow("10") << QVariant(10) << 10;
        QTest::newRow("15") << QVariant(15) << 10;
        QTest::newRow("-1") << QVariant(-1) << 10;
        QTest::newRow("text 20") << QVariant(QStringLiteral("20")) << 20;
    }
    void typeStoresTenOrTwenty()
    {
        QFETCH(QVariant, given);
        QFETCH(int, stored);
        // Field and setter get a list each, so that neither check can pass on a value the other
        // one left behind.
        Orvelo_CodeList byField;
        QVERIFY(byField.setValue(Orvelo_CodeList::FieldType, given));
        QCOMPARE(byField.type(), stored);
        Orvelo_CodeList bySetter;
        bySetter.setType(given.toInt());
        QCOMPARE(bySetter.type(), stored);
    }

    // Field 361: the stored document {"codeList": [...]}.
    void entriesDocument()
    {
        Orvelo_CodeList list;
        list.setCodes({OV_CodeListEntry(QStringLiteral("A"), QStringLiteral("Abschlag"), 1)});
        // Reading the field writes the entries as a document of its own. Its key is "codeList",
        // whereas the JSON object of a whole list uses "codes".
        const QByteArray bytes = list.value(Orvelo_CodeList::FieldCodes).toByteArray();
        const QJsonObject document = QJsonDocument::fromJson(bytes).object();
        QCOMPARE(document.keys(), QStringList{QStringLiteral("codeList")});
        QCOMPARE(document.value(QStringLiteral("codeList")).toArray().size(), 1);
        // Qt's indented layout: one key per line, four blanks deep.
        QVERIFY2(bytes.startsWith("{\n    \"codeList\": [\n        {\n"), bytes.constData());

        Orvelo_CodeList read;
        // This entry has to be gone afterwards: setting field 361 replaces the entries, while
        // readJson() appends to them.
        read.setCodes({OV_CodeListEntry(QStringLiteral("alt"), QString(), 9)});
        QVERIFY(read.setValue(Orvelo_CodeList::FieldCodes, bytes));
        QCOMPARE(codesOf(read), QStringList{QStringLiteral("1|A|Abschlag")});
        QVERIFY(!read.lastParseFailure());
        // An empty object: no entries.
        QVERIFY(read.setValue(Orvelo_CodeList::FieldCodes, QByteArray("{}")));
        QCOMPARE(read.codes().size(), 0);
    }

    // A document that does not parse keeps the entries and is recorded.
    void entriesDocumentThatDoesNotParse()
    {
        Orvelo_CodeList list;
        list.setCodes({OV_CodeListEntry(QStringLiteral("A"), QStringLiteral("Abschlag"), 1)});
        // The array and the object are both left open, so the parser reports an error.
        const QByteArray broken("{\"codeList\": [");
        QVERIFY(!list.setValue(Orvelo_CodeList::FieldCodes, broken));
        QCOMPARE(codesOf(list), QStringList{QStringLiteral("1|A|Abschlag")});
        const std::optional<Orvelo_CodeList::ParseFailure> failure = list.lastParseFailure();
        // Checked before it is used, since reading through an empty optional is undefined.
        QVERIFY(failure);
        QJsonParseError expected;
        // The same bytes are parsed here to get the expected text and number, so the test does not
        // depend on the wording of Qt's messages.
        QJsonDocument::fromJson(broken, &expected);
        QCOMPARE(failure->message, QStringLiteral("Mapping definiton json parse error : ") + expected.errorString());
        QCOMPARE(failure->code, int(expected.error));
        QCOMPARE(failure->bytes, broken);
    }

    // Field 363: the list itself; a variant of another kind gives a
    // default list.
    void wholeListField()
    {
        Orvelo_CodeList list;
        list.setName(QStringLiteral("Land"));
        list.setType(Orvelo_CodeList::UserList);
        // The variant holds the list as a value of its own type, which is what the setter below
        // looks for.
        const QVariant wrapped = list.value(Orvelo_CodeList::FieldCodeList);
        QCOMPARE(QByteArray(wrapped.metaType().name()), QByteArray("Orvelo_CodeList"));
        Orvelo_CodeList other;
        QVERIFY(other.setValue(Orvelo_CodeList::FieldCodeList, wrapped));
        QCOMPARE(other.name(), QStringLiteral("Land"));
        QCOMPARE(other.type(), int(Orvelo_CodeList::UserList));
        // A number is no list, yet the call returns true and does not leave the old content: the
        // name "Land" is gone and the type goes from 20 back to 10.
        QVERIFY(other.setValue(Orvelo_CodeList::FieldCodeList, QVariant(42)));
        QCOMPARE(other.name(), QString());
        QCOMPARE(other.type(), int(Orvelo_CodeList::SystemList));
    }

    // Key by UUID or by its 16 bytes; other numbers are no field.
    void listKeyAndOtherFields()
    {
        Orvelo_CodeList list;
        QVERIFY(list.setValue(Orvelo_CodeList::FieldKey, someKey.toRfc4122()));
        QCOMPARE(list.key(), someKey);
        // Four bytes instead of sixteen: the call still returns true, but the key becomes the null
        // UUID and the earlier one is lost.
        QVERIFY(list.setValue(Orvelo_CodeList::FieldKey, QByteArray("kurz")));
        QCOMPARE(list.key(), QUuid());
        QVERIFY(list.setValue(Orvelo_CodeList::FieldKey, QVariant(someKey)));
        QCOMPARE(list.value(Orvelo_CodeList::FieldKey).toUuid(), someKey);
        // The number is accepted without storing anything, so the key set before must be
        // untouched.
        QVERIFY(list.setValue(360, QStringLiteral("x")));
        QVERIFY(!list.value(360).isValid());
        QCOMPARE(list.key(), someKey);
    }

    // Copies share until one writes.
    void copiesWriteApart()
    {
        Orvelo_CodeList list;
        list.setName(QStringLiteral("erst"));
        // The copy is written and the source is checked: if the write went into shared data, the
        // source would read "zweit" too.
        Orvelo_CodeList copy = list;
        copy.setName(QStringLiteral("zweit"));
        QCOMPARE(list.name(), QStringLiteral("erst"));
        OV_CodeListMapping mapping;
        mapping.setFieldName(QStringLiteral("A"));
        OV_CodeListMapping mappingCopy = mapping;
        mappingCopy.setFieldName(QStringLiteral("B"));
        QCOMPARE(mapping.fieldName(), QStringLiteral("A"));
    }

    void mappingIsNullUntilChanged()
    {
        OV_CodeListMapping first;
        QVERIFY(first.isNull());
        first.setFieldName(QStringLiteral("KENNZEICHEN"));
        QVERIFY(!first.isNull());
        // Created after the first one was written. If that write had gone into a state common to
        // all null mappings, the field name would turn up here.
        OV_CodeListMapping second;
        QVERIFY(second.isNull());
        QCOMPARE(second.fieldName(), QString());
        OV_CodeListMapping read;
        // Reading counts as a change even when the object is empty.
        read.readJson(QJsonObject());
        QVERIFY(!read.isNull());
    }

    void mappingJson()
    {
        OV_CodeListMapping mapping;
        mapping.setKey(someKey);
        mapping.setGroupId(QUuid::createUuid());
        mapping.setCodeListId(QUuid::createUuid());
        mapping.setDataDef(QStringLiteral("PreisStaffel"));
        mapping.setFieldName(QStringLiteral("KENNZEICHEN"));
        // Both flags are set to show that they are not written: the object has five keys, and the
        // mapping read back has both at false.
        mapping.setFreeContent(true);
        mapping.setShowRadioButtons(true);
        const QJsonObject object = mapping.writeJson();
        // The keys are sorted by character code, so the lower-case "key" comes after the
        // capitalised names.
        QCOMPARE(object.keys(), (QStringList{"CodelistId", "DataDefId", "Fieldname", "GroupId", "key"}));
        for (const char *key : {"key", "GroupId", "CodelistId"}) {
            const QString text = object.value(QLatin1String(key)).toString();
            QCOMPARE(text.size(), 38);
            QVERIFY(text.endsWith(QString(2, QChar(u'\0'))));
        }
        OV_CodeListMapping back;
        back.readJson(object);
        QCOMPARE(back.key(), someKey);
        QCOMPARE(back.groupId(), mapping.groupId());
        QCOMPARE(back.codeListId(), mapping.codeListId());
        QCOMPARE(back.dataDefId(), QStringLiteral("PreisStaffel"));
        QCOMPARE(back.fieldName(), QStringLiteral("KENNZEICHEN"));
        QCOMPARE(back.freeContent(), false);
        QCOMPARE(back.showRadioButtons(), false);
        // Reading leaves the two flags as they were.
        OV_CodeListMapping flagged;
        flagged.setFreeContent(true);
        flagged.readJson(object);
        QCOMPARE(flagged.freeContent(), true);
    }

    // "CodelistId" is read as written: the column's spelling is not.
    void mappingKeyNamesAreCaseSensitive()
    {
        // Two keys that differ from the expected ones only in case are ignored, and both fields
        // stay empty. The exact spelling then sets the list id.
        const QString list = OV_CodeListKey::text(someKey);
        OV_CodeListMapping mapping;
        mapping.readJson(QJsonObject{{QStringLiteral("CodeListId"), list}, {QStringLiteral("fieldname"), QStringLiteral("X")}});
        QCOMPARE(mapping.codeListId(), QUuid());
        QCOMPARE(mapping.fieldName(), QString());
        mapping.readJson(QJsonObject{{QStringLiteral("CodelistId"), list}});
        QCOMPARE(mapping.codeListId(), someKey);
    }

    void mappingFields_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<QVariant>("read");
        // The UUID fields take a UUID or its 16 bytes. A UUID given as text is not converted:
        // field 358 then reads as the null UUID although setValue() returns true.
        QTest::newRow("key by UUID") << 356 << QVariant(someKey) << QVariant(someKey);
        QTest::newRow("group by 16 bytes") << 357 << QVariant(someKey.toRfc4122()) << QVariant(someKey);
        QTest::newRow("list by UUID text") << 358 << QVariant(someKey.toString()) << QVariant(QUuid());
        QTest::newRow("data definition") << 359 << QVariant(QStringLiteral("Medien")) << QVariant(QStringLiteral("Medien"));
        QTest::newRow("field") << 360 << QVariant(QStringLiteral("DOKUMENTTYP")) << QVariant(QStringLiteral("DOKUMENTTYP"));
        // The flags convert what they get: the number 1 and the text "true" both read back as
        // true.
        QTest::newRow("free content") << 361 << QVariant(1) << QVariant(true);
        QTest::newRow("radio buttons") << 362 << QVariant(QStringLiteral("true")) << QVariant(true);
    }
    void mappingFields()
    {
        QFETCH(int, field);
        QFETCH(QVariant, given);
        QFETCH(QVariant, read);
        OV_CodeListMapping mapping;
        QVERIFY(mapping.setValue(field, given));
        QCOMPARE(mapping.value(field), read);
    }

    void mappingUnknownFieldAndDataDef()
    {
        OV_CodeListMapping mapping;
        // 363 lies one past the last field, 362. The call is refused and writes nothing, so the
        // mapping is still null afterwards.
        QVERIFY(!mapping.setValue(363, QStringLiteral("x")));
        QVERIFY(mapping.isNull());
        QVERIFY(!mapping.value(363).isValid());
        mapping.setDataDef(QStringLiteral("PreisStaffel"));
        QCOMPARE(mapping.value(OV_CodeListMapping::FieldDataDefId).toString(), QStringLiteral("PreisStaffel"));
    }

    void groupFields()
    {
        OV_CodeListMappingGroup group;
        // A new group has type -1, which the table of names does not contain, so a type not yet
        // set cannot pass for System (359) or User (360).
        QCOMPARE(group.groupTypeId(), -1);
        QVERIFY(!OV_CodeListMappingGroup::groupTypeNames().contains(group.groupTypeId()));
        QVERIFY(group.setValue(OV_CodeListMappingGroup::FieldGroupId, someKey.toRfc4122()));
        QCOMPARE(group.value(357).toUuid(), someKey);
        const QUuid other = QUuid::createUuid();
        QVERIFY(group.setValue(357, QVariant(other)));
        QCOMPARE(group.groupId(), other);
        QVERIFY(group.setValue(358, QStringLiteral("Import ✓")));
        QVERIFY(group.setValue(359, QStringLiteral("Beschreibung")));
        // 360 appears in two roles: the first is the number of the type field, the second its
        // value, which stands for User. The text is stored as a number and reads back as one.
        QVERIFY(group.setValue(360, QStringLiteral("360")));
        QVERIFY(group.setValue(361, QStringLiteral("10")));
        QCOMPARE(group.name(), QStringLiteral("Import ✓"));
        QCOMPARE(group.description(), QStringLiteral("Beschreibung"));
        QCOMPARE(group.value(360), QVariant(360));
        QCOMPARE(group.version(), QStringLiteral("10"));
        // Unknown numbers change nothing and still say true.
        QVERIFY(group.setValue(400, QStringLiteral("x")));
        QVERIFY(!group.value(400).isValid());
        // The names follow the field numbers 357 to 361. The mapping list, field 362, is not among
        // them.
        QCOMPARE(group.fieldNames(), (QStringList{"GroupId", "Name", "Description", "GroupTypeId", "Version"}));
        QCOMPARE(OV_CodeListMappingGroup::groupTypeNames().value(359), QStringLiteral("System"));
        QCOMPARE(OV_CodeListMappingGroup::groupTypeNames().value(360), QStringLiteral("User"));
        // The reverse of groupTypeNames(). Here 360 is a type, while in groupFieldIds() below the
        // same number is the field that holds it.
        QCOMPARE(OV_CodeListMappingGroup::groupTypeNumbers().value(QStringLiteral("User")), 360);
        QCOMPARE(OV_CodeListMappingGroup::groupTypeNumbers().size(), 2);
        QCOMPARE(OV_CodeListMappingGroup::groupFieldIds().value(QStringLiteral("GroupTypeId")), 360);
    }

    // Field 362 carries the mapping list; anything else empties it.
    void groupMappingList()
    {
        OV_CodeListMapping mapping;
        mapping.setFieldName(QStringLiteral("FARBE"));
        OV_CodeListMappingGroup group;
        // A list of mappings has to be wrapped with fromValue(), as QVariant has no constructor
        // for it.
        QVERIFY(group.setValue(362, QVariant::fromValue(QList<OV_CodeListMapping>{mapping})));
        QCOMPARE(group.mappings().size(), 1);
        const QVariant out = group.value(362);
        QCOMPARE(QByteArray(out.metaType().name()), QByteArray("QList<OV_CodeListMapping>"));
        QCOMPARE(out.value<QList<OV_CodeListMapping>>().first().fieldName(), QStringLiteral("FARBE"));
        // The call returns true although the text is no list, so the return value does not tell
        // that the mappings were dropped.
        QVERIFY(group.setValue(362, QVariant(QStringLiteral("keine Liste"))));
        QCOMPARE(group.mappings().size(), 0);
    }

    // The table of groups: one visible column, the name; the id and the
    // type through columns 1 and 2.
    void groupModel()
    {
        OV_CodeListMappingGroup group;
        group.setGroupId(someKey);
        group.setName(QStringLiteral("Import ✓"));
        group.setGroupTypeId(OV_CodeListMappingGroup::UserGroup);
        OV_CodeListMappingGroupModel model;
        model.resetRows({group});
        QCOMPARE(model.rowCount(), 1);
        // The count is 1, yet index() also accepts columns 1 and 2, which a plain table model
        // would refuse. A view does not show them; code that needs the id or the type asks for
        // them directly.
        QCOMPARE(model.columnCount(), 1);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Import ✓"));
        QCOMPARE(model.index(0, 1).data().toUuid(), someKey);
        QCOMPARE(model.index(0, 2).data().toInt(), 360);
        // Column 3 is past the last one served, so the index is invalid.
        QVERIFY(!model.index(0, 3).isValid());
    }
};

IV_TEST_CLASS(TestCodeListItems)
#include "tst_codelist_items.moc"
