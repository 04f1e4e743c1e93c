// Inserting into the flat int map below its last key: entries keep their
// values whatever their type, the returned iterator names the new entry, a
// shared copy stays as it was, and room reserved in advance is used rather
// than reallocated for a key in front.

#include "TestMain.h"

#include "core/items/OV_IntMap.h"

#include <QList>
#include <QString>
#include <QTest>

#include <map>
#include <string>

static_assert(QTypeInfo<OV_IntMapEntry<QString>>::isRelocatable);
static_assert(!QTypeInfo<OV_IntMapEntry<std::string>>::isRelocatable);

namespace {

// Inserts keys into an int map and a std::map alike; the two must agree.
template <typename T, typename Make>
void fillBoth(OV_IntMap<T> &map, std::map<int, T> &reference, const QList<int> &keys, Make make, bool bySubscript)
{
    for (int key : keys) {
        const T value = make(key);
        if (bySubscript) {
            map[key] = value;
        } else {
            const auto it = map.insert(key, value);
            QCOMPARE(it.key(), key);
            QVERIFY(it.value() == value);
        }
        reference[key] = value;
    }
}

template <typename T>
bool sameEntries(const OV_IntMap<T> &map, const std::map<int, T> &reference)
{
    if (map.size() != qsizetype(reference.size()))
        return false;
    auto it = map.constBegin();
    for (const auto &[key, value] : reference) {
        if (it.key() != key || it.value() != value)
            return false;
        ++it;
    }
    return true;
}

} // namespace

class TestIntMapInsert : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void agreesWithAnOrderedMap_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("bySubscript");
        QList<int> descending;
        for (int k = 40; k > 0; --k)
            descending << k * 3;
        QList<int> idLast;
        for (int k = 10; k < 40; ++k)
            idLast << k;
        idLast << 1;
        QList<int> shuffled;
        for (int k = 0; k < 60; ++k)
            shuffled << (k * 37) % 61 - 30;
        for (bool subscript : {false, true}) {
            const char *how = subscript ? "subscript" : "insert";
            QTest::addRow("%s: descending", how) << descending << subscript;
            QTest::addRow("%s: a key below all others last", how) << idLast << subscript;
            QTest::addRow("%s: scattered, negative keys", how) << shuffled << subscript;
            QTest::addRow("%s: repeats in front", how) << QList<int>{5, 4, 5, 3, 4, 3, 1} << subscript;
        }
    }
    void agreesWithAnOrderedMap()
    {
        QFETCH(QList<int>, keys);
        QFETCH(bool, bySubscript);
        OV_IntMap<QString> texts;
        std::map<int, QString> textReference;
        fillBoth(texts, textReference, keys,
                 [](int key) { return QStringLiteral("Wert %1 – Grüße 😀 中文").arg(key); }, bySubscript);
        QVERIFY(sameEntries(texts, textReference));

        OV_IntMap<QList<int>> lists;
        std::map<int, QList<int>> listReference;
        fillBoth(lists, listReference, keys, [](int key) { return QList<int>{key, key * 2, key * 3}; }, bySubscript);
        QVERIFY(sameEntries(lists, listReference));

        // A value type Qt may not move as bytes.
        OV_IntMap<std::string> plain;
        std::map<int, std::string> plainReference;
        fillBoth(plain, plainReference, keys, [](int key) { return "Wert " + std::to_string(key) + " \xc3\xa4"; },
                 bySubscript);
        QVERIFY(sameEntries(plain, plainReference));
    }

    // A copy taken before each insert keeps its entries.
    void sharedCopyUnchanged()
    {
        OV_IntMap<QString> map{{10, QStringLiteral("zehn")}, {20, QStringLiteral("zwanzig")}};
        for (int key : {5, 15, 1, 25}) {
            const OV_IntMap<QString> before = map;
            const QList<int> keysBefore = before.keys();
            map.insert(key, QString::number(key));
            QCOMPARE(before.keys(), keysBefore);
            QVERIFY(!before.contains(key));
            QCOMPARE(map.value(key), QString::number(key));
        }
        QCOMPARE(map.keys(), (QList<int>{1, 5, 10, 15, 20, 25}));
        QCOMPARE(map.value(10), QStringLiteral("zehn"));
    }

    // Keys in falling order into reserved room: no reallocation.
    void reservedRoomServesKeysInFront_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("four, the first block") << 4;
        QTest::newRow("thirty") << 30;
    }
    void reservedRoomServesKeysInFront()
    {
        QFETCH(int, count);
        OV_IntMap<QString> map;
        map.reserve(count);
        const qsizetype capacity = map.capacity();
        for (int k = count; k > 0; --k)
            map.insert(k, QString::number(k));
        QCOMPARE(map.size(), qsizetype(count));
        QCOMPARE(map.capacity(), capacity);
        QCOMPARE(map.constBegin().key(), 1);
    }
};

IV_TEST_CLASS(TestIntMapInsert)
#include "tst_intmap_insert.moc"
