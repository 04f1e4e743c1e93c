#pragma once

#include "core/TreeItemBase.h"

#include <QList>
#include <QVariant>

// A node of a pointer tree: TreeItemBase<T*> with the child list and parent
// pointer kept here. A node owns its children (destroying it destroys its
// subtree); the parent pointer never owns. A node taken out with takeChild
// belongs to the caller.
template<typename T>
class TreeItem : public TreeItemBase<T *>
{
public:
    TreeItem() = default;
    // Nodes are not copied as trees: a derived copy starts without children
    // and without parent.
    TreeItem(const TreeItem &) : TreeItemBase<T *>() {}
    TreeItem &operator=(const TreeItem &) = delete;
    ~TreeItem() override
    {
        const QList<T *> owned = m_children;
        m_children.clear();
        qDeleteAll(owned);
    }

    // Stores this node as the child's parent directly (no setParent call).
    void appendChild(T *const &child) override
    {
        if (!child)
            return;
        m_children.append(child);
        static_cast<TreeItem *>(child)->m_parent = self();
    }
    // Appends and calls the child's setParent, so an override sees it.
    void appendChildCopy(T *const &child) override
    {
        if (!child)
            return;
        m_children.append(child);
        child->setParent(self());
    }
    // A row of 0 or less inserts at the front, one at or past the end appends.
    void insertChild(int row, T *const &child) override
    {
        if (!child)
            return;
        m_children.insert(qBound(0, row, int(m_children.size())), child);
        static_cast<TreeItem *>(child)->m_parent = self();
    }
    T *takeChild(int row) override
    {
        if (row < 0 || row >= m_children.size())
            return nullptr;
        T *child = m_children.at(row);
        child->setParent(nullptr);
        m_children.removeAt(row);
        return child;
    }
    void setParent(T *const &parent) override { m_parent = parent; }
    QList<T *> children() const override { return m_children; }
    T *child(int row) const override
    {
        return row >= 0 && row < m_children.size() ? m_children.at(row) : nullptr;
    }
    int childCount() const override { return int(m_children.size()); }
    int columnCount() const override { return 0; }
    QVariant data(int column, int role) const override
    {
        Q_UNUSED(column);
        Q_UNUSED(role);
        return QVariant();
    }
    int row() const override
    {
        if (!m_parent)
            return 0;
        return int(static_cast<const TreeItem *>(m_parent)->m_children.indexOf(const_cast<T *>(self())));
    }
    T *parent() const override { return m_parent; }
    int itemType() const override { return -1; }

private:
    T *self() { return static_cast<T *>(this); }
    const T *self() const { return static_cast<const T *>(this); }

    QList<T *> m_children;
    T *m_parent = nullptr;
};
