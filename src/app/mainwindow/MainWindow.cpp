#include "app/mainwindow/MainWindow.h"
#include "articletools/OV_Actions.h"

#include "app/MainController.h"
#include "app/mainwindow/OV_MainWindowArticleActionsArea.h"
#include "app/mainwindow/OV_MainWindowClassificationArea.h"
#include "app/mainwindow/OV_MainWindowCleanupArea.h"
#include "app/mainwindow/OV_MainWindowClientSettingsArea.h"
#include "app/mainwindow/OV_MainWindowCodeListsArea.h"
#include "app/mainwindow/OV_MainWindowCsvExportArea.h"
#include "app/mainwindow/OV_MainWindowCsvImportArea.h"
#include "app/mainwindow/OV_MainWindowDataStatusArea.h"
#include "app/mainwindow/OV_MainWindowDataDefsArea.h"
#include "app/mainwindow/OV_MainWindowEClassImportArea.h"
#include "app/mainwindow/OV_MainWindowEClassMigrationArea.h"
#include "app/mainwindow/OV_MainWindowEClassRulesArea.h"
#include "app/mainwindow/OV_MainWindowEClassValuesArea.h"
#include "app/mainwindow/OV_MainWindowExpertSearchArea.h"
#include "app/mainwindow/OV_MainWindowExportMappingsArea.h"
#include "app/mainwindow/OV_MainWindowExportProfilesArea.h"
#include "app/mainwindow/OV_MainWindowFlagsArea.h"
#include "app/mainwindow/OV_MainWindowGroupMapsArea.h"
#include "app/mainwindow/OV_MainWindowGroupSystemsArea.h"
#include "app/mainwindow/OV_MainWindowImageExportArea.h"
#include "app/mainwindow/OV_MainWindowImportArea.h"
#include "app/mainwindow/OV_MainWindowImportProfilesArea.h"
#include "app/mainwindow/OV_MainWindowLanguagesArea.h"
#include "app/mainwindow/OV_MainWindowMaintenanceMenuArea.h"
#include "app/mainwindow/OV_MainWindowMaintenanceToolsArea.h"
#include "app/mainwindow/OV_MainWindowMassChangeArea.h"
#include "app/mainwindow/OV_MainWindowMediaCheckArea.h"
#include "app/mainwindow/OV_MainWindowMediaListArea.h"
#include "app/mainwindow/OV_MainWindowProductImagesArea.h"
#include "app/mainwindow/OV_MainWindowPublishingArea.h"
#include "app/mainwindow/OV_MainWindowReplaceArea.h"
#include "app/mainwindow/OV_MainWindowTableDefsArea.h"
#include "app/mainwindow/OV_MainWindowTextGenerationArea.h"
#include "app/mainwindow/OV_MainWindowUsersArea.h"
#include "app/mainwindow/OV_MainWindowValidationArea.h"
#include "app/mainwindow/OV_MainWindowWebServiceArea.h"
#include "app/mainwindow/OV_MainWindowXmlMappingArea.h"
#include "core/FileHelpers.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/items/Orvelo_Client.h"
#include "core/shell/OV_Logger.h"
#include "core/shell/OV_PathSettings.h"
#include "core/shell/OV_ServerEnvironment.h"
#include "datastate/OV_DataStatusCheck.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "articlelist/OV_GroupSystemModel.h"
#include "gui/articlelist/DialogEditAssortments.h"
#include "gui/articlelist/EditSupplierDialog.h"
#include "gui/articlelist/FormEditAssortments.h"
#include "gui/articlelist/ViewAssortmentDialog.h"
#include "gui/dialogs/AboutItemvaultDialog.h"
#include "gui/dialogs/AttributionsDialog.h"
#include "gui/dialogs/OV_MaintenanceLogDialog.h"
#include "gui/dialogs/SettingsDialog.h"
#include "gui/dialogs/SupportDialog.h"
#include "gui/widgets/ClickableLabel.h"
#include "gui/widgets/OV_SmoothProgressBar.h"

#include "ui_MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QDebug>
#include <QDir>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSpacerItem>
#include <QStatusBar>

#include <algorithm>
#include <functional>

namespace {

QString &mainWindowVersionText()
{
    static QString text;
    return text;
}

QSettings mainWindowSettings()
{
    return QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
}

const QString mainWindowLanguageKey = QStringLiteral("LanguageSettings/Language");
const QString mainWindowViewKey = QStringLiteral("ViewSettings/View");
const QString mainWindowHeaderKey = QStringLiteral("TableViewSettings/ArticlesHeaderSequence");
const QString mainWindowToolbarKey = QStringLiteral("ToolbarSettings/ShowToolbar");

// True when the window has a slot the form connects to the action by name:
// on_<action>_triggered, _toggled or _changed (the menus' own connections
// to the action do not count).
bool mainWindowActionHasHandler(const QObject *window, const QAction *action)
{
    static const QList<QByteArray> signalNames{"triggered", "toggled", "changed"};
    const QMetaObject *meta = window->metaObject();
    const QByteArray prefix = "on_" + action->objectName().toLatin1() + '_';
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Slot && method.name().startsWith(prefix)
            && signalNames.contains(method.name().mid(prefix.size())))
            return true;
    }
    return false;
}

// Actions and menus the window never offers.
const QStringList &mainWindowHiddenActions()
{
    static const QStringList names{
        QStringLiteral("actionBackup"), QStringLiteral("actionRestore"), QStringLiteral("actionModules"),
        QStringLiteral("actionexcel"), QStringLiteral("actionexcel_2"),
        QStringLiteral("actionFilter_Data_Status"),
        QStringLiteral("actionRessources"), QStringLiteral("actionUpdate")};
    return names;
}

// "de_DE" -> "de": the system locale's language.
QString mainWindowSystemLanguage()
{
    const QString name = QLocale::system().name();
    const int cut = name.lastIndexOf(QLatin1Char('_'));
    return cut < 0 ? name : name.left(cut);
}

// "Translation_de.qm" -> "de": between the first "_" and the last ".".
QString mainWindowLanguageOfFile(const QString &fileName)
{
    const int first = fileName.indexOf(QLatin1Char('_'));
    const int last = fileName.lastIndexOf(QLatin1Char('.'));
    if (first < 0 || last <= first)
        return QString();
    return fileName.mid(first + 1, last - first - 1);
}

} // namespace

QString MainWindow::processVersion()
{
    return mainWindowVersionText();
}

QString MainWindow::languageFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Languages");
}

QString MainWindow::uiStateFile()
{
    return OV_PathSettings::instance()->value(OV_PathSettings::SystemPath).toString()
        + QStringLiteral("/uiSettings.json");
}

OV_Result<> MainWindow::saveUiState(const QString &path, const QJsonArray &treeViews,
                                    const QJsonArray &tableViews)
{
    QJsonObject root;
    root.insert(QStringLiteral("TreeViews"), treeViews);
    root.insert(QStringLiteral("TableViews"), tableViews);
    return saveFileContent(path, QJsonDocument(root).toJson());
}

MainWindow::MainWindow(const QString &connectionText, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::MainWindow)
{
    buildExpertSearchBar();
    ui->setupUi(this);
    raise();
    mainWindowVersionText() = versionText();
    applyTitle();

    ui->mainToolBar->hide();
    ui->mainToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    ui->menuBar->setContextMenuPolicy(Qt::PreventContextMenu);
    ui->ArtikelTab->setEnabled(false);
    ui->splitter_3->setSizes({ui->widget_8->minimumWidth(), ui->widget_9->maximumWidth()});
    hideUnusedActions();
    buildAreas();

    MainController *controller = MainController::instance();
    controller->setMainWindow(this);
    connect(controller, &MainController::error, this, qOverload<int, const QString &>(&MainWindow::showError));
    connect(controller, &MainController::status, this, &MainWindow::setStatus);
    connect(controller, &MainController::assortmentLoaded, this, &MainWindow::assortmentLoaded);
    connect(controller, &MainController::articleDataStatusInfoMsg, this, &MainWindow::articleDataStatusInfoMsg);
    connect(controller, &MainController::articleDataStatusErrorMsg, this, &MainWindow::articleDataStatusErrorMsg);
    connect(controller, &MainController::articleDataStatusSuccessMsg, this, &MainWindow::articleDataStatusSuccessMsg);
    connect(m_pBtDisableExpertSearch, &QPushButton::clicked, this, &MainWindow::filterResetAll);
    ui->hlExpertSearch->addWidget(m_pLbExpertSearchEnabled);
    ui->hlExpertSearch->addItem(m_pExpertSearchSpacer);
    ui->hlExpertSearch->addWidget(m_pBtDisableExpertSearch);
    m_pLbExpertSearchEnabled->hide();
    m_pBtDisableExpertSearch->hide();
    ui->ArticleSplitter->setSizes({800, 300});

    m_pMaintenanceLogDialog = new OV_MaintenanceLogDialog(this);
    m_pMaintenanceLogDialog->followLogger(OV_Logger::instance());
    connect(controller, &MainController::dbConnetedSignal, this, &MainWindow::dbConnected);
    connect(controller, &MainController::csvImportFinished, this, &MainWindow::refreshProducts);
    connectEditor();
    buildStatusBar();
    m_currentRowTimer.setSingleShot(true);
    m_currentRowTimer.setInterval(0);
    connect(&m_currentRowTimer, &QTimer::timeout, this, &MainWindow::chooseCurrentArticleRow);
    m_editorPageTimer.setSingleShot(true);
    m_editorPageTimer.setInterval(0);
    connect(&m_editorPageTimer, &QTimer::timeout, this, &MainWindow::buildEditorPage);
    area<OV_MainWindowImportArea>()->applyPartnerMapping();
    // Attached before the connection starts: SQLite and ODBC connect (and
    // report their assortments) before init returns.
    ui->cbAssortments->setModel(&controller->assortmentProxyModel());
    ui->cbAssortments->setModelColumn(1);
    // The only path of an assortment switch.
    connect(ui->cbAssortments, &QComboBox::currentIndexChanged, this, &MainWindow::assortmentIndexChanged);
    connectArticleListLoad();
    // The first load, which the connection may start at once, reads in the
    // order the list will be sorted by.
    if (ui->tvArticles->isSortingEnabled())
        controller->articleListModel().sort(ui->tvArticles->header()->sortIndicatorSection(),
                                          ui->tvArticles->header()->sortIndicatorOrder());
    controller->init(connectionText);


    m_currentLanguage = mainWindowSettings().value(mainWindowLanguageKey).toString();
    buildLanguageMenu();
    readToolbarSetting();
    m_currentViewId = mainWindowSettings().value(mainWindowViewKey).toString();

    // The connection has set the server environment by now.
    applyTitle();
    if (controller->isConnected())
        updateConnectionLabel();
    attachArticleList();
    connect(ui->tvArticles->header(), &QHeaderView::sectionMoved, this, &MainWindow::columnSequenceChanged);
    restoreHeaderState();
    // Last: every handler is connected by now.
    applyActionStates();
    area<OV_MainWindowUsersArea>()->guardActions();
}

MainWindow::~MainWindow()
{
    MainController *controller = MainController::instance();
    if (controller->mainWindow() == this)
        controller->setMainWindow(nullptr);
    // Start-up steps still pending end with the window, which hears no
    // more of them.
    disconnect(controller, nullptr, this, nullptr);
    controller->cancelStart();
    // The editor's controls go with this window: the controller's editor
    // must not reach them (a next window may select an article or change
    // the language before that window's editor is built).
    controller->ui().clearEditor(ui->ArtikelTab);
    delete ui;
}

void MainWindow::applyTitle()
{
    setWindowTitle(tr("Orvelo® Itemvault %1").arg(versionText()));
    if (OV_ServerEnvironment::instance().environment() == OV_ServerEnvironment::Stage)
        setWindowTitle(windowTitle() + QStringLiteral(" [STAGE]"));
}

void MainWindow::buildExpertSearchBar()
{
    m_pBtDisableExpertSearch = new QPushButton(tr("Disable"), this);
    m_pBtDisableExpertSearch->setObjectName(QStringLiteral("btDisableExpertSearch"));
    m_pLbExpertSearchEnabled = new QLabel(tr("Expert Search is enabled"), this);
    m_pLbExpertSearchEnabled->setObjectName(QStringLiteral("lbExpertSearchEnabled"));
    m_pExpertSearchSpacer = new QSpacerItem(100, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void MainWindow::hideUnusedActions()
{
    for (const QString &name : mainWindowHiddenActions()) {
        if (QAction *action = findChild<QAction *>(name))
            action->setVisible(false);
    }
    ui->menuDebug->menuAction()->setVisible(false);
    ui->menuReports->menuAction()->setVisible(false);
    // Settings › Company holds the user and client administration.
    ui->menuCompany_settings->setEnabled(true);
    ui->action_Corvana->setVisible(false);
}

void MainWindow::applyActionStates()
{
    // An action is offered exactly when a handler is connected to it (the
    // slots named after it are connected by setupUi).
    for (QAction *action : formActions()) {
        if (!action->actionGroup())
            action->setEnabled(mainWindowActionHasHandler(this, action) || areaHandles(action));
    }
    updateDataStatusActions();
}

void MainWindow::buildAreas()
{
    m_areas = {new OV_MainWindowValidationArea(this), new OV_MainWindowMediaCheckArea(this)};
    // The menus' areas of users, images, eClass, publishing, clean-up and media lists.
    m_areas.append(new OV_MainWindowUsersArea(this));
    m_areas.append(new OV_MainWindowProductImagesArea(this));
    m_areas.append(new OV_MainWindowEClassImportArea(this));
    m_areas.append(new OV_MainWindowEClassMigrationArea(this));
    m_areas.append(new OV_MainWindowEClassValuesArea(this));
    m_areas.append(new OV_MainWindowPublishingArea(this));
    m_areas.append(new OV_MainWindowCleanupArea(this));
    m_areas.append(new OV_MainWindowMediaListArea(this));
    // The dialogs of the import, export, configuration, admin and help menus.
    m_areas.append(new OV_MainWindowClassificationArea(this));
    m_areas.append(new OV_MainWindowXmlMappingArea(this));
    m_areas.append(new OV_MainWindowFlagsArea(this));
    m_areas.append(new OV_MainWindowExportMappingsArea(this));
    m_areas.append(new OV_MainWindowTableDefsArea(this));
    m_areas.append(new OV_MainWindowCsvImportArea(this));
    m_areas.append(new OV_MainWindowCsvExportArea(this));
    m_areas.append(new OV_MainWindowLanguagesArea(this));
    m_areas.append(new OV_MainWindowClientSettingsArea(this));
    m_areas.append(new OV_MainWindowMaintenanceToolsArea(this));
    m_areas.append(new OV_MainWindowGroupMapsArea(this));
    m_areas.append(new OV_MainWindowImageExportArea(this));
    m_areas.append(new OV_MainWindowReplaceArea(this));
    m_areas.append(new OV_MainWindowCodeListsArea(this));
    m_areas.append(new OV_MainWindowDataDefsArea(this));
    m_areas.append(new OV_MainWindowExportProfilesArea(this));
    m_areas.append(new OV_MainWindowGroupSystemsArea(this));
    m_areas.append(new OV_MainWindowEClassRulesArea(this));
    m_areas.append(new OV_MainWindowMassChangeArea(this));
    m_areas.append(new OV_MainWindowImportArea(this));
    m_areas.append(new OV_MainWindowWebServiceArea(this));
    m_areas.append(new OV_MainWindowExpertSearchArea(this));
    m_areas.append(new OV_MainWindowMaintenanceMenuArea(this));
    m_areas.append(new OV_MainWindowImportProfilesArea(this));
    // The article list's context menu, the data status and the editor's texts
    // from the classification.
    m_areas.append(new OV_MainWindowArticleActionsArea(this));
    m_areas.append(new OV_MainWindowDataStatusArea(this));
    m_areas.append(new OV_MainWindowTextGenerationArea(this));
}

bool MainWindow::areaHandles(const QAction *action) const
{
    return std::any_of(m_areas.cbegin(), m_areas.cend(),
                       [action](const OV_MainWindowArea *area) { return area->actions().contains(action); });
}

void MainWindow::on_actionScopes_triggered()
{
    area<OV_MainWindowUsersArea>()->editScopes();
}

void MainWindow::generateOrveloImage()
{
    area<OV_MainWindowProductImagesArea>()->generateCurrentImage();
}

void MainWindow::on_actioneClass_Migration_triggered()
{
    area<OV_MainWindowEClassMigrationArea>()->migrate();
}

void MainWindow::on_actionContinue_eCl_ss_Migration_triggered()
{
    area<OV_MainWindowEClassMigrationArea>()->continueMigration();
}

void MainWindow::startMigrationForMarked()
{
    area<OV_MainWindowEClassMigrationArea>()->migrateMarked();
}

void MainWindow::on_actionExport_eClass_Template_triggered()
{
    area<OV_MainWindowEClassValuesArea>()->exportTemplate();
}

void MainWindow::saveXML()
{
    area<OV_MainWindowPublishingArea>()->saveXML();
}

void MainWindow::on_actionClean_up_lists_all_products_triggered()
{
    area<OV_MainWindowCleanupArea>()->cleanUpAllLists();
}

void MainWindow::on_actionClean_up_classification_properties_triggered()
{
    area<OV_MainWindowCleanupArea>()->cleanUpClassificationProperties();
}

void MainWindow::classificationCleanupFinished(QList<QString> success, QList<QString> errorsDeleting)
{
    area<OV_MainWindowCleanupArea>()->classificationCleanupFinished(success, errorsDeleting);
}

void MainWindow::classificationCleanupError(QString message)
{
    area<OV_MainWindowCleanupArea>()->classificationCleanupError(message);
}

void MainWindow::on_actionConsistency_check_triggered()
{
    area<OV_MainWindowCleanupArea>()->checkConsistency();
}

void MainWindow::runConsistencyCheck()
{
    area<OV_MainWindowCleanupArea>()->runConsistencyCheck();
}

QMenu *MainWindow::buildArticleContextMenu()
{
    return area<OV_MainWindowArticleActionsArea>()->buildContextMenu();
}

void MainWindow::runArticleMenuEntry(int entry)
{
    area<OV_MainWindowArticleActionsArea>()->runMenuEntry(entry);
}

void MainWindow::ShowAddDeleteProductContextMenu(const QPoint &pos)
{
    area<OV_MainWindowArticleActionsArea>()->showContextMenu(pos);
}

void MainWindow::on_addArticle_btn_clicked()
{
    area<OV_MainWindowArticleActionsArea>()->addArticle();
}

void MainWindow::on_deleteArticle_btn_clicked()
{
    area<OV_MainWindowArticleActionsArea>()->deleteArticles();
}

void MainWindow::deleteArticles()
{
    area<OV_MainWindowArticleActionsArea>()->deleteArticles();
}

void MainWindow::restoreSelectedProducts()
{
    area<OV_MainWindowArticleActionsArea>()->restoreSelectedProducts();
}

void MainWindow::mergeClassificationResults(ClassificationResults &into, const ClassificationResults &from)
{
    OV_MainWindowDataStatusArea::mergeClassificationResults(into, from);
}

bool MainWindow::dataStatusRunning() const
{
    return area<OV_MainWindowDataStatusArea>()->running();
}

MainWindow::ClassificationResults MainWindow::classificationResults() const
{
    return area<OV_MainWindowDataStatusArea>()->classificationResults();
}

void MainWindow::singleArticlePsResult(ClassificationResults articleClassificationHash)
{
    area<OV_MainWindowDataStatusArea>()->mergeSingleArticleResult(articleClassificationHash);
}

void MainWindow::on_actionAssortment_Data_Status_triggered()
{
    area<OV_MainWindowDataStatusArea>()->runAssortment();
}

bool MainWindow::dataStatusAvailable() const
{
    return area<OV_MainWindowDataStatusArea>()->available();
}

void MainWindow::updateDataStatusActions()
{
    area<OV_MainWindowDataStatusArea>()->updateActions();
}

void MainWindow::updateDataStatus(QList<Orvelo_Artikel> articles, QString eClassMainVersion)
{
    area<OV_MainWindowDataStatusArea>()->updateArticles(articles, eClassMainVersion);
}

void MainWindow::updateSelectedDataStatus()
{
    area<OV_MainWindowDataStatusArea>()->updateSelected();
}

void MainWindow::articleBAandVPEChanged(QString val)
{
    area<OV_MainWindowDataStatusArea>()->packageChanged(val);
}

void MainWindow::articleDataChangedWhenInactiv()
{
    area<OV_MainWindowDataStatusArea>()->updateCurrentWhenOutOfDate();
}

OV_Result<QString> MainWindow::eClassMainVersion() const
{
    return OV_DataStatusCheck::clientMainVersion(ORV_Db_Controller::instance()->connection(), QUuid(),
                                                 MainController::instance()->clientId());
}

void MainWindow::applyGeneratedTexts(QStringList types, const QString &dataDefId, const QString &mainVersion,
                                     const QUuid &articleId, int languageId, QString heading,
                                     const QString &parameterId, QWidget *pWidget)
{
    area<OV_MainWindowTextGenerationArea>()->applyGeneratedTexts(types, dataDefId, mainVersion, articleId, languageId,
                                                                 heading, parameterId, pWidget);
}

void MainWindow::bulkCreateTexts(const QString &dataDefId)
{
    area<OV_MainWindowTextGenerationArea>()->bulkCreateTexts(dataDefId);
}

void MainWindow::importImages()
{
    area<OV_MainWindowMediaListArea>()->addImages();
}

void MainWindow::dropImage(const QMimeData *pMimeData)
{
    area<OV_MainWindowMediaListArea>()->dropOnPicture(pMimeData);
}

void MainWindow::UIMimeDataDroped(const QString &dataDefId, const QMimeData *pMimeData, QAbstractItemModel *)
{
    area<OV_MainWindowMediaListArea>()->dropOnList(dataDefId, pMimeData);
}

void MainWindow::addSiblingImageFiles(QStringList &files)
{
    OV_MainWindowMediaListArea::addSiblingImageFiles(files);
}

void MainWindow::refreshMedienVerwendung()
{
    reloadArticleList();
}

QList<QAction *> MainWindow::formActions() const
{
    QSet<QAction *> found;
    // Entries of the menus, submenus walked through; separators and the
    // submenus' own entries are no actions of their own.
    std::function<void(const QList<QAction *> &)> walk = [&found, &walk](const QList<QAction *> &actions) {
        for (QAction *action : actions) {
            if (action->menu())
                walk(action->menu()->actions());
            else if (!action->isSeparator())
                found.insert(action);
        }
    };
    walk(ui->menuBar->actions());
    walk(ui->mainToolBar->actions());
    // The form's actions that no menu shows.
    QSet<QAction *> menuActions;
    for (QMenu *menu : findChildren<QMenu *>())
        menuActions.insert(menu->menuAction());
    for (QAction *action : findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!action->isSeparator() && !menuActions.contains(action))
            found.insert(action);
    }
    return found.values();
}

void MainWindow::buildStatusBar()
{
    static const QString itemStyle = QStringLiteral("QStatusBar::item{ border: 0; };");
    QFont font = statusBar()->font();
    font.setPointSize(10);

    m_pConnectionLabel = new ClickableLabel(this);
    m_pConnectionLabel->setObjectName(QStringLiteral("lbConnection"));
    m_pConnectionLabel->setText(tr("Not Connected"));
    m_pConnectionLabel->setFont(font);
    statusBar()->addWidget(m_pConnectionLabel);
    statusBar()->setStyleSheet(itemStyle);

    m_pStatusLabel = new QLabel(this);
    m_pStatusLabel->setObjectName(QStringLiteral("lbStatus"));
    m_pStatusLabel->setFont(font);
    statusBar()->addWidget(m_pStatusLabel);
    statusBar()->setStyleSheet(itemStyle);

    m_pStatusProgressBar = new OV_SmoothProgressBar(this);
    m_pStatusProgressBar->setObjectName(QStringLiteral("statusProgressBar"));
    m_pStatusProgressBar->setTextVisible(false);
    m_pStatusProgressBar->setFixedSize(180, 12);
    m_pStatusProgressBar->hide();
    statusBar()->addPermanentWidget(m_pStatusProgressBar);
}

void MainWindow::readToolbarSetting()
{
    m_showToolbar = mainWindowSettings().value(mainWindowToolbarKey, 0).toInt();
    ui->mainToolBar->setVisible(m_showToolbar != 0);
    ui->ToolBarToggle->setChecked(m_showToolbar != 0);
}

void MainWindow::restoreHeaderState()
{
    const QByteArray state = mainWindowSettings().value(mainWindowHeaderKey).toByteArray();
    if (!state.isEmpty())
        ui->tvArticles->header()->restoreState(state);
}

void MainWindow::updateConnectionLabel()
{
    const Orvelo_DB_Connection &connection = ORV_Db_Controller::instance()->connection();
    const QList<Orvelo_Client> clients = Orvelo_Client_Db_Object::instance()->select(QVariantList());
    const QString clientName = clients.isEmpty()
        ? tr("(unknown)") : clients.first().value(Orvelo_Client::FieldName).toString();
    m_pConnectionLabel->setText(tr("Connected to Orvelo® as %1 - Database: %2@%3 - %4")
                                    .arg(clientName, connection.userName(), connection.hostName(),
                                         connection.databaseName()));
}

// ---- languages ----

void MainWindow::buildLanguageMenu()
{
    auto *group = new QActionGroup(ui->menuLanguage);
    group->setExclusive(true);
    connect(group, &QActionGroup::triggered, this, &MainWindow::slotLanguageChanged);

    const QString defaultLanguage = m_currentLanguage.isEmpty() ? mainWindowSystemLanguage() : m_currentLanguage;
    m_languagePath = languageFolder();
    const QDir folder(m_languagePath);
    if (!folder.exists())
        return;
    const QStringList files = folder.entryList({QStringLiteral("Translation_*.qm")}, QDir::Files, QDir::Name);
    qDebug() << "found Translation files:" << files.size();
    for (const QString &file : files)
        addLanguageAction(file, group, false, defaultLanguage);
    // Files but none for the default language: no entry is checked and the
    // untranslated texts stay (no entry is added twice).
}

void MainWindow::addLanguageAction(const QString &fileName, QActionGroup *group, bool force,
                                   const QString &defaultLanguage)
{
    qDebug().noquote() << QStringLiteral("Setting locale to '") + fileName + QStringLiteral("'");
    const QString code = mainWindowLanguageOfFile(fileName);
    auto *action = new QAction(QLocale::languageToString(QLocale(code).language()), ui->menuLanguage);
    action->setObjectName(QStringLiteral("actionLanguage_") + code);
    action->setCheckable(true);
    action->setData(code);
    ui->menuLanguage->addAction(action);
    group->addAction(action);
    if (m_languageLoaded || force)
        return;
    if (code == m_currentLanguage || code == defaultLanguage) {
        action->setChecked(true);
        switchLanguage(code);
        m_languageLoaded = true;
    }
}

void MainWindow::switchLanguage(const QString &language)
{
    if (language.isEmpty())
        return;
    m_currentLanguage = language;
    QLocale::setDefault(QLocale(language));
    reloadTranslator(m_translator, QStringLiteral("Translation_%1.qm"), language);
    reloadTranslator(m_editorTranslator, QStringLiteral("orvui_%1.qm"), language);
    reloadTranslator(m_mapTranslator, QStringLiteral("map_%1.qm"), language);
}

void MainWindow::reloadTranslator(QTranslator &translator, const QString &filePattern, const QString &language)
{
    QCoreApplication::removeTranslator(&translator);
    if (translator.load(filePattern.arg(language), m_languagePath))
        QCoreApplication::installTranslator(&translator);
}

void MainWindow::slotLanguageChanged(QAction *action)
{
    if (!action)
        return;
    switchLanguage(action->data().toString());
    mainWindowSettings().setValue(mainWindowLanguageKey, m_currentLanguage);
}

// ---- reports ----

void MainWindow::showError(int id, const QString &error)
{
    Q_UNUSED(id)
    Q_EMIT close_Splashscreen();
    QMessageBox::critical(this, tr("Error"), tr("Couldn't show the main window: %1").arg(error));
}

void MainWindow::showError(QUuid id, OV_Error error)
{
    Q_UNUSED(id)
    QMessageBox::critical(this, tr("Error"), tr("Couldn't show the main window: %1").arg(error.message()));
}

void MainWindow::modelError(QString error, QString errorDetails, int errorId)
{
    Q_UNUSED(errorDetails)
    Q_UNUSED(errorId)
    QMessageBox::critical(this, tr("Error"), tr("Encountered a Model Error in the main window: %1").arg(error));
}

void MainWindow::articleCacheError(QString sError, int errorCode)
{
    Q_UNUSED(errorCode)
    QMessageBox::critical(nullptr, tr("Cache error"), sError);
}

void MainWindow::setStatus(const QString &status)
{
    m_pStatusLabel->setText(status);
}

void MainWindow::dbConnected(bool ok)
{
    // A failed or refused connect changes nothing here.
    if (!ok)
        return;
    // A list load begun by the start-up keeps its progress text.
    if (!MainController::instance()->articleListModel().isLoading())
        setStatus(QString());
    // The connection has read the client's server environment.
    applyTitle();
    updateConnectionLabel();
    loadUi();
}

// ---- settings ----

void MainWindow::on_ToolBarToggle_changed()
{
    const bool show = ui->ToolBarToggle->isChecked();
    if (ui->mainToolBar->isVisibleTo(this) != show)
        ui->mainToolBar->setVisible(show);
    m_showToolbar = show ? 1 : 0;
    mainWindowSettings().setValue(mainWindowToolbarKey, m_showToolbar);
}

void MainWindow::columnSequenceChanged(int, int, int)
{
    qDebug() << "Saving new column order";
    mainWindowSettings().setValue(mainWindowHeaderKey, ui->tvArticles->header()->saveState());
}

// ---- quit and refresh ----

void MainWindow::on_actionQuit_triggered()
{
    QApplication::exit(0);
}

void MainWindow::on_actionRefresh_triggered()
{
    refreshAll();
}

// The dialogs the window opens are modal and live while they are shown.
template<typename Dialog>
static void runDialog(QWidget *parent)
{
    Dialog dialog(parent);
    dialog.exec();
}

void MainWindow::on_actionPaths_triggered()
{
    runDialog<SettingsDialog>(this);
}

void MainWindow::on_actionAboutIV_triggered()
{
    runDialog<AboutItemvaultDialog>(this);
}

void MainWindow::on_actionORVN_Support_triggered()
{
    runDialog<SupportDialog>(this);
}

void MainWindow::on_actionAttributions_triggered()
{
    runDialog<AttributionsDialog>(this);
}

// A modal dialog with the frame of a top-level window.
static void runAsWindow(QDialog &dialog)
{
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

void MainWindow::on_actionview_Assortment_triggered()
{
    ViewAssortmentDialog dialog(&MainController::instance()->assortmentModel(), this);
    runAsWindow(dialog);
}

void MainWindow::on_actionAssortment_triggered()
{
    MainController *controller = MainController::instance();
    // Group systems made since the last look are offered as well.
    if (!controller->groupSystemModel().reload(true))
        showError(-1, controller->groupSystemModel().lastError);
    OV_AssortmentEditorModels models;
    models.assortments = &controller->assortmentModel();
    models.countries = &controller->countryModel();
    models.groupSystems = &controller->groupSystemModel();
    models.poolAssortmentId = controller->poolAssortmentId();
    models.clientId = controller->clientId();
    DialogEditAssortments dialog(models, this);
    runAsWindow(dialog);
}

void MainWindow::on_actionSupplier_triggered()
{
    EditSupplierDialog dialog(this);
    runAsWindow(dialog);
}

// ---- events ----

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange) {
        switchLanguage(mainWindowSystemLanguage());
    } else if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        m_pBtDisableExpertSearch->setText(tr("Disable"));
        m_pLbExpertSearchEnabled->setText(tr("Expert Search is enabled"));
        applyTitle();
        OV_Actions::initActionTable();
        MainController::instance()->ui().retranslateUi();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5)
        refreshAll();
    // Ctrl+L: the maintenance menu.
    if (event->key() == Qt::Key_L && (event->modifiers() & Qt::ControlModifier)
        && !(event->modifiers() & Qt::ShiftModifier))
        QMetaObject::invokeMethod(this, &MainWindow::showUiDialog, Qt::QueuedConnection);
    QMainWindow::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The states of the editor's tree and table views.
    const QJsonObject states = MainController::instance()->ui().viewStatesDocument();
    const OV_Result<> saved = saveUiState(uiStateFile(), states.value(QStringLiteral("TreeViews")).toArray(),
                                          states.value(QStringLiteral("TableViews")).toArray());
    if (!saved)
        qWarning().noquote() << "UI state not saved:" << saved.errorMessage();
    event->accept();
    // No start-up step runs after the window closed.
    MainController::instance()->cancelStart();
    MainController::instance()->destroyArticleListItemCache();
}
