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
// Then the same for articles: N articles with two texts, a price and a
// medium each saved through the article table object (rows and history
// rows, details with theirs) against raw multi-row INSERTs of the same
// rows, and loaded back by assortment with their details against a raw
// SELECT of the same rows.
//
//   bench_persistence [N] [articles]   N from the argument, else BENCH_N, else
//                                      10000; "articles": the article runs only

#include "core/Init.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/OrveloItem.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/OV_DynamicDbObject.h"
#include "db/OV_SqlValue.h"
#include "db/OV_StatementBuilder.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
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
            item.setValue(int(Orvelo_Artikel_Db_Object::FieldEan), QStringLiteral("4%1").arg(r, 12, 10, QLatin1Char('0')));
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
                          int n, Result &result)
{
    Orvelo_Artikel_Db_Object table;
    table.setConnection(connection);
    OV_TransactionScope scope(connection);
    QElapsedTimer timer;
    for (int b = 0; b * batchSize < n; ++b) {
        QList<Orvelo_Artikel> items = data.articles(assortments.at(b), b * batchSize, qMin(batchSize, n - b * batchSize));
        timer.start();
        const bool ok = table.saveArticles(items);
        result.ms += timer.elapsed();
        if (!ok) {
            std::fprintf(stderr, "article template: %s\n", qPrintable(table.lastError().left(400)));
            scope.fail();
            return false;
        }
    }
    timer.start();
    const bool kept = scope.end();
    result.ms += timer.elapsed();
    result.rows += qint64(n) * articleRowsSaved;
    return kept;
}

// The raw rows of one batch: the articles' columns (and history columns),
// then each detail table's rows (and history rows).
bool saveArticlesRaw(Orvelo_DB_Connection &connection, const ArticleData &data, const QList<QUuid> &assortments,
                     int n, Result &result)
{
    QSqlDatabase &db = connection.database();
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    const OV_SqlDriver driver(db.driverName());
    const QVariant changeId = dialect.uuidValue(QUuid::createUuid());
    const QVariant changeDate = QDateTime::currentDateTime();
    QStringList columns;
    QList<int> ids;
    QList<int> types;
    const OV_TableDef articleDef = OV_TableDefRegistry::value("Article");
    for (const OV_SqlField &column : data.columns()) {
        columns.append(column.name());
        ids.append(articleDef.fieldId(column.name()));
        types.append(column.metaType().id());
    }
    const QStringList history{"ChangeDate", "ChangeId"};
    RawTable articleHistory(db, dialect, "RawArtArticlehistory", columns + history);
    RawTable articles(db, dialect, "RawArtArticle", columns);
    QList<std::shared_ptr<RawTable>> details;
    QList<std::shared_ptr<RawTable>> detailHistory;
    // Each detail's definition number and its columns' field ids, looked up
    // once: the raw pass only copies values.
    QList<int> detailDefNos;
    QList<QList<int>> detailFieldIds;
    for (const QString &name : articleDetails) {
        QStringList own{"Id", "ArticleId"};
        for (const QJsonValue &f : articleDetailColumns(name))
            own.append(f.toObject().value("name").toString());
        const OV_DataDef def = data.def(name);
        detailDefNos.append(def.id());
        QList<int> fieldIds;
        for (const QString &column : std::as_const(own))
            fieldIds.append(def.fieldIdsByName().value(column));
        detailFieldIds.append(fieldIds);
        details.append(std::make_shared<RawTable>(db, dialect, "RawArt" + name, own));
        detailHistory.append(std::make_shared<RawTable>(db, dialect, "RawArt" + name + "history", own + history));
    }
    QElapsedTimer timer;
    timer.start();
    bool ok = db.transaction();
    result.ms += timer.elapsed();
    for (int b = 0; ok && b * batchSize < n; ++b) {
        const QList<Orvelo_Artikel> items =
            data.articles(assortments.at(b), b * batchSize, qMin(batchSize, n - b * batchSize));
        timer.start();
        QList<QVariantList> rows;
        QList<QVariantList> historyRows;
        QList<QList<QVariantList>> detailRows(articleDetails.size());
        QList<QList<QVariantList>> detailHistoryRows(articleDetails.size());
        for (const Orvelo_Artikel &item : items) {
            QVariantList values;
            for (qsizetype c = 0; c < ids.size(); ++c)
                values.append(OV_SqlValue::toSql(item.value(ids.at(c)), types.at(c), dialect, driver));
            historyRows.append(values + QVariantList{changeDate, changeId});
            rows.append(values);
            const OV_ListMap &lists = item.dynamicLists();
            for (qsizetype k = 0; k < articleDetails.size(); ++k) {
                for (const OrveloItem &entry : lists.value(detailDefNos.at(k))) {
                    QVariantList d;
                    for (int fieldId : detailFieldIds.at(k))
                        d.append(OV_SqlValue::toSql(entry.value(fieldId), 0, dialect, driver));
                    detailHistoryRows[k].append(d + QVariantList{changeDate, changeId});
                    detailRows[k].append(d);
                }
            }
        }
        ok = articleHistory.write(historyRows) && articles.write(rows);
        for (qsizetype k = 0; ok && k < details.size(); ++k)
            ok = detailHistory.at(k)->write(detailHistoryRows.at(k)) && details.at(k)->write(detailRows.at(k));
        result.ms += timer.elapsed();
    }
    timer.start();
    ok = ok && db.commit();
    result.ms += timer.elapsed();
    if (!ok) {
        std::fprintf(stderr, "article raw: %s %s\n", qPrintable(articles.error()), qPrintable(db.lastError().text()));
        db.rollback();
    }
    result.rows += qint64(n) * articleRowsSaved;
    return ok;
}

bool loadArticlesTemplate(Orvelo_DB_Connection &connection, const QList<QUuid> &assortments, Result &result)
{
    Orvelo_Artikel_Db_Object table;
    table.setConnection(connection);
    QElapsedTimer timer;
    for (const QUuid &assortment : assortments) {
        QList<Orvelo_Artikel> items;
        timer.start();
        const bool ok = table.selectArticles(items, assortment, true);
        result.ms += timer.elapsed();
        if (!ok) {
            std::fprintf(stderr, "article load: %s\n", qPrintable(table.lastError().left(400)));
            return false;
        }
        result.rows += items.size();
        for (const Orvelo_Artikel &item : std::as_const(items)) {
            for (const QList<OrveloItem> &list : item.dynamicLists())
                result.rows += list.size();
        }
    }
    return true;
}

// The same rows read raw: the assortment's articles, then each detail
// table's rows of those articles, every value taken out of the result.
bool loadArticlesRaw(Orvelo_DB_Connection &connection, const QList<QUuid> &assortments, Result &result)
{
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    const QString article = dialect.quote("RawArtArticle");
    QStringList sqls{"SELECT * FROM " + article + " WHERE " + dialect.quote("AssortmentId") + " = ?"};
    for (const QString &name : articleDetails) {
        const QString table = dialect.quote("RawArt" + name);
        sqls.append("SELECT d.* FROM " + table + " d INNER JOIN " + article + " a ON a." + dialect.quote("Id")
                    + " = d." + dialect.quote("ArticleId") + " WHERE a." + dialect.quote("AssortmentId") + " = ?");
    }
    QElapsedTimer timer;
    for (const QUuid &assortment : assortments) {
        timer.start();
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
            QList<QVariantList> rows;
            while (query.next()) {
                QVariantList values;
                values.reserve(columns);
                for (int c = 0; c < columns; ++c)
                    values.append(query.value(c));
                rows.append(values);
            }
            result.rows += rows.size();
        }
        result.ms += timer.elapsed();
    }
    return true;
}

void printRates(const QString &label, const QString &what, const Result &written, const Result &raw, int n)
{
    std::printf("%s %s article object: %d articles, %lld rows in %lld ms, %.0f rows/s\n", qPrintable(label),
                qPrintable(what), n, written.rows, written.ms, written.rate());
    std::printf("%s %s raw: %d articles, %lld rows in %lld ms, %.0f rows/s\n", qPrintable(label), qPrintable(what), n,
                raw.rows, raw.ms, raw.rate());
    std::printf("%s %s ratio %.2f\n", qPrintable(label), qPrintable(what),
                raw.rate() > 0 ? written.rate() / raw.rate() : 0.0);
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
    const QList<QUuid> assortments = addAssortments(connection, (n + batchSize - 1) / batchSize);
    Result savedRaw;
    Result saved;
    Result loadedRaw;
    Result loaded;
    ok = ok && saveArticlesRaw(connection, data, assortments, n, savedRaw)
         && saveArticlesTemplate(connection, data, assortments, n, saved)
         && loadArticlesRaw(connection, assortments, loadedRaw) && loadArticlesTemplate(connection, assortments, loaded);
    connection.close();
    if (!ok)
        return false;
    if (loaded.rows != loadedRaw.rows || loaded.rows != qint64(n) * articleRowsLoaded) {
        std::fprintf(stderr, "%s: %lld rows loaded through the article object, %lld raw\n", qPrintable(label),
                     loaded.rows, loadedRaw.rows);
        return false;
    }
    printRates(label, "save", saved, savedRaw, n);
    printRates(label, "load", loaded, loadedRaw, n);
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
        const QString database = mariaDbDatabase(host, port, user, password, true);
        ok = !database.isEmpty()
             && (articlesOnly
                 || bench("mariadb", OV_ConnectionText::mySql(host, port, database, user, password).toString(), n))
             && benchArticles("mariadb", OV_ConnectionText::mySql(host, port, database, user, password).toString(), n)
             && ok;
        if (!database.isEmpty())
            mariaDbDatabase(host, port, user, password, false);
    }
    return ok ? 0 : 1;
}
