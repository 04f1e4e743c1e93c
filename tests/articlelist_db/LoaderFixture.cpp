/*
 * Prepares a database filled with generated articles and turns a load request's signals into plain
 * lists that a test can compare. Both set-up routes load the article model first, then open the
 * connection and end in fill(), which creates the tables before it writes the dataset; a non-empty
 * string from a step ends the set-up with that text. The recordings take the signals through
 * queued connections, so pages, finished and errors fill up while the recording's thread runs its
 * event loop, as wait() does.
 */
#include "LoaderFixture.h"

#include "db/dialect/OV_ConnectionText.h"

#include <QTest>

QString LoaderDb::setUp(const QString &prefix, const ArticleGenerator::Profile &profile)
{
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty())
        return model;
    if (!fixture.setUp(prefix))
        return fixture.problem();
    connection = fixture.open();
    return fill(profile);
}

QString LoaderDb::setUpSqliteFile(const ArticleGenerator::Profile &profile)
{
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty())
        return model;
    sqliteDir = std::make_unique<QTemporaryDir>();
    if (!sqliteDir->isValid())
        return QStringLiteral("no temporary folder");
    connection.setSchemaName(QStringLiteral("ivc_loader_file_cls"));
    connection.openText(OV_ConnectionText::sqlite(sqliteDir->filePath(QStringLiteral("loader.sqlite"))).toString());
    return fill(profile);
}

QString LoaderDb::fill(const ArticleGenerator::Profile &profile)
{
    if (!connection.isOpen())
        return QStringLiteral("no connection: ") + connection.lastError();
    QString error = ArticleGenerator::createTables(connection);
    if (!error.isEmpty())
        return error;
    data = ArticleGenerator::generate(profile);
    return ArticleGenerator::write(connection, data);
}

void LoaderDb::tearDown()
{
    // The connection is closed and replaced by an empty one before the test database or the
    // temporary folder goes, so no handle kept here is still open on what is being removed.
    connection.close();
    connection = Orvelo_DB_Connection();
    fixture.tearDown();
    sqliteDir.reset();
}

QSet<QUuid> LoaderDb::poolIds() const
{
    QSet<QUuid> ids;
    for (const ArticleGenerator::Article &a : data.pool)
        ids.insert(a.id);
    return ids;
}

// The pointer leads into data, so it holds until the pool or assortment list changes or this
// object goes. The pool is searched first, and an unknown id gives nullptr.
const ArticleGenerator::Article *LoaderDb::article(const QUuid &id) const
{
    for (const ArticleGenerator::Article &a : data.pool) {
        if (a.id == id)
            return &a;
    }
    for (const ArticleGenerator::Article &a : data.assortment) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

LoadRecording::LoadRecording(LoadRequest *request, QStringList *events, const QString &tag)
    : m_events(events)
    , m_tag(tag)
{
    record(request);
}

LoadRecording::LoadRecording(QStringList *events, const QString &tag)
    : m_events(events)
    , m_tag(tag)
{
}

std::function<void(LoadRequest *)> LoadRecording::attach()
{
    return [this](LoadRequest *request) { record(request); };
}

void LoadRecording::record(LoadRequest *request)
{
    // Queued, because a request may emit on the loader thread: the lambdas then run on the
    // recording's own thread and need no lock. The calls arrive in the order they were posted, so
    // once finished is above 0 the pages sent before it are in the list.
    connect(request, &LoadRequest::itemsLoaded, this, [this](const QList<OV_ArticleListItem> &list) {
        pages.append(list);
        if (m_events)
            m_events->append(m_tag + QStringLiteral(" page"));
    }, Qt::QueuedConnection);
    connect(request, &LoadRequest::finished, this, [this]() {
        ++finished;
        if (m_events)
            m_events->append(m_tag + QStringLiteral(" finished"));
    }, Qt::QueuedConnection);
    connect(request, &LoadRequest::error, this,
            [this](const QString &error, const QString &, int) { errors.append(error); }, Qt::QueuedConnection);
}

QList<int> LoadRecording::pageSizes() const
{
    QList<int> sizes;
    for (const QList<OV_ArticleListItem> &page : pages)
        sizes.append(int(page.size()));
    return sizes;
}

QList<OV_ArticleListItem> LoadRecording::rows() const
{
    QList<OV_ArticleListItem> all;
    for (const QList<OV_ArticleListItem> &page : pages)
        all.append(page);
    return all;
}

bool LoadRecording::wait(int ms) const
{
    return QTest::qWaitFor([this]() { return finished > 0; }, ms);
}

QStringList loaderFieldList(const QStringList &more)
{
    return QStringList{QStringLiteral("Id"),          QStringLiteral("AssortmentId"), QStringLiteral("BaseArticleId"),
                       QStringLiteral("ArticleState"), QStringLiteral("PFLEGESTATUS"), QStringLiteral("UMVERPACKUNGEAN"),
                       QStringLiteral("Deleted"),      QStringLiteral("STATUS"),       QStringLiteral("EAN")}
           + more;
}
