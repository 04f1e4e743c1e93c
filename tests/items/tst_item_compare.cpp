/*
 * Checks comparison at three levels: single values and group keys, the fields of one item, and
 * trees with their lists, groups and sub-items. Keys and variants also serve in hash containers,
 * so whatever compares equal must hash alike or a lookup would miss it. The item comparisons
 * differ in scope: isEqual goes by field values, while hasSameContent also takes in the detail
 * lists. Some of them depend on which item is asked, which is why many tests call them from both
 * sides.
 */
#include "TestMain.h"

#include "ItemFixture.h"

#include "core/items/OV_GroupKey.h"
#include "core/items/OV_KeyValue.h"
#include "core/items/OrveloItem.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTest>
#include <QUuid>

#include <limits>

// Test columns store their values by meta type, so the type is declared before addColumn and
// QFETCH use it.
Q_DECLARE_METATYPE(OV_GroupKey)

// The group key rule, item equality and the comparison of item trees.
class TestItemCompare : public QObject
{
    Q_OBJECT

    // A key of one key field and one fallback key field; an invalid
    // variant stands for a field that is not set.
    static OV_GroupKey key(const QVariant &keyValue, const QVariant &fallback = QVariant())
    {
        // The test is for valid, not for null: key(QString()) stores a null text under id 1, while
        // key(QVariant()) leaves id 1 out. That lets the rows compare the two blank forms with
        // each other.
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
        // Case matters in key fields but not in fallback key fields: A and a are two keys, Src and
        // SRC are one.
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
        // QUuid::toString() writes braces, and a uuid matches that form, so the bare form is a
        // different text.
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
        // A default key has no id lists and does not equal a key whose positions are all blank,
        // although the rows below ignore a blank position that only the longer list has. It is a
        // case of its own.
        QTest::newRow("default and blank key") << OV_GroupKey() << key(QVariant()) << false;
        QTest::newRow("default and key") << OV_GroupKey() << key("A") << false;
        // Keys of definitions with lists of different lengths: the missing
        // positions are blank.
        QTest::newRow("shorter list, blank rest") << OV_GroupKey({{1, "A"}}, {1, 3}, {})
                                                  << OV_GroupKey({{1, "A"}}, {1}, {}) << true;
        QTest::newRow("shorter list, value rest") << OV_GroupKey({{1, "A"}, {3, "B"}}, {1, 3}, {})
                                                  << OV_GroupKey({{1, "A"}}, {1}, {}) << false;
        // Values are taken in the order of the id list, which gives A, B on one side and B, A on
        // the other.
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
        // Hashes are compared for equal keys only, since different keys may collide.
        if (equal)
            QCOMPARE(qHash(a), qHash(b));
        // A hash container finds the one by the other exactly when they are equal.
        QSet<OV_GroupKey> set{a};
        QCOMPARE(set.contains(b), equal);
    }

    // Equality of keys is an equivalence and equal keys hash alike. Each
    // row is a triple of values of one key field (or of one fallback key
    // field) with the expected answers for a-b, b-c and a-c.
    // Decided: only plain decimal texts are numbers; "012", " 12", "+12" and
    // "1e3" stay texts, so "012" is not 12 (codes with leading zeros differ).
    void groupKeyTransitive_data()
    {
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<QVariant>("c");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("ab");
        QTest::addColumn<bool>("bc");
        QTest::addColumn<bool>("ac");

        // The fallback flag is the last parameter so that rows can leave it out, but it is
        // streamed fourth, in the order the columns were added.
        auto row = [](const char *name, const QVariant &a, const QVariant &b, const QVariant &c,
                      bool ab, bool bc, bool ac, bool fallback = false) {
            QTest::newRow(name) << a << b << c << fallback << ab << bc << ac;
        };
        const QString s12 = QStringLiteral("12");
        row("text, int, decimal text", s12, 12, QStringLiteral("12.0"), true, true, true);
        row("int, double, decimal text", 12, 12.0, QStringLiteral("12.00"), true, true, true);
        row("longlong, uint, text", qlonglong(12), 12u, s12, true, true, true);
        // 12 equals the text 12, while 012 equals neither. Had it matched the int as a number but
        // not the other text, the rule would not be transitive.
        row("leading zero", QStringLiteral("012"), 12, s12, false, true, false);
        row("leading zero both sides", QStringLiteral("012"), QStringLiteral("012"), 12, true, false, false);
        row("surrounding blanks", QStringLiteral(" 12"), 12, QStringLiteral("12"), false, true, false);
        row("trailing blank", QStringLiteral("12 "), QStringLiteral("12 "), 12, true, false, false);
        row("plus sign", QStringLiteral("+12"), 12, s12, false, true, false);
        row("exponent", QStringLiteral("1e3"), 1000, QStringLiteral("1000"), false, true, false);
        row("decimal comma", QStringLiteral("1,5"), 1.5, QStringLiteral("1.5"), false, true, false);
        row("fractions", 12.5, QStringLiteral("12.5"), QStringLiteral("12.50"), true, true, true);
        // Widened to double, 0.1f is about 0.10000000149, which is another number than the double
        // 0.1.
        row("float is not the double", QStringLiteral("0.1"), 0.1, QVariant(0.1f), true, false, false);
        row("negative", QStringLiteral("-3"), -3, qlonglong(-3), true, true, true);
        row("minus zero", QStringLiteral("-0"), 0, 0.0, true, true, true);
        row("bool", true, 1, QStringLiteral("1"), true, true, true);
        // The bool counts as the number 1, but the text true is not read as a bool and stays a
        // text.
        row("bool text", true, QStringLiteral("true"), 1, false, false, true);
        // This is 2^53 + 1, the first whole number a double cannot hold. Compared as doubles it
        // would round to 9007199254740992 and match c, so integers and their texts have to be
        // compared exactly.
        row("beyond double precision", qlonglong(9007199254740993LL), QStringLiteral("9007199254740993"),
            9007199254740992.0, true, false, false);
        row("largest unsigned", std::numeric_limits<quint64>::max(), QStringLiteral("18446744073709551615"),
            18446744073709551616.0, true, false, false);
        // As a double the middle literal is already rounded to -2^64, so neither text matches it.
        // The two texts differ only by a trailing .0 and match each other.
        row("below the 64-bit range", QStringLiteral("-18446744073709551615"), -18446744073709551615.0,
            QStringLiteral("-18446744073709551615.0"), false, false, true);
        // This number is not exact as a double either, yet here text and double are expected to
        // meet. The digits go beyond what 64 bits can hold, unlike in the row above.
        row("longer than 64 bits", QStringLiteral("123456789012345678901234567890"), 123456789012345678901234567890.0,
            QStringLiteral("123456789012345678901234567890.0"), true, true, true);
        // In floating-point comparison NaN does not equal itself, but a key must, or a hash
        // container could never find it again. The text nan stays a text.
        row("not a number", qQNaN(), qQNaN(), QStringLiteral("nan"), true, false, false);
        row("blank forms", QVariant(QString()), QStringLiteral(""), QVariant(), true, true, true);
        row("blank and zero", QVariant(), 0, QStringLiteral("0"), false, true, false);
        row("key text case", QStringLiteral("abc"), QStringLiteral("abc"), QStringLiteral("ABC"), true, false, false);
        row("fallback text case", QStringLiteral("Abc"), QStringLiteral("ABC"), QStringLiteral("abc"),
            true, true, true, true);
        row("fallback numbers", QStringLiteral("7"), 7.0, QStringLiteral("7.0"), true, true, true, true);
        row("emoji", QStringLiteral("🍺12"), QStringLiteral("🍺12"), s12, true, false, false);
        row("control character", QStringLiteral("12\t"), s12, 12, false, true, false);
        // The final ς and the σ inside the word share the capital Σ. Lowercasing the capitals
        // letter by letter would end in σ and miss the ς of the other two forms, so the comparison
        // needs case folding.
        row("greek case", QStringLiteral("Σίσυφος"), QStringLiteral("ΣΊΣΥΦΟΣ"), QStringLiteral("σίσυφος"),
            true, true, true, true);
        const QUuid u = QUuid::createUuid();
        // The uuid matches its text just as toString() writes it; the upper-case copy differs
        // because case matters in a key field.
        row("uuid and texts", u, u.toString(), u.toString().toUpper(), true, false, false);
        const QDateTime utc(QDate(2020, 1, 2), QTime(10, 0), Qt::UTC);
        row("instants and UTC text", utc, utc.toOffsetFromUtc(3600),
            QStringLiteral("2020-01-02T10:00:00.000Z"), true, true, true);
    }
    void groupKeyTransitive()
    {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(QVariant, c);
        QFETCH(bool, fallback);
        QFETCH(bool, ab);
        QFETCH(bool, bc);
        QFETCH(bool, ac);
        // In fallback rows each key gets the same K in its key field, so only the fallback field
        // can tell the keys apart.
        auto keyOf = [fallback](const QVariant &v) { return fallback ? key("K", v) : key(v); };
        const OV_GroupKey ka = keyOf(a), kb = keyOf(b), kc = keyOf(c);
        QCOMPARE(ka == kb, ab);
        QCOMPARE(kb == kc, bc);
        QCOMPARE(ka == kc, ac);
        QCOMPARE(kb == ka, ab);
        QCOMPARE(kc == kb, bc);
        QCOMPARE(kc == ka, ac);
        // Guards the table as well as the code: a row that expects true, true, false would fail
        // here even if the comparisons gave exactly that.
        if (ka == kb && kb == kc)
            QVERIFY(ka == kc);
        const QList<std::pair<OV_GroupKey, OV_GroupKey>> pairs{{ka, kb}, {kb, kc}, {ka, kc}};
        for (const auto &[x, y] : pairs) {
            if (x == y)
                QCOMPARE(qHash(x), qHash(y));
        }
        // The value hash agrees with key-field equality.
        if (!fallback) {
            // Fallback rows are left out because they match without regard to case, while the hash
            // of a variant follows the case-sensitive rule for key fields.
            const QList<std::pair<QVariant, QVariant>> values{{a, b}, {b, c}, {a, c}};
            for (const auto &[x, y] : values) {
                if (OV_KeyValue(x) == OV_KeyValue(y))
                    QCOMPARE(qHash(x), qHash(y));
            }
        }
    }

    void variantHash_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<uint>("hash");
        // The blank forms share one hash with all 32 bits set. A map falls in with them, although
        // it is not blank.
        QTest::newRow("invalid") << QVariant() << 0xFFFFFFFFu;
        QTest::newRow("null text") << QVariant(QString()) << 0xFFFFFFFFu;
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << 0xFFFFFFFFu;
        QTest::newRow("null date") << QVariant(QDate()) << 0xFFFFFFFFu;
        QTest::newRow("map") << QVariant(QVariantMap{{"a", 1}}) << 0xFFFFFFFFu;
        QTest::newRow("int") << QVariant(5) << 5u;
        // The value is 4294967299. Shifted right by 31 bits it is 2, and 2 xor the low half 3
        // gives 1; a fold by 32 bits would give 2.
        QTest::newRow("64-bit above 32") << QVariant(qlonglong(4294967296LL + 3)) << 1u;
        // With all 64 bits set, the same fold cancels to 0. The int -1 below arrives at 0 too, so
        // it has to be widened to 64 bits first.
        QTest::newRow("64-bit minus one") << QVariant(qlonglong(-1)) << 0u;
        QTest::newRow("int minus one") << QVariant(-1) << 0u;
        QTest::newRow("uint") << QVariant(7u) << 7u;
        QTest::newRow("bool") << QVariant(true) << 1u;
        // Whole doubles and number texts must hash as the integer they equal, or keys that compare
        // equal would get different hashes.
        QTest::newRow("whole double") << QVariant(5.0) << 5u;
        QTest::newRow("number text") << QVariant(QStringLiteral("5")) << 5u;
        QTest::newRow("text") << QVariant(QStringLiteral("Grüße 🍺")) << uint(qHash(QStringLiteral("Grüße 🍺"), 0));
        QTest::newRow("date") << QVariant(QDate(2020, 1, 2)) << uint(qHash(QStringLiteral("2020-01-02"), 0));
    }
    void variantHash()
    {
        QFETCH(QVariant, value);
        QFETCH(uint, hash);
        QCOMPARE(uint(qHash(value)), hash);
    }

    // Variants that Qt finds equal hash alike, so QHash<QVariant, T> works.
    void variantHashAgreesWithVariantEquality_data()
    {
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::newRow("int, double") << QVariant(5) << QVariant(5.0);
        QTest::newRow("int, longlong, negative") << QVariant(-7) << QVariant(qlonglong(-7));
        QTest::newRow("uint, ulonglong") << QVariant(9u) << QVariant(qulonglong(9));
        QTest::newRow("double, float") << QVariant(2.5) << QVariant(2.5f);
        const QDateTime utc(QDate(2020, 1, 2), QTime(10, 0), Qt::UTC);
        QTest::newRow("one instant") << QVariant(utc) << QVariant(utc.toOffsetFromUtc(-7200));
    }
    void variantHashAgreesWithVariantEquality()
    {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        // Confirms the premise of the row: if Qt did not find the two equal, their hashes would
        // not have to agree.
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        QHash<QVariant, int> hash{{a, 1}};
        // A miss would return the default 0, so 1 proves that the entry stored under a is found by
        // b.
        QCOMPARE(hash.value(b), 1);
    }

    void keysOfItems()
    {
        // Kind is the key field and Source the fallback, while Label is not part of the key. So a
        // and b match despite x and y, and c fails on k against K.
        const OrveloItem a = ItemFixture::item("IvDetail", {{"Kind", "K"}, {"Source", "web"}, {"Label", "x"}});
        const OrveloItem b = ItemFixture::item("IvDetail", {{"Kind", "K"}, {"Source", "WEB"}, {"Label", "y"}});
        const OrveloItem c = ItemFixture::item("IvDetail", {{"Kind", "k"}, {"Source", "web"}});
        QVERIFY(a.groupKey() == b.groupKey());
        QCOMPARE(qHash(a.groupKey()), qHash(b.groupKey()));
        QVERIFY(!(a.groupKey() == c.groupKey()));
        // A key is a snapshot: later writes do not move it inside a hash.
        OrveloItem d = a;
        // Taken while d still equals a. The write to d does not reach a, so a can still supply the
        // old key for the comparison.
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
        // DetailId holds the auto id and is a field of the definition. It is aligned here so that
        // the two items differ only in the fields of the row.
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
        // The question is whether the left item's values are also in the right one. The empty b is
        // contained in a, but a is not contained in b.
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
        // DetailId is not aligned here as it was for isEqual, so the items' own ids do not count
        // as content.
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
        // The entries are gathered by key, so a:2 replaces a:1 and the lists match although they
        // have one and two entries.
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
            // The part before the colon becomes Kind, the key that pairs the entries; the part
            // after it becomes Label, the content compared within a pair.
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
        // Only lists that the argument has are compared. Asked of a, the call finds no list in b;
        // asked of b, it finds one that b lacks. Full equality takes both directions.
        QVERIFY(a.hasSameContent(b));
        QVERIFY(!b.hasSameContent(a));
    }

    void groupsEqual()
    {
        const int n = ItemFixture::no("IvTextGroup");
        // An invalid text leaves the group with nothing but Lang, which does not count as data.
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
        // Here a holds items 1 and 2 and b only item 1, so the counts decide although item 1 is
        // the same.
        QVERIFY(!a.itemsEqual(b));   // different numbers
        b.setItem(3, ItemFixture::item("IvPlain", {{"Value", "three"}}));
        // Both now hold two items, under 1, 2 and 1, 3. Numbers found on one side only are passed
        // over, so a true result does not mean that both have the same numbers.
        QVERIFY(a.itemsEqual(b));    // only key 1 is compared
        b.setItem(1, ItemFixture::item("IvPlain", {{"Value", "changed"}}));
        QVERIFY(!a.itemsEqual(b));
    }
};


IV_TEST_CLASS(TestItemCompare)
#include "tst_item_compare.moc"
