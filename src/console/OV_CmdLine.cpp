/*
 * Turns the argument list into a Result: a filled OV_CmdJob to run, or the texts to print and an
 * exit code. parse() builds the help from the registered actions, declares the options, and then
 * settles in turn syntax errors, help, version, the positional arguments and last the action's own
 * check. The exit code starts as CommandLine, so an error return only adds its texts, and run is
 * set at the very end, once the tests have passed. Printing is left to the caller.
 */
#include "console/OV_CmdLine.h"

#include "console/OV_CmdActions.h"
#include "console/OV_CmdExitCode.h"
#include "core/OV_Version.h"
#include "core/shell/OV_ServerEnvironment.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDebug>

namespace {
namespace cmdline {

// These texts are looked up under the context "main", not the controller's; a text without a
// translation comes back unchanged.
QString tr(const char *text)
{
    return QCoreApplication::translate("main", text);
}

// A switch without a value. hidden only keeps it out of the help text; the parser still accepts
// it.
QCommandLineOption flag(const QStringList &names, const char *description, bool hidden = false)
{
    QCommandLineOption option(names, tr(description));
    if (hidden)
        option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

// An option that takes a value: parser.value() returns defaultValue when it is not given, so
// "prod" for env and an empty string for the log folder.
QCommandLineOption valued(const QStringList &names, const char *description, const char *valueName,
                          const QString &defaultValue = QString(), bool hidden = false)
{
    QCommandLineOption option(names, tr(description), tr(valueName), defaultValue);
    if (hidden)
        option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

// "\"import\", \"exportXML\" or \"validate\"": the registered words.
QString actionList(const QList<OV_CmdAction> &actions)
{
    QStringList words;
    for (const OV_CmdAction &action : actions)
        words << QLatin1Char('"') + action.helpWord + QLatin1Char('"');
    // One word is returned alone in its quotes, no word as an empty string; takeLast() below needs
    // a non-empty list.
    if (words.size() < 2)
        return words.join(QString());
    // takeLast() removes the word, so the join covers the others: two words give "import" or
    // "exportXML" with no comma.
    const QString last = words.takeLast();
    return words.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

QString actionDescription(const QList<OV_CmdAction> &actions)
{
    if (actions.isEmpty())
        return tr("no action is available");
    return tr("must be %1").arg(actionList(actions));
}

// "profileName", with the actions that take none named.
QString profileArgumentName(const QList<OV_CmdAction> &actions)
{
    QList<OV_CmdAction> without;
    for (const OV_CmdAction &action : actions) {
        if (!action.takesProfileName)
            without << action;
    }
    if (without.isEmpty())
        return QStringLiteral("profileName");
    // The list's quotes are removed: were validate the one action without a profile, the text
    // would read profileName (not for validate).
    return QStringLiteral("profileName (not for %1)").arg(actionList(without).remove(QLatin1Char('"')));
}

// An option of actions shows in the help only while one of them is
// registered; it is accepted either way.
void hideUnlessRead(QCommandLineOption &option, const QList<OV_CmdAction> &actions)
{
    // Only the first name given to the option is compared, such as "s" for the source folder; an
    // action that listed "source-directory" instead would not keep it visible.
    const QString name = option.names().first();
    for (const OV_CmdAction &action : actions) {
        if (action.options.contains(name))
            return;
    }
    option.setFlags(option.flags() | QCommandLineOption::HiddenFromHelp);
}

} // namespace cmdline
} // namespace

OV_CmdLine::Result OV_CmdLine::parse(const QStringList &arguments, const QStringList &storedProfiles)
{
    using cmdline::flag;
    using cmdline::valued;
    Result result;
    result.exitCode = OV_CmdExitCode::CommandLine;

    QCommandLineParser parser;
    parser.setApplicationDescription(cmdline::tr("Itemvault command line tool"));
    parser.addHelpOption();
    // The help and the lookup further down use what is registered by now, so functions such as
    // registerImportAction() have to run before parse().
    const QList<OV_CmdAction> actions = OV_CmdActions::all();
    // Positional arguments are declared for the help text only; the parser does not enforce their
    // number, which is why args is counted below.
    parser.addPositionalArgument(QStringLiteral("action"), cmdline::actionDescription(actions));
    parser.addPositionalArgument(cmdline::profileArgumentName(actions),
                                 cmdline::tr("name of the profile to be executed"));
    parser.addPositionalArgument(QStringLiteral("databaseProfile"),
                                 cmdline::tr("available profiles: %1.").arg(storedProfiles.join(QLatin1Char(','))));
    parser.addVersionOption();

    const QCommandLineOption env = valued({QStringLiteral("env"), QStringLiteral("environment")},
                                          "Specifies a certain deployment environment. Can be \"stage\" or "
                                          "\"prod\". Defaults to \"prod\".",
                                          "env_type", QStringLiteral("prod"));
    QCommandLineOption source = valued({QStringLiteral("s"), QStringLiteral("source-directory")},
                                             "Search csv files in <directory>.", "directory");
    QCommandLineOption log = valued({QStringLiteral("l"), QStringLiteral("log-directory")},
                                          "Define directory for log files.", "logdirectory");
    QCommandLineOption thread =
        flag({QStringLiteral("t"), QStringLiteral("thread")}, "Import/Export run in a separate thread.");
    const QCommandLineOption debug = flag({QStringLiteral("d"), QStringLiteral("debugMode")}, "Start in debug mode.", true);
    const QCommandLineOption central =
        flag({QStringLiteral("c"), QStringLiteral("centralMode")},
             "Start in central mode.\nNeeds a mail adress with --mail \"admin@example.com,Admin\"/"
             "\"office@example.com,Office\"");
    QCommandLineOption asc = valued({QStringLiteral("asc"), QStringLiteral("assortment-short-code ")},
                                          "short code (HerstellerKuerzel) of the assortment to validate", "asc");
    const QCommandLineOption smtp =
        valued({QStringLiteral("smtp"), QStringLiteral("Smtp server ")}, "Smtp server", "smtp", QString(), true);
    const QCommandLineOption mail = valued({QStringLiteral("mail"), QStringLiteral("eMail")},
                                           "eMail adress to send all the mails to", "mail");
    QCommandLineOption cpi = flag({QStringLiteral("cpi"), QStringLiteral("CreateOrveloImages")},
                                        "create Orvelo images from KMZ main images.");
    QCommandLineOption mainImageOnly =
        flag({QStringLiteral("mainimageonly"), QStringLiteral("main image only")}, "check only main images");
    QCommandLineOption downloadUrl = flag({QStringLiteral("downloadurl"), QStringLiteral("download filetype is url")},
                                                "download images when filetype is url");
    QCommandLineOption download = flag({QStringLiteral("download"), QStringLiteral("download filetype not url")},
                                             "download images when filetype not url");
    QCommandLineOption gs1 =
        flag({QStringLiteral("gs1"), QStringLiteral("CreateGS1ImageName")}, "create image name for GS1 image.");
    QCommandLineOption ndp = flag({QStringLiteral("ndp"), QStringLiteral("noDeletedProducts")},
                                        "to check media for only not deleted products");
    QCommandLineOption trsp = flag({QStringLiteral("trsp"), QStringLiteral("png Transparency")}, "to PNG transparency");
    QCommandLineOption report =
        flag({QStringLiteral("report"), QStringLiteral("CorvanaDuplicatesReport")},
             "create report for Corvana in case duplicates was found in products.");
    // Has to come before addOptions(), which stores copies: a flag changed later would not show in
    // the help. With import as the only action, s, l, t and report stay visible and the others in
    // this list are hidden.
    for (QCommandLineOption *option : {&source, &log, &thread, &asc, &cpi, &mainImageOnly, &downloadUrl, &download,
                                       &gs1, &ndp, &trsp, &report})
        cmdline::hideUnlessRead(*option, actions);
    parser.addOptions({env, source, log, thread, debug, central, asc, smtp, mail, cpi, mainImageOnly, downloadUrl,
                       download, gs1, ndp, trsp, report});

    // parse() only reports, while process() would print and exit by itself; that is why help and
    // version are handled by hand below. An unknown option or a missing value ends here, with the
    // error text but without the help.
    if (!parser.parse(arguments)) {
        result.messages << parser.errorText();
        return result;
    }
    // Tested before the positional arguments, so --help works without an action.
    if (parser.isSet(QStringLiteral("help"))) {
        result.exitCode = OV_CmdExitCode::Ran;
        result.output = parser.helpText();
        return result;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        result.exitCode = OV_CmdExitCode::Ran;
        // The program's name first, as before, then its version.
        result.output = QCoreApplication::applicationName() + QLatin1Char(' ') + OV_Version::program + QLatin1Char('\n');
        return result;
    }
    result.environment = OV_ServerEnvironment::fromConsoleOption(parser.value(env));

    // From here every error prints the help text after its message.
    auto fail = [&result, &parser](const QString &message) -> Result & {
        result.messages << message;
        result.output = parser.helpText();
        return result;
    };
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty() || args.first().isEmpty())
        return fail(QStringLiteral("!! ERROR: No action defined!"));
    // An unknown word takes a profile name; the controller refuses it once
    // the database is checked.
    const OV_CmdAction *action = OV_CmdActions::find(args.first());
    OV_CmdJob &job = result.job;
    job.action = args.first().toLower();
    if (action && !action->takesProfileName) {
        // Here the database profile is the second argument, as no profile name stands before it.
        if (args.size() < 2)
            return fail(QStringLiteral("!! ERROR: Not enough arguments!"));
        if (args.at(1).isEmpty())
            return fail(QStringLiteral("!! ERROR: No database set"));
        job.databaseProfile = args.at(1);
    } else {
        // Here the profile name is second and the database third: import spring main gives
        // profileName spring and databaseProfile main. Further arguments are ignored.
        if (args.size() < 3 || args.at(1).isEmpty())
            return fail(QStringLiteral("!! ERROR: Not enough arguments"));
        // The name must match a stored profile exactly, upper and lower case included.
        if (!storedProfiles.contains(args.at(2))) {
            QString text;
            QDebug(&text) << "!! ERROR: Database profile: " << args.at(2) << " not found";
            return fail(text.trimmed());
        }
        job.profileName = args.at(1);
        job.databaseProfile = args.at(2);
    }
    // The options are copied whichever action runs. Without -s or -l the folder is an empty
    // string, and the import's check then skips its test.
    job.debugMode = parser.isSet(debug);
    job.sourceDirectory = parser.value(source);
    job.logDirectory = parser.value(log);
    job.assortmentShortCode = parser.value(asc);
    job.threaded = parser.isSet(thread);
    job.duplicatesReport = parser.isSet(report);
    job.createImages = parser.isSet(cpi);
    job.createGS1ImageName = parser.isSet(gs1);
    job.noDeletedProducts = parser.isSet(ndp);
    job.mainImageOnly = parser.isSet(mainImageOnly);
    job.downloadUrl = parser.isSet(downloadUrl);
    job.downloadNotUrl = parser.isSet(download);
    job.pngTransparency = parser.isSet(trsp);
    // Runs last because it reads the filled job and may act on the disk: the import's check
    // creates the log folder, which a command line with an earlier error thus does not reach.
    if (action && action->check) {
        const QString problem = action->check(job);
        if (!problem.isEmpty())
            return fail(problem);
    }
    result.run = true;
    result.exitCode = OV_CmdExitCode::Ran;
    return result;
}
