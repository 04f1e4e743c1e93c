/*
 * Runs the exchange reader over sample files, over documents the stream writer has just produced
 * and over damaged bytes, then compares the header, the supplier item and the error list with
 * expected values. A read that returns false must leave an error behind, while a read that returns
 * true may still leave warnings, so the tests look at the result and the list separately. The data
 * definitions are loaded once before the first test. Each test then makes its own reader, and
 * reuses it for a second read only where the reset between reads is the subject.
 */
#include "TestMain.h"

#include "ExchangeFixture.h"
#include "HeaderFixture.h"
#include "TagMapFixture.h"

#include "xml/Orveloxml_StreamReader.h"
#include "xml/Orveloxml_StreamWriter.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

// Reading the header of exchange documents back, and what reading does with
// broken and foreign input.

namespace {

using ExchangeFixture::sample;

// Writes a document with a header and no articles into memory: writeEnd follows writeStart
// directly. The buffer is local, but the bytes are returned by value and so outlive it.
QByteArray written(const Orvelo_Header &header)
{
    // A QBuffer made without a byte array uses an internal one. It must be open before the writer
    // gets it, because a closed device accepts no bytes.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    Orveloxml_StreamWriter writer;
    writer.setDevice(&out);
    writer.writeStart(header);
    writer.writeEnd();
    return out.data();
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. A slot whose name ends
// in _data fills the table for the slot of the same name, which then runs once per row.
class TestReaderHeader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The sample's articles are read into items of the data definitions.
    void initTestCase() { QVERIFY(TagMapFixture::loadBuiltinDefinitions()); }

    // The literals here mirror full.xml. The flag, supplier and broken input tests rest on the
    // same file, so a change to the sample has to be followed in all of them.
    void fullSample()
    {
        const QByteArray doc = sample("full.xml");
        QVERIFY(!doc.isEmpty());
        Orveloxml_StreamReader reader;
        QVERIFY2(reader.read(doc), qPrintable(reader.errorText()));
        // A true result alone would not show this, since warnings are kept in the same list and do
        // not make the read fail.
        QVERIFY(reader.errors().isEmpty());
        const Orvelo_Header h = reader.header();
        QCOMPARE(h.katalogName(), QStringLiteral("Werkzeug 2024"));
        QCOMPARE(h.absender(), QStringLiteral("Werkprofi GmbH"));
        QCOMPARE(h.empfaenger(), QStringLiteral("Handel AG"));
        QCOMPARE(h.abgabewaehrung(), QStringLiteral("EUR"));
        QCOMPARE(h.datenaustauschReferenz(), 42);
        QCOMPARE(h.erstellungsZeitpunkt(), QDateTime(QDate(2024, 3, 15), QTime(9, 30, 5)));
        const Orvelo_Sortiment s = h.sortiment();
        QCOMPARE(s.sortimentsId(), QStringLiteral("WP-2024"));
        QCOMPARE(s.exportIln(), QStringLiteral("4000001000012"));
        QCOMPARE(s.lieferant().telefon(), QStringLiteral("+49 201 123456"));
        QCOMPARE(s.lieferant().adresse().ort(), QStringLiteral("Essen"));
        QCOMPARE(s.lieferant().adresse().name2(), QStringLiteral("Stammdatenservice"));
        QVERIFY(!s.ghSortiment());
    }

    // F_PRICAT and F_MAIL occur in both the Download and the Abo group with opposite values. A
    // reader that filed flags by element name alone would fail one of those rows.
    void fullSampleFlags_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("value");
        QTest::newRow("SHOP") << int(Orvelo_Sortiment::TargetSystems) << "SHOP" << true;
        QTest::newRow("ORDERCHECK") << int(Orvelo_Sortiment::TargetSystems) << "ORDERCHECK" << false;
        QTest::newRow("DOWNLOAD F_PRICAT") << int(Orvelo_Sortiment::Download) << "F_PRICAT" << true;
        QTest::newRow("DOWNLOAD F_MAIL") << int(Orvelo_Sortiment::Download) << "F_MAIL" << false;
        QTest::newRow("ABO F_MAIL") << int(Orvelo_Sortiment::Abo) << "F_MAIL" << true;
        QTest::newRow("ABO F_PRICAT") << int(Orvelo_Sortiment::Abo) << "F_PRICAT" << false;
        QTest::newRow("AG_BASIS") << int(Orvelo_Sortiment::AttributeGroups) << "AG_BASIS" << true;
        QTest::newRow("AG_MARKETINGARTIKEL") << int(Orvelo_Sortiment::AttributeGroups) << "AG_MARKETINGARTIKEL" << false;
    }
    void fullSampleFlags()
    {
        QFETCH(int, group);
        QFETCH(QString, element);
        QFETCH(bool, value);
        Orveloxml_StreamReader reader;
        QVERIFY(reader.read(sample("full.xml")));
        const Orvelo_Sortiment s = reader.header().sortiment();
        // For the rows that expect false, this shows that the element was really read and is not
        // merely absent.
        QVERIFY(s.flags(group).contains(element));
        QCOMPARE(s.flag(group, element), value);
        QCOMPARE(s.flags(group).size(), Orvelo_Sortiment::flagElements(group).size());
        // One name per kind for the import.
        QVERIFY(!s.numberedTexts().value(group).isEmpty());
    }

    // Compares with the header that was written instead of with literals, so the fixture can
    // change freely, apart from the reference number 42.
    void roundTrip()
    {
        const Orvelo_Header original = filledHeader();
        Orveloxml_StreamReader reader;
        QVERIFY2(reader.read(written(original)), qPrintable(reader.errorText()));
        const Orvelo_Header h = reader.header();
        QCOMPARE(h.katalogName(), original.katalogName());
        QCOMPARE(h.erstellungsZeitpunkt(), original.erstellungsZeitpunkt());
        QCOMPARE(h.datenaustauschReferenz(), 42);
        const Orvelo_Sortiment s = h.sortiment();
        const Orvelo_Sortiment o = original.sortiment();
        QCOMPARE(s.sortimentsKurzname(), o.sortimentsKurzname());
        QCOMPARE(s.lieferant().ansprechpartner(), o.lieferant().ansprechpartner());
        QCOMPARE(s.lieferant().adresse().strasse(), o.lieferant().adresse().strasse());
        QVERIFY(s.ghSortiment());
        // The flags are compared name by name over the known elements of four groups, so an
        // element added to flagElements is covered without a change here.
        for (int group : {int(Orvelo_Sortiment::TargetSystems), int(Orvelo_Sortiment::Abo),
                          int(Orvelo_Sortiment::Download), int(Orvelo_Sortiment::AttributeGroups)}) {
            for (const QString &e : Orvelo_Sortiment::flagElements(group))
                QCOMPARE(s.flag(group, e), o.flag(group, e));
        }
    }

    // A line of 0 means that no exact line is demanded, and an empty keptCatalog means that the
    // header is not looked at.
    void brokenInput_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("keptCatalog");
        const QByteArray full = sample("full.xml");
        const int articleStart = full.indexOf("<ARTIKEL ");
        // The cut lies 200 bytes after the start of the first article, so the header before it is
        // complete and its catalog name must survive the failure.
        QTest::newRow("truncated in an article") << full.left(articleStart + 200) << 0 << "Werkzeug 2024";
        QByteArray mismatched = full;
        mismatched.replace("</EMPFAENGER>", "</EMPFAENGERX>");
        // The 9 is the line of the changed end tag in full.xml. Adding or removing a line above it
        // in the sample shifts this number.
        QTest::newRow("mismatched tag") << mismatched << 9 << "Werkzeug 2024";
        QTest::newRow("foreign root") << QByteArray("<?xml version=\"1.0\"?>\n<BMECAT><HEADER/></BMECAT>") << 2 << "";
        QTest::newRow("empty") << QByteArray() << 0 << "";
        QTest::newRow("no element") << QByteArray("<?xml version=\"1.0\"?>\n<!-- nothing -->\n") << 0 << "";
        QTest::newRow("not xml") << QByteArray("EAN;NAME\n4006381333931;Hammer\n") << 1 << "";
    }
    void brokenInput()
    {
        QFETCH(QByteArray, document);
        QFETCH(int, line);
        QFETCH(QString, keptCatalog);
        Orveloxml_StreamReader reader;
        QVERIFY(!reader.read(document));
        QVERIFY(!reader.errorText().isEmpty());
        QVERIFY(!reader.errors().isEmpty());
        // Warnings may come earlier in the list, so the error that ended the read is looked for at
        // its end.
        const Orveloxml_ReadError &e = reader.errors().last();
        QVERIFY(!e.warning);
        QVERIFY(e.lineNumber >= 1);
        if (line > 0) {
            QCOMPARE(e.lineNumber, qint64(line));
            QVERIFY(e.columnNumber > 0);
        }
        if (!keptCatalog.isEmpty())
            QCOMPARE(reader.header().katalogName(), keptCatalog);
    }

    void versionIsOnlyWarned_data()
    {
        QTest::addColumn<QByteArray>("root");
        QTest::newRow("missing") << QByteArray("<ORVELOXML>");
        QTest::newRow("other") << QByteArray("<ORVELOXML version=\"1.0\">");
    }
    void versionIsOnlyWarned()
    {
        QFETCH(QByteArray, root);
        QByteArray doc = sample("minimal.xml");
        // Without this check a differently written root tag in the sample would make the replace
        // below do nothing, and the test would read a document with the accepted version.
        QVERIFY(doc.contains("<ORVELOXML version=\"2.0l\">"));
        doc.replace("<ORVELOXML version=\"2.0l\">", root);
        Orveloxml_StreamReader reader;
        QVERIFY2(reader.read(doc), qPrintable(reader.errorText()));
        // Exactly one entry is expected, so the sample itself must add no warning of its own.
        QCOMPARE(reader.errors().size(), 1);
        QVERIFY(reader.errors().first().warning);
        QCOMPARE(reader.errors().first().fieldName, QStringLiteral("ORVELOXML"));
        QVERIFY(reader.errors().first().lineNumber > 0);
    }

    // The supplier of LIEFERANT reaches the supplier item the import stores,
    // with the fields of the data definition "Supplier".
    void supplierItem_data()
    {
        // Row names are the XML elements, the first column is the item field they end up in. The
        // names differ on purpose: NAME_1 is stored as Firstname and NAME_2 as Lastname.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("ANSPRECHPARTNER") << "Contact" << "Erika Muster";
        QTest::newRow("TELEFON") << "Phone" << "+49 201 123456";
        QTest::newRow("EMAIL") << "Email" << "stammdaten@werkprofi.example";
        QTest::newRow("NAME_1") << "Firstname" << "Werkprofi GmbH";
        QTest::newRow("NAME_2") << "Lastname" << "Stammdatenservice";
        QTest::newRow("STRASSE") << "Street1" << "Industriestr. 7";
        QTest::newRow("PLZ") << "Zipcode" << "45127";
        QTest::newRow("ORT") << "City" << "Essen";
        QTest::newRow("LAND") << "Country" << "DE";
    }
    void supplierItem()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        Orveloxml_StreamReader reader;
        QVERIFY(reader.read(sample("full.xml")));
        QVERIFY(reader.errors().isEmpty());
        QCOMPARE(reader.supplierItem().dataDefName(), QStringLiteral("Supplier"));
        QCOMPARE(reader.supplierItem().value(field).toString(), value);
        // The item can be reached through the reader and through the header's assortment, and both
        // ways must give the same value.
        QCOMPARE(reader.header().sortiment().supplierItem().value(field).toString(), value);
    }

    // A second document read with the same reader has its own header: no
    // texts, supplier or date of the first one remain.
    void secondReadHasItsOwnHeader()
    {
        Orveloxml_StreamReader reader;
        QVERIFY(reader.read(sample("full.xml")));
        QCOMPARE(reader.header().katalogName(), QStringLiteral("Werkzeug 2024"));
        QByteArray second = sample("minimal.xml");
        // The catalog name and the id get new values, while recipient and date are removed. That
        // covers both overwriting an old value and clearing one that the second document does not
        // mention.
        second.replace("<KATALOG_NAME>Werkzeug 2024</KATALOG_NAME>", "<KATALOG_NAME>Zweiter Katalog</KATALOG_NAME>");
        second.replace("<EMPFAENGER>Handel AG</EMPFAENGER>", "");
        second.replace("<SORTIMENTSID>WP-2024</SORTIMENTSID>", "<SORTIMENTSID>S2</SORTIMENTSID>");
        second.replace("<DATUM_ERSTELLUNG>15032024</DATUM_ERSTELLUNG>", "");
        // The phone and contact checks below only mean something if the second document brings no
        // supplier of its own.
        QVERIFY(!second.contains("LIEFERANT"));
        QVERIFY(reader.read(second));
        const Orvelo_Header h = reader.header();
        QCOMPARE(h.katalogName(), QStringLiteral("Zweiter Katalog"));
        // QString compares null and empty as equal, so either passes.
        QCOMPARE(h.empfaenger(), QString());
        QVERIFY(!h.erstellungsZeitpunkt().isValid());
        QCOMPARE(h.sortiment().sortimentsId(), QStringLiteral("S2"));
        QCOMPARE(h.sortiment().lieferant().telefon(), QString());
        QVERIFY(reader.supplierItem().value(QStringLiteral("Contact")).toString().isEmpty());

        // A document without KOPF leaves no header behind either.
        QVERIFY(reader.read(QByteArray("<ORVELOXML version=\"2.0l\"/>")));
        QCOMPARE(reader.header().katalogName(), QString());
        QCOMPARE(reader.header().sortiment().sortimentsId(), QString());
    }

    // Each call of read() starts with an empty error list. readArticles() differs, as it adds to
    // the errors already there.
    void secondReadKeepsOnlyItsErrors()
    {
        Orveloxml_StreamReader reader;
        QVERIFY(!reader.read(QByteArray("<a>")));
        QVERIFY(reader.read(sample("minimal.xml")));
        QVERIFY(reader.errors().isEmpty());
        QVERIFY(reader.errorText().isEmpty());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// after it, in this same file.
IV_TEST_CLASS(TestReaderHeader)
#include "tst_reader.moc"
