// Persistence benchmark: N rows of a wide table (an Id and 119 data columns,
// like the article table) with their history rows and three detail lists
// (two texts, one price, one code per row), written once through the
// dynamic table object and the persistence template and once straight
// through QSqlQuery with prepared multi-row INSERTs (the same rows, chunks
// within the bound-value limit, one transaction). Prints both rates and
// their ratio, per database: SQLite always, MariaDB when IV_MARIADB_HOST is
// set (IV_MARIADB_PORT, _USER, _PASSWORD as the test server script sets
// them).
//
//   bench_persistence [N]      N from the argument, else BENCH_N, else 10000

#include "core/Init.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/OrveloItem.h"
#include "db/OV_DynamicDbObject.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <memory>

namespace {

constexpr int dataColumns = 119;
// Masters generated and written per call; the rows stay in one transaction.
constexpr int batchSize = 5000;
const QStringList detailTables{"Text", "Price", "Code"};

QString column(int i)
{
    return QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
}

// The type of data column i, cycling through the kinds an article has.
QString columnType(int i)
{
    static const QStringList types{"String", "Int", "Double", "DateTime", "Bool", "String"};
    return types.at(i % types.size());
}

QJsonObject field(const QString &name, const QString &type, int length = -1)
{
    return {{"name", name}, {"type", type}, {"length", length}};
}

QJsonObject detailTable(const QString &prefix, const QString &name, const QJsonArray &own)
{
    QJsonArray fields{field("Id", "Uuid"), field("ArticleId", "Uuid")};
    for (const QJsonValue &f : own)
        fields.append(f);
    const QString table = prefix + name;
    const QString master = prefix + QStringLiteral("Article");
    return {{"tableName", table},
            {"dataDefId", table},
            {"primaryKey", QJsonArray{field("Id", "Uuid")}},
            {"fields", fields},
            {"foreignKeys", QJsonArray{QJsonObject{{"name", QString(table + "_fk")},
                                                   {"referenceTable", master},
                                                   {"referenceFields", QJsonObject{{"ArticleId", "Id"}}}}}},
            {"updateWhere", QJsonArray{"Id"}},
            {"selectWhere", QJsonArray{"ArticleId"}}};
}

// The four tables of one prefix: "Bench" (written by the template) and
// "Raw" (written by the baseline).
QJsonArray tableDefs(const QString &prefix)
{
    QJsonArray fields{field("Id", "Uuid")};
    for (int i = 1; i <= dataColumns; ++i)
        fields.append(field(column(i), columnType(i), columnType(i) == QLatin1String("String") ? 30 : -1));
    const QString table = prefix + QStringLiteral("Article");
    const QJsonObject article{{"tableName", table},
                              {"dataDefId", table},
                              {"primaryKey", QJsonArray{field("Id", "Uuid")}},
                              {"fields", fields},
                              {"updateWhere", QJsonArray{"Id"}}};
    return {article,
            detailTable(prefix, "Text", {field("Lang", "Int"), field("Body", "String", 200)}),
            detailTable(prefix, "Price", {field("Amount", "Double"), field("Currency", "String", 3)}),
            detailTable(prefix, "Code", {field("Code", "String", 20)})};
}

QJsonObject document()
{
    QJsonArray tables = tableDefs("Bench");
    for (const QJsonValue &t : tableDefs("Raw"))
        tables.append(t);
    QJsonArray articleFields{"Id"};
    for (int i = 1; i <= dataColumns; ++i)
        articleFields.append(column(i));
    QJsonArray defs{QJsonObject{{"dataDefId", "BenchArticle"}, {"tableName", "BenchArticle"},
                                {"masterDataDefId", "root"}, {"fields", articleFields}, {"autoId", "Id"}}};
    const QList<QStringList> detailFields{{"ArticleId", "Body", "Id", "Lang"},
                                          {"Amount", "ArticleId", "Currency", "Id"},
                                          {"ArticleId", "Code", "Id"}};
    for (int k = 0; k < detailTables.size(); ++k) {
        const QString name = QStringLiteral("Bench") + detailTables.at(k);
        defs.append(QJsonObject{{"dataDefId", name}, {"tableName", name}, {"masterDataDefId", "BenchArticle"},
                                {"fields", QJsonArray::fromStringList(detailFields.at(k))},
                                {"masterKey", "ArticleId"}, {"autoId", "Id"}});
    }
    return {{"tableDefs", tables}, {"dataDef", defs}};
}

// The value of data column i of row r.
QVariant cellValue(int row, int i)
{
    const QString type = columnType(i);
    if (type == QLatin1String("Int"))
        return row * 7 + i;
    if (type == QLatin1String("Double"))
        return row * 0.25 + i;
    if (type == QLatin1String("DateTime"))
        return QDateTime(QDate(2024, 1, 1).addDays(row % 365), QTime(i % 24, row % 60));
    if (type == QLatin1String("Bool"))
        return (row + i) % 2 == 0;
    return QStringLiteral("value %1 of row %2").arg(i).arg(row);
}

// One master row and its details, as plain values.
struct Row
{
    QUuid id;
    QVariantList cells;
    struct Detail
    {
        QString table;
        QUuid id;
        QVariantList values; // the detail's own columns, in table order
    };
    QList<Detail> details;
};

Row makeRow(int r)
{
    Row row;
    row.id = QUuid::createUuid();
    for (int i = 1; i <= dataColumns; ++i)
        row.cells.append(cellValue(r, i));
    row.details = {{"Text", QUuid::createUuid(), {1, QStringLiteral("short text %1").arg(r)}},
                   {"Text", QUuid::createUuid(), {2, QStringLiteral("long text of row %1").arg(r)}},
                   {"Price", QUuid::createUuid(), {r * 1.5, QStringLiteral("EUR")}},
                   {"Code", QUuid::createUuid(), {QStringLiteral("C%1").arg(r, 12, 10, QLatin1Char('0'))}}};
    return row;
}

QList<Row> makeRows(int first, int count)
{
    QList<Row> rows;
    rows.reserve(count);
    for (int r = first; r < first + count; ++r)
        rows.append(makeRow(r));
    return rows;
}

// ---- the template path ----

class TemplateWriter
{
public:
    explicit TemplateWriter(const Orvelo_DB_Connection &connection)
    {
        OV_DataObjectManager *m = OV_DataObjectManager::instance();
        articleDef = m->dataDef("BenchArticle");
        articles.setTableDef(OV_TableDefRegistry::value("BenchArticle"));
        articles.setConnection(connection);
        for (int i = 1; i <= dataColumns; ++i)
            cellIds.append(articleDef.fieldIdsByName().value(column(i)));
        for (const QString &table : detailTables) {
            const OV_DataDef def = m->dataDef("Bench" + table);
            Detail detail{def, def.id(), {}};
            // The detail's own columns in table order, as the rows hold them.
            for (const OV_SqlField &f : OV_TableDefRegistry::value(def.tableName()).fields()) {
                if (f.name() != QLatin1String("Id") && f.name() != QLatin1String("ArticleId"))
                    detail.valueIds.append(def.fieldIdsByName().value(f.name()));
            }
            details.insert(table, detail);
        }
    }

    QList<OrveloItem> items(const QList<Row> &rows) const
    {
        const int idField = articleDef.fieldIdsByName().value("Id");
        QList<OrveloItem> masters;
        masters.reserve(rows.size());
        for (const Row &row : rows) {
            OrveloItem master;
            master.setDataDef(articleDef);
            master.setValue(idField, row.id);
            for (int i = 0; i < dataColumns; ++i)
                master.setValue(cellIds.at(i), row.cells.at(i));
            QHash<int, QList<OrveloItem>> lists;
            for (const Row::Detail &d : row.details) {
                const Detail &kind = *details.constFind(d.table);
                OrveloItem item;
                item.setDataDef(kind.def);
                item.setValue(kind.def.fieldIdsByName().value("Id"), d.id);
                item.setValue(kind.def.fieldIdsByName().value("ArticleId"), row.id);
                for (qsizetype v = 0; v < kind.valueIds.size(); ++v)
                    item.setValue(kind.valueIds.at(v), d.values.at(v));
                item.setState(OrveloItem::StateNew, false);
                lists[kind.number].append(item);
            }
            master.setLists(lists);
            masters.append(master);
        }
        return masters;
    }

    // The masters with their history rows, then their detail lists.
    bool write(const QList<OrveloItem> &masters, const QUuid &changeId)
    {
        return articles.updateWithHistory(changeId, articles.rowsPerInsert(-1), masters)
               && articles.saveDetailLists(Orvelo_DB_Object<OrveloItem>::rowsOf(masters), changeId);
    }
    QString lastError() const { return articles.lastError(); }

private:
    struct Detail
    {
        OV_DataDef def;
        int number = -1;
        QList<int> valueIds; // the detail's own columns
    };
    OV_DataDef articleDef;
    QList<int> cellIds;
    QHash<QString, Detail> details;
    OV_DynamicDbObject articles;
};

// ---- the raw path ----

// Multi-row INSERTs of one table: full chunks on a statement prepared once,
// the rest of a call on one of its own.
class RawTable
{
public:
    RawTable(QSqlDatabase db, const OV_SqlDialect &dialect, const QString &table, const QStringList &columns)
        : m_db(db)
        , m_dialect(dialect)
        , m_table(table)
        , m_columns(columns)
        , m_rowsPerStatement(dialect.rowsPerInsert(int(columns.size()), OV_SqlDriver(db.driverName())))
    {
    }

    // False (error set) when a statement failed.
    bool write(const QList<QVariantList> &rows)
    {
        const int n = int(rows.size());
        const int full = n - n % m_rowsPerStatement;
        if (full > 0 && !m_full) {
            m_full = std::make_unique<QSqlQuery>(m_db);
            if (!m_full->prepare(sql(m_rowsPerStatement)))
                return fail(*m_full);
        }
        for (int first = 0; first < full; first += m_rowsPerStatement) {
            if (!execute(*m_full, rows, first, m_rowsPerStatement))
                return false;
        }
        if (full == n)
            return true;
        QSqlQuery rest(m_db);
        return (rest.prepare(sql(n - full)) || fail(rest)) && execute(rest, rows, full, n - full);
    }
    QString error() const { return m_error; }

private:
    bool execute(QSqlQuery &query, const QList<QVariantList> &rows, int first, int count)
    {
        int position = 0;
        for (int r = first; r < first + count; ++r) {
            for (const QVariant &value : rows.at(r))
                query.bindValue(position++, value);
        }
        return query.exec() || fail(query);
    }
    QString sql(int rows) const
    {
        const QString group = QLatin1Char('(') + QStringList(m_columns.size(), QStringLiteral("?")).join(',')
                              + QLatin1Char(')');
        QStringList quoted;
        for (const QString &c : m_columns)
            quoted.append(m_dialect.quote(c));
        return QStringLiteral("INSERT INTO ") + m_dialect.quote(m_table) + QLatin1String(" (")
               + quoted.join(',') + QLatin1String(") VALUES ") + QStringList(rows, group).join(',');
    }
    bool fail(const QSqlQuery &query)
    {
        m_error = m_table + QLatin1String(": ") + query.lastError().text();
        return false;
    }

    QSqlDatabase m_db;
    const OV_SqlDialect &m_dialect;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement;
    std::unique_ptr<QSqlQuery> m_full;
    QString m_error;
};

// The rows of a batch as the template writes them: history rows, the rows,
// then each detail table's rows.
class RawWriter
{
public:
    RawWriter(QSqlDatabase db, const OV_SqlDialect &dialect, const QUuid &changeId)
        : m_dialect(dialect)
        , m_changeId(dialect.uuidValue(changeId))
        , m_changeDate(QDateTime::currentDateTime())
    {
        QStringList articleColumns{"Id"};
        for (int i = 1; i <= dataColumns; ++i)
            articleColumns.append(column(i));
        m_tables.append(std::make_shared<RawTable>(db, dialect, "RawArticlehistory",
                                                   articleColumns + QStringList{"ChangeDate", "ChangeId"}));
        m_tables.append(std::make_shared<RawTable>(db, dialect, "RawArticle", articleColumns));
        const QList<QStringList> own{{"Lang", "Body"}, {"Amount", "Currency"}, {"Code"}};
        for (int k = 0; k < detailTables.size(); ++k) {
            m_tables.append(std::make_shared<RawTable>(db, dialect, "Raw" + detailTables.at(k),
                                                       QStringList{"Id", "ArticleId"} + own.at(k)));
        }
    }

    bool write(const QList<Row> &rows)
    {
        QList<QList<QVariantList>> values(m_tables.size());
        for (const Row &row : rows) {
            const QVariant id = m_dialect.uuidValue(row.id);
            const QVariantList cells = QVariantList{id} + row.cells;
            values[0].append(cells + QVariantList{m_changeDate, m_changeId});
            values[1].append(cells);
            for (const Row::Detail &d : row.details) {
                const int table = 2 + int(detailTables.indexOf(d.table));
                values[table].append(QVariantList{m_dialect.uuidValue(d.id), id} + d.values);
            }
        }
        for (qsizetype t = 0; t < m_tables.size(); ++t) {
            if (!m_tables.at(t)->write(values.at(t))) {
                m_error = m_tables.at(t)->error();
                return false;
            }
        }
        return true;
    }
    QString error() const { return m_error; }

private:
    const OV_SqlDialect &m_dialect;
    QVariant m_changeId;
    QVariant m_changeDate;
    QList<std::shared_ptr<RawTable>> m_tables;
    QString m_error;
};

// ---- runs ----

struct Result
{
    qint64 rows = 0;
    qint64 ms = 0;
    double rate() const { return ms > 0 ? rows * 1000.0 / ms : 0.0; }
};

bool createTables(Orvelo_DB_Connection &connection)
{
    for (const QString &prefix : {QStringLiteral("Bench"), QStringLiteral("Raw")}) {
        for (const QString &name : QStringList{"Article"} + detailTables) {
            OV_DynamicDbObject table;
            table.setTableDef(OV_TableDefRegistry::value(prefix + name));
            table.setConnection(connection);
            QStringList statements{table.createTableSql(connection.driverName())};
            if (name == QLatin1String("Article"))
                statements.append(table.historyTable(false)->createTableSql(connection.driverName()));
            for (const QString &sql : statements) {
                QSqlQuery query(connection.database());
                if (!query.exec(sql)) {
                    std::fprintf(stderr, "create: %s\n", qPrintable(query.lastError().text()));
                    return false;
                }
            }
        }
    }
    return true;
}

// Rows written per master: the row, its history row and four details.
constexpr int rowsPerMaster = 6;

bool runTemplate(Orvelo_DB_Connection &connection, int n, Result &result)
{
    TemplateWriter writer(connection);
    const QUuid changeId = QUuid::createUuid();
    OV_TransactionScope scope(connection);
    QElapsedTimer timer;
    for (int first = 0; first < n; first += batchSize) {
        const QList<OrveloItem> masters = writer.items(makeRows(first, qMin(batchSize, n - first)));
        timer.start();
        const bool ok = writer.write(masters, changeId);
        result.ms += timer.elapsed();
        if (!ok) {
            std::fprintf(stderr, "template: %s\n", qPrintable(writer.lastError().left(400)));
            scope.fail();
            return false;
        }
    }
    timer.start();
    const bool kept = scope.end();
    result.ms += timer.elapsed();
    result.rows += qint64(n) * rowsPerMaster;
    return kept;
}

bool runRaw(Orvelo_DB_Connection &connection, int n, Result &result)
{
    QSqlDatabase &db = connection.database();
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    RawWriter writer(db, dialect, QUuid::createUuid());
    QElapsedTimer timer;
    timer.start();
    bool ok = db.transaction();
    result.ms += timer.elapsed();
    for (int first = 0; ok && first < n; first += batchSize) {
        const QList<Row> rows = makeRows(first, qMin(batchSize, n - first));
        timer.start();
        ok = writer.write(rows);
        result.ms += timer.elapsed();
    }
    timer.start();
    ok = ok && db.commit();
    result.ms += timer.elapsed();
    if (!ok) {
        std::fprintf(stderr, "raw: %s %s\n", qPrintable(writer.error()), qPrintable(db.lastError().text()));
        db.rollback();
    }
    result.rows += qint64(n) * rowsPerMaster;
    return ok;
}

// Both paths wrote the same number of rows into each of their tables.
bool sameRowCounts(Orvelo_DB_Connection &connection)
{
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    const auto count = [&](const QString &table) {
        QSqlQuery query(connection.database());
        return query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + dialect.quote(table)) && query.next()
                   ? query.value(0).toLongLong()
                   : -1;
    };
    bool same = true;
    for (const QString &name : QStringList{"Article", "Articlehistory"} + detailTables) {
        const qint64 written = count("Bench" + name);
        const qint64 raw = count("Raw" + name);
        if (written != raw || written <= 0) {
            std::fprintf(stderr, "%s: %lld rows through the template, %lld raw\n", qPrintable(name), written, raw);
            same = false;
        }
    }
    return same;
}

bool bench(const QString &label, const QString &connectionText, int n)
{
    Orvelo_DB_Connection connection;
    if (!connection.openText(connectionText)) {
        std::fprintf(stderr, "%s: cannot open: %s\n", qPrintable(label), qPrintable(connection.lastError()));
        return false;
    }
    Result raw;
    Result written;
    // Two passes in turned order: whichever runs first on a fresh database
    // pays for its warming up.
    const bool ok = createTables(connection) && runRaw(connection, n, raw) && runTemplate(connection, n, written)
                    && runTemplate(connection, n, written) && runRaw(connection, n, raw)
                    && sameRowCounts(connection);
    connection.close();
    if (!ok)
        return false;
    std::printf("%s template: 2 x %d masters, %lld rows in %lld ms, %.0f rows/s\n", qPrintable(label), n,
                written.rows, written.ms, written.rate());
    std::printf("%s raw: 2 x %d masters, %lld rows in %lld ms, %.0f rows/s\n", qPrintable(label), n, raw.rows,
                raw.ms, raw.rate());
    std::printf("%s ratio %.2f\n", qPrintable(label), raw.rate() > 0 ? written.rate() / raw.rate() : 0.0);
    std::fflush(stdout);
    return true;
}

// A fresh MariaDB database for the run; empty when none can be made.
QString mariaDbDatabase(const QString &host, int port, const QString &user, const QString &password,
                        bool create)
{
    const QString name = QStringLiteral("bench_%1").arg(QCoreApplication::applicationPid());
    bool ok = false;
    {
        QSqlDatabase server = QSqlDatabase::addDatabase("QMYSQL", "bench_server");
        server.setHostName(host);
        server.setPort(port);
        server.setUserName(user);
        server.setPassword(password);
        if (server.open()) {
            const OV_SqlDialect &dialect = OV_SqlDialect::dialect(OV_SqlDialect::MySql);
            QSqlQuery query(server);
            ok = create ? query.exec(dialect.createDatabaseSql(name))
                        : query.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + dialect.quote(name));
            if (!ok)
                std::fprintf(stderr, "mariadb: %s\n", qPrintable(query.lastError().text()));
        } else {
            std::fprintf(stderr, "mariadb: %s\n", qPrintable(server.lastError().text()));
        }
        server.close();
    }
    QSqlDatabase::removeDatabase("bench_server");
    return ok ? name : QString();
}

int rowCount(const QStringList &args)
{
    if (args.size() > 1)
        return args.at(1).toInt();
    const int fromEnvironment = qEnvironmentVariableIntValue("BENCH_N");
    return fromEnvironment > 0 ? fromEnvironment : 10000;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    const int n = rowCount(app.arguments());
    if (n <= 0) {
        std::fprintf(stderr, "usage: bench_persistence [rows]\n");
        return 2;
    }
    OV_DataObjectManager::instance()->parseConfig(QJsonDocument(document()));

    bool ok = true;
    {
        QTemporaryDir dir;
        ok = bench("sqlite", OV_ConnectionText::sqlite(dir.filePath("bench.sqlite")).toString(), n);
    }
    const QString host = qEnvironmentVariable("IV_MARIADB_HOST");
    if (!host.isEmpty()) {
        const int port = qEnvironmentVariableIntValue("IV_MARIADB_PORT");
        const QString user = qEnvironmentVariable("IV_MARIADB_USER");
        const QString password = qEnvironmentVariable("IV_MARIADB_PASSWORD");
        const QString database = mariaDbDatabase(host, port, user, password, true);
        ok = !database.isEmpty()
             && bench("mariadb", OV_ConnectionText::mySql(host, port, database, user, password).toString(), n)
             && ok;
        if (!database.isEmpty())
            mariaDbDatabase(host, port, user, password, false);
    }
    return ok ? 0 : 1;
}
