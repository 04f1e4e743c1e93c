#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "core/items/Orvelo_Client.h"
#include "core/shell/OV_ServerEnvironment.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "core/shell/OV_Logger.h"
#include "gui/dialogs/AboutItemvaultDialog.h"
#include "gui/dialogs/AttributionsDialog.h"
#include "gui/dialogs/OV_MaintenanceLogDialog.h"
#include "gui/dialogs/SettingsDialog.h"
#include "gui/dialogs/SupportDialog.h"
#include "gui/widgets/ClickableLabel.h"
#include "gui/widgets/OV_SmoothProgressBar.h"

#include "ui_MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QSettings>
#include <QStatusBar>

namespace {

QString &processVersionText()
{
    static QString text;
    return text;
}

QSettings userSettings()
{
    return QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
}

// Actions whose work is wired in this window; every other action stays
// disabled until its handler exists.
const QStringList &wiredActions()
{
    static const QStringList names{QStringLiteral("actionQuit"), QStringLiteral("ToolBarToggle"),
                                   QStringLiteral("actionPaths"), QStringLiteral("actionAboutIV"),
                                   QStringLiteral("actionORVN_Support"), QStringLiteral("actionAttributions")};
    return names;
}

// Actions and menus the window never offers.
const QStringList &hiddenActions()
{
    static const QStringList names{
        QStringLiteral("actionBackup"), QStringLiteral("actionRestore"), QStringLiteral("actionModules"),
        QStringLiteral("actionexcel"), QStringLiteral("actionexcel_2"),
        QStringLiteral("actionXML_Import_Profiles"), QStringLiteral("actionUser"),
        QStringLiteral("actionUsergroup"), QStringLiteral("actionScopes"),
        QStringLiteral("actionUser_X_Client"), QStringLiteral("actionFilter_Data_Status"),
        QStringLiteral("actionRessources"), QStringLiteral("actionUpdate")};
    return names;
}

} // namespace

QString MainWindow::processVersion()
{
    return processVersionText();
}

MainWindow::MainWindow(const QString &connectionText, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    raise();
    processVersionText() = versionText();
    applyTitle();

    ui->mainToolBar->hide();
    ui->mainToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    ui->menuBar->setContextMenuPolicy(Qt::PreventContextMenu);
    ui->ArtikelTab->setEnabled(false);
    ui->splitter_3->setSizes({ui->widget_8->minimumWidth(), ui->widget_9->maximumWidth()});
    hideUnusedActions();
    ui->ArticleSplitter->setSizes({800, 300});

    MainController *controller = MainController::instance();
    controller->mainWindow = this;
    connect(controller, &MainController::error, this, &MainWindow::showError);
    connect(controller, &MainController::status, this, &MainWindow::setStatus);
    connect(controller, &MainController::dbConnetedSignal, this, &MainWindow::dbConnected);

    buildStatusBar();
    m_pMaintenanceLogDialog = new OV_MaintenanceLogDialog(this);
    m_pMaintenanceLogDialog->followLogger(OV_Logger::instance());
    controller->init(connectionText);

    ui->cbAssortments->setModel(&controller->assortmentProxyModel);
    ui->cbAssortments->setModelColumn(1);

    readToolbarSetting();
    // The connection has set the server environment by now.
    applyTitle();
    if (controller->isConnected())
        updateConnectionLabel();
}

MainWindow::~MainWindow()
{
    MainController *controller = MainController::instance();
    if (controller->mainWindow == this)
        controller->mainWindow = nullptr;
    delete ui;
}

void MainWindow::applyTitle()
{
    setWindowTitle(tr("Orvelo® Itemvault %1").arg(versionText()));
    if (OV_ServerEnvironment::instance().environment() == OV_ServerEnvironment::Stage)
        setWindowTitle(windowTitle() + QStringLiteral(" [STAGE]"));
}

void MainWindow::hideUnusedActions()
{
    for (const QString &name : hiddenActions()) {
        if (QAction *action = findChild<QAction *>(name))
            action->setVisible(false);
    }
    ui->menuDebug->menuAction()->setVisible(false);
    ui->menuReports->menuAction()->setVisible(false);
    ui->menuCompany_settings->menuAction()->setVisible(false);
    ui->actionReplace->setEnabled(false);

    // Menus stay usable; an action without its handler does nothing, so it
    // is offered only once its handler is there.
    QSet<QAction *> menuActions;
    for (QMenu *menu : findChildren<QMenu *>())
        menuActions.insert(menu->menuAction());
    for (QAction *action : findChildren<QAction *>()) {
        if (menuActions.contains(action) || action->isSeparator())
            continue;
        if (!wiredActions().contains(action->objectName()))
            action->setEnabled(false);
    }
}

void MainWindow::buildStatusBar()
{
    static const QString itemStyle = QStringLiteral("QStatusBar::item{ border: 0; };");
    QFont font = statusBar()->font();
    font.setPointSize(10);

    m_pConnectionLabel = new ClickableLabel(this);
    m_pConnectionLabel->setText(tr("Not Connected"));
    m_pConnectionLabel->setFont(font);
    statusBar()->addWidget(m_pConnectionLabel);
    statusBar()->setStyleSheet(itemStyle);

    m_pStatusLabel = new QLabel(this);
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
    QSettings settings = userSettings();
    m_showToolbar = settings.value(QStringLiteral("ToolbarSettings/ShowToolbar"), 0).toInt();
    ui->mainToolBar->setVisible(m_showToolbar != 0);
    ui->ToolBarToggle->setChecked(m_showToolbar != 0);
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

void MainWindow::showError(int id, const QString &error)
{
    Q_UNUSED(id)
    Q_EMIT close_Splashscreen();
    QMessageBox::critical(this, tr("Error"), error);
}

void MainWindow::setStatus(const QString &status)
{
    m_pStatusLabel->setText(status);
}

void MainWindow::dbConnected(bool ok)
{
    setStatus(QString());
    if (ok)
        updateConnectionLabel();
}

void MainWindow::on_ToolBarToggle_changed()
{
    const bool show = ui->ToolBarToggle->isChecked();
    if (ui->mainToolBar->isVisibleTo(this) != show)
        ui->mainToolBar->setVisible(show);
    m_showToolbar = show ? 1 : 0;
    QSettings settings = userSettings();
    settings.setValue(QStringLiteral("ToolbarSettings/ShowToolbar"), m_showToolbar);
}

void MainWindow::on_actionQuit_triggered()
{
    QApplication::exit(0);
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

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        applyTitle();
    }
    QMainWindow::changeEvent(event);
}
