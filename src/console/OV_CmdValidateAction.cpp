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
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "validation/OV_ValidationStore.h"
#include "validation/OV_ValidationWorker.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>

namespace {
namespace cmdvalidate {

QString tr(const char *text)
{
    return QCoreApplication::translate("OV_CmdController", text);
}

QString checkArguments(OV_CmdJob &job)
{
    if (job.logDirectory.isEmpty())
        return QStringLiteral("!! ERROR: Validation log directory not defined: ");
    if (!QDir().mkpath(job.logDirectory)) {
        QString line;
        QDebug(&line) << "can not make path : " << job.logDirectory;
        return line.trimmed();
    }
    if (job.assortmentShortCode.isEmpty())
        return QStringLiteral("!! m_assortment short code  not defined !! ");
    return QString();
}

int run(OV_CmdController &controller)
{
    const OV_CmdJob &job = controller.job();
    const Orvelo_DB_Connection &connection = controller.dbController()->connection();

    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(connection);
    const QList<Orvelo_Assortment> found =
        assortments.select({job.assortmentShortCode}, Orvelo_Assortment_Db_Object::ByHerstellerKuerzel);
    if (found.isEmpty()) {
        if (!assortments.lastError().isEmpty())
            controller.jobError(assortments.lastError());
        qInfo() << tr("Assortment not found : ") << job.assortmentShortCode;
        return OV_CmdExitCode::NotFound;
    }

    OV_ValidationStore store(connection);
    QUuid profileId;
    for (const OV_ValidationProfileEntry &profile : store.profiles()) {
        if (profile.name() == job.profileName) {
            profileId = profile.id();
            break;
        }
    }
    if (profileId.isNull()) {
        if (!store.lastError().isEmpty())
            controller.jobError(store.lastError());
        qInfo() << tr("Profile (") << job.profileName << tr(") not found!");
        return OV_CmdExitCode::NotFound;
    }

    OV_ValidationWorker worker;
    QObject::connect(&worker, &OV_ValidationWorker::error, &controller, &OV_CmdController::ovError);
    worker.setDbConnection(connection);
    const QList<OV_ValidationError> findings = worker.loadAssortmentArticles(found.first().id(), profileId);

    const QString fileName = OV_CmdValidationReport::singleFileName(job.assortmentShortCode, job.profileName,
                                                                    QDateTime::currentDateTime());
    QString path;
    QString error;
    if (!OV_CmdValidationReport::write(job.logDirectory, QString(), fileName, findings, &path, &error)) {
        controller.jobError(error);
        QString line;
        QDebug(&line).nospace() << "Could not write the collective errors to path \"" << qUtf8Printable(job.logDirectory)
                                << "\"!";
        qInfo().noquote() << line;
        return OV_CmdExitCode::RanWithErrors;
    }
    qInfo() << findings.size() << " errors found";
    qInfo() << "file written : " << (path.isEmpty() ? job.logDirectory : path);
    return OV_CmdExitCode::Ran;
}

} // namespace cmdvalidate
} // namespace

void registerValidateAction()
{
    OV_CmdAction action;
    action.word = QStringLiteral("validate");
    action.check = cmdvalidate::checkArguments;
    action.start = [](OV_CmdController &controller) { controller.finish(cmdvalidate::run(controller)); };
    OV_CmdActions::add(action);
}
