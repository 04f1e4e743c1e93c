/*
 * Lets the ticks go live into the caller's model and keeps a snapshot of the check states to undo
 * them. The snapshot is taken in setModel and again at each show that is not spontaneous; done,
 * which accept and reject both pass through, writes it back for a result other than Accepted. The
 * column option lives in a member of its own and is not rolled back.
 */
#include "gui/editor/OV_SelectLanguagesDlg.h"

#include "ui_OV_SelectLanguagesDlg.h"

#include <QAbstractItemModel>
#include <QShowEvent>

OV_SelectLanguagesDlg::OV_SelectLanguagesDlg(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::OV_SelectLanguagesDlg)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OV_SelectLanguagesDlg"));
    ui->setupUi(this);
    ui->cbShowTranslationsInColumns->hide();
}

OV_SelectLanguagesDlg::~OV_SelectLanguagesDlg()
{
    delete ui;
}

void OV_SelectLanguagesDlg::setModel(QAbstractItemModel *model)
{
    m_model = model;
    ui->lvAvailableLanguages->setModel(model);
    rememberChecks();
}

void OV_SelectLanguagesDlg::setShowTranslationsInColumns(bool show)
{
    m_showTranslationsInColumns = show;
    ui->cbShowTranslationsInColumns->setChecked(show);
}

void OV_SelectLanguagesDlg::rememberChecks()
{
    m_shownChecks.clear();
    if (!m_model)
        return;
    const int rows = m_model->rowCount();
    m_shownChecks.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = m_model->index(row, 0);
        // A persistent index follows its row when others are inserted or removed; a removed row
        // turns invalid and done skips it.
        m_shownChecks.append({QPersistentModelIndex(index), index.data(Qt::CheckStateRole)});
    }
}

void OV_SelectLanguagesDlg::showEvent(QShowEvent *event)
{
    // The caller may tick rows between setModel and exec.
    if (!event->spontaneous())
        rememberChecks();
    QDialog::showEvent(event);
}

void OV_SelectLanguagesDlg::done(int result)
{
    if (result != Accepted && m_model) {
        for (const auto &[index, state] : std::as_const(m_shownChecks)) {
            // A row remembered as checked (2) and now unchecked (0) gets 2 back; an unchanged row
            // causes no setData.
            if (index.isValid() && state.isValid() && index.data(Qt::CheckStateRole).toInt() != state.toInt())
                m_model->setData(index, state, Qt::CheckStateRole);
        }
    }
    QDialog::done(result);
}

void OV_SelectLanguagesDlg::on_btOk_clicked()
{
    accept();
}

void OV_SelectLanguagesDlg::on_btCancel_clicked()
{
    reject();
}

void OV_SelectLanguagesDlg::on_cbShowTranslationsInColumns_clicked()
{
    m_showTranslationsInColumns = ui->cbShowTranslationsInColumns->isChecked();
}
