/*
 * Loads the reference rows on a pool thread into two lookups, article to base and base to
 * articles, and swaps them in on the controller's own thread. A successful connect leads through
 * startReferenceLoad to readReferences, which fills the working lookups; the watcher's finished
 * signal then runs referencesLoaded, which moves them to the published ones. No lock is used:
 * m_loading stays set from the start of a load until its result is handled, so two loads never
 * write the working lookups at once.
 */
#include "articlelist/OV_ProductReferenceController.h"

#include "core/items/OV_RefArticle.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/Orvelo_RefArtikel_Db_Object.h"

#include <QFutureWatcher>
#include <QList>
#include <QSqlDatabase>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace {

// What QtConcurrent runs on the pool thread.
bool productReferenceLoad(OV_ProductReferenceController *controller, const Orvelo_DB_Connection &connection)
{
    return controller->loadReferences(connection);
}

} // namespace

OV_ProductReferenceController::OV_ProductReferenceController() = default;

OV_ProductReferenceController::~OV_ProductReferenceController()
{
    // The pool task holds this object's pointer and writes its working lookups, so the object must
    // outlive it.
    if (m_pWatcher)
        m_pWatcher->waitForFinished();
}

OV_ProductReferenceController *OV_ProductReferenceController::instance()
{
    // Lives until the process ends (a load may still run at exit).
    static OV_ProductReferenceController *controller = new OV_ProductReferenceController;
    return controller;
}

void OV_ProductReferenceController::dbConnected(bool ok)
{
    if (ok)
        startReferenceLoad();
}

void OV_ProductReferenceController::startReferenceLoad()
{
    if (m_loading)
        return;
    // Made once and reused for later loads. The signal is connected before setFuture, so even a
    // load that ends at once is reported.
    if (!m_pWatcher) {
        m_pWatcher = new QFutureWatcher<bool>(this);
        connect(m_pWatcher, &QFutureWatcher<bool>::finished, this,
                &OV_ProductReferenceController::referencesLoaded);
    }
    m_loading = true;
    // The pool thread clones this handle: a driver connection belongs to
    // the thread that opened it.
    const Orvelo_DB_Connection connection = ORV_Db_Controller::instance()->connection();
    m_pWatcher->setFuture(QtConcurrent::run(productReferenceLoad, this, connection));
}

bool OV_ProductReferenceController::loadReferences(Orvelo_DB_Connection connection)
{
    // The future carries only a bool, so the error text ends here; a caller that needs it uses
    // readReferences.
    return readReferences(std::move(connection)).ok();
}

OV_Result<> OV_ProductReferenceController::readReferences(Orvelo_DB_Connection connection)
{
    const QString cloneName = connection.cloneConnection();
    QList<OV_RefArticle> rows;
    QString error;
    if (cloneName.isEmpty()) {
        error = QStringLiteral("no connection for the product references: ") + connection.lastError();
    } else {
        // The table object holds a handle of the clone, and this block destroys it before
        // removeDatabase, which Qt requires to run with no handle left in use.
        Orvelo_RefArtikel_Db_Object table;
        table.setConnection(connection);
        table.select(rows, {});
        error = table.lastError();
    }
    // Every handle of the clone is gone before its name is removed.
    connection = Orvelo_DB_Connection();
    if (!cloneName.isEmpty())
        QSqlDatabase::removeDatabase(cloneName);
    if (!error.isEmpty())
        return OV_ResultError(error);

    QHash<QUuid, QUuid> articles;
    QMultiHash<QUuid, QUuid> bases;
    articles.reserve(rows.size());
    bases.reserve(rows.size());
    for (const OV_RefArticle &row : std::as_const(rows)) {
        const QUuid articleId = row.value(OV_RefArticle::FieldArticleId).toUuid();
        const QUuid baseId = row.value(OV_RefArticle::FieldBaseArticleId).toUuid();
        // A repeated article id replaces its entry here but adds another one to bases. Rows (A,
        // B1) and (A, B2) give A to B2 in articles, while bases lists A under both B1 and B2.
        articles.insert(articleId, baseId);
        bases.insert(baseId, articleId);
    }
    m_workingArticleLookup = std::move(articles);
    m_workingBaseLookup = std::move(bases);
    return {};
}

void OV_ProductReferenceController::referencesLoaded()
{
    // Reset before the result is checked, so that a failed load does not block the next one.
    m_loading = false;
    if (!m_pWatcher->future().result())
        return;
    m_articleLookup = std::move(m_workingArticleLookup);
    m_baseLookup = std::move(m_workingBaseLookup);
    // A moved-from hash has no guaranteed content, so both are emptied explicitly for the next
    // load.
    m_workingArticleLookup.clear();
    m_workingBaseLookup.clear();
    m_loaded = true;
}
