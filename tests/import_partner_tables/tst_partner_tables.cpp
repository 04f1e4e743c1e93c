// The partner import's built-in tables: the language list and its order,
// the import languages a mapping file gives, the ECLASS release taken, the
// element paths of article fields, media titles and the code tables.
#include "TestMain.h"

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Artikel.h"
#include "import/partner/CorvanaImportTables.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {
namespace partnertables {

// The text takes the same two steps for all tests: JSON to CorvanaMapping, then the mapping to the
// tables. With "{}" the mapping is empty and the built-in tables show. Without a manager there is
// no article definition, so the element paths get no field ids.
CorvanaImportTables fromJson(const QByteArray &json, const OV_DataObjectManager *manager = nullptr)
{
    return CorvanaImportTables::build(CorvanaMapping::fromDocument(QJsonDocument::fromJson(json).object()), manager);
}

// The argument is the text of a JSON array, put in unchanged. It has to be valid: a parse error
// would give an empty mapping and with it the built-in languages.
CorvanaImportTables withLanguages(const QByteArray &languages)
{
    return fromJson(R"({"ImportLanguages":{"Languages":)" + languages + "}}");
}

// "CODE=position" for every code, in list order.
QString orderText(const CorvanaImportTables &tables)
{
    QStringList parts;
    // value() gives 0 for a code without a position. Positions start at 1, so a code missing from
    // the order would show as "=0" and fail the comparison.
    for (const QString &code : tables.languageCodes)
        parts.append(code + QLatin1Char('=') + QString::number(tables.languageOrder.value(code)));
    return parts.join(QLatin1Char(','));
}

// Both bounds are needed to find a row, because ranges overlap and may share an end, such as
// 4300-4499 and 4400-4499. The pointer leads into the list of the given tables, so the caller has
// to keep them in a variable for as long as it uses the result.
const CorvanaMediaTitleRange *titleRange(const CorvanaImportTables &tables, int from, int to)
{
    for (const CorvanaMediaTitleRange &range : tables.mediaTitles)
        if (range.from == from && range.to == to)
            return &range;
    return nullptr;
}

} // namespace partnertables
} // namespace

class PartnerTablesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir programFolder;

private Q_SLOTS:
    // The manager with the program's own definitions.
    void initTestCase()
    {
        // Qt Test calls this once before the tests, and a failure here keeps them from running.
        // The manager is a shared instance, so it is reset first; the folder and the article
        // fields are set before load(), and elementPaths() later fetches the same instance.
        OV_DataObjectManager *manager = OV_DataObjectManager::instance();
        manager->reset();
        manager->setProgramFolder(programFolder.path());
        Orvelo_Artikel::registerArticleFields();
        QVERIFY(manager->load());
    }

    void builtinLanguages()
    {
        // A mapping without import languages falls back to the built-in list.
        const CorvanaImportTables tables = partnertables::fromJson("{}");
        const QStringList &codes = tables.languageCodes;
        QCOMPARE(codes.size(), 187);
        QCOMPARE(codes, CorvanaImportTables::builtinLanguageCodes());
        // A set drops repeats, so an equal size shows that no code stands twice.
        QCOMPARE(QSet<QString>(codes.cbegin(), codes.cend()).size(), 187);
        QCOMPARE(codes.first(), QStringLiteral("AA"));
        QCOMPARE(codes.at(184), QStringLiteral("ZU"));
        // The first 185 codes take the indexes 0 to 184, and these two follow at 185 and 186. GB
        // and DK are country codes, the kind a regional code such as en-gb yields in
        // mappingLanguages().
        QCOMPARE(codes.mid(185), (QStringList{QStringLiteral("GB"), QStringLiteral("DK")}));
        QVERIFY(codes.contains(QStringLiteral("BH")));
        QVERIFY(codes.contains(QStringLiteral("SH")));
        // The two-letter codes stand in alphabetical order before GB and DK.
        QStringList sorted = codes.mid(0, 185);
        sorted.sort();
        QCOMPARE(codes.mid(0, 185), sorted);
        QCOMPARE(tables.languageOrder.size(), 187);
        // Positions count from 1, one more than the index in the list: AA at index 0 has position
        // 1, and DK at index 186 has position 187.
        QCOMPARE(tables.languageOrder.value(QStringLiteral("AA")), 1);
        QCOMPARE(tables.languageOrder.value(QStringLiteral("DE")), 33);
        QCOMPARE(tables.languageOrder.value(QStringLiteral("EN")), 38);
        QCOMPARE(tables.languageOrder.value(QStringLiteral("FR")), 48);
        QCOMPARE(tables.languageOrder.value(QStringLiteral("DK")), 187);
    }

    void mappingLanguages_data()
    {
        QTest::addColumn<QByteArray>("languages");
        QTest::addColumn<QString>("order");
        // A code with a hyphen gives its second part, one without gives itself, both in upper
        // case. So de, fr-fr and en-gb become DE, FR and GB, and the second de is dropped without
        // using up a position.
        QTest::newRow("repeated code once") << QByteArray(R"(["de","fr-fr","en-gb","de"])") << "DE=1,FR=2,GB=3";
        QTest::newRow("second part of a regional code") << QByteArray(R"(["de-at"])") << "AT=1";
        // The list ends up empty and stays so: a section that yields no code does not bring back
        // the built-in languages.
        QTest::newRow("empty second part gives nothing") << QByteArray(R"(["de-"])") << "";
        QTest::newRow("empty first part") << QByteArray(R"(["-de"])") << "DE=1";
        QTest::newRow("only the second of three parts") << QByteArray(R"(["a-bc-de"])") << "BC=1";
        // Without a hyphen the empty text counts as a code of its own and takes position 1, unlike
        // the empty second part of "de-" above.
        QTest::newRow("empty code kept once") << QByteArray(R"(["","it",""])") << "=1,IT=2";
        // DE and de fold to one code, and at and de-AT both come out as AT. Checking for repeats
        // before folding and splitting would leave four entries.
        QTest::newRow("case folds before the repeat check") << QByteArray(R"(["DE","de","at","de-AT"])") << "DE=1,AT=2";
    }
    void mappingLanguages()
    {
        QFETCH(QByteArray, languages);
        QFETCH(QString, order);
        QCOMPARE(partnertables::orderText(partnertables::withLanguages(languages)), order);
    }

    void eClassRelease_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<QString>("firstAttribute");
        // The wanted release stands second and its fields are written out of order, so neither
        // taking the first release nor relying on the written order would pass.
        const QByteArray releases = R"({"eClassesMapping":{"eClass":[
            {"Version":"9.0","Mapping":[{"ORVField":"Old","MapEntries":[{"AttributeId":"nine"}]}]},
            {"Version":"10.1","Mapping":[{"ORVField":"Width","MapEntries":[{"AttributeId":"ten-w"}]},
                                         {"ORVField":"Colour","MapEntries":[{"AttributeId":"ten-c"}]}]}]}})";
        QTest::newRow("release 10.1 of several") << releases << QStringList{"Colour", "Width"} << "ten-c";
        // Release 10.0 alone is not taken as a substitute; the table stays empty.
        QTest::newRow("no 10.1") << QByteArray(R"({"eClassesMapping":{"eClass":[
            {"Version":"10.0","Mapping":[{"ORVField":"Old","MapEntries":[{"AttributeId":"x"}]}]}]}})")
                                 << QStringList{} << "";
        QTest::newRow("no section") << QByteArray("{}") << QStringList{} << "";
    }
    void eClassRelease()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, elements);
        QFETCH(QString, firstAttribute);
        const CorvanaImportTables tables = partnertables::fromJson(json);
        QCOMPARE(tables.eClassMapping.keys(), elements);
        // first() must not be called on an empty map, so rows without elements stop at the
        // comparison of the keys. For the row with 10.1 the first key is Colour, because the map
        // sorts its keys, and that gives ten-c.
        if (!elements.isEmpty())
            QCOMPARE(tables.eClassMapping.first().value(0).attributeId, firstAttribute);
    }

    // With the article definition each element has its field's id.
    void elementPaths_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("path");
        QTest::newRow("EAN") << "EAN" << QStringList{"ItemEAN"};
        QTest::newRow("customs tariff") << "ZOLLTARIFNUMMER" << QStringList{"ItemCommodityCode"};
        QTest::newRow("product number") << "ARTIKELNUMMERHST" << QStringList{"ItemNumber"};
        QTest::newRow("first text line") << "TEXT1" << QStringList{"ItemArtikeltext_1"};
    }
    void elementPaths()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, path);
        const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
        const int id = manager->dataDef(QStringLiteral("article")).fieldIdsByName().value(field);
        // An unknown field name gives 0 from value(), and 0 is also the key used when there is no
        // article definition. The check keeps the two cases apart.
        QVERIFY(id > 0);
        const CorvanaImportTables tables = partnertables::fromJson("{}", manager);
        QCOMPARE(tables.fieldElementPaths.value(id), path);
        // Four fields with one element each and nothing else; a path left under id 0 would raise
        // the count.
        QCOMPARE(tables.fieldElementPaths.size(), 4);
    }

    void elementPathsWithoutArticle()
    {
        const CorvanaImportTables tables = partnertables::fromJson("{}", nullptr);
        // Without a definition each field id is 0, so the four elements gather under that one key,
        // in the order of the built-in table.
        QCOMPARE(tables.fieldElementPaths.keys(), QList<int>{0});
        QCOMPARE(tables.fieldElementPaths.value(0),
                 (QStringList{"ItemEAN", "ItemCommodityCode", "ItemNumber", "ItemArtikeltext_1"}));
    }

    void mediaTitleOrder()
    {
        // The list is copied out, because the tables returned by fromJson() are gone at the end of
        // this statement.
        const QList<CorvanaMediaTitleRange> titles = partnertables::fromJson("{}").mediaTitles;
        QCOMPARE(titles.size(), 36);
        for (int i = 1; i < titles.size(); ++i)
            QVERIFY2(titles.at(i - 1).to <= titles.at(i).to, qPrintable(QString::number(i)));
        QCOMPARE(titles.first().to, 999);
        QCOMPARE(titles.last().from, 8000);
    }

    // Rows as quoted, blanks and overlapping ranges included.
    void mediaTitles_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("fr");
        QTest::newRow("0-999") << 0 << 999 << "Full Face Packshot - one color" << "Produktbild frontal - einfarbig"
                               << "Image produit - front, uni";
        QTest::newRow("0-1099 overlaps") << 0 << 1099 << "MP Main Picture" << "Hauptbild" << "Image principale";
        // Qt reads these literals as UTF-8, so the source file has to stay in that encoding for
        // the umlauts and accents to match.
        QTest::newRow("1500 umlaut") << 1500 << 1599 << "Packshot open" << "Geöffnet" << "Ouvert";
        // The blank at the end belongs to the title, as do those in the rows for 4000 and 6000.
        // Trimming them here or in the table breaks the comparison.
        QTest::newRow("3300 trailing blank") << 3300 << 3399 << "Packing included " << "Inklusive Verpackung"
                                             << "Avec emballage";
        QTest::newRow("4000 leading blank") << 4000 << 4099 << " WEB" << "Web" << "Web";
        QTest::newRow("4300-4499") << 4300 << 4499 << "Picto Features" << "Piktogramm Details" << "Picto details";
        QTest::newRow("4400-4499") << 4400 << 4499 << "Picto appli" << "Piktogramm Anwendung" << "Picto application";
        QTest::newRow("4600-4799") << 4600 << 4799 << "Adv. visual" << "Werbung - Abbildung" << "Pub. visuel";
        QTest::newRow("4700-4799") << 4700 << 4799 << "Atmosphere visual" << "Atmosphäre - Abbildung"
                                   << "Visuel d'ambiance";
        // Both bounds belong to the range, so a single number is written with equal ends.
        QTest::newRow("single number 4800") << 4800 << 4800 << "Barcode" << "Barcode" << "Barcode";
        QTest::newRow("6000 French blank") << 6000 << 6049 << "Technical Sheet" << "Produktdatenblatt" << "Fiche produit ";
        QTest::newRow("6060") << 6060 << 6060 << "Technical Sheet Lumivex FR" << "Produktdatenblatt Lumivex FR"
                              << "Fiche technique Lumivex FR";
        QTest::newRow("6300 accent") << 6300 << 6399 << "Energy Label" << "Energie-Etikett" << "Etiquette énergétique";
    }
    void mediaTitles()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, en);
        QFETCH(QString, de);
        QFETCH(QString, fr);
        const CorvanaImportTables tables = partnertables::fromJson("{}");
        const CorvanaMediaTitleRange *range = partnertables::titleRange(tables, from, to);
        // A missing row gives a null pointer, and QVERIFY leaves the function before it is used
        // below.
        QVERIFY(range);
        QCOMPARE(range->titles.value(QStringLiteral("EN")), en);
        QCOMPARE(range->titles.value(QStringLiteral("DE")), de);
        QCOMPARE(range->titles.value(QStringLiteral("FR")), fr);
        // The size shows that there is no further language besides the three compared; a missing
        // one could otherwise pass for an empty title.
        QCOMPARE(range->titles.size(), 3);
    }

    // Keys compared exactly; a missing key differs from an empty value.
    void codes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("code");
        QTest::newRow("TRUE") << "boolean" << "TRUE" << true << "CAA016";
        QTest::newRow("OUI") << "boolean" << "OUI" << true << "CAA016";
        QTest::newRow("1") << "boolean" << "1" << true << "CAA016";
        QTest::newRow("FALSE") << "boolean" << "FALSE" << true << "CAA017";
        QTest::newRow("NON") << "boolean" << "NON" << true << "CAA017";
        QTest::newRow("0") << "boolean" << "0" << true << "CAA017";
        QTest::newRow("true lower case") << "boolean" << "true" << false << "";
        QTest::newRow("YES") << "boolean" << "YES" << false << "";
        QTest::newRow("centimeter") << "unit" << "centimeter" << true << "CMT";
        QTest::newRow("gram") << "unit" << "gram" << true << "GRM";
        QTest::newRow("qubic centimeters") << "unit" << "qubic centimeters" << true << "CMQ";
        QTest::newRow("Centimeter capital") << "unit" << "Centimeter" << false << "";
        QTest::newRow("Z1") << "status" << "Z1" << true << "84E";
        QTest::newRow("Z2") << "status" << "Z2" << true << "84E";
        QTest::newRow("Z3") << "status" << "Z3" << true << "84E";
        // value() returns empty text both for this key and for one that is absent, such as Z7.
        // Only the column "present" tells them apart.
        QTest::newRow("Z4 empty but present") << "status" << "Z4" << true << "";
        QTest::newRow("Z5") << "status" << "Z5" << true << "86E";
        QTest::newRow("Z6") << "status" << "Z6" << true << "91E";
        QTest::newRow("Z7") << "status" << "Z7" << false << "";
        QTest::newRow("z6 lower case") << "status" << "z6" << false << "";
    }
    void codes()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(bool, present);
        QFETCH(QString, code);
        const CorvanaImportTables tables = partnertables::fromJson("{}");
        // Any name other than boolean and unit selects the status codes, so a misspelt table name
        // in a row would silently test those. All three hashes have the same type, and the
        // reference binds to the chosen one without a copy.
        const QHash<QString, QString> &hash = table == QLatin1String("boolean") ? tables.booleanCodes
            : table == QLatin1String("unit")                                    ? tables.unitCodes
                                                                                : tables.statusCodes;
        QCOMPARE(hash.contains(key), present);
        QCOMPARE(hash.value(key), code);
    }
};

IV_TEST_CLASS(PartnerTablesTest)
#include "tst_partner_tables.moc"
