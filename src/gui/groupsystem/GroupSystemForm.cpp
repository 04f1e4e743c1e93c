/*
 * Edits the entry tree of one group system beside tabs for the texts and documents of the current
 * entry. Choosing a group system loads the tree model, which the view sees through a sorting
 * proxy, so view indexes are mapped back before an entry is read. Adding, deleting and moving
 * write to the database first and then reload the whole tree. Because a reload loses the view's
 * state, expanded entries are remembered by id and a moved entry by its GroupId, and both are put
 * back afterwards, expansion before selection.
 */
#include "gui/groupsystem/GroupSystemForm.h"

#include "gui/widgets/OV_TextInput.h"
#include "articlelist/OV_GroupSystemModel.h"
#include "core/items/OV_GroupSystemEntry.h"
#include "core/items/OV_UuidValue.h"
#include "db/OV_TableObjectFactory.h"
#include "groupsystem/OV_GroupSystemEditing.h"
#include "groupsystem/OV_GroupSystemTreeModel.h"
#include "groupsystem/OV_GroupSystemTreeProxyModel.h"
#include "gui/groupsystem/GroupSystemDialog.h"
#include "gui/groupsystem/GroupSystemDocumentsTab.h"
#include "gui/groupsystem/GroupSystemFormTools.h"
#include "gui/groupsystem/GroupSystemTextPanes.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTransform>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

namespace {

// The object name is more than a label: connectSlotsByName() uses it to find the
// on_<name>_clicked() slot. The parent owns the button.
QPushButton *button(QWidget *parent, const char *name, const QString &toolTip, const QString &icon = QString())
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(toolTip);
    if (!icon.isEmpty())
        b->setIcon(QIcon(icon));
    return b;
}

} // namespace

GroupSystemForm::GroupSystemForm(OV_GroupSystemModel *groupSystems, QWidget *parent)
    : QWidget(parent)
    , m_groupSystems(groupSystems)
    , m_model(new OV_GroupSystemTreeModel(this))
    , m_proxy(new OV_GroupSystemTreeProxyModel(this))
{
    setObjectName(QStringLiteral("GroupSystemForm"));
    resize(1126, 690);
    auto *top = new QGridLayout;
    top->addWidget(new QLabel(tr("Group system:"), this), 0, 0);
    m_cbGroupSystem = new QComboBox(this);
    m_cbGroupSystem->setObjectName(QStringLiteral("cbGroupSystem"));
    top->addWidget(m_cbGroupSystem, 0, 1);
    QPushButton *edit = button(this, "editGroupSystemBtn", QString(), QStringLiteral(":/images/Icons/other_rightspacer/edit.png"));
    edit->setText(tr("Edit"));
    edit->setDefault(true);
    top->addWidget(edit, 0, 2);

    auto *buttons = new QVBoxLayout;
    const QString icons = QStringLiteral(":/images/Icons/other/");
    buttons->addWidget(button(this, "btExpandAll", tr("Expand all"), icons + QStringLiteral("plus_1.png")));
    buttons->addWidget(button(this, "collapseAll", tr("Collapse all"), icons + QStringLiteral("minus_1.png")));
    buttons->addWidget(button(this, "refreshBtn", tr("Refresh groupsystem entries"), icons + QStringLiteral("refresh.png")));
    QPushButton *upButton = button(this, "upBtn", tr("Move up selected row in same level"));
    // The up arrow is the down picture turned by 180 degrees, which is why button() gets no icon
    // for it.
    upButton->setIcon(QIcon(QPixmap(icons + QStringLiteral("arrow_down.png")).transformed(QTransform().rotate(180))));
    buttons->addWidget(upButton);
    buttons->addWidget(button(this, "downBtn", tr("Move down selected row in same level"), icons + QStringLiteral("arrow_down.png")));

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeView(splitter);
    m_tree->setObjectName(QStringLiteral("tvGroupSystem"));
    // Takes the tree view, so it can be created only after m_tree. Its buttons join the column
    // before the stretch that pushes them all to the top.
    m_tools = new GroupSystemFormTools(this, m_tree, m_model, m_groupSystems);
    m_tools->addButtons(buttons);
    buttons->addStretch();
    m_tabs = new QTabWidget(splitter);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    m_textPanes = new GroupSystemTextPanes(m_model, m_tabs);
    m_textPanes->setObjectName(QStringLiteral("text"));
    auto *media = m_documents = new GroupSystemDocumentsTab(m_tabs);
    m_tabs->addTab(m_textPanes, tr("Text"));
    m_tabs->addTab(media, tr("Medien"));
    m_tabs->setCurrentWidget(media);
    // The tree takes two fifths of the width, also when the editor grows.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({400, 600});

    auto *middle = new QHBoxLayout;
    middle->addLayout(buttons);
    middle->addWidget(splitter, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(m_tools->searchRow());
    layout->addLayout(middle, 1);

    // Without a shared list the combo box stays empty, and on_cbGroupSystem_activated() returns at
    // once.
    if (m_groupSystems) {
        m_groupSystems->reload(true);
        m_cbGroupSystem->setModel(m_groupSystems);
    }
    m_proxy->setSourceModel(m_model);
    m_tree->setModel(m_proxy);
    m_textPanes->fillLanguages();
    m_tree->setDragDropMode(QAbstractItemView::InternalMove);
    m_tree->setDragEnabled(true);
    m_tree->setAcceptDrops(true);
    m_tree->viewport()->setAcceptDrops(true);
    m_tree->setDropIndicatorShown(true);
    m_tree->setDefaultDropAction(Qt::MoveAction);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Sorting by the view is off so that header clicks cannot reorder the entries; the order comes
    // from the proxy's sort set just below.
    m_tree->setSortingEnabled(false);
    m_proxy->setSortRole(3);
    m_proxy->sort(3, Qt::AscendingOrder);

    connect(m_model, &OV_TreeItemModel::restoreExpanded, this, &GroupSystemForm::restoreTreeViewExpandedItems);
    connect(m_model, &OV_TreeItemModel::error, this,
            [this](const QString &message, const QString &details, int) { reportFailure(message + QLatin1Char('\n') + details); });
    // setModel() gives the view a new selection model, so this connection must come after it; one
    // made earlier would watch the replaced object.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &GroupSystemForm::currentChanged);
    // Finds only children that already exist and have their object names, hence the place at the
    // end. The tree's expanded() signal, for example, reaches on_tvGroupSystem_expanded() through
    // the name "tvGroupSystem".
    QMetaObject::connectSlotsByName(this);
}

GroupSystemForm::~GroupSystemForm()
{
    // The shared list goes back to how the other dialogs take it.
    if (m_groupSystems && !m_groupSystems->hasPlaceholder())
        m_groupSystems->reload(true);
}

// Returns null for an invalid index, which callers use as "no entry". The cast is unchecked, so
// the model must hold nothing but group-system entries. The callers here finish with the pointer
// before they call reloadTree().
OV_GroupSystemEntry *GroupSystemForm::entryAt(const QModelIndex &viewIndex) const
{
    const QModelIndex source = m_proxy->mapToSource(viewIndex);
    return source.isValid() ? static_cast<OV_GroupSystemEntry *>(m_model->itemFor(source)) : nullptr;
}

void GroupSystemForm::reportFailure(const QString &error)
{
    QMessageBox::critical(this, tr("error"), error);
}

// activated() comes only from a choice by the user, so the setCurrentIndex() call below does not
// run this slot again.
void GroupSystemForm::on_cbGroupSystem_activated(int index)
{
    if (!m_groupSystems)
        return;
    const QUuid id = m_groupSystems->idAt(index);
    m_groupSystemName = m_cbGroupSystem->itemText(index);
    // A row without an id keeps the group system and tree that are loaded.
    if (id.isNull())
        return;
    m_groupSystemId = id;
    // The placeholder goes with the first choice.
    if (m_groupSystems->hasPlaceholder()) {
        m_groupSystems->reload(false);
        // The reload can shift the rows, so the choice is looked up again by its id instead of the
        // old index.
        m_cbGroupSystem->setCurrentIndex(m_groupSystems->rowOf(id));
    }
    m_model->loadGroupSystem(m_groupSystemId);
    // The remembered ids belong to the tree shown before, so the new choice starts with an empty
    // set.
    m_expanded.clear();
}

// Runs for clicks and, through currentChanged(), for keyboard moves and for changes made in code.
// One click can therefore run it twice, so it must stay repeatable. An invalid index gives a null
// id, which empties the documents tab.
void GroupSystemForm::on_tvGroupSystem_clicked(const QModelIndex &index)
{
    const QModelIndex source = m_proxy->mapToSource(index);
    m_entryLoaded = source.isValid();
    const OV_GroupSystemEntry *entry = entryAt(index);
    m_currentEntryId = entry ? OV_UuidValue::read(entry->value(OV_GroupSystemEntry::idField())) : QUuid();
    m_textPanes->loadEntry(m_entryLoaded ? m_currentEntryId : QUuid());
    m_documents->setEntry(m_currentEntryId);
}

void GroupSystemForm::currentChanged(const QModelIndex &current, const QModelIndex &)
{
    on_tvGroupSystem_clicked(current);
}

// Ids are kept instead of model indexes because indexes do not survive a reload.
void GroupSystemForm::on_tvGroupSystem_expanded(const QModelIndex &index)
{
    if (const OV_GroupSystemEntry *entry = entryAt(index))
        m_expanded.insert(OV_UuidValue::read(entry->value(OV_GroupSystemEntry::idField())).toString());
}

void GroupSystemForm::on_tvGroupSystem_collapsed(const QModelIndex &index)
{
    if (const OV_GroupSystemEntry *entry = entryAt(index))
        m_expanded.remove(OV_UuidValue::read(entry->value(OV_GroupSystemEntry::idField())).toString());
}

void GroupSystemForm::on_btExpandAll_clicked()
{
    m_tree->expandAll();
}

void GroupSystemForm::on_collapseAll_clicked()
{
    m_tree->collapseAll();
    // Cleared directly, so that the next restore opens nothing, whether or not the view reports
    // each collapsed row.
    m_expanded.clear();
}

// Goes through the children before the entry itself and does not stop at a collapsed parent. An
// open entry below a closed one is thus restored too and shows as open once its parent is
// expanded.
void GroupSystemForm::expandWalk(const QModelIndex &index)
{
    if (!index.isValid() || m_expanded.isEmpty())
        return;
    for (int row = 0; row < m_proxy->rowCount(index); ++row)
        expandWalk(m_proxy->index(row, 0, index));
    const OV_GroupSystemEntry *entry = entryAt(index);
    if (entry && m_expanded.contains(OV_UuidValue::read(entry->value(OV_GroupSystemEntry::idField())).toString()))
        m_tree->expand(index);
}

void GroupSystemForm::restoreTreeViewExpandedItems()
{
    for (int row = 0; row < m_proxy->rowCount(); ++row)
        expandWalk(m_proxy->index(row, 0));
}

// Leaves the tree without a current row and does not reopen anything; each caller follows it with
// restoreTreeViewExpandedItems(). Whatever is needed from the current row must be read before the
// call.
void GroupSystemForm::reloadTree()
{
    if (m_groupSystemId.isNull())
        return;
    m_model->loadGroupSystem(m_groupSystemId);
    m_tree->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void GroupSystemForm::on_refreshBtn_clicked()
{
    m_tree->clearSelection();
    reloadTree();
    restoreTreeViewExpandedItems();
}

void GroupSystemForm::on_editGroupSystemBtn_clicked()
{
    manageGroupSystemDialog dialog(m_groupSystems, this);
    dialog.exec();
}

void GroupSystemForm::on_tvGroupSystem_customContextMenuRequested(const QPoint &pos)
{
    if (m_groupSystemId.isNull())
        return;
    const OV_GroupSystemEntry *current = entryAt(m_tree->currentIndex());
    const bool selected = !m_tree->selectionModel()->selectedRows(0).isEmpty();
    QMenu menu(this);
    QAction *add = menu.addAction(tr("Add Group Entry "));
    QAction *addChild = menu.addAction(tr("Add Group Entry Child"));
    QAction *remove = menu.addAction(QStringLiteral("Delete Group Entries"));
    // A leaf that carries articles gets no children.
    bool carries = false;
    // Only a leaf costs a database query when the menu opens; other entries can take children in
    // any case.
    if (current && current->groupType() == QLatin1String("leaf")) {
        const auto maps = OV_TableObjectFactory::itemTable(QStringLiteral("GroupMapEntry"), OV_TableObjectFactory::connection());
        QList<OrveloItem> rows;
        if (maps)
            maps->select(rows, {current->value(OV_GroupSystemEntry::idField())},
                         maps->tableDef().whereNumber(QStringLiteral("byGroupSystemEntryId")));
        carries = !rows.isEmpty();
    }
    // A new child needs a selected row to go under, while adding at the top level is possible
    // without one.
    addChild->setEnabled(selected && !carries);
    remove->setEnabled(selected);
    QAction *chosen = menu.exec(m_tree->viewport()->mapToGlobal(pos));
    // Closing the menu without a choice returns null, which matches no action and ends in the last
    // branch, where the tree is simply reloaded.
    if (chosen == add || chosen == addChild)
        addEntry(chosen == addChild);
    else if (chosen == remove)
        deleteSelectedEntries();
    else {
        reloadTree();
        restoreTreeViewExpandedItems();
    }
}

// Asks until the GroupId is free in the loaded group system. If "A1" is taken, a message appears
// and the question returns; a free "A2" is handed back. An empty result means that nothing may be
// added.
QString GroupSystemForm::askGroupId()
{
    for (;;) {
        const QString groupId = OV_TextInput::getText(this, tr("Enter GroupId"), tr("GroupId:"));
        if (groupId.isEmpty())
            return groupId;
        // A GroupId that cannot be checked is not used: it may be taken.
        const OV_Result<bool> taken = m_model->findGroupId(m_groupSystemId, groupId);
        if (!taken) {
            reportFailure(tr("Can not check GroupId %1: %2").arg(groupId, taken.errorMessage()));
            return QString();
        }
        if (!*taken)
            return groupId;
        QMessageBox::critical(this, tr("Error"), tr("Can not use GroupId %1, the Id already exists!").arg(groupId));
    }
}

// The GroupId is asked for first, so giving up there changes neither the selection nor the
// database.
void GroupSystemForm::addEntry(bool asChild)
{
    if (m_groupSystemId.isNull())
        return;
    const QString groupId = askGroupId();
    if (groupId.isEmpty())
        return;
    // A plain add goes to the top level even when a row is selected, so the current row is
    // dropped.
    if (!asChild)
        m_tree->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    OV_GroupSystemEntry *parent = asChild ? entryAt(m_tree->currentIndex()) : nullptr;
    const bool topLevel = !parent;
    // The root item stands in as parent when there is no entry, also for a child without a current
    // row. topLevel is fixed before this, because afterwards the pointer no longer tells the two
    // cases apart.
    if (!parent)
        parent = static_cast<OV_GroupSystemEntry *>(m_model->rootItem());
    const OV_Result<QUuid> added = OV_GroupSystemEditing::addEntry(OV_TableObjectFactory::connection(),
                                                                   m_groupSystemId, parent, topLevel, groupId);
    if (!added)
        reportFailure(added.errorMessage());
    reloadTree();
    restoreTreeViewExpandedItems();
    m_tools->refreshSearch();
}

void GroupSystemForm::deleteSelectedEntries()
{
    QList<OV_GroupSystemEntry *> entries;
    int children = 0;
    // Column 0 gives one index per fully selected row, so an entry is not collected once per
    // column.
    for (const QModelIndex &index : m_tree->selectionModel()->selectedRows(0)) {
        if (OV_GroupSystemEntry *entry = entryAt(index)) {
            entries.append(entry);
            children += OV_GroupSystemEditing::descendantCount(entry);
        }
    }
    if (entries.isEmpty()) {
        QMessageBox::information(this, tr("Info"), tr("No items selected"));
        return;
    }
    // One selected entry with three descendants asks about 1 entry and 3 children. Any answer but
    // Yes leaves everything as it is.
    if (QMessageBox::question(nullptr, tr("Delete Group Entries"),
                              tr("Delete %1 Group Entries and %2 children?").arg(entries.size()).arg(children),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const OV_Result<> deleted = OV_GroupSystemEditing::deleteEntries(OV_TableObjectFactory::connection(), entries);
    if (deleted) {
        // The ids are read from the items here, before reloadTree() loads the model anew. After a
        // failed deletion the set stays whole, so the entries reopen as they were.
        for (const OV_GroupSystemEntry *entry : std::as_const(entries))
            m_expanded.remove(OV_UuidValue::read(entry->value(OV_GroupSystemEntry::idField())).toString());
    } else {
        reportFailure(deleted.errorMessage());
    }
    reloadTree();
    restoreTreeViewExpandedItems();
    m_tools->refreshSearch();
}

void GroupSystemForm::on_upBtn_clicked()
{
    move(true);
}

void GroupSystemForm::on_downBtn_clicked()
{
    move(false);
}

// Moves one entry a single place, the last index of the selection if several rows are selected. At
// the top or bottom of the view there is no neighbour, entryAt() returns null and nothing happens.
void GroupSystemForm::move(bool up)
{
    m_movedEntry.clear();
    const QModelIndexList selected = m_tree->selectionModel()->selectedIndexes();
    if (selected.isEmpty() || !selected.last().isValid())
        return;
    const QModelIndex from = selected.last().siblingAtColumn(0);
    // These return the neighbour as displayed, which can be a parent or a child of the row; the
    // comparison of parents below sorts those out.
    const QModelIndex to = up ? m_tree->indexAbove(from) : m_tree->indexBelow(from);
    OV_GroupSystemEntry *moved = entryAt(from);
    OV_GroupSystemEntry *other = entryAt(to);
    if (!moved || !other)
        return;
    // Copied as text because the reload comes between here and selectEntryByGroupId().
    m_movedEntry = moved->groupId();
    // Only siblings change places.
    if (from.parent() != to.parent())
        return;
    const OV_Result<> swapped = OV_GroupSystemEditing::swapSequences(OV_TableObjectFactory::connection(), moved, other);
    if (!swapped) {
        reportFailure(swapped.errorMessage());
        reloadTree();
        restoreTreeViewExpandedItems();
        return;
    }
    reloadTree();
    restoreTreeViewExpandedItems();
    // Comes after the reload, which leaves no current row. With the entry selected again, pressing
    // the button repeatedly carries the same entry further.
    selectEntryByGroupId();
}

void GroupSystemForm::selectEntryByGroupId()
{
    if (m_movedEntry.isEmpty())
        return;
    // A std::function is used because the lambda calls itself by name. The search goes depth first
    // in view order and stops at the first match.
    const std::function<QModelIndex(const QModelIndex &)> find = [&](const QModelIndex &parent) -> QModelIndex {
        for (int row = 0; row < m_proxy->rowCount(parent); ++row) {
            const QModelIndex index = m_proxy->index(row, 0, parent);
            const OV_GroupSystemEntry *entry = entryAt(index);
            if (entry && entry->groupId() == m_movedEntry)
                return index;
            const QModelIndex below = find(index);
            if (below.isValid())
                return below;
        }
        return QModelIndex();
    };
    const QModelIndex hit = find(QModelIndex());
    // Selecting the whole row matters, since deletion and the context menu read selectedRows().
    // The change of the current row also loads the entry into both tabs through currentChanged().
    if (hit.isValid())
        m_tree->selectionModel()->setCurrentIndex(hit, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
