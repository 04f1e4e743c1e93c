/*
 * Feeds language codes in varying letter case through the reader and writer and checks the stored
 * language, the written text and a second read. Most inputs are made by replacing text in
 * full.xml, and Qt Test runs a test once for each row of the _data method that shares its name.
 * Tests need the built-in definitions from initTestCase, since items look up their fields and
 * lists by name.
 */
#include "TestMain.h"

#include "ExchangeFixture.h"
#include "TagMapFixture.h"
#include "XsdValidation.h"

#include "xml/Orveloxml_Codes.h"

#include <QTest>

// Region languages (en-GB, fr-CA) through writer and reader: the LOCALE the
// writer derives, what the reader accepts, and MEDIENSPRACHE.

using namespace ExchangeFixture;

namespace {

// Returns the sample with two codes swapped in, so a test can vary one and pass a harmless value
// for the other.
QByteArray sampleWith(const QByteArray &keyValuesLocale, const QByteArray &mediaLanguage)
{
    QByteArray doc = sample("full.xml");
    // The line break and three tabs must match the file exactly. A pattern that isn't found leaves
    // the document unchanged without any error.
    doc.replace("<KEY>Garantie</KEY>\n\t\t\t<LOCALE>DE</LOCALE>",
                QByteArray("<KEY>Garantie</KEY>\n\t\t\t<LOCALE>" + keyValuesLocale + "</LOCALE>"));
    doc.replace("<MEDIENSPRACHE>DE-DE</MEDIENSPRACHE>", QByteArray("<MEDIENSPRACHE>" + mediaLanguage + "</MEDIENSPRACHE>"));
    return doc;
}

QString describe(const QList<Orveloxml_ReadError> &errors)
{
    QStringList messages;
    for (const Orveloxml_ReadError &e : errors)
        messages << e.objectText + QLatin1Char(' ') + e.fieldName + QLatin1String(": ") + e.message;
    return messages.join(QLatin1Char('\n'));
}

// Looks at the first medium alone and gives an empty list when the article has none, so callers
// can check the size without calling first() on an empty list.
QList<OrveloItem> mediaLanguages(const Orvelo_Artikel &article)
{
    const QList<OrveloItem> media = article.list(QStringLiteral("Medien"));
    return media.isEmpty() ? QList<OrveloItem>() : media.first().list(QStringLiteral("MedienSprache"));
}

} // namespace

class TestLocales : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(TagMapFixture::loadBuiltinDefinitions()); }

    void canonicalLocale_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper") << "EN-GB" << "en-GB";
        QTest::newRow("lower") << "en-gb" << "en-GB";
        QTest::newRow("right") << "fr-CA" << "fr-CA";
        QTest::newRow("language only") << "DE" << "de";
        // A region of digits has no letter case, so it must pass through as it is.
        QTest::newRow("numeric region") << "es-419" << "es-419";
    }
    void canonicalLocale()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Orveloxml_Codes::canonicalLocale(text), expected);
    }

    // KEYVALUES/LOCALE: whatever letter case the document had, the writer
    // writes en-GB, the schema accepts it and the reader reads it back.
    void keyValuesLocale_data()
    {
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("en-GB") << QByteArray("en-GB") << QByteArray("en-GB");
        QTest::newRow("EN-GB") << QByteArray("EN-GB") << QByteArray("en-GB");
        QTest::newRow("en-gb") << QByteArray("en-gb") << QByteArray("en-GB");
        QTest::newRow("fr-CA") << QByteArray("fr-CA") << QByteArray("fr-CA");
        // A bare language code stays upper case in this element, although canonicalLocale turns
        // the same text into "de".
        QTest::newRow("language code") << QByteArray("DE") << QByteArray("DE");
    }
    void keyValuesLocale()
    {
        QFETCH(QByteArray, read);
        QFETCH(QByteArray, written);
        QList<Orveloxml_ReadError> errors;
        Assortment a = readDocument(sampleWith(read, "DE-DE"), &errors);
        QVERIFY2(errors.isEmpty(), qPrintable(describe(errors)));
        const QList<OrveloItem> keyValues = a.articles.at(0).list(QStringLiteral("KeyValues"));
        QCOMPARE(keyValues.size(), 1);
        const int languageId = keyValues.first().value(QStringLiteral("LanguageId")).toInt();
        // toInt() gives 0 for a missing or non-numeric value, so this catches a locale that was
        // read without being resolved.
        QVERIFY(languageId > 0);

        // Written without formatting, so KEY and LOCALE stand side by side and the search below
        // needs no white space between them.
        const QByteArray doc = writeDocument(a, false, false);
        QVERIFY2(doc.contains(QByteArray("<KEY>Garantie</KEY><LOCALE>" + written + "</LOCALE>")), doc.constData());
        QStringList schemaErrors;
        QVERIFY2(validateAgainstExchangeSchema(doc, &schemaErrors), qPrintable(schemaErrors.join(QLatin1Char('\n'))));

        const Assortment back = readDocument(doc, &errors);
        QVERIFY2(errors.isEmpty(), qPrintable(describe(errors)));
        // The id is compared rather than the text, so "EN-GB" read first and "en-GB" read back
        // must lead to the same language.
        QCOMPARE(back.articles.at(0).list(QStringLiteral("KeyValues")).first().value(QStringLiteral("LanguageId")).toInt(),
                 languageId);
    }

    // A trade-item contact description's locale as partners write it: the
    // language list's entry when it has the text (in any case), else its
    // language; written as that entry and read back the same, never as an
    // empty locale.
    void tradeItemLocale_data()
    {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QString>("written");
        // The list has de-AT but not de-DE, so de-DE falls back to its language and is written as
        // "de", while de-AT further down keeps its region.
        QTest::newRow("region the list lacks") << QByteArray("de-DE") << QStringLiteral("de");
        QTest::newRow("language code upper case") << QByteArray("DE") << QStringLiteral("de");
        QTest::newRow("region lower case") << QByteArray("en-gb") << QStringLiteral("en-GB");
        QTest::newRow("region as listed") << QByteArray("de-AT") << QStringLiteral("de-AT");
    }
    void tradeItemLocale()
    {
        QFETCH(QByteArray, given);
        QFETCH(QString, written);
        QByteArray doc = sample("full.xml");
        doc.replace("<contactDescription locale=\"de-DE\">", QByteArray("<contactDescription locale=\"" + given + "\">"));
        QList<Orveloxml_ReadError> errors;
        const Assortment a = readDocument(doc, &errors);
        QVERIFY2(errors.isEmpty(), qPrintable(describe(errors)));
        // Gives a null QVariant when the contact or its description is missing. Its toInt() is 0,
        // so the check on stored fails cleanly instead of first() running on an empty list.
        const auto localeOf = [](const Assortment &assortment) {
            const QList<OrveloItem> contacts = assortment.articles.first().list(QStringLiteral("TradeItemContactInformationList"));
            const QList<OrveloItem> descriptions =
                contacts.isEmpty() ? QList<OrveloItem>() : contacts.first().list(QStringLiteral("ContactDescriptionList"));
            return descriptions.isEmpty() ? QVariant() : descriptions.first().value(QStringLiteral("LocaleId"));
        };
        const QVariant stored = localeOf(a);
        QVERIFY(stored.toInt() > 0);
        // writeDocument wants a modifiable Assortment and a is const.
        Assortment copy = a;
        const QByteArray out = writeDocument(copy, false, true);
        // The text after the tag ties the match to this one description. On failure the message
        // shows 80 bytes from the first such tag.
        QVERIFY2(out.contains(QByteArray("<contactDescription locale=\"" + written.toUtf8() + "\">Kundenservice")),
                 out.mid(out.indexOf("<contactDescription"), 80).constData());
        QVERIFY(!out.contains("locale=\"\""));
        const Assortment back = readDocument(out, &errors);
        QVERIFY2(errors.isEmpty(), qPrintable(describe(errors)));
        QCOMPARE(localeOf(back), stored);
    }

    void mediaLanguage_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("iso");   // empty: an error, no entry
        // The expected column holds the canonical form, not the text of the document: "EN-GB" and
        // "en-gb" both resolve to "en-GB".
        QTest::newRow("region, as written") << QByteArray("EN-GB") << "en-GB";
        QTest::newRow("region, lower case") << QByteArray("en-gb") << "en-GB";
        QTest::newRow("another region") << QByteArray("FR-CA") << "fr-CA";
        QTest::newRow("language only") << QByteArray("DE") << "de";
        QTest::newRow("region the list lacks: its language") << QByteArray("DE-DE") << "de";
        QTest::newRow("unknown language with region") << QByteArray("XX-YY") << "";
        QTest::newRow("unknown language") << QByteArray("Klingonisch") << "";
        QTest::newRow("empty") << QByteArray("") << "";
    }
    void mediaLanguage()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, iso);
        QList<Orveloxml_ReadError> errors;
        const Assortment a = readDocument(sampleWith("DE", text), &errors);
        const QList<OrveloItem> languages = mediaLanguages(a.articles.at(0));
        // An unresolved language costs the article its language entry but not the article itself,
        // which is still at index 0. The single error names the field and the article's ean, and
        // its message quotes the text, so "XX-YY" must appear in it.
        if (iso.isEmpty()) {
            QCOMPARE(errors.size(), 1);
            QCOMPARE(errors.first().fieldName, QStringLiteral("MEDIENSPRACHE"));
            QVERIFY(errors.first().message.contains(QString::fromUtf8(text)));
            QCOMPARE(errors.first().ean, a.articles.at(0).ean());
            QVERIFY(languages.isEmpty());
            return;
        }
        QVERIFY2(errors.isEmpty(), qPrintable(describe(errors)));
        QCOMPARE(languages.size(), 1);
        // Translated back to its code before comparing, so the rows don't depend on the stored
        // value.
        QCOMPARE(Orveloxml_Codes::languageIso(languages.first().value(QStringLiteral("Sprache"))), iso);
    }

    // The sample article with region languages in its key values and media
    // written and read back unchanged.
    void richArticleRoundTrip()
    {
        QList<Orveloxml_ReadError> errors;
        Assortment a = readDocument(sampleWith("en-GB", "FR-CA"), &errors);
        QVERIFY2(errors.isEmpty(), qPrintable(describe(errors)));
        const QByteArray doc = writeDocument(a, true, true);
        // The two elements differ in letter case: the media language is written as FR-CA, the key
        // value's locale as en-GB. Both searches are case-sensitive, so neither form can pass for
        // the other.
        QVERIFY(doc.contains("<MEDIENSPRACHE>FR-CA</MEDIENSPRACHE>"));
        QVERIFY(doc.contains("<LOCALE>en-GB</LOCALE>"));
        QVERIFY(!doc.contains("en-gb"));
        QStringList schemaErrors;
        QVERIFY2(validateAgainstExchangeSchema(doc, &schemaErrors), qPrintable(schemaErrors.join(QLatin1Char('\n'))));
        const Assortment back = readDocument(doc, &errors);
        QVERIFY2(errors.isEmpty(), qPrintable(describe(errors)));
        QStringList diffs;
        // Articles are paired by position and their differences collected in one list, so a
        // failure reports all of them together, each starting with its article, such as ARTIKEL0.
        for (int i = 0; i < a.articles.size(); ++i)
            compareItems(a.articles.at(i), back.articles.at(i), QStringLiteral("ARTIKEL%1").arg(i), diffs);
        QVERIFY2(diffs.isEmpty(), qPrintable(diffs.join(QLatin1Char('\n'))));
    }
};

IV_TEST_CLASS(TestLocales)
#include "tst_locales.moc"
