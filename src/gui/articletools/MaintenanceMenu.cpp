/*
 * Backs a modeless-style set of service actions in which each button or box handler works on its
 * own. The constructor copies the current logger and single-insert state into the controls, and
 * the handlers write later changes straight back to those shared objects, so there is no apply
 * step. Restarting and opening the GUI editor are only signalled; whoever is connected carries
 * them out. The first-contact reset writes to the database and asks for a restart only after that
 * write succeeded.
 */
#include "gui/articletools/MaintenanceMenu.h"
#include "ui_MaintenanceMenu.h"

#include "articlelist/OV_CheckableArticleProxyModel.h"
#include "core/items/Orvelo_Client.h"
#include "core/shell/OV_Logger.h"
#include "core/shell/OV_TextCipher.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_SingleInsertMode.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "gui/articletools/AdminDeleteLists.h"
#include "gui/users/OV_RightsGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QMessageBox>

MaintenanceMenu::MaintenanceMenu(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::MaintenanceMenu>())
{
    // The generated setup also connects the on_..._... slots by name, so from here on changing a
    // control runs its slot unless its signals are blocked.
    ui->setupUi(this);
    // Filled without the index slot: opening keeps the logger's level.
    const QSignalBlocker blocker(ui->cbLoggerLayer);
    const QHash<QString, int> levels = OV_Logger::levelNames();
    // The combo index must equal the level number, because the index slot passes it to the logger
    // unchanged. With three levels numbered 0 to 2 each name lands at its own index; a number of 3
    // or more would be skipped rather than written past the end.
    QStringList names(levels.size());
    for (auto it = levels.cbegin(); it != levels.cend(); ++it)
        if (it.value() >= 0 && it.value() < names.size())
            names[it.value()] = it.key();
    ui->cbLoggerLayer->addItems(names);
    // A negative level is shown as the first entry. The logger itself is not changed by that,
    // since the combo's signals are still blocked.
    ui->cbLoggerLayer->setCurrentIndex(qMax(0, OV_Logger::instance()->logLevel()));
    // The blocker covers the combo only. A box that becomes ticked here runs its slot, which
    // writes back the value just read.
    ui->cbSinleInsertMode->setChecked(singleInsertMode().load());
    ui->cbLogWindow->setChecked(OV_Logger::instance()->isDialogVisible());
}

MaintenanceMenu::~MaintenanceMenu() = default;

void MaintenanceMenu::setArticleList(const OV_CheckableArticleProxyModel *list)
{
    // Kept in a QPointer, so it turns null by itself if the list is destroyed while the menu still
    // exists.
    m_articleList = list;
}

void MaintenanceMenu::on_pbClose_clicked()
{
    close();
}

void MaintenanceMenu::on_pbGUIEditor_clicked()
{
    openGUIEditor();
}

void MaintenanceMenu::openGUIEditor()
{
    Q_EMIT guiEditorRequested();
}

void MaintenanceMenu::on_pbResetFirstContact_clicked()
{
    // The right is checked before the question, so a user without it never gets to confirm.
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::Maintenance))
        return;
    if (QMessageBox::question(nullptr, tr("Reset First Contact"),
                              tr("Do you want to reset the ClientId so the Itemvault re-initiates the First "
                                 "Contact?\nThis will restart the application."),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The connected client's row, not the first row the table happens to give.
    Orvelo_Client_Db_Object *clients = Orvelo_Client_Db_Object::instance();
    QList<Orvelo_Client> rows;
    // Select, row check and update all report through this one string; the restart request goes
    // out only while it is empty.
    QString error;
    if (!clients->select(rows, {ORV_Db_Controller::instance()->clientId()}, Orvelo_Client_Db_Object::ById)) {
        error = clients->lastError();
    } else if (rows.size() != 1) {
        error = tr("the current client's row was not found");
    } else {
        // Only the client id of the loaded row is replaced. The update then finds the row by its
        // own id, which is untouched, so changing the client id cannot make it miss the row.
        rows.first().setValue(Orvelo_Client::FieldClientId, ORV_Db_Controller::defaultClientCode());
        if (!clients->update(rows, Orvelo_Client_Db_Object::ById))
            error = clients->lastError();
    }
    if (!error.isEmpty()) {
        QMessageBox::critical(nullptr, tr("Error"),
                              tr("Error while setting ClientId to \"DEFAULTCLIENT\": %1").arg(error));
        return;
    }
    Q_EMIT restartRequested();
}

void MaintenanceMenu::on_pbRestart_clicked()
{
    if (QMessageBox::question(nullptr, tr("Restart App?"), tr("Do you want to restart the application?"),
                              QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        Q_EMIT restartRequested();
}

void MaintenanceMenu::on_pbDeleteLists_clicked()
{
    // No list and a list without ticks both give an empty id list and end in the same hint. The
    // ids are taken before the dialog opens, so it works on this fixed set.
    const QList<QUuid> ids = m_articleList ? m_articleList->checkedArticleIds() : QList<QUuid>();
    if (ids.isEmpty()) {
        QMessageBox::information(this, tr("No articles selected"), tr("Please select articles that should be edited!"));
        return;
    }
    AdminDeleteLists dialog(ids, this);
    dialog.exec();
}

void MaintenanceMenu::on_pbED_Encrypt_clicked()
{
    const OV_TextCipher *cipher = OV_TextCipher::instance();
    ui->leED_Result->setText(cipher->isValid() ? cipher->encrypt(ui->leED_Encrypt->text())
                                               : tr("Encrypt Error: %1").arg(cipher->error()));
}

void MaintenanceMenu::on_pbED_Decrypt_clicked()
{
    // The result field shows either the plain text or the reason there is none. Decrypting is
    // tried only with a valid cipher; an empty answer counts as a failure only when something was
    // entered, so an empty input simply clears the result.
    const OV_TextCipher *cipher = OV_TextCipher::instance();
    const QString text = ui->leED_Decrypt->text();
    const QString plain = cipher->isValid() ? cipher->decrypt(text) : QString();
    if (!cipher->isValid())
        ui->leED_Result->setText(tr("Decrypt Error: %1").arg(cipher->error()));
    else if (plain.isEmpty() && !text.isEmpty())
        ui->leED_Result->setText(tr("Decrypt Error: %1").arg(tr("no text enciphered with this key")));
    else
        ui->leED_Result->setText(plain);
}

void MaintenanceMenu::on_pbED_CopyResult_clicked()
{
    QApplication::clipboard()->setText(ui->leED_Result->text());
}

void MaintenanceMenu::on_cbLogWindow_stateChanged(int state)
{
    OV_Logger::instance()->setDialogVisible(state == Qt::Checked);
}

void MaintenanceMenu::on_cbLoggerLayer_currentIndexChanged(int index)
{
    // Relies on the constructor having placed each name at the index of its level.
    OV_Logger::instance()->setLogLevel(index);
}

void MaintenanceMenu::on_cbSinleInsertMode_stateChanged(int state)
{
    singleInsertMode().store(state == Qt::Checked);
}
