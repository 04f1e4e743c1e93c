// Local CSV Export as the window runs it: the CSV export dialog (offscreen)
// over the pool of N generated articles with their details, on SQLite and,
// when IV_MARIADB_HOST is set, on MariaDB (BENCH_BACKENDS picks some), by a
// stored export mapping of three columns (EAN, name and the sales price),
// against a raw writer of the same rows and files. The export's controller
// works on the window's connection, which belongs to the main thread, as
// the main controller's does.
// - dialog: OK pressed, the file chosen in the file dialog, the export run
//   on the pool thread with its modal progress dialog, until the result
//   box shows; the main file and the price file "<name>_VK_PREIS.csv"
//   (checked: a line per article and price, each price written);
// - raw: two forward-only QSqlQuery reads (the pool's EANs and names; the
//   EANs and prices of its sales prices), each written with one QTextStream
//   pass into the same two files by the export's CSV convention (";"
//   separated, CR LF, white space runs as one blank, a field with ";" or a
//   double quote quoted); every dialog pass must give the raw main file's
//   bytes and the raw price file's lines (in the order the server joins
//   them). Both sides write their files under a temporary name, synced
//   and renamed into place.
// The rows are seeded before any timer starts; a first raw pass warms the
// caches, then both sides take turns (Bench::alternate, BENCH_PASSES passes,
// at least three). Prints the median and spread of each side's wall and CPU
// time, "ratio" (raw time / dialog time) with its CPU ratio, the memory of
// each side's passes, and how many progress values reached the progress
// dialog per pass.
//
//   bench_csvexportdialog [N]   N from the argument, else BENCH_N, else 100000

#include "ArticleGenerator.h"
#include "BenchCsv.h"
#include "BenchMemory.h"
#include "BenchPool.h"
#include "BenchStats.h"
#include "BenchSupport.h"

#include "csvexport/OV_ImportExportController.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDialect.h"
#include "gui/csvexport/CsvExportDialog.h"
#include "profiles/OV_MappingStore.h"
#include "startup/Initialize.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QSaveFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

const QStringList kPaths{QStringLiteral("article,EAN"), QStringLiteral("article,ARTIKELNAME"),
                         QStringLiteral("article,VK_PREIS,PREIS")};

QList<ORVMapEntry> benchMapping()
{
    QList<ORVMapEntry> entries;
    for (const QString &path : kPaths) {
        ORVMapEntry entry;
        const QStringList parts = path.split(QLatin1Char(','));
        entry.setColumnName(path);
        entry.setParentDataDefs(parts);
        entry.setDataDefinition(parts.last());
        entry.setColumn(int(entries.size()));
        entries.append(entry);
    }
    return entries;
}

// The stored export mapping; empty or the error.
QString storeMapping(const Orvelo_DB_Connection &connection)
{
    OV_MappingDefinition mapping;
    mapping.setId(QUuid::createUuid());
    mapping.setName(QStringLiteral("Preise"));
    mapping.setMappingType(OV_MappingDefinition::ExportMapping);
    mapping.setEncoding(QStringLiteral("UTF8"));
    mapping.setArticleType(OV_ImportExportController::ArticlesAll);
    mapping.setArticlePackagingType(OV_ImportExportController::PackagingAll);
    mapping.setMappingEntries(benchMapping());
    return OV_MappingStore(connection).save(mapping).errorMessage();
}

// One forward-only read written with one text stream pass; the rows, or -1.
qint64 rawFile(QSqlDatabase db, const QString &sql, const QUuid &poolId, const OV_SqlDialect &dialect,
               const QStringList &header, const QString &path)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        std::fprintf(stderr, "raw: %s\n", qPrintable(query.lastError().text()));
        return -1;
    }
    query.addBindValue(dialect.uuidValue(poolId));
    if (!query.exec()) {
        std::fprintf(stderr, "raw: %s\n", qPrintable(query.lastError().text()));
        return -1;
    }
    // Written as the export writes its files: under a temporary name,
    // synced and renamed into place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    out << header.join(QLatin1Char(';')) << "\r\n";
    qint64 rows = 0;
    const int n = int(header.size());
    while (query.next()) {
        for (int c = 0; c < n; ++c) {
            if (c)
                out << ';';
            benchWriteCsvField(out, query.value(c).toString());
        }
        out << "\r\n";
        ++rows;
    }
    out.flush();
    return file.commit() ? rows : -1;
}

// The main file and the price file of the raw writer; the rows of both.
qint64 rawExport(Orvelo_DB_Connection &connection, const QUuid &poolId, const QString &mainPath,
                 const QString &pricePath)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    const QString article = d.quote(QStringLiteral("Article"));
    const QString where = QStringLiteral(" WHERE a.") + d.quote(QStringLiteral("AssortmentId")) + QStringLiteral("=?");
    const qint64 main = rawFile(connection.database(),
                                QStringLiteral("SELECT a.%1, a.%2 FROM %3 a").arg(d.quote(QStringLiteral("EAN")),
                                                                                  d.quote(QStringLiteral("ARTIKELNAME")), article)
                                    + where,
                                poolId, d, {kPaths.at(0), kPaths.at(1)}, mainPath);
    const qint64 prices = rawFile(connection.database(),
                                  QStringLiteral("SELECT a.%1, p.%2 FROM %3 a INNER JOIN %4 p ON p.%5 = a.%6")
                                          .arg(d.quote(QStringLiteral("EAN")), d.quote(QStringLiteral("PREIS")), article,
                                               d.quote(QStringLiteral("Prices")), d.quote(QStringLiteral("ArticleId")),
                                               d.quote(QStringLiteral("Id")))
                                      + where,
                                  poolId, d, {QStringLiteral("article,EAN"), kPaths.at(2)}, pricePath);
    return main < 0 || prices < 0 ? -1 : main + prices;
}

qint64 fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().count('\n');
}

// Lines of the price file without a price; -1 without the file.
qint64 linesWithoutPrice(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 empty = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty() && line.trimmed().endsWith(';'))
            ++empty;
    }
    return empty;
}

// Plays the user of one export: answers the file dialog with the target,
// starts the clock then, and adds the time to side when the result box
// shows (closing it).
class DialogUser
{
public:
    DialogUser(const QString &target, Bench::Side &side) : m_target(target), m_side(side)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(2);
    }
    QString result;
    bool timed = false;

private:
    void act()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            files->selectFile(m_target);
            m_watch.emplace();
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (m_watch && !timed) {
                m_side.add(*m_watch);
                timed = true;
            }
            result = box->text();
            box->done(QMessageBox::Ok);
        }
    }
    QString m_target;
    Bench::Side &m_side;
    std::optional<Bench::Stopwatch> m_watch;
    QTimer m_timer;
};

bool benchBackend(const QString &label, const OV_ConnectionText &text, int n)
{
    ORV_Db_Controller controller;
    if (!benchOpenDatabase(controller, label, text))
        return false;
    ArticleGenerator::Profile profile;
    profile.poolArticles = n;
    profile.assortmentPercent = 0;
    ArticleGenerator::Dataset data;
    if (!benchWritePool(controller, label, profile, data))
        return false;
    Orvelo_DB_Connection &connection = controller.connection();
    const QString stored = storeMapping(connection);
    if (!stored.isEmpty()) {
        std::fprintf(stderr, "mapping: %s\n", qPrintable(stored));
        return false;
    }
    QStandardItemModel assortments;
    auto *cell = new QStandardItem(QStringLiteral("Pool"));
    cell->setData(data.poolAssortmentId, 357);
    assortments.appendRow({cell, new QStandardItem(QStringLiteral("Pool"))});

    QTemporaryDir dir;
    const QString rawMain = dir.filePath(QStringLiteral("raw.csv"));
    const QString rawPrices = dir.filePath(QStringLiteral("raw_VK_PREIS.csv"));
    const QString target = dir.filePath(QStringLiteral("export.csv"));
    const QString targetPrices = dir.filePath(QStringLiteral("export_VK_PREIS.csv"));
    const qint64 rows = rawExport(connection, data.poolAssortmentId, rawMain, rawPrices);
    if (rows < 2 * qint64(n)) {
        std::fprintf(stderr, "raw export: %lld rows for %d articles\n", rows, n);
        return false;
    }
    Bench::Side dialogSide;
    Bench::Side raw;
    Bench::MemorySide dialogMemory;
    Bench::MemorySide rawMemory;
    dialogSide.rowsPerPass = int(rows);
    raw.rowsPerPass = int(rows);
    const auto runRaw = [&]() {
        Bench::releaseFreedHeap();
        Bench::PeakSampler memory;
        const Bench::Stopwatch watch;
        const qint64 written = rawExport(connection, data.poolAssortmentId, rawMain, rawPrices);
        raw.add(watch);
        rawMemory.add(memory);
        return written == rows;
    };
    int progressValues = -1;
    const auto runDialog = [&]() {
        OV_ImportExportController exporter;
        exporter.setDbConnection(connection);
        exporter.setClientId(controller.clientId());
        CsvExportDialog dialog(&exporter, &assortments, connection);
        dialog.show();
        QFile::remove(target);
        QFile::remove(targetPrices);
        Bench::releaseFreedHeap();
        Bench::PeakSampler memory;
        DialogUser user(target, dialogSide);
        int values = 0;
        QObject::connect(&exporter, &OV_ImportExportController::setValue, &dialog, [&values] { ++values; },
                         Qt::QueuedConnection);
        dialog.findChild<QPushButton *>(QStringLiteral("OkBtn"))->click();
        dialogMemory.add(memory);
        progressValues = values;
        const bool ok = user.timed && user.result == QObject::tr("CSVs exported successfully")
                        && fileLines(target) == n + 1 && fileLines(targetPrices) == rows - n + 1
                        && linesWithoutPrice(targetPrices) == 0;
        if (!ok)
            std::fprintf(stderr, "dialog export: \"%s\", %lld and %lld lines, %lld without a price\n",
                         qPrintable(user.result), fileLines(target), fileLines(targetPrices),
                         linesWithoutPrice(targetPrices));
        const QString mainDiffers = ok ? benchFileDifference(target, rawMain) : QString();
        const QString pricesDiffer = ok ? benchFileDifference(targetPrices, rawPrices, true) : QString();
        if (!mainDiffers.isEmpty() || !pricesDiffer.isEmpty())
            std::fprintf(stderr, "dialog export differs from the raw files: main %s; prices %s\n",
                         qPrintable(mainDiffers), qPrintable(pricesDiffer));
        return ok && mainDiffers.isEmpty() && pricesDiffer.isEmpty();
    };
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        if (!Bench::alternate(pass, runDialog, runRaw))
            return false;
    }
    Bench::printSide(label + QStringLiteral(" dialog N=%1").arg(n), "rows", dialogSide);
    Bench::printSide(label + QStringLiteral(" raw N=%1").arg(n), "rows", raw);
    Bench::printMemory(label + QStringLiteral(" dialog"), n, dialogMemory);
    Bench::printMemory(label + QStringLiteral(" raw"), n, rawMemory);
    Bench::printRatio(label + QStringLiteral(" dialog"), dialogSide, raw);
    std::printf("%s dialog: %d progress values per pass\n", qPrintable(label), progressValues);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Itemvault::initialize();
    const int n = benchRowCount(app.arguments(), 100000);
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(model));
        return 1;
    }
    return benchOnEachBackend(QStringLiteral("bench_csvexpdlg"),
                              [n](const QString &label, const OV_ConnectionText &text) {
                                  return benchBackend(label, text, n);
                              })
               ? 0
               : 1;
}
