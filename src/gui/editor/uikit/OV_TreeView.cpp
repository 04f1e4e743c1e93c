#include "gui/editor/uikit/OV_TreeView.h"

#include "gui/editor/uikit/OV_ListViewSupport.h"

#include <QContextMenuEvent>
#include <QHeaderView>

OV_TreeView::OV_TreeView(QWidget *parent)
    : QTreeView(parent)
{
    m_viewState.setType(1);
    connect(this, &QAbstractItemView::doubleClicked, this, &OV_TreeView::ourDoubleClick);
    connect(this, &QAbstractItemView::clicked, this, &OV_TreeView::rowClicked);
    connect(header(), &QHeaderView::sectionMoved, this, &OV_TreeView::myColumnsMoved);
    connect(header(), &QHeaderView::sectionResized, this, &OV_TreeView::columnResized);
    connect(header(), &QHeaderView::sortIndicatorChanged, this, &OV_TreeView::columnsSortIndicatorChanged);
}

OV_TreeView::~OV_TreeView() = default;

void OV_TreeView::setDataDefId(const QString &dataDefId)
{
    m_dataDefId = dataDefId;
    m_viewState.setDataDefId(dataDefId);
}

void OV_TreeView::setActions(const QList<OV_UiAction> &actions)
{
    if (!actions.isSharedWith(m_actions))
        m_actions = actions;
}

void OV_TreeView::applyViewState()
{
    m_viewState.applyTo(header());
}

void OV_TreeView::ourDoubleClick(const QModelIndex &)
{
    Q_EMIT treeViewDoubleClick(this);
}

void OV_TreeView::myColumnsMoved(int, int oldVisualIndex, int newVisualIndex)
{
    OV_ListViewSupport::followColumnMove(m_viewState, this, header(), m_dataDefId, oldVisualIndex,
                                         newVisualIndex);
}

void OV_TreeView::columnResized(int logicalIndex, int, int newSize)
{
    m_viewState.column(header()->visualIndex(logicalIndex)).width = newSize;
}

void OV_TreeView::rowClicked(const QModelIndex &index)
{
    m_viewState.setLastSelected(index.row());
}

void OV_TreeView::columnsSortIndicatorChanged(int logicalIndex, Qt::SortOrder order)
{
    m_viewState.setSort(header()->visualIndex(logicalIndex), int(order));
}

void OV_TreeView::contextMenuEvent(QContextMenuEvent *event)
{
    const int chosen = OV_ListViewSupport::execActionMenu(this, m_actions, !m_readOnly, event->globalPos());
    if (chosen == OV_ListViewSupport::MassDataChangeChoice)
        Q_EMIT massDataChange(m_dataDefId, m_parentDataDefId, m_paramList, QStringLiteral("OV_TreeView"));
    else if (chosen != OV_ListViewSupport::NoChoice)
        Q_EMIT localActionEvent(m_dataDefId, m_parentDataDefId, m_paramList, chosen, this);
    event->accept();
}
