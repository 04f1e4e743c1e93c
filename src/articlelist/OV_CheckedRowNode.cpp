#include "articlelist/OV_CheckedRowNode.h"

void OV_CheckedRowNode::addPath(const QList<QUuid> &path)
{
    if (path.isEmpty())
        return;
    OV_CheckedRowNode *node = this;
    for (const QUuid &id : path)
        node = &node->children[id];
    node->selected = true;
}

bool OV_CheckedRowNode::containsPath(const QList<QUuid> &path) const
{
    if (path.isEmpty())
        return false;
    const OV_CheckedRowNode *node = this;
    for (const QUuid &id : path) {
        const auto found = node->children.constFind(id);
        if (found == node->children.constEnd())
            return false;
        node = &found.value();
    }
    return node->selected;
}

int OV_CheckedRowNode::selectedCount() const
{
    int count = 0;
    for (const OV_CheckedRowNode &child : children)
        count += (child.selected ? 1 : 0) + child.selectedCount();
    return count;
}

void OV_CheckedRowNode::visit(
    const std::function<void(const QList<QUuid> &, const OV_CheckedRowNode &)> &visitor) const
{
    QList<QUuid> path;
    visitFrom(path, visitor);
}

void OV_CheckedRowNode::visitFrom(
    QList<QUuid> &path, const std::function<void(const QList<QUuid> &, const OV_CheckedRowNode &)> &visitor) const
{
    for (auto it = children.cbegin(); it != children.cend(); ++it) {
        path.append(it.key());
        visitor(path, it.value());
        it.value().visitFrom(path, visitor);
        path.removeLast();
    }
}
