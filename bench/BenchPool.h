#pragma once
// A benchmark database filled with generated pool articles.

#include "ArticleGenerator.h"
#include "BenchSupport.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

// Writes the articles profile describes into the open database of controller
// (its client and pool filled in here) and prints the time taken; false after
// saying why when the write fails.
inline bool benchWritePool(ORV_Db_Controller &controller, const QString &label, ArticleGenerator::Profile profile,
                           ArticleGenerator::Dataset &data)
{
    profile.clientId = controller.clientId();
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(controller.connection());
    profile.poolAssortmentId = assortments.poolAssortmentId(profile.clientId);
    QElapsedTimer clock;
    clock.start();
    data = ArticleGenerator::generate(profile);
    const QString written = ArticleGenerator::write(controller.connection(), data);
    if (!written.isEmpty()) {
        std::fprintf(stderr, "%s write: %s\n", qPrintable(label), qPrintable(written));
        return false;
    }
    std::printf("%s: %lld articles (%lld packages, %lld variants) written in %.1f s\n", qPrintable(label),
                qlonglong(data.all().size()), qlonglong(data.packages.size()), qlonglong(data.variants.size()),
                clock.elapsed() / 1000.0);
    return true;
}

// Opens the database of text (label names it in messages) and writes n pool
// articles into it; false after saying why when the model, the database or
// the write fails.
inline bool benchPool(ORV_Db_Controller &controller, const QString &label, const OV_ConnectionText &text, int n,
                      ArticleGenerator::Dataset &data)
{
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(model));
        return false;
    }
    if (!benchOpenDatabase(controller, label, text))
        return false;
    ArticleGenerator::Profile profile;
    profile.poolArticles = n;
    return benchWritePool(controller, label, profile, data);
}

// The same on a SQLite file in dir.
inline bool benchSqlitePool(ORV_Db_Controller &controller, const QTemporaryDir &dir, int n,
                            ArticleGenerator::Dataset &data)
{
    return benchPool(controller, QStringLiteral("sqlite"),
                     OV_ConnectionText::sqlite(dir.filePath(QStringLiteral("bench.sqlite"))), n, data);
}

// Writes n plain pool articles (no detail lists, no second assortment) into
// the open database of controller; the pool's id, null after saying why when
// the write fails.
inline QUuid benchPlainPool(ORV_Db_Controller &controller, const QString &label, int n)
{
    ArticleGenerator::Profile profile;
    profile.poolArticles = n;
    profile.details = false;
    profile.assortmentPercent = 0;
    ArticleGenerator::Dataset data;
    return benchWritePool(controller, label, profile, data) ? data.poolAssortmentId : QUuid();
}
