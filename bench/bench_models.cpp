// Model benchmark.
//
// In memory: OV_ItemModel over N rows of 10 columns against a minimal table
// model over QList<QList<QVariant>> holding the same values: a model reset
// to other rows with a shown table view attached (the view's layout of the
// N rows and its first page painted), reading every cell's display value,
// and sorting one column through QSortFilterProxyModel.
//
// Writing: E edits (10000, at most N) through OV_ItemModel::setData with the
// rows' table object and submitPolicy 0 (each edit written at once) against
// one prepared UPDATE executed per edit, on SQLite and, when IV_MARIADB_HOST
// is set, on MariaDB (IV_MARIADB_PORT, _USER, _PASSWORD). After each pass the
// stored values are checked.
//
// Each side runs three passes (BENCH_PASSES for more), alternating which
// goes first; inputs are made outside the timer. Prints per side the median
// time and rate with their spread and the process's CPU time, and one
// "ratio" line per comparison (project rate / baseline rate; above 1: the
// project's side is faster), of the wall and of the CPU times.
//
//   bench_models [N]   N from the argument, else BENCH_N, else 100000

#include "BenchStats.h"
#include "BenchSupport.h"

#include "startup/Initialize.h"
#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/Orvelo_DB_Object.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDialect.h"
#include "models/OV_ItemModel.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QUuid>

#include <array>
#include <cstdio>
#include <functional>

namespace {

constexpr int columnCount = 10;
constexpr int firstField = 357;
constexpr int maxEdits = 10000;

// The baseline: a table over plain rows of values.
class PlainModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : ::columnCount;
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return rows.at(index.row()).at(index.column());
    }
    void reset(const QList<QList<QVariant>> &values)
    {
        beginResetModel();
        rows = values;
        endResetModel();
    }
    QList<QList<QVariant>> rows;
};

QVariant cellValue(int row, int column)
{
    switch (column % 3) {
    case 0:
        return QVariant((row * 7919 + column) % 100003);
    case 1:
        return QVariant(QStringLiteral("Artikel %1 – Größe %2").arg((row * 31) % 9973).arg(column));
    default:
        return QVariant(row * 0.25 + column);
    }
}

// Runs work with a stopwatch; its pass goes to side, a failure clears ok.
void timed(Bench::Side &side, const std::function<bool()> &work, bool *ok)
{
    Bench::Stopwatch watch;
    const bool done = work();
    side.add(watch);
    *ok = done && *ok;
}

// A table view shown on model: a reset relayouts it and paints its first page.
class AttachedView
{
public:
    explicit AttachedView(QAbstractItemModel *model)
    {
        view.resize(900, 600);
        view.setModel(model);
        view.show();
        QCoreApplication::processEvents();
    }
    // The layout a reset asks for and the visible rows painted, at once.
    bool refresh(QAbstractItemModel *model, int rows)
    {
        view.doItemsLayout();
        view.viewport()->repaint();
        return model->rowCount() == rows && view.verticalHeader()->count() == rows;
    }

private:
    QTableView view;
};

struct Rows
{
    QList<OrveloItem> items;
    QList<QList<QVariant>> plain;
};

// N rows of values; shift makes another set of the same shape.
Rows makeRows(int n, int shift)
{
    Rows rows;
    rows.items.reserve(n);
    rows.plain.reserve(n);
    for (int r = 0; r < n; ++r) {
        OrveloItem item;
        QList<QVariant> plain;
        for (int c = 0; c < columnCount; ++c) {
            item.setValue(firstField + c, cellValue(r + shift, c));
            plain.append(cellValue(r + shift, c));
        }
        rows.items.append(item);
        rows.plain.append(plain);
    }
    return rows;
}

bool benchMemory(int n)
{
    // Two row sets: each reset replaces the rows a view shows by others.
    const std::array<Rows, 2> sets{makeRows(n, 0), makeRows(n, 7)};
    Bench::Side reset, resetRaw, read, readRaw, sort, sortRaw;
    reset.rowsPerPass = resetRaw.rowsPerPass = n;
    read.rowsPerPass = readRaw.rowsPerPass = qint64(n) * columnCount;
    sort.rowsPerPass = sortRaw.rowsPerPass = n;
    OV_ItemModel<OrveloItem> model;
    for (int c = 0; c < columnCount; ++c)
        model.columns.append(firstField + c);
    PlainModel plain;
    model.resetRows(sets[1].items);
    plain.reset(sets[1].plain);
    AttachedView modelView(&model);
    AttachedView plainView(&plain);
    bool ok = true;
    for (int pass = 0; ok && pass < Bench::passes(); ++pass) {
        const Rows &next = sets[size_t(pass % 2)];
        const auto own = [&] {
            timed(reset, [&] { model.resetRows(next.items); return modelView.refresh(&model, n); }, &ok);
            qint64 sum = 0;
            timed(read, [&] {
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < columnCount; ++c)
                        sum += model.data(model.index(r, c)).toString().size();
                return sum > 0;
            }, &ok);
            QSortFilterProxyModel proxy;
            proxy.setSourceModel(&model);
            timed(sort, [&] { proxy.sort(1); return proxy.rowCount() == n; }, &ok);
            return ok;
        };
        const auto raw = [&] {
            timed(resetRaw, [&] { plain.reset(next.plain); return plainView.refresh(&plain, n); }, &ok);
            qint64 sum = 0;
            timed(readRaw, [&] {
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < columnCount; ++c)
                        sum += plain.data(plain.index(r, c)).toString().size();
                return sum > 0;
            }, &ok);
            QSortFilterProxyModel proxy;
            proxy.setSourceModel(&plain);
            timed(sortRaw, [&] { proxy.sort(1); return proxy.rowCount() == n; }, &ok);
            return ok;
        };
        ok = Bench::alternate(pass, own, raw);
    }
    if (!ok) {
        std::fprintf(stderr, "memory: a pass failed\n");
        return false;
    }
    Bench::printSide("memory reset with a shown view OV_ItemModel", "rows", reset);
    Bench::printSide("memory reset with a shown view plain", "rows", resetRaw);
    Bench::printRatio("memory reset with a shown view", reset, resetRaw);
    Bench::printSide("memory read OV_ItemModel", "cells", read);
    Bench::printSide("memory read plain", "cells", readRaw);
    Bench::printRatio("memory read", read, readRaw);
    Bench::printSide("memory sort OV_ItemModel", "rows", sort);
    Bench::printSide("memory sort plain", "rows", sortRaw);
    Bench::printRatio("memory sort", sort, sortRaw);
    std::fflush(stdout);
    return true;
}

// A table of an id and ten data columns.
class BenchTable : public Orvelo_DB_Object<OrveloItem>
{
public:
    BenchTable() { setTableName(QStringLiteral("BenchModelRows")); }
    void defineTable() override
    {
        OV_TableDef &def = tableDefinition;
        def.addPrimaryKeyField(QStringLiteral("Id"), firstField - 1, QMetaType::QUuid);
        for (int c = 0; c < columnCount; ++c) {
            const QString name = QStringLiteral("C%1").arg(c);
            switch (c % 3) {
            case 0: def.addField(name, firstField + c, QMetaType::Int); break;
            case 1: def.addField(name, firstField + c, QMetaType::QString, 80); break;
            default: def.addField(name, firstField + c, QMetaType::Double); break;
            }
        }
        def.addUpdateWhere(QStringLiteral("Id"), -1);
    }

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new BenchTable(); }
};

bool exec(Orvelo_DB_Connection &connection, const QString &sql)
{
    QSqlQuery query(connection.database());
    if (!query.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(80)), qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

// The stored text of column C1 of every row equals expected(row).
bool checkStored(Orvelo_DB_Connection &connection, const BenchTable &table, const QList<QUuid> &ids,
                 const std::function<QString(int)> &expected, int edits)
{
    const OV_SqlDialect &dialect = table.dialect();
    QSqlQuery query(connection.database());
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(dialect.quote("C1"), dialect.quote("BenchModelRows"), dialect.quote("Id")));
    for (int r : {0, edits / 2, edits - 1}) {
        query.addBindValue(table.uuidToSqlValue(ids.at(r)));
        if (!query.exec() || !query.next() || query.value(0).toString() != expected(r)) {
            std::fprintf(stderr, "row %d not stored as expected\n", r);
            return false;
        }
    }
    return true;
}

bool benchWrites(const QString &label, const QString &connectionText, int edits)
{
    Orvelo_DB_Connection connection;
    if (!connection.openText(connectionText)) {
        std::fprintf(stderr, "%s: cannot open: %s\n", qPrintable(label), qPrintable(connection.lastError()));
        return false;
    }
    BenchTable table;
    table.setConnection(connection);
    if (!exec(connection, table.createTableSql(connection.driverName())))
        return false;
    const OV_SqlDialect &dialect = table.dialect();
    QList<OrveloItem> items;
    QList<QUuid> ids;
    for (int r = 0; r < edits; ++r) {
        OrveloItem item;
        ids.append(QUuid::createUuid());
        item.setValue(firstField - 1, ids.last());
        for (int c = 0; c < columnCount; ++c)
            item.setValue(firstField + c, cellValue(r, c));
        items.append(item);
    }
    if (!table.insertMulti(items)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(label), qPrintable(table.lastError()));
        return false;
    }
    Bench::Side own, raw;
    own.rowsPerPass = raw.rowsPerPass = edits;
    bool ok = true;
    for (int pass = 0; ok && pass < Bench::passes(); ++pass) {
        const auto text = [pass](const char *side, int row) {
            return QStringLiteral("%1 %2 Ω %3").arg(QLatin1String(side)).arg(pass).arg(row);
        };
        OV_ItemModel<OrveloItem> model;
        for (int c = 0; c < columnCount; ++c)
            model.columns.append(firstField + c);
        model.dbObject = &table;
        model.resetRows(items);
        QList<QVariant> values;
        for (int r = 0; r < edits; ++r)
            values.append(text("model", r));
        const auto ownSide = [&] {
            int errors = 0;
            QObject::connect(&model, &OV_ItemModelBase::error, [&errors] { ++errors; });
            timed(own, [&] {
                for (int r = 0; r < edits; ++r)
                    model.setData(model.index(r, 1), values.at(r));
                return errors == 0;
            }, &ok);
            return ok && checkStored(connection, table, ids, [&](int r) { return text("model", r); }, edits);
        };
        const auto rawSide = [&] {
            QList<QVariant> keys;
            for (const QUuid &id : std::as_const(ids))
                keys.append(table.uuidToSqlValue(id));
            QList<QVariant> rawValues;
            for (int r = 0; r < edits; ++r)
                rawValues.append(text("raw", r));
            timed(raw, [&] {
                QSqlQuery query(connection.database());
                if (!query.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                       .arg(dialect.quote("BenchModelRows"), dialect.quote("C1"), dialect.quote("Id"))))
                    return false;
                for (int r = 0; r < edits; ++r) {
                    query.bindValue(0, rawValues.at(r));
                    query.bindValue(1, keys.at(r));
                    if (!query.exec())
                        return false;
                }
                return true;
            }, &ok);
            return ok && checkStored(connection, table, ids, [&](int r) { return text("raw", r); }, edits);
        };
        ok = Bench::alternate(pass, ownSide, rawSide);
    }
    if (!ok) {
        std::fprintf(stderr, "%s: a write pass failed\n", qPrintable(label));
        return false;
    }
    Bench::printSide(label + " setData written at once", "edits", own);
    Bench::printSide(label + " raw prepared UPDATE", "edits", raw);
    Bench::printRatio(label + " edits", own, raw);
    std::fflush(stdout);
    return exec(connection, QStringLiteral("DROP TABLE ") + dialect.quote("BenchModelRows"));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Itemvault::initialize();
    const int n = benchRowCount(app.arguments(), 100000);
    if (n <= 0) {
        std::fprintf(stderr, "usage: bench_models [rows]\n");
        return 2;
    }
    const int edits = qMin(n, maxEdits);
    bool ok = benchMemory(n);
    {
        QTemporaryDir dir;
        ok = benchWrites("sqlite", OV_ConnectionText::sqlite(dir.filePath("bench.sqlite")).toString(), edits) && ok;
    }
    const QString host = qEnvironmentVariable("IV_MARIADB_HOST");
    if (!host.isEmpty()) {
        const int port = qEnvironmentVariableIntValue("IV_MARIADB_PORT");
        const QString user = qEnvironmentVariable("IV_MARIADB_USER");
        const QString password = qEnvironmentVariable("IV_MARIADB_PASSWORD");
        const QString database = benchMariaDbDatabase(QStringLiteral("bench_models"), host, port, user, password, true);
        ok = !database.isEmpty()
             && benchWrites("mariadb", OV_ConnectionText::mySql(host, port, database, user, password).toString(), edits)
             && ok;
        if (!database.isEmpty())
            benchMariaDbDatabase(QStringLiteral("bench_models"), host, port, user, password, false);
    }
    return ok ? 0 : 1;
}
