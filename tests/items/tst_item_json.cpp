/*
 * Checks how items turn into JSON and text and back: the item JSON with nested lists, the value
 * codec in its object and array forms, saving to a file, the line and table texts, and the
 * key/value arrays. The item tests mostly build an item from the fixture, write it, and either
 * read it into an empty item or look at single keys. The key/value tests use Qt's own JSON output
 * as the reference for appendKeyValueJsonText(), and that function in turn as the reference for
 * reindentKeyValueJsonText(). Reindenting either takes a text whole or refuses it and leaves the
 * output as it was.
 */
#include "TestMain.h"

#include "ItemFixture.h"

#include "core/QtCompat.h"
#include "core/items/KeyValueJson.h"
#include "core/items/OrveloItem.h"
#include "core/items/OrveloItemData.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <csignal>
#include <sys/resource.h>

// The item JSON, the value codec of the payload and the text forms.
class TestItemJson : public QObject
{
    Q_OBJECT

    static int f(const char *def, const char *field)
    {
        return ItemFixture::id(QLatin1String(def), QLatin1String(field));
    }

private Q_SLOTS:
    void init() { ItemFixture::setUp(); }
    void cleanup() { ItemFixture::tearDown(); }

    void roundTripKeepsValuesAndLists()
    {
        // Given in UTC, so the written text ends in Z and does not depend on the time zone of the
        // machine.
        const QDateTime stamp(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC);
        OrveloItem master = ItemFixture::item("IvMaster", {{"Code", "C1"}, {"Name", "Widget"}, {"Flag", true},
                                                           {"Price", 2.5}, {"Stamp", stamp}});
        const int detailNo = ItemFixture::no("IvDetail");
        OrveloItem detail = ItemFixture::item("IvDetail", {{"Kind", "k"}, {"Label", "l"}});
        // The detail has a list of its own, which makes the trip cover three levels: master,
        // detail and sub.
        detail.setList(ItemFixture::no("IvSub"), {ItemFixture::item("IvSub", {{"Text", "deep"}})});
        master.addToList(detailNo, new OrveloItem(detail));

        const QJsonObject json = master.toJson();
        QCOMPARE(json.value("version").toString(), QStringLiteral("1.0"));
        QCOMPARE(json.value("dataDefId").toString(), QStringLiteral("IvMaster"));
        QCOMPARE(json.value("Stamp").toString(), QStringLiteral("2021-03-04T05:06:07Z"));
        const QString idText = json.value("Id").toString();
        // A UUID without braces has 32 hex digits and 4 hyphens, 36 characters; with braces it
        // would be 38.
        QCOMPARE(idText.size(), 36);
        QCOMPARE(QUuid::fromString(idText), master.value(f("IvMaster", "Id")).toUuid());

        OrveloItem read;
        read.fromJson(json);
        QCOMPARE(read.dataDefNo(), master.dataDefNo());
        QCOMPARE(read.values().size(), master.values().size());
        for (auto it = master.values().constBegin(); it != master.values().constEnd(); ++it) {
            // The type is compared apart from the value, because QVariant treats an int 5 and a
            // double 5.0 as equal.
            QCOMPARE(read.value(it.key()).metaType(), it.value().metaType());
            QCOMPARE(read.value(it.key()), it.value());
        }
        const QList<OrveloItem> details = read.list(detailNo);
        QCOMPARE(details.size(), 1);
        QVERIFY(details.first().isEqual(master.list(detailNo).first()));
        // The test never sets Seq; the first detail nevertheless carries 1 after the trip.
        QCOMPARE(details.first().value(f("IvDetail", "Seq")).toInt(), 1);
        QCOMPARE(details.first().list(ItemFixture::no("IvSub")).first().value(QStringLiteral("Text")).toString(),
                 QStringLiteral("deep"));
    }

    void roundTripLosesWhatJsonDoesNotCarry()
    {
        OrveloItem master = ItemFixture::item("IvMaster", {{"Code", "C1"}});
        master.changeValue(QStringLiteral("Name"), QStringLiteral("changed"));
        master.setState(OrveloItem::StateModified);
        master.setPackageOwn(true);
        master.setItem(4, ItemFixture::item("IvPlain", {{"Value", "sub"}}));
        OV_GroupItem *group = new OV_GroupItem(ItemFixture::group());
        group->setValue(QStringLiteral("Lang"), 2);
        master.addToList(ItemFixture::no("IvTextGroup"), group);
        master.setNew(true);

        const QJsonObject json = master.toJson();
        // Groups and single items are written, but fromJson() does not bring them back, as the
        // empty results below show.
        QVERIFY(json.contains("groups"));
        QVERIFY(json.contains("groupItems"));
        OrveloItem read;
        read.fromJson(json);
        QVERIFY(read.groups().isEmpty());
        QVERIFY(read.items().isEmpty());
        QCOMPARE(read.state(), 0);
        QVERIFY(read.originalValues().isEmpty());
        QVERIFY(!read.packageOwn());
        QVERIFY(!read.isNew());   // built-in fields have no name
        // Only the current value travels: the changed name comes back as a plain value, without
        // the original value or the modified state.
        QCOMPARE(read.value(QStringLiteral("Name")).toString(), QStringLiteral("changed"));
    }

    void structuralKeys_data()
    {
        QTest::addColumn<int>("lists");
        QTest::addColumn<bool>("hasDynamicItems");
        QTest::newRow("no lists") << 0 << false;
        QTest::newRow("one empty list") << 1 << true;
    }
    void structuralKeys()
    {
        QFETCH(int, lists);
        QFETCH(bool, hasDynamicItems);
        OrveloItem item = ItemFixture::item("IvMaster");
        if (lists)
            item.setList(ItemFixture::no("IvDetail"), {});
        // An empty list that was set still counts as a list, so the key is written with an empty
        // items array; without any list the key is left out.
        const QJsonObject json = item.toJson();
        QCOMPARE(json.contains("dynamicItems"), hasDynamicItems);
        QVERIFY(!json.contains("groups"));
        QVERIFY(!json.contains("groupItems"));
        if (hasDynamicItems) {
            const QJsonObject list = json.value("dynamicItems").toArray().first().toObject();
            QCOMPARE(list.value("keyId").toInt(), ItemFixture::no("IvDetail"));
            QCOMPARE(list.value("key").toString(), QStringLiteral("IvDetail"));
            QVERIFY(list.value("items").toArray().isEmpty());
        }
    }

    void unknownNamesWhenReading()
    {
        // The list has a name that is not registered, a keyId of 5 and one readable item.
        QJsonObject list{{"key", "NotRegistered"}, {"keyId", 5},
                         {"items", QJsonArray{QJsonObject{{"version", "1.0"}, {"dataDefId", "IvPlain"}}}}};
        const QJsonObject json{{"version", "1.0"}, {"dataDefId", "NotRegistered"}, {"Code", "x"},
                               {"dynamicItems", QJsonArray{list}}};
        OrveloItem item;
        item.fromJson(json);
        // Without a known definition the number is -1 and "Code" cannot be matched to a field id,
        // so no value is taken.
        QCOMPARE(item.dataDefNo(), -1);
        QVERIFY(item.values().isEmpty());
        // The unknown list is kept under number 0, not under the keyId 5 from the JSON, and its
        // item still gets its own definition.
        QCOMPARE(item.list(0).size(), 1);
        QCOMPARE(item.list(0).first().dataDefName(), QStringLiteral("IvPlain"));
    }

    void builtinFieldsWriteUnderTheEmptyKey()
    {
        OrveloItem item = ItemFixture::item("IvPlain");
        item.setValue(OrveloItem::FieldNewFlag, true);
        item.setValue(OrveloItem::FieldAddedCount, 3);
        const QJsonObject json = item.toJson();
        // Built-in fields have no name, so both values go to the empty key. A JSON object holds
        // one value per key, and reading cannot map that key back to either field.
        QVERIFY(json.contains(QString()));
        OrveloItem read;
        read.fromJson(json);
        QVERIFY(!read.values().contains(OrveloItem::FieldNewFlag));
        QVERIFY(!read.values().contains(OrveloItem::FieldAddedCount));
    }

    // The object form converts by the field's type.
    void objectFormByFieldType_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonValue>("json");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("int number") << "Amount" << QJsonValue(5) << QVariant(5);
        // Numbers are not parsed from text and 5.5 is not cut to 5: whatever is not a whole JSON
        // number becomes 0, as with QJsonValue::toInt().
        QTest::newRow("int text") << "Amount" << QJsonValue("5") << QVariant(0);
        QTest::newRow("int fraction") << "Amount" << QJsonValue(5.5) << QVariant(0);
        QTest::newRow("int null") << "Amount" << QJsonValue(QJsonValue::Null) << QVariant(0);
        QTest::newRow("bool true") << "Flag" << QJsonValue(true) << QVariant(true);
        QTest::newRow("bool text") << "Flag" << QJsonValue("true") << QVariant(false);
        QTest::newRow("double") << "Price" << QJsonValue(1.25) << QVariant(1.25);
        QTest::newRow("double text") << "Price" << QJsonValue("1.25") << QVariant(0.0);
        QTest::newRow("datetime") << "Stamp" << QJsonValue("2020-01-02T03:04:05Z")
                                  << QVariant(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC));
        // Unreadable input still gives a value of the field's type, here an invalid QDateTime, and
        // not an invalid variant.
        QTest::newRow("datetime bad") << "Stamp" << QJsonValue("yesterday") << QVariant(QDateTime());
        QTest::newRow("datetime number") << "Stamp" << QJsonValue(3) << QVariant(QDateTime());
        const QUuid u("{0d1c9d0e-6f5c-4f7a-9a52-3f3d1b2a1c00}");
        // The item JSON writes UUIDs without braces; reading accepts both spellings.
        QTest::newRow("uuid") << "Id" << QJsonValue(u.toString(QUuid::WithoutBraces)) << QVariant(u);
        QTest::newRow("uuid braces") << "Id" << QJsonValue(u.toString()) << QVariant(u);
        QTest::newRow("uuid bad") << "Id" << QJsonValue("nope") << QVariant(QUuid());
        // Any other type: Qt 5's variant of the JSON value (numbers as doubles).
        QTest::newRow("text field number") << "Name" << QJsonValue(5) << QVariant(5.0);
        QTest::newRow("text field text") << "Name" << QJsonValue("x") << QVariant(QStringLiteral("x"));
        // The field keeps its place in the map with an invalid variant, which is why the size
        // check below still finds one value.
        QTest::newRow("text field null") << "Name" << QJsonValue(QJsonValue::Null) << QVariant();
    }
    void objectFormByFieldType()
    {
        QFETCH(QString, field);
        QFETCH(QJsonValue, json);
        QFETCH(QVariant, expected);
        const OV_DataDef def = ItemFixture::def("IvMaster");
        const OV_ValueMap values =
            OrveloItemData::valuesFromJsonObject(QJsonObject{{field, json}, {"Unknown", 1}}, def);
        // The name "Unknown" is dropped in this form, so only the tested field is left.
        QCOMPARE(values.size(), 1);
        const QVariant v = values.value(def.fieldIdsByName().value(field));
        QCOMPARE(v.metaType(), expected.metaType());
        QCOMPARE(v, expected);
    }

    // The older array form converts only date-times and UUIDs.
    void arrayForm()
    {
        const OV_DataDef def = ItemFixture::def("IvMaster");
        const QJsonArray array{QJsonObject{{"key", "Amount"}, {"value", 5}},
                               QJsonObject{{"key", "Stamp"}, {"value", "2020-01-02T03:04:05"}},
                               QJsonObject{{"key", "Unknown1"}, {"value", "a"}},
                               QJsonObject{{"key", "Unknown2"}, {"value", "b"}}};
        const OV_ValueMap values = OrveloItemData::valuesFromJson(array, def);
        const QVariant amount = values.value(def.fieldIdsByName().value("Amount"));
        // Amount is an int field, but this form does not look at that and leaves the JSON number a
        // double. The object form would give an int.
        QCOMPARE(amount.metaType().id(), int(QMetaType::Double));
        QCOMPARE(amount.toDouble(), 5.0);
        // The text has no Z or offset, so it is read as local time and compared with a local
        // QDateTime.
        QCOMPARE(values.value(def.fieldIdsByName().value("Stamp")).toDateTime(),
                 QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
        // Names without a field get id 0. Both unknown keys meet there and the later one
        // overwrites the first, leaving "b".
        QCOMPARE(values.value(0).toString(), QStringLiteral("b"));

        OrveloItem item;
        // The same array inside an item of version 0.9, under "values", is read by fromJson() too.
        item.fromJson(QJsonObject{{"version", "0.9"}, {"dataDefId", "IvMaster"}, {"values", array}});
        QCOMPARE(item.value(QStringLiteral("Amount")).toDouble(), 5.0);
    }

    void valuesToJsonForms()
    {
        const OV_DataDef def = ItemFixture::def("IvMaster");
        const QUuid u = QUuid::createUuid();
        OV_ValueMap values;
        values.insert(def.fieldIdsByName().value("Id"), u);
        values.insert(def.fieldIdsByName().value("Stamp"), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC));
        values.insert(def.fieldIdsByName().value("Flag"), false);
        // Two ids the definition does not know, so neither has a name to be written under.
        values.insert(9991, 1);
        values.insert(9992, 2);
        QJsonObject object;
        OrveloItemData::valuesToJson(object, values, def);
        QCOMPARE(object.value("Id").toString(), u.toString(QUuid::WithoutBraces));
        QCOMPARE(object.value("Stamp").toString(), QStringLiteral("2020-01-02T03:04:05Z"));
        QCOMPARE(object.value("Flag"), QJsonValue(false));
        QVERIFY(object.contains(QString()));
        // Id, Stamp and Flag make three keys; the two unknown ids share the empty key, which makes
        // four and not five.
        QCOMPARE(object.size(), 4);
    }

    void listFromJsonMakesPlainItems()
    {
        const QList<OrveloItem> source{ItemFixture::item("IvPlain", {{"Value", "a"}}),
                                       ItemFixture::item("IvPlain", {{"Value", "b"}})};
        QJsonArray array = OrveloItem::listToJson(source);
        // A number where an object is expected is not skipped. It gives an item without a
        // definition, so positions in the list still match those in the array.
        array.append(QJsonValue(7));
        const QList<OrveloItem> read = OrveloItem::listFromJson(array);
        QCOMPARE(read.size(), 3);
        QCOMPARE(read.at(0).value(QStringLiteral("Value")).toString(), QStringLiteral("a"));
        QCOMPARE(read.at(1).value(QStringLiteral("Value")).toString(), QStringLiteral("b"));
        QVERIFY(read.at(2).dataDefName().isEmpty());
    }

    void saveToFile()
    {
        QTemporaryDir dir;
        const OrveloItem item = ItemFixture::item("IvMaster", {{"Name", "saved"}});
        const QString path = dir.filePath(QStringLiteral("item.json"));
        QVERIFY(item.saveToFile(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(json.value("Name").toString(), QStringLiteral("saved"));

        const QString missing = dir.filePath(QStringLiteral("no/such/folder/item.json"));
        // Missing folders are not created: the save fails and leaves nothing at the path.
        QVERIFY(!item.saveToFile(missing));
        QVERIFY(!QFile::exists(missing));
    }

    // A write that fails (full disk) is reported, not taken for success.
    void saveToFullDeviceFails()
    {
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full on this system");
        // On Linux this device can be opened, but writes to it fail with "no space left". With
        // buffered output the error may only show on flushing, so a successful open or write call
        // is not enough for a true result.
        QVERIFY(!ItemFixture::item("IvMaster").saveToFile(QStringLiteral("/dev/full")));
    }

    // A write that fails half-way (file size limit reached) reports false and
    // leaves the former file whole; no temporary file stays behind.
    void failedSaveKeepsFormerFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("item.json"));
        const QByteArray former = QByteArrayLiteral("{\"former\": true}\n");
        {
            // The inner block closes the file, so the former content is on disk before the save
            // below begins.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(former), former.size());
        }
        // A name of 4096 characters makes the JSON far larger than the 512 bytes allowed below, so
        // the write breaks off after it has started.
        const OrveloItem item = ItemFixture::item(
            "IvMaster", {{"Name", QString(4096, QLatin1Char('x'))}});

        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Going over the file size limit raises SIGXFSZ, which ends the process by default.
        // Ignored, it lets the write return an error instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays, because an ordinary process could
        // not raise it again afterwards.
        small.rlim_cur = 512;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // The result is kept and checked only after limit and handler are restored. A failing
        // QVERIFY returns at once and would leave the small limit in force for the tests that
        // follow.
        const bool saved512 = item.saveToFile(path);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!saved512);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), former);
        // Hidden files are listed too, so a leftover temporary file with a leading dot would be
        // noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("item.json")});
    }

    void valuesToStringLines()
    {
        const QUuid u("{0d1c9d0e-6f5c-4f7a-9a52-3f3d1b2a1c00}");
        OrveloItem item = ItemFixture::item("IvMaster", {{"Code", "C"}, {"Name", "N"}});
        // The id is stored as its 16 raw bytes, yet the text must show it in the usual form with
        // braces.
        item.setValue(QStringLiteral("Id"), u.toRfc4122());
        item.setValue(4242, QStringLiteral("not a field"));
        const QStringList lines = OrveloItem::valuesToString(item).split(QStringLiteral("\r\n"));
        // The test sets three known fields; Amount comes with the fixture's item as 7. Id 4242
        // belongs to no field and gets no line.
        QCOMPARE(lines.size(), 4);   // Amount, Code, Id, Name
        QVERIFY(lines.contains(QStringLiteral("Code:C")));
        QVERIFY(lines.contains(QStringLiteral("Amount:7")));
        QVERIFY(lines.contains(QStringLiteral("Id:") + u.toString()));
        // The line break stands between lines and not after the last one, so splitting yields no
        // empty line at the end.
        QVERIFY(!OrveloItem::valuesToString(item).endsWith(QStringLiteral("\r\n")));
    }

    void listToText()
    {
        QVERIFY(OrveloItem::listToText({}).isEmpty());
        const OrveloItem a = ItemFixture::item("IvPlain", {{"Value", "a"}, {"Other", 1}});
        const OrveloItem b = ItemFixture::item("IvPlain", {{"Value", "b"}});
        const QString text = OrveloItem::listToText({a, b});
        // The definition's JSON ends in a brace and a newline, and CR LF separates it from the
        // table. Inner braces do not match, since an indented line or a comma follows them. From
        // the found position, 2 characters complete the JSON and 4 lead to the table.
        const int split = text.indexOf(QStringLiteral("}\n\r\n"));
        QVERIFY(split > 0);
        const QJsonObject def = QJsonDocument::fromJson(text.left(split + 2).toUtf8()).object();
        QCOMPARE(def.value("dataDefId").toString(), QStringLiteral("IvPlain"));
        const QStringList lines = text.mid(split + 4).split(QStringLiteral("\r\n"));
        // One header line and one line for each of the two items.
        QCOMPARE(lines.size(), 3);
        const QStringList header = lines.at(0).split(QLatin1Char(';'));
        QCOMPARE(header.size(), 3);
        // Column titles join field name and id. The position is looked up because the order of the
        // columns is not part of what is tested.
        const int valueColumn = header.indexOf(QStringLiteral("Value-%1").arg(ItemFixture::id("IvPlain", "Value")));
        const int otherColumn = header.indexOf(QStringLiteral("Other-%1").arg(ItemFixture::id("IvPlain", "Other")));
        QVERIFY(valueColumn >= 0 && otherColumn >= 0);
        QCOMPARE(lines.at(1).split(QLatin1Char(';')).at(valueColumn), QStringLiteral("a"));
        QCOMPARE(lines.at(1).split(QLatin1Char(';')).at(otherColumn), QStringLiteral("1"));
        // The second item has no Other; its cell stays empty so that the columns still line up.
        QCOMPARE(lines.at(2).split(QLatin1Char(';')).at(otherColumn), QString());
    }
    void keyValueArrays()
    {
        // A QHash has no fixed order, so the pairs are sorted by key to make the output
        // repeatable. The order goes by character code: "B" (0x42) comes before "a" (0x61), and
        // "a" before "b".
        const QJsonArray array = hashToKeyValueJsonArray({{"b", "1"}, {"a", "2"}, {"B", "3"}});
        QCOMPARE(array.size(), 3);
        QCOMPARE(array.at(0).toObject().value("key").toString(), QStringLiteral("B"));
        QCOMPARE(array.at(1).toObject().value("key").toString(), QStringLiteral("a"));
        QCOMPARE(array.at(1).toObject().value("value").toString(), QStringLiteral("2"));
        QCOMPARE(array.at(2).toObject().value("key").toString(), QStringLiteral("b"));

        const QJsonArray read{QJsonObject{{"key", "k"}, {"value", "first"}},
                              QJsonObject{{"key", "k"}, {"value", "second"}},
                              QJsonObject{{"key", "n"}, {"value", 5}},
                              QJsonObject{{"value", "no key"}}};
        const QHash<QString, QString> hash = hashFromKeyValueJsonArray(read);
        // Four objects give three keys: the second "k" replaces the first, and the object without
        // a key goes under the empty one. The number 5 is not turned into text, so "n" is empty.
        QCOMPARE(hash.size(), 3);
        QCOMPARE(hash.value("k"), QStringLiteral("second"));
        QCOMPARE(hash.value("n"), QString());
        QCOMPARE(hash.value(QString()), QStringLiteral("no key"));
    }
    // The text written piece by piece is what Qt writes for the array, at
    // the top and nested, for texts that need escapes or none.
    void keyValueText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("St\u00fcck");
        QTest::newRow("empty") << QString();
        QTest::newRow("quote and backslash") << QStringLiteral("Zoll \" \\ /");
        QTest::newRow("controls") << QStringLiteral("Tab\tZeile\nEnde\r\x01\x1f\b\f\x7f");
        QTest::newRow("astral and separators") << QStringLiteral("LKW \U0001F69A \u2028\u2029\ufeff");
        // A lone surrogate has no valid UTF-8 form, so here the writer has to do just what Qt does
        // with it.
        QTest::newRow("lone high surrogate") << QString(QChar(0xd83d)) + QStringLiteral("x");
        QTest::newRow("lone low surrogate") << QStringLiteral("x") + QString(QChar(0xde9a));
    }
    void keyValueText()
    {
        QFETCH(QString, text);
        // The text is used as a key and within the values, so escaping is tested in both places.
        const QHash<QString, QString> hash{{text, text + QStringLiteral("v")}, {QStringLiteral("a"), text}};
        const QJsonArray array = hashToKeyValueJsonArray(hash);
        QByteArray top;
        appendKeyValueJsonText(top, hash, 0);
        // The function ends at the closing bracket, while QJsonDocument adds a newline after the
        // top array.
        QCOMPARE(top + '\n', QJsonDocument(array).toJson(QJsonDocument::Indented));
        // The caller writes the text up to the value, as the opening bracket stays on the key's
        // line. Level 2 then puts the closing bracket 8 spaces in, four for each level.
        QByteArray nested("{\n    \"a\": {\n        \"b\": ");
        appendKeyValueJsonText(nested, hash, 2);
        nested += "\n    }\n}\n";
        QCOMPARE(nested, QJsonDocument(QJsonObject{{"a", QJsonObject{{"b", array}}}}).toJson(QJsonDocument::Indented));
        QByteArray none;
        appendKeyValueJsonText(none, {}, 1);
        // An empty array still takes two lines, as in Qt's indented output; at level 1 the closing
        // bracket has 4 spaces.
        QCOMPARE(none, QByteArray("[\n    ]"));
    }
    // Text of the writer moves to another level as the writer would put it
    // there; text it would not write as it is (escapes, an order UTF-8
    // cannot tell) is refused and nothing is appended.
    void keyValueTextReindented_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("taken");
        QTest::newRow("none") << QStringList() << true;
        QTest::newRow("one") << QStringList{QStringLiteral("a")} << true;
        // In byte order these are B, then the two words with S, then a. Where one key is the start
        // of another, the shorter one comes first.
        QTest::newRow("umlauts, prefix first") << QStringList{QStringLiteral("B"), QStringLiteral("St\u00fcck"),
                                                              QStringLiteral("St\u00fcckzahl"), QStringLiteral("a")}
                                               << true;
        // Both characters take four bytes in UTF-8 and start with the same high surrogate in
        // UTF-16, so the two encodings sort them alike.
        QTest::newRow("astral among astral") << QStringList{QStringLiteral("\U0001F69A"), QStringLiteral("\U0001F600")}
                                             << true;
        QTest::newRow("empty key") << QStringList{QString(), QStringLiteral(" ")} << true;
        // Texts are read eight bytes at a time where they can be.
        QTest::newRow("long texts") << QStringList{QStringLiteral("Artikelnummer lang"),
                                                   QStringLiteral("Artikelnummer l\u00e4nger als acht")}
                                    << true;
        QTest::newRow("three and four bytes past eight bytes")
            << QStringList{QStringLiteral("Preis in \u20ac"), QStringLiteral("Preis in \u20ac und \U0001F69A")} << true;
        // And sixteen at a time: stops and umlauts in the first block, the
        // second and the tail.
        QTest::newRow("texts past sixteen bytes")
            << QStringList{QStringLiteral("Artikelbezeichnung lang genug f\u00fcr zwei Bl\u00f6cke"),
                           QStringLiteral("Artikelbezeichnung mit Umlaut am Ende \u00e4"),
                           QStringLiteral("\u00e4 Umlaut vorn, dann lange nichts mehr au\u00dfer Text")}
            << true;
        // 0x7f and the space lie just outside the range of controls that need an escape, so a
        // range check that is off by one would refuse this text.
        QTest::newRow("delete and space past sixteen bytes")
            << QStringList{QStringLiteral("Zeichen ohne Escape: \x7f und ein Leerzeichen ")} << true;
        QTest::newRow("quote past sixteen bytes") << QStringList{QStringLiteral("Durchmesser des Rohrs in Zoll \"")}
                                                  << false;
        // The writer puts a quote as a backslash and a quote. That is correct output, but a text
        // with an escape is refused and has to be written anew from the hash.
        QTest::newRow("quote") << QStringList{QStringLiteral("Zoll \"")} << false;
        QTest::newRow("quote past eight bytes") << QStringList{QStringLiteral("Durchmesser in Zoll \" ")} << false;
        QTest::newRow("quote behind an umlaut") << QStringList{QStringLiteral("Ma\u00df in Zoll \"")} << false;
        QTest::newRow("control") << QStringList{QStringLiteral("Tab\t")} << false;
        QTest::newRow("control past eight bytes") << QStringList{QStringLiteral("Spalte mit Tab\tdanach")} << false;
        QTest::newRow("lone surrogate") << QStringList{QString(QChar(0xd83d))} << false;
        // The writer sorts by UTF-16, where U+1F600 starts with 0xd83d and comes before 0xe000. In
        // UTF-8 the first bytes are 0xf0 and 0xee, the other way round, so the order cannot be
        // confirmed from the bytes.
        QTest::newRow("astral against private use") << QStringList{QStringLiteral("\U0001F600"), QStringLiteral("\ue000")}
                                                    << false;
    }
    void keyValueTextReindented()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, taken);
        QHash<QString, QString> hash;
        for (const QString &key : std::as_const(keys))
            hash.insert(key, key + QStringLiteral(" \u00df"));
        // Covers moving deeper, moving outwards and staying on the same level.
        for (const auto &[from, to] : {std::pair{0, 3}, std::pair{3, 1}, std::pair{2, 2}}) {
            QByteArray text;
            appendKeyValueJsonText(text, hash, from);
            // The text in front shows that the function appends: it must survive success, and
            // after a refusal it must be all there is.
            QByteArray expected("head ");
            appendKeyValueJsonText(expected, hash, to);
            QByteArray out("head ");
            QCOMPARE(reindentKeyValueJsonText(out, text, from, to), taken);
            QCOMPARE(out, taken ? expected : QByteArray("head "));
        }
    }
    // Text in another form than the writer's: refused, nothing appended.
    void keyValueTextReindentRefuses_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Laid out as the writer does at level 1: braces 8 spaces in, members 12, and the closing
        // bracket that pairsOf() adds 4.
        const QByteArray pair("        {\n            \"key\": \"a\",\n            \"value\": \"x\"\n        }");
        // The return type is spelt out because with QStringBuilder enabled a sum of byte arrays is
        // an expression that refers to its operands, and some of those end with the lambda.
        const auto pairsOf = [](const QByteArray &pairs) -> QByteArray { return "[\n" + pairs + "\n    ]"; };
        const auto pairOf = [](const QByteArray &key, const QByteArray &value) -> QByteArray {
            return "        {\n            \"key\": \"" + key + "\",\n            \"value\": \"" + value
                   + "\"\n        }";
        };
        // Keys must rise strictly, as they do in text written from a sorted hash; the next row
        // shows that an equal key is refused as well.
        QTest::newRow("keys descending") << pairsOf(pairOf("b", "1") + ",\n" + pairOf("a", "2"));
        QTest::newRow("key twice") << pairsOf(pairOf("a", "1") + ",\n" + pairOf("a", "2"));
        // Valid JSON for "A", but the writer would put the letter itself, so this is not its text.
        QTest::newRow("escape Qt does not write") << pairsOf(pairOf("\\u0041", "1"));
        QTest::newRow("escaped quote") << pairsOf(pairOf("\\\"", "1"));
        // These bytes are the two-byte spelling of U+0000, which UTF-8 forbids. The next two rows
        // encode the surrogate U+D800 and the non-character U+FFFF.
        QTest::newRow("overlong UTF-8") << pairsOf(pairOf("\xc0\x80", "1"));
        QTest::newRow("encoded surrogate") << pairsOf(pairOf("\xed\xa0\x80", "1"));
        QTest::newRow("non-character") << pairsOf(pairOf("a", "\xef\xbf\xbf"));
        QTest::newRow("cut UTF-8") << pairsOf(pairOf("a", "\xc3"));
        QTest::newRow("escape past eight bytes") << pairsOf(pairOf("abcdefghijkl\\nmnopqrstuvw", "1"));
        QTest::newRow("control past eight bytes") << pairsOf(pairOf("abcdefghijkl\x01mnopqrstuvw", "1"));
        QTest::newRow("overlong UTF-8 past eight bytes") << pairsOf(pairOf("a", "abcdefghijkl\xc0\x80mnopqrstuvw"));
        // The character that starts with 0xe2 needs three bytes, but the closing quote follows
        // after two. The quote must not be taken for the missing byte.
        QTest::newRow("UTF-8 cut by the quote") << pairsOf(pairOf("abcdefghij\xe2\x82", "1"));
        QTest::newRow("lead byte alone in a long text") << pairsOf(pairOf("abcdefghij\xc3 klmnop", "1"));
        QTest::newRow("continuation byte alone") << pairsOf(pairOf("ab\x80", "1"));
        QTest::newRow("escape behind an umlaut") << pairsOf(pairOf("\xc3\xa4\\n", "1"));
        QTest::newRow("control behind an umlaut") << pairsOf(pairOf("\xc3\xa4\x1f", "1"));
        QTest::newRow("escape past sixteen bytes") << pairsOf(pairOf("abcdefghijklmnopqr\\nstuvwxyz0123456789", "1"));
        // Fifteen letters put the control into the last byte of the first block of sixteen. In the
        // next row 36 characters come first, beyond two such blocks.
        QTest::newRow("control in the sixteenth byte") << pairsOf(pairOf("abcdefghijklmno\x1f", "1"));
        QTest::newRow("control past thirty-two bytes")
            << pairsOf(pairOf("a", "abcdefghijklmnopqrstuvwxyz0123456789\x1f"));
        QTest::newRow("overlong UTF-8 past sixteen bytes") << pairsOf(pairOf("a", "abcdefghijklmnopqrstu\xc0\x80vw"));
        // The literal is split after 0xa4 because a hex escape takes in any hex digits that
        // follow, and "bcdef" would be read as part of it.
        QTest::newRow("non-character past sixteen bytes behind an umlaut")
            << pairsOf(pairOf("\xc3\xa4" "bcdefghijklmnopqrstu\xef\xbf\xbe", "1"));
        // The buffer ends right after sixteen letters: one full block can be read, and the search
        // for the closing quote must then stop at the end of the text.
        QTest::newRow("unclosed text of sixteen bytes")
            << QByteArray("[\n        {\n            \"key\": \"abcdefghijklmnop");
        QTest::newRow("unclosed long string") << QByteArray("[\n        {\n            \"key\": \"abcdefghijklmnop");
        QTest::newRow("number value") << QByteArray("[\n        {\n            \"key\": \"a\",\n            \"value\": 5\n"
                                                    "        }\n    ]");
        QTest::newRow("value first") << QByteArray("[\n        {\n            \"value\": \"x\",\n            \"key\": \"a\"\n"
                                                   "        }\n    ]");
        // Only the first line moves by one space, which is enough to differ from the writer's
        // layout.
        QTest::newRow("other indent") << pairsOf(" " + pair);
        QTest::newRow("trailing comma") << pairsOf(pair + ",");
        QTest::newRow("text after") << QByteArray(pairsOf(pair) + " ");
        QTest::newRow("unclosed") << QByteArray("[\n" + pair + "\n");
        QTest::newRow("unclosed string") << QByteArray("[\n        {\n            \"key\": \"a");
        // The same pair in valid JSON, but without the line breaks and indents that the writer
        // puts in.
        QTest::newRow("compact") << QByteArray("[{\"key\":\"a\",\"value\":\"x\"}]");
    }
    void keyValueTextReindentRefuses()
    {
        QFETCH(QByteArray, text);
        QByteArray out("head ");
        // The rows are laid out for level 1, so the level passed as the source fits and the
        // refusal comes from the text itself.
        QVERIFY(!reindentKeyValueJsonText(out, text, 1, 3));
        QCOMPARE(out, QByteArray("head "));
        // The same text with the pair that breaks it mended is taken.
        QByteArray good("[\n        {\n            \"key\": \"a\",\n            \"value\": \"x\"\n        }\n    ]");
        QVERIFY(reindentKeyValueJsonText(out, good, 1, 3));
    }

    void debugDump()
    {
        OrveloItem item = ItemFixture::item("IvPlain", {{"Value", "shown"}});
        item.setList(ItemFixture::no("IvDetail"), {ItemFixture::item("IvDetail", {{"Kind", "inner"}})});
        QString text;
        // The temporary QDebug ends with this statement and flushes into the string, so the text
        // is complete on the next line.
        QDebug(&text) << item;
        QVERIFY(text.contains(QStringLiteral("OV_DynamicDataObject")));
        QVERIFY(text.contains(QStringLiteral("IvPlain")));
        QVERIFY(text.contains(QStringLiteral("shown")));
        QVERIFY(text.contains(QStringLiteral("inner")));   // the detail entries follow
        // The heading of the lists is searched for exactly as the dump spells it, and the entries
        // must come after it.
        QVERIFY(text.indexOf(QStringLiteral("dynmaic lists")) < text.indexOf(QStringLiteral("inner")));
    }
};

// As the class with Q_OBJECT lives in this .cpp file, its moc output is included at the end, where
// the class is already declared.
IV_TEST_CLASS(TestItemJson)
#include "tst_item_json.moc"
