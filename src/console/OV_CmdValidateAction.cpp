// "validate": one assortment, chosen by its manufacturer short code, through
// one validation profile, chosen by its name; the findings go into a report
// in the log directory.

#include "console/OV_CmdActions.h"
#include "console/OV_CmdController.h"
#include "console/OV_CmdExitCode.h"
#include "console/OV_CmdProgramActions.h"
#include "console/OV_CmdValidationReport.h"
#include "core/items/Orvelo_Assortment.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_ImportWorker.h"
#include "validation/OV_ValidationStore.h"
#include "validation/OV_ValidationWorker.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QMap>
#include <QThread>

namespace {
namespace cmdvalidate {

// Looks the text up in the context "OV_CmdController", so translations of these messages have to
// be stored under that name.
QString tr(const char *text)
{
    return QCoreApplication::translate("OV_CmdController", text);
}

// The result is the message to show; an empty string means that the job can run. The log directory
// is created here, before the short code is tested, so a run refused for a missing short code can
// still leave a new directory behind.
QString checkArguments(OV_CmdJob &job)
{
    if (job.logDirectory.isEmpty())
        return QStringLiteral("!! ERROR: Validation log directory not defined: ");
    if (!QDir().mkpath(job.logDirectory)) {
        // The temporary QDebug writes into line and is gone at the end of its statement, so the
        // text is complete when it is returned. QDebug puts the path in quotes and adds a space
        // after it, which trimmed() takes off.
        QString line;
        QDebug(&line) << "can not make path : " << job.logDirectory;
        return line.trimmed();
    }
    if (job.assortmentShortCode.isEmpty())
        return QStringLiteral("!! m_assortment short code  not defined !! ");
    return QString();
}

// The findings by product owner ("<e-mail>;<name>") of their articles.
QMap<QString, QList<OV_ValidationError>> byOwner(OV_CmdController &controller, const QUuid &assortmentId,
                                                 const QList<OV_ValidationError> &findings)
{
    Orvelo_Artikel_Db_Object articles;
    articles.setConnection(controller.dbController()->connection());
    // Maps article id to owner key. An article with neither value gets the key ";", the same key
    // that findings without a known article get below, so both kinds share one group and one
    // report folder.
    QHash<QUuid, QString> owners;
    for (const Orvelo_Artikel &a : articles.select({assortmentId}, Orvelo_Artikel_Db_Object::WhereAssortment))
        owners.insert(a.id(), a.value(QStringLiteral("PRODUCTOWNEREMAIL")).toString() + QLatin1Char(';')
                                  + a.value(QStringLiteral("PRODUCTOWNERNAME")).toString());
    // A failed query is reported, but the grouping goes on: findings whose article was not read
    // fall into the ";" group instead of being lost.
    if (!articles.lastError().isEmpty())
        controller.jobError(articles.lastError());
    // QMap sorts by key, so the owner reports are written in the order of their keys; within a
    // group the findings keep their order.
    QMap<QString, QList<OV_ValidationError>> groups;
    for (const OV_ValidationError &f : findings)
        groups[owners.value(f.articleId(), QStringLiteral(";"))].append(f);
    return groups;
}

// Writes one report; false after writing why.
bool writeReport(OV_CmdController &controller, const QString &folder, const QString &fileName,
                 const QList<OV_ValidationError> &findings)
{
    const OV_CmdJob &job = controller.job();
    const OV_Result<QString> written = OV_CmdValidationReport::write(job.logDirectory, folder, fileName, findings);
    if (!written) {
        controller.jobError(written.errorMessage());
        const QString where = folder.isEmpty() ? job.logDirectory : job.logDirectory + QLatin1Char('/') + folder;
        qInfo().noquote() << QStringLiteral("Could not write the collective errors to path \"%1\"!").arg(where);
        return false;
    }
    qInfo() << findings.size() << " errors found";
    const QString &path = written.value();
    // An empty path is a success without a file: write() returns it for an empty list, so this
    // case still counts as written.
    if (path.isEmpty())
        qInfo() << "no report written: nothing found";
    else
        qInfo() << "file written : " << path;
    return true;
}

// Resolves the short code and the profile name to ids, lets the worker validate on this thread's
// call, then writes the reports. The result is the exit code for finish(); each early return has
// already told the user why.
int run(OV_CmdController &controller)
{
    const OV_CmdJob &job = controller.job();
    const Orvelo_DB_Connection &connection = controller.dbController()->connection();

    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(connection);
    const QList<Orvelo_Assortment> found =
        assortments.select({job.assortmentShortCode}, Orvelo_Assortment_Db_Object::ByHerstellerKuerzel);
    // An empty list means either no match or a failed query. lastError() tells them apart for the
    // message, but the exit code is NotFound for both.
    if (found.isEmpty()) {
        if (!assortments.lastError().isEmpty())
            controller.jobError(assortments.lastError());
        qInfo() << tr("Assortment not found : ") << job.assortmentShortCode;
        return OV_CmdExitCode::NotFound;
    }

    OV_ValidationStore store(connection);
    const OV_Result<QList<OV_ValidationProfileEntry>> profiles = store.profiles();
    QUuid profileId;
    QString profileEmail;
    // value_or() turns a failed read into an empty list, so the loop is skipped and the null
    // profileId below covers both a failed read and an unknown name. The comparison is exact,
    // including case, and the first profile of that name wins.
    for (const OV_ValidationProfileEntry &profile : profiles.value_or(QList<OV_ValidationProfileEntry>())) {
        if (profile.name() == job.profileName) {
            profileId = profile.id();
            profileEmail = profile.email();
            break;
        }
    }
    if (profileId.isNull()) {
        if (!profiles)
            controller.jobError(profiles.errorMessage());
        qInfo() << tr("Profile (") << job.profileName << tr(") not found!");
        return OV_CmdExitCode::NotFound;
    }

    OV_ValidationWorker worker;
    QObject::connect(&worker, &OV_ValidationWorker::error, &controller, &OV_CmdController::ovError);
    worker.setDbConnection(connection);
    worker.setWorkerCount(QThread::idealThreadCount());
    // canceled() is the worker's one thread-safe call.
    controller.setCancelHook([&worker] { worker.canceled(); });
    // Only the first assortment found for the short code is validated; byOwner() below has to be
    // given the same id, or the articles of the findings would not be found.
    const QList<OV_ValidationError> findings = worker.loadAssortmentArticles(found.first().id(), profileId);
    controller.setCancelHook(nullptr);
    // A cancelled run writes no report.
    if (worker.isCancelled()) {
        // Tested before any file name is made, because the findings of a cancelled run may cover
        // just a part of the articles.
        controller.jobCancelled();
        return OV_CmdExitCode::RanWithErrors;
    }

    // The time is taken once, so the collective report and the owner reports of one run carry the
    // same moment in their names.
    const QDateTime now = QDateTime::currentDateTime();
    const QString fileName = OV_CmdValidationReport::singleFileName(job.assortmentShortCode, job.profileName, now);
    // Without the partner import there is one report, placed directly in the log directory: the
    // empty folder name selects it.
    if (!OV_ImportWorker::partnerImportEnabled())
        return writeReport(controller, QString(), fileName, findings) ? OV_CmdExitCode::Ran : OV_CmdExitCode::RanWithErrors;

    // Partner mode: a collective report, then one report per product owner.
    if (!writeReport(controller, OV_CmdValidationReport::collectiveFolderName(profileEmail), fileName, findings))
        return OV_CmdExitCode::RanWithErrors;
    const QString ownerFile = OV_CmdValidationReport::ownerFileName(job.assortmentShortCode, job.profileName, now);
    // Without findings there are no groups, so the loop writes nothing and the run ends as Ran.
    const QMap<QString, QList<OV_ValidationError>> groups = byOwner(controller, found.first().id(), findings);
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        // The first report that fails ends the run; the collective report and the owner reports
        // written before it stay on disk.
        if (!writeReport(controller, OV_CmdValidationReport::ownerFolderName(it.key()), ownerFile, it.value()))
            return OV_CmdExitCode::RanWithErrors;
    }
    return OV_CmdExitCode::Ran;
}

} // namespace cmdvalidate
} // namespace

// The start function runs the whole validation before it returns and passes its exit code to
// finish(), so the action needs no event loop of its own to complete. The check function is stored
// beside it and works on the job alone, without a controller.
void registerValidateAction()
{
    OV_CmdAction action;
    action.word = QStringLiteral("validate");
    action.options = {QStringLiteral("l"), QStringLiteral("asc")};
    action.check = cmdvalidate::checkArguments;
    action.cancellable = true;
    action.start = [](OV_CmdController &controller) { controller.finish(cmdvalidate::run(controller)); };
    OV_CmdActions::add(action);
}
