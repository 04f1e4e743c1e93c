// Texts made from an article's classification: the template language of a
// rule on fixed dictionary tables, and the creator reading rules, groups,
// class names and attribute values of the small dictionary per back end.

#include "AttributeData.h"
#include "ArticleGenerator.h"
#include "ClassSystemDb.h"
#include "SkipGuard.h"
#include "TestMain.h"

#include "classsystem/OV_ClassificationTextCreator.h"
#include "classsystem/OV_Text_Generating.h"
#include "core/items/KQ_LaguageListModel.h"
#include "gui/classsystem/OV_Text_Generating_Dialog.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Text.h"
#include "db/tables/OV_KeyValue_Db_Object.h"
#include "db/tables/OV_Text_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/Orvelo_Db_Creator.h"
#include "core/items/OV_ClassSystemCreateTextRule.h"
#include "db/tables/OV_ClassSystemCreateTextRule_Db_Object.h"
#include "db/tables/OV_ClassSystemPropertiesGroups_DB_Object.h"
#include "db/tables/OV_ClassificationAttributesValues_Db_Object.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <tuple>

namespace {

using Values = QList<std::pair<QString, QString>>; // attribute code, stored value
using Rule = OV_ClassSystemCreateTextRule;

// Ids of two class systems that exist only in the static tables of Rule. They are random, so they
// do not meet the id of a seeded system.
const QUuid pumps = QUuid::createUuid();
const QUuid otherPumps = QUuid::createUuid();

// Collects the pairs by attribute code and keeps their order within a code. The same code given
// twice becomes two rows under one key: AB0002 with "red" and then "blue" renders as "red, blue".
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

// The tables are static, so all rules share them and look up their entries by class system id. A
// property has a name, a type and a unit. AB0002 is called "Material" in one system and
// "Werkstoff" in the other, which shows whose table a rule used.
void fixedTables()
{
    Rule::setPropertyTable(pumps, {{"AB0001", {"Flow rate", "Double", "m3/h"}},
                                   {"AB0002", {"Material", "String", ""}},
                                   {"AB0003", {"Width", "Integer", ""}},
                                   {"AB0004", {"Dishwasher safe", "Bool", ""}},
                                   {"AB0005", {"Length", "Double", "mm"}}});
    // WAA002 is listed without a name, so a value with this code has no text of its own to render.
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
    // Each group has its number, a name and a template of its own. With AB0003 = 40, group 2 gives
    // "Width " followed by "40 mm"; the "mm" is literal text of the group, since AB0003 has no
    // unit.
    rule.groups = {{2, {2, "Width ", "[AB0003] mm"}}, {3, {3, "", "[AB0003][\", \"+AB0001]"}}};
    return rule;
}

} // namespace

// Tests the way from stored attribute values to stored texts in steps: a rule rendering its
// template from static tables, the creator finding rule and values in the database, the generator
// writing the result, and the dialog that starts it. Tests on the database call seedDictionary()
// first, because addRule() needs the id of the seeded class. Both the tables and the static data
// of Rule outlive a test, so init() resets both.
class TestClassificationTexts : public QObject
{
    Q_OBJECT
    ClassSystemDb db;
    QString problem;
    QList<int> languages; // German, English

    // Returns the error text of the insert, empty on success. The tests pair type 100 with
    // LANGTEXT, 101 with UEBERSCHRIFT and 102 with KURZTEXT.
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
        // The attributes hang on the classification whose id is filled in here, not on the article
        // itself. A failure is only logged, and the caller still gets an id.
        const QString error = AttributeData::addArticle(db, id, &classification);
        if (!error.isEmpty())
            qWarning("%s", qPrintable(error));
        for (const auto &[code, value] : values)
            AttributeData::addAttribute(classification, code, {{language, value}});
        return id;
    }

    // An unknown name gives -1, which generating() rules out before it relies on the numbers.
    int textType(const char *name) { return OV_KeyValue_Db_Object::keysByValue("TextTypes").value(name, -1); }
    int mediaGroup() { return OV_KeyValue_Db_Object::keysByValue("TextGroups").value("MEDIENTEXTE", -1); }
    // Stores a text in the first language. A negative group stands for the media text group, so
    // only a test about another group has to name one.
    QString addText(const QUuid &articleId, int type, const QString &text, const QString &state, int group = -1)
    {
        Orvelo_Text row;
        row.setArticleId(articleId);
        row.setLanguageId(languages.value(0));
        row.setTextGroupId(group < 0 ? mediaGroup() : group);
        row.setTextTypeId(type);
        row.setText(text);
        row.setValue(Orvelo_Text::FieldTextCreationState, state);
        // Works on a clone, so the connection is set on a private object and not on the table
        // instance that other code shares.
        std::unique_ptr<OV_Text_Db_Object> table(static_cast<OV_Text_Db_Object *>(OV_Text_Db_Object::instance()->clone()));
        table->setConnection(db.connection);
        return table->insert({row}) ? QString() : table->lastError();
    }
    // "text|state" of the article's rows of a type in German, sorted.
    QStringList storedTexts(const QUuid &articleId, int type)
    {
        QSqlQuery query(db.connection.database());
        // Reads the table with plain SQL, so the check does not depend on the table classes that
        // wrote the rows. Names are quoted by the dialect of the back end, and the three values
        // are bound in the order of the question marks.
        query.prepare(QStringLiteral("SELECT ") + quoted("Text") + ", " + quoted("TextCreationState") + " FROM "
                      + db.sqlTable("Texts") + " WHERE " + quoted("ArticleId") + " = ? AND " + quoted("TextTypeId")
                      + " = ? AND " + quoted("LanguageId") + " = ?");
        query.addBindValue(db.sqlValue(articleId));
        query.addBindValue(type);
        query.addBindValue(languages.value(0));
        QStringList rows;
        // A failed query puts its error text into the list, so the comparison in the test fails
        // and shows the reason.
        if (!query.exec())
            rows << query.lastError().text();
        while (query.next())
            rows << query.value(0).toString() + "|" + query.value(1).toString();
        rows.sort();
        return rows;
    }
    QString quoted(const char *name) { return db.fixture.dialect().quote(QLatin1String(name)); }
    // Each article comes back once even when its id is given twice: four ids with one repeated
    // give three articles.
    QList<Orvelo_Artikel> loaded(const QList<QUuid> &ids)
    {
        QList<Orvelo_Artikel> articles;
        auto *table = Orvelo_Artikel_Db_Object::instance();
        if (!table->selectByIds(ids, articles, true))
            qWarning("articles: %s", qPrintable(table->lastError()));
        return articles;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("cltexts"));
        // The languages need a working connection, so they are read only after a clean set-up. The
        // call can report a problem of its own, which then holds back the tests as well.
        if (problem.isEmpty())
            languages = ArticleGenerator::textLanguages(db.connection, &problem);
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
        for (const char *table : {"sys_class_system_createtext_rules", "sys_class_system_tbr_group"})
            BackendFixture::exec(db.connection.database(), QStringLiteral("DELETE FROM ") + db.sqlTable(table));
        // The order matters: clearing after fixedTables() would remove the entries that evaluate()
        // looks up.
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
        // The quoted text in a token is its separator, written ahead of the value, and a plus sign
        // adds the property name. With AB0001 = 12 the second token gives ", " + "Flow rate: " +
        // "12 m3/h"; WAA001 is replaced by its name "stainless steel".
        const QString pump = QStringLiteral("Pump [CLASSNAME][\", \"+AB0001][\", \"AB0002]");
        QTest::newRow("class name, + and plain tokens, units, value name")
            << pump << Values{{"AB0001", "12"}, {"AB0002", "WAA001"}} << ""
            << "Pump Centrifugal pump, Flow rate: 12 m3/h, stainless steel";
        QTest::newRow("a token without values drops its separator")
            << pump << Values{{"AB0002", "WAA001"}} << "" << "Pump Centrifugal pump, stainless steel";
        QTest::newRow("no brackets: the text as it is") << "Pump 40% off" << Values{{"AB0002", "x"}} << ""
                                                        << "Pump 40% off";
        // A Bool does not show its value. CAA016 renders the name of the property; another code
        // renders nothing, and the separator goes with it. Two stored values render nothing
        // either, even if both are CAA016.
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
        // One filled reference is enough to keep a group. AB0003 is empty and disappears, but the
        // separator inside the group is still written, because text already stands before it:
        // "Pump", " / ", ", ", "Flow rate: 5 m3/h".
        QTest::newRow("group with one of two references filled stays")
            << "Pump[\" / \"group.3]" << Values{{"AB0001", "5"}} << "" << "Pump / , Flow rate: 5 m3/h";
        // "||" splits one stored value into parts. Nothing stands before the first token, so its
        // separator is left out, between the parts as well: "10" and "20" become "1020". The
        // second token has text before it and gets its ", ".
        QTest::newRow("empty lead-in: parts of one token without separator")
            << "[\", \"AB0003][\", \"AB0002]" << Values{{"AB0003", "10||20"}, {"AB0002", "x"}} << "" << "1020, x";
        // Values must not be read as placeholders. In a chain of QString::arg() calls, a "%2"
        // brought in by the first value would be replaced by the second one, giving "7 7".
        QTest::newRow("%2 in a value stays text")
            << "[AB0002] [AB0003]" << Values{{"AB0002", "%2"}, {"AB0003", "7"}} << "" << "%2 7";
        QTest::newRow("%1 in literal text stays text")
            << "Code %1 [AB0003]" << Values{{"AB0003", "7"}} << "" << "Code %1 7";
        QTest::newRow("unclosed [ is literal text once")
            << "Pump [AB0002" << Values{{"AB0002", "x"}} << "" << "Pump [AB0002";
        QTest::newRow("unclosed [ after a token")
            << "[AB0002] and [AB0003" << Values{{"AB0002", "x"}, {"AB0003", "7"}} << "" << "x and [AB0003";
        // A lone percent sign does not count as text before the token, so the separator is left
        // out: "%x" and not "%, x".
        QTest::newRow("literal percent shortens the lead-in")
            << "%[\", \"AB0002]" << Values{{"AB0002", "x"}} << "" << "%x";
        // Unlike an attribute without values, an empty headline does not take its separator along.
        QTest::newRow("empty headline keeps the separator")
            << "Pump[\" - \"HEADLINE]" << Values{{"AB0002", "x"}} << "" << "Pump - ";
        QTest::newRow("headline first, no separator") << "[\"; \"HEADLINE]: [AB0002]" << Values{{"AB0002", "x"}}
                                                      << "Big" << "Big: x";
        // Each part of a + token repeats separator, name and unit. "3||" has the parts "3" and "",
        // so the second one still gives ", Length: " and " mm", with two blanks where the value
        // would stand.
        QTest::newRow("empty part of a + token")
            << "A[\", \"+AB0005]" << Values{{"AB0005", "3||"}} << "" << "A, Length: 3 mm, Length:  mm";
        // The code is known but has no name, so only the unit remains, and the separator is left
        // out as well.
        QTest::newRow("value code without name: only the unit")
            << "X[\", \"AB0005]" << Values{{"AB0005", "WAA002"}} << "" << "X mm";
        // Several rows of one attribute are joined with a comma even though the token names no
        // separator; parts made by "||" are not.
        QTest::newRow("several rows join with comma") << "[AB0002]" << Values{{"AB0002", "red"}, {"AB0002", "blue"}}
                                                      << "" << "red, blue";
        QTest::newRow("# is a plain code") << "[#AB0002]" << Values{{"AB0002", "WAA001"}} << "" << "stainless steel";
        // The blank makes the body differ from the keyword, so it is looked up as an attribute
        // code. There is no such attribute, and the headline "Big" is not used.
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
        // Applied to the rendered value: "steel" comes out as "Stahl", while texts that are not in
        // the table stay as they are.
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
        // Traced through the rule: WAA001 gives its name "red", the + token gives ", Length: 12
        // mm", and YN with CAA016 gives "; " and the property name "Hazardous".
        QTest::newRow("rule of the class: value name, unit, Bool")
            << "ECLASS" << "LANGTEXT" << 0 << "DE" << "" << "red, Length: 12 mm; Hazardous";
        QTest::newRow("group read for system and language")
            << "ECLASS" << "KURZTEXT" << 0 << "DE" << "" << "Drill, Size 12 mm";
        QTest::newRow("headline passed through") << "ECLASS" << "UEBERSCHRIFT" << 0 << "DE" << "Big" << "Big!";
        QTest::newRow("second language reads its own rules")
            << "ECLASS" << "LANGTEXT" << 1 << "EN" << "" << "English Length: 12 mm";
        QTest::newRow("unknown text type") << "ECLASS" << "TITLE" << 0 << "DE" << "" << "";
        QTest::newRow("unknown class system") << "NOSUCH" << "LANGTEXT" << 0 << "DE" << "" << "";
        // The German rule exists, but the article has only English values. Without values nothing
        // is rendered, not even the literal text of a template.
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
        // All four rules are there for each data row, so the creator has to choose by type and
        // language. Inside the loop "type" is the number of the rule and hides the fetched text of
        // the same name, which createText() gets further down.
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
        // The third case uses an id that is not in the language list, so that no rule or value
        // language can be found for it.
        const int languageId = language == 0 ? german : language == 1 ? english : 999999;
        QCOMPARE(creator.createText(system, type, id, languageId, headline), expected);
    }

    void generating_data()
    {
        QTest::addColumn<QString>("state"); // of a stored long text; "-" none
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<bool>("otherGroup");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QStringList>("expected");
        // Comes from the template in generating(): the stored heading "Drill", the literal ": ",
        // then the separator "; " and "Length: 12 mm". The separator appears because text stands
        // before the token.
        const QString made = QStringLiteral("Drill: ; Length: 12 mm|AutoCreated");
        QTest::newRow("no text yet") << "-" << "" << false << false << QStringList{made};
        QTest::newRow("user text kept") << "UserCreated" << "mine" << false << false
                                        << QStringList{"mine|UserCreated"};
        QTest::newRow("empty state counts as user") << "" << "mine" << false << false << QStringList{"mine|NotDefined"};
        // A state that is not known is read back as "NotDefined". The text may be someone's own
        // work, so it is kept unless overwriting is allowed.
        QTest::newRow("unknown state counts as user") << "Imported" << "mine" << false << false
                                                      << QStringList{"mine|NotDefined"};
        QTest::newRow("user text overwritten when allowed") << "UserCreated" << "mine" << false << true
                                                            << QStringList{made};
        QTest::newRow("auto text regenerated") << "AutoCreated" << "old" << false << false << QStringList{made};
        QTest::newRow("translated text regenerated") << "AutoTranslated" << "old" << false << false
                                                     << QStringList{made};
        QTest::newRow("empty user text does not protect") << "UserCreated" << "" << false << false
                                                          << QStringList{made};
        // Only a text in the generator's own text group is replaced. A text of the same type in
        // another group stays, and the new row is written beside it.
        QTest::newRow("auto text of another group: new row beside it")
            << "AutoCreated" << "old" << true << false << QStringList{made, "old|AutoCreated"};
    }
    void generating()
    {
        QFETCH(QString, state);
        QFETCH(QString, storedText);
        QFETCH(bool, otherGroup);
        QFETCH(bool, overwrite);
        QFETCH(QStringList, expected);
        QString error = db.seedDictionary(QStringLiteral("10.1"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(addRule("K", 100, languages.value(0), "[HEADLINE]: [\"; \"+0173-1#02-LEN]").isEmpty());
        const QUuid id = article({{db.code("LEN"), "12"}});
        QVERIFY(mediaGroup() > 0 && textType("LANGTEXT") > 0);
        // The heading is not passed to generateTexts(); the generator takes it from this stored
        // text and puts it in for HEADLINE.
        QVERIFY(addText(id, textType("UEBERSCHRIFT"), "Drill", "UserCreated").isEmpty());
        if (state != QLatin1String("-")) {
            error = addText(id, textType("LANGTEXT"), storedText, state, otherGroup ? OV_KeyValue_Db_Object::keysByValue("TextGroups").value("ARTIKELTEXTE", -1) : -1);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        const QList<Orvelo_Artikel> articles = loaded({id});
        QCOMPARE(articles.size(), 1);

        OV_Text_Generating generating;
        generating.setConnection(db.connection);
        // QSignalSpy connects directly, so the worker thread fills it while emitting. The entries
        // are there once waitForFinished() returns, without an event loop running.
        QSignalSpy done(&generating, &OV_Text_Generating::done);
        QSignalSpy progress(&generating, &OV_Text_Generating::progress_Value);
        // On a worker thread, as the dialog runs it.
        QtConcurrent::run([&] { generating.generateTexts(articles, overwrite, "ECLASS", languages.value(0), "LANGTEXT"); })
            .waitForFinished();
        QCOMPARE(done.size(), 1);
        QVERIFY2(done.at(0).at(0).toBool(), qPrintable(done.at(0).at(1).toString()));
        QCOMPARE(progress.size(), 1);
        QCOMPARE(storedTexts(id, textType("LANGTEXT")), expected);
    }

    void generatingManyArticlesWritesTogetherOrNothing()
    {
        QString error = db.seedDictionary(QStringLiteral("10.1"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(addRule("K", 102, languages.value(0), "Short [0173-1#02-LEN]").isEmpty());
        const QUuid first = article({{db.code("LEN"), "1"}});
        const QUuid second = article({{db.code("LEN"), "2"}});
        const QUuid bare = article({});
        // The repeated id is dropped on loading, so "first" is not generated twice.
        const QList<Orvelo_Artikel> articles = loaded({first, second, bare, first});
        QCOMPARE(articles.size(), 3);
        const int shortText = textType("KURZTEXT");

        {
            OV_Text_Generating cancelled;
            cancelled.setConnection(db.connection);
            QSignalSpy done(&cancelled, &OV_Text_Generating::done);
            // Sender and receiver live on one thread, so cancel() is called inside the first
            // progress signal. The article list is doubled to leave work to do after that point.
            connect(&cancelled, &OV_Text_Generating::progress_Value, &cancelled, &OV_Text_Generating::cancel);
            cancelled.generateTexts(articles + articles, false, "ECLASS", languages.value(0), "KURZTEXT");
            QCOMPARE(done.size(), 1);
            QVERIFY(!done.at(0).at(0).toBool());
            // Texts made before the cancel are not stored either, as the rows are written together
            // at the end of a run.
            QCOMPARE(storedTexts(first, shortText), QStringList());
        }
        OV_Text_Generating generating;
        generating.setConnection(db.connection);
        QSignalSpy max(&generating, &OV_Text_Generating::max_Value);
        QSignalSpy done(&generating, &OV_Text_Generating::done);
        generating.generateTexts(articles, false, "ECLASS", languages.value(0), "KURZTEXT");
        QCOMPARE(max.size(), 1);
        // The article without values counts towards the maximum as well, so the progress bar can
        // reach its end.
        QCOMPARE(max.at(0).at(0).toInt(), 3);
        QVERIFY(done.at(0).at(0).toBool());
        QCOMPARE(storedTexts(first, shortText), QStringList{"Short 1 mm|AutoCreated"});
        QCOMPARE(storedTexts(second, shortText), QStringList{"Short 2 mm|AutoCreated"});
        // Without any values there is no text, so no row with just the literal "Short " is
        // written.
        QCOMPARE(storedTexts(bare, shortText), QStringList());

    }

    void generatingUnknownTypeOrNoArticles()
    {
        OV_Text_Generating generating;
        generating.setConnection(db.connection);
        QSignalSpy done(&generating, &OV_Text_Generating::done);
        QSignalSpy max(&generating, &OV_Text_Generating::max_Value);
        // An empty list is a successful run: done still comes once, with true, so a caller waiting
        // for it is released, and the maximum is 0.
        generating.generateTexts({}, false, "ECLASS", languages.value(0), "LANGTEXT");
        QCOMPARE(done.size(), 1);
        QVERIFY(done.at(0).at(0).toBool());
        QCOMPARE(max.at(0).at(0).toInt(), 0);
    }

    // The bulk dialog: no language refuses to start; a run shows the full
    // bar and "Close", and the texts are stored.
    void generatingDialog()
    {
        QString error = db.seedDictionary(QStringLiteral("10.1"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(addRule("K", 102, languages.value(0), "Short [0173-1#02-LEN]").isEmpty());
        const QUuid id = article({{db.code("LEN"), "7"}});
        OV_Text_Generating_Dialog dialog(loaded({id}), "ECLASS", false, nullptr, "KURZTEXT");
        auto *start = dialog.findChild<QPushButton *>("pB_Start");
        auto *close = dialog.findChild<QPushButton *>("pB_Cancel");
        auto *bar = dialog.findChild<QProgressBar *>();
        QVERIFY(start && close && bar);

        QStandardItemModel none;
        dialog.setLanguageModel(&none);
        QStringList boxes;
        QTimer answer;
        // click() does not return while the message box is open, because a modal box runs an event
        // loop of its own. The timer fires inside that loop, notes title and text, and closes the
        // box; without it the test would hang.
        connect(&answer, &QTimer::timeout, this, [&boxes] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxes << box->windowTitle() + "|" + box->text();
                box->done(QMessageBox::Ok);
            }
        });
        answer.start(10);
        start->click();
        answer.stop();
        QCOMPARE(boxes, QStringList{"Select a language|Please select a Language to continue!"});
        // The dialog has not been shown, so isVisible() would be false for its children in any
        // case. isVisibleTo() tells whether the button itself was hidden.
        QVERIFY(start->isVisibleTo(&dialog));

        QStandardItemModel german;
        auto *row = new QStandardItem("de");
        // The language is identified by the id stored under this role; the text "de" is only what
        // the box shows.
        row->setData(languages.value(0), KQ_LaguageListModel::RoleLanguageId);
        german.appendRow(row);
        dialog.setLanguageModel(&german);
        QCOMPARE(dialog.languageId(), languages.value(0));
        start->click();
        QVERIFY(!start->isVisibleTo(&dialog));
        // The run goes on after click() has returned. The macro keeps events flowing until the
        // button text changes, so the checks after it see a finished run.
        QTRY_COMPARE(close->text(), QStringLiteral("Close"));
        QVERIFY2(dialog.outcome().ok(), qPrintable(dialog.outcome().errorMessage()));
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(bar->maximum(), 1);
        QCOMPARE(storedTexts(id, textType("KURZTEXT")), QStringList{"Short 7 mm|AutoCreated"});
        // Saves a picture of the dialog only when the environment names a folder for it; the
        // checks above do not need the window to be shown.
        if (!qEnvironmentVariableIsEmpty("IV_SHOT_DIR")) {
            dialog.show();
            QTest::qWait(1500); // the smooth bar catches up
            QVERIFY(dialog.grab().save(qEnvironmentVariable("IV_SHOT_DIR") + QStringLiteral("/text-generating-dialog.png")));
        }
    }

    // The dictionary is read once per creator: groups and rules removed
    // after the first text still serve the next article.
    void creatorReadsTheDictionaryOnce()
    {
        QString error = db.seedDictionary(QStringLiteral("10.1"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(addRule("K", 102, languages.value(0), "Drill[\", \"group.7]").isEmpty());
        error = db.insert(OV_ClassSystemPropertiesGroups_DB_Object::instance(),
                          {{10306, 7}, {10307, "DE"}, {10310, "ECLASS"}, {10308, "Size "},
                           {10309, "[0173-1#02-LEN]"}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QUuid first = article({{db.code("LEN"), "12"}});
        // The second article is first rendered after the rows are deleted, so its text can only
        // come from the rule and group kept in the creator, not from a remembered result.
        const QUuid second = article({{db.code("LEN"), "3"}});
        OV_ClassificationTextCreator creator;
        QCOMPARE(creator.createText("ECLASS", "KURZTEXT", first, languages.value(0), {}), QStringLiteral("Drill, Size 12 mm"));
        for (const char *table : {"sys_class_system_createtext_rules", "sys_class_system_tbr_group"})
            BackendFixture::exec(db.connection.database(), QStringLiteral("DELETE FROM ") + db.sqlTable(table));
        QCOMPARE(creator.createText("ECLASS", "KURZTEXT", second, languages.value(0), {}), QStringLiteral("Drill, Size 3 mm"));
        // A new creator reads again and finds nothing.
        OV_ClassificationTextCreator fresh;
        QCOMPARE(fresh.createText("ECLASS", "KURZTEXT", second, languages.value(0), {}), QString());
    }

    void twoClassSystemsRenderTheirOwnNames()
    {
        const Rule::AttributeValues values = attributeValues({{"AB0002", "x"}});
        Rule first = templateRule("[+AB0002]");
        Rule second = templateRule("[+AB0002]", otherPumps);
        QCOMPARE(first.evaluate("27-01", values, {}, {}), QStringLiteral("Material: x"));
        QCOMPARE(second.evaluate("27-01", values, {}, {}), QStringLiteral("Werkstoff: x"));
        // Evaluates the first rule again after the second, to show that the names of the other
        // system have not stuck to the shared data.
        QCOMPARE(first.evaluate("27-01", values, {}, {}), QStringLiteral("Material: x"));
    }

    // Last: it drops the text table and makes it again.
    void generatingReportsAFailedWrite()
    {
        QString error = db.seedDictionary(QStringLiteral("10.1"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(addRule("K", 102, languages.value(0), "Short [0173-1#02-LEN]").isEmpty());
        // Loaded before the table is dropped, so the only thing that can fail in the run is its
        // access to the texts.
        const QList<Orvelo_Artikel> articles = loaded({article({{db.code("LEN"), "1"}})});
        // This object describes the table to the creator, which needs it to build the table again
        // after the drop.
        std::unique_ptr<OV_Text_Db_Object> texts(static_cast<OV_Text_Db_Object *>(OV_Text_Db_Object::instance()->clone()));
        texts->setConnection(db.connection);
        QVERIFY(BackendFixture::exec(db.connection.database(), QStringLiteral("DROP TABLE ") + db.sqlTable("Texts")).isEmpty());
        OV_Text_Generating failing;
        failing.setConnection(db.connection);
        QSignalSpy done(&failing, &OV_Text_Generating::done);
        failing.generateTexts(articles, false, "ECLASS", languages.value(0), "KURZTEXT");
        // The table is made again before the results are checked. A failing check leaves the
        // function, and the clean-up would then run without the table.
        Orvelo_Db_Creator creator(db.connection);
        QVERIFY2(creator.createTableIfMissing(texts.get()), qPrintable(creator.lastError()));
        QCOMPARE(done.size(), 1);
        QVERIFY(!done.at(0).at(0).toBool());
        // Next to the false result, done has to carry an error text that can be shown to the user.
        QVERIFY(!done.at(0).at(1).toString().isEmpty());
    }
};

IV_TEST_CLASS(TestClassificationTexts)
#include "tst_classification_texts.moc"
