// Languages and countries on the run's back end: the built-in country list,
// seeding of empty tables by the first lookup, and the code lookups with
// their process-wide caches (filled once: the tests run in this order).

#include "TablesFixture.h"
#include "TestMain.h"

#include "core/items/KQ_LaguageListModel.h"
#include "db/tables/OV_Country_Db_Object.h"
#include "db/tables/OV_Language_Db_Object.h"

#include <QSet>
#include <QTest>

// Runs the language and country lookups against test tables and checks what they write and what
// they remember. Tables are emptied before each test, but the caches behind the static lookups
// live as long as the process, so each lookup can show its seeding only once. For that reason the
// tests before countryLookup() and languageLookup() do not call those lookups. A test that needs
// stored rows after a lookup has run must insert them itself, because a filled cache does not seed
// again.
class TestLanguageTables : public QObject
{
    Q_OBJECT
    TablesFixture tables;
    QString problem;

    // The static lookups take no table object, so the tests use the shared instances instead of
    // members. Rows written by a lookup then land in the tables that the fixture counts and
    // empties.
    static OV_Country_Db_Object *countries() { return OV_Country_Db_Object::instance(); }
    static OV_Language_Db_Object *languages() { return OV_Language_Db_Object::instance(); }
    // Sets the id, the two-letter code and the name; other columns stay unset.
    static OV_CountryObject country(int id, const QString &iso2, const QString &name)
    {
        OV_CountryObject row;
        row.setValue(OV_CountryObject::FieldId, id);
        row.setValue(OV_CountryObject::FieldIso2, iso2);
        row.setValue(OV_CountryObject::FieldCountryName, name);
        return row;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = tables.setUp(QStringLiteral("tablesA_language"), {languages(), countries()});
    }
    void init()
    {
        IV_REQUIRE_TABLES(problem);
        tables.clear();
    }
    void cleanupTestCase() { tables.tearDown(); }

    // 261 countries with the Ids 1 to 262 but 64; the header is no row.
    void builtinCountries()
    {
        const QList<OV_CountryObject> rows = OV_Country_Db_Object::builtinCountries();
        QCOMPARE(rows.size(), 261);
        // Codes serve as keys so that single countries can be picked out below; the ids are
        // gathered separately to check the numbering.
        QHash<QString, OV_CountryObject> byCode;
        QSet<int> ids;
        for (const OV_CountryObject &row : rows) {
            byCode.insert(row.value(OV_CountryObject::FieldIso2).toString(), row);
            ids.insert(row.value(OV_CountryObject::FieldId).toInt());
            QVERIFY(row.value(OV_CountryObject::FieldIso3).toString().isEmpty());
        }
        QSet<int> expected;
        // Gives 262 - 1 = 261 ids. As the list has 261 rows as well, equal sets also prove that no
        // id occurs twice.
        for (int id = 1; id <= 262; ++id) {
            if (id != 64)
                expected.insert(id);
        }
        QCOMPARE(ids, expected);
        // "Code" is the column title of the list; finding it as a key would mean that the header
        // had been read as a country.
        QVERIFY(!byCode.contains(QStringLiteral("Code")));
        QCOMPARE(byCode.value(QStringLiteral("DE")).value(OV_CountryObject::FieldId).toInt(), 157);
        QCOMPARE(byCode.value(QStringLiteral("AT")).value(OV_CountryObject::FieldCountryName).toString(),
                 QStringLiteral("Österreich"));
        QCOMPARE(byCode.value(QStringLiteral("EU")).value(OV_CountryObject::FieldCountryName).toString(),
                 QStringLiteral("Europäische Union (EAN-Code)"));
        QCOMPARE(byCode.value(QStringLiteral("GLOBAL")).value(OV_CountryObject::FieldId).toInt(), 243);
        QCOMPARE(byCode.value(QStringLiteral("ROW")).value(OV_CountryObject::FieldId).toInt(), 262);
    }

    // Writing the list over a table that holds some of it updates those rows
    // by Id and leaves the others alone.
    void seedOverPartList()
    {
        // Id 157 is Germany in the built-in list, so this row must be overwritten rather than
        // joined by a second one.
        QVERIFY(countries()->insert({country(157, QStringLiteral("DE"), QStringLiteral("old name"))}));
        QVERIFY2(countries()->insertOrUpdate(OV_Country_Db_Object::builtinCountries()),
                 qPrintable(countries()->lastError()));
        // The stored row is one of the 261; a second row for the same country would make it 262.
        QCOMPARE(tables.count(QStringLiteral("CountryList")), 261);
        QCOMPARE(tables.count(QStringLiteral("CountryList"),
                              QStringLiteral(" WHERE ") + tables.quote(QStringLiteral("CountryName")) + QStringLiteral(" = ?"),
                              {QStringLiteral("Deutschland")}),
                 1);
    }

    // The first lookup seeds the empty table and fills the cache; codes
    // match exactly; later rows are not seen.
    void countryLookup()
    {
        // The table is empty at this point, so the right id can only come from the built-in list
        // that the call writes first.
        QCOMPARE(OV_Country_Db_Object::countryIdForCode(QStringLiteral("DE")), 157);
        QCOMPARE(tables.count(QStringLiteral("CountryList")), 261);
        // An unknown code gives 0. The code "de" does so too, although "DE" is known, because case
        // counts here. Codes longer than two letters are found like the others.
        const QList<std::pair<QString, int>> cases{{QStringLiteral("de"), 0},      {QStringLiteral("ROW"), 262},
                                                   {QStringLiteral("GLOBAL"), 243}, {QStringLiteral("CH"), 30},
                                                   {QString(), 0},                  {QStringLiteral("XX"), 0}};
        for (const auto &c : cases)
            QCOMPARE(OV_Country_Db_Object::countryIdForCode(c.first), c.second);
        // Reads the table and not the cache, to show that a code of six letters was stored in
        // full.
        const QList<OV_CountryObject> stored = countries()->select({});
        QVERIFY(std::any_of(stored.cbegin(), stored.cend(), [](const OV_CountryObject &row) {
            return row.value(OV_CountryObject::FieldIso2).toString() == QLatin1String("GLOBAL");
        }));

        // Id 300 lies outside the built-in ids, so the insert succeeds, yet the lookup still
        // answers from the cache filled above.
        QVERIFY(countries()->insertItem(country(300, QStringLiteral("QQ"), QStringLiteral("later"))));
        QCOMPARE(OV_Country_Db_Object::countryIdForCode(QStringLiteral("QQ")), 0);
    }

    // The first lookup seeds the empty table from the built-in list; codes
    // match ignoring case; later rows are not seen.
    void languageLookup()
    {
        const QList<KQ_Language> builtin = KQ_LaguageListModel::loadLanguages();
        QVERIFY(!builtin.isEmpty());
        // The built-in list is the source of the seeding, so its size is what the table must hold
        // after this call.
        const int german = OV_Language_Db_Object::languageIdForCode(QStringLiteral("DE"));
        QCOMPARE(german, 234);
        QCOMPARE(tables.count(QStringLiteral("LanguageList")), builtin.size());
        for (const QString &code : {QStringLiteral("de"), QStringLiteral("De")})
            QCOMPARE(OV_Language_Db_Object::languageIdForCode(code), german);
        // An unknown or empty code gives -1 here, while the country lookup gives 0; callers must
        // not mix the two.
        QCOMPARE(OV_Language_Db_Object::languageIdForCode(QString()), -1);
        QCOMPARE(OV_Language_Db_Object::languageIdForCode(QStringLiteral("no-such")), -1);

        const QList<KQ_Language> stored = languages()->select({}, OV_Language_Db_Object::WhereIdAndIso);
        QCOMPARE(stored.size(), builtin.size());
        KQ_Language later;
        // Neither lookup above has asked for this code, so the -1 below comes from a cache that
        // was filled as a whole and not from a remembered miss.
        later.setId(9999);
        later.setIso(QStringLiteral("zz"));
        QVERIFY2(languages()->insertItem(later), qPrintable(languages()->lastError()));
        QCOMPARE(OV_Language_Db_Object::languageIdForCode(QStringLiteral("zz")), -1);
    }

    // The language lists of the programs read every column: active flag,
    // code and names, ordered by Id.
    void allLanguagesCarryEveryColumn()
    {
        // The higher id is inserted first, so the order of the result cannot come from the order
        // of insertion.
        KQ_Language british;
        british.setId(199);
        british.setActive(true);
        british.setIso(QStringLiteral("en-GB"));
        british.setName(QStringLiteral("English"));
        // The flag lies outside the 16-bit range of Unicode and takes four bytes per character in
        // UTF-8, which tests that the column keeps such text.
        british.setNativeLanguageName(QStringLiteral("British English 🇬🇧"));
        british.setCountry(QStringLiteral("United Kingdom"));
        KQ_Language german;
        german.setId(77);
        german.setActive(false);
        german.setIso(QStringLiteral("de"));
        german.setCode(QStringLiteral("DE"));
        german.setNativeLanguageName(QStringLiteral("Deutsch"));
        german.setNativeCountry(QStringLiteral("Österreich"));
        for (const KQ_Language &row : {british, german})
            QVERIFY2(languages()->insertItem(row), qPrintable(languages()->lastError()));

        const QList<KQ_Language> rows = languages()->allLanguages();
        // The languages seeded by the previous test were cleared by init(), and allLanguages()
        // reads just these two without seeding more.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).id(), 77);
        QCOMPARE(rows.at(0).isActive(), false);
        QCOMPARE(rows.at(0).code(), QStringLiteral("DE"));
        // The text is made of the language code in Iso and the native name; this row has no plain
        // name at all.
        QCOMPARE(rows.at(0).displayText(), QStringLiteral("de Deutsch"));
        QCOMPARE(rows.at(0).nativeCountry(), QStringLiteral("Österreich"));
        QCOMPARE(rows.at(1).id(), 199);
        QCOMPARE(rows.at(1).isActive(), true);
        // Here a plain name is set too, but the native name is the one shown.
        QCOMPARE(rows.at(1).displayText(), QStringLiteral("en-GB British English 🇬🇧"));
        QCOMPARE(rows.at(1).name(), QStringLiteral("English"));
        QCOMPARE(rows.at(1).country(), QStringLiteral("United Kingdom"));
    }
};

IV_TEST_CLASS(TestLanguageTables)
#include "tst_language_tables.moc"
