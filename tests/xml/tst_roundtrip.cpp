/*
 * Writes articles and their sub-records to XML through Orveloxml_StreamWriter, reads the result
 * back and compares items, bytes and schema validity. Most tests start from sampleAssortment,
 * which turns the two articles of the sample into three with different modes. Tests that need base
 * articles go through writeArticles, and those that watch signals, late flushing or device errors
 * drive a writer themselves, in the order writeStart, writeArticles, writeEnd. The cutting of long
 * texts is tested directly on shortenText, without a document. Reading depends on the definitions
 * that initTestCase loads before the other test functions run.
 */
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"

#include "ExchangeFixture.h"
#include "TagMapFixture.h"
#include "XsdValidation.h"

#include <QSignalSpy>
#include <QTest>

// Whole assortments written and read back: every kind of sub-record, the
// three article modes, both output modes; the documents validate against
// the shipped schema.

using namespace ExchangeFixture;

namespace {

// The sample as it stands: its section locales in region forms (de-DE).
QByteArray readableSample()
{
    return sample("full.xml");
}

// Puts each read error on a line of its own, as object, field and message, so that a failed check
// shows all of them at once. An empty list gives an empty string.
QString describeErrors(const QList<Orveloxml_ReadError> &errors)
{
    QStringList messages;
    for (const Orveloxml_ReadError &e : errors)
        messages << e.objectText + QLatin1Char(' ') + e.fieldName + QLatin1String(": ") + e.message;
    return messages.join(QLatin1Char('\n'));
}

// The sample read, with one article per mode: new, update and delete.
Assortment sampleAssortment()
{
    Assortment a = readDocument(readableSample());
    // The sortiment is changed as a local value, so it has to be handed back with setSortiment for
    // the header to carry the supplier key.
    Orvelo_Sortiment sortiment = a.header.sortiment();
    sortiment.setText(Orvelo_Sortiment::SupplierKey, QStringLiteral("{0d3c6a52-1111-4c7e-9d1b-5a0f00000001}"));
    a.header.setSortiment(sortiment);
    // With any other number of articles the list stays as it was read. The size check for 3 in
    // roundTrip then fails, instead of an index running past the end here.
    if (a.articles.size() == 2) {
        a.articles[0].setState(OrveloItem::StateNew);
        a.articles[1].setState(OrveloItem::StateModified);
        // The third article is a copy of the second. It gets no state of its own here: what
        // roundTrip expects to turn its mode into delete is the Deleted value.
        Orvelo_Artikel removed = a.articles.at(1);
        // Detaching comes before the setters, so that the new EAN and the Deleted value belong to
        // the copy and the second article stays an update.
        removed.detach();
        removed.setEan(QStringLiteral("4006381333993"));
        removed.setValue(QStringLiteral("Deleted"), true);
        a.articles.append(removed);
    }
    return a;
}

// The ARTIKEL elements of a document, in order.
QList<QByteArray> articleElements(const QByteArray &doc)
{
    QList<QByteArray> elements;
    // The blank after the name matters: without it, ARTIKELTEXTE and ARTIKELGRUPPENMAP would match
    // too. It also means that an element is found only if it has an attribute, which the mode
    // provides.
    for (qsizetype at = doc.indexOf("<ARTIKEL "); at >= 0; at = doc.indexOf("<ARTIKEL ", at + 1)) {
        // The closing tag is left out of the element. If there is none, the length -1 makes mid()
        // take everything up to the end of the document.
        const qsizetype end = doc.indexOf("</ARTIKEL>", at);
        elements << doc.mid(at, end < 0 ? -1 : end - at);
    }
    return elements;
}

// Writes a document of just the header and the given articles. The hash holds base articles under
// their own ids, and an article refers to one through its base article id. A base article only
// supplies content and gets no ARTIKEL element of its own.
QByteArray writeArticles(const Orvelo_Header &header, QList<Orvelo_Artikel> articles,
                         const QHash<QUuid, Orvelo_Artikel> &bases)
{
    // The buffer is declared before the writer and so outlives it. This order matters for a writer
    // that still holds data when it goes away, as bufferReachesDeviceLate shows.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    Orveloxml_StreamWriter writer;
    writer.setDevice(&out);
    writer.writeStart(header);
    writer.writeArticles(articles, bases);
    writer.writeEnd();
    return out.data();
}

} // namespace

// A function ending in _data fills the table for the test of the same name, which Qt Test then
// runs once per row. The class has no data members, so a test that changes its assortment does not
// affect the next one.
class TestRoundTrip : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this first and skips the test functions if it fails, so missing definitions
    // show up here and not as a long row of read errors.
    void initTestCase() { QVERIFY(TagMapFixture::loadBuiltinDefinitions()); }

    void sampleIsReadCompletely()
    {
        // The other tests build on these counts: sampleAssortment adds its third article only when
        // exactly two were read, and several tests index articles 0 and 1 without checking.
        QList<Orveloxml_ReadError> errors;
        const Assortment a = readDocument(readableSample(), &errors);
        QVERIFY2(errors.isEmpty(), qPrintable(describeErrors(errors)));
        QCOMPARE(a.articles.size(), 2);
        QCOMPARE(a.staffelgruppen.size(), 1);
        QCOMPARE(a.kalkulationsgruppen.size(), 1);
        QCOMPARE(a.groupSystemEntries.size(), 2);
        QCOMPARE(a.groupMapEntries.size(), 1);
    }

    void roundTrip_data()
    {
        // Two rows are enough to have each output mode and each layout once; the full cross of
        // buffer and device is left to bufferedEqualsDevice.
        QTest::addColumn<bool>("buffered");
        QTest::addColumn<bool>("formatting");
        QTest::newRow("device, formatted") << false << true;
        QTest::newRow("buffer, one line") << true << false;
    }
    // Goes round twice. The first document is validated, read and compared item by item; then what
    // was read is written again and must give the same bytes. The second step also catches
    // differences that the item comparison does not look at, such as the order of elements.
    void roundTrip()
    {
        QFETCH(bool, buffered);
        QFETCH(bool, formatting);
        Assortment original = sampleAssortment();
        // The loops below index articles 0 to 2, so the count is checked before anything is
        // written.
        QCOMPARE(original.articles.size(), 3);
        const QByteArray doc = writeDocument(original, buffered, formatting);
        QVERIFY(!doc.isEmpty());
        QStringList schemaErrors;
        QVERIFY2(validateAgainstExchangeSchema(doc, &schemaErrors), qPrintable(schemaErrors.join(QLatin1Char('\n'))));

        // These three checks only say that each mode occurs somewhere. That the modes sit at the
        // right articles follows from the Deleted checks at positions 2 and 0 after reading.
        QVERIFY(doc.contains("<ARTIKEL mode=\"new\">"));
        QVERIFY(doc.contains("<ARTIKEL mode=\"update\">"));
        QVERIFY(doc.contains("<ARTIKEL mode=\"delete\">"));

        QList<Orveloxml_ReadError> errors;
        Assortment back = readDocument(doc, &errors);
        QVERIFY2(errors.isEmpty(), qPrintable(describeErrors(errors)));
        QCOMPARE(back.articles.size(), 3);
        QVERIFY(back.articles.at(2).value(QStringLiteral("Deleted")).toBool());
        QVERIFY(!back.articles.at(0).value(QStringLiteral("Deleted")).toBool());

        // Differences are gathered over all articles and lists before the check, so one run
        // reports every deviation and not just the first.
        QStringList diffs;
        for (int i = 0; i < 3; ++i)
            compareItems(original.articles.at(i), back.articles.at(i), QStringLiteral("ARTIKEL%1").arg(i), diffs);
        diffs << compareLists(original.staffelgruppen, back.staffelgruppen, QStringLiteral("STAFFELGRUPPE"))
              << compareLists(original.kalkulationsgruppen, back.kalkulationsgruppen, QStringLiteral("KALKULATIONSGRUPPE"))
              << compareLists(original.groupSystemEntries, back.groupSystemEntries, QStringLiteral("GRUPPENSYSTEM"))
              << compareLists(original.groupMapEntries, back.groupMapEntries, QStringLiteral("ARTIKELGRUPPENMAP"));
        QVERIFY2(diffs.isEmpty(), qPrintable(diffs.join(QLatin1Char('\n'))));

        // Written again from what was read, the document does not change.
        back.header = original.header;
        // The state decides between mode new and mode update. It is copied from the originals, as
        // is the header, because the byte comparison below covers the mode attributes as well.
        for (int i = 0; i < 3; ++i)
            back.articles[i].setState(original.articles.at(i).state());
        // The same two flags as for the first document are needed here, since the layout is part
        // of the bytes compared.
        QCOMPARE(writeDocument(back, buffered, formatting), doc);
    }

    // The buffer hands the device the bytes a device gets written straight:
    // the prologue with its encoding, and documents long enough to be
    // flushed in several chunks, with multi-byte text at every article.
    void bufferedEqualsDevice_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("formatting");
        QTest::newRow("sample, formatted") << 1 << true;
        QTest::newRow("sample, one line") << 1 << false;
        QTest::newRow("several flushes, formatted") << 1500 << true;
        QTest::newRow("several flushes, one line") << 1500 << false;
    }
    void bufferedEqualsDevice()
    {
        QFETCH(int, copies);
        QFETCH(bool, formatting);
        Assortment a = sampleAssortment();
        // This copy keeps the three articles while the assortment's own list is emptied and filled
        // again from it.
        const QList<Orvelo_Artikel> sample = a.articles;
        a.articles.clear();
        // The text mixes characters of one, two, three and four bytes in UTF-8, such as z, ö, –
        // and 🔩, so that the end of a chunk can fall next to or inside a long character. The tab
        // and the combining accent come along as characters that must pass unchanged.
        const QString text = QStringLiteral("Größe ÄÖÜ – 六角ボルト 🔩🛠 \u00e9\u0301 Zeile\tzwei ").repeated(12);
        for (int i = 0; i < copies; ++i) {
            for (Orvelo_Artikel article : sample) {
                // Each pass takes a fresh copy of a sample article, and detaching keeps its
                // numbered text from ending up in the other copies.
                article.detach();
                // The text is inserted first and the number second. That works because the text
                // holds no percent sign, so the second arg() finds only the pattern's own
                // placeholder.
                article.setValue(QStringLiteral("TEXT2"), QStringLiteral("%1 #%2").arg(text).arg(i));
                a.articles.append(article);
            }
        }
        // The last argument turns shortening off, so the long TEXT2 goes out in full and the
        // document grows with the number of copies.
        const QByteArray direct = writeDocument(a, false, formatting, false);
        QVERIFY(!direct.isEmpty());
        // 1500 copies of three articles make 4500. The size has to exceed three flush thresholds,
        // or the rows named after several flushes would not exercise them.
        if (copies > 1)
            QVERIFY(direct.size() > 3 * Orveloxml_StreamWriter::FlushThreshold);
        QVERIFY(direct.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        const QByteArray buffered = writeDocument(a, true, formatting, false);
        // The sizes go first because a failure then shows two readable numbers, while the check on
        // the bytes only says that they differ.
        QCOMPARE(buffered.size(), direct.size());
        QVERIFY(buffered == direct);
    }

    // Reading keeps every element of the sample, so writing has all of it,
    // except what is dropped by design: a LOCALE is derived only for a
    // language that is a locale in the language list (the sample's de and en
    // are not), and the element tables have no field for a group map's
    // REIHENFOLGE.
    void everySampleElementIsWritten()
    {
        Assortment a = sampleAssortment();
        // The sets hold pairs of parent and child element, without counts or values. An element
        // lost in one place goes unnoticed if the same pair is written elsewhere; what is caught
        // is a kind of element that is dropped altogether.
        const QSet<QString> written = elementPairs(writeDocument(a, false, true));
        QSet<QString> missing = elementPairs(sample("full.xml")) - written;
        QStringList list;
        for (const QString &pair : missing) {
            // LOCALE is excused under whatever parent it stands, REIHENFOLGE only directly below
            // ARTIKELGRUPPENMAP. A REIHENFOLGE missing from another element still fails the test.
            if (!pair.endsWith(QLatin1String("/LOCALE")) && pair != QLatin1String("ARTIKELGRUPPENMAP/REIHENFOLGE"))
                list << pair;
        }
        // A QSet has no fixed order, so sorting keeps the failure message the same from run to
        // run.
        list.sort();
        QVERIFY2(list.isEmpty(), qPrintable(list.join(QLatin1Char('\n'))));
    }

    // The media texts of a language stay apart from the article texts of the
    // same language and are written with their own values.
    void mediaTextsBesideArticleTexts()
    {
        Assortment a = sampleAssortment();
        const QByteArray doc = writeDocument(a, false, true);
        QVERIFY(doc.contains("<MEDIENTEXTE>"));
        QVERIFY(doc.contains("<ARTIKELTEXTE>"));
        const qsizetype media = doc.indexOf("<MEDIENTEXTE>");
        // The search starts at the first media text block. A heading that is not found gives -1
        // and fails the next check, and one that stands only in a later block fails the check
        // against the first closing tag.
        const qsizetype heading = doc.indexOf("<UEBERSCHRIFT>Schlitz-Schraubendreher</UEBERSCHRIFT>", media);
        QVERIFY(heading > media);
        QVERIFY(heading < doc.indexOf("</MEDIENTEXTE>", media));
    }

    // The rows pin down one rule: a text of at most maxLength characters is kept as it is; a
    // longer one has its white space simplified and, if still too long, is cut before the last
    // blank within reach, or at the limit when there is no blank. A character right after the
    // limit counts too: if it is a blank, the word before it is complete.
    void shortening_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("expected");
        // The blanks have the indexes 30 and 38. With a limit of 35 only the first is within
        // reach, so the 30 letters before it remain.
        const QString blanksAt30And38 = QString(30, QLatin1Char('a')) + QLatin1Char(' ') + QString(7, QLatin1Char('b'))
                                        + QLatin1Char(' ') + QStringLiteral("c");
        QTest::newRow("fits") << QStringLiteral("Schraubendreher") << 35 << QStringLiteral("Schraubendreher");
        QTest::newRow("cut before the last blank") << blanksAt30And38 << 35 << QString(30, QLatin1Char('a'));
        QTest::newRow("one word") << QString(40, QLatin1Char('x')) << 35 << QString(35, QLatin1Char('x'));
        QTest::newRow("first blank after the limit")
            << QString(36, QLatin1Char('y')) + QStringLiteral(" z") << 35 << QString(35, QLatin1Char('y'));
        // Here the 35 letters fill the limit exactly and the blank follows at index 35, so the
        // whole word stays.
        QTest::newRow("first blank right at the limit")
            << QString(35, QLatin1Char('y')) + QStringLiteral(" z") << 35 << QString(35, QLatin1Char('y'));
        // The blank is at index 34, inside the limit, and the cut before it leaves 34 letters.
        QTest::newRow("blank as the 35th character")
            << QString(34, QLatin1Char('y')) + QStringLiteral(" zz") << 35 << QString(34, QLatin1Char('y'));
        // 20 characters shrink to 14 once the outer blanks are gone and the inner run is a single
        // blank: 7 + 1 + 3 + 1 + 2. That meets the limit of 14, so nothing is cut.
        QTest::newRow("fits once white space is simplified")
            << QStringLiteral("  Schlitz   5,5 mm  ") << 14 << QStringLiteral("Schlitz 5,5 mm");
        // White space other than single blanks inside is simplified before a long text is cut.
        const QString a20(20, QLatin1Char('a'));
        // With the tab turned into a blank, the text up to the end of the long word has exactly 35
        // characters and the next blank comes right after it.
        QTest::newRow("tab in a long text") << QStringLiteral("Zeile 1\tZeile 2 \u2013 Sechskantschraube M8") << 35
                                            << QStringLiteral("Zeile 1 Zeile 2 \u2013 Sechskantschraube");
        QTest::newRow("no-break space in a long text")
            << a20 + a20.left(10) + QChar(0xA0) + QString(10, QLatin1Char('b')) << 35 << a20 + a20.left(10);
        // The leading blank goes before counting starts; if it took up a place, only 34 letters
        // would be left instead of 35.
        QTest::newRow("leading blank in a long text") << QLatin1Char(' ') + a20 + a20 << 35 << a20 + a20.left(15);
        QTest::newRow("two blanks in a long text") << a20 + QStringLiteral("  ") + a20 << 35 << a20;
        // Only the simplified text's start decides, wherever the white space is.
        QTest::newRow("fits once a run after the limit is simplified")
            << a20 + a20.left(10) + QString(20, QLatin1Char(' ')) + QStringLiteral("b\n") << 35
            << a20 + a20.left(10) + QStringLiteral(" b");
        QTest::newRow("run of blanks right after the limit")
            << a20 + a20.left(15) + QStringLiteral(" \t ") + QString(10, QLatin1Char('b')) << 35 << a20 + a20.left(15);
        // Each run becomes one blank, so six groups of five letters and a blank give 30... and
        // five groups with their blanks plus five more letters give 35.
        QTest::newRow("runs all through a long text")
            << QString(a20.left(5) + QStringLiteral(" \n ")).repeated(30) << 35
            << QString(a20.left(5) + QLatin1Char(' ')).repeated(5) + a20.left(5);
        QTest::newRow("leading blanks before long characters")
            << QString(8, QLatin1Char(' ')) + QStringLiteral("\U0001F600").repeated(40) << 35
            << QStringLiteral("\U0001F600").repeated(35);
        // Lengths in characters; a cut never splits a surrogate pair, a
        // combining sequence or a flag.
        const QString a34(34, QLatin1Char('a'));
        // 34 letters and the emoji are 35 characters but 36 UTF-16 code units, so a limit checked
        // against QString::size() would cut this text.
        QTest::newRow("emoji as 35th character fits") << a34 + QStringLiteral("\U0001F600") << 35
                                                      << a34 + QStringLiteral("\U0001F600");
        QTest::newRow("emoji as 35th character of one long word")
            << a34 + QStringLiteral("\U0001F600\U0001F600") << 35 << a34 + QStringLiteral("\U0001F600");
        QTest::newRow("emoji as 36th character") << a34 + QStringLiteral("b\U0001F600") << 35 << a34 + QStringLiteral("b");
        // The text has 36 characters, and a cut after 35 would part the e from its accent. The cut
        // moves back before the e, which leaves 34.
        QTest::newRow("combining accent at the limit") << a34 + QStringLiteral("e\u0301") << 35 << a34;
        QTest::newRow("flag at the limit") << a34 + QStringLiteral("\U0001F1E9\U0001F1EA") << 35 << a34;
        // What decides a boundary at the limit: the text before it and what
        // follows right after.
        const QString a33 = a34.left(33);
        // The first flag takes characters 34 and 35 and stays whole; the second starts right after
        // the limit. Flags pair up from the start of their run, so the place of the cut depends on
        // the text before it.
        QTest::newRow("second of two flags at the limit")
            << a33 + QStringLiteral("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7") << 35
            << a33 + QStringLiteral("\U0001F1E9\U0001F1EA");
        // One letter more than in the row above puts the limit in the middle of the first flag,
        // and the whole flag goes.
        QTest::newRow("flags from an odd place")
            << a34 + QStringLiteral("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7") << 35 << a34;
        QTest::newRow("two combining accents after the limit") << a34 + QStringLiteral("e\u0301\u0302x") << 35 << a34;
        // The joiner is the 35th character and ties the emoji on both sides together, so the
        // sequence is dropped as a whole. In the next row it ends exactly at 35 and is kept.
        QTest::newRow("emoji joined across the limit")
            << a33 + QStringLiteral("\U0001F468\u200D\U0001F469 tail") << 35 << a33;
        QTest::newRow("emoji joined before the limit")
            << a33.left(32) + QStringLiteral("\U0001F468\u200D\U0001F469\U0001F469") << 35
            << a33.left(32) + QStringLiteral("\U0001F468\u200D\U0001F469");
        QTest::newRow("hangul syllable in jamo at the limit")
            << a34 + QStringLiteral("\u1100\u1161\u11A8") << 35 << a34;
        // A lone surrogate is one character, as the schema's length counts it.
        QTest::newRow("lone low surrogate as 35th character fits")
            << a34 + QChar(0xDC00) << 35 << a34 + QChar(0xDC00);
        // The high surrogate has no partner, so it and the letter after it count as two
        // characters: 33 + 1 + 1 = 35.
        QTest::newRow("lone high surrogate before a letter fits")
            << a34.left(33) + QChar(0xD800) + QLatin1Char('b') << 35 << a34.left(33) + QChar(0xD800) + QLatin1Char('b');
        QTest::newRow("blank after an emoji") << QStringLiteral("\U0001F600 ") + QString(40, QLatin1Char('c')) << 35
                                              << QStringLiteral("\U0001F600");
        // Around twice the limit in code units: a text there may still fit
        // and is then kept as it is, blanks at its ends included.
        const QString emoji34 = QStringLiteral("\U0001F600").repeated(34);
        // 34 emoji and a blank are 69 code units but only 35 characters. The trailing blank stays
        // because a fitting text is not simplified.
        QTest::newRow("34 emoji and a trailing blank fit") << emoji34 + QLatin1Char(' ') << 35
                                                           << emoji34 + QLatin1Char(' ');
        QTest::newRow("a leading blank and 34 emoji fit") << QLatin1Char(' ') + emoji34 << 35
                                                          << QLatin1Char(' ') + emoji34;
        QTest::newRow("35 emoji fit") << emoji34 + QStringLiteral("\U0001F600") << 35
                                      << emoji34 + QStringLiteral("\U0001F600");
        QTest::newRow("35 emoji and a letter") << emoji34 + QStringLiteral("\U0001F600b") << 35
                                               << emoji34 + QStringLiteral("\U0001F600");
        // The text has 36 characters with a blank as the 35th, so the cut falls before that blank.
        QTest::newRow("34 emoji, a blank and a letter") << emoji34 + QStringLiteral(" b") << 35 << emoji34;
        // The words up to and including aus take 34 characters and the blank after them is the
        // 35th.
        QTest::newRow("umlauts cut at a blank")
            << QStringLiteral("Größenverstellbarer Türstopper aus Edelstahl, gebürstet") << 35
            << QStringLiteral("Größenverstellbarer Türstopper aus");
        QTest::newRow("umlauts at the limit fit")
            << QStringLiteral("ÄÖÜäöüß ").repeated(4) + QStringLiteral("äöü") << 35
            << QStringLiteral("ÄÖÜäöüß ").repeated(4) + QStringLiteral("äöü");
    }
    void shortening()
    {
        QFETCH(QString, text);
        QFETCH(int, maxLength);
        QFETCH(QString, expected);
        const QString result = Orveloxml_StreamWriter::shortenText(text, maxLength);
        QCOMPARE(result, expected);
        // toUcs4() counts characters in the sense of the limit: a surrogate pair is one, and so is
        // a lone surrogate.
        QVERIFY(result.toUcs4().size() <= maxLength);
        // The order matters, as back() must not be called on an empty string. No row expects an
        // empty result or one that ends in half a pair.
        QVERIFY(!result.isEmpty() && !result.back().isHighSurrogate());
    }

    void shortenedTextsOnlyWhenAsked()
    {
        Assortment a = sampleAssortment();
        // Up to 100 the text has 33 characters, and the following mm would end at 36. The expected
        // text is thus what a limit of 35, as in the rows above, leaves.
        const QString longName = QStringLiteral("Schraubendreher Schlitz 5,5 x 100 mm mit Zweikomponentengriff");
        a.articles[0].setValue(QStringLiteral("TEXT1"), longName);
        QVERIFY(writeDocument(a, false, false, true).contains("<TEXT1>Schraubendreher Schlitz 5,5 x 100</TEXT1>"));
        QVERIFY(writeDocument(a, false, false, false).contains(QStringLiteral("<TEXT1>%1</TEXT1>").arg(longName).toUtf8()));
    }

    // A price with four decimals keeps them through export and import;
    // prices with fewer are written with two at least.
    void priceDecimals_data()
    {
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<double>("value");
        QTest::newRow("four") << QByteArray("12.3456") << QByteArray("12.3456") << 12.3456;
        QTest::newRow("three") << QByteArray("0.125") << QByteArray("0.125") << 0.125;
        QTest::newRow("one") << QByteArray("12.5") << QByteArray("12.50") << 12.5;
        QTest::newRow("whole") << QByteArray("7") << QByteArray("7.00") << 7.0;
    }
    void priceDecimals()
    {
        QFETCH(QByteArray, read);
        QFETCH(QByteArray, written);
        QFETCH(double, value);
        QByteArray doc = readableSample();
        // If the sample lost this price, the replacement below would change nothing and the later
        // checks would fail for a misleading reason.
        QVERIFY(doc.contains("<PREIS>3.50</PREIS>"));
        doc.replace("<PREIS>3.50</PREIS>", QByteArray("<PREIS>" + read + "</PREIS>"));
        Assortment a = readDocument(doc);
        const QByteArray out = writeDocument(a, false, false);
        QVERIFY2(out.contains(QByteArray("<PREIS>" + written + "</PREIS>")), out.constData());
        // The other price of the same article must come through untouched by the change.
        QVERIFY(out.contains("<PREIS>6.99</PREIS>"));
        QStringList schemaErrors;
        QVERIFY2(validateAgainstExchangeSchema(out, &schemaErrors), qPrintable(schemaErrors.join(QLatin1Char('\n'))));
        const Assortment back = readDocument(out);
        const QList<OrveloItem> prices = back.articles.at(0).list(QStringLiteral("EK_PREIS"));
        QCOMPARE(prices.size(), 1);
        // QCOMPARE compares doubles with a relative tolerance. That is far finer than the fourth
        // decimal, so a price rounded to two places would still fail.
        QCOMPARE(prices.first().value(QStringLiteral("PREIS")).toDouble(), value);
    }

    void articleSignals()
    {
        Assortment a = sampleAssortment();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        Orveloxml_StreamWriter writer;
        writer.setDevice(&out);
        // The spies are attached before writeStart, so the counts cover everything emitted up to
        // the return of writeArticles.
        QSignalSpy available(&writer, &Orveloxml_StreamWriter::bytesAvailable);
        QSignalSpy written(&writer, &Orveloxml_StreamWriter::bytesWritten);
        writer.writeStart(a.header);
        writer.writeArticles(a.articles, {});
        QCOMPARE(available.size(), 1);
        // Despite their names, both signals carry article counts here: the first announces the
        // total of 3, the second reports 0 at the start and then 1, 2 and 3 as articles are done.
        QCOMPARE(available.at(0).at(0).toInt(), 3);
        QList<int> positions;
        for (const QList<QVariant> &call : written)
            positions << call.at(0).toInt();
        QCOMPARE(positions, (QList<int>{0, 1, 2, 3}));
    }

    // An article writes its own fields whatever the article before it held
    // (with a field more or less), and a field it lacks comes from its base
    // article: its element is the one it gets written alone.
    void articleWritesOwnFields_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("written");
        // Empty: no such value (own, before), no base article (base).
        QTest::newRow("own after another's") << "Marke A" << "Marke B" << "" << "Marke B";
        QTest::newRow("none after a value") << "Marke A" << "" << "" << "";
        QTest::newRow("value after none") << "" << "Marke B" << "" << "Marke B";
        QTest::newRow("none takes the base's") << "Marke A" << "" << "Basis" << "Basis";
        QTest::newRow("own before the base's") << "" << "Marke B" << "Basis" << "Marke B";
    }
    void articleWritesOwnFields()
    {
        QFETCH(QString, before);
        QFETCH(QString, own);
        QFETCH(QString, base);
        QFETCH(QString, written);
        const Assortment a = sampleAssortment();
        const QString field = QStringLiteral("MARKENNAME");
        // Returns a changed copy and leaves the assortment's article alone. An empty text is
        // stored as an invalid QVariant, which stands for no value, so that a base article can
        // fill the gap.
        const auto withField = [&field](Orvelo_Artikel article, const QString &text) {
            article.detach();
            article.setValue(field, text.isEmpty() ? QVariant() : QVariant(text));
            return article;
        };
        const Orvelo_Artikel first = withField(a.articles.at(0), before);
        Orvelo_Artikel second = withField(a.articles.at(1), own);
        QHash<QUuid, Orvelo_Artikel> bases;
        if (!base.isEmpty()) {
            Orvelo_Artikel baseArticle = withField(a.articles.at(0), base);
            // The base starts as a copy of the first article, so it needs an id of its own to be
            // told apart from it. The id is set before it is used both as the link and as the key.
            baseArticle.setId(QUuid::createUuid());
            second.setBaseArticleId(baseArticle.id());
            bases.insert(baseArticle.id(), baseArticle);
        }
        const QByteArray both = writeArticles(a.header, {first, second}, bases);
        const QList<QByteArray> elements = articleElements(both);
        QCOMPARE(elements.size(), 2);
        // The second article is written again without a predecessor. If the writer carried
        // anything over from the first article, the two elements would differ.
        const QList<QByteArray> alone = articleElements(writeArticles(a.header, {second}, bases));
        QCOMPARE(alone.size(), 1);
        QCOMPARE(elements.at(1), alone.at(0));
        const Assortment back = readDocument(both);
        QCOMPARE(back.articles.size(), 2);
        // An invalid QVariant gives an empty string here, so rows without a value compare equal to
        // their empty cell.
        QCOMPARE(back.articles.at(0).value(field).toString(), before);
        QCOMPARE(back.articles.at(1).value(field).toString(), written);
    }

    // An article without rows of a list (or groups of a definition) writes
    // its base's; its own rows stand before the base's.
    void articleListsFromBase_data()
    {
        QTest::addColumn<bool>("ownLists");
        QTest::addColumn<QList<QByteArray>>("present");
        QTest::addColumn<QByteArray>("absent");
        // The base holds the prices 6.99 and 3.50, the variant 59.90. The variant's own price
        // displaces 6.99, while 3.50 belongs to a list the variant has no rows for and so comes
        // from the base.
        QTest::newRow("own price, the base's others") << true
            << QList<QByteArray>{"<PREIS>59.90</PREIS>", "<PREIS>3.50</PREIS>", "<ARTIKELTEXTE>", "<MEDIEN>"}
            << QByteArray("<PREIS>6.99</PREIS>");
        QTest::newRow("no own lists") << false
            << QList<QByteArray>{"<PREIS>6.99</PREIS>", "<PREIS>3.50</PREIS>", "<ARTIKELTEXTE>", "<MEDIEN>"}
            << QByteArray("<PREIS>59.90</PREIS>");
    }
    void articleListsFromBase()
    {
        QFETCH(bool, ownLists);
        QFETCH(QList<QByteArray>, present);
        QFETCH(QByteArray, absent);
        const Assortment a = sampleAssortment();
        Orvelo_Artikel base = a.articles.at(0);
        base.detach();
        base.setId(QUuid::createUuid());
        Orvelo_Artikel variant = a.articles.at(1);
        variant.detach();
        variant.setBaseArticleId(base.id());
        // Without any rows of its own the variant takes every list from the base, which brings
        // 6.99 back and leaves no source for 59.90.
        if (!ownLists)
            variant.setDynamicLists(OV_ListMap());
        const QList<QByteArray> elements = articleElements(writeArticles(a.header, {variant}, {{base.id(), base}}));
        QCOMPARE(elements.size(), 1);
        for (const QByteArray &part : present)
            QVERIFY2(elements.at(0).contains(part), part.constData());
        QVERIFY(!elements.at(0).contains(absent));
    }

    // A text group writes the columns its entry rows hold a text for: a
    // column whose row holds none writes no element, the others stay.
    void groupColumnsFromEntryRows_data()
    {
        QTest::addColumn<QString>("cleared");
        QTest::newRow("none") << QString();
        QTest::newRow("TEXT2") << "TEXT2";
        QTest::newRow("MARKENNAME") << "MARKENNAME";
    }
    void groupColumnsFromEntryRows()
    {
        QFETCH(QString, cleared);
        const Assortment a = sampleAssortment();
        const int textGroup = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("ArtikelTextGroup"), 0);
        const QString text1 = QStringLiteral("Slotted screwdriver 5.5 mm");
        Orvelo_Artikel article;
        // This points into the group rows of the article, so the article must not be assigned or
        // detached again once a match is found. The loop keeps to that by detaching before it
        // looks and leaving at the first article that matches.
        OV_GroupItem *english = nullptr;
        for (const Orvelo_Artikel &candidate : a.articles) {
            article = candidate;
            article.detach();
            for (OV_GroupItem *group : article.groupList(textGroup)) {
                if (group->value(QStringLiteral("TEXT1")).toString() == text1)
                    english = group;
            }
            if (english)
                break;
        }
        QVERIFY(english);
        if (!cleared.isEmpty())
            english->setValue(english->fieldId(cleared), QVariant());
        const QList<QByteArray> elements = articleElements(writeArticles(a.header, {article}, {}));
        QCOMPARE(elements.size(), 1);
        // TEXT1 marks the English block. Searching back to its opening tag and on to its closing
        // tag keeps the same columns of other languages out of the comparison.
        const qsizetype at = elements.at(0).indexOf(text1.toUtf8());
        QVERIFY(at >= 0);
        const qsizetype start = elements.at(0).lastIndexOf("<ARTIKELTEXTE>", at);
        const QByteArray texts = elements.at(0).mid(start, elements.at(0).indexOf("</ARTIKELTEXTE>", at) - start);
        const QList<QPair<QString, QByteArray>> columns{{QStringLiteral("TEXT2"), "<TEXT2>with two-component handle</TEXT2>"},
                                                        {QStringLiteral("MARKENNAME"), "<MARKENNAME>Werkprofi</MARKENNAME>"},
                                                        {QStringLiteral("BONTEXT"), "<BONTEXT>Screwdriver 5.5</BONTEXT>"}};
        for (const auto &[column, element] : columns) {
            // BONTEXT is not cleared in any row and so must show up each time. The second check
            // also rules out a cleared column written with other or no text between its tags.
            QCOMPARE(texts.contains(element), column != cleared);
            QCOMPARE(texts.contains(QByteArray("<" + column.toUtf8() + ">")), column != cleared);
        }
    }

    // In buffer mode a small document reaches the device only at the end, or
    // when the writer goes away.
    void bufferReachesDeviceLate()
    {
        Assortment a = sampleAssortment();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        {
            // The inner scope ends the writer's life while the buffer is still there to take the
            // data. Since writeEnd is not called, what arrives comes from the writer's
            // destruction.
            Orveloxml_StreamWriter writer;
            writer.setBufferedDevice(&out);
            writer.writeStart(a.header);
            writer.writeArticles(a.articles, {});
            QCOMPARE(out.data().size(), 0);
        }
        QVERIFY(out.data().contains("<ARTIKEL mode=\"new\">"));
    }

    void deviceErrorIsReported_data()
    {
        QTest::addColumn<bool>("buffered");
        QTest::newRow("device") << false;
        QTest::newRow("buffer") << true;
    }
    void deviceErrorIsReported()
    {
        QFETCH(bool, buffered);
        Assortment a = sampleAssortment();
        QBuffer readOnly;
        readOnly.open(QIODevice::ReadOnly);
        Orveloxml_StreamWriter writer;
        if (buffered)
            writer.setBufferedDevice(&readOnly);
        else
            writer.setDevice(&readOnly);
        writer.writeStart(a.header);
        writer.writeArticles(a.articles, {});
        writer.writeEnd();
        // The error is asked for only after writeEnd, because in buffer mode a small document does
        // not touch the device until then. All three calls must cope with a device that fails.
        QVERIFY(writer.hasError());
        QVERIFY(!writer.errorText().isEmpty());
    }
};

// The moc output is included below because a class with Q_OBJECT is defined in this source and not
// in a header.
IV_TEST_CLASS(TestRoundTrip)
#include "tst_roundtrip.moc"
