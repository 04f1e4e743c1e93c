/*
 * Exercises two value types of the import, error records and column definitions, by writing
 * through one access path and reading back through another. Error records are filled by numeric
 * key or by setter, and one id can be written under one key and read under a neighbouring one.
 * Column definitions travel through JSON text and back, where a target field that was never set
 * must stay distinct from an empty one. Both types are also copied and changed, to show that the
 * source object keeps its values. The slots build their own objects and share no state, so their
 * order does not matter.
 */
#include "TestMain.h"

#include "core/items/OV_ImportError.h"
#include "import/OV_ImportColumnDef.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestImportTypes : public QObject
{
    Q_OBJECT

private slots:
    void errorDefaults()
    {
        const OV_ImportError error;
        // An invalid QVariant turns into 0, so -1 shows that these keys really hold a default.
        for (int key : {364, 365, 366})
            QCOMPARE(error.value(key).toInt(), -1);
        // isEmpty() also holds for an invalid variant, so this does not tell an empty text from an
        // absent one.
        for (int key : {356, 357, 358, 359, 368, 369})
            QVERIFY(error.value(key).toString().isEmpty());
        QVERIFY(error.value(360).toUuid().isNull());
        QVERIFY(error.value(362).toUuid().isNull());
        QCOMPARE(error.value(367).toBool(), false);
        // 361 and 363 give nothing back on reading; errorIds() writes through them and reads the
        // id under 360 and 362.
        QVERIFY(!error.value(361).isValid());
        QVERIFY(!error.value(363).isValid());
        QVERIFY(!error.value(400).isValid());
        QCOMPARE(error.code(), 0);
        QCOMPARE(OV_ImportError(QStringLiteral("m"), 15, QStringLiteral("4006381333931")).ean(),
                 QStringLiteral("4006381333931"));
    }

    // Binary ids as a database column delivers them and QUuid variants.
    void errorIds_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("readKey");
        QTest::addColumn<bool>("binary");
        QTest::newRow("360 binary") << 360 << 360 << true;
        QTest::newRow("360 uuid") << 360 << 360 << false;
        // Written under 361, the id must appear under 360; the last row does the same with 363 and
        // 362.
        QTest::newRow("361 uuid") << 361 << 360 << false;
        QTest::newRow("362 binary") << 362 << 362 << true;
        QTest::newRow("363 uuid") << 363 << 362 << false;
    }
    void errorIds()
    {
        QFETCH(int, key);
        QFETCH(int, readKey);
        QFETCH(bool, binary);
        const QUuid id = QUuid::createUuid();
        OV_ImportError error;
        // A binary row passes the 16 raw bytes of the id, not its text form, and must still read
        // back as the same QUuid.
        QVERIFY(error.setValue(key, binary ? QVariant(id.toRfc4122()) : QVariant::fromValue(id)));
        QCOMPARE(error.value(readKey).toUuid(), id);
    }

    void errorCopyOnWrite()
    {
        OV_ImportError a(QStringLiteral("Invalid EAN: 123"), 0, QStringLiteral("123"));
        a.setLineNumber(7);
        // Copied after the line number is set, so b must keep the 7 while its later file name
        // stays out of a.
        OV_ImportError b = a;
        QCOMPARE(b, a);
        b.setValue(OV_ImportError::FieldFileName, QStringLiteral("\u0141u\u017eica \U0001F98A.csv"));
        QVERIFY(a.fileName().isEmpty());
        QCOMPARE(b.lineNumber(), 7);
        QVERIFY(a != b);
        // An unknown key is accepted here, whereas a column definition returns false for one, see
        // columnDefIds().
        QVERIFY(OV_ImportError().setValue(999, 1));
    }

    void columnDefJson_data()
    {
        QTest::addColumn<bool>("targetSet");
        QTest::addColumn<QString>("target");
        QTest::newRow("target never set") << false << QString();
        // Passes a null string to the setter: the call itself counts as setting the field, so the
        // key must be written and come back non-null.
        QTest::newRow("target set empty") << true << QString();
        QTest::newRow("target set") << true << QStringLiteral("EAN");
    }
    void columnDefJson()
    {
        QFETCH(bool, targetSet);
        QFETCH(QString, target);
        OV_ImportColumnDef column;
        column.setName(QStringLiteral("Fr\u00e2ske \U0001F98A"));
        column.setPosition(3);
        column.setFixedLength(13);
        column.setFormat(QStringLiteral(","));
        column.setMappingId(QUuid::createUuid());
        column.setConstraintId(QUuid::createUuid());
        column.setConstValue(QStringLiteral("k"));
        column.setIgnoreRowIfEmpty(true);
        column.addSampleEntry(QStringLiteral("4006381333931"));
        // U+0001 may not stand raw in a JSON string, so this entry survives only if it is escaped
        // and unescaped on the way.
        column.addSampleEntry(QStringLiteral("a\u0001b"));
        if (targetSet)
            column.setTargetField(target);

        QJsonObject json;
        column.writeJson(json);
        QCOMPARE(json.contains(QStringLiteral("targetField")), targetSet);
        QVERIFY(!json.contains(QStringLiteral("constValueDesc")));
        // Going through the text form, not just the object, covers escaping and number conversion
        // as well.
        const QJsonObject back = QJsonDocument::fromJson(QJsonDocument(json).toJson()).object();
        const QList<OV_ImportColumnDef> read = OV_ImportColumnDef::listFromJson(QJsonArray{back});
        QCOMPARE(read.size(), 1);
        const OV_ImportColumnDef &r = read.at(0);
        QCOMPARE(r.id(), column.id());
        QCOMPARE(r.name(), column.name());
        QCOMPARE(r.position(), 3);
        QCOMPARE(r.fixedLength(), 13);
        QCOMPARE(r.format(), column.format());
        QCOMPARE(r.mappingId(), column.mappingId());
        QCOMPARE(r.constraintId(), column.constraintId());
        QCOMPARE(r.constValue(), column.constValue());
        QCOMPARE(r.ignoreRowIfEmpty(), true);
        QCOMPARE(r.ignoreEmptyFields(), false);
        QCOMPARE(r.sampleEntries(), column.sampleEntries());
        // QString compares null and empty as equal, so only isNull() separates "never set" from
        // "set empty"; the next comparison would pass for both.
        QCOMPARE(r.targetField().isNull(), !targetSet);
        QCOMPARE(r.targetField(), targetSet ? target : QString());
    }

    void columnDefIds()
    {
        const QJsonObject noId{{"colName", "x"}};
        OV_ImportColumnDef a;
        OV_ImportColumnDef b;
        // JSON without an id must give each object a fresh one; two reads of the same input
        // therefore differ.
        a.readJson(noId);
        b.readJson(noId);
        QVERIFY(!a.id().isNull());
        QVERIFY(a.id() != b.id());
        QVERIFY(a.setValue(OV_ImportColumnDef::FieldPosition, 0));
        QCOMPARE(a.position(), 0);
        QVERIFY(!a.setValue(361, 1));
        QVERIFY(!a.value(361).isValid());
        OV_ImportColumnDef copy = a;
        copy.setName(QStringLiteral("y"));
        QCOMPARE(a.name(), QStringLiteral("x"));
    }
};

IV_TEST_CLASS(TestImportTypes)
#include "tst_importtypes.moc"
