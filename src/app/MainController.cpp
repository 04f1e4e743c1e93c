/*
 * Holds the program's shared models and controllers and brings them onto a database. init reads
 * the local settings and starts a connection in the background; dbConnected then queues the
 * start-up steps, which runStartStep works off in short turns of the event loop. An attempt ends
 * in finishAttempt, which emits dbConnetedSignal once the flags are set. While m_starting is set,
 * startError holds back lock-wait errors, and refuseLockedStart turns them into one refusal. The
 * remaining methods fill single models, keep the settings and pass on messages.
 */
#include "app/MainController.h"

#include "articlelist/OV_ArticleLoaderWorker.h"
#include "articlelist/OV_ProductReferenceController.h"
#include "classsystem/OV_ClassSystemManager.h"
#include "classsystem/OV_ClassificationTextCreator.h"
#include "models/OV_ValueCompleter_Model.h"
#include "classsystem/OV_ClassificationAttribute_2.h"
#include "core/Uuid.h"
#include "gui/editor/uikit/OV_ImageLabel.h"
#include "gui/import/ImportErrorDialog.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/shell/OV_Logger.h"
#include "core/shell/OV_ServerEnvironment.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_ConfigManager.h"
#include "db/OV_LockWait.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TableObjectFactory.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_Country_Db_Object.h"
#include "db/tables/OV_FlagEntry_DB_Object.h"
#include "db/tables/OV_Language_Db_Object.h"
#include "db/tables/OV_UserDefinedViews_Db_Object.h"
#include "db/tables/OV_ValidationDefEntry_Db_Object.h"
#include "db/tables/OV_ValidationGroup_db_Object.h"
#include "db/tables/OV_ValidationProfileEntry_Db_Object.h"
#include "db/tables/OV_ValidationProfileToGroup_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "import/OV_ImportMappingController.h"
#include "xml/Xsd_Info.h"

#if __has_include("core/shell/OV_PathSettings.h")
#include "core/shell/OV_PathSettings.h"
// The path steps below are compiled in only with this header; otherwise reloadPaths has an empty
// body.
#define IV_HAVE_PATH_SETTINGS 1
#endif

#include <QBinaryJson>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSysInfo>
#include "publishing/ORVConnect.h"
#include "publishing/ORVInterface.h"
#include "publishing/ORVInterfacePlugin.h"
#include "core/OV_Version.h"
#include "publishing/Orvelo_Sync_Manager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include "users/OV_AccessRights.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTextCodec>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

namespace {

// These settings are stored under the name of the synchronisation application, not under the
// application name that mainApp sets.
const QString organisation = QStringLiteral("ORVNetwork");
const QString syncApplication = QStringLiteral("ORVSync");
const QString builtinValidationProfile = QStringLiteral(":/files/IV4_Prüfungen_DE.json");
const QString builtinProfileName = QStringLiteral("Prüfungen");

// The local settings of the synchronisation application, group "local".
std::unique_ptr<QSettings> localSettings()
{
    // QSettings cannot be copied, so it is handed out by pointer. The group stays open for the
    // object's lifetime: the key "syncDir" is stored as "local/syncDir".
    auto settings = std::make_unique<QSettings>(organisation, syncApplication);
    settings->beginGroup(QStringLiteral("local"));
    return settings;
}

// A missing key or a text that is no UUID gives a null id, without an error.
QUuid jsonUuid(const QJsonObject &object, const QString &key)
{
    return QUuid::fromString(object.value(key).toString());
}

// ---- validation profile documents ----

struct ProfileRows
{
    // The rows of one document, built in memory before anything is written.
    OrveloItem profile;
    QList<OrveloItem> groups;
    // Runs parallel to groups: the checks at index i belong to the group at index i.
    QList<QList<OrveloItem>> checksPerGroup;
    QList<OrveloItem> links;
};

OrveloItem checkRow(const QJsonObject &object)
{
    using C = OV_ValidationDefEntry_Db_Object;
    OrveloItem row;
    // An entry without a version gives a row that holds nothing but a null id; its other fields
    // are not read.
    if (!object.contains(QStringLiteral("version"))) {
        row.setValue(C::FieldId, QUuid());
        return row;
    }
    row.setValue(C::FieldId, jsonUuid(object, QStringLiteral("id")));
    row.setValue(C::FieldGroupId, jsonUuid(object, QStringLiteral("groupId")));
    row.setValue(C::FieldName, object.value(QStringLiteral("name")).toString());
    row.setValue(C::FieldDescription, object.value(QStringLiteral("description")).toString());
    // Rebuilt as a list of texts: an element that is not a string becomes an empty one.
    QJsonArray variables;
    for (const QJsonValue &v : object.value(QStringLiteral("variables")).toArray())
        variables.append(v.toString());
    QJsonObject config;
    // The version of this stored document, fixed at 1 and independent of the version of the
    // profile.
    config.insert(QStringLiteral("version"), 1);
    // The spelling of this key is the same in the file and in the stored document; a change on one
    // side only would lose the expression.
    config.insert(QStringLiteral("expresion"), object.value(QStringLiteral("expresion")).toString());
    config.insert(QStringLiteral("errorMessage"), object.value(QStringLiteral("errorMessage")).toString());
    config.insert(QStringLiteral("finalScript"), object.value(QStringLiteral("finalScript")).toString());
    config.insert(QStringLiteral("variables"), variables);
    row.setValue(C::FieldConfigData, QBinaryJson::toBinaryData(QJsonDocument(config)));
    return row;
}

// Turns the document into table rows without touching the database. Missing texts become empty and
// missing flags false, and a document without groups gives a profile row alone.
ProfileRows profileRows(const QJsonObject &root, int version)
{
    using P = OV_ValidationProfileEntry_Db_Object;
    using G = OV_ValidationGroup_db_Object;
    using L = OV_ValidationProfileToGroup_Db_Object;
    ProfileRows result;
    const QUuid profileId = jsonUuid(root, QStringLiteral("id"));
    OrveloItem &p = result.profile;
    p.setValue(P::FieldId, profileId);
    p.setValue(P::FieldName, root.value(QStringLiteral("name")).toString());
    p.setValue(P::FieldDescription, root.value(QStringLiteral("description")).toString());
    p.setValue(P::FieldEmail, root.value(QStringLiteral("email")).toString());
    p.setValue(P::FieldDomaine, root.value(QStringLiteral("domaine")).toString());
    p.setValue(P::FieldLogFilePath, root.value(QStringLiteral("logfilePath")).toString());
    p.setValue(P::FieldWithoutDeletedArticles, root.value(QStringLiteral("withoutdeletedarticles")).toBool());
    p.setValue(P::FieldMergePoolWithAssortmentData,
               root.value(QStringLiteral("mergePoolAndAssortmentData")).toBool());
    // Passed in as a number, because the file carries its version as text.
    p.setValue(P::FieldVersion, version);
    for (const QJsonValue &g : root.value(QStringLiteral("groups")).toArray()) {
        const QJsonObject group = g.toObject();
        OrveloItem groupRow;
        const QUuid groupId = jsonUuid(group, QStringLiteral("id"));
        groupRow.setValue(G::FieldId, groupId);
        groupRow.setValue(G::FieldName, group.value(QStringLiteral("name")).toString());
        groupRow.setValue(G::FieldDescription, group.value(QStringLiteral("description")).toString());
        result.groups.append(groupRow);
        QList<OrveloItem> checks;
        // A group without entries still appends an empty list below, which keeps the indexes of
        // groups and checksPerGroup in step.
        for (const QJsonValue &c : group.value(QStringLiteral("entries")).toArray())
            checks.append(checkRow(c.toObject()));
        result.checksPerGroup.append(checks);
        // One link per group ties it to the profile. It repeats the two ids and does not rely on
        // the order of the rows.
        OrveloItem link;
        link.setValue(L::FieldProfileId, profileId);
        link.setValue(L::FieldGroupId, groupId);
        result.links.append(link);
    }
    return result;
}

} // namespace

// The first call builds the controller in the calling thread. Its start timer fires in that
// thread, so the call belongs in the one that runs the event loop, after the application object
// exists.
MainController *MainController::instance()
{
    static MainController *controller = new MainController;
    return controller;
}

MainController::MainController(QObject *parent)
    : QObject(parent)
    , dbController(ORV_Db_Controller::instance())
    , m_flagEntriesModel(nullptr)
    , defaultViewDefinition(std::make_unique<OV_ViewDefinition>())
    , m_webClient(std::make_unique<ORVConnect>(ORVConnectSettings::load()))
{
    connect(m_webClient.get(), &ORVConnect::backendLoginResult, this, &MainController::backendLoginResult);
    // A zero timer: the events queued by a step (paints, timers) come
    // before the next step.
    m_startStepTimer.setSingleShot(true);
    m_startStepTimer.setInterval(0);
    connect(&m_startStepTimer, &QTimer::timeout, this, &MainController::runStartStep);
    OV_Logger::removeOldInternalLogs(90);
    // Queued, so an error raised while definitions load is delivered from the event loop and not
    // in the middle of the load.
    connect(OV_DataObjectManager::instance(), &OV_DataObjectManager::error, this, &MainController::error,
            Qt::QueuedConnection);
    // The editor's parameter values (e.g. the chosen text language) persist.
    connect(&m_ui, &ORVUi::saveUiState, this, [this] { m_ui.storeUiState(); });
    // The editor's picture labels load through this controller.
    OV_ImageLabel::setMediaController(&m_importMediaController);
    // Web pictures through the web client: its token only to its own host.
    m_importMediaController.setWebClient(
        [client = m_webClient.get()](const QString &url) { return client->getWithToken(url); });
    m_assortmentProxyModel.setSourceModel(&m_assortmentModel);
    m_publishAssortmentProxyModel.setSourceModel(&m_publishAssortmentModel);
    m_publishAssortmentProxyModel.sort(1, Qt::AscendingOrder);
    // The selection list has an extra row above the stored assortments. The methods that reset
    // this model insert the row again afterwards.
    m_selectAssortmentModel.insertRows(0, 1);
    m_selectAssortmentProxyModel.setSourceModel(&m_selectAssortmentModel);
    m_selectAssortmentProxyModel.sort(1, Qt::AscendingOrder);
    // A second proxy over the same source, so the expert search can filter and sort without
    // changing the other selection list.
    m_expertSearchAssortmentProxyModel.setSourceModel(&m_selectAssortmentModel);
    m_expertSearchAssortmentProxyModel.sort(1, Qt::AscendingOrder);
    m_dataDefinitionProxyModel.setSourceModel(&m_dataDefinitionModel);
    // The editors' data-type lists show this proxy.
    OV_DataDefinitionItemSortFilterProxyModel::setInstance(&m_dataDefinitionProxyModel);
    m_threadPool = QThreadPool::globalInstance();
    // The process-wide cache is this member, so the controller has to outlive its users.
    OV_ArticleCache::setProcessCache(&m_articleCache);
    m_articleListProxyModel.setSourceModel(&m_articleListModel);
    // Product references load again after every accepted connect.
    connect(this, &MainController::dbConnetedSignal, OV_ProductReferenceController::instance(),
            &OV_ProductReferenceController::dbConnected);
}

MainController::~MainController()
{
    // The shared cache and the proxy instance are reachable from outside this object. They are let
    // go here because the proxy is a member and its address is invalid after destruction.
    valueModelCache().clear();
    OV_DataDefinitionItemSortFilterProxyModel::setInstance(nullptr);
}

OV_ValueCompleterCache &MainController::valueModelCache()
{
    return OV_ValueCompleterCache::shared();
}

QUuid MainController::clientId() const
{
    return dbController->clientId();
}

bool MainController::calcDataStatus() const
{
    return dbController->calcDataStatus();
}

void MainController::init(const QString &connectionText)
{
    // The log lines are collected and written in one go at the end of init.
    QStringList lines{QStringLiteral("Starting initialization of MainController...")};

    QStringList codecs;
    for (const QByteArray &name : QTextCodec::availableCodecs())
        codecs.append(QString::fromLatin1(name));
    codecs.sort(Qt::CaseSensitive);
    // Qt may report a codec name more than once, and the model should show it once.
    codecs.removeDuplicates();
    m_codecModel.setStringList(codecs);

    m_articleListSortModel.setSourceModel(&m_articleListModel);

    // Unique connections let init run again for another database without each signal arriving
    // twice. Qt can only recognise duplicates for member functions, so a lambda would not do here.
    connect(dbController, &ORV_Db_Controller::error, this, &MainController::startError, Qt::UniqueConnection);
    connect(dbController, &ORV_Db_Controller::status, this, &MainController::setStatus, Qt::UniqueConnection);
    connect(dbController, &ORV_Db_Controller::dbConnected, this, &MainController::dbConnected,
            Qt::UniqueConnection);
    connect(dbController, &ORV_Db_Controller::startRefused, this, &MainController::refuseStart,
            Qt::UniqueConnection);
    lines << QStringLiteral("Loaded images");

    // Read before the connection starts, so that the pool order and the eclass languages are set
    // when the first articles load.
    loadSettings();
    lines << QStringLiteral("Loaded settings");

    // The list-row cache and its loader thread live from here on; the
    // loader takes the connection once it is up.
    if (!m_pArticleListItemCache) {
        m_pArticleListItemCache = new OV_ArticleListItemCache(this);
        OV_ArticleListItem::m_pArticleCache = m_pArticleListItemCache;
        m_pArticleListItemCache->loader();
    }

    if (connectionText.isEmpty()) {
        lines << QStringLiteral("Database connection string is empty, aborting");
    } else {
        lines << QStringLiteral("Database connection string is not empty, continuing")
              << QStringLiteral("Detecting SQL server type through connection string...");
        const OV_ConnectionText text = OV_ConnectionText::parse(connectionText);
        // An SQLite text without a file name means the default file. The resolved name is kept,
        // because reloadPaths compares it to notice a change of database.
        m_databaseName = text.form() == OV_ConnectionText::Sqlite && text.database().isEmpty()
            ? ORV_Db_Controller::defaultSqliteFile()
            : text.database();
        switch (text.form()) {
        case OV_ConnectionText::Odbc:
            lines << QStringLiteral("Detected SQL type: 'SQL Server'");
            break;
        case OV_ConnectionText::MySql:
            lines << QStringLiteral("Detected SQL type: 'qmysql'");
            break;
        case OV_ConnectionText::Sqlite:
            lines << QStringLiteral("Detected SQL type: 'sqlite'");
            break;
        // A text of unknown form starts no attempt, so this call brings no dbConnetedSignal.
        case OV_ConnectionText::Invalid:
            break;
        }
        // In the background: the splash shows and the event loop runs while
        // a server answers or another program's write lock is waited for.
        m_startRefusal.clear();
        if (text.form() != OV_ConnectionText::Invalid) {
            // The steps of an earlier attempt do not run on the new one.
            dropStartSteps();
            // Set before the call, so that a result that comes at once finds the attempt pending
            // and finishAttempt clears the flag last.
            m_connectionPending = true;
            dbController->connectInBackground(text);
        }
    }

    lines << QStringLiteral("Done initializing MainController");
    OV_Logger::writeInternalLines(OV_Logger::Startup, OV_Logger::MainController_Init, lines, true);
    OV_Logger::writeInternalLines(OV_Logger::Startup, OV_Logger::MainController_Init,
                                  {QStringLiteral("[====>  END MainController Init  <====]"),
                                   QStringLiteral("\n\n")},
                                  false);
}

// The common end of an attempt, successful or not. Both flags are cleared before the signal,
// because its receivers may ask for the state at once, as mainApp does when its wait loop ends.
void MainController::finishAttempt(bool ok)
{
    m_connectionPending = false;
    // Errors after the attempt are reported as they come.
    m_starting = false;
    Q_EMIT dbConnetedSignal(ok);
}

void MainController::dbConnected(bool ok)
{
    // A connect ends the steps of the one before.
    dropStartSteps();
    // Trees built from now on list the internal fields as well.
    OV_DataDefinitionRegistry::setShowInternalFields(true);
    // Set before the steps run, since some of them ask for it: flagEntriesModel reads its table
    // only while connected. A step that refuses the start sets it back to false.
    m_connected = ok;
    if (!ok) {
        finishAttempt(false);
        return;
    }
    // The attempt has been ended inside refuseCollation, so nothing may be queued after it.
    if (refuseCollation())
        return;
    m_startLockError.clear();
    // From here on startError holds lock-wait errors back; the text of an earlier attempt has been
    // dropped above.
    m_starting = true;
    // Steps in turns of a few milliseconds each; a step that ends the
    // attempt returns StepStop and the later ones do not run.
    m_startSteps = {
        [this]() -> StartStepResult {
            // The controllers get the connection first. Ending the turn here lets the splash
            // repaint before the database work begins.
            connectControllers();
            return StepEndTurn;
        },
        [this]() -> StartStepResult {
            // The built-in data definitions name the tables the schema run
            // creates; the configuration stored in the database is read once
            // its tables exist.
            if (!Orvelo_Artikel::initDataDefinitions())
                startError(-1, OV_DataObjectManager::instance()->lastError());
            return StepDone;
        },
        [this]() -> StartStepResult {
            // Only prepares the run; the next step does the work and returns StepAgain until
            // schemaUpgradeStep reports that nothing is left.
            dbController->beginSchemaUpgrade();
            return StepDone;
        },
        // One table of the schema run a turn.
        [this]() -> StartStepResult { return dbController->schemaUpgradeStep() ? StepAgain : StepDone; },
        [this]() -> StartStepResult {
            // The client comes first, as later steps select by its id. The stored definitions
            // follow and must be in place before the models are built from the definitions.
            dbController->loadCurrentClient();
            loadStoredDefinitions();
            m_importExportController.setDbConnection(dbController->connection());
            showDefinitionProblems();
            loadDataDefinitionModels();
            return StepDone;
        },
        [this]() -> StartStepResult {
            loadLanguages();
            // The order matters: a failed version check has already ended the attempt, and && then
            // skips refuseLockedStart, which could end it a second time.
            return checkDbVersion() && !refuseLockedStart() ? StepDone : StepStop;
        },
        [this]() -> StartStepResult {
            // The list's first page is asked for as soon as its inputs are
            // read (the views give its columns): its rows come while the
            // later steps run. Before the assortments: their list may start
            // a load at once.
            loadViews();
            if (m_pArticleListItemCache)
                m_pArticleListItemCache->setConnection(dbController->connection());
            m_articleListProxyModel.setConnection(dbController->connection());
            m_assortmentModel.dbObject = Orvelo_Assortment_Db_Object::instance();
            m_assortmentModel.updateWhereDefId = -1;
            updateAssortmentModel();
            // The pool id is known only now, after updateAssortmentModel has found or created the
            // pool.
            m_importCsvController.setPoolId(m_poolId);
            if (m_xmlImportController)
                m_xmlImportController->setPoolId(m_poolId);
            return StepDone;
        },
        [this]() -> StartStepResult {
            // The exchange schema the export profile jobs write by, read
            // once (after the list's first page is asked for).
            m_exportProfileController.setXsdInfo(Xsd_Info::current());
            return StepEndTurn;
        },
        [this]() -> StartStepResult {
            // Code lists, class systems and the valid-code table of the item
            // checks.
            OV_ClassSystemManager::instance()->setConnection(dbController->connection());
            // The result is not used: false can simply mean that the stored profile is as new as
            // the built-in one, and real failures show their own message.
            if (QFileInfo::exists(builtinValidationProfile))
                loadValidationProfile(builtinValidationProfile);
            return StepEndTurn;
        },
        [this]() -> StartStepResult {
            // The heartbeat host exists from here on (it only fixes its
            // plug-in folder).
            ORVInterface::instance();
            Q_EMIT readyToStartGetConfig(true);
            return StepEndTurn;
        },
        [this]() -> StartStepResult {
            loadDataDefItemTree();
            // Comes before the CSV set-up and the media path, which both read the paths loaded
            // here.
            reloadPaths();
            // The creator's dictionary caches belong to the client connected
            // before.
            m_classificationTextCreator.reset();
            setupCsvImport();
            updateMediaPath();
            return StepDone;
        },
        [this]() -> StartStepResult {
            if (!m_groupSystemModel.reload(true))
                startError(-1, m_groupSystemModel.lastError);
            loadCountries();
            flagEntriesModel();
            return StepDone;
        },
        [this]() -> StartStepResult {
            loadMappings();
            Q_EMIT assortmentLoaded();
            return StepDone;
        },
        [this]() -> StartStepResult {
            OV_ImportMappingController::instance()->dbConnected();
            updateFilter();
            ensurePublishingChannel();
            seedAccessScopes();
            // The second check catches lock errors from the steps since the first one. It is the
            // last chance to refuse, as the next step ends the holding back of errors.
            return refuseLockedStart() ? StepStop : StepDone;
        },
        [this]() -> StartStepResult {
            // Errors from the synchronisation set-up onwards are reported directly.
            m_starting = false;
            setupSyncManager();
            return StepEndTurn;
        },
        [this]() -> StartStepResult {
            if (m_connected)
                sendStartupEvent();
            finishAttempt(m_connected);
            // Comes after the signal, so its receivers have handled the new connection before a
            // synchronisation begins.
            startSyncWhenReady();
            return StepDone;
        },
    };
    queueStartStep();
}

void MainController::queueStartStep()
{
    // Starting a running single-shot timer restarts it, so at most one turn is waiting.
    m_startStepTimer.start();
}

void MainController::runStartStep()
{
    // Steps run until a turn's share of time is used, so hundreds of small
    // steps (a table each) do not cost a turn each.
    QElapsedTimer turn;
    turn.start();
    // Remembers which attempt this turn belongs to; dropStartSteps raises the counter, which makes
    // an outdated turn recognisable.
    const quint64 attempt = m_startAttempt;
    while (!m_startSteps.isEmpty()) {
        // Taken off the list and held here while it runs, so a step that clears the list does not
        // destroy the function being executed.
        const StartStep step = m_startSteps.takeFirst();
        const StartStepResult result = step();
        // A step may have begun another attempt (a connect from a nested
        // event loop): its steps are not touched.
        if (attempt != m_startAttempt)
            return;
        if (result == StepStop) {
            dropStartSteps();
            return;
        }
        // Goes back to the front, so later steps wait until it is done: a step with 120 tables
        // left runs 120 times, over as many turns as that takes, before the next one starts.
        if (result == StepAgain)
            m_startSteps.prepend(step);
        // The time is checked between steps only. A long step is not interrupted; it just ends the
        // turn when it returns.
        if (result == StepEndTurn || turn.elapsed() >= startTurnBudgetMs)
            break;
    }
    if (!m_startSteps.isEmpty())
        queueStartStep();
}

// Forgets the queued steps. Raising the counter matters when this is called from inside a step,
// since the turn around it then returns without touching the list again.
void MainController::dropStartSteps()
{
    ++m_startAttempt;
    m_startSteps.clear();
    m_startStepTimer.stop();
}

void MainController::cancelStart()
{
    // Acts only while steps are queued. A step is off the list while it runs, so a call during the
    // last one changes nothing.
    if (m_startSteps.isEmpty())
        return;
    // The steps go first: receivers of the signal below must not find the old ones still queued.
    dropStartSteps();
    m_connected = false;
    finishAttempt(false);
}

// A failure is reported like other start errors and does not stop the start by itself.
void MainController::seedAccessScopes()
{
    const OV_Result<> seeded = OV_AccessRights::seedScopes();
    if (!seeded)
        startError(-1, seeded.errorMessage());
}

void MainController::updateFilter()
{
    OV_ValidationGroup_db_Object *groups = OV_ValidationGroup_db_Object::instance();
    m_productFilterModel.setGroups(groups->select(QVariantList()), OV_ValidationGroup_db_Object::FieldId,
                                 OV_ValidationGroup_db_Object::FieldName);
}

void MainController::setupSyncManager()
{
    // The settings are read again, as they may have changed since the constructor loaded them.
    m_webClient->setSettings(ORVConnectSettings::load());
    // A new manager: it clones the connection it is given on first use.
    if (m_syncManager)
        m_syncManager->requestStop();
    // Replaces the manager of an earlier connection. Its signal connections end with it, so log
    // messages are not doubled.
    m_syncManager = std::make_unique<Orvelo_Sync_Manager>();
    m_syncManager->init(QStringLiteral(":/files/OrveloSchema.xsd"), true);
    // The manager gets a plain pointer; the web client stays owned by this controller and has to
    // outlive it.
    m_syncManager->setWebClient(m_webClient.get());
    connect(m_syncManager.get(), &Orvelo_Sync_Manager::syncLogMessage, this, &MainController::addLogMessage);
    connect(m_syncManager.get(), &Orvelo_Sync_Manager::error, this, &MainController::error);
    m_syncManager->setConnection(dbController->connection());
    m_syncManager->setClientId(clientId());
    const auto settings = localSettings();
    m_syncManager->setSyncDir(settings->value(QStringLiteral("syncDir")).toString());
    m_syncManager->setSyncDirTemplate(settings->value(QStringLiteral("syncDirTemplate")).toString());
    // Folders edited later (the synchronisation dialog) are kept for the
    // next start.
    connect(m_syncManager.get(), &Orvelo_Sync_Manager::syncFoldersChanged, this,
            [](const QString &dir, const QString &dirTemplate) {
                // Opened for each change and synced at once, so an edited folder is on disk even
                // if the program does not end normally.
                const auto store = localSettings();
                store->setValue(QStringLiteral("syncDir"), dir);
                store->setValue(QStringLiteral("syncDirTemplate"), dirTemplate);
                store->sync();
            });
}

// Called at the end of the start and after the backend login. Whichever comes second finds both
// conditions met and starts the synchronisation; the isRunning test keeps a repeated login from
// starting it twice.
void MainController::startSyncWhenReady()
{
    if (m_connected && m_loggedIn && m_autoSync && m_syncManager && !m_syncManager->isRunning())
        m_syncManager->startSync();
}

void MainController::startError(int id, const QString &text)
{
    if (m_starting && OV_LockWait::isLockWaitError(text)) {
        // Only the first text is kept. Later lock errors of the same start are dropped, because
        // refuseLockedStart reports them together as one refusal.
        if (m_startLockError.isEmpty())
            m_startLockError = text;
        return;
    }
    Q_EMIT error(id, text);
}

bool MainController::refuseLockedStart()
{
    if (m_startLockError.isEmpty())
        return false;
    // If there is no message for this error, the raw database text is shown instead, so a refusal
    // never has an empty text.
    const QString message = OV_LockWait::messageFor(m_startLockError);
    refuseStart(message.isEmpty() ? m_startLockError : message);
    return true;
}

void MainController::refuseStart(const QString &message)
{
    // Stored before finishAttempt emits its signal, as mainApp reads the refusal once its wait
    // loop has ended and would otherwise report a wrong login.
    m_startRefusal = message;
    m_connected = false;
    finishAttempt(false);
}

// Returns true if the attempt has been ended because of the collation. Drivers other than MySQL
// and ODBC are not checked, so an SQLite file passes.
bool MainController::refuseCollation()
{
    // Compared in lower case: Qt's name "QMYSQL" becomes "qmysql".
    const QString driver = dbController->connection().driverName().toLower();
    if (driver != QLatin1String("qmysql") && driver != QLatin1String("qodbc"))
        return false;
    if (ORV_Db_Controller::checkCollation(dbController->connection()))
        return false;
    QString text = dbController->errorText();
    // An error text of the database is put in front of the fixed one, separated by a comma;
    // without one the fixed text stands alone.
    if (!text.isEmpty())
        text += QStringLiteral(", ");
    text += QStringLiteral("DB Collation has to be UTF8_bin");
    Q_EMIT error(-1, text);
    m_connected = false;
    finishAttempt(false);
    return true;
}

void MainController::loadStoredDefinitions()
{
    OV_ConfigManager *config = OV_ConfigManager::instance();
    if (!config->loadOnConnect(QStringLiteral("OrvItemvault"))) {
        startError(-1, config->lastError());
        // Without the configuration the stored tables are not read either, and the start goes on
        // with the built-in definitions.
        return;
    }
    // A database without tables made at run time stores no such document:
    // nothing to add, and nothing to report (problems of an earlier connect
    // go as well).
    QList<OV_TableDef> tables;
    if (!config->loadSqlTables(tables))
        tables.clear();
    OV_DataObjectManager::instance()->addTableDefs(tables);
}

void MainController::showDefinitionProblems()
{
    const QStringList problems = OV_DataObjectManager::instance()->definitionProblems();
    if (problems.isEmpty())
        return;
    // The start goes on once the user has read them.
    ImportErrorDialog dialog;
    dialog.setMessages(problems);
    // The dialog runs its own event loop inside a start step, so other events, even another
    // connect, can arrive here. runStartStep checks its attempt counter after each step for this
    // reason.
    dialog.exec();
}

void MainController::sendStartupEvent()
{
    // An empty client table is allowed and gives an empty client id.
    const QList<Orvelo_Client> clients = Orvelo_Client_Db_Object::instance()->select(QVariantList());
    const QMap<QString, QString> properties{
        {QStringLiteral("start_system_os"), QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion()},
        {QStringLiteral("start_system_cpu_arch"), QSysInfo::currentCpuArchitecture()},
        {QStringLiteral("start_system_hostname"), QSysInfo::machineHostName()},
        {QStringLiteral("start_db_username"), m_dbUserName},
        {QStringLiteral("app_version"), OV_Version::program},
        {QStringLiteral("client_id"),
         clients.isEmpty() ? QString() : clients.first().value(Orvelo_Client::FieldClientId).toString()},
        {QStringLiteral("device_id"), QString::fromLatin1(QSysInfo::machineUniqueId())}};
    ORVInterface::instance()->sendEvent(0, QStringLiteral("STARTUP"), QStringLiteral("IV was started up, DB connection ok"),
                                        QStringLiteral("INFO"), QStringLiteral("8c85e272-4830-46b0-ec65-c730ae054b44"),
                                        properties);
}

// Compares the version stored with the first client. With a programDbVersion of 40, a stored 41
// ends the program, 40 passes without a write, and 39 is raised to 40. Returns false only after it
// has ended the attempt itself.
bool MainController::checkDbVersion()
{
    Orvelo_Client_Db_Object *clients = Orvelo_Client_Db_Object::instance();
    QList<Orvelo_Client> rows = clients->select(QVariantList());
    // Without a client there is no stored version to compare, so the start goes on.
    if (rows.isEmpty())
        return true;
    Orvelo_Client first = rows.first();
    // The web-service environment of the first client (the window's title
    // names a STAGE one); the default client has none, also after a
    // connection to another database.
    const bool defaultClient =
        first.value(Orvelo_Client::FieldClientId).toString() == ORV_Db_Controller::defaultClientCode();
    OV_ServerEnvironment::instance().setEnvironment(
        defaultClient ? int(OV_ServerEnvironment::Unknown)
                      : OV_ServerEnvironment::fromClientSetting(first.value(Orvelo_Client::FieldEnvironment).toString()));
    if (first.value(Orvelo_Client::FieldDbVersion).toInt() > programDbVersion) {
        setError(-1, QStringLiteral("\nYour DB is not compatible with the IV version!\n"
                                    "Please update the DB according to the manual!"));
        m_connected = false;
        // Set before finishAttempt, because mainApp asks for it as soon as the signal ends its
        // wait.
        m_quitRequested = true;
        QCoreApplication::quit();
        finishAttempt(false);
        return false;
    }
    // Written only when it changes: a start needs no write lock for it.
    if (first.value(Orvelo_Client::FieldDbVersion).toInt() == programDbVersion)
        return true;
    // Reached after the schema steps, so the number is raised only once they have run. A failed
    // update is reported and the start continues.
    first.setValue(Orvelo_Client::FieldDbVersion, programDbVersion);
    if (!clients->update(QList<Orvelo_Client>{first}))
        startError(-1, clients->lastError());
    return true;
}

void MainController::loadLanguages()
{
    OV_Language_Db_Object *table = OV_Language_Db_Object::instance();
    // Every column: the language boxes show the active languages by name.
    QList<KQ_Language> rows = table->allLanguages();
    if (rows.isEmpty()) {
        // An empty table is filled from the list that comes with the program. The models below get
        // these rows even if writing them fails.
        rows = KQ_LaguageListModel::loadLanguages();
        if (!table->insertOrUpdate(rows))
            startError(-1, table->lastError());
    }
    m_languageModel.setLanguages(rows);
    m_languageFilterModel.setSourceModel(&m_languageModel);
}

void MainController::loadViews()
{
    defaultViewDefinition->setName(QStringLiteral("default"));
    // The model writes edited and new views to their table.
    if (!m_viewDefinitionModel.loadViews(*defaultViewDefinition))
        startError(-1, m_viewDefinitionModel.lastError);
}

// Built on first use. A start step resets it after each connect, so callers should ask again and
// not keep the pointer across a connection.
OV_ClassificationTextCreator *MainController::classificationTextCreator()
{
    if (!m_classificationTextCreator)
        m_classificationTextCreator = std::make_unique<OV_ClassificationTextCreator>();
    return m_classificationTextCreator.get();
}

void MainController::loadDataDefItemTree()
{
    const OV_DataDefItemPtr tree = OV_DataDefinitionRegistry::instance()->createDataDefItemTree(QStringLiteral("article"));
    m_dataDefItemTreeModel.setRootItem(OV_TreeItemPtr(tree.data()));
}

// Runs on each connect, since the connection may lead to another database than the one before. The
// XML import controller is optional and is tested wherever it is used.
void MainController::connectControllers()
{
    const Orvelo_DB_Connection &connection = dbController->connection();
    m_exportProfileController.setDbConnection(connection);
    m_importCsvController.setDbConnection(connection);
    m_mappingController.setDbConnection(connection);
    OV_ImportMappingController::instance()->setDbConnection(connection);
    if (m_xmlImportController)
        m_xmlImportController->setDbConnection(connection);
}

void MainController::loadDataDefinitionModels()
{
    m_dataDefinitionModel.setRootItem(OV_DataDefinitionRegistry::instance()->articleDefinitionItem());
    // Sorted again after the new root has been set, so the lists show the definitions of this
    // connection in order.
    m_dataDefinitionProxyModel.sort(0, Qt::AscendingOrder);
}

void MainController::setupCsvImport()
{
    m_importCsvController.setClientId(clientId());
    if (m_xmlImportController)
        m_xmlImportController->setClientId(clientId());
#ifdef IV_HAVE_PATH_SETTINGS
    m_importCsvController.setLogFolder(OV_PathSettings::instance()->value(OV_PathSettings::LogImportCSV).toString());
#endif
}

void MainController::loadMappings()
{
    m_mappingController.dbConnected();
    const QStringList errors = m_mappingController.readErrors();
    // All read errors are joined into one message instead of one signal for each.
    if (!errors.isEmpty())
        setError(-1, errors.join(QStringLiteral("\r\n")));
}

void MainController::updateMediaPath()
{
    const QUuid client = clientId();
    // The client is set before its path, and the path is given together with the client id it
    // belongs to.
    m_importMediaController.setCurrentClient(client);
#ifdef IV_HAVE_PATH_SETTINGS
    m_importMediaController.setMediaPath(
        client, OV_PathSettings::instance()->value(OV_PathSettings::MediaPath).toString());
#endif
}

void MainController::reloadPaths()
{
#ifdef IV_HAVE_PATH_SETTINGS
    OV_PathSettings *paths = OV_PathSettings::instance();
    const QString clientCode = dbController->clientCode();
    // setDatabaseName reloads only for a new database: a new client in the
    // same database reads its own paths here.
    const bool reloadForClient = clientCode != m_pathsClientCode && m_databaseName == m_pathsDatabaseName;
    // The client code comes first, because setDatabaseName may reload at once and must find the
    // new client.
    paths->setClientCode(clientCode);
    paths->setDatabaseName(m_databaseName);
    if (reloadForClient)
        paths->load();
    // Remembered only after the comparison above, which needs the values of the previous connect.
    m_pathsClientCode = clientCode;
    m_pathsDatabaseName = m_databaseName;
#endif
}

QList<Orvelo_Assortment> MainController::clientAssortments() const
{
    return Orvelo_Assortment_Db_Object::instance()->select(QVariantList{QVariant(clientId())});
}

// Finds or creates the client's article pool and then fills the assortment models. The pool comes
// first because its id has to be known before the lists are reset and because it heads their
// order.
void MainController::updateAssortmentModel()
{
    Orvelo_Assortment_Db_Object *table = Orvelo_Assortment_Db_Object::instance();
    const QString pool = Orvelo_Assortment_Db_Object::poolAssortmentCode();
    const QList<Orvelo_Assortment> pools = table->select(
        QVariantList{pool, QVariant(clientId())}, Orvelo_Assortment_Db_Object::ByAssortmentIdAndClient);
    if (!pools.isEmpty()) {
        setPoolAssortmentId(pools.first().id());
    } else {
        // A client without a pool gets one here; the pool's code serves as both its GLN and its
        // label.
        Orvelo_Assortment created;
        created.setId(createUuid(1));
        created.setClientId(clientId());
        created.setName(QStringLiteral("Article pool"));
        created.setGln(pool);
        created.setLabel(pool);
        setPoolAssortmentId(created.id());
        if (!table->insertAssortment(created))
            startError(-1, table->lastError());
    }

    if (m_pArticleListItemCache)
        m_pArticleListItemCache->setPoolAssortmentId(m_poolId);

    QList<Orvelo_Assortment> ordered;
    QList<Orvelo_Assortment> others;
    for (const Orvelo_Assortment &assortment : clientAssortments())
        (assortment.gln() == pool ? ordered : others).append(assortment);
    ordered.append(others);

    // Emptied before the models are refilled, so nothing is answered from the assortments of an
    // earlier client or connection.
    m_assortmentCache.clear();
    m_assortmentModel.resetRows(ordered);
    m_publishAssortmentModel.resetRows(ordered);
    m_publishAssortmentProxyModel.sort(1, Qt::AscendingOrder);
    m_selectAssortmentModel.resetRows(ordered);
    // The extra first row is not part of the stored assortments and has to be added after each
    // reset.
    m_selectAssortmentModel.insertRows(0, 1);
    m_selectAssortmentProxyModel.sort(1, Qt::AscendingOrder);
}

void MainController::reloadSelectAssortmentModel()
{
    // Reads the assortments again for the selection list only; the other two models keep their
    // rows and any unsaved edits.
    m_selectAssortmentModel.resetRows(clientAssortments());
    m_selectAssortmentModel.insertRows(0, 1);
}

// Adds an assortment to those of the three models that do not show it yet. Models that already
// have it are left as they are, so this does not refresh changed values.
void MainController::assortmentUpdated(QUuid assortmentId)
{
    QList<Orvelo_Assortment> stored;
    bool read = false;
    for (OV_AssortmentModel *model : {&m_assortmentModel, &m_publishAssortmentModel, &m_selectAssortmentModel}) {
        Orvelo_Assortment shown;
        if (model->findAssortment(assortmentId, &shown))
            continue;
        // Read at most once and only if a model lacks the row; the remaining models use the same
        // result.
        if (!read) {
            stored = Orvelo_Assortment_Db_Object::instance()->select(QVariantList{QVariant(assortmentId)},
                                                                   Orvelo_Assortment_Db_Object::ByIdAll);
            read = true;
        }
        // No stored row has this id, so there is nothing to add to the other models either.
        if (stored.isEmpty())
            return;
        // The row count before the insertion is the index of the new last row, which is needed
        // again below to set its state.
        const int row = model->rowCount();
        model->insertRow(row, stored.first(), false);
        // A stored row: an edit of it is an update, not a second insert.
        model->item(row)->setState(OrveloItem::StateUnchanged, false);
    }
}

void MainController::loadCountries()
{
    OV_Country_Db_Object *table = OV_Country_Db_Object::instance();
    QList<OV_CountryObject> rows;
    if (!table->select(rows, QVariantList())) {
        startError(-1, table->lastError());
        // On a failed read the model keeps the rows it has instead of being emptied.
        return;
    }
    m_countryModel.resetRows(rows);
}

OV_FlagEntriesModel *MainController::flagEntriesModel()
{
    // Read on demand: a call before the connection returns the empty model, and a later call fills
    // it. An empty table is asked again each time.
    if (m_flagEntriesModel.rowCount() == 0 && m_connected) {
        m_flagEntries = OV_FlagEntry_DB_Object::instance()->select(QVariantList());
        // Stored rows: an edit updates them and a delete deletes them.
        m_flagEntriesModel.resetRows(m_flagEntries);
    }
    return &m_flagEntriesModel;
}

// Makes sure that the standard publishing channel exists. Returns true if it was found or created,
// and false after the error has been reported.
bool MainController::ensurePublishingChannel()
{
    const QString tableName = QStringLiteral("PublishingChannels");
    std::unique_ptr<Orvelo_DB_BaseObject> table(OV_TableObjectFactory::create(tableName));
    if (!table) {
        Q_EMIT error(-1, QStringLiteral("no table object for ") + tableName);
        return false;
    }
    // Fields and the select condition are looked up by name in the table's definition, since this
    // table has no class of its own here.
    const OV_TableDef def = table->tableDef();
    QList<OrveloItem> rows;
    // Called for a place to put a row. The pointer is valid only until the next append, so each
    // row must be filled before the next is requested.
    const auto sink = [&rows]() -> OrveloItem * {
        rows.append(OrveloItem());
        return &rows.last();
    };
    const QString channel = QStringLiteral("Orvelo");
    if (!table->selectRows(QVariantList{channel}, def.whereNumber(QStringLiteral("byChannelName")), -1, -1,
                           QStringList(), false, {}, sink)) {
        startError(-1, table->lastError());
        return false;
    }
    // One match is enough; a channel that exists is not changed, whatever its other fields hold.
    if (!rows.isEmpty())
        return true;
    OrveloItem row;
    row.setValue(def.fieldId(QStringLiteral("Id")), createUuid(1));
    row.setValue(def.fieldId(QStringLiteral("Name")), channel);
    row.setValue(def.fieldId(QStringLiteral("Description")), QStringLiteral("standard Channel"));
    row.setValue(def.fieldId(QStringLiteral("Format")), QStringLiteral("orvelo xml"));
    row.setValue(def.fieldId(QStringLiteral("Active")), true);
    // Marked as new, so that saveRows treats the row as one the table does not have yet.
    row.setState(OrveloItem::StateNew, false);
    if (!table->saveRows({&row}, nullptr, nullptr)) {
        startError(-1, table->lastError());
        return false;
    }
    return true;
}

// ---- validation profile ----

void MainController::criticalBox(const QString &title, const QString &text)
{
    QMessageBox::critical(m_mainWindow, title, text);
}

// Writes the profile of a JSON file if it is newer than the stored one. True means written or
// deliberately left out; false means a failure, which has been shown in a box, or a stored version
// that is already as new, for which nothing is shown.
bool MainController::loadValidationProfile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        criticalBox(tr("Error"), tr("Can't open file: %1").arg(path));
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        criticalBox(tr("Error"), tr("Error while parsing JSON: %1")
                                     .arg(tr("parser error : %1").arg(parseError.errorString())));
        return false;
    }
    const QJsonObject root = document.object();

    using P = OV_ValidationProfileEntry_Db_Object;
    P *profiles = P::instance();
    const QList<OrveloItem> stored = profiles->select(QVariantList());
    // The file's version is compared with the stored profile of its own
    // name; a database whose profiles no longer hold the built-in one keeps
    // it that way.
    const QString fileProfile = root.value(QStringLiteral("name")).toString();
    const auto found = std::find_if(stored.cbegin(), stored.cend(), [&fileProfile](const OrveloItem &row) {
        return row.value(P::FieldName).toString() == fileProfile;
    });
    // An empty table gets the built-in profile. If other profiles are stored and this one is not,
    // it is not brought back, and the call counts as a success.
    if (found == stored.cend() && !stored.isEmpty() && fileProfile == builtinProfileName)
        return true;
    // A profile that is not stored counts as version 0, so a file from version 1 on is loaded.
    const int storedVersion = found == stored.cend() ? 0 : found->value(P::FieldVersion).toInt();
    const QJsonValue versionValue = root.value(QStringLiteral("version"));
    // The version has to be a JSON string: "3" is accepted, while the number 3 is reported as
    // missing.
    const QString versionText = versionValue.isString() ? versionValue.toString() : QString();
    if (versionText.isEmpty()) {
        criticalBox(tr("Version missing"), tr("The json file does not contain a version number!"));
        return false;
    }
    // Text that is not a number gives 0. No stored version is below that unless it is negative, so
    // such a file is normally not loaded.
    const int fileVersion = versionText.toInt(nullptr, 10);
    // With version 3 stored, a file of version 3 changes nothing, while version 4 is written.
    if (storedVersion >= fileVersion)
        return false;

    const ProfileRows rows = profileRows(root, fileVersion);
    OV_ValidationGroup_db_Object *groups = OV_ValidationGroup_db_Object::instance();
    OV_ValidationDefEntry_Db_Object *checks = OV_ValidationDefEntry_Db_Object::instance();
    OV_ValidationProfileToGroup_Db_Object *links = OV_ValidationProfileToGroup_Db_Object::instance();

    // All or nothing: a half-written profile would carry the new version and
    // never be loaded again.
    const OV_Result<> written = OV_TransactionScope::run(dbController->connection(), [&]() -> OV_Result<> {
        // The profile and its groups are written before the links that name their ids. The first
        // failed table ends the function, and its error becomes the result of the transaction.
        if (!profiles->insertOrUpdate(QList<OrveloItem>{rows.profile}))
            return OV_TableFailure(*profiles);
        if (!rows.groups.isEmpty() && !groups->insertOrUpdate(rows.groups))
            return OV_TableFailure(*groups);
        for (const QList<OrveloItem> &groupChecks : rows.checksPerGroup) {
            // Groups without checks are skipped, so the table is not asked to write an empty list.
            if (!groupChecks.isEmpty()
                && !checks->insertOrUpdate(groupChecks, OV_ValidationDefEntry_Db_Object::WhereWithoutErrorMessage))
                return OV_TableFailure(*checks);
        }
        return OV_TableResult(rows.links.isEmpty() || links->insertOrUpdate(rows.links), *links);
    });
    if (!written) {
        criticalBox(tr("Error"), tr("Insert into DB failed: %1").arg(written.errorMessage()));
        return false;
    }
    return true;
}

// ---- settings ----

QString MainController::expertSearchFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/itemVltSearchDef.json");
}

void MainController::loadSettings()
{
    std::unique_ptr<QSettings> settings = localSettings();
    m_lastCsvDir = settings->value(QStringLiteral("lastCsvDir")).toString();
    lastXmlDirectory = settings->value(QStringLiteral("lastXMLDir")).toString();
    lastMediaExportDirectory = settings->value(QStringLiteral("lastMediaExportDir")).toString();
    // Without a stored value the pool is shown first. The value is written back below, so the key
    // exists after the first start.
    m_poolFirst = settings->value(QStringLiteral("showPoolFirst"), true).toBool();
    OV_ArticleLoaderWorker::setShowPoolFirst(m_poolFirst);
    settings->setValue(QStringLiteral("showPoolFirst"), m_poolFirst);
    // Goes through the setter, because the classification attributes keep the language codes too
    // and must get the same list.
    setEclassLanguages(settings->value(QStringLiteral("eclass/languages")).toStringList());
    m_eclassLanguagesAsColumns = true;
    m_ui.loadUiState();
    settings->sync();
    m_expertSearchModel.load(expertSearchFile());
}

void MainController::setEclassLanguages(const QStringList &languages)
{
    m_eclassLanguages = languages;
    OV_ClassificationAttribute_2::setLanguageCodes(languages);
}

// Writes the local settings and then the expert search. The result tells only about the expert
// search file; a failure there is also shown in a box.
bool MainController::saveSettings()
{
    {
        std::unique_ptr<QSettings> settings = localSettings();
        settings->setValue(QStringLiteral("lastCsvDir"), m_lastCsvDir);
        settings->setValue(QStringLiteral("lastXMLDir"), lastXmlDirectory);
        settings->setValue(QStringLiteral("lastMediaExportDir"), lastMediaExportDirectory);
        settings->setValue(QStringLiteral("showPoolFirst"), m_poolFirst);
        settings->setValue(QStringLiteral("eclass/languages"), m_eclassLanguages);
        settings->setValue(QStringLiteral("eclass/langAsColumn"), m_eclassLanguagesAsColumns);
        settings->sync();
    }
    const QString path = expertSearchFile();
    // The application data folder need not exist on a first run, and a file cannot be created in a
    // missing folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (m_expertSearchModel.save(path))
        return true;
    criticalBox(tr("Error"), tr("Can't write to file : %1").arg(path));
    return false;
}

void MainController::destroyArticleListItemCache()
{
    delete m_pArticleListItemCache;
    // The start steps and updateAssortmentModel test this pointer and skip the cache once it is
    // null; a later init creates a new one.
    m_pArticleListItemCache = nullptr;
}

void MainController::setCurrentArticleId(const QUuid &id)
{
    // An unchanged id sends no signal, so a receiver that sets the same article again does not
    // start an endless round.
    if (id == m_currentArticleId)
        return;
    m_currentArticleId = id;
    Q_EMIT currentArticleChanged(id);
}

void MainController::setPoolAssortmentId(const QUuid &id)
{
    if (id == m_poolId)
        return;
    // The id is stored before the signal, so receivers that ask the controller get the new pool.
    // Setting the same id again is silent.
    m_poolId = id;
    Q_EMIT poolAssortmentChanged(id);
}

void MainController::setShowPoolFirst(bool on)
{
    // Three places have to agree: this member, which saveSettings writes, the article loader, and
    // the stored setting, which is updated at once.
    m_poolFirst = on;
    OV_ArticleLoaderWorker::setShowPoolFirst(on);
    localSettings()->setValue(QStringLiteral("showPoolFirst"), on);
}

void MainController::setLastMediaExportDir(const QString &dir)
{
    lastMediaExportDirectory = dir;
    saveSettings();
}

bool MainController::restartApplication()
{
    // quit only asks the event loop to end, so the new process is still started by the next
    // statement. The result tells whether that start worked.
    QCoreApplication::quit();
    // The first argument is the program's own path, which startDetached adds itself; the others
    // are passed on unchanged.
    return QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                   QCoreApplication::arguments().mid(1));
}

// ---- slots ----

void MainController::setError(int id, QString err)
{
    // Reports at once, even during the start, whereas startError may hold a lock error back.
    Q_EMIT error(id, err);
}

void MainController::setStatus(QString msg)
{
    // Kept as well as sent, so the last status can still be read after the signal.
    m_statusText = msg;
    Q_EMIT status(msg);
}

void MainController::addLogMessage(QString message)
{
    // The old row count is the index of the appended row, so messages stay in order of arrival.
    const int row = m_logModel.rowCount();
    m_logModel.insertRows(row, 1);
    m_logModel.setData(m_logModel.index(row), message, Qt::EditRole);
}

void MainController::backendLoginResult(bool ok, QString)
{
    // Stored even if the database is not connected yet; the last start step checks it again and
    // starts the synchronisation then.
    m_loggedIn = ok;
    startSyncWhenReady();
}
