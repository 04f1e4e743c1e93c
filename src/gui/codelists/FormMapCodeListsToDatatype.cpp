/*
 * Shows a tree of code lists with their mappings next to a filtered tree of data items, and tracks
 * whether the mappings differ from what was loaded. Changes to the tree reach m_modified through
 * the model's own signals, and m_quiet mutes that path while the page itself fills or trims the
 * tree. The Delete key takes a row off the page and leaves the storing to the owner, who answers
 * save() by calling collectMappings(). The context menu goes through deleteMapping() instead,
 * which deletes the database record first and the row afterwards.
 */
#include "gui/codelists/FormMapCodeListsToDatatype.h"
#include "ui_FormMapCodeListsToDatatype.h"

#include "gui/users/OV_RightsGuard.h"

#include "codelists/OV_CodeListTables.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>

FormMapCodeListsToDatatype::FormMapCodeListsToDatatype(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FormMapCodeListsToDatatype)
{
    ui->setupUi(this);
    const QIcon save(QStringLiteral(":/images/Icons/other_rightspacer/save.png"));
    // The button keeps the icon from the form when the resource gives a null one.
    if (!save.isNull())
        ui->btSave->setIcon(save);
    const QIcon cancel(QStringLiteral(":/images/Icons/other_rightspacer/cancel.png"));
    if (!cancel.isNull())
        ui->btCancel->setIcon(cancel);
    ui->tvCodeLists->setModel(&m_tree);
    ui->tvCodeLists->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->tvCodeLists->viewport()->setAcceptDrops(true);
    // The filter sits on the view and not on its viewport because the view holds the focus and so
    // receives the key events.
    ui->tvCodeLists->installEventFilter(this);
    connect(ui->tvCodeLists, &QWidget::customContextMenuRequested, this,
            &FormMapCodeListsToDatatype::ShowDeleteCodelistContextMenu);
    // One handler serves the four change signals below, so a drop, a removal, a move and an edit
    // in place count alike. It reads m_quiet at the time of the signal, which works because these
    // connections run directly inside the model call.
    const auto changed = [this] {
        if (!m_quiet)
            m_modified = true;
    };
    connect(&m_tree, &QAbstractItemModel::rowsInserted, this, changed);
    connect(&m_tree, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(&m_tree, &QAbstractItemModel::rowsMoved, this, changed);
    connect(&m_tree, &QAbstractItemModel::dataChanged, this, changed);
    // The data definitions' tree the rest of the program shows.
    m_dataItems.setSourceModel(OV_DataDefinitionItemSortFilterProxyModel::instance()->sourceModel());
    ui->tvDataItems->setModel(&m_dataItems);
    ui->tvDataItems->setColumnWidth(0, 210);
    ui->tvDataItems->sortByColumn(0, Qt::AscendingOrder);
}

FormMapCodeListsToDatatype::~FormMapCodeListsToDatatype()
{
    // Frees the struct of pointers; the widgets themselves are children of this page and go with
    // the QWidget base.
    delete ui;
}

void FormMapCodeListsToDatatype::setGroupId(const QUuid &id)
{
    // The id is kept here as well as in the tree, because collectMappings() stamps it on the
    // mappings it returns.
    m_groupId = id;
    m_tree.setCurrentGroup(id);
}

void FormMapCodeListsToDatatype::loadMappings(const QList<OV_CodeListMapping> &mappings)
{
    using L = OV_CodeListTableObject;
    // The code lists are put under the new root before the mappings are set, so a list without any
    // mapping is there as a drop target too.
    auto *root = new OV_CodeListTreeItem;
    for (const Orvelo_CodeList &list : L::instance()->select({}, -1))
        root->ensureCodeListNode(list.name(), list.key());
    // Loading is no user change. Signals raised between the two assignments are ignored, and
    // m_modified is then cleared, which also drops a mark left from the mappings shown before.
    m_quiet = true;
    m_tree.setRootItem(root);
    m_tree.setMappings(mappings);
    m_quiet = false;
    m_modified = false;
}

QList<OV_CodeListMapping> FormMapCodeListsToDatatype::collectMappings() const
{
    // The group is set at collection time, so the result carries the id from the last setGroupId()
    // call, whichever group a mapping came with.
    QList<OV_CodeListMapping> mappings = m_tree.mappings();
    for (OV_CodeListMapping &mapping : mappings)
        mapping.setGroupId(m_groupId);
    return mappings;
}

bool FormMapCodeListsToDatatype::eventFilter(QObject *watched, QEvent *event)
{
    // Delete takes the current mapping off the page (code lists stay).
    if (watched == ui->tvCodeLists && event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        const QModelIndex current = ui->tvCodeLists->currentIndex();
        if (current.isValid())
            m_tree.removeRows(current.row(), 1, current.parent());
        // The key release is consumed even when there is no current row.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FormMapCodeListsToDatatype::ShowDeleteCodelistContextMenu(const QPoint &pos)
{
    // The menu runs its own event loop, during which the tree may change. A persistent index
    // follows its row or turns invalid, and deleteMapping() refuses an invalid one.
    const QPersistentModelIndex index(ui->tvCodeLists->indexAt(pos));
    QMenu menu(this);
    QAction *remove = menu.addAction(QStringLiteral("delete mapping"));
    if (menu.exec(ui->tvCodeLists->viewport()->mapToGlobal(pos)) == remove)
        deleteMapping(index);
}

bool FormMapCodeListsToDatatype::deleteMapping(const QModelIndex &index)
{
    using M = OV_CodeListMappingTableObject;
    if (!index.isValid() || !index.parent().isValid())
        return false;
    // A click may land in any column, while the node is looked up and the row removed through
    // column 0.
    const QModelIndex row = index.sibling(index.row(), 0);
    const OV_CodeListTreeItem *node = m_tree.node(row);
    if (!node || !node->hasMapping())
        return false;
    // Taken before the question box opens, so the box and the database call work on the same
    // mapping.
    const OV_CodeListMapping mapping = node->mapping();
    const QString title = QStringLiteral("Orvelo Itemvault - Delete CodelistMapping");
    if (QMessageBox::question(this, title,
                              tr("Do you really want to delete the selected %1 CodelistMapping?")
                                  .arg(mapping.fieldName()),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
        return false;
    // The database comes first: if the delete fails, the row stays on the page and still matches
    // the stored record.
    if (!M::instance()->deleteRecords(mapping, M::WhereById)) {
        QMessageBox::critical(this, title, tr("Error: Codelistmapping can't be deleted"));
        return false;
    }
    // Gone from the database already: no change left to save.
    m_quiet = true;
    // Muting the signals leaves m_modified as it was, so earlier unsaved drops still count as
    // changes.
    m_tree.removeRows(row.row(), 1, row.parent());
    m_quiet = false;
    return true;
}

void FormMapCodeListsToDatatype::on_btSave_clicked()
{
    Q_EMIT save();
}

void FormMapCodeListsToDatatype::on_btCancel_clicked()
{
    Q_EMIT cancel();
}

void FormMapCodeListsToDatatype::on_edSearchDataItems_textChanged(const QString &text)
{
    // Typing "bolt" hands "*bolt*" to the filter; an emptied field hands over a null string
    // instead of "**".
    m_dataItems.setFilterText(text.isEmpty() ? QString() : QLatin1Char('*') + text + QLatin1Char('*'));
}
