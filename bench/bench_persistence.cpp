// Persistence benchmark: N rows of a wide table (an Id and 119 data columns,
// like the article table) with their history rows and three detail lists
// (two texts, one price, one code per row), written through the dynamic
// table object and the persistence template, and the same rows written
// straight through QSqlQuery with prepared multi-row INSERTs (chunks within
// the bound-value limit, one transaction). SQLite always, MariaDB when
// IV_MARIADB_HOST is set (IV_MARIADB_PORT, _USER, _PASSWORD as the test
// server script sets them).
//
// Then the same for articles: N articles with two texts, a price and a
// medium each saved through the article table object (rows and history
// rows, details with theirs) against raw multi-row INSERTs that bind the
// same plain values, and loaded back by assortment with their details
// against a raw SELECT of the same rows.
//
// Each side runs three passes (BENCH_PASSES for more), the sides alternating
// which goes first. Both sides make their input (items, or rows of plain
// values) outside the timer; the transaction and the writes are timed, in
// nanoseconds, wall and process CPU time; the rows a load reads are freed
// after its timer on both sides. After every save each table's row count is
// checked, after every load the rows read. Prints per side the median time
// and rate with their spread (min-max) and the CPU time, and per pair of
// passes the ratio of the rates (above 1: the project's side is faster) as
// median and spread, of the wall and of the CPU times (on MariaDB the
// server's work is not in this process's CPU time).
//
//   bench_persistence [N] [articles]   N from the argument, else BENCH_N, else
//                                      100000; "articles": the article runs only

#include "BenchStats.h"
#include "BenchSupport.h"
#include "ArticleGenerator.h"

#include "startup/Initialize.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/OrveloItem.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/OV_DynamicDbObject.h"
#include "db/OV_StatementBuilder.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariantList>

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

QJsonArray articleTableDefs();
QJsonArray articleDataDefs();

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
    for (const QJsonValue &t : articleTableDefs())
        tables.append(t);
    for (const QJsonValue &d : articleDataDefs())
        defs.append(d);
    return {{"tableDefs", tables}, {"dataDef", defs}, {"articleFields", QJsonArray{}}};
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
            OV_ListMap lists;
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
        , m_rowsPerStatement(OV_StatementBuilder::rowsPerStatement(dialect, OV_SqlDriver(db.driverName()), int(columns.size())))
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

// Raw tables written one after another in one batch; the first failure ends
// the batch with its table's error.
class RawTableSet
{
public:
    using Tables = QList<QList<QVariantList>>;

    RawTableSet(const OV_SqlDialect &dialect, const QVariant &changeId)
        : m_dialect(dialect)
        , m_changeId(changeId)
        , m_changeDate(QDateTime::currentDateTime())
    {
    }

    bool write(const Tables &values)
    {
        for (qsizetype t = 0; t < m_tables.size(); ++t) {
            if (!m_tables.at(t)->write(values.at(t))) {
                m_error = m_tables.at(t)->error();
                return false;
            }
        }
        return true;
    }
    QString error() const { return m_error; }

protected:
    const OV_SqlDialect &m_dialect;
    QVariant m_changeId;
    QVariant m_changeDate;
    QList<std::shared_ptr<RawTable>> m_tables;

private:
    QString m_error;
};

// The rows of a batch as the template writes them: history rows, the rows,
// then each detail table's rows.
class RawWriter : public RawTableSet
{
public:
    RawWriter(QSqlDatabase db, const OV_SqlDialect &dialect, const QUuid &changeId)
        : RawTableSet(dialect, dialect.uuidValue(changeId))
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

    // Per table, the plain values of its rows (untimed: the template's items
    // are made outside its timer too).
    Tables prepare(const QList<Row> &rows) const
    {
        Tables values(m_tables.size());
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
        return values;
    }

};

// ---- runs ----

// Rows in one table of a connection; -1 when the count failed.
qint64 tableRows(Orvelo_DB_Connection &connection, const QString &table)
{
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlQuery query(connection.database());
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + dialect.quote(table)) && query.next()
               ? query.value(0).toLongLong()
               : -1;
}

// Every table holds its rows per master times the masters saved so far.
bool checkRows(Orvelo_DB_Connection &connection, const QString &label,
               const QList<QPair<QString, int>> &rowsPerMaster, qint64 masters)
{
    bool ok = true;
    for (const auto &[table, perMaster] : rowsPerMaster) {
        const qint64 rows = tableRows(connection, table);
        if (rows != masters * perMaster) {
            std::fprintf(stderr, "%s: %s holds %lld rows, expected %lld\n", qPrintable(label), qPrintable(table),
                         static_cast<long long>(rows), static_cast<long long>(masters * perMaster));
            ok = false;
        }
    }
    return ok;
}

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

// The tables of one prefix and their rows per master: the row, its history
// row and four details.
QList<QPair<QString, int>> wideTables(const QString &prefix)
{
    return {{prefix + "Article", 1}, {prefix + "Articlehistory", 1}, {prefix + "Text", 2},
            {prefix + "Price", 1},   {prefix + "Code", 1}};
}
constexpr int rowsPerMaster = 6;

// One pass of n masters through the template, in one transaction: the
// items are made outside the timer, the transaction and the writes inside.
bool runTemplate(Orvelo_DB_Connection &connection, int n, Bench::Side &side)
{
    TemplateWriter writer(connection);
    const QUuid changeId = QUuid::createUuid();
    Bench::Laps laps;
    laps.start();
    OV_TransactionScope scope(connection);
    laps.stop();
    for (int first = 0; first < n; first += batchSize) {
        const QList<OrveloItem> masters = writer.items(makeRows(first, qMin(batchSize, n - first)));
        laps.start();
        const bool ok = writer.write(masters, changeId);
        laps.stop();
        if (!ok) {
            std::fprintf(stderr, "template: %s\n", qPrintable(writer.lastError().left(400)));
            scope.fail();
            return false;
        }
    }
    laps.start();
    const bool kept = scope.end();
    laps.stop();
    side.add(laps);
    return kept;
}

// The same pass raw: the rows' values are laid out per table outside the
// timer, the transaction and the INSERTs inside.
bool runRaw(Orvelo_DB_Connection &connection, int n, Bench::Side &side)
{
    QSqlDatabase &db = connection.database();
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    RawWriter writer(db, dialect, QUuid::createUuid());
    Bench::Laps laps;
    laps.start();
    bool ok = db.transaction();
    laps.stop();
    for (int first = 0; ok && first < n; first += batchSize) {
        const RawWriter::Tables values = writer.prepare(makeRows(first, qMin(batchSize, n - first)));
        laps.start();
        ok = writer.write(values);
        laps.stop();
    }
    laps.start();
    ok = ok && db.commit();
    laps.stop();
    if (!ok) {
        std::fprintf(stderr, "raw: %s %s\n", qPrintable(writer.error()), qPrintable(db.lastError().text()));
        db.rollback();
        return false;
    }
    side.add(laps);
    return true;
}

bool bench(const QString &label, const QString &connectionText, int n)
{
    Orvelo_DB_Connection connection;
    if (!connection.openText(connectionText)) {
        std::fprintf(stderr, "%s: cannot open: %s\n", qPrintable(label), qPrintable(connection.lastError()));
        return false;
    }
    Bench::Side written;
    Bench::Side raw;
    written.rowsPerPass = raw.rowsPerPass = qint64(n) * rowsPerMaster;
    bool ok = createTables(connection);
    for (int pass = 0; ok && pass < Bench::passes(); ++pass) {
        ok = Bench::alternate(
            pass,
            [&] {
                return runTemplate(connection, n, written)
                       && checkRows(connection, label + " template", wideTables("Bench"), written.ns.size() * qint64(n));
            },
            [&] {
                return runRaw(connection, n, raw)
                       && checkRows(connection, label + " raw", wideTables("Raw"), raw.ns.size() * qint64(n));
            });
    }
    connection.close();
    if (!ok)
        return false;
    std::printf("%s: %d masters per pass\n", qPrintable(label), n);
    Bench::printSide(label + " template", "rows", written);
    Bench::printSide(label + " raw", "rows", raw);
    Bench::printRatio(label, written, raw);
    std::fflush(stdout);
    return true;
}


// ---- the article tables ----

// Detail tables of the article: name -> own columns (beside Id, ArticleId).
const QStringList articleDetails{"Text", "Price", "Media"};

QJsonArray articleDetailColumns(const QString &name)
{
    if (name == QLatin1String("Text"))
        return {field("Lang", "Int"), field("Body", "String", 200)};
    if (name == QLatin1String("Price"))
        return {field("Amount", "Double"), field("Currency", "String", 3)};
    return {field("File", "String", 120)};
}

QJsonArray articleTableDefs()
{
    QJsonArray tables{QJsonObject{{"tableName", "Assortments"},
                                  {"primaryKey", QJsonArray{field("Id", "Uuid")}},
                                  {"fields", QJsonArray{field("Id", "Uuid"), field("ClientId", "Uuid")}},
                                  {"updateWhere", QJsonArray{"Id"}}}};
    for (const QString &prefix : {QStringLiteral("ArtBench"), QStringLiteral("RawArt")}) {
        for (const QString &name : articleDetails) {
            QJsonObject table = detailTable(prefix, name, articleDetailColumns(name));
            table.insert("createHistory", true);
            QJsonArray keys = table.value("foreignKeys").toArray();
            QJsonObject key = keys.first().toObject();
            key.insert("referenceTable", prefix == QLatin1String("ArtBench") ? "Article" : "RawArtArticle");
            table.insert("foreignKeys", QJsonArray{key});
            // Details are read by their article: both sides get the index.
            table.insert("indexList", QJsonArray{QJsonObject{{"unique", false},
                                                             {"name", QString(prefix + name + "_ArticleId_idx")},
                                                             {"fields", QJsonArray{"ArticleId"}}}});
            tables.append(table);
        }
    }
    return tables;
}

QJsonArray articleDataDefs()
{
    QJsonArray defs;
    for (const QString &name : articleDetails) {
        QStringList fields{"ArticleId", "Id"};
        for (const QJsonValue &f : articleDetailColumns(name))
            fields.append(f.toObject().value("name").toString());
        const QString table = QStringLiteral("ArtBench") + name;
        defs.append(QJsonObject{{"dataDefId", table}, {"tableName", table}, {"masterDataDefId", "article"},
                                {"masterTable", "Article"}, {"fields", QJsonArray::fromStringList(fields)},
                                {"masterKey", "ArticleId"}, {"autoId", "Id"}});
    }
    return defs;
}

// An article value of the column's type.
QVariant articleValue(const OV_SqlField &column, int row)
{
    switch (column.metaType().id()) {
    case QMetaType::Bool:
        return row % 2 == 0;
    case QMetaType::Int:
        return row % 90 + 1;
    case QMetaType::Double:
        return row * 0.5;
    case QMetaType::QDateTime:
        return QDateTime(QDate(2024, 1, 1).addDays(row % 365), QTime(row % 24, row % 60, 0));
    case QMetaType::QString:
        return QStringLiteral("%1").arg(row % 100000, 5, 10, QLatin1Char('0')).left(qMax(1, column.length()));
    default:
        return QVariant();
    }
}

// The rows of one article run: N articles in assortments of batchSize, with
// their detail rows, as items of the article table object.
class ArticleData
{
public:
    ArticleData()
    {
        OV_DataObjectManager *m = OV_DataObjectManager::instance();
        for (const QString &name : articleDetails) {
            const OV_DataDef def = m->dataDef(QStringLiteral("ArtBench") + name);
            m_defs.insert(name, def);
        }
        m_columns = OV_TableDefRegistry::value("Article").fields();
        const OV_TableDef article = OV_TableDefRegistry::value("Article");
        m_nameId = article.fieldId(QStringLiteral("ARTIKELNAME"));
        m_nameLength = article.fieldsByName().value(QStringLiteral("ARTIKELNAME")).length();
    }

    QList<Orvelo_Artikel> articles(const QUuid &assortment, int first, int count) const
    {
        QList<Orvelo_Artikel> items;
        items.reserve(count);
        for (int r = first; r < first + count; ++r) {
            Orvelo_Artikel item;
            item.setDataDef(QStringLiteral("article"));
            const QUuid id = QUuid::createUuid();
            for (const OV_SqlField &column : m_columns)
                item.setValue(OV_TableDefRegistry::value("Article").fieldId(column.name()), articleValue(column, r));
            item.setValue(int(Orvelo_Artikel_Db_Object::FieldId), id);
            item.setValue(int(Orvelo_Artikel_Db_Object::FieldAssortmentId), assortment);
            item.setValue(int(Orvelo_Artikel_Db_Object::FieldBaseArticleId), QVariant());
            // EAN and name of the shared generator (valid GTINs, text in several scripts).
            const ArticleGenerator::Article sample = ArticleGenerator::sample(r);
            item.setValue(int(Orvelo_Artikel_Db_Object::FieldEan), sample.ean);
            item.setValue(m_nameId, sample.name.left(m_nameLength));
            OV_ListMap lists;
            addDetail(lists, "Text", id, {{"Lang", 1}, {"Body", QStringLiteral("short text %1").arg(r)}});
            addDetail(lists, "Text", id, {{"Lang", 2}, {"Body", QStringLiteral("long text of article %1").arg(r)}});
            addDetail(lists, "Price", id, {{"Amount", r * 1.5}, {"Currency", QStringLiteral("EUR")}});
            addDetail(lists, "Media", id, {{"File", QStringLiteral("media/%1.jpg").arg(r)}});
            item.setLists(lists);
            item.setState(OrveloItem::StateNew, false);
            items.append(item);
        }
        return items;
    }
    const QList<OV_SqlField> &columns() const { return m_columns; }
    OV_DataDef def(const QString &name) const { return m_defs.value(name); }

private:
    void addDetail(OV_ListMap &lists, const QString &name, const QUuid &articleId,
                   const QVariantHash &values) const
    {
        const OV_DataDef &def = *m_defs.constFind(name);
        OrveloItem entry;
        entry.setDataDef(def);
        entry.setValue(def.fieldIdsByName().value("Id"), QUuid::createUuid());
        entry.setValue(def.fieldIdsByName().value("ArticleId"), articleId);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            entry.setValue(def.fieldIdsByName().value(it.key()), it.value());
        entry.setState(OrveloItem::StateNew, false);
        lists[def.id()].append(entry);
    }

    QHash<QString, OV_DataDef> m_defs;
    QList<OV_SqlField> m_columns;
    int m_nameId = 0;
    int m_nameLength = 0;
};

// Rows per article: the row, its history row, four details and theirs.
constexpr int articleRowsSaved = 10;
// Rows per article loaded: the row and four details.
constexpr int articleRowsLoaded = 5;

QString runSql(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) ? QString() : query.lastError().text() + QStringLiteral(" sql: ") + sql.left(200);
}

// The tables of the article's built-in detail definitions (left empty):
// a load reads every detail table of the article, as in a real database.
QStringList otherArticleDetailTables(Orvelo_DB_Connection &connection)
{
    QStringList statements;
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    QSet<QString> tables;
    for (const QString &id : manager->dataDef(QStringLiteral("article")).detailDataDefList()) {
        const QString table = manager->hasDataDef(id) ? manager->dataDef(id).tableName() : QString();
        if (table.startsWith(QLatin1String("ArtBench")) || !OV_TableDefRegistry::contains(table)
            || tables.contains(table))
            continue;
        tables.insert(table);
        // Without foreign keys: the tables they name are not created here.
        OV_TableDef def = OV_TableDefRegistry::value(table);
        def.detach();
        def.setForeignKeys({});
        OV_DynamicDbObject object;
        object.setTableDef(def);
        object.setConnection(connection);
        statements << object.createTableSql(connection.driverName()) << object.createIndexSql();
    }
    return statements;
}

// The article table and its raw copy (same columns and indexes under
// other names), the assortments and the detail tables with history.
bool createArticleTables(Orvelo_DB_Connection &connection)
{
    const QString driver = connection.driverName();
    QStringList statements;
    OV_DynamicDbObject assortments;
    assortments.setTableDef(OV_TableDefRegistry::value("Assortments"));
    assortments.setConnection(connection);
    statements.append(assortments.createTableSql(driver));
    Orvelo_Artikel_Db_Object articles;
    articles.setConnection(connection);
    statements << articles.createTableSql(driver) << articles.createIndexSql()
               << articles.historyTable(false)->createTableSql(driver);
    OV_TableDef rawDef = articles.tableDef();
    rawDef.detach();
    rawDef.setTableName("RawArtArticle");
    QList<OV_ForeignKeyDef> keys = rawDef.foreignKeys();
    for (OV_ForeignKeyDef &key : keys)
        key.name = QStringLiteral("Raw_") + key.name;
    rawDef.setForeignKeys(keys);
    QList<OV_IndexDef> indexes = rawDef.indexList();
    for (OV_IndexDef &index : indexes)
        index.setName(QStringLiteral("Raw_") + index.name());
    rawDef.setIndexList(indexes);
    Orvelo_DB_Object<OrveloItem> raw;
    raw.setTableDefinition(rawDef);
    raw.setConnection(connection);
    statements << raw.createTableSql(driver) << raw.createIndexSql()
               << raw.historyTable(false)->createTableSql(driver);
    for (const QString &prefix : {QStringLiteral("ArtBench"), QStringLiteral("RawArt")}) {
        for (const QString &name : articleDetails) {
            OV_DynamicDbObject table;
            table.setTableDef(OV_TableDefRegistry::value(prefix + name));
            table.setConnection(connection);
            statements << table.createTableSql(driver) << table.createIndexSql()
                       << table.historyTable(false)->createTableSql(driver);
        }
    }
    // The built-in tables may name tables the benchmark does not create.
    const bool mySql = connection.dialectKind() == OV_SqlDialect::MySql;
    if (mySql)
        statements << QStringLiteral("SET FOREIGN_KEY_CHECKS=0");
    statements << otherArticleDetailTables(connection);
    if (mySql)
        statements << QStringLiteral("SET FOREIGN_KEY_CHECKS=1");
    for (const QString &sql : std::as_const(statements)) {
        const QString error = runSql(connection.database(), sql);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "create: %s\n", qPrintable(error));
            return false;
        }
    }
    return true;
}

QList<QUuid> addAssortments(Orvelo_DB_Connection &connection, int count)
{
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    QList<QUuid> ids;
    for (int i = 0; i < count; ++i) {
        ids.append(QUuid::createUuid());
        QSqlQuery query(connection.database());
        query.prepare("INSERT INTO " + dialect.quote("Assortments") + " (" + dialect.quote("Id") + ") VALUES (?)");
        query.addBindValue(dialect.uuidValue(ids.last()));
        query.exec();
    }
    return ids;
}

bool saveArticlesTemplate(Orvelo_DB_Connection &connection, const ArticleData &data, const QList<QUuid> &assortments,
                          int first, int n, Bench::Side &side)
{
    Orvelo_Artikel_Db_Object table;
    table.setConnection(connection);
    Bench::Laps laps;
    laps.start();
    OV_TransactionScope scope(connection);
    laps.stop();
    for (int b = 0; b * batchSize < n; ++b) {
        QList<Orvelo_Artikel> items =
            data.articles(assortments.at(b), first + b * batchSize, qMin(batchSize, n - b * batchSize));
        laps.start();
        const bool ok = table.saveArticles(items);
        laps.stop();
        if (!ok) {
            std::fprintf(stderr, "article template: %s\n", qPrintable(table.lastError().left(400)));
            scope.fail();
            return false;
        }
    }
    laps.start();
    const bool kept = scope.end();
    laps.stop();
    side.add(laps);
    return kept;
}

// A value as plain QtSql code binds it: a uuid in the column's storage
// form, everything else as it stands.
QVariant plainValue(const QVariant &value, const OV_SqlDialect &dialect)
{
    return value.metaType().id() == QMetaType::QUuid ? dialect.uuidValue(value.toUuid()) : value;
}

// The articles' rows written raw: the article's columns (and history
// columns), then each detail table's rows (and history rows).
class RawArticleWriter : public RawTableSet
{
public:
    RawArticleWriter(QSqlDatabase &db, const OV_SqlDialect &dialect, const ArticleData &data)
        : RawTableSet(dialect, dialect.uuidValue(QUuid::createUuid()))
    {
        QStringList columns;
        const OV_TableDef articleDef = OV_TableDefRegistry::value("Article");
        for (const OV_SqlField &column : data.columns()) {
            columns.append(column.name());
            m_ids.append(articleDef.fieldId(column.name()));
        }
        const QStringList history{"ChangeDate", "ChangeId"};
        m_tables.append(std::make_shared<RawTable>(db, dialect, "RawArtArticlehistory", columns + history));
        m_tables.append(std::make_shared<RawTable>(db, dialect, "RawArtArticle", columns));
        // Each detail's definition number and its columns' field ids, looked
        // up once.
        for (const QString &name : articleDetails) {
            QStringList own{"Id", "ArticleId"};
            for (const QJsonValue &f : articleDetailColumns(name))
                own.append(f.toObject().value("name").toString());
            const OV_DataDef def = data.def(name);
            m_detailDefNos.append(def.id());
            QList<int> fieldIds;
            for (const QString &column : std::as_const(own))
                fieldIds.append(def.fieldIdsByName().value(column));
            m_detailFieldIds.append(fieldIds);
            m_tables.append(std::make_shared<RawTable>(db, dialect, "RawArt" + name + "history", own + history));
            m_tables.append(std::make_shared<RawTable>(db, dialect, "RawArt" + name, own));
        }
    }

    // Per table, the plain values of its rows.
    Tables prepare(const QList<Orvelo_Artikel> &items) const
    {
        Tables values(m_tables.size());
        const QVariantList history{m_changeDate, m_changeId};
        for (const Orvelo_Artikel &item : items) {
            QVariantList row;
            row.reserve(m_ids.size() + 2);
            for (int id : m_ids)
                row.append(plainValue(item.value(id), m_dialect));
            values[0].append(row + history);
            values[1].append(row);
            const OV_ListMap &lists = item.dynamicLists();
            for (qsizetype k = 0; k < m_detailDefNos.size(); ++k) {
                for (const OrveloItem &entry : lists.value(m_detailDefNos.at(k))) {
                    QVariantList d;
                    for (int fieldId : m_detailFieldIds.at(k))
                        d.append(plainValue(entry.value(fieldId), m_dialect));
                    values[2 + 2 * k].append(d + history);
                    values[3 + 2 * k].append(d);
                }
            }
        }
        return values;
    }

private:
    QList<int> m_ids;
    QList<int> m_detailDefNos;
    QList<QList<int>> m_detailFieldIds;
};

bool saveArticlesRaw(Orvelo_DB_Connection &connection, const ArticleData &data, const QList<QUuid> &assortments,
                     int first, int n, Bench::Side &side)
{
    QSqlDatabase &db = connection.database();
    RawArticleWriter writer(db, OV_SqlDialect::dialect(connection.dialectKind()), data);
    Bench::Laps laps;
    laps.start();
    bool ok = db.transaction();
    laps.stop();
    for (int b = 0; ok && b * batchSize < n; ++b) {
        const RawArticleWriter::Tables values = writer.prepare(
            data.articles(assortments.at(b), first + b * batchSize, qMin(batchSize, n - b * batchSize)));
        laps.start();
        ok = writer.write(values);
        laps.stop();
    }
    laps.start();
    ok = ok && db.commit();
    laps.stop();
    if (!ok) {
        std::fprintf(stderr, "article raw: %s %s\n", qPrintable(writer.error()), qPrintable(db.lastError().text()));
        db.rollback();
        return false;
    }
    side.add(laps);
    return true;
}

// The tables one side saves articles into, with their rows per article: the
// row, its history row, two texts, a price and a medium, each with its
// history row.
QList<QPair<QString, int>> articleTables(const QString &article, const QString &detailPrefix)
{
    QList<QPair<QString, int>> tables{{article, 1}, {article + "history", 1}};
    for (const QString &name : articleDetails) {
        const int perArticle = name == QLatin1String("Text") ? 2 : 1;
        tables << qMakePair(detailPrefix + name, perArticle) << qMakePair(detailPrefix + name + "history", perArticle);
    }
    return tables;
}

// False (and why on stderr) when a load did not bring every saved row.
bool checkLoaded(const QString &label, qint64 rows, int n)
{
    if (rows == qint64(n) * articleRowsLoaded)
        return true;
    std::fprintf(stderr, "%s: %lld rows loaded, expected %lld\n", qPrintable(label), static_cast<long long>(rows),
                 static_cast<long long>(qint64(n) * articleRowsLoaded));
    return false;
}

bool loadArticlesTemplate(Orvelo_DB_Connection &connection, const QList<QUuid> &assortments, Bench::Side &side,
                          qint64 &rows)
{
    Orvelo_Artikel_Db_Object table;
    table.setConnection(connection);
    Bench::Laps laps;
    rows = 0;
    for (const QUuid &assortment : assortments) {
        QList<Orvelo_Artikel> items;
        laps.start();
        const bool ok = table.selectArticles(items, assortment, true);
        laps.stop();
        if (!ok) {
            std::fprintf(stderr, "article load: %s\n", qPrintable(table.lastError().left(400)));
            return false;
        }
        rows += items.size();
        for (const Orvelo_Artikel &item : std::as_const(items)) {
            for (const QList<OrveloItem> &list : item.dynamicLists())
                rows += list.size();
        }
    }
    side.add(laps);
    return true;
}

// The same rows read raw: the assortment's articles, then each detail
// table's rows of those articles, every value taken out of the result.
bool loadArticlesRaw(Orvelo_DB_Connection &connection, const QList<QUuid> &assortments, Bench::Side &side,
                     qint64 &rows)
{
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    const QString article = dialect.quote("RawArtArticle");
    QStringList sqls{"SELECT * FROM " + article + " WHERE " + dialect.quote("AssortmentId") + " = ?"};
    for (const QString &name : articleDetails) {
        const QString table = dialect.quote("RawArt" + name);
        sqls.append("SELECT d.* FROM " + table + " d INNER JOIN " + article + " a ON a." + dialect.quote("Id")
                    + " = d." + dialect.quote("ArticleId") + " WHERE a." + dialect.quote("AssortmentId") + " = ?");
    }
    Bench::Laps laps;
    rows = 0;
    for (const QUuid &assortment : assortments) {
        // The rows read stay until the laps stop, as the object's items do.
        QList<QList<QVariantList>> results;
        laps.start();
        for (const QString &sql : std::as_const(sqls)) {
            QSqlQuery query(connection.database());
            query.setForwardOnly(true);
            if (!query.prepare(sql)) {
                std::fprintf(stderr, "raw load: %s\n", qPrintable(query.lastError().text()));
                return false;
            }
            query.addBindValue(dialect.uuidValue(assortment));
            if (!query.exec()) {
                std::fprintf(stderr, "raw load: %s\n", qPrintable(query.lastError().text()));
                return false;
            }
            const int columns = query.record().count();
            QList<QVariantList> result;
            while (query.next()) {
                QVariantList values;
                values.reserve(columns);
                for (int c = 0; c < columns; ++c)
                    values.append(query.value(c));
                result.append(values);
            }
            rows += result.size();
            results.append(std::move(result));
        }
        laps.stop();
    }
    side.add(laps);
    return true;
}

bool benchArticles(const QString &label, const QString &connectionText, int n)
{
    Orvelo_DB_Connection connection;
    if (!connection.openText(connectionText)) {
        std::fprintf(stderr, "%s: cannot open: %s\n", qPrintable(label), qPrintable(connection.lastError()));
        return false;
    }
    const ArticleData data;
    bool ok = createArticleTables(connection);
    const int batches = (n + batchSize - 1) / batchSize;
    const int passes = Bench::passes();
    // Each pass saves into assortments of its own, with EANs of its own.
    QList<QList<QUuid>> ownAssortments;
    QList<QList<QUuid>> rawAssortments;
    Bench::Side saved;
    Bench::Side savedRaw;
    saved.rowsPerPass = savedRaw.rowsPerPass = qint64(n) * articleRowsSaved;
    for (int pass = 0; ok && pass < passes; ++pass) {
        ownAssortments.append(addAssortments(connection, batches));
        rawAssortments.append(addAssortments(connection, batches));
        ok = Bench::alternate(
            pass,
            [&] {
                return saveArticlesTemplate(connection, data, ownAssortments.last(), pass * n, n, saved)
                       && checkRows(connection, label + " article object", articleTables("Article", "ArtBench"),
                                    saved.ns.size() * qint64(n));
            },
            [&] {
                return saveArticlesRaw(connection, data, rawAssortments.last(), pass * n, n, savedRaw)
                       && checkRows(connection, label + " article raw", articleTables("RawArtArticle", "RawArt"),
                                    savedRaw.ns.size() * qint64(n));
            });
    }
    // Pass p loads the articles save pass p wrote.
    Bench::Side loaded;
    Bench::Side loadedRaw;
    loaded.rowsPerPass = loadedRaw.rowsPerPass = qint64(n) * articleRowsLoaded;
    for (int pass = 0; ok && pass < passes; ++pass) {
        qint64 rows = 0;
        ok = Bench::alternate(
            pass,
            [&] {
                return loadArticlesTemplate(connection, ownAssortments.at(pass), loaded, rows)
                       && checkLoaded(label + " article object load", rows, n);
            },
            [&] {
                return loadArticlesRaw(connection, rawAssortments.at(pass), loadedRaw, rows)
                       && checkLoaded(label + " raw load", rows, n);
            });
    }
    connection.close();
    if (!ok)
        return false;
    std::printf("%s: %d articles per pass\n", qPrintable(label), n);
    Bench::printSide(label + " save article object", "rows", saved);
    Bench::printSide(label + " save raw", "rows", savedRaw);
    Bench::printRatio(label + " save", saved, savedRaw);
    Bench::printSide(label + " load article object", "rows", loaded);
    Bench::printSide(label + " load raw", "rows", loadedRaw);
    Bench::printRatio(label + " load", loaded, loadedRaw);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    const int n = benchRowCount(app.arguments(), 100000);
    const bool articlesOnly = app.arguments().value(2) == QLatin1String("articles");
    if (n <= 0) {
        std::fprintf(stderr, "usage: bench_persistence [rows]\n");
        return 2;
    }
    Orvelo_Artikel_Db_Object::registerTableDefSource();
    Orvelo_Artikel::registerArticleFields();
    OV_DataObjectManager::instance()->parseConfig(QJsonDocument(document()));

    bool ok = true;
    {
        QTemporaryDir dir;
        const QString text = OV_ConnectionText::sqlite(dir.filePath("bench.sqlite")).toString();
        ok = articlesOnly || bench("sqlite", text, n);
        ok = benchArticles("sqlite", text, n) && ok;
    }
    const QString host = qEnvironmentVariable("IV_MARIADB_HOST");
    if (!host.isEmpty()) {
        const int port = qEnvironmentVariableIntValue("IV_MARIADB_PORT");
        const QString user = qEnvironmentVariable("IV_MARIADB_USER");
        const QString password = qEnvironmentVariable("IV_MARIADB_PASSWORD");
        const QString database = benchMariaDbDatabase(QStringLiteral("bench"), host, port, user, password, true);
        ok = !database.isEmpty()
             && (articlesOnly
                 || bench("mariadb", OV_ConnectionText::mySql(host, port, database, user, password).toString(), n))
             && benchArticles("mariadb", OV_ConnectionText::mySql(host, port, database, user, password).toString(), n)
             && ok;
        if (!database.isEmpty())
            benchMariaDbDatabase(QStringLiteral("bench"), host, port, user, password, false);
    }
    return ok ? 0 : 1;
}
