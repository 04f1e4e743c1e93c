/*
 * Turns requests for import jobs into calls on one runner, and turns the runner's messages back
 * into per-job state, log lines and signals. loadProfile asks for a profile's rows, progressInfo
 * stores them under the job id, and startJob hands the stored rows to the runner, so a job can
 * start only after its rows have come in. m_activeJob and m_runningRows together refuse a second
 * start while a first one is under way. setDbConnection has to come first, since it also connects
 * the runner's signals.
 */
#include "import/OV_ImportCSVController.h"

#include "import/OV_ImportJobRunner.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QStringListModel>

#include <atomic>

namespace {
namespace csvcontroller {

// Shared by the logs of all controllers, so the numbers within one job's log may skip: two lines
// for one job and then one for another get 1, 2 and 3.
std::atomic<int> logCounter{0};

QMutex &factoryLock()
{
    static QMutex lock;
    return lock;
}

OV_ImportCSVController::RunnerFactory &factory()
{
    static OV_ImportCSVController::RunnerFactory f;
    return f;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("OV_ImportCSVController", text);
}

} // namespace csvcontroller
} // namespace

void OV_ImportCSVController::setRunnerFactory(const RunnerFactory &factory)
{
    QMutexLocker locker(&csvcontroller::factoryLock());
    csvcontroller::factory() = factory;
}

OV_ImportCSVController::OV_ImportCSVController(QObject *parent)
    : QObject(parent)
{
    OV_WorkerInfo::registerMetaType();
    OV_Error::registerMetaType();
    RunnerFactory make;
    {
        // The factory is copied under the lock but called after its release: QMutex is not
        // recursive by default, so a factory that itself built a controller or called
        // setRunnerFactory would otherwise block forever.
        QMutexLocker locker(&csvcontroller::factoryLock());
        make = csvcontroller::factory();
    }
    if (make)
        m_runner = make();
}

OV_ImportCSVController::~OV_ImportCSVController()
{
    // The runner is stopped while the log models still exist. The models have no parent, so m_logs
    // owns them, and a pointer taken from jobLogModel ends here.
    if (m_runner && m_runner->isRunning())
        m_runner->stop();
    qDeleteAll(m_logs);
}

void OV_ImportCSVController::connectRunner()
{
    if (!m_runner)
        return;
    // setDbConnection may be called more than once; without Qt::UniqueConnection a further call
    // would add a second connection and each message would be handled twice.
    connect(m_runner.get(), &OV_ImportJobRunner::jobError, this, &OV_ImportCSVController::jobError,
            Qt::UniqueConnection);
    connect(m_runner.get(), &OV_ImportJobRunner::progressInfo, this, &OV_ImportCSVController::progressInfo,
            Qt::UniqueConnection);
    connect(m_runner.get(), &OV_ImportJobRunner::errorInfo, this, &OV_ImportCSVController::errorInfo,
            Qt::UniqueConnection);
}

void OV_ImportCSVController::setDbConnection(const Orvelo_DB_Connection &connection)
{
    m_connection = connection;
    connectRunner();
    if (m_runner)
        m_runner->setDbConnection(m_connection);
}

void OV_ImportCSVController::setClientId(const QUuid &clientId)
{
    if (m_runner)
        m_runner->setClientId(clientId);
}

void OV_ImportCSVController::setPoolId(const QUuid &poolId)
{
    if (m_runner)
        m_runner->setPoolId(poolId);
}

void OV_ImportCSVController::setPath(const QString &path)
{
    if (m_runner)
        m_runner->setPath(path);
}

void OV_ImportCSVController::setLogFolder(const QString &folder)
{
    if (m_runner)
        m_runner->setLogFolder(folder);
}

void OV_ImportCSVController::ensureThreadRunning()
{
    if (m_runner && !m_runner->isRunning())
        m_runner->start();
}

QUuid OV_ImportCSVController::loadProfile(const QUuid &profileId)
{
    if (!m_runner)
        return QUuid();
    if (!m_runner->isRunning()) {
        m_runner->setDbConnection(m_connection);
        m_runner->start();
    }
    const QUuid jobId = m_runner->loadProfile(profileId);
    if (!jobId.isNull()) {
        m_states.insert(jobId, StateRequested);
        m_runners.insert(jobId, m_runner.get());
    }
    return jobId;
}

QList<OV_ImportCsvEntry> OV_ImportCSVController::entries(const QUuid &profileId)
{
    return m_runner ? m_runner->rowsForProfile(profileId) : QList<OV_ImportCsvEntry>();
}

bool OV_ImportCSVController::mayStart() const
{
    return m_runner && m_activeJob.isNull() && !m_runningRows;
}

bool OV_ImportCSVController::startJob(const QUuid &jobId, bool askOnErrors)
{
    const auto rows = m_rows.constFind(jobId);
    if (rows == m_rows.constEnd() || !mayStart())
        return false;
    ensureThreadRunning();
    m_states.insert(jobId, StateRequested);
    m_runners.insert(jobId, m_runner.get());
    // The job counts as active before the request goes out, so that any message coming back finds
    // m_activeJob set and finish can clear it.
    m_activeJob = jobId;
    m_runner->setOptionFlag(m_optionFlag);
    m_runner->setAskOnErrors(askOnErrors);
    m_runner->importEntries(jobId, rows.value());
    return true;
}

bool OV_ImportCSVController::startEntries(const QList<OV_ImportCsvEntry> &rows)
{
    if (!mayStart())
        return false;
    m_runner->setOptionFlag(m_optionFlag);
    m_runner->setAskOnErrors(false);
    // The direct import handles events while it runs: a start from there
    // is refused.
    m_runningRows = true;
    m_runner->importRows(rows);
    m_runningRows = false;
    return true;
}

void OV_ImportCSVController::cancelJob(const QUuid &jobId)
{
    if (OV_ImportJobRunner *runner = m_runners.value(jobId))
        runner->cancel();
}

QList<OV_ImportCsvEntry> OV_ImportCSVController::jobEntries(const QUuid &jobId) const
{
    return m_rows.value(jobId);
}

OV_ImportJobRunner *OV_ImportCSVController::jobThread(const QUuid &jobId) const
{
    if (jobId.isNull())
        return m_runner.get();
    return m_runners.value(jobId);
}

void OV_ImportCSVController::addLogLine(const QUuid &jobId, const QString &text)
{
    const int number = ++csvcontroller::logCounter;
    // The reference is to the hash slot itself: operator[] adds a null pointer for a new job, and
    // the assignment below fills it in place.
    QStringListModel *&model = m_logs[jobId];
    if (!model)
        model = new QStringListModel;
    const QString line = QStringLiteral("%1: ").arg(number) + text;
    const int row = model->rowCount();
    model->insertRows(row, 1);
    model->setData(model->index(row), line, Qt::EditRole);
    if (m_verbose)
        QMessageLogger().info().noquote() << line;
}

void OV_ImportCSVController::jobError(const QUuid &jobId, const OV_Error &error)
{
    m_errors[jobId].append(error);
    addLogLine(jobId, tr("Error: %1").arg(error.message()));
}

void OV_ImportCSVController::finish(const QUuid &jobId)
{
    m_runners.remove(jobId);
    // Only the end of the started job frees the way for the next start; the end of another id
    // leaves it set. Rows, errors, state and log stay stored, so they can still be shown.
    if (m_activeJob == jobId)
        m_activeJob = QUuid();
}

void OV_ImportCSVController::progressInfo(const QUuid &jobId, const OV_WorkerInfo &info)
{
    switch (info.type()) {
    case OV_WorkerInfo::LogText:
        addLogLine(jobId, info.text());
        break;
    case OV_WorkerInfo::RowFinished:
    case OV_WorkerInfo::StepFinished:
        addLogLine(jobId, tr("%1 finished after %2 msec").arg(info.text()).arg(info.value1()));
        break;
    case OV_WorkerInfo::JobCancelled:
        finish(jobId);
        emit jobFinished(jobId, 0);
        break;
    case OV_WorkerInfo::JobStarted:
        m_states.insert(jobId, StateStarted);
        addLogLine(jobId, csvcontroller::tr("Job started ..."));
        break;
    case OV_WorkerInfo::JobFinished:
        m_states.insert(jobId, StateFinished);
        addLogLine(jobId, csvcontroller::tr("job %1 finished after %2 seconds")
                              .arg(jobId.toString(QUuid::WithoutBraces))
                              .arg(info.value1()));
        // finish comes before the signal, so that a slot of jobFinished can start the next job at
        // once; the other way round mayStart would still refuse it.
        finish(jobId);
        emit jobFinished(jobId, info.jobErrors());
        break;
    case OV_WorkerInfo::StepStarted:
        addLogLine(jobId, tr("Start %1 ...").arg(info.text()));
        break;
    case OV_WorkerInfo::RowFinalStatistics:
        // arg fills the lowest marker first, so the values go to %1, %2, %3 and then %4, although
        // %4 stands first in the text: 5 new, 2 changed, 1 error and 40 processed read as 40 items
        // processed, 5 new, 2 changed, 1 error.
        if (m_verbose)
            QMessageLogger().info().noquote()
                << csvcontroller::tr("%4 items processed --   %1 new items, %2 changed Items, %3 errors ")
                       .arg(info.newItems())
                       .arg(info.changedItems())
                       .arg(info.errorCount())
                       .arg(info.value2());
        break;
    case OV_WorkerInfo::EntryList:
        m_rows.insert(jobId, info.entries());
        emit entrylistLoaded(jobId);
        break;
    default:
        break;
    }
}
