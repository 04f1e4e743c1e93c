// Rows read beneath QSqlQuery (OV_NativeRows) against the same rows read
// through QSqlQuery: every value of every column alike in type, nullness and
// content, on the run's back end; a cancelled read and a failing one leave no
// statement behind, also when the rows are streamed; reads by key values
// run their held statement again.

#include "BackendFixture.h"
#include "TestMain.h"

#include "core/QtCompat.h"
#include "core/items/OrveloItem.h"
#include "db/OV_NativeRows.h"
#include "db/OV_SqlValue.h"
#include "db/OV_SqlValueReader.h"
#include "db/OV_TransactionScope.h"
#include "core/datadef/OV_OrderEntry.h"
#include "db/Orvelo_DB_Object.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

#include <sqlite3.h>

#include <QScopeGuard>

#include <cstring>
#include <limits>

namespace NativeRowsTest {

enum Field { Id = 1, Name, Flag, Count, Big, Amount, Bytes, Day, Clock, Moment, Ref };

class ValueTable : public Orvelo_DB_Object<OrveloItem>
{
public:
    static constexpr int ById = 1;
    static constexpr int ByRef = 2;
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
        def.addWhere(QStringLiteral("Id"), ById);
        def.addWhere(QStringLiteral("Ref"), ByRef);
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

// The statements open on db's SQLite handle; on a MariaDB session the
// statements it prepared less those it closed (give or take this query's);
// -1 for another driver.
int openStatements(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        if (BackendFixture::backend() != BackendFixture::MariaDb)
            return -1;
        return BackendFixture::scalar(
                   db, QStringLiteral("SELECT CAST(SUM(IF(VARIABLE_NAME = 'COM_STMT_PREPARE', 1, -1) * "
                                      "VARIABLE_VALUE) AS SIGNED) FROM information_schema.SESSION_STATUS "
                                      "WHERE VARIABLE_NAME IN ('COM_STMT_PREPARE', 'COM_STMT_CLOSE')"))
            .toInt();
    }
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    int count = 0;
    for (sqlite3_stmt *s = sqlite3_next_stmt(connection, nullptr); s; s = sqlite3_next_stmt(connection, s))
        ++count;
    return count;
}

// The runs of the statements open on db's SQLite handle that start with
// verb and whose text names table.
int runsOf(const QSqlDatabase &db, const char *verb, const char *table)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return -1;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    int runs = 0;
    for (sqlite3_stmt *s = sqlite3_next_stmt(connection, nullptr); s; s = sqlite3_next_stmt(connection, s)) {
        const char *sql = sqlite3_sql(s);
        if (std::strncmp(sql, verb, std::strlen(verb)) == 0 && std::strstr(sql, table))
            runs += sqlite3_stmt_status(s, SQLITE_STMTSTATUS_RUN, 0);
    }
    return runs;
}

// The runs of the selects open on db's SQLite handle whose text names table.
int statementRuns(const QSqlDatabase &db, const char *table)
{
    return runsOf(db, "SELECT", table);
}

// The runs of the inserts open on db's SQLite handle whose text names table.
int insertRuns(const QSqlDatabase &db, const char *table)
{
    return runsOf(db, "INSERT", table);
}

// Rows as the native reader gives them, the column values as text.
QStringList nativeTexts(const QSqlDatabase &db, const QString &sql)
{
    QStringList texts;
    QList<OV_SqlField> columns{OV_SqlField(QStringLiteral("Name"), QMetaType::QString)};
    OV_SqlValueReader reader(columns);
    const std::unique_ptr<OV_NativeRows> rows = OV_NativeRows::open(db, sql, {});
    while (rows && rows->next())
        texts.append(rows->value(0, reader).toString());
    return texts;
}

// Rows with a new id each and Count 0, 1, ...
QList<OrveloItem> countedRows(int count)
{
    QList<OrveloItem> rows;
    for (int i = 0; i < count; ++i) {
        OrveloItem row;
        row.setValue(Id, QUuid::createUuid());
        row.setValue(Count, i);
        rows.append(row);
    }
    return rows;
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
    bool isMariaDb() const { return BackendFixture::backend() == BackendFixture::MariaDb; }
    void recreateTable()
    {
        BackendFixture::exec(connection.database(), QStringLiteral("DROP TABLE TstNativeValues"));
        problem = BackendFixture::exec(connection.database(), table->createTableSql(connection.driverName()));
    }
    // The table holds native statements (own) or not until the guard goes,
    // its held statements dropped before and after.
    auto holdingStatements(bool own)
    {
        table->resetPreparedQueries();
        table->setHoldNativeStatements(own);
        return qScopeGuard([this]() {
            table->setHoldNativeStatements(false);
            table->resetPreparedQueries();
        });
    }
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

    // SQLite and MariaDB read beneath Qt's driver; ODBC through QSqlQuery still.
    void nativeReaderPerDriver()
    {
        const std::unique_ptr<OV_NativeRows> rows
            = OV_NativeRows::open(connection.database(), QStringLiteral("SELECT 1"), {});
        QCOMPARE(bool(rows), isSqlite() || isMariaDb());
        QCOMPARE(OV_NativeRows::reads(connection.database()), isSqlite() || isMariaDb());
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
        QTest::newRow("double of seventeen digits") << Values{{Amount, 0.1 + 0.2}};
        QTest::newRow("double wider than its column's text")
            << Values{{Amount, -1.2345678901234567e-300}};
        QTest::newRow("smallest double")
            << Values{{Amount, std::numeric_limits<double>::denorm_min()}};
        QTest::newRow("largest double") << Values{{Amount, std::numeric_limits<double>::max()}};
        QTest::newRow("64-bit minimum") << Values{{Big, qlonglong(std::numeric_limits<qint64>::min())}};
        QTest::newRow("long text") << Values{{Name, QString(200, QChar(0x00FC))}};
        // ASCII texts are narrowed into the binding's arena, others bound as
        // UTF-16: long ASCII texts, a character outside ASCII after or
        // among ASCII characters.
        QTest::newRow("ASCII of sixteen characters beside bytes and a uuid")
            << Values{{Name, QStringLiteral("0123456789abcdef")}, {Bytes, QByteArray("b")}, {Ref, QUuid::createUuid()}};
        QTest::newRow("ASCII to U+007F, forty-one characters")
            << Values{{Name, QString(QString(40, QLatin1Char('x')) + QChar(0x7F))}};
        QTest::newRow("U+0080 after thirty-one ASCII characters")
            << Values{{Name, QString(QString(31, QLatin1Char('a')) + QChar(0x80) + QStringLiteral("tail"))}};
        QTest::newRow("U+0100 in the second block")
            << Values{{Name, QString(QString(17, QLatin1Char('a')) + QChar(0x100) + QString(20, QLatin1Char('b')))}};
        QTest::newRow("U+FF41 in the first block")
            << Values{{Name, QString(QStringLiteral("abc") + QChar(0xFF41) + QString(30, QLatin1Char('c')))}};
        QTest::newRow("bytes with NUL and high bytes")
            << Values{{Bytes, QByteArray("\x00\xFF\x80 x", 5)}};
        QTest::newRow("sixteen bytes (a uuid's length)") << Values{{Bytes, QByteArray(16, '\x7F')}};
        QTest::newRow("date, time, date-time")
            << Values{{Day, QDate(1999, 12, 31)}, {Clock, QTime(7, 8, 9)}, {Moment, moment}};
        QTest::newRow("date alone, in a leap year") << Values{{Day, QDate(2024, 2, 29)}, {Name, QStringLiteral("d")}};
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

    // Multi-row inserts (full statements of two rows and a shorter last
    // one) store on SQLite the same storage classes and bytes whether the
    // library's own statements write them or Qt's.
    // Also values of another type than their column's: each is bound as
    // it is or as its column takes it, the same on both paths.
    void sameStoredValuesBothWays_data()
    {
        sameValuesBothWays_data();
        QTest::newRow("number in a text column, text in number and date columns")
            << Values{{Name, 42}, {Count, QStringLiteral("7")}, {Amount, QStringLiteral("1,5")},
                      {Day, QStringLiteral("2024-02-29")}};
        QTest::newRow("uuid text in a uuid column, uuid in a text column")
            << Values{{Ref, QUuid::createUuid().toString()}, {Name, QUuid::createUuid()}};
        QTest::newRow("date-time in a date column, date in a date-time column")
            << Values{{Day, QDateTime(QDate(2024, 2, 29), QTime(1, 2, 3))}, {Moment, QDate(2023, 1, 1)}};
        QTest::newRow("null text and null number among set values")
            << Values{{Name, QString()}, {Count, QVariant(QMetaType(QMetaType::Int))}, {Flag, true}};
    }
    void sameStoredValuesBothWays()
    {
        QFETCH(Values, values);
        if (!isSqlite())
            QSKIP("multi-row inserts go through Qt's driver on this back end");
        QList<OrveloItem> rows;
        for (int i = 0; i < 5; ++i) {
            OrveloItem row;
            row.setValue(Id, QUuid::createUuid());
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                row.setValue(it.key(), it.value());
            rows.append(row);
        }
        QString columns;
        for (const char *name : {"Id", "Name", "Flag", "Count", "Big", "Amount", "Bytes", "Day", "Clock", "Moment",
                                 "Ref"})
            columns += QStringLiteral("%1typeof(%2) || ':' || quote(%2) || ':' || hex(%2)")
                           .arg(columns.isEmpty() ? QString() : QStringLiteral(" || ' ' || "),
                                QString::fromLatin1(name));
        const auto stored = [&](bool native) {
            recreateTable();
            OV_NativeRows::setAllowed(native);
            const bool inserted = table->insertMulti(2, rows);
            OV_NativeRows::setAllowed(true);
            QStringList texts;
            if (!inserted)
                texts.append(table->lastError());
            QSqlQuery query(connection.database());
            if (!query.exec(QStringLiteral("SELECT %1 FROM TstNativeValues ORDER BY Id").arg(columns)))
                texts.append(query.lastError().text());
            while (query.next())
                texts.append(query.value(0).toString());
            return texts;
        };
        const QStringList viaQt = stored(false);
        QCOMPARE(viaQt.size(), rows.size());
        QCOMPARE(stored(true), viaQt);
    }

    // A multi-row insert leaves none of the library's statements open on
    // the connection, unless its table holds them: then the next insert of
    // the same shape runs the ones it holds (its full statements and its
    // shorter last one).
    void multiRowInsertsKeepStatementsOnlyForAHoldingTable_data()
    {
        QTest::addColumn<bool>("own");
        QTest::newRow("table holding Qt's statements") << false;
        QTest::newRow("table holding the library's own") << true;
    }
    void multiRowInsertsKeepStatementsOnlyForAHoldingTable()
    {
        QFETCH(bool, own);
        if (!isSqlite())
            QSKIP("multi-row inserts go through Qt's driver on this back end");
        const auto restore = holdingStatements(own);
        const int before = openStatements(connection.database());
        const auto insertFive = [&]() {
            QList<OrveloItem> rows;
            for (int i = 0; i < 5; ++i) {
                OrveloItem row;
                row.setValue(Id, QUuid::createUuid());
                row.setValue(Name, QStringLiteral("n%1").arg(i));
                rows.append(row);
            }
            return table->insertMulti(2, rows);
        };
        QVERIFY2(insertFive(), qPrintable(table->lastError()));
        const int held = openStatements(connection.database());
        QCOMPARE(held, own ? before + 2 : before);
        QVERIFY2(insertFive(), qPrintable(table->lastError()));
        QCOMPARE(openStatements(connection.database()), held);
        QCOMPARE(BackendFixture::scalar(connection.database(), QStringLiteral("SELECT COUNT(*) FROM TstNativeValues"))
                     .toInt(),
                 10);
        // Rows of a second shape between those of the first: the statements
        // of both are held and run again.
        if (own) {
            const auto insertShapes = [&](bool flagged) {
                QList<OrveloItem> rows;
                for (int i = 0; i < 5; ++i) {
                    OrveloItem row;
                    row.setValue(Id, QUuid::createUuid());
                    row.setValue(Name, QStringLiteral("s%1").arg(i));
                    if (flagged)
                        row.setValue(Flag, true);
                    rows.append(row);
                }
                return table->insertMulti(2, rows);
            };
            QVERIFY2(insertShapes(true), qPrintable(table->lastError()));
            QVERIFY2(insertShapes(false), qPrintable(table->lastError()));
            QCOMPARE(openStatements(connection.database()), held + 2);
            // Three inserts of five rows of the first shape (two full
            // statements and a shorter one each), one of the second.
            QCOMPARE(insertRuns(connection.database(), "TstNativeValues"), 3 * 3 + 3);
        }
        // Switched off, the table lets its own statements go.
        table->setHoldNativeStatements(false);
        QCOMPARE(openStatements(connection.database()), before);
    }

    // Values that repeat from row to row, alternate or change a little, in
    // each column: each row reads alike both ways (a repeated text is
    // reused from the row before, a changed one is not).
    void repeatedValuesAcrossRowsBothWays()
    {
        const QString longText = QString(190, QChar(0x00FC)) + QStringLiteral("\U0001F33F");
        const QVariantList names{QStringLiteral("de"), QStringLiteral("de"), QStringLiteral("en"), QVariant(),
                                 QStringLiteral("en"), QString(QLatin1String("")), QStringLiteral("en"),
                                 QStringLiteral("ena"), QStringLiteral("\U0001F33F"), QStringLiteral("\U0001F33E"),
                                 QStringLiteral("a\tb\x01"), QStringLiteral("a\tb\x01"), longText, longText,
                                 QString(longText.left(190) + QStringLiteral("\U0001F33E"))};
        const QDate day(2024, 2, 29);
        const QVariantList days{QVariant(day), QVariant(day), QVariant(), QVariant(day), QVariant(day.addDays(1))};
        const QVariantList moments{QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(0, 0)),
                                   QDateTime(day, QTime(23, 59, 58)), QVariant(), QDateTime(day, QTime(23, 59, 58)),
                                   QDateTime(day, QTime(23, 59, 58, 123))};
        const QVariantList clocks{QTime(10, 0), QTime(10, 0), QTime(10, 0, 1), QVariant()};
        const QVariantList amounts{1.5, 1.5, 0.1 + 0.2, QVariant(), -12345.0625, -12345.0625};
        const QUuid ref = QUuid::createUuid();
        const QVariantList refs{QVariant::fromValue(ref), QVariant::fromValue(ref), QVariant(),
                                QVariant::fromValue(QUuid::createUuid())};
        QList<OrveloItem> rows;
        for (int i = 0; i < 40; ++i) {
            OrveloItem row;
            // Ids ascending: the rows read in this order.
            row.setValue(Id, QUuid(uint(i + 1), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
            const QList<QPair<int, const QVariantList *>> columns{{Name, &names}, {Day, &days},
                                                                  {Moment, &moments}, {Clock, &clocks},
                                                                  {Amount, &amounts}, {Ref, &refs}};
            for (const auto &[field, list] : columns)
                row.setValue(field, list->at(i % list->size()));
            row.setValue(Count, i / 2);
            rows.append(row);
        }
        QVERIFY2(table->insertMulti(rows), qPrintable(table->lastError()));
        compareReads();
        QSqlDatabase db = connection.database();
        if (isMariaDb()) {
            // MariaDB: uuids as text, decimals, the names in a text column.
            const auto restore = qScopeGuard([this] { recreateTable(); });
            QCOMPARE(BackendFixture::exec(db, QStringLiteral("UPDATE TstNativeValues SET Ref = NULL")), QString());
            QCOMPARE(BackendFixture::exec(db, QStringLiteral("ALTER TABLE TstNativeValues MODIFY Ref CHAR(38), "
                                                             "MODIFY Amount DECIMAL(30,10), MODIFY Name TEXT")),
                     QString());
            QCOMPARE(BackendFixture::exec(db, QStringLiteral("UPDATE TstNativeValues SET Ref = CASE MOD(Count, 3) "
                                                             "WHEN 0 THEN '{67c8770b-44f1-410a-ab9a-f9b5446f13ee}' "
                                                             "WHEN 1 THEN '67c8770b-44f1-410a-ab9a-f9b5446f13ee' "
                                                             "ELSE NULL END")),
                     QString());
            compareReads();
            return;
        }
        if (!isSqlite())
            return;
        // SQLite: the same texts stored in the number, uuid and date columns.
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("UPDATE TstNativeValues SET Amount = Name, Ref = Name, "
                                                         "Count = Name, Clock = Name")),
                 QString());
        compareReads();
    }

    // Texts and time stamps distinct for more rows than the reader probes,
    // then repeated (from the row before and from early rows): each row
    // reads alike both ways after the reader stopped keeping them.
    void distinctTextsPastTheProbeBothWays()
    {
        const int distinct = OV_SqlValueReader::probeTexts * 2;
        const QDateTime start(QDate(2024, 3, 30), QTime(23, 0, 0, 250));
        QList<OrveloItem> rows;
        for (int i = 0; i < distinct + 40; ++i) {
            // Past the distinct rows: pairs of a text repeated, then an early one.
            const int k = i < distinct ? i : (i % 4 < 2 ? distinct : i % 7);
            OrveloItem row;
            row.setValue(Id, QUuid(uint(i + 1), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
            row.setValue(Name, QStringLiteral("name %1 \u00FC").arg(k));
            // Hours apart: the rows cross the spring gap of Europe/Berlin.
            row.setValue(Moment, start.addSecs(qint64(k) * 1801));
            rows.append(row);
        }
        QVERIFY2(table->insertMulti(rows), qPrintable(table->lastError()));
        compareReads();
        // The native read gives the values written, typed as written.
        const QList<OrveloItem> native = read(true);
        QCOMPARE(native.size(), rows.size());
        for (qsizetype r = 0; r < rows.size(); ++r) {
            for (const int field : {int(Name), int(Moment)}) {
                const QVariant actual = native.at(r).value(field);
                QCOMPARE(actual.metaType(), rows.at(r).value(field).metaType());
                QCOMPARE(actual, rows.at(r).value(field));
            }
        }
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

    // Columns of the server types the table object does not make, changed
    // in place on MariaDB, and values written by SQL: read alike both ways.
    void mariaDbColumnTypesBothWays_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("assignments");
        QTest::newRow("decimal, text uuid")
            << "MODIFY Amount DECIMAL(30,10), MODIFY Ref CHAR(36)"
            << "Amount = -12345678901234567890.0123456789, Ref = '67c8770b-44f1-410a-ab9a-f9b5446f13ee'";
        QTest::newRow("small and unsigned whole numbers")
            << "MODIFY Count SMALLINT, MODIFY Flag TINYINT UNSIGNED, MODIFY Big BIGINT UNSIGNED"
            << "Count = -32768, Flag = 255, Big = 18446744073709551615";
        QTest::newRow("medium and unsigned int, year")
            << "MODIFY Count MEDIUMINT UNSIGNED, MODIFY Big INT UNSIGNED, MODIFY Day YEAR"
            << "Count = 16777215, Big = 4294967295, Day = 2024";
        QTest::newRow("float, timestamp, text")
            << "MODIFY Amount FLOAT, MODIFY Moment TIMESTAMP(6) NULL, MODIFY Name TEXT"
            << "Amount = 0.1, Moment = '2024-02-29 23:59:58.123456', Name = ''";
        QTest::newRow("bit, enum, binary text")
            << "MODIFY Flag BIT(1), MODIFY Name ENUM('a','b'), MODIFY Clock VARBINARY(20)"
            << "Flag = 1, Name = 'b', Clock = '12:00:01'";
        QTest::newRow("zero date, time beyond a day")
            << "MODIFY Clock TIME, MODIFY Day DATE"
            << "Clock = '-838:59:59', Day = '0000-00-00'";
        QTest::newRow("two date-time columns of one value")
            << "MODIFY Day DATETIME(3)" << "Day = '2024-02-29 23:59:58.123', Moment = '2024-02-29 23:59:58.123'";
        QTest::newRow("two date-time columns of other values")
            << "MODIFY Day DATETIME(3)" << "Day = '2023-01-01 10:00:00', Moment = '2024-02-29 23:59:58.123'";
        QTest::newRow("decimal and double as text in text columns")
            << "MODIFY Name VARCHAR(40)" << "Name = 1.5e300, Bytes = 'x'";
    }
    void mariaDbColumnTypesBothWays()
    {
        QFETCH(QString, columns);
        QFETCH(QString, assignments);
        if (!isMariaDb())
            QSKIP("column types of MariaDB's own");
        QSqlDatabase db = connection.database();
        const QString mode = BackendFixture::scalar(db, QStringLiteral("SELECT @@SESSION.sql_mode")).toString();
        const auto restore = qScopeGuard([this, db, mode] {
            BackendFixture::exec(db, QStringLiteral("SET SESSION sql_mode = ?"), {mode});
            recreateTable();
        });
        OrveloItem row;
        row.setValue(Id, QUuid::createUuid());
        QVERIFY2(table->insertItem(row), qPrintable(table->lastError()));
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("SET SESSION sql_mode = ''")), QString());
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("ALTER TABLE TstNativeValues ") + columns), QString());
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("UPDATE TstNativeValues SET ") + assignments), QString());
        compareReads();
    }

    // Many rows with texts and bytes of every length up to several times a
    // streamed reader's buffer (growing it mid-read, shorter ones after),
    // 4-byte UTF-8, NULL next to empty: alike both ways and in order; a
    // read cancelled part way leaves the connection ready for the next one.
    void manyRowsOfLongValuesBothWays()
    {
        if (isMariaDb()) {
            QCOMPARE(BackendFixture::exec(connection.database(),
                                          QStringLiteral("ALTER TABLE TstNativeValues MODIFY Name LONGTEXT, "
                                                         "MODIFY Bytes LONGBLOB")),
                     QString());
        }
        const auto restore = qScopeGuard([this] {
            if (isMariaDb())
                recreateTable();
        });
        // Lengths in characters of the texts: longer than a varchar only
        // where the column is long.
        const int longest = isMariaDb() ? 3000 : 200;
        QList<OrveloItem> rows;
        for (int i = 0; i < 1500; ++i) {
            OrveloItem row;
            row.setValue(Id, QUuid::createUuid());
            row.setValue(Count, i);
            const int length = (i * 397) % longest;
            if (i % 7 == 3)
                row.setValue(Name, QString(QLatin1String("")));
            else if (i % 7 != 5)
                row.setValue(Name, length < 2 ? QString(length, QChar(0x00FC))
                                              : QStringLiteral("\U0001F33F") + QString(length - 2, QChar(0x00FC)));
            if (i % 5 != 1)
                row.setValue(Bytes, QByteArray(length, char(i % 256)));
            rows.append(row);
        }
        QVERIFY2(table->insertMulti(rows), qPrintable(table->lastError()));
        compareReads();

        const int before = openStatements(connection.database());
        table->cancelAfter(10);
        const qsizetype cancelled = read(true).size();
        QVERIFY(cancelled > 0 && cancelled < rows.size());
        QCOMPARE(openStatements(connection.database()), before);
        QCOMPARE(BackendFixture::scalar(connection.database(), QStringLiteral("SELECT COUNT(*) FROM TstNativeValues"))
                     .toInt(),
                 int(rows.size()));
    }

    // A statement that fails after its first rows: a streamed reader ends
    // its rows with the error Qt's driver gives of it, and the connection
    // serves the next query.
    void failureWhileStreamingReportsQtsError()
    {
        if (!isMariaDb())
            QSKIP("rows streamed by MariaDB's reader only");
        const QList<OrveloItem> rows = countedRows(50);
        QVERIFY2(table->insertMulti(rows), qPrintable(table->lastError()));
        QSqlDatabase db = connection.database();
        // The subquery has two rows for the last row of the scan.
        const QString sql = QStringLiteral(
            "SELECT t.Count, (SELECT 1 UNION SELECT 2 FROM DUAL WHERE t.Count = "
            "(SELECT MAX(Count) FROM TstNativeValues)) FROM TstNativeValues t ORDER BY t.Count");
        QSqlQuery query(db);
        QVERIFY(query.prepare(sql));
        QVERIFY(!query.exec());
        QList<OV_SqlField> columns{OV_SqlField(QStringLiteral("Count"), QMetaType::Int),
                                   OV_SqlField(QStringLiteral("One"), QMetaType::Int)};
        OV_SqlValueReader reader(columns);
        QSqlError failure;
        const std::unique_ptr<OV_NativeRows> streamed =
            OV_NativeRows::open(db, sql, {}, &failure, OV_NativeRows::Reading::Streamed);
        QVERIFY(streamed);
        QVERIFY(!failure.isValid());
        QCOMPARE(streamed->size(), -1);
        int read = 0;
        while (streamed->next())
            QCOMPARE(streamed->value(0, reader).toInt(), read++);
        QVERIFY(read < rows.size());
        QCOMPARE(streamed->error().text(), query.lastError().text());
        QCOMPARE(streamed->error().nativeErrorCode(), query.lastError().nativeErrorCode());
        QCOMPARE(streamed->error().type(), query.lastError().type());
        QCOMPARE(BackendFixture::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TstNativeValues")).toInt(),
                 int(rows.size()));
    }

    // On SQLite a step that fails after the first rows ends them with the
    // error Qt's driver gives of it, not as if the rows had come to their end.
    void sqliteFailureAfterTheFirstRowsReportsQtsError()
    {
        if (!isSqlite())
            QSKIP("SQLite's reader");
        const QList<OrveloItem> rows = countedRows(5);
        QVERIFY2(table->insertMulti(rows), qPrintable(table->lastError()));
        QSqlDatabase db = connection.database();
        // The last row's second column overflows.
        const QString sql = QStringLiteral("SELECT Count, CASE WHEN Count < 4 THEN 1 ELSE abs(-9223372036854775807 - 1) "
                                           "END FROM TstNativeValues");
        QSqlQuery query(db);
        query.setForwardOnly(true);
        QVERIFY(query.exec(sql));
        int qtRead = 0;
        while (query.next())
            ++qtRead;
        QVERIFY(query.lastError().isValid());
        OV_SqlValueReader reader({OV_SqlField(QStringLiteral("Count"), QMetaType::Int),
                                  OV_SqlField(QStringLiteral("One"), QMetaType::Int)});
        const std::unique_ptr<OV_NativeRows> native = OV_NativeRows::open(db, sql, {});
        QVERIFY(native);
        int read = 0;
        while (native->next())
            QCOMPARE(native->value(0, reader).toInt(), read++);
        QCOMPARE(read, qtRead);
        QCOMPARE(native->error().text(), query.lastError().text());
        QCOMPARE(native->error().nativeErrorCode(), query.lastError().nativeErrorCode());
        QCOMPARE(native->error().type(), query.lastError().type());
    }

    // A statement the server refuses while it runs leaves no statement
    // open; on MariaDB it fails once, with the error Qt's driver gives of it.
    void failingExecutionReportsQtsError()
    {
        const QString sql = isSqlite() ? QStringLiteral("SELECT abs(-9223372036854775807 - 1)")
                                       : QStringLiteral("SELECT (SELECT 1 UNION SELECT 2)");
        QSqlQuery query(connection.database());
        QVERIFY(query.prepare(sql));
        QVERIFY(!query.exec());
        const int before = openStatements(connection.database());
        QSqlError failure;
        const std::unique_ptr<OV_NativeRows> rows = OV_NativeRows::open(connection.database(), sql, {}, &failure);
        QVERIFY(!rows);
        QCOMPARE(openStatements(connection.database()), before);
        if (!isMariaDb())
            return;
        QCOMPARE(failure.text(), query.lastError().text());
        QCOMPARE(failure.nativeErrorCode(), query.lastError().nativeErrorCode());
        QCOMPARE(failure.type(), query.lastError().type());
    }

    // Native rows and Qt's queries take turns on one connection with a
    // result of the other open; a native read sees the transaction's rows.
    void interleavedWithQtQueriesInTheTransaction()
    {
        if (!OV_NativeRows::reads(connection.database()))
            QSKIP("no native reader for this driver");
        QSqlDatabase db = connection.database();
        QVERIFY(db.transaction());
        const auto rollback = qScopeGuard([&db] { db.rollback(); });
        for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            QCOMPARE(BackendFixture::exec(db, QStringLiteral("INSERT INTO TstNativeValues (Id, Name) VALUES (?, ?)"),
                                          {fixture.dialect().uuidValue(QUuid::createUuid()), name}),
                     QString());
        }
        const QString sql = QStringLiteral("SELECT Name FROM TstNativeValues ORDER BY Name");
        QSqlQuery query(db);
        query.setForwardOnly(true);
        QVERIFY(query.exec(sql));
        QVERIFY(query.next());
        QCOMPARE(nativeTexts(db, sql), (QStringList{"a", "b", "c"}));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("b"));

        QList<OV_SqlField> columns{OV_SqlField(QStringLiteral("Name"), QMetaType::QString)};
        OV_SqlValueReader reader(columns);
        const std::unique_ptr<OV_NativeRows> rows = OV_NativeRows::open(db, sql, {});
        QVERIFY(rows);
        QCOMPARE(rows->size(), isMariaDb() ? 3 : -1);
        QVERIFY(rows->next());
        QCOMPARE(BackendFixture::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TstNativeValues")).toInt(), 3);
        QStringList rest;
        while (rows->next())
            rest.append(rows->value(0, reader).toString());
        QCOMPARE(rest, (QStringList{"b", "c"}));
    }

    // The values a read binds may go with the caller's list before its
    // rows are stepped: each later row is still compared with them.
    void boundValuesOutliveTheCallersList_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("ASCII text") << QStringLiteral("Name") << QVariant(QStringLiteral("matching name"));
        QTest::newRow("other text") << QStringLiteral("Name") << QVariant(QStringLiteral("gr\u00FC\u00DFe \U0001F33F"));
        QTest::newRow("bytes") << QStringLiteral("Bytes") << QVariant(QByteArray("\x01\x02matching\x00" "bytes", 16));
    }
    void boundValuesOutliveTheCallersList()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        if (!OV_NativeRows::reads(connection.database()))
            QSKIP("no native reader for this driver");
        QSqlDatabase db = connection.database();
        const QString insert = QStringLiteral("INSERT INTO TstNativeValues (Id, %1) VALUES (?, ?)").arg(column);
        const QVariant other = value.typeId() == QMetaType::QString ? QVariant(QStringLiteral("other"))
                                                                    : QVariant(QByteArray("other"));
        for (const QVariant &cell : {value, other, value, value})
            QCOMPARE(BackendFixture::exec(db, insert, {fixture.dialect().uuidValue(QUuid::createUuid()), cell}),
                     QString());
        // A copy of its own (not the literal's static data), gone after open.
        const auto ownCopy = [&value]() {
            return value.typeId() == QMetaType::QString ? QVariant(QString::fromUtf8(value.toString().toUtf8()))
                                                        : QVariant(QByteArray(value.toByteArray().constData(),
                                                                              value.toByteArray().size()));
        };
        const std::unique_ptr<OV_NativeRows> rows = OV_NativeRows::open(
            db, QStringLiteral("SELECT Id FROM TstNativeValues WHERE %1 = ? ORDER BY Id").arg(column),
            QVariantList{ownCopy()});
        QVERIFY(rows);
        // The freed memory is taken by other texts and bytes.
        QList<QVariant> scribbles;
        for (int i = 0; i < 64; ++i) {
            scribbles.append(QString(value.toString().size(), QLatin1Char('x')));
            scribbles.append(QByteArray(value.toByteArray().size(), 'x'));
        }
        int matched = 0;
        while (rows->next())
            ++matched;
        QVERIFY(!rows->error().isValid());
        QCOMPARE(matched, 3);
    }

    // Reads by key values of one statement text run the statement held from
    // the first read again (on SQLite: no second prepare), each with its own
    // values and rows as QSqlQuery reads them; the held statement of a table
    // dropped since fails the read with an error. Held in Qt's form or the
    // library's own (setHoldNativeStatements); dropping them leaves no
    // statement open on the connection.
    void readsByValuesRunTheirHeldStatementAgain_data()
    {
        QTest::addColumn<bool>("own");
        QTest::newRow("Qt's statements") << false;
        QTest::newRow("the library's own") << true;
    }
    void readsByValuesRunTheirHeldStatementAgain()
    {
        QFETCH(bool, own);
        table->resetPreparedQueries();
        const int before = openStatements(connection.database());
        const auto restore = holdingStatements(own);
        QList<OrveloItem> rows;
        QVariantList ids;
        for (int i = 0; i < 6; ++i) {
            OrveloItem row;
            row.setValue(Id, QUuid::createUuid());
            row.setValue(Name, QStringLiteral("n%1").arg(i));
            row.setValue(Count, i);
            rows.append(row);
            ids.append(row.value(Id));
        }
        QVERIFY2(table->insertMulti(rows), qPrintable(table->lastError()));
        const auto names = [](const QList<OrveloItem> &read) {
            QStringList texts;
            for (const OrveloItem &row : read)
                texts.append(row.value(Name).toString() + QLatin1Char('/') + row.value(Count).toString());
            texts.sort();
            return texts;
        };
        const auto readKeys = [&](const QVariantList &keys, bool native) {
            OV_NativeRows::setAllowed(native);
            const QList<OrveloItem> read = table->selectByValues({{QStringLiteral("Id"), keys}}, int(keys.size()),
                                                                     ValueTable::ById);
            OV_NativeRows::setAllowed(true);
            return read;
        };
        const QList<QVariantList> keySets{ids.mid(0, 3), ids.mid(3, 3), {ids.at(5), ids.at(0), ids.at(2)}};
        int held = -1;
        for (const QVariantList &keys : keySets) {
            const QStringList expected = names(readKeys(keys, false));
            QCOMPARE(expected.size(), 3);
            QCOMPARE(names(readKeys(keys, true)), expected);
            QVERIFY2(table->lastError().isEmpty(), qPrintable(table->lastError()));
            if (!isSqlite())
                continue;
            // The statement stays with the table, none is added.
            if (held < 0)
                held = openStatements(connection.database());
            QCOMPARE(openStatements(connection.database()), held);
        }
        // Both ways ran the one statement that the first read prepared.
        if (isSqlite())
            QCOMPARE(statementRuns(connection.database(), "TstNativeValues"), int(2 * keySets.size()));

        table->resetPreparedQueries();
        if (isSqlite())
            QCOMPARE(openStatements(connection.database()), before);

        BackendFixture::exec(connection.database(), QStringLiteral("DROP TABLE TstNativeValues"));
        QVERIFY(readKeys(keySets.first(), true).isEmpty());
        QVERIFY(!table->lastError().isEmpty());
        problem = BackendFixture::exec(connection.database(), table->createTableSql(connection.driverName()));
    }

    // A read by a list of key values gives the rows, in the order and with
    // the values, that its statement gives with the list bound as listed:
    // keys of several rows (ties), of none, a null key and rows without one,
    // through the column's index and without it.
    void readByValuesAsTheListedBinding_data()
    {
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<bool>("indexed");
        const QList<int> listed{0, 1, 2, 3, 4, 5};
        const QList<int> reversed{5, 4, 3, 2, 1, 0};
        const QList<int> mixed{3, 0, 5, 1, 4, 2};
        for (const bool indexed : {true, false}) {
            const char *how = indexed ? "indexed" : "not indexed";
            QTest::addRow("as listed, %s", how) << listed << indexed;
            QTest::addRow("reversed, %s", how) << reversed << indexed;
            QTest::addRow("mixed, %s", how) << mixed << indexed;
        }
    }
    void readByValuesAsTheListedBinding()
    {
        QFETCH(QList<int>, order);
        QFETCH(bool, indexed);
        QSqlDatabase &db = connection.database();
        const QString index = QStringLiteral("TstNativeValues_ref");
        if (indexed)
            QVERIFY2(BackendFixture::exec(db, QStringLiteral("CREATE INDEX %1 ON TstNativeValues (Ref)").arg(index))
                         .isEmpty(),
                     "index not made");
        const auto dropIndex = qScopeGuard([&]() { recreateTable(); });
        // Keys 0-3 with 3, 1, 2 and 0 rows, key 4 null, key 5 of no row;
        // two rows without a key.
        QVariantList keys;
        for (int k = 0; k < 4; ++k)
            keys.append(QUuid::createUuid());
        keys << QVariant(QMetaType::fromType<QUuid>()) << QUuid::createUuid();
        QList<OrveloItem> rows;
        int n = 0;
        const auto add = [&](const QVariant &ref) {
            OrveloItem row;
            row.setValue(Id, QUuid::createUuid());
            row.setValue(Ref, ref);
            row.setValue(Name, QStringLiteral("r%1").arg(n));
            row.setValue(Count, n++ % 2 ? QVariant(n) : QVariant());
            rows.append(row);
        };
        for (const int k : {2, 0, 1, 0, 2, 0, -1, -1})
            add(k < 0 ? QVariant(QMetaType::fromType<QUuid>()) : keys.at(k));
        QVERIFY2(table->insertMulti(rows), qPrintable(table->lastError()));
        QVariantList listed;
        for (const int k : std::as_const(order))
            listed.append(keys.at(k));
        // A row as name/count/ref, a null as "-" whatever its type.
        const auto rowText = [](const QVariant &name, const QVariant &count, const QUuid &ref) -> QString {
            const QString shownCount = Qt5Compat::isNull(count) ? QStringLiteral("-") : count.toString();
            return name.toString() + QLatin1Char('/') + shownCount + QLatin1Char('/') + ref.toString();
        };
        const auto texts = [&](const QList<OrveloItem> &read) {
            QStringList out;
            for (const OrveloItem &row : read)
                out.append(rowText(row.value(Name), row.value(Count), OV_SqlDialect::variantToUuid(row.value(Ref))));
            return out;
        };
        // The statement's own rows with the values bound as listed.
        QSqlQuery query(db);
        QVERIFY2(query.prepare(table->selectByValuesSql({QStringLiteral("Ref")}, ValueTable::ByRef,
                                                        int(listed.size()))),
                 qPrintable(query.lastError().text()));
        const OV_SqlDriver driver(connection.driverName());
        for (qsizetype i = 0; i < listed.size(); ++i)
            query.bindValue(int(i), OV_SqlValue::toSql(listed.at(i), QMetaType::QUuid, fixture.dialect(), driver));
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        QStringList expected;
        while (query.next())
            expected.append(rowText(query.value(QStringLiteral("Name")), query.value(QStringLiteral("Count")),
                                    OV_SqlDialect::variantToUuid(query.value(QStringLiteral("Ref")))));
        QCOMPARE(expected.size(), 6);
        for (const bool native : {false, true}) {
            OV_NativeRows::setAllowed(native);
            const QList<OrveloItem> read
                = table->selectByValues({{QStringLiteral("Ref"), listed}}, int(listed.size()), ValueTable::ByRef);
            OV_NativeRows::setAllowed(true);
            QVERIFY2(table->lastError().isEmpty(), qPrintable(table->lastError()));
            QCOMPARE(texts(read), expected);
        }
    }

    // Selects of a table holding the library's statements run the one held
    // from the first select again, each with its own values and rows as
    // QSqlQuery reads them, a row written in the transaction since
    // included; dropping them leaves no statement open.
    void selectsOfAHoldingTableRunTheirHeldStatementAgain()
    {
        table->resetPreparedQueries();
        const int before = openStatements(connection.database());
        const auto restore = holdingStatements(true);
        const auto rowWith = [](int i) {
            OrveloItem row;
            row.setValue(Id, QUuid::createUuid());
            row.setValue(Name, QStringLiteral("n%1").arg(i));
            row.setValue(Count, i);
            return row;
        };
        QList<OrveloItem> rows;
        for (int i = 0; i < 4; ++i)
            rows.append(rowWith(i));
        QVERIFY2(table->insertMulti(rows), qPrintable(table->lastError()));
        const auto readId = [&](const QVariant &id, bool native) {
            OV_NativeRows::setAllowed(native);
            table->clearCancel();
            const QList<OrveloItem> read = table->select({id}, ValueTable::ById);
            OV_NativeRows::setAllowed(true);
            QStringList texts;
            for (const OrveloItem &row : read)
                texts.append(row.value(Name).toString() + QLatin1Char('/') + row.value(Count).toString());
            return texts;
        };
        int held = -1;
        for (int i = 0; i < 4; ++i) {
            const QVariant id = rows.at(i).value(Id);
            const QStringList expected = readId(id, false);
            QCOMPARE(expected, QStringList{QStringLiteral("n%1/%1").arg(i)});
            QCOMPARE(readId(id, true), expected);
            QVERIFY2(table->lastError().isEmpty(), qPrintable(table->lastError()));
            if (held < 0)
                held = openStatements(connection.database());
            QCOMPARE(openStatements(connection.database()), held);
        }
        if (isSqlite())
            QCOMPARE(statementRuns(connection.database(), "TstNativeValues"), 4);
        const OrveloItem added = rowWith(9);
        {
            OV_TransactionScope scope(connection);
            QVERIFY2(table->insertMulti(QList<OrveloItem>{added}), qPrintable(table->lastError()));
            QCOMPARE(readId(added.value(Id), true), QStringList{QStringLiteral("n9/9")});
            scope.fail();
        }
        QCOMPARE(readId(added.value(Id), true), QStringList());
        table->resetPreparedQueries();
        if (isSqlite())
            QCOMPARE(openStatements(connection.database()), before);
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
        // MariaDB counts a refused prepare without a close: there the
        // statement that fails after preparing stands for it.
        if (!isMariaDb())
            QCOMPARE(openStatements(connection.database()), before);
        problem = BackendFixture::exec(connection.database(), table->createTableSql(connection.driverName()));
    }
};

IV_TEST_CLASS(TestDbNativeRows)
#include "tst_db_native_rows.moc"
