#pragma once

#include "core/items/Orvelo_Client.h"

#include <QDialog>

class QListWidget;
namespace Ui {
class ClientSettingDialog;
}

// The current client's settings: description, partner short name, picture
// prefix, the six receiver lists, the data-status switch and the main ECLASS
// version (in the row's settings document). They take effect after a restart,
// which a save that changed the row offers (restartRequested).
class ClientSettingDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ClientSettingDialog(QWidget *parent = nullptr);
    ~ClientSettingDialog() override;

    // The marker tip of a stored address that the mail check refuses.
    static QString refusedMailTip();

Q_SIGNALS:
    // A save changed the data-status switch (applied to the running program).
    void calcDataStatusChanged();
    // The user asked to restart the program now.
    void restartRequested();

private Q_SLOTS:
    void on_save_tbn_clicked();
    void on_cancel_btn_clicked();
    void on_description_tb_textChanged();
    void on_PartnerSN_tb_textChanged(const QString &text);
    void on_logo_tb_textChanged(const QString &text);
    void on_name_tb_textChanged(const QString &text);
    void on_id_tb_textChanged(const QString &text);
    void on_le_orvelo_prefix_textChanged(const QString &text);
    void on_maineClass_cb_currentIndexChanged(int index);
    void on_le_global_mail_editingFinished();
    void on_cbDataStatusCalc_clicked();

    void on_addTechnicalMail_btn_clicked();
    void on_editTechnicalMail_btn_clicked();
    void on_deleteTechnicalMail_btn_clicked();
    void on_addTechnicalMailCC_btn_clicked();
    void on_editTechnicalMailCC_btn_clicked();
    void on_deleteTechnicalMailCC_btn_clicked();
    void on_addTechnicalMailBCC_btn_clicked();
    void on_editTechnicalMailBCC_btn_clicked();
    void on_deleteTechnicalMailBCC_btn_clicked();
    void on_addNonTechnicalMail_btn_clicked();
    void on_editNonTechnicalMail_btn_clicked();
    void on_deleteNonTechnicalMail_btn_clicked();
    void on_addNonTechnicalMailCC_btn_clicked();
    void on_editNonTechnicalMailCC_btn_clicked();
    void on_deleteNonTechnicalMailCC_btn_clicked();
    void on_addNonTechnicalMailBCC_btn_clicked();
    void on_editNonTechnicalMailBCC_btn_clicked();
    void on_deleteNonTechnicalMailBCC_btn_clicked();

private:
    struct MailList
    {
        QListWidget *list;
        int field;
    };
    QList<MailList> mailLists() const;
    void loadClient();
    void hideMailSettings();
    static void fillMailList(QListWidget *list, const QString &stored);
    static QString joinMailList(const QListWidget *list);
    static void markMail(QListWidget *list, int row);
    void addMail(QListWidget *list);
    void editMail(QListWidget *list);
    void deleteMails(QListWidget *list);
    void showInvalidMail(const QString &mail);

    Ui::ClientSettingDialog *m_form;
    Orvelo_Client m_client;
    Orvelo_Client m_loaded;
    bool m_hasClient = false;
    QString m_code;
    QString m_name;
    QString m_logo;
    QString m_description;
    QString m_partnerShortname;
    QString m_prefix;
    QString m_mainVersion;
    QString m_globalMail;
    bool m_calcDataStatus = false;
};
