/*
 * Writes a header through Orveloxml_StreamWriter into memory and checks the bytes, by searching
 * for literal fragments and by validating against the exchange schema. writeDocument does the
 * writing for the content tests; the error test drives the writer itself because it needs a device
 * that refuses data. Both choose the output mode first, then call writeStart and writeEnd in that
 * order. The date and time test changes a finished document to try out the schema, not the writer.
 */
#include "TestMain.h"

#include "HeaderFixture.h"
#include "XsdValidation.h"

#include "xml/Orveloxml_StreamWriter.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

// The document frame: prologue, root, KOPF with everything below it, and the
// closing root tag, in both output modes, checked against the schema.

namespace {

// Returns an empty array if the writer reports an error, so the searches in the callers fail
// instead of judging a partial document. The buffer is declared before the writer and therefore
// outlives it.
QByteArray writeDocument(const Orvelo_Header &header, bool buffered, bool formatting)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    Orveloxml_StreamWriter writer;
    if (buffered)
        writer.setBufferedDevice(&out);
    else
        writer.setDevice(&out);
    writer.setAutoFormatting(formatting);
    writer.writeStart(header);
    writer.writeEnd();
    // Read while the writer still exists: in buffered mode writeEnd must already have handed
    // everything to the device, or the tail would be missing here.
    return writer.hasError() ? QByteArray() : out.data();
}

} // namespace

class TestWriterFrame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void documentIsValid_data()
    {
        QTest::addColumn<bool>("buffered");
        QTest::addColumn<bool>("formatting");
        QTest::newRow("device, formatted") << false << true;
        QTest::newRow("device, one line") << false << false;
        QTest::newRow("buffer, formatted") << true << true;
        QTest::newRow("buffer, one line") << true << false;
    }
    void documentIsValid()
    {
        QFETCH(bool, buffered);
        QFETCH(bool, formatting);
        const QByteArray doc = writeDocument(filledHeader(), buffered, formatting);
        QVERIFY(doc.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY(doc.contains("<!DOCTYPE ORVELOXML SYSTEM \"OrveloXML.dtd\">"));
        QVERIFY(doc.contains("<!--Itemvault 4.0-->"));
        QVERIFY(doc.contains("<ORVELOXML version=\"2.0l\">"));
        // The characters &, < and > in a text must come out as entities, otherwise the document
        // would not be well-formed.
        QVERIFY(doc.contains("<SORTIMENTSKURZNAME>Werkzeug &amp; Co &lt;Profi&gt;</SORTIMENTSKURZNAME>"));
        // Compared with the flag and not just verified, so the one-line mode fails if it contains
        // the indentation.
        QCOMPARE(doc.contains("\n\t<KOPF>"), formatting);
        // Trimming takes off a line break at either end, leaving the inner ones to decide.
        QCOMPARE(doc.trimmed().contains('\n'), formatting);
        QStringList errors;
        QVERIFY2(validateAgainstExchangeSchema(doc, &errors), qPrintable(errors.join(QLatin1Char('\n'))));
    }

    // Expected fragments often span neighbouring elements, which pins their order and shows what
    // is left out between them. This works because the document is written without formatting, so
    // no white space separates the tags.
    void headerElements_data()
    {
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QByteArray>("expected");
        // Day, month, year without separators: 05032024 is 5 March 2024, and the time below,
        // 070809, is 07:08:09. Dropping a leading zero would shorten the text, which the schema
        // rejects.
        QTest::newRow("date with leading zeros") << true << QByteArray("<DATUM_ERSTELLUNG>05032024</DATUM_ERSTELLUNG>");
        QTest::newRow("time with leading zeros") << true << QByteArray("<UHRZEIT_ERSTELLUNG>070809</UHRZEIT_ERSTELLUNG>");
        QTest::newRow("reference") << true << QByteArray("<DATENAUSTAUSCHREFERENZ>42</DATENAUSTAUSCHREFERENZ>");
        QTest::newRow("flag set") << true << QByteArray("<SHOP>true</SHOP><ORDERCHECK>false</ORDERCHECK>");
        // DOWNLOAD and ABO share child names, so the parent tag is part of the fragment; F_PRICAT
        // is true in one and false in the other.
        QTest::newRow("download before abo")
            << true << QByteArray("<DOWNLOAD><F_PRICAT>true</F_PRICAT><F_MAIL>false</F_MAIL>");
        QTest::newRow("abo flag") << true << QByteArray("<ABO><F_PRICAT>false</F_PRICAT><F_MAIL>true</F_MAIL>");
        QTest::newRow("supplier, empty texts left out")
            << true << QByteArray("<LIEFERANT><ANSPRECHPARTNER>Erika Muster</ANSPRECHPARTNER><EMAIL>");
        QTest::newRow("empty: invalid date") << false << QByteArray("<DATUM_ERSTELLUNG></DATUM_ERSTELLUNG>");
        QTest::newRow("empty: reference 0") << false << QByteArray("<DATENAUSTAUSCHREFERENZ>0</DATENAUSTAUSCHREFERENZ>");
        QTest::newRow("empty: texts written empty")
            << false << QByteArray("<SORTIMENTSID></SORTIMENTSID><HERSTELLERKUERZEL></HERSTELLERKUERZEL>");
        // ZIELSYSTEME following directly on EXPORTILN proves that no LIEFERANT element was
        // written.
        QTest::newRow("empty: no supplier")
            << false << QByteArray("<EXPORTILN></EXPORTILN><ZIELSYSTEME><SHOP>false</SHOP>");
        QTest::newRow("empty: closes root")
            << false << QByteArray("<GHSORTIMENT>false</GHSORTIMENT></SORTIMENT></KOPF></ORVELOXML>");
    }
    void headerElements()
    {
        QFETCH(bool, filled);
        QFETCH(QByteArray, expected);
        const QByteArray doc = writeDocument(filled ? filledHeader() : Orvelo_Header(), false, false);
        QVERIFY2(doc.contains(expected), doc.constData());
    }

    // The schema's date and time types take what the writer writes (and an
    // empty text for an unknown date) and nothing else.
    void dateAndTimeTypes_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        const QByteArray date("DATUM_ERSTELLUNG");
        const QByteArray time("UHRZEIT_ERSTELLUNG");
        QTest::newRow("date") << date << QByteArray("05032024") << true;
        QTest::newRow("date: last day of the year") << date << QByteArray("31122024") << true;
        QTest::newRow("date: empty") << date << QByteArray() << true;
        QTest::newRow("date: letters") << date << QByteArray("abcdefgh") << false;
        QTest::newRow("date: month 13") << date << QByteArray("15132024") << false;
        QTest::newRow("date: month 00") << date << QByteArray("15002024") << false;
        QTest::newRow("date: day 32") << date << QByteArray("32012024") << false;
        QTest::newRow("date: day 00") << date << QByteArray("00012024") << false;
        QTest::newRow("date: seven digits") << date << QByteArray("5032024") << false;
        QTest::newRow("date: iso") << date << QByteArray("2024-03-05") << false;
        QTest::newRow("date: separators") << date << QByteArray("05.03.24") << false;
        QTest::newRow("date: blank") << date << QByteArray(" ") << false;
        QTest::newRow("time") << time << QByteArray("070809") << true;
        QTest::newRow("time: last second") << time << QByteArray("235959") << true;
        QTest::newRow("time: midnight") << time << QByteArray("000000") << true;
        QTest::newRow("time: empty") << time << QByteArray() << true;
        QTest::newRow("time: colons") << time << QByteArray("99:99") << false;
        QTest::newRow("time: hour 24") << time << QByteArray("240000") << false;
        QTest::newRow("time: minute 60") << time << QByteArray("076000") << false;
        QTest::newRow("time: second 60") << time << QByteArray("070860") << false;
        QTest::newRow("time: four digits") << time << QByteArray("0708") << false;
        QTest::newRow("time: letters") << time << QByteArray("ab0809") << false;
    }
    void dateAndTimeTypes()
    {
        QFETCH(QByteArray, element);
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QByteArray doc = writeDocument(filledHeader(), false, false);
        const QByteArray open = QByteArray("<" + element + ">");
        // If the tag is missing, indexOf gives -1 and the sum is one less than the tag length: 17
        // for the 18 characters of the date tag. The check below catches that, since a found tag
        // comes after the prologue and gives a larger value.
        const qsizetype from = doc.indexOf(open) + open.size();
        const qsizetype to = doc.indexOf(QByteArray("</" + element + ">"), from);
        QVERIFY(from > open.size() && to >= from);
        // Swaps just the text between the tags; the rest stays valid, so the verdict depends on
        // this one value.
        doc.replace(from, to - from, text);
        QStringList errors;
        QCOMPARE(validateAgainstExchangeSchema(doc, &errors), valid);
        // A rejection must name the changed element, so that an unrelated schema error cannot make
        // the row pass.
        if (!valid)
            QVERIFY2(errors.join(QLatin1Char(' ')).contains(QString::fromLatin1(element)), qPrintable(errors.join(QLatin1Char('\n'))));
    }

    // A supplier key alone is enough for LIEFERANT to be written, with an empty ADRESSE inside and
    // no trace of the key there. With an entirely empty header the element is absent.
    void supplierKeyWithoutSupplierData()
    {
        Orvelo_Sortiment sortiment;
        sortiment.setText(Orvelo_Sortiment::SupplierKey, QStringLiteral("x"));
        Orvelo_Header header;
        header.setSortiment(sortiment);
        const QByteArray doc = writeDocument(header, true, false);
        QVERIFY2(doc.contains("<LIEFERANT><ADRESSE/></LIEFERANT>"), doc.constData());
    }

    void writeErrorsAreReported_data()
    {
        QTest::addColumn<bool>("buffered");
        QTest::newRow("device") << false;
        QTest::newRow("buffer") << true;
    }
    void writeErrorsAreReported()
    {
        QFETCH(bool, buffered);
        // Writing to this Linux device fails as if the disk were full. It is opened unbuffered so
        // that QFile does not hold the data back and hide the failure.
        QFile full(QStringLiteral("/dev/full"));
        if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QSKIP("/dev/full is not available");
        Orveloxml_StreamWriter writer;
        if (buffered)
            writer.setBufferedDevice(&full);
        else
            writer.setDevice(&full);
        // Setting the device must not count as an error; the failure has to come from writing.
        QVERIFY(!writer.hasError());
        writer.writeStart(filledHeader());
        writer.writeEnd();
        // Asked after writeEnd, because in buffered mode the failure may not surface until the
        // collected data goes to the device.
        QVERIFY(writer.hasError());
        QVERIFY(!writer.errorText().isEmpty());
    }
};

IV_TEST_CLASS(TestWriterFrame)
#include "tst_writer.moc"
