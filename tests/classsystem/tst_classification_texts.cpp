// Texts made from an article's classification: the template language of a
// rule on fixed dictionary tables, and the creator reading rules, groups,
// class names and attribute values of the small dictionary per back end.

#include "AttributeData.h"
#include "ArticleGenerator.h"
#include "ClassSystemDb.h"
#include "SkipGuard.h"
#include "TestMain.h"

#include "classsystem/OV_ClassificationTextCreator.h"
#include "core/items/OV_ClassSystemCreateTextRule.h"
#include "db/tables/OV_ClassSystemCreateTextRule_Db_Object.h"
#include "db/tables/OV_ClassSystemPropertiesGroups_DB_Object.h"
#include "db/tables/OV_ClassificationAttributesValues_Db_Object.h"

#include <QTest>

#include <tuple>

namespace {

using Values = QList<std::pair<QString, QString>>; // attribute code, stored value
using Rule = OV_ClassSystemCreateTextRule;

const QUuid pumps = QUuid::createUuid();
const QUuid otherPumps = QUuid::createUuid();

Rule::AttributeValues attributeValues(const Values &values)
{
    Rule::AttributeValues result;
    for (const auto &[code, value] : values) {
        OrveloItem row;
        row.setValue(OV_ClassificationAttributesValues_Db_Object::valueFieldId, value);
        result[code].append(row);
    }
    return result;
}

void fixedTables()
{
    Rule::setPropertyTable(pumps, {{"AB0001", {"Flow rate", "Double", "m3/h"}},
                                   {"AB0002", {"Material", "String", ""}},
                                   {"AB0003", {"Width", "Integer", ""}},
                                   {"AB0004", {"Dishwasher safe", "Bool", ""}},
                                   {"AB0005", {"Length", "Double", "mm"}}});
    Rule::setValueNameTable(pumps, {{"WAA001", "stainless steel"}, {"WAA002", ""}});
    Rule::setPropertyTable(otherPumps, {{"AB0002", {"Werkstoff", "String", ""}}});
    Rule::setValueNameTable(otherPumps, {});
}

Rule templateRule(const QString &text, const QUuid &system = pumps)
{
    Rule rule;
    rule.setValue(Rule::FieldTemplate, text);
    rule.classNames = {{"27-01", "Centrifugal pump"}};
    rule.classSystemId = system;
    rule.groups = {{2, {2, "Width ", "[AB0003] mm"}}, {3, {3, "", "[AB0003][\", \"+AB0001]"}}};
    return rule;
}

} // namespace

class TestClassificationTexts : public QObject
{
    Q_OBJECT
    ClassSystemDb db;
    QString problem;
    QList<int> languages; // German, English

    QString addRule(const char *classRow, int type, int language, const QString &text)
    {
        return db.insert(OV_ClassSystemCreateTextRule_Db_Object::instance(),
                         {{10306, db.id(classRow)}, {10307, type}, {10308, language}, {10309, text}});
    }
    // An article of class K (system "ECLASS") with German values; its id.
    QUuid article(const Values &values, const QString &language = QStringLiteral("DE"))
    {
        const QUuid id = QUuid::createUuid();
        QUuid classification;
        const QString error = AttributeData::addArticle(db, id, &classification);
        if (!error.isEmpty())
            qWarning("%s", qPrintable(error));
        for (const auto &[code, value] : values)
            AttributeData::addAttribute(classification, code, {{language, value}});
        return id;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("cltexts"));
        if (problem.isEmpty())
            languages = ArticleGenerator::textLanguages(db.connection, &problem);
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
        for (const char *table : {"sys_class_system_createtext_rules", "sys_class_system_tbr_group"})
            BackendFixture::exec(db.connection.database(), QStringLiteral("DELETE FROM ") + db.sqlTable(table));
        Rule::clearTables();
        fixedTables();
    }
    void cleanupTestCase()
    {
        if (problem.isEmpty())
            db.tearDown();
    }

    void evaluate_data()
    {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("expected");
        const QString pump = QStringLiteral("Pump [CLASSNAME][\", \"+AB0001][\", \"AB0002]");
        QTest::newRow("class name, + and plain tokens, units, value name")
            << pump << Values{{"AB0001", "12"}, {"AB0002", "WAA001"}} << ""
            << "Pump Centrifugal pump, Flow rate: 12 m3/h, stainless steel";
        QTest::newRow("a token without values drops its separator")
            << pump << Values{{"AB0002", "WAA001"}} << "" << "Pump Centrifugal pump, stainless steel";
        QTest::newRow("no brackets: the text as it is") << "Pump 40% off" << Values{{"AB0002", "x"}} << ""
                                                        << "Pump 40% off";
        QTest::newRow("Bool CAA016 renders the property name")
            << "Pot[\", \"AB0004]" << Values{{"AB0004", "CAA016"}} << "" << "Pot, Dishwasher safe";
        QTest::newRow("Bool other value renders nothing")
            << "Pot[\", \"AB0004]" << Values{{"AB0004", "CAA017"}} << "" << "Pot";
        QTest::newRow("Bool with two stored values renders nothing")
            << "Pot[\", \"AB0004]" << Values{{"AB0004", "CAA016"}, {"AB0004", "CAA016"}} << "" << "Pot";
        QTest::newRow("group expanded with its separator and name")
            << "Pump[\", \"group.2]" << Values{{"AB0003", "40"}} << "" << "Pump, Width 40 mm";
        QTest::newRow("group without values removed")
            << "Pump[\", \"group.2]" << Values{{"AB0002", "x"}} << "" << "Pump";
        QTest::newRow("group with one of two references filled stays")
            << "Pump[\" / \"group.3]" << Values{{"AB0001", "5"}} << "" << "Pump / , Flow rate: 5 m3/h";
        QTest::newRow("empty lead-in: parts of one token without separator")
            << "[\", \"AB0003][\", \"AB0002]" << Values{{"AB0003", "10||20"}, {"AB0002", "x"}} << "" << "1020, x";
        QTest::newRow("%2 in a value stays text")
            << "[AB0002] [AB0003]" << Values{{"AB0002", "%2"}, {"AB0003", "7"}} << "" << "%2 7";
        QTest::newRow("%1 in literal text stays text")
            << "Code %1 [AB0003]" << Values{{"AB0003", "7"}} << "" << "Code %1 7";
        QTest::newRow("unclosed [ is literal text once")
            << "Pump [AB0002" << Values{{"AB0002", "x"}} << "" << "Pump [AB0002";
        QTest::newRow("unclosed [ after a token")
            << "[AB0002] and [AB0003" << Values{{"AB0002", "x"}, {"AB0003", "7"}} << "" << "x and [AB0003";
        QTest::newRow("literal percent shortens the lead-in")
            << "%[\", \"AB0002]" << Values{{"AB0002", "x"}} << "" << "%x";
        QTest::newRow("empty headline keeps the separator")
            << "Pump[\" - \"HEADLINE]" << Values{{"AB0002", "x"}} << "" << "Pump - ";
        QTest::newRow("headline first, no separator") << "[\"; \"HEADLINE]: [AB0002]" << Values{{"AB0002", "x"}}
                                                      << "Big" << "Big: x";
        QTest::newRow("empty part of a + token")
            << "A[\", \"+AB0005]" << Values{{"AB0005", "3||"}} << "" << "A, Length: 3 mm, Length:  mm";
        QTest::newRow("value code without name: only the unit")
            << "X[\", \"AB0005]" << Values{{"AB0005", "WAA002"}} << "" << "X mm";
        QTest::newRow("several rows join with comma") << "[AB0002]" << Values{{"AB0002", "red"}, {"AB0002", "blue"}}
                                                      << "" << "red, blue";
        QTest::newRow("# is a plain code") << "[#AB0002]" << Values{{"AB0002", "WAA001"}} << "" << "stainless steel";
        QTest::newRow("body with a blank is a code") << "[ HEADLINE]" << Values{{"AB0002", "x"}} << "Big" << "";
        QTest::newRow("empty body and unclosed separator render nothing")
            << "a[][\"; ]b" << Values{{"AB0002", "x"}} << "" << "ab";
        QTest::newRow("rendered text with a translation")
            << "[AB0002]" << Values{{"AB0002", "steel"}} << "" << "Stahl";
        QTest::newRow("empty template") << "" << Values{{"AB0002", "x"}} << "" << "";
    }
    void evaluate()
    {
        QFETCH(QString, templateText);
        QFETCH(Values, values);
        QFETCH(QString, headline);
        QFETCH(QString, expected);
        Rule rule = templateRule(templateText);
        const QHash<QString, QString> translations{{"steel", "Stahl"}};
        QCOMPARE(rule.evaluate("27-01", attributeValues(values), translations, headline), expected);
        // The parsed template is kept: a second evaluation gives the same.
        QCOMPARE(rule.evaluate("27-01", attributeValues(values), translations, headline), expected);
    }

    void createText_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("language"); // 0 German, 1 English, 2 none
        QTest::addColumn<QString>("valueLanguage");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("expected");
        QTest::newRow("rule of the class: value name, unit, Bool")
            << "ECLASS" << "LANGTEXT" << 0 << "DE" << "" << "red, Length: 12 mm; Hazardous";
        QTest::newRow("group read for system and language")
            << "ECLASS" << "KURZTEXT" << 0 << "DE" << "" << "Drill, Size 12 mm";
        QTest::newRow("headline passed through") << "ECLASS" << "UEBERSCHRIFT" << 0 << "DE" << "Big" << "Big!";
        QTest::newRow("second language reads its own rules")
            << "ECLASS" << "LANGTEXT" << 1 << "EN" << "" << "English Length: 12 mm";
        QTest::newRow("unknown text type") << "ECLASS" << "TITLE" << 0 << "DE" << "" << "";
        QTest::newRow("unknown class system") << "NOSUCH" << "LANGTEXT" << 0 << "DE" << "" << "";
        QTest::newRow("no values in the language") << "ECLASS" << "LANGTEXT" << 0 << "EN" << "" << "";
        QTest::newRow("no rule for the type") << "ECLASS" << "LANGTEXTGETRENNT" << 0 << "DE" << "" << "";
        QTest::newRow("language id not in the list") << "ECLASS" << "LANGTEXT" << 2 << "DE" << "" << "";
    }
    void createText()
    {
        QFETCH(QString, system);
        QFETCH(QString, type);
        QFETCH(int, language);
        QFETCH(QString, valueLanguage);
        QFETCH(QString, headline);
        QFETCH(QString, expected);
        QString error = db.seedDictionary(QStringLiteral("10.1"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const int german = languages.value(0), english = languages.value(1);
        for (const auto &[type, lang, text] : QList<std::tuple<int, int, QString>>{
                 {100, german, "[0173-1#02-COL][\", \"+0173-1#02-LEN][\"; \"0173-1#02-YN]"},
                 {102, german, "Drill[\", \"group.7]"},
                 {101, german, "[HEADLINE]!"},
                 {100, english, "English [+0173-1#02-LEN]"}}) {
            error = addRule("K", type, lang, text);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        error = db.insert(OV_ClassSystemPropertiesGroups_DB_Object::instance(),
                          {{10306, 7}, {10307, "DE"}, {10310, "ECLASS"}, {10308, "Size "},
                           {10309, "[0173-1#02-LEN]"}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QUuid id = article({{db.code("COL"), "0173-1#07-WAA001"}, {db.code("LEN"), "12"},
                                  {db.code("YN"), "CAA016"}},
                                 valueLanguage);
        OV_ClassificationTextCreator creator;
        const int languageId = language == 0 ? german : language == 1 ? english : 999999;
        QCOMPARE(creator.createText(system, type, id, languageId, headline), expected);
    }

    void twoClassSystemsRenderTheirOwnNames()
    {
        const Rule::AttributeValues values = attributeValues({{"AB0002", "x"}});
        Rule first = templateRule("[+AB0002]");
        Rule second = templateRule("[+AB0002]", otherPumps);
        QCOMPARE(first.evaluate("27-01", values, {}, {}), QStringLiteral("Material: x"));
        QCOMPARE(second.evaluate("27-01", values, {}, {}), QStringLiteral("Werkstoff: x"));
        QCOMPARE(first.evaluate("27-01", values, {}, {}), QStringLiteral("Material: x"));
    }
};

IV_TEST_CLASS(TestClassificationTexts)
#include "tst_classification_texts.moc"
