// The preview's classification section on a small class dictionary of the
// run's back end: one tab per known system in the table's order (spellings
// that differ in case and blanks are one tab), class, attribute and coded
// value texts in the page's language, units, and the tab strip.

#include "ArticleGenerator.h"
#include "ClassDictionary.h"
#include "DataStateDb.h"
#include "SkipGuard.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystemProperty_Db_Object.h"
#include "db/tables/OV_ClassSystemTranslations_Db_Object.h"
#include "db/tables/OV_ClassSystemValue_Db_Object.h"
#include "shoppreview/OV_ShopPreview.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Field numbers that the class tables filled below have in common. Higher numbers depend on the
// table: 10308 takes the language in a translation row but the code "AAA102" in a class row.
enum Common { Id = 10306, System = 10307 };

// An empty language makes a value that belongs to no language. The text is stored as given, blanks
// included, so the tests can feed untidy language codes.
OrveloItem value(const QString &text, const QString &language, int sequence)
{
    OrveloItem item;
    item.setDataDef(QStringLiteral("ClassAttribValues"));
    item.storeValue(QStringLiteral("Value"), text);
    item.storeValue(QStringLiteral("Language"), language);
    item.storeValue(QStringLiteral("Sequence"), sequence);
    return item;
}

OrveloItem attribute(const QString &id, const QString &description, const QList<OrveloItem> &values)
{
    OrveloItem item;
    item.setDataDef(QStringLiteral("ClassifiAttribs"));
    item.storeValue(QStringLiteral("AttributeId"), id);
    item.storeValue(QStringLiteral("Description"), description);
    // The child list is filed under the number of its data definition, looked up by name. The
    // model must therefore be loaded before a builder runs, which initTestCase sees to.
    item.setList(OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("ClassAttribValues"), -1), values);
    return item;
}

// The system name is stored as spelled; matching it to a known system is left to the preview,
// which is what the odd spellings below are for.
OrveloItem classification(const QString &system, const QString &groupId, const QString &description,
                          const QList<OrveloItem> &attributes)
{
    OrveloItem item;
    item.setDataDef(QStringLiteral("Classification"));
    item.storeValue(QStringLiteral("System"), system);
    item.storeValue(QStringLiteral("GroupId"), groupId);
    item.storeValue(QStringLiteral("GroupDescription"), description);
    item.setList(OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("ClassifiAttribs"), -1), attributes);
    return item;
}

// The article carries just the EAN and its classifications, enough for the section under test.
Orvelo_Artikel articleWith(const QList<OrveloItem> &classifications)
{
    Orvelo_Artikel article;
    article.setDataDef(QStringLiteral("article"));
    article.storeValue(QStringLiteral("EAN"), QStringLiteral("4000000000017"));
    article.setList(OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Classification"), -1), classifications);
    return article;
}

// The article of the tables below: a first "ECLASS 11.1" replaced by the
// later "eClass11.1", a system the database does not know, an unknown one.
Orvelo_Artikel classifiedArticle()
{
    // The attributes are out of order on purpose: the expected rows list them as COL, LEN, MAT,
    // WID. WID holds "12" twice, and it must be shown once. "breit" carries the language " de "
    // with blanks and still has to count as German.
    const QList<OrveloItem> attributes{
        attribute(QStringLiteral("WID"), QStringLiteral("Breite"),
                  {value(QStringLiteral("12"), QString(), 1), value(QStringLiteral("breit"), QStringLiteral(" de "), 2),
                   value(QStringLiteral("12,5"), QString(), 3), value(QStringLiteral("12"), QString(), 4)}),
        attribute(QStringLiteral("LEN"), QStringLiteral("Länge"), {value(QStringLiteral("100"), QString(), 1)}),
        attribute(QStringLiteral("COL"), QString(),
                  {value(QStringLiteral("rot"), QStringLiteral("DE"), 1), value(QStringLiteral("BAA123"), QString(), 2)}),
        attribute(QStringLiteral("MAT"), QStringLiteral("Material"), {value(QStringLiteral("wood"), QStringLiteral("GB"), 1)}),
    };
    // The order differs from the expected one too: 6.2 comes after 11.1 here but is the first tab.
    // "99999999", "replaced" and "hidden" are markers that would show up in the comparison if a
    // wrong entry were taken.
    return articleWith({
        classification(QStringLiteral("ECLASS 11.1"), QStringLiteral("99999999"), QStringLiteral("replaced"), {}),
        classification(QStringLiteral(" eClass11.1"), QStringLiteral("21020000"), QStringLiteral("Sägen"), attributes),
        classification(QStringLiteral("eClass 6.2"), QStringLiteral("23000000"), QString(),
                       {attribute(QStringLiteral("X1"), QString(), {value(QStringLiteral("ABC123"), QString(), 1)})}),
        classification(QStringLiteral("no such system"), QStringLiteral("1"), QStringLiteral("hidden"), {}),
    });
}

// Flattens an entry to strings, so a failed comparison names the differing line. Values are joined
// with commas, and "12,5" contains one itself: "breit,12,12,5" is three values. An empty name
// leaves two bars side by side, as in "COL||stainless steel|".
QStringList describe(const OV_ShopPreview::ClassificationEntry &entry)
{
    QStringList out{entry.systemCode + QLatin1Char('|') + entry.groupId + QLatin1Char('|') + entry.groupDescription};
    for (const OV_ShopPreview::ClassificationAttribute &a : entry.attributes)
        out << a.attributeId + QLatin1Char('|') + a.name + QLatin1Char('|') + a.values.join(QLatin1Char(','))
                + QLatin1Char('|') + a.unit;
    return out;
}

} // namespace

class TestShopPreviewClassification : public QObject
{
    Q_OBJECT
    DataStateDb m_db;
    // Rows refer to one another through the ids it gives for short names, so a translation and the
    // row pointing to it must use the same name.
    ClassDictionary m_dictionary;

    // Builds a loaded preview in one language. loadArticle comes last, after article and language
    // are set, because the classifications are read from the result it leaves. A language missing
    // from the table below would be chosen as 0.
    OV_ShopPreview preview(const Orvelo_Artikel &article, const QString &language)
    {
        OV_ShopPreview p;
        p.setArticle(article, nullptr);
        // The ids are made up for the test; the language is chosen by number, so this table is the
        // link from "de" to 1.
        const QHash<QString, int> ids{{QStringLiteral("de"), 1}, {QStringLiteral("en"), 2}, {QStringLiteral("fr"), 3}};
        p.setLanguageIds(ids);
        p.fillLanguages();
        p.chooseLanguage(ids.value(language));
        p.loadArticle();
        return p;
    }

private slots:
    void initTestCase()
    {
        QString problem = ArticleGenerator::loadModel();
        // The database is set up only after the model has loaded, so the first problem is the one
        // reported.
        if (problem.isEmpty())
            problem = m_db.setUp(QStringLiteral("shopclass"));
        IV_REQUIRE_NO_PROBLEM(problem);
        m_db.clear();
        // seed() and insert() hand back a problem text, empty on success, so a failed comparison
        // prints the reason. Only 11.1 is seeded, which leaves 6.2 a system the preview knows but
        // the database does not.
        QCOMPARE(m_dictionary.seed(QStringLiteral("ECLASS 11.1"), QStringLiteral("11.1")), QString());
        const QUuid system = m_dictionary.id("S1");
        const auto add = [](Orvelo_DB_BaseObject *table, const QList<std::pair<int, QVariant>> &values) {
            return ClassDictionary::insert(table, values);
        };
        auto *texts = OV_ClassSystemTranslations_Db_Object::instance();
        // The language is spelled "En", "EN" and "en" to show that case does not matter. There are
        // no German or French rows, so every translated text expected in those languages is one of
        // these.
        for (const auto &[name, language, text] : QList<std::tuple<const char *, const char *, const char *>>{
                 {"TSAW", "En", "Saws"}, {"TWID", "EN", "Width"}, {"TSTEEL", "en", "stainless steel"}})
            QCOMPARE(add(texts, {{Id, m_dictionary.id(name)}, {System, system}, {10308, QString::fromLatin1(language)},
                                 {10309, QString::fromLatin1(text)}}),
                     QString());
        // The article finds this class by its group id 21020000 in field 10310; field 10311 points
        // to the translation inserted above.
        QCOMPARE(add(OV_ClassSystemClasses_Db_Object::instance(),
                     {{Id, m_dictionary.id("SAW")}, {System, system}, {10308, QStringLiteral("AAA102")},
                      {10310, QStringLiteral("21020000")}, {10311, m_dictionary.id("TSAW")}, {10312, QStringLiteral("Saws")}}),
                 QString());
        // LEN gets no row here, though its unit "mm" is expected below and the article supplies
        // none: it comes with the seeded dictionary.
        QCOMPARE(add(OV_ClassSystemProperty_Db_Object::instance(),
                     {{Id, m_dictionary.id("WID")}, {System, system}, {10308, QStringLiteral("WID")},
                      {10309, ClassDictionary::code("WID")}, {10310, m_dictionary.id("TWID")}, {10311, QStringLiteral("Width")},
                      {10313, m_dictionary.id("U1")}, {10316, m_dictionary.id("REAL")}}),
                 QString());
        // The stored text "stainless" differs from the translation "stainless steel", so the
        // expected rows show that the translation wins. The code BAA123 is the value the article
        // gives for COL.
        QCOMPARE(add(OV_ClassSystemValue_Db_Object::instance(),
                     {{Id, m_dictionary.id("STEEL")}, {System, system}, {10308, QStringLiteral("BAA123")},
                      {10309, QStringLiteral("0173-1#07-BAA123")}, {10310, m_dictionary.id("TSTEEL")},
                      {10311, QStringLiteral("stainless")}}),
                 QString());
        QCOMPARE(m_db.errors, QStringList());
    }
    void cleanupTestCase() { m_db.tearDown(); }

    // Rows: "code|class|class name", then per attribute, by attribute id,
    // "id|name|values|unit".
    void sections_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("eclass62");
        QTest::addColumn<QStringList>("eclass111");
        // In German the class and attribute names are taken from the article, and a missing one
        // stays empty, as for X1 and COL. The coded value has no German text and falls back to the
        // English translation. "rot" is not expected in any language, although it is marked
        // German.
        QTest::newRow("German: stored names, German texts first")
            << "de" << QStringList{"E_CLASS_6_2|23000000|", "X1||ABC123|"}
            << QStringList{"E_CLASS_11_1|21020000|Sägen", "COL||stainless steel|", "LEN|Länge|100|mm",
                           "MAT|Material|wood|", "WID|Breite|breit,12,12,5|mm"};
        // Where no text exists the id stands in: 23000000 for the class, X1 and COL for the
        // attributes. LEN has no translation and keeps its stored "Länge". The German "breit"
        // drops out of WID.
        QTest::newRow("English: translations, else stored, else ids")
            << "en" << QStringList{"E_CLASS_6_2|23000000|23000000", "X1|X1|ABC123|"}
            << QStringList{"E_CLASS_11_1|21020000|Saws", "COL|COL|stainless steel|", "LEN|Länge|100|mm",
                           "MAT|Material|wood|", "WID|Width|12,12,5|mm"};
        // With no French texts at hand the result equals the English one. "wood", marked GB, is
        // shown in all three languages.
        QTest::newRow("French: English texts, GB values")
            << "fr" << QStringList{"E_CLASS_6_2|23000000|23000000", "X1|X1|ABC123|"}
            << QStringList{"E_CLASS_11_1|21020000|Saws", "COL|COL|stainless steel|", "LEN|Länge|100|mm",
                           "MAT|Material|wood|", "WID|Width|12,12,5|mm"};
    }
    void sections()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, eclass62);
        QFETCH(QStringList, eclass111);
        const OV_ShopPreview p = preview(classifiedArticle(), language);
        const QList<OV_ShopPreview::ClassificationEntry> &entries = p.data().classifications;
        // Four classifications go in: one is replaced and one names an unknown system, which
        // leaves two.
        QCOMPARE(entries.size(), 2);
        QCOMPARE(describe(entries.at(0)), eclass62);
        QCOMPARE(describe(entries.at(1)), eclass111);
        const QString html = p.classificationHtml();
        // Without a choice the first tab is the selected one, told by its colour; the second has
        // the grey of the others.
        QVERIFY2(html.contains(QStringLiteral("<a href=\"preview:class/0\" style=\"color:#0c3347;\">eCl@ss 6.2</a>")),
                 qPrintable(html));
        QVERIFY(html.contains(QStringLiteral("<a href=\"preview:class/1\" style=\"color:#666666;\">eCl@ss 11.1</a>")));
        // A third link would mean that the unknown system or the replaced entry had got a tab of
        // its own.
        QVERIFY(!html.contains(QStringLiteral("preview:class/2")));
        QVERIFY(p.renderPage().contains(html));
    }

    // The chosen tab stays over a reload; past the list it falls back to
    // the first. A unit "1" shows no unit; texts show literally.
    void selectionAndEscaping()
    {
        OV_ShopPreview p = preview(classifiedArticle(), QStringLiteral("de"));
        // The choice is set first and the article loaded afterwards, so the check covers a reload
        // and not just the setter.
        p.setSelectedClassification(1);
        p.loadArticle();
        QCOMPARE(p.selectedClassification(), 1);
        // The selected tab is recognised by the border of its cell, directly before the link with
        // index 1.
        QVERIFY(p.classificationHtml().contains(QStringLiteral("<td style=\"border-bottom:2px solid #0c3347;\"><a "
                                                               "href=\"preview:class/1\"")));
        QVERIFY(p.classificationHtml().contains(QStringLiteral("<b>Sägen</b>")));

        // One classification leaves index 0 alone, so the choice of 1 below lies past the list.
        // The text holds markup, an ampersand and a quote to be escaped, and "%1", which must not
        // be taken for a placeholder when the page is put together.
        p.setArticle(articleWith({classification(QStringLiteral("UNSPSC"), QStringLiteral("<b>&\"%1"),
                                                 QStringLiteral("<b>&\"%1"), {})}),
                     nullptr);
        p.setSelectedClassification(1);
        p.loadArticle();
        QCOMPARE(p.selectedClassification(), 0);
        const QString html = p.classificationHtml();
        QVERIFY2(html.contains(QStringLiteral("<b>&lt;b&gt;&amp;&quot;%1</b>")), qPrintable(html));
        QVERIFY(!html.contains(QStringLiteral("<b>&\"%1")));

        // An article without classifications gives no section at all, not an empty frame.
        p.setArticle(articleWith({}), nullptr);
        p.loadArticle();
        QCOMPARE(p.classificationHtml(), QString());
    }

    // One read of the class systems, then per classification of a known
    // system one of its class (not in German; also for the entry a later
    // one replaces), one of its properties and one of its coded values;
    // none for a system the database does not know. Counted by the server's
    // session counter through ODBC, where one statement counts once (the
    // native driver's prepared statements count more often; SQLite keeps no
    // counter).
    void readsPerClassification_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("selects");
        // One read of the systems, then one of properties and one of coded values for "
        // eClass11.1": 1 + 1 + 1 = 3. The replaced "ECLASS 11.1" has no attributes and adds
        // nothing here.
        QTest::newRow("German") << "de" << 3;
        // Each of the two 11.1 spellings adds a read of its class: 3 + 2 = 5. 6.2 is not in the
        // database and costs none.
        QTest::newRow("English") << "en" << 5;
    }
    void readsPerClassification()
    {
        QFETCH(QString, language);
        QFETCH(int, selects);
        if (m_db.fixture.backend() != BackendFixture::Odbc)
            QSKIP("statements are counted through ODBC only");
        // The counter belongs to one session, so it must be read over the same connection that the
        // preview's reads use.
        const QSqlDatabase db = OV_ClassSystemProperty_Db_Object::instance()->connection().database();
        const auto counter = [&db]() {
            QSqlQuery query(db);
            // -1 marks a failed query, since 0 is a possible count. SHOW is not itself counted as
            // a select, so reading the counter does not change the difference.
            if (!query.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_select'")) || !query.next())
                return -1;
            return query.value(1).toInt();
        };
        const int before = counter();
        QVERIFY(before >= 0);
        // Everything preview() does falls between the two readings, so a further select in any of
        // its steps would raise the count.
        const OV_ShopPreview p = preview(classifiedArticle(), language);
        // Makes sure the classifications were really built; a load that stopped early could
        // otherwise pass with few reads.
        QCOMPARE(p.data().classifications.size(), 2);
        QCOMPARE(counter() - before, selects);
    }

    // The language of a translation row counts up to its first "-".
    void translationLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        // "en-GB" is cut to "en" and matches "EN". It stands before the plain "en" row, so the
        // first match wins over the exact one, and " colour " loses its blanks.
        QTest::newRow("region cut off") << "EN" << "colour";
        QTest::newRow("other case") << "de" << "Farbe";
        // The one French row is blank and is passed over; the result is then empty, with no step
        // to another language.
        QTest::newRow("blank text skipped, none left") << "FR" << "";
    }
    void translationLanguages()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QList<OrveloItem> rows;
        for (const auto &[code, translation] : QList<std::pair<const char *, const char *>>{
                 {"en-GB", " colour "}, {"DE", "Farbe"}, {"fr", "  "}, {"en", "color"}}) {
            OrveloItem row;
            // Field 1 takes the language and field 2 the text. The call below names them the other
            // way round: text field first, then language field.
            row.setValue(1, QString::fromLatin1(code));
            row.setValue(2, QString::fromUtf8(translation));
            rows << row;
        }
        QCOMPARE(OV_ShopPreview::translationFor(rows, 2, 1, language), text);
    }
};

IV_TEST_CLASS(TestShopPreviewClassification)
#include "tst_shoppreview_classification.moc"
