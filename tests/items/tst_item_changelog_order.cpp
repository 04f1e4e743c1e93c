/*
 * Writes several items in a row into one buffer and compares the whole byte stream with a
 * hand-written log, so anything carried over from an earlier item shows up as a wrong name or a
 * wrong order. Each data row pairs a list of item kinds with an equally long list of field maps,
 * and sequence() builds, fills and logs one item per position.
 */
#include "TestMain.h"

#include "ItemFixture.h"

#include "core/items/OrveloItem.h"

#include <QBuffer>
#include <QTest>

// The change log of items written one after another: each item's fields by
// their own names and in name order, whatever item came before (same
// fields of another kind, as many fields with other ids, more fields).
class TestChangeLogOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ItemFixture::setUp(); }
    void cleanup() { ItemFixture::tearDown(); }

    void sequence_data()
    {
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QList<QVariantMap>>("values");
        QTest::addColumn<QByteArray>("expected");
        // Text outside ASCII shows that the log is UTF-8: the ü comes out as c3 bc and the emoji
        // as four bytes.
        const QVariantMap value{{"Value", QStringLiteral("Grün 😀")}};
        const QVariantMap other{{"Other", 7}};
        const QVariantMap both{{"Value", "v"}, {"Other", -1}};
        const QVariantMap kind{{"Kind", QStringLiteral("日")}};
        // All three items have one field, so an order remembered by field count alone would log
        // the second item's 7 under the wrong name.
        QTest::newRow("same kind, other field of the same count")
            << QStringList{"IvPlain", "IvPlain", "IvPlain"} << QList<QVariantMap>{value, other, value}
            << QByteArray("IvPlain|new||-|true\r\nIvPlain|new|Value|-|Gr\xc3\xbcn \xf0\x9f\x98\x80\r\n"
                          "IvPlain|new||-|true\r\nIvPlain|new|Other|-|7\r\n"
                          "IvPlain|new||-|true\r\nIvPlain|new|Value|-|Gr\xc3\xbcn \xf0\x9f\x98\x80\r\n");
        QTest::newRow("another kind between two of one kind")
            << QStringList{"IvPlain", "IvDetail", "IvPlain"} << QList<QVariantMap>{both, kind, both}
            << QByteArray("IvPlain|new||-|true\r\nIvPlain|new|Other|-|-1\r\nIvPlain|new|Value|-|v\r\n"
                          "IvDetail|new||-|true\r\nIvDetail|new|Kind|-|\xe6\x97\xa5\r\n"
                          "IvPlain|new||-|true\r\nIvPlain|new|Other|-|-1\r\nIvPlain|new|Value|-|v\r\n");
        QTest::newRow("more fields, then fewer")
            << QStringList{"IvPlain", "IvPlain", "IvPlain"} << QList<QVariantMap>{value, both, other}
            << QByteArray("IvPlain|new||-|true\r\nIvPlain|new|Value|-|Gr\xc3\xbcn \xf0\x9f\x98\x80\r\n"
                          "IvPlain|new||-|true\r\nIvPlain|new|Other|-|-1\r\nIvPlain|new|Value|-|v\r\n"
                          "IvPlain|new||-|true\r\nIvPlain|new|Other|-|7\r\n");
        // Five sets of fields in turn, more than the orders kept at a time.
        const QVariantMap labelled{{"Kind", "k"}, {"Label", "l"}};
        const QByteArray plainValue("IvPlain|new||-|true\r\nIvPlain|new|Value|-|Gr\xc3\xbcn \xf0\x9f\x98\x80\r\n");
        const QByteArray plainOther("IvPlain|new||-|true\r\nIvPlain|new|Other|-|7\r\n");
        const QByteArray plainBoth("IvPlain|new||-|true\r\nIvPlain|new|Other|-|-1\r\nIvPlain|new|Value|-|v\r\n");
        const QByteArray detailKind("IvDetail|new||-|true\r\nIvDetail|new|Kind|-|\xe6\x97\xa5\r\n");
        const QByteArray detailLabelled("IvDetail|new||-|true\r\nIvDetail|new|Kind|-|k\r\nIvDetail|new|Label|-|l\r\n");
        // The second round takes the sets in another order than the first, so each set comes back
        // after others were logged in between.
        QTest::newRow("five sets of fields in turn")
            << QStringList{"IvPlain", "IvPlain", "IvPlain", "IvDetail", "IvDetail", "IvPlain", "IvDetail", "IvPlain",
                           "IvDetail", "IvPlain"}
            << QList<QVariantMap>{value, other, both, kind, labelled, value, kind, other, labelled, both}
            << plainValue + plainOther + plainBoth + detailKind + detailLabelled + plainValue + detailKind
                   + plainOther + detailLabelled + plainBoth;
    }
    void sequence()
    {
        QFETCH(QStringList, kinds);
        QFETCH(QList<QVariantMap>, values);
        QFETCH(QByteArray, expected);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The index runs over kinds but also reads values, so both lists of a row must have the
        // same length.
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            OrveloItem item = ItemFixture::item(kinds.at(i));
            // Drops what a fresh item already holds, such as the auto id of IvDetail, which the
            // expected text does not contain.
            item.removeAllValues();
            for (auto it = values.at(i).cbegin(); it != values.at(i).cend(); ++it)
                item.setValue(it.key(), it.value());
            // Accounts for the line with an empty field name and the value true that opens each
            // item's block in the expected text.
            item.setNew(true);
            item.writeChangeLog(QString(), &buffer, false);
        }
        QCOMPARE(buffer.data(), expected);
    }
};

IV_TEST_CLASS(TestChangeLogOrder)
#include "tst_item_changelog_order.moc"
