// The word and text tables of a class system in its own schema:
// translations, keywords with their translations (one row per language) and
// class links, text rules with their class, property groups, and the text
// types seeded once and looked up by name.

#include "TablesCFixture.h"
#include "TestMain.h"

#include "core/items/OV_ClassSystemCreateTextRule.h"
#include "core/items/OV_ClassSystemKeywords.h"
#include "core/items/OV_ClassSystemTranslations.h"
#include "db/tables/OV_ClassSystemClassXKeywords.h"
#include "db/tables/OV_ClassSystemCreateTextRule_Db_Object.h"
#include "db/tables/OV_ClassSystemKeywords_Db_Object.h"
#include "db/tables/OV_ClassSystemPropertiesGroups_DB_Object.h"
#include "db/tables/OV_ClassSystemTextTypes_Db_Object.h"
#include "db/tables/OV_ClassSystemTranslations_Db_Object.h"

#include "core/QtCompat.h"

#include <QTest>

using namespace TablesC;

namespace {

// Joined columns are named by table and column. Their field ids are looked up from these names at
// run time.
const QString joinedTranslation = QStringLiteral("sys_class_system_translations.Translation");
const QString joinedLanguage = QStringLiteral("sys_class_system_translations.ISOLanguageCode");

// Makes an item from pairs of field id and value. The item type has to be written at the call,
// since it cannot be deduced from the arguments.
template <class Item>
Item row(const QList<std::pair<int, QVariant>> &values)
{
    Item item;
    for (const auto &[field, value] : values)
        item.setValue(field, value);
    return item;
}

// Reads one field of the rows as text and sorts the result, because the selects ask for no row
// order. Expected lists therefore have to be sorted.
template <class Item>
QStringList texts(const QList<Item> &rows, int fieldId)
{
    QStringList result;
    for (const Item &item : rows)
        result.append(item.value(fieldId).toString());
    result.sort();
    return result;
}

} // namespace

class TestClassSystemTexts : public QObject
{
    Q_OBJECT
    Db db;
    QString problem;
    // The answer to a lookup made in initTestCase before the text type table existed. It is kept
    // because that state cannot be brought back once the table is there.
    QString nameBeforeTable;
    OV_ClassSystemTranslations_Db_Object translations;
    OV_ClassSystemKeywords_Db_Object keywords;
    OV_ClassSystemClassXKeywords links;
    OV_ClassSystemCreateTextRule_Db_Object rules;
    OV_ClassSystemPropertiesGroups_DB_Object groups;
    // The shared instance rather than an object of its own, because textTypeName is static and is
    // given no object to work on.
    OV_ClassSystemTextTypes_Db_Object &textTypes = *OV_ClassSystemTextTypes_Db_Object::instance();

    // Two systems, so that conditions on the system have something to leave out. classA and classB
    // belong to the first, classOther to the second.
    const QUuid system = QUuid::createUuid();
    const QUuid otherSystem = QUuid::createUuid();
    const QUuid classA = QUuid::createUuid();
    const QUuid classB = QUuid::createUuid();
    const QUuid classOther = QUuid::createUuid();

    QString insertClass(const QUuid &id, const QUuid &systemId, const QString &code)
    {
        return db.exec(QStringLiteral("INSERT INTO ") + db.table(QStringLiteral("sys_class_system_classes"), true)
                           + QStringLiteral(" VALUES (?, ?, ?, ?)"),
                       {db.uuid(id), db.uuid(systemId), code, QString(code + QStringLiteral(" name"))});
    }
    // Takes a variant because the key type differs: callers pass class and system ids through
    // db.uuid, and text types as plain integers.
    QString deleteById(const QString &table, const QVariant &id)
    {
        return db.exec(QStringLiteral("DELETE FROM ") + db.table(table, true) + QStringLiteral(" WHERE ")
                           + db.dialect().quote(QStringLiteral("Id")) + QStringLiteral(" = ?"),
                       {id});
    }
    // Keyword with a text in the given languages.
    QUuid addKeyword(const QUuid &systemId, const QString &code, const QStringList &languages)
    {
        // The keyword and its text have separate ids. The translations share textId and differ in
        // language, and the keyword points to them through field 10309. For "screw" in "de" the
        // stored text is "screw/de".
        const QUuid id = QUuid::createUuid();
        const QUuid textId = QUuid::createUuid();
        QList<OV_ClassSystemTranslations> rows;
        for (const QString &language : languages)
            rows.append(row<OV_ClassSystemTranslations>(
                {{10306, textId}, {10307, systemId}, {10308, language}, {10309, QString(code + QLatin1Char('/') + language)}}));
        // The texts go in first because the keyword names their id. QVERIFY cannot be used in a
        // function that returns a value, so a failure is logged here and shows up in the caller's
        // counts.
        if (!translations.insert(rows))
            qWarning("%s", qPrintable(translations.lastError()));
        if (!keywords.insert({row<OV_ClassSystemKeywords>(
                {{10306, id}, {10307, systemId}, {10309, textId}, {10310, code}, {10311, code}})}))
            qWarning("%s", qPrintable(keywords.lastError()));
        return id;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("cls"));
        // Set by hand, ahead of create, because the lookup a few lines down already needs the
        // schema and the connection.
        textTypes.setUseEclassDatabase(true);
        textTypes.setConnection(db.connection);
        // The table does not exist yet: the answer must not stay cached.
        if (problem.isEmpty())
            nameBeforeTable = OV_ClassSystemTextTypes_Db_Object::textTypeName(100);
        // The order follows the references: translations and keywords before the links, and text
        // types before the rules that name them. The first error stops further creation.
        for (Orvelo_DB_BaseObject *table :
             {static_cast<Orvelo_DB_BaseObject *>(&translations), static_cast<Orvelo_DB_BaseObject *>(&keywords),
              static_cast<Orvelo_DB_BaseObject *>(&links), static_cast<Orvelo_DB_BaseObject *>(&textTypes),
              static_cast<Orvelo_DB_BaseObject *>(&rules), static_cast<Orvelo_DB_BaseObject *>(&groups)}) {
            if (problem.isEmpty())
                problem = db.create(*table, true);
        }
        // init does not empty this table, so both systems last for the whole run and tests must
        // not delete them.
        for (const QUuid &id : {system, otherSystem}) {
            if (problem.isEmpty())
                problem = db.exec(QStringLiteral("INSERT INTO ") + db.table(QStringLiteral("sys_class_system"), true)
                                      + QStringLiteral(" VALUES (?)"),
                                  {db.uuid(id)});
        }
    }
    void init()
    {
        TABLESC_REQUIRE(problem);
        // Rows that refer to others are deleted first, with the classes at the end. Systems and
        // text types are not in the list, so changes to text types carry over from one test to the
        // next.
        for (const char *table : {"sys_class_system_createtext_rules", "sys_class_class_x_keyword",
                                  "sys_class_system_keywords", "sys_class_system_translations",
                                  "sys_class_system_tbr_group", "sys_class_system_classes"})
            db.clear(QLatin1String(table), true);
        // The classes are put back for each test, since some tests delete them.
        QCOMPARE(insertClass(classA, system, QStringLiteral("AAA001")), QString());
        QCOMPARE(insertClass(classB, system, QStringLiteral("AAA002")), QString());
        QCOMPARE(insertClass(classOther, otherSystem, QStringLiteral("BBB001")), QString());
    }
    void cleanupTestCase() { db.tearDown(); }

    // In order: the failed first lookup, the seeding on the next, and no
    // reload afterwards.
    void textTypesSeededOnceAndCached()
    {
        // Even without its table the lookup answered "long" for 100.
        QCOMPARE(nameBeforeTable, QStringLiteral("long"));
        // The table exists by now, so this lookup has to go back to the database instead of
        // relying on the earlier failure. It is also the one that fills the empty table, which is
        // why it comes before the select.
        QCOMPARE(OV_ClassSystemTextTypes_Db_Object::textTypeName(101), QStringLiteral("title"));
        const QList<OrveloItem> seeded = textTypes.select({});
        QCOMPARE(texts(seeded, OV_ClassSystemTextTypes_Db_Object::FieldType),
                 (QStringList{"long", "longsep", "short", "title"}));
        for (const OrveloItem &item : seeded)
            QVERIFY(Qt5Compat::isNull(item.value(OV_ClassSystemTextTypes_Db_Object::FieldDescription)));
        QCOMPARE(textTypes.select({103}, OV_ClassSystemTextTypes_Db_Object::WhereId).size(), 1);
        QCOMPARE(OV_ClassSystemTextTypes_Db_Object::textTypeName(103), QStringLiteral("longsep"));
        // An id that is not in the table gives an empty name and no error.
        QCOMPARE(OV_ClassSystemTextTypes_Db_Object::textTypeName(999), QString());

        // Type 104 is written after the names were loaded. That its name is still empty shows that
        // the lookup answers from memory and does not read the table again. The row stays in the
        // table for the tests that follow.
        QVERIFY(textTypes.insert({row<OrveloItem>({{10306, 104}, {10307, QStringLiteral("custom")}})}));
        QCOMPARE(OV_ClassSystemTextTypes_Db_Object::textTypeName(104), QString());
    }

    void defaultTextTypesFromResource()
    {
        QStringList seeds;
        // The seeds are compared unsorted, so their order in the resource counts as well: 100 to
        // 103, rising.
        for (const OrveloItem &item : OV_ClassSystemTextTypes_Db_Object::defaultTextTypes())
            seeds.append(item.value(10306).toString() + QLatin1Char('=') + item.value(10307).toString());
        QCOMPARE(seeds, (QStringList{"100=long", "101=title", "102=short", "103=longsep"}));
    }

    void translationKeyAndUniqueIndex()
    {
        const QUuid textId = QUuid::createUuid();
        // Fixes text id and system, so that two calls with the same language produce the same key.
        auto translation = [&](const QString &language, const QString &text) {
            return row<OV_ClassSystemTranslations>(
                {{10306, textId}, {10307, system}, {10308, language}, {10309, text}});
        };
        QVERIFY2(translations.insert({translation("de", "Schraube"), translation("en", "Screw")}),
                 qPrintable(translations.lastError()));
        // A second German text for the same id has to be refused. The select after it shows that
        // the first one was not overwritten.
        QVERIFY(!translations.insert({translation("de", "Bolzen")}));
        QCOMPARE(texts(translations.select({textId, QStringLiteral("de")},
                                           OV_ClassSystemTranslations_Db_Object::WhereIdLanguage),
                       10309),
                 QStringList{"Schraube"});
        QCOMPARE(translations.select({system, QStringLiteral("en")},
                                     OV_ClassSystemTranslations_Db_Object::WhereSystemLanguage)
                     .size(),
                 1);
        // The system condition finds both languages, and adding the language above brings it down
        // to one.
        QCOMPARE(translations.select({system}, OV_ClassSystemTranslations_Db_Object::WhereSystem).size(), 2);
        QCOMPARE(translations.select({textId}, OV_ClassSystemTranslations_Db_Object::WhereId).size(), 2);
    }

    // No language condition in the join: one row per language of the text.
    void keywordsOncePerLanguage()
    {
        // Three keywords with different numbers of languages: screw has three, nut one, and bolt
        // is in the other system.
        const QUuid screw = addKeyword(system, QStringLiteral("screw"), {"de", "en", "fr"});
        addKeyword(system, QStringLiteral("nut"), {"de"});
        addKeyword(otherSystem, QStringLiteral("bolt"), {"de"});
        const QList<OV_ClassSystemKeywords> byId =
            keywords.select({screw}, OV_ClassSystemKeywords_Db_Object::WhereIdTranslated);
        // Checked before the size, so that a statement that fails shows its message and not just a
        // wrong count.
        QVERIFY2(keywords.lastError().isEmpty(), qPrintable(keywords.lastError()));
        QCOMPARE(byId.size(), 3);
        // Ids of the joined columns are given by the table definition, so they are looked up by
        // name. They have to be above 0 before they are used to read values.
        const int translationId = keywords.tableDef().fieldId(joinedTranslation);
        const int languageId = keywords.tableDef().fieldId(joinedLanguage);
        QVERIFY(translationId > 0 && languageId > 0);
        QCOMPARE(texts(byId, languageId), (QStringList{"de", "en", "fr"}));
        QCOMPARE(texts(byId, translationId), (QStringList{"screw/de", "screw/en", "screw/fr"}));
        // Three rows for screw and one for nut make 4; bolt drops out because of its system.
        QCOMPARE(keywords.select({system}, OV_ClassSystemKeywords_Db_Object::WhereSystemTranslated).size(), 4);
        // The same keyword without the join comes back once, however many languages its text has.
        QCOMPARE(keywords.select({screw}, OV_ClassSystemKeywords_Db_Object::WhereId).size(), 1);
    }

    void keywordsOfOneClass()
    {
        const QUuid screw = addKeyword(system, QStringLiteral("screw"), {"de"});
        const QUuid nut = addKeyword(system, QStringLiteral("nut"), {"de"});
        // A link has an id of its own, followed by system, class and keyword, so a keyword can
        // hang on several classes, as nut does here.
        auto link = [&](const QUuid &classId, const QUuid &keyword) {
            return row<OrveloItem>({{10306, QUuid::createUuid()}, {10307, system}, {10308, classId}, {10309, keyword}});
        };
        QVERIFY2(links.insert({link(classA, screw), link(classA, nut), link(classB, nut)}), qPrintable(links.lastError()));
        // Field 10310 is the keyword's code. classA is linked to both keywords and classB to nut
        // alone.
        QCOMPARE(texts(keywords.select({classA}, OV_ClassSystemKeywords_Db_Object::WhereClass), 10310),
                 (QStringList{"nut", "screw"}));
        QCOMPARE(texts(keywords.select({classB}, OV_ClassSystemKeywords_Db_Object::WhereClass), 10310),
                 QStringList{"nut"});
        QCOMPARE(links.select({system, classA}, OV_ClassSystemClassXKeywords::WhereSystemClass).size(), 2);
        QCOMPARE(links.select({system, classB, nut}, OV_ClassSystemClassXKeywords::WhereSystemClassKeyword).size(), 1);

        // A class takes its links along, a class system its keywords and texts.
        QCOMPARE(deleteById(QStringLiteral("sys_class_system_classes"), db.uuid(classA)), QString());
        QCOMPARE(db.count(QStringLiteral("sys_class_class_x_keyword"), true), 1);
        // A system made for this test alone. Deleting one of the two shared systems would break
        // later tests, because init does not put them back.
        const QUuid third = QUuid::createUuid();
        const QUuid thirdClass = QUuid::createUuid();
        QCOMPARE(db.exec(QStringLiteral("INSERT INTO ") + db.table(QStringLiteral("sys_class_system"), true)
                             + QStringLiteral(" VALUES (?)"),
                         {db.uuid(third)}),
                 QString());
        QCOMPARE(insertClass(thirdClass, third, QStringLiteral("CCC001")), QString());
        const QUuid washer = addKeyword(third, QStringLiteral("washer"), {"de", "en"});
        QVERIFY(links.insert({row<OrveloItem>({{10306, QUuid::createUuid()}, {10307, third}, {10308, thirdClass}, {10309, washer}})}));
        // This one delete has to remove the class, the link, the keyword washer and its two
        // translations.
        QCOMPARE(deleteById(QStringLiteral("sys_class_system"), db.uuid(third)), QString());
        QCOMPARE(db.count(QStringLiteral("sys_class_class_x_keyword"), true), 1);
        // What is left is screw and nut with one German text each, and the single link counted
        // above.
        QCOMPARE(db.count(QStringLiteral("sys_class_system_keywords"), true), 2);
        QCOMPARE(db.count(QStringLiteral("sys_class_system_translations"), true), 2);
    }

    void textRulesWithTheirClass()
    {
        auto rule = [](const QUuid &classId, int type, int language, const QString &text) {
            return row<OV_ClassSystemCreateTextRule>({{10306, classId}, {10307, type}, {10308, language}, {10309, text}});
        };
        // The rules name seeded text types.
        QCOMPARE(OV_ClassSystemTextTypes_Db_Object::textTypeName(100), QStringLiteral("long"));
        QVERIFY2(rules.insert({rule(classA, 100, 1, "A long de"), rule(classA, 100, 2, "A long en"),
                               rule(classA, 101, 1, "A title de"), rule(classOther, 100, 1, "other")}),
                 qPrintable(rules.lastError()));
        // The class code comes from the joined class table, so its id lies above the base for
        // joined fields and cannot be taken for a rule's own column.
        QVERIFY(OV_ClassSystemCreateTextRule_Db_Object::classCodeFieldId > OV_TableDef::joinFieldIdBase);
        // Of the four rules, "A long en" drops out by language and "other" by system, which leaves
        // two. The rule holds no system itself; it is reached through the class.
        const QList<OV_ClassSystemCreateTextRule> german =
            rules.select({system, 1}, OV_ClassSystemCreateTextRule_Db_Object::WhereSystemLanguage);
        QVERIFY2(rules.lastError().isEmpty(), qPrintable(rules.lastError()));
        QCOMPARE(texts(german, 10309), (QStringList{"A long de", "A title de"}));
        // Both rules belong to classA, so its code appears once per rule.
        QCOMPARE(texts(german, OV_ClassSystemCreateTextRule_Db_Object::classCodeFieldId),
                 (QStringList{"AAA001", "AAA001"}));
        QCOMPARE(rules.select({system}, OV_ClassSystemCreateTextRule_Db_Object::WhereSystem).size(), 3);
        QCOMPARE(rules.select({classA}, OV_ClassSystemCreateTextRule_Db_Object::WhereClass).size(), 3);

        // Class, type and language are those of a stored rule and only the text differs. The count
        // of 3 after the update shows that no row was added.
        OV_ClassSystemCreateTextRule changed = rule(classA, 101, 1, "A title de 2");
        QVERIFY(rules.update({changed}));
        QCOMPARE(rules.select({classA}, OV_ClassSystemCreateTextRule_Db_Object::WhereClass).size(), 3);

        // Deleting a text type deletes its rules, deleting a class the class's.
        QCOMPARE(deleteById(QStringLiteral("sys_class_system_texttypes"), 101), QString());
        QCOMPARE(db.count(QStringLiteral("sys_class_system_createtext_rules"), true), 3);
        // The two remaining rules of classA go with the class, and the rule of classOther in the
        // other system is left.
        QCOMPARE(deleteById(QStringLiteral("sys_class_system_classes"), db.uuid(classA)), QString());
        QCOMPARE(db.count(QStringLiteral("sys_class_system_createtext_rules"), true), 1);
    }

    void propertyGroups_data()
    {
        QTest::addColumn<int>("where");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("expected");
        using W = OV_ClassSystemPropertiesGroups_DB_Object;
        // The number in a row's name tells the conditions apart in the test output. Each expected
        // text reads group/language/system, so a row that should not be there shows at once which
        // value was ignored.
        QTest::newRow("0 group") << int(W::WhereGroup) << QVariantList{1} << QStringList{"1/DE/S1", "1/DE/S2", "1/EN/S1"};
        QTest::newRow("1 group, language") << int(W::WhereGroupLanguage) << QVariantList{1, "DE"}
                                           << QStringList{"1/DE/S1", "1/DE/S2"};
        QTest::newRow("2 group, language, system") << int(W::WhereGroupLanguageSystem) << QVariantList{1, "DE", "S2"}
                                                   << QStringList{"1/DE/S2"};
        // Leaves the group open, so both groups with DE and S1 are found.
        QTest::newRow("3 language, system") << int(W::WhereLanguageSystem) << QVariantList{"DE", "S1"}
                                            << QStringList{"1/DE/S1", "2/DE/S1"};
        QTest::newRow("4 language") << int(W::WhereLanguage) << QVariantList{"EN"} << QStringList{"1/EN/S1"};
        QTest::newRow("5 system") << int(W::WhereSystem) << QVariantList{"S2"} << QStringList{"1/DE/S2"};
    }
    void propertyGroups()
    {
        QFETCH(int, where);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, expected);
        QList<OrveloItem> rows;
        // Four rows that differ from the first in one value each: S2 in the system, EN in the
        // language and 2 in the group. A condition that ignores one of its values therefore
        // returns a row too many.
        for (const auto &[groupId, language, systemId] :
             QList<std::tuple<int, QString, QString>>{{1, "DE", "S1"}, {1, "DE", "S2"}, {1, "EN", "S1"}, {2, "DE", "S1"}}) {
            // The text in 10308 repeats the key values, for example "1/DE/S1". The last two are
            // filled in by one arg call, so a percent sign in the language could not be taken for
            // a placeholder.
            rows.append(row<OrveloItem>({{10306, groupId}, {10307, language}, {10310, systemId},
                                         {10308, QStringLiteral("%1/%2/%3").arg(groupId).arg(language, systemId)}}));
        }
        QVERIFY2(groups.insert(rows), qPrintable(groups.lastError()));
        QCOMPARE(texts(groups.select(values, where), 10308), expected);
    }
};

// As in the article tests, the moc file has to be included here because the Q_OBJECT class is
// declared in this .cpp.
IV_TEST_CLASS(TestClassSystemTexts)
#include "tst_class_system_texts.moc"
