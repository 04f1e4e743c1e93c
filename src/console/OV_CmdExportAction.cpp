// "exportXML": runs one export profile, chosen by its name, through the
// export-profile controller's worker thread. An unknown profile ends the
// run with -100, a schema that cannot be loaded with -300; errors of the
// export end it with 2.

#include "console/OV_CmdActions.h"
#include "console/OV_CmdController.h"
#include "console/OV_CmdExitCode.h"
#include "console/OV_CmdExportMedia.h"
#include "console/OV_CmdProgramActions.h"
#include "core/items/OV_UuidValue.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_ExportProfiles_DB_Object.h"
#include "export/OV_ExportProfileController.h"
#include "export/OV_ExportProfileWorker.h"
#include "xml/Xsd_Info.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QThread>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
namespace cmdexport {

QString tr(const char *text)
{
    return QCoreApplication::translate("OV_CmdController", text);
}

// The schema the export writes against.
QString schemaPath()
{
    return QStringLiteral(":/files/OrveloSchema.xsd");
}

// The export's threads (the worker, its page readers, the publication)
// each took a heap arena of their own, and what they freed stayed with the
// process, more of it the larger the assortment: the threads share a few.
void shareHeapArenas()
{
#ifdef __GLIBC__
    if (mallopt(M_ARENA_MAX, 4) != 1)
        qWarning().noquote() << QStringLiteral("the heap's arenas could not be limited");
#endif
}

void start(OV_CmdController &controller)
{
    const OV_CmdJob &job = controller.job();
    const Orvelo_DB_Connection &connection = controller.dbController()->connection();
    OV_ExportProfiles_DB_Object profiles;
    profiles.setConnection(connection);
    const QList<OrveloItem> found = profiles.select({job.profileName}, OV_ExportProfiles_DB_Object::WhereByName);
    if (found.isEmpty()) {
        if (!profiles.lastError().isEmpty())
            controller.jobError(profiles.lastError());
        qInfo().noquote() << tr("profile %1 not found").arg(job.profileName);
        qInfo().noquote() << tr("available profiles : ");
        for (const OrveloItem &profile : profiles.select(QVariantList(), -1))
            qInfo().noquote() << profile.value(int(OV_ExportProfiles_DB_Object::FieldName)).toString();
        controller.finish(OV_CmdExitCode::NotFound);
        return;
    }
    const QUuid profileId = OV_UuidValue::read(found.first().value(int(OV_ExportProfiles_DB_Object::FieldId)));
    for (const QString &error : prepareExportMedia(connection, controller.dbController()->clientId(), profileId))
        controller.jobError(error);

    Xsd_Info schema;
    if (!schema.loadFile(schemaPath())) {
        qInfo().noquote() << QStringLiteral("can not load xml schema ...");
        controller.finish(OV_CmdExitCode::SchemaNotLoadable);
        return;
    }

    shareHeapArenas();
    QPointer<OV_ExportProfileController> exporter = new OV_ExportProfileController(&controller);
    exporter->setXsdInfo(schema);
    exporter->setDbConnection(connection);
    OV_CmdController *cmd = &controller;
    QObject::connect(exporter, &OV_ExportProfileController::jobFinished, cmd, [cmd, exporter](const QUuid &jobId) {
        cmd->setCancelHook(nullptr);
        // A cancelled export leaves no file and commits nothing; its one
        // error is the cancel itself.
        const bool cancelled = exporter->wasCancelled(jobId);
        if (cancelled)
            cmd->jobCancelled();
        for (const QString &warning : exporter->jobWarnings(jobId))
            qInfo().noquote() << QStringLiteral("warning : ") + OV_Error::oneLine(warning, 1000);
        bool failed = false;
        for (const OV_Error &error : exporter->jobErrors(jobId)) {
            if (!cancelled || error.message() != OV_ExportProfileWorker::cancelledText()) {
                cmd->jobError(error.message());
                failed = true;
            }
        }
        // A run with errors did not finish its work.
        qInfo().noquote() << (cancelled ? QStringLiteral("export profile stopped ! ")
                              : failed  ? QStringLiteral("export profile failed ! ")
                                        : QStringLiteral("export profile finished ! "));
        // The thread stops before the run ends.
        QTimer::singleShot(0, cmd, [cmd, exporter] {
            delete exporter.data();
            cmd->finish(OV_CmdExitCode::Ran);
        });
    });
    const QUuid jobId = exporter->startExport(profileId);
    if (jobId.isNull()) {
        controller.jobError(tr("the export could not be started"));
        delete exporter.data();
        controller.finish(OV_CmdExitCode::RanWithErrors);
        return;
    }
    // Called from the signal watcher, the cancel goes to the exporter's
    // thread; on that thread it is made at once.
    OV_ExportProfileController *target = exporter.data();
    controller.setCancelHook([target, jobId] {
        if (QThread::currentThread() == target->thread())
            target->cancelJob(jobId);
        else
            QMetaObject::invokeMethod(target, [target, jobId] { target->cancelJob(jobId); }, Qt::QueuedConnection);
    });
}

} // namespace cmdexport
} // namespace

void registerExportAction()
{
    OV_CmdAction action;
    action.word = QStringLiteral("exportxml");
    action.helpWord = QStringLiteral("exportXML");
    action.cancellable = true;
    action.start = cmdexport::start;
    OV_CmdActions::add(action);
}
