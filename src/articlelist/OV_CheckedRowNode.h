#pragma once
// A set of rows of the article list named by their article-id paths (top
// level first), so that it survives a reload of the tree: the marked rows,
// and as ExpandedNode the expanded rows of a view. The top node stands for
// the invisible root and is never selected. The tree model finds the rows
// of such a tree with rowsOfSelection.

#include <QHash>
#include <QList>
#include <QUuid>

#include <functional>

class OV_CheckedRowNode
{
public:
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    const QHash<QUuid, OV_CheckedRowNode> &children() const { return m_children; }
    // The child node of that id, added unselected when missing.
    OV_CheckedRowNode &child(const QUuid &id) { return m_children[id]; }

    // Adds the nodes of the path that are missing and selects the last one;
    // an empty path changes nothing.
    void addPath(const QList<QUuid> &path);
    // The node at the end of the path is selected.
    bool containsPath(const QList<QUuid> &path) const;
    // Number of selected nodes below this one.
    int selectedCount() const;
    bool isEmpty() const { return m_children.isEmpty(); }
    void clear() { m_children.clear(); }
    // Every selected path below this node, parents before their children.
    QList<QList<QUuid>> selectedPaths() const;

private:
    void collectPaths(QList<QUuid> &path, QList<QList<QUuid>> &paths) const;

    bool m_selected = false;
    QHash<QUuid, OV_CheckedRowNode> m_children;
};

// The expanded rows of a view use the same tree.
using ExpandedNode = OV_CheckedRowNode;
