/*
 * Collects the choices for a media check. The constructor copies the states of the boxes into
 * members, the stateChanged slots keep those members current, and options() packs them into one
 * value for the caller to read after the dialog was accepted.
 */
#include "gui/mediacheck/checkMediaOptionsDialog.h"

#include "ui_checkMediaOptionsDialog.h"

checkMediaOptionsDialog::checkMediaOptionsDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::checkMediaOptionsDialog)
{
    ui->setupUi(this);
    // The box and its label are hidden but still read below, so this option keeps the state the
    // form gives it.
    ui->gs1_cb->hide();
    ui->label_5->hide();
    // The slots report later changes only, so the initial states from the form have to be fetched
    // once here.
    m_mainImageOnly = ui->mainImageOnly_cbx->isChecked();
    m_deletedArticles = ui->deletedArticles_cbx->isChecked();
    m_downloadUrl = ui->downloadUrl_cbx->isChecked();
    m_downloadNotUrl = ui->downloadNotUrl_cbx->isChecked();
    m_pngTransparency = ui->pngTransparency_cb->isChecked();
    m_gs1Derivates = ui->gs1_cb->isChecked();
    m_productImages = ui->orveloImages_cb->isChecked();
}

checkMediaOptionsDialog::~checkMediaOptionsDialog()
{
    delete ui;
}

// Fields not assigned here keep the defaults of OV_MediaCheckOptions.
OV_MediaCheckOptions checkMediaOptionsDialog::options() const
{
    OV_MediaCheckOptions options;
    options.mainImageOnly = mainImageOnly();
    options.deletedArticles = deletedArticles();
    options.downloadUrl = downloadUrl();
    options.downloadNotUrl = downloadNotUrl();
    options.productImages = productImages();
    options.gs1Derivates = gs1Derivates();
    options.pngTransparency = pngTransparency();
    return options;
}

void checkMediaOptionsDialog::on_ok_btn_clicked()
{
    accept();
}

// Closing a visible dialog rejects it, so exec returns Rejected and the caller can tell it from
// OK.
void checkMediaOptionsDialog::on_cancel_btn_clicked()
{
    close();
}

// Like the slots below, reads the box itself and ignores the state number passed in.
void checkMediaOptionsDialog::on_deletedArticles_cbx_stateChanged(int)
{
    m_deletedArticles = ui->deletedArticles_cbx->isChecked();
}

void checkMediaOptionsDialog::on_mainImageOnly_cbx_stateChanged(int)
{
    m_mainImageOnly = ui->mainImageOnly_cbx->isChecked();
}

void checkMediaOptionsDialog::on_downloadUrl_cbx_stateChanged(int)
{
    m_downloadUrl = ui->downloadUrl_cbx->isChecked();
}

void checkMediaOptionsDialog::on_downloadNotUrl_cbx_stateChanged(int)
{
    m_downloadNotUrl = ui->downloadNotUrl_cbx->isChecked();
}

void checkMediaOptionsDialog::on_orveloImages_cb_stateChanged(int)
{
    m_productImages = ui->orveloImages_cb->isChecked();
}

void checkMediaOptionsDialog::on_gs1_cb_stateChanged(int)
{
    m_gs1Derivates = ui->gs1_cb->isChecked();
}

void checkMediaOptionsDialog::on_pngTransparency_cb_stateChanged(int)
{
    m_pngTransparency = ui->pngTransparency_cb->isChecked();
}
