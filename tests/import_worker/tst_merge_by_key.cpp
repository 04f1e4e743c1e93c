#include "ImportWorkerFixture.h"
#include "TestMain.h"

#include <QTest>

namespace {

OrveloItem reference(const QString &code, const QString &number)
{
    OrveloItem item(QStringLiteral("Referenz"));
    item.setValue(QStringLiteral("Id"), QUuid::createUuid());
    item.setValue(QStringLiteral("Code"), code);
    item.setValue(QStringLiteral("Number"), number);
    item.setState(OrveloItem::StateUnchanged);
    return item;
}

} // namespace

// Detail items merged by the key fields of their definition ("Referenz":
// Code and Number).
class TestMergeByKey : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QCOMPARE(ArticleGenerator::loadModel(), QString()); }

    void merge_data()
    {
        QTest::addColumn<QString>("storedCode");
        QTest::addColumn<QString>("storedNumber");
        QTest::addColumn<QString>("inCode");
        QTest::addColumn<QString>("inNumber");
        QTest::addColumn<int>("results");
        QTest::addColumn<int>("state");
        QTest::newRow("same key, same values: nothing to save") << "EAN" << "4006381333931" << "EAN" << "4006381333931" << 0 << 0;
        QTest::newRow("new key") << "EAN" << "1" << "EAN" << "2" << 1 << 1;
        QTest::newRow("joined texts equal, parts differ") << "ab" << "c" << "a" << "bc" << 1 << 1;
        QTest::newRow("emoji key") << QStringLiteral("🛠") << "1" << QStringLiteral("🛠") << "1" << 0 << 0;
    }
    void merge()
    {
        QFETCH(QString, storedCode);
        QFETCH(QString, storedNumber);
        QFETCH(QString, inCode);
        QFETCH(QString, inNumber);
        QFETCH(int, results);
        QFETCH(int, state);
        OV_ImportWorker worker;
        OrveloItem incoming = reference(inCode, inNumber);
        incoming.setValue(QStringLiteral("Id"), QVariant());
        const QList<OrveloItem> saved =
            worker.mergeItemsByKey({reference(storedCode, storedNumber)}, {incoming}, 30, 0);
        QCOMPARE(int(saved.size()), results);
        if (results > 0)
            QCOMPARE(saved.first().state(), state);
    }

    void emptyIncoming()
    {
        OV_ImportWorker worker;
        QVERIFY(worker.mergeItemsByKey({reference("a", "b")}, {}, 30, 0).isEmpty());
    }
};

IV_TEST_CLASS(TestMergeByKey)
#include "tst_merge_by_key.moc"
