// Data-state speed: N generated articles (argument or BENCH_N, default
// 100000, with texts, a price and a medium each, packages and variants) on
// SQLite. Prints the batch calculation (read, five tests, save with history
// rows) in articles/s against the target of 10000/s, and for comparison the
// article-by-article calculation over a sample of the same articles.
#include "ArticleGenerator.h"
#include "BenchPool.h"
#include "BenchSupport.h"
#include "core/items/Orvelo_Artikel.h"
#include "datastate/OV_DataStatusCheck.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "startup/Initialize.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    const int n = benchRowCount(app.arguments(), 100000);
    QTemporaryDir dir;
    ORV_Db_Controller controller;
    ArticleGenerator::Dataset data;
    if (!benchSqlitePool(controller, dir, n, data))
        return 1;
    Orvelo_DB_Connection &connection = controller.connection();
    QElapsedTimer clock;
    clock.start();
    QList<QUuid> ids;
    for (const ArticleGenerator::Article &article : data.all())
        ids.append(article.id);

    const QString version = QStringLiteral("ECLASS 11.1");
    {
        clock.restart();
        Orvelo_Artikel_Db_Object reader;
        reader.setConnection(connection);
        QList<Orvelo_Artikel> all;
        for (qsizetype from = 0; from < ids.size(); from += Orvelo_Artikel_Db_Object::keyChunk)
            reader.selectByIds(ids.mid(from, Orvelo_Artikel_Db_Object::keyChunk), all, false);
        std::printf("reading the articles alone: %.2f s\n", clock.elapsed() / 1000.0);
    }
    clock.restart();
    QString error;
    QHash<QUuid, int> states;
    if (!OV_DataStatusCheck::calculateArticleIds(connection, version, ids, &error, &states)) {
        std::fprintf(stderr, "batch: %s\n", qPrintable(error));
        return 1;
    }
    const double batchSeconds = clock.elapsed() / 1000.0;
    const double batchRate = ids.size() / std::max(batchSeconds, 1e-6);
    int withTexts = 0;
    for (int state : std::as_const(states))
        withTexts += (state & 4) ? 1 : 0;
    std::printf("batch: %lld articles in %.2f s: %.0f articles/s (target >= 10000/s: %s); %d with media texts\n",
                qlonglong(states.size()), batchSeconds, batchRate, batchRate >= 10000 ? "met" : "missed", withTexts);

    // Article by article, over a sample.
    const int sample = int(std::min<qsizetype>(ids.size(), 300));
    Orvelo_Artikel_Db_Object table;
    table.setConnection(connection);
    QList<Orvelo_Artikel> articles;
    if (!table.selectByIds(ids.mid(0, sample), articles, false)) {
        std::fprintf(stderr, "load: %s\n", qPrintable(table.lastError()));
        return 1;
    }
    OV_DataStatusCheck single;
    single.setDbConnection(connection);
    single.setEClassMainVersion(version);
    QHash<QUuid, int> singleStates;
    clock.restart();
    single.checkArticles(articles, singleStates);
    const double singleSeconds = clock.elapsed() / 1000.0;
    int differing = 0;
    for (auto it = singleStates.cbegin(); it != singleStates.cend(); ++it)
        differing += states.value(it.key(), -2) != it.value() ? 1 : 0;
    std::printf("article by article: %lld articles in %.2f s: %.0f articles/s; %d states differ from the batch\n",
                qlonglong(singleStates.size()), singleSeconds, singleStates.size() / std::max(singleSeconds, 1e-6),
                differing);
    return differing == 0 ? 0 : 1;
}
