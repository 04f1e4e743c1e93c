/*
 * Carries one console run from start() to finish(). start() connects the signals and opens the
 * database; dbConnected() then makes its checks in order, and a step that rules out the run calls
 * finish() with an exit code. If all goes well, control passes to the action registered for the
 * job's word, which ends the run itself. Error slots feed a counter and a lock-wait flag that
 * influence the exit code. A cancel may come from another thread, so its request flag and hook
 * share a mutex. The job has to be set before start().
 */
#include "console/OV_CmdController.h"

#include "articlelist/OV_ArticleCache.h"
#include "console/OV_CmdActions.h"
#include "console/OV_CmdExitCode.h"
#include "core/OV_Version.h"
#include "core/items/KQ_LaguageListModel.h"
#include "core/items/OV_Error.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Client.h"
#include "core/shell/OV_PathSettings.h"
#include "db/OV_ConfigManager.h"
#include "db/OV_LockWait.h"
#include "db/ORV_Db_Controller.h"
#include "classsystem/OV_ClassSystemManager.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/profiles/OV_ProfileStore.h"
#include "db/tables/OV_Language_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>

OV_CmdController::OV_CmdController(ORV_Db_Controller *db)
    : m_db(db ? db : ORV_Db_Controller::instance())
    , m_articleCache(std::make_unique<OV_ArticleCache>())
{
}

OV_CmdController::~OV_CmdController()
{
    // The process-wide pointer is cleared only while it still names this cache, which is about to
    // be destroyed; a cache that was set later stays in use.
    if (OV_ArticleCache::processCache() == m_articleCache.get())
        OV_ArticleCache::setProcessCache(nullptr);
}

bool OV_CmdController::start()
{
    Orvelo_Artikel::initDataDefinitions();
    // Connected before connectDatabase(), because a synchronous connection can emit its result
    // before that call returns. The unique connections keep a repeated start() from delivering
    // each signal twice.
    connect(m_db, &ORV_Db_Controller::error, this, &OV_CmdController::error, Qt::UniqueConnection);
    connect(m_db, &ORV_Db_Controller::status, this, &OV_CmdController::status, Qt::UniqueConnection);
    connect(m_db, &ORV_Db_Controller::dbConnected, this, &OV_CmdController::dbConnected, Qt::UniqueConnection);
    connect(m_articleCache.get(), &OV_ArticleCache::error, this, &OV_CmdController::articleCacheError,
            Qt::UniqueConnection);
    OV_ArticleCache::setProcessCache(m_articleCache.get());
    OV_LockWait::loadSetting();

    OV_DbProfile profile;
    const bool stored = OV_ProfileStore::load(m_job.databaseProfile, &profile);
    const bool sqlite = profile.type == OV_ProfileStore::proposedType();
    // A profile that did not load or has an unlisted type leaves the text empty, which ends the
    // run below before any connection is tried.
    const QString text = stored && OV_ProfileStore::types().contains(profile.type)
        ? OV_ProfileStore::connectionString(profile)
        : QString();
    // The password stays in the connection text, which goes to the
    // database controller only.
    if (sqlite)
        qInfo().noquote() << QStringLiteral("Connecting to DB '%1' at '%2'...")
                                 .arg(profile.type, ORV_Db_Controller::defaultSqliteFile());
    else
        qInfo().noquote() << QStringLiteral("Connecting to DB '%1' at '%2:%3/%4' as user '%5'...")
                                 .arg(profile.type, profile.host, profile.port, profile.schema, profile.user);
    if (text.isEmpty()) {
        qInfo() << "ERROR: invalid database.";
        finish(OV_CmdExitCode::NotFound);
        return true;
    }
    m_db->connectDatabase(text);
    return true;
}

void OV_CmdController::dbConnected(bool ok)
{
    // Only the first result counts: a later signal cannot start the job again, and a run cancelled
    // while connecting stays finished.
    if (m_connectHandled || m_finished)
        return;
    m_connectHandled = true;
    if (!ok) {
        finish(OV_CmdExitCode::DatabaseUnusable);
        return;
    }
    // As the desktop program: a server database must compare texts binary.
    if (!ORV_Db_Controller::checkCollation(m_db->connection())) {
        error(-1, QStringLiteral("DB Collation has to be UTF8_bin"));
        finish(OV_CmdExitCode::DatabaseUnusable);
        return;
    }
    // The schema run reports its own error through error().
    // A start-up step that waited in vain for another job's write lock ends
    // the run as a failed job.
    if (!m_db->createOrUpgradeSchema() || !m_db->loadCurrentClient()) {
        finish(m_lockWaitFailed ? OV_CmdExitCode::RanWithErrors : OV_CmdExitCode::DatabaseUnusable);
        return;
    }
    OV_ConfigManager *config = OV_ConfigManager::instance();
    // A failed load is reported but does not stop the run. No job is running yet, so it is not
    // counted as a job error; only a lock wait in the text changes the exit code.
    if (!config->loadOnConnect(QStringLiteral("OrvItemvault")))
        error(-1, config->lastError());
    if (!checkClientRow()) {
        finish(m_lockWaitFailed ? OV_CmdExitCode::RanWithErrors : OV_CmdExitCode::DatabaseUnusable);
        return;
    }
    // Catches a lock wait met by a step that otherwise went on, such as the configuration load or
    // the version update.
    if (m_lockWaitFailed) {
        finish(OV_CmdExitCode::RanWithErrors);
        return;
    }
    qInfo() << "Connected to DB.";
    loadLanguages();
    OV_ClassSystemManager::instance()->setConnection(m_db->connection());
    // Has to come before the action starts: "checkmedia", for one, reads its media path from these
    // settings.
    preparePaths();
    startAction();
}

bool OV_CmdController::checkClientRow()
{
    Orvelo_Client_Db_Object *clients = Orvelo_Client_Db_Object::instance();
    QList<Orvelo_Client> rows = clients->select(QVariantList());
    if (rows.isEmpty()) {
        if (!clients->lastError().isEmpty())
            error(-1, clients->lastError());
        qInfo().noquote() << tr("Critical error! No client entry found in db!");
        return false;
    }
    // Only the first row decides. If the program's version were 12, a stored 13 would end the run,
    // 12 would pass without a write and 11 would be raised to 12.
    Orvelo_Client &first = rows.first();
    if (first.value(Orvelo_Client::FieldDbVersion).toInt() > OV_Version::database) {
        qInfo().noquote()
            << tr("Your DB is not compatible with the IV version! Please update the DB according to the manual!");
        return false;
    }
    // Written only when it changes: a run needs no write lock before its job.
    if (first.value(Orvelo_Client::FieldDbVersion).toInt() == OV_Version::database)
        return true;
    first.setValue(Orvelo_Client::FieldDbVersion, OV_Version::database);
    // The change was made through a reference into rows, so the list passed here already contains
    // it. A failed update is reported and the run goes on.
    if (!clients->update(rows))
        error(-1, clients->lastError());
    return true;
}

void OV_CmdController::loadLanguages()
{
    OV_Language_Db_Object *table = OV_Language_Db_Object::instance();
    KQ_LaguageListModel::instance()->setLanguages(table->allLanguages());
}

void OV_CmdController::preparePaths()
{
    OV_PathSettings *paths = OV_PathSettings::instance();
    const Orvelo_DB_Connection &connection = m_db->connection();
    QString database = connection.databaseName();
    paths->setClientCode(m_db->clientCode());
    paths->setDatabaseName(database);
    paths->load();
}

void OV_CmdController::setCancelHook(std::function<void()> hook)
{
    // The hook is also called under this lock. Setting it null therefore waits for a call in
    // progress, and afterwards the worker can go. The hook itself must not call setCancelHook(),
    // requestCancel() or cancelRequested(), as the mutex is not recursive.
    std::lock_guard<std::mutex> locker(m_cancelLock);
    m_cancelHook = std::move(hook);
    if (m_cancelRequested && m_cancelHook)
        m_cancelHook();
}

bool OV_CmdController::requestCancel()
{
    {
        std::lock_guard<std::mutex> locker(m_cancelLock);
        // A repeated request succeeds without calling the hook a second time.
        if (m_cancelRequested)
            return true;
        const OV_CmdAction *action = OV_CmdActions::find(m_job.action);
        // Refused only once a job runs; while still connecting, a run can be cancelled whatever
        // its action.
        if (m_jobRunning.load() && !(action && action->cancellable))
            return false;
        m_cancelRequested = true;
        if (m_cancelHook) {
            m_cancelHook();
            return true;
        }
    }
    // No job running yet (connecting): the run ends before its action.
    QMetaObject::invokeMethod(this, [this] {
        // Checked again in the controller's thread, as the job may have started since the request
        // was queued. In that case startAction() has seen the request, or the hook is called when
        // the action sets it.
        if (!m_jobRunning && !m_finished) {
            m_jobCancelled = true;
            finish(OV_CmdExitCode::RanWithErrors);
        }
    }, Qt::QueuedConnection);
    return true;
}

bool OV_CmdController::cancelRequested() const
{
    std::lock_guard<std::mutex> locker(m_cancelLock);
    return m_cancelRequested;
}

void OV_CmdController::startAction()
{
    // Catches a request made during the start-up steps, whose queued call has not had its turn
    // yet.
    if (cancelRequested()) {
        m_jobCancelled = true;
        finish(OV_CmdExitCode::RanWithErrors);
        return;
    }
    const OV_CmdAction *action = OV_CmdActions::find(m_job.action);
    if (!action || !action->start) {
        qInfo() << "!! ERROR: Unknown action: " << m_job.action;
        finish(OV_CmdExitCode::CommandLine);
        return;
    }
    // Set before start(), because a synchronous action calls finish() inside it; set afterwards,
    // the flag would stay true on a finished run. Errors count against the job from here on.
    m_jobRunning = true;
    action->start(*this);
}

void OV_CmdController::finish(int exitCode)
{
    if (m_finished)
        return;
    m_finished = true;
    m_jobRunning = false;
    // Job errors change only a successful code: 0 with three errors becomes 2, while 1 stays 1. A
    // cancelled job ends with 2 whatever code was passed.
    m_exitCode = exitCode == OV_CmdExitCode::Ran && m_jobErrors > 0 ? int(OV_CmdExitCode::RanWithErrors) : exitCode;
    if (m_jobCancelled) {
        m_exitCode = OV_CmdExitCode::RanWithErrors;
        qInfo().noquote() << QStringLiteral("cancelled: %1").arg(m_job.action);
    }
    m_db->closeConnection();
    // Queued: a quit asked for before the event loop runs ends it as soon
    // as it starts.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool OV_CmdController::reportLockWait(const QString &text)
{
    // An empty message means the text is not about a lock wait, and the caller writes it itself. A
    // true result means it has been dealt with, even when nothing is printed because an earlier
    // one was.
    const QString message = OV_LockWait::messageFor(text);
    if (message.isEmpty())
        return false;
    // One line, however many statements of the run ran into the lock.
    if (!m_lockWaitFailed)
        qInfo().noquote() << QStringLiteral("error : ") + message;
    m_lockWaitFailed = true;
    return true;
}

void OV_CmdController::jobError(const QString &message)
{
    // Counted unconditionally, unlike in error(), which counts only while the job runs.
    ++m_jobErrors;
    if (!reportLockWait(message))
        qInfo() << "error : " << OV_Error::oneLine(message, 1000);
}

void OV_CmdController::error(int, const QString &message)
{
    // Errors during start-up are written but not counted; there the failing step chooses the exit
    // code.
    if (m_jobRunning)
        ++m_jobErrors;
    if (!reportLockWait(message))
        qInfo() << "error : " << OV_Error::oneLine(message, 1000);
}

void OV_CmdController::status(const QString &msg)
{
    qInfo() << "info : " << msg;
}

void OV_CmdController::ovError(const OV_Error &e)
{
    // Message and detail are tested together, as the lock text may be in either. This branch does
    // its own counting because it returns before error(), which counts the other cases.
    if (reportLockWait(e.message() + QLatin1Char(' ') + e.detail())) {
        if (m_jobRunning)
            ++m_jobErrors;
        return;
    }
    // One line each: a detail can carry a whole statement's values.
    error(-1, OV_Error::oneLine(e.message(), 1000));
    if (!e.detail().isEmpty())
        qInfo() << "error data: " << OV_Error::oneLine(e.detail());
}

void OV_CmdController::articleCacheError(const QString &text, int)
{
    // Only logged: a cache error neither counts as a job error nor changes the exit code.
    qInfo() << "Cache error: " << text;
}
