#include "gui/editor/uikit/OV_TableView.h"

#include "articletools/OV_Actions.h"
#include "editor/OV_ActionProvider.h"
#include "gui/editor/uikit/OV_ListViewSupport.h"
#include "gui/widgets/OV_NewEntryRow.h"
#include "models/OV_DynamicObjectModel.h"
#include "models/OV_ItemModelBase.h"

#include <QAbstractProxyModel>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {
// Lists of references to other articles: a double click or Enter opens the
// main window's dialog for their entries.
bool ovTableViewIsReferenceList(const QString &dataDefId, bool withComponents)
{
    static const QStringList lists = {QStringLiteral("CROSS_SELLING"), QStringLiteral("CROSSSELLING"),
                                      QStringLiteral("ZUBEHOER"), QStringLiteral("ZUBEHOEREAN"),
                                      QStringLiteral("HAUPTARTIKEL")};
    const QString upper = dataDefId.toUpper();
    return lists.contains(upper) || (withComponents && upper == QLatin1String("KOMPONENTEN"));
}
} // namespace

OV_TableViewHost::~OV_TableViewHost() = default;

OV_TableView::OV_TableView(QWidget *parent)
    : QTableView(parent)
{
    m_viewState.setType(0);
    connect(this, &QAbstractItemView::doubleClicked, this, &OV_TableView::ourDoubleClick);
    connect(this, &QAbstractItemView::clicked, this, &OV_TableView::rowClicked);
    QHeaderView *columns = horizontalHeader();
    connect(columns, &QHeaderView::sectionMoved, this, &OV_TableView::myColumnsMoved);
    connect(columns, &QHeaderView::sectionResized, this, &OV_TableView::columnResized);
    connect(columns, &QHeaderView::sortIndicatorChanged, this, &OV_TableView::columnsSortIndicatorChanged);
}

OV_TableView::~OV_TableView() = default;

void OV_TableView::setDataDefId(const QString &dataDefId)
{
    m_dataDefId = dataDefId;
    m_viewState.setDataDefId(dataDefId);
    loadDefaultActions();
}

void OV_TableView::setActions(const QList<OV_UiAction> &actions)
{
    if (!actions.isSharedWith(m_actions))
        m_actions = actions;
}

OV_NewEntryRow *OV_TableView::newEntryRow() const
{
    return m_newEntryRow;
}

void OV_TableView::loadDefaultActions()
{
    OV_ActionProvider *provider = OV_ActionProvider::instance();
    if (provider && m_actions.isEmpty() && !m_dataDefId.isEmpty())
        m_actions = provider->actions(m_dataDefId);
}

bool OV_TableView::hasAction(int id) const
{
    if (id < 0)
        return false;
    return std::any_of(m_actions.cbegin(), m_actions.cend(), [id](const OV_UiAction &a) { return a.id == id; });
}

void OV_TableView::setModel(QAbstractItemModel *model)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    QTableView::setModel(model);
    if (model) {
        const auto fit = [this] { fitHeadersWhenEmpty(); };
        m_modelConnections = {connect(model, &QAbstractItemModel::modelReset, this, fit),
                              connect(model, &QAbstractItemModel::rowsRemoved, this, fit),
                              connect(model, &QAbstractItemModel::columnsInserted, this, fit),
                              connect(model, &QAbstractItemModel::headerDataChanged, this, fit),
                              connect(model, &QAbstractItemModel::layoutChanged, this, fit)};
    }
    fitHeadersWhenEmpty();
}

void OV_TableView::fitHeadersWhenEmpty()
{
    const QAbstractItemModel *shown = model();
    if (!shown || shown->rowCount() > 0)
        return;
    QHeaderView *columns = horizontalHeader();
    // A width in the view state (the user's, or one fitted to rows) stays.
    const QHash<int, OV_ViewState::Column> kept = m_viewState.columns();
    m_fittingHeaders = true;
    for (int section = 0; section < columns->count(); ++section) {
        const int fits = columns->sectionSizeHint(section);
        if (!columns->isSectionHidden(section) && kept.value(columns->visualIndex(section)).width < 0
            && columns->sectionSize(section) < fits)
            columns->resizeSection(section, fits);
    }
    m_fittingHeaders = false;
}

void OV_TableView::applyViewState()
{
    if (!model() || m_viewState.columnCount() != model()->columnCount())
        return;
    m_viewState.applyTo(horizontalHeader());
}

OV_ItemModelBase *OV_TableView::itemModel(QAbstractItemView *, QAbstractItemModel *model)
{
    return OV_ListViewSupport::itemModel(model);
}

QList<OrveloItem *> OV_TableView::selectedItems() const
{
    QList<OrveloItem *> result;
    OV_ItemModelBase *items = OV_ListViewSupport::itemModel(model());
    if (!items || !selectionModel())
        return result;
    auto *proxy = qobject_cast<QAbstractProxyModel *>(model());
    QSet<int> seen;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected) {
        const QModelIndex source = proxy ? proxy->mapToSource(index) : index;
        if (!source.isValid() || seen.contains(source.row()))
            continue;
        seen.insert(source.row());
        if (OrveloItem *item = OV_ListViewSupport::rowItem(source))
            result.append(item);
    }
    return result;
}

bool OV_TableView::confirmAlternativeItems(OV_ItemModelBase *items)
{
    if (!m_itemObject || !m_itemObject->isAlternativeMode() || items->isReadOnly())
        return true;
    if (QMessageBox::question(this, tr("Edit alternative data"), tr("You are creating alternative items. Continue?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    items->clear();
    items->setReadOnly(true);
    return true;
}

void OV_TableView::insertEntry()
{
    OV_ItemModelBase *items = OV_ListViewSupport::itemModel(model());
    if (!items || !confirmAlternativeItems(items))
        return;
    if (!m_parentListModelId.isEmpty()) {
        m_parentView = m_itemObject ? m_itemObject->viewForListModelId(m_parentListModelId) : nullptr;
        // Without its master row a detail entry would belong to nothing.
        if (!m_parentView || !m_parentView->selectionModel() || !m_parentView->selectionModel()->hasSelection()) {
            const QString master = m_itemObject ? m_itemObject->listDescription(m_parentListModelId) : QString();
            QMessageBox::critical(this, tr("No entry selected"), tr("Please select an entry from '%1'!").arg(master));
            return;
        }
    }
    // Appended, and the new row is the one selected.
    const int row = items->rowCount();
    if (!items->insertRows(row, 1))
        return;
    QModelIndex index = items->index(row, 0);
    if (auto *proxy = qobject_cast<QAbstractProxyModel *>(model()))
        index = proxy->mapFromSource(index);
    if (index.isValid())
        selectRow(index.row());
}

void OV_TableView::deleteSelectedEntries()
{
    OV_ItemModelBase *items = OV_ListViewSupport::itemModel(model());
    if (!items || !selectionModel() || !selectionModel()->hasSelection() || !confirmAlternativeItems(items))
        return;
    QList<int> rows;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    if (rows.isEmpty())
        return;
    if (QMessageBox::question(this, tr("Delete entries"), tr("Delete %1 selected entries?").arg(rows.size()),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        model()->removeRow(row);
}

void OV_TableView::insertNewEntry()
{
    if (hasAction(OV_Actions::insertEntryActionId())) {
        insertEntry();
        Q_EMIT articleDataChanged();
    } else if (hasAction(OV_Actions::insertDeleteEntryActionId())) {
        Q_EMIT localActionEvent(m_dataDefId, m_parentDataDefId, m_paramList, OV_Actions::insertDeleteEntryActionId(),
                                this);
    }
}

void OV_TableView::ourDoubleClick(const QModelIndex &index)
{
    if (!ovTableViewIsReferenceList(m_dataDefId, true))
        return;
    if (m_dataDefId.toUpper() == QLatin1String("KOMPONENTEN") && index.column() != 0)
        return;
    Q_EMIT tableViewDoubleClicked(m_dataDefId);
}

void OV_TableView::myColumnsMoved(int, int oldVisualIndex, int newVisualIndex)
{
    OV_ListViewSupport::followColumnMove(m_viewState, this, horizontalHeader(), m_dataDefId, oldVisualIndex,
                                         newVisualIndex);
}

void OV_TableView::columnResized(int logicalIndex, int, int newSize)
{
    if (m_fittingHeaders)
        return;
    if (model() && m_viewState.columnCount() != model()->columnCount())
        m_viewState.rebuildColumns(this);
    m_viewState.column(horizontalHeader()->visualIndex(logicalIndex)).width = newSize;
}

void OV_TableView::rowClicked(const QModelIndex &index)
{
    m_viewState.setLastSelected(index.row());
}

void OV_TableView::columnsSortIndicatorChanged(int logicalIndex, Qt::SortOrder order)
{
    m_viewState.setSort(horizontalHeader()->visualIndex(logicalIndex), int(order));
}

void OV_TableView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    const int chosen = OV_ListViewSupport::execActionMenu(this, m_actions, !m_readOnly, event->globalPos());
    // Before the action table is filled its ids are -1, which names no choice.
    if (chosen == OV_ListViewSupport::NoChoice)
        return;
    if (chosen == OV_ListViewSupport::MassDataChangeChoice) {
        Q_EMIT massDataChange(m_dataDefId, m_parentDataDefId, m_paramList, QStringLiteral("OV_TableView"));
    } else if (chosen == OV_Actions::insertEntryActionId()) {
        insertEntry();
        Q_EMIT articleDataChanged();
    } else if (chosen == OV_Actions::deleteEntryActionId()) {
        deleteSelectedEntries();
        Q_EMIT articleDataChanged();
    } else {
        Q_EMIT localActionEvent(m_dataDefId, m_parentDataDefId, m_paramList, chosen, this);
    }
}

void OV_TableView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && ovTableViewIsReferenceList(m_dataDefId, false))
        Q_EMIT tableViewDoubleClicked(m_dataDefId);
    QTableView::keyPressEvent(event);
}

void OV_TableView::dropEvent(QDropEvent *event)
{
    Q_EMIT mimeDataDroped(m_dataDefId, event->mimeData(), model());
    event->acceptProposedAction();
}

void OV_TableView::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    // The header's font is the styled one now.
    fitHeadersWhenEmpty();
    if (m_shown)
        return;
    m_shown = true;
    QTimer::singleShot(0, this, &OV_TableView::attachNewEntryRow);
}

void OV_TableView::attachNewEntryRow()
{
    const bool inserts = hasAction(OV_Actions::insertEntryActionId()) || hasAction(OV_Actions::insertDeleteEntryActionId());
    if (m_newEntryRow || !inserts)
        return;
    m_newEntryRow = OV_NewEntryRow::attach(this, tr("+ New entry"));
    if (m_newEntryRow)
        connect(m_newEntryRow, &OV_NewEntryRow::activated, this, &OV_TableView::insertNewEntry);
}
