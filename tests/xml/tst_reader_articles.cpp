/*
 * Feeds small hand-built articles and cuts of the full sample to the reader and checks the
 * resulting article list, nested record lists, text groups and errors. Whole documents go through
 * read(), which reports success, while bare article fragments go through readArticles(), which
 * adds to the articles and errors the reader already holds. Most inputs come from two helpers, one
 * wrapping content in an article with a fixed EAN and one wrapping articles in a root element. The
 * later tests compare articles read together with the same articles read alone, so that text reuse
 * between records cannot change a result.
 */
#include "TestMain.h"

#include "ExchangeFixture.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "TagMapFixture.h"

#include <QTest>

// Articles read from exchange documents and fragments: what a broken
// document keeps, where element errors point, and the hand-read sections.

using namespace ExchangeFixture;

namespace {

// The EAN stands before the inserted content, and the error tests expect it in errors raised by
// that content. The word update occurs only in the mode attribute, which deleteMode relies on when
// it swaps the mode by text replacement.
const char *const minimalArticle = "<ARTIKEL mode=\"update\"><EAN>4006381333931</EAN>%1</ARTIKEL>";

// The QByteArray made here is a copy, so the shared template stays unchanged from call to call.
// Content is put in as raw XML without escaping, which lets the tests pass elements, entities and
// comments.
QByteArray article(const QByteArray &content)
{
    return QByteArray(minimalArticle).replace("%1", content);
}

QByteArray document(const QByteArray &articles)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ORVELOXML version=\"2.0l\">\n" + articles + "\n</ORVELOXML>\n";
}

// The cast matters for comparisons: QCOMPARE wants both sides to have the same type, and in Qt 6
// size() returns qsizetype, not int.
int listSize(const OrveloItem &item, const char *name)
{
    return int(item.list(QLatin1String(name)).size());
}

} // namespace

// The definitions must be loaded before any article is read, because values and lists are looked
// up here by the names of those definitions.
class TestReaderArticles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(TagMapFixture::loadBuiltinDefinitions()); }

    void truncatedDocumentKeepsEarlierArticles()
    {
        const QByteArray full = sample("full.xml");
        // Finds the first article in update mode. The sample has to hold a complete article before
        // it, since that one is expected to survive the cut.
        const int second = full.indexOf("<ARTIKEL mode=\"update\">");
        QVERIFY(second > 0);
        Orveloxml_StreamReader reader;
        QVERIFY(!reader.read(full.left(second + 60)));
        // At least one article is asked for, not exactly one, so it stays open whether the article
        // that was cut off is listed as well.
        QVERIFY(reader.articleList.size() >= 1);
        QCOMPARE(reader.articleList.first().ean(), QStringLiteral("4006381333931"));
        QVERIFY(listSize(reader.articleList.first(), "RegulationList") == 1);
        const Orveloxml_ReadError &e = reader.errors().last();
        QVERIFY(e.lineNumber > 1);
        QVERIFY(e.columnNumber > 0);
    }

    // An element error inside an article: the article is kept, the error
    // points at the element (path, line, column) and names the article.
    void elementErrorCarriesArticle()
    {
        Orveloxml_StreamReader reader;
        // The error lies before TEXT1 on purpose. That read() still returns true and TEXT1 arrives
        // shows that an element error neither ends the document nor the article.
        QVERIFY(reader.read(document(article("<USPLIST><USP>Gut</USP></USPLIST><TEXT1>bleibt</TEXT1>"))));
        QCOMPARE(reader.articleList.size(), 1);
        QCOMPARE(reader.articleList.first().value(QStringLiteral("TEXT1")).toString(), QStringLiteral("bleibt"));
        // One USP without attributes leads to two errors. Only the first is examined below, so the
        // order in which they are reported matters.
        QCOMPARE(reader.errors().size(), 2);
        const Orveloxml_ReadError &e = reader.errors().first();
        QCOMPARE(e.ean, QStringLiteral("4006381333931"));
        // The path names the article and the element but leaves out the USPLIST between them.
        QCOMPARE(e.objectText, QStringLiteral("ARTIKEL/USP"));
        QCOMPARE(e.fieldName, QStringLiteral("USP"));
        // The text is compared exactly, including the space at its end.
        QCOMPARE(e.message, QStringLiteral("Field tag USP need to have attributes "));
        QCOMPARE(e.lineNumber, qint64(3));
        QVERIFY(e.columnNumber > 0);
    }

    void deleteMode_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("delete") << QByteArray("delete") << true;
        QTest::newRow("update") << QByteArray("update") << false;
        QTest::newRow("new") << QByteArray("new") << false;
    }
    void deleteMode()
    {
        QFETCH(QByteArray, mode);
        QFETCH(bool, deleted);
        Orveloxml_StreamReader reader;
        // With empty content the replace hits only the mode attribute. For the delete row the
        // fragment begins with <ARTIKEL mode="delete">, and the article is still listed, only
        // marked as deleted.
        reader.readArticles(article(QByteArray()).replace("update", mode));
        QCOMPARE(reader.articleList.size(), 1);
        QCOMPARE(reader.articleList.first().value(QStringLiteral("Deleted")).toBool(), deleted);
    }

    // A field's text in pieces is read whole, as QXmlStreamReader's
    // readElementText(SkipChildElements) joins it.
    void fieldTextInPieces_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("text");
        QTest::newRow("one piece") << QByteArray("<TEXT1>Schraube</TEXT1>") << QStringLiteral("Schraube");
        QTest::newRow("empty") << QByteArray("<TEXT1></TEXT1>") << QString();
        QTest::newRow("entities") << QByteArray("<TEXT1>A &amp; B &lt;5&gt;</TEXT1>") << QStringLiteral("A & B <5>");
        // The reference stands for U+2009, a thin space. It must come through as that character
        // and not be turned into a plain space or trimmed.
        QTest::newRow("character reference") << QByteArray("<TEXT1>5&#x2009;mm</TEXT1>")
                                             << QStringLiteral("5\u2009mm");
        QTest::newRow("comment") << QByteArray("<TEXT1>Schrau<!-- x -->be</TEXT1>") << QStringLiteral("Schraube");
        QTest::newRow("processing instruction") << QByteArray("<TEXT1>Schrau<?pi x?>be</TEXT1>")
                                                << QStringLiteral("Schraube");
        // Inside CDATA the characters <b> are text, not a tag. The three pieces a, <b> and c join
        // to a<b>c.
        QTest::newRow("CDATA") << QByteArray("<TEXT1>a<![CDATA[<b>]]>c</TEXT1>") << QStringLiteral("a<b>c");
        // Only the text of the child is dropped. The pieces before and after it, Schrau and be,
        // still join to one word.
        QTest::newRow("child element skipped") << QByteArray("<TEXT1>Schrau<X>nicht</X>be</TEXT1>")
                                               << QStringLiteral("Schraube");
    }
    void fieldTextInPieces()
    {
        QFETCH(QByteArray, element);
        QFETCH(QString, text);
        Orveloxml_StreamReader reader;
        // TEXT2 follows directly, so a reader that stopped too early or too late in TEXT1 would
        // lose it or mix it into the first text.
        QVERIFY(reader.read(document(article(element + "<TEXT2>danach</TEXT2>"))));
        QCOMPARE(reader.articleList.size(), 1);
        const Orvelo_Artikel &a = reader.articleList.first();
        QCOMPARE(a.value(QStringLiteral("TEXT1")).toString(), text);
        QCOMPARE(a.value(QStringLiteral("TEXT2")).toString(), QStringLiteral("danach"));
    }

    void fragmentOfOneArticle()
    {
        const QByteArray full = sample("full.xml");
        const int start = full.indexOf("<ARTIKEL mode=\"new\">");
        // The search begins at the article's own start and therefore finds its own end tag.
        // indexOf gives the position of the tag's first character, so the tag length is added to
        // keep the fragment well formed.
        const int end = full.indexOf("</ARTIKEL>", start) + int(qstrlen("</ARTIKEL>"));
        Orveloxml_StreamReader reader;
        reader.readArticles(full.mid(start, end - start));
        // value(0) yields a default entry when the list is empty, so the message can be built even
        // when there is no error to show.
        QVERIFY2(reader.errors().isEmpty(), qPrintable(reader.errors().value(0).objectText + QLatin1Char(' ')
                                                       + reader.errors().value(0).message));
        QCOMPARE(reader.articleList.size(), 1);
        const Orvelo_Artikel &a = reader.articleList.first();
        QCOMPARE(a.ean(), QStringLiteral("4006381333931"));
        QCOMPARE(a.value(QStringLiteral("PALETTENEINHEITEN")).toInt(), 480);
        // Each of these lists must hold exactly one record. The list name is passed as the
        // message, as the loop would otherwise not tell which one failed.
        for (const char *list : {"RegulationList", "SustainabilityList", "TradeItemContactInformationList",
                                 "ProductModulesList", "Medien", "EK_PREIS", "Classification", "USP", "CMF"})
            QVERIFY2(listSize(a, list) == 1, list);
        // A second fragment adds to the list; errors are not emptied.
        reader.readArticles(article("<USPLIST><USP>Gut</USP></USPLIST>"));
        QCOMPARE(reader.articleList.size(), 2);
        // Both errors belong to the second fragment, because the first left the list empty.
        QCOMPARE(reader.errors().size(), 2);
    }

    // entries counts the records of the first article in the named list. An empty errorField means
    // that the whole read must stay without errors, not just that the field is not checked.
    void sectionRecords_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("errorField");
        // An unknown country removes the record silently: no entry and no error. The row after it
        // differs only in the country code, which shows that the code decides.
        QTest::newRow("regulation of an unknown country is dropped")
            << QByteArray("<regulation country=\"XX\"><regulatory><isBiocide>true</isBiocide></regulatory></regulation>")
            << "RegulationList" << 0 << "";
        QTest::newRow("regulation of a known country is kept")
            << QByteArray("<regulation country=\"AT\"><regulatory><isBiocide>true</isBiocide></regulatory></regulation>")
            << "RegulationList" << 1 << "";
        // A date that cannot be read costs only that value. The regulation stays in the list and
        // the error names the field.
        QTest::newRow("biocide end date in another format")
            << QByteArray("<regulation country=\"DE\"><regulatory><biocideEndDate>2026-12-31</biocideEndDate>"
                          "</regulatory></regulation>")
            << "RegulationList" << 1 << "biocideEndDate";
        QTest::newRow("sustainability without country is kept")
            << QByteArray("<sustainability><pcf/></sustainability>") << "SustainabilityList" << 1 << "";
        // The value is one digit short of a date such as 15012024. As with the biocide date, the
        // record is kept and the field is reported.
        QTest::newRow("calculation date of seven digits")
            << QByteArray("<sustainability><pcf><calculationDate>1501202</calculationDate></pcf></sustainability>")
            << "SustainabilityList" << 1 << "calculationDate";
        // Here the record is dropped and an error is reported as well, unlike the unknown country,
        // which is dropped without one.
        QTest::newRow("contact without type code")
            << QByteArray("<tradeItem><tradeItemContactInformation><contactTypeCode/><contactName>X</contactName>"
                          "</tradeItemContactInformation></tradeItem>")
            << "TradeItemContactInformationList" << 0 << "contactTypeCode";
        // Of the two modules only the one with an ID is stored, so one entry is expected, and the
        // missing ID is not reported.
        QTest::newRow("product module without id")
            << QByteArray("<productModules><productModule>Akku</productModule>"
                          "<productModule ID=\"B\">Lader</productModule></productModules>")
            << "ProductModulesList" << 1 << "";
        QTest::newRow("selling point without attributes")
            << QByteArray("<USPLIST><USP>Gut</USP></USPLIST>") << "USP" << 0 << "USP";
    }
    void sectionRecords()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, list);
        QFETCH(int, entries);
        QFETCH(QString, errorField);
        Orveloxml_StreamReader reader;
        // The second article is plain and follows the tested one, so a section reader that
        // consumed too much or too little would damage it. Even the rows with an expected error
        // must read successfully.
        QVERIFY2(reader.read(document(article(content) + article("<TEXT1>danach</TEXT1>"))),
                 qPrintable(reader.errorText()));
        QCOMPARE(reader.articleList.size(), 2);
        QCOMPARE(int(reader.articleList.first().list(list).size()), entries);
        // The next article is read as usual.
        QCOMPARE(reader.articleList.at(1).value(QStringLiteral("TEXT1")).toString(), QStringLiteral("danach"));
        if (errorField.isEmpty()) {
            QVERIFY(reader.errors().isEmpty());
        } else {
            QVERIFY(!reader.errors().isEmpty());
            // Only the first error is compared, since one faulty element can lead to more than
            // one, as USP does.
            QCOMPARE(reader.errors().first().fieldName, errorField);
            QCOMPARE(reader.errors().first().ean, QStringLiteral("4006381333931"));
        }
    }

    // Text groups are filed by definition and key: two definitions never
    // share a group, two entries of one definition and language are joined.
    void textGroupsByDefinition_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("articleGroups");
        QTest::addColumn<int>("mediaGroups");
        QTest::addColumn<QStringList>("expected");
        // The media texts stand directly in the article here, not inside a MEDIEN record, so both
        // kinds of text compete for groups of the same article.
        const QByteArray mediaDe = "<MEDIENTEXTE><SPRACHE>DE</SPRACHE><UEBERSCHRIFT>Kopf</UEBERSCHRIFT></MEDIENTEXTE>";
        const QByteArray articleDe = "<ARTIKELTEXTE><SPRACHE>DE</SPRACHE><TEXT1>Eins</TEXT1></ARTIKELTEXTE>";
        QTest::newRow("media and article texts of one language")
            << mediaDe + articleDe << 1 << 1
            << QStringList{"ArtikelTextGroup/TEXT1=Eins", "MedienTextGroup/UEBERSCHRIFT=Kopf"};
        // Same content as the row above in reverse order: the definition of the first group must
        // not decide where the second text goes.
        QTest::newRow("article texts first")
            << articleDe + mediaDe << 1 << 1
            << QStringList{"ArtikelTextGroup/TEXT1=Eins", "MedienTextGroup/UEBERSCHRIFT=Kopf"};
        // Both entries are DE, so one group must hold TEXT1 and TEXT2 together.
        QTest::newRow("article texts of one language twice")
            << articleDe + "<ARTIKELTEXTE><SPRACHE>DE</SPRACHE><TEXT2>Zwei</TEXT2></ARTIKELTEXTE>" << 1 << 0
            << QStringList{"ArtikelTextGroup/TEXT1=Eins", "ArtikelTextGroup/TEXT2=Zwei"};
        // No fields are listed, because the check loop demands exactly one group per definition
        // and this row makes two.
        QTest::newRow("article texts of two languages")
            << articleDe + "<ARTIKELTEXTE><SPRACHE>EN</SPRACHE><TEXT1>One</TEXT1></ARTIKELTEXTE>" << 2 << 0
            << QStringList();
    }
    void textGroupsByDefinition()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, articleGroups);
        QFETCH(int, mediaGroups);
        QFETCH(QStringList, expected);
        Orveloxml_StreamReader reader;
        reader.readArticles(article(content));
        QVERIFY(reader.errors().isEmpty());
        QCOMPARE(reader.articleList.size(), 1);
        Orvelo_Artikel a = reader.articleList.first();
        OV_DataObjectManager *m = OV_DataObjectManager::instance();
        const int articleNo = m->dataDefNo(QStringLiteral("ArtikelTextGroup"), -1);
        const int mediaNo = m->dataDefNo(QStringLiteral("MedienTextGroup"), -1);
        // With equal numbers both counts below would look at the same groups and prove nothing
        // about keeping them apart.
        QVERIFY(articleNo != mediaNo);
        QCOMPARE(a.groupList(articleNo).size(), articleGroups);
        QCOMPARE(a.groupList(mediaNo).size(), mediaGroups);
        // The total shows that no group was filed under some third definition.
        QCOMPARE(a.groups().size(), articleGroups + mediaGroups);
        for (const QString &check : expected) {
            // ArtikelTextGroup/TEXT1=Eins splits into the definition ArtikelTextGroup, the field
            // TEXT1 and the expected value Eins.
            const QString definition = check.section(QLatin1Char('/'), 0, 0);
            const QString field = check.section(QLatin1Char('/'), 1).section(QLatin1Char('='), 0, 0);
            const QList<OV_GroupItem *> groups = a.groupList(m->dataDefNo(definition, -1));
            // This also guards the next line, since first() must not be called on an empty list.
            QVERIFY2(groups.size() == 1, qPrintable(check));
            QCOMPARE(groups.first()->value(field).toString(), check.section(QLatin1Char('='), 1));
        }
    }

    // Lookup-list texts repeat from record to record: articles read in one
    // pass hold what each holds when read alone (values, text groups by
    // language, errors), whatever the texts before them were.
    void listValuesAcrossArticles_data()
    {
        // Each entry of the list becomes the content of one article, and their order is what the
        // row tests. No expected values are given, because the result of reading each article
        // alone serves as the expectation.
        QTest::addColumn<QByteArrayList>("contents");
        // The return type is written out so that the joined text is a real byte array. With Qt's
        // string builder enabled, a deduced type could be an expression that refers to temporaries
        // already gone.
        const auto texts = [](const char *language, const char *text = "Eins") -> QByteArray {
            return QByteArray("<ARTIKELTEXTE><SPRACHE>") + language + "</SPRACHE><TEXT1>" + text
                   + "</TEXT1></ARTIKELTEXTE>";
        };
        const QByteArray regionTexts = "<ARTIKELTEXTE><LOCALE>en-GB</LOCALE><SPRACHE>EN</SPRACHE>"
                                       "<TEXT1>One</TEXT1></ARTIKELTEXTE>";
        const auto media = [](const char *language) -> QByteArray {
            return QByteArray("<MEDIEN><DOKUMENTART>BILD</DOKUMENTART><QUELLE>a.jpg</QUELLE><MEDIENTEXTE><SPRACHE>")
                   + language + "</SPRACHE><UEBERSCHRIFT>Kopf</UEBERSCHRIFT></MEDIENTEXTE></MEDIEN>";
        };
        QTest::newRow("one language twice") << QByteArrayList{texts("DE"), texts("DE", "Zwei")};
        QTest::newRow("languages alternate") << QByteArrayList{texts("DE"), texts("EN"), texts("DE")};
        // A code that is not known must not take over the result of the known one before it, nor
        // spoil the known one after it.
        QTest::newRow("unknown between known") << QByteArrayList{texts("DE"), texts("XX"), texts("DE"), texts("XX")};
        QTest::newRow("lower case after upper") << QByteArrayList{texts("DE"), texts("de"), texts("DE")};
        // A locale of en-GB with the language EN, EN alone and GB alone are close to each other.
        // Each must give what it gives when read on its own.
        QTest::newRow("region form and language")
            << QByteArrayList{regionTexts, texts("EN"), regionTexts, texts("GB")};
        QTest::newRow("two languages in one article")
            << QByteArrayList{texts("DE") + texts("EN"), texts("EN") + texts("DE")};
        QTest::newRow("article and media texts")
            << QByteArrayList{texts("DE") + media("DE"), media("EN") + texts("EN"), media("XX")};
        // Plain texts, numbers and dates repeat as well.
        const auto price = [](const char *currency, const char *amount = "3.50",
                              const char *start = "01012024") -> QByteArray {
            return QByteArray("<EK_PREIS><LAND>DE</LAND><GUELTIGKEITSBEGINN>") + start
                   + "</GUELTIGKEITSBEGINN><WAEHRUNG>" + currency + "</WAEHRUNG><PREIS>" + amount
                   + "</PREIS></EK_PREIS>";
        };
        const auto dimension = [](const char *kind, const char *unit = "MMT") -> QByteArray {
            return QByteArray("<MASSE><MASSANGABE>") + kind + "</MASSANGABE><MASSWERT>210.000</MASSWERT><MASSEINHEIT>"
                   + unit + "</MASSEINHEIT></MASSE>";
        };
        QTest::newRow("same prices") << QByteArrayList{price("EUR"), price("EUR"), price("EUR", "6.99")};
        // The second price joins to EUR, the third to EURO and the last to EUR&. A first piece
        // equal to an earlier text must not be taken for the whole value.
        QTest::newRow("text in pieces after the same text")
            << QByteArrayList{price("EUR"), price("EU<!-- x -->R"), price("EUR<!-- x -->O"), price("EUR&amp;")};
        // 31022024 would be the 31st of February. Text that was just found invalid has to lead to
        // the same errors when it comes again.
        QTest::newRow("invalid amount and date twice")
            << QByteArrayList{price("EUR", "x"), price("EUR", "x", "31022024"), price("EUR", "3.50", "31022024")};
        // The first article brings five different kinds of dimension in a row. The second returns
        // to LAE, the oldest of them, and uses it again after DUR.
        QTest::newRow("more texts than are kept")
            << QByteArrayList{dimension("LAE") + dimension("BRE") + dimension("HOE") + dimension("GEW", "KGM")
                                  + dimension("DUR", "CMT"),
                              dimension("LAE") + dimension("DUR", "CMT") + dimension("LAE")};
        // DE and EUR appear as free text, and DE also as country and as currency. The same
        // characters in fields of different meaning must not influence each other.
        QTest::newRow("texts of articles and records")
            << QByteArrayList{"<TEXT1>DE</TEXT1>" + price("DE"), "<TEXT1>EUR</TEXT1>" + price("EUR"),
                              "<TEXT1>DE</TEXT1>" + price("DE")};
    }
    void listValuesAcrossArticles()
    {
        QFETCH(QByteArrayList, contents);
        QByteArray all;
        QList<Orvelo_Artikel> alone;
        QList<Orveloxml_ReadError> aloneErrors;
        for (const QByteArray &content : std::as_const(contents)) {
            // One loop builds both sides: the joined text for the common read and the articles and
            // errors of single reads, each with a fresh reader that has seen no earlier text.
            all += article(content);
            Orveloxml_StreamReader single;
            QVERIFY(single.read(document(article(content))));
            QCOMPARE(single.articleList.size(), 1);
            alone += single.articleList;
            aloneErrors += single.errors();
        }
        Orveloxml_StreamReader reader;
        QVERIFY(reader.read(document(all)));
        // All articles carry the same EAN, yet each must stay an entry of its own.
        QCOMPARE(reader.articleList.size(), alone.size());
        QStringList diffs;
        // Differences are collected over all articles and reported together, labelled ARTIKEL0,
        // ARTIKEL1 and so on by position.
        for (qsizetype i = 0; i < alone.size(); ++i)
            compareItems(alone.at(i), reader.articleList.at(i), QStringLiteral("ARTIKEL%1").arg(i), diffs);
        QVERIFY2(diffs.isEmpty(), qPrintable(diffs.join(QLatin1Char('\n'))));
        QCOMPARE(reader.errors().size(), aloneErrors.size());
        for (qsizetype i = 0; i < aloneErrors.size(); ++i)
            QCOMPARE(reader.errors().at(i).message, aloneErrors.at(i).message);
        // Media get the time of their read, which compareItems leaves out.
        for (const Orvelo_Artikel &a : std::as_const(reader.articleList)) {
            for (const OrveloItem &m : a.list(QStringLiteral("Medien")))
                QVERIFY(m.value(QStringLiteral("Changed")).toDateTime().isValid());
        }
    }

    // Texts seen again are shared between the articles read: a value set
    // on one article or one of its records leaves the others as read.
    void sharedTextsStayPerItem()
    {
        const QByteArray content = "<TEXT1>Schraube</TEXT1><MASSE><MASSANGABE>LAE</MASSANGABE>"
                                   "<MASSWERT>210.000</MASSWERT><MASSEINHEIT>MMT</MASSEINHEIT></MASSE>";
        Orveloxml_StreamReader reader;
        // Three equal articles make each text come up again, which is the situation where sharing
        // could occur.
        QVERIFY(reader.read(document(article(content) + article(content) + article(content))));
        QCOMPARE(reader.articleList.size(), 3);
        // A reference, not a copy, so the changes below reach the article inside the reader's
        // list.
        Orvelo_Artikel &first = reader.articleList[0];
        QVERIFY(first.setValue(QStringLiteral("TEXT1"), QStringLiteral("Mutter")));
        // This is a local list. The changed record only gets into the article through setList
        // below, which takes the number of the definition where list() takes its name.
        QList<OrveloItem> dimensions = first.list(QStringLiteral("Dimension"));
        QCOMPARE(dimensions.size(), 1);
        QVERIFY(dimensions[0].setValue(QStringLiteral("MASSEINHEIT"), QStringLiteral("CMT")));
        first.setList(OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Dimension"), 0), dimensions);
        QString text = reader.articleList[1].value(QStringLiteral("TEXT1")).toString();
        // Writing a single character goes to the string itself and not through setValue. QString
        // detaches on such a write, so the second article must still hold Schraube.
        text[0] = QLatin1Char('X');

        QCOMPARE(first.value(QStringLiteral("TEXT1")).toString(), QStringLiteral("Mutter"));
        QCOMPARE(first.list(QStringLiteral("Dimension")).first().value(QStringLiteral("MASSEINHEIT")).toString(),
                 QStringLiteral("CMT"));
        // Starts at 1 because the first article was changed. For the others both the changed field
        // MASSEINHEIT and its untouched neighbour MASSANGABE are checked.
        for (qsizetype i = 1; i < reader.articleList.size(); ++i) {
            const Orvelo_Artikel &a = reader.articleList.at(i);
            QCOMPARE(a.value(QStringLiteral("TEXT1")).toString(), QStringLiteral("Schraube"));
            const QList<OrveloItem> own = a.list(QStringLiteral("Dimension"));
            QCOMPARE(own.size(), 1);
            QCOMPARE(own.first().value(QStringLiteral("MASSEINHEIT")).toString(), QStringLiteral("MMT"));
            QCOMPARE(own.first().value(QStringLiteral("MASSANGABE")).toString(), QStringLiteral("LAE"));
        }
    }

    // Follows records nested in records: article to regulation to battery to category, and
    // regulation to hazard statement to description. Each size is checked before first() is used,
    // as that call needs a list that is not empty.
    void batteryDetails()
    {
        Orveloxml_StreamReader reader;
        QVERIFY(reader.read(sample("full.xml")));
        const QList<OrveloItem> regulations = reader.articleList.first().list(QStringLiteral("RegulationList"));
        QCOMPARE(regulations.size(), 1);
        const QList<OrveloItem> batteries = regulations.first().list(QStringLiteral("BatteryDetailList"));
        QCOMPARE(batteries.size(), 1);
        const OrveloItem &b = batteries.first();
        QCOMPARE(b.value(QStringLiteral("QuantityOfBatteriesBuiltIn")).toInt(), 2);
        QCOMPARE(b.value(QStringLiteral("BatteryWeightUom")).toString(), QStringLiteral("GRM"));
        QCOMPARE(b.list(QStringLiteral("BatteryDetailListBatteryCategory")).size(), 1);
        QCOMPARE(regulations.first().list(QStringLiteral("HazardstatementCodelist")).size(), 1);
        QCOMPARE(regulations.first()
                     .list(QStringLiteral("HazardstatementCodelist"))
                     .first()
                     .list(QStringLiteral("HazardstatementDescriptionlist"))
                     .size(),
                 1);
    }
};

IV_TEST_CLASS(TestReaderArticles)
#include "core/items/OV_GroupMap.h"
#include "tst_reader_articles.moc"
