#pragma once
// A set of rows of the article list named by their article-id paths (top
// level first), so that it survives a reload of the tree: the marked rows,
// and as ExpandedNode the expanded rows of a view. The top node stands for
// the invisible root and is never selected.

#include <QHash>
#include <QList>
#include <QUuid>

#include <functional>

class OV_CheckedRowNode
{
public:
    bool selected = false;
    QHash<QUuid, OV_CheckedRowNode> children;

    // Adds the nodes of the path that are missing and selects the last one;
    // an empty path changes nothing.
    void addPath(const QList<QUuid> &path);
    // The node at the end of the path is selected.
    bool containsPath(const QList<QUuid> &path) const;
    // Number of selected nodes below this one.
    int selectedCount() const;
    bool isEmpty() const { return children.isEmpty(); }
    void clear() { children.clear(); }
    // Visits every node below this one depth first, parents before their
    // children, with the path from this node.
    void visit(const std::function<void(const QList<QUuid> &path, const OV_CheckedRowNode &node)> &visitor) const;

private:
    void visitFrom(QList<QUuid> &path,
                   const std::function<void(const QList<QUuid> &, const OV_CheckedRowNode &)> &visitor) const;
};

// The expanded rows of a view use the same tree.
using ExpandedNode = OV_CheckedRowNode;
