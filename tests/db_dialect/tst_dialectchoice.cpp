/*
 * Checks, without opening a database connection, how a dialect is chosen from driver name,
 * connection text and reported server, and how OV_SqlDriver converts values on their way in and
 * out. Most tests are table-driven: a `_data` slot fills named columns and rows, and Qt Test then
 * runs the slot of the same base name once per row, which fetches the columns by name. The
 * remaining tests go through their few cases in the body. The process-wide dialect is the one
 * piece of state that outlives a test, so the test that switches it puts the earlier kind back.
 */
#include "TestMain.h"

#include "core/QtCompat.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QDateTime>
#include <QTest>

#include "DialectKindMetaType.h"

class TestDialectChoice : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void chooseKind_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("server");
        // QFETCH needs exactly the type named here, so the enum must be known to Qt's meta-type
        // system before it can be a column.
        QTest::addColumn<OV_SqlDialect::Kind>("expected");
        const auto M = OV_SqlDialect::MySql;
        const auto L = OV_SqlDialect::Sqlite;
        const auto S = OV_SqlDialect::SqlServer;
        // Each row streams its values in column order: driver, text, server, expected kind. Qt
        // Test turns the plain literals into QString for the text columns.
        QTest::newRow("sqlite driver") << "QSQLITE" << "" << "" << L;
        QTest::newRow("sqlite driver, any case") << "qsqlite" << "" << "" << L;
        QTest::newRow("mysql driver") << "QMYSQL" << "qmysql://u:p@h:3306/db" << "" << M;
        QTest::newRow("mariadb driver") << "QMARIADB" << "" << "" << M;
        QTest::newRow("odbc to mariadb by driver name") << "QODBC" << "DRIVER={MariaDB Unicode};SERVER=h" << "" << M;
        QTest::newRow("odbc to mysql by driver name") << "QODBC" << "DRIVER={MySQL ODBC 8.0 Unicode Driver}"
                                                      << "" << M;
        QTest::newRow("odbc freetds") << "QODBC" << "DRIVER={FreeTDS};SERVER=h" << "" << S;
        QTest::newRow("odbc microsoft driver") << "QODBC" << "DRIVER={ODBC Driver 18 for SQL Server}" << "" << S;
        QTest::newRow("odbc native client") << "QODBC" << "DRIVER={SQL Server Native Client 11.0};SERVER=h"
                                            << "" << S;
        // The driver name alone would give MySql, as in the MariaDB row above. The reported
        // "Microsoft SQL Server" text outranks it and turns the result into SqlServer.
        QTest::newRow("server decides over the driver name")
            << "QODBC" << "DRIVER={MariaDB Unicode}" << "Microsoft SQL Server 2019 (RTM) - 15.0.2000.5" << S;
        // "Vendor X" says nothing by itself and would end at SqlServer, as the next row shows, so
        // the result here comes from "MariaDB" inside the reported version.
        QTest::newRow("reported mariadb version") << "QODBC" << "DRIVER={Vendor X}" << "10.11.6-MariaDB-0+deb12u1"
                                                  << M;
        // ODBC without any clue falls back to SqlServer, whereas an unknown driver that is not
        // ODBC, such as QPSQL in the last row, falls back to MySql.
        QTest::newRow("unknown odbc server") << "QODBC" << "DRIVER={Vendor X}" << "" << S;
        QTest::newRow("odbc dsn without a hint") << "QODBC" << "MyDsn" << "" << S;
        // QMYSQL would mean MySql, but a text starting with DRIVER= is judged by the ODBC rules
        // first, and FreeTDS leads to SqlServer.
        QTest::newRow("DRIVER= text takes the odbc path whatever the driver")
            << "QMYSQL" << "DRIVER={FreeTDS};SERVER=h" << "" << S;
        QTest::newRow("DRIVER= text in lower case, no driver") << "" << "driver={MariaDB Unicode};server=h" << ""
                                                               << M;
        // With no driver name the text has to decide: the qmysql scheme gives MySql here, and the
        // bare word sqlite gives Sqlite in the next row.
        QTest::newRow("url without a driver name") << "" << "qmysql://u:p@h:1/db" << "" << M;
        QTest::newRow("sqlite text without a driver name") << "" << "sqlite" << "" << L;
        QTest::newRow("other driver") << "QPSQL" << "" << "" << M;
    }
    void chooseKind()
    {
        QFETCH(QString, driver);
        QFETCH(QString, text);
        QFETCH(QString, server);
        QFETCH(OV_SqlDialect::Kind, expected);
        QCOMPARE(OV_SqlDialect::chooseKind(driver, text, server), expected);
    }

    void processWideDialect()
    {
        // setSqlDialect changes a setting for the whole process, so the current kind is remembered
        // for the tests that run later.
        const OV_SqlDialect::Kind before = OV_SqlDialect::sqlDialect().kind();
        for (const auto kind : {OV_SqlDialect::SqlServer, OV_SqlDialect::Sqlite, OV_SqlDialect::MySql}) {
            OV_SqlDialect::setSqlDialect(kind);
            QCOMPARE(OV_SqlDialect::sqlDialect().kind(), kind);
            // Addresses are compared, not contents: sqlDialect() has to hand out the very object
            // that dialect(kind) returns, not an equal second one.
            QCOMPARE(&OV_SqlDialect::sqlDialect(), &OV_SqlDialect::dialect(kind));
        }
        OV_SqlDialect::setSqlDialect(before);
    }

    void driverTraits_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<bool>("reusesStatements");
        QTest::addColumn<bool>("checksBeforeUse");
        // The flags are independent of each other: ODBC neither reuses prepared statements nor
        // checks first, the MySQL drivers do both, and SQLite reuses statements without the check.
        QTest::newRow("odbc") << "QODBC" << true << false << false;
        QTest::newRow("mysql") << "QMYSQL" << false << true << true;
        QTest::newRow("mariadb") << "QMARIADB" << false << true << true;
        QTest::newRow("sqlite") << "QSQLITE" << false << true << false;
        QTest::newRow("odbc, lower case") << "qodbc" << true << false << false;
    }
    void driverTraits()
    {
        QFETCH(QString, driver);
        QFETCH(bool, odbc);
        QFETCH(bool, reusesStatements);
        QFETCH(bool, checksBeforeUse);
        const OV_SqlDriver traits(driver);
        QCOMPARE(traits.isOdbc(), odbc);
        QCOMPARE(traits.reusesPreparedStatements(), reusesStatements);
        QCOMPARE(traits.checksConnectionBeforeUse(), checksBeforeUse);
    }


    void bindValue_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<OV_SqlDialect::Kind>("server");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        // The literal is split before the e because a hex escape takes every hex digit that
        // follows, and e is one. The text has 5 characters and 7 UTF-8 bytes, so text and bytes
        // cannot be mixed up unnoticed.
        const QString text = QString::fromUtf8("Gr\xC3\xB6\xC3\x9F" "e");
        QTest::newRow("odbc to mysql: text as utf-8")
            << "QODBC" << OV_SqlDialect::MySql << QVariant(text) << QVariant(text.toUtf8());
        // QByteArray("") is empty but not null, so empty text remains distinct from the NULL that
        // bindNullText expects.
        QTest::newRow("odbc to mysql: empty text stays empty")
            << "QODBC" << OV_SqlDialect::MySql << QVariant(QStringLiteral("")) << QVariant(QByteArray(""));
        QTest::newRow("odbc to mysql: number unchanged") << "QODBC" << OV_SqlDialect::MySql << QVariant(7)
                                                         << QVariant(7);
        QTest::newRow("odbc to mysql: bytes unchanged") << "QODBC" << OV_SqlDialect::MySql
                                                        << QVariant(QByteArray("\x01\x02", 2))
                                                        << QVariant(QByteArray("\x01\x02", 2));
        QTest::newRow("odbc to sql server: text unchanged")
            << "QODBC" << OV_SqlDialect::SqlServer << QVariant(text) << QVariant(text);
        QTest::newRow("mysql driver: text unchanged") << "QMYSQL" << OV_SqlDialect::MySql << QVariant(text)
                                                      << QVariant(text);
        QTest::newRow("sqlite driver: text unchanged") << "QSQLITE" << OV_SqlDialect::Sqlite << QVariant(text)
                                                       << QVariant(text);
        // Qt's SQLite driver would write a date-time as its ISO text with
        // milliseconds: that text is bound; the other drivers bind date-times.
        const QDateTime local(QDate(2023, 6, 15), QTime(12, 34, 56, 789));
        // The three time kinds differ only in the suffix of their ISO text: none for local time, Z
        // for UTC, and a signed offset for a fixed offset.
        const QDateTime utc(QDate(2023, 6, 15), QTime(10, 0), Qt::UTC);
        QTest::newRow("sqlite driver: local date-time as text")
            << "QSQLITE" << OV_SqlDialect::Sqlite << QVariant(local) << QVariant(QStringLiteral("2023-06-15T12:34:56.789"));
        QTest::newRow("sqlite driver: utc date-time as text")
            << "QSQLITE" << OV_SqlDialect::Sqlite << QVariant(utc) << QVariant(QStringLiteral("2023-06-15T10:00:00.000Z"));
        // An offset of -7200 seconds is two hours behind UTC, hence -02:00. The clock time stays
        // 08:00 and is not converted to UTC.
        QTest::newRow("sqlite driver: offset date-time as text")
            << "QSQLITE" << OV_SqlDialect::Sqlite << QVariant(QDateTime(QDate(2023, 6, 15), QTime(8, 0), Qt::OffsetFromUTC, -7200))
            << QVariant(QStringLiteral("2023-06-15T08:00:00.000-02:00"));
        QTest::newRow("sqlite driver: null date-time stays a null date-time")
            << "QSQLITE" << OV_SqlDialect::Sqlite << QVariant(QDateTime()) << QVariant(QDateTime());
        // Qt's ISO format covers the years 0 to 9999 and yields an empty string for year 10000.
        // Binding that string would lose the value, so the date-time itself is passed on.
        QTest::newRow("sqlite driver: year without ISO text stays a date-time")
            << "QSQLITE" << OV_SqlDialect::Sqlite << QVariant(QDateTime(QDate(10000, 1, 1), QTime(0, 0)))
            << QVariant(QDateTime(QDate(10000, 1, 1), QTime(0, 0)));
        QTest::newRow("sqlite driver: date unchanged") << "QSQLITE" << OV_SqlDialect::Sqlite
                                                       << QVariant(QDate(2023, 6, 15)) << QVariant(QDate(2023, 6, 15));
        QTest::newRow("mysql driver: date-time unchanged") << "QMYSQL" << OV_SqlDialect::MySql << QVariant(local)
                                                           << QVariant(local);
        QTest::newRow("odbc to mysql: date-time unchanged") << "QODBC" << OV_SqlDialect::MySql << QVariant(utc)
                                                            << QVariant(utc);
    }
    void bindValue()
    {
        QFETCH(QString, driver);
        QFETCH(OV_SqlDialect::Kind, server);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        const QVariant bound = OV_SqlDriver(driver).bindValue(value, server);
        // QVariant can call values of different numeric types equal, such as an int 7 and a 64-bit
        // 7, so the type is compared separately.
        QCOMPARE(bound.metaType(), expected.metaType());
        QCOMPARE(bound, expected);
    }

    void bindNullText()
    {
        // Text can be null in two ways: a variant holding a null QString, and a variant of type
        // QString with no value. In Qt 6 QVariant::isNull() is false for the first, so passing it
        // on unchanged would not satisfy the second check below.
        for (const QVariant &null : {QVariant(QString()), QVariant(QMetaType(QMetaType::QString))}) {
            const QVariant bound = OV_SqlDriver(QStringLiteral("QODBC")).bindValue(null, OV_SqlDialect::MySql);
            QVERIFY(Qt5Compat::isNull(bound));
            QVERIFY(bound.isNull()); // what the Qt driver binds as NULL
        }
    }

    void readValue_data()
    {
        QTest::addColumn<QVariant>("value");
        // The type id travels as a plain int, which needs no registration as a test column, and
        // readValue() casts it back to QMetaType::Type.
        QTest::addColumn<int>("columnType");
        QTest::addColumn<QVariant>("expected");
        const QString text = QString::fromUtf8("\xC3\xA4\xC3\xB6 \xE2\x82\xAC");
        // The column type decides, not the content: the same 8 bytes become 4 characters for a
        // text column and stay bytes for a blob column.
        QTest::newRow("bytes of a text column") << QVariant(text.toUtf8()) << int(QMetaType::QString) << QVariant(text);
        QTest::newRow("bytes of a blob column") << QVariant(text.toUtf8()) << int(QMetaType::QByteArray)
                                                << QVariant(text.toUtf8());
        QTest::newRow("text stays") << QVariant(text) << int(QMetaType::QString) << QVariant(text);
        QTest::newRow("number stays") << QVariant(3) << int(QMetaType::Int) << QVariant(3);
    }
    void readValue()
    {
        QFETCH(QVariant, value);
        QFETCH(int, columnType);
        QFETCH(QVariant, expected);
        const QVariant read = OV_SqlDriver::readValue(value, static_cast<QMetaType::Type>(columnType));
        QCOMPARE(read.metaType(), expected.metaType());
        QCOMPARE(read, expected);
    }

    void readNullBytesOfText()
    {
        // A NULL of a text column can arrive typed as bytes. The result has to take the column's
        // type and still be null, rather than turn into empty text.
        const QVariant read = OV_SqlDriver::readValue(QVariant(QMetaType(QMetaType::QByteArray)), QMetaType::QString);
        QCOMPARE(read.metaType().id(), int(QMetaType::QString));
        QVERIFY(Qt5Compat::isNull(read));
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included in this
// same file, after the class.
IV_TEST_CLASS(TestDialectChoice)
#include "tst_dialectchoice.moc"
