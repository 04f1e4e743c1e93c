// Fills a database with generated articles to start the desktop program on:
// a pool ("POOL") of N articles of the database's client (about a tenth
// packages, a tenth variants, a few spare parts, texts, a price and a medium
// each) and a second assortment based on half of the pool. The schema is
// created or upgraded first, as the program does when it connects.
//
//   fill_articles <N> [--seed S] [--no-details] [--connection TEXT]
//
// Without --connection the program's own SQLite database is filled (the
// file the login dialog proposes). Rows go into the client's existing pool
// when there is one; a seed gives the same articles each time, so fill a
// database once per seed.

#include "ArticleGenerator.h"

#include "db/ORV_Db_Controller.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "startup/Initialize.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

namespace {

int fillUsage()
{
    std::fprintf(stderr, "usage: fill_articles <N> [--seed S] [--no-details] [--connection TEXT]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The program's names: they choose the folder of its SQLite database.
    QCoreApplication::setOrganizationName(QStringLiteral("ORVNetwork"));
    QCoreApplication::setApplicationName(QStringLiteral("Itemvault"));
    Itemvault::initialize();

    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return fillUsage();
    ArticleGenerator::Profile profile;
    bool ok = false;
    profile.poolArticles = args.first().toInt(&ok);
    if (!ok || profile.poolArticles < 1)
        return fillUsage();
    QString connectionText;
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--seed") && i + 1 < args.size())
            profile.seed = args.at(++i).toUInt();
        else if (arg == QLatin1String("--no-details"))
            profile.details = false;
        else if (arg == QLatin1String("--connection") && i + 1 < args.size())
            connectionText = args.at(++i);
        else
            return fillUsage();
    }

    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(model));
        return 1;
    }
    ORV_Db_Controller controller;
    const bool connected = connectionText.isEmpty() ? controller.openSqliteFile()
                                                    : controller.connectDatabase(connectionText);
    if (!connected || !controller.connection().isOpen()) {
        std::fprintf(stderr, "no connection: %s\n", qPrintable(controller.errorText()));
        return 1;
    }
    if (!controller.createOrUpgradeSchema() || !controller.loadCurrentClient()) {
        std::fprintf(stderr, "schema: %s\n", qPrintable(controller.errorText()));
        return 1;
    }
    profile.clientId = controller.clientId();
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(controller.connection());
    profile.poolAssortmentId = assortments.poolAssortmentId(profile.clientId);

    QElapsedTimer timer;
    timer.start();
    const ArticleGenerator::Dataset data = ArticleGenerator::generate(profile);
    const QString error = ArticleGenerator::write(controller.connection(), data);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "write: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%lld pool articles (%lld packages, %lld variants, %lld spare parts) and %lld assortment "
                "articles written to %s in %lld ms\n",
                qint64(data.pool.size()), qint64(data.packages.size()), qint64(data.variants.size()),
                qint64(data.spareParts.size()), qint64(data.assortment.size()),
                qPrintable(connectionText.isEmpty() ? ORV_Db_Controller::defaultSqliteFile()
                                                    : controller.connection().databaseName()),
                timer.elapsed());
    controller.closeConnection();
    return 0;
}
