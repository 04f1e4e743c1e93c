#pragma once
// The desktop program's one controller: the models the main window and the
// dialogs share, the user's local settings, and the sequence that brings the
// program onto a database once the connection is made.

#include "articlelist/OV_ArticleCache.h"
#include "articlelist/OV_ArticleListItemCache.h"
#include "articlelist/OV_ArticleListModel.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "articlelist/OV_AssortmentProxyModelExpertSearch.h"
#include "articlelist/OV_GroupSystemModel.h"
#include "core/OV_Version.h"
#include "core/items/KQ_LaguageListModel.h"
#include "core/items/OV_FlagEntry.h"
#include "core/items/OV_ViewDefinition.h"
#include "csvexport/OV_ImportExportController.h"
#include "datadefadmin/OV_DataDefItemTreeModel.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "export/OV_ExportProfileController.h"
#include "gui/editor/ORVUi.h"
#include "import/OV_ImpExpController.h"
#include "import/OV_ImportCSVController.h"
#include "import/OV_ImportXMLController.h"
#include "media/OV_ImageCache.h"
#include "media/OV_ImportMediaController.h"
#include "models/OV_ProductFilterModel.h"
#include "models/ExpertSearchDefModel.h"
#include "models/KQ_LaguageListFilterProxyModel.h"
#include "models/ORV_BusinessRelationModel.h"
#include "models/OV_AssortmentItemCache.h"
#include "models/OV_AssortmentModel.h"
#include "models/OV_AssortmentPublishProxyModel.h"
#include "models/OV_Country_Model.h"
#include "models/OV_FlagEntriesModel.h"
#include "models/OV_MappingController.h"
#include "models/OV_ViewDefinitionModel.h"

#include <QList>
#include <QObject>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <QStringListModel>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>

class ORVConnect;
class OV_ClassificationTextCreator;
class ORV_Db_Controller;
class Orvelo_Sync_Manager;
class QThreadPool;
class QWidget;

class OV_ValueCompleterCache;

class MainController : public QObject
{
    Q_OBJECT
public:
    // The database version this program writes and accepts at most.
    static constexpr int programDbVersion = OV_Version::database;

    static MainController *instance();
    ~MainController() override;

    // The attribute value wizard's allowed-value lists, keyed by [target
    // class code, property code]; the models are deleted with the controller.
    static OV_ValueCompleterCache &valueModelCache();

    // Starts the connection the text describes: an ODBC or SQLite text
    // connects before this returns, a MySQL text in the background. The text
    // holds the password: it is never logged.
    void init(const QString &connectionText);

    // The wait rule of the start-up: a connection attempt has started and
    // its result has not arrived yet. Once a result arrived (or when nothing
    // was started) this is false, and dbConnetedSignal told the outcome
    // (true only for an accepted database).
    bool connectionPending() const { return m_connectionPending; }
    // Why the last start stopped before its session (another program holds
    // the database); empty otherwise.
    QString startRefusal() const { return m_startRefusal; }
    // The start-up steps after an accepted connect are still to run.
    bool startStepsPending() const { return !m_startSteps.isEmpty(); }
    // Drops the pending start-up steps (the window goes): the attempt ends
    // unconnected. Nothing when no step is pending.
    void cancelStart();

    QUuid clientId() const;
    bool isConnected() const { return m_connected; }
    bool calcDataStatus() const;
    QThreadPool *threadPool() const { return m_threadPool; }

    bool showPoolFirst() const { return m_poolFirst; }
    // Also tells the article loader (the next load orders by it).
    void setShowPoolFirst(bool on);

    // The list-row cache that owns the article loader; made by init, null
    // after destroyArticleListItemCache.
    OV_ArticleListItemCache *articleListItemCache() const { return m_pArticleListItemCache; }
    // Ends the loader thread and deletes the list-row cache.
    void destroyArticleListItemCache();
    QString lastXmlDir() const { return lastXmlDirectory; }
    void setLastXmlDir(const QString &dir) { lastXmlDirectory = dir; }
    QString lastMediaExportDir() const { return lastMediaExportDirectory; }
    // Also writes the local settings.
    void setLastMediaExportDir(const QString &dir);
    QString lastPictureDir() const { return lastPictureDirectory; }
    void setLastPictureDir(const QString &dir) { lastPictureDirectory = dir; }
    QString lastCsvDir() const { return m_lastCsvDir; }

    // ---- session state ----
    // The main window; parent of the controller's message boxes.
    QWidget *mainWindow() const { return m_mainWindow; }
    void setMainWindow(QWidget *window) { m_mainWindow = window; }
    // The user name of the database connection, from the profile dialog.
    QString dbUserName() const { return m_dbUserName; }
    void setDbUserName(const QString &name) { m_dbUserName = name; }
    // The start-up asked the program to stop.
    bool quitRequested() const { return m_quitRequested; }
    void setQuitRequested(bool on) { m_quitRequested = on; }
    // The article selected in the main window; currentArticleChanged on a
    // change.
    QUuid currentArticleId() const { return m_currentArticleId; }
    void setCurrentArticleId(const QUuid &id);
    // The client's article pool assortment; poolAssortmentChanged on a change.
    QUuid poolAssortmentId() const { return m_poolId; }
    void setPoolAssortmentId(const QUuid &id);
    // The last status text (setStatus).
    QString statusText() const { return m_statusText; }
    // The result of the last web-service login.
    bool isLoggedIn() const { return m_loggedIn; }
    // Automatic synchronisation once connected and logged in to the
    // backend; off, nothing turns it on.
    bool autoSync() const { return m_autoSync; }
    // The chosen eCLASS text languages (upper-case codes) and whether their
    // translations show as columns; kept in the local settings.
    QStringList eclassLanguages() const { return m_eclassLanguages; }
    // Also hands the codes to the classification attributes.
    void setEclassLanguages(const QStringList &languages);
    bool eclassLanguagesAsColumns() const { return m_eclassLanguagesAsColumns; }
    void setEclassLanguagesAsColumns(bool on) { m_eclassLanguagesAsColumns = on; }

    // The flag definitions; read from the database on the first call after
    // connecting while the model is empty.
    OV_FlagEntriesModel *flagEntriesModel();

    void loadSettings();
    // False when the saved expert searches could not be written (reported).
    bool saveSettings();
    // The file of the saved expert searches.
    static QString expertSearchFile();

    // Quits and starts the program again with the same arguments.
    bool restartApplication();

    void reloadSelectAssortmentModel();
    // Brings a validation profile file into the database when it is newer
    // than the stored profile "Prüfungen"; all of it or nothing.
    bool loadValidationProfile(const QString &path);
    void loadLanguages();
    // Makes sure the standard publishing channel "Orvelo" exists.
    bool ensurePublishingChannel();

    // Exchange-XML imports on their worker thread, bound to the database
    // connection, client and pool on first use and again on every connect
    // (null while not connected).
    OV_ImportXMLController *xmlImportController();

    // Top-level rows of the loaded article list.
    int articleCount() const { return m_articleListModel.rowCount(); }

    // ---- web service ----
    // The web-service client (made with the controller, its settings read
    // again on every connect) and the assortment synchronisation (made
    // anew on every accepted connect, null before).
    ORVConnect *webClient() const { return m_webClient.get(); }
    Orvelo_Sync_Manager *syncManager() const { return m_syncManager.get(); }

    // The text creator of the editor's auto text, made on first use and
    // dropped when the client changes (its caches belong to one client).
    OV_ClassificationTextCreator *classificationTextCreator();

    // ---- shared models ----
    OV_ArticleCache &articleCache() { return m_articleCache; }
    OV_ArticleListTreeModel &articleListModel() { return m_articleListModel; }
    // The list the main window shows: filters, search, marks.
    OV_ArticleListTreeProxyModel &articleListProxyModel() { return m_articleListProxyModel; }
    // Sort and search proxy over articleListModel.
    OV_ArticleListModelSortFilterProxyModel &articleListSortModel() { return m_articleListSortModel; }
    KQ_LaguageListModel &languageModel() { return m_languageModel; }
    KQ_LaguageListFilterProxyModel &languageFilterModel() { return m_languageFilterModel; }
    ORV_BusinessRelationModel &businessRelationModel() { return m_businessRelationModel; }
    // The client's assortments; edits are written to their table once
    // connected.
    OV_AssortmentModel &assortmentModel() { return m_assortmentModel; }
    // The group systems the assortment editor offers (with a placeholder).
    OV_GroupSystemModel &groupSystemModel() { return m_groupSystemModel; }
    QSortFilterProxyModel &assortmentProxyModel() { return m_assortmentProxyModel; }
    OV_AssortmentModel &publishAssortmentModel() { return m_publishAssortmentModel; }
    OV_AssortmentPublishProxyModel &publishAssortmentProxyModel() { return m_publishAssortmentProxyModel; }
    OV_AssortmentModel &selectAssortmentModel() { return m_selectAssortmentModel; }
    OV_AssortmentPublishProxyModel &selectAssortmentProxyModel() { return m_selectAssortmentProxyModel; }
    // The assortments the expert search may leave out, over the selection list.
    OV_AssortmentProxyModelExpertSearch &expertSearchAssortmentProxyModel()
    {
        return m_expertSearchAssortmentProxyModel;
    }
    ExpertSearchDefModel &expertSearchModel() { return m_expertSearchModel; }
    OV_ViewDefinitionModel &viewDefinitionModel() { return m_viewDefinitionModel; }
    // One filter per validation group; rebuilt by updateFilter.
    OV_ProductFilterModel &productFilterModel() { return m_productFilterModel; }
    // The fields of "article" the view editor offers; filled on connect.
    OV_DataDefItemTreeModel &dataDefItemTreeModel() { return m_dataDefItemTreeModel; }
    // The registry's "article" definition tree and the one sorted, filtered
    // proxy over it that the editors show; the tree is set on connect.
    OV_DataDefinitionItemModel &dataDefinitionModel() { return m_dataDefinitionModel; }
    OV_DataDefinitionItemSortFilterProxyModel &dataDefinitionProxyModel() { return m_dataDefinitionProxyModel; }

    // ---- import and export controllers ----
    // Each gets the connection (and client, pool, log folder) on every
    // accepted connect.
    OV_ImportExportController &importExportController() { return m_importExportController; }
    OV_ExportProfileController &exportProfileController() { return m_exportProfileController; }
    OV_ImportCSVController &importCsvController() { return m_importCsvController; }
    // The export and import mappings; reloaded on every connect.
    OV_MappingController &mappingController() { return m_mappingController; }
    OV_ImpExpController &impExpController() { return m_impExpController; }
    // Media folders per client; the current client follows the connection.
    OV_ImportMediaController &importMediaController() { return m_importMediaController; }

    // ---- further models and caches ----
    // The thumbnails of the picture tables.
    OV_ImageCache &imageCache() { return m_imageCache; }
    QStringListModel &logModel() { return m_logModel; }
    QStringListModel &codecModel() { return m_codecModel; }
    OV_Country_Model &countryModel() { return m_countryModel; }
    QList<OV_FlagEntry> &flagEntries() { return m_flagEntries; }
    OV_AssortmentItemCache &assortmentCache() { return m_assortmentCache; }

    // ---- the generated article editor ----
    // The editor and its binding to the current article; the main window
    // builds it into its editor tab widget.
    ORVUi &ui() { return m_ui; }

private:
    // Declared in construction order: the proxies after their sources.
    // Shared models.
    OV_ArticleCache m_articleCache;
    OV_ArticleListTreeModel m_articleListModel;
    OV_ArticleListTreeProxyModel m_articleListProxyModel;
    OV_ArticleListModelSortFilterProxyModel m_articleListSortModel;
    KQ_LaguageListModel m_languageModel;
    KQ_LaguageListFilterProxyModel m_languageFilterModel;
    ORV_BusinessRelationModel m_businessRelationModel;
    OV_AssortmentModel m_assortmentModel;
    OV_GroupSystemModel m_groupSystemModel;
    QSortFilterProxyModel m_assortmentProxyModel;
    OV_AssortmentModel m_publishAssortmentModel;
    OV_AssortmentPublishProxyModel m_publishAssortmentProxyModel;
    OV_AssortmentModel m_selectAssortmentModel;
    OV_AssortmentPublishProxyModel m_selectAssortmentProxyModel;
    OV_AssortmentProxyModelExpertSearch m_expertSearchAssortmentProxyModel;
    ExpertSearchDefModel m_expertSearchModel;
    OV_ViewDefinitionModel m_viewDefinitionModel;
    OV_ProductFilterModel m_productFilterModel;
    OV_DataDefItemTreeModel m_dataDefItemTreeModel;
    OV_DataDefinitionItemModel m_dataDefinitionModel;
    OV_DataDefinitionItemSortFilterProxyModel m_dataDefinitionProxyModel;

    // Import and export controllers.
    OV_ImportExportController m_importExportController;
    OV_ExportProfileController m_exportProfileController;
    OV_ImportCSVController m_importCsvController;
    OV_MappingController m_mappingController;
    OV_ImpExpController m_impExpController;
    OV_ImportMediaController m_importMediaController;
    // Further models and caches, the editor.
    OV_ImageCache m_imageCache;
    QStringListModel m_logModel;
    QStringListModel m_codecModel;
    OV_Country_Model m_countryModel;
    QList<OV_FlagEntry> m_flagEntries;
    OV_AssortmentItemCache m_assortmentCache;
    ORVUi m_ui;

Q_SIGNALS:
    void currentArticleChanged(QUuid id);
    void poolAssortmentChanged(QUuid id);
    void dbConnetedSignal(bool ok);
    void readyToStartGetConfig(bool ok);
    void error(int id, QString message);
    void status(QString msg);
    void assortmentLoaded();
    void csvImportFinished();
    void articleDataStatusInfoMsg(QString time, QString articleEAN, QString method, QString error);
    void articleDataStatusErrorMsg(QString time, QString articleEAN, QString method, QString error);
    void articleDataStatusSuccessMsg(QString time, QString articleEAN, QString method, QString error);

public Q_SLOTS:
    void setError(int id, QString err);
    void setStatus(QString msg);
    void addLogMessage(QString message);
    void updateAssortmentModel();
    void assortmentUpdated(QUuid assortmentId);
    void backendLoginResult(bool ok, QString error);
    void dbConnected(bool ok);
    // The product filters anew from the stored validation groups.
    void updateFilter();

private:
    explicit MainController(QObject *parent = nullptr);
    // The built-in access scopes the database lacks.
    void seedAccessScopes();

    // The start-up after an accepted connect, in event-loop turns of about
    // startTurnBudgetMs of steps each; a step may ask to run again (a run in
    // portions), end its turn (a long step next runs in a turn of its own)
    // or end the attempt.
    enum StartStepResult { StepDone, StepAgain, StepEndTurn, StepStop };
    using StartStep = std::function<StartStepResult()>;
    void queueStartStep();
    void runStartStep();
    // The pending steps go; steps already queued find a newer attempt.
    void dropStartSteps();
    QList<StartStep> m_startSteps;
    quint64 m_startAttempt = 0;
    QTimer m_startStepTimer;
    static constexpr qint64 startTurnBudgetMs = 12;

    // The attempt ended: emits dbConnetedSignal.
    void finishAttempt(bool ok);
    bool refuseCollation();
    // Errors of the start-up steps: a failed lock wait is kept for
    // refuseLockedStart(), any other error is reported.
    void startError(int id, const QString &text);
    // Stops the start when a start-up step could not write; false otherwise.
    bool refuseLockedStart();
    // Ends the attempt unconnected with the message as startRefusal().
    void refuseStart(const QString &message);
    bool checkDbVersion();
    // The heartbeat host's start-up event of a connection.
    void sendStartupEvent();
    // The problems recorded in the loaded data definitions, one a line, in
    // the modal import error list.
    void showDefinitionProblems();
    void loadStoredDefinitions();
    void loadViews();
    void loadDataDefItemTree();
    void loadDataDefinitionModels();
    // Hands the connection to the export and CSV import controllers.
    void connectControllers();
    // The client (and the CSV import's log folder) of the import controllers.
    void setupCsvImport();
    void loadMappings();
    void updateMediaPath();
    void reloadPaths();
    void loadCountries();
    QList<Orvelo_Assortment> clientAssortments() const;
    void criticalBox(const QString &title, const QString &text);

    ORV_Db_Controller *dbController = nullptr;

    // Session state.
    QWidget *m_mainWindow = nullptr;
    QString m_dbUserName;
    bool m_quitRequested = false;
    QUuid m_currentArticleId;
    QUuid m_poolId;
    bool m_poolFirst = false;
    QString m_statusText;
    QString m_lastCsvDir;
    bool m_loggedIn = false;
    bool m_connected = false;
    bool m_autoSync = false;
    QStringList m_eclassLanguages;
    bool m_eclassLanguagesAsColumns = true;
    OV_FlagEntriesModel m_flagEntriesModel;
    QThreadPool *m_threadPool = nullptr;
    std::unique_ptr<OV_ViewDefinition> defaultViewDefinition;
    QString lastXmlDirectory;
    QString lastMediaExportDirectory;
    QString lastPictureDirectory;
    QString m_databaseName;
    QString m_pathsClientCode;
    QString m_pathsDatabaseName;
    bool m_connectionPending = false;
    bool m_starting = false;
    QString m_startLockError;
    QString m_startRefusal;
    OV_ArticleListItemCache *m_pArticleListItemCache = nullptr;
    std::unique_ptr<OV_ImportXMLController> m_xmlImportController;
    // Web service: the manager on the current connection and client; the
    // synchronisation starts when connected, logged in and autoSync is on.
    void setupSyncManager();
    void startSyncWhenReady();
    std::unique_ptr<ORVConnect> m_webClient;
    std::unique_ptr<OV_ClassificationTextCreator> m_classificationTextCreator;
    std::unique_ptr<Orvelo_Sync_Manager> m_syncManager;
};
