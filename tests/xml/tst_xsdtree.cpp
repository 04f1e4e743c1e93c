/*
 * Loads the built-in schema, or a small inline one, through Xsd_Info and checks the tree of
 * Xsd_Object nodes that comes out. Most tests follow one path: load, fetch a named type with
 * findNode, then walk from that node to its children by name or position. Loading comes first,
 * because a lookup on an Xsd_Info without a schema yields an object with an empty name. The later
 * tests turn to the expanded copy of the tree and to editing a sequence built by hand, without any
 * schema.
 */
#include "TestMain.h"

#include "xml/Xsd_Info.h"
#include "xml/Xsd_Object.h"
#include "xml/Xsd_Schema.h"

#include <QTest>

// The schema tree read from the built-in exchange schema and from small
// hand-made schemas that show one rule each.

namespace {

// The ":/" prefix makes this a Qt resource path, so the schema has to be registered as a resource
// in the test program; the working directory plays no part.
const char *const BuiltIn = ":/files/OrveloSchema.xsd";

// Puts the body inside a root that binds the xs prefix, which each snippet relies on. The body
// goes in unescaped, so a test can pass markup that is broken on purpose, as failedLoads_data does
// with an unclosed tag.
QByteArray schemaText(const char *body)
{
    return QByteArray("<?xml version=\"1.0\"?>\n"
                      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n")
        + body + "\n</xs:schema>\n";
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs its namesake once per row. Each run
// builds its own Xsd_Info, so a failed load in one row leaves nothing behind for the next.
class TestXsdTree : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Only the two ends of each sequence are pinned. An element added in the middle of a type
    // passes, while a new first or last element fails its row.
    void typesTheWriterAndReaderUse_data()
    {
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QString>("firstChild");
        QTest::addColumn<QString>("lastChild");
        QTest::newRow("KOPF") << "KOPFType" << "GENERATORINFO" << "SORTIMENT";
        QTest::newRow("SORTIMENT") << "SORTIMENTType" << "SORTIMENTSID" << "GHSORTIMENT";
        QTest::newRow("LIEFERANT") << "LIEFERANTType" << "ANSPRECHPARTNER" << "ADRESSE";
        QTest::newRow("ADRESSE") << "ADRESSEType" << "NAME_1" << "LAND";
        QTest::newRow("ZIELSYSTEME") << "ZIELSYSTEMEType" << "SHOP" << "ABO";
        QTest::newRow("ABO") << "ABOType" << "F_PRICAT" << "F_ORVELOXML";
        QTest::newRow("ATTRIBUTSGRUPPEN") << "ATTRIBUTSGRUPPENType" << "AG_BASIS" << "AG_MARTIKELGRUPPENZUO";
        QTest::newRow("ARTIKEL") << "ARTIKELType" << "ASSORTMENT_GLN" << "productModules";
        QTest::newRow("STAFFELGRUPPE") << "STAFFELGRUPPEType" << "GRUPPENNUMMER" << "GRUPPENNAME";
        QTest::newRow("GRUPPENSYSTEM") << "GRUPPENSYSTEMType" << "GRUPPENID" << "GRUPPENTEXTE";
        QTest::newRow("ARTIKELGRUPPENMAP") << "ARTIKELGRUPPENMAPType" << "EAN" << "REIHENFOLGE";
        QTest::newRow("MEDIEN") << "MEDIENType" << "DOKUMENTART" << "MEDIENDETAILS";
        QTest::newRow("MERKMALE") << "MERKMALEType" << "ID" << "MERKMALSWERTE";
        QTest::newRow("text list LOCALE first") << "ARTIKELTEXTEType" << "LOCALE" << "DATENNUTZUNG";
    }
    void typesTheWriterAndReaderUse()
    {
        QFETCH(QString, typeName);
        QFETCH(QString, firstChild);
        QFETCH(QString, lastChild);
        Xsd_Info info;
        QVERIFY2(info.loadFile(QString::fromLatin1(BuiltIn)), qPrintable(info.errorText()));
        const Xsd_Object type = info.findNode(typeName);
        // A lookup that finds nothing still returns a usable object, so comparing the name is what
        // proves the type was found.
        QCOMPARE(type.name(), typeName);
        const QStringList order = type.sequenceNames();
        // first() and last() must not be called on an empty list, so this check has to stand
        // before them.
        QVERIFY(!order.isEmpty());
        QCOMPARE(order.first(), firstChild);
        QCOMPARE(order.last(), lastChild);
    }

    // The kinds are raw numbers, so renumbering them in Xsd_Object breaks these rows. In the rows
    // here 364 goes with a named type, and 357 with an element that has no type name but still
    // counts as complex. The type text carries no namespace prefix, as "string" for PID shows.
    void elementDeclarations_data()
    {
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("complex");
        QTest::newRow("ARTIKEL by type") << "ORVELOXML" << "ARTIKEL" << 364 << "ARTIKELType" << true;
        QTest::newRow("PID built-in type") << "ARTIKELType" << "PID" << 364 << "string" << false;
        QTest::newRow("inline complex re-marked") << "ARTIKELType" << "ASSORTMENT_GLN" << 357 << "" << true;
        QTest::newRow("record child") << "ARTIKELType" << "MEDIEN" << 364 << "MEDIENType" << true;
        QTest::newRow("KOPF child SORTIMENT") << "KOPFType" << "SORTIMENT" << 364 << "SORTIMENTType" << true;
    }
    void elementDeclarations()
    {
        QFETCH(QString, typeName);
        QFETCH(QString, element);
        QFETCH(int, kind);
        QFETCH(QString, type);
        QFETCH(bool, complex);
        Xsd_Info info;
        QVERIFY(info.loadFile(QString::fromLatin1(BuiltIn)));
        const Xsd_Object node = info.findNode(typeName).findByName(element);
        // A miss in either of the two chained lookups ends up here as an empty name, so one
        // comparison covers both.
        QCOMPARE(node.name(), element);
        QCOMPARE(node.kind(), kind);
        QCOMPARE(node.text(Xsd_Object::RoleType), type);
        QCOMPARE(node.isComplexType(), complex);
    }

    void articleOccursManyTimes()
    {
        Xsd_Info info;
        QVERIFY(info.loadFile(QString::fromLatin1(BuiltIn)));
        const Xsd_Object artikel = info.findNode(QStringLiteral("ORVELOXML")).findByName(QStringLiteral("ARTIKEL"));
        // The bounds are kept as the text of the schema. "unbounded" is no number, so code that
        // converts the upper bound has to handle that word separately.
        QCOMPARE(artikel.text(Xsd_Object::RoleMinOccurs), QStringLiteral("0"));
        QCOMPARE(artikel.text(Xsd_Object::RoleMaxOccurs), QStringLiteral("unbounded"));
        // isSameNode asks for identity: following the type of the element must lead to the very
        // node findNode returns, not to an equal copy.
        QVERIFY(artikel.typeNode().isSameNode(info.findNode(QStringLiteral("ARTIKELType"))));
    }

    void lookupsThatFindNothing()
    {
        Xsd_Info info;
        QVERIFY(info.loadFile(QString::fromLatin1(BuiltIn)));
        const Xsd_Object missing = info.findNode(QStringLiteral("NoSuchType"));
        // A miss is not a null object. Callers have to test the kind or the name, because isNull()
        // is false here, and further calls on the result simply give empty answers.
        QVERIFY(!missing.isNull());
        QCOMPARE(missing.kind(), int(Xsd_Object::KindUnknown));
        QVERIFY(missing.sequenceNames().isEmpty());
        QVERIFY(!missing.isComplexType());
        QVERIFY(missing.findByName(QStringLiteral("EAN")).name().isEmpty());
        // The schema node reports -1 as its row, whereas a child reports its index, as
        // takeChildForgetsTheName shows with row 2.
        QCOMPARE(info.schema()->row(), -1);
    }

    void copiesShareTheTree()
    {
        Xsd_Info info;
        // The copy is taken before anything is loaded and still sees the tree afterwards. The two
        // objects therefore share the place where the schema is kept, not just a pointer that was
        // current when the copy was made.
        Xsd_Info copy = info;
        QVERIFY(info.loadFile(QString::fromLatin1(BuiltIn)));
        QVERIFY(copy.schema() != nullptr);
        QVERIFY(copy.findNode(QStringLiteral("KOPFType")).isSameNode(info.findNode(QStringLiteral("KOPFType"))));
    }

    // survivingType names a type that must stay readable although the load fails; an empty name
    // means the row has nothing to look up.
    void failedLoads_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("survivingType");
        QTest::newRow("not well-formed")
            << schemaText("<xs:complexType name=\"A\"><xs:sequence><xs:element name=\"x\"/></xs:sequence>"
                          "</xs:complexType><xs:complexType name=\"B\"><oops></xs:complexType>")
            << "A";
        // The input stops inside type A, before any of its end tags. That x is still listed
        // afterwards shows that nodes join the tree while they are read, not when their element
        // closes.
        QTest::newRow("truncated")
            << QByteArray("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                          "<xs:complexType name=\"A\"><xs:sequence><xs:element name=\"x\"/>")
            << "A";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void failedLoads()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, survivingType);
        Xsd_Info info;
        // A failed load returns false but may leave a partial tree, so the return value has to be
        // checked; a successful findNode says nothing about the document being complete.
        QVERIFY(!info.loadData(document));
        QVERIFY(!info.errorText().isEmpty());
        if (!survivingType.isEmpty())
            QCOMPARE(info.findNode(survivingType).sequenceNames(), QStringList{QStringLiteral("x")});
    }

    void missingFile()
    {
        Xsd_Info info;
        QVERIFY(!info.loadFile(QStringLiteral("/nonexistent/schema.xsd")));
        // A file that cannot be opened leaves no schema at all, unlike the broken documents above,
        // so schema() needs a null check. findNode may still be called and gives an object with an
        // empty name.
        QVERIFY(info.schema() == nullptr);
        QVERIFY(info.findNode(QStringLiteral("KOPFType")).name().isEmpty());
    }

    void entityExpansionIsBounded()
    {
        QByteArray doc = "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">";
        QByteArray prev = "a";
        // Each level refers ten times to the one before. Starting from 20 characters, e0 stands
        // for 200 and e7 for 20 * 10^8, two thousand million characters, out of a document of a
        // few hundred bytes. The load has to end with an error instead of building that text.
        for (int level = 0; level < 8; ++level) {
            const QByteArray name = "e" + QByteArray::number(level);
            doc += "<!ENTITY " + name + " \"" + QByteArray("&" + prev + ";").repeated(10) + "\">";
            prev = name;
        }
        // The declarations alone expand nothing; the reference inside x is what sets the expansion
        // off. The outer s matches the name in the DOCTYPE.
        doc += "]><s><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><x>&" + prev + ";</x></xs:schema></s>";
        Xsd_Info info;
        QVERIFY(!info.loadData(doc));
        QVERIFY(!info.errorText().isEmpty());
    }

    void sequenceOrderAndNames_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("prefixedType");
        // The xs:any element has no name attribute and is listed under its tag name, between a and
        // b. Dropping it would shift the position of b. The prefix of "xs:int" is cut off.
        QTest::newRow("unnamed child keeps its place")
            << schemaText("<xs:complexType name=\"T\"><xs:sequence><xs:element name=\"a\" type=\"xs:int\"/>"
                          "<xs:any/><xs:element name=\"b\"/></xs:sequence></xs:complexType>")
            << QStringList{"a", "any", "b"} << "int";
        // A nested choice also keeps its place, but with an empty name. "q:x:y" becomes "y", so
        // the cut is at the last colon; cutting at the first would leave "x:y".
        QTest::newRow("choice inside sequence")
            << schemaText("<xs:complexType name=\"T\"><xs:sequence><xs:choice/><xs:element name=\"a\" "
                          "type=\"q:x:y\"/></xs:sequence></xs:complexType>")
            << QStringList{"", "a"} << "y";
    }
    void sequenceOrderAndNames()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, order);
        QFETCH(QString, prefixedType);
        Xsd_Info info;
        QVERIFY2(info.loadData(document), qPrintable(info.errorText()));
        const Xsd_Object type = info.findNode(QStringLiteral("T"));
        QCOMPARE(type.sequenceNames(), order);
        QCOMPARE(type.findByName(QStringLiteral("a")).type(), prefixedType);
    }

    void expandedTreeStartsAtTheRootElement()
    {
        Xsd_Info info;
        QVERIFY(info.loadFile(QString::fromLatin1(BuiltIn)));
        const Xsd_Object copy = info.expandedTree();
        // The copy has the root element as its single child. The global types, which findNode
        // finds in the original, do not appear beside it.
        QCOMPARE(copy.childCount(), 1);
        const Xsd_Object root = copy.child(0);
        QCOMPARE(root.name(), QStringLiteral("ORVELOXML"));
        const Xsd_Object artikel = root.findByName(QStringLiteral("ARTIKEL"));
        // The declaration of ARTIKELType hangs below the element.
        bool found = false;
        for (const Xsd_Object &c : artikel.children())
            found = found || c.name() == QLatin1String("ARTIKELType");
        QVERIFY(found);
    }

    // NodeType contains itself directly through child and indirectly through other, OtherType and
    // back. Expanding each reference in full would go on forever, so reaching the checks at all is
    // part of the test.
    void selfReferencingTypesEnd()
    {
        const QByteArray doc = schemaText(
            "<xs:element name=\"root\" type=\"NodeType\"/>"
            "<xs:complexType name=\"NodeType\"><xs:sequence>"
            "<xs:element name=\"child\" type=\"NodeType\" minOccurs=\"0\"/>"
            "<xs:element name=\"other\" type=\"OtherType\"/>"
            "</xs:sequence></xs:complexType>"
            "<xs:complexType name=\"OtherType\"><xs:sequence>"
            "<xs:element name=\"back\" type=\"NodeType\"/></xs:sequence></xs:complexType>");
        Xsd_Info info;
        QVERIFY(info.loadData(doc));
        const Xsd_Object copy = info.expandedTree();
        QCOMPARE(copy.childCount(), 1);
        const Xsd_Object root = copy.child(0);
        QCOMPARE(root.name(), QStringLiteral("root"));
        // Elements in the expanded copy still point to the declaration in the original tree.
        QVERIFY(root.typeNode().isSameNode(info.findNode(QStringLiteral("NodeType"))));
        QCOMPARE(root.childCount(), 1);
        // root has one child, yet an element declared inside the sequence of its type is found, so
        // findByName looks further than the direct children.
        QVERIFY(root.findByName(QStringLiteral("other")).isComplexType());
    }

    void takeChildForgetsTheName()
    {
        Xsd_Object seq = Xsd_Object::create();
        seq.setKind(Xsd_Object::KindSequence);
        for (const char *n : {"a", "b", "a"}) {
            Xsd_Object c = Xsd_Object::create();
            c.setText(Xsd_Object::RoleName, QString::fromLatin1(n));
            seq.appendChildCopy(c);
        }
        // With two children of the same name the index by name holds the later one, here the child
        // at position 2 rather than 0.
        QVERIFY(seq.childrenByName().value(QStringLiteral("a")).isSameNode(seq.child(2)));
        QCOMPARE(seq.child(2).row(), 2);
        const Xsd_Object taken = seq.takeChild(0);
        QCOMPARE(taken.name(), QStringLiteral("a"));
        QVERIFY(taken.parent().isNull());
        // Taking the first "a" removes the name from the index although the second "a" is still a
        // child. With duplicate names, the ordered list is the one to rely on, not the index.
        QVERIFY(!seq.childrenByName().contains(QStringLiteral("a")));
        QCOMPARE(seq.sequenceNames(), (QStringList{"b", "a"}));
        // A position outside the list gives a null object, whether too large or negative. This
        // differs from findNode, whose misses are not null.
        QVERIFY(seq.takeChild(5).isNull());
        QVERIFY(seq.child(-1).isNull());
    }
};

// The class sits in a source file and uses Q_OBJECT, so the generated moc code has to be included
// after it.
IV_TEST_CLASS(TestXsdTree)
#include "tst_xsdtree.moc"
