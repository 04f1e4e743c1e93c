// The orderings of the shop preview's lists, as a table: each case sorts
// elements built from field values with a stable sort and expects their input
// positions in the sorted order.

#include "TestMain.h"

#include "core/datadef/OV_DataDef.h"
#include "models/OV_FieldComparators.h"

#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// The one definition the sorted items share; the tag field keeps an item's
// input position. A "bare" element gets a definition with only the tag.
constexpr int kTag = 900;

// Gives the tag the id 900 and, unless bare, the six named fields the ids 901 to 906 in list
// order, so QUELLE is 901 and Seq 906. The two variants need different definition ids because
// their field sets differ.
OV_DataDef definition(bool bare)
{
    OV_DataDef def;
    def.setDataDefId(bare ? QStringLiteral("OrderTestBare") : QStringLiteral("OrderTest"));
    QHash<QString, int> ids{{QStringLiteral("Tag"), kTag}};
    if (!bare) {
        int id = 901;
        for (const char *name : {"QUELLE", "UNTERGRENZE", "GUELTIGKEITSBEGINN", "AttributeId", "Sequence", "Seq"})
            ids.insert(QString::fromLatin1(name), id++);
    }
    def.setFieldIdsByName(ids);
    return def;
}

// Builds one item from a map of field names and values. The definition has to be set before the
// loop, since the names are resolved to ids through the item.
OrveloItem element(const QVariantMap &fields, int tag)
{
    // "@bare" is a marker for this helper and no field. It picks the definition that lacks the
    // compared fields, which is a different case from a field that is present but empty.
    const bool bare = fields.contains(QStringLiteral("@bare"));
    OrveloItem item;
    item.setDataDef(definition(bare));
    item.setValue(kTag, tag);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        const int id = item.fieldId(it.key());
        // Names the definition does not know give -1 and are skipped, among them the "@bare"
        // marker itself.
        if (id != -1)
            item.setValue(id, it.value());
    }
    return item;
}

// Sorts pairs of element and input position and returns the positions. Keys b, a, b, a at 0 to 3
// give 1, 3, 0, 2. The list is taken by value, so the caller's order is kept.
template<typename T>
QList<int> sortedTags(QList<std::pair<T, int>> list, bool (*less)(const T &, const T &))
{
    // Compares only the elements, never the positions, so equal keys keep their input order
    // through the stable sort alone. The ordering must return false for equal elements, as the
    // standard algorithms require.
    std::stable_sort(list.begin(), list.end(), [less](const auto &a, const auto &b) { return less(a.first, b.first); });
    QList<int> tags;
    for (const auto &entry : list)
        tags.append(entry.second);
    return tags;
}

using ItemLess = bool (*)(const OrveloItem &, const OrveloItem &);

// Maps the names used in the "order" column to the orderings that compare whole items. Built once,
// on first use. A new entry here also gets the empty-list and one-element rows of order_data.
const QHash<QString, ItemLess> &itemOrders()
{
    static const QHash<QString, ItemLess> orders = {
        {QStringLiteral("media"), OV_FieldOrder::bySource},
        {QStringLiteral("prices ascending"), OV_FieldOrder::byValidFrom},
        {QStringLiteral("prices descending"), OV_FieldOrder::byValidFromDescending},
        {QStringLiteral("tiers"), OV_FieldOrder::byLowerBound},
        {QStringLiteral("sales prices"), OV_FieldOrder::salesPrices},
        {QStringLiteral("attributes"), OV_FieldOrder::byAttributeId},
        {QStringLiteral("values"), OV_FieldOrder::bySequence},
        {QStringLiteral("usp"), OV_FieldOrder::bySeq},
    };
    return orders;
}

// Sorts the elements under the ordering; the preview's own records take
// their compared member from the field "key".
QList<int> sortBy(const QString &order, const QList<QVariantMap> &elements)
{
    // This ordering and the next two compare small records instead of OrveloItem, so they cannot
    // share the function type of itemOrders and are handled by name.
    if (order == QLatin1String("media entries")) {
        QList<std::pair<OV_PreviewMediaEntry, int>> list;
        for (int i = 0; i < elements.size(); ++i)
            list.append({OV_PreviewMediaEntry{QStringLiteral("PDF"), elements.at(i).value("key").toInt(), {}}, i});
        return sortedTags(list, OV_FieldOrder::byOrderNumber);
    }
    if (order == QLatin1String("outer packages")) {
        QList<std::pair<OV_PreviewOuterPackage, int>> list;
        for (int i = 0; i < elements.size(); ++i)
            list.append({OV_PreviewOuterPackage{QString(), elements.at(i).value("key").toInt(), QString()}, i});
        return sortedTags(list, OV_FieldOrder::byQuantity);
    }
    if (order == QLatin1String("tier pairs")) {
        QList<std::pair<OV_PriceTierPair, int>> list;
        // The key is read as double here, where the two branches above use int, so bounds such as
        // 0.25 keep their fraction.
        for (int i = 0; i < elements.size(); ++i)
            list.append({OV_PriceTierPair{elements.at(i).value("key").toDouble(), 1.0}, i});
        return sortedTags(list, OV_FieldOrder::byTierLowerBound);
    }
    QList<std::pair<OrveloItem, int>> list;
    for (int i = 0; i < elements.size(); ++i)
        list.append({element(elements.at(i), i), i});
    // The name must be a key of itemOrders. For an unknown one value() returns a null function
    // pointer, which the sort would call as soon as there are two elements.
    const QList<int> tags = sortedTags(list, itemOrders().value(order));
    return tags;
}

QVariantMap field(const char *name, const QVariant &value)
{
    return {{QString::fromLatin1(name), value}};
}

// Counts from the current date, so rows about "today" hold on whatever day the tests run. Without
// an hour it means midnight.
QDateTime day(int offset, int hour = 0)
{
    return QDateTime(QDate::currentDate().addDays(offset), QTime(hour, 0));
}

} // namespace

// Lets a QVariant, and with it a test data column, carry this list type. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(QList<QVariantMap>)

class TestFieldOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void order_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QList<QVariantMap>>("elements");
        QTest::addColumn<QList<int>>("expected");

        const auto src = [](const QVariant &v) { return field("QUELLE", v); };
        QTest::newRow("media by source, equal keep order")
            << "media" << QList<QVariantMap>{src("b.jpg"), src("a.jpg"), src("b.jpg"), src("a.jpg")}
            << QList<int>{1, 3, 0, 2};
        // An absent field and a text of blanks both give an empty key, so positions 1 and 2 tie
        // and keep their order. "0" follows because it sorts before "a".
        QTest::newRow("media without the field first")
            << "media" << QList<QVariantMap>{src("a.jpg"), {{"@bare", true}}, src("  "), src("0")}
            << QList<int>{1, 2, 3, 0};
        // Trimmed, the keys are b, a and c. Untrimmed, the tab and the space would sort first and
        // the result would be 2, 0, 1.
        QTest::newRow("media: trimmed key")
            << "media" << QList<QVariantMap>{src(" b"), src("a "), src("\tc")} << QList<int>{1, 0, 2};
        // Plain code unit order, with no locale: A, Z, a, z, then ä, Ω and the emoji, whose first
        // surrogate is higher than all of these.
        QTest::newRow("text by code unit: capitals, small, diacritics, emoji")
            << "media"
            << QList<QVariantMap>{src("ä"), src("a"), src("Z"), src("😀"), src("A"), src("z"), src("Ω")}
            << QList<int>{4, 2, 1, 5, 0, 6, 3};
        QTest::newRow("attribute ids as text: 10 before 9")
            << "attributes"
            << QList<QVariantMap>{field("AttributeId", "9"), field("AttributeId", "10"),
                                  field("AttributeId", "AAB123"), field("AttributeId", "1")}
            << QList<int>{3, 1, 0, 2};

        const auto seq = [](const QVariant &v) { return field("Sequence", v); };
        // The keys read as 7, 0, 3, 0, 0, 0, -2 and 5. "1.5" becomes 0 as a whole, not 1, and " 5
        // " is trimmed before it is read.
        QTest::newRow("values by sequence: 007 is 7, junk is 0 in input order")
            << "values"
            << QList<QVariantMap>{seq("007"), seq("1.5"), seq(3), seq("abc"), seq(QString()), seq(0), seq(-2),
                                  seq(" 5 ")}
            << QList<int>{6, 1, 3, 4, 5, 2, 7, 0};
        // 2147483648 is one more than the largest 32-bit integer and reads as 0, so it lands
        // between -1 and the two 2s.
        QTest::newRow("values: a plus sign reads, beyond 32 bits is 0")
            << "values" << QList<QVariantMap>{seq("+2"), seq("2"), seq("2147483648"), seq("-1")}
            << QList<int>{3, 2, 0, 1};
        QTest::newRow("values: missing field is 0")
            << "values" << QList<QVariantMap>{seq(1), {{"@bare", true}}, seq(-1)} << QList<int>{2, 1, 0};
        // As text the order would be 10, 2147483647, 9. The last value is the largest that still
        // fits.
        QTest::newRow("usp by Seq as integers")
            << "usp" << QList<QVariantMap>{field("Seq", "10"), field("Seq", "9"), field("Seq", "2147483647")}
            << QList<int>{1, 0, 2};

        const auto low = [](const QVariant &v) { return field("UNTERGRENZE", v); };
        // The keys are 2.5, 0, 2.4, 0, -1 and 10. Comma and dot both work as the decimal sign, but
        // a text with both is no number, so "1.000,50" ties with the missing value.
        QTest::newRow("tiers by number: comma decimal, thousands dot is 0")
            << "tiers"
            << QList<QVariantMap>{low("2,5"), low("1.000,50"), low("2.4"), low(QVariant()), low("-1"), low("10")}
            << QList<int>{4, 1, 3, 2, 0, 5};
        // NaN compares false with everything, which would break the strict order a sort relies on.
        // Read as 0, these values tie with the real "0", and even "-inf" does not move ahead of
        // it.
        QTest::newRow("tiers: nan and inf read as 0")
            << "tiers" << QList<QVariantMap>{low("5"), low("nan"), low("inf"), low("-inf"), low("0")}
            << QList<int>{1, 2, 3, 4, 0};

        const auto from = [](const QVariant &v) { return field("GUELTIGKEITSBEGINN", v); };
        // Absent and unreadable dates tie with today at midnight, not with the current time:
        // positions 1, 3 and 4 come out in input order.
        QTest::newRow("prices ascending, missing is today")
            << "prices ascending"
            << QList<QVariantMap>{from(day(1)), from(QVariant()), from(day(-1)), from("not a date"),
                                  from(day(0))}
            << QList<int>{2, 1, 3, 4, 0};
        // Today at one o'clock comes before the missing date, so the time of day counts and the
        // missing date stands for midnight.
        QTest::newRow("prices descending, missing is today")
            << "prices descending"
            << QList<QVariantMap>{from(day(-1)), from(QVariant()), from(day(1)), from(day(0, 1))}
            << QList<int>{2, 3, 1, 0};
        // Dates given as text are parsed, with or without a time part.
        QTest::newRow("prices from text dates")
            << "prices descending"
            << QList<QVariantMap>{from("2020-01-01T00:00:00"), from("2024-06-30T12:00:00"), from("2022-01-01")}
            << QList<int>{1, 2, 0};

        const auto sale = [](const QVariant &fromValue, const QVariant &lower) {
            return QVariantMap{{"GUELTIGKEITSBEGINN", fromValue}, {"UNTERGRENZE", lower}};
        };
        // The dates form three groups. In two days: bounds 1, 1, 10, so 2, 6, 1. Today, where the
        // missing date belongs: 2.5, 3, so 5, 4. Five days ago: the missing bound counts as 0 and
        // precedes 1, so 3, 0. The bound ascends although the dates descend.
        QTest::newRow("sales prices: newest first, then lower bound")
            << "sales prices"
            << QList<QVariantMap>{sale(day(-5), "1"), sale(day(2), "10"), sale(day(2), "1"), sale(day(-5), QVariant()),
                                  sale(QVariant(), "3"), sale(day(0), "2,5"), sale(day(2), "1")}
            << QList<int>{2, 6, 1, 5, 4, 3, 0};

        // "key" is no field of the definition; sortBy reads it straight from the map for the three
        // record orderings.
        const auto key = [](const QVariant &v) { return field("key", v); };
        QTest::newRow("media entries by order number")
            << "media entries" << QList<QVariantMap>{key(3), key(-1), key(3), key(0)} << QList<int>{1, 3, 0, 2};
        QTest::newRow("outer packages by quantity")
            << "outer packages" << QList<QVariantMap>{key(12), key(6), key(144), key(6)} << QList<int>{1, 3, 0, 2};
        QTest::newRow("tier pairs by lower bound")
            << "tier pairs" << QList<QVariantMap>{key(10.5), key(0.25), key(10.5), key(-3)} << QList<int>{3, 1, 0, 2};

        // Edge sizes for each item ordering. The single element sets only QUELLE, which is enough
        // for all of them because one element is never compared.
        for (const QString &order : itemOrders().keys()) {
            QTest::addRow("%s: empty list", qPrintable(order)) << order << QList<QVariantMap>{} << QList<int>{};
            QTest::addRow("%s: one element", qPrintable(order))
                << order << QList<QVariantMap>{src("x")} << QList<int>{0};
        }
    }

    // Positions are compared instead of elements, so a swap of two equal elements also shows as a
    // failure.
    void order()
    {
        QFETCH(QString, order);
        QFETCH(QList<QVariantMap>, elements);
        QFETCH(QList<int>, expected);
        QCOMPARE(sortBy(order, elements), expected);
    }

    // Sorting reads keys and leaves the elements as they were.
    void sortingChangesNoElement()
    {
        OrveloItem a = element(field("UNTERGRENZE", " 2,5 "), 0);
        OrveloItem b = element(field("UNTERGRENZE", "1"), 1);
        // The copy is taken before the first comparison, so it holds the item as it was built.
        const OrveloItem before = a;
        // The bounds are 2.5 and 1. Asking in both directions shows that the text was read as a
        // number and that the order is strict.
        QVERIFY(!OV_FieldOrder::byLowerBound(a, b));
        QVERIFY(OV_FieldOrder::byLowerBound(b, a));
        // The blanks and the comma are still there: the trimmed and converted key is not written
        // back into the item.
        QCOMPARE(a.value(a.fieldId("UNTERGRENZE")).toString(), QStringLiteral(" 2,5 "));
        QVERIFY(a.isEqual(before));
        QCOMPARE(a.state(), 0);
    }
};

IV_TEST_CLASS(TestFieldOrder)
#include "tst_field_order.moc"
