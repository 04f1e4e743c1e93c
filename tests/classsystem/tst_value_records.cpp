// The dictionary records' display text and the attribute value model's
// texts, without a database.

#include "TestMain.h"

#include "classsystem/OV_ClassificationAttributeValueModel.h"
#include "classsystem/OV_EClassDefVersionModel.h"
#include "core/items/OV_ClassSystemClass.h"
#include "core/items/OV_ClassSystemProperty.h"
#include "core/items/OV_ClassSystemValue.h"

#include <QTest>

// Checks texts that are composed on reading, using objects built in memory. Records answer field
// 356 with code, separator and name; the attribute value model builds the same form by column and
// role, and codeFromText() takes such a text apart again. The remaining tests cover copies that
// separate on the first write and the columns of the version model. No test leaves state for
// another.
class TestValueRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void displayText_data()
    {
        // Code and name are variants so that a row can leave one unset, which differs from an
        // empty text.
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("both") << QVariant(QStringLiteral("ABC123")) << QVariant(QStringLiteral("steel"))
                              << "ABC123 - steel";
        // The separator stays when a part is missing, so the text ends in a blank here and is just
        // " - " when both are unset.
        QTest::newRow("no name") << QVariant(QStringLiteral("ABC123")) << QVariant() << "ABC123 - ";
        QTest::newRow("neither") << QVariant() << QVariant() << " - ";
        QTest::newRow("umlaut and emoji") << QVariant(QStringLiteral("0173-1#07-ÄÖÜ")) << QVariant(QStringLiteral("Stahl 🔩"))
                                          << "0173-1#07-ÄÖÜ - Stahl 🔩";
    }
    void displayText()
    {
        QFETCH(QVariant, code);
        QFETCH(QVariant, name);
        QFETCH(QString, shown);
        OV_ClassSystemValue value;
        OV_ClassSystemProperty property;
        // Value and property keep code and name under the same numbers, 10309 and 10311. Both are
        // reached through OrveloItem pointers, so field 356 must be composed for a caller that
        // knows only the base type.
        for (OrveloItem *record : QList<OrveloItem *> {&value, &property}) {
            record->setValue(10309, code);
            record->setValue(10311, name);
            QCOMPARE(record->value(356).toString(), shown);
            // The fields themselves stay as stored.
            QCOMPARE(record->value(10309), code);
            QCOMPARE(record->value(10311), name);
        }
        // A class keeps its code and name in 10310 and 10312.
        OV_ClassSystemClass cls;
        cls.setValue(10310, code);
        cls.setValue(10312, name);
        QCOMPARE(cls.value(356).toString(), shown);
        QCOMPARE(cls.value(10310), code);
        QCOMPARE(cls.value(10312), name);
    }

    // Only the copy is written, and its name alone. The source must keep "Pumpe", and the copy
    // must still have the code it took over.
    void classCopiesShareUntilWritten()
    {
        OV_ClassSystemClass first;
        first.setValue(10310, QStringLiteral("27-01-01-01"));
        first.setValue(10312, QStringLiteral("Pumpe"));
        OV_ClassSystemClass copy(first);
        QVERIFY(copy.isSharedWith(first));
        copy.setValue(10312, QStringLiteral("Kreiselpumpe"));
        QCOMPARE(first.value(356).toString(), QStringLiteral("27-01-01-01 - Pumpe"));
        QCOMPARE(copy.value(356).toString(), QStringLiteral("27-01-01-01 - Kreiselpumpe"));
    }

    // The columns do not follow the order in which the fields are set: the id is set first and
    // shown second.
    void versionModelShowsNameThenId()
    {
        OV_EClassDefVersionModel model;
        OV_EClassDefVersion version;
        const QUuid id = QUuid::createUuid();
        version.setValue(OV_EClassDefVersion::FieldId, id);
        version.setValue(OV_EClassDefVersion::FieldVersion, QStringLiteral("ECLASS 13.0"));
        model.setItems({version});
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("ECLASS 13.0"));
        QCOMPARE(model.index(0, 1).data().toUuid(), id);
    }

    void codeFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::newRow("display text") << "WAA001 - red" << "WAA001";
        // The cut is made at the first hyphen, not at the separator with its blanks, so only
        // "0173" is left of this text.
        QTest::newRow("code with a hyphen") << "0173-1#07-WAA001 - red" << "0173";
        // Blanks are trimmed only where there is a hyphen to cut at. Without one the text comes
        // back unchanged; compare the next row.
        QTest::newRow("no hyphen keeps blanks") << "  WAA001 " << "  WAA001 ";
        QTest::newRow("blanks before the hyphen") << "  A1  -x" << "A1";
        QTest::newRow("empty") << "" << "";
    }
    void codeFromText()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QCOMPARE(OV_ClassificationAttributeValueModel::codeFromText(text), code);
    }

    // The checks tell the arguments of make() apart: WAA001 returns through role 10308, C1 is the
    // code, "rot" the translation in column 2 and "red" the text in column 1.
    void modelTexts()
    {
        OV_ClassificationAttributeValueModel model;
        const OV_ClassificationAttributeValue red = OV_ClassificationAttributeValue::make(
            QStringLiteral("WAA001"), QStringLiteral("C1"), QStringLiteral("rot"), QStringLiteral("red"));
        const OV_ClassificationAttributeValue bare = OV_ClassificationAttributeValue::make(
            QStringLiteral("WAA002"), QStringLiteral("C2"), QString(), QStringLiteral("blue"));
        model.setValues({red, bare}, {{QStringLiteral("C1"), red}, {QStringLiteral("C2"), bare}});
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 3);
        // Without a translation column 0 shows the code and the separator.
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("C2 - "));
        // The edit role gives the code alone, without the separator that the display text keeps.
        QCOMPARE(model.index(1, 0).data(Qt::EditRole).toString(), QStringLiteral("C2"));
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("C1 - red"));
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("rot"));
        QCOMPARE(model.index(0, 0).data(10309).toString(), QStringLiteral("C1 - rot"));
        QCOMPARE(model.index(0, 0).data(10308).toString(), QStringLiteral("WAA001"));
        QCOMPARE(model.valueText(QStringLiteral("C2")), QStringLiteral("C2 - blue"));
        // A code that is not among the values comes back as it was given, without a separator.
        QCOMPARE(model.valueText(QStringLiteral("C9")), QStringLiteral("C9"));
        QVERIFY(model.hasCode(QStringLiteral("C1")));
        QCOMPARE(model.valueCount(), 2);
    }
};

IV_TEST_CLASS(TestValueRecords)
#include "tst_value_records.moc"
