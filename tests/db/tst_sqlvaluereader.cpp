#include "TestMain.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_SqlField.h"
#include "db/OV_SqlValue.h"
#include "db/OV_SqlValueReader.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTest>
#include <QTime>
#include <QUuid>

namespace {

using Read = QPair<int, QVariant>; // column index, value as delivered

QList<OV_SqlField> columnsOf(const QList<int> &types)
{
    QList<OV_SqlField> columns;
    for (qsizetype i = 0; i < types.size(); ++i)
        columns.append(OV_SqlField(QStringLiteral("C%1").arg(i), types.at(i)));
    return columns;
}

// The reader must give exactly what a single conversion gives, type,
// value and time spec.
void compareWithConversion(OV_SqlValueReader &reader, const QList<int> &types, const Read &read)
{
    const QVariant got = reader.read(read.second, read.first);
    const QVariant expected = OV_SqlValue::fromSql(read.second, types.at(read.first));
    QCOMPARE(got.metaType(), expected.metaType());
    QCOMPARE(got.isNull(), expected.isNull());
    QCOMPARE(got, expected);
    if (expected.metaType().id() == QMetaType::QDateTime)
        QCOMPARE(got.toDateTime().timeSpec(), expected.toDateTime().timeSpec());
    // The moving form gives the same.
    const QVariant taken = reader.take(QVariant(read.second), read.first);
    QCOMPARE(taken.metaType(), expected.metaType());
    QCOMPARE(taken.isNull(), expected.isNull());
    QCOMPARE(Qt5Compat::isNull(taken), Qt5Compat::isNull(expected));
    QCOMPARE(taken, expected);
    if (expected.metaType().id() == QMetaType::QDateTime)
        QCOMPARE(taken.toDateTime().timeSpec(), expected.toDateTime().timeSpec());
    // Bytes handed over as a driver's buffer (none for a null array) too.
    if (read.second.metaType().id() != QMetaType::QByteArray)
        return;
    const QByteArray bytes = read.second.toByteArray();
    const QVariant fromBuffer = reader.takeBytes(bytes.isNull() ? nullptr : bytes.constData(), bytes.size(), read.first);
    QCOMPARE(fromBuffer.metaType(), expected.metaType());
    QCOMPARE(Qt5Compat::isNull(fromBuffer), Qt5Compat::isNull(expected));
    QCOMPARE(fromBuffer, expected);
}

} // namespace

class TestSqlValueReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsLikeOneConversion_data()
    {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QList<Read>>("reads");
        const QVariant day(QStringLiteral("2024-03-05"));
        const QVariant stamp(QStringLiteral("2024-03-05T10:11:12"));
        QTest::newRow("one text in a date and a timestamp column")
            << QList<int>{QMetaType::QDate, QMetaType::QDateTime}
            << QList<Read>{{0, day}, {1, day}, {0, day}, {1, day}};
        QTest::newRow("one text in a time and a timestamp column")
            << QList<int>{QMetaType::QTime, QMetaType::QDateTime}
            << QList<Read>{{1, stamp}, {0, QStringLiteral("10:11:12")}, {0, stamp}, {1, stamp}};
        QTest::newRow("null text, empty text")
            << QList<int>{QMetaType::QDateTime}
            << QList<Read>{{0, QVariant(QString())}, {0, QVariant(QString(""))}, {0, QVariant(QString())},
                           {0, QVariant(QString(""))}};
        QTest::newRow("typed null and typed value beside text")
            << QList<int>{QMetaType::QDateTime}
            << QList<Read>{{0, QVariant(QMetaType(QMetaType::QDateTime))},
                           {0, QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12))}, {0, stamp}, {0, stamp}};
        QTest::newRow("text that is no date")
            << QList<int>{QMetaType::QDateTime, QMetaType::QDate}
            << QList<Read>{{0, QStringLiteral("x")}, {1, QStringLiteral("x")}, {0, QStringLiteral("x")}};
        QTest::newRow("timestamp with offset")
            << QList<int>{QMetaType::QDateTime}
            << QList<Read>{{0, QStringLiteral("2024-03-05T10:11:12Z")}, {0, QStringLiteral("2024-03-05T10:11:12Z")},
                           {0, stamp}};
        QTest::newRow("other types as converted")
            << QList<int>{QMetaType::Int, QMetaType::QString, QMetaType::Bool, QMetaType::QString}
            << QList<Read>{{0, QStringLiteral("42")}, {1, QVariant(QString())}, {1, QStringLiteral("a")},
                           {2, QVariant(1)}, {3, QVariant(QByteArray("\xc3\xa4"))}, {0, QStringLiteral("42")}};
        // Values of the column's own type, typed nulls among them, and
        // whole numbers as a driver gives them (64 bits).
        const QUuid uuid = QUuid::createUuid();
        QTest::newRow("own types and typed nulls")
            << QList<int>{QMetaType::QString, QMetaType::QUuid, QMetaType::Double, QMetaType::QByteArray,
                          QMetaType::Bool}
            << QList<Read>{{0, QStringLiteral("text")}, {0, QVariant(QMetaType(QMetaType::QString))},
                           {0, QVariant(QString())}, {0, QVariant(QStringLiteral(""))},
                           {1, QVariant::fromValue(uuid)}, {1, QVariant::fromValue(QUuid())},
                           {1, QVariant(QMetaType(QMetaType::QUuid))}, {2, 0.5}, {2, QVariant(QMetaType(QMetaType::Double))},
                           {3, QByteArray("ab")}, {3, QVariant(QByteArray())}, {4, true}, {4, QVariant(QMetaType(QMetaType::Bool))}};
        QTest::newRow("64-bit whole numbers into int, bool and double columns")
            << QList<int>{QMetaType::Int, QMetaType::Bool, QMetaType::Double, QMetaType::LongLong}
            << QList<Read>{{0, QVariant(qlonglong(7))}, {0, QVariant(qlonglong(-3))},
                           {0, QVariant(qlonglong(5000000000LL))}, {0, QVariant(QMetaType(QMetaType::LongLong))},
                           {1, QVariant(qlonglong(0))}, {1, QVariant(qlonglong(2))}, {1, QVariant(qlonglong(-1))},
                           {1, QVariant(QMetaType(QMetaType::LongLong))}, {1, QVariant(0)}, {1, QVariant(3)},
                           {1, QVariant(QMetaType(QMetaType::Int))}, {2, QVariant(qlonglong(4))},
                           {3, QVariant(qlonglong(9))}, {3, QVariant(QMetaType(QMetaType::LongLong))}, {0, QVariant()}};
        QTest::newRow("bytes in text, uuid and bytes columns")
            << QList<int>{QMetaType::QString, QMetaType::QUuid, QMetaType::QByteArray}
            << QList<Read>{{0, QByteArray("\xc3\xa4 \xf0\x9f\x8d\x8f")}, {0, QByteArray("")}, {0, QByteArray()},
                           {0, QByteArray("a\xff\x00b", 4)}, {0, QByteArray(16, 'x')}, {1, uuid.toRfc4122()},
                           {1, QByteArray("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}")}, {1, QByteArray("")},
                           {2, QByteArray("")}, {2, QByteArray()}, {2, QByteArray(16, 'x')}};
        QTest::newRow("dates as their own type")
            << QList<int>{QMetaType::QDate, QMetaType::QDateTime}
            << QList<Read>{{0, QDate(2024, 3, 5)}, {0, QVariant(QDate())},
                           {1, QDateTime(QDate(2024, 3, 5), QTime(1, 2, 3), Qt::UTC)}, {1, QVariant(QDateTime())}};
    }
    void readsLikeOneConversion()
    {
        QFETCH(QList<int>, types);
        QFETCH(QList<Read>, reads);
        OV_SqlValueReader reader(columnsOf(types));
        for (const Read &read : reads)
            compareWithConversion(reader, types, read);
    }

    // A null's value kept per column is what converting any null the
    // driver may deliver gives; columns of other types keep none.
    void nullsReadLikeOneConversion_data()
    {
        QTest::addColumn<int>("type");
        for (const int type : {int(QMetaType::Bool), int(QMetaType::QString), int(QMetaType::QUuid), int(QMetaType::Int),
                               int(QMetaType::LongLong), int(QMetaType::Double), int(QMetaType::QDate),
                               int(QMetaType::QTime), int(QMetaType::QDateTime), int(QMetaType::QByteArray),
                               int(QMetaType::QVariantList), int(QMetaType::UnknownType)})
            QTest::newRow(QMetaType(type).isValid() ? QMetaType(type).name() : "unknown") << type;
    }
    void nullsReadLikeOneConversion()
    {
        QFETCH(int, type);
        const QList<int> types{type};
        OV_SqlValueReader reader(columnsOf(types));
        const QVariant *kept = reader.nullValue(0);
        const bool converted = QList<int>{QMetaType::Bool, QMetaType::QString, QMetaType::QUuid, QMetaType::Int,
                                          QMetaType::LongLong, QMetaType::Double, QMetaType::QDate,
                                          QMetaType::QTime, QMetaType::QDateTime, QMetaType::QByteArray}
                                   .contains(type);
        QCOMPARE(kept != nullptr, converted);
        if (!kept)
            return;
        const QVariantList nulls{QVariant(), QVariant(QMetaType(QMetaType::QString)), QVariant(QString()),
                                 QVariant(QMetaType(QMetaType::Int)), QVariant(QMetaType(QMetaType::LongLong)),
                                 QVariant(QMetaType(QMetaType::QByteArray)), QVariant(QMetaType(type))};
        for (const QVariant &null : nulls) {
            QVERIFY(Qt5Compat::isNull(null));
            const QVariant expected = OV_SqlValue::fromSql(null, type);
            QCOMPARE(kept->metaType(), expected.metaType());
            QCOMPARE(kept->isNull(), expected.isNull());
            QCOMPARE(*kept, expected);
            // The reader's own read of the null agrees as well.
            compareWithConversion(reader, types, {0, null});
        }
    }

    // More distinct texts than the reader keeps: early texts still read right.
    void manyDistinctTexts()
    {
        const QList<int> types{QMetaType::QDateTime};
        OV_SqlValueReader reader(columnsOf(types));
        const QDateTime first(QDate(2020, 1, 1), QTime(0, 0));
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < 6000; ++i) {
                const QString text = first.addSecs(qint64(i) * 61).toString(Qt::ISODate);
                compareWithConversion(reader, types, {0, text});
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }
};

IV_TEST_CLASS(TestSqlValueReader)
#include "tst_sqlvaluereader.moc"
