/*
 * Connects the supplier table to the database: the constructor loads the rows into m_model, shows
 * them through a sorting and filtering proxy, and only then gives the model its database object.
 * The buttons and the context menu share the same add and delete slots, and the search field
 * changes nothing but the proxy's filter. The table works with proxy rows and m_model with source
 * rows, so an index taken from the view must be mapped before it is used on the model.
 */
#include "gui/articlelist/EditSupplierDialog.h"

#include "ui_EditSupplierDialog.h"

#include "core/QtCompat.h"
#include "db/tables/OV_Supplier_DB_Object.h"
#include "gui/widgets/OV_NewEntryRow.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QUuid>

EditSupplierDialog::EditSupplierDialog(QWidget *parent)
    : QDialog(parent)
    , m_actAddSupplier(new QAction(tr("Add Supplier")))
    , m_actDeleteSupplier(new QAction(tr("Delete Supplier")))
    , ui(new Ui::EditSupplierDialog)
{
    ui->setupUi(this);
    // The actions have no parent: the menu that lists them owns them.
    m_actAddSupplier->setParent(&m_contextMenu);
    m_actDeleteSupplier->setParent(&m_contextMenu);
    OV_NewEntryRow::attachWithButton(ui->tvSupplier, ui->btAddSupplier, tr("+ New supplier"));

    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(&m_model);
    ui->tvSupplier->setModel(m_proxy);
    ui->tvSupplier->sortByColumn(0, Qt::AscendingOrder);
    ui->tvSupplier->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    m_model.editable = true;
    OV_Supplier_DB_Object *suppliers = OV_Supplier_DB_Object::instance();
    // Loading writes nothing back: the rows arrive unchanged.
    m_model.resetRows(suppliers->select(QVariantList()));
    connect(&m_model, &OV_ItemModelBase::error, this,
            [this](const QString &message, const QString &, int id) { error(message, id); });
    m_model.dbObject = suppliers;
    m_model.updateWhereDefId = -1;
    m_model.deleteWhereDefId = -1;

    m_contextMenu.addAction(m_actAddSupplier);
    m_contextMenu.addAction(m_actDeleteSupplier);
}

EditSupplierDialog::~EditSupplierDialog()
{
    delete ui;
}

void EditSupplierDialog::on_btAddSupplier_clicked()
{
    OV_Supplier supplier;
    // The id is generated before the insert, so the new row has its key from the start and does
    // not depend on the database for one.
    supplier.setValue(OV_SupplierModel::FieldId, QUuid::createUuid());
    m_model.insertRow(m_model.rowCount() + 1, supplier, true);
}

void EditSupplierDialog::on_btDeleteSupplier_clicked()
{
    const QModelIndex current = ui->tvSupplier->currentIndex();
    if (!current.isValid()) {
        QMessageBox::critical(this, QStringLiteral("Orvelo Itemvault"), tr("No supplier selected."));
        return;
    }
    if (QMessageBox::question(nullptr, QStringLiteral("Orvelo Itemvault - Delete supplier"), tr("Delete supplier?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Sorting and filtering make view rows differ from model rows: with a single match left, view
    // row 0 may be row 7 of m_model, and removing by the view's row would delete another supplier.
    const QModelIndex source = m_proxy->mapToSource(current);
    if (source.isValid())
        m_model.removeRow(source.row(), QModelIndex());
}

void EditSupplierDialog::on_OkBtn_clicked()
{
    close();
}

void EditSupplierDialog::on_searchtb_textChanged(const QString &)
{
    const QString text = ui->searchtb->text();
    // Typing ab gives *ab*, which finds the text anywhere in column 0; an empty field gives an
    // empty expression, which lets every row through.
    const QString pattern = text.isEmpty() ? QString() : QLatin1Char('*') + text + QLatin1Char('*');
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_proxy->setFilterKeyColumn(0);
    m_proxy->setFilterRegularExpression(
        pattern.isEmpty() ? QRegularExpression()
                          : Qt5Compat::wildcardToRegularExpression(pattern, m_proxy->filterCaseSensitivity()));
    QApplication::restoreOverrideCursor();
}

void EditSupplierDialog::on_tvSupplier_customContextMenuRequested(const QPoint &pos)
{
    // The position is the viewport's, as for every scroll area.
    QAction *chosen = m_contextMenu.exec(ui->tvSupplier->viewport()->mapToGlobal(pos));
    // exec returns null when the menu is closed without a choice, and then neither branch runs.
    if (chosen == m_actAddSupplier)
        on_btAddSupplier_clicked();
    else if (chosen == m_actDeleteSupplier)
        on_btDeleteSupplier_clicked();
}

void EditSupplierDialog::error(const QString &message, int)
{
    QMessageBox::critical(this, QStringLiteral("dbError"), message);
}
