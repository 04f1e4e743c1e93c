/*
 * Checks that the value hash of items goes together with isEqual(), so that items can serve as
 * keys in QHash and QSet. The equal and the unequal cases both start from two identical media,
 * change one thing in the second and then compare equality, hash and container behaviour. A last
 * case fixes the hash of an item whose definition names no fields.
 */
#include "TestMain.h"

#include "ItemFixture.h"

#include "core/items/Orvelo_Medien.h"
#include "core/items/OrveloItem.h"

#include <QHash>
#include <QSet>
#include <QTest>
#include <QUuid>

namespace {

// One fixed id for every medium, so that two calls of medium() differ in nothing but their
// arguments.
const QUuid article = QUuid::fromString(QStringLiteral("{3b0c2c1e-5a44-4f57-9d0e-7c1f0a2b3c4d}"));

Orvelo_Medien medium(const QString &source, int sequence = 1)
{
    Orvelo_Medien m;
    m.setValue(Orvelo_Medien::FieldArticleId, article);
    m.setValue(Orvelo_Medien::FieldSequence, sequence);
    m.setValue(Orvelo_Medien::FieldQuelle, source);
    m.setValue(Orvelo_Medien::FieldFileName, QStringLiteral("a.jpg"));
    return m;
}

} // namespace

// The value hash of items: equal items hash alike, whatever else they carry.
class TestItemKeyHash : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { ItemFixture::setUp(); }
    void cleanup() { ItemFixture::tearDown(); }

    void equalItemsHashAlike_data()
    {
        QTest::addColumn<int>("change"); // what the second item gets beside equal named values
        QTest::newRow("nothing") << 0;
        QTest::newRow("other state") << 1;
        QTest::newRow("unnamed field") << 2;
        QTest::newRow("sequence as longlong") << 3;
    }
    void equalItemsHashAlike()
    {
        QFETCH(int, change);
        const Orvelo_Medien a = medium(QStringLiteral("http://h/a.jpg"));
        Orvelo_Medien b = medium(QStringLiteral("http://h/a.jpg"));
        // Change 3 writes the sequence 1 again as qlonglong where medium() stored an int; neither
        // equality nor hash may depend on the integer type.
        if (change == 1)
            b.setState(a.state() + 1);
        else if (change == 2)
            b.setValue(99999, QStringLiteral("not named"));
        else if (change == 3)
            b.setValue(Orvelo_Medien::FieldSequence, qlonglong(1));
        QVERIFY(a.isEqual(b));
        QCOMPARE(a.keyHash(), b.keyHash());
        QHash<Orvelo_Medien, QString> reasons;
        reasons.insert(a, QStringLiteral("first"));
        reasons.insert(b, QStringLiteral("second"));
        // The second insert finds the key of the first and replaces its value, so one entry with
        // "second" is left.
        QCOMPARE(reasons.size(), 1);
        QCOMPARE(reasons.value(a), QStringLiteral("second"));
    }

    void namedFieldChangesTheHash_data()
    {
        QTest::addColumn<int>("fieldId");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("source") << int(Orvelo_Medien::FieldQuelle) << QVariant(QStringLiteral("http://h/b.jpg"));
        QTest::newRow("sequence") << int(Orvelo_Medien::FieldSequence) << QVariant(2);
        QTest::newRow("downloaded") << int(Orvelo_Medien::FieldDownloaded) << QVariant(true);
    }
    void namedFieldChangesTheHash()
    {
        QFETCH(int, fieldId);
        QFETCH(QVariant, value);
        const Orvelo_Medien a = medium(QStringLiteral("http://h/a.jpg"));
        Orvelo_Medien b = medium(QStringLiteral("http://h/a.jpg"));
        b.setValue(fieldId, value);
        QVERIFY(!a.isEqual(b));
        // QHash would tolerate equal hashes here; the check makes sure that the changed field
        // enters the hash at all.
        QVERIFY(a.keyHash() != b.keyHash());
        // The third medium equals a, so two of the three entries remain.
        const QSet<Orvelo_Medien> set{a, b, medium(QStringLiteral("http://h/a.jpg"))};
        QCOMPARE(set.size(), 2);
    }

    void itemWithoutFieldsHashesToZero()
    {
        OrveloItem plain;
        // The value sits under an id that has no name, so it does not reach the hash.
        plain.setValue(7, QStringLiteral("unnamed"));
        QVERIFY(plain.fieldIdsByName().isEmpty());
        QCOMPARE(plain.keyHash(), quint32(0));
    }
};

IV_TEST_CLASS(TestItemKeyHash)

#include "tst_item_keyhash.moc"
