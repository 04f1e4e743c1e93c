/*
 * Compiles the built-in XSD once and then checks one document per table row against it, comparing
 * both the verdict and, for rejected documents, the reported reason. initTestCase() must succeed
 * first, because the rows share the compiled schema held by SchemaValidator. Schema loading, XML
 * parsing and validation all report through collectError() into a string list. validation()
 * searches that list, so a document that fails for an unrelated reason does not pass as a hit.
 */
#include "TestMain.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <memory>

// Validates exchange documents against the built-in schema with libxml2.
// Broken documents are made from the valid samples by one text replacement,
// so each case shows exactly the fault it is about.

namespace {

// userData must point to a QStringList that lives as long as the handler is installed. The message
// is copied into a QString at once, since libxml2 owns the error object, and trimmed because
// libxml2 ends its messages with a line break.
void collectError(void *userData, const xmlError *error)
{
    auto *errors = static_cast<QStringList *>(userData);
    errors->append(QStringLiteral("line %1: %2")
                       .arg(error->line)
                       .arg(QString::fromUtf8(error->message).trimmed()));
}

// The callback's parameter type differs between libxml2 2.9 and 2.12.
xmlStructuredErrorFunc errorCollector()
{
    // The two signatures differ only in the const of the error pointer, so the cast lets one
    // callback build with either.
    return reinterpret_cast<xmlStructuredErrorFunc>(&collectError);
}

// libxml2 objects have to be released by the library's own functions, not by delete. These small
// deleters let unique_ptr do that on every return path.
struct DocFree
{
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
struct ParserCtxtFree
{
    void operator()(xmlSchemaParserCtxtPtr ctxt) const { xmlSchemaFreeParserCtxt(ctxt); }
};
struct ValidCtxtFree
{
    void operator()(xmlSchemaValidCtxtPtr ctxt) const { xmlSchemaFreeValidCtxt(ctxt); }
};

// Owns the compiled schema. Copying is disabled because two owners would free the same pointer
// twice. Callers must check isLoaded() before validate(), which uses the schema without testing
// it.
class SchemaValidator
{
public:
    // Parsing finishes inside the constructor, so xsd needs to stay alive only for this call. A
    // failure does not throw; it shows in isLoaded() and loadErrors().
    explicit SchemaValidator(const QByteArray &xsd)
    {
        std::unique_ptr<xmlSchemaParserCtxt, ParserCtxtFree> ctxt(
            xmlSchemaNewMemParserCtxt(xsd.constData(), int(xsd.size())));
        if (!ctxt) {
            m_loadErrors << QStringLiteral("no schema parser context");
            return;
        }
        // The handler has to be set before the parse, or the messages of a broken schema would
        // miss the list.
        xmlSchemaSetParserStructuredErrors(ctxt.get(), errorCollector(), &m_loadErrors);
        m_schema = xmlSchemaParse(ctxt.get());
    }
    // xmlSchemaFree() accepts a null pointer, so a failed load needs no special case here.
    ~SchemaValidator() { xmlSchemaFree(m_schema); }
    SchemaValidator(const SchemaValidator &) = delete;
    SchemaValidator &operator=(const SchemaValidator &) = delete;

    // A schema that compiled but left any message, a warning included, counts as not loaded.
    bool isLoaded() const { return m_schema != nullptr && m_loadErrors.isEmpty(); }
    QStringList loadErrors() const { return m_loadErrors; }

    // True when the document is well-formed and valid; the reasons otherwise.
    bool validate(const QByteArray &document, QStringList *errors) const
    {
        // The XML parser reports through a handler that is global to the thread, not bound to a
        // document. It is removed right after the read, before any return, so that it does not
        // keep pointing at the caller's list.
        xmlSetStructuredErrorFunc(errors, errorCollector());
        // A document that is not well-formed yields null, and its parse errors are already in the
        // list. XML_PARSE_NONET keeps the parser from fetching anything over the network.
        std::unique_ptr<xmlDoc, DocFree> doc(
            xmlReadMemory(document.constData(), int(document.size()), "document.xml", "UTF-8",
                          XML_PARSE_NONET));
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        if (!doc)
            return false;

        // Declared after doc, so it is destroyed first, while the document it worked on still
        // exists.
        std::unique_ptr<xmlSchemaValidCtxt, ValidCtxtFree> ctxt(xmlSchemaNewValidCtxt(m_schema));
        if (!ctxt) {
            errors->append(QStringLiteral("no validation context"));
            return false;
        }
        xmlSchemaSetValidStructuredErrors(ctxt.get(), errorCollector(), errors);
        // Zero means valid. A positive result is a validation error and a negative one an internal
        // failure; both are returned as false, and the collected messages tell more.
        return xmlSchemaValidateDoc(ctxt.get(), doc.get()) == 0;
    }

private:
    xmlSchemaPtr m_schema = nullptr;
    QStringList m_loadErrors;
};

// A file that cannot be opened and an empty file both give an empty array. Both callers treat that
// as a failure.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Paths are relative to the source tree; validation() puts IV_SOURCE_DIR in front.
const char *const Minimal = "tests/xml/data/minimal.xml";
const char *const Full = "tests/xml/data/full.xml";
const char *const EmptyForms = "tests/xmlschema/data/writer-empty-forms.xml";
const char *const Extras = "tests/xmlschema/data/partner-extras.xml";

class TestXsd : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SchemaValidator> m_validator;

private Q_SLOTS:
    // Qt Test runs this slot before the others and skips them all if it fails, so validation() can
    // use m_validator without checking it.
    void initTestCase()
    {
        xmlInitParser();
        const QByteArray xsd = readFile(QStringLiteral(":/files/OrveloSchema.xsd"));
        QVERIFY2(!xsd.isEmpty(), "the built-in schema resource is missing");
        m_validator = std::make_unique<SchemaValidator>(xsd);
        QVERIFY2(m_validator->isLoaded(), qPrintable(m_validator->loadErrors().join('\n')));
    }

    // An empty find leaves the sample unchanged. For invalid rows, reason is a piece of text that
    // must occur in the messages, mostly the element or attribute at fault; for valid rows it is
    // not looked at.
    void validation_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("reason");

        // Stands for both "no replacement" and "no reason" in the rows below.
        const QString none;
        // The samples as they are.
        QTest::newRow("minimal") << Minimal << none << none << true << none;
        QTest::newRow("every sub-record") << Full << none << none << true << none;
        QTest::newRow("writer's empty forms") << EmptyForms << none << none << true << none;
        QTest::newRow("declared extras") << Extras << none << none << true << none;

        // Values the writer may produce that must stay valid.
        QTest::newRow("price without validity start")
            << Full << "<GUELTIGKEITSBEGINN>01012024</GUELTIGKEITSBEGINN>"
            << "<GUELTIGKEITSBEGINN></GUELTIGKEITSBEGINN>" << true << none;
        // The code is a single en dash, a non-ASCII character, so this row also depends on the
        // text surviving the way through QString and back to UTF-8.
        QTest::newRow("tunnel code en dash")
            << Full << "<TUNNELBESCHRAENKUNG>D/E<" << QString::fromUtf8("<TUNNELBESCHRAENKUNG>\u2013<")
            << true << none;
        // An XML Schema boolean may be written as 1 or 0 as well as true or false. The letter J,
        // tried further down, is not among these forms.
        QTest::newRow("header flag as 1") << Minimal << "<SHOP>false<" << "<SHOP>1<" << true << none;

        // Document frame.
        QTest::newRow("wrong root") << Minimal << "ORVELOXML" << "ORVELODOC" << false << "ORVELODOC";
        QTest::newRow("no version") << Minimal << "<ORVELOXML version=\"2.0l\">" << "<ORVELOXML>"
                                    << false << "version";
        // Without its end tag the document fails in the XML parser and does not get as far as the
        // schema. The reason is therefore libxml2's own parser wording.
        QTest::newRow("not well-formed") << Minimal << "</ORVELOXML>" << "" << false
                                         << "Premature end";
        // The inserted group is complete in itself, so only its place ahead of the article is
        // wrong.
        QTest::newRow("group before article")
            << Minimal << "\t<ARTIKEL mode=\"new\">"
            << "\t<STAFFELGRUPPE><GRUPPENNUMMER>1</GRUPPENNUMMER><GRUPPENNAME>x</GRUPPENNAME>"
               "</STAFFELGRUPPE>\n\t<ARTIKEL mode=\"new\">"
            << false << "ARTIKEL";

        // Header.
        QTest::newRow("header out of order")
            << Minimal
            << "\t\t<KATALOG_NAME>Werkzeug 2024</KATALOG_NAME>\n\t\t<ABSENDER>Werkprofi GmbH</ABSENDER>"
            << "\t\t<ABSENDER>Werkprofi GmbH</ABSENDER>\n\t\t<KATALOG_NAME>Werkzeug 2024</KATALOG_NAME>"
            << false << "ABSENDER";
        QTest::newRow("header flag as J") << Minimal << "<SHOP>false<" << "<SHOP>J<" << false << "SHOP";
        // The whole element is removed, not just its content, to show that the flag is required
        // even when it would say false.
        QTest::newRow("format flag missing") << Minimal << "<F_CEPFM>false</F_CEPFM>" << "" << false
                                             << "F_CEPFM";
        QTest::newRow("attribute group flag missing")
            << Minimal << "<AG_MARTIKELGRUPPENZUO>false</AG_MARTIKELGRUPPENZUO>" << "" << false
            << "AG_MARTIKELGRUPPENZUO";
        QTest::newRow("creation date with separators")
            << Minimal << "<DATUM_ERSTELLUNG>15032024<" << "<DATUM_ERSTELLUNG>15.03.2024<" << false
            << "DATUM_ERSTELLUNG";

        // Articles.
        QTest::newRow("article without mode") << Minimal << "<ARTIKEL mode=\"new\">" << "<ARTIKEL>"
                                              << false << "mode";
        // The attribute is present but its value is not in the list, so the reason looks for the
        // value itself.
        QTest::newRow("unknown mode") << Minimal << "mode=\"new\"" << "mode=\"insert\"" << false
                                      << "insert";
        QTest::newRow("article without EAN") << Minimal << "<EAN>4006381333931</EAN>" << "" << false
                                             << "EAN";
        // There are two kinds of flag, and they do not mix. KORREKTUR takes N but not false, while
        // RECYCLEBAR in the next row takes true but not J.
        QTest::newRow("yes/no flag as boolean") << Full << "<KORREKTUR>N<" << "<KORREKTUR>false<"
                                                << false << "KORREKTUR";
        QTest::newRow("boolean flag as J") << Full << "<RECYCLEBAR>true<" << "<RECYCLEBAR>J<" << false
                                           << "RECYCLEBAR";
        // Decimals need a point: 1.00 is accepted and 1,00 is not, whatever the language of the
        // content.
        QTest::newRow("decimal comma") << Full << "<BESTELLMENGEMIN>1.00<"
                                       << "<BESTELLMENGEMIN>1,00<" << false << "BESTELLMENGEMIN";
        QTest::newRow("ISO date") << Full << "<VERKAUFSDATUM>01032024<"
                                  << "<VERKAUFSDATUM>2024-03-01<" << false << "VERKAUFSDATUM";
        QTest::newRow("unknown country") << Full << "<URSPRUNGSLAND>DE<" << "<URSPRUNGSLAND>XY<"
                                         << false << "URSPRUNGSLAND";
        // Element order is fixed. The search text spans a line break and tabs, so it stops
        // matching if the sample is indented differently.
        QTest::newRow("LOCALE after SPRACHE")
            << Full << "<LOCALE>de-DE</LOCALE>\n\t\t\t<SPRACHE>DE</SPRACHE>"
            << "<SPRACHE>DE</SPRACHE>\n\t\t\t<LOCALE>de-DE</LOCALE>" << false << "LOCALE";
        QTest::newRow("media after prices")
            << Full << "\t\t</EK_PREIS>\n\t\t<VK_PREIS>"
            << "\t\t</EK_PREIS>\n\t\t<MEDIEN><DOKUMENTART>X</DOKUMENTART><QUELLE>x</QUELLE></MEDIEN>"
               "\n\t\t<VK_PREIS>"
            << false << "MEDIEN";
        QTest::newRow("feature without typ") << Full << "<MERKMALE typ=\"sachmerkmal\">"
                                             << "<MERKMALE>" << false << "typ";
        QTest::newRow("media detail without value")
            << Full << "<MEDIENDETAILS key=\"Breite\" value=\"1200\"/>"
            << "<MEDIENDETAILS key=\"Breite\"/>" << false << "value";
        QTest::newRow("selling point without seq") << Full << "<USP SPRACHE=\"DE\" seq=\"1\">"
                                                   << "<USP SPRACHE=\"DE\">" << false << "seq";
        // The leading space belongs to the search text; with it the whole attribute goes and the
        // tag stays well-formed.
        QTest::newRow("colour without color") << Full << " color=\"rot\"" << "" << false << "color";

        // Packaging and dangerous goods code lists and lengths.
        QTest::newRow("bad unit code") << Full << "<GEWICHTEINHEIT>GRM<" << "<GEWICHTEINHEIT>GRX<"
                                       << false << "GEWICHTEINHEIT";
        QTest::newRow("bad packaging material") << Full << "<MATERIAL>20DE<" << "<MATERIAL>20XX<"
                                                << false << "MATERIAL";
        QTest::newRow("bad handling instruction")
            << Full << "<HANDHABUNGSVORSCHRIFT>UPR<" << "<HANDHABUNGSVORSCHRIFT>UP<" << false
            << "HANDHABUNGSVORSCHRIFT";
        // Only the code differs from the valid sample: 3 is in the list and 2.1 is not, although
        // both look like class numbers.
        QTest::newRow("hazard number 2.1 is no classification code")
            << Full << "<GEFAHRGUTZIFFER>3<" << "<GEFAHRGUTZIFFER>2.1<" << false << "GEFAHRGUTZIFFER";
        // Codes are compared with their case, so Xi is accepted and XI is not.
        QTest::newRow("hazard characteristic case")
            << Full << "<GEFAEHRLICHKEITSMERKMALE>Xi<" << "<GEFAEHRLICHKEITSMERKMALE>XI<" << false
            << "GEFAEHRLICHKEITSMERKMALE";
        QTest::newRow("special provision too long")
            << Full << "<SONDERVORSCHRIFTEN>640<" << "<SONDERVORSCHRIFTEN>64000<" << false
            << "SONDERVORSCHRIFTEN";
        // The limit counts characters, not bytes: 200 times ü takes 400 bytes in UTF-8 and must
        // still pass. The next row adds one character and must fail, which pins the limit at
        // exactly 200.
        QTest::newRow("technical name of 200")
            << Full << "<TECHNISCHER_NAME>Entzündbarer flüssiger Stoff, n.a.g.<"
            << QString("<TECHNISCHER_NAME>" + QString(200, QChar(u'\u00fc')) + "<") << true << none;
        QTest::newRow("technical name of 201")
            << Full << "<TECHNISCHER_NAME>Entzündbarer flüssiger Stoff, n.a.g.<"
            << QString("<TECHNISCHER_NAME>" + QString(201, QChar(u'x')) + "<") << false << "TECHNISCHER_NAME";
        QTest::newRow("risk phrase of 251") << Full << "<RSATZ>R10 Entzündlich<"
                                            << QString("<RSATZ>" + QString(251, QChar(u'r')) + "<") << false
                                            << "RSATZ";
        QTest::newRow("dangerous goods without AGSAUTO") << Full << "<AGSAUTO>1</AGSAUTO>" << ""
                                                         << false << "AGSAUTO";

        // Hand-written sections.
        QTest::newRow("regulation without country") << Full << "<regulation country=\"DE\">"
                                                    << "<regulation>" << false << "country";
        QTest::newRow("hazard statement without code")
            << Full << "<hazardStatement code=\"H226\">" << "<hazardStatement>" << false << "code";
        // Zero is the lowest allowed count; together with the following row for -1 this fixes the
        // lower bound.
        QTest::newRow("battery count zero allowed")
            << Full << "<quantityOfBatteriesRequired>2<" << "<quantityOfBatteriesRequired>0<" << true
            << none;
        QTest::newRow("battery count negative")
            << Full << "<quantityOfBatteriesRequired>2<" << "<quantityOfBatteriesRequired>-1<" << false
            << "quantityOfBatteriesRequired";
        QTest::newRow("pcf before label")
            << Full << "\t\t\t<productisSustainableReason"
            << "\t\t\t<pcf/>\n\t\t\t<productisSustainableReason" << false << "productisSustainableReason";
        QTest::newRow("contact without type code") << Full << "<contactTypeCode code=\"CXC\"/>" << ""
                                                   << false << "contactTypeCode";
        QTest::newRow("product module without ID") << Full << "<productModule ID=\"AKKU\">"
                                                   << "<productModule>" << false << "ID";

        // Groups.
        QTest::newRow("group system without id") << Full << "<GRUPPENID>WZ-SD</GRUPPENID>" << ""
                                                 << false << "GRUPPENID";
        // Uses the sample of empty forms because its group system carries the delete mode searched
        // for here. The inserted map is complete, so only its position is at fault.
        QTest::newRow("group map before group system")
            << EmptyForms << "\t<GRUPPENSYSTEM mode=\"delete\">"
            << "\t<ARTIKELGRUPPENMAP><EAN>1</EAN><GRUPPE>G</GRUPPE></ARTIKELGRUPPENMAP>\n"
               "\t<GRUPPENSYSTEM mode=\"delete\">"
            << false << "GRUPPENSYSTEM";
    }

    void validation()
    {
        QFETCH(QString, file);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(bool, valid);
        QFETCH(QString, reason);

        // The replacement works on decoded text, so search strings with umlauts match whole
        // characters. The result is encoded as UTF-8 again for the validator.
        QString document = QString::fromUtf8(readFile(QStringLiteral(IV_SOURCE_DIR "/") + file));
        QVERIFY2(!document.isEmpty(), qPrintable(file));
        if (!find.isEmpty()) {
            // A replacement that finds nothing would test the unchanged sample.
            QVERIFY2(document.contains(find), qPrintable("not in the sample: " + find));
            // Every occurrence is replaced. The wrong root row relies on this: the start and end
            // tag change together, and the document stays well-formed.
            document.replace(find, replace);
        }

        QStringList errors;
        const bool ok = m_validator->validate(document.toUtf8(), &errors);
        // On a mismatch the output shows the collected messages, or "accepted" when a document
        // that should fail raised none.
        QVERIFY2(ok == valid, qPrintable(errors.isEmpty() ? QStringLiteral("accepted")
                                                          : errors.join('\n')));
        // Being rejected is not enough. The row that removes the EAN, for instance, must produce a
        // message containing "EAN"; otherwise some other fault in the document could hide that the
        // rule no longer works.
        if (!valid) {
            QVERIFY2(errors.join('\n').contains(reason),
                     qPrintable("rejected for another reason: " + errors.join('\n')));
        }
    }
};

} // namespace

IV_TEST_CLASS(TestXsd)
#include "tst_xsd.moc"
