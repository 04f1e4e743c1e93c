/*
 * Sends a list of Unicode texts through two Qt SQL drivers to one MariaDB table and compares what
 * comes back. The set-up opens both connections from the same connection text and creates the
 * table. For each text and column, one row is written per driver, and both rows are then read
 * through both drivers, which gives four comparisons. The table is not emptied between texts, so a
 * running id keeps the rows apart.
 */
#include "TestMain.h"

#include "BackendFixture.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// Texts in VARCHAR, TEXT and LONGTEXT columns of a MariaDB database, written
// through QMYSQL and read through QODBC, and the other way round. Each
// connection binds and reads through OV_SqlDriver as the product does.
class TestOdbcText : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    QSqlDatabase odbc;
    QSqlDatabase mysql;
    // Incremented before use, so ids start at 1. A text that passes uses six (three columns, two
    // writers): the first takes 1 to 6, the second starts at 7.
    int nextId = 0;

    static QStringList columns() { return {QStringLiteral("vc"), QStringLiteral("tx"), QStringLiteral("lt")}; }

    // The result of open() is not looked at here; initTestCase() asks isOpen() and prints
    // lastError().
    static QSqlDatabase openWith(const OV_ConnectionText &text, const QString &name)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(text.qtDriverName(), name);
        text.configure(db);
        db.open();
        return db;
    }

    // Returns an empty string on success and the driver's error text otherwise, so comparing with
    // QString() prints the reason for a failure.
    static QString write(QSqlDatabase &db, const QString &column, int id, const QString &text)
    {
        const OV_SqlDriver driver(db.driverName());
        QSqlQuery query(db);
        // A column name cannot be a bound parameter, so it goes into the SQL text. The other two
        // text columns stay NULL.
        query.prepare(QStringLiteral("INSERT INTO t (id, %1) VALUES (?, ?)").arg(column));
        query.addBindValue(id);
        // The dialect is MySql for both connections because they share one server; only the driver
        // name differs.
        query.addBindValue(driver.bindValue(text, OV_SqlDialect::MySql));
        return query.exec() ? QString() : query.lastError().text();
    }

    // A failed query and a missing row both give an invalid QVariant.
    static QVariant read(QSqlDatabase &db, const QString &column, int id)
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT %1 FROM t WHERE id = ?").arg(column));
        query.addBindValue(id);
        if (!query.exec() || !query.next())
            return QVariant();
        return OV_SqlDriver::readValue(query.value(0), QMetaType::QString);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!fixture.setUp(QStringLiteral("odbctext")))
            return;
        const OV_ConnectionText text = OV_ConnectionText::parse(fixture.connectionText());
        odbc = openWith(text, QStringLiteral("odbctext-odbc"));
        mysql = openWith(OV_ConnectionText::mySql(text.host(), text.port(), text.database(), text.user(),
                                                  text.password()),
                         QStringLiteral("odbctext-mysql"));
        QVERIFY2(odbc.isOpen(), qPrintable(odbc.lastError().text()));
        QVERIFY2(mysql.isOpen(), qPrintable(mysql.lastError().text()));
        // utf8mb4 is needed for the emojis, which take four bytes each in UTF-8.
        QCOMPARE(BackendFixture::exec(mysql, QStringLiteral(
                     "CREATE TABLE t (id INT PRIMARY KEY, vc VARCHAR(400), tx TEXT, lt LONGTEXT) "
                     "CHARACTER SET utf8mb4 COLLATE utf8mb4_bin")), QString());
    }
    void cleanupTestCase()
    {
        odbc.close();
        mysql.close();
        // removeDatabase() expects that no QSqlDatabase still refers to the connection, so both
        // members are emptied first.
        odbc = mysql = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("odbctext-odbc"));
        QSqlDatabase::removeDatabase(QStringLiteral("odbctext-mysql"));
        fixture.tearDown();
    }
    void init() { IV_REQUIRE_BACKEND(fixture); }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        // 24 code points repeated 15 times make 360, which fits VARCHAR(400). Each emoji takes two
        // UTF-16 units, so QString counts 375.
        const QString longText = QStringLiteral("Sørensen-Øst Grüße 日本 😀 ").repeated(15);
        QTest::newRow("ascii") << QStringLiteral("plain text");
        QTest::newRow("one char") << QStringLiteral("x");
        // Ø is U+00D8, so its low byte is 0xD8. Here it is the only unit, while in "Sørensen-Øst"
        // more text follows it.
        QTest::newRow("one non-ascii char") << QStringLiteral("Ø");
        QTest::newRow("umlauts") << QStringLiteral("Müller Größe ÄÖÜß");
        QTest::newRow("O with stroke inside") << QStringLiteral("Sørensen-Øst");
        QTest::newRow("O with stroke thrice") << QStringLiteral("ØØØ");
        QTest::newRow("U grave inside") << QStringLiteral("Ùa");
        QTest::newRow("CJK") << QStringLiteral("日本語テキスト");
        QTest::newRow("katakana he") << QStringLiteral("ヘルプ");
        QTest::newRow("emoji alone") << QStringLiteral("😀");
        QTest::newRow("emoji last") << QStringLiteral("ab😀");
        QTest::newRow("emojis inside") << QStringLiteral("a😀b🎉c");
        QTest::newRow("arabic") << QStringLiteral("مرحبا بالعالم");
        QTest::newRow("hebrew") << QStringLiteral("עברית");
        QTest::newRow("devanagari") << QStringLiteral("हिन्दी");
        QTest::newRow("control characters") << QStringLiteral("tab\tline\r\nend\u0001x");
        QTest::newRow("long") << longText;
        QTest::newRow("empty") << QString(QLatin1String(""));
    }

    // The QMYSQL reads come before the QODBC ones, so a failure in the latter points to reading,
    // not storing. A failed comparison leaves the function and skips the remaining columns of that
    // text.
    void texts()
    {
        QFETCH(QString, text);
        for (const QString &column : columns()) {
            const int mysqlWritten = ++nextId;
            const int odbcWritten = ++nextId;
            QCOMPARE(write(mysql, column, mysqlWritten, text), QString());
            QCOMPARE(write(odbc, column, odbcWritten, text), QString());

            // Stored whole either way.
            QCOMPARE(read(mysql, column, mysqlWritten).toString(), text);
            QCOMPARE(read(mysql, column, odbcWritten).toString(), text);

            // MariaDB Connector/ODBC 3.1 reports too short a length for a
            // UTF-16 text holding a unit with the low byte 0xD8..0xDB (Ø, Ù,
            // ヘ, Hebrew yod) before its end.
            QCOMPARE(read(odbc, column, mysqlWritten).toString(), text);
            QCOMPARE(read(odbc, column, odbcWritten).toString(), text);
        }
    }
};

IV_TEST_CLASS(TestOdbcText)
#include "tst_odbc_text.moc"
