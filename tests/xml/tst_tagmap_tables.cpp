/*
 * Checks the element tables behind Orveloxml_TagMap from both directions: which field name an
 * element has when writing and when reading, which data definition a context belongs to, and which
 * field id, child list and decimal count follow from that. Most tests are pairs, a _data function
 * filling rows and a function of the same name that Qt Test runs once per row. Expectations are
 * literal, except field ids, which are looked up in OV_DataObjectManager at run time. That is why
 * the built-in definitions have to be loaded before the first test runs.
 */
#include "TestMain.h"
#include "TagMapFixture.h"

#include "xml/Orveloxml_TagMap.h"

#include <QSet>
#include <QTest>

class TestTagMapTables : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Qt Test runs initTestCase first and skips the remaining tests if it fails, so a load
        // failure shows up once here and not as a string of missing fields below.
        QVERIFY(TagMapFixture::loadBuiltinDefinitions());
    }

    // An empty expectation means that direction has no name for the element. Unknown elements and
    // unknown contexts give the same empty string, so a caller cannot tell the two apart by the
    // result.
    void lookups_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("writing");
        QTest::addColumn<QString>("reading");
        QTest::newRow("EAN") << "ARTIKEL" << "EAN" << "EAN" << "EAN";
        QTest::newRow("sub-record") << "ARTIKEL" << "MEDIEN" << "Medien" << "Medien";
        // The list is asymmetric: under ARTIKEL the writer goes by the container USPLIST, the
        // reader by the inner USP. Both end at the name USP, yet neither element resolves in the
        // opposite direction.
        QTest::newRow("USPLIST") << "ARTIKEL" << "USPLIST" << "USP" << "";
        QTest::newRow("USP") << "ARTIKEL" << "USP" << "" << "USP";
        QTest::newRow("case matters") << "ARTIKEL" << "ASSORTMENTID" << "" << "";
        QTest::newRow("AssortmentId") << "ARTIKEL" << "AssortmentId" << "AssortmentId" << "AssortmentId";
        QTest::newRow("unknown element") << "ARTIKEL" << "NOPE" << "" << "";
        QTest::newRow("unknown context") << "NOPE" << "EAN" << "" << "";
        QTest::newRow("main image") << "MEDIEN" << "HAUPTBILD" << "KMZMainImage" << "KMZMainImage";
        // The two directions may differ merely in letter case. Names are compared
        // case-sensitively, so these spellings are not interchangeable.
        QTest::newRow("media details differ") << "MEDIEN" << "MEDIENDETAILS" << "MEDIENDETAILS" << "MedienDetails";
        QTest::newRow("media language differs") << "MEDIEN" << "MEDIENSPRACHE" << "MedienSprache" << "MEDIENSPRACHE";
        QTest::newRow("media language writer only") << "MEDIENSPRACHE" << "MEDIENSPRACHE" << "Sprache" << "";
        QTest::newRow("usage language") << "MEDIENVERWENDUNG" << "SPRACHE" << "LanguageId" << "LanguageId";
        QTest::newRow("USPLIST seq") << "USPLIST" << "seq" << "Seq" << "";
        QTest::newRow("USP seq") << "USP" << "seq" << "" << "Seq";
        // A wrapper element yields the marker text in place of a field name. Its children are
        // looked up under the wrapper's own name as context, as the next row does with BEREICH and
        // LAND.
        QTest::newRow("wrapper") << "MEDIENGUELTIGKEIT" << "BEREICH" << "###simplify###" << "###simplify###";
        QTest::newRow("wrapped child") << "BEREICH" << "LAND" << "CountryId" << "CountryId";
        QTest::newRow("group texts") << "GRUPPENSYSTEM" << "GRUPPENTEXTE" << "GroupSystemTextGroup" << "GroupSystemTextGroup";
        QTest::newRow("group document") << "GRUPPENSYSTEM" << "GRUPPENDOKUMENT" << "GroupSystemEntryDocument"
                                        << "GroupSystemEntryDocument";
        QTest::newRow("calculation group") << "KALKULATIONSGRUPPE" << "GRUPPENNAME" << "GroupName" << "GroupName";
        QTest::newRow("supplier address") << "LIEFERANT" << "ADRESSE" << "" << "###simplify###";
        QTest::newRow("supplier contact") << "LIEFERANT" << "ANSPRECHPARTNER" << "" << "Contact";
        QTest::newRow("address") << "ADRESSE" << "PLZ" << "" << "Zipcode";
        QTest::newRow("target shop") << "ZIELSYSTEME" << "SHOP" << "" << "Shop";
        QTest::newRow("abo format") << "ABO" << "F_ORVELOXML" << "" << "F_ORVELOXML";
        QTest::newRow("download format") << "DOWNLOAD" << "F_ORVELOXML" << "" << "F_ORVELOXML";
        QTest::newRow("attribute group") << "ATTRIBUTSGRUPPEN" << "AG_PREIS" << "" << "AG_PREIS";
        // Two element spellings may lead to one reading name: AG_PREIS and AG_PREISE both give
        // AG_PREIS.
        QTest::newRow("schema spelling of prices") << "ATTRIBUTSGRUPPEN" << "AG_PREISE" << "" << "AG_PREIS";
        QTest::newRow("schema spelling of assignments") << "ATTRIBUTSGRUPPEN" << "AG_MARTIKELGRUPPENZUO" << ""
                                                        << "AG_MARKETINGARTIKELZUO";
    }
    void lookups()
    {
        QFETCH(QString, context);
        QFETCH(QString, element);
        QFETCH(QString, writing);
        QFETCH(QString, reading);
        QCOMPARE(Orveloxml_TagMap::fieldNameForWriting(context, element), writing);
        QCOMPARE(Orveloxml_TagMap::fieldNameForElement(context, element), reading);
    }

    void readerDataDefinitions_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("dataDefId");
        QTest::newRow("article") << "ARTIKEL" << "article";
        QTest::newRow("supplier") << "LIEFERANT" << "Supplier";
        QTest::newRow("address") << "ADRESSE" << "Supplier";
        QTest::newRow("shelf price") << "VK_M_US_PREIS" << "VK_M_US_Price";
        // USPLIST has writing rows but no reader context, so it reports an empty definition id
        // just like an unknown name.
        QTest::newRow("writer only context") << "USPLIST" << "";
        QTest::newRow("unknown") << "NOPE" << "";
    }
    void readerDataDefinitions()
    {
        QFETCH(QString, context);
        QFETCH(QString, dataDefId);
        // readerContext must return a usable object even for an unknown name; its definition id is
        // then empty.
        QCOMPARE(Orveloxml_TagMap::readerContext(context).dataDefId(), dataDefId);
        // Ties the two queries together: a context exists for the reader exactly when its
        // definition id is not empty, for the contexts listed here.
        QCOMPARE(Orveloxml_TagMap::hasReaderContext(context), !dataDefId.isEmpty());
    }

    void fieldIds_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("dataDefId");
        QTest::addColumn<QString>("field"); // empty: no id
        QTest::newRow("EAN") << "ARTIKEL" << "EAN" << "article" << "EAN";
        QTest::newRow("sub-record has none") << "ARTIKEL" << "MEDIEN" << "" << "";
        QTest::newRow("nested context") << "MEDIENVERWENDUNG" << "FREITEXT" << "MedienVerwendung" << "FREITEXT";
        // BEREICH has no definition of its own name here: LAND resolves to CountryId inside
        // MedienGueltigkeit. ADRESSE works the same way with Supplier.
        QTest::newRow("wrapped child") << "BEREICH" << "LAND" << "MedienGueltigkeit" << "CountryId";
        QTest::newRow("address child") << "ADRESSE" << "ORT" << "Supplier" << "City";
        QTest::newRow("group texts none") << "GRUPPENSYSTEM" << "GRUPPENTEXTE" << "" << "";
        QTest::newRow("header flags by name only") << "ZIELSYSTEME" << "SHOP" << "" << "";
        QTest::newRow("unknown element") << "ARTIKEL" << "NOPE" << "" << "";
        QTest::newRow("unknown context") << "NOPE" << "EAN" << "" << "";
    }
    void fieldIds()
    {
        QFETCH(QString, context);
        QFETCH(QString, element);
        QFETCH(QString, dataDefId);
        QFETCH(QString, field);
        // -1 is the answer for "no id" and stays the expectation when the row leaves the field
        // empty, as for MEDIEN, which leads to a sub-record.
        int expected = -1;
        if (!field.isEmpty()) {
            // The id is taken from the loaded definition, so the test does not depend on how ids
            // are numbered.
            expected = OV_DataObjectManager::instance()->dataDef(dataDefId).fieldIdsByName().value(field, -1);
            // Without this check a misspelt field in a row would expect -1 and pass against a
            // lookup that also found nothing.
            QVERIFY2(expected >= 0, qPrintable(field));
        }
        QCOMPARE(Orveloxml_TagMap::fieldIdForElement(context, element), expected);
    }

    // Every value element of the reader table names a field of its context's definition.
    void readerFieldsExist()
    {
        // The contexts are listed by hand, so a new reader context is checked here once its name
        // is added. Target-system and attribute-group contexts are not in the list, as their names
        // are no fields.
        const QStringList contexts{"ARTIKEL", "MEDIEN", "MEDIENVERWENDUNG", "MEDIENGUELTIGKEIT", "BEREICH",
                                   "MEDIENDETAILS", "MEDIENTEXTE", "ARTIKELTEXTE", "SCHLUESSELWORTE", "EK_PREIS",
                                   "VK_PREIS", "VK_M_US_PREIS", "PREISSTAFFEL", "PREISSTUFE", "KLASSIFIKATION",
                                   "MERKMALE", "MERKMALSWERTE", "MASSE", "GRUPPENSYSTEM", "STAFFELGRUPPE",
                                   "LIEFERANT", "ADRESSE", "USP", "cmf"};
        OV_DataObjectManager *m = OV_DataObjectManager::instance();
        QStringList missing;
        for (const QString &context : contexts) {
            const Orveloxml_TagMapContext c = Orveloxml_TagMap::readerContext(context);
            // A missing definition ends the test at once, since there is nothing to compare fields
            // with; missing fields are collected and reported together at the end.
            QVERIFY2(m->hasDataDef(c.dataDefId()), qPrintable(context));
            const OV_DataDef def = m->dataDef(c.dataDefId());
            for (auto it = c.entries().cbegin(); it != c.entries().cend(); ++it) {
                const QString field = it.value().fieldName();
                // Three kinds of entry name no field: elements that open a reader context
                // themselves, wrappers carrying the marker, and entries whose name is a data
                // definition, meaning a sub-record.
                if (Orveloxml_TagMap::hasReaderContext(it.key()) || field == Orveloxml_TagMap::simplifyMarker()
                    || m->hasDataDef(field))
                    continue;
                // The media item holds its languages itself; its built-in definition has no such field.
                // The article's language element has no column to go to: the reader drops it.
                const QString path = context + "/" + it.key();
                if (!def.fieldIdsByName().contains(field) && path != "MEDIEN/MEDIENSPRACHE" && path != "ARTIKEL/SPRACHE")
                    missing << context + "/" + it.key() + " -> " + field;
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    }

    // List comparison respects order, so these rows fix the sequence of the children as well as
    // their names.
    void childElements_data()
    {
        QTest::addColumn<QString>("container");
        QTest::addColumn<QStringList>("children");
        QTest::newRow("scale") << "PREISSTAFFEL" << QStringList{"KENNZEICHEN", "UNTERGRENZE", "PROZENTUAL", "MONETAER"};
        QTest::newRow("purchase price")
            << "EK_PREIS" << QStringList{"LAND", "GUELTIGKEITSBEGINN", "UMSATZSTEUER", "WAEHRUNG", "PREIS",
                                         "PREISBASIS", "MASSEINHEIT", "PREISSTUFE", "PREISSTAFFEL"};
        // Differs from the purchase price by UNTERGRENZE, which sits between MASSEINHEIT and
        // PREISSTUFE: ten children against nine.
        QTest::newRow("sales price")
            << "VK_PREIS" << QStringList{"LAND", "GUELTIGKEITSBEGINN", "UMSATZSTEUER", "WAEHRUNG", "PREIS",
                                         "PREISBASIS", "MASSEINHEIT", "UNTERGRENZE", "PREISSTUFE", "PREISSTAFFEL"};
        QTest::newRow("validity") << "MEDIENGUELTIGKEIT" << QStringList{"BEREICH"};
        QTest::newRow("unknown") << "NOPE" << QStringList();
    }
    void childElements()
    {
        QFETCH(QString, container);
        QFETCH(QStringList, children);
        QCOMPARE(Orveloxml_TagMap::childElements(container), children);
    }

    void articleChildren()
    {
        // Bound by reference on purpose: the last check compares addresses, and a local copy would
        // never match.
        const QStringList &children = Orveloxml_TagMap::childElements(QStringLiteral("ARTIKEL"));
        QCOMPARE(children.size(), 125);
        QCOMPARE(children.first(), QStringLiteral("EAN"));
        QCOMPARE(children.at(1), QStringLiteral("KORREKTUR"));
        QCOMPARE(children.last(), QStringLiteral("SPRACHE"));
        // The set drops duplicates, so 125 entries here as well as in the list prove that no
        // element appears twice. Adding an article element means raising both numbers.
        QCOMPARE(QSet<QString>(children.cbegin(), children.cend()).size(), 125);
        // The same prebuilt list every time.
        QCOMPARE(&Orveloxml_TagMap::childElements(QStringLiteral("ARTIKEL")), &children);
    }

    void listElements_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QStringList>("children");
        QTest::newRow("USPLIST") << "USPLIST" << QStringList{"USP"};
        QTest::newRow("USP") << "USP" << QStringList();
        QTest::newRow("MEDIEN") << "MEDIEN" << QStringList();
    }
    void listElements()
    {
        QFETCH(QString, element);
        QFETCH(QStringList, children);
        // The expected flag is derived from the children, so both functions have to agree: USPLIST
        // is a list with the child USP, while USP and MEDIEN are none and return an empty list.
        QCOMPARE(Orveloxml_TagMap::isListElement(element), !children.isEmpty());
        QCOMPARE(Orveloxml_TagMap::listChildren(element), children);
    }

    // The count depends on context and field together. MASSWERT has 3 decimals under MASSE but
    // falls back to 2 under MEDIEN, and URA_BETRAG shows the same fallback within ARTIKEL.
    void decimals_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("decimals");
        QTest::newRow("MASSWERT") << "MASSE" << "MASSWERT" << 3;
        QTest::newRow("FUELLMENGE") << "ARTIKEL" << "FUELLMENGE" << 3;
        QTest::newRow("other field") << "ARTIKEL" << "URA_BETRAG" << 2;
        QTest::newRow("other context") << "MEDIEN" << "MASSWERT" << 2;
    }
    void decimals()
    {
        QFETCH(QString, context);
        QFETCH(QString, field);
        QFETCH(int, decimals);
        QCOMPARE(Orveloxml_TagMap::decimals(context, field), decimals);
    }
};

IV_TEST_CLASS(TestTagMapTables)
#include "tst_tagmap_tables.moc"
