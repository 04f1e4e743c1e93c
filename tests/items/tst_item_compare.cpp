#include "TestMain.h"

#include "ItemFixture.h"

#include "core/items/OV_GroupKey.h"
#include "core/items/OrveloItem.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTest>
#include <QUuid>

Q_DECLARE_METATYPE(OV_GroupKey)

// The group key rule, item equality and the comparison of item trees.
class TestItemCompare : public QObject
{
    Q_OBJECT

    // A key of one key field and one fallback key field; an invalid
    // variant stands for a field that is not set.
    static OV_GroupKey key(const QVariant &keyValue, const QVariant &fallback = QVariant())
    {
        OV_ValueMap values;
        if (keyValue.isValid())
            values.insert(1, keyValue);
        if (fallback.isValid())
            values.insert(2, fallback);
        return OV_GroupKey(values, {1}, {2});
    }

private Q_SLOTS:
    void init() { ItemFixture::setUp(); }
    void cleanup() { ItemFixture::tearDown(); }

    void groupKeyRule_data()
    {
        QTest::addColumn<OV_GroupKey>("a");
        QTest::addColumn<OV_GroupKey>("b");
        QTest::addColumn<bool>("equal");

        QTest::newRow("same text") << key("A") << key("A") << true;
        QTest::newRow("key case differs") << key("A") << key("a") << false;
        QTest::newRow("fallback case differs") << key("A", "Src") << key("A", "SRC") << true;
        QTest::newRow("fallback differs") << key("A", "one") << key("A", "two") << false;
        QTest::newRow("int and text") << key(12) << key(QStringLiteral("12")) << true;
        QTest::newRow("int and double") << key(3) << key(3.0) << true;
        QTest::newRow("int and longlong") << key(3) << key(qlonglong(3)) << true;
        QTest::newRow("text number forms") << key(QStringLiteral("12.0")) << key(12) << true;
        QTest::newRow("bool and int") << key(true) << key(1) << true;
        QTest::newRow("numbers differ") << key(3) << key(4) << false;
        const QUuid u = QUuid::createUuid();
        QTest::newRow("uuid and braced text") << key(u) << key(u.toString()) << true;
        QTest::newRow("uuid and bare text") << key(u) << key(u.toString(QUuid::WithoutBraces)) << false;
        QTest::newRow("dates") << key(QDate(2020, 1, 2)) << key(QDate(2020, 1, 2)) << true;
        const QDateTime utc(QDate(2020, 1, 2), QTime(10, 0), Qt::UTC);
        QTest::newRow("one instant, two offsets") << key(utc) << key(utc.toOffsetFromUtc(3600)) << true;
        // Missing, null and empty are one blank value, on either side.
        QTest::newRow("missing both") << key(QVariant()) << key(QVariant()) << true;
        QTest::newRow("missing and empty") << key(QVariant()) << key(QStringLiteral("")) << true;
        QTest::newRow("null and empty") << key(QString()) << key(QStringLiteral("")) << true;
        QTest::newRow("null date and missing") << key(QDate()) << key(QVariant()) << true;
        QTest::newRow("missing and value") << key(QVariant()) << key("A") << false;
        QTest::newRow("value and missing") << key("A") << key(QVariant()) << false;
        QTest::newRow("fallback missing and value") << key("A") << key("A", "src") << false;
        QTest::newRow("zero is a value") << key(0) << key(QVariant()) << false;
        QTest::newRow("default keys") << OV_GroupKey() << OV_GroupKey() << true;
        QTest::newRow("default and blank key") << OV_GroupKey() << key(QVariant()) << false;
        QTest::newRow("default and key") << OV_GroupKey() << key("A") << false;
        // Keys of definitions with lists of different lengths: the missing
        // positions are blank.
        QTest::newRow("shorter list, blank rest") << OV_GroupKey({{1, "A"}}, {1, 3}, {})
                                                  << OV_GroupKey({{1, "A"}}, {1}, {}) << true;
        QTest::newRow("shorter list, value rest") << OV_GroupKey({{1, "A"}, {3, "B"}}, {1, 3}, {})
                                                  << OV_GroupKey({{1, "A"}}, {1}, {}) << false;
        QTest::newRow("order matters") << OV_GroupKey({{1, "A"}, {3, "B"}}, {1, 3}, {})
                                       << OV_GroupKey({{1, "A"}, {3, "B"}}, {3, 1}, {}) << false;
    }
    void groupKeyRule()
    {
        QFETCH(OV_GroupKey, a);
        QFETCH(OV_GroupKey, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        QCOMPARE(b == a, equal);   // symmetric
        QVERIFY(a == a);           // reflexive
        if (equal)
            QCOMPARE(qHash(a), qHash(b));
        // A hash container finds the one by the other exactly when they are equal.
        QSet<OV_GroupKey> set{a};
        QCOMPARE(set.contains(b), equal);
    }

    void keysOfItems()
    {
        const OrveloItem a = ItemFixture::item("IvDetail", {{"Kind", "K"}, {"Source", "web"}, {"Label", "x"}});
        const OrveloItem b = ItemFixture::item("IvDetail", {{"Kind", "K"}, {"Source", "WEB"}, {"Label", "y"}});
        const OrveloItem c = ItemFixture::item("IvDetail", {{"Kind", "k"}, {"Source", "web"}});
        QVERIFY(a.groupKey() == b.groupKey());
        QCOMPARE(qHash(a.groupKey()), qHash(b.groupKey()));
        QVERIFY(!(a.groupKey() == c.groupKey()));
        // A key is a snapshot: later writes do not move it inside a hash.
        OrveloItem d = a;
        const OV_GroupKey before = d.groupKey();
        d.setValue(QStringLiteral("Kind"), QStringLiteral("other"));
        QVERIFY(before == a.groupKey());
        QVERIFY(!(before == d.groupKey()));
    }

    void isEqualAndDiffersFrom_data()
    {
        QTest::addColumn<QVariantMap>("a");
        QTest::addColumn<QVariantMap>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << QVariantMap{{"Kind", "k"}, {"Seq", 1}} << QVariantMap{{"Kind", "k"}, {"Seq", 1}}
                              << true;
        QTest::newRow("one differs") << QVariantMap{{"Kind", "k"}} << QVariantMap{{"Kind", "K"}} << false;
        QTest::newRow("one side unset") << QVariantMap{{"Kind", "k"}} << QVariantMap{} << false;
        QTest::newRow("int and text") << QVariantMap{{"Seq", 5}} << QVariantMap{{"Seq", "5"}} << true;
    }
    void isEqualAndDiffersFrom()
    {
        QFETCH(QVariantMap, a);
        QFETCH(QVariantMap, b);
        QFETCH(bool, equal);
        OrveloItem x = ItemFixture::item("IvDetail", a);
        OrveloItem y = ItemFixture::item("IvDetail", b);
        y.setValue(QStringLiteral("DetailId"), x.value(QStringLiteral("DetailId")));
        // Values under ids outside the definition (built-in flags) are ignored.
        x.setNew(true);
        y.setValue(OrveloItem::FieldChangedCount, 9);
        QCOMPARE(x.isEqual(y), equal);
        QCOMPARE(y.isEqual(x), equal);
        QCOMPARE(x.differsFrom(y), !equal);
    }

    // Without fields in the definition, isEqual tests containment.
    void isEqualWithoutFields()
    {
        OrveloItem a, b;
        QVERIFY(a.isEqual(b));
        a.setValue(1, "x");
        QVERIFY(!a.isEqual(b));
        QVERIFY(b.isEqual(a));
        b.setValue(1, "x");
        b.setValue(2, "y");
        QVERIFY(a.isEqual(b));
        QVERIFY(!b.isEqual(a));
        QVERIFY(!a.differsFrom(b));
    }

    void hasSameContentFields()
    {
        const OrveloItem a = ItemFixture::item("Medien", {{"DOKUMENTART", "B1"}, {"Changed", true}});
        const OrveloItem b = ItemFixture::item("Medien", {{"DOKUMENTART", "B1"}, {"Changed", false}});
        QVERIFY(a.hasSameContent(b));
        const OrveloItem c = ItemFixture::item("Medien", {{"DOKUMENTART", "b1"}});
        QVERIFY(!a.hasSameContent(c));
        // Fields compare as texts: the int 1 and the text "1" are the same.
        const OrveloItem d = ItemFixture::item("IvDetail", {{"Label", 1}});
        const OrveloItem e = ItemFixture::item("IvDetail", {{"Label", "1"}});
        QVERIFY(d.hasSameContent(e));
    }

    // Detail lists compare by key, not by position.
    void dynamicListsEqual_data()
    {
        QTest::addColumn<QStringList>("mine");     // "Kind:Label" per entry
        QTest::addColumn<QStringList>("theirs");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same order") << QStringList{"a:1", "b:2"} << QStringList{"a:1", "b:2"} << true;
        QTest::newRow("other order") << QStringList{"a:1", "b:2"} << QStringList{"b:2", "a:1"} << true;
        QTest::newRow("entry differs") << QStringList{"a:1", "b:2"} << QStringList{"a:1", "b:3"} << false;
        QTest::newRow("theirs has more") << QStringList{"a:1"} << QStringList{"a:1", "b:2"} << false;
        QTest::newRow("mine has more") << QStringList{"a:1", "b:2"} << QStringList{"a:1"} << false;
        QTest::newRow("repeated key, later wins") << QStringList{"a:2"} << QStringList{"a:1", "a:2"} << true;
        QTest::newRow("both empty") << QStringList{} << QStringList{} << true;
    }
    void dynamicListsEqual()
    {
        QFETCH(QStringList, mine);
        QFETCH(QStringList, theirs);
        QFETCH(bool, equal);
        auto entries = [](const QStringList &specs) {
            QList<OrveloItem> list;
            for (const QString &spec : specs)
                list.append(ItemFixture::item("IvDetail", {{"Kind", spec.section(':', 0, 0)},
                                                           {"Label", spec.section(':', 1, 1)}}));
            return list;
        };
        const int n = ItemFixture::no("IvDetail");
        OrveloItem a = ItemFixture::item("IvPlain");
        OrveloItem b = ItemFixture::item("IvPlain");
        a.setList(n, entries(mine));
        b.setList(n, entries(theirs));
        QCOMPARE(OrveloItem::dynamicListsEqual(a, b), equal);
        QCOMPARE(a.hasSameContent(b), equal);
    }

    void listOnlyThisItemHasIsNotCompared()
    {
        OrveloItem a = ItemFixture::item("IvPlain");
        const OrveloItem b = ItemFixture::item("IvPlain");
        a.setList(ItemFixture::no("IvDetail"), {ItemFixture::item("IvDetail", {{"Kind", "k"}})});
        QVERIFY(a.hasSameContent(b));
        QVERIFY(!b.hasSameContent(a));
    }

    void groupsEqual()
    {
        const int n = ItemFixture::no("IvTextGroup");
        auto withGroup = [n](OrveloItem &item, int lang, const QVariant &text) {
            OV_GroupItem *group = new OV_GroupItem(ItemFixture::group());
            group->setValue(QStringLiteral("Lang"), lang);
            if (text.isValid())
                group->setValue(QStringLiteral("LONG"), text);
            item.addToList(n, group);
        };
        OrveloItem a = ItemFixture::item("IvPlain");
        OrveloItem b = ItemFixture::item("IvPlain");
        withGroup(a, 1, "text");
        withGroup(b, 1, "text");
        QVERIFY(a.groupsEqual(b));
        // An empty group only the other item has does not count.
        withGroup(b, 2, QVariant());
        QVERIFY(a.groupsEqual(b));
        QVERIFY(b.groupsEqual(a));
        // A group with data only one item has does.
        withGroup(b, 3, "more");
        QVERIFY(!a.groupsEqual(b));
        QVERIFY(!b.groupsEqual(a));
        OrveloItem c = ItemFixture::item("IvPlain");
        withGroup(c, 1, "other text");
        QVERIFY(!a.groupsEqual(c));
    }

    void itemsEqual()
    {
        OrveloItem a = ItemFixture::item("IvPlain");
        OrveloItem b = ItemFixture::item("IvPlain");
        a.setItem(1, ItemFixture::item("IvPlain", {{"Value", "one"}}));
        a.setItem(2, ItemFixture::item("IvPlain", {{"Value", "two"}}));
        b.setItem(1, ItemFixture::item("IvPlain", {{"Value", "one"}}));
        QVERIFY(!a.itemsEqual(b));   // different numbers
        b.setItem(3, ItemFixture::item("IvPlain", {{"Value", "three"}}));
        QVERIFY(a.itemsEqual(b));    // only key 1 is compared
        b.setItem(1, ItemFixture::item("IvPlain", {{"Value", "changed"}}));
        QVERIFY(!a.itemsEqual(b));
    }
};


IV_TEST_CLASS(TestItemCompare)
#include "tst_item_compare.moc"
