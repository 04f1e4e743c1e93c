/*
 * Keeps child lists, cached row numbers and parent pointers of a tree in step. Lists hold counted
 * references and parent pointers do not, so a node clears the pointers of its children when it
 * goes. Inserting or taking a child renumbers the rows from that position on.
 */
#include "core/items/OV_TreeItem.h"

OV_TreeItem::OV_TreeItem() = default;

OV_TreeItem::OV_TreeItem(const OV_TreeItem &other)
    : OrveloItem(other)
    , QSharedData()
{
    adoptChildrenOf(other);
}

OV_TreeItem &OV_TreeItem::operator=(const OV_TreeItem &other)
{
    if (this != &other)
        adoptChildrenOf(other);
    OrveloItem::operator=(other);
    return *this;
}

OV_TreeItem::~OV_TreeItem()
{
    // Children nobody else holds go with this node; the others are orphans.
    for (const OV_TreeItemPtr &child : std::as_const(m_children)) {
        // After a copy adopts the children, both nodes list them but their parent is the copy; the
        // check keeps the source from clearing that link.
        if (child->m_parent == this)
            child->m_parent = nullptr;
    }
    m_children.clear();
}

void OV_TreeItem::adoptChildrenOf(const OV_TreeItem &other)
{
    m_children = other.m_children;
    for (const OV_TreeItemPtr &child : std::as_const(m_children))
        child->m_parent = this;
}

void OV_TreeItem::renumberFrom(int row)
{
    for (int i = qMax(row, 0); i < m_children.size(); ++i)
        m_children[i]->m_row = i;
}

void OV_TreeItem::addChild(const OV_TreeItemPtr &child)
{
    appendChild(child);
}

void OV_TreeItem::appendChild(const OV_TreeItemPtr &child)
{
    if (!child)
        return;
    // The argument may refer to an entry of the list that takeChild shrinks, so a local reference
    // is held.
    const OV_TreeItemPtr keep = child;
    m_children.append(keep);
    if (OV_TreeItem *previous = keep->m_parent)
        previous->takeChild(keep->m_row);
    // Row and parent are set last, as takeChild clears the parent and may shorten this very list:
    // appending A to [A, B, C] gives [A, B, C, A], then [B, C, A] with A at row 2.
    keep->m_row = int(m_children.size()) - 1;
    keep->m_parent = this;
}

void OV_TreeItem::insertChild(int row, const OV_TreeItemPtr &child)
{
    if (!child)
        return;
    const int at = (row > m_children.size() || row < 0) ? int(m_children.size()) : row;
    m_children.insert(at, child);
    renumberFrom(at);
    child->m_parent = this;
}

void OV_TreeItem::setChild(int row, const OV_TreeItemPtr &child)
{
    if (!child || row < 0 || row >= m_children.size())
        return;
    m_children[row] = child;
    renumberFrom(row);
    child->m_parent = this;
}

OV_TreeItemPtr OV_TreeItem::takeChild(int row)
{
    if (row < 0 || row >= m_children.size())
        return OV_TreeItemPtr();
    // The local reference keeps the node alive when the list held the last one.
    OV_TreeItemPtr child = m_children.takeAt(row);
    child->m_parent = nullptr;
    renumberFrom(row);
    return child;
}

void OV_TreeItem::setParent(OV_TreeItem *parent)
{
    // Only the pointer changes; child lists and the cached row stay as they are.
    m_parent = parent;
}

QVector<OV_TreeItemPtr> OV_TreeItem::children() const
{
    return m_children;
}

OV_TreeItem *OV_TreeItem::child(int row) const
{
    return m_children.at(row).data();
}

OV_TreeItem *OV_TreeItem::childAt(int row)
{
    return m_children[row].data();
}

int OV_TreeItem::childCount() const
{
    return int(m_children.size());
}

int OV_TreeItem::row() const
{
    // A taken child keeps its old m_row, so the parent decides whether it counts.
    return m_parent ? m_row : -1;
}

OV_TreeItem *OV_TreeItem::parentItem() const
{
    return m_parent;
}
