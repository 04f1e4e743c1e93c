/*
 * Edits the flags in a shared model through a sorting proxy while keeping the caller's list in
 * step with it. Source row n of the model and entry n of the list stand for the same flag, so
 * adding, deleting and editing all go by source rows, never by view rows. The list is changed only
 * after the model has accepted an insert or a removal. The model is made editable for the life of
 * the dialog and gets its former state back at the end.
 */
#include "gui/articletools/OV_FlagsDialog.h"
#include "gui/widgets/OV_TextInput.h"
#include "ui_OV_FlagsDialog.h"

#include "db/tables/OV_FlagEntry_DB_Object.h"
#include "gui/users/OV_RightsGuard.h"
#include "gui/widgets/OV_NewEntryRow.h"
#include "models/OV_FlagEntriesModel.h"

#include <QDebug>
#include <QInputDialog>
#include <QMessageBox>
#include <QSet>

OV_FlagsDialog::OV_FlagsDialog(OV_FlagEntriesModel *model, QList<OV_FlagEntry> *flagList, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::OV_FlagsDialog>())
    , m_model(model)
    , m_flagList(flagList)
{
    ui->setupUi(this);
    m_newRow = OV_NewEntryRow::attachWithButton(ui->flags_tv, ui->addBtn, tr("+ New flag"));
    // Disabling the button is only the visible part; the delete slot asks for the right again.
    if (!OV_AccessRights::instance()->may(OV_AccessRights::Scope::BulkChanges)) {
        ui->deleteBtn->setEnabled(false);
        ui->deleteBtn->setToolTip(OV_AccessRights::refusalText(OV_AccessRights::Scope::BulkChanges));
    }
    qDebug() << "entries: " << m_model->rowCount();
    // The process-wide table object outlives the dialog: nothing dangles in
    // the shared model once the dialog is gone.
    m_model->dbObject = OV_FlagEntry_DB_Object::instance();
    m_model->updateWhereDefId = -1;
    m_model->deleteWhereDefId = OV_FlagEntry_DB_Object::ById;
    // Must be read before the next line overwrites it, since the destructor restores this value.
    m_wasEditable = m_model->editable;
    m_model->editable = true;
    connect(m_model, &OV_ItemModelBase::error, this, &OV_FlagsDialog::showError);
    m_proxy.setSourceModel(m_model);
    ui->flags_tv->setModel(&m_proxy);
    ui->flags_tv->setSortingEnabled(true);
    ui->flags_tv->sortByColumn(0, Qt::AscendingOrder);
    // Connected to the proxy, so an edit in the table arrives in updateData and is carried over to
    // the caller's list.
    connect(&m_proxy, &QAbstractItemModel::dataChanged, this, &OV_FlagsDialog::updateData);
}

OV_FlagsDialog::~OV_FlagsDialog()
{
    // The model is used here once more, so it must still exist when the dialog is destroyed.
    m_model->editable = m_wasEditable;
}

void OV_FlagsDialog::showError(const QString &error, const QString &detail)
{
    QMessageBox box(QMessageBox::Warning, tr("Flags"), error, QMessageBox::Ok, this);
    box.setDetailedText(detail);
    box.exec();
}

void OV_FlagsDialog::on_addBtn_clicked()
{
    const QString name = OV_TextInput::getText(this, tr("Flags"), tr("Flag:"), QLineEdit::Normal, QString());
    if (name.isEmpty())
        return;
    // The comparison is exact and case-sensitive: a second "New" is dropped without a message,
    // while "new" is accepted as another flag.
    for (const OV_FlagEntry &row : std::as_const(m_model->rows))
        if (row.value(OV_FlagEntry::FieldFlag).toString() == name)
            return;
    OV_FlagEntry entry;
    entry.setValue(OV_FlagEntry::FieldId, QUuid::createUuid());
    entry.setValue(OV_FlagEntry::FieldFlag, name);
    // Appended at the end of both sides, which keeps the row numbers equal. The list takes the row
    // as the model holds it, and takes nothing if the insert failed.
    if (m_model->insertRow(m_model->rowCount(), entry, true))
        m_flagList->append(m_model->rows.last());
}

void OV_FlagsDialog::on_deleteBtn_clicked()
{
    const QModelIndex current = ui->flags_tv->currentIndex();
    if (!current.isValid() || !OV_RightsGuard::allowed(this, OV_AccessRights::Scope::BulkChanges))
        return;
    if (QMessageBox::question(nullptr, tr("Delete Flag"), tr("Are you sure, you want to delete current flag ?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The view may be sorted, so its first row can be source row 4. The source row is the one that
    // counts for the model and the list alike, and it is fetched before the removal shifts the
    // rows.
    const int row = m_proxy.mapToSource(current).row();
    // A failed delete keeps the row (the model reports why).
    if (m_model->removeRows(row, 1) && row < m_flagList->size())
        m_flagList->removeAt(row);
}

void OV_FlagsDialog::on_ok_btn_clicked()
{
    close();
}

void OV_FlagsDialog::updateData(const QModelIndex &, const QModelIndex &)
{
    // The reported range is not used; the view's current cell tells which row and column to carry
    // over.
    const QModelIndex current = ui->flags_tv->currentIndex();
    const QModelIndex source = m_proxy.mapToSource(current);
    if (!current.isValid() || !source.isValid() || source.row() >= m_flagList->size())
        return;
    // Starts from the model's row and then sets the field of the edited column: column 0 is the
    // flag, column 1 the description. The finished entry replaces the one at the same position in
    // the list.
    OV_FlagEntry entry = m_model->rows.at(source.row());
    if (source.column() == 0)
        entry.setValue(OV_FlagEntry::FieldFlag, m_model->data(source, OV_FlagEntry::FieldFlag));
    else if (source.column() == 1)
        entry.setValue(OV_FlagEntry::FieldDescription, m_model->data(source, OV_FlagEntry::FieldDescription));
    (*m_flagList)[source.row()] = entry;
}
