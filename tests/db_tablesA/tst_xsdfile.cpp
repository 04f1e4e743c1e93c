// The row item of stored schema files: its id forms, the compressed form
// of the file and copy on write.

#include "TestMain.h"

#include "core/QtCompat.h"
#include "core/items/OV_XsdFile.h"

#include <QTest>
#include <QUuid>

class TestXsdFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs an input with whether the id must read back as null. A QUuid and its 16 RFC
    // 4122 bytes count as ids; 15 bytes and the text form do not.
    void id_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("expectNull");
        const QUuid id = QUuid::createUuid();
        QTest::newRow("uuid") << QVariant(id) << false;
        QTest::newRow("16 bytes") << QVariant(id.toRfc4122()) << false;
        QTest::newRow("15 bytes") << QVariant(id.toRfc4122().left(15)) << true;
        QTest::newRow("text form") << QVariant(id.toString()) << true;
    }
    void id()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, expectNull);
        OV_XsdFile file;
        // Setting succeeds even for a form that is no id; the null shows only when the field is
        // read.
        QVERIFY(file.setValue(OV_XsdFile::FieldId, value));
        const QUuid read = file.value(OV_XsdFile::FieldId).toUuid();
        QCOMPARE(read.isNull(), expectNull);
        // Bytes are compared, since the input is either a QUuid or already its 16-byte form.
        if (!expectNull)
            QCOMPARE(read.toRfc4122(), value.metaType().id() == QMetaType::QUuid ? value.toUuid().toRfc4122()
                                                                                 : value.toByteArray());
    }

    void compressedForm_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("schema") << QByteArray("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>").repeated(40);
    }
    void compressedForm()
    {
        QFETCH(QByteArray, file);
        OV_XsdFile stored;
        stored.setFileData(file);
        const QByteArray compressed = stored.value(OV_XsdFile::FieldFileDataCompressed).toByteArray();
        // Compared byte for byte, so the compression level is part of the stored format.
        QCOMPARE(compressed, qCompress(file, 9));
        if (file.isEmpty())
            QCOMPARE(compressed, QByteArray(4, '\0'));
        OV_XsdFile read;
        // Old content goes in first, so that the empty row proves a replacement and not just an
        // unset field.
        read.setValue(OV_XsdFile::FieldFileData, QByteArray("previous"));
        read.setValue(OV_XsdFile::FieldFileDataCompressed, compressed);
        QCOMPARE(read.value(OV_XsdFile::FieldFileData).toByteArray(), file);
        // The four length bytes announce 5 bytes, but "zz" is no zlib stream: the file must become
        // empty and not keep its old content. The size 6 is given because the literal holds zero
        // bytes.
        read.setValue(OV_XsdFile::FieldFileDataCompressed, QByteArray("\x00\x00\x00\x05zz", 6));
        QCOMPARE(read.value(OV_XsdFile::FieldFileData).toByteArray(), QByteArray());
    }

    void otherIdsAndCopies()
    {
        OV_XsdFile file;
        file.setValue(OV_XsdFile::FieldSchema, QStringLiteral("Orvelo"));
        // An id the item does not know is accepted with true, yet nothing is kept under it.
        QVERIFY(file.setValue(400, QStringLiteral("ignored")));
        QVERIFY(!file.value(400).isValid());
        QVERIFY(file.value(OV_XsdFile::FieldId).toUuid().isNull());
        // The change comes after the copy, while both may still share their data.
        OV_XsdFile copy = file;
        copy.setValue(OV_XsdFile::FieldSchema, QStringLiteral("changed"));
        QCOMPARE(file.value(OV_XsdFile::FieldSchema).toString(), QStringLiteral("Orvelo"));
        QCOMPARE(copy.value(OV_XsdFile::FieldSchema).toString(), QStringLiteral("changed"));
    }
};

IV_TEST_CLASS(TestXsdFile)
#include "tst_xsdfile.moc"
