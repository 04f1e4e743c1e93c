#include "gui/users/ManageLanguageDialog.h"

#include "ui_ManageLanguageDialog.h"

#include "db/tables/OV_Language_Db_Object.h"
#include "users/KQ_LaguageFilterProxyModel.h"
#include "users/OV_AccessRights.h"

#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QtDebug>

ManageLanguageDialog::ManageLanguageDialog(QWidget *parent)
    : QDialog(parent)
    , m_form(new Ui::ManageLanguageDialog)
    , m_proxy(new KQ_LaguageFilterProxyModel(this))
{
    m_form->setupUi(this);
    loadLanguages();
    m_proxy->setSourceModel(&m_languages);
    m_form->tvLanguages->setModel(m_proxy);
    m_form->tvLanguages->setSortingEnabled(true);
    m_form->tvLanguages->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

ManageLanguageDialog::~ManageLanguageDialog()
{
    m_form->tvLanguages->setModel(nullptr);
    delete m_form;
}

void ManageLanguageDialog::loadLanguages()
{
    OV_Language_Db_Object *table = OV_Language_Db_Object::instance();
    m_languages.resetRows(table ? table->allLanguages() : QList<KQ_Language>());
}

void ManageLanguageDialog::on_tbSearch_textChanged(const QString &text)
{
    const QString pattern = text.isEmpty() ? QString() : QLatin1Char('*') + text + QLatin1Char('*');
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_proxy->setSearchPattern(pattern);
    QApplication::restoreOverrideCursor();
}

void ManageLanguageDialog::on_tvLanguages_clicked(const QModelIndex &index)
{
    const QModelIndex source = m_proxy->mapToSource(index);
    if (!source.isValid())
        return;
    m_lastClicked = m_languages.rows.at(source.row());
    qDebug() << "current Language:" << m_lastClicked.name();
    if (source.column() != 0)
        return;
    const bool activate = source.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    const OV_Result<> allowed = OV_AccessRights::instance()->require(OV_AccessRights::Scope::Administration);
    if (!allowed) {
        loadLanguages(); // the box shows the stored state again
        QMessageBox::information(this, tr("Error updating language"), allowed.errorMessage());
        return;
    }
    m_languages.setData(source, activate, KQ_Language::FieldActive);
    m_lastClicked = m_languages.rows.at(source.row());
    OV_Language_Db_Object *table = OV_Language_Db_Object::instance();
    if (table && table->updateItem(m_lastClicked, -1, {})) {
        m_changed = true;
        return;
    }
    QMessageBox::information(this, tr("Error updating language"),
                             activate ? tr("Error!!! language can't be updated") : tr("Error!!! User can't be language"));
}

void ManageLanguageDialog::on_btnOK_clicked()
{
    if (m_changed
        && QMessageBox::question(this, tr("Restart required"),
                                 tr("The application needs to be restarted for the languages to be "
                                    "available.\nWould you like to restart now?"),
                                 QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes) {
        Q_EMIT restartRequested();
    }
    close();
}
