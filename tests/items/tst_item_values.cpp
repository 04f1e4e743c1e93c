/*
 * Checks that two value types keep their data through copying and assignment, without tying a copy
 * to its source. The OV_Error tests also go through Qt's meta type system, where
 * Itemvault::initialize() runs before the types are looked up by name. The OV_ConfigGroup tests
 * write fields by setter or by number, read them back through value(), and check what a copy
 * leaves behind.
 */
#include "TestMain.h"

#include "startup/Initialize.h"
#include "core/items/OV_ConfigGroup.h"
#include "core/items/OV_Error.h"

#include <QMetaType>
#include <QTest>
#include <QUuid>

// The error value of the workers and the configuration group row.
class TestErrorAndConfigGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void errorValue()
    {
        OV_Error *original = new OV_Error(QStringLiteral("failed"), QStringLiteral("detail"), 10);
        const OV_Error copy = *original;
        // The copy is read after its source is gone, so it must not lean on memory the original
        // owned.
        delete original;
        QCOMPARE(copy.message(), QStringLiteral("failed"));
        QCOMPARE(copy.detail(), QStringLiteral("detail"));
        QCOMPARE(copy.code(), 10);
        const OV_Error coded(5);
        QVERIFY(coded.message().isEmpty());
        QVERIFY(coded.detail().isEmpty());
        QCOMPARE(coded.code(), 5);
        OV_Error assigned(1);
        assigned = copy;
        // Self-assignment must keep the message; an operator that released its data before copying
        // would lose it here.
        assigned = assigned;
        QCOMPARE(assigned.message(), QStringLiteral("failed"));
    }

    void errorMetaType()
    {
        Itemvault::initialize();
        const QMetaType type = QMetaType::fromName("OV_Error");
        QVERIFY(type.isValid());
        // create() default-constructs on the heap, and the object stays the caller's until
        // destroy(). A default error has code 10 and no message.
        void *made = type.create();
        QCOMPARE(static_cast<OV_Error *>(made)->code(), 10);
        QVERIFY(static_cast<OV_Error *>(made)->message().isEmpty());
        type.destroy(made);
        const QVariant carried = QVariant::fromValue(OV_Error(QStringLiteral("m"), QString(), 10));
        QCOMPARE(carried.value<OV_Error>().message(), QStringLiteral("m"));
        QVERIFY(QMetaType::fromName("OrveloItem").isValid());
    }

    void configGroupCopiesShareTheRecord()
    {
        OV_ConfigGroup group;
        const QUuid id = QUuid::createUuid();
        group.setId(id);
        group.setName(QStringLiteral("main"));
        group.setDescription(QStringLiteral("desc"));
        OV_ConfigGroup copy = group;
        QCOMPARE(copy.value(OV_ConfigGroup::FieldId).toUuid(), id);
        QCOMPARE(copy.value(OV_ConfigGroup::FieldName).toString(), QStringLiteral("main"));
        QCOMPARE(copy.value(OV_ConfigGroup::FieldDescription).toString(), QStringLiteral("desc"));
        // Writes after the copy stay on their own side: the copy changes by setter and by field
        // number, while group keeps "main" and "desc".
        copy.setName(QStringLiteral("other"));
        QCOMPARE(group.name(), QStringLiteral("main"));
        copy.setValue(OV_ConfigGroup::FieldDescription, QStringLiteral("d2"));
        QCOMPARE(group.description(), QStringLiteral("desc"));
        OV_ConfigGroup assigned;
        assigned = group;
        QCOMPARE(assigned.name(), QStringLiteral("main"));
    }

    void configGroupValues_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("read");
        const QUuid u = QUuid::createUuid();
        QTest::newRow("uuid") << 357 << QVariant(u) << QVariant(u);
        QTest::newRow("16 bytes") << 357 << QVariant(u.toRfc4122()) << QVariant(u);
        // Five bytes are no UUID, so a null QUuid comes back; the 16 bytes of toRfc4122() above
        // give the UUID itself.
        QTest::newRow("other bytes") << 357 << QVariant(QByteArray("short")) << QVariant(QUuid());
        QTest::newRow("name from number") << 358 << QVariant(12) << QVariant(QStringLiteral("12"));
        QTest::newRow("description") << 359 << QVariant("d") << QVariant(QStringLiteral("d"));
        QTest::newRow("unknown field") << 360 << QVariant("x") << QVariant();
    }
    void configGroupValues()
    {
        QFETCH(int, field);
        QFETCH(QVariant, written);
        QFETCH(QVariant, read);
        OV_ConfigGroup group;
        // Holds for the 360 row too: an unknown number is accepted with true, yet value() then
        // gives an invalid QVariant.
        QVERIFY(group.setValue(field, written));
        QCOMPARE(group.value(field), read);
        QVERIFY(!group.value(356).isValid());
    }

    void configGroupCopyStartsAFreshBase()
    {
        OV_ConfigGroup group;
        group.setState(OrveloItem::StateNew);
        group.setNew(true);
        group.setName(QStringLiteral("n"));
        // The copy takes the name but not the state: StateNew and the new flag stay with the
        // source.
        const OV_ConfigGroup copy(group);
        QCOMPARE(copy.state(), 0);
        QVERIFY(!copy.isNew());
        QCOMPARE(copy.name(), QStringLiteral("n"));
    }
};

IV_TEST_CLASS(TestErrorAndConfigGroup)
#include "tst_item_values.moc"
