#pragma once
// A SQLite benchmark database filled with generated pool articles.

#include "ArticleGenerator.h"
#include "BenchSupport.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

// Opens a SQLite database in dir and writes n pool articles into it, printing
// the time taken; false after saying why when the model, the database or the
// write fails.
inline bool benchSqlitePool(ORV_Db_Controller &controller, const QTemporaryDir &dir, int n,
                            ArticleGenerator::Dataset &data)
{
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(model));
        return false;
    }
    if (!benchOpenDatabase(controller, QStringLiteral("sqlite"),
                           OV_ConnectionText::sqlite(dir.filePath(QStringLiteral("bench.sqlite")))))
        return false;
    ArticleGenerator::Profile profile;
    profile.poolArticles = n;
    profile.clientId = controller.clientId();
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(controller.connection());
    profile.poolAssortmentId = assortments.poolAssortmentId(profile.clientId);
    QElapsedTimer clock;
    clock.start();
    data = ArticleGenerator::generate(profile);
    const QString written = ArticleGenerator::write(controller.connection(), data);
    if (!written.isEmpty()) {
        std::fprintf(stderr, "write: %s\n", qPrintable(written));
        return false;
    }
    std::printf("%lld articles written in %.1f s\n", qlonglong(data.all().size()), clock.elapsed() / 1000.0);
    return true;
}

// Writes n plain pool articles (no detail lists, no second assortment) into
// the open database of controller and prints how long it took; the pool's id,
// null after saying why when the write fails.
inline QUuid benchPlainPool(ORV_Db_Controller &controller, const QString &label, int n)
{
    ArticleGenerator::Profile profile;
    profile.poolArticles = n;
    profile.details = false;
    profile.assortmentPercent = 0;
    profile.clientId = controller.clientId();
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(controller.connection());
    profile.poolAssortmentId = assortments.poolAssortmentId(profile.clientId);
    QElapsedTimer clock;
    clock.start();
    const ArticleGenerator::Dataset data = ArticleGenerator::generate(profile);
    const QString error = ArticleGenerator::write(controller.connection(), data);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: seeding: %s\n", qPrintable(label), qPrintable(error));
        return QUuid();
    }
    std::printf("%s: %d pool articles (%lld packages, %lld variants) seeded in %lld ms\n", qPrintable(label), n,
                qint64(data.packages.size()), qint64(data.variants.size()), clock.elapsed());
    return data.poolAssortmentId;
}

