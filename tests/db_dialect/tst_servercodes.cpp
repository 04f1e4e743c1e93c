/*
 * Checks, without opening a database, how each dialect binds a uuid and reads it back, judges a
 * collation name and recognises a duplicate-key error. Apart from the SQLite collation check, the
 * tests come as pairs: Qt Test runs the _data slot first, then calls its partner once per row, and
 * QFETCH takes the row's values by column name. The cases share no state, so rows can be added in
 * any order. Expected uuid bytes come from QUuid itself, the other expectations are written out.
 */
#include "TestMain.h"

#include "db/dialect/OV_SqlDialect.h"

#include <QSqlError>
#include <QTest>
#include <QUuid>

#include "DialectKindMetaType.h"

// How values and answers of each server are read and written: uuids,
// collations and duplicate-key errors.
class TestServerCodes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void uuidValue_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<QVariant>("expected");
        const QUuid uuid = QUuid::fromString(QStringLiteral("{6f9619ff-8b86-d011-b42d-00cf4fc964ff}"));
        QTest::newRow("mysql bytes") << OV_SqlDialect::MySql << QVariant(uuid.toRfc4122());
        QTest::newRow("sqlite bytes") << OV_SqlDialect::Sqlite << QVariant(uuid.toRfc4122());
        // Text for SQL Server has no braces and is in lower case. QUuid::toString() adds braces
        // unless told otherwise, so its default form would fail this row.
        QTest::newRow("sqlserver text") << OV_SqlDialect::SqlServer
                                        << QVariant(QStringLiteral("6f9619ff-8b86-d011-b42d-00cf4fc964ff"));
    }
    void uuidValue()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(QVariant, expected);
        const QUuid uuid = QUuid::fromString(QStringLiteral("{6f9619ff-8b86-d011-b42d-00cf4fc964ff}"));
        const QVariant bound = OV_SqlDialect::dialect(kind).uuidValue(uuid);
        // The type is compared before the value, because bytes and text of the same uuid are
        // different bindings; a mismatch then stops here and names the two types.
        QCOMPARE(bound.metaType(), expected.metaType());
        QCOMPARE(bound, expected);
        // Closes the circle: whatever form a dialect binds, the static reader has to recover the
        // uuid without being told the server.
        QCOMPARE(OV_SqlDialect::variantToUuid(bound), uuid);
    }

    void variantToUuid_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QUuid>("expected");
        const QUuid uuid = QUuid::fromString(QStringLiteral("{6f9619ff-8b86-d011-b42d-00cf4fc964ff}"));
        QTest::newRow("16 bytes") << QVariant(uuid.toRfc4122()) << uuid;
        QTest::newRow("text") << QVariant(QStringLiteral("6f9619ff-8b86-d011-b42d-00cf4fc964ff")) << uuid;
        QTest::newRow("text with braces") << QVariant(QStringLiteral("{6f9619ff-8b86-d011-b42d-00cf4fc964ff}"))
                                          << uuid;
        QTest::newRow("capitals") << QVariant(QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF")) << uuid;
        // A byte array has two readings: 16 bytes are the raw uuid, while these 36 bytes are its
        // text. The length or the content has to decide, not the type alone.
        QTest::newRow("text as bytes") << QVariant(QByteArray("6f9619ff-8b86-d011-b42d-00cf4fc964ff")) << uuid;
        QTest::newRow("a uuid") << QVariant::fromValue(uuid) << uuid;
        QTest::newRow("invalid") << QVariant() << QUuid();
        QTest::newRow("null text") << QVariant(QString()) << QUuid();
        QTest::newRow("text that is no uuid") << QVariant(QStringLiteral("not a uuid")) << QUuid();
        // One byte short of the raw form and no readable text either, so the answer is the null
        // uuid and not a partly filled one.
        QTest::newRow("15 bytes") << QVariant(uuid.toRfc4122().left(15)) << QUuid();
        QTest::newRow("a number") << QVariant(42) << QUuid();
    }
    void variantToUuid()
    {
        QFETCH(QVariant, value);
        QFETCH(QUuid, expected);
        QCOMPARE(OV_SqlDialect::variantToUuid(value), expected);
    }

    void collation_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<QString>("collation");
        QTest::addColumn<bool>("accepted");
        const auto M = OV_SqlDialect::MySql;
        const auto S = OV_SqlDialect::SqlServer;
        QTest::newRow("utf8_bin") << M << "utf8_bin" << true;
        QTest::newRow("utf8mb4_bin") << M << "utf8mb4_bin" << true;
        QTest::newRow("utf8mb3_bin") << M << "utf8mb3_bin" << true;
        QTest::newRow("capitals") << M << "UTF8MB4_BIN" << true;
        QTest::newRow("case-insensitive collation") << M << "utf8mb4_general_ci" << false;
        QTest::newRow("unicode ci") << M << "utf8mb4_unicode_ci" << false;
        // Ending in _bin is not enough for MySQL: the character set in front of it counts too, so
        // latin1_bin is refused where utf8mb4_bin passes.
        QTest::newRow("binary but latin1") << M << "latin1_bin" << false;
        QTest::newRow("mysql empty") << M << "" << false;
        QTest::newRow("sql server _BIN") << S << "Latin1_General_BIN" << true;
        QTest::newRow("sql server _BIN2") << S << "Latin1_General_100_BIN2" << true;
        QTest::newRow("sql server lower case") << S << "latin1_general_bin2" << true;
        QTest::newRow("sql server CI_AS") << S << "SQL_Latin1_General_CP1_CI_AS" << false;
        // For SQL Server the binary mark has to end the name. A search for _BIN2 anywhere in the
        // text would wrongly accept this row.
        QTest::newRow("sql server BIN2 not at the end") << S << "Latin1_General_100_BIN2_UTF8" << false;
        QTest::newRow("sql server case-sensitive, not binary") << S << "Latin1_General_CS_AS" << false;
        QTest::newRow("mysql takes no sql server name") << M << "Latin1_General_BIN2" << false;
        QTest::newRow("sql server empty") << S << "" << false;
    }
    void collation()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(QString, collation);
        QFETCH(bool, accepted);
        const OV_SqlDialect &d = OV_SqlDialect::dialect(kind);
        QVERIFY(!d.collationQuery().isEmpty());
        // The query takes exactly one bound value; a second marker would leave callers one value
        // short.
        QCOMPARE(d.collationQuery().count(QLatin1Char('?')), 1);
        QCOMPARE(d.isAcceptedCollation(collation), accepted);
    }

    void sqliteHasNoCollationCheck()
    {
        const OV_SqlDialect &d = OV_SqlDialect::dialect(OV_SqlDialect::Sqlite);
        QVERIFY(d.collationQuery().isEmpty());
        // With no query there is no answer to judge, so even a null name passes, whereas MySQL and
        // SQL Server refuse an empty one.
        QVERIFY(d.isAcceptedCollation(QString()));
    }

    void duplicateKey_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("duplicate");
        const auto M = OV_SqlDialect::MySql;
        const auto L = OV_SqlDialect::Sqlite;
        const auto S = OV_SqlDialect::SqlServer;
        const QString terminated = QStringLiteral(" The statement has been terminated.");
        QTest::newRow("mysql 1062") << M << "1062" << "Duplicate entry '1' for key 'PRIMARY'" << true;
        QTest::newRow("mysql other") << M << "1136" << "Column count doesn't match" << false;
        QTest::newRow("mysql no code") << M << "" << "" << false;
        QTest::newRow("mysql takes no sqlite code") << M << "2067" << "" << false;
        QTest::newRow("sqlite unique") << L << "2067" << "UNIQUE constraint failed: t.u" << true;
        QTest::newRow("sqlite primary key") << L << "1555" << "UNIQUE constraint failed: t.id" << true;
        // SQLite's extended codes carry the plain code 19 in their low byte: 2067 is 8 * 256 + 19
        // and 1555 is 6 * 256 + 19. Foreign key (787) and not null (1299) share that byte, so only
        // the full code tells a duplicate apart.
        QTest::newRow("sqlite plain constraint") << L << "19" << "" << false;
        QTest::newRow("sqlite foreign key") << L << "787" << "FOREIGN KEY constraint failed" << false;
        QTest::newRow("sqlite not null") << L << "1299" << "NOT NULL constraint failed: t.x" << false;
        QTest::newRow("sqlite takes no mysql code") << L << "1062" << "" << false;
        QTest::newRow("sqlserver 2627") << S << "2627" << "" << true;
        QTest::newRow("sqlserver 2601") << S << "2601" << "" << true;
        // The native code may be a list joined by semicolons, so 2627 has to be found as one entry
        // of it; comparing the whole string would miss this duplicate.
        QTest::newRow("sqlserver code list") << S << "2627;3621" << "" << true;
        // 3621 says only that the statement ended. With that code alone, the message has to show
        // the cause, and this row and the next differ in nothing but the message.
        QTest::newRow("sqlserver 3621 after a duplicate")
            << S << "3621"
            << "Violation of PRIMARY KEY constraint 'PK_T'. Cannot insert duplicate key in object 'dbo.T'."
                   + terminated
            << true;
        QTest::newRow("sqlserver 3621 after a foreign key error")
            << S << "3621"
            << "The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_T\"." + terminated << false;
        QTest::newRow("sqlserver code list without duplicate") << S << "547;3621" << "" << false;
        QTest::newRow("sqlserver takes no mysql code") << S << "1062" << "" << false;
    }
    void duplicateKey()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(bool, duplicate);
        // The row's message goes in as the database text and its code as the native error code;
        // the driver text is the same for every row and so cannot influence the result.
        const QSqlError error(QStringLiteral("Unable to execute statement"), message,
                              QSqlError::StatementError, code);
        QCOMPARE(OV_SqlDialect::dialect(kind).isDuplicateKeyError(error), duplicate);
    }
};

// The .moc include after this has to stay: the Q_OBJECT class is defined in a .cpp file, and Qt
// Test finds its slots through the generated code.
IV_TEST_CLASS(TestServerCodes)
#include "tst_servercodes.moc"
