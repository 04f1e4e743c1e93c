// An ImportLog table as an older program left it (without the process,
// host, end-reason and pending-log columns) gains them on the schema run and keeps its
// rows; the columns take no value for the old rows.

#include "TestMain.h"

#include "BackendFixture.h"
#include "SchemaTestSupport.h"

#include "db/Orvelo_Db_Creator.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ImportLog_Db_Object.h"

#include <QTest>
#include <QUuid>

using namespace SchemaTestSupport;

// The database is new for each test: init() sets it up and opens the connection, and cleanup()
// closes the connection before the database is dropped. A table made by hand in one test is
// therefore never met by another.
class TestImportLogColumns : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    Orvelo_DB_Connection connection;

    // The quote character depends on the back end, so names in hand-written SQL go through the
    // dialect.
    QString q(const QString &name) const { return fixture.dialect().quote(name); }

private Q_SLOTS:
    void init()
    {
        fixture.setUp(QStringLiteral("schemail"));
        IV_REQUIRE_BACKEND(fixture);
        const QString opened = openWithDialect(fixture, connection);
        QVERIFY2(opened.isEmpty(), qPrintable(opened));
    }

    void cleanup() { closeAndTearDown(fixture, connection); }

    void olderTableGainsRunColumns()
    {
        const OV_SqlDialect &d = fixture.dialect();
        const QString uuid = d.columnType(QMetaType::QUuid, -1);
        QSqlDatabase db = connection.database();
        // exec() returns the server's error text, empty on success. Comparing with QString()
        // therefore prints the message when the statement fails. %2 stands twice, as the key
        // column and in the PRIMARY KEY clause.
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("CREATE TABLE %1 (%2 %3 not null, %4 varchar(100), %5 %6, %7 %8, "
                                                         "PRIMARY KEY (%2))")
                                              .arg(q(QStringLiteral("ImportLog")), q(QStringLiteral("Id")), uuid,
                                                   q(QStringLiteral("ProfileName")), q(QStringLiteral("StartDateTime")),
                                                   d.columnType(QMetaType::QDateTime, -1), q(QStringLiteral("Completed")),
                                                   d.columnType(QMetaType::Bool, -1))),
                 QString());
        // The row has to be in place before the schema run, since the test is about what the run
        // does to existing data.
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                              .arg(q(QStringLiteral("ImportLog")), q(QStringLiteral("Id")),
                                                   q(QStringLiteral("ProfileName"))),
                                      {d.uuidValue(QUuid::createUuid()), QStringLiteral("alt – Ä")}),
                 QString());

        OV_ImportLog_Db_Object logs;
        logs.setConnection(connection);
        Orvelo_Db_Creator creator(connection);
        // The table exists, so this step leaves it as it is. The missing columns come from
        // checkTableFields, which needs the table to be there and so runs second.
        QVERIFY2(creator.createTableIfMissing(&logs), qPrintable(creator.lastError()));
        QVERIFY2(creator.checkTableFields(&logs), qPrintable(creator.lastError()));

        const QHash<QString, QString> stored = columns(fixture, connection, QStringLiteral("ImportLog"));
        for (const char *column : {"ProcessId", "HostName", "EndReason", "PendingLogs", "ErrorCount"})
            QVERIFY2(stored.contains(QString::fromLatin1(column)), column);
        QCOMPARE(rowCount(fixture, connection, QStringLiteral("ImportLog")), 1);
        // One count checks two things: the new ProcessId is NULL in the old row, and ProfileName
        // still matches with its non-ASCII characters. A filled column or a damaged text would
        // give 0 instead of 1.
        QCOMPARE(BackendFixture::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL AND %3 = ?")
                                                .arg(q(QStringLiteral("ImportLog")), q(QStringLiteral("ProcessId")),
                                                     q(QStringLiteral("ProfileName"))),
                                        {QStringLiteral("alt – Ä")})
                     .toInt(),
                 1);
    }
};

IV_TEST_CLASS(TestImportLogColumns)
#include "tst_import_log_columns.moc"
