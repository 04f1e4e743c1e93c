// The access rights that guard the main window's actions.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "gui/users/OV_RightsGuard.h"
#include "ui_MainWindow.h"

#include <QLabel>
#include <QStatusBar>

void MainWindow::guardAccessRights()
{
    OV_AccessRights *rights = OV_AccessRights::instance();
    using Scope = OV_AccessRights::Scope;
    for (QAction *action : {ui->actionUser_X_Client, ui->actionUser, ui->actionUsergroup, ui->actionScopes,
                            ui->actionManage_languages, ui->actionClient})
        OV_RightsGuard::guardAction(action, Scope::Administration);
    // The profile editors open for everyone; their write controls are guarded.
    for (QAction *action : {ui->actionReplace, ui->actionMassdata_change, ui->actionCleanPrices,
                            ui->actionClean_up_classification_properties, ui->actionClean_up_lists_all_products})
        OV_RightsGuard::guardAction(action, Scope::BulkChanges);
    for (QAction *action : {ui->actionDataTypes, ui->actionTable_Definitions, ui->actionManage_codes,
                            ui->action_eClass_XML_Import, ui->actionImport_ECLASS_rules})
        OV_RightsGuard::guardAction(action, Scope::DataModel);
    auto *note = new QLabel(this);
    note->setObjectName(QStringLiteral("lbAccessRights"));
    statusBar()->addPermanentWidget(note);
    const auto showNote = [rights, note] {
        note->setText(rights->inForceAtRefresh() ? QString() : tr("Access rights are not set up"));
    };
    connect(rights, &OV_AccessRights::changed, note, showNote);
    connect(MainController::instance(), &MainController::dbConnetedSignal, note, [rights](bool ok) {
        if (ok)
            rights->refresh();
    });
    if (MainController::instance()->isConnected())
        rights->refresh();
    showNote();
}
