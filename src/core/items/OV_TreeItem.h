#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <QVector>

class OV_TreeItem;
using OV_TreeItemPtr = QExplicitlySharedDataPointer<OV_TreeItem>;

// A node of the item trees: an item with a reference count, its row under
// its parent, its child nodes and a parent pointer. Nodes are held through
// shared references (OV_TreeItemPtr); a node is deleted with its last
// reference. The parent pointer never owns.
class OV_TreeItem : public OrveloItem, public QSharedData
{
public:
    OV_TreeItem();
    // Copies the item part and takes the other node's children (each one
    // referenced once more and re-parented to the copy); row -1, no parent.
    OV_TreeItem(const OV_TreeItem &other);
    // Takes the other node's children the same way and assigns the item
    // part; this node keeps its own row and parent.
    OV_TreeItem &operator=(const OV_TreeItem &other);
    ~OV_TreeItem() override;

    // ---- child operations, in slot order after the item's ----
    virtual void addChild(const OV_TreeItemPtr &child);
    // Appends the child and takes it out of its previous parent.
    virtual void appendChild(const OV_TreeItemPtr &child);
    // Inserts at row (appends past the end) and renumbers the rows behind
    // it; the child is not taken out of a previous parent.
    virtual void insertChild(int row, const OV_TreeItemPtr &child);
    // Replaces the child at a row inside the list.
    virtual void setChild(int row, const OV_TreeItemPtr &child);
    // Removes and returns the child at row (null outside the list).
    virtual OV_TreeItemPtr takeChild(int row);
    virtual void setParent(OV_TreeItem *parent);
    virtual QVector<OV_TreeItemPtr> children() const;
    // child and childAt expect a row inside 0 .. childCount() - 1.
    virtual OV_TreeItem *child(int row) const;
    virtual OV_TreeItem *childAt(int row);
    virtual int childCount() const;
    // This class's childCount and child inline, without a virtual call or a
    // detach check: for models that ask for every row (a sort, a filter run).
    int ownChildCount() const { return int(m_children.size()); }
    OV_TreeItem *ownChild(int row) const { return m_children.at(row).data(); }

    using OrveloItem::children;

    // The row under the parent; -1 without parent.
    int row() const;
    OV_TreeItem *parentItem() const;

private:
    void adoptChildrenOf(const OV_TreeItem &other);
    void renumberFrom(int row);

    int m_row = -1;
    QVector<OV_TreeItemPtr> m_children;
    OV_TreeItem *m_parent = nullptr;
};
