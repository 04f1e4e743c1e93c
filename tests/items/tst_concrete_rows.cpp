/*
 * Checks what the row classes accept, convert, refuse and share when their fields are written by
 * number, by name or through typed setters. Several checks are table driven: a _data slot fills
 * the columns and rows, and Qt Test then runs the slot of the same name once per row, writing a
 * value and reading it back. The ECLASS tables give the row class as text, which a factory turns
 * into a new object handled through its base class. The other slots check sequences of steps, such
 * as a copy parting from its source or default rows sharing a record until the first write. Cases
 * build their own rows, so no slot needs another to have run first.
 */
#include "TestMain.h"

#include "core/items/OV_EClassDef.h"
#include "core/items/OV_EClassDefAttribute.h"
#include "core/items/OV_EClassDefAttributeText.h"
#include "core/items/OV_EClassDefAttributeValue.h"
#include "core/items/OV_EClassDefAttributeValueText.h"
#include "core/items/OV_EClassDefText.h"
#include "core/items/Orvelo_MedienSprache.h"
#include "core/items/Orvelo_Mediengueltigkeit.h"
#include "core/items/Orvelo_Bereich.h"

#include <QDateTime>
#include <QTest>
#include <QUuid>

#include <memory>

// Row items with a record of their own: media language and validity rows,
// the area record and the ECLASS definition rows.
class TestConcreteRows : public QObject
{
    Q_OBJECT

    // Makes each ECLASS row class usable from one table of cases.
    static std::unique_ptr<OrveloItem> eclassRow(const QString &kind)
    {
        // The kinds are compared in turn, and any string not matched, "valueText" among them, ends
        // in the last return. A new kind needs its own branch above that return, or its cases
        // would run against the value text row.
        if (kind == QLatin1String("class"))
            return std::make_unique<OV_EClassDef>();
        if (kind == QLatin1String("classText")) {
            // Only ever made as a copy.
            static const OV_EClassDefText prototype;
            // The prototype is built once, on the first call, and is const, so a case writes to
            // the object copied from it and not to the prototype itself.
            return std::make_unique<OV_EClassDefText>(prototype);
        }
        if (kind == QLatin1String("attribute"))
            return std::make_unique<OV_EClassDefAttribute>();
        if (kind == QLatin1String("attributeText"))
            return std::make_unique<OV_EClassDefAttributeText>();
        if (kind == QLatin1String("value"))
            return std::make_unique<OV_EClassDefAttributeValue>();
        return std::make_unique<OV_EClassDefAttributeValueText>();
    }

private Q_SLOTS:
    // ---- media language row ----
    void languageRowFields_data()
    {
        // Qt Test insists that a streamed value has exactly the type of its column, which is why
        // the table wraps values in QVariant. The last column is also read for refused writes, so
        // it must be filled in for those too.
        QTest::addColumn<int>("fieldId");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QVariant>("expected");
        const QUuid u = QUuid::createUuid();
        QTest::newRow("article id as bytes") << 356 << QVariant(u.toRfc4122()) << true << QVariant(u);
        // Being accepted says only that the field number is known. Field 356 takes the id as
        // bytes; the text form still returns true but reads back as a null id.
        QTest::newRow("article id as text") << 356 << QVariant(u.toString()) << true << QVariant(QUuid());
        QTest::newRow("media sequence") << 357 << QVariant("3") << true << QVariant(3);
        QTest::newRow("language") << 358 << QVariant(234) << true << QVariant(234);
        // A number without a field reads back as a valid QVariant holding false, so isValid()
        // can't be used on this row to detect a wrong number.
        QTest::newRow("outside 359") << 359 << QVariant(1) << false << QVariant(false);
        QTest::newRow("outside 0") << 0 << QVariant(1) << false << QVariant(false);
    }
    void languageRowFields()
    {
        QFETCH(int, fieldId);
        QFETCH(QVariant, written);
        QFETCH(bool, accepted);
        QFETCH(QVariant, expected);
        Orvelo_MedienSprache row;
        QCOMPARE(row.setValue(fieldId, written), accepted);
        QCOMPARE(row.value(fieldId), expected);
        // Even after an accepted write values() stays empty, because the field lives in the row's
        // own record. Code that walks values() sees nothing of this row.
        QVERIFY(row.values().isEmpty());
    }

    // By name the row knows a single field. "Sprache" leads to the same storage as number 358,
    // while "ArticleId" is refused, although an article id can be written by number through 356.
    void languageRowNames()
    {
        Orvelo_MedienSprache row;
        QVERIFY(row.setValue(QStringLiteral("Sprache"), 77));
        QCOMPARE(row.value(QStringLiteral("Sprache")), QVariant(77));
        QCOMPARE(row.value(358), QVariant(77));
        QVERIFY(!row.setValue(QStringLiteral("ArticleId"), QUuid::createUuid()));
        QCOMPARE(row.value(QStringLiteral("ArticleId")), QVariant(false));
        QCOMPARE(row.fieldNames(), QStringList{"Sprache"});
        // The outer parentheses keep the preprocessor from taking the commas inside the type and
        // the braces as separators of macro arguments.
        QCOMPARE(row.fieldIdsByName(), (QHash<QString, int>{{"Sprache", 358}}));
        QCOMPARE(Orvelo_MedienSprache::idTable().value(358), QStringLiteral("Sprache"));
    }

    // New rows of one class point to a common default record, and the first write has to give the
    // writing row a record of its own. If it didn't, the 5 written to one row would turn up in
    // rows created later.
    void defaultRowsShareOneRecord()
    {
        Orvelo_MedienSprache a;
        const Orvelo_MedienSprache b;
        QVERIFY(a.sharesRecordWith(b));
        a.setValue(358, 5);
        QVERIFY(!a.sharesRecordWith(b));
        // A row created after the write must still read 0, which shows that the common default
        // record itself was not changed.
        QCOMPARE(Orvelo_MedienSprache().value(358), QVariant(0));

        Orvelo_Mediengueltigkeit c;
        const Orvelo_Mediengueltigkeit d;
        QVERIFY(c.sharesRecordWith(d));
        // The typed setter has to part from the shared record just as setValue() does, so it is
        // checked separately.
        c.setSequence(2);
        QVERIFY(!c.sharesRecordWith(d));
        QCOMPARE(Orvelo_Mediengueltigkeit().sequence(), 0);
    }

    // ---- media validity row ----
    void validityRowFields_data()
    {
        QTest::addColumn<int>("fieldId");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<bool>("accepted");
        // One expected id is enough for both id fields, since the test reads fields 0 and 1 after
        // every write and they must agree.
        QTest::addColumn<QUuid>("expectedId");
        const QUuid u = QUuid::createUuid();
        QTest::newRow("id 0 from bytes") << 0 << QVariant(u.toRfc4122()) << true << u;
        QTest::newRow("id 0 from QUuid") << 0 << QVariant(u) << true << u;
        // Fields 0 and 1 give access to the same id but differ in what they parse: text written to
        // 0 leaves a null id, while the same text written to 1 is understood.
        QTest::newRow("id 0 from text") << 0 << QVariant(u.toString()) << true << QUuid();
        QTest::newRow("id 1 from QUuid") << 1 << QVariant(u) << true << u;
        QTest::newRow("id 1 from text") << 1 << QVariant(u.toString()) << true << u;
        // The refused write must leave the row as it was, so the id expected here is that of a new
        // row, a null one.
        QTest::newRow("area is refused") << 4 << QVariant("DE") << false << QUuid();
    }
    void validityRowFields()
    {
        QFETCH(int, fieldId);
        QFETCH(QVariant, written);
        QFETCH(bool, accepted);
        QFETCH(QUuid, expectedId);
        Orvelo_Mediengueltigkeit row;
        QCOMPARE(row.setValue(fieldId, written), accepted);
        QCOMPARE(row.value(1).toUuid(), expectedId);
        // toUuid() also converts from bytes and text, so the comparison above would pass for those
        // as well. This line makes sure that field 1 really holds a QUuid.
        QCOMPARE(row.value(1).typeId(), int(QMetaType::QUuid));
        // Field 0 gives the id as 16 bytes. For a null id these are 16 zero bytes and not an empty
        // array.
        QCOMPARE(row.value(0), QVariant(expectedId.toRfc4122()));
        QCOMPARE(row.value(5), QVariant(false));
        QCOMPARE(row.value(QStringLiteral("NOPE")), QVariant(false));
    }

    // The area can't be set through field 4; it is changed through the child item that children()
    // returns. That write must reach this row and no other, so the child may not belong to a
    // record still shared with the copy taken before.
    void validityRowArea()
    {
        Orvelo_Mediengueltigkeit row;
        row.setValue(2, 4);
        const Orvelo_Mediengueltigkeit before = row;
        QVERIFY(row.children(QStringLiteral("LAND")).isEmpty());
        const QList<OrveloItem *> areas = row.children(QStringLiteral("BEREICH"));
        QCOMPARE(areas.size(), 1);
        // The pointer leads into the row itself, as the reads below show, so the test writes
        // through it and doesn't delete it.
        QVERIFY(areas.first()->setValue(QStringLiteral("LAND"), QStringLiteral("DE")));

        const QVariant area = row.value(Orvelo_Mediengueltigkeit::FieldBereich);
        // value<Orvelo_Bereich>() would give a default area if the variant held another type, so
        // the stored type is checked by name first.
        QCOMPARE(area.metaType().name(), QByteArray("Orvelo_Bereich"));
        QCOMPARE(area.value<Orvelo_Bereich>().value(QStringLiteral("LAND")), QVariant(QStringLiteral("DE")));
        QCOMPARE(row.value(QStringLiteral("BEREICH")).value<Orvelo_Bereich>().value(0), QVariant("DE"));
        // The row it was copied from keeps its own area.
        QVERIFY(!before.value(4).value<Orvelo_Bereich>().value(0).isValid());
        // Field 2 was set before the copy was taken, so the copy has the 4 as well and differs
        // only in the area.
        QCOMPARE(before.value(2), QVariant(4));
        QCOMPARE(row.fieldNames(), QStringList{"BEREICH"});
    }

    // The sequence can be read through sequence() and through field 3, and both must show the same
    // number. The copy goes from 3 to 7 while its source stays at 3.
    void validityRowSequence()
    {
        Orvelo_Mediengueltigkeit row;
        row.setSequence(3);
        Orvelo_Mediengueltigkeit copy = row;
        copy.setSequence(7);
        QCOMPARE(copy.sequence(), 7);
        QCOMPARE(copy.value(3), QVariant(7));
        QCOMPARE(row.sequence(), 3);
    }

    // ---- area record ----
    void area()
    {
        Orvelo_Bereich a;
        // A known field without a value reads back as an invalid QVariant, while an unknown field
        // gives a valid false, as checked at the end of this slot. Here isValid() does tell the
        // two apart.
        QVERIFY(!a.value(0).isValid());
        QVERIFY(!a.value(QStringLiteral("LAND")).isValid());
        QVERIFY(a.setValue(QStringLiteral("LAND"), QStringLiteral("DE")));
        // The copy is taken between the two writes, so it must keep DE while the source goes on to
        // FR.
        const Orvelo_Bereich copy = a;
        QVERIFY(a.setValue(0, QStringLiteral("FR")));
        QCOMPARE(a.value(0), QVariant(QStringLiteral("FR")));
        QCOMPARE(copy.value(0), QVariant(QStringLiteral("DE")));
        // The field is stored as text, so the number 5 is accepted and comes back as the string
        // "5".
        QVERIFY(a.setValue(0, 5));
        QCOMPARE(a.value(0), QVariant(QStringLiteral("5")));
        QVERIFY(!a.setValue(1, QStringLiteral("x")));
        QCOMPARE(a.value(1), QVariant(false));
        QCOMPARE(a.value(QStringLiteral("NOPE")), QVariant(false));
        QCOMPARE(a.fieldNames(), QStringList{"LAND"});
    }

    // ---- ECLASS rows ----
    void eclassFields_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("fieldId");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QVariant>("expected");
        const QUuid u = QUuid::createUuid();
        const QDateTime t(QDate(2020, 2, 3), QTime(4, 5, 6));
        QTest::newRow("class id") << "class" << 359 << QVariant(u.toRfc4122()) << true << QVariant(u);
        // Field 365 gives bytes whichever of the two forms was written, whereas field 359 of the
        // same row turns bytes into a QUuid.
        QTest::newRow("class version as QUuid") << "class" << 365 << QVariant(u) << true << QVariant(u.toRfc4122());
        QTest::newRow("class version as bytes") << "class" << 365 << QVariant(u.toRfc4122()) << true
                                                << QVariant(u.toRfc4122());
        QTest::newRow("class level") << "class" << 361 << QVariant("2") << true << QVariant(2);
        QTest::newRow("class date") << "class" << 364 << QVariant(t) << true << QVariant(t);
        QTest::newRow("class IRDI") << "class" << 358 << QVariant("0173-1#01") << true << QVariant("0173-1#01");
        // The class row answers true for a number it has no field for, on writing and on reading,
        // and the "x" is not returned. The other kinds refuse such numbers and read back an
        // invalid QVariant.
        QTest::newRow("class unknown id") << "class" << 356 << QVariant("x") << true << QVariant(true);
        // Number 358 takes a QUuid and gives bytes, and 359 does the reverse, so neither read
        // hands back the form that was written.
        QTest::newRow("class text first id") << "classText" << 358 << QVariant(u) << true << QVariant(u.toRfc4122());
        QTest::newRow("class text first id 359") << "classText" << 359 << QVariant(u.toRfc4122()) << true
                                                 << QVariant(u);
        QTest::newRow("class text second id") << "classText" << 361 << QVariant(u) << true << QVariant(u);
        QTest::newRow("class text text") << "classText" << 363 << QVariant("t") << true << QVariant("t");
        QTest::newRow("class text unknown") << "classText" << 364 << QVariant("t") << false << QVariant();
        QTest::newRow("attribute id") << "attribute" << 358 << QVariant(u) << true << QVariant(u);
        QTest::newRow("attribute valency") << "attribute" << 366 << QVariant(10) << true << QVariant(10);
        QTest::newRow("attribute data type") << "attribute" << 367 << QVariant(6) << true << QVariant(6);
        QTest::newRow("attribute measure") << "attribute" << 368 << QVariant("true") << true << QVariant(true);
        QTest::newRow("attribute unit") << "attribute" << 363 << QVariant("mm") << true << QVariant("mm");
        QTest::newRow("attribute max length") << "attribute" << 371 << QVariant(80) << true << QVariant(80);
        QTest::newRow("attribute 356") << "attribute" << 356 << QVariant("x") << false << QVariant();
        QTest::newRow("attribute 372") << "attribute" << 372 << QVariant(1) << false << QVariant();
        QTest::newRow("attribute text alias") << "attributeText" << 367 << QVariant("a2") << true << QVariant("a2");
        QTest::newRow("attribute text language") << "attributeText" << 360 << QVariant("234") << true
                                                 << QVariant(234);
        QTest::newRow("attribute text 368") << "attributeText" << 368 << QVariant("x") << false << QVariant();
        QTest::newRow("value IRDI") << "value" << 362 << QVariant("0173-1#07") << true << QVariant("0173-1#07");
        QTest::newRow("value 363") << "value" << 363 << QVariant("x") << false << QVariant();
        QTest::newRow("value text value id") << "valueText" << 359 << QVariant(u) << true << QVariant(u);
        QTest::newRow("value text reference") << "valueText" << 364 << QVariant("r") << true << QVariant("r");
        QTest::newRow("value text 365") << "valueText" << 365 << QVariant("x") << false << QVariant();
    }
    void eclassFields()
    {
        QFETCH(QString, kind);
        QFETCH(int, fieldId);
        QFETCH(QVariant, written);
        QFETCH(bool, accepted);
        QFETCH(QVariant, expected);
        // The row is used and destroyed through a base pointer, so setValue(), value() and the
        // destructor must be virtual in OrveloItem for the derived class to be tested.
        std::unique_ptr<OrveloItem> row = eclassRow(kind);
        QCOMPARE(row->setValue(fieldId, written), accepted);
        const QVariant read = row->value(fieldId);
        // The type is compared first because QVariant can treat numbers of different types as
        // equal, such as an int 2 and a 64-bit 2. Without this line a field that changed its
        // number type could go unnoticed.
        QCOMPARE(read.typeId(), expected.typeId());
        QCOMPARE(read, expected);
        // The record alone holds the values.
        QVERIFY(row->values().isEmpty());
        QVERIFY(row->originalValues().isEmpty());
    }

    void eclassDefaults_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("fieldId");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("attribute version") << "attribute" << 361 << QVariant(1);
        QTest::newRow("attribute data type") << "attribute" << 367 << QVariant(0);
        QTest::newRow("attribute measure") << "attribute" << 368 << QVariant(false);
        // The limits start at -1 and not at 0, so a row in which 0 was written can be told from a
        // new one.
        QTest::newRow("attribute digits before") << "attribute" << 369 << QVariant(-1);
        QTest::newRow("attribute digits after") << "attribute" << 370 << QVariant(-1);
        QTest::newRow("attribute max length") << "attribute" << 371 << QVariant(-1);
        QTest::newRow("value version") << "value" << 361 << QVariant(1);
        QTest::newRow("class version") << "class" << 365 << QVariant(QUuid().toRfc4122());
        QTest::newRow("value text id") << "valueText" << 358 << QVariant(QUuid());
    }
    void eclassDefaults()
    {
        QFETCH(QString, kind);
        QFETCH(int, fieldId);
        QFETCH(QVariant, expected);
        // The temporary row lives until the end of the full expression, so its value can be read
        // and compared without keeping the row in a variable.
        QCOMPARE(eclassRow(kind)->value(fieldId), expected);
    }

    void eclassCopies()
    {
        OV_EClassDefAttribute a;
        a.setValue(OV_EClassDefAttribute::FieldIdentifier, QStringLiteral("AAA001"));
        a.setState(OrveloItem::StateModified);
        OV_EClassDefAttribute copy = a;
        // Copying an attribute row takes over the record but not the item state: the source is
        // modified, the copy starts as unchanged. The class row below behaves differently and
        // keeps the state.
        QCOMPARE(copy.state(), int(OrveloItem::StateUnchanged));
        QCOMPARE(copy.value(360), QVariant(QStringLiteral("AAA001")));
        copy.setValue(360, QStringLiteral("BBB002"));
        QCOMPARE(a.value(360), QVariant(QStringLiteral("AAA001")));

        // A class row copies its item part as well.
        OV_EClassDef c;
        c.setState(OrveloItem::StateModified);
        c.setValue(OV_EClassDef::FieldCodedName, QStringLiteral("c"));
        OV_EClassDef classCopy = c;
        QCOMPARE(classCopy.state(), int(OrveloItem::StateModified));
        classCopy.setValue(OV_EClassDef::FieldCodedName, QStringLiteral("d"));
        QCOMPARE(c.value(OV_EClassDef::FieldCodedName), QVariant(QStringLiteral("c")));
    }

    // Codes and names are looked up in both directions, as the two tables have to agree: STRING
    // gives 10, and 10 gives STRING again.
    void eclassCodeTables()
    {
        QCOMPARE(OV_EClassDefAttribute::valencyCodes().value(QStringLiteral("multivalent")), 10);
        QCOMPARE(OV_EClassDefAttribute::valencyCodes().value(QStringLiteral("univalent")), 20);
        QCOMPARE(OV_EClassDefAttribute::valencyCodes().value(QString()), 0);
        QCOMPARE(OV_EClassDefAttribute::valencyNames().value(20), QStringLiteral("univalent"));
        QCOMPARE(OV_EClassDefAttribute::dataTypeCodes().value(QStringLiteral("BOOLEAN")), 1);
        QCOMPARE(OV_EClassDefAttribute::dataTypeCodes().value(QStringLiteral("INTEGER")), 2);
        QCOMPARE(OV_EClassDefAttribute::dataTypeCodes().value(QStringLiteral("REAL")), 6);
        QCOMPARE(OV_EClassDefAttribute::dataTypeCodes().value(QStringLiteral("STRING")), 10);
        QCOMPARE(OV_EClassDefAttribute::dataTypeNames().value(10), QStringLiteral("STRING"));
        // The fixed size makes this test fail when a data type is added, as a reminder to check
        // its code here too.
        QCOMPARE(OV_EClassDefAttribute::dataTypeNames().size(), 4);
    }
};

IV_TEST_CLASS(TestConcreteRows)
#include "tst_concrete_rows.moc"
