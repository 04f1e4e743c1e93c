#include "gui/users/ClientSettingDialog.h"
#include "gui/widgets/OV_TextInput.h"
#include "gui/users/OV_RightsGuard.h"

#include "ui_ClientSettingDialog.h"

#include "core/items/OV_ClassSystem.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_ClientSettingsDocument.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "gui/widgets/OV_NewEntryRow.h"
#include "import/OV_ImportWorker.h"
#include "users/OV_ClientSettings.h"

#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPalette>

ClientSettingDialog::ClientSettingDialog(QWidget *parent)
    : QDialog(parent)
    , m_form(new Ui::ClientSettingDialog)
{
    m_form->setupUi(this);
    const QList<QPair<QListWidget *, QPushButton *>> rows = {
        {m_form->technicalMails_lv, m_form->addTechnicalMail_btn},
        {m_form->technicalMailsCC_lv, m_form->addTechnicalMailCC_btn},
        {m_form->technicalMailsBCC_lv, m_form->addTechnicalMailBCC_btn},
        {m_form->nonTechnicalMails_lv, m_form->addNonTechnicalMail_btn},
        {m_form->nonTechnicalMailsCC_lv, m_form->addNonTechnicalMailCC_btn},
        {m_form->nonTechnicalMailsBCC_lv, m_form->addNonTechnicalMailBCC_btn},
    };
    for (const auto &row : rows)
        OV_NewEntryRow::attachWithButton(row.first, row.second, tr("+ New mail address"));
    m_form->le_global_mail->hide();
    m_form->label_global_mail->hide();
    if (!OV_ImportWorker::partnerImportEnabled())
        hideMailSettings();
    loadClient();
}

ClientSettingDialog::~ClientSettingDialog()
{
    delete m_form;
}

QString ClientSettingDialog::refusedMailTip()
{
    return tr("Not a valid mail address: kept as stored");
}

QList<ClientSettingDialog::MailList> ClientSettingDialog::mailLists() const
{
    return {
        {m_form->technicalMails_lv, Orvelo_Client::FieldReceiverTechnicalMails},
        {m_form->technicalMailsCC_lv, Orvelo_Client::FieldReceiverTechnicalMailsCC},
        {m_form->technicalMailsBCC_lv, Orvelo_Client::FieldReceiverTechnicalMailsBCC},
        {m_form->nonTechnicalMails_lv, Orvelo_Client::FieldReceiverNotTechnicalMails},
        {m_form->nonTechnicalMailsCC_lv, Orvelo_Client::FieldReceiverNotTechnicalMailsCC},
        {m_form->nonTechnicalMailsBCC_lv, Orvelo_Client::FieldReceiverNotTechnicalMailsBCC},
    };
}

void ClientSettingDialog::hideMailSettings()
{
    const QList<QWidget *> widgets = {
        m_form->label_9, m_form->label_global_mail, m_form->le_global_mail, m_form->label_10,
        m_form->label_11, m_form->label_12, m_form->label_13, m_form->label_14, m_form->label_15,
        m_form->addTechnicalMail_btn, m_form->editTechnicalMail_btn, m_form->deleteTechnicalMail_btn,
        m_form->addTechnicalMailCC_btn, m_form->editTechnicalMailCC_btn, m_form->deleteTechnicalMailCC_btn,
        m_form->addTechnicalMailBCC_btn, m_form->editTechnicalMailBCC_btn, m_form->deleteTechnicalMailBCC_btn,
        m_form->addNonTechnicalMail_btn, m_form->editNonTechnicalMail_btn, m_form->deleteNonTechnicalMail_btn,
        m_form->addNonTechnicalMailCC_btn, m_form->editNonTechnicalMailCC_btn, m_form->deleteNonTechnicalMailCC_btn,
        m_form->addNonTechnicalMailBCC_btn, m_form->editNonTechnicalMailBCC_btn, m_form->deleteNonTechnicalMailBCC_btn,
    };
    for (QWidget *widget : widgets)
        widget->hide();
    // The list and its new-entry row share a container.
    for (const MailList &mail : mailLists())
        (mail.list->parentWidget() && mail.list->parentWidget() != this ? mail.list->parentWidget()
                                                                         : static_cast<QWidget *>(mail.list))
            ->hide();
}

void ClientSettingDialog::loadClient()
{
    const QUuid clientId = ORV_Db_Controller::instance()->clientId();
    if (clientId.isNull())
        return;
    const QList<Orvelo_Client> rows = Orvelo_Client_Db_Object::instance()->select({clientId}, Orvelo_Client_Db_Object::ById);
    if (!rows.isEmpty()) {
        m_client = rows.first();
        m_loaded = m_client;
        m_hasClient = true;
        m_code = m_client.value(Orvelo_Client::FieldClientId).toString();
        m_name = m_client.value(Orvelo_Client::FieldName).toString();
        m_description = m_client.value(Orvelo_Client::FieldDescription).toString();
        m_logo = m_client.value(Orvelo_Client::FieldLogoId).toString();
        m_partnerShortname = m_client.value(Orvelo_Client::FieldPartnerShortname).toString();
        m_prefix = m_client.value(Orvelo_Client::FieldPrefix).toString().toLower();
        m_calcDataStatus = m_client.value(Orvelo_Client::FieldCalcDataStatus).toBool();
        m_form->id_tb->setText(m_code);
        m_form->name_tb->setText(m_name);
        m_form->description_tb->setPlainText(m_description);
        m_form->logo_tb->setText(m_logo);
        m_form->PartnerSN_tb->setText(m_partnerShortname);
        m_form->le_orvelo_prefix->setText(m_prefix);
        m_form->le_global_mail->setText(m_client.value(Orvelo_Client::FieldGlobalMail).toString());
        m_form->cbDataStatusCalc->setChecked(m_calcDataStatus);
        for (const MailList &mail : mailLists())
            fillMailList(mail.list, m_client.value(mail.field).toString());
    }

    const QList<OV_ClassSystem> systems = OV_ClassSystem_Db_Object::instance()->select(QVariantList());
    const QString controllerVersion = ORV_Db_Controller::instance()->eClassMainVersion();
    const QSignalBlocker blocker(m_form->maineClass_cb);
    m_mainVersion = controllerVersion;
    if (systems.isEmpty()) {
        if (!controllerVersion.isEmpty())
            m_form->maineClass_cb->addItem(controllerVersion);
        return;
    }
    m_form->maineClass_cb->addItem(QString());
    for (const OV_ClassSystem &system : systems)
        m_form->maineClass_cb->addItem(system.value(OV_ClassSystem::FieldName).toString());
    if (controllerVersion.isEmpty())
        return;
    const int match = m_form->maineClass_cb->findText(controllerVersion, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (match >= 0)
        m_form->maineClass_cb->setCurrentIndex(match);
}

void ClientSettingDialog::fillMailList(QListWidget *list, const QString &stored)
{
    for (const QString &mail : OV_ClientSettings::splitMailList(stored)) {
        list->addItem(mail);
        markMail(list, list->count() - 1);
    }
}

void ClientSettingDialog::markMail(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    const bool refused = !item->text().isEmpty() && !OV_ClientSettings::isValidMail(item->text());
    item->setToolTip(refused ? refusedMailTip() : QString());
    if (refused)
        item->setForeground(QColor(0xc0, 0x20, 0x20));
    else
        item->setData(Qt::ForegroundRole, QVariant());
}

QString ClientSettingDialog::joinMailList(const QListWidget *list)
{
    QStringList mails;
    for (int row = 0; row < list->count(); ++row)
        mails << list->item(row)->text();
    return OV_ClientSettings::joinMailList(mails);
}

void ClientSettingDialog::showInvalidMail(const QString &mail)
{
    QMessageBox::critical(this, tr("Error adding email"), tr("The email adress %1 is not valid.").arg(mail));
}

void ClientSettingDialog::addMail(QListWidget *list)
{
    const QString mail = OV_TextInput::getText(this, tr("Add email"), tr("Email:"));
    if (mail.isEmpty())
        return;
    if (!OV_ClientSettings::isValidMail(mail)) {
        showInvalidMail(mail);
        return;
    }
    list->addItem(mail);
}

void ClientSettingDialog::editMail(QListWidget *list)
{
    QListWidgetItem *item = list->currentItem();
    if (!item)
        return;
    bool ok = false;
    const QString mail = OV_TextInput::getText(this, tr("Edit email"), tr("Email:"), QLineEdit::Normal, item->text(), &ok);
    if (!ok || mail == item->text())
        return;
    if (!OV_ClientSettings::isValidMail(mail)) {
        showInvalidMail(mail);
        return;
    }
    item->setText(mail);
    markMail(list, list->row(item));
}

void ClientSettingDialog::deleteMails(QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    if (QMessageBox::question(this, tr("Delete eMail"), tr("Are you sure you want to delete the seletected emails ?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    qDeleteAll(selected);
}

void ClientSettingDialog::on_save_tbn_clicked()
{
    if (!m_hasClient || !OV_RightsGuard::allowed(this, OV_AccessRights::Scope::Administration))
        return;
    m_client.setValue(Orvelo_Client::FieldClientId, m_code);
    m_client.setValue(Orvelo_Client::FieldName, m_name);
    m_client.setValue(Orvelo_Client::FieldLogoId, m_logo);
    m_client.setValue(Orvelo_Client::FieldDescription, m_description);
    m_client.setValue(Orvelo_Client::FieldPartnerShortname, m_partnerShortname);
    m_client.setValue(Orvelo_Client::FieldPrefix, m_prefix.toLower());
    m_client.setValue(Orvelo_Client::FieldCalcDataStatus, m_calcDataStatus);
    if (!m_globalMail.isEmpty())
        m_client.setValue(Orvelo_Client::FieldGlobalMail, m_form->le_global_mail->text());
    for (const MailList &mail : mailLists())
        m_client.setValue(mail.field, joinMailList(mail.list));
    m_client.setValue(Orvelo_Client::FieldClientSettings, OV_ClientSettingsDocument::build(m_mainVersion));

    Orvelo_Client_Db_Object *clients = Orvelo_Client_Db_Object::instance();
    if (!clients->updateItem(m_client, -1, {})) {
        QMessageBox::critical(this, tr("Orvelo® Itemvault"), clients->lastError());
        return;
    }
    ORV_Db_Controller *controller = ORV_Db_Controller::instance();
    if (m_calcDataStatus != controller->calcDataStatus()) {
        controller->setCalcDataStatus(m_calcDataStatus);
        Q_EMIT calcDataStatusChanged();
    }
    QMessageBox::information(this, tr("Orvelo® Itemvault"), tr("Client updated successfully."));
    if (OV_ClientSettings::needsRestart(m_client, m_loaded)
        && QMessageBox::question(nullptr, tr("Restart App"),
                                 tr("Changes are only active after a restart.\nDo you want to restart now?"),
                                 QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes)
        Q_EMIT restartRequested();
}

void ClientSettingDialog::on_cancel_btn_clicked()
{
    close();
}

void ClientSettingDialog::on_description_tb_textChanged()
{
    const QString text = m_form->description_tb->toPlainText();
    if (text != m_description)
        m_description = text;
}

void ClientSettingDialog::on_PartnerSN_tb_textChanged(const QString &text)
{
    m_partnerShortname = text;
}

void ClientSettingDialog::on_logo_tb_textChanged(const QString &text)
{
    m_logo = text;
}

void ClientSettingDialog::on_name_tb_textChanged(const QString &text)
{
    m_name = text;
}

void ClientSettingDialog::on_id_tb_textChanged(const QString &text)
{
    m_code = text;
}

void ClientSettingDialog::on_le_orvelo_prefix_textChanged(const QString &text)
{
    m_prefix = text.toLower();
}

void ClientSettingDialog::on_maineClass_cb_currentIndexChanged(int)
{
    m_mainVersion = m_form->maineClass_cb->currentText();
}

void ClientSettingDialog::on_le_global_mail_editingFinished()
{
    const QString text = m_form->le_global_mail->text();
    if (text.isEmpty())
        return;
    if (OV_ClientSettings::isValidMail(text)) {
        m_globalMail = text;
        return;
    }
    QMessageBox::information(this, tr("No valid mail"), tr("The mail \"%1\" is not valid!").arg(text));
    m_form->le_global_mail->clear();
}

void ClientSettingDialog::on_cbDataStatusCalc_clicked()
{
    m_calcDataStatus = m_form->cbDataStatusCalc->isChecked();
}

void ClientSettingDialog::on_addTechnicalMail_btn_clicked() { addMail(m_form->technicalMails_lv); }
void ClientSettingDialog::on_editTechnicalMail_btn_clicked() { editMail(m_form->technicalMails_lv); }
void ClientSettingDialog::on_deleteTechnicalMail_btn_clicked() { deleteMails(m_form->technicalMails_lv); }
void ClientSettingDialog::on_addTechnicalMailCC_btn_clicked() { addMail(m_form->technicalMailsCC_lv); }
void ClientSettingDialog::on_editTechnicalMailCC_btn_clicked() { editMail(m_form->technicalMailsCC_lv); }
void ClientSettingDialog::on_deleteTechnicalMailCC_btn_clicked() { deleteMails(m_form->technicalMailsCC_lv); }
void ClientSettingDialog::on_addTechnicalMailBCC_btn_clicked() { addMail(m_form->technicalMailsBCC_lv); }
void ClientSettingDialog::on_editTechnicalMailBCC_btn_clicked() { editMail(m_form->technicalMailsBCC_lv); }
void ClientSettingDialog::on_deleteTechnicalMailBCC_btn_clicked() { deleteMails(m_form->technicalMailsBCC_lv); }
void ClientSettingDialog::on_addNonTechnicalMail_btn_clicked() { addMail(m_form->nonTechnicalMails_lv); }
void ClientSettingDialog::on_editNonTechnicalMail_btn_clicked() { editMail(m_form->nonTechnicalMails_lv); }
void ClientSettingDialog::on_deleteNonTechnicalMail_btn_clicked() { deleteMails(m_form->nonTechnicalMails_lv); }
void ClientSettingDialog::on_addNonTechnicalMailCC_btn_clicked() { addMail(m_form->nonTechnicalMailsCC_lv); }
void ClientSettingDialog::on_editNonTechnicalMailCC_btn_clicked() { editMail(m_form->nonTechnicalMailsCC_lv); }
void ClientSettingDialog::on_deleteNonTechnicalMailCC_btn_clicked() { deleteMails(m_form->nonTechnicalMailsCC_lv); }
void ClientSettingDialog::on_addNonTechnicalMailBCC_btn_clicked() { addMail(m_form->nonTechnicalMailsBCC_lv); }
void ClientSettingDialog::on_editNonTechnicalMailBCC_btn_clicked() { editMail(m_form->nonTechnicalMailsBCC_lv); }
void ClientSettingDialog::on_deleteNonTechnicalMailBCC_btn_clicked() { deleteMails(m_form->nonTechnicalMailsBCC_lv); }
