/*
 * Builds items in the new, changed and deleted states, has them write their change log into a
 * memory buffer, and compares the result. A line holds an optional prefix, the item type, an
 * action, a field name, the old value and the new value, separated by bars. Most tests go through
 * one helper that splits the text into lines, while the byte test reads the buffer directly so
 * that encoding and line ends count too. The last test takes its states from a merge instead of
 * setting them by hand.
 */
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
        // Splitting an empty text would give one empty line, so an item that writes nothing is
        // answered with an empty list here.
        if (text.isEmpty())
            return {};
        // QVERIFY returns without a value when it fails, which a function returning a list cannot
        // do, so it sits in a lambda. A failure is recorded, but log itself carries on.
        [&] { QVERIFY(text.endsWith(QStringLiteral("\r\n"))); }();
        // Removing the last CR LF first keeps split from adding an empty entry at the end.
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
        // The second row has no state of its own and is logged as parentNew because its owner is
        // new.
        master.setList(ItemFixture::no("IvPlain"), {newRow, plainRow});
        const QStringList lines = log(master);
        QVERIFY(lines.contains(QStringLiteral("IvPlain|new|Value|-|v")));
        QVERIFY(lines.contains(QStringLiteral("IvPlain|new||-|true")));   // the flag has no name
        QVERIFY(lines.contains(QStringLiteral("IvPlain|new|Value|-|row1")));
        QVERIFY(lines.contains(QStringLiteral("IvPlain|parentNew|Value|-|row2")));
        // Master and new row give two lines each, value and flag; the plain row has no flag and
        // gives one.
        QCOMPARE(lines.size(), 5);
    }

    void changedField_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one change") << QStringList{"new"} << QStringList{"IvPlain|change|Value|old|new"};
        // The log compares the first original with the current value, so going back to "old"
        // leaves no line although the item is marked changed. In the next row the step over "mid"
        // disappears for the same reason.
        QTest::newRow("changed back") << QStringList{"new", "old"} << QStringList{};
        QTest::newRow("two changes") << QStringList{"mid", "new"} << QStringList{"IvPlain|change|Value|old|new"};
    }
    void changedField()
    {
        QFETCH(QStringList, changes);
        QFETCH(QStringList, expected);
        OrveloItem item = ItemFixture::item("IvPlain", {{"Value", "old"}});
        // changeValue, unlike the setValue used for plain filling, is what gives the log an old
        // value to show.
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
        // Two fields and the unnamed delete flag make three lines.
        QCOMPARE(lines.size(), 3);
    }

    void valueTexts_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        const QUuid u("{0d1c9d0e-6f5c-4f7a-9a52-3f3d1b2a1c00}");
        // A byte array of 16 bytes is written as a uuid without braces, the three bytes below as
        // plain text, and a real QUuid with its braces.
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
        // A bar is put after any prefix that is not empty, even one that already ends in a bar,
        // hence the double bar.
        QTest::newRow("prefix ending in bar") << "A|" << "A||IvPlain";
    }
    void prefixes()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, path);
        OrveloItem master = ItemFixture::item("IvDetail");
        // Leaves the master without values, so the row's line is the only one to expect.
        master.removeAllValues();
        OrveloItem row = ItemFixture::item("IvPlain", {{"Value", "x"}});
        row.changeValue(QStringLiteral("Value"), QStringLiteral("y"));
        row.setChanged(true);
        master.setList(ItemFixture::no("IvPlain"), {row});
        // The unchanged master writes nothing; the row gets the same prefix.
        QCOMPARE(log(master, prefix), QStringList{path + QStringLiteral("|change|Value|x|y")});
    }

    // The exact bytes of a tree's log: UTF-8, "|" between columns, CR LF
    // after each line, fields by name, rows in list order after their owner.
    void exactBytes_data()
    {
        QTest::addColumn<bool>("masterNew");
        QTest::addColumn<QByteArray>("expected");
        // The literal is split after \x9f because the following "e" is a hex digit and would be
        // read as part of the escape. The value also holds a control character and a bar, and both
        // are expected in the log unescaped.
        const QByteArray text = QByteArrayLiteral("Gr\xc3\xbc\xc3\x9f""e \xf0\x9f\xa6\x8a \xe5\x93\x81\xe7\x95\xaa\x01|x");
        // Fields are sorted by name, so the unnamed flag comes first, then Other, then Value. The
        // changed row has no flag line in this case.
        const QByteArray rows = QByteArrayLiteral("\xc3\x84|IvPlain|change|Value|alt|neu \xe2\x82\xac\r\n")
            + "\xc3\x84|IvPlain|delete||true|true\r\n"
              "\xc3\x84|IvPlain|delete|Other|-3|-3\r\n"
              "\xc3\x84|IvPlain|delete|Value|weg|weg\r\n"
              "\xc3\x84|IvPlain|new||-|true\r\n"
              "\xc3\x84|IvPlain|new|Value|-|"
            + text + "\r\n";
        QTest::newRow("unchanged owner") << false << rows;
        // Under a new owner the changed and the deleted row are both logged as parentNew, with "-"
        // as old value and their current values, flags included. The row that is new itself keeps
        // the action new.
        QTest::newRow("new owner")
            << true
            << QByteArray(QByteArrayLiteral("\xc3\x84|IvDetail|new||-|true\r\n")
                          + "\xc3\x84|IvDetail|new|Kind|-|\xe6\x97\xa5\r\n"
                            "\xc3\x84|IvPlain|parentNew||-|true\r\n"   // the changed row's flag
                            "\xc3\x84|IvPlain|parentNew|Value|-|neu \xe2\x82\xac\r\n"
                            "\xc3\x84|IvPlain|parentNew||-|true\r\n"
                            "\xc3\x84|IvPlain|parentNew|Other|-|-3\r\n"
                            "\xc3\x84|IvPlain|parentNew|Value|-|weg\r\n"
                            "\xc3\x84|IvPlain|new||-|true\r\n"
                            "\xc3\x84|IvPlain|new|Value|-|"
                          + text + "\r\n");
    }
    void exactBytes()
    {
        QFETCH(bool, masterNew);
        QFETCH(QByteArray, expected);
        OrveloItem master = ItemFixture::item("IvDetail");
        master.removeAllValues();
        if (masterNew) {
            // The owner gets a value only when it is new; otherwise it has nothing to log and the
            // rows stand alone.
            master.setValue(QStringLiteral("Kind"), QStringLiteral("\u65e5"));
            master.setNew(true);
        }
        OrveloItem changed = ItemFixture::item("IvPlain", {{"Value", "alt"}});
        changed.changeValue(QStringLiteral("Value"), QStringLiteral("neu \u20ac"));
        changed.setChanged(true);
        OrveloItem removed = ItemFixture::item("IvPlain", {{"Value", "weg"}, {"Other", -3}});
        removed.setDeleted(true);
        OrveloItem added = ItemFixture::item("IvPlain",
                                             {{"Value", QStringLiteral("Gr\u00fc\u00dfe \U0001F98A \u54c1\u756a\u0001|x")}});
        added.setNew(true);
        // This order is the order of the row blocks in the expected bytes: changed, removed,
        // added.
        master.setList(ItemFixture::no("IvPlain"), {changed, removed, added});
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The prefix is a non-ASCII letter, so it has to come out as the two bytes c3 84.
        master.writeChangeLog(QStringLiteral("\u00c4"), &buffer, false);
        QCOMPARE(buffer.data(), expected);
    }

    void mergedItemLog()
    {
        OrveloItem stored = ItemFixture::item("IvMaster", {{"Name", "old"}});
        stored.setList(detailNo(), {ItemFixture::item("IvDetail", {{"Kind", "x"}})});
        stored.clearOriginalValuesRecursive();
        OrveloItem incoming = ItemFixture::item("IvMaster", {{"Name", "new"}});
        incoming.setList(detailNo(), {ItemFixture::item("IvDetail", {{"Kind", "z"}})});
        QSet<int> lists;
        // The rows "x" and "z" are not matched with each other, so the merge leaves one deleted
        // and one new detail row instead of a single changed one. The master's Name is merged in
        // place and logged as a change.
        QVERIFY(stored.mergeFrom(incoming, 1, lists, false));
        const QStringList lines = log(stored);
        QVERIFY(lines.contains(QStringLiteral("IvMaster|change|Name|old|new")));
        QVERIFY(lines.contains(QStringLiteral("IvDetail|new|Kind|-|z")));
        QVERIFY(lines.contains(QStringLiteral("IvDetail|delete|Kind|x|x")));
    }
};

IV_TEST_CLASS(TestChangeLog)
#include "tst_item_changelog.moc"
