/*
 * Checks that OV_SqlValueReader, which keeps values between reads, returns the same as a fresh
 * OV_SqlValue::fromSql call for each value. The data rows list column types and a sequence of
 * reads, and one reader serves the whole sequence, so a value kept from an earlier read would show
 * if it leaked into a later one. The shared helpers compare type, nullness, value and time spec,
 * and put most values through read, take and, for byte arrays, takeBytes. Local times depend on
 * the time zone, which initTestCase sets before the tests run.
 */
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

#include <time.h>

namespace {

using Read = QPair<int, QVariant>; // column index, value as delivered

// A column's place in the list is the index the reads refer to; the names C0, C1 and so on only
// tell the fields apart.
QList<OV_SqlField> columnsOf(const QList<int> &types)
{
    QList<OV_SqlField> columns;
    for (qsizetype i = 0; i < types.size(); ++i)
        columns.append(OV_SqlField(QStringLiteral("C%1").arg(i), types.at(i)));
    return columns;
}

// Two date-times alike in every part a reader could get wrong.
void compareDateTimes(const QDateTime &got, const QDateTime &expected)
{
    // QDateTime's own equality compares the moment, so 10:00 UTC equals 11:00 in Berlin in winter.
    // The spec, offset, date and time are compared one by one to tell such values apart.
    QCOMPARE(got.timeSpec(), expected.timeSpec());
    QCOMPARE(got.isValid(), expected.isValid());
    QCOMPARE(got.offsetFromUtc(), expected.offsetFromUtc());
    QCOMPARE(got.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    QCOMPARE(got.date(), expected.date());
    QCOMPARE(got.time(), expected.time());
}

// Type, nullness, value and, for date-times, every part of them.
void compareValue(const QVariant &got, const QVariant &expected)
{
    // The type comes first because QVariant can call values of different types equal, for instance
    // an int and a 64-bit integer both holding 1.
    QCOMPARE(got.metaType(), expected.metaType());
    QCOMPARE(got.isNull(), expected.isNull());
    QCOMPARE(got, expected);
    if (expected.metaType().id() == QMetaType::QDateTime)
        compareDateTimes(got.toDateTime(), expected.toDateTime());
}

// The reader must give exactly what a single conversion gives, type,
// value and time spec.
void compareWithConversion(OV_SqlValueReader &reader, const QList<int> &types, const Read &read)
{
    // The expected value comes from the conversion alone, which is given nothing of what the
    // reader has read before.
    const QVariant expected = OV_SqlValue::fromSql(read.second, types.at(read.first));
    compareValue(reader.read(read.second, read.first), expected);
    // A failing QCOMPARE returns only from the function it stands in, here compareValue, so the
    // failure has to be asked for before going on.
    if (QTest::currentTestFailed())
        return;
    // The moving form gives the same.
    const QVariant taken = reader.take(QVariant(read.second), read.first);
    QCOMPARE(taken.metaType(), expected.metaType());
    QCOMPARE(taken.isNull(), expected.isNull());
    // In Qt 6 a QVariant holding a null QString is not null by its own isNull. The Qt5Compat form
    // counts it as null, so both views are compared.
    QCOMPARE(Qt5Compat::isNull(taken), Qt5Compat::isNull(expected));
    QCOMPARE(taken, expected);
    if (expected.metaType().id() == QMetaType::QDateTime)
        QCOMPARE(taken.toDateTime().timeSpec(), expected.toDateTime().timeSpec());
    // Bytes handed over as a driver's buffer (none for a null array) too.
    if (read.second.metaType().id() != QMetaType::QByteArray)
        return;
    const QByteArray bytes = read.second.toByteArray();
    // An empty array and a null one both have size 0, and constData gives a valid pointer even for
    // a null array. Only the explicit nullptr lets takeBytes tell them apart. The local array
    // keeps the buffer alive during the call.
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
    void initTestCase()
    {
        // A zone with daylight saving time, before any local time is made.
        qputenv("TZ", "Europe/Berlin");
        // The C library takes over a changed TZ only when it is told to read it again.
        tzset();
    }
    // Each read is a column index and the value delivered for it. The order within a row matters,
    // since the reader carries its state from one read to the next.
    void readsLikeOneConversion_data()
    {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QList<Read>>("reads");
        const QVariant day(QStringLiteral("2024-03-05"));
        const QVariant stamp(QStringLiteral("2024-03-05T10:11:12"));
        // The same text must come out as a date in column 0 and as a date-time in column 1.
        // Alternating them shows that a result kept for one column doesn't answer for the other.
        QTest::newRow("one text in a date and a timestamp column")
            << QList<int>{QMetaType::QDate, QMetaType::QDateTime}
            << QList<Read>{{0, day}, {1, day}, {0, day}, {1, day}};
        QTest::newRow("one text in a time and a timestamp column")
            << QList<int>{QMetaType::QTime, QMetaType::QDateTime}
            << QList<Read>{{1, stamp}, {0, QStringLiteral("10:11:12")}, {0, stamp}, {1, stamp}};
        // A null QString equals an empty one under ==, so a lookup by text alone could mix them
        // up. Taking turns makes each follow the other.
        QTest::newRow("null text, empty text")
            << QList<int>{QMetaType::QDateTime}
            << QList<Read>{{0, QVariant(QString())}, {0, QVariant(QString(""))}, {0, QVariant(QString())},
                           {0, QVariant(QString(""))}};
        QTest::newRow("typed null and typed value beside text")
            << QList<int>{QMetaType::QDateTime}
            << QList<Read>{{0, QVariant(QMetaType(QMetaType::QDateTime))},
                           {0, QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12))}, {0, stamp}, {0, stamp}};
        // The date-time column gets the same unreadable text twice, so a failed conversion is
        // repeated as well.
        QTest::newRow("text that is no date")
            << QList<int>{QMetaType::QDateTime, QMetaType::QDate}
            << QList<Read>{{0, QStringLiteral("x")}, {1, QStringLiteral("x")}, {0, QStringLiteral("x")}};
        // The first two reads carry an offset and the last has the same digits without one, so it
        // must come back as local time and not as UTC.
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
        // 5000000000 lies above the int limit of 2147483647, so the int column must treat it just
        // as the conversion does. The bool column gets 2, 3 and -1 beside 0, since a whole number
        // need not be 0 or 1 to be delivered there.
        QTest::newRow("64-bit whole numbers into int, bool and double columns")
            << QList<int>{QMetaType::Int, QMetaType::Bool, QMetaType::Double, QMetaType::LongLong}
            << QList<Read>{{0, QVariant(qlonglong(7))}, {0, QVariant(qlonglong(-3))},
                           {0, QVariant(qlonglong(5000000000LL))}, {0, QVariant(QMetaType(QMetaType::LongLong))},
                           {1, QVariant(qlonglong(0))}, {1, QVariant(qlonglong(2))}, {1, QVariant(qlonglong(-1))},
                           {1, QVariant(QMetaType(QMetaType::LongLong))}, {1, QVariant(0)}, {1, QVariant(3)},
                           {1, QVariant(QMetaType(QMetaType::Int))}, {2, QVariant(qlonglong(4))},
                           {3, QVariant(qlonglong(9))}, {3, QVariant(QMetaType(QMetaType::LongLong))}, {0, QVariant()}};
        // The array with a zero byte inside is given its length of 4, as it would otherwise end at
        // that byte. Sixteen bytes are the size of a binary UUID, so a text and a bytes column get
        // that length too and must not take it for one. The UUID column gets both the binary and
        // the written form.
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
        // One reader serves all reads of the row; a new one per read would never have a kept value
        // to return.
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
        // The reader hands out a pointer to its own value, and nullptr for a column type it keeps
        // none for.
        const QVariant *kept = reader.nullValue(0);
        // Ten of the twelve types in the data rows are listed. The variant list and the unknown
        // type must give nullptr and end the test at the early return.
        const bool converted = QList<int>{QMetaType::Bool, QMetaType::QString, QMetaType::QUuid, QMetaType::Int,
                                          QMetaType::LongLong, QMetaType::Double, QMetaType::QDate,
                                          QMetaType::QTime, QMetaType::QDateTime, QMetaType::QByteArray}
                                   .contains(type);
        QCOMPARE(kept != nullptr, converted);
        if (!kept)
            return;
        // The nulls differ in type and in form: one without a type, typed ones, and a null QString
        // inside a variant. The last has the column's own type.
        const QVariantList nulls{QVariant(), QVariant(QMetaType(QMetaType::QString)), QVariant(QString()),
                                 QVariant(QMetaType(QMetaType::Int)), QVariant(QMetaType(QMetaType::LongLong)),
                                 QVariant(QMetaType(QMetaType::QByteArray)), QVariant(QMetaType(type))};
        for (const QVariant &null : nulls) {
            // Guards the list itself: an entry that isn't null would make the comparisons below
            // meaningless.
            QVERIFY(Qt5Compat::isNull(null));
            const QVariant expected = OV_SqlValue::fromSql(null, type);
            QCOMPARE(kept->metaType(), expected.metaType());
            QCOMPARE(kept->isNull(), expected.isNull());
            // The one kept value is held against the conversion of each null in turn, so it can
            // stand in for a null whatever type it was delivered as.
            QCOMPARE(*kept, expected);
            // The reader's own read of the null agrees as well.
            compareWithConversion(reader, types, {0, null});
        }
    }

    // Stored date-time texts, the drivers' forms and odd ones, in a local
    // zone with daylight saving time: each reads as Qt converts it.
    void dateTimeTextsReadLikeOneConversion_data()
    {
        QTest::addColumn<QString>("text");
        // On 2024-03-31 Berlin clocks jump from 02:00 to 03:00, so 02:30 doesn't exist, while on
        // 2024-10-27 it comes twice. Other entries are just off the usual form or range: 29
        // February in a common year, hour 24, second 60, two or four decimals, a comma, a sign in
        // place of a digit.
        const char *texts[] = {
            "2024-03-01T08:30:05", "2024-03-01T08:30:05.123", "2024-03-01 08:30:05", "2024-03-01 08:30:05.007",
            "2024-12-31T23:59:59.999", "0001-01-01T00:00:00", "9999-12-31T23:59:59",
            // the spring gap and the autumn fold of Europe/Berlin
            "2024-03-31T02:30:00", "2024-03-31T01:59:59.999", "2024-03-31T03:00:00", "2024-10-27T02:30:00",
            "2024-10-27T02:59:59.500", "2024-10-27T03:00:00", "2024-02-29T12:00:00", "2023-02-29T12:00:00",
            "0000-01-01T00:00:00", "2024-13-01T00:00:00", "2024-04-31T00:00:00", "2024-03-01T24:00:00",
            "2024-03-01T24:00:00.000", "2024-03-01T23:60:00", "2024-03-01T23:59:60", "2024-03-01T08:30:05.12",
            "2024-03-01T08:30:05.1234", "2024-03-01T08:30:05,123", "2024-03-01t08:30:05", "2024-03-01T08:30:05Z",
            "2024-03-01T08:30:05.123Z", "2024-03-01T08:30:05+02:00", "2024-03-01T08:30:05.000-01:30",
            "2024-03-01T08:30", "2024-03-01", "2024-03-01X08:30:05", "2024/03/01T08:30:05", "+024-03-01T08:30:05",
            "2024-03-01T08:30:5 ", "2024-03-01T-8:30:05", "2024-0a-01T08:30:05", "2024-03-01T08:30:05.12a",
            "\u0662024-03-01T08:30:05" // an Arabic-Indic digit
        };
        // The text is also the row's name, so a failure names the text at fault. It is decoded as
        // UTF-8 because of the non-ASCII digit in the last entry.
        for (const char *text : texts)
            QTest::newRow(text) << QString::fromUtf8(text);
    }
    void dateTimeTextsReadLikeOneConversion()
    {
        QFETCH(QString, text);
        const QList<int> types{QMetaType::QDateTime, QMetaType::QDateTime};
        // The conversion itself reads the text as Qt's own conversion does.
        QVariant qt(text);
        // A failed convert leaves the variant cleared, so it is built anew from the text: a text
        // Qt can't read is expected back unchanged.
        if (!qt.convert(QMetaType(QMetaType::QDateTime)))
            qt = QVariant(text);
        // This ties fromSql to Qt first. The reader is then only compared with fromSql, and so
        // agrees with Qt as well.
        compareValue(OV_SqlValue::fromSql(QVariant(text), QMetaType::QDateTime), qt);
        if (QTest::currentTestFailed())
            return;
        // Both columns have the same type, so the third read asks for a text already seen, but in
        // a column that hasn't read it yet.
        OV_SqlValueReader reader(columnsOf(types));
        // Read first, again from the kept value, and in a second column.
        for (const Read &read : QList<Read>{{0, text}, {0, text}, {1, text}}) {
            compareWithConversion(reader, types, read);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Texts each read once, more than the reader probes for repeats, then
    // repeated: every one reads as the conversion gives it.
    void distinctTextsReadOnce()
    {
        const QList<int> types{QMetaType::QDateTime, QMetaType::QDate};
        OV_SqlValueReader reader(columnsOf(types));
        const QDateTime first(QDate(2024, 3, 30), QTime(22, 0, 0, 5));
        for (int i = 0; i < OV_SqlValueReader::probeTexts * 3; ++i) {
            // The first two thirds of the passes count upwards, each with a new moment. The last
            // third cycles through k = 0 to 4, the earliest moments, after many others have gone
            // by.
            const int k = i < OV_SqlValueReader::probeTexts * 2 ? i : i % 5;
            // Steps of half an hour from 22:00 on 30 March reach midnight at k = 4 and go on
            // towards the night of the clock change. The date text changes only at midnight, so
            // the date column sees repeats while the date-time column still gets new texts.
            const QDateTime moment = first.addSecs(qint64(k) * 1800);
            for (const Read &read :
                 {Read{0, moment.toString(Qt::ISODateWithMs)}, Read{1, moment.date().toString(Qt::ISODate)}}) {
                // Only read is called here. compareWithConversion would pass the same text to take
                // as well, and then no text would be handed over just once.
                compareValue(reader.read(read.second, read.first),
                             OV_SqlValue::fromSql(read.second, types.at(read.first)));
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

    // More distinct texts than the reader keeps: early texts still read right.
    void manyDistinctTexts()
    {
        const QList<int> types{QMetaType::QDateTime};
        OV_SqlValueReader reader(columnsOf(types));
        const QDateTime first(QDate(2020, 1, 1), QTime(0, 0));
        // The second pass goes through the same texts in the same order, so the early ones return
        // after thousands of others.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < 6000; ++i) {
                // Steps of 61 seconds keep all 6000 texts distinct, from 2020-01-01T00:00:00 to
                // 2020-01-05T05:38:59.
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
