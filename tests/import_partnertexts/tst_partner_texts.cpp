// Partner documents' names, short texts, media texts, keywords and key
// values read through the importer from hand-written documents, and the
// duplicate product-number report of the CSV worker's partner path on the
// run's back end.
#include "ArticleGenerator.h"
#include "ImportTables.h"
#include "ImportWorkerFixture.h"
#include "SkipGuard.h"
#include "PartnerDocumentTest.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_MappingList.h"
#include "core/items/OV_GroupItem.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_ImportCSVWorker.h"
#include "import/partner/CorvanaXMLImport.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
namespace partnertexts {

using PartnerDocTest::writeFile;
using PartnerDocTest::cdata;
using PartnerDocTest::FileResult;
using PartnerDocTest::importPath;

// Builds small partner documents as strings, writes them to a temporary directory and compares
// what the importer makes of them with expected rows of text. texts() and document() produce the
// XML, mappingWith() varies the mapping, and the row helpers turn an article's group entries and
// lists into strings that can be compared and printed. Rules that need no file are tested by
// direct calls on the importer. Two tests go further and send files through OV_ImportCSVWorker,
// then check the tables and the duplicate report. Those two need the tables from initTestCase()
// and fresh client and pool ids before a run, while the mapping and language list loaded there
// serve the importer tests as well.
const QString kBaseEan = QStringLiteral("4012345000016");
const QString kPackEan = QStringLiteral("4012345000023");
const QString kOtherEan = QStringLiteral("4012345000061");
const QString kOtherPackEan = QStringLiteral("4012345000030");
// Stands between the sentences in the LANGTEXTGETRENNT values that mediaTexts_data() expects.
const QString kMiddleDot = QString(QChar(0x00B7));

QByteArray readData(const char *name)
{
    // A file that can't be opened gives empty bytes instead of an error. mappingWith() would then
    // start from an empty JSON object, so the tests would run with just the keys it inserts
    // itself.
    QFile file(QStringLiteral(IV_PARTNER_DATA "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// <List><Text locale="l">CDATA</Text>...</List> for (locale, text) pairs.
QString texts(const char *list, const char *text, const QList<std::pair<QString, QString>> &entries)
{
    // The values go in as CDATA because the importer ignores plain character data in these
    // elements; a row of names_data() checks that. The three arguments are filled in by one arg()
    // call, so a percent sign in a value isn't taken for a placeholder. The order of the pairs is
    // kept in the document, which matters where two entries share a language.
    QString xml = QStringLiteral("<%1>").arg(QLatin1String(list));
    for (const auto &[locale, value] : entries)
        xml += QStringLiteral("<%1 locale=\"%2\">%3</%1>").arg(QLatin1String(text), locale, cdata(value));
    return xml + QStringLiteral("</%1>").arg(QLatin1String(list));
}

// A document with the base package (and a second package when packEan is
// set) and the given elements of the item.
QByteArray document(const QString &body, const QString &ean = kBaseEan, const QString &number = QStringLiteral("HS-1"),
                    const QString &packEan = QString())
{
    // The same EAN is written twice, as ItemEAN and as the PackageEAN of the EA package, which is
    // what ties that package to the base article. The body is appended with + and not through
    // arg(), so its text can hold percent signs without being changed.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Artikel>\n");
    xml += QStringLiteral("  <ItemEAN>%1</ItemEAN>\n  <ItemNumber>%2</ItemNumber>\n  <ItemStatus>10</ItemStatus>\n")
               .arg(ean, number);
    xml += QStringLiteral("  <Packages>\n    <Package><PackageType cvl=\"T\"><CVLValue><Key>EA</Key></CVLValue>"
                          "</PackageType><PackageEAN>%1</PackageEAN><PackagesNbOfEa>1</PackagesNbOfEa>"
                          "<GS1PackagingTypeCode>EA</GS1PackagingTypeCode></Package>\n")
               .arg(ean);
    // With this second package the import gives two articles, the base first and the package after
    // it; packageTexts() relies on that order.
    if (!packEan.isEmpty())
        xml += QStringLiteral("    <Package><PackageType cvl=\"T\"><CVLValue><Key>PK</Key></CVLValue></PackageType>"
                              "<PackageEAN>%1</PackageEAN><PackageHeight>2</PackageHeight><PackagesNbOfEa>6</PackagesNbOfEa>"
                              "<GS1PackagingTypeCode>PK</GS1PackagingTypeCode></Package>\n")
                   .arg(packEan);
    xml += QStringLiteral("  </Packages>\n  ") + body + QStringLiteral("\n</Artikel>\n");
    return xml.toUtf8();
}

// The mapping of the fixture with other language ranks and import
// languages (empty lists keep the fixture's).
std::shared_ptr<const CorvanaMapping> mappingWith(const QStringList &ranks, const QStringList &languages,
                                                  const QJsonObject &gs1 = QJsonObject())
{
    // Starts from the fixture's mapping and replaces a top-level key as a whole when its argument
    // is not empty. Nothing is merged inside a key, so a gs1 object has to bring whatever default
    // data the test needs.
    QJsonObject root = QJsonDocument::fromJson(readData("iv.json")).object();
    if (!ranks.isEmpty()) {
        QJsonArray list;
        // The rank is the position in the list counted from 1: {"de", "en"} gives de rank 1 and en
        // rank 2, and the importer tries de first.
        for (int i = 0; i < ranks.size(); ++i)
            list.append(QJsonObject{{QStringLiteral("Language"), ranks.at(i)}, {QStringLiteral("Rank"), i + 1}});
        root.insert(QStringLiteral("Text1LanguagesPriorityMapping"), QJsonObject{{QStringLiteral("LanguagesPrioList"), list}});
    }
    if (!languages.isEmpty())
        root.insert(QStringLiteral("ImportLanguages"),
                    QJsonObject{{QStringLiteral("Languages"), QJsonArray::fromStringList(languages)}});
    if (!gs1.isEmpty())
        root.insert(QStringLiteral("GS1DefaultData"), gs1);
    return std::make_shared<const CorvanaMapping>(CorvanaMapping::fromDocument(root));
}

// Turns a stored language id back into its code by asking the mapping list for the ids of the
// codes used in these tests. An id outside DE, EN and FR comes out as "?" and the id, so an
// unexpected language shows up in the compared row instead of being dropped. An unset id converts
// to 0, which can't match because initTestCase() insists on ids above 0.
QString languageCode(const QVariant &id)
{
    for (const char *code : {"DE", "EN", "FR"})
        if (OV_MappingList::forName(QStringLiteral("language")).idOf(QLatin1String(code)) == id.toInt())
            return QLatin1String(code);
    return QStringLiteral("?") + id.toString();
}

// "LANG FIELD=value" of the article's group entries of the definition,
// for the fields asked for that are set, sorted.
QStringList groupRows(Orvelo_Artikel &article, const char *dataDefId, const QStringList &fields)
{
    // Group entries are found by the number of their data definition, so the name is translated
    // first. Sorting at the end makes the result independent of the order in which entries were
    // filed; expected lists must therefore be in sorted order too, for example "DE KURZTEXT"
    // before "DE UEBERSCHRIFT".
    const int number = OV_DataObjectManager::instance()->dataDefNo(QLatin1String(dataDefId));
    QStringList rows;
    for (OV_GroupItem *entry : article.groupList(number)) {
        const QString language = languageCode(entry->value(QStringLiteral("SPRACHE")));
        for (const QString &field : fields) {
            const QVariant value = entry->value(field);
            // Unset fields are left out, but a field set to an empty, non-null string would still
            // appear, as in "DE TEXT1=".
            if (value.isValid() && !value.isNull())
                rows.append(language + QLatin1Char(' ') + field + QLatin1Char('=') + value.toString());
        }
    }
    rows.sort();
    return rows;
}

// The fields that names() and packageTexts() compare in ArtikelTextGroup. Errors in other fields
// of the entry are not seen through this list; names() checks FUNKTIONSBEZEICHNUNG separately.
const QStringList kNameFields{QStringLiteral("ARTIKELNAME"), QStringLiteral("TEXT1"), QStringLiteral("TEXT2")};
// The text fields of MedienTextGroup. Asking for the whole list also proves absence:
// packageTexts() uses it to show that a package article has a heading and a short text but no
// long, catalogue, marketing or web text.
const QStringList kMediaFields{QStringLiteral("UEBERSCHRIFT"), QStringLiteral("KURZTEXT"),
                               QStringLiteral("LANGTEXT"),     QStringLiteral("LANGTEXTGETRENNT"),
                               QStringLiteral("KATALOGTEXT"),  QStringLiteral("MARKETINGTEXT"),
                               QStringLiteral("WEBTEXT")};

// "LANG keyword" of the KeyWord rows, in filing order.
QStringList keywordRows(const Orvelo_Artikel &article)
{
    // The rows are deliberately left unsorted, so the keyword tests also check that keywords are
    // filed in the order of the delivered text and that a repeat keeps its first place.
    QStringList rows;
    for (const OrveloItem &row : article.list(QStringLiteral("KeyWord")))
        rows.append(languageCode(row.value(QStringLiteral("LanguageId"))) + QLatin1Char(' ')
                    + row.value(QStringLiteral("KeyWord")).toString());
    return rows;
}

// "Key=Value1" of the KeyValues rows with LanguageId 1, sorted; other
// languages marked.
QStringList keyValueRows(const Orvelo_Artikel &article)
{
    // The language of the text is part of the key, as in USP_DE_1, while the row's LanguageId is
    // expected to be 1 throughout.
    QStringList rows;
    for (const OrveloItem &row : article.list(QStringLiteral("KeyValues"))) {
        QString line = row.value(QStringLiteral("Key")).toString() + QLatin1Char('=')
                       + row.value(QStringLiteral("Value1")).toString();
        // The suffix makes a row with another LanguageId differ from its expected string, so the
        // comparison fails without a separate check.
        if (row.value(QStringLiteral("LanguageId")).toInt() != 1)
            line += QStringLiteral(" (language ") + row.value(QStringLiteral("LanguageId")).toString() + QLatin1Char(')');
        rows.append(line);
    }
    // The sort is by string, so two rows with one key are ordered by their values, and USP_DE_2
    // comes before USP_EN_10 because of the language and not the number.
    rows.sort();
    return rows;
}

// Puts error type, field and message in one line, for example "17 TEXT1 Maximum...". Tests compare
// the list with an empty one, compare the start of a line, or join the lines as the failure text
// of a QVERIFY2.
QStringList messagesOf(const QList<OV_ImportError> &errors)
{
    QStringList messages;
    for (const OV_ImportError &e : errors)
        messages.append(QString::number(e.errorType()) + QLatin1Char(' ') + e.fieldName() + QLatin1Char(' ')
                        + e.message());
    return messages;
}

// Makes an article without a document, for the tests that call the importer's functions directly.
Orvelo_Artikel article(const QString &ean, const QString &outerEan, const QString &type)
{
    Orvelo_Artikel a;
    a.setValue(QStringLiteral("EAN"), ean);
    // The check is for null and not for empty: QString() leaves UMVERPACKUNGEAN unset, while
    // QStringLiteral("") sets it to an empty text. duplicateCounterpart_data() needs both forms,
    // as both have to count as a base article.
    if (!outerEan.isNull())
        a.setValue(QStringLiteral("UMVERPACKUNGEAN"), outerEan);
    a.setValue(QStringLiteral("VERPACKUNGSART"), type);
    return a;
}

} // namespace partnertexts
} // namespace

// Qt Test runs initTestCase() once, then init() and cleanup() around each test function and each
// of its data rows, and cleanupTestCase() at the end. Tables and mapping are therefore shared by
// the tests, while the directory is new for each row. Tests that write to the tables clear them
// first and must not rely on what another test left behind.
class TestPartnerTexts : public QObject
{
    Q_OBJECT

    ImportWorkerDb db;
    // The first failure of the table set-up, or empty. The importer tests run whatever it holds;
    // the two worker tests look at it before they touch a table.
    QString problem;
    // Both ids are assigned by a worker test before it calls addPool() and runPartner(), which
    // read them from here. New ids per test keep its pool apart from that of the other worker
    // test.
    QUuid clientId;
    QUuid poolId;
    // Replacing the pointer in init() destroys the previous object, which removes its directory
    // with the files in it.
    std::unique_ptr<QTemporaryDir> dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        // A failed write gives an empty path, so a test fails at its check of the import or of the
        // stored articles and not here.
        const QString path = dir->filePath(name);
        return partnertexts::writeFile(path, bytes) ? path : QString();
    }

    // Keeps the file name, the base EAN and the product number HS-1 fixed, so the body is what
    // varies between rows. A packEan adds the second package and with it a second article.
    partnertexts::FileResult importBody(CorvanaXMLImport &importer, const QString &body,
                                        const QString &packEan = QString())
    {
        const QString path = write(QStringLiteral("artikel.xml"),
                                   partnertexts::document(body, partnertexts::kBaseEan, QStringLiteral("HS-1"), packEan));
        return partnertexts::importPath(importer, path);
    }

    // Returns an empty string on success and the table's error otherwise, so a QCOMPARE with
    // QString() prints the reason for a failure. The pool row carries clientId; the tests add that
    // client first.
    QString addPool()
    {
        Orvelo_Assortment assortment;
        assortment.setId(poolId);
        assortment.setGln(QStringLiteral("POOL"));
        assortment.setClientId(clientId);
        assortment.setName(QStringLiteral("POOL"));
        Orvelo_Assortment_Db_Object table;
        table.setConnection(db.connection);
        return table.insertAssortment(assortment) ? QString() : table.lastError();
    }

    // The worker is handed back after the run because its errors and the report path are read from
    // it. A new one is made for each call, so a second run keeps nothing in the worker object from
    // the first and has to find the earlier articles among the stored ones.
    std::unique_ptr<OV_ImportCSVWorker> runPartner(const QStringList &paths, bool duplicateReport)
    {
        // This switch is static and outlives the worker. cleanup() turns it off again, also after
        // a test that failed halfway.
        OV_ImportWorker::setPartnerImportEnabled(true);
        auto worker = std::make_unique<OV_ImportCSVWorker>();
        worker->setDbConnection(db.connection);
        worker->setClientId(clientId);
        worker->setPoolId(poolId);
        worker->setLogFolder(dir->filePath(QStringLiteral("logs")));
        // In these tests the option flag stands for the duplicate report: workerDuplicateReport()
        // expects a report path with it and an empty path without it.
        worker->setOptionFlag(duplicateReport);
        QList<OV_ImportCsvEntry> rows;
        for (const QString &path : paths) {
            OV_ImportCsvEntry row;
            // Marks the entry as a partner document, so the CSV worker treats the path as XML and
            // not as a CSV file. The entries keep the order of the paths.
            row.setXmlImport(true);
            row.setFilePath(path);
            row.setFileName(QFileInfo(path).fileName());
            rows.append(row);
        }
        worker->runEntries(rows);
        return worker;
    }

    // The lines of a report file after its header, cells trimmed.
    static QStringList reportLines(const QString &path)
    {
        // An empty path, a file that can't be opened and a report holding just its header all give
        // an empty list. A test that must tell these apart has to look at duplicateReportPath()
        // itself, as the end of workerDuplicateReport() does.
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        // Lines are separated by CR LF, so the text after the last separator is an empty piece
        // that the check for blank lines drops. Cells are trimmed one by one and joined again,
        // which removes padding but keeps empty cells, so a cell's position in the line stays the
        // same.
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"))) {
            QStringList cells = line.split(QLatin1Char('|'));
            for (QString &cell : cells)
                cell = cell.trimmed();
            if (!line.trimmed().isEmpty())
                lines.append(cells.join(QLatin1Char('|')));
        }
        // The header is the first line that was kept. The check is needed because removeFirst()
        // must not be called on an empty list.
        if (!lines.isEmpty())
            lines.removeFirst();
        return lines;
    }

    // Quotes a table or column name in the style of the database in use, so the hand-written SQL
    // below works with different dialects.
    QString quote(const char *name) const { return db.fixture.dialect().quote(QLatin1String(name)); }

private Q_SLOTS:
    void initTestCase()
    {
        // Each table step runs only while problem is still empty, so the text that remains belongs
        // to the first step that failed and later steps don't run on half a schema.
        problem = db.setUp(QStringLiteral("pttext"));
        if (problem.isEmpty())
            problem = ImportTables::create(db);
        // These two tables are created apart from ImportTables::create(), and the worker tests
        // need them for keywords and key values.
        for (const char *table : {"KeyWords", "KeyValues"}) {
            if (problem.isEmpty())
                problem = db.createTable(QLatin1String(table));
        }
        // The stored texts refer to the language table.
        if (problem.isEmpty())
            ArticleGenerator::textLanguages(db.connection, &problem);
        const QString mapping = QStringLiteral(IV_PARTNER_DATA "/iv.json");
        // The path has to be set before loadMapping(), which reads the file it names and returns
        // the problems found; an empty list means that the fixture was accepted. The mapping is
        // static, and importers created without one of their own depend on it.
        CorvanaXMLImport::setMappingFilePath(mapping);
        QCOMPARE(CorvanaXMLImport::loadMapping(), QStringList());
        OV_MappingList countries = OV_MappingList::forName(QStringLiteral("country"));
        // Added just when the lookup finds no id, so a country list that already knows DE keeps
        // its entry.
        if (countries.idOf(QStringLiteral("DE")) < 0)
            countries.addEntry(276, QStringLiteral("DE"));
        // languageCode() and the expected rows depend on these three ids. Checking them here gives
        // one clear failure that names the code, instead of "?" in many compared rows.
        const OV_MappingList languages = OV_MappingList::forName(QStringLiteral("language"));
        for (const char *code : {"DE", "EN", "FR"})
            QVERIFY2(languages.idOf(QLatin1String(code)) > 0, code);
    }

    // Runs before each data row, so a row can't pick up the artikel.xml of the row before it.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }

    void cleanup() { OV_ImportWorker::setPartnerImportEnabled(false); }

    void cleanupTestCase()
    {
        // The mapping is static, so the path is cleared and the mapping loaded again; otherwise
        // the fixture would stay in force for whatever runs later in the process.
        CorvanaXMLImport::setMappingFilePath(QString());
        CorvanaXMLImport::loadMapping();
        db.tearDown();
    }

    // Names and short texts of the base article: the text group entries,
    // the article's TEXT1 chosen by rank, and the errors.
    void names_data()
    {
        using partnertexts::texts;
        // A row gives the language ranks, the import languages and the body, then the expected
        // group rows, the article's TEXT1 and the start of each error. "missing text" is the TEXT1
        // expected where neither a ranked first line nor a short description supplies one.
        QTest::addColumn<QStringList>("ranks");
        QTest::addColumn<QStringList>("languages"); // empty: the built-in list
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QStringList>("errors");
        // de gets rank 1 and en rank 2; fr is left unranked on purpose, so that rows can tell a
        // ranked language from one that is merely imported.
        const QStringList deEn{QStringLiteral("de"), QStringLiteral("en")};

        // The text has 53 characters. The first 35 end in "SECHSKA" and become TEXT1, the other 18
        // start with "NTKOPF" and become TEXT2. The capital in "Ntkopf" shows that the cut comes
        // first and each part then gets its own capitals, even in the middle of a word.
        QTest::newRow("short material description cut at 35 and 70")
            << deEn << QStringList()
            << texts("ItemShortMatDescs", "ItemShortMatDesc",
                     {{QStringLiteral("de"), QStringLiteral("SCHRAUBE M6X20 VERZINKT MIT SECHSKANTKOPF UND SCHEIBE")}})
            << QStringList{QStringLiteral("DE TEXT1=Schraube M6x20 Verzinkt Mit Sechska"),
                           QStringLiteral("DE TEXT2=Ntkopf Und Scheibe")}
            << QStringLiteral("Schraube M6x20 Verzinkt Mit Sechska") << QStringList();
        // The same element as in the other rows but without CDATA. It is passed over silently: no
        // entry, no error and the placeholder as TEXT1.
        QTest::newRow("plain character data gives no entry")
            << deEn << QStringList()
            << QStringLiteral("<ItemzNames><ItemzName locale=\"de\">Bohrer</ItemzName></ItemzNames>") << QStringList()
            << QStringLiteral("missing text") << QStringList();
        // Two blanks and 128 letters are cut to 100 characters, which leaves the blanks and 98
        // letters; cleaning then removes the blanks. Cleaning before the cut would give 100
        // letters, so the row fixes the order.
        QTest::newRow("a name cut to 100 before cleaning")
            << deEn << QStringList()
            << texts("ItemzNames", "ItemzName", {{QStringLiteral("de"), QStringLiteral("  ") + QString(128, QLatin1Char('n'))}})
            << QStringList{QStringLiteral("DE ARTIKELNAME=") + QString(98, QLatin1Char('n'))} << QStringLiteral("missing text")
            << QStringList();
        // Each emoji takes two UTF-16 units in a QString. The limit counts characters, so 99
        // letters and one emoji make 100 although the string holds 101 units; a plain left(100)
        // would cut the pair in half.
        QTest::newRow("a name cut to 100 characters, an emoji kept whole")
            << deEn << QStringList()
            << texts("ItemzNames", "ItemzName", {{QStringLiteral("de"), QString(99, QLatin1Char('n')) + QStringLiteral("🔩🔩")}})
            << QStringList{QStringLiteral("DE ARTIKELNAME=") + QString(99, QLatin1Char('n')) + QStringLiteral("🔩")}
            << QStringLiteral("missing text") << QStringList();
        // A language that isn't imported is skipped without an error.
        QTest::newRow("a language outside the import languages")
            << deEn << QStringList{QStringLiteral("de"), QStringLiteral("en")}
            << texts("ItemzNames", "ItemzName", {{QStringLiteral("de"), QStringLiteral("Bohrer")}, {QStringLiteral("fr"), QStringLiteral("Foret")}})
            << QStringList{QStringLiteral("DE ARTIKELNAME=Bohrer")} << QStringLiteral("missing text") << QStringList();
        // fr has a first and a second line but no rank, so the base article ignores both, in its
        // entries as well as in TEXT1, and takes the short description instead. A package article
        // behaves differently; see packageTexts().
        QTest::newRow("first lines only in unranked languages: the short descriptions")
            << deEn << QStringList()
            << texts("ItemText1Orvs", "ItemText1Orv", {{QStringLiteral("fr"), QStringLiteral("Foret")}})
                   + texts("ItemText2Orvs", "ItemText2Orv", {{QStringLiteral("fr"), QStringLiteral("Acier")}})
                   + texts("ItemShortMatDescs", "ItemShortMatDesc", {{QStringLiteral("de"), QStringLiteral("BOHRER")}})
            << QStringList{QStringLiteral("DE TEXT1=Bohrer")} << QStringLiteral("Bohrer") << QStringList();
        // de has no first line, so en with rank 2 supplies TEXT1 although fr comes earlier in the
        // document. Since a ranked first line exists, the unranked fr line is filed as an entry
        // this time, unlike in the row before.
        QTest::newRow("the best ranked language with a text")
            << deEn << QStringList()
            << texts("ItemzNames", "ItemzName", {{QStringLiteral("en"), QStringLiteral("Drill")}})
                   + texts("ItemText1Orvs", "ItemText1Orv",
                           {{QStringLiteral("fr"), QStringLiteral("Foret")}, {QStringLiteral("en"), QStringLiteral("Drill bit")}})
                   + texts("ItemText2Orvs", "ItemText2Orv", {{QStringLiteral("en"), QStringLiteral("Steel")}})
            << QStringList{QStringLiteral("EN ARTIKELNAME=Drill"), QStringLiteral("EN TEXT1=Drill bit"),
                           QStringLiteral("EN TEXT2=Steel"), QStringLiteral("FR TEXT1=Foret")}
            << QStringLiteral("Drill bit") << QStringList();
        // Rank and import languages are applied separately: de may not be filed as an entry, so
        // there are no rows, yet it still supplies the article's TEXT1.
        QTest::newRow("a ranked language outside the import languages still gives TEXT1")
            << QStringList{QStringLiteral("de")} << QStringList{QStringLiteral("en")}
            << texts("ItemText1Orvs", "ItemText1Orv", {{QStringLiteral("de"), QStringLiteral("Bohrer")}})
            << QStringList() << QStringLiteral("Bohrer") << QStringList();
        // There is one entry per language, so the second text overwrites the first in it, while
        // the article keeps the first text it was given. The two values differ here by design of
        // the row.
        QTest::newRow("two first lines of one language: the first is TEXT1")
            << deEn << QStringList()
            << texts("ItemText1Orvs", "ItemText1Orv",
                     {{QStringLiteral("de"), QStringLiteral("Erster")}, {QStringLiteral("de"), QStringLiteral("Zweiter")}})
            << QStringList{QStringLiteral("DE TEXT1=Zweiter")} << QStringLiteral("Erster") << QStringList();
        // xq is allowed by the import languages but has no id in the language list. One name is
        // expected to give the same error five times, and names() compares the number of messages
        // too, so one more or one less fails the row. The de name is filed all the same.
        QTest::newRow("an import language the language list does not know")
            << deEn << QStringList{QStringLiteral("de"), QStringLiteral("xq")}
            << texts("ItemzNames", "ItemzName", {{QStringLiteral("xq"), QStringLiteral("Xyz")}, {QStringLiteral("de"), QStringLiteral("Bohrer")}})
            << QStringList{QStringLiteral("DE ARTIKELNAME=Bohrer")} << QStringLiteral("missing text")
            << QStringList(5, QStringLiteral("17 SPRACHE Value \"XQ\" not found in mapping list \"language\""));
        // The group entry takes the 300 characters, but the article's own TEXT1 field refuses
        // them. That gives one error, and the next rank is tried, so "Drill" becomes TEXT1.
        QTest::newRow("a first line too long for the article's field")
            << deEn << QStringList()
            << texts("ItemText1Orvs", "ItemText1Orv",
                     {{QStringLiteral("de"), QString(300, QLatin1Char('x'))}, {QStringLiteral("en"), QStringLiteral("Drill")}})
            << QStringList{QStringLiteral("DE TEXT1=") + QString(300, QLatin1Char('x')), QStringLiteral("EN TEXT1=Drill")}
            << QStringLiteral("Drill") << QStringList{QStringLiteral("17 TEXT1 Maximum")};
    }

    void names()
    {
        QFETCH(QStringList, ranks);
        QFETCH(QStringList, languages);
        QFETCH(QString, body);
        QFETCH(QStringList, rows);
        QFETCH(QString, text1);
        QFETCH(QStringList, errors);
        CorvanaXMLImport importer(partnertexts::mappingWith(ranks, languages));
        partnertexts::FileResult result = importBody(importer, body);
        // Has to come before first(), which must not be called on an empty list.
        QVERIFY(result.imported);
        Orvelo_Artikel &base = result.articles.first();
        QCOMPARE(partnertexts::groupRows(base, "ArtikelTextGroup", partnertexts::kNameFields), rows);
        QCOMPARE(base.value(QStringLiteral("TEXT1")).toString(), text1);
        // Every entry with a first line carries it as its function name.
        const int groupNo = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("ArtikelTextGroup"));
        // Entries that have a name but no first line pass this as well, since both fields then
        // read as an empty string.
        for (OV_GroupItem *entry : base.groupList(groupNo))
            QCOMPARE(entry->value(QStringLiteral("FUNKTIONSBEZEICHNUNG")).toString(),
                     entry->value(QStringLiteral("TEXT1")).toString());
        const QStringList messages = partnertexts::messagesOf(result.errors);
        // The sizes are compared first, so at(i) stays in range and an extra error can't go
        // unnoticed. The texts are compared by their start, which lets a row leave out the details
        // of a limit.
        QVERIFY2(messages.size() == errors.size(), qPrintable(messages.join(QLatin1Char('\n'))));
        for (int i = 0; i < errors.size(); ++i)
            QVERIFY2(messages.at(i).startsWith(errors.at(i)), qPrintable(messages.at(i)));
    }

    // A package article takes its names and first lines from the lists
    // whatever their language rank, keeps the TEXT1 of the base and gets
    // headings and short texts only.
    void packageTexts()
    {
        using partnertexts::texts;
        // Just de is ranked, so the fr first line below counts as unranked. The empty language
        // list keeps the import languages of the fixture, which include fr.
        CorvanaXMLImport importer(partnertexts::mappingWith({QStringLiteral("de")}, {}));
        const QString body = texts("ItemzNames", "ItemzName", {{QStringLiteral("de"), QStringLiteral("Bohrer")}})
                             + texts("ItemText1Orvs", "ItemText1Orv", {{QStringLiteral("fr"), QStringLiteral("Foret")}})
                             + texts("ItemShortMatDescs", "ItemShortMatDesc", {{QStringLiteral("de"), QStringLiteral("BOHRER HSS")}})
                             + texts("ItemzFeature1s", "ItemzFeature1", {{QStringLiteral("de"), QStringLiteral("Robust")}});
        partnertexts::FileResult result = importBody(importer, body, partnertexts::kPackEan);
        QVERIFY(result.imported);
        // The two index accesses below need exactly two articles; if the count is wrong, the
        // import errors are printed as the reason.
        QVERIFY2(result.articles.size() == 2, qPrintable(partnertexts::messagesOf(result.errors).join(QLatin1Char('\n'))));
        Orvelo_Artikel &base = result.articles[0];
        Orvelo_Artikel &pack = result.articles[1];
        // The base finds no ranked first line and falls back to the short description. The package
        // entry below takes the fr line from the list and gets nothing from the short description.
        QCOMPARE(partnertexts::groupRows(base, "ArtikelTextGroup", partnertexts::kNameFields),
                 (QStringList{QStringLiteral("DE ARTIKELNAME=Bohrer"), QStringLiteral("DE TEXT1=Bohrer Hss")}));
        QCOMPARE(partnertexts::groupRows(pack, "ArtikelTextGroup", partnertexts::kNameFields),
                 (QStringList{QStringLiteral("DE ARTIKELNAME=Bohrer"), QStringLiteral("FR TEXT1=Foret")}));
        // The package's own TEXT1 comes from the base article and so differs from the first line
        // in its group entry.
        QCOMPARE(pack.value(QStringLiteral("TEXT1")).toString(), QStringLiteral("Bohrer Hss"));
        QCOMPARE(partnertexts::groupRows(pack, "MedienTextGroup", partnertexts::kMediaFields),
                 (QStringList{QStringLiteral("DE KURZTEXT=Bohrer"), QStringLiteral("DE UEBERSCHRIFT=Bohrer")}));
        // Shows that the feature text did produce a long text for the base, so its absence from
        // the package is a rule and not a matter of missing input.
        QVERIFY(partnertexts::groupRows(base, "MedienTextGroup", {QStringLiteral("LANGTEXT")}).size() == 1);
        QCOMPARE(partnertexts::messagesOf(result.errors), QStringList());
    }

    // The base article's out-of-print flag and availability period reach
    // every package article, also when empty; a lone base keeps its own.
    void availabilityCopy_data()
    {
        // The lists hold the flag as "1" or "0", then the start and the end of the period. The
        // expected list has one line per article, base first, so two packages need three lines.
        QTest::addColumn<QStringList>("base");
        QTest::addColumn<int>("packages");
        QTest::addColumn<QStringList>("packageBefore");
        QTest::addColumn<QStringList>("expected");
        const QStringList period{QStringLiteral("1"), QStringLiteral("2027-03-01 08:00:00"), QStringLiteral("2027-12-31 18:00:00")};
        const QStringList old{QStringLiteral("1"), QStringLiteral("2020-01-01 00:00:00"), QStringLiteral("2020-02-01 00:00:00")};
        const QString periodRow = period.join(QLatin1Char('|'));
        QTest::newRow("copied to every package") << period << 2 << QStringList{QStringLiteral("0"), QString(), QString()}
                                                 << QStringList{periodRow, periodRow, periodRow};
        // The package starts with a flag and a period of its own. If empty base values were
        // skipped when copying, the old dates would survive and the second line would not be
        // "0||".
        QTest::newRow("empty base values replace the package's")
            << QStringList{QStringLiteral("0"), QString(), QString()} << 1 << old
            << QStringList{QStringLiteral("0||"), QStringLiteral("0||")};
        // Without packages the list of earlier values is never read, so it can be empty here; a
        // row with packages has to give all three values.
        QTest::newRow("base alone keeps its values") << period << 0 << QStringList() << QStringList{periodRow};
    }

    void availabilityCopy()
    {
        QFETCH(QStringList, base);
        QFETCH(int, packages);
        QFETCH(QStringList, packageBefore);
        QFETCH(QStringList, expected);
        const QStringList fields{QStringLiteral("VERGRIFFEN"), QStringLiteral("VERFUEGBARKEITBEGINN"),
                                 QStringLiteral("VERFUEGBARKEITENDE")};
        // The flag is stored as a bool and the dates as strings, which is why the loop starts at
        // 1.
        const auto fill = [&fields](Orvelo_Artikel &article, const QStringList &values) {
            article.setValue(fields.at(0), values.at(0) == QLatin1String("1"));
            for (int i = 1; i < fields.size(); ++i)
                article.setValue(fields.at(i), values.at(i));
        };
        QList<Orvelo_Artikel> articles{partnertexts::article(partnertexts::kBaseEan, QString(), QStringLiteral("EA"))};
        fill(articles.first(), base);
        for (int i = 0; i < packages; ++i) {
            // Two different EANs are provided, so a row with more than two packages would repeat
            // the second one. The outer EAN points at the base and makes these articles packages.
            articles.append(partnertexts::article(i == 0 ? partnertexts::kPackEan : partnertexts::kOtherPackEan,
                                                  partnertexts::kBaseEan, QStringLiteral("CS")));
            fill(articles.last(), packageBefore);
        }
        QDomDocument document;
        // The element is empty, so the values compared below come from the articles themselves and
        // not from the document.
        QVERIFY(document.setContent(QStringLiteral("<Artikel/>")));
        CorvanaXMLImport importer(partnertexts::mappingWith({QStringLiteral("de")}, {}));
        QList<OV_ImportError> errors;
        QVERIFY(importer.setAvailability(document.documentElement(), articles, errors));
        QStringList rows;
        // as_const keeps the loop from detaching the list. An unset flag reads as 0, the same as
        // false.
        for (const Orvelo_Artikel &article : std::as_const(articles))
            rows.append(QString::number(int(article.value(fields.at(0)).toBool())) + QLatin1Char('|')
                        + article.value(fields.at(1)).toString() + QLatin1Char('|') + article.value(fields.at(2)).toString());
        QCOMPARE(rows, expected);
        QCOMPARE(partnertexts::messagesOf(errors), QStringList());
    }

    // Media texts of the base article, one table row per reader rule.
    void mediaTexts_data()
    {
        using partnertexts::texts;
        const QString dot = partnertexts::kMiddleDot;
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("rows");
        const QStringList longFields{QStringLiteral("LANGTEXT"), QStringLiteral("LANGTEXTGETRENNT")};

        // "Robust" gets the period it lacks and "Leicht." keeps its single one. In the separated
        // form the periods are gone and a middle dot stands between the sentences.
        QTest::newRow("features joined into long texts")
            << texts("ItemzFeature1s", "ItemzFeature1", {{QStringLiteral("de"), QStringLiteral("Robust")}})
                   + texts("ItemzFeature2s", "ItemzFeature2", {{QStringLiteral("de"), QStringLiteral("Leicht.")}})
            << longFields
            << QStringList{QStringLiteral("DE LANGTEXT=Robust. Leicht."), QStringLiteral("DE LANGTEXTGETRENNT=Robust") + dot + QStringLiteral("Leicht")};
        // Without feature texts the description is the source of both long texts. The blank
        // missing after "Stahl." is added.
        QTest::newRow("a description without features")
            << texts("ItemDescriptions", "ItemDescription", {{QStringLiteral("de"), QStringLiteral("Stahl.Verzinkt.")}})
            << longFields
            << QStringList{QStringLiteral("DE LANGTEXT=Stahl. Verzinkt."), QStringLiteral("DE LANGTEXTGETRENNT=Stahl") + dot + QStringLiteral("Verzinkt")};
        // The choice between features and descriptions is made for the article as a whole and not
        // per language: one en feature is enough to leave out the de description, although de has
        // no feature.
        QTest::newRow("features in one language suppress every description")
            << texts("ItemzFeature1s", "ItemzFeature1", {{QStringLiteral("en"), QStringLiteral("Strong")}})
                   + texts("ItemDescriptions", "ItemDescription", {{QStringLiteral("de"), QStringLiteral("Stahl.")}})
            << longFields
            << QStringList{QStringLiteral("EN LANGTEXT=Strong."), QStringLiteral("EN LANGTEXTGETRENNT=Strong")};
        // The range description is completed to "Serie A. Edelstahl. ", with a blank at its end,
        // and the item's description follows unchanged. That is why "Für Innen" has no final
        // period.
        QTest::newRow("range description of a four-letter assortment, then the description")
            << QStringLiteral("<Assortments><Assortment><AssortmentName>AB12</AssortmentName>")
                   + texts("AssortmentRangeDescriptions", "AssortmentRangeDescription",
                           {{QStringLiteral("de"), QStringLiteral("Serie A.Edelstahl")}})
                   + QStringLiteral("</Assortment></Assortments>")
                   + texts("ItemDescriptions", "ItemDescription", {{QStringLiteral("de"), QStringLiteral("Für Innen")}})
            << QStringList{QStringLiteral("KATALOGTEXT")}
            << QStringList{QStringLiteral("DE KATALOGTEXT=Serie A. Edelstahl. Für Innen")};
        // The name of the outer assortment has three characters, so its text is passed over and
        // the search goes on inside it. Nothing follows the text of AB12, so the blank left by
        // completing the sentence remains at the end.
        QTest::newRow("a nested assortment's range description")
            << QStringLiteral("<Assortments><Assortment><AssortmentName>AB1</AssortmentName>")
                   + texts("AssortmentRangeDescriptions", "AssortmentRangeDescription",
                           {{QStringLiteral("de"), QStringLiteral("Oben")}})
                   + QStringLiteral("<Assortments><Assortment><AssortmentName>AB12</AssortmentName>")
                   + texts("AssortmentRangeDescriptions", "AssortmentRangeDescription",
                           {{QStringLiteral("de"), QStringLiteral("Unten")}})
                   + QStringLiteral("</Assortment></Assortments></Assortment></Assortments>")
            << QStringList{QStringLiteral("KATALOGTEXT")} << QStringList{QStringLiteral("DE KATALOGTEXT=Unten. ")};
        // Tags, line feed and indentation must all come through unchanged, unlike in the other
        // media texts, where the text is cleaned or completed.
        const QString marketing = QStringLiteral("<p>Zeile 1<br/>\n  Zeile <b>2</b></p>\n");
        QTest::newRow("a marketing text as delivered")
            << texts("ItemDetailedDescriptions", "ItemDetailedDescription", {{QStringLiteral("de"), marketing}})
            << QStringList{QStringLiteral("MARKETINGTEXT")} << QStringList{QStringLiteral("DE MARKETINGTEXT=") + marketing};
        QTest::newRow("a web text with features 1 and 3")
            << texts("ItemzNames", "ItemzName", {{QStringLiteral("de"), QStringLiteral("Bohrer")}})
                   + texts("ItemzFeature1s", "ItemzFeature1", {{QStringLiteral("de"), QStringLiteral("Robust")}})
                   + texts("ItemzFeature3s", "ItemzFeature3", {{QStringLiteral("de"), QStringLiteral("Leise")}})
            << QStringList{QStringLiteral("WEBTEXT")}
            << QStringList{QStringLiteral("DE WEBTEXT=<p><i><strong>Bohrer</strong></i></p><ul><li><i><em>Robust</em></i>"
                                          "</li><li><i><em></em></i></li></ul>")};
        // The languages of the web texts come from the names. fr has a feature but no name and
        // gets no text; de and en have names but no features and get no list.
        QTest::newRow("web texts driven by the names")
            << texts("ItemzNames", "ItemzName", {{QStringLiteral("de"), QStringLiteral("Bohrer")}, {QStringLiteral("en"), QStringLiteral("Drill")}})
                   + texts("ItemzFeature1s", "ItemzFeature1", {{QStringLiteral("fr"), QStringLiteral("Solide")}})
            << QStringList{QStringLiteral("WEBTEXT")}
            << QStringList{QStringLiteral("DE WEBTEXT=<p><i><strong>Bohrer</strong></i></p>"),
                           QStringLiteral("EN WEBTEXT=<p><i><strong>Drill</strong></i></p>")};
        // Text from the document is escaped before it is placed between the importer's own tags. A
        // name such as <script> therefore shows as text and doesn't become part of the page.
        QTest::newRow("partner mark-up escaped in the web text")
            << texts("ItemzNames", "ItemzName", {{QStringLiteral("de"), QStringLiteral("Bohrer <script>x</script>")}})
                   + texts("ItemzFeature1s", "ItemzFeature1", {{QStringLiteral("de"), QStringLiteral("A & \"B\"")}})
            << QStringList{QStringLiteral("WEBTEXT")}
            << QStringList{QStringLiteral("DE WEBTEXT=<p><i><strong>Bohrer &lt;script&gt;x&lt;/script&gt;</strong></i></p>"
                                          "<ul><li><i><em>A &amp; &quot;B&quot;</em></i></li></ul>")};
        // Blanks at both ends go, and the blanks around the line feed shrink to one, so both
        // fields read "Bohrer HSS".
        QTest::newRow("headings and short texts from the names, cleaned")
            << texts("ItemzNames", "ItemzName", {{QStringLiteral("de"), QStringLiteral(" Bohrer \n HSS ")}})
            << QStringList{QStringLiteral("UEBERSCHRIFT"), QStringLiteral("KURZTEXT")}
            << QStringList{QStringLiteral("DE KURZTEXT=Bohrer HSS"), QStringLiteral("DE UEBERSCHRIFT=Bohrer HSS")};
    }

    void mediaTexts()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, rows);
        // Created without a mapping, so the one loaded in initTestCase() applies.
        CorvanaXMLImport importer;
        partnertexts::FileResult result = importBody(importer, body);
        QVERIFY(result.imported);
        // Just the fields named by the row are compared. A body may fill further media fields, as
        // a name does with the heading, and the row doesn't have to list them.
        QCOMPARE(partnertexts::groupRows(result.articles.first(), "MedienTextGroup", fields), rows);
        QCOMPARE(partnertexts::messagesOf(result.errors), QStringList());
    }

    // A marketing text longer than the text column is reported and not
    // filed: stored as delivered it would fail the run's whole write.
    void marketingTextTooLong()
    {
        CorvanaXMLImport importer;
        // With its tags the text has 9007 characters, over the limit of 8000 that
        // workerLongTexts() sees in the error message.
        const QString text = QStringLiteral("<p>") + QString(9000, QLatin1Char('m')) + QStringLiteral("</p>");
        partnertexts::FileResult result = importBody(
            importer, partnertexts::texts("ItemDetailedDescriptions", "ItemDetailedDescription", {{QStringLiteral("de"), text}}));
        QVERIFY(result.imported);
        QCOMPARE(partnertexts::groupRows(result.articles.first(), "MedienTextGroup", {QStringLiteral("MARKETINGTEXT")}),
                 QStringList());
        const QStringList messages = partnertexts::messagesOf(result.errors);
        // The count comes first because first() needs an entry; it also shows that the text is
        // reported once.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(QStringLiteral("17 MARKETINGTEXT Maximum of ")), qPrintable(messages.first()));
    }

    void completeSentences_data()
    {
        // The blank after each period is kept after the last one too, so the result can be put
        // directly in front of another text, as the catalogue text does. An empty text stays empty
        // and gets no lone period.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("complete");
        QTest::newRow("periods spaced, one final") << QStringLiteral("a.b.c") << QStringLiteral("a. b. c. ");
        QTest::newRow("spaced already") << QStringLiteral("a. b.") << QStringLiteral("a. b. ");
        QTest::newRow("empty") << QString() << QString();
    }

    void completeSentences()
    {
        QFETCH(QString, text);
        QFETCH(QString, complete);
        // Called on the class without an importer, so neither mapping nor document plays a part.
        QCOMPARE(CorvanaXMLImport::completeSentences(text), complete);
    }

    void joinLines_data()
    {
        // What precedes a line feed decides the result: after a letter it becomes a blank, after a
        // blank it is dropped so that no double blank arises, and together with a carriage return
        // both are dropped, which joins the words. A carriage return alone is left in place.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("joined");
        QTest::newRow("line feed to a blank") << QStringLiteral("a\nb") << QStringLiteral("a b");
        QTest::newRow("after a blank removed") << QStringLiteral("a \nb") << QStringLiteral("a b");
        QTest::newRow("carriage return and line feed removed") << QStringLiteral("a\r\nb") << QStringLiteral("ab");
        QTest::newRow("lone carriage return kept") << QStringLiteral("a\rb\n") << QStringLiteral("a\rb ");
    }

    void joinLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, joined);
        QCOMPARE(CorvanaXMLImport::joinLines(text), joined);
    }

    // Keyword texts split at the separator their matches choose.
    void keywords_data()
    {
        // A row with one expected keyword that still contains commas or semicolons means that no
        // separator was chosen and the text was taken as a whole.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("semicolons, a repeat filed once")
            << QStringLiteral("de") << QStringLiteral("Schraube; Mutter; Schraube")
            << QStringList{QStringLiteral("DE Schraube"), QStringLiteral("DE Mutter")};
        // Two commas are too few to count as a list, so the text stays one keyword. The next row
        // has three and is split.
        QTest::newRow("two comma matches: one keyword")
            << QStringLiteral("de") << QStringLiteral("rot,grün,blau") << QStringList{QStringLiteral("DE rot,grün,blau")};
        // The letters between the commas are shared by neighbouring matches. If a match used up
        // its letters, "a,b,c,d" would give fewer than three and would not be split.
        QTest::newRow("three overlapping comma matches")
            << QStringLiteral("de") << QStringLiteral("a,b,c,d")
            << QStringList{QStringLiteral("DE a"), QStringLiteral("DE b"), QStringLiteral("DE c"), QStringLiteral("DE d")};
        // One semicolon is enough in "x;kkk" below, where there are no commas. Here two commas
        // stand against it and neither sign is chosen.
        QTest::newRow("one semicolon and two commas: one keyword")
            << QStringLiteral("de") << QStringLiteral("a,b;c,d") << QStringList{QStringLiteral("DE a,b;c,d")};
        // The limit of 100 applies to each part after the split, and a part that is too long is
        // cut without an error.
        QTest::newRow("a part cut to 100")
            << QStringLiteral("en") << QStringLiteral("x;") + QString(120, QLatin1Char('k'))
            << QStringList{QStringLiteral("EN x"), QStringLiteral("EN ") + QString(100, QLatin1Char('k'))};
        // The blanks are kept and counted: two blanks, "Bohrer" and two more make 10 characters,
        // which leaves room for 25 of the 40 letters within 35. The first blank in the expected
        // row is the separator that keywordRows() adds.
        QTest::newRow("no separator: the first 35 uncleaned")
            << QStringLiteral("de") << QStringLiteral("  Bohrer  ") + QString(40, QLatin1Char('b'))
            << QStringList{QStringLiteral("DE   Bohrer  ") + QString(25, QLatin1Char('b'))};
        QTest::newRow("a language not imported") << QStringLiteral("zz") << QStringLiteral("a;b") << QStringList();
        // The split gives "a", "", "b", " " and "". The one that holds just a blank counts as
        // empty after cleaning.
        QTest::newRow("empty parts skipped")
            << QStringLiteral("fr") << QStringLiteral("a;;b; ;") << QStringList{QStringLiteral("FR a"), QStringLiteral("FR b")};
    }

    void keywords()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        CorvanaXMLImport importer;
        partnertexts::FileResult result =
            importBody(importer, partnertexts::texts("ItemKeywords", "ItemKeyword", {{locale, text}}));
        QVERIFY(result.imported);
        // The comparison includes the order, as keywordRows() doesn't sort.
        QCOMPARE(partnertexts::keywordRows(result.articles.first()), rows);
        QCOMPARE(partnertexts::messagesOf(result.errors), QStringList());
    }

    // Feature texts, marketing messages and label descriptions as key
    // values of the base article, all of language 1.
    void keyValues_data()
    {
        using partnertexts::texts;
        QTest::addColumn<QString>("body");
        QTest::addColumn<QJsonObject>("gs1"); // empty: the fixture's
        QTest::addColumn<QStringList>("rows");
        const QString long5000 = QString(5000, QLatin1Char('m'));
        // Default data that allows label descriptions in en. It replaces the fixture's default
        // data completely, so it is given just to the row that is about labels.
        const QJsonObject labels{{QStringLiteral("FieldsLanguages"),
                                  QJsonArray{QJsonObject{{QStringLiteral("Field"), QStringLiteral("ItemGS1LabelDescription")},
                                                         {QStringLiteral("Languages"), QJsonArray{QStringLiteral("en")}}}}}};
        // The key is made of USP, the language and the number in the element's name; the value is
        // trimmed.
        QTest::newRow("a feature text")
            << texts("ItemzFeature1s", "ItemzFeature1", {{QStringLiteral("de"), QStringLiteral(" Robust ")}}) << QJsonObject()
            << QStringList{QStringLiteral("USP_DE_1=Robust")};
        // Two texts with the same key are both filed and neither replaces the other. The element
        // with 10 shows that the number is read in full and not as its first digit.
        QTest::newRow("two feature texts of one number")
            << texts("ItemzFeature2s", "ItemzFeature2", {{QStringLiteral("de"), QStringLiteral("A")}, {QStringLiteral("de"), QStringLiteral("B")}})
                   + texts("ItemzFeature10s", "ItemzFeature10", {{QStringLiteral("en"), QStringLiteral("Z")}})
            << QJsonObject()
            << QStringList{QStringLiteral("USP_DE_2=A"), QStringLiteral("USP_DE_2=B"), QStringLiteral("USP_EN_10=Z")};
        // The 5000 characters are cut to 4000 and filed without an error. The fr text is left out
        // because the fixture's default data doesn't name fr for this field.
        QTest::newRow("a marketing message cut to 4000, languages of the default data")
            << texts("ItemDescriptions", "ItemDescription", {{QStringLiteral("de"), long5000}, {QStringLiteral("fr"), QStringLiteral("Non")}})
            << QJsonObject() << QStringList{QStringLiteral("tradeItemMarketingMessage_DE=") + long5000.left(4000)};
        // The same body as in the next row. The difference between no row and one row comes from
        // the default data alone.
        QTest::newRow("no default data for label descriptions")
            << texts("ItemGS1LabelDescriptions", "ItemGS1LabelDescription", {{QStringLiteral("en"), QStringLiteral("Drill")}})
            << QJsonObject() << QStringList();
        QTest::newRow("a label description")
            << texts("ItemGS1LabelDescriptions", "ItemGS1LabelDescription", {{QStringLiteral("en"), QStringLiteral("Drill")}})
            << labels << QStringList{QStringLiteral("labelDescription_EN=Drill")};
    }

    void keyValues()
    {
        QFETCH(QString, body);
        QFETCH(QJsonObject, gs1);
        QFETCH(QStringList, rows);
        // The two empty lists keep the fixture's ranks and import languages, so the default data
        // is the one thing that varies.
        CorvanaXMLImport importer(partnertexts::mappingWith({}, {}, gs1));
        partnertexts::FileResult result = importBody(importer, body);
        QVERIFY(result.imported);
        QCOMPARE(partnertexts::keyValueRows(result.articles.first()), rows);
        QCOMPARE(partnertexts::messagesOf(result.errors), QStringList());
    }

    // An indented and a compact form of one document give the same rows.
    void indentedAndCompact()
    {
        using partnertexts::texts;
        const QString body =
            QStringLiteral("\n  ") + texts("ItemzNames", "ItemzName", {{QStringLiteral("de"), QStringLiteral("Bohrer")}})
            + QStringLiteral("\n  ") + texts("ItemText1Orvs", "ItemText1Orv", {{QStringLiteral("de"), QStringLiteral("Bohrer HSS")}})
            + QStringLiteral("\n  ") + texts("ItemzFeature1s", "ItemzFeature1", {{QStringLiteral("de"), QStringLiteral("Robust")}})
            + QStringLiteral("\n  ") + texts("ItemKeywords", "ItemKeyword", {{QStringLiteral("de"), QStringLiteral("a;b")}})
            + QStringLiteral("\n  ")
            + texts("ItemDescriptions", "ItemDescription", {{QStringLiteral("de"), QStringLiteral("Gut.")}});
        QString indented = QString::fromUtf8(partnertexts::document(body, partnertexts::kBaseEan, QStringLiteral("HS-1"),
                                                                   partnertexts::kPackEan));
        // This also breaks the line between a text element and its CDATA section, and the next two
        // replacements take that back. White space there would be part of the element's own
        // content and not mere indentation.
        indented.replace(QStringLiteral("><"), QStringLiteral(">\n    <"));
        indented.replace(QStringLiteral("\n    <![CDATA["), QStringLiteral("<![CDATA["));
        indented.replace(QStringLiteral("]]>\n    <"), QStringLiteral("]]><"));
        QString compact = indented;
        compact.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
        // If both forms were equal, the comparison at the end would prove nothing.
        QVERIFY(indented != compact);
        QStringList outcome[2];
        int i = 0;
        for (const QString &content : {indented, compact}) {
            CorvanaXMLImport importer;
            partnertexts::FileResult result =
                partnertexts::importPath(importer, write(QStringLiteral("d%1.xml").arg(i), content.toUtf8()));
            QVERIFY(result.imported);
            // The EAN goes in first, so the rows of the base and the package can't be mistaken for
            // each other when the two lists are compared.
            for (Orvelo_Artikel &a : result.articles)
                outcome[i] << a.ean() << partnertexts::groupRows(a, "ArtikelTextGroup", partnertexts::kNameFields)
                           << partnertexts::groupRows(a, "MedienTextGroup", partnertexts::kMediaFields)
                           << partnertexts::keywordRows(a) << partnertexts::keyValueRows(a);
            ++i;
        }
        QCOMPARE(outcome[0], outcome[1]);
        // Two empty results would also be equal. These three rows show that a key value, a first
        // line and a keyword were really read.
        QVERIFY(outcome[0].contains(QStringLiteral("USP_DE_1=Robust")));
        QVERIFY(outcome[0].contains(QStringLiteral("DE TEXT1=Bohrer HSS")));
        QVERIFY(outcome[0].contains(QStringLiteral("DE b")));
    }

    // Through the worker: the run of a document with a marketing text and
    // a description over the text column's length still writes its article,
    // with the texts that fit.
    void workerLongTexts()
    {
        // Stands before the first use of the database, as the tables may not exist when the set-up
        // failed.
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
        clientId = QUuid::createUuid();
        poolId = QUuid::createUuid();
        QCOMPARE(db.addClient(clientId), QString());
        QCOMPARE(addPool(), QString());
        // The description feeds several fields and the detailed description just the marketing
        // text; different letters keep them apart in the stored values.
        const QString body =
            partnertexts::texts("ItemzNames", "ItemzName", {{QStringLiteral("de"), QStringLiteral("Bohrer")}})
            + partnertexts::texts("ItemDetailedDescriptions", "ItemDetailedDescription",
                                  {{QStringLiteral("de"), QString(9000, QLatin1Char('m'))}})
            + partnertexts::texts("ItemDescriptions", "ItemDescription", {{QStringLiteral("de"), QString(9000, QLatin1Char('d'))}});
        auto worker = runPartner({write(QStringLiteral("lang.xml"), partnertexts::document(body))}, false);
        QCOMPARE(db.count(QStringLiteral("Article")), 1);
        // Other errors of the run are ignored. The list shows which fields refused their text:
        // three fed by the description and MARKETINGTEXT by the detailed one. It is sorted because
        // the order of reporting doesn't matter.
        QStringList tooLong;
        for (const OV_ImportError &e : worker->runErrors())
            if (e.message().startsWith(QStringLiteral("Maximum of \"8000\" characters exceeded!")))
                tooLong.append(e.fieldName());
        tooLong.sort();
        QCOMPARE(tooLong, (QStringList{QStringLiteral("KATALOGTEXT"), QStringLiteral("LANGTEXT"),
                                       QStringLiteral("LANGTEXTGETRENNT"), QStringLiteral("MARKETINGTEXT")}));
        const QString marketing = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(quote("Value1"), quote("KeyValues"), quote("Key"));
        // As a key value the same description is cut to 4000 characters instead of being refused,
        // so it is stored although the long texts are not.
        QCOMPARE(db.scalar(marketing, {QStringLiteral("tradeItemMarketingMessage_DE")}).toString(), QString(4000, QLatin1Char('d')));
        const QString text = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(quote("Texts"), quote("Text"));
        // The name fills ARTIKELNAME, UEBERSCHRIFT and KURZTEXT, which accounts for three equal
        // texts. The web text holds it between tags and doesn't match.
        QCOMPARE(db.scalar(text, {QStringLiteral("Bohrer")}).toInt(), 3);
    }

    // Which stored article an imported one collides with.
    void duplicateCounterpart_data()
    {
        using partnertexts::article;
        const QString base = partnertexts::kBaseEan;
        const QString other = partnertexts::kOtherEan;
        const QString pack = partnertexts::kPackEan;
        const QString otherPack = partnertexts::kOtherPackEan;
        QTest::addColumn<Orvelo_Artikel>("imported");
        QTest::addColumn<QList<Orvelo_Artikel>>("stored");
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<QString>("counterpart");
        // The value is NE although the documents say EA: it is the type a base article has after
        // the import, as the report lines in workerDuplicateReport() show.
        const QString ea = QStringLiteral("NE");
        const QString pk = QStringLiteral("PK");
        const QString ct = QStringLiteral("CT");
        QTest::newRow("nothing stored") << article(base, QString(), ea) << QList<Orvelo_Artikel>() << false << QString();
        // Another base article comes first in the list, but the imported EAN is stored as well, so
        // this is a re-import. The whole list has to be looked at before a duplicate is reported.
        QTest::newRow("the same base article stored")
            << article(base, QString(), ea) << QList<Orvelo_Artikel>{article(other, QString(), ea), article(base, QString(), ea)}
            << false << QString();
        // The package in front is passed over, and the counterpart is the base article behind it.
        QTest::newRow("another base article")
            << article(base, QString(), ea) << QList<Orvelo_Artikel>{article(pack, other, pk), article(other, QString(), ea)}
            << true << other;
        QTest::newRow("an empty outer EAN is a base article")
            << article(base, QString(), ea) << QList<Orvelo_Artikel>{article(other, QStringLiteral(""), ea)} << true << other;
        // Base articles are compared with base articles and packages with packages; this row and
        // the next one cover the two directions.
        QTest::newRow("a stored package does not count against a base")
            << article(base, QString(), ea) << QList<Orvelo_Artikel>{article(pack, other, pk)} << false << QString();
        QTest::newRow("a stored base does not count against a package")
            << article(pack, base, pk) << QList<Orvelo_Artikel>{article(other, QString(), ea)} << false << QString();
        QTest::newRow("a package of the same type")
            << article(pack, base, pk)
            << QList<Orvelo_Artikel>{article(otherPack, other, ct), article(partnertexts::kOtherPackEan, other, pk)} << true
            << otherPack;
        // It is still a duplicate, since a package of another base article is stored, but no
        // package of the same type can be named. The caller's article must then be left as it was.
        QTest::newRow("a package of another type: the counterpart as it was")
            << article(pack, base, pk) << QList<Orvelo_Artikel>{article(otherPack, other, ct)} << true << QStringLiteral("before");
    }

    void duplicateCounterpart()
    {
        QFETCH(Orvelo_Artikel, imported);
        QFETCH(QList<Orvelo_Artikel>, stored);
        QFETCH(bool, duplicate);
        QFETCH(QString, counterpart);
        // The EAN "before" marks the article as untouched, so a row can tell whether the call
        // wrote to it.
        Orvelo_Artikel found = partnertexts::article(QStringLiteral("before"), QString(), QString());
        QCOMPARE(CorvanaXMLImport::findDuplicateCounterpart(imported, stored, found), duplicate);
        // For rows that expect no duplicate the counterpart isn't compared, so nothing is promised
        // about the article in that case.
        if (duplicate)
            QCOMPARE(found.ean(), counterpart);
    }

    // Through the worker: a second run with the duplicate report brings a
    // product number the pool has under another EAN; the report holds the
    // imported base and package rows with their stored counterparts, and a
    // re-import of the stored article reports nothing. The texts of the
    // documents are stored with their articles.
    void workerDuplicateReport()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
        // The two tables created separately in initTestCase() are emptied here as well, so no rows
        // of workerLongTexts() remain.
        for (const char *table : {"KeyWords", "KeyValues"})
            db.exec(QStringLiteral("DELETE FROM ") + quote(table));
        clientId = QUuid::createUuid();
        poolId = QUuid::createUuid();
        QCOMPARE(db.addClient(clientId), QString());
        QCOMPARE(addPool(), QString());
        using partnertexts::texts;
        const QString body = texts("ItemzNames", "ItemzName", {{QStringLiteral("de"), QStringLiteral("Bohrer")}})
                             + texts("ItemzFeature1s", "ItemzFeature1", {{QStringLiteral("de"), QStringLiteral("Robust")}})
                             + texts("ItemKeywords", "ItemKeyword", {{QStringLiteral("de"), QStringLiteral("Bohrer;HSS")}});
        // The first run fills a new pool with a base and a package article under HS-9. Nothing is
        // stored yet that it could collide with, so its report must have no lines although the
        // switch is on.
        const QString first = write(QStringLiteral("erst.xml"),
                                    partnertexts::document(body, partnertexts::kBaseEan, QStringLiteral("HS-9"),
                                                           partnertexts::kPackEan));
        auto worker = runPartner({first}, true);
        QVERIFY2(db.count(QStringLiteral("Article")) == 2, qPrintable(partnertexts::messagesOf(worker->runErrors()).join(QLatin1Char('\n'))));
        QVERIFY(reportLines(worker->duplicateReportPath()).isEmpty());
        // Joins the values to the article by its EAN, which shows that they were stored with the
        // base article and not just somewhere in the table. The bound values follow the order of
        // the question marks, EAN first and then the key.
        const QString keyValue = QStringLiteral("SELECT kv.%1 FROM %2 kv JOIN %3 a ON kv.%4 = a.%5 WHERE a.%6 = ? AND kv.%7 = ?")
                                     .arg(quote("Value1"), quote("KeyValues"), quote("Article"), quote("ArticleId"),
                                          quote("Id"), quote("EAN"), quote("Key"));
        QCOMPARE(db.scalar(keyValue, {partnertexts::kBaseEan, QStringLiteral("USP_DE_1")}).toString(), QStringLiteral("Robust"));
        const QString keyword = QStringLiteral("SELECT COUNT(*) FROM %1 k JOIN %2 a ON k.%3 = a.%4 WHERE a.%5 = ?")
                                    .arg(quote("KeyWords"), quote("Article"), quote("ArticleId"), quote("Id"), quote("EAN"));
        // "Bohrer;HSS" has one semicolon and gives two keywords.
        QCOMPARE(db.scalar(keyword, {partnertexts::kBaseEan}).toInt(), 2);
        const QString text = QStringLiteral("SELECT t.%1 FROM %2 t JOIN %3 a ON t.%4 = a.%5 WHERE a.%6 = ? AND t.%1 = ?")
                                 .arg(quote("Text"), quote("Texts"), quote("Article"), quote("ArticleId"), quote("Id"),
                                      quote("EAN"));
        // The period was added by the long text, so this finds LANGTEXT and not the separated
        // form, which has none. Without a match the result is empty and the comparison fails.
        QCOMPARE(db.scalar(text, {partnertexts::kBaseEan, QStringLiteral("Robust.")}).toString(), QStringLiteral("Robust."));

        // Three cases in one run: the stored articles again, the same product number under other
        // EANs, and a different number. The tables are not cleared in between, since the stored
        // articles of the first run are the counterparts.
        const QString again = write(QStringLiteral("wieder.xml"),
                                    partnertexts::document(body, partnertexts::kBaseEan, QStringLiteral("HS-9"),
                                                           partnertexts::kPackEan));
        const QString other = write(QStringLiteral("zweit.xml"),
                                    partnertexts::document(body, partnertexts::kOtherEan, QStringLiteral("HS-9"),
                                                           partnertexts::kOtherPackEan));
        const QString unrelated = write(QStringLiteral("anders.xml"), partnertexts::document(QString(), QStringLiteral("4012345000078"),
                                                                                            QStringLiteral("HS-7")));
        worker = runPartner({again, other, unrelated}, true);
        const QString message =
            QStringLiteral("Duplicated product number - product number already used for another base product.");
        const QStringList lines = reportLines(worker->duplicateReportPath());
        // Four lines are a New and Old pair for the base and another for the package of zweit.xml.
        // The re-import and the unrelated document add none.
        QCOMPARE(lines.size(), 4);
        // The cells are the kind of line, product number, EAN, outer EAN, type, true for a base
        // article, a cell that is empty on New lines, file name and message.
        QCOMPARE(lines.at(0), QStringLiteral("New|HS-9|%1||NE|true||zweit.xml|%2").arg(partnertexts::kOtherEan, message));
        // Compared in pieces because cell 6 isn't known in advance. The line must end in two empty
        // cells, as a stored article has neither a file name nor a message here, and cell 6 itself
        // must be filled.
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("Old|HS-9|%1||NE|true|").arg(partnertexts::kBaseEan)), qPrintable(lines.at(1)));
        QVERIFY2(lines.at(1).endsWith(QStringLiteral("||")), qPrintable(lines.at(1)));
        QVERIFY2(!lines.at(1).section(QLatin1Char('|'), 6, 6).isEmpty(), qPrintable(lines.at(1)));
        QCOMPARE(lines.at(2), QStringLiteral("New|HS-9|%1|%2|PK|false||zweit.xml|%3")
                                  .arg(partnertexts::kOtherPackEan, partnertexts::kOtherEan, message));
        // The counterpart of the package is the stored PK package, with the stored base article as
        // its outer EAN, so the pair is formed by type within each kind of article.
        QVERIFY2(lines.at(3).startsWith(QStringLiteral("Old|HS-9|%1|%2|PK|false|")
                                            .arg(partnertexts::kPackEan, partnertexts::kBaseEan)),
                 qPrintable(lines.at(3)));

        // Without the switch no report is written.
        const QString third = write(QStringLiteral("dritt.xml"),
                                    partnertexts::document(QString(), QStringLiteral("4012345000085"), QStringLiteral("HS-9")));
        // HS-9 is in use in this pool, so with the switch on this document would be a duplicate.
        // That makes the empty path a result of the switch and not of the data.
        worker = runPartner({third}, false);
        QVERIFY(worker->duplicateReportPath().isEmpty());
    }
};

// The moc output is included after this because the class with Q_OBJECT is defined in a source
// file and not in a header; without it the class's meta-object code would not be compiled in.
IV_TEST_CLASS(TestPartnerTexts)
#include "tst_partner_texts.moc"
