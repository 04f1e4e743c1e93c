// Media check speed: N media rows (argument or BENCH_N, default 100000) of
// generated pool articles, each with a small JPEG or PNG file in a folder
// tree, on SQLite and (with IV_MARIADB_HOST) MariaDB. Alternated passes of
// a first check (rows without checksums) against a raw baseline in the same
// run: a QDirIterator walk, QFileInfo and an MD5 digest per file and one
// prepared UPDATE per row in one transaction; then an unchanged second check
// in media/s against the target of 20000/s; peak memory of the first check.
#include "BenchMemory.h"
#include "BenchPool.h"
#include "BenchStats.h"
#include "BenchSupport.h"
#include "core/items/Orvelo_Medien.h"
#include "core/shell/OV_PathSettings.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "media/OV_MediaCheckController.h"
#include "media/OV_MediaCheck_Process.h"
#include "startup/Initialize.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using M = Orvelo_Medien;

// Encodes a plain 16 x 12 picture in memory. The result of save is not tested here; if no bytes
// come out, writeFiles notices, because writing them returns 0.
QByteArray pictureBytes(const char *format, const QColor &colour)
{
    QImage image(16, 12, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it must be filled before it is encoded.
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The source of medium i: a sub-folder per hundred files.
QString sourceOf(int i)
{
    // Medium 250 becomes "d2/m250.jpg" and 251 becomes "d2/m251.png". The files, the table rows
    // and the baseline's lookup keys are all built here, so they agree by construction.
    return QStringLiteral("d%1/m%2.%3").arg(i / 100).arg(i).arg(i % 2 ? QStringLiteral("png") : QStringLiteral("jpg"));
}

// Encodes each picture once and writes the same bytes to every second file, so files of one type
// have equal content and equal checksums.
bool writeFiles(const QString &folder, int n)
{
    const QByteArray jpeg = pictureBytes("JPEG", Qt::red);
    const QByteArray png = pictureBytes("PNG", Qt::blue);
    for (int i = 0; i < n; ++i) {
        const QString path = folder + QLatin1Char('/') + sourceOf(i);
        // The folder changes at each multiple of 100, so it is created there, before its first
        // file is opened.
        if (i % 100 == 0)
            QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(i % 2 ? png : jpeg) <= 0)
            return false;
    }
    return true;
}

// Deals the media out to the articles in turn: with 25000 articles, the first one gets media 0,
// 25000, 50000 and 75000. The list must not be empty, because its size is the divisor.
bool writeRows(Orvelo_DB_Connection &connection, const QList<QUuid> &articles, int n)
{
    Orvelo_Medien_DB_Object table;
    table.setConnection(connection);
    QList<M> rows;
    for (int i = 0; i < n; ++i) {
        M row;
        row.setValue(M::FieldArticleId, articles.at(i % articles.size()));
        // The number is unique over the whole table, so ArticleId and Sequence together name one
        // row in the baseline's UPDATE.
        row.setValue(M::FieldSequence, 1000 + i);
        row.setValue(M::FieldDokumentArt, QStringLiteral("KMZ"));
        row.setValue(M::FieldQuelle, sourceOf(i));
        row.setValue(M::FieldDokumentTyp, QStringLiteral("JPG"));
        rows.append(row);
        // Inserts in blocks of 2000 and flushes the rest at the last index: 4500 rows go in as
        // 2000, 2000 and 500.
        if (rows.size() == 2000 || i == n - 1) {
            if (!table.insert(rows)) {
                std::fprintf(stderr, "media rows: %s\n", qPrintable(table.lastError()));
                return false;
            }
            rows.clear();
        }
    }
    return true;
}

// Clears these columns in every row, so that the next pass starts as a first check again. Returns
// the error text, or an empty string on success.
QString resetRows(Orvelo_DB_Connection &connection)
{
    QSqlQuery query(connection.database());
    return query.exec(QStringLiteral("UPDATE Medien SET CHECKSUM = NULL, FileLastChanged = NULL, Changed = NULL, "
                                     "Resolution = NULL, AssetExists = NULL"))
        ? QString()
        : query.lastError().text();
}

// The baseline: walk, file facts, digest, one prepared update per row.
bool rawCheck(Orvelo_DB_Connection &connection, const QString &folder, const QHash<QString, QUuid> &articleOf,
              const QHash<QString, int> &sequenceOf)
{
    const OV_SqlDialect &d = OV_SqlDialect::sqlDialect();
    QSqlDatabase db = connection.database();
    if (!db.transaction())
        return false;
    QSqlQuery update(db);
    if (!update.prepare(QStringLiteral("UPDATE Medien SET CHECKSUM = ?, FileLastChanged = ?, AssetExists = ? "
                                       "WHERE ArticleId = ? AND Sequence = ?")))
        return false;
    // Length of the folder plus its slash. For "/tmp/x" this is 7, and "/tmp/x/d0/m0.jpg" is cut
    // to "d0/m0.jpg", the form sourceOf produces. cleanPath drops a trailing slash that would
    // shift the count.
    const int cut = int(QDir::cleanPath(folder).size()) + 1;
    QDirIterator walk(folder, QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const QFileInfo info(path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QString checksum =
            QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex().toUpper());
        const QString source = path.mid(cut);
        // The values are added in the order of the marks. Executing the query resets the position,
        // so the next file starts at the first mark again.
        update.addBindValue(checksum);
        update.addBindValue(info.lastModified());
        update.addBindValue(true);
        // The path is the only link from a file back to its row. A path without an entry would
        // give a null id and sequence 0, and an UPDATE that matches no row is not an error.
        update.addBindValue(d.uuidValue(articleOf.value(source)));
        update.addBindValue(sequenceOf.value(source));
        if (!update.exec())
            return false;
    }
    // All updates are committed together here, so the baseline pays for one commit however many
    // files there are.
    return db.commit();
}

bool runBackend(const QString &label, const OV_ConnectionText &text, int n)
{
    ORV_Db_Controller controller;
    // Here an empty string means success; any text stops this back end before its database is
    // opened.
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty() || !benchOpenDatabase(controller, label, text))
        return false;
    ArticleGenerator::Profile profile;
    // About four media per article. The lower bound matters for tiny runs: n = 3 would otherwise
    // ask for no articles at all.
    profile.poolArticles = qMax(1, n / 4);
    profile.details = false;
    profile.assortmentPercent = 0;
    ArticleGenerator::Dataset data;
    if (!benchWritePool(controller, label, profile, data))
        return false;
    Orvelo_DB_Connection &connection = controller.connection();
    QList<QUuid> articles;
    for (const ArticleGenerator::Article &article : data.all())
        articles.append(article.id);
    // Both folders are deleted when this function returns, so they have to live here, outside the
    // passes that use them.
    QTemporaryDir media;
    QTemporaryDir reports;
    if (!writeFiles(media.path(), n) || !writeRows(connection, articles, n))
        return false;
    // Filled before any pass, so the baseline's time contains the lookups but not the building of
    // the tables.
    QHash<QString, QUuid> articleOf;
    QHash<QString, int> sequenceOf;
    for (int i = 0; i < n; ++i) {
        // Must use the same article and sequence formula as writeRows, or the baseline would
        // update the wrong rows.
        articleOf.insert(sourceOf(i), articles.at(i % articles.size()));
        sequenceOf.insert(sourceOf(i), 1000 + i);
    }
    // The check is not handed a folder as an argument, so the paths are set in the shared settings
    // before the first pass. Each back end replaces them with its own folders.
    OV_PathSettings::instance()->setValue(OV_PathSettings::MediaPath, media.path());
    OV_PathSettings::instance()->setValue(OV_PathSettings::MediaValidationPath, reports.path());
    OV_MediaCheckOptions options;

    Bench::Side first, raw, unchanged;
    first.rowsPerPass = raw.rowsPerPass = unchanged.rowsPerPass = n;
    Bench::MemorySide memory;
    qsizetype changed = 0;
    // Times two checks per pass: one on reset rows, compared with the baseline, and one directly
    // after it on the rows as the first left them.
    const auto checkSide = [&] {
        const QString reset = resetRows(connection);
        if (!reset.isEmpty()) {
            std::fprintf(stderr, "%s reset: %s\n", qPrintable(label), qPrintable(reset));
            return false;
        }
        OV_MediaCheckController checker;
        OV_MediaCheckProcess_Result result;
        Bench::releaseFreedHeap();
        {
            // The block ends the sampler and the first process before the second check starts, so
            // the peak belongs to the first check alone.
            Bench::PeakSampler sampler;
            OV_MediaCheck_Process process(connection, controller.clientId());
            process.setController(&checker);
            Bench::Stopwatch watch;
            runMediaCheck(process, options, result, nullptr);
            first.add(watch);
            memory.add(sampler);
        }
        // Overwritten in each pass, so the summary and the return value below speak of the last
        // one.
        changed = result.changedFiles.size();
        if (!result.writeErrors.isEmpty()) {
            std::fprintf(stderr, "%s check: %s\n", qPrintable(label), qPrintable(result.writeErrors.first()));
            return false;
        }
        // No reset comes before this run. It has to find nothing changed; a single changed file
        // fails the pass, since the time would no longer be that of an unchanged check.
        OV_MediaCheckProcess_Result again;
        OV_MediaCheck_Process process(connection, controller.clientId());
        process.setController(&checker);
        Bench::Stopwatch watch;
        runMediaCheck(process, options, again, nullptr);
        unchanged.add(watch);
        return again.changedFiles.isEmpty();
    };
    const auto rawSide = [&] {
        // The same reset as for the check, also before the stopwatch starts.
        if (!resetRows(connection).isEmpty())
            return false;
        Bench::Stopwatch watch;
        const bool ok = rawCheck(connection, media.path(), articleOf, sequenceOf);
        raw.add(watch);
        if (!ok)
            std::fprintf(stderr, "%s raw: %s\n", qPrintable(label), qPrintable(connection.database().lastError().text()));
        return ok;
    };
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        if (!Bench::alternate(pass, checkSide, rawSide))
            return false;
    }
    Bench::printSide(label + QStringLiteral(" first check"), "media", first);
    Bench::printSide(label + QStringLiteral(" raw baseline"), "media", raw);
    Bench::printRatio(label + QStringLiteral(" first check over raw"), first, raw);
    Bench::printSide(label + QStringLiteral(" unchanged check"), "media", unchanged);
    Bench::printMemory(label + QStringLiteral(" first check"), n, memory);
    // The two targets only decide between "met" and "missed" in the printed line; missing one does
    // not fail the run.
    const double ratio = Bench::ratio(first, raw).median;
    const double rate = unchanged.rate().median;
    std::printf("%s: %lld of %d media changed in the first check; ratio target >= 0.5 %s; unchanged target >= 20000/s %s\n",
                qPrintable(label), qlonglong(changed), n, ratio >= 0.5 ? "met" : "missed", rate >= 20000 ? "met" : "missed");
    // The result depends on completeness: all n media must have counted as changed in the last
    // first check.
    return changed == n;
}

} // namespace

// Returns 1 if a back end failed, which includes a check that did not report every medium as
// changed.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    Itemvault::initialize();
    const int n = benchRowCount(app.arguments(), 100000);
    const bool ok = benchOnEachBackend(QStringLiteral("bench_mediacheck"),
                                       [n](const QString &label, const OV_ConnectionText &text) {
                                           return runBackend(label, text, n);
                                       });
    return ok ? 0 : 1;
}
