/*
 * Stores the paths as nested hashes, one level per article id, with a flag on the node where a
 * selected path ends. Adding a path creates nodes, while the queries only read and never grow the
 * tree.
 */
#include "articlelist/OV_CheckedRowNode.h"

void OV_CheckedRowNode::addPath(const QList<QUuid> &path)
{
    if (path.isEmpty())
        return;
    OV_CheckedRowNode *node = this;
    // Adding the path A, B also creates A, but leaves it unselected unless A was added itself.
    for (const QUuid &id : path)
        node = &node->child(id);
    node->m_selected = true;
}

bool OV_CheckedRowNode::containsPath(const QList<QUuid> &path) const
{
    if (path.isEmpty())
        return false;
    const OV_CheckedRowNode *node = this;
    for (const QUuid &id : path) {
        const auto found = node->m_children.constFind(id);
        if (found == node->m_children.constEnd())
            return false;
        node = &found.value();
    }
    return node->m_selected;
}

int OV_CheckedRowNode::selectedCount() const
{
    int count = 0;
    for (const OV_CheckedRowNode &node : m_children)
        count += (node.m_selected ? 1 : 0) + node.selectedCount();
    return count;
}

QList<QList<QUuid>> OV_CheckedRowNode::selectedPaths() const
{
    QList<QList<QUuid>> paths;
    QList<QUuid> path;
    collectPaths(path, paths);
    return paths;
}

void OV_CheckedRowNode::collectPaths(QList<QUuid> &path, QList<QList<QUuid>> &paths) const
{
    for (auto it = m_children.cbegin(); it != m_children.cend(); ++it) {
        path.append(it.key());
        if (it.value().m_selected)
            paths.append(path);
        it.value().collectPaths(path, paths);
        // The whole recursion shares one path, so the id must come off again before the next
        // sibling.
        path.removeLast();
    }
}
