// Partner documents' sales data, status, availability period and further
// attributes (origin, brand, owner, material status, components, key
// values, flags, leaders and followers) read through the importer from
// hand-written documents, and the stored rows of a CSV worker run on the
// run's back end.
#include "ImportTables.h"
#include "ImportWorkerFixture.h"
#include "SkipGuard.h"
#include "PartnerDocumentTest.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_ImportCSVWorker.h"
#include "import/partner/CorvanaXMLImport.h"

#include <QFile>
#include <QDomDocument>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

namespace {
namespace partnerattr {

using PartnerDocTest::writeFile;
using PartnerDocTest::cdata;
using PartnerDocTest::FileResult;

// The five numbers carry correct EAN-13 check digits. For this one the weighted sum of the first
// twelve digits is 4+0+1+6+3+12+5+0+0+0+0+3 = 34, so the last digit is 6. Keep that true when
// adding one, so that a case fails for the reason it names and not for its number.
const QString kBaseEan = QStringLiteral("4012345000016");
const QString kPackEan = QStringLiteral("4012345000023");
const QString kOtherEan = QStringLiteral("4012345000061");
const QString kLinkEan = QStringLiteral("4012345000047");
const QString kLinkEan2 = QStringLiteral("4012345000054");

// Gives an empty array when the file can't be opened. mappingWith() then parses that to an empty
// JSON object, so a wrong data path shows up as failing mapping cases, not as an error here.
QByteArray readData(const char *name)
{
    QFile file(QStringLiteral(IV_PARTNER_DATA "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// <name cvl="x"><CVLValue><Key>key</Key></CVLValue></name>
QString coded(const char *name, const QString &key)
{
    // The two-argument arg() fills both places in one pass, so a "%1" passed as the key survives.
    // rows_data() uses this: coded("ItemsSeasonnality", "%1") yields a template whose key is
    // filled by a later arg(). The key goes in unescaped, so it must not hold XML special
    // characters.
    return QStringLiteral("<%1 cvl=\"x\"><CVLValue><Key>%2</Key></CVLValue></%1>").arg(QLatin1String(name), key);
}

// One SalesData element; a null status or delivery unit leaves it out, a
// status given with codeList false is a plain Value.
QString sales(const QString &org, const QString &status, const QString &delivery = QStringLiteral("12"),
              bool codeList = true)
{
    // isNull() decides here, not isEmpty(). sales(QString(), "Z6") writes no SDsaleorgID at all,
    // while sales("", "Z6") writes one with an empty key, and the case without an organisation id
    // needs both forms.
    QString xml = QStringLiteral("<SalesData>");
    if (!org.isNull())
        xml += coded("SDsaleorgID", org);
    // With codeList false the status sits in a plain Value element instead of CVLValue/Key, which
    // lets a case check that the reader accepts both notations.
    if (!status.isNull())
        xml += codeList ? coded("SalesDdtaSaleorgStatus", status)
                        : QStringLiteral("<SalesDdtaSaleorgStatus><Value>%1</Value></SalesDdtaSaleorgStatus>").arg(status);
    // The default delivery unit of 12 is where BESTELLMENGEMIN=12 in the expected lists comes
    // from. Changing the default changes those expectations.
    if (!delivery.isNull())
        xml += QStringLiteral("<SDDeliveryunit>%1</SDDeliveryunit>").arg(delivery);
    return xml + QStringLiteral("</SalesData>");
}

// The records keep the order of the list. Cases on rank against document order, and on the last
// record of an organisation, depend on this.
QString salesDatas(const QStringList &records)
{
    return QStringLiteral("<SalesDatas>") + records.join(QString()) + QStringLiteral("</SalesDatas>");
}

// A document with the base package (and a second package when packEan is
// set) and the given elements of the item.
QByteArray document(const QString &body, const QString &ean = kBaseEan, const QString &number = QStringLiteral("HS-1"),
                    const QString &packEan = QString())
{
    // Builds the smallest document these tests import successfully. The arguments are put in with
    // arg(), but the body is added by plain concatenation, so a percent sign in it is not taken
    // for a placeholder.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Artikel>\n");
    xml += QStringLiteral("  <ItemEAN>%1</ItemEAN>\n  <ItemNumber>%2</ItemNumber>\n  <ItemStatus>10</ItemStatus>\n")
               .arg(ean, number);
    // The EA package repeats the EAN of the item, so it describes the base article itself and adds
    // no second one. A document without packEan therefore gives one article.
    xml += QStringLiteral("  <Packages>\n    <Package><PackageType cvl=\"T\"><CVLValue><Key>EA</Key></CVLValue>"
                          "</PackageType><PackageEAN>%1</PackageEAN><PackagesNbOfEa>1</PackagesNbOfEa>"
                          "<GS1PackagingTypeCode>EA</GS1PackagingTypeCode></Package>\n")
               .arg(ean);
    // The PK package holds 6 pieces and has its own EAN, and it becomes the second article of the
    // result. packagesByBaseEan() replaces the text of this count literally, so the spelling of
    // the element has to match there.
    if (!packEan.isEmpty())
        xml += QStringLiteral("    <Package><PackageType cvl=\"T\"><CVLValue><Key>PK</Key></CVLValue></PackageType>"
                              "<PackageEAN>%1</PackageEAN><PackageHeight>2</PackageHeight><PackagesNbOfEa>6</PackagesNbOfEa>"
                              "<GS1PackagingTypeCode>PK</GS1PackagingTypeCode></Package>\n")
                   .arg(packEan);
    xml += QStringLiteral("  </Packages>\n  ") + body + QStringLiteral("\n</Artikel>\n");
    // The bytes have to agree with the UTF-8 declaration at the top, since some bodies hold
    // umlauts, such as the quantity "zwölf".
    return xml.toUtf8();
}

// The fixture's mapping with another sales-data priority list when given.
std::shared_ptr<const CorvanaMapping> mappingWith(const QJsonArray &priorities)
{
    // Parses the mapping file afresh on each call, so a changed priority list stays with the one
    // importer it is made for and doesn't touch the mapping loaded in initTestCase().
    QJsonObject root = QJsonDocument::fromJson(readData("iv.json")).object();
    // An empty array means "keep the list of the file". Otherwise the whole SDPriorityList object
    // is replaced, not merged, so it holds nothing but salesDataIds afterwards.
    if (!priorities.isEmpty())
        root.insert(QStringLiteral("SDPriorityList"), QJsonObject{{QStringLiteral("salesDataIds"), priorities}});
    return std::make_shared<const CorvanaMapping>(CorvanaMapping::fromDocument(root));
}

// Turns pairs into the form the mapping uses: {"A", 1} becomes {"Key": "A", "Rank": 1}. The ranks
// are taken as given, gaps included, because one case needs a gap.
QJsonArray ranks(const QList<std::pair<const char *, int>> &entries)
{
    QJsonArray list;
    for (const auto &[key, rank] : entries)
        list.append(QJsonObject{{QStringLiteral("Key"), QLatin1String(key)}, {QStringLiteral("Rank"), rank}});
    return list;
}

// "FIELD=value" of the fields asked for that are set on the article.
QStringList fieldsOf(const Orvelo_Artikel &article, const QStringList &fields)
{
    // The rows follow the order of the fields asked for, not that of the article, so expected
    // lists must be written in the order of the field constants below.
    QStringList rows;
    for (const QString &field : fields) {
        const QVariant value = article.value(field);
        // Unset and null values are left out, but a value that is set and empty gives a row such
        // as "STATUS=". The cases rely on this difference between "not written" and "written as
        // empty".
        if (value.isValid() && !value.isNull())
            rows.append(field + QLatin1Char('=') + value.toString());
    }
    return rows;
}

// "type field message [value]" of the errors.
QStringList messagesOf(const QList<OV_ImportError> &errors)
{
    // Keeps the order in which the importer reported. An error of type 17 on field SalesData with
    // the message "SalesData not found." reads "17 SalesData SalesData not found.", so the doubled
    // word in the expectations is field name plus message.
    QStringList messages;
    for (const OV_ImportError &e : errors) {
        QString line = QString::number(e.errorType()) + QLatin1Char(' ') + e.fieldName() + QLatin1Char(' ') + e.message();
        if (!e.offendingValue().isEmpty())
            line += QStringLiteral(" [") + e.offendingValue() + QLatin1Char(']');
        messages.append(line);
    }
    return messages;
}

// "Key=Value1[/Value2]" of the article's KeyValues rows of the keys read
// here (the package readers add others), sorted.
QStringList keyValuesOf(const Orvelo_Artikel &article)
{
    // Rows with other keys are skipped, so a new key-value attribute has to be added to this list
    // before a test can see it.
    static const QStringList keys{QStringLiteral("firstShipDateTime"), QStringLiteral("warrantyDuration"),
                                  QStringLiteral("Saison")};
    QStringList rows;
    for (const OrveloItem &row : article.list(QStringLiteral("KeyValues"))) {
        if (!keys.contains(row.value(QStringLiteral("Key")).toString()))
            continue;
        QString line = row.value(QStringLiteral("Key")).toString() + QLatin1Char('=')
                       + row.value(QStringLiteral("Value1")).toString();
        // Value2 is added after a slash if there is one: a warranty of 24 with the unit MON gives
        // "warrantyDuration=24/MON", a ship date without a second value has no slash.
        const QString second = row.value(QStringLiteral("Value2")).toString();
        if (!second.isEmpty())
            line += QLatin1Char('/') + second;
        // Language 1 is the expected case and stays silent. A row with another language, or with
        // no language id at all (toInt() gives 0), gets a suffix and so fails the comparison
        // instead of passing unnoticed.
        if (row.value(QStringLiteral("LanguageId")).toInt() != 1)
            line += QStringLiteral(" (language ") + row.value(QStringLiteral("LanguageId")).toString() + QLatin1Char(')');
        rows.append(line);
    }
    // Sorting makes the result independent of the order in which the readers add their rows.
    // Expected lists with more than one row must therefore be in sorted order too.
    rows.sort();
    return rows;
}

// "EANType EAN xAnzahl" of the article's component rows, in list order.
QStringList componentsOf(const Orvelo_Artikel &article)
{
    // Left unsorted on purpose of the comparison: the order of the components in the document is
    // part of what is checked. An amount that is not set prints as a bare "x".
    QStringList rows;
    for (const OrveloItem &row : article.list(QStringLiteral("Komponenten")))
        rows.append(row.value(QStringLiteral("EANType")).toString() + QLatin1Char(' ')
                    + row.value(QStringLiteral("EAN")).toString() + QStringLiteral(" x")
                    + row.value(QStringLiteral("Anzahl")).toString());
    return rows;
}

// Puts a time zone with summer time in force while it lives.
class ZoneGuard
{
public:
    // Both members are initialised before the body runs, so they hold the state from before the
    // change. TZ belongs to the whole process, so the guard affects other threads as well while it
    // lives.
    explicit ZoneGuard(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps its own copy of the zone data. tzset() makes it read the changed
        // variable again.
        tzset();
    }
    // Runs on every way out of the scope, also when a QCOMPARE returns early from the test
    // function, so a failing row doesn't leave its time zone to the next one.
    ~ZoneGuard()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    // Kept apart from the old value because an unset TZ and an empty one are different states:
    // unset means the system's zone, and qgetenv() returns an empty array for both.
    bool m_had;
    QByteArray m_old;
};

// The fields the sales-data reader writes, in the order the expected rows of salesData_data() use.
const QStringList kSalesFields{QStringLiteral("ZZNICHTLIEFERBAR"), QStringLiteral("STATUS"),
                               QStringLiteral("BESTELLMENGEMIN"), QStringLiteral("BESTELLMENGEMINEINHEIT")};
// STATUS and ZZNICHTLIEFERBAR are listed beside the period because they are copied to the package
// together with it.
const QStringList kAvailabilityFields{QStringLiteral("VERFUEGBARKEITBEGINN"), QStringLiteral("VERFUEGBARKEITENDE"),
                                      QStringLiteral("VERGRIFFEN"), QStringLiteral("STATUS"),
                                      QStringLiteral("ZZNICHTLIEFERBAR")};
// STATUS and the order quantity are not in this list, so a case here may add a sales record
// without having to expect what that record writes to them.
const QStringList kAttributeFields{QStringLiteral("URSPRUNGSLAND"),     QStringLiteral("MARKENNAME"),
                                   QStringLiteral("PRODUCTOWNERNAME"),  QStringLiteral("PRODUCTOWNEREMAIL"),
                                   QStringLiteral("VERGRIFFEN"),        QStringLiteral("ZZNICHTLIEFERBAR"),
                                   QStringLiteral("NONPUBLIC"),         QStringLiteral("GEFAHRSTOFFE")};

} // namespace partnerattr
} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once per row
// it added. init() and cleanup() run around each row, while the database and the loaded mapping
// are set up once and shared by all tests.
class TestPartnerAttributes : public QObject
{
    Q_OBJECT

    ImportWorkerDb db;
    // The first error text of initTestCase(), empty when the set-up succeeded. The test functions
    // check it before they do anything else.
    QString problem;
    // Replaced by init() for each row. Assigning a new directory destroys the old object, which
    // removes its files, so no document is left over from an earlier row.
    std::unique_ptr<QTemporaryDir> dir;

    // Returns a null path when writing fails, so import() then hands the importer an empty path. A
    // test sees that as a document that was not imported.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir->filePath(name);
        return partnerattr::writeFile(path, bytes) ? path : QString();
    }

    // Runs one document through the importer the caller owns. Leaders, followers and collected
    // packages build up in that importer over several calls, so tests on a single document create
    // a new one and tests on several documents share one.
    partnerattr::FileResult import(CorvanaXMLImport &importer, const QByteArray &bytes,
                                   const QString &name = QStringLiteral("artikel.xml"))
    {
        const QString path = write(name, bytes);
        partnerattr::FileResult result;
        // The list passed to importFile() must already hold the base article. The importer fills
        // that first entry and adds a package article behind it, which is why tests read first()
        // for the base and at(1) for the package.
        Orvelo_Artikel base;
        base.setId(QUuid::createUuid());
        result.articles.append(base);
        // The importer gets the bare name here and the full path in importFile(). Both come from
        // the same path, so they can't disagree.
        importer.setFileName(QFileInfo(path).fileName());
        result.imported = importer.importFile(path, result.errors, result.protocol, result.articles);
        return result;
    }

    // For tests that vary just the body: EAN and number stay at kBaseEan and HS-1, and a set
    // packEan adds the second package.
    partnerattr::FileResult importBody(CorvanaXMLImport &importer, const QString &body,
                                       const QString &packEan = QString())
    {
        return import(importer, partnerattr::document(body, partnerattr::kBaseEan, QStringLiteral("HS-1"), packEan));
    }

    // Quotes a table or column name in the dialect of the back end in use, so the statements of
    // the worker test keep one text for each back end and names such as Key can't be taken for SQL
    // keywords.
    QString quote(const char *name) const { return db.fixture.dialect().quote(QLatin1String(name)); }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("ptattr"));
        // Each step runs only while problem is still empty. The first failure is kept and later
        // steps can't overwrite its text.
        if (problem.isEmpty())
            problem = ImportTables::create(db);
        // These two tables come on top of those from ImportTables::create(). The worker test reads
        // the key values and components back from them.
        for (const char *table : {"KeyValues", "EANList"}) {
            if (problem.isEmpty())
                problem = db.createTable(QLatin1String(table));
        }
        // The path has to be set before loadMapping() reads it. Both calls are static, so every
        // importer built without a mapping of its own works with this file.
        CorvanaXMLImport::setMappingFilePath(QStringLiteral(IV_PARTNER_DATA "/iv.json"));
        // loadMapping() returns its messages as a list, so an empty list means the file was read
        // without complaint.
        QCOMPARE(CorvanaXMLImport::loadMapping(), QStringList());
    }

    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }

    // The switch is static, and the worker test turns it on. Resetting it here and not at the end
    // of that test also covers a test that returned early on a failed check.
    void cleanup() { OV_ImportWorker::setPartnerImportEnabled(false); }

    void cleanupTestCase()
    {
        // Undoes the static settings of initTestCase() in the same order, path first and then the
        // load, because setting the path alone would leave the loaded mapping in place.
        CorvanaXMLImport::setMappingFilePath(QString());
        CorvanaXMLImport::loadMapping();
        db.tearDown();
    }

    // The chosen sales-data record gives the base article's flag, status
    // and minimum order quantity; each problem ends the reader there.
    void salesData_data()
    {
        using partnerattr::sales;
        using partnerattr::salesDatas;
        QTest::addColumn<QJsonArray>("priorities"); // empty: the fixture's B 1, A 2, DE01 3
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("errors");
        // The error text quotes the path given to setMappingFilePath(), even though salesData()
        // hands the importer a mapping object of its own. This must stay the same string as in
        // initTestCase().
        const QString mappingPath = QStringLiteral(IV_PARTNER_DATA "/iv.json");
        // Expected fields of a Z6 record with the default delivery unit. Several cases below put a
        // Z1 record beside the Z6 one; since Z1 would give ZZNICHTLIEFERBAR=false and STATUS=84E,
        // this list also proves which record was chosen.
        const QStringList z6{QStringLiteral("ZZNICHTLIEFERBAR=true"), QStringLiteral("STATUS=91E"),
                             QStringLiteral("BESTELLMENGEMIN=12"), QStringLiteral("BESTELLMENGEMINEINHEIT=PCE")};
        QTest::newRow("Z6 followed by words") << QJsonArray() << salesDatas({sales("A", "Z6 ausgelistet")}) << z6
                                              << QStringList();
        QTest::newRow("status as plain value")
            << QJsonArray() << salesDatas({sales("A", "Z1", QStringLiteral("5"), false)})
            << QStringList{QStringLiteral("ZZNICHTLIEFERBAR=false"), QStringLiteral("STATUS=84E"),
                           QStringLiteral("BESTELLMENGEMIN=5"), QStringLiteral("BESTELLMENGEMINEINHEIT=PCE")}
            << QStringList();
        QTest::newRow("Z5 deliverable")
            << QJsonArray() << salesDatas({sales("A", "Z5")})
            << QStringList{QStringLiteral("ZZNICHTLIEFERBAR=false"), QStringLiteral("STATUS=86E"),
                           QStringLiteral("BESTELLMENGEMIN=12"), QStringLiteral("BESTELLMENGEMINEINHEIT=PCE")}
            << QStringList();
        // Z4 is a known status whose code is empty: STATUS is written as empty text, nothing is
        // reported and the quantity is still read. Z7 in the next case has no code at all, which
        // is an error.
        QTest::newRow("Z4 gives an empty status")
            << QJsonArray() << salesDatas({sales("A", "Z4")})
            << QStringList{QStringLiteral("ZZNICHTLIEFERBAR=false"), QStringLiteral("STATUS="),
                           QStringLiteral("BESTELLMENGEMIN=12"), QStringLiteral("BESTELLMENGEMINEINHEIT=PCE")}
            << QStringList();
        // The flag is written before the status code is looked up, so it stays. The missing code
        // then ends the reader, and the delivery unit of 12 in the record gives neither quantity
        // nor unit.
        QTest::newRow("Z7 has no status code")
            << QJsonArray() << salesDatas({sales("A", "Z7")}) << QStringList{QStringLiteral("ZZNICHTLIEFERBAR=true")}
            << QStringList{QStringLiteral("17 SalesData SalesData status not found.")};
        // Status codes are compared with their case. An unknown code and a missing one give the
        // same report with the value -1, and no field is written.
        QTest::newRow("z6 in lower case") << QJsonArray() << salesDatas({sales("A", "z6")}) << QStringList()
                                          << QStringList{QStringLiteral("17 ZZNICHTLIEFERBAR ZZnichtLieferbar not found. [-1]")};
        QTest::newRow("no status") << QJsonArray() << salesDatas({sales("A", QString())}) << QStringList()
                                   << QStringList{QStringLiteral("17 ZZNICHTLIEFERBAR ZZnichtLieferbar not found. [-1]")};
        // Flag and status come before the quantity and are kept when the delivery unit is missing.
        // The unit PCE is not written in that case.
        QTest::newRow("no delivery unit")
            << QJsonArray() << salesDatas({sales("A", "Z6", QString())})
            << QStringList{QStringLiteral("ZZNICHTLIEFERBAR=true"), QStringLiteral("STATUS=91E")}
            << QStringList{QStringLiteral("17 SDDeliveryunit SalesData BestellMengeMin was not found.")};
        // No SalesDatas element is a normal document and stays silent. An element whose records
        // are unusable, as in the next case, is reported.
        QTest::newRow("no SalesDatas: nothing, no report") << QJsonArray() << QString() << QStringList() << QStringList();
        QTest::newRow("no organisation id")
            << QJsonArray() << salesDatas({sales(QString(), "Z6"), sales(QStringLiteral(""), "Z6")}) << QStringList()
            << QStringList{QStringLiteral("17 SalesData SalesData not found.")};
        // A comes first in the document with Z1, B second with Z6. B has rank 1 and A rank 2 in
        // the mapping file, so B is taken and the result is the Z6 list.
        QTest::newRow("rank 1 wins over document order")
            << QJsonArray() << salesDatas({sales("A", "Z1"), sales("B", "Z6")}) << z6 << QStringList();
        // DE01 comes first in the document but has rank 3. Rank 1, B, is absent, so the search
        // goes on to rank 2 and takes A.
        QTest::newRow("rank 2 when rank 1 is missing")
            << QJsonArray() << salesDatas({sales("DE01", "Z1"), sales("A", "Z6")}) << z6 << QStringList();
        // Two records share the id A. The later one replaces the earlier, so Z6 counts and not Z1.
        QTest::newRow("the last record of an organisation counts")
            << QJsonArray() << salesDatas({sales("A", "Z1"), sales("A", "Z6")}) << z6 << QStringList();
        QTest::newRow("no listed organisation")
            << QJsonArray() << salesDatas({sales("X", "Z6")}) << QStringList()
            << QStringList{QStringLiteral("17 SalesData Setted salesDataIds in settings file %1 not found.").arg(mappingPath)};
        // The search counts the ranks upwards from 1 and stops at the first one missing from the
        // list. A has rank 1 but is not in the document, rank 2 doesn't exist, so C at rank 3 is
        // not reached although the document has it. Ranks in a mapping must be without gaps.
        QTest::newRow("ranks 1 and 3: rank 3 is never tried")
            << partnerattr::ranks({{"A", 1}, {"C", 3}}) << salesDatas({sales("C", "Z6")}) << QStringList()
            << QStringList{QStringLiteral("17 SalesData Setted salesDataIds in settings file %1 not found.").arg(mappingPath)};
        // A failed conversion leaves out the quantity alone: the unit PCE is still written. The
        // expected error holds just type and field, because salesData() cuts the converter's text
        // off.
        QTest::newRow("a quantity that is no number")
            << QJsonArray() << salesDatas({sales("A", "Z6", QStringLiteral("zwölf"))})
            << QStringList{QStringLiteral("ZZNICHTLIEFERBAR=true"), QStringLiteral("STATUS=91E"),
                           QStringLiteral("BESTELLMENGEMINEINHEIT=PCE")}
            << QStringList{QStringLiteral("17 BESTELLMENGEMIN")};
    }

    void salesData()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QFETCH(QJsonArray, priorities);
        QFETCH(QString, body);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, errors);
        // Uses a mapping built for this row in place of the static one, so the priorities of one
        // row can't reach another.
        CorvanaXMLImport importer(partnerattr::mappingWith(priorities));
        const partnerattr::FileResult result = importBody(importer, body);
        // Problems in the sales data are reported but don't refuse the document, so the import
        // succeeds in every row, also in those that expect an error.
        QVERIFY(result.imported);
        QCOMPARE(partnerattr::fieldsOf(result.articles.first(), partnerattr::kSalesFields), fields);
        QStringList messages = partnerattr::messagesOf(result.errors);
        // A conversion's own message is the converter's; the field is what counts.
        for (QString &m : messages)
            if (m.startsWith(QLatin1String("17 BESTELLMENGEMIN ")))
                m = QStringLiteral("17 BESTELLMENGEMIN");
        QCOMPARE(messages, errors);
    }

    // The availability period of the base article and, with a package,
    // the copy of period, out-of-print flag and status to it.
    void availability_data()
    {
        using partnerattr::cdata;
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("packEan");
        QTest::addColumn<QStringList>("base");
        QTest::addColumn<QStringList>("package");
        QTest::addColumn<QStringList>("errors");
        // Templates for the two elements. The dates go in through cdata(), because the reader
        // takes them from CDATA sections; one case leaves the wrapping out to show the difference.
        const QString from = QStringLiteral("<ItemsAvailabilityFrom>%1</ItemsAvailabilityFrom>");
        const QString end = QStringLiteral("<ItemEndAvailabilityDateTime>%1</ItemEndAvailabilityDateTime>");
        const QString start = QStringLiteral("2024-05-01 08:30:00");
        const QString stop = QStringLiteral("2025-12-31 23:59:59");
        QTest::newRow("both dates")
            << from.arg(cdata(start)) + end.arg(cdata(stop)) << QString()
            << QStringList{QStringLiteral("VERFUEGBARKEITBEGINN=") + start, QStringLiteral("VERFUEGBARKEITENDE=") + stop}
            << QStringList() << QStringList();
        // The start leads: without it the end is skipped, even though it is valid here, and
        // nothing is reported.
        QTest::newRow("no start: the end is not read")
            << end.arg(cdata(stop)) << QString() << QStringList() << QStringList() << QStringList();
        // A start that is refused also ends the reading of the period. The body holds a valid end,
        // yet neither field is expected.
        QTest::newRow("a date without time")
            << from.arg(cdata(QStringLiteral("2024-05-01"))) + end.arg(cdata(stop)) << QString() << QStringList()
            << QStringList()
            << QStringList{QStringLiteral("17 ItemsAvailabilityFrom ItemsAvailabilityFrom is not valid. [2024-05-01]")};
        QTest::newRow("T between date and time")
            << from.arg(cdata(QStringLiteral("2024-05-01T08:30:00"))) << QString() << QStringList() << QStringList()
            << QStringList{QStringLiteral(
                   "17 ItemsAvailabilityFrom ItemsAvailabilityFrom is not valid. [2024-05-01T08:30:00]")};
        QTest::newRow("hour 24")
            << from.arg(cdata(QStringLiteral("2024-05-01 24:00:00"))) << QString() << QStringList() << QStringList()
            << QStringList{QStringLiteral(
                   "17 ItemsAvailabilityFrom ItemsAvailabilityFrom is not valid. [2024-05-01 24:00:00]")};
        // Valid in every time zone (a gap of Central European summer time).
        QTest::newRow("a local-time gap is a valid text")
            << from.arg(cdata(QStringLiteral("2024-03-31 02:30:00"))) << QString()
            << QStringList{QStringLiteral("VERFUEGBARKEITBEGINN=2024-03-31 02:30:00")} << QStringList() << QStringList();
        // 30 February has the right form but is no date. The start was stored before the end is
        // checked, so it stays and just the end is reported.
        QTest::newRow("an invalid end keeps the start")
            << from.arg(cdata(start)) + end.arg(cdata(QStringLiteral("2025-02-30 10:00:00"))) << QString()
            << QStringList{QStringLiteral("VERFUEGBARKEITBEGINN=") + start} << QStringList()
            << QStringList{QStringLiteral("17 ItemEndAvailabilityDateTime ItemEndAvailabilityDateTime is not valid. "
                                          "[2025-02-30 10:00:00]")};
        // Both starts are valid. The later element replaces the one from 2020, as with a repeated
        // country of origin below.
        QTest::newRow("the second start counts")
            << from.arg(cdata(QStringLiteral("2020-01-01 00:00:00"))) + from.arg(cdata(start)) << QString()
            << QStringList{QStringLiteral("VERFUEGBARKEITBEGINN=") + start} << QStringList() << QStringList();
        // The same text as in the first case but without CDATA. It counts as absent, not as
        // invalid, so no error is expected.
        QTest::newRow("a plain text is no CDATA") << from.arg(start) << QString() << QStringList() << QStringList()
                                                  << QStringList();
        const QString z6 = partnerattr::salesDatas({partnerattr::sales(QStringLiteral("A"), QStringLiteral("Z6"))});
        // VERGRIFFEN=true comes from the material status Z7 and STATUS=91E from the sales record
        // Z6. The package has neither in its own element, so its five values can come only from
        // the copy.
        QTest::newRow("copied to the package")
            << from.arg(cdata(start)) + end.arg(cdata(stop)) + z6
                   + QStringLiteral("<ItemMaterialStatus><CVLValue><Value>Z7</Value></CVLValue></ItemMaterialStatus>")
            << partnerattr::kPackEan
            << QStringList{QStringLiteral("VERFUEGBARKEITBEGINN=") + start, QStringLiteral("VERFUEGBARKEITENDE=") + stop,
                           QStringLiteral("VERGRIFFEN=true"), QStringLiteral("STATUS=91E"),
                           QStringLiteral("ZZNICHTLIEFERBAR=true")}
            << QStringList{QStringLiteral("VERFUEGBARKEITBEGINN=") + start, QStringLiteral("VERFUEGBARKEITENDE=") + stop,
                           QStringLiteral("VERGRIFFEN=true"), QStringLiteral("STATUS=91E"),
                           QStringLiteral("ZZNICHTLIEFERBAR=true")}
            << QStringList();
        // The body is empty, so these values come from the copying itself. The base article ends
        // up with an empty STATUS and a false flag but still without period and VERGRIFFEN, while
        // the package gets all five. Without a package, as in the case with no start, the base has
        // none of them.
        QTest::newRow("empty values are copied too")
            << QString() << partnerattr::kPackEan
            << QStringList{QStringLiteral("STATUS="), QStringLiteral("ZZNICHTLIEFERBAR=false")}
            << QStringList{QStringLiteral("VERFUEGBARKEITBEGINN="), QStringLiteral("VERFUEGBARKEITENDE="),
                           QStringLiteral("VERGRIFFEN=false"), QStringLiteral("STATUS="),
                           QStringLiteral("ZZNICHTLIEFERBAR=false")}
            << QStringList();
    }

    void availability()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QFETCH(QString, body);
        QFETCH(QString, packEan);
        QFETCH(QStringList, base);
        QFETCH(QStringList, package);
        QFETCH(QStringList, errors);
        // On 31 March 2024 clocks in Berlin go from 02:00 straight to 03:00, so 02:30 doesn't
        // exist there as local time. The zone makes that case bite on any machine: a reader that
        // went through local time could refuse or shift the text. The guard must be in place
        // before the import.
        const partnerattr::ZoneGuard zone("Europe/Berlin");
        CorvanaXMLImport importer;
        const partnerattr::FileResult result = importBody(importer, body, packEan);
        QVERIFY(result.imported);
        // One article for the base and one more when the document has a second package. Checking
        // the count first keeps at(1) below within the list.
        QCOMPARE(result.articles.size(), packEan.isEmpty() ? 1 : 2);
        QCOMPARE(partnerattr::fieldsOf(result.articles.first(), partnerattr::kAvailabilityFields), base);
        if (!packEan.isEmpty())
            QCOMPARE(partnerattr::fieldsOf(result.articles.at(1), partnerattr::kAvailabilityFields), package);
        QCOMPARE(partnerattr::messagesOf(result.errors), errors);
    }

    // Single attributes of the base article.
    void attributes_data()
    {
        using partnerattr::coded;
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("errors");
        const QString owner = QStringLiteral("<ItemManager><Value>Erika Muster</Value></ItemManager>");
        // The baseline for the other rows: an empty body writes none of the listed fields, so
        // whatever a row expects comes from its own body.
        QTest::newRow("nothing") << QString() << QStringList() << QStringList();
        QTest::newRow("country as code, the second counts")
            << coded("ItemsCountryOfOrigin", QStringLiteral("DE")) + coded("ItemsCountryOfOrigin", QStringLiteral("AT"))
            << QStringList{QStringLiteral("URSPRUNGSLAND=AT")} << QStringList();
        // The element is spelled value in lower case here and Value in the owner cases, so both
        // spellings have to be accepted.
        QTest::newRow("country as value")
            << QStringLiteral("<ItemsCountryOfOrigin><value>CN</value></ItemsCountryOfOrigin>")
            << QStringList{QStringLiteral("URSPRUNGSLAND=CN")} << QStringList();
        // The third place takes a nested Assortments element or nothing. All three are filled by
        // one arg() call, so text put in for one place is not searched for further placeholders.
        const QString level = QStringLiteral("<Assortment><AssortmentName>%1</AssortmentName>"
                                             "<AssortmentsDescription>%2</AssortmentsDescription>%3</Assortment>");
        const QString nested = QStringLiteral("<Assortments>%1</Assortments>");
        // The level is chosen by the length of its name: ABC has 3 characters and is passed over,
        // BRND below it has 4, so its description Kraftwerk becomes the brand. BRANDS with 6
        // characters in the next case gives no brand and no error.
        QTest::newRow("brand from the nested 4-character level")
            << nested.arg(level.arg(QStringLiteral("ABC"), QStringLiteral("Werkzeug"),
                                    nested.arg(level.arg(QStringLiteral("BRND"), QStringLiteral("Kraftwerk"), QString()))))
            << QStringList{QStringLiteral("MARKENNAME=Kraftwerk")} << QStringList();
        QTest::newRow("no 4-character level")
            << nested.arg(level.arg(QStringLiteral("ABC"), QStringLiteral("Werkzeug"),
                                    nested.arg(level.arg(QStringLiteral("BRANDS"), QStringLiteral("Kraftwerk"), QString()))))
            << QStringList() << QStringList();
        QTest::newRow("owner with address")
            << QStringLiteral("<ItemManager><Value> Erika Muster (erika@example.org) </Value></ItemManager>")
            << QStringList{QStringLiteral("PRODUCTOWNERNAME=Erika Muster"),
                           QStringLiteral("PRODUCTOWNEREMAIL=erika@example.org")}
            << QStringList();
        // No "PRODUCTOWNEREMAIL=" row is expected, so without an address the field must stay unset
        // or null and not become an empty text.
        QTest::newRow("owner without address")
            << owner << QStringList{QStringLiteral("PRODUCTOWNERNAME=Erika Muster")} << QStringList();
        QTest::newRow("owner from a code list value")
            << QStringLiteral("<ItemManager cvl=\"m\"><CVLValue><Key>7</Key><Value>Max (max@example.org)</Value>"
                              "</CVLValue></ItemManager>")
            << QStringList{QStringLiteral("PRODUCTOWNERNAME=Max"), QStringLiteral("PRODUCTOWNEREMAIL=max@example.org")}
            << QStringList();
        QTest::newRow("an empty owner writes nothing")
            << QStringLiteral("<ItemManager><Value></Value></ItemManager>") << QStringList() << QStringList();
        const QString status = QStringLiteral("<ItemMaterialStatus><CVLValue><Value>%1</Value></CVLValue></ItemMaterialStatus>");
        // One material status drives two fields together. Z7 sets both to true, Z5 and a lone Z
        // set both to false.
        QTest::newRow("material status Z7")
            << status.arg(QStringLiteral("Z7"))
            << QStringList{QStringLiteral("VERGRIFFEN=true"), QStringLiteral("ZZNICHTLIEFERBAR=true")}
            << QStringList();
        QTest::newRow("material status Z5")
            << status.arg(QStringLiteral("Z5"))
            << QStringList{QStringLiteral("VERGRIFFEN=false"), QStringLiteral("ZZNICHTLIEFERBAR=false")}
            << QStringList();
        QTest::newRow("material status Z alone")
            << status.arg(QStringLiteral("Z"))
            << QStringList{QStringLiteral("VERGRIFFEN=false"), QStringLiteral("ZZNICHTLIEFERBAR=false")}
            << QStringList();
        // A lower-case z and another first letter leave both fields unset. That is a different
        // result from false, and it is not reported.
        QTest::newRow("material status z7 in lower case")
            << status.arg(QStringLiteral("z7")) << QStringList() << QStringList();
        QTest::newRow("material status of another letter")
            << status.arg(QStringLiteral("A9")) << QStringList() << QStringList();
        // The sales record with Z1 alone would give ZZNICHTLIEFERBAR=false. The material status
        // wins over it, so the order in which the two are applied matters.
        QTest::newRow("material status Z7 over a deliverable sales status")
            << partnerattr::salesDatas({partnerattr::sales(QStringLiteral("A"), QStringLiteral("Z1"))})
                   + status.arg(QStringLiteral("Z7"))
            << QStringList{QStringLiteral("VERGRIFFEN=true"), QStringLiteral("ZZNICHTLIEFERBAR=true")}
            << QStringList();
        const QString brand = QStringLiteral("<ItemBrandHiearchy>%1</ItemBrandHiearchy>");
        // The value premium gives true and Standard false. The empty element below leaves the
        // field unset, so a missing answer is not turned into public.
        QTest::newRow("brand hierarchy p: non-public")
            << brand.arg(QStringLiteral("premium")) << QStringList{QStringLiteral("NONPUBLIC=true")}
            << QStringList();
        QTest::newRow("brand hierarchy other: public")
            << brand.arg(QStringLiteral("Standard")) << QStringList{QStringLiteral("NONPUBLIC=false")}
            << QStringList();
        QTest::newRow("brand hierarchy empty") << brand.arg(QString()) << QStringList() << QStringList();
        const QString dangerous = QStringLiteral("<ItemDangerousProduct>%1</ItemDangerousProduct>");
        // TRUE and False are understood in these spellings. A word such as yes is neither, so the
        // field stays unset and no error is raised.
        QTest::newRow("dangerous TRUE")
            << dangerous.arg(QStringLiteral("TRUE")) << QStringList{QStringLiteral("GEFAHRSTOFFE=true")}
            << QStringList();
        QTest::newRow("dangerous False")
            << dangerous.arg(QStringLiteral("False")) << QStringList{QStringLiteral("GEFAHRSTOFFE=false")}
            << QStringList();
        QTest::newRow("dangerous yes") << dangerous.arg(QStringLiteral("yes")) << QStringList()
                                       << QStringList();
    }

    void attributes()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QFETCH(QString, body);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, errors);
        CorvanaXMLImport importer;
        const partnerattr::FileResult result = importBody(importer, body);
        QVERIFY(result.imported);
        QCOMPARE(partnerattr::fieldsOf(result.articles.first(), partnerattr::kAttributeFields), fields);
        QCOMPARE(partnerattr::messagesOf(result.errors), errors);
    }

    // The owner reader over an article that has owner fields already:
    // without the element both are emptied, an empty element keeps them.
    void itemManagerOverwrites_data()
    {
        QTest::addColumn<QString>("body");
        // The expected return value of the reader: true when it wrote the owner fields, also when
        // it wrote them as empty, and false when it left the article alone.
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::newRow("no element") << QString() << true << QString() << QString();
        QTest::newRow("empty element") << QStringLiteral("<ItemManager><value/></ItemManager>") << false
                                       << QStringLiteral("Alt") << QStringLiteral("alt@example.org");
        // The old address is emptied along with the change of name, so a new owner doesn't keep
        // the address of the previous one.
        QTest::newRow("name only") << QStringLiteral("<ItemManager><value> Neu </value></ItemManager>") << true
                                   << QStringLiteral("Neu") << QString();
        // The address is taken from the first pair of parentheses, and what follows it goes into
        // neither field.
        QTest::newRow("second parenthesis ignored")
            << QStringLiteral("<ItemManager><value>Neu (neu@example.org) (Büro)</value></ItemManager>") << true
            << QStringLiteral("Neu") << QStringLiteral("neu@example.org");
    }

    void itemManagerOverwrites()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QFETCH(QString, body);
        QFETCH(bool, written);
        QFETCH(QString, name);
        QFETCH(QString, email);
        QDomDocument document;
        // The reader expects the item's element, so the body is wrapped in an Artikel root and
        // documentElement() is passed on.
        QVERIFY(document.setContent(QStringLiteral("<Artikel>") + body + QStringLiteral("</Artikel>")));
        // One default article takes the place of the base. The reader is called directly because
        // import() starts from a fresh article, where old owner values to overwrite or keep would
        // not exist.
        QList<Orvelo_Artikel> articles(1);
        articles.first().setValue(QStringLiteral("PRODUCTOWNERNAME"), QStringLiteral("Alt"));
        articles.first().setValue(QStringLiteral("PRODUCTOWNEREMAIL"), QStringLiteral("alt@example.org"));
        QList<OV_ImportError> errors;
        CorvanaXMLImport importer;
        QCOMPARE(importer.readItemManager(document.documentElement(), articles, errors), written);
        QCOMPARE(articles.first().value(QStringLiteral("PRODUCTOWNERNAME")).toString(), name);
        QCOMPARE(articles.first().value(QStringLiteral("PRODUCTOWNEREMAIL")).toString(), email);
        QCOMPARE(partnerattr::messagesOf(errors), QStringList());
    }

    // Key-value rows (ship date, warranty, seasonality) per article and
    // the display components of the base article.
    void rows_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("packEan");
        QTest::addColumn<QStringList>("baseRows");
        QTest::addColumn<QStringList>("packageRows");
        QTest::addColumn<QStringList>("components");
        QTest::addColumn<QStringList>("errors");
        const QString ship = QStringLiteral("<ItemFirstShipDateTime>2024-03-01</ItemFirstShipDateTime>");
        const QString warranty = QStringLiteral("<ItemWarrantyDurationMonths>24</ItemWarrantyDurationMonths>");
        // The ship date goes to the base and the package, the warranty just to the base. The
        // months of the element name end up as the unit MON in Value2.
        QTest::newRow("ship date on all, warranty on the base")
            << ship + warranty << partnerattr::kPackEan
            << QStringList{QStringLiteral("firstShipDateTime=2024-03-01"), QStringLiteral("warrantyDuration=24/MON")}
            << QStringList{QStringLiteral("firstShipDateTime=2024-03-01")} << QStringList() << QStringList();
        // A template whose key is still "%1", which the cases fill with their own key.
        const QString season = partnerattr::coded("ItemsSeasonnality", QStringLiteral("%1"));
        QTest::newRow("seasonality by the first matching condition")
            << season.arg(QStringLiteral("S2")) << partnerattr::kPackEan << QStringList{QStringLiteral("Saison=Sommer")}
            << QStringList{QStringLiteral("Saison=Sommer")} << QStringList() << QStringList();
        // A key that matches no condition still writes a row, with an empty value. The package
        // list is empty because this document has no package, not because the row is left off.
        QTest::newRow("seasonality of an unlisted key: empty value")
            << season.arg(QStringLiteral("X9")) << QString() << QStringList{QStringLiteral("Saison=")} << QStringList()
            << QStringList() << QStringList();
        // The lower-case w1 is treated like an unlisted key and gets the empty value.
        QTest::newRow("seasonality keys compare exactly")
            << season.arg(QStringLiteral("w1")) << QString() << QStringList{QStringLiteral("Saison=")} << QStringList()
            << QStringList() << QStringList();
        const QString link = QStringLiteral("<DisplayLinkItem><ItemEAN>%1</ItemEAN><DLIAmount>%2</DLIAmount></DisplayLinkItem>");
        const QString items = QStringLiteral("<Items>%1</Items>");
        const QString looks = QStringLiteral("<Looks><Look>%1</Look></Looks>");
        const QString a = partnerattr::kLinkEan;
        const QString b = partnerattr::kLinkEan2;
        // The EAN occurs twice in one Items element with amounts 3 and 4. The first one stays and
        // the second is dropped; the amounts are not added up to 7.
        QTest::newRow("components: repeated EAN in one Items")
            << looks.arg(items.arg(link.arg(a, QStringLiteral("3")) + link.arg(a, QStringLiteral("4"))
                                   + link.arg(b, QStringLiteral("1"))))
            << QString() << QStringList() << QStringList()
            << QStringList{QStringLiteral("14 ") + a + QStringLiteral(" x3"), QStringLiteral("14 ") + b + QStringLiteral(" x1")}
            << QStringList();
        // Repeats are looked for within one Items element. Over two of them both rows are kept, x3
        // and x5, in document order.
        QTest::newRow("components: the same EAN in two Items")
            << looks.arg(items.arg(link.arg(a, QStringLiteral("3"))) + items.arg(link.arg(a, QStringLiteral("5"))))
            << QString() << QStringList() << QStringList()
            << QStringList{QStringLiteral("14 ") + a + QStringLiteral(" x3"), QStringLiteral("14 ") + a + QStringLiteral(" x5")}
            << QStringList();
        // The first entry has no EAN and is reported, and reading goes on with the next. That one
        // has an empty amount, which is no error: the row is kept and prints a bare "x".
        QTest::newRow("component without EAN")
            << looks.arg(items.arg(QStringLiteral("<DisplayLinkItem><DLIAmount>2</DLIAmount></DisplayLinkItem>")
                                   + link.arg(b, QString())))
            << QString() << QStringList() << QStringList() << QStringList{QStringLiteral("14 ") + b + QStringLiteral(" x")}
            << QStringList{QStringLiteral("17 DisplayLinkItem Missing EAN for EAN-Lists")};
        // Text that is no number is reported, unlike an empty amount, but the component row is
        // still kept without an amount.
        QTest::newRow("component amount that is no number")
            << looks.arg(items.arg(link.arg(a, QStringLiteral("drei")))) << QString() << QStringList() << QStringList()
            << QStringList{QStringLiteral("14 ") + a + QStringLiteral(" x")} << QStringList{QStringLiteral("17 Anzahl")};
    }

    void rows()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QFETCH(QString, body);
        QFETCH(QString, packEan);
        QFETCH(QStringList, baseRows);
        QFETCH(QStringList, packageRows);
        QFETCH(QStringList, components);
        QFETCH(QStringList, errors);
        CorvanaXMLImport importer;
        const partnerattr::FileResult result = importBody(importer, body, packEan);
        QVERIFY(result.imported);
        QCOMPARE(partnerattr::keyValuesOf(result.articles.first()), baseRows);
        if (!packEan.isEmpty())
            QCOMPARE(partnerattr::keyValuesOf(result.articles.at(1)), packageRows);
        QCOMPARE(partnerattr::componentsOf(result.articles.first()), components);
        QStringList messages = partnerattr::messagesOf(result.errors);
        // As in salesData(), the converter's own wording is cut off so that type and field are
        // what is compared.
        for (QString &m : messages)
            if (m.startsWith(QLatin1String("17 Anzahl ")))
                m = QStringLiteral("17 Anzahl");
        QCOMPARE(messages, errors);
    }

    // Leaders and followers over the documents of one importer.
    void leaders_data()
    {
        // The three parts are split at the bar, so a reference element must not contain one. A
        // last part left empty is still a part, which gives a document without a reference.
        QTest::addColumn<QStringList>("documents"); // "EAN|number|reference element or empty"
        QTest::addColumn<QStringList>("leaders");   // "EAN|number" of the stored copies
        QTest::addColumn<QStringList>("followers"); // "EAN|number"
        // One entry per document, in the same order, telling whether that document itself was
        // entered as leader.
        QTest::addColumn<QList<bool>>("registered");
        const QString base = partnerattr::kBaseEan;
        const QString other = partnerattr::kOtherEan;
        const QString ref = QStringLiteral("<ItemsLeaderReference>%1</ItemsLeaderReference>");
        QTest::newRow("missing reference is a leader")
            << QStringList{base + QStringLiteral("|HS-1|")} << QStringList{base + QStringLiteral("|HS-1")} << QStringList()
            << QList<bool>{true};
        // LEADER and an empty reference both mean leader. The documents share one EAN, so HS-2
        // finds the entry of HS-1: that stays, and the second document is not registered.
        QTest::newRow("LEADER and empty reference; the first copy stays")
            << QStringList{base + QStringLiteral("|HS-1|") + ref.arg(QStringLiteral("LEADER")),
                           base + QStringLiteral("|HS-2|") + ref.arg(QString())}
            << QStringList{base + QStringLiteral("|HS-1")} << QStringList() << QList<bool>{true, false};
        // The followers are filed under their own EAN, not under that of the leader they refer to:
        // the reference names kOtherEan, but the expected key is kBaseEan.
        QTest::newRow("a reference to another article is a follower")
            << QStringList{base + QStringLiteral("|HS-1|") + ref.arg(other), base + QStringLiteral("|HS-2|") + ref.arg(other),
                           base + QStringLiteral("|HS-3|") + ref.arg(other)}
            << QStringList()
            << QStringList{base + QStringLiteral("|HS-1"), base + QStringLiteral("|HS-2"), base + QStringLiteral("|HS-3")}
            << QList<bool>{false, false, false};
        // The documents arrive as HS-3, HS-1, HS-2 and the numbers are expected as 1, 2, 3, so the
        // order of import must not show in the result.
        QTest::newRow("followers in ascending order, each number once")
            << QStringList{base + QStringLiteral("|HS-3|") + ref.arg(other), base + QStringLiteral("|HS-1|") + ref.arg(other),
                           base + QStringLiteral("|HS-2|") + ref.arg(other)}
            << QStringList()
            << QStringList{base + QStringLiteral("|HS-1"), base + QStringLiteral("|HS-2"), base + QStringLiteral("|HS-3")}
            << QList<bool>{false, false, false};
        // The reference to another article alone would make this a follower. The value LEAD in the
        // mapped field decides first. In lower case it doesn't match, and the reference makes the
        // article a follower again.
        QTest::newRow("the mapped leader field wins over the reference")
            << QStringList{other + QStringLiteral("|HS-5|") + ref.arg(base)
                           + partnerattr::coded("ItemLeaderKind", QStringLiteral("LEAD"))}
            << QStringList{other + QStringLiteral("|HS-5")} << QStringList() << QList<bool>{true};
        QTest::newRow("a mapped value in lower case never matches")
            << QStringList{other + QStringLiteral("|HS-5|") + ref.arg(base)
                           + partnerattr::coded("ItemLeaderKind", QStringLiteral("lead"))}
            << QStringList() << QStringList{other + QStringLiteral("|HS-5")} << QList<bool>{false};
    }

    void leaders()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        QFETCH(QStringList, documents);
        QFETCH(QStringList, leaders);
        QFETCH(QStringList, followers);
        QFETCH(QList<bool>, registered);
        // One importer for all documents of the row, since the leaders and followers are collected
        // in it from one import to the next.
        CorvanaXMLImport importer;
        for (int i = 0; i < documents.size(); ++i) {
            const QStringList parts = documents.at(i).split(QLatin1Char('|'));
            const partnerattr::FileResult result =
                import(importer, partnerattr::document(parts.at(2), parts.at(0), parts.at(1)),
                       QStringLiteral("d%1.xml").arg(i));
            QVERIFY2(result.imported, qPrintable(partnerattr::messagesOf(result.errors).join(QLatin1Char('\n'))));
            // The answer belongs to the document imported last, so it has to be read inside the
            // loop, before the next import changes it.
            QCOMPARE(importer.registeredAsLeader(), registered.at(i));
        }
        QStringList gotLeaders;
        for (auto it = importer.leaders().cbegin(); it != importer.leaders().cend(); ++it)
            gotLeaders.append(it.key() + QLatin1Char('|') + it.value());
        QCOMPARE(gotLeaders, leaders);
        QStringList gotFollowers;
        // An entry holds several numbers, so it is flattened to one row per number, with the EAN
        // repeated.
        for (auto it = importer.followers().cbegin(); it != importer.followers().cend(); ++it)
            for (const QString &number : it.value())
                gotFollowers.append(it.key() + QLatin1Char('|') + number);
        QCOMPARE(gotFollowers, followers);
    }

    // A document whose packages are refused takes its own leader entry
    // back, and only its own.
    void refusedPackagesDropLeader()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        CorvanaXMLImport importer;
        // Puts a first leader into the importer. Without it the test couldn't tell taking back one
        // entry from clearing them all.
        QVERIFY(import(importer, partnerattr::document(QString(), partnerattr::kOtherEan, QStringLiteral("HS-8"))).imported);
        QByteArray refused = partnerattr::document(QString());
        // Renaming the opening and closing tags keeps the document well-formed, so it is refused
        // for its missing packages and not for a parse error.
        refused.replace("<Packages>", "<Ignored>");
        refused.replace("</Packages>", "</Ignored>");
        const partnerattr::FileResult result = import(importer, refused, QStringLiteral("refused.xml"));
        QVERIFY(!result.imported);
        // The refused document had the EAN kBaseEan. Its entry must be gone while the one of the
        // earlier document is untouched.
        QCOMPARE(importer.leaders().keys(), QStringList{partnerattr::kOtherEan});
        QVERIFY(!importer.registeredAsLeader());
    }

    // Package articles are collected per base EAN over documents: one
    // copy of equal packages (their row ids aside), both of different ones.
    void packagesByBaseEan()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        CorvanaXMLImport importer;
        // The document all later variants are made from by replacing text, so that they differ
        // from it just in what is replaced.
        const QByteArray withPack =
            partnerattr::document(QString(), partnerattr::kBaseEan, QStringLiteral("HS-1"), partnerattr::kPackEan);
        const partnerattr::FileResult first = import(importer, withPack, QStringLiteral("a.xml"));
        QVERIFY(first.imported);
        QCOMPARE(first.articles.size(), 2);
        QVERIFY(import(importer, partnerattr::document(QString(), partnerattr::kOtherEan, QStringLiteral("HS-3")),
                       QStringLiteral("c.xml"))
                    .imported);
        // The second document holds nothing but its base package, so its EAN gets no entry here.
        QCOMPARE(importer.packagesByBaseEan().keys(), QStringList{partnerattr::kBaseEan});
        QCOMPARE(importer.packagesByBaseEan().value(partnerattr::kBaseEan).size(), 1);

        // The same articles again with fresh ids: nothing new.
        QList<Orvelo_Artikel> again = first.articles;
        // Fresh ids mimic a second import of the same packages. If the ids took part in the
        // comparison, the list would grow to 2 here.
        for (Orvelo_Artikel &article : again)
            article.setId(QUuid::createUuid());
        importer.collectPackagesByBaseEan(again);
        QCOMPARE(importer.packagesByBaseEan().value(partnerattr::kBaseEan).size(), 1);

        // A package with another content count, and one of another product
        // number, are kept beside the first.
        QByteArray bigger = withPack;
        bigger.replace("<PackagesNbOfEa>6</PackagesNbOfEa>", "<PackagesNbOfEa>12</PackagesNbOfEa>");
        bigger.replace("HS-1", "HS-4");
        QVERIFY(import(importer, bigger, QStringLiteral("d.xml")).imported);
        // Differs from the first document in the product number alone, so the number has to take
        // part in the comparison for this package to be kept.
        QByteArray renumbered = withPack;
        renumbered.replace("HS-1", "HS-5");
        QVERIFY(import(importer, renumbered, QStringLiteral("e.xml")).imported);
        const QStringList packages = importer.packagesByBaseEan().value(partnerattr::kBaseEan);
        // The list holds the EANs of the packages. Three different packages with one EAN are thus
        // three equal texts: the first, the one with 12 pieces and the renumbered one.
        QCOMPARE(packages, QStringList(3, partnerattr::kPackEan));
    }

    // Through the CSV worker: the attributes reach the stored articles
    // and their key-value and component rows.
    void workerStoresAttributes()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        // The two tables created separately in initTestCase() are emptied by their own statements
        // in addition to db.clear(), so the counts and lookups below see rows of this run alone.
        db.clear();
        for (const char *table : {"KeyValues", "EANList"})
            db.exec(QStringLiteral("DELETE FROM ") + quote(table));
        const QUuid clientId = QUuid::createUuid();
        const QUuid poolId = QUuid::createUuid();
        // The client is stored first, because the assortment refers to it by its id and the worker
        // is given both ids.
        QCOMPARE(db.addClient(clientId), QString());
        Orvelo_Assortment assortment;
        assortment.setId(poolId);
        assortment.setGln(QStringLiteral("POOL"));
        assortment.setClientId(clientId);
        assortment.setName(QStringLiteral("POOL"));
        Orvelo_Assortment_Db_Object assortments;
        assortments.setConnection(db.connection);
        QVERIFY2(assortments.insertAssortment(assortment), qPrintable(assortments.lastError()));

        using partnerattr::cdata;
        // Calls bind tighter than the plus sign, so each arg() fills just the literal it is
        // attached to. That is why %1 can stand for the date in the first part and for the
        // component's EAN in the last.
        const QString body =
            QStringLiteral("<ItemsAvailabilityFrom>%1</ItemsAvailabilityFrom>").arg(cdata(QStringLiteral("2024-05-01 08:30:00")))
            + partnerattr::coded("ItemsCountryOfOrigin", QStringLiteral("AT"))
            + partnerattr::salesDatas({partnerattr::sales(QStringLiteral("A"), QStringLiteral("Z6 ausgelistet"))})
            + QStringLiteral("<ItemWarrantyDurationMonths>24</ItemWarrantyDurationMonths>"
                             "<Looks><Look><Items><DisplayLinkItem><ItemEAN>%1</ItemEAN><DLIAmount>3</DLIAmount>"
                             "</DisplayLinkItem></Items></Look></Looks>")
                  .arg(partnerattr::kLinkEan);
        const QString path = write(QStringLiteral("artikel.xml"),
                                   partnerattr::document(body, partnerattr::kBaseEan, QStringLiteral("HS-1"),
                                                         partnerattr::kPackEan));
        // Has to be on before the run. cleanup() turns it off again, also when a check below
        // fails.
        OV_ImportWorker::setPartnerImportEnabled(true);
        // Connection, client, pool and log folder are all set before runEntries() starts. The logs
        // go into the temporary directory and vanish with it.
        OV_ImportCSVWorker worker;
        worker.setDbConnection(db.connection);
        worker.setClientId(clientId);
        worker.setPoolId(poolId);
        worker.setLogFolder(dir->filePath(QStringLiteral("logs")));
        OV_ImportCsvEntry row;
        // Marks the entry as an XML document, so that the CSV worker passes the file on to the
        // partner importer.
        row.setXmlImport(true);
        row.setFilePath(path);
        row.setFileName(QFileInfo(path).fileName());
        QList<OV_ImportCsvEntry> rows{row};
        worker.runEntries(rows);
        // Two rows are expected, the base and the package. On a failure the errors of the run are
        // printed, since the count alone doesn't tell why an article is missing.
        QVERIFY2(db.count(QStringLiteral("Article")) == 2,
                 qPrintable(partnerattr::messagesOf(worker.runErrors()).join(QLatin1Char('\n'))));

        // Names are put in by arg() as quoted identifiers, and the EAN is bound as a value through
        // the question mark.
        const QString byEan = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?");
        const auto column = [&](const char *name, const QString &ean) {
            return db.scalar(byEan.arg(quote(name), quote("Article"), quote("EAN")), {ean});
        };
        // Status, flag and start of the period are checked on both articles, which shows that the
        // copy to the package is stored and not just held in memory.
        for (const QString &ean : {partnerattr::kBaseEan, partnerattr::kPackEan}) {
            QCOMPARE(column("STATUS", ean).toString(), QStringLiteral("91E"));
            // Read as a number, since back ends may return a stored flag as a boolean or as an
            // integer.
            QCOMPARE(column("ZZNICHTLIEFERBAR", ean).toInt(), 1);
            // Just the date is compared. How the time part is written as text can differ from one
            // back end to another.
            QVERIFY2(column("VERFUEGBARKEITBEGINN", ean).toString().startsWith(QLatin1String("2024-05-01")),
                     qPrintable(column("VERFUEGBARKEITBEGINN", ean).toString()));
        }
        QCOMPARE(column("BESTELLMENGEMIN", partnerattr::kBaseEan).toInt(), 12);
        QCOMPARE(column("BESTELLMENGEMINEINHEIT", partnerattr::kBaseEan).toString(), QStringLiteral("PCE"));
        QCOMPARE(column("URSPRUNGSLAND", partnerattr::kBaseEan).toString(), QStringLiteral("AT"));

        // Finds the row through the article it belongs to, ArticleId = Id, so it also proves that
        // the key value was linked to the stored base article. The comparison with 24 is on
        // Value1, the first column.
        const QString keyValue = QStringLiteral("SELECT kv.%1, kv.%2 FROM %3 kv JOIN %4 a ON kv.%5 = a.%6 WHERE a.%7 = ? AND kv.%8 = ?")
                                     .arg(quote("Value1"), quote("Value2"), quote("KeyValues"), quote("Article"),
                                          quote("ArticleId"), quote("Id"), quote("EAN"), quote("Key"));
        QCOMPARE(db.scalar(keyValue, {partnerattr::kBaseEan, QStringLiteral("warrantyDuration")}).toString(),
                 QStringLiteral("24"));
        // EAN occurs twice with different meanings: a.EAN selects the article and e.EAN the
        // component in its list. The 3 is the DLIAmount from the body.
        const QString components = QStringLiteral("SELECT e.%1 FROM %2 e JOIN %3 a ON e.%4 = a.%5 WHERE a.%6 = ? AND e.%7 = ?")
                                       .arg(quote("Anzahl"), quote("EANList"), quote("Article"), quote("ArticleId"),
                                            quote("Id"), quote("EAN"), quote("EAN"));
        QCOMPARE(db.scalar(components, {partnerattr::kBaseEan, partnerattr::kLinkEan}).toInt(), 3);
    }
};

// Has to follow the complete class. The moc file after it is needed because a class with Q_OBJECT
// in a source file gets its meta-object code from there.
IV_TEST_CLASS(TestPartnerAttributes)
#include "tst_partner_attributes.moc"
