// The ECLASS value files on the database: an assortment's values exported in
// the ten-column layout, edited and imported back; the xlsx template of a
// dictionary class, read back through the xlsx reader and, saved as CSV,
// imported.

#include "ClassDictionary.h"
#include "DataStateDb.h"
#include "TestMain.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "eclass/OV_eClassExport.h"
#include "eclass/OV_eClassTemplate.h"
#include "import/eclass/OV_eClassImport.h"
#include "import/eclass/OV_eClassValueFile.h"
#include "import/excel/OV_ExcelBook.h"
#include "import/excel/OV_ExcelSheet.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A and B live in the tested assortment under this number; the deleted article sits there too but
// must not show up in an export.
const QString kGtinA = QStringLiteral("4006381333931");
const QString kGtinB = QStringLiteral("4012345678901");
const QString kGtinDeleted = QStringLiteral("4000000000023");
const QString kSystem = QStringLiteral("ECLASS 11.1");
// This class is in the seeded dictionary, so its lines can carry names and data types from there;
// the next constant is a class the dictionary does not have.
const QString kClass = QStringLiteral("21010000");
const QString kOtherClass = QStringLiteral("27-99-01-01");

// Turns a short property key into the full attribute id, for example "LEN" into "0173-1#02-LEN",
// the form found in the files and in the article's attribute rows.
QString code(const char *property)
{
    return ClassDictionary::code(property);
}

// A file that cannot be opened gives empty bytes, so a caller's check of the content fails instead
// of the read.
QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    // WriteOnly truncates, so a shorter text leaves no tail of the former file. The comparison
    // with the size turns a partial write into false as well.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The rows of a sheet as "|"-joined texts.
QStringList sheetLines(const OV_ExcelSheet &sheet)
{
    QStringList out;
    // lastRow() is used as one past the last row, here and in the loop that builds the CSV.
    for (int row = sheet.firstRow(); row < sheet.lastRow(); ++row) {
        QStringList cells;
        // Running over the fixed column count, not over the filled cells, keeps the empty trailing
        // columns visible as separators. A template line therefore ends in "|||", as the expected
        // texts do.
        for (int column = 0; column < OV_eClassValueFile::ColumnCount; ++column)
            cells << sheet.cellText(row, column);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

// Qt Test calls initTestCase() once, then init() before each test function and each data row. The
// dictionary is seeded once and stays, while the articles and their values are built anew, so a
// test may change them without touching the next. The class is declared in a .cpp file, which is
// why the generated .moc is included at the end.
class TestEClassValues : public QObject
{
    Q_OBJECT

    DataStateDb db;
    ClassDictionary dictionary;
    // Shared by the tests and removed with the object. Tests that need further files put them into
    // a subfolder, because exportEditImport() expects its export to be the one file directly in
    // here.
    QTemporaryDir dir;
    // This id and the two article ids are set again by init(); one kept from an earlier test would
    // point to deleted rows.
    QUuid pool;
    QUuid articleA;
    QUuid articleB;

    // Returns the new row's id, because addValue() links a value to its attribute through it. The
    // sequence given here is the article's own order of attributes, independent of the
    // dictionary's.
    QUuid addAttribute(const QUuid &classificationId, const QString &attributeId, int sequence,
                       const QString &unit = QString(), const QString &description = QString())
    {
        const QUuid id = QUuid::createUuid();
        db.insert(QStringLiteral("ClassificationAttributes"), {{QStringLiteral("Id"), id},
                                                               {QStringLiteral("InternalClassId"), classificationId},
                                                               {QStringLiteral("AttributeId"), attributeId},
                                                               {QStringLiteral("Sequence"), sequence},
                                                               {QStringLiteral("Unit"), unit},
                                                               {QStringLiteral("Description"), description}});
        return id;
    }
    // The sequence orders the values within one language. Insertion order does not count, which
    // init() uses by adding the second colour before the first.
    void addValue(const QUuid &attributeId, const QString &language, int sequence, const QString &value)
    {
        db.insert(QStringLiteral("AttributesValues"), {{QStringLiteral("Id"), QUuid::createUuid()},
                                                       {QStringLiteral("InternalAttrId"), attributeId},
                                                       {QStringLiteral("Language"), language},
                                                       {QStringLiteral("Sequence"), sequence},
                                                       {QStringLiteral("Value"), value}});
    }

    // The values of an article's attribute in one language, in sequence
    // order, "|"-joined.
    QString values(const QUuid &articleId, const QString &attributeId, const QString &language)
    {
        QSqlQuery query(db.connection.database());
        // Table and column names cannot be bound, so they go in through arg(), while the three
        // values are bound below in the order of the question marks. The classification's system
        // is not part of the condition; the attribute id has to tell the systems apart.
        query.prepare(QStringLiteral("SELECT v.Value FROM %1 v INNER JOIN %2 a ON a.Id = v.InternalAttrId "
                                     "INNER JOIN %3 c ON c.Id = a.InternalClassId WHERE c.ArticleId = ? AND "
                                     "a.AttributeId = ? AND v.Language = ? ORDER BY v.%4")
                          .arg(db.sqlTable(QStringLiteral("AttributesValues")),
                               db.sqlTable(QStringLiteral("ClassificationAttributes")),
                               db.sqlTable(QStringLiteral("Classification")),
                               db.fixture.dialect().quote(QStringLiteral("Sequence"))));
        query.addBindValue(db.sqlValue(articleId));
        query.addBindValue(db.sqlValue(attributeId));
        query.addBindValue(db.sqlValue(language));
        // The error comes back as text, so a comparison in the calling test fails and shows the
        // database's message.
        if (!query.exec())
            return QStringLiteral("error: ") + query.lastError().text();
        QStringList out;
        while (query.next())
            out << query.value(0).toString();
        // No matching row gives an empty string, the same as one empty value.
        return out.join(QLatin1Char('|'));
    }

    // Counts in a fixed order, so two calls can be compared as lists. The history tables are
    // included because a replaced value could leave the live counts equal and still add a history
    // row.
    QList<int> tableCounts()
    {
        QList<int> counts;
        for (const char *table : {"Classification", "ClassificationAttributes", "AttributesValues",
                                  "ClassificationAttributeshistory", "AttributesValueshistory"})
            counts << db.count(QLatin1String(table));
        return counts;
    }

    // Creates a new importer per call, so no state passes from one import to the next except what
    // the caller keeps in the result. False means the import failed, with the reason in
    // result.errorText.
    bool runImport(const QString &fileName, OV_eClassImportResult &result)
    {
        OV_eClassImport import;
        import.setAssortmentId(pool);
        import.setDbConnection(db.connection);
        return import.importFile(fileName, result);
    }

    QString exportPool(int *lineCount = nullptr)
    {
        // The space and the umlaut test the handling of file names. The name is fixed, so a second
        // export in a later test goes to the same path.
        const QString fileName = dir.filePath(QStringLiteral("eClass Ü export.csv"));
        OV_eClassExport exporter(db.connection);
        const OV_Result<int> lines = exporter.exportFile(pool, fileName);
        // On failure the message goes to the test log and the caller gets an empty name, which the
        // tests check before they read the file.
        if (!lines) {
            qWarning("export: %s", qPrintable(lines.errorMessage()));
            return QString();
        }
        if (lineCount)
            *lineCount = *lines;
        return fileName;
    }

    // The keys are those the seed gave to the class and to its system; the ids behind them exist
    // only after initTestCase() has run it.
    QUuid dictionaryClassId() { return dictionary.id("K"); }
    QUuid dictionarySystemId() { return dictionary.id("S1"); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The order matters: the schema must be there before it is cleared, and the dictionary is
        // seeded after the clearing so that it survives.
        IV_REQUIRE_NO_PROBLEM(db.setUp(QStringLiteral("eclassvalues")));
        db.clear();
        // seed() returns an error text; the empty string means success.
        QCOMPARE(dictionary.seed(kSystem, QStringLiteral("11.1")), QString());
        // Sequences that sort apart as numbers and as texts.
        const QList<std::pair<const char *, int>> sequences{{"LEN", 10}, {"COL", 2}, {"YN", 9}, {"MAT", 1}};
        // As numbers the order is MAT 1, COL 2, YN 9, LEN 10. As texts it would be "1", "10", "2",
        // "9", which puts LEN second, so templateRows() notices a text sort.
        for (const auto &[property, sequence] : sequences) {
            QSqlQuery query(db.connection.database());
            query.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE PropertyId = ?")
                              .arg(db.sqlTable(QStringLiteral("sys_class_class_x_property")),
                                   db.fixture.dialect().quote(QStringLiteral("Sequence"))));
            query.addBindValue(sequence);
            query.addBindValue(db.sqlValue(dictionary.id(property)));
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        // The manager is one shared instance, so setting the connection once here is enough for
        // the tests that follow.
        OV_ClassSystemManager::instance()->setConnection(db.connection);
    }
    void cleanupTestCase() { db.tearDown(); }

    void init()
    {
        // Rows that refer to others go first: values before attributes, attributes before
        // classifications, classifications before articles, articles before assortments. The
        // dictionary's tables are not in the list and keep their seed.
        for (const char *table : {"AttributesValueshistory", "ClassificationAttributeshistory", "Classificationhistory",
                                  "AttributesValues", "ClassificationAttributes", "Classification", "Article",
                                  "Assortments"})
            QCOMPARE(BackendFixture::exec(db.connection.database(),
                                          QStringLiteral("DELETE FROM ") + db.sqlTable(QLatin1String(table))),
                     QString());
        pool = db.addAssortment(db.clientId, QStringLiteral("POOL"));
        const QUuid other = db.addAssortment(db.clientId, QStringLiteral("Baumarkt"));
        articleA = db.addArticle(pool, kGtinA);
        articleB = db.addArticle(pool, kGtinB);
        const QUuid deleted = db.addArticle(pool, kGtinDeleted);
        db.markDeleted(deleted);
        const QUuid outside = db.addArticle(other, QStringLiteral("4000000000030"));

        // A: a dictionary class; multi-values in two languages.
        const QUuid classA = db.addClassification(articleA, kSystem, kClass);
        // The inner call inserts the attribute and hands its id to the outer one. The decimal
        // comma stays text and needs no quoting, since the file separates with semicolons.
        addValue(addAttribute(classA, code("LEN"), 1, QStringLiteral("mm")), QStringLiteral("DE"), 1, QStringLiteral("12,5"));
        const QUuid colour = addAttribute(classA, code("COL"), 2);
        // The value with sequence 2 is inserted first on purpose: an export that follows insertion
        // order would give "grün" before "rot" and fail.
        addValue(colour, QStringLiteral("DE"), 2, QStringLiteral("grün"));
        addValue(colour, QStringLiteral("DE"), 1, QStringLiteral("rot"));
        // Semicolon and quotation marks in one value force the exporter to quote the field and to
        // double the marks inside.
        addValue(colour, QStringLiteral("EN"), 1, QStringLiteral("red; \"bright\""));
        // B: a class the dictionary lacks, and a classification of another
        // system that stays out of the file.
        const QUuid classB = db.addClassification(articleB, kSystem, kOtherClass);
        // With no dictionary entry to draw on, the unit and the description stored here are what
        // the exported line must show, and its data type stays empty.
        addValue(addAttribute(classB, QStringLiteral("9999-1#02-ZZA001#001"), 1, QStringLiteral("kg"),
                              QStringLiteral("Gewicht")),
                 QStringLiteral("DE"), 1, QStringLiteral("3"));
        const QUuid etim = db.addClassification(articleB, QStringLiteral("ETIM 9.0"), QStringLiteral("EC000001"));
        addValue(addAttribute(etim, QStringLiteral("EF000001"), 1), QStringLiteral("DE"), 1, QStringLiteral("x"));
        // Deleted and outside articles keep their values out of the file.
        for (const QUuid &article : {deleted, outside}) {
            // Both articles get a class and a value like A's, so the deletion mark or the other
            // assortment is the one reason for their absence from the export.
            const QUuid id = db.addClassification(article, kSystem, kClass);
            addValue(addAttribute(id, code("MAT"), 1), QStringLiteral("DE"), 1, QStringLiteral("Holz"));
        }
        // The insert helpers above are not checked one by one; the errors collected by the fixture
        // are checked here, before a test runs on incomplete data.
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
    }

    // One line per article, attribute, language and value, in a fixed order,
    // with the dictionary's texts where it knows the class.
    void exportsLines()
    {
        // collect() gives the lines without writing a file, so the content is tested apart from
        // quoting and encoding.
        const OV_Result<QList<QStringList>> lines = OV_eClassExport(db.connection).collect(pool);
        QVERIFY2(lines, qPrintable(lines.errorMessage()));
        QStringList got;
        for (const QStringList &line : *lines)
            got << line.join(QLatin1Char('|'));
        // LEN comes before COL because the article's sequences are 1 and 2; the dictionary's 10
        // and 2 would turn them round. Within COL the language decides first, then the value's
        // sequence: DE rot, DE grün, EN red. That makes one line for LEN, three for COL and one
        // for B.
        const QStringList expected{
            QStringLiteral("ECLASS 11.1|21010000|Drills|0173-1#02-LEN|Length|mm|Double|4006381333931|DE|12,5"),
            QStringLiteral("ECLASS 11.1|21010000|Drills|0173-1#02-COL|Colour||String|4006381333931|DE|rot"),
            QStringLiteral("ECLASS 11.1|21010000|Drills|0173-1#02-COL|Colour||String|4006381333931|DE|grün"),
            QStringLiteral("ECLASS 11.1|21010000|Drills|0173-1#02-COL|Colour||String|4006381333931|EN|red; \"bright\""),
            QStringLiteral("ECLASS 11.1|27-99-01-01|Bohrer|9999-1#02-ZZA001#001|Gewicht|kg||4012345678901|DE|3")};
        QCOMPARE(got.join(QLatin1Char('\n')), expected.join(QLatin1Char('\n')));
    }

    // The file: byte-order mark, the ten headings, quoted fields; edited and
    // imported back it gives the import's counts; unedited it writes nothing.
    void exportEditImport()
    {
        int lineCount = 0;
        const QString fileName = exportPool(&lineCount);
        QVERIFY(!fileName.isEmpty());
        // The count covers the value lines and leaves out the heading.
        QCOMPARE(lineCount, 5);
        const QByteArray bytes = readAll(fileName);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                                 "System;Group Id;Classification name;Attribute Id;Attribute name;Unit;DataType;GTIN;"
                                 "Sprache;Value\r\n"));
        // The stored value red; "bright" becomes "red; ""bright""" in the file: quoted because of
        // the separator, with each inner mark doubled.
        QVERIFY(bytes.contains(";EN;\"red; \"\"bright\"\"\"\r\n"));
        // Hidden files are listed too, so a temporary file left beside the export would fail the
        // comparison.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(fileName).fileName()});

        const QList<int> before = tableCounts();
        OV_eClassImportResult result;
        QVERIFY2(runImport(fileName, result), qPrintable(result.errorText));
        QCOMPARE(result.importedRows, 5);
        // Counts cannot be negative, so a sum of zero proves that each is zero. The five rows
        // still count as imported, although nothing had to be written.
        QCOMPARE(result.updatedProducts + result.newAttributes + result.writtenValues + result.replacedValues, 0);
        QCOMPARE(tableCounts(), before);

        // Edited: a replaced value, a third colour, a new attribute, a line
        // left without a value and two unknown GTINs.
        QString text = QString::fromUtf8(bytes);
        // The pattern includes the language and the line end, so it hits just the LEN line of A.
        text.replace(QStringLiteral(";DE;12,5\r\n"), QStringLiteral(";DE;13\r\n"));
        text += QStringLiteral("ECLASS 11.1;21010000;Drills;0173-1#02-COL;Colour;;String;4006381333931;DE;blau\r\n"
                               "ECLASS 11.1;21010000;Drills;0173-1#02-MAT;Material;;String;4006381333931;de;Stahl\r\n"
                               "ECLASS 11.1;21010000;Drills;0173-1#02-YN;Hazardous;;Bool;4006381333931;DE;\r\n"
                               "ECLASS 11.1;21010000;Drills;0173-1#02-MAT;Material;;String;4000000000047;DE;Stahl\r\n"
                               "ECLASS 11.1;21010000;Drills;0173-1#02-MAT;Material;;String;4000000000054;DE;Stahl\r\n");
        QVERIFY(writeAll(fileName, text.toUtf8()));
        QVERIFY2(runImport(fileName, result), qPrintable(result.errorText));
        // Five exported lines plus "blau" and "Stahl" for A make 7; the line without a value and
        // the two unknown GTINs are not counted. The result object still held 5 from the first
        // run, so 7 instead of 12 also shows that the import starts its counts afresh.
        QCOMPARE(result.importedRows, 7);
        QCOMPARE(result.updatedProducts, 1);
        // MAT is the new attribute. YN came without a value and must not create one.
        QCOMPARE(result.newAttributes, 1);
        // "blau" and "Stahl" are written as additional values; the change from 12,5 to 13 counts
        // as replaced.
        QCOMPARE(result.writtenValues, 2);
        QCOMPARE(result.replacedValues, 1);
        QCOMPARE(result.attributesWithoutValue, 1);
        QCOMPARE(result.gtinsWithoutProduct, (QStringList{QStringLiteral("4000000000047"), QStringLiteral("4000000000054")}));
        QCOMPARE(values(articleA, code("LEN"), QStringLiteral("DE")), QStringLiteral("13"));
        QCOMPARE(values(articleA, code("COL"), QStringLiteral("DE")), QStringLiteral("rot|grün|blau"));
        QCOMPARE(values(articleA, code("COL"), QStringLiteral("EN")), QStringLiteral("red; \"bright\""));
        // The file gave the language as "de"; finding the value under "DE" shows that the import
        // changes it to upper case.
        QCOMPARE(values(articleA, code("MAT"), QStringLiteral("DE")), QStringLiteral("Stahl"));
        QCOMPARE(values(articleB, QStringLiteral("9999-1#02-ZZA001#001"), QStringLiteral("DE")), QStringLiteral("3"));
    }

    void badLineWritesNothing_data()
    {
        QTest::addColumn<QString>("appended");
        QTest::addColumn<QString>("error");
        // A complete line for A up to the separator before the value, so a data row appends just
        // the faulty value.
        const QString a = QStringLiteral("ECLASS 11.1;21010000;Drills;0173-1#02-MAT;Material;;String;4006381333931;DE;");
        QTest::newRow("a value without GTIN")
            << QStringLiteral("ECLASS 11.1;21010000;Drills;0173-1#02-MAT;Material;;String;;DE;Stahl\r\n")
            << QStringLiteral("Row 9: the GTIN is empty.");
        QTest::newRow("a value without attribute")
            << QStringLiteral("ECLASS 11.1;21010000;Drills;;Material;;String;4006381333931;DE;Stahl\r\n")
            << QStringLiteral("Row 9: the attribute id is empty.");
        QTest::newRow("a value longer than its column")
            << a + QString(1025, QLatin1Char('x')) + QStringLiteral("\r\n") << QStringLiteral("Row 9:");
        // The same file already gives this GTIN the class 21010000 in the same system, and a
        // product cannot take two classes from one import.
        QTest::newRow("a second class for a product")
            << QStringLiteral("ECLASS 11.1;21019999;;0173-1#02-MAT;;;;4006381333931;DE;Stahl\r\n")
            << QStringLiteral("Row 9: GTIN 4006381333931 has the class 21019999");
        QTest::newRow("an unclosed quote") << a + QStringLiteral("\"Stahl\r\n") << QStringLiteral("line 9");
    }

    // The first seven lines are good ones (a changed value, a new attribute
    // and a value across two lines among them); the file fails at line 9 (the value across two lines counts both) and
    // the tables stay as they were.
    void badLineWritesNothing()
    {
        QFETCH(QString, appended);
        QFETCH(QString, error);
        const QString fileName = exportPool();
        QVERIFY(!fileName.isEmpty());
        QString text = QString::fromUtf8(readAll(fileName));
        text.replace(QStringLiteral(";DE;12,5\r\n"), QStringLiteral(";DE;\"13\r\nmm\"\r\n"));
        text += QStringLiteral("ECLASS 11.1;21010000;Drills;0173-1#02-MAT;Material;;String;4006381333931;DE;Stahl\r\n");
        // The bad line is joined on for this write alone; text itself stays good for the second
        // half of the test.
        QVERIFY(writeAll(fileName, (text + appended).toUtf8()));
        const QList<int> before = tableCounts();
        OV_eClassImportResult result;
        QVERIFY(!runImport(fileName, result));
        QVERIFY2(result.errorText.contains(error), qPrintable(result.errorText));
        // The good lines before the bad one must not show in the counts either, since none of them
        // was kept.
        QCOMPARE(result.importedRows + result.writtenValues + result.replacedValues + result.newAttributes, 0);
        QVERIFY(result.gtinsWithoutProduct.isEmpty());
        QCOMPARE(tableCounts(), before);
        // Equal row counts would not reveal a value changed in place, so the value itself is
        // compared too.
        QCOMPARE(values(articleA, code("LEN"), QStringLiteral("DE")), QStringLiteral("12,5"));

        // Without the bad line the same file goes through.
        QVERIFY(writeAll(fileName, text.toUtf8()));
        QVERIFY2(runImport(fileName, result), qPrintable(result.errorText));
        // The line break inside the quotes is stored as it stood, carriage return included.
        QCOMPARE(values(articleA, code("LEN"), QStringLiteral("DE")), QStringLiteral("13\r\nmm"));
        QCOMPARE(result.newAttributes, 1);
    }

    // The template of a class: its attributes by their sequence as numbers,
    // the dictionary's names, units and data types; empty GTIN, language and
    // value columns.
    void templateRows()
    {
        const OV_eClassTemplate::ClassText text = OV_eClassTemplate::classText(dictionaryClassId());
        QCOMPARE(text.code, kClass);
        QCOMPARE(text.name, QStringLiteral("Drills"));
        QStringList got;
        for (const QStringList &row : OV_eClassTemplate::rows(dictionarySystemId(), kSystem, dictionaryClassId(), text))
            got << row.join(QLatin1Char('|'));
        // The order follows the dictionary's sequences 1, 2, 9 and 10. The three bars at the end
        // of each line stand before the empty GTIN, language and value; the two bars after
        // Material enclose its empty unit.
        const QStringList expected{QStringLiteral("ECLASS 11.1|21010000|Drills|0173-1#02-MAT|Material||String|||"),
                                   QStringLiteral("ECLASS 11.1|21010000|Drills|0173-1#02-COL|Colour||String|||"),
                                   QStringLiteral("ECLASS 11.1|21010000|Drills|0173-1#02-YN|Hazardous||Bool|||"),
                                   QStringLiteral("ECLASS 11.1|21010000|Drills|0173-1#02-LEN|Length|mm|Double|||")};
        QCOMPARE(got, expected);
        // A class without attributes, and a class that does not exist.
        QVERIFY(OV_eClassTemplate::rows(dictionarySystemId(), kSystem, dictionary.id("P"),
                                        OV_eClassTemplate::classText(dictionary.id("P")))
                    .isEmpty());
        // An unknown class is reported through an empty code, not through an error.
        QCOMPARE(OV_eClassTemplate::classText(QUuid::createUuid()).code, QString());
    }

    // The workbook reads back through the xlsx reader; it replaces a former
    // file whole and leaves no temporary file; into a missing folder it
    // fails and creates nothing. Filled in and saved as CSV, it imports.
    void templateWorkbookReadsBackAndImports()
    {
        const OV_eClassTemplate::ClassText text = OV_eClassTemplate::classText(dictionaryClassId());
        const QList<QStringList> rows = OV_eClassTemplate::rows(dictionarySystemId(), kSystem, dictionaryClassId(), text);
        QCOMPARE(rows.size(), 4);
        const QString folder = dir.filePath(QStringLiteral("template Ä"));
        QVERIFY(QDir().mkpath(folder));
        const QString fileName = folder + QStringLiteral("/Template_ECLASS-11.1_21010000.xlsx");
        // The former content is no workbook, so reading the file back succeeds only if the write
        // replaced it.
        QVERIFY(writeAll(fileName, QByteArrayLiteral("former content")));
        const OV_Result<> written = OV_eClassTemplate::write(fileName, rows);
        QVERIFY2(written, qPrintable(written.errorMessage()));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(fileName).fileName()});

        // The caller owns the created book. The pointer is checked before load() because create()
        // may return none.
        std::unique_ptr<OV_ExcelBook> book(OV_ExcelBook::create(fileName));
        QVERIFY(book);
        QVERIFY2(book->load(fileName), qPrintable(book->errorMessage()));
        QCOMPARE(book->sheetNames(), QStringList{QStringLiteral("Template")});
        OV_ExcelSheet sheet;
        QVERIFY(book->getSheet(0, sheet));
        // The sheet starts with the same headings the import expects, followed by the rows in the
        // order they were given.
        QStringList expected{OV_eClassValueFile::headings().join(QLatin1Char('|'))};
        for (const QStringList &row : rows)
            expected << row.join(QLatin1Char('|'));
        QCOMPARE(sheetLines(sheet), expected);

        const OV_Result<> refused = OV_eClassTemplate::write(dir.filePath(QStringLiteral("missing/t.xlsx")), rows);
        QVERIFY(!refused);
        QVERIFY(!refused.errorMessage().isEmpty());
        // Beyond the missing file, the folder itself must not have been created by the failed
        // write.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));

        // Two lines filled in by the user, the others left as they were; the
        // sheet saved as ";"-separated CSV.
        QByteArray csv("\xEF\xBB\xBF");
        // The heading row passes through this loop as well and stays unchanged, as its attribute
        // id cell matches neither property.
        for (int row = sheet.firstRow(); row < sheet.lastRow(); ++row) {
            QStringList cells;
            for (int column = 0; column < OV_eClassValueFile::ColumnCount; ++column)
                cells << sheet.cellText(row, column);
            // The comma operators join the three assignments into one statement, so all of them
            // depend on the condition without braces.
            if (cells.at(OV_eClassValueFile::ColumnAttributeId) == code("LEN"))
                cells[OV_eClassValueFile::ColumnGtin] = kGtinB, cells[OV_eClassValueFile::ColumnLanguage] = QStringLiteral("DE"),
                cells[OV_eClassValueFile::ColumnValue] = QStringLiteral("7,5");
            // The language is left empty here on purpose; the value is read back under "DE" below,
            // which tests how the import fills the gap.
            if (cells.at(OV_eClassValueFile::ColumnAttributeId) == code("MAT"))
                cells[OV_eClassValueFile::ColumnGtin] = kGtinB, cells[OV_eClassValueFile::ColumnValue] = QStringLiteral("Holz");
            // Joining without quoting is enough because no cell of this sheet contains a
            // semicolon, a quotation mark or a line break.
            csv += cells.join(QLatin1Char(';')).toUtf8() + "\r\n";
        }
        // B's stored class is another one: the template's class replaces it.
        const QString csvName = folder + QStringLiteral("/filled.csv");
        QVERIFY(writeAll(csvName, csv));
        OV_eClassImportResult result;
        QVERIFY2(runImport(csvName, result), qPrintable(result.errorText));
        QCOMPARE(result.importedRows, 2);
        // COL and YN were left as the template made them. A line with neither GTIN nor value is
        // counted and skipped, whereas a value without a GTIN makes the import fail.
        QCOMPARE(result.attributesWithoutValue, 2);
        QCOMPARE(result.writtenValues, 2);
        QCOMPARE(result.newAttributes, 2);
        QCOMPARE(result.updatedProducts, 1);
        QVERIFY(result.gtinsWithoutProduct.isEmpty());
        QCOMPARE(values(articleB, code("LEN"), QStringLiteral("DE")), QStringLiteral("7,5"));
        QCOMPARE(values(articleB, code("MAT"), QStringLiteral("DE")), QStringLiteral("Holz"));
        // The system is part of the condition because B also has an ETIM classification, which
        // would otherwise match.
        QCOMPARE(db.scalar(QStringLiteral("SELECT GroupId FROM %1 WHERE ArticleId = ? AND System = ?")
                               .arg(db.sqlTable(QStringLiteral("Classification"))),
                           {articleB, kSystem})
                     .toString(),
                 kClass);
    }
};

IV_TEST_CLASS(TestEClassValues)
#include "tst_eclass_values.moc"
