#include "media/OV_KmzToOrveloTask.h"

#include "core/items/Orvelo_Artikel.h"
#include "db/OV_TableFailure.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlDatabase>

OV_KmzToOrveloTask::OV_KmzToOrveloTask(const Orvelo_DB_Connection &connection, const QUuid &clientId,
                                       const QString &mediaFolder, QObject *parent)
    : OV_WorkerTask(parent)
    , m_connection(connection)
    , m_clientId(clientId)
    , m_mediaFolder(mediaFolder)
{
}

bool OV_KmzToOrveloTask::execute(QString &error)
{
    auto own = std::make_unique<Orvelo_DB_Connection>(m_connection);
    const QString cloneName = own->cloneConnection();
    if (cloneName.isEmpty()) {
        error = QCoreApplication::translate("OV_KmzToOrveloTask", "could not open a database connection");
        return false;
    }
    const OV_Result<> done = run(*own);
    QSqlDatabase::database(cloneName, false).close();
    own.reset();
    QSqlDatabase::removeDatabase(cloneName);
    if (!done)
        error = done.errorMessage();
    return done.ok();
}

OV_Result<> OV_KmzToOrveloTask::run(const Orvelo_DB_Connection &connection)
{
    emitLogLine(QStringLiteral("Loading all base products:\n"));
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(connection);
    const QUuid pool = assortments.poolAssortmentId(m_clientId);
    if (pool.isNull())
        return OV_ResultError(QCoreApplication::translate("OV_KmzToOrveloTask", "The client has no POOL assortment."));
    Orvelo_Artikel_Db_Object articleTable;
    articleTable.setConnection(connection);
    Orvelo_Artikel_Db_Object::ArticleList articles;
    if (!articleTable.selectArticles(articles, pool, false))
        return OV_TableFailure(articleTable);
    m_products = int(articles.size());
    emitLogLine(QStringLiteral("%1 products found").arg(m_products));
    QList<QUuid> ids;
    for (const Orvelo_Artikel &article : std::as_const(articles))
        ids.append(article.id());
    QList<Orvelo_Medien> media;
    const OV_Result<> loaded = OV_MediaCheck_ProductImages::loadMediaOf(connection, ids, media);
    if (!loaded)
        return loaded;
    if (isCancelled())
        return OV_ResultError(QString());

    OV_MediaCheck_ProductImages images;
    images.setDbConnection(connection);
    images.setClientId(m_clientId);
    images.setMediaFolder(m_mediaFolder);
    images.setSkipExisting(true);
    connect(&images, &OV_MediaCheck_ProductImages::logOutput, this, &OV_KmzToOrveloTask::emitLogLine,
            Qt::DirectConnection);
    connect(&images, &OV_MediaCheck_ProductImages::setLabelText, this, &OV_KmzToOrveloTask::statusText,
            Qt::DirectConnection);
    connect(&images, &OV_MediaCheck_ProductImages::setMaximum, this,
            [this](int maximum) { emitProgressRange(0, maximum); }, Qt::DirectConnection);
    connect(&images, &OV_MediaCheck_ProductImages::setValue, this,
            [this](int value) { emitProgressValue(value); }, Qt::DirectConnection);
    emitLogLine(QStringLiteral("\nProcessing products:\n"));
    images.createProductImages(media);
    m_counts = images.counts;
    // Articles without any media have no KMZ image either.
    QSet<QUuid> withMedia;
    for (const Orvelo_Medien &row : std::as_const(media))
        withMedia.insert(row.articleId());
    m_counts.noKmzImage += m_products - int(withMedia.size());
    for (const QString &line : std::as_const(images.createdImages))
        emitLogLine(QStringLiteral("generated: ") + line);
    for (const QString &line : std::as_const(images.failedImages))
        emitLogLine(QStringLiteral("not generated: ") + line);
    emitProgressValue(100, true);
    if (!images.errors.isEmpty())
        return OV_ResultError(images.errors.join(QLatin1Char('\n')));
    return {};
}
