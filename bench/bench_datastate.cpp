// Data-state speed: N generated articles (argument or BENCH_N, default
// 100000, with texts, a price and a medium each, packages and variants) on
// SQLite and (with IV_MARIADB_HOST) MariaDB. Alternated passes of the batch
// calculation (read, five tests, save with history rows) against a
// baseline of reading the same articles alone, in articles/s against the
// target of 10000/s, with the median and spread of every figure and CPU
// time; then, for comparison, the article-by-article calculation over a
// sample of the same articles, whose states must equal the batch's.
#include "ArticleGenerator.h"
#include "BenchPool.h"
#include "BenchStats.h"
#include "BenchSupport.h"
#include "core/items/Orvelo_Artikel.h"
#include "datastate/OV_DataStatusCheck.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "startup/Initialize.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool runBackend(const QString &label, const OV_ConnectionText &text, int n)
{
    ORV_Db_Controller controller;
    ArticleGenerator::Dataset data;
    if (!benchPool(controller, label, text, n, data))
        return false;
    Orvelo_DB_Connection &connection = controller.connection();
    QList<QUuid> ids;
    for (const ArticleGenerator::Article &article : data.all())
        ids.append(article.id);
    const QString version = QStringLiteral("ECLASS 11.1");

    Bench::Side batch, reading;
    batch.rowsPerPass = reading.rowsPerPass = ids.size();
    QHash<QUuid, int> states;
    bool alike = true;
    QString error;
    const auto batchSide = [&] {
        QHash<QUuid, int> passStates;
        Bench::Stopwatch watch;
        const bool ok = OV_DataStatusCheck::calculateArticleIds(connection, version, ids, &error, &passStates);
        batch.add(watch);
        if (!ok) {
            std::fprintf(stderr, "%s batch: %s\n", qPrintable(label), qPrintable(error));
            return false;
        }
        alike = alike && (states.isEmpty() || states == passStates);
        states = passStates;
        return true;
    };
    const auto readingSide = [&] {
        Orvelo_Artikel_Db_Object reader;
        reader.setConnection(connection);
        QList<Orvelo_Artikel> all;
        Bench::Stopwatch watch;
        bool ok = true;
        for (qsizetype from = 0; ok && from < ids.size(); from += Orvelo_Artikel_Db_Object::keyChunk)
            ok = reader.selectByIds(ids.mid(from, Orvelo_Artikel_Db_Object::keyChunk), all, false);
        reading.add(watch);
        if (!ok || all.size() != ids.size())
            std::fprintf(stderr, "%s reading: %lld of %lld articles\n", qPrintable(label), qlonglong(all.size()),
                         qlonglong(ids.size()));
        return ok;
    };
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        if (!Bench::alternate(pass, batchSide, readingSide))
            return false;
    }
    int withTexts = 0;
    for (int state : std::as_const(states))
        withTexts += (state & 4) ? 1 : 0;
    Bench::printSide(label + QStringLiteral(" batch"), "articles", batch);
    Bench::printSide(label + QStringLiteral(" reading alone"), "articles", reading);
    Bench::printRatio(label + QStringLiteral(" batch over reading"), batch, reading);
    const double rate = batch.rate().median;
    std::printf("%s batch: %lld states, %d with media texts, %s in every pass; target >= 10000/s %s\n",
                qPrintable(label), qlonglong(states.size()), withTexts, alike ? "alike" : "DIFFERING",
                rate >= 10000 ? "met" : "missed");

    // Article by article, over a sample.
    const int sample = int(std::min<qsizetype>(ids.size(), 300));
    Orvelo_Artikel_Db_Object table;
    table.setConnection(connection);
    QList<Orvelo_Artikel> articles;
    if (!table.selectByIds(ids.mid(0, sample), articles, false)) {
        std::fprintf(stderr, "load: %s\n", qPrintable(table.lastError()));
        return false;
    }
    OV_DataStatusCheck single;
    single.setDbConnection(connection);
    single.setEClassMainVersion(version);
    QHash<QUuid, int> singleStates;
    QElapsedTimer clock;
    clock.start();
    single.checkArticles(articles, singleStates);
    const double singleSeconds = clock.elapsed() / 1000.0;
    int differing = 0;
    for (auto it = singleStates.cbegin(); it != singleStates.cend(); ++it)
        differing += states.value(it.key(), -2) != it.value() ? 1 : 0;
    std::printf("%s article by article: %lld articles in %.2f s: %.0f articles/s; %d states differ from the batch\n",
                qPrintable(label), qlonglong(singleStates.size()), singleSeconds,
                singleStates.size() / std::max(singleSeconds, 1e-6), differing);
    return differing == 0 && alike;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    const int n = benchRowCount(app.arguments(), 100000);
    const bool ok = benchOnEachBackend(QStringLiteral("bench_datastate"),
                                       [n](const QString &label, const OV_ConnectionText &text) {
                                           return runBackend(label, text, n);
                                       });
    return ok ? 0 : 1;
}
