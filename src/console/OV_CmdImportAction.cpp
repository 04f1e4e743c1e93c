// "import": runs an import profile, chosen by its name, on the source
// folder of the command line (or the profile's own folders), logs into the
// log folder; on the calling thread, or on the import thread with -t.

#include "console/OV_CmdActions.h"
#include "console/OV_CmdController.h"
#include "console/OV_CmdExitCode.h"
#include "console/OV_CmdProgramActions.h"
#include "core/items/OV_ImportProfile.h"
#include "core/items/Orvelo_Assortment.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_ImportCSVWorker.h"
#include "import/OV_ImportCSVWorkerThread.h"
#include "import/OV_ImportManager.h"
#include "import/OV_WorkerInfo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>

#include <memory>

namespace {
namespace cmdimport {

// Error lines written to the console at most; the error list file holds all.
constexpr int maxErrorLines = 100;
// The progress of a run that stopped on its cancel.
constexpr int cancelledInfo = 2;

QString tr(const char *text)
{
    return QCoreApplication::translate("OV_CmdController", text);
}

// Called from OV_CmdLine::parse() before the job starts; a non-empty return text is the error and
// stops the run. An empty folder is allowed and skips its test.
QString checkArguments(OV_CmdJob &job)
{
    // mkpath also creates missing parents and succeeds on a folder that exists. It comes before
    // the source test, so a missing source folder still leaves the log folder created.
    if (!job.logDirectory.isEmpty() && !QDir().mkpath(job.logDirectory)) {
        QString line;
        QDebug(&line) << "can not make path : " << job.logDirectory;
        return line.trimmed();
    }
    if (!job.sourceDirectory.isEmpty() && !QDir(job.sourceDirectory).exists())
        return QStringLiteral("import directory %1 not found").arg(job.sourceDirectory);
    return QString();
}

// The profile of the job's name; null after listing the stored ones.
QUuid findProfile(OV_CmdController &controller)
{
    const OV_CmdJob &job = controller.job();
    OV_ImportProfile_DB_Object profiles;
    profiles.setConnection(controller.dbController()->connection());
    const QList<OV_ImportProfile> found = profiles.select({job.profileName}, OV_ImportProfile_DB_Object::ByName);
    if (!found.isEmpty())
        return found.first().id();
    // An empty result can also come from a failed query, so its error is reported before the name
    // is called not found.
    if (!profiles.lastError().isEmpty())
        controller.jobError(profiles.lastError());
    qInfo().noquote() << tr("profile %1 not found").arg(job.profileName);
    qInfo().noquote() << tr("available profiles : ");
    for (const OV_ImportProfile &profile : profiles.select({}))
        qInfo().noquote() << profile.name();
    return QUuid();
}

// Finds the client's pool assortment by the pool code; a null id means there is none, and
// prepare() passes that on unchanged.
QUuid poolId(OV_CmdController &controller)
{
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(controller.dbController()->connection());
    const QList<Orvelo_Assortment> pool =
        assortments.select({Orvelo_Assortment_Db_Object::poolAssortmentCode(), controller.dbController()->clientId()},
                           Orvelo_Assortment_Db_Object::ByAssortmentIdAndClient);
    return pool.isEmpty() ? QUuid() : pool.first().id();
}

// Writes the run's errors; each one counts for the exit code.
// "file, line n, column m" of an error read from a source row; empty when
// it has no line.
QString placeOf(const OV_ImportError &error)
{
    if (error.lineNumber() <= 0)
        return QString();
    QString place = tr("line %1").arg(error.lineNumber());
    if (error.columnNumber() > 0)
        place += tr(", column %1").arg(error.columnNumber());
    return error.fileName().isEmpty() ? place : error.fileName() + QStringLiteral(", ") + place;
}

// Errors and warnings of the run, the first maxErrorLines of them; only
// the errors count.
void reportErrors(OV_CmdController &controller, const QList<OV_ImportError> &errors, int count)
{
    // printed counts errors and warnings against the limit, written only the errors: 60 warnings
    // followed by 70 errors give 100 lines, 40 of them errors.
    int printed = 0;
    int written = 0;
    for (const OV_ImportError &error : errors) {
        if (printed++ >= maxErrorLines)
            break;
        const QString where = error.ean().isEmpty() ? error.fileName() : error.ean();
        QString text = where.isEmpty() ? error.message() : where + QStringLiteral(": ") + error.message();
        const QString place = placeOf(error);
        if (!place.isEmpty() && !error.message().contains(place))
            text += QStringLiteral(" (") + place + QLatin1Char(')');
        if (OV_ImportManager::isWarning(error)) {
            qInfo().noquote() << QStringLiteral("warning : ") + text;
            continue;
        }
        ++written;
        controller.jobError(text);
    }
    // The total follows when count exceeds the error lines written: 150 errors give 100 lines and
    // then "150 errors in all", 5 errors just their 5 lines. A count of 0, as runThreaded()
    // passes, gives no total.
    if (count > written)
        controller.jobError(tr("%1 errors in all").arg(count));
    else if (count > 0 && errors.isEmpty())
        controller.jobError(tr("%1 errors in all").arg(count));
}

void prepare(OV_CmdController &controller, OV_ImportCSVWorkerThread &runner)
{
    const OV_CmdJob &job = controller.job();
    runner.setClientId(controller.dbController()->clientId());
    runner.setLogFolder(job.logDirectory);
    runner.setPath(job.sourceDirectory);
    runner.setOptionFlag(job.duplicatesReport);
    runner.setPoolId(poolId(controller));
    QObject::connect(&runner, &OV_ImportJobRunner::jobError, &controller,
                     [&controller](const QUuid &, const OV_Error &error) { controller.ovError(error); });
    qInfo().noquote() << tr("Duplicates Report: %1").arg(job.duplicatesReport ? 1 : 0);
}

// The job's log lines (a group-map row's warnings among them) and, per
// row, its item counts.
void printStatistics(const OV_WorkerInfo &info)
{
    // Static, so the numbering runs on through the whole process instead of starting at 1 for each
    // call.
    static int logLines = 0;
    if (info.type() == OV_WorkerInfo::LogText && !info.text().isEmpty())
        qInfo().noquote() << QStringLiteral("%1: %2").arg(++logLines).arg(info.text());
    // arg() fills the lowest-numbered marker left, so value2(), given last, lands in %4 at the
    // start of the text: 3 new, 2 changed, 1 error and a value2 of 10 begin with "10 items
    // processed --   3 new items".
    if (info.type() == 18)
        qInfo().noquote() << QStringLiteral("%4 items processed --   %1 new items, %2 changed Items, %3 errors ")
                                 .arg(info.newItems())
                                 .arg(info.changedItems())
                                 .arg(info.errorCount())
                                 .arg(info.value2());
}

// Does the whole import on the calling thread: the worker's errors are read right after
// runEntries() returns, where runThreaded() gets them by signal.
void runHere(OV_CmdController &controller)
{
    qInfo().noquote() << "Import...";
    const QUuid profileId = findProfile(controller);
    if (profileId.isNull()) {
        controller.finish(OV_CmdExitCode::NotFound);
        return;
    }
    OV_ImportCSVWorkerThread runner;
    runner.setDbConnection(controller.dbController()->connection());
    prepare(controller, runner);
    QObject::connect(&runner, &OV_ImportJobRunner::progressInfo, &controller,
                     [](const QUuid &, const OV_WorkerInfo &info) { printStatistics(info); });
    QList<OV_ImportCsvEntry> rows = runner.rowsForProfile(profileId);
    qInfo().noquote() << QStringLiteral("import %1  entries").arg(rows.size());
    OV_ImportCSVWorker *worker = runner.directWorker();
    // A run starts with its cancel cleared: a cancel asked for before is
    // given again at the run's first progress.
    bool cancelled = false;
    QObject::connect(&runner, &OV_ImportJobRunner::progressInfo, &controller,
                     [&controller, worker, &cancelled](const QUuid &, const OV_WorkerInfo &info) {
                         if (info.type() == cancelledInfo)
                             cancelled = true;
                         else if (controller.cancelRequested())
                             worker->cancel();
                     });
    // The hook keeps the raw worker pointer that the local runner handed out, so it is cleared
    // below before the runner goes out of scope. A cancel that came before the hook was set is
    // caught by the cancelRequested() test, which skips the run.
    controller.setCancelHook([worker] { worker->cancel(); });
    if (!controller.cancelRequested())
        worker->runEntries(rows);
    else
        cancelled = true;
    controller.setCancelHook(nullptr);
    if (cancelled) {
        controller.jobCancelled();
        controller.finish(OV_CmdExitCode::RanWithErrors);
        return;
    }
    reportErrors(controller, worker->runErrors(), worker->jobErrorCount());
    // Ran is passed even after errors; those have reached the controller through jobError().
    controller.finish(OV_CmdExitCode::Ran);
}

// Starts the job and returns; from then on the progressInfo handler drives it: type 19 brings the
// loaded rows and starts their import, type 20 brings errors, and type 9 ends the run through
// end().
void runThreaded(OV_CmdController &controller)
{
    qInfo().noquote() << "Import Thread...";
    const QUuid profileId = findProfile(controller);
    if (profileId.isNull()) {
        controller.finish(OV_CmdExitCode::NotFound);
        return;
    }
    // Owned by the controller: it lives until the run has ended.
    auto *runner = new OV_ImportCSVWorkerThread(&controller);
    runner->setDbConnection(controller.dbController()->connection());
    prepare(controller, *runner);
    // Shared pointers, because the handler's copies outlive this function. loadJob stays null
    // until loadProfile() returns its id, and the handler only counts statistics for infos with
    // another id.
    auto loadJob = std::make_shared<QUuid>();
    auto cancelled = std::make_shared<bool>(false);
    // The hook goes first, as it holds the raw runner pointer; then the runner is stopped, and
    // only after that is the run finished.
    const auto end = [&controller, runner, cancelled] {
        controller.setCancelHook(nullptr);
        runner->stop();
        if (*cancelled) {
            controller.jobCancelled();
            controller.finish(OV_CmdExitCode::RanWithErrors);
        } else {
            controller.finish(OV_CmdExitCode::Ran);
        }
    };
    QObject::connect(runner, &OV_ImportJobRunner::progressInfo, &controller,
                     [&controller, runner, loadJob, cancelled, end](const QUuid &jobId, const OV_WorkerInfo &info) {
                         printStatistics(info);
                         if (jobId != *loadJob)
                             return;
                         // A run starts with its cancel cleared: a cancel
                         // asked for before is given again.
                         if (info.type() == cancelledInfo)
                             *cancelled = true;
                         else if (controller.cancelRequested() && info.type() != 9)
                             runner->cancel();
                         // A cancel pending when the rows arrive ends the run before an entry is
                         // imported. Otherwise the import goes on under the same job id, the one
                         // this handler filters on.
                         if (info.type() == 19) {
                             if (controller.cancelRequested()) {
                                 *cancelled = true;
                                 end();
                                 return;
                             }
                             qInfo().noquote() << QStringLiteral("import %1  entries").arg(info.entries().size());
                             runner->importEntries(jobId, info.entries());
                         } else if (info.type() == 20) {
                             reportErrors(controller, info.errors(), 0);
                         } else if (info.type() == 9) {
                             // The bare total is reported only if no job error was counted before,
                             // so a failed run still gets at least one.
                             if (!*cancelled && info.jobErrors() > 0 && !controller.hadJobErrors())
                                 controller.jobError(tr("%1 errors in all").arg(info.jobErrors()));
                             // A run with errors did not finish its work.
                             qInfo().noquote() << (*cancelled                  ? "import profile stopped ! "
                                                   : controller.hadJobErrors() ? "import profile failed ! "
                                                                               : "import profile finished ! ");
                             end();
                         }
                     });
    // Set before loadProfile(), so that a cancel during loading already reaches the runner.
    controller.setCancelHook([runner] { runner->cancel(); });
    *loadJob = runner->loadProfile(profileId);
    // A null id means that no job started, so no type 9 info can be counted on to call end(); its
    // steps are done here instead.
    if (loadJob->isNull()) {
        controller.setCancelHook(nullptr);
        controller.jobError(tr("the import thread did not start"));
        runner->stop();
        controller.finish(OV_CmdExitCode::RanWithErrors);
    }
}

} // namespace cmdimport
} // namespace

void registerImportAction()
{
    OV_CmdAction action;
    action.word = QStringLiteral("import");
    // Each entry is the first name of an option in OV_CmdLine, which compares just that one;
    // listing it here keeps the option visible in the help.
    action.options = {QStringLiteral("s"), QStringLiteral("l"), QStringLiteral("t"), QStringLiteral("report")};
    action.check = cmdimport::checkArguments;
    action.cancellable = true;
    action.start = [](OV_CmdController &controller) {
        if (controller.job().threaded)
            cmdimport::runThreaded(controller);
        else
            cmdimport::runHere(controller);
    };
    OV_CmdActions::add(action);
}
