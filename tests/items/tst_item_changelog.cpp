#include "TestMain.h"

#include "ItemFixture.h"

#include "core/items/OrveloItem.h"

#include <QBuffer>
#include <QTest>
#include <QUuid>

// The change log lines of a merged item tree.
class TestChangeLog : public QObject
{
    Q_OBJECT

    static QStringList log(OrveloItem &item, const QString &prefix = QString(), bool parentNew = false)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        item.writeChangeLog(prefix, &buffer, parentNew);
        const QString text = QString::fromUtf8(buffer.data());
        if (text.isEmpty())
            return {};
        [&] { QVERIFY(text.endsWith(QStringLiteral("\r\n"))); }();
        return text.chopped(2).split(QStringLiteral("\r\n"));
    }
    static int detailNo() { return ItemFixture::no("IvDetail"); }

private Q_SLOTS:
    void init() { ItemFixture::setUp(); }
    void cleanup() { ItemFixture::tearDown(); }

    void newItemWithNewAndParentNewRows()
    {
        OrveloItem master = ItemFixture::item("IvPlain", {{"Value", "v"}});
        master.setNew(true);
        OrveloItem newRow = ItemFixture::item("IvPlain", {{"Value", "row1"}});
        newRow.setNew(true);
        const OrveloItem plainRow = ItemFixture::item("IvPlain", {{"Value", "row2"}});
        master.setList(ItemFixture::no("IvPlain"), {newRow, plainRow});
        const QStringList lines = log(master);
        QVERIFY(lines.contains(QStringLiteral("IvPlain|new|Value|-|v")));
        QVERIFY(lines.contains(QStringLiteral("IvPlain|new||-|true")));   // the flag has no name
        QVERIFY(lines.contains(QStringLiteral("IvPlain|new|Value|-|row1")));
        QVERIFY(lines.contains(QStringLiteral("IvPlain|parentNew|Value|-|row2")));
        QCOMPARE(lines.size(), 5);
    }

    void changedField_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one change") << QStringList{"new"} << QStringList{"IvPlain|change|Value|old|new"};
        QTest::newRow("changed back") << QStringList{"new", "old"} << QStringList{};
        QTest::newRow("two changes") << QStringList{"mid", "new"} << QStringList{"IvPlain|change|Value|old|new"};
    }
    void changedField()
    {
        QFETCH(QStringList, changes);
        QFETCH(QStringList, expected);
        OrveloItem item = ItemFixture::item("IvPlain", {{"Value", "old"}});
        for (const QString &c : changes)
            item.changeValue(QStringLiteral("Value"), c);
        item.setChanged(true);
        QCOMPARE(log(item), expected);
    }

    void removedRowShowsEveryValueTwice()
    {
        OrveloItem row = ItemFixture::item("IvPlain", {{"Value", "gone"}, {"Other", 4}});
        row.setDeleted(true);
        QStringList lines = log(row);
        QVERIFY(lines.contains(QStringLiteral("IvPlain|delete|Value|gone|gone")));
        QVERIFY(lines.contains(QStringLiteral("IvPlain|delete|Other|4|4")));
        QVERIFY(lines.contains(QStringLiteral("IvPlain|delete||true|true")));
        QCOMPARE(lines.size(), 3);
    }

    void valueTexts_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        const QUuid u("{0d1c9d0e-6f5c-4f7a-9a52-3f3d1b2a1c00}");
        QTest::newRow("uuid bytes") << QVariant(u.toRfc4122()) << "0d1c9d0e-6f5c-4f7a-9a52-3f3d1b2a1c00";
        QTest::newRow("other bytes") << QVariant(QByteArray("abc")) << "abc";
        QTest::newRow("uuid") << QVariant(u) << u.toString();
        QTest::newRow("number") << QVariant(2.5) << "2.5";
    }
    void valueTexts()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        OrveloItem item = ItemFixture::item("IvPlain");
        item.setValue(QStringLiteral("Value"), value);
        item.setNew(true);
        QVERIFY(log(item).contains(QStringLiteral("IvPlain|new|Value|-|") + text));
    }

    void prefixes_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("path");
        QTest::newRow("none") << QString() << "IvPlain";
        QTest::newRow("prefix") << "P" << "P|IvPlain";
        QTest::newRow("prefix ending in bar") << "A|" << "A||IvPlain";
    }
    void prefixes()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, path);
        OrveloItem master = ItemFixture::item("IvDetail");
        master.removeAllValues();
        OrveloItem row = ItemFixture::item("IvPlain", {{"Value", "x"}});
        row.changeValue(QStringLiteral("Value"), QStringLiteral("y"));
        row.setChanged(true);
        master.setList(ItemFixture::no("IvPlain"), {row});
        // The unchanged master writes nothing; the row gets the same prefix.
        QCOMPARE(log(master, prefix), QStringList{path + QStringLiteral("|change|Value|x|y")});
    }

    void mergedItemLog()
    {
        OrveloItem stored = ItemFixture::item("IvMaster", {{"Name", "old"}});
        stored.setList(detailNo(), {ItemFixture::item("IvDetail", {{"Kind", "x"}})});
        stored.clearOriginalValuesRecursive();
        OrveloItem incoming = ItemFixture::item("IvMaster", {{"Name", "new"}});
        incoming.setList(detailNo(), {ItemFixture::item("IvDetail", {{"Kind", "z"}})});
        QSet<int> lists;
        QVERIFY(stored.mergeFrom(incoming, 1, lists, false));
        const QStringList lines = log(stored);
        QVERIFY(lines.contains(QStringLiteral("IvMaster|change|Name|old|new")));
        QVERIFY(lines.contains(QStringLiteral("IvDetail|new|Kind|-|z")));
        QVERIFY(lines.contains(QStringLiteral("IvDetail|delete|Kind|x|x")));
    }
};

IV_TEST_CLASS(TestChangeLog)
#include "tst_item_changelog.moc"
