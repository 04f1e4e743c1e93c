// Group-system speed: an entries file of N entries (argument or BENCH_N,
// default 20000: nodes of 19 leaves each under the root) with names and
// descriptions in three languages, imported with option 0 into an empty
// group system, then the whole tree loaded into the tree model, against a
// baseline of reading the same entries and texts with plain queries. On
// SQLite and (with IV_MARIADB_HOST) MariaDB; the load's target is 1 s.
#include "ArticleGenerator.h"
#include "BenchStats.h"
#include "BenchSupport.h"
#include "db/OV_TableObjectFactory.h"
#include "groupsystem/OV_GroupSystemCSVImport.h"
#include "groupsystem/OV_GroupSystemTreeModel.h"
#include "startup/Initialize.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Every twentieth entry is a node under the root and the 19 after it are its leaves. Entry 0 gets
// id 100, parent 1 and sequence 1; entry 19 gets id 119, parent 100 and sequence 19; entry 20
// starts the second node with id 120 and sequence 2.
QByteArray entriesFile(int n)
{
    // The eleven columns must keep the order in which the loop joins its values. The last six, a
    // name and a description in each of three languages, are what the raw side later counts as six
    // texts per entry.
    QByteArray out = "GroupId;GroupName;Parent;Description;Sequence;GroupName-de;GroupDescription-de;GroupName-en;"
                     "GroupDescription-en;GroupName-fr;GroupDescription-fr\n";
    int node = 0;
    int leaf = 0;
    for (int i = 0; i < n; ++i) {
        const bool isNode = i % 20 == 0;
        // Starting at 100 keeps the ids clear of 1, the root's own id.
        const QByteArray id = QByteArray::number(100 + i);
        // Subtracting the remainder leads a leaf back to its node: for entry 25 this is 100 + 25 -
        // 5 = 120.
        const QByteArray parent = isNode ? QByteArray("1") : QByteArray::number(100 + i - i % 20);
        const QByteArray sequence = QByteArray::number(isNode ? ++node : (leaf = i % 20));
        out += id + ";Gruppe " + id + ";" + parent + ";Beschreibung;" + sequence + ";Gruppe " + id + ";Beschreibung " + id
               + ";Group " + id + ";Description " + id + ";Groupe " + id + ";Description " + id + "\n";
    }
    Q_UNUSED(leaf);
    return out;
}

// Creates a group system holding nothing but its root entry, and returns its id, or a null id
// after printing the errors. The root's GroupId is '1', the parent that the nodes in the file
// name.
QUuid newSystem(QSqlDatabase db, const OV_SqlDialect &d, int pass)
{
    const QUuid id = QUuid::createUuid();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO %1 (%2,%3) VALUES (?,?)").arg(d.quote("GroupSystem"), d.quote("Id"), d.quote("Name")));
    query.addBindValue(id.toRfc4122());
    query.addBindValue(QStringLiteral("Bench %1").arg(pass));
    QSqlQuery root(db);
    root.prepare(QStringLiteral("INSERT INTO %1 (%2,%3,%4,%5,%6,%7,%8) VALUES (?,?,'1','root','root','0',0)")
                     .arg(d.quote("GroupSystemEntry"), d.quote("Id"), d.quote("GroupSystemId"), d.quote("GroupId"),
                          d.quote("GroupName"), d.quote("GroupType"), d.quote("Parent"), d.quote("Deleted")));
    root.addBindValue(QUuid::createUuid().toRfc4122());
    root.addBindValue(id.toRfc4122());
    // The system's row goes in first because the root entry carries its id; if that fails, the
    // root is not attempted.
    if (!query.exec() || !root.exec()) {
        std::fprintf(stderr, "group system: %s %s\n", qPrintable(query.lastError().text()), qPrintable(root.lastError().text()));
        return QUuid();
    }
    return id;
}

bool runBackend(const QString &label, const OV_ConnectionText &text, int n)
{
    ORV_Db_Controller controller;
    if (!benchOpenDatabase(controller, label, text))
        return false;
    Orvelo_DB_Connection &connection = controller.connection();
    // The import job below is handed the connection, but the tree model is built without one, so
    // the shared factory is set before any model exists.
    OV_TableObjectFactory::setConnection(connection);
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("entries.csv")));
    if (!file.open(QIODevice::WriteOnly) || file.write(entriesFile(n)) < 0)
        return false;
    // Closing flushes the buffered text, which the import then reads through the file's path.
    file.close();

    Bench::Side importing, loading, reading;
    importing.rowsPerPass = loading.rowsPerPass = reading.rowsPerPass = n;
    QUuid system;
    int shown = 0;
    bool ok = true;
    // Each pass imports into a new system, so nothing has to be deleted between passes. The system
    // of the last pass stays in the variable and is the one that both loading sides read.
    for (int pass = 0; ok && pass < Bench::passes(); ++pass) {
        system = newSystem(connection.database(), d, pass);
        OV_GroupSystemCSVImportParams params;
        params.option = 0;
        params.groupSystemId = system;
        params.codecName = QStringLiteral("UTF-8");
        params.filePath = file.fileName();
        OV_GroupSystemCSVImport job(params, connection);
        QStringList problems;
        QObject::connect(&job, &OV_GroupSystemCSVImport::error, [&](const QString &e) { problems << e; });
        // A message that comes with an error log counts as a failure too, just like a plain error.
        QObject::connect(&job, &OV_GroupSystemCSVImport::errorLogFile, [&](const QString &m, const QString &) { problems << m; });
        Bench::Stopwatch watch;
        // Both conditions are needed, since the job may report problems through its signals as
        // well as through its result.
        ok = job.readEntriesFile() && problems.isEmpty();
        importing.add(watch);
        if (!ok)
            std::fprintf(stderr, "%s import: %s\n", qPrintable(label), qPrintable(problems.join(' ')));
    }
    // A fresh model per pass makes every load start from nothing. The pattern matches any text, so
    // the search counts the entries the model holds; it runs after the time is taken and must find
    // n entries plus the root.
    const auto modelSide = [&] {
        OV_GroupSystemTreeModel model;
        Bench::Stopwatch watch;
        model.loadGroupSystem(system);
        loading.add(watch);
        shown = model.findEntries(QRegularExpression(QStringLiteral(".*"))).size();
        return shown == n + 1;
    };
    // Walks through both result sets without looking at a value, so this is the bare cost of
    // fetching the rows. A query that fails leaves its count at 0, and the check at the end then
    // fails the pass.
    const auto rawSide = [&] {
        Bench::Stopwatch watch;
        QSqlQuery entries(connection.database());
        // The systems of earlier passes are still in the table, so the filter on the system id is
        // what keeps the count to one tree.
        entries.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(d.quote("GroupSystemEntry"), d.quote("GroupSystemId")));
        entries.addBindValue(system.toRfc4122());
        int rows = 0;
        if (entries.exec()) {
            while (entries.next())
                ++rows;
        }
        QSqlQuery texts(connection.database());
        // The texts are tied to a system only through their entry in this query, hence the join.
        texts.prepare(QStringLiteral("SELECT t.* FROM %1 t JOIN %2 e ON e.%3 = t.%4 WHERE e.%5 = ?")
                          .arg(d.quote("GroupSystemEntryText"), d.quote("GroupSystemEntry"), d.quote("Id"),
                               d.quote("GroupSystemEntryId"), d.quote("GroupSystemId")));
        texts.addBindValue(system.toRfc4122());
        int textRows = 0;
        if (texts.exec()) {
            while (texts.next())
                ++textRows;
        }
        reading.add(watch);
        // One entry row more than n for the root, which has no texts here. Each imported entry has
        // a name and a description in three languages, so 20000 entries make 120000 text rows.
        return rows == n + 1 && textRows == 6 * n;
    };
    // Skipped altogether when an import failed, and stopped by the first side that returns false.
    for (int pass = 0; ok && pass < Bench::passes(); ++pass)
        ok = Bench::alternate(pass, modelSide, rawSide);
    if (!ok) {
        std::fprintf(stderr, "%s: the load showed %d entries of %d\n", qPrintable(label), shown, n + 1);
        return false;
    }
    Bench::printSide(label + QStringLiteral(" import (option 0)"), "entries", importing);
    Bench::printSide(label + QStringLiteral(" tree-model load"), "entries", loading);
    Bench::printSide(label + QStringLiteral(" raw reading"), "entries", reading);
    Bench::printRatio(label + QStringLiteral(" load over raw reading"), loading, reading);
    // The passes are kept in nanoseconds; dividing by a million gives milliseconds, so 850000000
    // becomes 850 and meets the target. The median keeps one slow pass from deciding the verdict.
    const double loadMs = Bench::spreadOf([&] {
                              QList<double> ms;
                              for (qint64 ns : loading.ns)
                                  ms.append(ns / 1e6);
                              return ms;
                          }())
                              .median;
    std::printf("%s tree-model load of %d entries: median %.0f ms; target < 1000 ms %s\n", qPrintable(label), n, loadMs,
                loadMs < 1000 ? "met" : "missed");
    // The factory's connection is shared state that outlives this call, while the controller is
    // local, so an empty connection takes its place before the controller goes away.
    OV_TableObjectFactory::setConnection(Orvelo_DB_Connection());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    // The model is loaded once for all back ends; an empty text means success, anything else is
    // the message to print.
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(model));
        return 1;
    }
    const int n = benchRowCount(app.arguments(), 20000);
    const bool ok = benchOnEachBackend(QStringLiteral("bench_groupsystem"),
                                       [n](const QString &label, const OV_ConnectionText &text) {
                                           return runBackend(label, text, n);
                                       });
    return ok ? 0 : 1;
}
