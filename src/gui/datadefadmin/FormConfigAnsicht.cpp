/*
 * Edits the views of the caller's view model: picking a view loads its field tree into
 * m_layoutModel, where fields are dropped in or removed. The tree goes back to its view when
 * another view becomes current or, if the user agrees, when the window closes. m_shownViewId names
 * the view the tree came from, so storeShownLayout has to run before that id and the tree are
 * replaced. Both ways to delete a view end in deleteViewAt, which keeps the built-in one. The
 * pool-first box is separate and takes effect at once.
 */
#include "gui/datadefadmin/FormConfigAnsicht.h"

#include "gui/widgets/OV_TextInput.h"
#include "ui_FormConfigAnsicht.h"

#include "core/items/OV_ViewDefinition.h"
#include "datadefadmin/OV_DataDefItemTreeModel.h"
#include "models/OV_SelectFieldsProxyFilterModel.h"
#include "models/OV_ViewDefinitionModel.h"

#include <QAction>
#include <QCloseEvent>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>

namespace {

// Matched exactly, untranslated and with case: a view named "Default" would count as an ordinary
// one and could be deleted.
const QString viewEditorBuiltinName = QStringLiteral("default");

bool viewEditorConfirmDelete(QWidget *parent)
{
    return QMessageBox::question(parent, QObject::tr("Orvelo Itemvault - Delete View"),
                                 QObject::tr("Do you really want to delete the selected view?"),
                                 QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace

FormConfigAnsicht::FormConfigAnsicht(OV_ViewDefinitionModel *views, QAbstractItemModel *availableFields,
                                     PoolFirstGetter poolFirst, PoolFirstSetter setPoolFirst, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::FormConfigAnsicht)
    , m_views(views)
    , m_fieldsProxy(new OV_SelectFieldsProxyFilterModel(this))
    , m_layoutModel(new OV_DataDefItemTreeModel(this))
    , m_poolFirst(std::move(poolFirst))
    , m_setPoolFirst(std::move(setPoolFirst))
{
    ui->setupUi(this);

    ui->tvView->setModel(m_views);
    ui->tvView->setColumnWidth(0, 70);
    // Connected after setModel, since setting a model gives the view a new selection model and a
    // connection to the old one would miss the changes.
    connect(ui->tvView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FormConfigAnsicht::currentChanged);
    ui->tvView->setDragDropMode(QAbstractItemView::DragDrop);
    ui->tvView->setAcceptDrops(true);
    ui->tvView->viewport()->setAcceptDrops(true);
    ui->tvView->setDragEnabled(true);
    ui->tvView->setDropIndicatorShown(true);
    ui->tvView->setDefaultDropAction(Qt::CopyAction);
    ui->tvView->setAutoScroll(true);
    connect(ui->tvView, &QWidget::customContextMenuRequested, this, &FormConfigAnsicht::ShowDeleteViewContextMenu);
    // The second button passes its click on, so both run on_btNewView_clicked, which setupUi
    // connects by its name.
    connect(ui->btNewViewRow, &QPushButton::clicked, ui->btNewView, &QPushButton::click);

    ui->tvDefinedFields->setModel(m_layoutModel);
    ui->tvDefinedFields->setAcceptDrops(true);
    ui->tvDefinedFields->viewport()->setAcceptDrops(true);
    ui->tvDefinedFields->setDropIndicatorShown(true);
    connect(ui->tvDefinedFields, &QWidget::customContextMenuRequested, this,
            &FormConfigAnsicht::ShowDeleteItemContextMenu);

    m_fieldsProxy->setSourceModel(availableFields);
    m_fieldsProxy->sort(0, Qt::AscendingOrder);
    ui->tvItems->setModel(m_fieldsProxy);
    ui->tvItems->setColumnWidth(0, 210);
    for (int column = 1; column <= 3; ++column)
        ui->tvItems->setColumnHidden(column, true);
    ui->tvItems->installEventFilter(this);

    ui->cbShowPoolFirst->setChecked(m_poolFirst && m_poolFirst());
}

FormConfigAnsicht::~FormConfigAnsicht()
{
    delete ui;
}

bool FormConfigAnsicht::isBuiltinRow(int row) const
{
    return row >= 0 && row < m_views->rows.size() && m_views->rows.at(row).name() == viewEditorBuiltinName;
}

void FormConfigAnsicht::storeShownLayout()
{
    // Null before a view was chosen and after the current index became invalid, when the tree
    // belongs to no view.
    if (m_shownViewId.isNull())
        return;
    // Found by id: rows may have moved or gone since the layout was shown.
    for (int row = 0; row < m_views->rows.size(); ++row) {
        if (m_views->rows.at(row).id() == m_shownViewId) {
            m_views->setData(m_views->index(row, 0), QVariant::fromValue(m_layoutModel->rootNode()),
                             OV_ViewDefinition::FieldLayout);
            return;
        }
    }
}

void FormConfigAnsicht::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous);
    // With no current view the button keeps its state; a click then does nothing, as
    // on_btDeleteView_clicked tests the index.
    if (current.isValid())
        ui->btDeleteView->setEnabled(!isBuiltinRow(current.row()));
    // The outgoing view is stored while m_shownViewId and the tree still belong to it; after the
    // lines below its edits would be lost.
    storeShownLayout();
    if (!current.isValid()) {
        m_shownViewId = QUuid();
        m_layoutModel->setRootItem(OV_TreeItemPtr(new OV_DataDefItem));
        return;
    }
    OV_DataDefItem *layout = current.data(OV_ViewDefinition::FieldLayout).value<OV_DataDefItem *>();
    m_shownViewId = m_views->rows.at(current.row()).id();
    m_layoutModel->setRootItem(OV_TreeItemPtr(layout ? layout : new OV_DataDefItem));
}

void FormConfigAnsicht::on_btNewView_clicked()
{
    const QString name = OV_TextInput::getText(this, tr("Enter name of entry"), tr("Name"));
    if (name.isEmpty())
        return;
    // Names entered here stay unique, which also matters to isBuiltinRow: it goes by name, and a
    // second "default" could not be deleted either.
    if (m_views->rowOfName(name) >= 0) {
        QMessageBox::critical(this, tr("Orvelo Itemvault - Add new View"),
                              tr("Error! The given name already exists. Please choose another name to this view."),
                              QMessageBox::Ok);
        return;
    }
    OV_ViewDefinition view;
    view.setName(name);
    m_views->insertRow(m_views->rowCount(), view, true);
}

void FormConfigAnsicht::ShowDeleteViewContextMenu(const QPoint &position)
{
    const QModelIndex index = ui->tvView->indexAt(position);
    if (!index.isValid())
        return;
    QMenu menu(this);
    QAction *deleteAction = nullptr;
    if (!isBuiltinRow(index.row())) {
        deleteAction = menu.addAction(tr("Delete view"));
        ui->btDeleteView->setEnabled(true);
    } else {
        ui->btDeleteView->setEnabled(false);
    }
    QAction *createAction = menu.addAction(tr("Create view"));
    // menu.exec runs an event loop in which rows can move or go; the persistent index follows its
    // row or turns invalid.
    const QPersistentModelIndex target(index);
    QAction *chosen = menu.exec(ui->tvView->viewport()->mapToGlobal(position));
    // exec returns null when the menu is dismissed, and deleteAction is null for the built-in
    // view. Testing chosen first keeps those two nulls from matching as a delete.
    if (chosen && chosen == deleteAction && target.isValid())
        deleteViewAt(target.row());
    else if (chosen && chosen == createAction)
        on_btNewView_clicked();
}

void FormConfigAnsicht::ShowDeleteItemContextMenu(const QPoint &position)
{
    QMenu menu(this);
    QAction *removeAction = menu.addAction(tr("Remove"));
    const QPersistentModelIndex index(ui->tvDefinedFields->indexAt(position));
    // The menu also opens over empty space, where the index is invalid and Remove does nothing.
    if (menu.exec(ui->tvDefinedFields->viewport()->mapToGlobal(position)) == removeAction && index.isValid())
        removeLayoutField(index);
}

void FormConfigAnsicht::on_cbShowPoolFirst_clicked()
{
    const bool on = ui->cbShowPoolFirst->isChecked();
    // A click that leaves the setting as it is ends here. Without a getter this can't be told, so
    // every click is passed on.
    if (m_poolFirst && m_poolFirst() == on)
        return;
    if (m_setPoolFirst)
        m_setPoolFirst(on);
    // Sent last, so a receiver finds the setter already called.
    Q_EMIT showPoolFirstChanged();
}

void FormConfigAnsicht::on_pbCloseWindow_clicked()
{
    close();
}

void FormConfigAnsicht::removeLayoutField(const QModelIndex &index)
{
    // The chosen field goes, also below the top level of the layout.
    m_layoutModel->removeRows(index.row(), 1, index.parent());
}

void FormConfigAnsicht::on_pbRemoveField_clicked()
{
    const QModelIndex current = ui->tvDefinedFields->currentIndex();
    if (current.isValid())
        removeLayoutField(current.siblingAtColumn(0));
}

void FormConfigAnsicht::deleteViewAt(int row)
{
    // The built-in view stands for the standard columns and stays.
    if (row < 0 || row >= m_views->rowCount() || isBuiltinRow(row))
        return;
    if (viewEditorConfirmDelete(this))
        m_views->removeRows(row, 1);
}

void FormConfigAnsicht::on_btDeleteView_clicked()
{
    const QModelIndex current = ui->tvView->currentIndex();
    if (current.isValid())
        deleteViewAt(current.row());
}

void FormConfigAnsicht::on_tvView_clicked(const QModelIndex &index)
{
    Q_UNUSED(index);
}

void FormConfigAnsicht::closeEvent(QCloseEvent *event)
{
    // The question concerns just the view on show, as views left earlier were stored by
    // currentChanged. The window closes on either answer.
    if (QMessageBox::question(this, tr("Save"), tr("Do you want to save the view?"),
                              QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes
        && ui->tvView->currentIndex().isValid())
        storeShownLayout();
    QDialog::closeEvent(event);
}

bool FormConfigAnsicht::eventFilter(QObject *watched, QEvent *event)
{
    return QDialog::eventFilter(watched, event);
}
