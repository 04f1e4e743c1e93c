// The ECLASS CSV value import on the database: what a file writes into the
// classification tables of the pool's products (counters, values, history),
// how the file is decoded, and that a refused or failing file leaves the
// database as it was.

#include "DataStateDb.h"
#include "TestMain.h"
#include "import/eclass/OV_eClassImport.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Imports small CSV files into a pool of two products and compares the counters, values and
// history rows with what each file should leave behind. init() rebuilds the data before a test
// runs: product A has one class with the German value "alt", product B has no class, and a product
// with A's GTIN lies in a second assortment. run() writes the bytes to a file and imports it with
// a new importer. values(), attributeColumn() and tableCounts() then read the database directly,
// so the importer's own counters are checked against the stored rows.
const QString kGtinA = QStringLiteral("4006381333931");
const QString kGtinB = QStringLiteral("4012345678901");
const QString kSystem = QStringLiteral("ECLASS-13.0");
const QString kClass = QStringLiteral("27-14-11-01");
// The one attribute that init() stores beforehand. The two below are not stored, so a row naming
// them makes the import create the attribute.
const QString kStored = QStringLiteral("0173-1#02-AAA001#001");
const QString kLength = QStringLiteral("0173-1#02-BAB002#005");
const QString kColour = QStringLiteral("0173-1#02-BAB003#002");

// Counters in the order of the result record, then the unknown GTINs.
struct Counts
{
    // The test rows fill this struct by position, as in Counts{1, 1, 0, 0, 1, 0}, so a changed
    // field order changes their meaning. This first counter covers rows that have a value and a
    // known product, even when the value is already stored.
    int imported = 0;
    // Counts products and not rows: three rows for one product give 1, and a product whose data
    // stay the same gives 0.
    int updated = 0;
    int newAttributes = 0;
    // Values added as new rows. A stored value that gets another text counts in the next field
    // instead.
    int written = 0;
    int replaced = 0;
    // Rows whose value is empty or only blanks, including those of an unknown GTIN.
    int withoutValue = 0;
};

} // namespace

// Makes the struct usable as a column of test data, which QTest keeps by its meta type. The macro
// has to stand outside the namespace.
Q_DECLARE_METATYPE(Counts)

class TestEClassImport : public QObject
{
    Q_OBJECT

    DataStateDb db;
    QTemporaryDir dir;
    QUuid pool;
    QUuid otherAssortment;
    QUuid articleA;
    QUuid articleB;
    QUuid outsideArticle;
    QUuid outsideClass;
    // Grows with each file written, so two imports in one test never share a file name.
    int fileNumber = 0;

    // Returns the path, or an empty string when opening or writing fails. The blank and the umlaut
    // in the name make each import through run() handle such a path as well.
    QString writeFile(const QByteArray &bytes)
    {
        const QString name = dir.filePath(QStringLiteral("Werte Ü %1.csv").arg(++fileNumber));
        QFile file(name);
        // The size comparison also catches a short write. An empty array passes, as 0 bytes are
        // written and 0 expected, which the "empty file" row needs. The file is closed when the
        // function returns, before the importer opens it.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return name;
    }

    // A new importer for each call, so nothing carries over from an earlier import except what is
    // in the database. Some tests pass the same result record again and expect it to describe the
    // last import only.
    bool run(const QByteArray &bytes, OV_eClassImportResult &result, const QUuid &assortment)
    {
        const QString name = writeFile(bytes);
        OV_eClassImport import;
        import.setAssortmentId(assortment);
        import.setDbConnection(db.connection);
        return import.importFile(name, result);
    }
    bool run(const QByteArray &bytes, OV_eClassImportResult &result) { return run(bytes, result, pool); }

    // The values of an article's attribute in sequence order ("|"-joined),
    // in one language (any when empty).
    QString values(const QUuid &articleId, const QString &attributeId, const QString &language = QStringLiteral("DE"))
    {
        QSqlQuery query(db.connection.database());
        // A value row knows only its attribute, the attribute its class and the class its article,
        // so both joins are needed to limit the values to one product. The same attribute id also
        // exists for the product outside the pool.
        QString sql = QStringLiteral("SELECT v.Value FROM %1 v INNER JOIN %2 a ON a.Id = v.InternalAttrId "
                                     "INNER JOIN %3 c ON c.Id = a.InternalClassId WHERE c.ArticleId = ? AND "
                                     "a.AttributeId = ?")
                          .arg(db.sqlTable(QStringLiteral("AttributesValues")),
                               db.sqlTable(QStringLiteral("ClassificationAttributes")),
                               db.sqlTable(QStringLiteral("Classification")));
        // This condition and the third bound value below belong together: the number of
        // placeholders must match the number of values bound.
        if (!language.isEmpty())
            sql += QStringLiteral(" AND v.Language = ?");
        // Without the order the database could return a multi-valued attribute in any order, and
        // "rot|grün|blau" could not be compared.
        sql += QStringLiteral(" ORDER BY v.") + db.fixture.dialect().quote(QStringLiteral("Sequence"));
        query.prepare(sql);
        query.addBindValue(db.sqlValue(articleId));
        query.addBindValue(db.sqlValue(attributeId));
        if (!language.isEmpty())
            query.addBindValue(db.sqlValue(language));
        // The error text is returned in place of the values, so the failing comparison shows the
        // database's message.
        if (!query.exec())
            return QStringLiteral("error: ") + query.lastError().text();
        QStringList out;
        while (query.next())
            out << query.value(0).toString();
        return out.join(QLatin1Char('|'));
    }

    // The column name is put into the statement as quoted text because a placeholder can stand
    // only for a value, not for a name.
    QVariant attributeColumn(const QUuid &articleId, const QString &attributeId, const QString &column)
    {
        return db.scalar(QStringLiteral("SELECT a.%1 FROM %2 a INNER JOIN %3 c ON c.Id = a.InternalClassId "
                                        "WHERE c.ArticleId = ? AND a.AttributeId = ?")
                             .arg(db.fixture.dialect().quote(column), db.sqlTable(QStringLiteral("ClassificationAttributes")),
                                  db.sqlTable(QStringLiteral("Classification"))),
                         {articleId, attributeId});
    }

    // Rows of the classification tables and their history tables.
    QList<int> tableCounts()
    {
        // The tables stand in a fixed order, so two lists compare table by table. The counts show
        // added and removed rows but not a changed text, which is why the tests for refused files
        // also read values().
        QList<int> counts;
        for (const char *table : {"Classification", "ClassificationAttributes", "AttributesValues", "Classificationhistory",
                                  "ClassificationAttributeshistory", "AttributesValueshistory"})
            counts << db.count(QLatin1String(table));
        return counts;
    }

    static QByteArray utf8(const QString &text) { return text.toUtf8(); }

    // A failing QCOMPARE leaves only this helper: the test is marked as failed, but the caller
    // goes on with its next line.
    static void compareCounts(const OV_eClassImportResult &result, const Counts &expected)
    {
        QCOMPARE(result.importedRows, expected.imported);
        QCOMPARE(result.updatedProducts, expected.updated);
        QCOMPARE(result.newAttributes, expected.newAttributes);
        QCOMPARE(result.writtenValues, expected.written);
        QCOMPARE(result.replacedValues, expected.replaced);
        QCOMPARE(result.attributesWithoutValue, expected.withoutValue);
    }

    // The outside product has the GTIN of product A, so an import that searched by GTIN alone,
    // without the assortment, would change its value or add rows to it.
    void checkOutsideUntouched()
    {
        QCOMPARE(values(outsideArticle, kStored), QStringLiteral("draußen"));
        QCOMPARE(db.count(QStringLiteral("Classification"), QStringLiteral("ArticleId = ?"), {outsideArticle}), 1);
        QCOMPARE(db.count(QStringLiteral("ClassificationAttributes"), QStringLiteral("InternalClassId = ?"), {outsideClass}), 1);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        IV_REQUIRE_NO_PROBLEM(db.setUp(QStringLiteral("eclassimport")));
    }
    void cleanupTestCase() { db.tearDown(); }

    void init()
    {
        // The history tables are emptied as well, since historyAndRows() compares their counts
        // with fixed numbers and not with a count taken before.
        db.clear();
        for (const char *table : {"AttributesValueshistory", "ClassificationAttributeshistory", "Classificationhistory"})
            BackendFixture::exec(db.connection.database(),
                                 QStringLiteral("DELETE FROM ") + db.sqlTable(QLatin1String(table)));
        pool = db.addAssortment(db.clientId, QStringLiteral("POOL"));
        otherAssortment = db.addAssortment(db.clientId, QStringLiteral("Baumarkt"));
        articleA = db.addArticle(pool, kGtinA);
        articleB = db.addArticle(pool, kGtinB);
        // The same GTIN in another assortment, with the same class.
        outsideArticle = db.addArticle(otherAssortment, kGtinA, articleA);
        // Only product A gets a class. Product B stays without one for the tests in which the
        // import has to create it or refuse the row.
        const QUuid classA = db.addClassification(articleA, kSystem, kClass);
        db.addValue(classA, kStored, QStringLiteral("alt"));
        outsideClass = db.addClassification(outsideArticle, kSystem, kClass);
        db.addValue(outsideClass, kStored, QStringLiteral("draußen"));
        // The helper writes no language; the stored values are German ones.
        BackendFixture::exec(db.connection.database(),
                             QStringLiteral("UPDATE %1 SET Language = 'DE'").arg(db.sqlTable(QStringLiteral("AttributesValues"))));
        // The helpers collect their errors in a list, so one check at the end covers the whole
        // set-up. If it fails, QTest does not run the test on half-built data.
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
    }

    void importsValues_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<Counts>("counts");
        QTest::addColumn<QStringList>("unknown");
        // "article:attribute:language" -> expected values ("|"-joined).
        QTest::addColumn<QStringList>("expected");

        // Seven columns. The prefixes below fill the first three and end with a semicolon, so a
        // row continues with attribute, value, unit and description.
        const QString head = QStringLiteral("GTIN;System;GroupId;AttributeId;Value;Unit;Description\n");
        const QString a = kGtinA + QLatin1Char(';') + kSystem + QLatin1Char(';') + kClass + QLatin1Char(';');
        const QString b = kGtinB + QLatin1Char(';') + kSystem + QLatin1Char(';') + kClass + QLatin1Char(';');

        // The separator is the semicolon, so the comma in "12,5" belongs to the value, which is
        // stored as written. The second expected entry shows that a stored attribute the file does
        // not mention is kept.
        QTest::newRow("new attribute and value")
            << head + a + kLength + QStringLiteral(";12,5;mm;Länge\n") << Counts{1, 1, 1, 1, 0, 0} << QStringList{}
            << QStringList{QStringLiteral("A:") + kLength + QStringLiteral(":DE=12,5"),
                           QStringLiteral("A:") + kStored + QStringLiteral(":DE=alt")};
        // The only row of the attribute takes the place of the stored "alt": one value is replaced
        // and none is written as new.
        QTest::newRow("replaced value")
            << head + a + kStored + QStringLiteral(";neu;;\n") << Counts{1, 1, 0, 0, 1, 0} << QStringList{}
            << QStringList{QStringLiteral("A:") + kStored + QStringLiteral(":DE=neu")};
        // The row counts as imported, but the product does not count as updated because nothing in
        // the database changes.
        QTest::newRow("same value again writes nothing")
            << head + a + kStored + QStringLiteral(";alt;;\n") << Counts{1, 0, 0, 0, 0, 0} << QStringList{}
            << QStringList{QStringLiteral("A:") + kStored + QStringLiteral(":DE=alt")};
        // Rows with the same attribute are values of one attribute, in the order of the file:
        // three rows give one new attribute and three values.
        QTest::newRow("several rows give a multi-valued attribute")
            << head + a + kColour + QStringLiteral(";rot;;Farbe\n") + a + kColour + QStringLiteral(";grün;;\n") + a + kColour
                   + QStringLiteral(";blau;;\n")
            << Counts{3, 1, 1, 3, 0, 0} << QStringList{}
            << QStringList{QStringLiteral("A:") + kColour + QStringLiteral(":DE=rot|grün|blau")};
        // The first row equals the stored value and changes nothing; the second adds a value
        // behind it. Hence two imported rows, one written value and none replaced.
        QTest::newRow("a second row adds a second value to a stored one")
            << head + a + kStored + QStringLiteral(";alt;;\n") + a + kStored + QStringLiteral(";zwei;;\n")
            << Counts{2, 1, 0, 1, 0, 0} << QStringList{}
            << QStringList{QStringLiteral("A:") + kStored + QStringLiteral(":DE=alt|zwei")};
        // An empty value does not delete the stored one, and two blanks count as empty. So two
        // rows are without value, no attribute is created for the length, and only "gelb" is
        // imported.
        QTest::newRow("empty value counted, not imported, stored value kept")
            << head + a + kStored + QStringLiteral(";;;\n") + a + kLength + QStringLiteral(";  ;;\n") + a + kColour
                   + QStringLiteral(";gelb;;\n")
            << Counts{1, 1, 1, 1, 0, 2} << QStringList{}
            << QStringList{QStringLiteral("A:") + kStored + QStringLiteral(":DE=alt"),
                           QStringLiteral("A:") + kLength + QStringLiteral(":DE="),
                           QStringLiteral("A:") + kColour + QStringLiteral(":DE=gelb")};
        // An unknown GTIN is reported and does not fail the import. The first one occurs twice but
        // is listed once; its second row has no value and gives the 1 in the last counter. The
        // single imported row is the one of product A.
        QTest::newRow("unknown GTINs listed once in file order")
            << head + QStringLiteral("4000000000009;ECLASS-13.0;27-14-11-01;") + kStored + QStringLiteral(";x;;\n")
                   + QStringLiteral("4000000000016;ECLASS-13.0;27-14-11-01;") + kStored + QStringLiteral(";x;;\n")
                   + QStringLiteral("4000000000009;ECLASS-13.0;27-14-11-01;") + kLength + QStringLiteral(";;;\n") + a + kStored
                   + QStringLiteral(";alt;;\n")
            << Counts{1, 0, 0, 0, 0, 1} << QStringList{QStringLiteral("4000000000009"), QStringLiteral("4000000000016")}
            << QStringList{QStringLiteral("A:") + kStored + QStringLiteral(":DE=alt")};
        // The emoji takes four bytes in UTF-8 and two code units in UTF-16, so a step that handles
        // only shorter characters would damage it.
        QTest::newRow("umlauts, emoji and CJK values")
            << head + a + kLength + QStringLiteral(";Größe 🔩 螺丝 ½;;Maß\n") << Counts{1, 1, 1, 1, 0, 0} << QStringList{}
            << QStringList{QStringLiteral("A:") + kLength + QStringLiteral(":DE=Größe 🔩 螺丝 ½")};
        // The import creates the class row from the system and class in the file. No counter
        // exists for that; it shows only as an updated product with a new attribute.
        QTest::newRow("a product without classification gets one")
            << head + b + kLength + QStringLiteral(";7;mm;\n") << Counts{1, 1, 1, 1, 0, 0} << QStringList{}
            << QStringList{QStringLiteral("B:") + kLength + QStringLiteral(":DE=7")};
        // The quotes around the field protect the semicolon, and a doubled quote inside stands for
        // one: the stored value is a;b "c".
        QTest::newRow("quoted separators and quotes")
            << head + a + kLength + QStringLiteral(";\"a;b \"\"c\"\"\";;\n") << Counts{1, 1, 1, 1, 0, 0} << QStringList{}
            << QStringList{QStringLiteral("A:") + kLength + QStringLiteral(":DE=a;b \"c\"")};
        // The header names are matched without regard to case and outer blanks, and ean, IRDI and
        // WERT stand for GTIN, AttributeId and Value. With no system or class column the stored
        // class of the product is used. The lines end in CR LF, which must not become part of the
        // value.
        QTest::newRow("aliases, case and spaces in the header; stored ECLASS system")
            << QStringLiteral(" ean ;IRDI; WERT \r\n") + kGtinA + QLatin1Char(';') + kStored + QStringLiteral(";neu\r\n")
            << Counts{1, 1, 0, 0, 1, 0} << QStringList{}
            << QStringList{QStringLiteral("A:") + kStored + QStringLiteral(":DE=neu")};
        // AAA001 is the piece of the stored id between "02-" and the second "#". It has to find
        // that attribute: the counters show a replaced value and no new attribute.
        QTest::newRow("the stored attribute named by its property code")
            << head + a + QStringLiteral("AAA001;neu;;\n") << Counts{1, 1, 0, 0, 1, 0} << QStringList{}
            << QStringList{QStringLiteral("A:") + kStored + QStringLiteral(":DE=neu")};
        QTest::newRow("the stored class is used when the file names none")
            << QStringLiteral("GTIN;System;AttributeId;Value\n") + kGtinA + QLatin1Char(';') + kSystem + QLatin1Char(';')
                   + kLength + QStringLiteral(";3\n")
            << Counts{1, 1, 1, 1, 0, 0} << QStringList{}
            << QStringList{QStringLiteral("A:") + kLength + QStringLiteral(":DE=3")};
        // Values are compared within their language. "old" is new for English and is written,
        // while "alt" equals the stored German value; without the separation one would replace the
        // other. The language is given as "en" and looked up as "EN".
        QTest::newRow("a language column keeps languages apart")
            << QStringLiteral("GTIN;AttributeId;Value;Language\n") + kGtinA + QLatin1Char(';') + kStored + QStringLiteral(";old;en\n")
                   + kGtinA + QLatin1Char(';') + kStored + QStringLiteral(";alt;DE\n")
            << Counts{2, 1, 0, 1, 0, 0} << QStringList{}
            << QStringList{QStringLiteral("A:") + kStored + QStringLiteral(":EN=old"),
                           QStringLiteral("A:") + kStored + QStringLiteral(":DE=alt")};
    }

    void importsValues()
    {
        QFETCH(QString, csv);
        QFETCH(Counts, counts);
        QFETCH(QStringList, unknown);
        QFETCH(QStringList, expected);
        OV_eClassImportResult result;
        const bool ok = run(utf8(csv), result);
        QVERIFY2(ok, qPrintable(result.errorText));
        // A successful import also leaves no error text behind.
        QVERIFY(result.errorText.isEmpty());
        compareCounts(result, counts);
        QCOMPARE(result.gtinsWithoutProduct, unknown);
        for (const QString &entry : expected) {
            // The entry "A:0173-1#02-BAB002#005:DE=12,5" is cut at "=" into key and value, and the
            // key at ":" into product, attribute and language. The ids contain neither character.
            // Joining the rest with "=" restores a value that itself contains one.
            const QStringList keyValue = entry.split(QLatin1Char('='));
            const QStringList key = keyValue.first().split(QLatin1Char(':'));
            // Any letter other than A means product B.
            const QUuid article = key.first() == QLatin1String("A") ? articleA : articleB;
            QCOMPARE(values(article, key.at(1), key.at(2)), keyValue.mid(1).join(QLatin1Char('=')));
        }
        checkOutsideUntouched();

        // The same file again changes nothing more.
        const QList<int> before = tableCounts();
        // The counts above are taken after the first import, so this second run must find its own
        // data and write nothing. The imported rows are not compared, because rows with an
        // unchanged value still count there.
        OV_eClassImportResult again;
        QVERIFY2(run(utf8(csv), again), qPrintable(again.errorText));
        QCOMPARE(again.updatedProducts, 0);
        QCOMPARE(again.writtenValues + again.replacedValues + again.newAttributes, 0);
        QCOMPARE(tableCounts(), before);
    }

    // Replacing a value keeps its row and writes one history row; a new
    // value writes none; the class row stays one per system.
    void historyAndRows()
    {
        const QString head = QStringLiteral("GTIN;System;GroupId;AttributeId;Value;Unit\n");
        const QString a = kGtinA + QLatin1Char(';') + kSystem + QLatin1Char(';') + kClass + QLatin1Char(';');
        // Product A has exactly one value at this point, so the article is enough to find its row.
        // The id is kept to recognise that row after the import.
        const QVariant storedId = db.scalar(QStringLiteral("SELECT v.Id FROM %1 v INNER JOIN %2 a ON a.Id = v.InternalAttrId "
                                                           "INNER JOIN %3 c ON c.Id = a.InternalClassId WHERE c.ArticleId = ?")
                                                .arg(db.sqlTable(QStringLiteral("AttributesValues")),
                                                     db.sqlTable(QStringLiteral("ClassificationAttributes")),
                                                     db.sqlTable(QStringLiteral("Classification"))),
                                            {articleA});
        OV_eClassImportResult result;
        // The first row changes the value and the unit of the stored attribute, the second creates
        // an attribute. Only changed rows get history: one value, one attribute for the unit "kg",
        // and no class, since the file names the stored one.
        QVERIFY2(run(utf8(head + a + kStored + QStringLiteral(";neu;kg\n") + a + kLength + QStringLiteral(";4;mm\n")), result),
                 qPrintable(result.errorText));
        QCOMPARE(db.count(QStringLiteral("AttributesValueshistory")), 1);
        QCOMPARE(db.count(QStringLiteral("ClassificationAttributeshistory")), 1);
        QCOMPARE(db.count(QStringLiteral("Classificationhistory")), 0);
        // The old id still exists, so the value was changed in its row and not deleted and
        // inserted again.
        QCOMPARE(db.count(QStringLiteral("AttributesValues"), QStringLiteral("Id = ?"), {storedId}), 1);
        QCOMPARE(db.count(QStringLiteral("Classification"), QStringLiteral("ArticleId = ?"), {articleA}), 1);
        QCOMPARE(attributeColumn(articleA, kStored, QStringLiteral("Unit")).toString(), QStringLiteral("kg"));
        QCOMPARE(attributeColumn(articleA, kLength, QStringLiteral("Unit")).toString(), QStringLiteral("mm"));
        QCOMPARE(attributeColumn(articleA, kLength, QStringLiteral("Sequence")).toInt(), 1);

        // A new class for the stored system changes the class row (with
        // history) and keeps the attributes.
        QVERIFY2(run(utf8(head + kGtinA + QLatin1Char(';') + kSystem + QStringLiteral(";27-14-11-02;") + kStored
                          + QStringLiteral(";neu;kg\n")),
                     result),
                 qPrintable(result.errorText));
        // Value and unit equal the stored ones, so the class alone makes the product count as
        // updated. The record is the one from the first import and still says 1, not 2: the
        // counters start again with each import.
        QCOMPARE(result.updatedProducts, 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT GroupId FROM %1 WHERE ArticleId = ?").arg(db.sqlTable(QStringLiteral("Classification"))),
                           {articleA})
                     .toString(),
                 QStringLiteral("27-14-11-02"));
        // The change of the class is the first one in this test, so there is one history row.
        QCOMPARE(db.count(QStringLiteral("Classificationhistory")), 1);
        // The second file does not name this attribute. It survives because the class row was
        // changed in place and its attributes still point to it.
        QCOMPARE(values(articleA, kLength), QStringLiteral("4"));
    }

    void decodesFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The text has characters that differ between the encodings. The euro sign is the byte 80
        // in Windows-1252 but does not exist in Latin-1, so reading the file as Latin-1 would be
        // noticed.
        const QString text = QStringLiteral("GTIN;AttributeId;Value\n") + kGtinA + QLatin1Char(';') + kLength
                             + QStringLiteral(";Größe € 5\n");
        QStringEncoder cp1252("windows-1252");
        // The flag makes the encoder put the byte-order mark before the text; it is not written by
        // default.
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("UTF-8") << text.toUtf8();
        QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        QTest::newRow("UTF-16 with byte-order mark") << QByteArray(utf16(text));
        // Here "ö" is the single byte F6, which does not occur in UTF-8. Such a file can therefore
        // be told apart from UTF-8 without a mark.
        QTest::newRow("Windows-1252 without byte-order mark") << QByteArray(cp1252(text));
        // The text is copied first because replace() changes the string it is called on.
        QTest::newRow("Windows-1252, CR LF line ends") << QByteArray(cp1252(QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))));
    }

    void decodesFile()
    {
        QFETCH(QByteArray, bytes);
        // An encoding that this Qt build does not offer gives an empty array. The test then fails
        // here and not with a misleading error from the import.
        QVERIFY(!bytes.isEmpty());
        OV_eClassImportResult result;
        QVERIFY2(run(bytes, result), qPrintable(result.errorText));
        // A byte-order mark left in the text would stick to the first header name, GTIN, so the
        // rows with a mark also check that it is removed.
        QCOMPARE(values(articleA, kLength), QStringLiteral("Größe € 5"));
        QCOMPARE(result.writtenValues, 1);
    }

    void refusesFile_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("error");
        const QString head = QStringLiteral("GTIN;System;GroupId;AttributeId;Value\n");
        // A row that would be written, before the faulty one.
        const QString good = kGtinA + QLatin1Char(';') + kSystem + QLatin1Char(';') + kClass + QLatin1Char(';') + kStored
                             + QStringLiteral(";neu\n");
        // The three forms of a file without data give the same message. A line of blanks or of
        // bare separators such as ";;" is not a data row.
        QTest::newRow("empty file") << QString() << QStringLiteral("The file contains no data!!!");
        QTest::newRow("header only") << head << QStringLiteral("The file contains no data!!!");
        QTest::newRow("blank lines only") << QStringLiteral("\n \n;;\n") << QStringLiteral("The file contains no data!!!");
        // In this and the next two rows one needed column has a name the import does not know,
        // while the other two are right. The message must name the missing one.
        QTest::newRow("no GTIN column") << QStringLiteral("Artikel;AttributeId;Value\n1;2;3\n") << QStringLiteral("\"GTIN\"");
        QTest::newRow("no attribute column") << QStringLiteral("GTIN;Merkmal;Value\n1;2;3\n") << QStringLiteral("\"AttributeId\"");
        QTest::newRow("no value column") << QStringLiteral("GTIN;AttributeId;Menge\n1;2;3\n") << QStringLiteral("\"Value\"");
        QTest::newRow("unclosed quote") << head + good + kGtinA + QStringLiteral(";\"ECLASS;x;y;z\n") << QStringLiteral("line 3");
        // 1025 characters are one more than the column holds. The value must be refused and not
        // cut off.
        QTest::newRow("value longer than its column")
            << head + good + kGtinA + QLatin1Char(';') + kSystem + QLatin1Char(';') + kClass + QLatin1Char(';') + kLength
                   + QLatin1Char(';') + QString(1025, QChar(u'ä')) + QLatin1Char('\n')
            << QStringLiteral("longer than 1024");
        // The system name has 30 characters. The row number in the message counts the header, so
        // the faulty second data row is row 3.
        QTest::newRow("system longer than its column")
            << head + good + kGtinA + QStringLiteral(";ECLASS-13.0-Sonderausgabe-2026;") + kClass + QLatin1Char(';') + kLength
                   + QStringLiteral(";1\n")
            << QStringLiteral("Row 3");
        // Product A can take the system from its stored class, but product B has none. The row of
        // B makes the whole file fail, including the valid row of A.
        QTest::newRow("no system and no stored ECLASS class")
            << QStringLiteral("GTIN;AttributeId;Value\n") + kGtinA + QLatin1Char(';') + kStored + QStringLiteral(";neu\n") + kGtinB
                   + QLatin1Char(';') + kStored + QStringLiteral(";x\n")
            << QStringLiteral("no ECLASS classification");
        // An empty class can be filled from a stored classification, as importsValues() shows for
        // product A, but product B has none to take it from.
        QTest::newRow("new classification without class")
            << head + good + kGtinB + QLatin1Char(';') + kSystem + QStringLiteral(";;") + kStored + QStringLiteral(";x\n")
            << QStringLiteral("GroupId");
        // The good row gives the product class 27-14-11-01 and the next row another one for the
        // same system. The import refuses this and does not let the last row win.
        QTest::newRow("two classes for one product")
            << head + good + kGtinA + QLatin1Char(';') + kSystem + QStringLiteral(";27-14-11-99;") + kLength + QStringLiteral(";1\n")
            << QStringLiteral("27-14-11-99");
        // A value with no product or no attribute to go to is an error, unlike a row whose value
        // is empty, which is only counted.
        QTest::newRow("a value without GTIN") << head + good + QStringLiteral(";ECLASS-13.0;27;") + kStored + QStringLiteral(";x\n")
                                              << QStringLiteral("GTIN is empty");
        QTest::newRow("a value without attribute")
            << head + good + kGtinA + QStringLiteral(";ECLASS-13.0;27;;x\n") << QStringLiteral("attribute id is empty");
    }

    void refusesFile()
    {
        QFETCH(QString, csv);
        QFETCH(QString, error);
        // Taken before the import, after init() has filled the tables, so that the comparison
        // below shows any row added or removed.
        const QList<int> before = tableCounts();
        OV_eClassImportResult result;
        QVERIFY(!run(utf8(csv), result));
        QVERIFY2(result.errorText.contains(error), qPrintable(result.errorText));
        // The good row alone would have given an imported row and a replaced value. After a
        // refusal the counters must be zero, since nothing was kept.
        compareCounts(result, Counts{});
        QVERIFY(result.gtinsWithoutProduct.isEmpty());
        QCOMPARE(tableCounts(), before);
        // Had "neu" been kept, the number of value rows would still be the same, so the text
        // itself is compared.
        QCOMPARE(values(articleA, kStored), QStringLiteral("alt"));
        checkOutsideUntouched();
    }

    void refusesWithoutPoolOrFile()
    {
        // The file is valid and its GTIN exists; only the null id of the assortment is wrong. The
        // stored value shows that the import did not search the products without a pool.
        OV_eClassImportResult result;
        QVERIFY(!run(utf8(QStringLiteral("GTIN;AttributeId;Value\n") + kGtinA + QLatin1Char(';') + kStored
                          + QStringLiteral(";neu\n")),
                     result, QUuid()));
        QCOMPARE(result.errorText, QStringLiteral("The article pool is not known!!!"));
        QCOMPARE(values(articleA, kStored), QStringLiteral("alt"));

        // The importer is used directly because run() would first write the file that has to be
        // missing here. The record still holds the earlier error, so the check also shows that the
        // text is replaced.
        OV_eClassImport import;
        import.setAssortmentId(pool);
        import.setDbConnection(db.connection);
        QVERIFY(!import.importFile(dir.filePath(QStringLiteral("fehlt.csv")), result));
        QVERIFY2(result.errorText.contains(QStringLiteral("fehlt.csv")), qPrintable(result.errorText));
    }

    // A statement failing after others were written: the whole file is
    // rolled back (class row, attribute change and values).
    void failureWhileWritingLeavesNothing()
    {
        QSqlQuery query(db.connection.database());
        // The trigger makes the database refuse one particular value. SQLite reports this with
        // RAISE, the other branch with SIGNAL, hence the two statements.
        const bool sqlite = db.fixture.expectedKind() == OV_SqlDialect::Sqlite;
        const QString table = db.sqlTable(QStringLiteral("AttributesValues"));
        const QString trigger = sqlite
            ? QStringLiteral("CREATE TRIGGER eclass_refuse BEFORE INSERT ON %1 WHEN NEW.Value = 'BOOM' "
                             "BEGIN SELECT RAISE(ABORT, 'refused by trigger'); END")
                  .arg(table)
            : QStringLiteral("CREATE TRIGGER eclass_refuse BEFORE INSERT ON %1 FOR EACH ROW BEGIN IF NEW.Value = 'BOOM' "
                             "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by trigger'; END IF; END")
                  .arg(table);
        QVERIFY2(query.exec(trigger), qPrintable(query.lastError().text()));
        const QList<int> before = tableCounts();

        const QString head = QStringLiteral("GTIN;System;GroupId;AttributeId;Value;Unit\n");
        // The refused value stands in the last row. Before it the file changes the value and unit
        // of product A and gives product B a class and a length, so the rollback has rows of
        // different tables to undo.
        const QString csv = head + kGtinA + QLatin1Char(';') + kSystem + QLatin1Char(';') + kClass + QLatin1Char(';') + kStored
                            + QStringLiteral(";neu;kg\n") + kGtinB + QLatin1Char(';') + kSystem + QLatin1Char(';') + kClass
                            + QLatin1Char(';') + kLength + QStringLiteral(";1;mm\n") + kGtinB + QLatin1Char(';') + kSystem
                            + QLatin1Char(';') + kClass + QLatin1Char(';') + kColour + QStringLiteral(";BOOM;\n");
        OV_eClassImportResult result;
        const bool ok = run(utf8(csv), result);
        // Dropped before the result is checked: a failing QVERIFY leaves the function, and the
        // trigger would then stay in the database for the following tests.
        QVERIFY(query.exec(QStringLiteral("DROP TRIGGER eclass_refuse")));
        QVERIFY(!ok);
        // The message must name the table whose statement failed.
        QVERIFY2(result.errorText.contains(QStringLiteral("AttributesValues")), qPrintable(result.errorText));
        compareCounts(result, Counts{});
        QCOMPARE(tableCounts(), before);
        QCOMPARE(values(articleA, kStored), QStringLiteral("alt"));
        // The stored attribute had no unit before, so "kg" here would mean that its change had
        // been kept.
        QVERIFY(attributeColumn(articleA, kStored, QStringLiteral("Unit")).toString().isEmpty());
        // The class row created for product B must be gone as well.
        QCOMPARE(db.count(QStringLiteral("Classification"), QStringLiteral("ArticleId = ?"), {articleB}), 0);

        // The same file without the refused value goes through.
        QVERIFY2(run(utf8(QString(csv).replace(QStringLiteral("BOOM"), QStringLiteral("grün"))), result),
                 qPrintable(result.errorText));
        // Three rows for two products: length and colour are new attributes of product B with one
        // written value each, and "neu" replaces the value of product A. The success also shows
        // that the connection is still usable after the rollback.
        compareCounts(result, Counts{3, 2, 2, 2, 1, 0});
    }

    // The progress signals: a maximum of the data rows and a last value
    // that reaches it.
    void reportsProgress()
    {
        QString csv = QStringLiteral("GTIN;AttributeId;Value\n");
        // 120 different values for one attribute, "Wert 0" to "Wert 119", so each row is written
        // as a value of its own.
        for (int i = 0; i < 120; ++i)
            csv += kGtinA + QLatin1Char(';') + kColour + QStringLiteral(";Wert %1\n").arg(i);
        OV_eClassImport import;
        import.setAssortmentId(pool);
        import.setDbConnection(db.connection);
        // The spies record only what is emitted after they are attached, so they come before the
        // import. The importer is created here because run() keeps its own out of reach.
        QSignalSpy maximum(&import, &OV_eClassImport::progressMaximum);
        QSignalSpy value(&import, &OV_eClassImport::progressValueChanged);
        QSignalSpy text(&import, &OV_eClassImport::progressTextChanged);
        OV_eClassImportResult result;
        QVERIFY2(import.importFile(writeFile(utf8(csv)), result), qPrintable(result.errorText));
        QCOMPARE(maximum.size(), 1);
        // The maximum counts the data rows without the header.
        QCOMPARE(maximum.first().first().toInt(), 120);
        QVERIFY(!value.isEmpty());
        // Only the last value is fixed. How many steps are reported before it is left open.
        QCOMPARE(value.last().first().toInt(), 120);
        QVERIFY(!text.isEmpty());
        QCOMPARE(result.writtenValues, 120);
        // 120 joined values have 119 separators between them, so this counts the stored values
        // independently of the importer's counter.
        QCOMPARE(values(articleA, kColour).count(QLatin1Char('|')), 119);
    }
};

IV_TEST_CLASS(TestEClassImport)
#include "tst_eclass_import.moc"
