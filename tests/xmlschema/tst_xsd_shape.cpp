/*
 * Checks the XSD compiled into the resources by walking it as a plain DOM tree. The document is
 * parsed once in initTestCase and kept in m_doc, which the test slots then only read. Small free
 * functions collect elements, look up top-level declarations and reduce a declaration to a compact
 * text, and the slots compare those results with expected lists. Slots that gather offenders into
 * a list expect it to be empty, so a failure can show a name rather than just a false condition.
 */
#include "TestMain.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTest>

// The exchange writer and reader read the built-in schema with their own small
// tree reader, not with a validator: these tests keep the schema within what
// that reader understands and keep the declarations its users rely on.

namespace {

// Namespace for descendant searches in all(); the prefix used in the schema file therefore does
// not matter there.
const QString Xs = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// Gives a null document when the resource cannot be opened. The caller has to test
// documentElement(), as nothing is reported here.
QDomDocument loadSchema()
{
    QDomDocument doc;
    QFile file(QStringLiteral(":/files/OrveloSchema.xsd"));
    // The true argument turns on namespace processing. Without it localName() stays empty and the
    // namespace searches find nothing, so nearly every helper depends on it.
    if (file.open(QIODevice::ReadOnly))
        doc.setContent(&file, true);
    return doc;
}

// Finds matches at any depth, in document order. For an element the search covers its descendants
// but not the element itself; for a document it includes the root. A null root gives an empty
// list.
QList<QDomElement> all(const QDomNode &root, const QString &localName)
{
    QList<QDomElement> result;
    // A document and an element each have their own search method and QDomNode has neither, so the
    // node is converted to whichever type it really is.
    const QDomNodeList nodes = root.toDocument().isNull()
                                   ? root.toElement().elementsByTagNameNS(Xs, localName)
                                   : root.toDocument().elementsByTagNameNS(Xs, localName);
    for (int i = 0; i < nodes.count(); ++i)
        result << nodes.at(i).toElement();
    return result;
}

// Looks at direct children only, unlike all(). An empty localName accepts every child element, and
// the namespace is not compared.
QList<QDomElement> childElements(const QDomElement &parent, const QString &localName = {})
{
    QList<QDomElement> result;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (localName.isEmpty() || e.localName() == localName)
            result << e;
    }
    return result;
}

// Returns the first child of the schema root with this name, whether it is an element or a type,
// so callers that need a certain kind must check localName() themselves. A miss gives a null
// element.
QDomElement topLevel(const QDomDocument &doc, const QString &name)
{
    for (const QDomElement &e : childElements(doc.documentElement())) {
        if (e.attribute(QStringLiteral("name")) == name)
            return e;
    }
    return {};
}

// Keeps order and length: an element without a name adds an empty string. Positions in the result
// can therefore be compared as positions among the elements.
QStringList names(const QList<QDomElement> &elements)
{
    QStringList result;
    for (const QDomElement &e : elements)
        result << e.attribute(QStringLiteral("name"));
    return result;
}

// Values come in document order with duplicates kept, which the list tests need. An undeclared
// type gives an empty list, so it shows up as a wrong size.
QStringList enumeration(const QDomDocument &doc, const QString &simpleType)
{
    QStringList values;
    for (const QDomElement &e : all(topLevel(doc, simpleType), QStringLiteral("enumeration")))
        values << e.attribute(QStringLiteral("value"));
    return values;
}

// "name[attributes](children)" down to the given depth, for comparing shapes.
QString outline(const QDomElement &e, int depth)
{
    // The name attribute is left out of the text, so an outline describes structure alone.
    // Attributes follow the fixed order of the loop rather than their order in the file, which
    // keeps expected strings stable.
    QString text = e.localName();
    QStringList attrs;
    for (const char *a : {"base", "type", "minOccurs", "maxOccurs"}) {
        if (e.hasAttribute(QLatin1String(a)))
            attrs << QLatin1String(a) + '=' + e.attribute(QLatin1String(a));
    }
    if (!attrs.isEmpty())
        text += '[' + attrs.join(' ') + ']';
    // At depth 0 only the element itself is written. A node at the depth limit looks the same
    // whether or not it has children, so the depth has to be large enough to reach what a test
    // wants to pin.
    if (depth > 0) {
        QStringList inner;
        for (const QDomElement &c : childElements(e))
            inner << outline(c, depth - 1);
        if (!inner.isEmpty())
            text += '(' + inner.join(',') + ')';
    }
    return text;
}

} // namespace

// Each slot with a matching _data slot runs once per row. Q_OBJECT in a .cpp file is why the
// generated .moc is included at the end.
class TestXsdShape : public QObject
{
    Q_OBJECT
private:
    QDomDocument m_doc;

private Q_SLOTS:
    void initTestCase()
    {
        // Runs before all other slots; when it fails Qt Test skips them, so they can take a parsed
        // schema for granted.
        m_doc = loadSchema();
        QVERIFY2(!m_doc.documentElement().isNull(), "the built-in schema does not parse");
        QCOMPARE(m_doc.documentElement().localName(), QStringLiteral("schema"));
    }

    void noUnreadConstruct_data()
    {
        QTest::addColumn<QString>("construct");
        for (const char *c : {"group", "all", "choice", "complexContent", "any", "anyAttribute",
                              "attributeGroup", "include", "import", "redefine", "list", "union"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void noUnreadConstruct()
    {
        QFETCH(QString, construct);
        // Searches the whole document, so a construct nested deep in an anonymous type counts as
        // well.
        QCOMPARE(all(m_doc, construct).size(), 0);
    }

    void noReferences()
    {
        QStringList refs;
        for (const char *kind : {"element", "attribute"}) {
            for (const QDomElement &e : all(m_doc, QLatin1String(kind))) {
                if (e.hasAttribute(QStringLiteral("ref")))
                    refs << e.attribute(QStringLiteral("ref"));
            }
        }
        QCOMPARE(refs, QStringList());
    }

    void rootIsTheOnlyTopLevelElement()
    {
        const QList<QDomElement> elements = childElements(m_doc.documentElement(), QStringLiteral("element"));
        QCOMPARE(names(elements), QStringList{QStringLiteral("ORVELOXML")});
        // first() is reached only with one element in the list, because QCOMPARE leaves the slot
        // on a mismatch. The root must carry its type inline and as its first child, ahead of any
        // annotation.
        QCOMPARE(elements.first().firstChildElement().localName(), QStringLiteral("complexType"));
    }

    // Elements and types share one name table in the tree reader.
    void topLevelNamesAreUnique()
    {
        const QStringList declared = names(childElements(m_doc.documentElement()));
        QStringList repeated;
        QSet<QString> seen;
        for (const QString &name : declared) {
            if (seen.contains(name))
                repeated << name;
            seen.insert(name);
        }
        QVERIFY(!declared.isEmpty());
        QCOMPARE(repeated, QStringList());
    }

    // The writer and reader look these types up by name and take their
    // children from the sequence; cmf and design carry attributes only.
    void lookedUpType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("hasSequence");
        for (const char *t :
             {"KOPFType", "SORTIMENTType", "LIEFERANTType", "ADRESSEType", "ZIELSYSTEMEType",
              "ABOType", "ATTRIBUTSGRUPPENType", "ARTIKELType", "STAFFELGRUPPEType",
              "KALKULATIONSGRUPPEType", "GRUPPENSYSTEMType", "ARTIKELGRUPPENMAPType",
              "MEDIENGUELTIGKEITTYPE", "RegulationType", "SustainabilityType", "TradeItemType",
              "productModulesType"})
            QTest::newRow(t) << QString::fromLatin1(t) << true;
        QTest::newRow("cmfType") << QStringLiteral("cmfType") << false;
        QTest::newRow("designType") << QStringLiteral("designType") << false;
    }
    void lookedUpType()
    {
        QFETCH(QString, type);
        QFETCH(bool, hasSequence);
        const QDomElement decl = topLevel(m_doc, type);
        QCOMPARE(decl.localName(), QStringLiteral("complexType"));
        // Compares two booleans, so it works both ways: a type marked false must not start with a
        // sequence either.
        QCOMPARE(decl.firstChildElement().localName() == QLatin1String("sequence"), hasSequence);
        if (!hasSequence)
            QVERIFY(!childElements(decl, QStringLiteral("attribute")).isEmpty());
    }

    // A child lookup that misses descends into the first child, so a complex
    // type must start with its content, not with an annotation.
    void complexTypesStartWithContent()
    {
        QStringList offending;
        for (const QDomElement &type : all(m_doc, QStringLiteral("complexType"))) {
            const QString first = type.firstChildElement().localName();
            // A complexType without children has an empty first name and is reported too.
            if (first != QLatin1String("sequence") && first != QLatin1String("simpleContent")
                && first != QLatin1String("attribute"))
                offending << outline(type.parentNode().toElement(), 0) + '/' + first;
        }
        QCOMPARE(offending, QStringList());
    }

    void attributesDoNotHideElements()
    {
        QStringList clashes;
        for (const QDomElement &type : all(m_doc, QStringLiteral("complexType"))) {
            // Only attributes declared directly on the type are compared with elements directly in
            // its sequence; a name used in a nested type is no clash.
            const QStringList attributeNames = names(childElements(type, QStringLiteral("attribute")));
            const QSet<QString> attributes(attributeNames.begin(), attributeNames.end());
            for (const QDomElement &seq : childElements(type, QStringLiteral("sequence"))) {
                for (const QString &name : names(childElements(seq, QStringLiteral("element")))) {
                    if (attributes.contains(name))
                        clashes << type.attribute(QStringLiteral("name")) + '/' + name;
                }
            }
        }
        QCOMPARE(clashes, QStringList());
    }

    void localeComesRightBeforeLanguage()
    {
        int checked = 0;
        QStringList offending;
        for (const QDomElement &seq : all(m_doc, QStringLiteral("sequence"))) {
            const QStringList order = names(childElements(seq, QStringLiteral("element")));
            const int locale = order.indexOf(QStringLiteral("LOCALE"));
            const int language = order.indexOf(QStringLiteral("SPRACHE"));
            // indexOf gives -1 for a missing name, and a sequence with only one of the two is not
            // bound by the order rule.
            if (locale < 0 || language < 0)
                continue;
            ++checked;
            // With LOCALE at position 2, SPRACHE has to be at 3. Only element children are
            // counted.
            if (locale + 1 != language)
                offending << seq.parentNode().toElement().attribute(QStringLiteral("name"));
        }
        // Guards against passing emptily: if no sequence held both names, the list of offenders
        // would be empty as well.
        QVERIFY(checked > 0);
        QCOMPARE(offending, QStringList());
    }

    void codeList_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("size");
        QTest::newRow("units") << QStringLiteral("MASSEINHEITType") << 104;
        QTest::newRow("packaging material") << QStringLiteral("MATERIALType") << 106;
        QTest::newRow("handling") << QStringLiteral("HANDHABUNGSVORSCHRIFTType") << 45;
        QTest::newRow("indication") << QStringLiteral("GEFAHRGUTANGABEPRICATType") << 13;
        QTest::newRow("hazard") << QStringLiteral("GEFAEHRLICHKEITSMERKMALEType") << 11;
        QTest::newRow("hazard number") << QStringLiteral("GEFAHRNUMMERType") << 18;
        QTest::newRow("classification code") << QStringLiteral("GEFAHRGUTZIFFERType") << 17;
        QTest::newRow("packing group") << QStringLiteral("VERPACKUNGSGRUPPEType") << 4;
        QTest::newRow("tunnel") << QStringLiteral("TUNNELBESCHRAENKUNGType") << 12;
        QTest::newRow("additional tax") << QStringLiteral("STEUERARTType") << 8;
        QTest::newRow("yes/no") << QStringLiteral("JANEINType") << 2;
        QTest::newRow("mode") << QStringLiteral("ModeType") << 3;
    }
    void codeList()
    {
        QFETCH(QString, type);
        QFETCH(int, size);
        const QStringList values = enumeration(m_doc, type);
        QCOMPARE(values.size(), size);
        // The set drops duplicates, so an equal size proves that the values are distinct. A list
        // with one value repeated and another missing would pass the count above but fail here.
        QCOMPARE(QSet<QString>(values.begin(), values.end()).size(), size);
    }

    void countryCodesAreTheBuiltInList()
    {
        QFile file(QStringLiteral(":/files/countryiso.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList codes;
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        // Starts at 1 to skip the header line. The code is the text before the first semicolon,
        // and trimming also removes a carriage return.
        for (int i = 1; i < lines.size(); ++i)
            codes << lines.at(i).section(';', 0, 0).trimmed();
        QVERIFY(!codes.isEmpty());
        // Compares order as well as content, so the schema and the CSV must be changed together.
        QCOMPARE(enumeration(m_doc, QStringLiteral("LANDType")), codes);
    }

    // Declarations whose exact shape the schema tree reader's users depend on.
    void declaration_data()
    {
        // Plain string literals in these rows are stored by Qt Test as QString, matching the
        // column types.
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QString>("shape");
        QTest::newRow("ARTIKEL") << "ORVELOXML" << "ARTIKEL" << 0
                                 << "element[type=ARTIKELType minOccurs=0 maxOccurs=unbounded]";
        QTest::newRow("PID") << "ARTIKELType" << "PID" << 0 << "element[type=xs:string minOccurs=0]";
        // Depth 3 is just enough here: element, complexType, simpleContent, extension.
        QTest::newRow("ASSORTMENT_GLN")
            << "ARTIKELType" << "ASSORTMENT_GLN" << 3
            << "element[minOccurs=0](complexType(simpleContent(extension[base=EANType])))";
        QTest::newRow("MEDIENKATEGORIENSYSTEM")
            << "ORVELOXML" << "MEDIENKATEGORIENSYSTEM" << 2
            << "element[minOccurs=0 maxOccurs=unbounded](annotation(documentation),"
               "complexType(sequence,attribute[type=ModeType]))";
        QTest::newRow("MEDIENGUELTIGKEIT") << "MEDIENType" << "MEDIENGUELTIGKEIT" << 0
                                           << "element[type=MEDIENGUELTIGKEITTYPE minOccurs=0 "
                                              "maxOccurs=unbounded]";
        QTest::newRow("MEDIENSPRACHE") << "MEDIENType" << "MEDIENSPRACHE" << 0
                                       << "element[type=xs:string minOccurs=0 maxOccurs=unbounded]";
        // At depth 4 the innermost complexType is the last level written, so its own content is
        // not compared.
        QTest::newRow("USPLIST") << "ARTIKELType" << "USPLIST" << 4
                                 << "element[minOccurs=0](complexType(sequence(element[maxOccurs="
                                    "unbounded](complexType))))";
    }
    void declaration()
    {
        QFETCH(QString, owner);
        QFETCH(QString, element);
        QFETCH(int, depth);
        QFETCH(QString, shape);
        const QDomElement ownerDecl = topLevel(m_doc, owner);
        QVERIFY2(!ownerDecl.isNull(), qPrintable(owner));
        QList<QDomElement> found;
        // Searches below the owner at any depth but does not follow type names to other
        // declarations.
        for (const QDomElement &e : all(ownerDecl, QStringLiteral("element"))) {
            if (e.attribute(QStringLiteral("name")) == element)
                found << e;
        }
        // Exactly one match is required, so the name is unambiguous within its owner and first()
        // is valid below.
        QCOMPARE(found.size(), 1);
        QCOMPARE(outline(found.first(), depth), shape);
    }
};

IV_TEST_CLASS(TestXsdShape)
#include "tst_xsd_shape.moc"
