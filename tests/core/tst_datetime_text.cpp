// The ISO text of date-times: the direct path for local and UTC times gives
// Qt's text, the other zones and the years Qt writes no text for fall back
// to Qt, and the remembered last value never answers for another one.

#include "ScopedTimeZone.h"
#include "TestMain.h"

#include "core/OV_DateTimeText.h"
#include "core/items/OV_ChangeLog.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>
#include <QUuid>

#include <ctime>
#include <memory>
#include <thread>

// Holds OV_DateTimeText against fixed texts and against Qt's own ISO output, over single edge
// cases and over long sweeps of the years 1 to 9999. Local values depend on the process's time
// zone, so one zone is set before the first test and given up after the last. isoRepeated() keeps
// earlier results, so it is also fed changing sequences, more values than it remembers, and two
// threads at once. The last test checks the text that OV_ChangeLog makes of values of several
// types, date-times among them.
class TestDateTimeText : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScopedTimeZone> zone;

private Q_SLOTS:
    // A zone away from UTC with summer time, so a local text and a UTC text
    // of the same instant differ.
    void initTestCase()
    {
        // Held by a member, because a local object would give the zone up at the end of this
        // function. Qt Test calls this before the data functions, so the local values built there
        // already belong to this zone.
        zone = std::make_unique<ScopedTimeZone>("Europe/Berlin");
    }
    void cleanupTestCase()
    {
        zone.reset();
    }

    // The rows show the suffix rule: local times get none, UTC gets "Z", and offsets and named
    // zones get hours and minutes with a sign.
    void iso_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("expected");
        const QDate summer(2023, 6, 15);
        QTest::newRow("local with ms") << QDateTime(summer, QTime(12, 34, 56, 789)) << "2023-06-15T12:34:56.789";
        QTest::newRow("local whole second") << QDateTime(QDate(2023, 1, 2), QTime(8, 0)) << "2023-01-02T08:00:00.000";
        // A valid date with a null time counts as midnight in QDateTime, so this row has a text
        // although its time is not valid by itself.
        QTest::newRow("local midnight of a plain date") << QDateTime(QDate(2027, 1, 1), QTime())
                                                        << "2027-01-01T00:00:00.000";
        QTest::newRow("local last ms of a leap day") << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999))
                                                     << "2024-02-29T23:59:59.999";
        // On this day 02:30 happens twice in the zone set above. A local text carries no offset,
        // so both instants read the same.
        QTest::newRow("local summer-time change hour") << QDateTime(QDate(2023, 10, 29), QTime(2, 30))
                                                       << "2023-10-29T02:30:00.000";
        // Years below 1000 are filled up with zeros to four digits.
        QTest::newRow("first year") << QDateTime(QDate(1, 1, 1), QTime(0, 0)) << "0001-01-01T00:00:00.000";
        QTest::newRow("year 999") << QDateTime(QDate(999, 9, 9), QTime(9, 9, 9, 9)) << "0999-09-09T09:09:09.009";
        QTest::newRow("last year") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999))
                                   << "9999-12-31T23:59:59.999";
        QTest::newRow("utc with ms") << QDateTime(summer, QTime(10, 0, 0, 5), Qt::UTC) << "2023-06-15T10:00:00.005Z";
        QTest::newRow("utc midnight") << QDateTime(QDate(2000, 2, 29), QTime(0, 0), Qt::UTC)
                                      << "2000-02-29T00:00:00.000Z";
        QTest::newRow("offset from utc") << QDateTime(summer, QTime(12, 0, 0, 250), Qt::OffsetFromUTC, 7200)
                                         << "2023-06-15T12:00:00.250+02:00";
        // -19800 seconds are five and a half hours, written as -05:30: the sign applies to the
        // hours and the minutes together.
        QTest::newRow("negative half-hour offset") << QDateTime(summer, QTime(1, 2, 3), Qt::OffsetFromUTC, -19800)
                                                   << "2023-06-15T01:02:03.000-05:30";
        // New York is four hours behind UTC in June; the text gives that offset and not the zone's
        // name.
        QTest::newRow("named zone") << QDateTime(summer, QTime(9, 30), QTimeZone("America/New_York"))
                                    << "2023-06-15T09:30:00.000-04:00";
        QTest::newRow("null") << QDateTime() << QString();
        // The ISO form has four digits for the year, so this row and the next expect a null
        // string.
        QTest::newRow("year 10000: no ISO text") << QDateTime(QDate(10000, 1, 1), QTime(0, 0)) << QString();
        QTest::newRow("before year 1: no ISO text") << QDateTime(QDate(-5, 3, 1), QTime(0, 0)) << QString();
    }
    void iso()
    {
        QFETCH(QDateTime, value);
        QFETCH(QString, expected);
        QCOMPARE(OV_DateTimeText::iso(value), expected);
        // QCOMPARE takes a null and an empty string as equal, so whether the result is null has to
        // be asked separately.
        QCOMPARE(OV_DateTimeText::iso(value).isNull(), expected.isNull());
        // Ties the fixed text to Qt as well: if Qt wrote something else, this line would show it.
        QCOMPARE(OV_DateTimeText::iso(value), value.toString(Qt::ISODateWithMs));
        QCOMPARE(OV_DateTimeText::isoRepeated(value), expected);
        // Twice: the remembered text answers the same.
        QCOMPARE(OV_DateTimeText::isoRepeated(value), expected);
    }

    // Qt's text for a spread of instants over the whole range, local and UTC,
    // each step changing every part.
    void agreesWithQt_data()
    {
        QTest::addColumn<int>("spec");
        QTest::newRow("local") << int(Qt::LocalTime);
        QTest::newRow("utc") << int(Qt::UTC);
    }
    void agreesWithQt()
    {
        QFETCH(int, spec);
        const QDateTime first(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
        // 37 days, 13 hours, 7 minutes, 11 seconds and 123 ms, together 3244031123 ms. That is
        // more than a 32-bit int can hold, so the first factor is made 64 bits wide.
        const qint64 step = ((((37LL * 24 + 13) * 60 + 7) * 60 + 11) * 1000) + 123;
        const QDateTime last(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
        int checked = 0;
        for (QDateTime t = first; t <= last; t = t.addMSecs(step)) {
            // The local row takes over the same date and clock time instead of converting the
            // instant, so the last values cannot slip into the year 10000.
            const QDateTime value = spec == Qt::UTC ? t : QDateTime(t.date(), t.time(), Qt::LocalTime);
            const QString text = OV_DateTimeText::iso(value);
            if (text != value.toString(Qt::ISODateWithMs))
                QFAIL(qPrintable(QStringLiteral("%1 instead of %2").arg(text, value.toString(Qt::ISODateWithMs))));
            ++checked;
        }
        // The range gives about 97,000 steps; a loop that ended early would otherwise pass without
        // having compared much.
        QVERIFY(checked > 90000);
    }

    // Dates read as Qt writes them: every 37th day from year 1 to 9999, and
    // the dates Qt writes no text for.
    void isoDateAgreesWithQt()
    {
        int checked = 0;
        // 37 days are longer than any month, so each step changes the month as well as the day.
        for (QDate d(1, 1, 1); d <= QDate(9999, 12, 31); d = d.addDays(37)) {
            if (OV_DateTimeText::isoDate(d) != d.toString(Qt::ISODate))
                QFAIL(qPrintable(QStringLiteral("%1 instead of %2").arg(OV_DateTimeText::isoDate(d), d.toString(Qt::ISODate))));
            ++checked;
        }
        QVERIFY(checked > 90000);
        // Covers the null date, a 29 February in a year without one, both sides outside the range,
        // and the last valid day, which the steps above need not hit.
        for (const QDate &d : {QDate(), QDate(2023, 2, 29), QDate(-5, 3, 1), QDate(10000, 1, 1), QDate(9999, 12, 31)}) {
            QCOMPARE(OV_DateTimeText::isoDate(d), d.toString(Qt::ISODate));
            QCOMPARE(OV_DateTimeText::isoDate(d).isNull(), d.toString(Qt::ISODate).isNull());
        }
    }

    // Values that follow each other: the same wall time in another zone, the
    // next millisecond, the next day at the same time, back to the first.
    void repeatedNeverAnswersForAnother()
    {
        const QDate day(2023, 6, 15);
        // The order matters, as each value meets what its predecessors left behind. Noon appears
        // as local, UTC and offset time with the same digits, so the text must end in nothing, "Z"
        // or "+01:00". The null value in between must not bring back an old text, nor spoil the
        // one that follows.
        const QList<QDateTime> sequence{QDateTime(day, QTime(12, 0)),
                                        QDateTime(day, QTime(12, 0)),
                                        QDateTime(day, QTime(12, 0), Qt::UTC),
                                        QDateTime(day, QTime(12, 0), Qt::OffsetFromUTC, 3600),
                                        QDateTime(day, QTime(12, 0)),
                                        QDateTime(day, QTime(12, 0, 0, 1)),
                                        QDateTime(day.addDays(1), QTime(12, 0)),
                                        QDateTime(),
                                        QDateTime(day, QTime(12, 0))};
        for (const QDateTime &value : sequence)
            QCOMPARE(OV_DateTimeText::isoRepeated(value), value.toString(Qt::ISODateWithMs));
        // More distinct values than are remembered, cycled three times.
        QList<QDateTime> many;
        // Even numbers are local, odd ones UTC, and the hour makes all nine different: 4 gives
        // 04:04:04.004 local one day on, 5 gives 05:05:05.005 UTC two days on.
        for (int i = 0; i < 9; ++i)
            many << QDateTime(day.addDays(i % 3), QTime(i, i, i, i), i % 2 ? Qt::UTC : Qt::LocalTime);
        // From the second round on, each value comes back after eight others have been asked for,
        // so a replaced entry has to be built again correctly.
        for (int round = 0; round < 3; ++round) {
            for (const QDateTime &value : std::as_const(many))
                QCOMPARE(OV_DateTimeText::isoRepeated(value), value.toString(Qt::ISODateWithMs));
        }
    }

    // Each thread remembers its own last value.
    void repeatedPerThread()
    {
        // The two values differ in each part and in their zone, so a text that crossed over from
        // the other thread would be noticed.
        const QDateTime a(QDate(2020, 1, 1), QTime(1, 1, 1, 1));
        const QDateTime b(QDate(2021, 2, 2), QTime(2, 2, 2, 2), Qt::UTC);
        // Each thread writes only its own counter, so no lock is needed. Mismatches are counted
        // here and compared later, because a failing QCOMPARE inside the lambda would only return
        // from the lambda.
        int wrongA = 0;
        int wrongB = 0;
        const auto run = [](const QDateTime &value, int *wrong) {
            const QString expected = value.toString(Qt::ISODateWithMs);
            for (int i = 0; i < 20000; ++i) {
                if (OV_DateTimeText::isoRepeated(value) != expected)
                    ++*wrong;
            }
        };
        std::thread first(run, a, &wrongA);
        std::thread second(run, b, &wrongB);
        // Both threads must have ended before the counters are read, and a std::thread destroyed
        // without a join would end the program.
        first.join();
        second.join();
        QCOMPARE(wrongA, 0);
        QCOMPARE(wrongB, 0);
    }

    // The change log's text of a value.
    void changeLogValueText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        const QUuid id(QStringLiteral("{6f1c2a4e-8b3d-4c5e-9f70-1a2b3c4d5e6f}"));
        QTest::newRow("text with umlauts and emoji") << QVariant(QStringLiteral("Kühn & Söhne 😀|x"))
                                                     << QStringLiteral("Kühn & Söhne 😀|x");
        QTest::newRow("null text") << QVariant(QString()) << QString();
        // A byte array of 16 bytes is read as a UUID and written without braces, while the QUuid
        // value below keeps them.
        QTest::newRow("uuid bytes") << QVariant(id.toRfc4122()) << "6f1c2a4e-8b3d-4c5e-9f70-1a2b3c4d5e6f";
        // One byte short of a UUID, so the bytes are taken as text.
        QTest::newRow("15 bytes as text") << QVariant(QByteArray("ABCDEFGHIJKLMNO")) << "ABCDEFGHIJKLMNO";
        QTest::newRow("uuid") << QVariant(id) << "{6f1c2a4e-8b3d-4c5e-9f70-1a2b3c4d5e6f}";
        // Date-times follow the same suffix rule as in iso_data(), down to the milliseconds.
        QTest::newRow("local date-time") << QVariant(QDateTime(QDate(2026, 12, 18), QTime(11, 19, 5, 42)))
                                         << "2026-12-18T11:19:05.042";
        QTest::newRow("utc date-time") << QVariant(QDateTime(QDate(2026, 12, 18), QTime(11, 19, 5), Qt::UTC))
                                       << "2026-12-18T11:19:05.000Z";
        QTest::newRow("offset date-time")
            << QVariant(QDateTime(QDate(2026, 12, 18), QTime(11, 19, 5), Qt::OffsetFromUTC, -3600))
            << "2026-12-18T11:19:05.000-01:00";
        QTest::newRow("null date-time") << QVariant(QDateTime()) << QString();
        QTest::newRow("date") << QVariant(QDate(2027, 3, 4)) << "2027-03-04";
        QTest::newRow("number") << QVariant(1.19) << "1.19";
        QTest::newRow("bool") << QVariant(true) << "true";
        QTest::newRow("invalid") << QVariant() << QString();
    }
    void changeLogValueText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // A null and an empty text count as equal here, so the rows that expect QString() ask only
        // that nothing is written.
        QCOMPARE(OV_ChangeLog::valueText(value), expected);
    }
};

IV_TEST_CLASS(TestDateTimeText)
#include "tst_datetime_text.moc"
