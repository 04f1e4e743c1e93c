/*
 * Checks a handle type for entries of a form description: its defaults, its JSON form, access by
 * role number, its place in a tree and the static id registries, and then the static table that
 * turns action keys into ids. Most tests build an entry with create(), fill it through fromJson()
 * or setValue(), and compare getters, value(role) and toJson(), so one stored value is seen from
 * several sides. The registries and the action table are shared by the whole process. The entry
 * tests therefore need the table filled beforehand, while the table tests start with it still
 * empty.
 */
#include "TestMain.h"

#include "articletools/OV_Actions.h"
#include "editor/OV_UiEntry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTest>

namespace {

// A literal that does not parse, or is not an object, gives an empty object here. A typo in a
// test's JSON then shows up as default values, not as a parse error.
QJsonObject uiEntryTestObject(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

class TestUiEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Action keys in JSON turn into ids only once the table is filled. Without this,
    // actionsReadAndWritten() would get 0 for "InsertEntryInList" where it expects 19.
    void initTestCase() { OV_Actions::initActionTable(); }

    // A created entry starts with other values than one read from an empty object: maxLength and
    // labelTextCount are -1 here but 0 in emptyObjectDefaults(), and the stored column span is 1
    // here but 0 there.
    void newEntryDefaults()
    {
        const OV_UiEntry e = OV_UiEntry::create();
        QVERIFY(!e.isNull());
        QVERIFY(!e.id().isNull());
        QCOMPARE(e.id().version(), QUuid::Time);
        QCOMPARE(e.controlType(), int(OV_UiEntry::Tab));
        QCOMPARE(e.maxLength(), -1);
        QCOMPARE(e.labelTextCount(), -1);
        // 16777215 is 2^24 - 1, the value of Qt's QWIDGETSIZE_MAX, so the size is in effect
        // unlimited.
        QCOMPARE(e.maxWidth(), 16777215);
        QCOMPARE(e.maxHeight(), 16777215);
        QCOMPARE(e.labelMaxWidth(), 16777215);
        QCOMPARE(e.storedColSpan(), 1);
        QCOMPARE(e.buttonActionId(), -1);
        // An entry outside a tree has no position, which row() reports as -1.
        QCOMPARE(e.row(), -1);
        QVERIFY(e.parent().isNull());
        QVERIFY(OV_UiEntry::create().id() != e.id());
    }

    // Reading does not merge into the entry. Keys missing from the object are reset to their read
    // default, so maxLength goes from the created -1 to 0. The id is the exception: without an
    // "id" key the entry keeps the one it had.
    void emptyObjectDefaults()
    {
        OV_UiEntry e = OV_UiEntry::create();
        const QUuid before = e.id();
        OV_UiEntry::fromJson(QJsonObject(), e);
        QCOMPARE(e.id(), before);
        QCOMPARE(e.controlType(), 0);
        QCOMPARE(e.col(), 0);
        // The stored span may be 0, while colSpan() still answers at least 1.
        QCOMPARE(e.storedColSpan(), 0);
        QCOMPARE(e.colSpan(), 1);
        QCOMPARE(e.labelTextCount(), 0);
        QCOMPARE(e.maxLength(), 0);
        // Not every missing number reads as 0: the button action id falls back to -1 and the
        // maximum sizes to 16777215.
        QCOMPARE(e.buttonActionId(), -1);
        QCOMPARE(e.maxHeight(), 16777215);
        QCOMPARE(e.labelMaxWidth(), 16777215);
        QVERIFY(e.actions().isEmpty());
        QCOMPARE(e.childCount(), 0);
        QVERIFY(e.parameterTypeMap().isEmpty());
    }

    // Values of the wrong JSON type read as the key's default.
    void wrongTypes_data()
    {
        // The "json" column holds raw JSON text that is pasted in as the value, so a string needs
        // its own escaped quotes. "\"12\"" is the text 12, whereas 12 alone would be a number.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("maxHeight as text") << "maxHeight" << "\"12\"" << int(OV_UiEntry::UiMaxHeightRole) << QVariant(16777215);
        QTest::newRow("col as bool") << "col" << "true" << int(OV_UiEntry::UiColRole) << QVariant(0);
        // A fraction is not cut down to 2. It counts as the wrong type and gives the default 0,
        // which is how QJsonValue::toInt() treats numbers that are not whole.
        QTest::newRow("col fraction") << "col" << "2.5" << int(OV_UiEntry::UiColRole) << QVariant(0);
        QTest::newRow("buttonActionId null") << "buttonActionId" << "null" << int(OV_UiEntry::UiButtonActionIdRole) << QVariant(-1);
        QTest::newRow("description number") << "description" << "5" << int(OV_UiEntry::UiDescriptionRole) << QVariant(QString());
        QTest::newRow("readOnly text") << "readOnly" << "\"true\"" << int(OV_UiEntry::UiReadOnlyRole) << QVariant(false);
        // Numbers do not stand in for booleans, so 1 reads as false.
        QTest::newRow("has_min_max number") << "has_min_max" << "1" << int(OV_UiEntry::UiHasMinMaxRole) << QVariant(false);
        QTest::newRow("uicontrol unknown") << "uicontrol" << "\"Slider\"" << int(OV_UiEntry::UiControlTypeRole) << QVariant(0);
        // The last two rows hold valid values and show that these do get through: a known control
        // name becomes its id, and a negative limit stays negative.
        QTest::newRow("uicontrol known") << "uicontrol" << "\"DateEdit\"" << int(OV_UiEntry::UiControlTypeRole) << QVariant(14);
        QTest::newRow("max_value negative") << "max_value" << "-35" << int(OV_UiEntry::UiMaxValueRole) << QVariant(-35);
    }
    void wrongTypes()
    {
        QFETCH(QString, key);
        QFETCH(QString, json);
        QFETCH(int, role);
        QFETCH(QVariant, expected);
        OV_UiEntry e = OV_UiEntry::create();
        // For the first row this builds {"maxHeight": "12"}. The two-argument arg() fills both
        // places in one pass, so a percent sign in the value would not be expanded again. The
        // temporary byte array lives until the end of the full expression, which keeps constData()
        // valid during the call.
        OV_UiEntry::fromJson(uiEntryTestObject(QStringLiteral("{\"%1\": %2}").arg(key, json).toUtf8().constData()), e);
        QCOMPARE(e.value(role), expected);
    }

    // An id that is present but unreadable replaces the created id with a null one, unlike a
    // missing id, which leaves it alone. The second read on the same entry shows that a valid id
    // can then take the null one's place.
    void invalidIdReadsAsNull()
    {
        OV_UiEntry e = OV_UiEntry::create();
        OV_UiEntry::fromJson(uiEntryTestObject("{\"id\": \"not-a-uuid\"}"), e);
        QVERIFY(e.id().isNull());
        OV_UiEntry::fromJson(uiEntryTestObject("{\"id\": \"{f797bcc0-fab5-11e6-8b57-a761008888b9}\"}"), e);
        QCOMPARE(e.id(), QUuid(QStringLiteral("{f797bcc0-fab5-11e6-8b57-a761008888b9}")));
    }

    // Every writable role reads back what was set; 369 and 373 are read-only.
    void roles_data()
    {
        // Roles are given as plain numbers and not by their enum names, so renumbering the enum
        // makes rows fail. The first, 356, is Qt::UserRole + 100.
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QVariant>("readBack");
        const QString emoji = QStringLiteral("Größe 📦 ✓");
        QTest::newRow("description") << 356 << QVariant(emoji) << true << QVariant(emoji);
        // The value is converted to the field's type, so the text "3" is stored and read back as
        // the number 3.
        QTest::newRow("col from text") << 357 << QVariant(QStringLiteral("3")) << true << QVariant(3);
        // The role gives the span as stored. Raising it to at least 1 is left to colSpan().
        QTest::newRow("colSpan stored") << 358 << QVariant(-3) << true << QVariant(-3);
        QTest::newRow("minWidth") << 359 << QVariant(40) << true << QVariant(40);
        QTest::newRow("maxWidth") << 360 << QVariant(400) << true << QVariant(400);
        QTest::newRow("minHeight") << 361 << QVariant(10) << true << QVariant(10);
        QTest::newRow("maxHeight") << 362 << QVariant(100) << true << QVariant(100);
        QTest::newRow("readOnly") << 363 << QVariant(true) << true << QVariant(true);
        QTest::newRow("labelMinWidth") << 364 << QVariant(20) << true << QVariant(20);
        QTest::newRow("labelMaxWidth") << 365 << QVariant(200) << true << QVariant(200);
        QTest::newRow("toolTip") << 366 << QVariant(QStringLiteral("ℹ︎ tip")) << true << QVariant(QStringLiteral("ℹ︎ tip"));
        QTest::newRow("dataDefId") << 367 << QVariant(QStringLiteral("articleEAN")) << true << QVariant(QStringLiteral("articleEAN"));
        QTest::newRow("controlType") << 368 << QVariant(12) << true << QVariant(12);
        // The control name follows from the control type. The write is refused, and a created
        // entry has type 0, so "Tab" is read back.
        QTest::newRow("controlName read-only") << 369 << QVariant(QStringLiteral("LineEdit")) << false << QVariant(QStringLiteral("Tab"));
        QTest::newRow("parentListModelId") << 371 << QVariant(QStringLiteral("ID_Medien")) << true << QVariant(QStringLiteral("ID_Medien"));
        QTest::newRow("parameterType") << 372 << QVariant(QStringLiteral("Language")) << true << QVariant(QStringLiteral("Language"));
        // Read-only but known: reading gives a valid empty string, where the unknown role 386
        // below gives an invalid variant.
        QTest::newRow("parameterTypeId view read-only") << 373 << QVariant(QStringLiteral("x")) << false << QVariant(QString());
        QTest::newRow("labelTextCount") << 376 << QVariant(64) << true << QVariant(64);
        QTest::newRow("maxLength") << 377 << QVariant(8000) << true << QVariant(8000);
        QTest::newRow("buttonAction") << 378 << QVariant(QStringLiteral("add image")) << true << QVariant(QStringLiteral("add image"));
        QTest::newRow("buttonActionId") << 379 << QVariant(24) << true << QVariant(24);
        QTest::newRow("acceptDrops") << 380 << QVariant(true) << true << QVariant(true);
        QTest::newRow("minValue") << 382 << QVariant(-5) << true << QVariant(-5);
        QTest::newRow("maxValue") << 383 << QVariant(99) << true << QVariant(99);
        QTest::newRow("hasMinMax") << 384 << QVariant(true) << true << QVariant(true);
        QTest::newRow("styleSheet") << 385 << QVariant(QStringLiteral("color: red;")) << true << QVariant(QStringLiteral("color: red;"));
        QTest::newRow("unknown role") << 386 << QVariant(1) << false << QVariant();
        // value() does not serve the display role. That text depends on the column and comes from
        // data(), as dataByColumn() shows.
        QTest::newRow("display role") << int(Qt::DisplayRole) << QVariant(1) << false << QVariant();
    }
    void roles()
    {
        QFETCH(int, role);
        QFETCH(QVariant, value);
        QFETCH(bool, writable);
        QFETCH(QVariant, readBack);
        OV_UiEntry e = OV_UiEntry::create();
        // setValue() reports whether the role can be written. The read afterwards shows that a
        // refused write left no trace.
        QCOMPARE(e.setValue(role, value), writable);
        QCOMPARE(e.value(role), readBack);
    }

    // The whole action list travels in one variant as QList<OV_UiAction>, so whoever sets or reads
    // this role must use exactly that type.
    void actionsRole()
    {
        OV_UiEntry e = OV_UiEntry::create();
        const QList<OV_UiAction> list{{QString(), 19}, {QStringLiteral("x"), 20}};
        QVERIFY(e.setValue(OV_UiEntry::UiActionsRole, QVariant::fromValue(list)));
        const QVariant back = e.value(OV_UiEntry::UiActionsRole);
        QCOMPARE(back.metaType(), QMetaType::fromType<QList<OV_UiAction>>());
        QCOMPARE(back.value<QList<OV_UiAction>>(), list);
        // QMetaType::fromName() finds a type only after it is registered, so these two checks
        // cover both the item type and the list type under their names.
        QCOMPARE(QByteArray(QMetaType::fromName("OV_UiAction").name()), QByteArray("OV_UiAction"));
        QVERIFY(QMetaType::fromName("QList<OV_UiAction>").isValid());
    }

    void colSpan_data()
    {
        // Spans below 1 count as 1 for layout but stay as they are in storage: -3 is used as 1 and
        // still written as -3.
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("span");
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -3 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("three") << 3 << 3;
    }
    void colSpan()
    {
        QFETCH(int, stored);
        QFETCH(int, span);
        OV_UiEntry e = OV_UiEntry::create();
        OV_UiEntry::fromJson(QJsonObject{{QStringLiteral("colSpan"), stored}}, e);
        // Three views of one number. The getter raises it to at least 1, while the role and the
        // JSON keep the stored value, so loading and saving a document does not alter it.
        QCOMPARE(e.colSpan(), span);
        QCOMPARE(e.value(OV_UiEntry::UiColSpanRole).toInt(), stored);
        QCOMPARE(OV_UiEntry::toJson(e).value(QLatin1String("colSpan")).toInt(), stored);
    }

    // This role reads and writes level 0 of the parameter map, not a field of its own. Reading has
    // a side effect: it creates level 0 with an empty text when that level is missing.
    void parameterRole()
    {
        OV_UiEntry e = OV_UiEntry::create();
        // Writing JSON does not create level 0 by itself. This has to be checked before the first
        // read of the role, which does. The JSON key is spelled "paramterTypeMap", and lookups
        // must use that spelling.
        QVERIFY(!OV_UiEntry::toJson(e).value(QLatin1String("paramterTypeMap")).toObject().contains(QLatin1String("0")));
        QCOMPARE(e.value(OV_UiEntry::UiParameterRole).toString(), QString());
        // Reading added level 0.
        QCOMPARE(OV_UiEntry::toJson(e).value(QLatin1String("paramterTypeMap")).toObject(),
                 QJsonObject({{QStringLiteral("0"), QString()}}));
        QVERIFY(e.setValue(OV_UiEntry::UiParameterRole, QStringLiteral("Lang_Artikeltexte_1")));
        // Setting an empty text reports success but changes nothing, so the level keeps the text
        // set just before.
        QVERIFY(e.setValue(OV_UiEntry::UiParameterRole, QString()));
        QCOMPARE(e.parameterTypeMap().value(0), QStringLiteral("Lang_Artikeltexte_1"));
    }

    // The map's JSON keys are level numbers written as text. A key that is no number is taken as
    // level 0.
    void parameterMapAndBindingKey()
    {
        OV_UiEntry e = OV_UiEntry::create();
        OV_UiEntry::fromJson(uiEntryTestObject(R"({"dataDefId": "TexteText",
            "paramterTypeMap": {"10": "b", "2": "a", "x": "z"}, "parameterTypeId": "Lang"})"), e);
        // "x" is level 0; levels ascend numerically, not as text.
        QCOMPARE(e.parameterTypeMap(), (QMap<int, QString>{{0, QStringLiteral("z")}, {2, QStringLiteral("a")}, {10, QStringLiteral("b")}}));
        // Each level number is followed directly by its text: 0 and "z", 2 and "a", 10 and "b".
        // Sorted as text, 10 would come before 2 and the result would be "0z10b2a".
        QCOMPARE(e.parameterTypeMapText(), QStringLiteral("0z2a10b"));
        // The binding key joins dataDefId, the map text and parameterTypeId without separators:
        // "TexteText" + "0z2a10b" + "Lang". With all three empty it is empty too.
        QCOMPARE(e.bindingKey(), QStringLiteral("TexteText0z2a10bLang"));
        QCOMPARE(OV_UiEntry::create().bindingKey(), QString());
    }

    // List model ids are unique across entries and kept in one static registry, which a list and a
    // string list model both mirror. The steps build on each other: a holds A and b holds B, then
    // a moves to C, which frees A, and b moves to A, which frees B.
    void listModelIdRegistry()
    {
        OV_UiEntry a = OV_UiEntry::create();
        OV_UiEntry b = OV_UiEntry::create();
        // Setting the id through the role registers it just as setListModelId() does.
        QVERIFY(a.setValue(OV_UiEntry::UiListModelIdRole, QStringLiteral("ID_Test_A")));
        QVERIFY(b.setValue(OV_UiEntry::UiListModelIdRole, QStringLiteral("ID_Test_B")));
        // Taken by a: b keeps its own.
        QVERIFY(!b.setListModelId(QStringLiteral("ID_Test_A")));
        QCOMPARE(b.listModelId(), QStringLiteral("ID_Test_B"));
        QVERIFY(OV_UiEntry::listModelIds().contains(QStringLiteral("ID_Test_B")));
        // Renaming releases the old id for others.
        QVERIFY(a.setListModelId(QStringLiteral("ID_Test_C")));
        QVERIFY(!OV_UiEntry::listModelIds().contains(QStringLiteral("ID_Test_A")));
        QVERIFY(b.setListModelId(QStringLiteral("ID_Test_A")));
        QVERIFY(OV_UiEntry::listModelIdModel()->stringList().contains(QStringLiteral("ID_Test_A")));
        QVERIFY(!OV_UiEntry::listModelIdModel()->stringList().contains(QStringLiteral("ID_Test_B")));
        // Registering an id directly is refused as well while an entry holds it; here a holds
        // ID_Test_C.
        QVERIFY(!OV_UiEntry::registerListModelId(QStringLiteral("ID_Test_C")));
        // The same id again on the same entry stays.
        QVERIFY(a.setListModelId(QStringLiteral("ID_Test_C")));
        QCOMPARE(a.listModelId(), QStringLiteral("ID_Test_C"));
    }

    // Of the two controls read here, the PraramComboBox claims its parameterTypeId in the
    // registry, while the LineEdit just stores its own.
    void parameterTypeIdRegistry()
    {
        OV_UiEntry combo = OV_UiEntry::create();
        OV_UiEntry::fromJson(uiEntryTestObject(R"({"uicontrol": "PraramComboBox", "parameterTypeId": "Lang_Test_1"})"), combo);
        QVERIFY(OV_UiEntry::parameterTypeIds().contains(QStringLiteral("Lang_Test_1")));
        QVERIFY(OV_UiEntry::parameterTypeIdModel()->stringList().contains(QStringLiteral("Lang_Test_1")));
        // A plain control with a parameter id registers nothing.
        OV_UiEntry edit = OV_UiEntry::create();
        OV_UiEntry::fromJson(uiEntryTestObject(R"({"uicontrol": "LineEdit", "parameterTypeId": "Lang_Test_2"})"), edit);
        QVERIFY(!OV_UiEntry::parameterTypeIds().contains(QStringLiteral("Lang_Test_2")));
        // Taken by the combo box: the role is writable, the id is refused.
        QVERIFY(edit.setValue(OV_UiEntry::UiParameterTypeIdRole, QStringLiteral("Lang_Test_1")));
        // setValue() returned true although the id was refused, so its result tells whether the
        // role is writable and not whether the value was taken. Read the id back to find out.
        QCOMPARE(edit.parameterTypeId(), QStringLiteral("Lang_Test_2"));
    }

    void controlTypeTables()
    {
        const QMap<int, QString> names = OV_UiEntry::controlTypeNames();
        // The ids have a gap: 13 has no name, so the count of names must not be used as the
        // highest id.
        QCOMPARE(names.size(), 17);
        QVERIFY(!names.contains(13));
        QStandardItemModel *model = OV_UiEntry::controlTypeModel();
        QCOMPARE(model->rowCount(), names.size());
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex i = model->index(r, 0);
            // The model shows the name as display text and carries the id in Qt::UserRole + 1.
            // Looking each name up again must lead to the same id, which also rules out two rows
            // sharing a name with different ids.
            QCOMPARE(OV_UiEntry::controlTypeId(i.data().toString()), i.data(Qt::UserRole + 1).toInt());
        }
        QCOMPARE(OV_UiEntry::controlTypeName(9), QStringLiteral("PraramComboBox"));
        QCOMPARE(OV_UiEntry::controlTypeName(13), QString());
        // 0 is the id of Tab and also what an unknown name such as "Slider" reads as, so a result
        // of 0 alone does not tell the two apart.
        QCOMPARE(OV_UiEntry::controlTypeId(QStringLiteral("tab")), 0);
    }

    // JSON holds action keys and the entry holds ids, so both directions go through the action
    // table.
    void actionsReadAndWritten()
    {
        OV_UiEntry e = OV_UiEntry::create();
        OV_UiEntry::fromJson(uiEntryTestObject(R"({"actions": ["InsertEntryInList", "Generate Orvelo Image", "Nope", 7]})"), e);
        // The unknown key "Nope" and the number 7 both become id 0 and are not dropped, so the
        // list keeps its length and order. Titles stay empty, since reading sets the id alone.
        const QList<OV_UiAction> expected{{QString(), 19}, {QString(), 23}, {QString(), 0}, {QString(), 0}};
        QCOMPARE(e.actions(), expected);
        // Action 24 has no key, so it is written as an empty string, as are the two entries with
        // id 0. The four actions read and the one added give five array elements.
        e.setActions(e.actions() << OV_UiAction{QString(), 24});
        QCOMPARE(OV_UiEntry::toJson(e).value(QLatin1String("actions")).toArray(),
                 QJsonArray({QStringLiteral("InsertEntryInList"), QStringLiteral("Generate Orvelo Image"), QString(), QString(), QString()}));
        // A missing "actions" key empties the list instead of leaving the old one.
        OV_UiEntry::fromJson(QJsonObject(), e);
        QVERIFY(e.actions().isEmpty());
    }

    // The entry keeps the control's id and not its text, so an unknown name is lost on reading:
    // "Slider" becomes 0 and is saved as "Tab". Id 13 has no name and is saved as an empty string.
    void unknownControlWrittenAsTab()
    {
        OV_UiEntry e = OV_UiEntry::create();
        OV_UiEntry::fromJson(uiEntryTestObject(R"({"uicontrol": "Slider"})"), e);
        QCOMPARE(OV_UiEntry::toJson(e).value(QLatin1String("uicontrol")).toString(), QStringLiteral("Tab"));
        e.setControlType(13);
        QCOMPARE(OV_UiEntry::toJson(e).value(QLatin1String("uicontrol")).toString(), QString());
    }

    // A full entry written and read again gives the same object; the optional
    // keys are written only when set.
    void jsonRoundTrip()
    {
        // Gives nearly every key a value that differs from its read default, so a key lost on
        // reading or writing shows up in the comparison below.
        const QJsonObject source = uiEntryTestObject(R"({
            "id": "{f797bcc0-fab5-11e6-8b57-a761008888b9}", "description": "Beschreibung 🇩🇪",
            "col": 2, "colSpan": 3, "dataDefId": "articleKurztext", "toolTip": "Tip",
            "parameterType": "Language", "parameterTypeId": "Lang_RT",
            "maxHeight": 50, "minHeight": 5, "maxWidth": 500, "minWidth": 50,
            "labelMaxWidth": 120, "labelMinWidth": 60, "labelTextCount": 2, "maxLength": 35,
            "readOnly": true, "buttonAction": "", "buttonActionId": -1, "acceptDrops": true,
            "has_min_max": true, "min_value": 1, "max_value": 9, "style_sheet": "color: blue;",
            "listModelId": "ID_RT", "parentListModelId": "ID_RT_Parent",
            "paramterTypeMap": {"0": "Lang_RT", "1": ""}, "actions": ["CopyListItems"],
            "uicontrol": "GroupBox",
            "childs": [{"uicontrol": "NewRow"}, {"uicontrol": "Label", "description": "b", "childs": []}]})");
        OV_UiEntry e = OV_UiEntry::create();
        OV_UiEntry::fromJson(source, e);
        const QJsonObject written = OV_UiEntry::toJson(e);
        OV_UiEntry again = OV_UiEntry::create();
        // The first entry still holds "ID_RT" at this point, yet both outputs must be equal.
        // Reading from JSON therefore keeps a list model id that is already taken, where
        // setListModelId() would refuse it.
        OV_UiEntry::fromJson(written, again);
        QCOMPARE(OV_UiEntry::toJson(again), written);
        // The children are checked apart, because they do not come back word for word: the empty
        // "childs" array of the second one is not written.
        for (auto it = source.constBegin(); it != source.constEnd(); ++it) {
            if (it.key() != QLatin1String("childs"))
                QCOMPARE(written.value(it.key()), it.value());
        }
        const QJsonArray kids = written.value(QLatin1String("childs")).toArray();
        QCOMPARE(kids.size(), 2);
        QCOMPARE(kids.at(0).toObject().value(QLatin1String("uicontrol")).toString(), QStringLiteral("NewRow"));
        QVERIFY(!kids.at(1).toObject().contains(QLatin1String("childs")));
        QVERIFY(!kids.at(1).toObject().contains(QLatin1String("listModelId")));
        QVERIFY(!kids.at(1).toObject().contains(QLatin1String("parameterType")));
        // Reading links each child back to its parent as well, so row() works right after loading.
        QCOMPARE(e.child(1).parent(), e);
        QCOMPARE(e.child(1).row(), 1);
        // Sorted keys, four-space indent.
        const QByteArray text = QJsonDocument(written).toJson(QJsonDocument::Indented);
        QVERIFY(text.indexOf("\n    \"acceptDrops\"") >= 0);
        // The first "uicontrol" found belongs to a child, since "childs" sorts ahead of the
        // entry's own "uicontrol". It still has to come after "acceptDrops", the first key of all.
        QVERIFY(text.indexOf("\"acceptDrops\"") < text.indexOf("\"uicontrol\""));
    }

    // An array element that is no object, here the number 3, becomes an entry with an empty
    // description. It is not skipped, so positions in the list match those in the array.
    void listJson()
    {
        const QJsonArray array = QJsonDocument::fromJson(R"([{"description": "a"}, 3, {"description": "c"}])").array();
        const QList<OV_UiEntry> list = OV_UiEntry::listFromJson(array);
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(1).description(), QString());
        QCOMPARE(list.at(2).description(), QStringLiteral("c"));
        const QJsonArray back = OV_UiEntry::listToJson(list);
        QCOMPARE(back.size(), 3);
        QCOMPARE(back.at(0).toObject().value(QLatin1String("description")).toString(), QStringLiteral("a"));
    }

    void treeOperations()
    {
        OV_UiEntry root = OV_UiEntry::create();
        OV_UiEntry a = OV_UiEntry::create();
        OV_UiEntry b = OV_UiEntry::create();
        OV_UiEntry c = OV_UiEntry::create();
        // The order grows from a to a, b and then to c, a, b, because c is inserted at the front.
        // Appending a null handle adds nothing. appendChildCopy() puts b itself into the tree, as
        // b.row() being 2 shows.
        root.appendChild(a);
        root.appendChildCopy(b);
        root.insertChild(0, c);
        root.appendChild(OV_UiEntry());
        QCOMPARE(root.children(), (QList<OV_UiEntry>{c, a, b}));
        QCOMPARE(b.row(), 2);
        QCOMPARE(a.parent(), root);
        // With three children the valid positions are 0 to 2. Anything outside gives a null handle
        // and leaves the tree as it is.
        QVERIFY(root.takeChild(3).isNull());
        QVERIFY(root.takeChild(-1).isNull());
        // Taking an entry out also clears its link to the parent, so a reports no parent and row
        // -1 afterwards, though the handle stays usable.
        const OV_UiEntry taken = root.takeChild(1);
        QCOMPARE(taken, a);
        QVERIFY(a.parent().isNull());
        QCOMPARE(a.row(), -1);
        QCOMPARE(root.childCount(), 2);
        // The column count is fixed and only happens to equal the two children left.
        QCOMPARE(root.columnCount(), 2);
        QVERIFY(root.child(5).isNull());
    }

    // Column 0 shows the control name and column 1 the description; column 2 has no data. The
    // entry's own roles ignore the column, so the control type can be read from column 1 too.
    void dataByColumn()
    {
        OV_UiEntry e = OV_UiEntry::create();
        e.setControlType(OV_UiEntry::LineEdit);
        e.setDescription(QStringLiteral("Name"));
        QCOMPARE(e.data(0, Qt::DisplayRole).toString(), QStringLiteral("LineEdit"));
        QCOMPARE(e.data(1, Qt::DisplayRole).toString(), QStringLiteral("Name"));
        QVERIFY(!e.data(2, Qt::DisplayRole).isValid());
        QCOMPARE(e.data(1, OV_UiEntry::UiControlTypeRole).toInt(), 1);
    }

    // Dropping the last handle of a parent drops the subtree; a child kept
    // elsewhere survives without parent.
    void subtreeLifetime()
    {
        // Declared outside the block so that it outlives root. The link from child to parent must
        // not own the parent: if it did, this handle would keep root alive and parent() would
        // still return it after the block.
        OV_UiEntry kept = OV_UiEntry::create();
        {
            OV_UiEntry root = OV_UiEntry::create();
            root.appendChild(kept);
            QCOMPARE(kept.parent(), root);
        }
        QVERIFY(kept.parent().isNull());
        QCOMPARE(kept.row(), -1);
    }

    // A default-constructed handle refers to no entry. Reads give neutral values, writes are
    // refused and an appended child is discarded, so callers can use the result of a failed
    // child() or takeChild() without checking it first.
    void nullHandleIsSafe()
    {
        OV_UiEntry n;
        QVERIFY(n.isNull());
        QCOMPARE(n.childCount(), 0);
        QVERIFY(!n.setValue(OV_UiEntry::UiDescriptionRole, QStringLiteral("x")));
        QVERIFY(!n.value(OV_UiEntry::UiDescriptionRole).isValid());
        QCOMPARE(n.colSpan(), 1);
        QVERIFY(OV_UiEntry::toJson(n).isEmpty());
        n.appendChild(OV_UiEntry::create());
        QCOMPARE(n.childCount(), 0);
    }
};

// Covers the static action table before and after it is filled, and the model item made from a
// title and an id.
class TestActionTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs first in its own process: nothing has filled the table yet.
    void beforeFill()
    {
        // Qt Test runs the slots in the order they are declared. The later ones fill the static
        // table for good, so this one has to stay first. While the table is empty the three id
        // getters give -1, but a key lookup gives 0.
        QCOMPARE(OV_Actions::insertEntryActionId(), -1);
        QCOMPARE(OV_Actions::deleteEntryActionId(), -1);
        QCOMPARE(OV_Actions::insertDeleteEntryActionId(), -1);
        QCOMPARE(OV_Actions::actionIdForKey(QStringLiteral("AddImages")), 0);
        QCOMPARE(OV_Actions::actionKey(10), QString());
        // Entries read now get id 0, written back as empty keys.
        OV_UiEntry e = OV_UiEntry::create();
        OV_UiEntry::fromJson(QJsonObject{{QStringLiteral("actions"), QJsonArray{QStringLiteral("AddImages")}}}, e);
        QCOMPARE(e.actions().value(0).id, 0);
    }

    void table_data()
    {
        // Ids run from 10 to 25. The rows for 0 and 26 lie just outside and expect empty texts,
        // not a failure.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("key");
        QTest::newRow("10") << 10 << "Add Images" << "AddImages";
        QTest::newRow("11") << 11 << "Select Eclass Languages" << "SelectEclassLanguage";
        QTest::newRow("12") << 12 << "Auto create Text" << "AutoCreateText";
        QTest::newRow("13") << 13 << "Bulk Auto create Text" << "BulkAutoCreateText";
        QTest::newRow("14") << 14 << "Copy attribute values" << "CopyEClassValues";
        QTest::newRow("15") << 15 << "Remove Classification Value" << "RemoveClassValue";
        QTest::newRow("16") << 16 << "Copy class" << "CopyEClassClass";
        QTest::newRow("17") << 17 << "Copy class with attribute values" << "CopyEClassClassWithValues";
        QTest::newRow("18") << 18 << "Insert multivalent values" << "InsertMultivalentValues";
        QTest::newRow("19") << 19 << "Insert Entry" << "InsertEntryInList";
        QTest::newRow("20") << 20 << "Delete Entry" << "DeleteEntryFromList";
        QTest::newRow("21") << 21 << "Insert/Delete Entry" << "InsertDeleteEntry";
        QTest::newRow("22") << 22 << "Copy selected Items" << "CopyListItems";
        QTest::newRow("23") << 23 << "Generate Orvelo Image" << "Generate Orvelo Image";
        // Has a title but no key, so it can be shown but not found by key or named in JSON.
        QTest::newRow("24 no key") << 24 << "Select Eclass" << "";
        QTest::newRow("25") << 25 << "None" << "None";
        QTest::newRow("0 nothing") << 0 << "" << "";
        QTest::newRow("26 nothing") << 26 << "" << "";
    }
    void table()
    {
        QFETCH(int, id);
        QFETCH(QString, title);
        QFETCH(QString, key);
        // Called for every row, so that a single row can also be run alone. Repeated calls must
        // leave the table unchanged.
        OV_Actions::initActionTable();
        QCOMPARE(OV_Actions::actionTitle(id), title);
        QCOMPARE(OV_Actions::actionKey(id), key);
        // An empty key belongs to no single action: the rows for 24, 0 and 26 all have one, so the
        // reverse lookup is left out for them.
        if (!key.isEmpty())
            QCOMPARE(OV_Actions::actionIdForKey(key), id);
    }

    // Filling again must neither add nor change entries, so copies taken after the first call are
    // compared with the state after the second.
    void filledTwice()
    {
        OV_Actions::initActionTable();
        const QHash<int, QString> keys = OV_Actions::actionKeys();
        const QHash<QString, int> ids = OV_Actions::actionIdsByKey();
        OV_Actions::initActionTable();
        QCOMPARE(OV_Actions::actionKeys(), keys);
        QCOMPARE(OV_Actions::actionIdsByKey(), ids);
        // 16 titles for the ids 10 to 25, less action 24 without a key, give 15 keys. The reverse
        // table having 15 entries as well proves that no key is used twice.
        QCOMPARE(keys.size(), 15);
        QCOMPARE(ids.size(), 15);
        QCOMPARE(OV_Actions::actionTitles().size(), 16);
        QCOMPARE(OV_Actions::insertEntryActionId(), 19);
        QCOMPARE(OV_Actions::deleteEntryActionId(), 20);
        QCOMPARE(OV_Actions::insertDeleteEntryActionId(), 21);
        // Keys are matched by exact case: "AddImages" is 10, while "addimages" is unknown and
        // gives 0.
        QCOMPARE(OV_Actions::actionIdForKey(QStringLiteral("addimages")), 0);
    }

    void actionItem()
    {
        const OV_Actions a(QStringLiteral("add image"), 10);
        QCOMPARE(a.title(), QStringLiteral("add image"));
        QCOMPARE(a.actionId(), 10);
        // On this item 356 is the title and 357 the id. The same numbers mean description and
        // column on OV_UiEntry, so a role number has to be read together with its item type.
        QCOMPARE(a.value(356).toString(), QStringLiteral("add image"));
        QCOMPARE(a.value(357).toInt(), 10);
    }
};

// Both classes declare Q_OBJECT inside a .cpp, so the .moc include has to follow their
// definitions.
IV_TEST_CLASS(TestUiEntry)
IV_TEST_CLASS(TestActionTable)
#include "tst_ui_entry.moc"
