/*
 * Builds an assortment from the sample document, puts difficult texts into its articles, writes it
 * out and checks the bytes, the read-back values, the replacement report or the error text. Most
 * document tests go through write(), which calls writeStart, writeArticles and writeEnd in that
 * order and returns the result as a Written. The lower-level XML writer is driven by small scripts
 * that runScript() plays once into a device and once into a byte buffer, and the two outputs must
 * be equal. Tests come in pairs of a data slot, which fills a table, and a test slot, which
 * fetches one row at a time.
 */
#include "TestMain.h"

#include "ExchangeFixture.h"
#include "TagMapFixture.h"
#include "XsdValidation.h"

#include <QBuffer>
#include <QIODevice>
#include <QTest>

// Real-world texts through the writer: emoji, combining marks and flags at
// the shortening limit, control characters XML 1.0 cannot carry, carriage
// returns, and write errors that say where they happened.

using namespace ExchangeFixture;

namespace {

// Accepts the first `limit` bytes, then fails like a full disk.
class FailingDevice : public QIODevice
{
public:
    // Opens itself, so a test can hand the device to a writer straight after construction.
    explicit FailingDevice(qint64 limit) : limit(limit) { open(QIODevice::WriteOnly); }

protected:
    // Needed only because the base class declares it pure virtual; the device is opened for
    // writing alone.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override
    {
        // A block that would cross the limit is refused whole and not counted, so a later, smaller
        // block can still fit. With limit 10 and 8 bytes written, a block of 3 fails and a
        // following block of 2 is accepted.
        if (written + len > limit) {
            // Set before the failure is returned, so the reason is there when the writer asks for
            // it; writeErrorNamesArticleAndElement() looks for this wording in the writer's error.
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        written += len;
        return len;
    }

private:
    qint64 limit;
    qint64 written = 0;
};

// Only the first article gets the text. The others keep their sample values, which lets tests
// check that what follows the changed field is still intact.
Assortment sampleWithText(const QString &field, const QString &text)
{
    QByteArray doc = sample("full.xml");
    Assortment a = readDocument(doc);
    a.articles[0].setValue(field, text);
    return a;
}

// What one run of write() leaves behind. The document is empty when the caller supplied a device
// of its own, and the error is empty when the run succeeded.
struct Written
{
    QByteArray doc;
    qsizetype replaced = 0;
    QString error;
};

// The assortment is taken by non-const reference, so tests that compare two runs build a fresh
// sample for each. The bases map article ids to the base articles that supply missing values.
Written write(Assortment &a, QIODevice *device = nullptr, const QHash<QUuid, Orvelo_Artikel> &bases = {})
{
    // Declared before the writer and therefore destroyed after it, so the writer never holds a
    // pointer to a dead buffer.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Orveloxml_StreamWriter writer;
    writer.setDevice(device ? device : &buffer);
    writer.writeStart(a.header);
    writer.writeArticles(a.articles, bases, true);
    writer.writeEnd();
    // The bytes are fetched while the writer still exists, so writeEnd() must already have
    // delivered the whole document.
    return {buffer.data(), writer.replacedCharacters(), writer.errorText()};
}

// Code units as they stand, lone surrogates included.
QString raw(const char16_t *units)
{
    // The constructor copies up to the first zero unit and does not check surrogates. A text
    // containing NUL can't be made this way, which is why the NUL row of cleanText_data() builds
    // its string from a QChar.
    return QString(reinterpret_cast<const QChar *>(units));
}

QString letters(int n)
{
    return QString(n, QLatin1Char('a'));
}

// Runs a script of writer calls, one a line: "<name" start, "/" end,
// "=name value" text element, "@name value" attribute, ":text" characters,
// "-name" empty element, "!text" comment, "#text" DTD, "$" end of document.
void runScript(Orveloxml_XmlWriter &xml, const QStringList &script)
{
    // The XML declaration is written here, so scripts begin with their first element, comment or
    // DTD.
    xml.writeStartDocument(QStringLiteral("1.0"));
    for (const QString &line : script) {
        // A script line must not be empty, because its first character selects the call. An
        // unknown first character is skipped silently.
        const QString arg = line.mid(1);
        const QString name = arg.section(QLatin1Char(' '), 0, 0);
        // Splits at the first space only, so later spaces belong to the value: "=F a b" gives name
        // F and value "a b". "=D " gives an empty value, hence an empty text element.
        const QString rest = arg.section(QLatin1Char(' '), 1);
        switch (line.at(0).unicode()) {
        case u'<': xml.writeStartElement(arg); break;
        case u'/': xml.writeEndElement(); break;
        case u'=': xml.writeTextElement(name, rest); break;
        case u'@': xml.writeAttribute(name, rest); break;
        case u':': xml.writeCharacters(arg); break;
        case u'-': xml.writeEmptyElement(arg); break;
        case u'!': xml.writeComment(arg); break;
        case u'#': xml.writeDTD(arg); break;
        case u'$': xml.writeEndDocument(); break;
        }
    }
}

// The script's bytes written into a device and into a byte buffer.
QPair<QByteArray, QByteArray> scriptBothWays(const QStringList &script, bool formatting, int indent)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Both writers get the same formatting settings before their target is set, so a difference in
    // the bytes can only come from the output path.
    Orveloxml_XmlWriter onDevice;
    onDevice.setAutoFormatting(formatting);
    onDevice.setAutoFormattingIndent(indent);
    onDevice.setDevice(&buffer);
    runScript(onDevice, script);
    QByteArray bytes;
    Orveloxml_XmlWriter onText;
    onText.setAutoFormatting(formatting);
    onText.setAutoFormattingIndent(indent);
    onText.setBuffer(&bytes);
    runScript(onText, script);
    // Both results are read while the writers are still alive, so output must be complete once the
    // script has run. That is one reason the scripts end with "$".
    return {buffer.data(), bytes};
}

} // namespace

// Qt Test runs a slot with a matching _data slot once for each row of its table, and the other
// test slots once.
class TestWriterText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before the tests. If the definitions fail to load, Qt Test skips the test slots instead
    // of letting them fail one after the other.
    void initTestCase() { QVERIFY(TagMapFixture::loadBuiltinDefinitions()); }

    // The text is written, the document stays valid and reads back as expected.
    void textReadsBack_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The number of characters the writer should report as replaced by U+FFFD. Shortening is
        // not a replacement, so the rows that only cut a text expect 0.
        QTest::addColumn<int>("replaced");
        const QString grin = QStringLiteral("\U0001F600");
        const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");
        // The limit of 35 counts code points, not UTF-16 units: 34 letters and the emoji are 35
        // characters but 36 units. The emoji stays whole and only the b is dropped.
        QTest::newRow("emoji as 35th character") << "TEXT1" << letters(34) + grin + QStringLiteral("b")
                                                 << letters(34) + grin << 0;
        QTest::newRow("emoji as 35th character, then a word")
            << "TEXT1" << letters(34) + grin + QStringLiteral(" Zusatz") << letters(34) + grin << 0;
        // A flag is two code points that show as one sign. After 34 letters it would end at 36,
        // and keeping its first half would leave a stray letter symbol, so the whole flag goes.
        QTest::newRow("flag across the limit") << "TEXT2" << letters(34) + flag << letters(34) << 0;
        // The e would be character 35 and its accent 36. Cutting between them would turn the
        // accented letter into a plain e, so both are dropped.
        QTest::newRow("combining accent across the limit")
            << "TEXT1" << letters(34) + QStringLiteral("e\u0301x") << letters(34) << 0;
        // The same rule at a limit of 100: 99 letters and one emoji fit, the second emoji does
        // not.
        QTest::newRow("emoji in the article name")
            << "ARTIKELNAME" << letters(99) + grin + grin << letters(99) + grin << 0;
        // An XML parser turns a bare carriage return, alone or before a line feed, into a line
        // feed. It survives the round trip only when written as a character reference, and that
        // does not count as a replacement.
        QTest::newRow("carriage return") << "BONTEXT" << QStringLiteral("Zeile 1\r\nZeile 2\r")
                                         << QStringLiteral("Zeile 1\r\nZeile 2\r") << 0;
        QTest::newRow("tab and line feed kept") << "BONTEXT" << QStringLiteral("a\tb\nc") << QStringLiteral("a\tb\nc")
                                                << 0;
        // Each forbidden character becomes one U+FFFD, so the text keeps its length and the count
        // is 4. Dropping them instead would join the letters around them.
        QTest::newRow("control characters")
            << "BONTEXT" << QStringLiteral("a\u0001b\u000Bc\u000Cd\u001Fe") << QStringLiteral("a\uFFFDb\uFFFDc\uFFFDd\uFFFDe")
            << 4;
        // The surrogate rows use raw() to pass the single unit through unchanged; half a pair has
        // no valid UTF-8 form and is replaced like a control character.
        QTest::newRow("lone high surrogate") << "BONTEXT" << raw(u"x\xD83Dy") << QStringLiteral("x\uFFFDy") << 1;
        QTest::newRow("lone low surrogate") << "BONTEXT" << raw(u"x\xDE00y") << QStringLiteral("x\uFFFDy") << 1;
        QTest::newRow("noncharacter FFFF") << "BONTEXT" << raw(u"x\xFFFFy") << QStringLiteral("x\uFFFDy") << 1;
    }
    void textReadsBack()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(int, replaced);
        Assortment a = sampleWithText(field, text);
        const Written w = write(a);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QCOMPARE(w.replaced, qsizetype(replaced));
        // Trimmed first because white space may follow the closing tag. The check shows that the
        // document was written to its end.
        QVERIFY(w.doc.trimmed().endsWith("</ORVELOXML>"));
        QStringList schemaErrors;
        // Reading back alone would not prove this, since a reader may accept a text that is longer
        // than the schema allows.
        QVERIFY2(validateAgainstExchangeSchema(w.doc, &schemaErrors), qPrintable(schemaErrors.join(QLatin1Char('\n'))));

        QList<Orveloxml_ReadError> errors;
        const Assortment back = readDocument(w.doc, &errors);
        QVERIFY(errors.isEmpty());
        QCOMPARE(back.articles.size(), a.articles.size());
        QCOMPARE(back.articles.at(0).value(field).toString(), expected);
        // What follows the text is intact.
        QCOMPARE(back.articles.last().ean(), a.articles.last().ean());
    }

    // A field the article leaves null comes from its base article; its own
    // value, an empty text too, wins; without either nothing is written.
    void valueOrBaseValue_data()
    {
        QTest::addColumn<QVariant>("own");
        QTest::addColumn<QVariant>("base");
        // Null and empty mean different things in this column: a null string expects no element at
        // all, an empty one expects an element without text.
        QTest::addColumn<QString>("expected");   // null: no element
        const QVariant none;
        const QString escaped = QStringLiteral("Bohrer <6 mm> & \"Satz\" \U0001F529");
        QTest::newRow("own text") << QVariant(escaped) << none << escaped;
        QTest::newRow("own over base") << QVariant(QStringLiteral("Eigen")) << QVariant(QStringLiteral("Basis"))
                                       << QStringLiteral("Eigen");
        QTest::newRow("null own, base text") << none << QVariant(escaped) << escaped;
        // A variant that holds a null string is a valid variant, yet it has to count as no value
        // of its own, so the base text is used.
        QTest::newRow("null string own, base text") << QVariant(QString()) << QVariant(QStringLiteral("Basis"))
                                                    << QStringLiteral("Basis");
        // The counterpart of the row above: an empty but non-null string is a value and hides the
        // base text.
        QTest::newRow("empty own over base") << QVariant(QStringLiteral("")) << QVariant(QStringLiteral("Basis"))
                                             << QStringLiteral("");
        QTest::newRow("neither") << none << none << QString();
        QTest::newRow("control character from base")
            << none << QVariant(QStringLiteral("a\u0001b")) << QStringLiteral("a\uFFFDb");
    }
    void valueOrBaseValue()
    {
        QFETCH(QVariant, own);
        QFETCH(QVariant, base);
        QFETCH(QString, expected);
        const QString field = QStringLiteral("ARTIKELNUMMERHST");
        Assortment a = readDocument(sample("full.xml"));
        // The base article starts as a copy of the first article, then gets its own id and the
        // base value of the tested field, so the two differ just where the test needs it.
        Orvelo_Artikel pool = a.articles.at(0);
        pool.detach();
        pool.setId(QUuid::createUuid());
        pool.setValue(field, base);
        Orvelo_Artikel &article = a.articles[0];
        article.setBaseArticleId(pool.id());
        article.setValue(field, own);
        // The key must be the id set as base article id above, since that id is the article's only
        // link to its base.
        const Written w = write(a, nullptr, {{pool.id(), pool}});
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QStringList schemaErrors;
        QVERIFY2(validateAgainstExchangeSchema(w.doc, &schemaErrors), qPrintable(schemaErrors.join(QLatin1Char('\n'))));
        // Cuts out the first article, so the same element in a later article can't affect the
        // check. The space in the search text keeps longer tag names that begin with ARTIKEL from
        // matching.
        const QByteArray first = w.doc.mid(w.doc.indexOf("<ARTIKEL "), w.doc.indexOf("</ARTIKEL>") - w.doc.indexOf("<ARTIKEL "));
        // The tag is searched without its closing bracket, so it is found with attributes or as an
        // empty element too.
        QCOMPARE(first.contains("<ARTIKELNUMMERHST"), !expected.isNull());
        const Assortment back = readDocument(w.doc);
        QCOMPARE(back.articles.size(), a.articles.size());
        if (!expected.isNull())
            QCOMPARE(back.articles.at(0).value(field).toString(), expected);
    }

    void carriageReturnInAttribute()
    {
        Assortment a = sampleWithText(QStringLiteral("BONTEXT"), QStringLiteral("x"));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        Orveloxml_StreamWriter writer;
        writer.setDevice(&buffer);
        writer.writeStart(a.header);
        QXmlStreamAttributes attributes;
        attributes.append(QStringLiteral("mode"), QStringLiteral("a\rb\u0002"));
        // Writes one default item as a group directly between start and end, outside any article,
        // so the attribute is the only place with characters to replace.
        writer.writeItems(QStringLiteral("STAFFELGRUPPE"), QStringLiteral("STAFFELGRUPPEType"), {OrveloItem()},
                          attributes);
        writer.writeEnd();
        // A raw carriage return in an attribute would be read back as a space, hence the
        // reference. The three bytes after the b are U+FFFD in UTF-8, standing for the control
        // character.
        QVERIFY(buffer.data().contains("mode=\"a&#13;b\xEF\xBF\xBD\""));
        QCOMPARE(writer.replacedCharacters(), qsizetype(1));
        // Outside an article there is no EAN to name, so the place is just the element and the
        // attribute. The carriage return was escaped, not replaced, and is not counted.
        QCOMPARE(writer.replacedPlaces(), QStringList{QStringLiteral("STAFFELGRUPPE/@mode")});
    }

    // The writer names where it replaced characters: the article by its EAN
    // and the element below it, with the count when more than one; in both
    // output modes.
    void replacedPlacesNameArticleAndField_data()
    {
        QTest::addColumn<bool>("buffered");
        QTest::newRow("device") << false;
        QTest::newRow("buffer") << true;
    }
    void replacedPlacesNameArticleAndField()
    {
        QFETCH(bool, buffered);
        // Two control characters in one field; the check mark is a valid character and must not
        // add to the count.
        Assortment a = sampleWithText(QStringLiteral("BONTEXT"), QStringLiteral("Bon\u0001text\u0007 ✓"));
        a.articles[1].setValue(QStringLiteral("MARKENNAME"), QString(QString(QChar(0xFFFF)) + QStringLiteral("Marke")));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        Orveloxml_StreamWriter writer;
        if (buffered)
            writer.setBufferedDevice(&buffer);
        else
            writer.setDevice(&buffer);
        writer.writeStart(a.header);
        writer.writeArticles(a.articles, {}, true);
        writer.writeEnd();
        // Two from the first article's BONTEXT and one from the second article's MARKENNAME.
        QCOMPARE(writer.replacedCharacters(), qsizetype(3));
        // One entry per field, in the order of writing. The number in brackets appears for the
        // first field, with two replacements, and is left out for the second, with one.
        const QStringList expected{QStringLiteral("EAN %1: BONTEXT (2)").arg(a.articles.at(0).ean()),
                                   QStringLiteral("EAN %1: MARKENNAME").arg(a.articles.at(1).ean())};
        QCOMPARE(writer.replacedPlaces(), expected);
    }

    // A device that fails in the middle of an article: the error names the
    // article and the element being written.
    void writeErrorNamesArticleAndElement()
    {
        Assortment a = sampleWithText(QStringLiteral("BONTEXT"), QStringLiteral("x"));
        // A first run without errors supplies the byte positions from which the point of failure
        // is worked out.
        const QByteArray good = write(a).doc;
        // The inner search finds the first article, and the outer one starts a byte later and so
        // finds the second.
        const qsizetype secondArticle = good.indexOf("<ARTIKEL mode=", good.indexOf("<ARTIKEL mode=") + 1);
        const qsizetype text1 = good.indexOf("<TEXT1>", secondArticle);
        QVERIFY(secondArticle > 0 && text1 > secondArticle);
        // The limit lies three bytes into the tag, after "<TE", so the block that carries the rest
        // of the tag is refused while everything before the tag still fits.
        FailingDevice device(text1 + 3);
        Assortment again = sampleWithText(QStringLiteral("BONTEXT"), QStringLiteral("x"));
        const Written w = write(again, &device);
        QVERIFY(!w.error.isEmpty());
        QVERIFY2(w.error.contains(QStringLiteral("EAN ") + a.articles.at(1).ean()), qPrintable(w.error));
        QVERIFY2(w.error.contains(QLatin1String("TEXT1")), qPrintable(w.error));
        QVERIFY2(w.error.contains(QLatin1String("No space left on device")), qPrintable(w.error));
    }

    // Writing into a text gives the bytes a stream writer gives on a device.
    void textModeSameBytes_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<bool>("formatting");
        QTest::addColumn<int>("indent");
        const QStringList nested{QStringLiteral("<A"), QStringLiteral("@k v"), QStringLiteral("<B"),
                                 QStringLiteral("=C text"), QStringLiteral("=D "), QStringLiteral("<E"),
                                 QStringLiteral("/"), QStringLiteral("-F"), QStringLiteral("@x 1"),
                                 QStringLiteral("<G"), QStringLiteral(":inner"), QStringLiteral("<H"),
                                 QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("/"),
                                 QStringLiteral("!note"), QStringLiteral("<I"), QStringLiteral("$")};
        // A negative indent stands for tabs, a positive one for that many spaces.
        QTest::newRow("nested, tabs") << nested << true << -1;
        QTest::newRow("nested, four spaces") << nested << true << 4;
        // The indent is set although formatting is off, so it must have no effect on either
        // output.
        QTest::newRow("nested, unformatted") << nested << false << 4;
        QTest::newRow("escapes in text")
            << QStringList{QStringLiteral("<A"), QStringLiteral("=T a<b>c&d\"e'f\tg\nh\ri\r"),
                           QStringLiteral("=U \r"), QStringLiteral("$")}
            << true << -1;
        // The second attribute sits on an empty element and ends in a lone high surrogate, where
        // no next unit exists to complete the pair.
        QTest::newRow("escapes in attributes")
            << QStringList{QStringLiteral("<A"), QStringLiteral("@k a<b>c&d\"e'f\tg\nh\ri"),
                           QStringLiteral("-B"), QStringLiteral("@v \u0001\xD83D"), QStringLiteral("$")}
            << true << -1;
        // Each text's case of the one-go path: plain, markup only, pairs,
        // and what only the general path writes.
        const QStringList texts{QStringLiteral("<A"),
                                QStringLiteral("=P Schraube M6 \u00d8 8\tmm\n"),
                                QStringLiteral("=M a<b>c&d\"e'f"),
                                QStringLiteral("=Q \U0001F600 & \U0001F1E9\U0001F1EA"),
                                QStringLiteral("=L x") + raw(u"\xD83D") + QStringLiteral("y<"),
                                QStringLiteral("=H ") + raw(u"\xDE00\xFFFE") + QStringLiteral("z"),
                                QStringLiteral("=C a\u0001b\u001F&"),
                                QStringLiteral("=E "),
                                QStringLiteral("<B"),
                                QStringLiteral("=D \"deep\""),
                                QStringLiteral("$")};
        // Q holds complete surrogate pairs, L a lone high surrogate, H a lone low one and a
        // noncharacter, C control characters beside markup, and E no text at all. B puts D one
        // level deeper to vary the indentation.
        QTest::newRow("text kinds, formatted") << texts << true << -1;
        QTest::newRow("text kinds, four spaces") << texts << true << 4;
        QTest::newRow("text kinds, unformatted") << texts << false << 4;
        // Text and child elements alternate inside A, so both outputs must make the same choice
        // about line breaks next to text.
        QTest::newRow("characters between children")
            << QStringList{QStringLiteral("<A"), QStringLiteral(":x"), QStringLiteral("=B y"), QStringLiteral(":z"),
                           QStringLiteral("<C"), QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("$")}
            << true << -1;
        // T is written before A is opened, at depth zero, and E three levels down. The result has
        // two top-level elements and is not a well-formed document; only equal bytes matter here.
        QTest::newRow("text elements at every depth")
            << QStringList{QStringLiteral("=T top"), QStringLiteral("<A"), QStringLiteral("=B "),
                           QStringLiteral("<C"), QStringLiteral("<D"), QStringLiteral("=E <&>"), QStringLiteral("/"),
                           QStringLiteral("=F x\ry"), QStringLiteral("/"), QStringLiteral("=G last"),
                           QStringLiteral("-H"), QStringLiteral("=I after empty"), QStringLiteral("$")}
            << true << -1;
        // These characters take two, three or four bytes in UTF-8, so output sizes differ from the
        // number of UTF-16 units in names, values and comments alike.
        QTest::newRow("non-ASCII names, attributes and comments")
            << QStringList{QStringLiteral("!Gr\u00f6\u00dfe \u20ac"), QStringLiteral("<Ma\u00df"),
                           QStringLiteral("@schl\u00fcssel \u00c4<\u20ac\U0001F600\t"),
                           QStringLiteral("=L\u00e4nge 5 \u20ac"), QStringLiteral("-\u00d6l"),
                           QStringLiteral("@\u00e9 \u00e9&"), QStringLiteral("$")}
            << true << -1;
        QTest::newRow("DTD and comments")
            << QStringList{QStringLiteral("#<!DOCTYPE A>"), QStringLiteral("!top"), QStringLiteral("<A"),
                           QStringLiteral("!in"), QStringLiteral("-B"), QStringLiteral("!after"), QStringLiteral("/"),
                           QStringLiteral("$")}
            << true << 2;
    }
    void textModeSameBytes()
    {
        QFETCH(QStringList, script);
        QFETCH(bool, formatting);
        QFETCH(int, indent);
        const auto [device, text] = scriptBothWays(script, formatting, indent);
        // Comparing the two outputs alone would also pass if both were empty; this line makes sure
        // that something was written.
        QVERIFY(device.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QCOMPARE(text, device);
    }

    // A whole document, buffered through a text or straight into a device.
    void bufferedDocumentSameBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("Schraube M6");
        QTest::newRow("markup and quotes") << QStringLiteral("<b>\"Öl\" & 'Fett'</b>");
        QTest::newRow("line breaks") << QStringLiteral("Zeile 1\r\nZeile 2\r\tEnde");
        // The literal is split because a hex escape takes in every hex digit that follows, and b
        // and c are such digits. Three characters are to be replaced: the control character, the
        // lone surrogate and the noncharacter.
        QTest::newRow("replaced characters") << raw(u"a\x01" u"b\xD83D" u"c\xFFFF");
    }
    void bufferedDocumentSameBytes()
    {
        QFETCH(QString, text);
        Assortment a = sampleWithText(QStringLiteral("BONTEXT"), text);
        Assortment b = sampleWithText(QStringLiteral("BONTEXT"), text);
        const QByteArray direct = write(a).doc;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            // The writer has its own scope and is gone before the buffer is compared, so bytes it
            // hands over only on destruction would count as well.
            Orveloxml_StreamWriter writer;
            writer.setBufferedDevice(&buffer);
            writer.writeStart(b.header);
            writer.writeArticles(b.articles, {}, true);
            writer.writeEnd();
            QVERIFY(!writer.hasError());
        }
        // Makes sure the tested text is in the document at all; otherwise the comparison would
        // pass without having tested it.
        QVERIFY(direct.contains("<BONTEXT>"));
        QCOMPARE(buffer.data(), direct);
    }

    void cleanText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("replaced");
        QTest::newRow("plain") << QStringLiteral("Schraube") << QStringLiteral("Schraube") << 0;
        QTest::newRow("pair kept") << QStringLiteral("\U0001F600") << QStringLiteral("\U0001F600") << 0;
        QTest::newRow("NUL") << QString(QChar(0)) << QStringLiteral("\uFFFD") << 1;
        // Each lone unit is replaced and counted by itself, so two high surrogates in a row give
        // two U+FFFD, not one.
        QTest::newRow("two lone highs") << raw(u"\xD83D\xD83D") << QStringLiteral("\uFFFD\uFFFD") << 2;
        // Both halves are present but in the wrong order, which makes no pair.
        QTest::newRow("low before high") << raw(u"\xDE00\xD83D") << QStringLiteral("\uFFFD\uFFFD") << 2;
        QTest::newRow("FFFE") << raw(u"\xFFFE") << QStringLiteral("\uFFFD") << 1;
        // XML 1.0 discourages these two but allows them, so they must come back unchanged and
        // uncounted.
        QTest::newRow("DEL and C1 are allowed") << raw(u"\x7F\x85") << raw(u"\x7F\x85") << 0;
    }
    void cleanText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(int, replaced);
        // Starts at zero so that the comparison also holds for texts in which nothing is replaced.
        qsizetype count = 0;
        QCOMPARE(Orveloxml_XmlWriter::cleanText(text, &count), expected);
        QCOMPARE(count, qsizetype(replaced));
    }
};

IV_TEST_CLASS(TestWriterText)
#include "tst_writer_text.moc"
