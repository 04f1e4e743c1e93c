// "checkmedia": one media check of the current client on the main thread,
// with the flags of the command line; the second positional argument is
// the database profile. Exit code 0 with or without findings, 2 when rows
// or report files could not be written.

#include "console/OV_CmdActions.h"
#include "console/OV_CmdController.h"
#include "console/OV_CmdExitCode.h"
#include "console/OV_CmdProgramActions.h"
#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "media/OV_MediaCheck_Process.h"

#include <QDebug>

namespace {
namespace cmdcheckmedia {

OV_MediaCheckOptions options(const OV_CmdJob &job)
{
    OV_MediaCheckOptions options;
    options.path = OV_PathSettings::instance()->value(OV_PathSettings::MediaPath).toString();
    options.deletedArticles = job.noDeletedProducts;
    options.mainImageOnly = job.mainImageOnly;
    options.downloadUrl = job.downloadUrl;
    options.downloadNotUrl = job.downloadNotUrl;
    options.productImages = job.createImages;
    options.gs1Derivates = job.createGS1ImageName;
    options.pngTransparency = job.pngTransparency;
    return options;
}

int run(OV_CmdController &controller)
{
    ORV_Db_Controller *db = controller.dbController();
    OV_MediaCheck_Process process(db->connection(), db->clientId());
    OV_MediaCheckProcess_Result result;
    runMediaCheck(process, options(controller.job()), result, nullptr);
    for (const QString &error : std::as_const(result.writeErrors))
        controller.jobError(error);
    for (const QString &finding : std::as_const(result.wrongKindFiles))
        qInfo().noquote() << QStringLiteral("warning : ") + finding;
    return result.writeErrors.isEmpty() ? OV_CmdExitCode::Ran : OV_CmdExitCode::RanWithErrors;
}

} // namespace cmdcheckmedia
} // namespace

void registerCheckMediaAction()
{
    OV_CmdAction action;
    action.word = QStringLiteral("checkmedia");
    action.options = {QStringLiteral("ndp"),      QStringLiteral("mainimageonly"), QStringLiteral("downloadurl"),
                      QStringLiteral("download"), QStringLiteral("cpi"),           QStringLiteral("gs1"),
                      QStringLiteral("trsp")};
    action.takesProfileName = false;
    action.start = [](OV_CmdController &controller) { controller.finish(cmdcheckmedia::run(controller)); };
    OV_CmdActions::add(action);
}
