#include "console/OV_CmdMain.h"

#include "console/OV_CmdActions.h"
#include "console/OV_CmdController.h"
#include "console/OV_CmdInterrupt.h"
#include "console/OV_CmdLine.h"
#include "core/OV_Version.h"
#include "core/items/OV_Error.h"
#include "core/shell/OV_ServerEnvironment.h"
#include "db/profiles/OV_ProfileStore.h"
#include "import/partner/CorvanaXMLImport.h"
#include "startup/Initialize.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaType>

#include <cstdio>

namespace {
namespace cmdmain {

const char *const copyrightLine = "Copyright (C) 2026 ORVNetwork";

void writeOutput(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace cmdmain
} // namespace

int cmdMain(int argc, char *argv[])
{
    qRegisterMetaType<OV_Error>("OV_Error");
    QCoreApplication app(argc, argv);
    // The desktop program's names: the same settings store and the same
    // embedded default database.
    QCoreApplication::setOrganizationName(QStringLiteral("ORVNetwork"));
    QCoreApplication::setApplicationName(QStringLiteral("Itemvault"));
    Itemvault::initialize();
    OV_CmdActions::registerProgramActions();
    // "iv.json" switches the partner import on; its problems go to stderr.
    CorvanaXMLImport::discoverMapping();

    qInfo() << QStringLiteral("OrvItemvaultCmd %1 - %2")
                   .arg(OV_Version::program, QString::fromLatin1(cmdmain::copyrightLine));

    const OV_CmdLine::Result line = OV_CmdLine::parse(QCoreApplication::arguments(), OV_ProfileStore::profileNames());
    for (const QString &message : line.messages)
        qInfo().noquote() << message;
    if (!line.output.isEmpty())
        cmdmain::writeOutput(line.output);
    if (!line.run)
        return line.exitCode;
    OV_ServerEnvironment::instance().setEnvironment(line.environment);

    OV_CmdController controller;
    if (line.job.debugMode) {
        qInfo() << "-----------------------------------------------------";
        qInfo() << "--------------- Running in debug mode ---------------";
        qInfo() << "-----------------------------------------------------";
    }
    controller.setJob(line.job);
    // SIGINT and SIGTERM cancel the job; a second one, or one during an
    // action that cannot be cancelled, ends the program at once.
    OV_CmdInterrupt interrupt([&controller](int signalNumber) {
        if (!controller.requestCancel())
            OV_CmdInterrupt::endWithDefault(signalNumber);
    });
    if (!interrupt.isInstalled())
        qInfo() << "SIGINT and SIGTERM end the program at once: their handlers could not be installed.";
    controller.start();
    if (!controller.isFinished())
        QCoreApplication::exec();
    return controller.exitCode();
}
