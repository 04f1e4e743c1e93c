// The class-system tables in the class-system schema: classes, their
// properties, property values, units, data types and the values allowed per
// class, with their translations and other joined rows, unique keys and
// cascades.

#include "TablesFixture.h"
#include "TestMain.h"

#include "core/items/OV_ClassSystemCCxPRxVA.h"
#include "core/items/OV_ClassSystemProperty.h"
#include "core/items/OV_ClassSystemValue.h"
#include "db/OV_SchemaInspector.h"
#include "db/tables/OV_ClassSystemCCxPRxVA_Db_Object.h"
#include "db/tables/OV_ClassSystemClassesXProperties.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystemDataTypes_Db_Object.h"
#include "db/tables/OV_ClassSystemPropertiesXValues.h"
#include "db/tables/OV_ClassSystemProperty_Db_Object.h"
#include "db/tables/OV_ClassSystemUnits_Db_Object.h"
#include "db/tables/OV_ClassSystemValue_Db_Object.h"

#include <QSqlDatabase>
#include <QTest>

namespace {

// Key and system have the same field numbers in the tables used here. The numbers after them
// differ by table: 10309 is the parent in a class row but the short name in a unit row.
enum Common { Id = 10306, System = 10307 };

// Makes a plain item from field numbers and values. It is not for the tables whose typed insert
// takes an item class of its own; add() covers those.
OrveloItem row(const QList<std::pair<int, QVariant>> &values)
{
    OrveloItem item;
    for (const auto &[fieldId, value] : values)
        item.setValue(fieldId, value);
    return item;
}

} // namespace

// Tests work on one small dictionary that each of them builds anew with fillDictionary(), as
// init() empties the tables and the ids before every test. The expected counts follow from that
// dictionary, so a row added there can change results in many tests. Joined translations multiply
// rows, one per language, which many of the counts rely on.
class TestClassTables : public QObject
{
    Q_OBJECT
    TablesFixture t;
    QString problem;
    QHash<QString, QUuid> ids;

    QUuid id(const char *name) { return TablesFixture::namedId(ids, name); }
    // Item cannot be deduced from the arguments. Calls for properties, values and class property
    // values therefore name both template types, while the other tables manage with the plain
    // item.
    template <class Table, class Item = OrveloItem>
    void add(Table *table, const QList<std::pair<int, QVariant>> &values)
    {
        Item item;
        for (const auto &[fieldId, value] : values)
            item.setValue(fieldId, value);
        QVERIFY2(table->insertItem(item), qPrintable(table->lastError()));
    }
    // The first two arguments are names of ids, not texts. The row id is new each time, so several
    // languages can share one text key.
    void addTranslation(const char *text, const char *system, const char *language,
                        const QString &translation)
    {
        QVERIFY(t.insert(QStringLiteral("sys_class_system_translations"),
                         {{Stub::TranslationRowId, QUuid::createUuid()},
                          {Stub::TranslationId, id(text)},
                          {Stub::TranslationSystemId, id(system)},
                          {Stub::Translation, translation},
                          {Stub::TranslationLanguage, QString::fromLatin1(language)}})
                    .isEmpty());
    }
    // System S1 with: classes P (root, texts T1 in de and en) and K (child of
    // P, texts T2 without rows); unit U1 ("mm"); data type DT1; properties Q1
    // (unit U1, data type DT1) and Q2 (neither); values V1 (texts T3 in de
    // and en) and V2; Q1 allows V1 and V2; K has Q1 and Q2; K allows V1 for
    // Q1; keyword W on K. System S2 holds a translation row with text key T1.
    void fillDictionary()
    {
        // The systems come first, because the rows below refer to them.
        for (const char *name : {"S1", "S2"})
            QVERIFY(t.insert(QStringLiteral("sys_class_system"), {{Stub::PlainId, id(name)}}).isEmpty());
        addTranslation("T1", "S1", "de", QStringLiteral("Werkzeug"));
        addTranslation("T1", "S1", "en", QStringLiteral("Tool"));
        // The same key as above, but in the other system: it must stay out of every join for S1.
        addTranslation("T1", "S2", "fr", QStringLiteral("outil d'un autre système"));
        addTranslation("T3", "S1", "de", QStringLiteral("rot"));
        addTranslation("T3", "S1", "en", QStringLiteral("red"));
        auto *classes = OV_ClassSystemClasses_Db_Object::instance();
        // In a class row 10308 is the class id, 10310 the class code, 10311 the text key and 10312
        // the name. P has no 10309, which makes it the root.
        add(classes,
            {{Id, id("P")},
             {System, id("S1")},
             {10308, QStringLiteral("AAA100")},
             {10310, QStringLiteral("21-00-00-00")},
             {10311, id("T1")},
             {10312, QStringLiteral("Tools")}});
        // K names P as its parent in 10309, so P has to be stored before it.
        add(classes,
            {{Id, id("K")},
             {System, id("S1")},
             {10308, QStringLiteral("AAA101")},
             {10309, id("P")},
             {10310, QStringLiteral("21-01-00-00")},
             {10311, id("T2")},
             {10312, QStringLiteral("Drills")}});
        // In a unit row 10309 is the short name and 10320 the code that may occur once per system.
        add(OV_ClassSystemUnits_Db_Object::instance(),
            {{Id, id("U1")},
             {System, id("S1")},
             {10309, QStringLiteral("mm")},
             {10320, QStringLiteral("UAA001")}});
        add(OV_ClassSystemDataTypes_Db_Object::instance(),
            {{Id, id("DT1")},
             {System, id("S1")},
             {10308, QStringLiteral("REAL")},
             {10309, QStringLiteral("REAL_MEASURE")}});
        auto *properties = OV_ClassSystemProperty_Db_Object::instance();
        // 10313 names the unit and 10316 the data type, both stored above. Q2 below leaves them
        // out, so that joins also meet a property without them.
        add<OV_ClassSystemProperty_Db_Object, OV_ClassSystemProperty>(
            properties,
            {{Id, id("Q1")},
             {System, id("S1")},
             {10308, QStringLiteral("BAA001")},
             {10309, QStringLiteral("0173-1#02-BAA001")},
             {10311, QStringLiteral("Length")},
             {10313, id("U1")},
             {10316, id("DT1")}});
        add<OV_ClassSystemProperty_Db_Object, OV_ClassSystemProperty>(
            properties,
            {{Id, id("Q2")},
             {System, id("S1")},
             {10308, QStringLiteral("BAA002")},
             {10309, QStringLiteral("0173-1#02-BAA002")},
             {10311, QStringLiteral("Colour")}});
        auto *values = OV_ClassSystemValue_Db_Object::instance();
        add<OV_ClassSystemValue_Db_Object, OV_ClassSystemValue>(values,
                                                                {{Id, id("V1")},
                                                                 {System, id("S1")},
                                                                 {10308, QStringLiteral("WAA001")},
                                                                 {10309, QStringLiteral("0173-1#07-WAA001")},
                                                                 {10310, id("T3")},
                                                                 {10311, QStringLiteral("red")}});
        // V2 has no text key at all, unlike K, whose key T2 is set but has no translations.
        add<OV_ClassSystemValue_Db_Object, OV_ClassSystemValue>(values,
                                                                {{Id, id("V2")},
                                                                 {System, id("S1")},
                                                                 {10308, QStringLiteral("WAA002")},
                                                                 {10309, QStringLiteral("0173-1#07-WAA002")},
                                                                 {10311, QStringLiteral("blue")}});
        // These rows say which values a property allows anywhere; the class property values
        // further down narrow that for one class.
        auto *allowed = OV_ClassSystemPropertiesXValues::instance();
        add(allowed, {{Id, id("Q1V1")}, {System, id("S1")}, {10308, id("Q1")}, {10309, id("V1")}});
        add(allowed, {{Id, id("Q1V2")}, {System, id("S1")}, {10308, id("Q1")}, {10309, id("V2")}});
        auto *classProperties = OV_ClassSystemClassesXProperties::instance();
        add(classProperties,
            {{Id, id("KQ1")}, {System, id("S1")}, {10308, id("K")}, {10309, id("Q1")}, {10312, 1}});
        add(classProperties,
            {{Id, id("KQ2")}, {System, id("S1")}, {10308, id("K")}, {10309, id("Q2")}, {10312, 2}});
        // For K only V1 is listed under Q1. V2 is allowed by the property but not in this class,
        // and several tests depend on that difference.
        add<OV_ClassSystemCCxPRxVA_Db_Object, OV_ClassSystemCCxPRxVA>(
            OV_ClassSystemCCxPRxVA_Db_Object::instance(),
            {{Id, id("KQ1V1")}, {System, id("S1")}, {10308, id("K")}, {10309, id("Q1")}, {10310, id("V1")}});
        // W is just an id: the fixture has no table of keywords.
        QVERIFY(t.insert(QStringLiteral("sys_class_class_x_keyword"),
                         {{Stub::KeywordLinkId, id("KW")},
                          {Stub::KeywordClassId, id("K")},
                          {Stub::KeywordId, id("W")}})
                    .isEmpty());
    }
    // Sorted, so that the tests do not depend on the order of the rows. A class returned twice
    // stays in the list twice and fails the comparison.
    QStringList classNames(const QList<OrveloItem> &rows)
    {
        QStringList names;
        for (const OrveloItem &item : rows)
            names.append(item.value(10312).toString());
        names.sort();
        return names;
    }

private Q_SLOTS:
    void initTestCase() { problem = t.setUp(QStringLiteral("tablesB_class")); }
    void init()
    {
        // Comes before the clearing, which needs a working connection.
        IV_REQUIRE_NO_PROBLEM(problem);
        t.clear();
        ids.clear();
    }
    void cleanupTestCase() { t.tearDown(); }

    void tablesLiveInTheClassSystemSchema()
    {
        // The server's catalogue: QODBC's table list also names the tables
        // of other databases.
        OV_SchemaInspector inspector(t.db(), t.dialect());
        const OV_Result<QStringList> read = inspector.tables(QString());
        QVERIFY2(read.ok(), qPrintable(read.errorMessage()));
        const QStringList &mainTables = read.value();
        // A table of the main database has to be found first; otherwise an empty list would let
        // the checks below pass without proof.
        QVERIFY(mainTables.contains(QStringLiteral("Article"), Qt::CaseInsensitive));
        for (Orvelo_DB_BaseObject *table : std::as_const(t.tables)) {
            if (!table->tableName().startsWith(QLatin1String("sys_class_")))
                continue;
            // Case is ignored, because servers differ in how they store the names.
            QVERIFY2(!mainTables.contains(table->tableName(), Qt::CaseInsensitive),
                     qPrintable(table->tableName()));
            // The table's own select must use the same full name that the fixture puts into its
            // statements.
            QVERIFY(table->selectSql(0).contains(t.fixture.classTable(table->tableName())));
        }
        fillDictionary();
        QCOMPARE(t.count(*OV_ClassSystemClasses_Db_Object::instance()), 2);
    }

    void classesWithTranslations()
    {
        fillDictionary();
        auto *classes = OV_ClassSystemClasses_Db_Object::instance();
        const int translation = OV_ClassSystemClasses_Db_Object::translationFieldId;
        const int language = OV_ClassSystemClasses_Db_Object::isoLanguageCodeFieldId;
        // Had the two columns the same id, the texts below would show one value twice.
        QVERIFY(translation > 0 && language > 0 && translation != language);
        // Where 1 joins the translations by key and system. P comes twice, in de and en; K comes
        // once with empty columns, since T2 has no rows.
        const QList<OrveloItem> rows = classes->select({id("S1")}, 1);
        QVERIFY2(classes->lastError().isEmpty(), qPrintable(classes->lastError()));
        QStringList texts;
        for (const OrveloItem &item : rows)
            texts.append(item.value(10312).toString() + QLatin1Char(':') + item.value(language).toString()
                         + QLatin1Char('=') + item.value(translation).toString());
        texts.sort();
        // The text of the other system under the same key does not join.
        QCOMPARE(texts,
                 (QStringList {QStringLiteral("Drills:="), QStringLiteral("Tools:de=Werkzeug"),
                               QStringLiteral("Tools:en=Tool")}));
        // Where 3 looks by system and class code, here the code of K.
        QCOMPARE(classes->select({id("S1"), QStringLiteral("21-01-00-00")}, 3).size(), 1);
        // Where 5 looks by system and parent, and K is the one child of P.
        QCOMPARE(classes->select({id("S1"), id("P")}, 5).size(), 1);
    }

    void parentClassColumns()
    {
        fillDictionary();
        auto *classes = OV_ClassSystemClasses_Db_Object::instance();
        // The class table is joined to itself for the parent. The alias cs2 tells the parent's
        // ClassCode from the class's own.
        const int parentCode = classes->tableDef().fieldId(QStringLiteral("cs2.ClassCode"));
        QVERIFY(parentCode > 0);
        // Where 2 returns the root as well: P has no parent, but its row must come with an empty
        // parent code.
        const QList<OrveloItem> rows = classes->select({id("S1")}, 2);
        QCOMPARE(rows.size(), 2);
        for (const OrveloItem &item : rows) {
            if (item.value(Id).toUuid() == id("K"))
                QCOMPARE(item.value(parentCode).toString(), QStringLiteral("21-00-00-00"));
            else
                QVERIFY(item.value(parentCode).toString().isEmpty());
        }
    }

    // The keys are names, not ids: Qt Test calls this function before init(), which clears the
    // ids, so ids made here would no longer match the rows.
    void classesByRelatedRows_data()
    {
        QTest::addColumn<int>("whereNo");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        // K is the one class with the property Q2.
        QTest::newRow("6 property") << 6 << QStringLiteral("Q2") << QStringList {QStringLiteral("Drills")};
        // Two steps: Q1 allows V2, and K has Q1.
        QTest::newRow("7 value of a property")
            << 7 << QStringLiteral("V2") << QStringList {QStringLiteral("Drills")};
        // A name that the dictionary does not use gets a new id, which matches no row.
        QTest::newRow("7 value of no property") << 7 << QStringLiteral("none") << QStringList {};
        // Where 8 looks at the class property values, where K lists V1 but not V2. That is why V2
        // finds K with 7 and nothing with 8.
        QTest::newRow("8 value allowed in class")
            << 8 << QStringLiteral("V1") << QStringList {QStringLiteral("Drills")};
        QTest::newRow("8 value not allowed") << 8 << QStringLiteral("V2") << QStringList {};
        QTest::newRow("9 keyword") << 9 << QStringLiteral("W") << QStringList {QStringLiteral("Drills")};
    }
    void classesByRelatedRows()
    {
        QFETCH(int, whereNo);
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        fillDictionary();
        auto *classes = OV_ClassSystemClasses_Db_Object::instance();
        // The temporary behind qPrintable() lives until the end of the whole expression, long
        // enough for id() to copy the name.
        const QList<OrveloItem> rows = classes->select({id(qPrintable(key))}, whereNo);
        QVERIFY2(classes->lastError().isEmpty(), qPrintable(classes->lastError()));
        QCOMPARE(classNames(rows), expected);
    }

    void uniqueClassKeyAndInsertOrUpdate()
    {
        fillDictionary();
        auto *classes = OV_ClassSystemClasses_Db_Object::instance();
        // The key and the code are new, but system S1 with class id AAA100 belongs to P already,
        // so only the unique key can refuse the row.
        const OrveloItem again = row({{Id, QUuid::createUuid()},
                                      {System, id("S1")},
                                      {10308, QStringLiteral("AAA100")},
                                      {10310, QStringLiteral("99-00-00-00")},
                                      {10312, QStringLiteral("Renamed")}});
        QVERIFY(!classes->insertItem(again));
        QCOMPARE(classes->errorKind(), int(Orvelo_DB_BaseObject::DuplicateKey));
        // A release imported again keeps its class ids: the row of the same
        // system and class id is updated.
        OrveloItem reimported = again;
        reimported.setValue(Id, id("P"));
        // Where 10 finds the existing row by system and class id. It becomes an update, so there
        // are still two classes afterwards.
        QVERIFY2(classes->insertOrUpdate({reimported}, 10), qPrintable(classes->lastError()));
        QCOMPARE(t.count(*classes), 2);
        // Where 4 looks by system and class id, and the new name shows that the row was really
        // written.
        QCOMPARE(classNames(classes->select({id("S1"), QStringLiteral("AAA100")}, 4)),
                 QStringList {QStringLiteral("Renamed")});
    }

    void propertiesOfAClass()
    {
        fillDictionary();
        auto *table = OV_ClassSystemClassesXProperties::instance();
        // Where 4 looks by system and class. K has Q1 and Q2, in one row each.
        const QList<OrveloItem> rows = table->select({id("S1"), id("K")}, 4);
        QVERIFY2(table->lastError().isEmpty(), qPrintable(table->lastError()));
        QCOMPARE(rows.size(), 2);
        QStringList codes;
        for (const OrveloItem &item : rows) {
            codes.append(item.value(OV_ClassSystemClassesXProperties::propertyCodeFieldId).toString());
            // The unit and the name come from the joined property, not from the link row itself.
            if (item.value(10309).toUuid() == id("Q1")) {
                QCOMPARE(item.value(OV_ClassSystemClassesXProperties::unitIdFieldId).toUuid(), id("U1"));
                QCOMPARE(item.value(OV_ClassSystemClassesXProperties::propertyNameFieldId).toString(),
                         QStringLiteral("Length"));
            }
        }
        codes.sort();
        // The joined code is the property's long one from 10309, not the short BAA001 from 10308.
        QCOMPARE(codes,
                 (QStringList {QStringLiteral("0173-1#02-BAA001"), QStringLiteral("0173-1#02-BAA002")}));
    }

    void propertiesWithUnitAndDataType()
    {
        fillDictionary();
        auto *table = OV_ClassSystemProperty_Db_Object::instance();
        // Q2 has neither unit nor data type but must still come back, with empty names.
        const QList<OV_ClassSystemProperty> rows = table->select({id("S1")}, 2);
        QVERIFY2(table->lastError().isEmpty(), qPrintable(table->lastError()));
        QCOMPARE(rows.size(), 2);
        for (const OV_ClassSystemProperty &item : rows) {
            // Q1 alone has a unit and it alone has a data type, so one flag decides both
            // expectations.
            const bool withUnit = item.value(Id).toUuid() == id("Q1");
            QCOMPARE(item.value(OV_ClassSystemProperty_Db_Object::unitShortNameFieldId).toString(),
                     withUnit ? QStringLiteral("mm") : QString());
            QCOMPARE(item.value(OV_ClassSystemProperty_Db_Object::dataTypeNameFieldId).toString(),
                     withUnit ? QStringLiteral("REAL_MEASURE") : QString());
            // Field 356 is put together by the item, for Q1 as "0173-1#02-BAA001 - Length".
            QCOMPARE(item.value(356).toString(),
                     item.value(10309).toString() + QStringLiteral(" - ") + item.value(10311).toString());
        }
        // Where 9 looks by class, and K has both properties.
        QCOMPARE(table->select({id("K")}, 9).size(), 2);
        // Where 11 asks which properties allow a value, 12 which have it listed for a class. V1
        // finds Q1 both ways; V2 is not listed for any class, so 12 finds nothing.
        QCOMPARE(table->select({id("V1")}, 11).size(), 1);
        QCOMPARE(table->select({id("V1")}, 12).size(), 1);
        QCOMPARE(table->select({id("V2")}, 12).size(), 0);
    }

    void valuesWithTranslations()
    {
        fillDictionary();
        auto *table = OV_ClassSystemValue_Db_Object::instance();
        // V1 comes once per language and V2 once with an empty text. The part before the bar is
        // field 356, code and name, and stays the same in every language.
        const QList<OV_ClassSystemValue> rows = table->select({id("S1")}, 1);
        QStringList texts;
        for (const OV_ClassSystemValue &item : rows)
            texts.append(item.value(356).toString() + QLatin1Char('|')
                         + item.value(OV_ClassSystemValue_Db_Object::translationFieldId).toString());
        texts.sort();
        QCOMPARE(texts,
                 (QStringList {QStringLiteral("0173-1#07-WAA001 - red|red"),
                               QStringLiteral("0173-1#07-WAA001 - red|rot"),
                               QStringLiteral("0173-1#07-WAA002 - blue|")}));
        // Where 7 takes the values a property allows, for Q1 both of them.
        QCOMPARE(table->select({id("Q1")}, 7).size(), 2);
        // Where 8 takes those listed for a class and property: V1 for K and Q1, nothing for K and
        // Q2.
        QCOMPARE(table->select({id("K"), id("Q1")}, 8).size(), 1);
        QCOMPARE(table->select({id("K"), id("Q2")}, 8).size(), 0);
    }

    void allowedValuesWithTheirNames()
    {
        fillDictionary();
        auto *perProperty = OV_ClassSystemPropertiesXValues::instance();
        // Where 3 looks by system and property and joins each value with its translations.
        const QList<OrveloItem> rows = perProperty->select({id("S1"), id("Q1")}, 3);
        QVERIFY2(perProperty->lastError().isEmpty(), qPrintable(perProperty->lastError()));
        // V1 comes once per language, V2 once without a translation.
        QCOMPARE(rows.size(), 3);
        QStringList codes;
        for (const OrveloItem &item : rows)
            codes.append(item.value(OV_ClassSystemPropertiesXValues::valueCodeFieldId).toString());
        codes.sort();
        QCOMPARE(codes,
                 (QStringList {QStringLiteral("0173-1#07-WAA001"), QStringLiteral("0173-1#07-WAA001"),
                               QStringLiteral("0173-1#07-WAA002")}));
        auto *perClass = OV_ClassSystemCCxPRxVA_Db_Object::instance();
        // Where 4 looks by system, class and property. K lists V1 for Q1, and its two languages
        // give two rows.
        const QList<OV_ClassSystemCCxPRxVA> inClass = perClass->select({id("S1"), id("K"), id("Q1")}, 4);
        QVERIFY2(perClass->lastError().isEmpty(), qPrintable(perClass->lastError()));
        QCOMPARE(inClass.size(), 2);
        for (const OV_ClassSystemCCxPRxVA &item : inClass) {
            // The name is the value's own, so it is "red" in the German row too.
            QCOMPARE(item.value(OV_ClassSystemCCxPRxVA_Db_Object::valueNameFieldId).toString(),
                     QStringLiteral("red"));
            // Never set by the dictionary, and it must read as false.
            QCOMPARE(item.value(10311).toBool(), false);
        }
    }

    // The number is an index into the list of cases in the test, so a new row here needs its case
    // at the same place there. The objects themselves cannot be built here, as their ids are made
    // only once the test runs.
    void duplicatesAreRefused_data()
    {
        QTest::addColumn<int>("table");
        QTest::newRow("value") << 0;
        QTest::newRow("property") << 1;
        QTest::newRow("unit") << 2;
        QTest::newRow("data type") << 3;
        QTest::newRow("property value") << 4;
        QTest::newRow("class property value") << 5;
    }
    void duplicatesAreRefused()
    {
        QFETCH(int, table);
        fillDictionary();
        // A key that no row has, so a refusal cannot come from the primary key but only from the
        // unique key over the other fields given.
        const QUuid fresh = QUuid::createUuid();
        // Units are unique by 10320, and the other three dictionary tables by 10308. The two link
        // tables repeat the ids of a combination that exists already.
        const QList<std::pair<Orvelo_DB_BaseObject *, OrveloItem>> cases {
            {OV_ClassSystemValue_Db_Object::instance(),
             row({{Id, fresh}, {System, id("S1")}, {10308, QStringLiteral("WAA001")}})},
            {OV_ClassSystemProperty_Db_Object::instance(),
             row({{Id, fresh}, {System, id("S1")}, {10308, QStringLiteral("BAA001")}})},
            {OV_ClassSystemUnits_Db_Object::instance(),
             row({{Id, fresh}, {System, id("S1")}, {10320, QStringLiteral("UAA001")}})},
            {OV_ClassSystemDataTypes_Db_Object::instance(),
             row({{Id, fresh}, {System, id("S1")}, {10308, QStringLiteral("REAL")}})},
            {OV_ClassSystemPropertiesXValues::instance(),
             row({{Id, fresh}, {System, id("S1")}, {10308, id("Q1")}, {10309, id("V1")}})},
            {OV_ClassSystemCCxPRxVA_Db_Object::instance(),
             row({{Id, fresh}, {System, id("S1")}, {10308, id("K")}, {10309, id("Q1")}, {10310, id("V1")}})}};
        // Both names refer into cases, so the pointer to item taken below stays good for the whole
        // test.
        const auto &[object, item] = cases.at(table);
        const int before = t.count(*object);
        QList<const OrveloItem *> rows {&item};
        // The six tables have different item types, so the insert goes through their common base
        // class, which takes pointers to plain items.
        QVERIFY(!object->insertListRows(rows, -1, {}));
        QCOMPARE(t.count(*object), before);
    }

    // Units have no key defined for updates, so the call must fail and not change rows at random.
    void updateWithoutAnUpdateKeyIsRefused()
    {
        fillDictionary();
        auto *table = OV_ClassSystemUnits_Db_Object::instance();
        OrveloItem unit = table->select({id("U1")}, 0).value(0);
        unit.setValue(10309, QStringLiteral("cm"));
        QVERIFY(!table->update({unit}));
        // In place of a statement the builder returns a text that says what is lacking.
        QVERIFY(table->updateSql(-1).contains(QLatin1String("error: no where elements defined")));
        // The row still has its old short name, so nothing reached the database.
        QCOMPARE(t.count(*table, QStringLiteral("ShortName = ?"), {QStringLiteral("mm")}), 1);
    }

    void deletingCascades_data()
    {
        QTest::addColumn<QString>("row");
        // Rows left: classes, class properties, properties, property values,
        // class property values, values, units, data types.
        QTest::addColumn<QList<int>>("left");
        // The other tables depend on their system, so nothing is left.
        QTest::newRow("class system") << QStringLiteral("S1") << QList<int> {0, 0, 0, 0, 0, 0, 0, 0};
        // Q1 uses the unit and goes with it. That takes its class link, its two property values
        // and the class property value; the classes, both values and the data type stay. Deleting
        // Q1 itself gives the same numbers, except that the unit is still there.
        QTest::newRow("unit") << QStringLiteral("U1") << QList<int> {2, 1, 1, 0, 0, 2, 0, 1};
        QTest::newRow("property") << QStringLiteral("Q1") << QList<int> {2, 1, 1, 0, 0, 2, 1, 1};
        // The two property value rows both stay, although one of them names V1: that link does not
        // cascade from the value. The class property value does go.
        QTest::newRow("value") << QStringLiteral("V1") << QList<int> {2, 2, 2, 2, 0, 1, 1, 1};
        // K goes with its parent and takes its two property links and its class property value
        // along. Properties and values do not depend on classes.
        QTest::newRow("parent class") << QStringLiteral("P") << QList<int> {0, 0, 2, 2, 0, 2, 1, 1};
    }
    void deletingCascades()
    {
        QFETCH(QString, row);
        QFETCH(QList<int>, left);
        fillDictionary();
        Orvelo_DB_BaseObject *owner = nullptr;
        int keyField = Id;
        // The first letter of the name picks the table. Any letter not listed means a class, so a
        // new kind of row needs a case of its own.
        switch (row.at(0).toLatin1()) {
        case 'S':
            owner = t.stub(QStringLiteral("sys_class_system"));
            keyField = Stub::PlainId;
            break;
        case 'U':
            owner = OV_ClassSystemUnits_Db_Object::instance();
            break;
        case 'Q':
            owner = OV_ClassSystemProperty_Db_Object::instance();
            break;
        case 'V':
            owner = OV_ClassSystemValue_Db_Object::instance();
            break;
        default:
            owner = OV_ClassSystemClasses_Db_Object::instance();
            break;
        }
        // The local variable row hides the helper of that name, hence the leading colons. The id
        // is read without making one, as fillDictionary() has created it already.
        QVERIFY2(owner->deleteRow(::row({{keyField, ids.value(row)}}), -1), qPrintable(owner->lastError()));
        // The order must be that of the numbers in "left", since the two lists are compared place
        // by place.
        const QList<Orvelo_DB_BaseObject *> tables {
            OV_ClassSystemClasses_Db_Object::instance(),  OV_ClassSystemClassesXProperties::instance(),
            OV_ClassSystemProperty_Db_Object::instance(), OV_ClassSystemPropertiesXValues::instance(),
            OV_ClassSystemCCxPRxVA_Db_Object::instance(), OV_ClassSystemValue_Db_Object::instance(),
            OV_ClassSystemUnits_Db_Object::instance(),    OV_ClassSystemDataTypes_Db_Object::instance()};
        QList<int> counts;
        for (Orvelo_DB_BaseObject *table : tables)
            counts.append(t.count(*table));
        QCOMPARE(counts, left);
    }
};

IV_TEST_CLASS(TestClassTables)
#include "tst_class_tables.moc"
