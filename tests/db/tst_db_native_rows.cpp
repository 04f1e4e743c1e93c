// Rows read beneath QSqlQuery (OV_NativeRows) against the same rows read
// through QSqlQuery: every value of every column alike in type, nullness and
// content, on the run's back end; a cancelled read and a failing one leave no
// statement behind.

#include "BackendFixture.h"
#include "TestMain.h"

#include "core/QtCompat.h"
#include "core/items/OrveloItem.h"
#include "db/OV_NativeRows.h"
#include "core/datadef/OV_OrderEntry.h"
#include "db/Orvelo_DB_Object.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QTest>
#include <QUuid>

#include <sqlite3.h>

#include <limits>

namespace NativeRowsTest {

enum Field { Id = 1, Name, Flag, Count, Big, Amount, Bytes, Day, Clock, Moment, Ref };

class ValueTable : public Orvelo_DB_Object<OrveloItem>
{
public:
    ValueTable() { setTableName(QStringLiteral("TstNativeValues")); }
    void defineTable() override
    {
        OV_TableDef &def = tableDefinition;
        def.addPrimaryKeyField(QStringLiteral("Id"), Id, QMetaType::QUuid);
        def.addField(QStringLiteral("Name"), Name, QMetaType::QString, 200);
        def.addField(QStringLiteral("Flag"), Flag, QMetaType::Bool);
        def.addField(QStringLiteral("Count"), Count, QMetaType::Int);
        def.addField(QStringLiteral("Big"), Big, QMetaType::LongLong);
        def.addField(QStringLiteral("Amount"), Amount, QMetaType::Double);
        def.addField(QStringLiteral("Bytes"), Bytes, QMetaType::QByteArray);
        def.addField(QStringLiteral("Day"), Day, QMetaType::QDate);
        def.addField(QStringLiteral("Clock"), Clock, QMetaType::QTime);
        def.addField(QStringLiteral("Moment"), Moment, QMetaType::QDateTime);
        def.addField(QStringLiteral("Ref"), Ref, QMetaType::QUuid);
        def.addUpdateWhere(QStringLiteral("Id"), -1);
        def.orderBy().append(OV_OrderEntry(QStringLiteral("Id"), true));
    }
    // Sets the cancel flag at the first progress report, after rows + 1 rows.
    void cancelAfter(int rows)
    {
        progressInterval = rows;
        QObject::connect(this, &Orvelo_DB_BaseObject::itemsProcessed, this, [this] { cancelled = true; });
    }
    void clearCancel() { cancelled = false; }

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new ValueTable(); }
};

using Values = QMap<int, QVariant>;

// The statements open on db's SQLite handle; -1 for another driver.
int openStatements(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return -1;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    int count = 0;
    for (sqlite3_stmt *s = sqlite3_next_stmt(connection, nullptr); s; s = sqlite3_next_stmt(connection, s))
        ++count;
    return count;
}

} // namespace NativeRowsTest

using namespace NativeRowsTest;

class TestDbNativeRows : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    std::unique_ptr<ValueTable> table;
    QString problem;

    bool isSqlite() const { return fixture.expectedKind() == OV_SqlDialect::Sqlite; }
    // The table's rows read through QSqlQuery (native false) or beneath it.
    QList<OrveloItem> read(bool native)
    {
        OV_NativeRows::setAllowed(native);
        table->clearCancel();
        QList<OrveloItem> rows = table->select({});
        OV_NativeRows::setAllowed(true);
        return rows;
    }
    // Both reads alike, value by value.
    void compareReads()
    {
        const QList<OrveloItem> viaQuery = read(false);
        QVERIFY2(table->lastError().isEmpty(), qPrintable(table->lastError()));
        const QList<OrveloItem> native = read(true);
        QVERIFY2(table->lastError().isEmpty(), qPrintable(table->lastError()));
        QCOMPARE(native.size(), viaQuery.size());
        QVERIFY(!native.isEmpty());
        for (qsizetype r = 0; r < native.size(); ++r) {
            for (int field = Id; field <= Ref; ++field) {
                const QVariant expected = viaQuery.at(r).value(field);
                const QVariant actual = native.at(r).value(field);
                const QByteArray where = "row " + QByteArray::number(r) + ", field " + QByteArray::number(field);
                QVERIFY2(actual.metaType() == expected.metaType(),
                         QByteArray(where + ": " + actual.metaType().name() + " instead of "
                                    + expected.metaType().name())
                             .constData());
                QVERIFY2(Qt5Compat::isNull(actual) == Qt5Compat::isNull(expected), where.constData());
                QVERIFY2(actual == expected, qPrintable(where + ": " + actual.toString() + " instead of "
                                                        + expected.toString()));
            }
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!fixture.setUp(QStringLiteral("nativerows"))) {
            problem = fixture.problem();
            return;
        }
        connection = fixture.open();
        table = std::make_unique<ValueTable>();
        table->setConnection(connection);
        problem = BackendFixture::exec(connection.database(), table->createTableSql(connection.driverName()));
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        BackendFixture::exec(connection.database(),
                             QStringLiteral("DELETE FROM ") + fixture.dialect().quote(table->tableName()));
    }
    void cleanupTestCase()
    {
        table.reset();
        connection.close();
        fixture.tearDown();
    }

    // SQLite reads beneath Qt's driver; the others through QSqlQuery still.
    void nativeReaderPerDriver()
    {
        const std::unique_ptr<OV_NativeRows> rows
            = OV_NativeRows::open(connection.database(), QStringLiteral("SELECT 1"), {});
        QCOMPARE(bool(rows), isSqlite());
    }

    // Values written through the table object, then read both ways.
    void sameValuesBothWays_data()
    {
        QTest::addColumn<Values>("values");
        const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
        QTest::newRow("nulls only") << Values{};
        QTest::newRow("empty text, zeros, false, empty bytes")
            << Values{{Name, QString(QLatin1String(""))}, {Flag, false}, {Count, 0}, {Big, qlonglong(0)},
                      {Amount, 0.0}, {Bytes, QByteArray("")}};
        QTest::newRow("emoji, umlauts, control characters")
            << Values{{Name, QString::fromUtf8("Gr\xC3\xBCn \xF0\x9F\x8D\x8F\t\n\x01\x1F end")}};
        QTest::newRow("byte order mark first, U+FFFE and U+FFFF")
            << Values{{Name, QString::fromUtf16(u"\uFEFFa\uFFFEb\uFFFF")}};
        QTest::newRow("extreme whole numbers")
            << Values{{Count, std::numeric_limits<int>::min()},
                      {Big, qlonglong(std::numeric_limits<qint64>::max())}, {Flag, true}};
        QTest::newRow("negative 64-bit, 2^53 + 1")
            << Values{{Count, std::numeric_limits<int>::max()}, {Big, qlonglong(-9007199254740993LL)}};
        QTest::newRow("doubles") << Values{{Amount, 1.0 / 3.0}};
        QTest::newRow("large double") << Values{{Amount, -1.5e300}};
        QTest::newRow("bytes with NUL and high bytes")
            << Values{{Bytes, QByteArray("\x00\xFF\x80 x", 5)}};
        QTest::newRow("sixteen bytes (a uuid's length)") << Values{{Bytes, QByteArray(16, '\x7F')}};
        QTest::newRow("date, time, date-time")
            << Values{{Day, QDate(1999, 12, 31)}, {Clock, QTime(7, 8, 9)}, {Moment, moment}};
        QTest::newRow("second uuid") << Values{{Ref, QUuid::createUuid()}};
    }
    void sameValuesBothWays()
    {
        QFETCH(Values, values);
        QList<OrveloItem> rows;
        for (int i = 0; i < 3; ++i) {
            OrveloItem row;
            row.setValue(Id, QUuid::createUuid());
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                row.setValue(it.key(), it.value());
            rows.append(row);
        }
        QVERIFY2(table->insertMulti(rows), qPrintable(table->lastError()));
        compareReads();
    }

    // SQLite keeps what a statement stores, whatever the column's declared
    // type: each value of another storage class reads alike both ways.
    void sqliteStorageClassesBothWays_data()
    {
        QTest::addColumn<QString>("assignments");
        QTest::newRow("text in number columns") << "Count = 'x1', Big = '12', Amount = 'abc', Flag = 'true'";
        QTest::newRow("reals in whole-number columns") << "Count = 2.75, Big = -1.5, Flag = 0.5";
        QTest::newRow("whole numbers in text, bytes and date columns")
            << "Name = 42, Bytes = 7, Day = 20240101, Moment = 0";
        QTest::newRow("bytes in text and uuid columns") << "Name = x'C3BC00FF', Ref = x'0102'";
        QTest::newRow("text uuid, text date") << "Ref = '{67c8770b-44f1-410a-ab9a-f9b5446f13ee}', Day = '2024-13-40'";
        QTest::newRow("invalid UTF-8 text") << "Name = CAST(x'61FF62C0AFE0808063' AS TEXT)";
        QTest::newRow("overlong and surrogate UTF-8")
            << "Name = CAST(x'C1BFEDA080F4908080' AS TEXT), Clock = CAST(x'EFBBBF31323A3030' AS TEXT)";
    }
    void sqliteStorageClassesBothWays()
    {
        QFETCH(QString, assignments);
        if (!isSqlite())
            QSKIP("storage classes of SQLite's own");
        OrveloItem row;
        row.setValue(Id, QUuid::createUuid());
        QVERIFY2(table->insertItem(row), qPrintable(table->lastError()));
        QCOMPARE(BackendFixture::exec(connection.database(),
                                      QStringLiteral("UPDATE TstNativeValues SET ") + assignments),
                 QString());
        compareReads();
    }

    // A read stopped by the cancel flag brings the same rows both ways and
    // leaves no statement open; so does a statement that fails.
    void cancelledAndFailedReadsLeaveNoStatement()
    {
        QList<OrveloItem> rows;
        for (int i = 0; i < 6; ++i) {
            OrveloItem row;
            row.setValue(Id, QUuid::createUuid());
            row.setValue(Name, QStringLiteral("n%1").arg(i));
            rows.append(row);
        }
        QVERIFY2(table->insertMulti(rows), qPrintable(table->lastError()));
        const int before = openStatements(connection.database());
        table->cancelAfter(1);
        const qsizetype viaQuery = read(false).size();
        const qsizetype native = read(true).size();
        QCOMPARE(native, viaQuery);
        QVERIFY(native < rows.size());
        QCOMPARE(openStatements(connection.database()), before);

        BackendFixture::exec(connection.database(), QStringLiteral("DROP TABLE TstNativeValues"));
        QVERIFY(read(true).isEmpty());
        QVERIFY(!table->lastError().isEmpty());
        QCOMPARE(openStatements(connection.database()), before);
        problem = BackendFixture::exec(connection.database(), table->createTableSql(connection.driverName()));
    }
};

IV_TEST_CLASS(TestDbNativeRows)
#include "tst_db_native_rows.moc"
