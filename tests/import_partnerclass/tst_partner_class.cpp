// Partner documents: the ECLASS and GPC classification of an item checked
// against a class system written through the table objects, the item
// mappings and default values of the mapping file, in process and through
// the CSV worker's partner path on the run's back end.
#include "ClassDictionary.h"
#include "ImportTables.h"
#include "ImportWorkerFixture.h"
#include "SkipGuard.h"
#include "PartnerDocumentTest.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/tables/OV_ClassSystemClassesXProperties.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystemProperty_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_ImportCSVWorker.h"
#include "import/partner/CorvanaXMLImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {
namespace partnerclass {

using PartnerDocTest::FileResult;

// Each EAN ends in a valid EAN-13 check digit. For this one the digits weighted 1 and 3 in turn
// sum to 34, and 6 more reach 40. A new constant needs the same sum worked out. The first is the
// item's own EAN in most tests, the second adds a package, and the last two are for runs that read
// several documents.
const QString kBaseEan = QStringLiteral("4012345000016");
const QString kPackEan = QStringLiteral("4012345000023");
const QString kOtherEan = QStringLiteral("4012345000047");
const QString kThirdEan = QStringLiteral("4012345000054");
const QString kClass = QStringLiteral("21990101");
// seedClass() never inserts this code, so a document that names it makes the class lookup find
// nothing.
const QString kUnknownClass = QStringLiteral("21999999");

// Invented property codes of the test class.
QString irdi(int n)
{
    // The number is padded to three digits, so irdi(3) gives "0173-1#02-ZAA003#001". seedClass(),
    // the mapping entries and the expected texts all build their codes here, and that shared text
    // is what ties a mapping entry to a property of the class.
    return QStringLiteral("0173-1#02-ZAA%1#001").arg(n, 3, 10, QLatin1Char('0'));
}

QJsonObject readJson(const QString &path)
{
    // A file that can't be opened and text that is no JSON object both end as an empty object,
    // without an error. baseMapping() would then hold only the two sections it inserts itself.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject entry(int property, const char *field, const char *type, const char *given = "", const char *stored = "",
                  bool integerMeasure = false)
{
    // The property is named by its code and not by its row id, so the mapping can be built without
    // the database.
    QJsonObject e{{QStringLiteral("AttributeId"), irdi(property)},
                  {QStringLiteral("FieldName"), QLatin1String(field)},
                  {QStringLiteral("FieldType"), QLatin1String(type)}};
    // An empty default means that the key is left out of the entry, not that it is written with an
    // empty value. An entry without both units thus looks like one whose mapping file never
    // mentions units.
    if (*given)
        e.insert(QStringLiteral("CorvanaFieldUnity"), QLatin1String(given));
    if (*stored)
        e.insert(QStringLiteral("ORVFieldUnity"), QLatin1String(stored));
    if (integerMeasure)
        e.insert(QStringLiteral("FieldMeasureType"), QStringLiteral("IntegerMeasure"));
    return e;
}

// One element can carry several entries, as Voltage does below with properties 90 and 10. Which of
// them counts is settled per class, when the document is read.
QJsonObject mapped(const char *element, const QJsonArray &entries)
{
    return {{QStringLiteral("ORVField"), QLatin1String(element)}, {QStringLiteral("MapEntries"), entries}};
}

// The shared packaging mapping with the test's classification entries and
// import languages de, fr, en.
QJsonObject baseMapping()
{
    // The path is joined from a macro and a literal while compiling, so IV_PARTNER_DATA must
    // itself be a string literal.
    QJsonObject root = readJson(QStringLiteral(IV_PARTNER_DATA "/iv.json"));
    // Three elements share property 8, so that integer, whole-number and decimal lengths can be
    // tested without further seeded properties. Properties 90 and 99 stand for what the class
    // lacks: 90 is seeded as a property of the system but not linked to the class, and 99 is not
    // seeded at all.
    const QJsonArray fields{
        mapped("Material", {entry(1, "Material", "string")}),
        mapped("BulbCount", {entry(2, "BulbCount", "Integer")}),
        mapped("Weight", {entry(3, "Weight", "Double", "kg", "g")}),
        mapped("Dimmable", {entry(4, "Dimmable", "Boolean")}),
        mapped("ColourName", {entry(5, "ColourName", "LocalString")}),
        mapped("Socket", {entry(6, "Socket", "CvlString")}),
        mapped("Finish", {entry(7, "Finish", "CvlLocalString")}),
        mapped("Length", {entry(8, "Length", "Integer", "cm", "m")}),
        mapped("LengthWhole", {entry(8, "LengthWhole", "Integer", "cm", "m", true)}),
        mapped("Height", {entry(8, "Height", "Double", "mm", "cm")}),
        mapped("Voltage", {entry(90, "Voltage", "string"), entry(10, "Voltage", "string")}),
        mapped("Stray", {entry(99, "Stray", "string")}),
        mapped("Code90", {entry(90, "Code90", "string")}),
    };
    // insert() replaces a section of the same name, so whatever the shared file says about classes
    // or languages has no effect here. The version must stay "10.1", the release that seedClass()
    // writes and that the expected lines name.
    root.insert(QStringLiteral("eClassesMapping"),
                QJsonObject{{QStringLiteral("eClass"),
                             QJsonArray{QJsonObject{{QStringLiteral("Version"), QStringLiteral("10.1")},
                                                    {QStringLiteral("Mapping"), fields}}}}});
    root.insert(QStringLiteral("ImportLanguages"),
                QJsonObject{{QStringLiteral("Languages"),
                             QJsonArray{QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("en")}}});
    return root;
}

// The importer gets its mapping as an object of its own, so the in-process tests need no mapping
// file and don't touch the static mapping that the worker test loads.
std::shared_ptr<const CorvanaMapping> mappingOf(const QJsonObject &root)
{
    return std::make_shared<const CorvanaMapping>(CorvanaMapping::fromDocument(root));
}

// An item with one EA package per EAN (the first the item's own) and the
// given elements under the item.
QByteArray document(const QString &elements, const QStringList &packageEans = {kBaseEan},
                    const QString &ean = kBaseEan)
{
    // Both %1 markers take the same EAN, giving an item number such as HS-4012345000016. The
    // caller's elements are appended after arg() has run, so a percent sign in them is never taken
    // for a marker.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Artikel>"
                                 "<ItemEAN>%1</ItemEAN><ItemNumber>HS-%1</ItemNumber><ItemStatus>10</ItemStatus>")
                      .arg(ean);
    xml += elements + QStringLiteral("<Packages>");
    int n = 0;
    for (const QString &p : packageEans) {
        // The first package has type EA and holds 1 piece, while every later one has type PK and
        // holds 6. The list {kBaseEan, kPackEan} therefore yields two articles, the base article
        // first and the package article second, and the tests rely on that order.
        xml += QStringLiteral("<Package><PackageType cvl=\"T\"><CVLValue><Key>%1</Key></CVLValue></PackageType>"
                              "<PackageEAN>%2</PackageEAN><PackageHeight>12</PackageHeight>"
                              "<PackagesNbOfEa>%3</PackagesNbOfEa></Package>")
                   .arg(n == 0 ? QStringLiteral("EA") : QStringLiteral("PK"), p, QString::number(n == 0 ? 1 : 6));
        ++n;
    }
    xml += QStringLiteral("</Packages></Artikel>\n");
    return xml.toUtf8();
}

// The class code sits on the item and the attributes sit in the inner of two nested elements of
// the same name. What is passed as outside lands between them at item level, where coded values
// are looked up. Each arg() call fills only its own literal.
QString eclass(const QString &classCode, const QString &inner, const QString &outside = QString())
{
    return QStringLiteral("<ItemEclassORV cvl=\"E\"><CVLValue><Key>%1</Key></CVLValue></ItemEclassORV>").arg(classCode)
        + outside + QStringLiteral("<ORVeclass><ORVeclass>%1</ORVeclass></ORVeclass>").arg(inner);
}

// Both values are filled in by one arg() call, so a key that happened to contain %1 would stay as
// it is. An empty key still writes the Key element, which the test of an empty retailer code
// needs.
QString code(const char *element, const QString &key)
{
    return QStringLiteral("<%1 cvl=\"C\"><CVLValue><Key>%2</Key></CVLValue></%1>").arg(QLatin1String(element), key);
}

// Writes the bytes to item.xml and runs one import over them. The importer comes from the caller
// and can be passed in again, which makes several calls part of one run; each call overwrites the
// file of the call before. If writing fails, the result goes back before an article is added, so
// callers check imported before they read the articles.
FileResult importBytes(CorvanaXMLImport &importer, const QString &folder, const QByteArray &bytes)
{
    FileResult result;
    const QString path = folder + QStringLiteral("/item.xml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return result;
    // Closing flushes the buffered bytes. Without it the importer could open a file that is still
    // short or empty.
    file.close();
    // The article list goes in with one article that has an id but no values. The importer fills
    // it as the base article and appends package articles behind it.
    Orvelo_Artikel base;
    base.setId(QUuid::createUuid());
    result.articles.append(base);
    importer.setFileName(QStringLiteral("item.xml"));
    result.imported = importer.importFile(path, result.errors, result.protocol, result.articles);
    return result;
}

// "System|GroupId|GroupDescription" per classification, each followed by
// "  AttributeId|Sequence|Description = value@LANGUAGE#sequence, ..." per
// attribute (values by language and sequence).
QStringList classificationsOf(const Orvelo_Artikel &article)
{
    // Turning the nested records into lines lets one list comparison check the whole tree and show
    // the difference as text. Classifications and attributes keep the order in which the importer
    // added them, so that order is part of what is tested. An example is "
    // 0173-1#02-ZAA001#001|3|Property 1 = Glas klar@DE#1".
    QStringList lines;
    for (const OrveloItem &c : article.list(QStringLiteral("Classification"))) {
        lines << c.value(QStringLiteral("System")).toString() + QLatin1Char('|') + c.value(QStringLiteral("GroupId")).toString()
                + QLatin1Char('|') + c.value(QStringLiteral("GroupDescription")).toString();
        for (const OrveloItem &a : c.list(QStringLiteral("ClassifiAttribs"))) {
            QList<OrveloItem> values = a.list(QStringLiteral("ClassAttribValues"));
            // Only the values are sorted, so the order in which languages were stored doesn't
            // matter. Sequences are compared as numbers, which puts 2 before 10, where a text
            // comparison would turn them round.
            std::sort(values.begin(), values.end(), [](const OrveloItem &x, const OrveloItem &y) {
                const QString lx = x.value(QStringLiteral("Language")).toString();
                const QString ly = y.value(QStringLiteral("Language")).toString();
                return lx != ly ? lx < ly
                                : x.value(QStringLiteral("Sequence")).toInt() < y.value(QStringLiteral("Sequence")).toInt();
            });
            QStringList texts;
            for (const OrveloItem &v : values)
                texts << v.value(QStringLiteral("Value")).toString() + QLatin1Char('@')
                        + v.value(QStringLiteral("Language")).toString() + QLatin1Char('#')
                        + v.value(QStringLiteral("Sequence")).toString();
            lines << QStringLiteral("  ") + a.value(QStringLiteral("AttributeId")).toString() + QLatin1Char('|')
                    + a.value(QStringLiteral("Sequence")).toString() + QLatin1Char('|')
                    + a.value(QStringLiteral("Description")).toString() + QStringLiteral(" = ")
                    + texts.join(QStringLiteral(", "));
        }
    }
    return lines;
}

// "type:field" of each error.
QStringList errorsOf(const QList<OV_ImportError> &errors)
{
    // The errors keep the order in which they were reported, and repeated ones stay. Two articles
    // failing on the same field therefore give two equal lines.
    QStringList lines;
    for (const OV_ImportError &e : errors)
        lines << QString::number(e.errorType()) + QLatin1Char(':') + e.fieldName();
    return lines;
}

// "Key=Value1|Value2|Value3" of the article's key values, sorted.
QStringList keyValuesOf(const Orvelo_Artikel &article)
{
    // Empty parts keep their separators, so a row with only Value1 reads "CODELEC=123456||". That
    // also proves that Value2 and Value3 were left unset.
    QStringList rows;
    for (const OrveloItem &row : article.list(QStringLiteral("KeyValues")))
        rows << row.value(QStringLiteral("Key")).toString() + QLatin1Char('=')
                + row.value(QStringLiteral("Value1")).toString() + QLatin1Char('|')
                + row.value(QStringLiteral("Value2")).toString() + QLatin1Char('|')
                + row.value(QStringLiteral("Value3")).toString();
    rows.sort();
    return rows;
}

} // namespace partnerclass
} // namespace

using namespace partnerclass;

// The schema and the class system are built once for all tests, while articles, client, pool and
// folder are new for each test and for each data row. A test that changes the class system must
// therefore undo the change itself.
class TestPartnerClass : public QObject
{
    Q_OBJECT

    ImportWorkerDb db;
    QList<Orvelo_DB_BaseObject *> tables;
    // Hands out row ids by name. A name has to give the same id each time, because the link rows
    // refer to "LAMP" and "P1" by asking for them again, and a later test links "P90" in the same
    // way.
    ClassDictionary dictionary;
    // Holds the first failure of the shared setup, or stays empty. init() checks it before each
    // test, so no test runs against a half-built schema.
    QString problem;
    QUuid clientId;
    QUuid poolId;
    // Replaced in init(). Giving up the old object deletes its folder, so no test finds the files
    // of another.
    std::unique_ptr<QTemporaryDir> dir;

    // The test class: properties 1 to 8 and 10 (not 90 or 99) of system
    // "eClass 10.1".
    QString seedClass()
    {
        QString error = dictionary.seed(QStringLiteral("eClass 10.1"), QStringLiteral("10.1"));
        // Once an insert has failed, all later ones are skipped. The function thus returns the
        // first database message and not a follow-up error from a row that refers to the missing
        // one.
        const auto add = [&](Orvelo_DB_BaseObject *table, const QList<std::pair<int, QVariant>> &values) {
            if (error.isEmpty())
                error = ClassDictionary::insert(table, values);
        };
        const QVariant system = dictionary.id("S1");
        add(OV_ClassSystemClasses_Db_Object::instance(),
            {{10306, dictionary.id("LAMP")}, {10307, system}, {10308, QStringLiteral("AAZ001")}, {10310, kClass},
             {10312, QStringLiteral("Test lamps")}});
        // Counts only the properties linked to the class. Properties 1 to 8 get 1 to 8, and
        // property 10 gets 9. This number orders the class's properties; it is not the sequence in
        // the expected attribute lines, which comes from the position in the document.
        int sequence = 0;
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 10, 90}) {
            const QByteArray name = "P" + QByteArray::number(n);
            add(OV_ClassSystemProperty_Db_Object::instance(),
                {{10306, dictionary.id(name.constData())}, {10307, system}, {10308, QString::fromLatin1(name)},
                 {10309, irdi(n)}, {10311, QStringLiteral("Property %1").arg(n)}, {10315, false},
                 {10316, dictionary.id("STR")}, {10318, 40}});
            if (n == 90)
                continue; // a property of the system, not of the class
            add(OV_ClassSystemClassesXProperties::instance(),
                {{10306, QUuid::createUuid()}, {10307, system}, {10308, dictionary.id("LAMP")},
                 {10309, dictionary.id(name.constData())}, {10310, false}, {10312, ++sequence}});
        }
        return error;
    }

    // Each importer made here starts a run of its own, with its own reading of the class. The
    // connection has to be set before the first import, since the class and its properties are
    // read from the database.
    std::unique_ptr<CorvanaXMLImport> importer(const QJsonObject &root)
    {
        auto made = std::make_unique<CorvanaXMLImport>(mappingOf(root));
        made->setConnection(db.connection);
        return made;
    }

    // Returns an empty text on success and the database message otherwise, so the caller can
    // compare it with QString() and see the reason for a failure. It reads clientId, which must be
    // set before the call.
    QString addAssortment(const QUuid &id, const QString &assortmentCode)
    {
        Orvelo_Assortment assortment;
        assortment.setId(id);
        assortment.setGln(assortmentCode);
        assortment.setClientId(clientId);
        assortment.setName(assortmentCode);
        Orvelo_Assortment_Db_Object table;
        table.setConnection(db.connection);
        return table.insertAssortment(assortment) ? QString() : table.lastError();
    }

    // Identifiers are quoted by the rules of the database the run uses, so the same SQL text works
    // on each back end.
    QString quote(const char *name) const { return db.fixture.dialect().quote(QLatin1String(name)); }

    // The name returned goes into SQL as it stands, without a further quote().
    QString classTable(const char *name) const { return db.fixture.classTable(QLatin1String(name)); }

    // Rows of the query, cells joined by "|", sorted.
    QStringList rows(const QString &sql, const QVariantList &values = {})
    {
        // The query uses the connection that the importer and worker are given. A failing
        // statement comes back as a single "error: ..." row, so the comparison in the test fails
        // and shows the database message.
        QSqlQuery q(db.connection.database());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        QStringList out;
        if (!q.exec())
            return {QStringLiteral("error: ") + q.lastError().text()};
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        // The statements have no ORDER BY, so the database may return rows in any order. Expected
        // lists must be written in text order.
        out.sort();
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The three steps build on each other, and each runs only if the one before it left no
        // problem. A failure is kept in the member and not raised here, and init() acts on it.
        problem = db.fixture.openWithSchema(QStringLiteral("ptclass"), &db.connection, &tables);
        if (problem.isEmpty())
            problem = ImportTables::create(db);
        if (problem.isEmpty())
            problem = seedClass();
    }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        // Rows that refer to others go first: values point to attributes, attributes to
        // classifications, and classifications to articles. The class system tables are not in the
        // list, so the class seeded at the start stays for all tests.
        for (const char *table : {"AttributesValues", "ClassificationAttributes", "Classification", "KeyValues"})
            db.exec(QStringLiteral("DELETE FROM ") + quote(table));
        db.clear();
        // New ids are drawn before the inserts because addAssortment() stores the client id with
        // the pool.
        clientId = QUuid::createUuid();
        poolId = QUuid::createUuid();
        QCOMPARE(db.addClient(clientId), QString());
        QCOMPARE(addAssortment(poolId, QStringLiteral("POOL")), QString());
        dir = std::make_unique<QTemporaryDir>();
    }

    // The switch is static and would otherwise stay on after the worker test. Qt Test calls this
    // slot even when a test has stopped at a failed check, so resetting it here covers that case
    // too.
    void cleanup() { OV_ImportWorker::setPartnerImportEnabled(false); }

    void cleanupTestCase()
    {
        // Path and mapping are static and outlive the test object. The worker test pointed them at
        // a file in a temporary folder that is deleted, so both are reset before the database is
        // taken down.
        CorvanaXMLImport::setMappingFilePath(QString());
        CorvanaXMLImport::loadMapping();
        db.tearDown();
    }

    // The ECLASS class of a document: each field type's reading and
    // coercion, the sequence over all child nodes, the class's properties.
    void eclassAttributes_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<QStringList>("classifications");
        QTest::addColumn<QStringList>("errors");
        // The first line expected for the known class. The description "Test lamps" occurs in no
        // document, so finding it shows that it was read from the class system.
        const QString head = QStringLiteral("eClass 10.1|") + kClass + QStringLiteral("|Test lamps");
        // Builds an expected attribute line in the format of classificationsOf(). attr(2, 1,
        // "4@DE#1") gives "  0173-1#02-ZAA002#001|1|Property 2 = 4@DE#1". Without values the line
        // ends in " = ".
        const auto attr = [](int n, int sequence, const QString &values) {
            return QStringLiteral("  %1|%2|Property %3 = %4").arg(irdi(n)).arg(sequence).arg(n).arg(values);
        };
        // The sequence is 3 because the comment is node 1, Other is node 2 and Material is node 3.
        // Blanks at the ends are removed, and the run of blanks and line break inside becomes one
        // blank.
        QTest::newRow("string cleaned, counted after a comment and an unmapped element")
            << eclass(kClass, QStringLiteral("<!-- c --><Other>x</Other><Material><![CDATA[  Glas \n klar ]]></Material>"))
            << QStringList{head, attr(1, 3, QStringLiteral("Glas klar@DE#1"))} << QStringList();
        QTest::newRow("a property not of the class is skipped but counted")
            << eclass(kClass, QStringLiteral("<Stray>s</Stray><Material>Holz</Material>"))
            << QStringList{head, attr(1, 2, QStringLiteral("Holz@DE#1"))} << QStringList();
        QTest::newRow("integer") << eclass(kClass, QStringLiteral("<BulbCount>4</BulbCount>"))
                                 << QStringList{head, attr(2, 1, QStringLiteral("4@DE#1"))} << QStringList();
        // A text that is no whole number costs only its attribute. The classification line stays,
        // the error is reported, and the document still counts as imported.
        QTest::newRow("integer 2.5 is an error and stays unset")
            << eclass(kClass, QStringLiteral("<BulbCount>2.5</BulbCount>")) << QStringList{head}
            << QStringList{QStringLiteral("17:BulbCount")};
        // The same bad number in an entry with units must stop before the conversion. Otherwise an
        // unread number would be converted as zero and stored as a real length of 0.00.
        QTest::newRow("integer 2.5 with units is an error, not 0.00")
            << eclass(kClass, QStringLiteral("<Length>2.5</Length>")) << QStringList{head}
            << QStringList{QStringLiteral("17:Length")};
        // 250 divided by 100 gives 2.5, written with two decimals as "2.50". The entry for whole
        // measures in the next row has the same input and units but yields "2".
        QTest::newRow("integer cm to m") << eclass(kClass, QStringLiteral("<Length>250</Length>"))
                                         << QStringList{head, attr(8, 1, QStringLiteral("2.50@DE#1"))} << QStringList();
        QTest::newRow("integer measure cm to m")
            << eclass(kClass, QStringLiteral("<LengthWhole>250</LengthWhole>"))
            << QStringList{head, attr(8, 1, QStringLiteral("2@DE#1"))} << QStringList();
        // 2.5 times 1000 gives 2500, written with three decimals. The number of decimals is part
        // of the expected text, so a change of format fails here.
        QTest::newRow("double kg to g") << eclass(kClass, QStringLiteral("<Weight>2.5</Weight>"))
                                        << QStringList{head, attr(3, 1, QStringLiteral("2500.000@DE#1"))}
                                        << QStringList();
        QTest::newRow("double that is no number is an error")
            << eclass(kClass, QStringLiteral("<Weight>heavy</Weight>")) << QStringList{head}
            << QStringList{QStringLiteral("17:Weight")};
        // The entry for Height names mm as given and cm as stored, which would make 1.25. The
        // value stays 12.5, so naming two units in an entry doesn't by itself bring about a
        // conversion.
        QTest::newRow("mm never converts") << eclass(kClass, QStringLiteral("<Height>12.5</Height>"))
                                           << QStringList{head, attr(8, 1, QStringLiteral("12.5@DE#1"))}
                                           << QStringList();
        // The French yes becomes a value code. A text that is not recognized, like "maybe" in the
        // next row, is stored as it stands and reports no error.
        QTest::newRow("boolean code") << eclass(kClass, QStringLiteral("<Dimmable>oui</Dimmable>"))
                                      << QStringList{head, attr(4, 1, QStringLiteral("CAA016@DE#1"))} << QStringList();
        QTest::newRow("boolean text not a code")
            << eclass(kClass, QStringLiteral("<Dimmable>maybe</Dimmable>"))
            << QStringList{head, attr(4, 1, QStringLiteral("maybe@DE#1"))} << QStringList();
        // The second de value is ignored because the first one counts. "A++B" splits into A, an
        // empty part and B, and the empty part is kept with a number of its own. German starts at
        // 1 and French, the second language, at 2, so the French parts take 2, 3 and 4.
        QTest::newRow("localized values, first per language, long locale dropped, split at +")
            << eclass(kClass, QStringLiteral("<ColourName><ColourName locale=\"de\"><![CDATA[rot]]></ColourName>"
                                             "<ColourName locale=\"de\"><![CDATA[blau]]></ColourName>"
                                             "<ColourName locale=\"fr\"><![CDATA[A++B]]></ColourName>"
                                             "<ColourName locale=\"de-DE\"><![CDATA[x]]></ColourName></ColourName>"))
            << QStringList{head, attr(5, 1, QStringLiteral("rot@DE#1, A@FR#2, @FR#3, B@FR#4"))} << QStringList();
        // Dropping the only value still leaves the attribute in place, unlike the integer that
        // fails to convert, where the attribute is missing altogether.
        QTest::newRow("localized value of a long locale only: attribute without values")
            << eclass(kClass, QStringLiteral("<ColourName><ColourName locale=\"de-DE\"><![CDATA[x]]></ColourName>"
                                             "</ColourName>"))
            << QStringList{head, attr(5, 1, QString())} << QStringList();
        // The empty Socket in the class element only says that the attribute is present and gives
        // its sequence. The value comes from the Socket at item level, where the text " E 27 " is
        // used and trimmed, not the key E27.
        QTest::newRow("coded value from the item element")
            << eclass(kClass, QStringLiteral("<Socket/>"),
                      QStringLiteral("<Socket cvl=\"S\"><CVLValue><Key>E27</Key><Value><![CDATA[ E 27 ]]></Value>"
                                     "</CVLValue></Socket>"))
            << QStringList{head, attr(6, 1, QStringLiteral("E 27@DE#1"))} << QStringList();
        QTest::newRow("coded value only inside the class element gives nothing")
            << eclass(kClass, QStringLiteral("<Socket cvl=\"S\"><CVLValue><Key>E27</Key><Value><![CDATA[E27]]></Value>"
                                             "</CVLValue></Socket>"))
            << QStringList{head} << QStringList();
        // The two German values become parts 1 and 2. French starts at 2 as the second language,
        // not at 3 after the German parts, so number 2 occurs once per language. Italian is not
        // among the import languages of baseMapping() and is left out.
        QTest::newRow("coded localized values joined per import language")
            << eclass(kClass, QStringLiteral("<Finish><CVLValue><Value><string>"
                                             "<value language=\"de\"><![CDATA[A]]></value>"
                                             "<value language=\"de\"><![CDATA[B]]></value>"
                                             "<value language=\"fr\"><![CDATA[E]]></value>"
                                             "<value language=\"it\"><![CDATA[X]]></value>"
                                             "</string></Value></CVLValue></Finish>"))
            << QStringList{head, attr(7, 1, QStringLiteral("A@DE#1, B@DE#2, E@FR#2"))} << QStringList();
        // Voltage maps to property 90 first and to 10 second. The class has no property 90, so the
        // second entry is used; taking the first entry without asking the class would give no
        // attribute.
        QTest::newRow("the entry whose property the class has")
            << eclass(kClass, QStringLiteral("<Voltage>230 V</Voltage>"))
            << QStringList{head, attr(10, 1, QStringLiteral("230 V@DE#1"))} << QStringList();
        // The code is kept although the lookup fails. Material is dropped without an error, since
        // a class that isn't found has no properties to match it against.
        QTest::newRow("a class not in the release: no description, no attributes")
            << eclass(kUnknownClass, QStringLiteral("<Material>Holz</Material>"))
            << QStringList{QStringLiteral("eClass 10.1|") + kUnknownClass + QLatin1Char('|')} << QStringList();
        // The attributes alone are not enough: without ItemEclassORV there is no code to attach
        // them to, and no error is reported.
        QTest::newRow("no class code: no classification") << QStringLiteral("<ORVeclass><ORVeclass><Material>Holz"
                                                                            "</Material></ORVeclass></ORVeclass>")
                                                          << QStringList() << QStringList();
        QTest::newRow("UNSPSC beside the class")
            << eclass(kClass, QString()) + QStringLiteral("<ItemUnspscCode>39111500</ItemUnspscCode>")
            << QStringList{head, QStringLiteral("UNSPSC|39111500|")} << QStringList();
    }

    void eclassAttributes()
    {
        QFETCH(QString, elements);
        QFETCH(QStringList, classifications);
        QFETCH(QStringList, errors);
        auto reader = importer(baseMapping());
        const FileResult result = importBytes(*reader, dir->path(), document(elements));
        // Checked before first(), because the article list is empty when the file could not be
        // written. The message lists the errors, which explains a refused document.
        QVERIFY2(result.imported, qPrintable(errorsOf(result.errors).join(QLatin1Char(','))));
        QCOMPARE(classificationsOf(result.articles.first()), classifications);
        QCOMPARE(errorsOf(result.errors), errors);
    }

    // Item mappings and default values over a base article and, with two
    // packages, one package article.
    void itemMappings_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<QStringList>("packageEans");
        QTest::addColumn<QJsonObject>("defaults");
        QTest::addColumn<QString>("field");
        // One value for each article, with the base article first, so the length of the list also
        // fixes how many articles the document must yield.
        QTest::addColumn<QStringList>("values"); // per article
        QTest::addColumn<QStringList>("errors");
        const QStringList one{kBaseEan};
        const QStringList two{kBaseEan, kPackEan};
        const auto rule = [](const char *name, const char *value, const char *level) {
            return QJsonObject{{QStringLiteral("Name"), QLatin1String(name)},
                               {QStringLiteral("Value"), QLatin1String(value)},
                               {QStringLiteral("Level"), QLatin1String(level)}};
        };
        const auto replace = [](const char *field, const char *from, const char *to, const char *level) {
            return QJsonObject{{QStringLiteral("DestinationField"), QLatin1String(field)},
                               {QStringLiteral("SourceValue"), QLatin1String(from)},
                               {QStringLiteral("DestinationValue"), QLatin1String(to)},
                               {QStringLiteral("Level"), QLatin1String(level)}};
        };
        const auto simple = [](const QJsonArray &rules) { return QJsonObject{{QStringLiteral("SimpleValues"), rules}}; };
        const auto replaces = [](const QJsonArray &rules) { return QJsonObject{{QStringLiteral("ReplaceValues"), rules}}; };
        const QString range = QStringLiteral("<ItemRangeName>Red</ItemRangeName>");
        // The range name of the item arrives in SERIE as "Red". The rule looks for "red", so the
        // match ignores case.
        QTest::newRow("replacements alone apply")
            << range << one << replaces({replace("SERIE", "red", "RED", "ALL")}) << QStringLiteral("SERIE")
            << QStringList{QStringLiteral("RED")} << QStringList();
        QTest::newRow("replacement of a value that differs")
            << range << one << replaces({replace("SERIE", "blue", "BLUE", "ALL")}) << QStringLiteral("SERIE")
            << QStringList{QStringLiteral("Red")} << QStringList();
        QTest::newRow("empty source fills empty fields")
            << QString() << two << replaces({replace("SERIE", "", "NONE", "PACK")}) << QStringLiteral("SERIE")
            << QStringList{QString(), QStringLiteral("NONE")} << QStringList();
        // With a single EAN there is only the base article, so a rule for packages finds nothing
        // to change and reports nothing.
        QTest::newRow("pack level without packages changes nothing")
            << QString() << one << simple({rule("SERIE", "S1", "PACK")}) << QStringLiteral("SERIE")
            << QStringList{QString()} << QStringList();
        QTest::newRow("base level changes only the base article")
            << QString() << two << simple({rule("SERIE", "S1", "BASE")}) << QStringLiteral("SERIE")
            << QStringList{QStringLiteral("S1"), QString()} << QStringList();
        // Only BASE and PACK narrow a rule. A level that is not known falls back to all articles
        // and is not refused.
        QTest::newRow("another level text means all")
            << QString() << two << simple({rule("SERIE", "S1", "SOME")}) << QStringLiteral("SERIE")
            << QStringList{QStringLiteral("S1"), QStringLiteral("S1")} << QStringList();
        // The rules run in the order of the list and each overwrites the field, so S2 replaces S1.
        QTest::newRow("the last simple value wins")
            << QString() << one << simple({rule("SERIE", "S1", "ALL"), rule("SERIE", "S2", "ALL")})
            << QStringLiteral("SERIE") << QStringList{QStringLiteral("S2")} << QStringList();
        // The rule is tried on each article by itself, so two articles report two errors. The
        // field stays empty and the import still succeeds.
        QTest::newRow("a value that does not convert: one error per article")
            << QString() << two << simple({rule("PALETTENEINHEITEN", "many", "ALL")})
            << QStringLiteral("PALETTENEINHEITEN") << QStringList{QString(), QString()}
            << QStringList{QStringLiteral("17:PALETTENEINHEITEN"), QStringLiteral("17:PALETTENEINHEITEN")};
        // The simple value "red " is written first and the replacement then looks for "RED". At
        // level ALL the trailing blank and the case are both ignored, so the result is "Rot". If
        // the replacements ran first, they would find an empty field and "red " would remain.
        QJsonObject setThenReplace = simple({rule("SERIE", "red ", "ALL")});
        setThenReplace.insert(QStringLiteral("ReplaceValues"), QJsonArray{replace("SERIE", "RED", "Rot", "ALL")});
        QTest::newRow("replacement sees the simple value, blanks cleaned at all levels")
            << QString() << two << setThenReplace << QStringLiteral("SERIE")
            << QStringList{QStringLiteral("Rot"), QStringLiteral("Rot")} << QStringList();
        // The same two rules with the replacement at level BASE. Here the trailing blank counts,
        // "red " doesn't match "RED", and the simple value stays with its blank.
        QJsonObject baseExact = simple({rule("SERIE", "red ", "ALL")});
        baseExact.insert(QStringLiteral("ReplaceValues"), QJsonArray{replace("SERIE", "RED", "Rot", "BASE")});
        QTest::newRow("at base level the blank must match too")
            << QString() << one << baseExact << QStringLiteral("SERIE") << QStringList{QStringLiteral("red ")}
            << QStringList();
    }

    void itemMappings()
    {
        QFETCH(QString, elements);
        QFETCH(QStringList, packageEans);
        QFETCH(QJsonObject, defaults);
        QFETCH(QString, field);
        QFETCH(QStringList, values);
        QFETCH(QStringList, errors);
        QJsonObject root = baseMapping();
        // This replaces any default values of the shared mapping file, so only the rules of the
        // row are at work.
        root.insert(QStringLiteral("DefaultValues"), defaults);
        auto reader = importer(root);
        const FileResult result = importBytes(*reader, dir->path(), document(elements, packageEans));
        QVERIFY2(result.imported, qPrintable(errorsOf(result.errors).join(QLatin1Char(','))));
        QStringList found;
        for (const Orvelo_Artikel &article : result.articles)
            found << article.value(field).toString();
        QCOMPARE(found, values);
        QCOMPARE(errorsOf(result.errors), errors);
    }

    // Key values of the default values and of the retailer code, per article.
    void keyValues_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<QJsonArray>("rules");
        QTest::addColumn<QStringList>("baseRows");
        QTest::addColumn<QStringList>("packRows");
        const auto kv = [](const char *key, const char *value1, const char *level) {
            return QJsonObject{{QStringLiteral("Key"), QLatin1String(key)},
                               {QStringLiteral("Value1"), QLatin1String(value1)},
                               {QStringLiteral("Level"), QLatin1String(level)}};
        };
        // The document always has two packages, so the empty second list shows that the package
        // article gets no copy of the code.
        QTest::newRow("retailer code on the base article only")
            << code("GalecCodelec", QStringLiteral("123456")) << QJsonArray()
            << QStringList{QStringLiteral("CODELEC=123456||")} << QStringList();
        QTest::newRow("empty retailer code") << code("GalecCodelec", QString()) << QJsonArray() << QStringList()
                                             << QStringList();
        // The rule with level ALL reaches both articles, the one with BASE only the first. The
        // expected rows stand in text order because keyValuesOf() sorts them.
        QTest::newRow("a key value per target, only Value1 set")
            << QString() << QJsonArray{kv("Herkunft", "EU", "ALL"), kv("Basis", "ja", "BASE")}
            << QStringList{QStringLiteral("Basis=ja||"), QStringLiteral("Herkunft=EU||")}
            << QStringList{QStringLiteral("Herkunft=EU||")};
    }

    void keyValues()
    {
        QFETCH(QString, elements);
        QFETCH(QJsonArray, rules);
        QFETCH(QStringList, baseRows);
        QFETCH(QStringList, packRows);
        QJsonObject root = baseMapping();
        root.insert(QStringLiteral("DefaultValues"), QJsonObject{{QStringLiteral("KeyValues"), rules}});
        auto reader = importer(root);
        const FileResult result = importBytes(*reader, dir->path(), document(elements, {kBaseEan, kPackEan}));
        QVERIFY(result.imported);
        // Must hold before at(1) is called, as an index past the end would abort the program and
        // not just fail the test.
        QCOMPARE(result.articles.size(), 2);
        QStringList base = keyValuesOf(result.articles.at(0));
        // Only the keys that the rows of this test can produce are compared. Other key values an
        // article may carry are ignored, so a new key in the data above must be added to both
        // filters or it would be dropped unnoticed.
        base.removeIf([](const QString &row) { return !row.startsWith(QLatin1String("CODELEC")) && !row.startsWith(QLatin1String("Herkunft"))
                                                      && !row.startsWith(QLatin1String("Basis")); });
        QStringList pack = keyValuesOf(result.articles.at(1));
        pack.removeIf([](const QString &row) { return !row.startsWith(QLatin1String("CODELEC")) && !row.startsWith(QLatin1String("Herkunft"))
                                                      && !row.startsWith(QLatin1String("Basis")); });
        QCOMPARE(base, baseRows);
        QCOMPARE(pack, packRows);
    }

    // The GPC class with and without GDSN entries for it.
    void gpcClass_data()
    {
        QTest::addColumn<QJsonArray>("entries");
        QTest::addColumn<QStringList>("classifications");
        const auto sd = [](const char *destination, const char *constant) {
            QJsonObject e{{QStringLiteral("Source"), QStringLiteral("gpcCategoryCode")},
                          {QStringLiteral("Destination"), QLatin1String(destination)}};
            // Left out when empty, so the group entry takes its value from the document, whereas
            // the system entry brings "GPC" as a constant.
            if (*constant)
                e.insert(QStringLiteral("Constant"), QLatin1String(constant));
            return e;
        };
        // Without an entry for gpcCategoryCode the importer still builds the classification, the
        // same one that the two full entries in the next row describe.
        QTest::newRow("no entries") << QJsonArray() << QStringList{QStringLiteral("GPC|10000123|")};
        QTest::newRow("entries for system and group")
            << QJsonArray{sd("Classification.System", "GPC"), sd("Classification.GroupId", "")}
            << QStringList{QStringLiteral("GPC|10000123|")};
        // An entry for the code takes the place of the default handling. Its destination names a
        // field but no record to put it in, so nothing is set and the default classification does
        // not come back either.
        QTest::newRow("a one-part destination sets nothing")
            << QJsonArray{sd("GroupId", "")} << QStringList();
    }

    void gpcClass()
    {
        QFETCH(QJsonArray, entries);
        QFETCH(QStringList, classifications);
        QJsonObject root = baseMapping();
        // Reading from a QJsonObject gives copies, so the changed array has to be put back into
        // gdsn, and gdsn into root. The new entries are appended, which keeps those of the shared
        // file.
        QJsonObject gdsn = root.value(QStringLiteral("GDSNMapping")).toObject();
        QJsonArray parts = gdsn.value(QStringLiteral("SourceDestEntries")).toArray();
        for (const QJsonValue &e : entries)
            parts.append(e);
        gdsn.insert(QStringLiteral("SourceDestEntries"), parts);
        root.insert(QStringLiteral("GDSNMapping"), gdsn);
        auto reader = importer(root);
        const FileResult result =
            importBytes(*reader, dir->path(), document(code("gpcCategoryCode", QStringLiteral("10000123"))));
        QVERIFY(result.imported);
        QCOMPARE(classificationsOf(result.articles.first()), classifications);
    }

    // The class is read once per run: a property added to the class
    // afterwards is seen by the next run's importer, not by the running one.
    void classReadOncePerRun()
    {
        // Documents of one class, each of its own EAN (a run refuses a repeated one).
        const auto doc = [](const QString &ean) {
            return document(eclass(kClass, QStringLiteral("<Code90>x</Code90>")), {ean}, ean);
        };
        // This import makes the importer read the class. The result is one line, the
        // classification itself, because Code90 maps to property 90, which the class doesn't have
        // yet.
        auto running = importer(baseMapping());
        QCOMPARE(classificationsOf(importBytes(*running, dir->path(), doc(kBaseEan)).articles.first()).size(), 1);
        // The id is kept so that exactly this link can be deleted again.
        const QUuid link = QUuid::createUuid();
        QCOMPARE(ClassDictionary::insert(OV_ClassSystemClassesXProperties::instance(),
                                         {{10306, link}, {10307, dictionary.id("S1")}, {10308, dictionary.id("LAMP")},
                                          {10309, dictionary.id("P90")}, {10310, false}, {10312, 99}}),
                 QString());
        // A failed comparison returns from the test at once, and the guard removes the link even
        // then. init() doesn't clean the class system, so a link left behind would make property
        // 90 part of the class for later tests, and Voltage would then go to 90 instead of 10.
        const auto removeLink = qScopeGuard([&] {
            db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(classTable("sys_class_class_x_property"), quote("Id")),
                    {db.uuid(link)});
        });
        // The link is in the database by now, yet the count is still 1: the running importer uses
        // what it read for the first document.
        QCOMPARE(classificationsOf(importBytes(*running, dir->path(), doc(kOtherEan)).articles.first()).size(), 1);
        auto next = importer(baseMapping());
        // A new importer sees the link and adds the attribute. Its sequence is 1, the position in
        // the document, and not the 99 stored with the link.
        QCOMPARE(classificationsOf(importBytes(*next, dir->path(), doc(kThirdEan)).articles.first()),
                 QStringList({QStringLiteral("eClass 10.1|") + kClass + QStringLiteral("|Test lamps"),
                              QStringLiteral("  ") + irdi(90) + QStringLiteral("|1|Property 90 = x@DE#1")}));
    }

    // Through the worker: the class, its attributes and values, the key
    // values and a replaced value are stored; two documents of one class
    // read the class once and both get its attributes.
    void workerStoresClassification()
    {
        QJsonObject root = baseMapping();
        // The documents carry "X-Lamp" and the rule looks for "x-lamp". Finding 85395000 in the
        // database shows that the replacement is applied before the article is stored.
        root.insert(QStringLiteral("DefaultValues"),
                    QJsonObject{{QStringLiteral("ReplaceValues"),
                                 QJsonArray{QJsonObject{{QStringLiteral("DestinationField"), QStringLiteral("ZOLLTARIFNUMMER")},
                                                        {QStringLiteral("SourceValue"), QStringLiteral("x-lamp")},
                                                        {QStringLiteral("DestinationValue"), QStringLiteral("85395000")}}}}});
        const QString mappingPath = dir->path() + QStringLiteral("/iv.json");
        QFile mappingFile(mappingPath);
        QVERIFY(mappingFile.open(QIODevice::WriteOnly));
        mappingFile.write(QJsonDocument(root).toJson());
        // The file has to be complete on disk before loadMapping() reads it back.
        mappingFile.close();
        // The worker isn't handed a mapping the way importer() does it, so the path is set first
        // and then loaded into the static mapping. An empty list from loadMapping() means that no
        // problem was found.
        CorvanaXMLImport::setMappingFilePath(mappingPath);
        QCOMPARE(CorvanaXMLImport::loadMapping(), QStringList());
        const QString inner = QStringLiteral("<Material>Glas</Material><ColourName><ColourName locale=\"de\">"
                                             "<![CDATA[rot]]></ColourName><ColourName locale=\"fr\"><![CDATA[rouge]]>"
                                             "</ColourName></ColourName>");
        // These elements are appended after the class, at item level, as the commodity code and
        // the retailer code belong to the item and not to the class.
        const QString extra = QStringLiteral("<ItemCommodityCode>X-Lamp</ItemCommodityCode>") + code("GalecCodelec", QStringLiteral("77"));
        QStringList paths;
        // Two documents with the same class but different EANs, since a run refuses an EAN it has
        // already seen.
        for (const QString &ean : {kBaseEan, kOtherEan}) {
            const QString path = dir->path() + QStringLiteral("/") + ean + QStringLiteral(".xml");
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(document(eclass(kClass, inner) + extra, {ean}, ean));
            file.close();
            paths << path;
        }
        // Set before the run, because the XML entries below are meant to take the partner path.
        // cleanup() switches it off again.
        OV_ImportWorker::setPartnerImportEnabled(true);
        auto worker = std::make_unique<OV_ImportCSVWorker>();
        worker->setDbConnection(db.connection);
        worker->setClientId(clientId);
        worker->setPoolId(poolId);
        // The logs go into the temporary folder and vanish with it.
        worker->setLogFolder(dir->path() + QStringLiteral("/logs"));
        QList<OV_ImportCsvEntry> entries;
        for (const QString &path : paths) {
            // An entry is marked as XML and names its file twice, with the full path for reading
            // and with the bare name.
            OV_ImportCsvEntry row;
            row.setXmlImport(true);
            row.setFilePath(path);
            row.setFileName(QFileInfo(path).fileName());
            entries.append(row);
        }
        // The tables are read straight afterwards, so this call must not return before both
        // documents are stored.
        worker->runEntries(entries);

        const QString article = quote("Article");
        const QString classification = quote("Classification");
        const QString attributes = quote("ClassificationAttributes");
        const QString values = quote("AttributesValues");
        QCOMPARE(rows(QStringLiteral("SELECT a.%1, a.%2 FROM %3 a").arg(quote("EAN"), quote("ZOLLTARIFNUMMER"), article)),
                 QStringList({kBaseEan + QStringLiteral("|85395000"), kOtherEan + QStringLiteral("|85395000")}));
        QCOMPARE(rows(QStringLiteral("SELECT a.%1, c.%2, c.%3, c.%4 FROM %5 c JOIN %6 a ON a.%7 = c.%8")
                          .arg(quote("EAN"), quote("System"), quote("GroupId"), quote("GroupDescription"),
                               classification, article, quote("Id"), quote("ArticleId"))),
                 QStringList({kBaseEan + QStringLiteral("|eClass 10.1|") + kClass + QStringLiteral("|Test lamps"),
                              kOtherEan + QStringLiteral("|eClass 10.1|") + kClass + QStringLiteral("|Test lamps")}));
        // Follows the chain from value to attribute to classification to article. All thirteen
        // names go into one arg() call, so %10 to %13 are read as two-digit markers, and %8, the
        // id column, serves all three joins. The filter keeps the rows of the first document,
        // whose French colour has sequence 2 as the second language.
        QCOMPARE(rows(QStringLiteral("SELECT a.%1, t.%2, v.%3, v.%4, v.%5 FROM %6 v JOIN %7 t ON t.%8 = v.%9 "
                                     "JOIN %10 c ON c.%8 = t.%11 JOIN %12 a ON a.%8 = c.%13")
                          .arg(quote("EAN"), quote("AttributeId"), quote("Value"), quote("Language"), quote("Sequence"),
                               values, attributes, quote("Id"), quote("InternalAttrId"), classification,
                               quote("InternalClassId"), article, quote("ArticleId")))
                     .filter(kBaseEan),
                 QStringList({kBaseEan + QLatin1Char('|') + irdi(1) + QStringLiteral("|Glas|DE|1"),
                              kBaseEan + QLatin1Char('|') + irdi(5) + QStringLiteral("|rot|DE|1"),
                              kBaseEan + QLatin1Char('|') + irdi(5) + QStringLiteral("|rouge|FR|2")}));
        // The filter drops other keys that the import may store. Each article has one row for the
        // retailer code and the EAN isn't selected, so two equal rows are expected.
        QCOMPARE(rows(QStringLiteral("SELECT k.%1, k.%2 FROM %3 k JOIN %4 a ON a.%5 = k.%6")
                          .arg(quote("Key"), quote("Value1"), quote("KeyValues"), article, quote("Id"), quote("ArticleId")))
                     .filter(QStringLiteral("CODELEC|")),
                 QStringList({QStringLiteral("CODELEC|77"), QStringLiteral("CODELEC|77")}));
    }
};

IV_TEST_CLASS(TestPartnerClass)
#include "tst_partner_class.moc"
