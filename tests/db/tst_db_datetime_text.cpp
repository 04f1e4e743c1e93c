// The stored form of bound date-times on the run's back end, as the server
// keeps it: local time, UTC and a fixed offset, with and without
// milliseconds, midnight of a plain date, the first year, and null; written
// by a single insert, in a multi-row INSERT (rows of equal and of differing
// date-times) and by an update. Runs in a zone away from UTC, so a local
// time and the same instant in UTC differ in text.

#include "DbTestTables.h"
#include "ScopedTimeZone.h"
#include "TestMain.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

#include <ctime>
#include <memory>

using namespace DbTestTables;

namespace {

// SQLite keeps the text the driver bound; MariaDB its datetime(3) value.
struct StoredDateTime
{
    QString type; // SQLite's typeof(); empty on MariaDB
    QString text; // null for a stored NULL
};

} // namespace

class TestDbDateTimeText : public QObject
{
    Q_OBJECT
    Backend backend;
    // The result of backend.setUp(), kept so that init() can check it before every data row rather
    // than once.
    QString problem;
    std::unique_ptr<ScopedTimeZone> zone;

    ArticleTable &articles() { return *backend.articles; }
    bool onSqlite() const { return backend.fixture.expectedKind() == OV_SqlDialect::Sqlite; }

    // Asks the server for the column as text, past the table object, so no conversion by the
    // driver back to a QDateTime can hide what was stored.
    StoredDateTime storedChanged(const QString &ean)
    {
        const OV_SqlDialect &d = backend.dialect();
        const QString column = d.quote(QStringLiteral("Changed"));
        const QString where = QStringLiteral(" FROM ") + d.quote(QStringLiteral("TstArticle")) + QStringLiteral(" WHERE ")
                              + d.quote(QStringLiteral("EAN")) + QStringLiteral("=?");
        StoredDateTime stored;
        if (onSqlite()) {
            stored.type = BackendFixture::scalar(backend.db(), QStringLiteral("SELECT typeof(") + column + QLatin1Char(')') + where,
                                                 {ean})
                              .toString();
            const QVariant text = BackendFixture::scalar(
                backend.db(), QStringLiteral("SELECT CASE WHEN ") + column + QStringLiteral(" IS NULL THEN NULL ELSE CAST(")
                                  + column + QStringLiteral(" AS TEXT) END") + where,
                {ean});
            // A stored NULL becomes a null QString, which checkStored() tells apart from an empty
            // text.
            stored.text = text.isNull() ? QString() : text.toString();
        } else {
            const QVariant text =
                BackendFixture::scalar(backend.db(), QStringLiteral("SELECT CAST(") + column + QStringLiteral(" AS CHAR)") + where,
                                       {ean});
            stored.text = text.isNull() ? QString() : text.toString();
        }
        return stored;
    }

    void checkStored(const QString &ean, const QString &sqliteText, const QString &serverText)
    {
        const StoredDateTime stored = storedChanged(ean);
        const QString expected = onSqlite() ? sqliteText : serverText;
        // QCOMPARE takes a null and an empty QString as equal, so null is compared on its own
        // first.
        QCOMPARE(stored.text.isNull(), expected.isNull());
        QCOMPARE(stored.text, expected);
        if (onSqlite())
            QCOMPARE(stored.type, expected.isNull() ? QStringLiteral("null") : QStringLiteral("text"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the back end is opened, and released after it is closed. Berlin is two hours
        // ahead of UTC in June, so a local 12:34 written as UTC would read 10:34 and fail the
        // comparison.
        zone = std::make_unique<ScopedTimeZone>("Europe/Berlin");
        problem = backend.setUp(QStringLiteral("dttext"));
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        backend.clear();
    }
    void cleanupTestCase()
    {
        backend.tearDown();
        zone.reset();
    }

    void storedText_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("sqliteText");
        QTest::addColumn<QString>("serverText");
        const QDate summer(2023, 6, 15);
        // A local time goes to SQLite without any zone mark. The datetime column on the server has
        // no place for one, so its expected text is the clock time as given, whatever the zone of
        // the row.
        QTest::newRow("local with ms") << QDateTime(summer, QTime(12, 34, 56, 789)) << "2023-06-15T12:34:56.789"
                                       << "2023-06-15 12:34:56.789";
        QTest::newRow("local whole second, winter") << QDateTime(QDate(2023, 1, 2), QTime(8, 0, 0))
                                                    << "2023-01-02T08:00:00.000" << "2023-01-02 08:00:00.000";
        // An invalid QTime with a valid date makes QDateTime take midnight, so the row still holds
        // a valid value.
        QTest::newRow("local midnight of a plain date") << QDateTime(QDate(2027, 1, 1), QTime())
                                                        << "2027-01-01T00:00:00.000" << "2027-01-01 00:00:00.000";
        // Rounding up by one millisecond would move this value to 1 March.
        QTest::newRow("local last ms of a leap day") << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999))
                                                     << "2024-02-29T23:59:59.999" << "2024-02-29 23:59:59.999";
        // The year has to be padded to four digits.
        QTest::newRow("local first year") << QDateTime(QDate(1, 1, 1), QTime(0, 0)) << "0001-01-01T00:00:00.000"
                                          << "0001-01-01 00:00:00.000";
        QTest::newRow("utc with ms") << QDateTime(summer, QTime(10, 0, 0, 5), Qt::UTC) << "2023-06-15T10:00:00.005Z"
                                     << "2023-06-15 10:00:00.005";
        QTest::newRow("utc whole second") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59), Qt::UTC)
                                          << "1999-12-31T23:59:59.000Z" << "1999-12-31 23:59:59.000";
        QTest::newRow("offset +02:00") << QDateTime(summer, QTime(12, 0, 0, 250), Qt::OffsetFromUTC, 7200)
                                       << "2023-06-15T12:00:00.250+02:00" << "2023-06-15 12:00:00.250";
        // 19800 s are 5 * 3600 + 1800, that is 5 h 30 min west of UTC; a half-hour offset shows
        // that the minutes are written too.
        QTest::newRow("offset -05:30") << QDateTime(summer, QTime(1, 2, 3), Qt::OffsetFromUTC, -19800)
                                       << "2023-06-15T01:02:03.000-05:30" << "2023-06-15 01:02:03.000";
        // New York is on summer time in June, so the zone is written as -04:00; the text keeps the
        // offset and not the name.
        QTest::newRow("named zone") << QDateTime(summer, QTime(9, 30), QTimeZone("America/New_York"))
                                    << "2023-06-15T09:30:00.000-04:00" << "2023-06-15 09:30:00.000";
        QTest::newRow("null") << QDateTime() << QString() << QString();
    }
    void storedText()
    {
        QFETCH(QDateTime, value);
        QFETCH(QString, sqliteText);
        QFETCH(QString, serverText);

        // Single insert, then an update to the same value from another one.
        OrveloItem single = article(QStringLiteral("S-1"));
        single.setValue(ArticleChanged, QVariant(value));
        // StateNew makes updateByKey() insert the item; for the second item below, the later call
        // after changeValue() is the update.
        single.setState(OrveloItem::StateNew);
        QVERIFY2(articles().updateByKey(&single, -1), qPrintable(articles().lastError()));
        checkStored(QStringLiteral("S-1"), sqliteText, serverText);

        OrveloItem updated = article(QStringLiteral("U-1"));
        // Starts from a different date-time, so the text found later can come only from the
        // update, and changeValue() has a real change to report.
        updated.setValue(ArticleChanged, QVariant(QDateTime(QDate(2000, 1, 1), QTime(1, 1, 1, 1))));
        updated.setState(OrveloItem::StateNew);
        QVERIFY2(articles().updateByKey(&updated, -1), qPrintable(articles().lastError()));
        QVERIFY(updated.changeValue(ArticleChanged, QVariant(value), true));
        QVERIFY2(articles().updateByKey(&updated, -1), qPrintable(articles().lastError()));
        checkStored(QStringLiteral("U-1"), sqliteText, serverText);

        // Multi-row: the same date-time in every row, and rows that alternate
        // with another one.
        const QDateTime other(QDate(2011, 11, 11), QTime(11, 11, 11, 111));
        QList<OrveloItem> rows;
        for (int i = 0; i < 6; ++i) {
            OrveloItem row = article(QStringLiteral("M-%1").arg(i));
            // Rows 2 and 5 take the other date-time, rows 0, 1, 3 and 4 the tested one, so the
            // list has equal neighbours (0 and 1) as well as differing ones (1 and 2).
            row.setValue(ArticleChanged, QVariant(i % 3 == 2 ? other : value));
            rows.append(row);
        }
        QVERIFY2(articles().insertMulti(4, rows), qPrintable(articles().lastError()));
        // Checking row by row shows a value bound to the wrong row, which a count would miss.
        for (int i = 0; i < 6; ++i) {
            if (i % 3 == 2)
                checkStored(QStringLiteral("M-%1").arg(i), QStringLiteral("2011-11-11T11:11:11.111"),
                            QStringLiteral("2011-11-11 11:11:11.111"));
            else
                checkStored(QStringLiteral("M-%1").arg(i), sqliteText, serverText);
        }

        // Read back through the table object: the same instant.
        const QList<OrveloItem> read = articles().select({QStringLiteral("M-0")}, ByEan);
        QCOMPARE(read.size(), 1);
        // The instant is compared on SQLite alone, since its text keeps Z or the offset. The
        // server text of 10:00 UTC is just 10:00; taken as Berlin summer time that is 08:00 UTC,
        // two hours off.
        if (value.isNull())
            QVERIFY(read.first().value(ArticleChanged).toDateTime().isNull());
        else if (onSqlite())
            QCOMPARE(read.first().value(ArticleChanged).toDateTime().toMSecsSinceEpoch(), value.toMSecsSinceEpoch());
    }
};

IV_TEST_CLASS(TestDbDateTimeText)
#include "tst_db_datetime_text.moc"
